/*
 * Reads and writes whole save files and sets aside those that would not load. Read leaves the
 * vector empty when the file cannot be opened or is over the limit, and KeepAsBad takes an empty
 * vector as its cue to copy the file on disk instead of writing the vector out. Read, CopyWhole
 * and Remove pass their paths through Joined, while Write hands its path on as given.
 */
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

// Copies a file too large to hold in memory block by block, through a temporary file renamed
// over the copy, so an interrupted copy leaves no half file under its name.
bool CopyWhole(const std::string& from, const std::string& to)
{
    const int source = open(Joined(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    const std::string target = Joined(to);
    const std::string temporary = target + ".tmp";
    const int copy = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = copy >= 0;
    char block[64 * 1024];
    // Zero from read ends the loop as a success, a negative count as a failure. write may take
    // only part of a block, so the inner loop goes on from done until the whole block is out.
    for (ssize_t got = 0; ok && (got = read(source, block, sizeof(block))) != 0;)
    {
        ok = got > 0;
        for (ssize_t done = 0; ok && done < got;)
        {
            const ssize_t put = write(copy, block + done, static_cast<size_t>(got - done));
            ok = put > 0;
            done += ok ? put : 0;
        }
    }
    close(source);
    if (copy >= 0)
        ok = fsync(copy) == 0 && close(copy) == 0 && ok;
    // The data is flushed before the rename, so the final name never points to content still
    // waiting to reach the disk.
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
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
        // Zero here means the file ended before the size fstat gave, which is a failure; an empty
        // file skips the loop and succeeds.
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    close(fd);
    return ok;
}

void KeepAsBad(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const bool kept = bytes.empty() ? CopyWhole(path, path + ".bad") : Write(path + ".bad", bytes);
    if (!kept)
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
