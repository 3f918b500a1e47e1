/*
 * Makes the seeker that is carried during a charge, steers a floor mark for it and sends it off.
 * The seeker sits in the player's AimEntity handle, which WeaponSwingHeld fills and clears, and
 * the mark in FiringEntityB, which SteerMark fills. SteerMark pushes the mark while the seeker is
 * hidden in the hands, and Hurl then reads the mark's position as the target.
 */
#include "player/WeaponSwingSeeker.h"

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/Entity_Player_EffectCalls.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kSteerSpeed = 8.0f;
// Without a mark the seeker lands this far ahead of the player.
constexpr float kUnmarkedReach = 80.0f;

} // namespace

// Tests the kind of entity and not whether it is in the hands, so SteerMark checks visibility as
// well.
bool WeaponSwingSeeker::IsHeldSeeker(const Entity* entity)
{
    return entity != nullptr && entity->Type == EntEffect && entity->Variant == EffectThrownBomb;
}

// A mark that has been removed but is still in the handle does not count, which makes SteerMark
// spawn a new one.
bool WeaponSwingSeeker::IsMark(const Entity* entity)
{
    return entity != nullptr && entity->Exists() && entity->Type == EntEffect && entity->Variant == EffectTargetMark;
}

void WeaponSwingSeeker::SteerMark(Entity_Player& player, const WeaponStep& step)
{
    if (!player.Inventory.HasCollectible(CollectibleTargetMark))
        return;
    Entity* mark = player.Weapons.FiringEntityB.Get();
    const Entity* held = player.Weapons.AimEntity.Get();
    if (!step.Shooting || !IsHeldSeeker(held) || held->Visible)
    {
        // The mark is only taken away: the swing of this same step still aims at where it lay.
        if (mark != nullptr && mark->Exists())
            mark->Remove();
        return;
    }
    player.Weapons.HeadFrameDelay = 10;
    if (!IsMark(mark))
    {
        if (mark != nullptr && mark->Exists())
            mark->Remove();
        mark = ActiveRoom().Spawn(EntEffect, EffectTargetMark, player.Position, Vector2(), &player, 0, Random());
        Entity::SetTracked(player.Weapons.FiringEntityB, mark);
        if (mark == nullptr)
            return;
        mark->SetTimeout(0);
    }
    // A long aim is cut to length 1 and a short one keeps its length, so a half-tilted stick
    // pushes half as hard: 0.5 gives 4 instead of 8.
    Vector2 d = step.Aim.Length() > 1.0f ? step.Aim.Normalized() : step.Aim;
    if (player.Inventory.HasCollectible(CollectibleTwoWay) && !player.Inventory.HasCollectible(CollectibleDoubleShot))
        d = d.Rotated(45.0f);
    // Added to the velocity instead of replacing it, so the mark carries its momentum into a turn.
    mark->Velocity = mark->Velocity + d * kSteerSpeed;
}

Entity* WeaponSwingSeeker::PickUp(Entity_Player& player)
{
    return ActiveRoom().Spawn(EntEffect, EffectThrownBomb, player.Position, Vector2(), &player, 0, Random());
}

void WeaponSwingSeeker::Hurl(Entity_Player& player, Entity& held, const WeaponStep& step, const Vector2& aim)
{
    // SteerMark removes the mark without clearing this handle, which is why the position can still
    // be read here.
    const Entity* mark = player.Weapons.FiringEntityB.Get();
    const Vector2 target = mark != nullptr ? mark->Position : player.Position + aim * kUnmarkedReach;
    const Vector2 reach = target - player.Position;
    // Drops the offset that Carry gave the seeker at the player's side.
    held.PositionOffset = Vector2();
    PlayerEffectCalls::LaunchThrownBomb(held, 1);
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        // The volley is laid out along the x axis, so the angle of each velocity is that shot's
        // turn away from straight ahead. With the mark 100 units to the right, a turn of 10
        // degrees aims at about 98, 17 from the player: the distance stays, only the direction
        // changes.
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
            i, WeaponTypeBombs, Vector2(1.0f, 0.0f), player.Stats.ShotSpeed, step.Volley);
        Entity* each = &held;
        // The held seeker takes the middle place of the volley; a refused spawn costs just that
        // one seeker.
        if (i != step.Volley.NumTears / 2)
            each = ActiveRoom().Spawn(EntEffect, EffectThrownBomb, player.Position, Vector2(), &player, 0, Random());
        if (each == nullptr)
            continue;
        // The volley fans the seekers about the line to the mark.
        each->TargetPosition = player.Position + reach.Rotated(pv.Velocity.GetAngleDegrees());
        PlayerEffectCalls::LaunchThrownBomb(*each, i + 1);
    }
}

void SteerSwingSeekerMark(Entity_Player& player, const WeaponStep& step)
{
    WeaponSwingSeeker::SteerMark(player, step);
}
