/*
 * Gives the player a bomb or a seeker during the knife's charge and releases it with a swing. The
 * player's AimEntity handle holds it and is the state the steps share: PickUp fills the handle
 * when empty, Carry moves its entity along with the player, and Hurl launches it and clears the
 * handle. Until Hurl has run, PickUp makes nothing new. Bombs are launched here, while seekers are
 * handed to WeaponSwingSeeker.
 */
#include "player/WeaponSwingHeld.h"

#include <algorithm>

#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"
#include "player/WeaponSwingCharge.h"
#include "player/WeaponSwingSeeker.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kHeldFuse = 45;
constexpr int32_t kPickUpSound = 201;
// A charge item holds the bomb back until this many frames before the full charge.
constexpr int32_t kChargedPickUpLead = 30;
constexpr float kHurlSpeed = 20.0f;
constexpr float kHurlRise = -5.0f;
constexpr float kHurlHeight = -14.0f;
constexpr float kHurlDamage = 1.5f;

// A zero vector is returned as it is, since it has no direction to normalize; a bomb launched that
// way gets no speed.
Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

// Turns on the entity collisions that HeldBomb switched off. The direction's length is dropped, so
// every bomb leaves at speed 20 whatever the shot speed, and a knife damage of 4 gives the bomb a
// contact damage of 6.
void Launch(Entity_Bomb& bomb, const Vector2& direction, float knifeDamage)
{
    bomb.SetEntityCollisionClass(EntityCollisionClass::All);
    bomb.SetGridCollisionClass(EntityGridCollisionClass::NoPits);
    bomb.PositionOffset = Vector2(0.0f, kHurlHeight);
    bomb.HeightVelocity = kHurlRise;
    bomb.Velocity = Unit(direction) * kHurlSpeed;
    bomb.SetCollisionDamage(kHurlDamage * knifeDamage);
}

// Without entity collisions the bomb cannot bump into anything while carried; Launch restores
// them.
Entity_Bomb* HeldBomb(Entity_Player& player)
{
    Entity_Bomb* bomb = player.Weapons.FireBomb(player.Position, Vector2());
    if (bomb == nullptr)
        return nullptr;
    bomb->SetExplosionCountdown(kHeldFuse);
    bomb->SetEntityCollisionClass(EntityCollisionClass::None);
    return bomb;
}

} // namespace

void WeaponSwingHeld::PickUp(Entity_Player& player, bool charged)
{
    // With both items the seeker wins, because this flag also picks what is made below.
    const bool seeker = player.Inventory.HasCollectible(CollectibleTargetMark);
    if ((!seeker && !player.Inventory.HasCollectible(CollectibleFewerScatterShots)) || player.Weapons.AimEntity.Get() != nullptr)
        return;
    const int32_t full = WeaponSwingCharge::Of(player).Full;
    // A full charge of 60 makes the pick-up due at 30, and one of 20 would give -10, raised to 2.
    // The charge must equal this number exactly, so after a refused spawn the next try waits until
    // the charge passes it again.
    const int32_t due = charged ? std::max(full - kChargedPickUpLead, 2) : 1;
    if (player.Weapons.WeaponCharge != due)
        return;
    Entity* held = seeker ? WeaponSwingSeeker::PickUp(player) : HeldBomb(player);
    if (held == nullptr)
        return;
    Entity::SetTracked(player.Weapons.AimEntity, held);
    // Hidden also means still in the hands: SteerMark in WeaponSwingSeeker takes the floor mark
    // away once the held seeker is visible.
    held->Visible = false;
    held->AddEntityFlags(EntityFlag::KeepOnRoomChange);
    Run::PlaySound(kPickUpSound, 1.0f, 2, false, 1.0f);
}

void WeaponSwingHeld::Carry(Entity_Player& player)
{
    Entity* held = player.Weapons.AimEntity.Get();
    if (held == nullptr)
        return;
    held->Position = player.Position;
    held->Velocity = player.Velocity;
    // The offsets grow with the player's sprite. At a scale of 1.5, direction 1 puts the entity at
    // -18, -6 instead of -12, -4.
    const Vector2 scale = player.GetSprite().Scale;
    switch (player.Weapons.HeadDirection)
    {
    case 0:
        held->PositionOffset = Vector2(8.0f * scale.X, -4.0f * scale.Y);
        held->RenderZOffset = 0;
        break;
    case 1:
        held->PositionOffset = Vector2(-12.0f * scale.X, -4.0f * scale.Y);
        held->RenderZOffset = -1;
        break;
    case 2:
        held->PositionOffset = Vector2(-8.0f * scale.X, -4.0f * scale.Y);
        held->RenderZOffset = -1;
        break;
    default:
        held->PositionOffset = Vector2(12.0f * scale.X, -4.0f * scale.Y);
        held->RenderZOffset = 0;
        break;
    }
}

void WeaponSwingHeld::Hurl(Entity_Player& player, const Entity_Knife& knife, const WeaponStep& step, const Vector2& aim)
{
    Entity* held = player.Weapons.AimEntity.Get();
    if (held == nullptr)
        return;
    held->Position = player.Position;
    if (auto* bomb = Entity_Bomb::From(held))
    {
        // Once hurled, the bomb must no longer follow the player into the next room.
        bomb->ClearEntityFlags(static_cast<uint64_t>(EntityFlag::KeepOnRoomChange));
        bomb->RenderZOffset = 0;
        const int32_t fuse = bomb->GetExplosionCountdown();
        for (int32_t i = 0; i < step.Volley.NumTears; ++i)
        {
            const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
                i, WeaponTypeBombs, aim, player.Stats.ShotSpeed, step.Volley);
            // The held bomb itself takes the volley's middle place, and the other places get new
            // bombs. With three shots it is number 1, between the new bombs 0 and 2; with one shot
            // it is number 0 and nothing is added.
            Entity_Bomb* each = bomb;
            if (i != step.Volley.NumTears / 2)
            {
                each = player.Weapons.FireBomb(player.Position, Vector2());
                if (each == nullptr)
                    continue;
                // The copies go off with the held bomb.
                each->SetExplosionCountdown(fuse);
                // The frame is set after the animation has been started, so the copy shows the
                // same moment of the fuse as the held bomb.
                each->GetSprite().Play(bomb->GetSprite().MainAnimation.GetName(), true);
                each->GetSprite().SetFrame(bomb->GetSprite().GetFramePosition());
            }
            Launch(*each, pv.Velocity, knife.CollisionDamage);
        }
    }
    else if (WeaponSwingSeeker::IsHeldSeeker(held))
    {
        held->ClearEntityFlags(static_cast<uint64_t>(EntityFlag::KeepOnRoomChange));
        held->RenderZOffset = 0;
        WeaponSwingSeeker::Hurl(player, *held, step, aim);
    }
    // Done for whatever was held, so the entity shows again and the emptied handle lets PickUp
    // make the next one.
    held->Visible = true;
    Entity::SetTracked(player.Weapons.AimEntity, nullptr);
}

bool HoldsSwingThrowable(const Entity_Player& player)
{
    // Looks at the handle alone, so a bomb and a seeker both count.
    return player.Weapons.AimEntity.Get() != nullptr;
}

void PickUpSwingThrowable(Entity_Player& player, bool charged)
{
    WeaponSwingHeld::PickUp(player, charged);
}

void CarrySwingThrowable(Entity_Player& player)
{
    WeaponSwingHeld::Carry(player);
}

void HurlSwingThrowable(Entity_Player& player, const Entity_Knife& knife, const WeaponStep& step, const Vector2& aim)
{
    WeaponSwingHeld::Hurl(player, knife, step, aim);
}
