#pragma once

#include <cstddef>
#include <string>

#include "grid/GridEntity.h"

// A plate the first player presses by walking onto it. The plain plate keeps its room from
// counting as clear until pressed; the reward plate pays a reward drawn from its spawn seed
// (items, or an ambush of monsters); the wave plate starts the next wave of a wave room and
// shows the wave countdown.
class GridEntity_PressurePlate : public GridEntity
{
public:
    enum ePlateVariant : uint32_t
    {
        PLATE_PLAIN = 0,
        PLATE_REWARD = 1,
        PLATE_WAVE = 2,
    };

    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // The same reward for the same spawn seed: items on an even first draw, else an ambush.
    void Reward();

    // The wave plate's animation for a state; null for a state that chooses none. A red
    // plate in state 0 first plays the red start, then shows this.
    static const char* WaveAnimationName(int32_t state, bool red, bool skull, bool pentagram);
    // The countdown "mm:ss" of the frames left before a wave wave.
    static void FormatCountdown(int32_t delay, char* text, size_t size);
    // The countdown shows grey without a wave pending and flashes in its last second.
    static bool IsCountdownGrey(int32_t delay, int32_t frame);

    ANM2 TimerPlate;
    std::string NextWaveAnimation;
    RNG WaveModeRNG;

protected:
    void LoadGraphics() override;

private:
    // Whether the main animation has run out; pressing says whether a press is under way.
    bool HasPressFinished(bool pressing) const;
    void UpdatePlain();
    void UpdateWave();
    void ChooseWaveAnimation(bool red);
    void PayItems(RNG& rng);
    void StartAmbush(RNG& rng);
    void RenderCountdown(const ZIRK::Math::Vector2& position) const;
};
