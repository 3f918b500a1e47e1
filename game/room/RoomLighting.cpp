/*
 * Works out from plain facts whether the light map is used and how strong it is. Alpha starts from
 * the stage's base, adjusts it for the first player's items, blends in the game's darkness and
 * lets two rooms of stage nine override the result.
 */
#include "room/RoomLighting.h"

#include <algorithm>

#include "core/ids/RoomIds.h"

namespace {

// Past this distance from the centre the dark antechamber is fully lit.
constexpr float kAntechamberReach = 300.0f;

} // namespace

bool RoomLighting::IsDarkStage(int32_t stage, int32_t stageType)
{
    if (stage >= 1 && stage <= 6)
        return true;
    if (stage == 7 || stage == 8)
        return stageType == StageTypeThirdLook;
    if (stage == 10)
        return stageType == 0;
    return stage == StageNine;
}

bool RoomLighting::IsActive(const Facts& facts)
{
    // The lighting switch overrules everything; with it on, any one of the three causes is enough.
    return facts.Enabled &&
           (facts.Darkness > 0.0f || facts.DarknessCurse || IsDarkStage(facts.Stage, facts.StageType));
}

float RoomLighting::StageBase(const Facts& facts)
{
    if (facts.DarknessCurse)
        return 1.0f;
    switch (facts.Stage)
    {
    case 1: return 0.3f;
    case 2: return 0.4f;
    case 3: case 4: case 5: case 6: case 9: return 0.5f;
    case 7: case 8: return facts.StageType == StageTypeThirdLook ? 0.5f : 0.0f;
    case 10: return facts.StageType == 0 ? 0.3f : 0.0f;
    default: return 0.0f;
    }
}

float RoomLighting::Alpha(const Facts& facts)
{
    float base = StageBase(facts);
    if (facts.FirstPlayerHasSpotLight)
        base *= 0.5f;
    // Added after the halving: a base of 0.5 with both items becomes 0.25, then 0.35.
    if (facts.FirstPlayerHasDimmer)
        base = std::min(base + 0.1f, 1.0f);
    // Blends from base to target: base 0.5, target 0.8 and darkness 0.5 give 0.65.
    float alpha = base + (facts.DarknessTarget - base) * facts.Darkness;
    if (facts.Stage != StageNine)
        return alpha;
    // The boss room darkens as the boss weakens: at health 0.25 the alpha is at least 0.75.
    if (facts.LayoutType == RoomTypeBoss && facts.HasDarkBoss)
        alpha = std::max(1.0f - facts.DarkBossHealth, alpha);
    else if (facts.RoomIndex == RoomIndexDarkAntechamber)
        alpha = 1.0f - std::min(facts.DistanceToCenter, kAntechamberReach) / kAntechamberReach;
    return alpha;
}
