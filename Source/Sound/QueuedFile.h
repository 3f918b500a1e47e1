#pragma once

#include <memory>
#include <string>

namespace ZIRK::Sound {

// A file opened ahead of time for a queued entry; each source kind keeps its own kind of record.
class OpenedFile
{
public:
    virtual ~OpenedFile() = default;
};

// A file waiting to play after the current one.
struct QueuedFile
{
    std::string path;
    bool loop = false;
    std::unique_ptr<OpenedFile> opened;
};

} // namespace ZIRK::Sound
