/*
 * Describes entities to Lua as three classes: Entity, EntityPtr and EntityRef. The Register
 * functions at the end hand small wrapper functions and member pointers to the class builder,
 * which turns them into methods and properties. Wrappers stand in where a member needs a cast, a
 * null check, fixed arguments or the address of an inner part. Entity and EntityRef also get a
 * life check, a pair of functions that records a number for an object and later decides whether a
 * script's old handle may still be used.
 */
#include "lua/LuaEntityApi.h"

#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "entity/Entity.h"
#include "entity/LuaEntityRef.h"
#include "lua/LuaCastApi.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"

namespace LuaEntityApi {

namespace {

using LuaBind::PartView;
using LuaBind::Thunk;
using ZIRK::Math::Vector2;

// The priority a whole-colour assignment gives; its duration -1 makes it the base colour.
constexpr int32_t kAssignedColorPriority = 255;

// An entity's life: the count of destroyed entity objects (any destruction may have freed
// it) and the generation of its pool slot (a later spawn reuses the slot).
uint64_t EntityLife(const void* owner)
{
    // Packs the count into the upper half and the generation into the lower: count 3 and
    // generation 7 give 0x0000000300000007. The entity is read here, so it must still exist when
    // the number is taken.
    const auto* entity = static_cast<const Entity*>(owner);
    return (static_cast<uint64_t>(Entity::GetDestroyedCount()) << 32) | entity->GetGeneration();
}

bool IsEntityAlive(const void* owner, uint64_t life)
{
    // The count has to be compared first, because it is static and can be read without touching
    // the entity. Only when nothing was destroyed since is the owner known to be unfreed memory,
    // so that reading its generation is allowed. The price is that one destruction ends the old
    // handles of all entities, including those that still exist.
    if (static_cast<uint32_t>(life >> 32) != Entity::GetDestroyedCount())
        return false;
    return static_cast<const Entity*>(owner)->GetGeneration() == static_cast<uint32_t>(life);
}

// The class information keeps the address of this object, so it has to live at namespace scope and
// not inside a function.
const LuaBind::LifeCheck kEntityLife{&EntityLife, &IsEntityAlive};

// A damage-source record names its entity without tracking it; once any entity object is
// destroyed that name may point at freed memory, so the record is refused as a whole.
uint64_t RecordLife(const void*)
{
    // The owner is ignored: records taken at the same count share one number, and they all expire
    // together at the next destruction.
    return Entity::GetDestroyedCount();
}

bool IsRecordAlive(const void*, uint64_t life)
{
    return life == Entity::GetDestroyedCount();
}

const LuaBind::LifeCheck kRecordLife{&RecordLife, &IsRecordAlive};

// GetData: the entity's table, made on the first call of this life.
int GetData(lua_State* L)
{
    LuaBind::CallError error;
    Entity* entity = nullptr;
    if (!LuaBind::ReadSelf(L, entity, error))
        return LuaBind::RaiseCallError(L, error);
    // The script data holds a reference into Lua's registry, and a negative one means there is no
    // table, so the script gets nil. Otherwise the table itself is pushed, not a copy, and what a
    // script writes into it is there at the next call.
    const Run::ScriptData& data = entity->GetData();
    if (data.Reference < 0)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, data.Reference);
    return 1;
}

bool HasEntityFlags(const Entity& e, uint64_t mask) { return e.HasEntityFlags(mask); }
void AddEntityFlags(Entity& e, uint64_t mask) { e.AddEntityFlags(mask); }
void ClearEntityFlags(Entity& e, uint64_t mask) { e.ClearEntityFlags(mask); }
// An entity without a configuration answers 0 instead of following a null pointer.
int32_t GetBossID(const Entity& e) { return e.GetConfig() != nullptr ? e.GetConfig()->BossId : 0; }
// The factor compounds: from a friction of 1.0, two calls with 0.5 leave 0.25.
void MultiplyFriction(Entity& e, float factor) { e.Friction *= factor; }
void SetSpriteOverlayFrame(Entity& e, std::string_view animation, int32_t frame)
{
    // The frame is set only when the animation was accepted; with a refused name this wrapper
    // leaves the overlay frame alone.
    if (e.GetSprite().SetOverlayAnimation(animation))
        e.GetSprite().SetOverlayFrame(animation, static_cast<float>(frame));
}
// The member takes a pointer, but the reference here states that a second entity is required.
bool HasCommonParentWithEntity(Entity& e, Entity& other) { return e.HasCommonParentWithEntity(&other); }

// This and the next seven functions return addresses inside the entity or its sprite, not copies,
// so each result is good only as long as the entity is. They feed PartView in the registrations
// below. DropRNG and OwnSprite return mutable parts: numbers drawn from that generator advance the
// entity's own sequence.
const ColorMod* ShownColor(const Entity& e) { return &e.GetColor(); }
RNG* DropRNG(Entity& e) { return &e.GetDropRNG(); }
ANM2* OwnSprite(Entity& e) { return &e.GetSprite(); }
const ColorMod* SplatColor(const Entity& e) { return &e.SplatColor; }
const Vector2* PositionOffset(const Entity& e) { return &e.PositionOffset; }
const Vector2* SpriteOffset(const Entity& e) { return &e.GetSprite().Offset; }
const Vector2* SpriteScale(const Entity& e) { return &e.GetSprite().Scale; }
const Vector2* TargetPosition(const Entity& e) { return &e.TargetPosition; }

// Returns a copy, so changing a field of the colour read from Color does not reach the entity; a
// script has to assign the whole colour. Color reads BaseColor, whereas the GetColor method goes
// through ShownColor, and the two can differ.
ColorMod BaseColor(const Entity& e) { return e.BaseColor; }
void AssignColor(Entity& e, const ColorMod& color) { e.SetColor(color, -1, kAssignedColorPriority, false, true); }
// Variant, SubType and SpawnerVariant are signed in the entity but unsigned towards scripts. A
// stored -1 reads as 4294967295, and writing 4294967295 stores -1 again, so a value survives the
// round trip.
uint32_t Variant(const Entity& e) { return static_cast<uint32_t>(e.Variant); }
void SetVariant(Entity& e, uint32_t value) { e.Variant = static_cast<int32_t>(value); }
uint32_t SubType(const Entity& e) { return static_cast<uint32_t>(e.SubType); }
void SetSubType(Entity& e, uint32_t value) { e.SubType = static_cast<int32_t>(value); }
uint32_t SpawnerVariant(const Entity& e) { return static_cast<uint32_t>(e.SpawnerVariant); }
void SetSpawnerVariant(Entity& e, uint32_t value) { e.SpawnerVariant = static_cast<int32_t>(value); }
void SetSplatColor(Entity& e, const ColorMod& color) { e.SplatColor = color; }
void SetPositionOffset(Entity& e, const Vector2& offset) { e.PositionOffset = offset; }
// The flip, offset, scale and rotation wrappers work on the entity's own sprite, so a change made
// through these properties and one made through GetSprite meet in the same fields.
bool FlipX(const Entity& e) { return e.GetSprite().FlipX; }
void SetFlipX(Entity& e, bool flip) { e.GetSprite().FlipX = flip; }
void SetSpriteOffset(Entity& e, const Vector2& offset) { e.GetSprite().Offset = offset; }
void SetSpriteScale(Entity& e, const Vector2& scale) { e.GetSprite().Scale = scale; }
float SpriteRotation(const Entity& e) { return e.GetSprite().Rotation; }
void SetSpriteRotation(Entity& e, float degrees) { e.GetSprite().Rotation = degrees; }
// Reading takes the plain field, but assigning goes through SetSize in AssignSize, which is why
// Size is a property with two functions and not bound as data.
float SizeOf(const Entity& e) { return e.Size; }
// Size and the multiplier and collision points of the entity's configuration.
void AssignSize(Entity& e, float size) { e.SetSize(size, Vector2(-1.0f, -1.0f), -1); }
void SetTargetPosition(Entity& e, const Vector2& position) { e.TargetPosition = position; }
// Collision classes cross into Lua as plain integers; the enum types exist only on this side of
// the casts.
int32_t GridCollisionClass(const Entity& e) { return static_cast<int32_t>(e.GetGridCollisionClass()); }
void SetGridCollisionClass(Entity& e, int32_t value) { e.SetGridCollisionClass(static_cast<EntityGridCollisionClass>(value)); }
int32_t EntityCollisionClass(const Entity& e) { return static_cast<int32_t>(e.GetEntityCollisionClass()); }
void SetEntityCollisionClass(Entity& e, int32_t value)
{
    // The leading :: is needed: inside this namespace the getter function EntityCollisionClass
    // hides the enum of the same name.
    e.SetEntityCollisionClass(static_cast<::EntityCollisionClass>(value));
}
float CollisionDamage(const Entity& e) { return e.CollisionDamage; }
// The four relations are read through the entity's accessors and written through its setters,
// never by touching a field here. The results are raw pointers and are null when there is no such
// entity.
Entity* Parent(const Entity& e) { return e.GetParent(); }
Entity* Child(const Entity& e) { return e.GetChild(); }
Entity* Target(const Entity& e) { return e.GetTarget(); }
Entity* SpawnerEntity(const Entity& e) { return e.GetSpawnerEntity(); }
uint32_t Index(const Entity& e) { return static_cast<uint32_t>(e.Index); }

// The record's variants follow the same signed to unsigned rule as the entity's own.
void SetRefVariant(EntityRef& r, uint32_t value) { r.Variant = static_cast<int32_t>(value); }
uint32_t RefVariantUnsigned(const EntityRef& r) { return static_cast<uint32_t>(r.Variant); }
uint32_t RefSpawnerVariant(const EntityRef& r) { return static_cast<uint32_t>(r.SpawnerVariant); }
void SetRefSpawnerVariant(EntityRef& r, uint32_t value) { r.SpawnerVariant = static_cast<int32_t>(value); }
// The pointer is const in both directions, so a record can be filled from a read-only entity and
// does not hand out a mutable one.
const Entity* RefEntity(const EntityRef& r) { return r.GetEntity(); }
void SetRefEntity(EntityRef& r, const Entity* entity) { r.SetEntity(entity); }

// Reads argument 2, since a constructor call has the class table in front. With nil the call
// succeeds and entity is null; with a wrong argument it returns false and leaves the reason in
// error for the caller to raise.
bool ReadRefSource(lua_State* L, const Entity*& entity, LuaBind::CallError& error)
{
    return LuaBind::GetObject<const Entity>(L, 2, entity, true, error);
}

// EntityRef(entity or nil): argument 1 is the class table; read-only views are taken.
int NewEntityRef(lua_State* L)
{
    LuaBind::CallError error;
    const Entity* entity = nullptr;
    if (!ReadRefSource(L, entity, error))
        return LuaBind::RaiseCallError(L, error);
    // Lua receives its own copy of the record, filled from the entity at this moment. Type,
    // position and the other plain fields do not follow the entity afterwards.
    LuaBind::PushCopy<EntityRef>(L, EntityRef::FromEntity(entity));
    return 1;
}

void AddQueries(LuaBind::ClassBuilder<Entity>& entity)
{
    // ShownColor accepts a const entity, so the same function fills both slots. GetData,
    // GetDropRNG and GetSprite in AddOperations need a mutable entity and pass nullptr as the
    // second.
    entity.AddCFunction("GetColor", &PartView<&ShownColor>, &PartView<&ShownColor>)
        .AddFunction<&Entity::IsEnemy>("IsEnemy")
        .AddFunction<&Entity::IsActiveEnemy>("IsActiveEnemy")
        .AddFunction<&Entity::IsVulnerableEnemy>("IsVulnerableEnemy")
        .AddFunction<&Entity::IsFlying>("IsFlying")
        .AddFunction<&Entity::GetEntityFlags>("GetEntityFlags")
        .AddFunction<&HasEntityFlags>("HasEntityFlags")
        .AddFunction<&Entity::Exists>("Exists")
        .AddFunction<&Entity::IsDead>("IsDead")
        .AddFunction<&Entity::IsVisible>("IsVisible")
        .AddFunction<&Entity::IsInvincible>("IsInvincible")
        .AddFunction<&Entity::CanShutDoors>("CanShutDoors")
        .AddFunction<&Entity::IsBoss>("IsBoss")
        .AddFunction<&GetBossID>("GetBossID");
    LuaCastApi::AddEntityCasts(entity);
}

void AddOperations(LuaBind::ClassBuilder<Entity>& entity)
{
    entity.AddCFunction("GetData", &GetData, nullptr)
        .AddFunction<&Entity::Update>("Update")
        .AddFunction<&Entity::Render>("Render")
        .AddFunction<&Entity::RenderShadowLayer>("RenderShadowLayer")
        .AddFunction<&Entity::PostRender>("PostRender")
        .AddFunction<&Entity::TakeDamage>("TakeDamage")
        .AddFunction<&Entity::HasMortalDamage>("HasMortalDamage")
        .AddFunction<&Entity::Kill>("Kill")
        .AddFunction<&Entity::Die>("Die")
        .AddFunction<&Entity::Remove>("Remove")
        .AddFunction<&Entity::BloodExplode>("BloodExplode")
        .AddFunction<&Entity::AddVelocity>("AddVelocity")
        .AddFunction<&MultiplyFriction>("MultiplyFriction")
        .AddFunction<&Entity::SetColor>("SetColor")
        .AddFunction<&Entity::SetSpriteFrame>("SetSpriteFrame")
        .AddFunction<&SetSpriteOverlayFrame>("SetSpriteOverlayFrame")
        .AddFunction<&Entity::SetSize>("SetSize")
        .AddFunction<&Entity::CollidesWithGrid>("CollidesWithGrid")
        .AddFunction<&AddEntityFlags>("AddEntityFlags")
        .AddFunction<&ClearEntityFlags>("ClearEntityFlags")
        .AddFunction<&Entity::HasFullHealth>("HasFullHealth")
        .AddFunction<&Entity::AddHealth>("AddHealth")
        .AddFunction<&Entity::AddPoison>("AddPoison")
        .AddFunction<&Entity::AddFreeze>("AddFreeze")
        .AddFunction<&Entity::AddSlowing>("AddSlowing")
        .AddFunction<&Entity::AddCharmed>("AddCharmed")
        .AddFunction<&Entity::AddConfusion>("AddConfusion")
        .AddFunction<&Entity::AddGoldFreeze>("AddGoldFreeze")
        .AddFunction<&Entity::AddFear>("AddFear")
        .AddFunction<&Entity::AddBurn>("AddBurn")
        .AddFunction<&Entity::AddShrink>("AddShrink")
        .AddFunction<&Entity::RemoveStatusEffects>("RemoveStatusEffects")
        .AddFunction<&Entity::GetLastParent>("GetLastParent")
        .AddFunction<&Entity::GetLastChild>("GetLastChild")
        .AddFunction<&HasCommonParentWithEntity>("HasCommonParentWithEntity")
        .AddFunction<&Entity::IsFrame>("IsFrame")
        .AddCFunction("GetDropRNG", &PartView<&DropRNG>, nullptr)
        .AddCFunction("GetSprite", &PartView<&OwnSprite>, nullptr);
}

void AddProperties(LuaBind::ClassBuilder<Entity>& entity)
{
    // Three kinds of entry are mixed here. AddData binds a field directly, AddProperty goes
    // through a getter and perhaps a setter, and AddCProperty pairs a PartView getter with a Thunk
    // around a setter, for parts that are read in place but assigned whole. Index, FrameCount and
    // DropSeed have no setter, so they cannot be assigned.
    entity.AddData<&Entity::Friction>("Friction", true)
        .AddData<&Entity::Position>("Position", true)
        .AddData<&Entity::Velocity>("Velocity", true)
        .AddProperty<&BaseColor, &AssignColor>("Color")
        .AddProperty<&Variant, &SetVariant>("Variant")
        .AddProperty<&SubType, &SetSubType>("SubType")
        .AddData<&Entity::SpawnerType>("SpawnerType", true)
        .AddProperty<&SpawnerVariant, &SetSpawnerVariant>("SpawnerVariant")
        .AddCProperty("SplatColor", &PartView<&SplatColor>, &Thunk<&SetSplatColor, true>)
        .AddData<&Entity::Visible>("Visible", true)
        .AddCProperty("PositionOffset", &PartView<&PositionOffset>, &Thunk<&SetPositionOffset, true>)
        .AddData<&Entity::RenderZOffset>("RenderZOffset", true)
        .AddProperty<&FlipX, &SetFlipX>("FlipX")
        .AddCProperty("SpriteOffset", &PartView<&SpriteOffset>, &Thunk<&SetSpriteOffset, true>)
        .AddCProperty("SpriteScale", &PartView<&SpriteScale>, &Thunk<&SetSpriteScale, true>)
        .AddProperty<&SpriteRotation, &SetSpriteRotation>("SpriteRotation")
        .AddProperty<&SizeOf, &AssignSize>("Size")
        .AddData<&Entity::SizeMulti>("SizeMulti", true)
        .AddData<&Entity::Mass>("Mass", true)
        .AddData<&Entity::MaxHitPoints>("MaxHitPoints", true)
        .AddData<&Entity::HitPoints>("HitPoints", true)
        .AddCProperty("TargetPosition", &PartView<&TargetPosition>, &Thunk<&SetTargetPosition, true>)
        .AddProperty<&GridCollisionClass, &SetGridCollisionClass>("GridCollisionClass")
        .AddProperty<&EntityCollisionClass, &SetEntityCollisionClass>("EntityCollisionClass")
        .AddProperty<&CollisionDamage, &Entity::SetCollisionDamage>("CollisionDamage")
        .AddProperty<&Parent, &Entity::SetParent>("Parent")
        .AddProperty<&Child, &Entity::SetChild>("Child")
        .AddProperty<&Target, &Entity::SetTarget>("Target")
        .AddProperty<&SpawnerEntity, &Entity::SetSpawnerEntity>("SpawnerEntity")
        .AddData<&Entity::DepthOffset>("DepthOffset", true)
        .AddData<&Entity::Type>("Type", false)
        .AddProperty<&Index>("Index")
        .AddData<&Entity::SpawnGridIndex>("SpawnGridIndex", false)
        .AddProperty<&Entity::GetFrameCount>("FrameCount")
        .AddData<&Entity::InitSeed>("InitSeed", false)
        .AddProperty<&Entity::GetDropSeed>("DropSeed");
}

} // namespace

