#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;
struct WeaponStep;

// The items that make the swinging knife charge before it swings: the charge item grows the
// swing's damage and size, the stream item repeats it, the beam item fires laser blasts and the
// scatter item a burst of tears at the release. Read once at the start of the weapon step.
class WeaponSwingCharge
{
public:
    static WeaponSwingCharge Of(const Entity_Player& player);

    // Whether the knife charges first and swings at the release; false while the rapid-fire
    // timer runs, which holds the charge at nothing.
    bool ChargedNow(const Entity_Player& player) const;
    // The charge items' costumes are put back once their animations have played.
    void CleanUpCostumes(Entity_Player& player) const;
    // The release swings: the stream item while release frames are left, the others once the
    // charge has begun.
    bool ReleaseSwings(const Entity_Player& player, bool shooting) const;
    // What the charge items add to a swing, before the knife swings; the damage factor.
    float ReleaseEffects(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                         const ZIRK::Math::Vector2& aim, bool extras) const;
    // Swings in a row: one per release frame with the stream item.
    int32_t SwingRepeats(const Entity_Player& player) const;
    // One charging frame held: the costumes, the knife's size and its flash.
    void ShowCharge(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step, const ZIRK::Math::Vector2& aim,
                    float scale) const;
    // The charge-lock item locks the charge bar at a swing, when its next charge is due.
    static void LockChargeBar(Entity_Player& player, const WeaponStep& step);

    bool Charge = false;
    bool Stream = false;
    bool Beam = false;
    bool Scatter = false;
    bool Charged = false;
    // The full charge, and the charge the beam and scatter items need to fire.
    int32_t Full = 0;
    int32_t Threshold = 0;

private:
    static void PlayOnCostume(Entity_Player& player, int32_t item, int32_t set, const ZIRK::Math::Vector2& aim,
                              int32_t frame, bool restart);
    static void FireBurst(Entity_Player& player, const WeaponStep& step, const ZIRK::Math::Vector2& aim);
    static void FireBlasts(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                           const ZIRK::Math::Vector2& aim, bool extras);
    static void RiseSparks(Entity_Player& player, Entity_Knife& knife);
};
