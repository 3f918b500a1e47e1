#include "save/SaveFileBytes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "System/Log.h"

namespace SaveFileBytes {

namespace {

// A run-state file is a few megabytes at most; anything past this is not a save.

std::string Joined(const std::string& path)
{
    std::unique_ptr<char[]> joined(ZIRK::Filesys::JoinPath(path.c_str(), nullptr));
    return joined ? std::string(joined.get()) : path;
}

} // namespace

bool Read(const std::string& path, std::vector<uint8_t>& bytes, bool& missing, size_t maxSize)
{
    bytes.clear();
    const int fd = open(Joined(path).c_str(), O_RDONLY | O_CLOEXEC);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= maxSize;
    if (ok)
        bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    close(fd);
    return ok;
}

void KeepAsBad(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty() || !Write(path + ".bad", bytes))
        Log(LOG_ERROR, "Could not keep a copy of %s\n", path.c_str());
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(path.c_str(), bytes.data(),
                                                               static_cast<uint32_t>(bytes.size()));
}

void Remove(const std::string& path)
{
    std::remove(Joined(path).c_str());
}

} // namespace SaveFileBytes
