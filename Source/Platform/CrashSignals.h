#pragma once

#include "Platform/Process.h"

namespace ZIRK::Platform {

// What is known about a fatal fault when its handler runs.
struct FaultInfo
{
    int signal = 0;
    const void* address = nullptr;
};

// Runs inside the fault: it may only use async-signal-safe calls (no allocation, no stdio, no
// locks). When it returns, the signal's default action ends the process.
using FatalSignalHandler = void (*)(const FaultInfo* fault);

// Routes SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT to handler, on a stack of its own so a
// stack overflow is caught too. Under the address sanitizer the sanitizer keeps the faults it
// reports, and handler runs after its report, with no fault info. Also does now what the handler's helpers would otherwise do
// lazily: loading the unwinder and reading the time zone.
bool InstallFatalSignalHandler(FatalSignalHandler handler);

// Signal-safe helpers for the handler.
// Writes the calling thread's call stack to an open file, one frame a line.
void WriteBacktrace(int descriptor);
// Local time from the wall clock and the time-zone offset read at installation.
SystemTime GetLocalTimeSignalSafe();
// The signal's conventional name ("SIGSEGV"), or "signal" for others.
const char* GetSignalName(int signal);

} // namespace ZIRK::Platform
