#include "Platform/CrashSignals.h"

#include <csignal>
#include <ctime>
#include <execinfo.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZIRK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRK_SANITIZED 1
#endif
#endif

#if defined(ZIRK_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace ZIRK::Platform {

namespace {

#if defined(ZIRK_SANITIZED)
// The sanitizer catches the faults itself and its report says more than a dump: it keeps them,
// and the dump is written once its report is out.
constexpr int kFatalSignals[] = {SIGILL, SIGABRT};
#else
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
constexpr int kMaxBacktraceFrames = 64;
// Room for the handler and the helpers it calls, even after a stack overflow.
constexpr size_t kAlternateStackSize = 64 * 1024;

alignas(16) char g_alternateStack[kAlternateStackSize];
volatile FatalSignalHandler g_handler = nullptr;
long g_utcOffsetSeconds = 0;

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    FaultInfo fault;
    fault.signal = signal;
    fault.address = info != nullptr ? info->si_addr : nullptr;
    if (g_handler != nullptr)
        g_handler(&fault);
    // The handler was installed to run once: the default action now ends the process.
    // A fault raised by the hardware repeats when the handler returns; a raised one is sent again.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

#if defined(ZIRK_SANITIZED)
void OnSanitizerDeath()
{
    if (g_handler != nullptr)
        g_handler(nullptr);
}
#endif

// Days since 1970-01-01 to a civil date (proleptic Gregorian), without the C library.
void CivilFromDays(long days, SystemTime& out)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    out.year = static_cast<uint16_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    out.month = static_cast<uint16_t>(month);
    out.day = static_cast<uint16_t>(day);
}

} // namespace

bool InstallFatalSignalHandler(FatalSignalHandler handler)
{
    // The first backtrace() loads the unwinder, which allocates: never inside a fault.
    void* frames[1];
    backtrace(frames, 1);
    const time_t now = time(nullptr);
    std::tm local;
    if (localtime_r(&now, &local) != nullptr)
        g_utcOffsetSeconds = local.tm_gmtoff;

    g_handler = handler;
#if defined(ZIRK_SANITIZED)
    __sanitizer_set_death_callback(&OnSanitizerDeath);
#endif
    stack_t stack = {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    if (sigaltstack(&stack, nullptr) != 0)
        return false;

    struct sigaction action = {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (int signal : kFatalSignals)
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

void WriteBacktrace(int descriptor)
{
    void* frames[kMaxBacktraceFrames];
    const int count = backtrace(frames, kMaxBacktraceFrames);
    backtrace_symbols_fd(frames, count, descriptor);
}

SystemTime GetLocalTimeSignalSafe()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = static_cast<long long>(now.tv_sec) + g_utcOffsetSeconds;
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0)
    {
        secondOfDay += 86400;
        --days;
    }
    SystemTime time;
    CivilFromDays(static_cast<long>(days), time);
    time.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);
    time.hour = static_cast<uint16_t>(secondOfDay / 3600);
    time.minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
    time.second = static_cast<uint16_t>(secondOfDay % 60);
    time.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000L);
    return time;
}

const char* GetSignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

} // namespace ZIRK::Platform
