/*
 * Plays one video as a part of a cutscene, through a video object it borrows and never deletes.
 * Start opens the file, Update sets a paused clock going once enough frames are decoded, and the
 * end is read from the clip.
 */
#include "cutscene/VideoPart.h"

#include "Video/TheoraVideoClip.h"
#include "audio/Music.h"
#include "cutscene/SceneRunFacts.h"
#include "cutscene/CutsceneVideo.h"

namespace Cutscene {

namespace {

// The clock goes on only with a frame to show and the next one waiting.
constexpr int kReadyFramesToPlay = 2;

} // namespace

VideoPart::VideoPart(const std::string& path, bool keepMusic, CutsceneVideo* video)
    : m_path(path), m_keepMusic(keepMusic), m_video(video)
{
}

void VideoPart::Start()
{
    m_video->Open(m_path.c_str());
    if (!m_keepMusic && Run::SceneMusic() != nullptr)
        Run::SceneMusic()->Fadeout();
}

void VideoPart::Update()
{
    TheoraVideoClip* clip = m_video->GetClip();
    // Until the video is marked started, its clock stays paused however many frames are ready.
    if (clip != nullptr && m_video->IsStarted() && clip->getTimer()->isPaused() &&
        clip->getNumReadyFrames() >= kReadyFramesToPlay)
        clip->getTimer()->play();
}

void VideoPart::Render(const ZIRK::Math::Vector2& position)
{
    m_video->Draw(position);
}

bool VideoPart::IsFinished() const
{
    // Having no clip counts as finished, so a video that failed to open does not hold up the
    // cutscene.
    return m_video->GetClip() == nullptr || m_video->GetClip()->isDone();
}

int VideoPart::GetWidth() const
{
    return m_video->GetClip() != nullptr ? m_video->GetClip()->getWidth() : 0;
}

int VideoPart::GetHeight() const
{
    return m_video->GetClip() != nullptr ? m_video->GetClip()->getHeight() : 0;
}

} // namespace Cutscene
