#pragma once

#include <cstdint>

namespace ZIRK::Filesys { class StreamBase; }

enum LogLevel : int
{
    LOG_INFO = 0,
    LOG_WARN = 1,
    LOG_ERROR = 2,
    LOG_ASSERT = 3,
};

// The one logging call. Safe from any thread, before or after the sink is open.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The single log sink. Buffers in memory until the save-data service is up,
// then moves everything into the real file.
class LogFile
{
public:
    static constexpr uint32_t kAllLevels = 15;

    void Open(const char* path, uint32_t levelMask, bool keepContents);
    void WriteLine(uint32_t levelBit);
    void Close();

    uint32_t GetLevelMask() const { return m_levelMask; }
    bool IsOpen() const { return m_file != nullptr; }
    bool IsBuffering() const { return m_pendingPath != nullptr; }

private:
    bool ReadCurrentContents(char*& data, uint32_t& length);

    ZIRK::Filesys::StreamBase* m_file = nullptr;
    uint32_t m_levelMask = 0;
    char* m_pendingPath = nullptr;
};

extern LogFile g_LogFile;

// Engine shutdown: closes the sink and, once the log mutex exists, destroys it.
void ShutdownLog();
