#pragma once

// The release this build is, as the log banner and the crash dumps name it.
constexpr const char* kVersionBanner = "Ballads of Vemor: Harrowdeep+ v1.06.J168\n";
constexpr const char* kCrashDumpPrefix = "vemorv1.06.J168";
