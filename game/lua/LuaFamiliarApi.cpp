/*
 * Binds the familiar entity class for scripts in one chain of registrations, nearly all of them
 * straight to its own functions and fields. Three small functions stand in between: two narrow an
 * entity to the type scripts expect, and one changes the owner. Nothing is stored here, so the
 * behaviour scripts see is that of Entity_Familiar.
 */
#include "lua/LuaFamiliarApi.h"

#include "familiars/Entity_Familiar.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "player/Entity_Player.h"

namespace LuaFamiliarApi {

namespace {

using F = Entity_Familiar;

Entity_Player* OwningPlayer(const F& familiar)
{
    // The result has the same type MoveToPlayer takes, so a script can assign one familiar's
    // Player straight to another's.
    return Entity_Player::From(familiar.GetPlayer());
}

// Moving to another player keeps the familiar in the orbit, follower and delayed lists it was in.
void MoveToPlayer(F& familiar, Entity_Player* player)
{
    // Going through SetPlayer, not a plain field, is what lets the lists change along with the
    // owner.
    familiar.SetPlayer(player);
}

// A shot that is not a tear (a familiar firing something else) reads as nil.
Entity_Tear* FireProjectile(F& familiar, const ZIRK::Math::Vector2& direction, bool charged)
{
    // The cast comes after the shot has been fired, so nil here does not mean that nothing was
    // fired.
    return Entity_Tear::From(familiar.FireProjectile(direction, charged));
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    // The quoted strings are the names scripts write, and they need not match C++: ShootDirection
    // is the field ShootingDirection. FireProjectile is bound to the wrapper above; binding the
    // member itself would skip the cast to a tear.
    global.BeginClass<Entity_Familiar>("EntityFamiliar")
        .AddFunction<&F::AddCoins>("AddCoins")
        .AddFunction<&F::AddHearts>("AddHearts")
        .AddFunction<&F::AddKeys>("AddKeys")
        .AddFunction<&F::PickEnemyTarget>("PickEnemyTarget")
        .AddFunction<&F::FollowParent>("FollowParent")
        .AddFunction<&F::FollowPosition>("FollowPosition")
        .AddFunction<&F::GetOrbitPosition>("GetOrbitPosition")
        .AddFunction<&F::Shoot>("Shoot")
        .AddFunction<&FireProjectile>("FireProjectile")
        .AddFunction<&F::PlayChargeAnim>("PlayChargeAnim")
        .AddFunction<&F::PlayShootAnim>("PlayShootAnim")
        .AddFunction<&F::PlayFloatAnim>("PlayFloatAnim")
        .AddFunction<&F::MoveDelayed>("MoveDelayed")
        .AddFunction<&F::MoveDiagonally>("MoveDiagonally")
        .AddFunction<&F::RecalculateOrbitOffset>("RecalculateOrbitOffset")
        .AddFunction<&F::AddToFollowers>("AddToFollowers")
        .AddFunction<&F::AddToDelayed>("AddToDelayed")
        .AddFunction<&F::AddToOrbit>("AddToOrbit")
        .AddFunction<&F::RemoveFromFollowers>("RemoveFromFollowers")
        .AddFunction<&F::RemoveFromDelayed>("RemoveFromDelayed")
        .AddFunction<&F::RemoveFromOrbit>("RemoveFromOrbit")
        .AddStaticFunction<&F::GetOrbitDistance>("GetOrbitDistance")
        .AddProperty<&OwningPlayer, &MoveToPlayer>("Player")
        .AddData<&F::Coins>("Coins", true)
        .AddData<&F::Hearts>("Hearts", true)
        .AddData<&F::Keys>("Keys", true)
        .AddData<&F::FireCooldown>("FireCooldown", true)
        .AddData<&F::HeadFrameDelay>("HeadFrameDelay", true)
        .AddData<&F::MoveDirection>("MoveDirection", true)
        .AddData<&F::ShootingDirection>("ShootDirection", true)
        .AddData<&F::LastDirection>("LastDirection", true)
        .AddData<&F::OrbitAngleOffset>("OrbitAngleOffset", true)
        .AddData<&F::OrbitDistance>("OrbitDistance", true)
        .AddData<&F::OrbitSpeed>("OrbitSpeed", true)
        .AddData<&F::OrbitLayer>("OrbitLayer", true)
        .AddData<&F::State>("State", true)
        .AddData<&F::RoomClearCount>("RoomClearCount", true)
        .AddData<&F::IsDelayed>("IsDelayed", true)
        .AddData<&F::IsFollower>("IsFollower", true);
}

} // namespace LuaFamiliarApi
