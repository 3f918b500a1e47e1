#pragma once

#include <cstdint>

#include "animation/ColorMod.h"

// The animation family of a tear variant.
enum class TearAnimation : uint8_t
{
    Regular,
    Blood,
    Tooth,
    Stone,
    Idle,
    Sideways,
    SlowSpin,
    Spin,
};

// How a tear variant splashes at its end.
enum class TearSplash : uint8_t
{
    // By the tear's size and height.
    BySize,
    None,
    Blood,
    Tooth,
    DarkTooth,
    Bone,
    Coin,
    StoneChips,
    StoneShards,
    Gold,
};

// What the tear's code does by variant, one row per variant; variants past the table play
// "Idle" and end without a splash.
struct TearVariantTraits
{
    TearAnimation Animation = TearAnimation::Idle;
    TearSplash Splash = TearSplash::None;
    // Turned along the direction of flight (plus 90 degrees with TurnedQuarter).
    bool Oriented = false;
    bool TurnedQuarter = false;
    // Leaves droplets at its end.
    bool Droplets = false;
    // Leaves a trail and scatters shots at its end.
    bool ScattersShots = false;
    // A guided tear taking this variant keeps its sprite (teeth and stones).
    bool KeepsSpriteWhenGuided = false;
    // The splash effect is drawn at 0.4 of the tear's scale instead of 0.8.
    bool SmallSplash = false;
    // The splash's colour: the tear's colour times this.
    ColorMod SplashTint;
};

const TearVariantTraits& GetTearVariantTraits(int32_t variant);
