/*
 * Holds the arithmetic behind area effects, pickup draws and screen effects. Only
 * DrawPickupVariant calls the global generator itself. The screen effect functions take a
 * countdown that starts at the duration and falls to zero, so high values mean the beginning.
 */
#include "room/GameEffectMath.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/Entity.h"
#include "room/BlastMath.h"

using ZIRK::Math::Vector2;

namespace GameEffectMath {

namespace {

constexpr int32_t kOrdinaryBackdrops[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
constexpr float kPi = 3.1415927f;

} // namespace

int32_t HallucinationBackdrop(uint32_t draw)
{
    // The mask picks one of sixteen entries, so the table's length and the mask must change
    // together.
    return kOrdinaryBackdrops[draw & 15u];
}

bool IsActiveEnemy(const Entity& entity)
{
    const EntityCollisionClass collision = entity.GetEntityCollisionClass();
    return entity.Type >= EntNpcFirst && entity.Type <= EntNpcLast && collision != EntityCollisionClass::None &&
           collision != EntityCollisionClass::PlayerOnly && !entity.IsInvincible() && !entity.IsDead() &&
           !entity.HasEntityFlags(EntityFlag::NotTargetable);
}

Vector2 TurnedAwayVelocity(const Vector2& velocity, const Vector2& offset, float distance, float reach)
{
    if (distance <= 0.0f || reach <= 0.0f)
        return velocity;
    const float lost = std::clamp(distance / reach, 0.0f, 0.8f);
    // Dividing by distance makes offset a unit direction, so distance must be its length. At speed
    // 10, distance 50 and reach 100, half is lost and 5 remains; the clamp leaves at least a
    // fifth.
    return offset * (velocity.Length() * (1.0f - lost) / distance);
}

float ButterBeanPush(float reach, float distance, float mass)
{
    // The depth inside the reach counts up to 7, so the push is at most 14 before the mass scale.
    return 2.0f * std::min(reach - distance, 7.0f) * BlastMath::MassScale(mass, false);
}

int32_t DrawPickupVariant()
{
    // The six plain kinds are the multiples of ten from hearts to locked chests.
    int32_t variant = static_cast<int32_t>(Random() % 6 + 1) * 10;
    // The extra roll happens only for the two chest kinds, so the number of values taken from the
    // generator varies.
    if (variant == PickupLockedChest && Random() % 2 == 0)
        variant = PickupHeart;
    else if (variant == PickupChest && Random() % 3 == 0)
        variant = PickupCoin;
    // Each later roll overwrites the earlier result, so the order sets the odds: a trinket keeps
    // its full 1 in 20, while a card must survive two more rolls.
    if (Random() % 10 == 0)
        variant = Random() % 2 == 0 ? PickupKey : PickupBomb;
    if (Random() % 15 == 0)
        variant = PickupCard;
    if (Random() % 15 == 0)
        variant = PickupPill;
    if (Random() % 20 == 0)
        variant = PickupTrinket;
    return variant;
}

float ExplosionRadius(float damage)
{
    if (damage >= 105.0f)
        return 105.0f;
    // Exactly 85 still gives 75; 90 needs more than 85.
    return damage > 85.0f ? 90.0f : 75.0f;
}

float BloomStrength(int32_t countdown, int32_t duration, float strength)
{
    const float half = static_cast<float>(duration) * 0.5f;
    if (half <= 0.0f)
        return 0.0f;
    // With a duration of 30, countdowns 30 and 0 give 1 and so no bloom, and 15 gives 0 and full
    // strength.
    const float away = std::fabs(static_cast<float>(countdown) - half) / half;
    return std::sin(kPi * 0.5f * (1.0f - away)) * strength;
}

float HallucinationStrength(int32_t countdown, int32_t duration)
{
    // With a duration of 60, countdown 55 gives 0.5. This test comes first, so the rise wins where
    // a short duration makes both ramps overlap.
    if (countdown > duration - 10)
        return 1.0f - static_cast<float>(countdown - (duration - 10)) / 10.0f;
    if (countdown < 10)
        return static_cast<float>(countdown) / 10.0f;
    return 1.0f;
}

float PixelationRamp(int32_t countdown, int32_t start)
{
    if (countdown > start - 15)
        return static_cast<float>(start - countdown) / 15.0f * 0.02f;
    if (countdown < 15)
        return static_cast<float>(countdown) / 15.0f * 0.02f;
    return 0.02f;
}

float PixelationParameter(float ratio)
{
    // The floor keeps the parameter above zero when the ratio is 0.
    return std::max(0.3f * ratio, 0.0001f);
}

float HallucinationFlashAlpha(int32_t countdown, int32_t duration)
{
    // With a duration of 60 the flash spans countdowns 60 to 41, peaking at 0.5 alpha at 50.
    if (countdown <= std::max(duration - 20, 0))
        return -1.0f;
    // The sine of a float pi falls a hair below zero on the first frame.
    return std::max(0.0f, 0.5f * std::sin(kPi * static_cast<float>(countdown - duration + 20) / 20.0f));
}

} // namespace GameEffectMath
