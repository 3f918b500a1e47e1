#include "System/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Filesys/BufferedStream.h"
#include "Filesys/File.h"
#include "Filesys/SaveDataManager.h"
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
    if (length > 0)
        g_atLineStart = g_lineBuffer[length - 1] == '\n';
    g_lineBuffer[0] = '\0';
}

bool LogFile::ReadCurrentContents(char*& data, uint32_t& length)
{
    data = nullptr;
    length = 0;
    ZIRK::Filesys::StreamBase* source = m_file;
    ZIRK::Filesys::File* reopened = nullptr;
    if (m_pendingPath == nullptr)
    {
        // A real file: reopen it for reading to collect what it holds.
        auto* file = static_cast<ZIRK::Filesys::File*>(m_file);
        char* path = file->GetPath() != nullptr ? CopyString(file->GetPath()) : nullptr;
        delete m_file;
        m_file = nullptr;
        reopened = path != nullptr ? ZIRK::Filesys::g_SaveDataManager.OpenRead(path) : nullptr;
        delete[] path;
        source = reopened;
    }
    if (source != nullptr)
    {
        length = source->GetLength();
        source->Seek(0, 0);
        data = new (std::nothrow) char[length + 1];
        length = data != nullptr ? source->Read(data, 1, length) : 0;
    }
    delete reopened;
    return data != nullptr;
}

void LogFile::Open(const char* path, uint32_t levelMask, bool keepContents)
{
    char* contents = nullptr;
    uint32_t contentLength = 0;
    if (keepContents && m_file != nullptr)
        ReadCurrentContents(contents, contentLength);
    delete m_file;
    m_file = nullptr;
    delete[] m_pendingPath;
    m_pendingPath = nullptr;
    m_levelMask = 0;

    if (ZIRK::Filesys::g_SaveDataManager.IsInitialized())
    {
        m_file = ZIRK::Filesys::g_SaveDataManager.OpenWrite(path);
    }
    else
    {
        m_file = new (std::nothrow) ZIRK::Filesys::BufferedStream();
        if (m_file != nullptr)
            m_pendingPath = CopyString(path);
    }

    if (contents != nullptr && m_file != nullptr)
    {
        m_file->Write(contents, 1, contentLength);
        if (m_pendingPath == nullptr)
            static_cast<ZIRK::Filesys::File*>(m_file)->Flush();
    }
    delete[] contents;
    m_levelMask = levelMask;
}

void LogFile::WriteLine(uint32_t levelBit)
{
    if (m_file == nullptr || (m_levelMask & levelBit) == 0)
        return;
    if (m_pendingPath != nullptr && ZIRK::Filesys::g_SaveDataManager.IsInitialized())
    {
        char* path = CopyString(m_pendingPath);
        Open(path, m_levelMask, true);
        delete[] path;
        if (m_file == nullptr)
            return;
    }
    m_file->Write(g_lineBuffer, 1, static_cast<uint32_t>(std::strlen(g_lineBuffer)));
    if (m_pendingPath == nullptr)
        static_cast<ZIRK::Filesys::File*>(m_file)->Flush();
}

void LogFile::Close()
{
    delete m_file;
    m_file = nullptr;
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
        g_logState = STATE_UNSET;
    }
}
