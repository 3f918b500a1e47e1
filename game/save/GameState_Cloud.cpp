#include <string>
#include <vector>

#include "Filesys/CloudFile.h"
#include "Platform/RemoteStorage.h"
#include "System/Log.h"
#include "save/GameState.h"

namespace {

// A run state fits at once in most cases; a larger one grows the buffer.
constexpr uint32_t kCloudWriteCapacity = 1048576;
constexpr const char* kBadSuffix = ".bad";

// The whole file goes to the remote storage when the cloud file is closed; false when it
// could not be opened or the storage did not take all of it.
bool WriteCopy(const std::string& name, const std::vector<uint8_t>& bytes, const char* openFailure)
{
    CloudFile file;
    if (name.empty() || !file.OpenWrite(name.c_str(), kCloudWriteCapacity) || !file.IsOpen())
    {
        Log(LOG_WARN, openFailure, name.c_str());
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const bool written = file.Write(bytes.data(), 1, size) == size;
    file.Close();
    const ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    return written && storage != nullptr && storage->GetFileSize(name.c_str()) == static_cast<int32_t>(size);
}

// False when the copy does not exist or cannot be read.
bool ReadCopy(const std::string& name, std::vector<uint8_t>& bytes)
{
    CloudFile file;
    if (name.empty() || !file.OpenRead(name.c_str()))
        return false;
    bytes.resize(file.GetLength());
    const bool read = file.Read(bytes.data(), 1, file.GetLength()) == file.GetLength();
    file.Close();
    return read;
}

// A copy that failed to load is kept beside it; the next save replaces the copy itself.
void KeepCopyAsBad(const std::string& name, const std::vector<uint8_t>& bytes)
{
    ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    const std::string bad = name + kBadSuffix;
    if (storage == nullptr || !storage->FileWrite(bad.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())))
        Log(LOG_ERROR, "Could not keep the damaged cloud copy %s as %s\n", name.c_str(), bad.c_str());
    else
        Log(LOG_ERROR, "The cloud copy %s could not be read; it is kept as %s\n", name.c_str(), bad.c_str());
}

} // namespace

// The slot's rerun goes only once the saved run that replaces it is safely stored.
bool GameState::SaveCloud()
{
    if (!WriteCopy(CloudRunName, Write(), "[warn] GameState::SaveCloud could not open %s for writing.\n"))
        return false;
    DeleteRerun();
    return true;
}

bool GameState::LoadCloud(int32_t currentFrame)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!ReadCopy(CloudRunName, bytes))
    {
        Log(LOG_INFO, "The cloud could not find or open %s. No Game State detected.\n", CloudRunName.c_str());
        return false;
    }
    if (Read(bytes.data(), bytes.size(), CloudRunName.c_str(), currentFrame))
        return true;
    KeepCopyAsBad(CloudRunName, bytes);
    Clear();
    return false;
}

bool GameState::SaveRerunToCloud()
{
    return WriteCopy(CloudRerunName, WriteRerun(),
                     "[warn] GameState::SaveRerunToCloud could not open %s for writing.\n");
}

bool GameState::LoadRerunCloud(int32_t currentFrame, const ItemConfig* items)
{
    std::vector<uint8_t> bytes;
    if (!ReadCopy(CloudRerunName, bytes))
    {
        Log(LOG_INFO, "The cloud could not find or open %s. No Rerun State detected.\n", CloudRerunName.c_str());
        return false;
    }
    if (ReadRerun(bytes.data(), bytes.size(), CloudRerunName.c_str(), currentFrame, items))
        return true;
    KeepCopyAsBad(CloudRerunName, bytes);
    Clear();
    return false;
}

bool GameState::DeletesInCloud() const
{
    return CloudMode && ZIRK::Platform::GetRemoteStorage() != nullptr;
}

void GameState::DeleteCloudCopy(const std::string& name)
{
    ZIRK::Platform::RemoteStorage* storage = ZIRK::Platform::GetRemoteStorage();
    if (storage != nullptr && !name.empty() && storage->FileExists(name.c_str()))
        storage->FileDelete(name.c_str());
}
