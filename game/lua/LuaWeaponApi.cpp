/*
 * Registers tears, projectiles, bombs, lasers and knives as Lua classes derived from Entity. The
 * small free functions adapt fields to the getter and setter form the binder takes, and the
 * Register functions at the end tie them to script names. Where a weapon's own setter does more
 * than store, the property is bound to that method; plain fields are bound directly or through a
 * storing function. Vectors and sample lists inside an entity are handed out by address through
 * PartView. The laser's path needs a hand-written setter, because its type is not registered with
 * Lua.
 */
#include "lua/LuaWeaponApi.h"

#include <cstdint>

#include <lua.hpp>

#include "Math/Vector2.h"
#include "entity/Entity.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/ClassTables.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"
#include "weapons/HomingLaser.h"

namespace LuaWeaponApi {

namespace {

using LuaBind::PartView;
using ZIRK::Math::Vector2;
using T = Entity_Tear;
using P = Entity_Projectile;
using LA = Entity_Laser;
using K = Entity_Knife;
using B = Entity_Bomb;

// Tears: the accessors whose setters do more than store (height, scale, flags) call them.
float TearHeight(const T& tear) { return tear.Height; }
float TearFallingSpeed(const T& tear) { return tear.FallingSpeed; }
// A bare store: nothing else on the tear is updated, unlike Height, Scale and TearFlags, which are
// written through the tear's own methods.
void SetTearFallingSpeed(T& tear, float speed) { tear.FallingSpeed = speed; }
float TearFallingAcceleration(const T& tear) { return tear.FallingAcceleration; }
void SetTearFallingAcceleration(T& tear, float acceleration) { tear.FallingAcceleration = acceleration; }
float TearScale(const T& tear) { return tear.Scale; }
// Read straight from the field, while writing goes through T::SetTearFlags. The full 64 bits are
// passed to the binder.
uint64_t TearFlags(const T& tear) { return tear.TearFlags; }
float TearRotation(const T& tear) { return tear.Rotation; }
void SetTearRotation(T& tear, float rotation) { tear.Rotation = rotation; }
// Scripts see the index as unsigned, so a stored -1 would read as 4294967295. The property is
// registered without a setter.
uint32_t TearIndex(const T& tear) { return static_cast<uint32_t>(tear.TearIndex); }
// This and BaseDamage are bound without setters, so scripts can read the base values but not
// assign them.
float TearBaseScale(const T& tear) { return tear.BaseScale; }
float TearBaseDamage(const T& tear) { return tear.BaseDamage; }
// Gives the address of the member and not a copy, so it is good only as long as the tear itself.
const Vector2* TearPosDisplacement(const T& tear) { return &tear.PosDisplacement; }

// The projectile accessors down to Damage are plain reads and stores. Nothing is clamped or
// recomputed, so a script's value lands in the field as given.
float ProjectileHeight(const P& shot) { return shot.Height; }
void SetProjectileHeight(P& shot, float value) { shot.Height = value; }
float ProjectileFallingSpeed(const P& shot) { return shot.FallingSpeed; }
void SetProjectileFallingSpeed(P& shot, float value) { shot.FallingSpeed = value; }
float ProjectileFallingAccel(const P& shot) { return shot.FallingAccel; }
void SetProjectileFallingAccel(P& shot, float value) { shot.FallingAccel = value; }
float HomingStrength(const P& shot) { return shot.HomingStrength; }
void SetHomingStrength(P& shot, float value) { shot.HomingStrength = value; }
float CurvingStrength(const P& shot) { return shot.CurvingStrength; }
void SetCurvingStrength(P& shot, float value) { shot.CurvingStrength = value; }
float Acceleration(const P& shot) { return shot.Acceleration; }
void SetAcceleration(P& shot, float value) { shot.Acceleration = value; }
// Signed, like the field, so negative offsets pass through unchanged.
int32_t WiggleFrameOffset(const P& shot) { return shot.WiggleFrameOffset; }
void SetWiggleFrameOffset(P& shot, int32_t value) { shot.WiggleFrameOffset = value; }
uint64_t ChangeFlags(const P& shot) { return shot.ChangeFlags; }
// Replaces the whole set of bits. A script that wants to keep the present ones must read them and
// combine the values before assigning.
void SetChangeFlags(P& shot, uint64_t value) { shot.ChangeFlags = value; }
float ChangeVelocity(const P& shot) { return shot.ChangeVelocity; }
void SetChangeVelocity(P& shot, float value) { shot.ChangeVelocity = value; }
int32_t ChangeTimeout(const P& shot) { return shot.ChangeTimeout; }
void SetChangeTimeout(P& shot, int32_t value) { shot.ChangeTimeout = value; }
float ProjectileScale(const P& shot) { return shot.Scale; }
void SetProjectileScale(P& shot, float value) { shot.Scale = value; }
uint64_t ProjectileFlags(const P& shot) { return shot.ProjectileFlags; }
// Replaces the whole set as well; flags missing from the assigned value are cleared.
void SetProjectileFlags(P& shot, uint64_t value) { shot.ProjectileFlags = value; }
// The projectile's own name for the entity's depth offset.
float ProjectileDepthOffset(const P& shot) { return shot.DepthOffset; }
void SetProjectileDepthOffset(P& shot, float value) { shot.DepthOffset = value; }
float ProjectileDamage(const P& shot) { return shot.Damage; }
void SetProjectileDamage(P& shot, float value) { shot.Damage = value; }

// Points into the laser, so it must not be kept beyond the laser's life.
const Vector2* LaserEndPoint(const LA& laser) { return &laser.EndPoint; }
bool IsSampleLaser(const LA& laser) { return laser.SampleLaser; }
// The address reaches into the path behind GetPath, so GetPath has to go on returning a reference.
// With a returned copy the list would not outlive the call.
const HomingLaser::SampleList* LaserSamples(const LA& laser) { return &laser.GetPath().Samples; }
const HomingLaser::SampleList* LaserNonOptimizedSamples(const LA& laser) { return &laser.GetPath().NonOptimizedSamples; }
// The same field is also bound as the data member OneHit, so the method and the assignment reach
// one value. BlackHpDropChance below is bound in both ways too.
void SetOneHit(LA& laser, bool oneHit) { laser.OneHit = oneHit; }
void SetBlackHpDropChance(LA& laser, float chance) { laser.BlackHpDropChance = chance; }
void SetMultidimensionalTouched(LA& laser, bool touched) { laser.MultidimensionalTouched = touched; }
float LaserAngle(const LA& laser) { return laser.AngleDegrees; }
// The field is signed but scripts see it unsigned. The two casts undo each other: -1 reads as
// 4294967295, and writing that number back stores -1.
uint32_t RotationDelay(const LA& laser) { return static_cast<uint32_t>(laser.RotationDelay); }
void SetRotationDelay(LA& laser, uint32_t delay) { laser.RotationDelay = static_cast<int32_t>(delay); }
// Returned by value, so the script holds a snapshot that does not change when the laser's path
// does. SetLaserPath takes such a value back.
HomingLaser LaserPath(const LA& laser) { return laser.GetPath(); }
// The laser stores a handle and not a raw pointer, so the getter resolves it on each read and the
// setter wraps the given entity anew.
Entity* BounceLaser(const LA& laser) { return laser.BounceLaser.Get(); }
void SetBounceLaser(LA& laser, Entity* entity) { laser.BounceLaser = EntityHandle(entity); }

// A value of a type the API does not register: its metatable is the one shared by all such.
const LuaBind::ObjectHeader* OpaqueHeader(lua_State* state, int index)
{
    // The type is tested first, so the metatable is fetched just for full userdata. If there is no
    // metatable, lua_getmetatable pushes nothing, and the early return leaves the stack as it was.
    if (lua_type(state, index) != LUA_TUSERDATA || lua_getmetatable(state, index) == 0)
        return nullptr;
    LuaBind::ClassTables::PushOpaqueMeta(state);
    // The shared metatable is now on top with the value's own below it. The raw comparison checks
    // that they are the same table and runs no metamethod.
    const bool opaque = lua_rawequal(state, -1, -2) != 0;
    // Removes both metatables, so the stack is level again on either outcome.
    lua_pop(state, 2);
    // The memory may be read as an ObjectHeader only after the match, since userdata from
    // elsewhere can have any layout.
    return opaque ? static_cast<const LuaBind::ObjectHeader*>(lua_touserdata(state, index)) : nullptr;
}

// Only a path read from a laser can be assigned back: the path's type is not registered, so
// no other value carries it.
int SetLaserPath(lua_State* state)
{
    LuaBind::CallError error;
    Entity_Laser* laser = nullptr;
    // The laser is read before the assigned value, so a wrong self is reported first. The value is
    // argument 2.
    if (!LuaBind::ReadSelf(state, laser, error))
        return LuaBind::RaiseCallError(state, error);
    const LuaBind::ObjectHeader* header = OpaqueHeader(state, 2);
    // The metatable is common to all unregistered types, so it does not prove that this is a path.
    // The class record does, and it is compared by address. The null header has to be ruled out
    // first, and an empty object is refused along with a wrong type.
    if (header == nullptr || header->Class != &LuaBind::InfoOf<HomingLaser>() || header->Object == nullptr)
    {
        LuaBind::TypeError(state, 2, "HomingLaser", error);
        return LuaBind::RaiseCallError(state, error);
    }
    // The cast from the untyped object pointer is valid because the class check above has passed.
    laser->SetPath(*static_cast<const HomingLaser*>(header->Object));
    // An assignment leaves no results for Lua.
    return 0;
}

// Distance and velocity are offered as getter methods without a setter, so scripts can watch the
// knife's flight but not write these two fields.
float KnifeDistance(const K& knife) { return knife.KnifeDistance; }
float KnifeVelocity(const K& knife) { return knife.KnifeVelocity; }
// Writes the same field that is also bound as the data member PathFollowSpeed.
void SetPathFollowSpeed(K& knife, float speed) { knife.PathFollowSpeed = speed; }

// Serves the reading side of Flags; assignments go through B::SetFlags.
uint64_t BombFlags(const B& bomb) { return bomb.Flags; }

} // namespace

// Mixes three kinds of binding. Properties with a T:: setter run the tear's own code on
// assignment, those with a free setter just store, and AddData names the member itself. Moving
// Height, Scale or TearFlags to AddData would bypass their setters. PosDisplacement has no setter,
// so the vector as a whole cannot be assigned.
void RegisterTear(LuaBind::Namespace& global)
{
    global.DeriveClass<Entity_Tear, Entity>("EntityTear")
        .AddFunction<&T::SetKnockbackMultiplier>("SetKnockbackMultiplier")
        .AddFunction<&T::SetWaitFrames>("SetWaitFrames")
        .AddFunction<&T::SetDeadEyeIntensity>("SetDeadEyeIntensity")
        .AddFunction<&T::ChangeVariant>("ChangeVariant")
        .AddFunction<&T::SetParentOffset>("SetParentOffset")
        .AddFunction<&T::ResetSpriteScale>("ResetSpriteScale")
        .AddProperty<&TearHeight, &T::SetHeight>("Height")
        .AddProperty<&TearFallingSpeed, &SetTearFallingSpeed>("FallingSpeed")
        .AddProperty<&TearFallingAcceleration, &SetTearFallingAcceleration>("FallingAcceleration")
        .AddProperty<&TearScale, &T::SetScale>("Scale")
        .AddProperty<&TearFlags, &T::SetTearFlags>("TearFlags")
        .AddProperty<&TearRotation, &SetTearRotation>("Rotation")
        .AddData<&T::HomingFriction>("HomingFriction", true)
        .AddData<&T::WaitFrames>("WaitFrames", true)
        .AddData<&T::ContinueVelocity>("ContinueVelocity", true)
        .AddData<&T::KnockbackMultiplier>("KnockbackMultiplier", true)
        .AddData<&T::Bounced>("Bounced", true)
        .AddProperty<&T::GetStickTarget, &T::SetStickTarget>("StickTarget")
        .AddData<&T::StickDiff>("StickDiff", true)
        .AddData<&T::StickTimer>("StickTimer", true)
        .AddData<&T::CanTriggerStreakEnd>("CanTriggerStreakEnd", true)
        .AddData<&T::ParentOffset>("ParentOffset", true)
        .AddProperty<&TearIndex>("TearIndex")
        .AddProperty<&TearBaseScale>("BaseScale")
        .AddProperty<&TearBaseDamage>("BaseDamage")
        .AddCProperty("PosDisplacement", &PartView<&TearPosDisplacement>, nullptr);
}

// The Add methods belong to the projectile class, while the properties use the plain accessors
// above. Several values, such as Height and Scale, can therefore be changed by either route.
void RegisterProjectile(LuaBind::Namespace& global)
{
    global.DeriveClass<Entity_Projectile, Entity>("EntityProjectile")
        .AddFunction<&P::AddHeight>("AddHeight")
        .AddFunction<&P::AddFallingSpeed>("AddFallingSpeed")
        .AddFunction<&P::AddFallingAccel>("AddFallingAccel")
        .AddFunction<&P::AddChangeFlags>("AddChangeFlags")
        .AddFunction<&P::AddScale>("AddScale")
        .AddFunction<&P::AddProjectileFlags>("AddProjectileFlags")
        .AddProperty<&ProjectileHeight, &SetProjectileHeight>("Height")
        .AddProperty<&ProjectileFallingSpeed, &SetProjectileFallingSpeed>("FallingSpeed")
        .AddProperty<&ProjectileFallingAccel, &SetProjectileFallingAccel>("FallingAccel")
        .AddProperty<&HomingStrength, &SetHomingStrength>("HomingStrength")
        .AddProperty<&CurvingStrength, &SetCurvingStrength>("CurvingStrength")
        .AddProperty<&Acceleration, &SetAcceleration>("Acceleration")
        .AddProperty<&WiggleFrameOffset, &SetWiggleFrameOffset>("WiggleFrameOffset")
        .AddProperty<&ChangeFlags, &SetChangeFlags>("ChangeFlags")
        .AddProperty<&ChangeVelocity, &SetChangeVelocity>("ChangeVelocity")
        .AddProperty<&ChangeTimeout, &SetChangeTimeout>("ChangeTimeout")
        .AddProperty<&ProjectileScale, &SetProjectileScale>("Scale")
        .AddProperty<&ProjectileFlags, &SetProjectileFlags>("ProjectileFlags")
        .AddProperty<&ProjectileDepthOffset, &SetProjectileDepthOffset>("DepthOffset")
        .AddProperty<&ProjectileDamage, &SetProjectileDamage>("Damage");
}

// Flags is the one property here with a method behind its assignment; the other three are bound as
// bare members. The countdown is offered just as a method, with no matching property to read.
void RegisterBomb(LuaBind::Namespace& global)
{
    global.DeriveClass<Entity_Bomb, Entity>("EntityBomb")
        .AddFunction<&B::SetExplosionCountdown>("SetExplosionCountdown")
        .AddProperty<&BombFlags, &B::SetFlags>("Flags")
        .AddData<&B::IsFetus>("IsFetus", true)
        .AddData<&B::ExplosionDamage>("ExplosionDamage", true)
        .AddData<&B::RadiusMultiplier>("RadiusMultiplier", true);
}

// Some values have two script names with different effects. Assigning Angle calls LA::SetAngle,
// while AngleDegrees names the field that the Angle getter reads. MaxDistance and HomingType run
// the same setters as the methods named after them. ShootAngle and CalculateEndPoint are static,
// so scripts call them without a laser.
void RegisterLaser(LuaBind::Namespace& global)
{
    // GetEndPoint gives a view of the same member that the EndPoint data entry names. HomingLaser
    // pairs a generated getter, which returns a copy, with the hand-written SetLaserPath.
    global.DeriveClass<Entity_Laser, Entity>("EntityLaser")
        .AddFunction<&Entity::GetRenderZ>("GetRenderZ")
        .AddCFunction("GetEndPoint", &PartView<&LaserEndPoint>, &PartView<&LaserEndPoint>)
        .AddFunction<&IsSampleLaser>("IsSampleLaser")
        .AddFunction<&LA::IsCircleLaser>("IsCircleLaser")
        .AddFunction<&LA::SetTimeout>("SetTimeout")
        .AddFunction<&LA::SetActiveRotation>("SetActiveRotation")
        .AddCFunction("GetSamples", &PartView<&LaserSamples>, nullptr)
        .AddCFunction("GetNonOptimizedSamples", &PartView<&LaserNonOptimizedSamples>, nullptr)
        .AddFunction<&SetOneHit>("SetOneHit")
        .AddFunction<&LA::SetHomingType>("SetHomingType")
        .AddFunction<&LA::SetMaxDistance>("SetMaxDistance")
        .AddFunction<&SetBlackHpDropChance>("SetBlackHpDropChance")
        .AddFunction<&SetMultidimensionalTouched>("SetMultidimensionalTouched")
        .AddStaticFunction<&LA::ShootAngle>("ShootAngle")
        .AddStaticFunction<&LA::CalculateEndPoint>("CalculateEndPoint")
        .AddProperty<&LaserAngle, &LA::SetAngle>("Angle")
        .AddData<&LA::ParentOffset>("ParentOffset", true)
        .AddData<&LA::StartAngleDegrees>("StartAngleDegrees", true)
        .AddData<&LA::AngleDegrees>("AngleDegrees", true)
        .AddData<&LA::LastAngleDegrees>("LastAngleDegrees", true)
        .AddData<&LA::TearFlags>("TearFlags", true)
        .AddData<&LA::Timeout>("Timeout", true)
        .AddData<&LA::FirstUpdate>("FirstUpdate", true)
        .AddData<&LA::SampleLaser>("SampleLaser", true)
        .AddData<&LA::Shrink>("Shrink", true)
        .AddData<&LA::LaserLength>("LaserLength", true)
        .AddCProperty("HomingLaser", &LuaBind::Thunk<&LaserPath, true>, &SetLaserPath)
        .AddData<&LA::CurveStrength>("CurveStrength", true)
        .AddData<&LA::Radius>("Radius", true)
        .AddData<&LA::IsActiveRotating>("IsActiveRotating", true)
        .AddProperty<&RotationDelay, &SetRotationDelay>("RotationDelay")
        .AddData<&LA::RotationDegrees>("RotationDegrees", true)
        .AddData<&LA::RotationSpd>("RotationSpd", true)
        .AddProperty<&LA::GetMaxDistance, &LA::SetMaxDistance>("MaxDistance")
        .AddProperty<&LA::GetHomingType, &LA::SetHomingType>("HomingType")
        .AddData<&LA::EndPoint>("EndPoint", true)
        .AddData<&LA::DisableFollowParent>("DisableFollowParent", true)
        .AddProperty<&BounceLaser, &SetBounceLaser>("BounceLaser")
        .AddData<&LA::BlackHpDropChance>("BlackHpDropChance", true)
        .AddData<&LA::OneHit>("OneHit", true)
        .AddData<&LA::GridHit>("GridHit", true);
}

// GetRenderZ is an Entity method that is bound again here, as it is for lasers. Rotation, Scale,
// Charge and the other data members name their fields directly, so no knife method stands between
// the script and the value.
void RegisterKnife(LuaBind::Namespace& global)
{
    // IsFlying is both: reading finds the method first, assigning writes the flag.
    global.DeriveClass<Entity_Knife, Entity>("EntityKnife")
        .AddFunction<&Entity::GetRenderZ>("GetRenderZ")
        .AddFunction<&K::IsFlying>("IsFlying")
        .AddFunction<&KnifeDistance>("GetKnifeDistance")
        .AddFunction<&KnifeVelocity>("GetKnifeVelocity")
        .AddFunction<&K::Shoot>("Shoot")
        .AddFunction<&SetPathFollowSpeed>("SetPathFollowSpeed")
        .AddFunction<&K::Reset>("Reset")
        .AddData<&K::TearFlags>("TearFlags", true)
        .AddData<&K::Rotation>("Rotation", true)
        .AddData<&K::Scale>("Scale", true)
        .AddData<&K::RotationOffset>("RotationOffset", true)
        .AddData<&K::MaxDistance>("MaxDistance", true)
        .AddData<&K::Charge>("Charge", true)
        .AddProperty<&K::IsFlying, &K::SetFlying>("IsFlying")
        .AddData<&K::PathOffset>("PathOffset", true)
        .AddData<&K::PathFollowSpeed>("PathFollowSpeed", true);
}

} // namespace LuaWeaponApi
