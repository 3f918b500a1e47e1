/*
 * Writes a crash report from inside a fatal signal. InstallCrashHandler stores the paths in static
 * buffers beforehand; CrashHandler then notes the fault in the log, builds the dump's name, writes
 * the dump and copies the log. Since the heap and the C library's formatting cannot be relied on
 * in a signal handler, text is built in fixed buffers by SignalSafeText and written with plain
 * system calls. Code added to the handler's path has to keep to this.
 */
#include "app/CrashHandler.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include "System/Log.h"
#include "app/Version.h"

namespace {

constexpr size_t kPathSize = 1024;
// A folder of kPathSize plus the dump's own name.
constexpr size_t kDumpNameSize = kPathSize + 64;

// These buffers are static so that the handler allocates nothing. The first two are filled at
// installation, the names during the crash.
char g_saveFolder[kPathSize];
char g_logPath[kPathSize];
char g_dumpName[kDumpNameSize];
char g_logCopyName[kDumpNameSize];

// Appends to a fixed buffer without the C library; the text stays terminated and stops
// growing when the buffer is full.
class SignalSafeText
{
public:
    // Writes the terminator at once, so the buffer must have room for at least one byte.
    SignalSafeText(char* buffer, size_t size) : m_buffer(buffer), m_size(size) { m_buffer[0] = '\0'; }

