#pragma once

#include <cstdint>

namespace ZIRK::System { class LogSink; }

enum LogLevel : int
{
    LOG_INFO = 0,
    LOG_WARN = 1,
    LOG_ERROR = 2,
    LOG_ASSERT = 3,
};

// The one logging call. Safe from any thread, before or after the sink is open.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The single log sink. Buffers in memory until a file sink is installed (once the
// save folder is known), then moves everything into the real file.
class LogFile
{
public:
    static constexpr uint32_t kAllLevels = 15;

    // Where files open from now on; null while there is no save folder.
    void InstallSink(ZIRK::System::LogSink* sink) { m_installedSink = sink; }
    void Open(const char* path, uint32_t levelMask, bool keepContents);
    void WriteLine(uint32_t levelBit);
    void Close();

    uint32_t GetLevelMask() const { return m_levelMask; }
    bool IsOpen() const { return m_sink != nullptr || m_pendingPath != nullptr; }
    bool IsBuffering() const { return m_pendingPath != nullptr; }

private:
    // What the log holds so far (new[], length bytes), closing its file; null when nothing.
    char* TakeContents(uint32_t& length);
    void Write(const char* data, uint32_t length);
    void AppendPending(const char* data, uint32_t length);

    ZIRK::System::LogSink* m_installedSink = nullptr;
    // The sink whose file is open, kept when the installed one is taken away.
    ZIRK::System::LogSink* m_sink = nullptr;
    uint32_t m_levelMask = 0;
    char* m_pendingPath = nullptr;
    char* m_pending = nullptr;
    uint32_t m_pendingLength = 0;
    uint32_t m_pendingCapacity = 0;
};

extern LogFile g_LogFile;

// Engine shutdown: closes the sink and, once the log mutex exists, destroys it.
void ShutdownLog();
