/*
 * Launches a volley of bombs when the fire delay has run out, or, with the steering item, pushes
 * one linked chain of them with the aim. Fire picks between Launch and Steer by looking at the
 * tracked weapon entity. Launch tracks the first bomb of a steered volley there and hangs the
 * others behind it as children, which is the chain Steer later walks.
 */
#include "player/WeaponBombs.h"

#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "player/AimAxis.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponKnives.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMaxBombChain = 16;

} // namespace

void WeaponBombs::Fire(Entity_Player& player, WeaponStep& step)
{
    const bool steered = player.Inventory.HasCollectible(CollectibleTearChain);
    Entity* held = player.Weapons.WeaponEntity.Get();
    // Anything but a bomb in the weapon slot would block the launch below, since the steering item
    // launches only while nothing is held.
    if (steered && held != nullptr && held->Type != EntBomb)
    {
        Entity::SetTracked(player.Weapons.WeaponEntity, nullptr);
        held->Remove();
        held = nullptr;
    }
    if (step.Shooting && player.Stats.FireDelay < 0 && !(steered && held != nullptr))
    {
        Launch(player, step, steered);
        return;
    }
    if (steered && step.Shooting && held != nullptr)
    {
        const Vector2 aim = step.Aim.Length() > 1.0f ? step.Aim.Normalized() : step.Aim;
        Steer(*held, aim * (player.Stats.ShotSpeed * 0.6f));
    }
}

void WeaponBombs::Steer(Entity& held, const Vector2& push)
{
    int32_t links = 0;
    // The cap of 16 links ends the walk even if the children form a loop. Bombs with zero friction
    // are skipped, as the push is divided by it.
    for (Entity* bomb = &held; bomb != nullptr && links < kMaxBombChain; bomb = bomb->GetChild(), ++links)
        if (bomb->Friction != 0.0f)
            bomb->Velocity += push / bomb->Friction;
}

void WeaponBombs::Launch(Entity_Player& player, WeaponStep& step, bool steered)
{
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    step.FireDelay = maxDelay;
    // The product is negative and truncates toward zero, so this adds to 7: a delay of 10 gives
    // -4.5, cut to -4, and a result of 11.
    player.Weapons.HeadFrameDelay = 7 - static_cast<int32_t>(-0.45f * static_cast<float>(maxDelay));
    const Vector2 direction = player.Inventory.HasCollectible(CollectibleFreeAim) ? step.Aim.Normalized() : MajorAxisWithSign(step.Aim);
    const Vector2 v = direction * 12.0f + player.VelocityBeforeUpdate * 1.2f;
    const float speed = player.Stats.ShotSpeed;
    if (WeaponKnives::ThrowsExtras(player))
    {
        player.Weapons.FireBomb(player.Position, v * -speed);
        if (player.Inventory.HasCollectible(CollectibleTurretFourWay))
        {
            player.Weapons.FireBomb(player.Position, Vector2(-v.Y, v.X) * speed);
            player.Weapons.FireBomb(player.Position, Vector2(v.Y, -v.X) * speed);
        }
    }
    Entity* previous = nullptr;
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PlayerWeapons::PosVel pv =
            PlayerWeapons::GetMultiShotPositionVelocity(i, WeaponTypeBombs, v, speed, step.Volley);
        Entity_Bomb* bomb = player.Weapons.FireBomb(player.Position + pv.Position, pv.Velocity);
        // After a failed spawn, previous still names the last bomb made, so the next one closes
        // the gap in the chain.
        if (bomb == nullptr || !steered)
            continue;
        if (previous == nullptr)
            Entity::SetTracked(player.Weapons.WeaponEntity, bomb);
        else
            previous->SetChild(bomb);
        previous = bomb;
    }
}

void FireBombBlock(Entity_Player& player, WeaponStep& step)
{
    WeaponBombs::Fire(player, step);
}
