/*
 * Gives tear code and other weapon code a way to reach the player behind an entity. The calls in
 * TearOutside take a plain Entity, cast it through AsPlayer and forward to the player's Weapons or
 * to the player itself; when the cast fails they return null, false, BombNormal or default-built
 * parameters, or do nothing. The functions after that namespace start from player 0 of the run or
 * from an owner asked through ToPlayer, and copy the few values they need out of the weapon's hit
 * parameters into small result structs.
 */
#include "weapons/Entity_Tear_Outside.h"

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/WeaponIds.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

// The tears' calls into their player; an entity that is not a player fires nothing and holds
// nothing.
namespace TearOutside {

namespace {

Entity_Player* AsPlayer(Entity& entity)
{
    return entity.IsPlayer() ? static_cast<Entity_Player*>(&entity) : nullptr;
}

const Entity_Player* AsPlayer(const Entity& entity)
{
    return entity.IsPlayer() ? static_cast<const Entity_Player*>(&entity) : nullptr;
}

} // namespace

TearParams GetTearHitParams(Entity& player, int32_t weaponType, float damageScale)
{
    TearParams params;
    Entity_Player* shooter = AsPlayer(player);
    if (shooter == nullptr)
        return params;
    // This call is given no eye, so a coin flip picks one: an even number gives -1, an odd one 1.
    // Nothing is drawn for an entity that is not a player, because the function has returned by
    // then.
    const int32_t eye = Random() % 2 == 0 ? -1 : 1;
    const PlayerWeapons::TearParams hit = shooter->Weapons.GetTearHitParams(weaponType, damageScale, eye);
    // Copied field by field, so a further field reaches the tears only once it gets a line here.
    params.TearVariant = hit.TearVariant;
    params.TearColor = hit.TearColor;
    params.TearFlags = hit.TearFlags;
    params.TearDamage = hit.TearDamage;
    params.TearScale = hit.TearScale;
    return params;
}

Entity_Tear* FireTear(Entity& player, const Vector2& position, const Vector2& velocity)
{
    Entity_Player* shooter = AsPlayer(player);
    return shooter != nullptr ? shooter->Weapons.FireTear(position, velocity, false, true, false) : nullptr;
}

Entity* FireTechLaser(Entity& player, const Vector2& position, int32_t offsetId, const Vector2& direction,
                      bool leftEye)
{
    Entity_Player* shooter = AsPlayer(player);
    return shooter != nullptr ? shooter->Weapons.FireTechLaser(position, offsetId, direction, leftEye, false) : nullptr;
}

Entity* FireDelayedBloodBeam(Entity& player, float angle)
{
    Entity_Player* shooter = AsPlayer(player);
    // The player goes in twice, as the one whose Weapons fire and as the second argument.
    return shooter != nullptr ? shooter->Weapons.FireDelayedBloodBeam(angle, shooter) : nullptr;
}

Entity* FireCircleLaser(Entity& player, const Vector2& position, const Vector2& velocity, float radius)
{
    Entity_Player* shooter = AsPlayer(player);
    return shooter != nullptr ? shooter->Weapons.FireCircleLaser(position, velocity, radius) : nullptr;
}

Entity* FireBomb(Entity& player, const Vector2& position, const Vector2& velocity)
{
    Entity_Player* shooter = AsPlayer(player);
    return shooter != nullptr ? shooter->Weapons.FireBomb(position, velocity) : nullptr;
}

void AddDeadEyeCharge(Entity& player)
{
    if (Entity_Player* shooter = AsPlayer(player))
        shooter->AddDeadEyeCharge();
}

void ClearDeadEyeCharge(Entity& player)
{
    if (Entity_Player* shooter = AsPlayer(player))
        shooter->ClearDeadEyeCharge();
}

void TearMissed(Entity& player)
{
    if (Entity_Player* shooter = AsPlayer(player))
        shooter->TriggerTearMissed();
}

bool HasPlayerForm(const Entity& player, int32_t form)
{
    const Entity_Player* holder = AsPlayer(player);
    return holder != nullptr && holder->HasPlayerForm(form);
}

int32_t GetBombVariant(const Entity& player)
{
    const Entity_Player* holder = AsPlayer(player);
    // The variant follows from the bomb flags the player has at this moment; the false is the
    // argument that FirstPlayerBombVariant lets its caller choose as forceSmall.
    return holder != nullptr ? holder->Weapons.GetBombVariant(holder->Weapons.GetBombFlags(), false) : BombNormal;
}

} // namespace TearOutside

namespace {

Entity_Player* FirstShooter()
{
    // Both checks are needed before the cast: slot 0 may be empty, and the run hands out a plain
    // Entity.
    Entity* first = Run::Player(0);
    return first != nullptr && first->IsPlayer() ? static_cast<Entity_Player*>(first) : nullptr;
}

} // namespace

int32_t FirstPlayerBombVariant(uint64_t flags, bool forceSmall)
{
    const Entity_Player* holder = FirstShooter();
    return holder != nullptr ? holder->Weapons.GetBombVariant(flags, forceSmall) : BombNormal;
}

FirstPlayerShot FirstPlayerShotOf(int32_t weaponType, float damageScale, int32_t displacement)
{
    // Without a first player the struct goes back as it was built, so its defaults are what
    // callers then work with.
    FirstPlayerShot shot;
    if (Entity_Player* shooter = FirstShooter())
    {
        // The displacement comes from the caller here, unlike the random eye in
        // TearOutside::GetTearHitParams, so nothing in this function varies by chance.
        const PlayerWeapons::TearParams params = shooter->Weapons.GetTearHitParams(weaponType, damageScale, displacement);
        shot.Damage = params.TearDamage;
        shot.Scale = params.TearScale;
    }
    return shot;
}

OwnerShot OwnerShotOf(Entity& owner, int32_t weaponType, float damageScale, int32_t displacement)
{
    OwnerShot shot;
    if (auto* player = owner.ToPlayer())
    {
        const PlayerWeapons::TearParams params = player->Weapons.GetTearHitParams(weaponType, damageScale, displacement);
        shot.Damage = params.TearDamage;
        // This struct takes damage and flags but not the scale, while FirstPlayerShot takes damage
        // and scale but not the flags.
        shot.TearFlags = params.TearFlags;
    }
    return shot;
}

ColorMod OwnerLaserColor(const Entity& owner)
{
    const auto* player = owner.ToPlayer();
    // An owner that is not a player gives a default-built ColorMod.
    return player != nullptr ? player->Stats.LaserColor : ColorMod();
}
