#pragma once

#include "cutscene/VideoClip.h"

// The one video of the cutscenes: opened by a video part and started at once.
class CutsceneVideo : public VideoClip
{
public:
    static constexpr int kMaxPath = 127;

    // Keeps the path (cut to kMaxPath characters); when a clip opened, starts its timer.
    bool Open(const char* path);
    void Close();
    const char* GetPath() const { return m_path; }

private:
    char m_path[kMaxPath + 1] = {};
};
