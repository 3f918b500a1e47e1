#pragma once

namespace ZIRK::Sound {

// A file opened ahead of time for a queued entry; each source kind keeps its own kind of record.
class OpenedFile
{
public:
    virtual ~OpenedFile() = default;
};

} // namespace ZIRK::Sound
