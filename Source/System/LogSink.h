#pragma once

#include <cstdint>

namespace ZIRK::System {

// The file behind the log. The service that knows the save folder installs one
// (LogFile::InstallSink); until then the log keeps its lines in memory.
class LogSink
{
public:
    virtual ~LogSink() = default;
    // Opens path for writing, emptied; false when it cannot be opened.
    virtual bool Open(const char* path) = 0;
    // Appends the bytes to the open file and flushes them, so a crash loses no line.
    virtual void Write(const char* data, uint32_t length) = 0;
    // Closes the open file and reads all it holds back into a new[] buffer of
    // length bytes; null when it cannot be read.
    virtual char* CloseAndReadBack(uint32_t& length) = 0;
    virtual void Close() = 0;
};

} // namespace ZIRK::System
