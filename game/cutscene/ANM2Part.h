#pragma once

#include <cstdint>
#include <string>

#include "animation/ANM2.h"
#include "cutscene/PartBase.h"

namespace Cutscene {

// An animation with optional music and subtitles, held to wall-clock time at 30 frames
// a second even when updates come late.
class ANM2Part : public PartBase
{
public:
    ANM2Part(const std::string& path, const std::string& animation, int musicId, int musicDelay, int width,
             int height);

    void Load() override;
    void Unload() override;
    void Start() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& position) override;
    bool IsFinished() const override;
    void Pause() override;
    void Resume() override;
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

    const std::string& GetPath() const { return m_path; }
    ANM2& GetSprite() { return m_sprite; }

private:
    void StartMusic();
    void StepWithClock();

    std::string m_path;
    std::string m_animation;
    int m_musicId;
    int m_musicDelay;
    int m_width;
    int m_height;
    ANM2 m_sprite;
    uint32_t m_pauseStart = 0;
    uint32_t m_pausedTotal = 0;
    uint32_t m_startTime = 0;
};

} // namespace Cutscene