void RegisterEntityPtr(LuaBind::Namespace& global)
{
    // Ref has only a getter; a script changes the target through SetReference. Unlike the other
    // two classes, this one is given no life check here.
    global.BeginClass<LuaEntityRef>("EntityPtr")
        .AddConstructor<Entity*>()
        .AddFunction<&LuaEntityRef::SetReference>("SetReference")
        .AddProperty<&LuaEntityRef::GetRef>("Ref");
}

void RegisterEntityRef(LuaBind::Namespace& global)
{
    // The check belongs to the type, so it is set once for all records. A script that keeps an
    // EntityRef past the destruction of any entity loses its plain fields too, not just Entity.
    LuaBind::InfoOf<EntityRef>().Life = &kRecordLife;
    global.BeginClass<EntityRef>("EntityRef")
        .AddCConstructor(&NewEntityRef)
        .AddData<&EntityRef::Type>("Type", true)
        .AddProperty<&RefVariantUnsigned, &SetRefVariant>("Variant")
        .AddData<&EntityRef::SpawnerType>("SpawnerType", true)
        .AddProperty<&RefSpawnerVariant, &SetRefSpawnerVariant>("SpawnerVariant")
        .AddData<&EntityRef::Position>("Position", true)
        .AddData<&EntityRef::IsCharmed>("IsCharmed", true)
        .AddData<&EntityRef::IsFriendly>("IsFriendly", true)
        .AddProperty<&RefEntity, &SetRefEntity>("Entity");
}

void RegisterEntity(LuaBind::Namespace& global)
{
    // Ties handles of this type to kEntityLife. The three helpers then extend one and the same
    // builder, which they take by reference, so a new method or property belongs in whichever of
    // them fits its kind.
    LuaBind::InfoOf<Entity>().Life = &kEntityLife;
    LuaBind::ClassBuilder<Entity> entity = global.BeginClass<Entity>("Entity");
    AddQueries(entity);
    AddOperations(entity);
    AddProperties(entity);
}

} // namespace LuaEntityApi
