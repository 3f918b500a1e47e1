/*
 * Keeps up to three additional knives in the player's WeaponEntityExtras slots, each turned from
 * the aim by the angle its slot number picks. Keep fills or empties the slots, and the functions
 * that work on the knives walk them and skip empty ones, so they do nothing until Keep has run.
 * Swing rolls each knife's hit and marks whether it may be thrown, ThrowArmed shoots the marked
 * ones, and Disarm clears the mark. No state lives here: the slots belong to the player and the
 * mark to each knife. The free functions at the end give the same operations to callers that don't
 * know the class.
 */
#include "player/WeaponSwingExtras.h"

#include <algorithm>

#include "Math/Angles.h"
#include "core/ids/WeaponIds.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponKnives.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

// Degrees added to the aim, by slot. Slots are kept from the front, so a lone extra knife takes
// slot 0 and points backward, while the two sideways knives need all three slots.
constexpr float kAngles[PlayerWeapons::kExtraKnifeCount] = {180.0f, 90.0f, -90.0f};
constexpr float kBlastReach = 30.0f;
constexpr float kBlastSpeed = 6.0f;
constexpr float kMinThrowFraction = 0.2f;

// Removes the knife before its slot is cleared, since the slot is how the knife is found. An empty
// slot is simply cleared again.
void Forget(EntityHandle& handle)
{
    if (Entity* entity = handle.Get())
        entity->Remove();
    Entity::SetTracked(handle, nullptr);
}

} // namespace

// The tear height counts as at least 18, so a height of -10 gives 15 * 18 = 270. A height of
// -23.75 gives 356.25, which is cut to 300 unless longRange lifts the cap to 100000.
float WeaponSwingExtras::ThrowRange(float tearHeight, bool longRange)
{
    const float range = std::min(15.0f * std::max(18.0f, -tearHeight), longRange ? 100000.0f : 300.0f);
    return std::max(range, 0.1f);
}

// Full charge is three fire delays. With a delay of 10 that is 30 frames: a charge of 15 gives
// 0.5, one of 45 is cut to 1, and one of 3 gives 0.1, raised to 0.2. The lower bound of 1 on the
// full charge avoids a division by zero when the delay is zero or negative.
float WeaponSwingExtras::ThrowFraction(int32_t charge, int32_t maxFireDelay)
{
    const int32_t full = std::max(3 * maxFireDelay, 1);
    return std::max(static_cast<float>(std::min(charge, full)) / static_cast<float>(full), kMinThrowFraction);
}

Entity_Knife* WeaponSwingExtras::Extra(Entity_Player& player, int32_t i)
{
    return Entity_Knife::From(player.Weapons.WeaponEntityExtras[i].Get());
}

void WeaponSwingExtras::RemoveAll(Entity_Player& player)
{
    for (EntityHandle& handle : player.Weapons.WeaponEntityExtras)
        Forget(handle);
}

void WeaponSwingExtras::Keep(Entity_Player& player, int32_t variant)
{
    // Slots from this count upward are emptied, so losing an item takes its knives away at the
    // next call. Slots below it get a knife only when empty, which means a changed variant does
    // not replace a knife already there.
    const int32_t kept = WeaponKnives::ExtraKnivesKept(player);
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
    {
        EntityHandle& handle = player.Weapons.WeaponEntityExtras[i];
        if (i >= kept)
        {
            Forget(handle);
            continue;
        }
        if (handle.Get() != nullptr)
            continue;
        // A failed spawn leaves the slot empty, and the next call tries again.
        if (Entity_Knife* knife = player.Weapons.SpawnKnife(&player, variant, true, 0.0f))
        {
            // Turned by the bare slot angle before its first update; the aim is not known here and
            // is added by Aim or Swing.
            knife->Rotation = kAngles[i];
            Entity::SetTracked(handle, knife);
            knife->Update();
        }
    }
}

void WeaponSwingExtras::Aim(Entity_Player& player, float aimAngle)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i))
            extra->Rotation = NormalizeAngle(aimAngle + kAngles[i]);
}

void WeaponSwingExtras::Dress(Entity_Player& player, float scale)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i))
        {
            // These are the player's plain stats with no roll for a single shot. Swing replaces
            // them with rolled values, so dressing the knives after a swing puts the damage back
            // to the base stat and loses the swing's damage factor.
            extra->SetColor(player.Stats.TearColor, -1, 255, false, true);
            extra->TearFlags = player.Stats.TearFlags;
            extra->SetCollisionDamage(player.Stats.Damage);
            extra->GetSprite().Scale = Vector2(scale, scale);
        }
}

