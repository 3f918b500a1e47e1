#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class ANM2;

// The small bars beside a charging player's body: one for the weapon's charge and, with the
// item that keeps a counter of its own, a second for that counter.
class ChargeBar
{
public:
    // What the weapon bar's fill is read from.
    struct Facts
    {
        // The weapon kinds held, bit n for kind n.
        uint32_t WeaponKinds = 0;
        int32_t Charge = 0;
        int32_t MaxFireDelay = 1;
        bool ChargeItem = false;
        bool SmallTearsItem = false;
        bool StreamItem = false;
        bool BeamItem = false;
        bool ScatterItem = false;
    };

    // The weapon bar's fill in percent, 0 to 100.
    static int32_t WeaponPercent(const Facts& facts);
    // The second bar's fill; below 6 percent it counts as empty.
    static int32_t CounterPercent(int32_t counter);
    // Chooses the bar's animation for the fill; true while the bar shows.
    static bool ChooseAnimation(ANM2& bar, int32_t percent);
    // Updates the bars and draws them beside a body at its screen position and sprite scale;
    // the counter bar only when counter is 0 or more.
    static void Draw(ANM2& weaponBar, ANM2& counterBar, const Facts& facts, int32_t counter,
                     const ZIRK::Math::Vector2& screenPosition, float scale);
};
