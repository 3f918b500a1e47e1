#pragma once

#include <string>

#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "TempDir.h"

// Sends every log level into a file of a fresh temporary folder for the
// lifetime of the object, so a test can read what was logged.
class CapturedLog
{
public:
    CapturedLog()
    {
        ShutdownLog();
        ZIRK::Filesys::g_SaveDataManager.Init();
        g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    ~CapturedLog() { ShutdownLog(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string Text() const { return m_dir.ReadFile("log.txt"); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    TempDir m_dir;
};
