#pragma once

#include <string>

#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "TempDir.h"

// Sends every log level into a fresh file for the lifetime of the object.
class LogCapture
{
public:
    LogCapture()
    {
        ShutdownLog();
        ZIRK::Filesys::g_SaveDataManager.Init();
        g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    ~LogCapture() { ShutdownLog(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return m_dir.ReadFile("log.txt"); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    TempDir m_dir;
};