    SignalSafeText& Append(const char* text)
    {
        while (*text != '\0')
            Put(*text++);
        return *this;
    }
    // Digits come out lowest first and are put in reverse. Zeros fill up to the minimum: 7 with a
    // minimum of 2 gives "07". The loop runs at least once, so 0 gives "0", and 24 places hold the
    // 20 digits of the largest 64-bit value.
    SignalSafeText& AppendDecimal(unsigned long value, int minimumDigits = 1)
    {
        char digits[24];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 24);
        while (count < minimumDigits && count < 24)
            digits[count++] = '0';
        while (count > 0)
            Put(digits[--count]);
        return *this;
    }
    SignalSafeText& AppendSigned(long value)
    {
        if (value < 0)
        {
            Put('-');
            // Negated as an unsigned number, because the lowest long has no positive counterpart
            // and negating it as signed would overflow.
            return AppendDecimal(0ul - static_cast<unsigned long>(value));
        }
        return AppendDecimal(static_cast<unsigned long>(value));
    }
    // Goes from the highest four bits to the lowest and keeps leading zeros, so an address has a
    // fixed width: 16 digits where pointers have 64 bits.
    SignalSafeText& AppendHex(uintptr_t value)
    {
        Append("0x");
        for (int shift = static_cast<int>(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
            Put("0123456789abcdef"[(value >> shift) & 0xF]);
        return *this;
    }

    bool Overflowed() const { return m_overflowed; }
    size_t Length() const { return m_length; }
    const char* Text() const { return m_buffer; }

private:
    // One byte is kept for the terminator, so a buffer of 5 takes 4 characters. Once full, the
    // text drops everything further and the overflow mark stays set.
    void Put(char c)
    {
        if (m_length + 1 >= m_size)
        {
            m_overflowed = true;
            return;
        }
        m_buffer[m_length++] = c;
        m_buffer[m_length] = '\0';
    }

    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
    bool m_overflowed = false;
};

size_t Length(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// Null becomes an empty string, and text that is too long is cut without a report.
void CopyInto(char* out, size_t size, const char* text)
{
    SignalSafeText(out, size).Append(text != nullptr ? text : "");
}

// A write may take only part of the data: if 1000 of 4096 bytes go out, the loop continues with
// the other 3096. An interrupted write is repeated, and any other failure ends the attempt
// silently, as a crash leaves nobody to tell.
void WriteAll(int descriptor, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(descriptor, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int descriptor, const char* text)
{
    WriteAll(descriptor, text, Length(text));
}

// Opens the log anew by its path instead of using the logger, whose state may be broken at this
// point.
void NoteFaultInLog()
{
    if (g_logPath[0] == '\0')
        return;
    const int log = open(g_logPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (log < 0)
        return;
    WriteText(log, "[INFO] - Caught exception, writing minidump...\n");
    close(log);
}

void WriteDump(const ZIRK::Platform::FaultInfo* fault, const ZIRK::Platform::SystemTime& time, long processId,
               long threadId)
{
    const int dump = open(g_dumpName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (dump < 0)
        return;
    char line[256];
    // The one line buffer serves every part of the dump, so each part must be written out before
    // the next is built.
    WriteText(dump, SignalSafeText(line, sizeof(line)).Append("Crash dump: ").Append(kVersionBanner).Text());
    if (fault != nullptr)
    {
        SignalSafeText signal(line, sizeof(line));
        signal.Append("Signal: ").AppendDecimal(static_cast<unsigned long>(fault->signal));
        signal.Append(" (").Append(ZIRK::Platform::GetSignalName(fault->signal)).Append(")\nAddress: ");
        signal.AppendHex(reinterpret_cast<uintptr_t>(fault->address)).Append("\n");
        WriteText(dump, signal.Text());
    }
    SignalSafeText ids(line, sizeof(line));
    ids.Append("Process: ").AppendSigned(processId).Append("\nThread: ").AppendSigned(threadId).Append("\nTime: ");
    // Padding keeps the fields at a fixed width, as in 2001-02-03 04:05:06.
    ids.AppendDecimal(time.year, 4).Append("-").AppendDecimal(time.month, 2).Append("-").AppendDecimal(time.day, 2);
    ids.Append(" ").AppendDecimal(time.hour, 2).Append(":").AppendDecimal(time.minute, 2).Append(":");
    ids.AppendDecimal(time.second, 2).Append("\nBacktrace:\n");
    WriteText(dump, ids.Text());
    // Comes last, so the facts above are already in the file if walking the damaged stack fails.
    ZIRK::Platform::WriteBacktrace(dump);
    close(dump);
}

void CopyLog()
{
    if (g_logPath[0] == '\0')
        return;
    // The source is opened before the copy is created, so a log that cannot be read leaves no
    // empty file behind.
    const int source = open(g_logPath, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    const int copy = open(g_logCopyName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (copy >= 0)
    {
        char block[4096];
        for (;;)
        {
            const ssize_t count = read(source, block, sizeof(block));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            WriteAll(copy, block, static_cast<size_t>(count));
        }
        close(copy);
    }
    close(source);
}

// Fits CrashHandler, which returns a value, to the callback the platform layer expects.
void OnFatalSignal(const ZIRK::Platform::FaultInfo* fault)
{
    CrashHandler(fault);
}

} // namespace

// The paths are stored before the handler is installed, so a signal arriving straight afterwards
// finds them ready. An empty log path turns off both the note and the log copy.
void InstallCrashHandler(const char* saveFolder, const char* logPath)
{
    CopyInto(g_saveFolder, sizeof(g_saveFolder), saveFolder);
    CopyInto(g_logPath, sizeof(g_logPath), logPath);
    // Without the handler a crash leaves no report and the log is not copied beside the saves.
    if (!ZIRK::Platform::InstallFatalSignalHandler(&OnFatalSignal))
        Log(LOG_WARN, "The crash handler could not be installed: a crash will leave no report\n");
}

int CrashHandler(const ZIRK::Platform::FaultInfo* fault)
{
    // Done before CopyLog, so the copy contains the note as well.
    NoteFaultInLog();
    // Time and ids are read once and used for both the file name and the dump's text, so the two
    // agree.
    const ZIRK::Platform::SystemTime time = ZIRK::Platform::GetLocalTimeSignalSafe();
    const long processId = ZIRK::Platform::GetCurrentProcessId();
    const long threadId = ZIRK::Platform::GetCurrentThreadId();
    // If the name does not fit, neither the dump nor the copy is written and the note in the log
    // is all that remains.
    if (FormatCrashDumpName(g_dumpName, sizeof(g_dumpName), g_saveFolder, time, processId, threadId))
    {
        WriteDump(fault, time, processId, threadId);
        // The same name, ".dmp" replaced by ".txt".
        CopyInto(g_logCopyName, sizeof(g_logCopyName), g_dumpName);
        const size_t length = Length(g_logCopyName);
        // Starts at the dot of ".dmp"; the size of 5 covers the four new characters and the
        // terminator. This relies on the name being complete, which the successful
        // FormatCrashDumpName guarantees.
        SignalSafeText(g_logCopyName + length - 4, 5).Append(".txt");
        CopyLog();
    }
    return 0;
}

bool FormatCrashDumpName(char* out, size_t size, const char* folder, const ZIRK::Platform::SystemTime& time,
                         long processId, long threadId)
{
    SignalSafeText name(out, size);
    name.Append(folder != nullptr ? folder : "");
    // Marks where the file name begins. No separator is added after the folder, so the folder must
    // end in its own.
    const size_t folderLength = name.Length();
    name.Append(kCrashDumpPrefix).Append("-");
    name.AppendDecimal(time.year, 4).AppendDecimal(time.month, 2).AppendDecimal(time.day, 2).Append("-");
    name.AppendDecimal(time.hour, 2).AppendDecimal(time.minute, 2).AppendDecimal(time.second, 2).Append("-");
    name.AppendSigned(processId).Append("-").AppendSigned(threadId).Append(".dmp");
    if (name.Overflowed())
        return false;
    // The folder came from the system and exists as it is spelt; only the name is cleaned.
    SanitizeFileName(out + folderLength);
    return true;
}

// The write position never passes the read position, so one buffer is enough. The colon rule
// counts positions in the original text: "C:a:b?" becomes "C:ab".
void SanitizeFileName(char* text)
{
    char* out = text;
    for (size_t i = 0; text[i] != '\0'; ++i)
    {
        const char c = text[i];
        const bool dropped = c == '"' || c == '%' || c == '\'' || c == '*' || c == '?' || c == '`' || (c == ':' && i != 1);
        if (!dropped)
            *out++ = c;
    }
    *out = '\0';
}
