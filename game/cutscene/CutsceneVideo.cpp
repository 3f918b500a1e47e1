/*
 * Opens a clip from a stored, bounded copy of its path and sets the timer running as soon as a
 * clip exists.
 */
#include "cutscene/CutsceneVideo.h"

#include <cstdio>

#include "Video/TheoraVideoClip.h"

bool CutsceneVideo::Open(const char* path)
{
    std::snprintf(m_path, sizeof(m_path), "%s", path != nullptr ? path : "");
    const bool opened = VideoClip::Open(m_path);
    if (GetClip() == nullptr)
        return opened;
    GetClip()->getTimer()->play();
    SetStarted();
    return opened;
}

void CutsceneVideo::Close()
{
    VideoClip::Close();
}
