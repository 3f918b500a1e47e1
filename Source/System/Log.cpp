/*
 * Formats a message into one shared line buffer under a mutex and hands it to g_LogFile, which
 * passes it to the open sink or gathers it in memory while no sink is installed. The first
 * accepted line after a sink is installed moves the gathered text into the real file. The mutex is
 * created by the first message that passes the level filter, and ShutdownLog closes the file
 * before destroying it.
 */
#include "System/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "System/LogSink.h"
#include "System/Mutex.h"

LogFile g_LogFile;

namespace {

constexpr size_t kLineBufferSize = 10240;
constexpr const char* kPrefixes[4] = {"[INFO] - ", "[WARN] - ", "[ERROR] - ", "[ASSERT] - "};

enum LogState : int { STATE_UNSET = 0, STATE_INITIALISING = 1, STATE_READY = 2 };

std::atomic<int> g_logState{STATE_UNSET};
ZIRK::System::Mutex g_logMutex;
char g_lineBuffer[kLineBufferSize];
bool g_atLineStart = true;

char* CopyString(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

bool InitialiseLogMutex()
{
    int expected = STATE_UNSET;
    // On failure the exchange stores the current state in expected, so a caller that finds the
    // mutex ready goes on, and one that meets a setup still running gives up its message.
    if (!g_logState.compare_exchange_strong(expected, STATE_INITIALISING))
        return expected == STATE_READY;
    if (!g_logMutex.Init())
    {
        g_logState = STATE_UNSET;
        return false;
    }
    g_logState = STATE_READY;
    return true;
}

} // namespace

void Log(int level, const char* format, ...)
{
    if (g_logState == STATE_INITIALISING)
        return;
    // Keeps the index within the four prefixes: level 2 gives index 2 and bit 4, while level 5
    // wraps to index 1.
    const int index = level & 3;
    const uint32_t bit = 1u << index;
    if (!g_LogFile.IsOpen() || (g_LogFile.GetLevelMask() & bit) == 0)
        return;
    if (!InitialiseLogMutex())
        return;

    ZIRK::System::MutexLock lock(g_logMutex);
    size_t used = 0;
    if (g_atLineStart)
    {
        std::snprintf(g_lineBuffer, kLineBufferSize, "%s", kPrefixes[index]);
        used = std::strlen(g_lineBuffer);
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(g_lineBuffer + used, kLineBufferSize - used, format, arguments);
    va_end(arguments);
    g_lineBuffer[kLineBufferSize - 1] = '\0';

    g_LogFile.WriteLine(bit);

    const size_t length = std::strlen(g_lineBuffer);
    // Text without a closing newline leaves the line open, so "a" followed by "b\n" at info level
    // gives "[INFO] - ab". A message cut at 10239 characters usually leaves it open too.
    if (length > 0)
        g_atLineStart = g_lineBuffer[length - 1] == '\n';
    g_lineBuffer[0] = '\0';
}

char* LogFile::TakeContents(uint32_t& length)
{
    length = 0;
    if (m_pendingPath != nullptr)
    {
        char* data = m_pending;
        length = m_pendingLength;
        // The caller now owns the buffer; clearing the pointer stops Close from freeing it. The
        // pending path is left for Close to release.
        m_pending = nullptr;
        m_pendingLength = 0;
        m_pendingCapacity = 0;
        return data;
    }
    if (m_sink == nullptr)
        return nullptr;
    char* data = m_sink->CloseAndReadBack(length);
    m_sink = nullptr;
    return data;
}

void LogFile::Open(const char* path, uint32_t levelMask, bool keepContents)
{
    uint32_t contentLength = 0;
    // Has to come before Close, which frees the gathered text, and before the sink opens, which
    // empties the file.
    char* contents = keepContents ? TakeContents(contentLength) : nullptr;
    Close();
    // A fresh file starts on a new line, whatever the last file's last line was.
    if (!keepContents)
        g_atLineStart = true;

    if (m_installedSink != nullptr)
    {
        if (m_installedSink->Open(path))
            m_sink = m_installedSink;
    }
    else
    {
        m_pendingPath = CopyString(path);
    }

    if (contents != nullptr && IsOpen())
        Write(contents, contentLength);
    delete[] contents;
    // Set last because Close has zeroed the mask.
    m_levelMask = levelMask;
}

void LogFile::WriteLine(uint32_t levelBit)
{
    if (!IsOpen() || (m_levelMask & levelBit) == 0)
        return;
    if (m_pendingPath != nullptr && m_installedSink != nullptr)
    {
        // Open frees m_pendingPath through Close before it uses its path argument, so it needs a
        // separate copy.
        char* path = CopyString(m_pendingPath);
        Open(path, m_levelMask, true);
        delete[] path;
        if (!IsOpen())
            return;
    }
    Write(g_lineBuffer, static_cast<uint32_t>(std::strlen(g_lineBuffer)));
}

void LogFile::Write(const char* data, uint32_t length)
{
    if (m_sink != nullptr)
        m_sink->Write(data, length);
    else
        AppendPending(data, length);
}

void LogFile::AppendPending(const char* data, uint32_t length)
{
    const uint64_t needed = static_cast<uint64_t>(m_pendingLength) + length;
    if (length == 0 || needed > UINT32_MAX)
        return;
    if (needed > m_pendingCapacity)
    {
        // Doubles from 10240, so 25000 needed bytes give 40960. The 64-bit arithmetic keeps the
        // doubling from wrapping, and a failed allocation drops the new text but keeps the old.
        uint64_t capacity = m_pendingCapacity > 0 ? m_pendingCapacity : kLineBufferSize;
        while (capacity < needed)
            capacity *= 2;
        capacity = capacity < UINT32_MAX ? capacity : UINT32_MAX;
        char* grown = new (std::nothrow) char[capacity];
        if (grown == nullptr)
            return;
        if (m_pendingLength > 0)
            std::memcpy(grown, m_pending, m_pendingLength);
        delete[] m_pending;
        m_pending = grown;
        m_pendingCapacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(m_pending + m_pendingLength, data, length);
    m_pendingLength += length;
}

void LogFile::Close()
{
    if (m_sink != nullptr)
        m_sink->Close();
    m_sink = nullptr;
    delete[] m_pending;
    m_pending = nullptr;
    m_pendingLength = 0;
    m_pendingCapacity = 0;
    delete[] m_pendingPath;
    m_pendingPath = nullptr;
    m_levelMask = 0;
}

void ShutdownLog()
{
    g_LogFile.Close();
    if (g_logState == STATE_READY)
    {
        g_logMutex.Destroy();
        // Back to unset, so a log opened again later creates its mutex anew.
        g_logState = STATE_UNSET;
    }
}