void WeaponSwingExtras::Place(Entity_Player& player, const Vector2& offset)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i))
            extra->PositionOffset = offset;
}

void WeaponSwingExtras::Grow(Entity_Player& player, float scale)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i))
            extra->GetSprite().Scale = Vector2(scale, scale);
}

// Reads ReadyToThrow without changing it; Disarm is the call that clears it.
void WeaponSwingExtras::ThrowArmed(Entity_Player& player, float fraction, float range)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i); extra != nullptr && extra->ReadyToThrow)
            extra->Shoot(fraction, range);
}

void WeaponSwingExtras::Disarm(Entity_Player& player)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Entity_Knife* extra = Extra(player, i))
            extra->ReadyToThrow = false;
}

void WeaponSwingExtras::Swing(Entity_Player& player, float aimAngle, float damageFactor, int16_t repeats, bool armed)
{
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
    {
        Entity_Knife* extra = Extra(player, i);
        if (extra == nullptr)
            continue;
        // Asked for inside the loop, so each knife gets its own hit parameters. A rolled damage of
        // 3.5 with a factor of 2 hits for 7.
        const PlayerWeapons::TearParams q = player.Weapons.GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1);
        extra->SetColor(q.TearColor, -1, 255, false, true);
        extra->TearFlags = q.TearFlags;
        extra->SetCollisionDamage(q.TearDamage * damageFactor);
        extra->Rotation = NormalizeAngle(aimAngle + kAngles[i]);
        // The copies and the restarted tick are in place before Swing() is called, and the throw
        // mark is written after it, so armed decides its final value.
        extra->SwingCopies = repeats;
        extra->SwingTick = 0;
        extra->Swing();
        extra->ReadyToThrow = armed;
    }
}

void WeaponSwingExtras::FireBlasts(Entity_Player& player, float aimAngle, const Vector2& positionOffset)
{
    // A knife has to be in the slot for a blast to fire, but its own position is not used. With
    // the aim at 0, slot 0 fires from 30 units behind the player at speed 6, away from the player.
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (Extra(player, i) != nullptr)
        {
            const Vector2 d = Vector2::FromAngle(NormalizeAngle(aimAngle + kAngles[i]));
            player.Weapons.SpawnLaserBlast(player.Position + d * kBlastReach, d * kBlastSpeed, positionOffset);
        }
}

void RemoveExtraSwingingKnives(Entity_Player& player)
{
    WeaponSwingExtras::RemoveAll(player);
}

void KeepExtraSwingingKnives(Entity_Player& player, int32_t variant)
{
    WeaponSwingExtras::Keep(player, variant);
}

void AimExtraSwingingKnives(Entity_Player& player, float aimAngle)
{
    WeaponSwingExtras::Aim(player, aimAngle);
}

void DressExtraSwingingKnives(Entity_Player& player, float scale)
{
    WeaponSwingExtras::Dress(player, scale);
}

void PlaceExtraSwingingKnives(Entity_Player& player, const Vector2& offset)
{
    WeaponSwingExtras::Place(player, offset);
}

void DisarmExtraSwingingKnives(Entity_Player& player)
{
    WeaponSwingExtras::Disarm(player);
}

float SwingingKnifeThrowFraction(int32_t charge, int32_t maxFireDelay)
{
    return WeaponSwingExtras::ThrowFraction(charge, maxFireDelay);
}

float SwingingKnifeThrowRange(float tearHeight, bool longRange)
{
    return WeaponSwingExtras::ThrowRange(tearHeight, longRange);
}

void ThrowArmedExtraSwingingKnives(Entity_Player& player, float fraction, float range)
{
    WeaponSwingExtras::ThrowArmed(player, fraction, range);
}

bool ExtraSwingingKnivesDrawn(const Entity_Player& player)
{
    // Asks the item rules rather than the slots, so the answer does not tell whether any extra
    // knife exists right now.
    return WeaponKnives::ThrowsExtras(player);
}

void SwingExtraSwingingKnives(Entity_Player& player, float aimAngle, float damageFactor, int16_t repeats, bool armed)
{
    WeaponSwingExtras::Swing(player, aimAngle, damageFactor, repeats, armed);
}
