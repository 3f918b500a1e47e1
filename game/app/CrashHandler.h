#pragma once

#include <cstddef>

#include "Platform/CrashSignals.h"
#include "Platform/Process.h"

// Remembers where a crash dump and the log copy go (the save folder and the log file) and
// installs CrashHandler for every fatal signal. Called once the log is open; the handler
// itself then needs nothing it would have to allocate or look up.
void InstallCrashHandler(const char* saveFolder, const char* logPath);

// Runs inside a fault (fault may be null): notes the fault in the log, writes a dump file
// with the fault and a backtrace into the save folder, and copies the log beside it under
// the same name ending in ".txt". Only async-signal-safe calls. Returns 0: the fault goes on
// to the system, which ends the process.
int CrashHandler(const ZIRK::Platform::FaultInfo* fault);

// folder + "vemorv1.06.J168-YYYYMMDD-HHMMSS-<process>-<thread>.dmp", the name part passed
// through SanitizeFileName. Signal-safe; false when it does not fit.
bool FormatCrashDumpName(char* out, size_t size, const char* folder, const ZIRK::Platform::SystemTime& time,
                         long processId, long threadId);

// Removes in place every '"', '%', '\'', '*', '?' and '`', and every ':' except one in the
// second position (the colon of a drive letter).
void SanitizeFileName(char* text);
