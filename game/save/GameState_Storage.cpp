#include <cstdio>

#include "System/Log.h"
#include "save/GameState.h"
#include "save/SaveFileBytes.h"

namespace {

bool SaveTo(const std::string& path, const std::vector<uint8_t>& bytes, const char* what)
{
    if (path.empty())
    {
        Log(LOG_WARN, "[warn] GameState::Save: no filename specified.\n");
        return false;
    }
    if (SaveFileBytes::Write(path, bytes))
        return true;
    Log(LOG_ERROR, "Could not save the %s to %s\n", what, path.c_str());
    return false;
}

} // namespace

// The slot's rerun goes only once the saved run that replaces it is safely written.
bool GameState::Save()
{
    if (!SaveTo(RunPath, Write(), "run"))
        return false;
    DeleteRerun();
    return true;
}

bool GameState::Load(const std::string& path, int32_t currentFrame)
{
    RunPath = path;
    Clear();
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!SaveFileBytes::Read(path, bytes, missing) && missing)
        return false;
    if (Read(bytes.data(), bytes.size(), path.c_str(), currentFrame))
        return true;
    Log(LOG_ERROR, "The saved run %s could not be read; a copy of it is kept as %s.bad\n", path.c_str(), path.c_str());
    // Otherwise the terminal would only say later that the slot holds no run to continue.
    std::fprintf(stderr, "The saved run %s could not be read (see the log); a copy of it is kept as %s.bad\n",
                 path.c_str(), path.c_str());
    SaveFileBytes::KeepAsBad(path, bytes);
    Clear();
    return false;
}

void GameState::Delete()
{
    const bool cloud = DeletesInCloud();
    if (cloud)
        DeleteCloudCopy(CloudRunName);
    // The slot's folder copy goes too, so a run saved there before the slot moved to the cloud is
    // not offered again once its run has ended.
    if (!RunPath.empty())
        SaveFileBytes::Remove(RunPath);
    else if (!cloud)
        Log(LOG_WARN, "[warn] GameState::Delete: no filename specified.\n");
    Clear();
}

bool GameState::SaveRerun()
{
    return SaveTo(RerunPath, WriteRerun(), "rerun");
}

bool GameState::LoadRerun(const std::string& path, int32_t currentFrame, const ItemConfig* items)
{
    RerunPath = path;
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!SaveFileBytes::Read(path, bytes, missing))
        return false;
    if (ReadRerun(bytes.data(), bytes.size(), path.c_str(), currentFrame, items))
        return true;
    SaveFileBytes::KeepAsBad(path, bytes);
    Clear();
    return false;
}

void GameState::DeleteRerun()
{
    if (DeletesInCloud())
        DeleteCloudCopy(CloudRerunName);
    else if (RerunPath.empty())
        Log(LOG_WARN, "[warn] GameState::DeleteRerun: no filename specified.\n");
    else
        SaveFileBytes::Remove(RerunPath);
}
