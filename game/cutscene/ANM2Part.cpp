/*
 * Plays one animation as a cutscene part and keeps it in step with the platform clock. Start
 * stamps the time; Update then compares the time elapsed with the frame shown, steps or jumps the
 * sprite, and uses the frame reached to drive subtitles and delayed music. Pause and Resume keep
 * stopped time out of that count.
 */
#include "cutscene/ANM2Part.h"

#include <cstdlib>

#include "Platform/Clock.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "cutscene/SceneRunFacts.h"

namespace Cutscene {

namespace {

constexpr int kFadedInMusic = 60;
constexpr uint32_t kFramesPerSecond = 30;
// Further behind the clock than this and the animation jumps instead of stepping.
constexpr int kMaxDrift = 2;

} // namespace

ANM2Part::ANM2Part(const std::string& path, const std::string& animation, int musicId, int musicDelay, int width,
                   int height)
    : m_path(path), m_animation(animation), m_musicId(musicId), m_musicDelay(musicDelay), m_width(width),
      m_height(height)
{
}

void ANM2Part::Load()
{
    m_sprite.Reset();
    m_sprite.Load(m_path, true);
}

void ANM2Part::Unload()
{
    m_sprite.Reset();
}

void ANM2Part::Start()
{
    RestartSubtitles();
    if (m_sprite.SetAnimation(m_animation))
        m_sprite.Play(m_animation, true);
    // Zero starts the music with the part, a positive delay leaves it to Update, and a negative
    // one matches neither test.
    if (m_musicDelay == 0)
        StartMusic();
    m_pauseStart = 0;
    m_pausedTotal = 0;
    m_startTime = ZIRK::Platform::GetMilliseconds();
}

void ANM2Part::StartMusic()
{
    Music* music = Run::SceneMusic();
    if (m_musicId == 0 || music == nullptr)
        return;
    const float volume = Run::SceneMusicVolume();
    if (m_musicId == kFadedInMusic)
        music->Fadein(m_musicId, volume);
    else
        music->Play(m_musicId, 2.0f * volume);
}

void ANM2Part::Update()
{
    // The animation runs at 30 Hz, on every other pass of the manager.
    if ((Run::ManagerFrameCount() & 1) != 0)
        return;
    const int before = m_sprite.GetFrame();
    StepWithClock();
    const int now = m_sprite.GetFrame();
    AdvanceSubtitles(now);
    // Tests for crossing the delay, not equalling it, so a jump cannot miss it: with a delay of
    // 45, going from frame 40 to 48 still starts the music.
    if (m_musicDelay > 0 && before < m_musicDelay && now >= m_musicDelay && Run::SceneMusic() != nullptr)
        Run::SceneMusic()->Play(m_musicId, 1.0f);
}

void ANM2Part::StepWithClock()
{
    const uint32_t clock = ZIRK::Platform::GetMilliseconds();
    // For example, 2500 ms since the start with 500 ms paused gives 2000 * 30 / 1000 = frame 60.
    // Widening to 64 bits keeps the product from overflowing.
    const int elapsed = static_cast<int>(static_cast<uint64_t>(clock - m_startTime - m_pausedTotal) * kFramesPerSecond /
                                         1000);
    const int frame = m_sprite.GetFrame();
    const int frames = m_sprite.MainAnimation.GetFrameCount();
    // At frame 10, an elapsed count of 12 still steps normally and 13 jumps. Once the count passes
    // the last frame there is no jump, so the ending plays out in steps.
    if (std::abs(frame - elapsed) > kMaxDrift && elapsed < frames)
    {
        Log(LOG_INFO, "Cutscene: correct anm2 timing: f%d -> f%d\n", frame, elapsed);
        m_sprite.SetFrame(static_cast<float>(elapsed));
        return;
    }
    if (m_sprite.Loaded)
        m_sprite.Update();
}

void ANM2Part::Render(const ZIRK::Math::Vector2& position)
{
    m_sprite.Render(position);
    RenderSubtitle();
}

bool ANM2Part::IsFinished() const
{
    return m_sprite.IsFinished("");
}

void ANM2Part::Pause()
{
    // Zero means not paused, so a repeated Pause keeps the first stamp.
    if (m_pauseStart == 0)
        m_pauseStart = ZIRK::Platform::GetMilliseconds();
}

void ANM2Part::Resume()
{
    m_pausedTotal += ZIRK::Platform::GetMilliseconds() - m_pauseStart;
    m_pauseStart = 0;
}

} // namespace Cutscene
