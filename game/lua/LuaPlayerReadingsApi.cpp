/*
 * Lets scripts read the player's state, and change its stats and a few fields, through the Lua
 * class EntityPlayer. Plain values are returned by small free functions, vectors owned by the
 * player go out through PartView as pointers into it, and a template pair reads and writes the
 * fields of PlayerStats. Register adds the getter methods and RegisterProperties adds the
 * properties. Both open the class by the same name and neither calls the other, so both must run
 * for scripts to get the full set.
 */
#include "lua/LuaPlayerReadingsApi.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "Math/Vector2.h"
#include "System/Log.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "player/Entity_Player.h"
#include "player/PlayerStats.h"

namespace LuaPlayerReadingsApi {

namespace {

using ZIRK::Math::Vector2;

// The counters sit inside Health, where a member pointer of Entity_Player cannot reach, hence the
// small functions. They return the bare field with no limit applied; questions such as
// HasFullHearts are bound in LuaPlayerHoldingsApi.
int32_t Hearts(const Entity_Player& p) { return p.Health.Hearts; }
int32_t MaxHearts(const Entity_Player& p) { return p.Health.MaxHearts; }
int32_t SoulHearts(const Entity_Player& p) { return p.Health.SoulHearts; }
// The bit mask of the soul hearts that are black.
int32_t BlackHearts(const Entity_Player& p) { return static_cast<int32_t>(p.Health.BlackHearts); }
// These are plain counts again, unlike the black-heart mask above, which must not be added to
// them: a mask of 5 has bits 0 and 2 set, so it marks two hearts and not five.
int32_t EternalHearts(const Entity_Player& p) { return p.Health.EternalHearts; }
int32_t BoneHearts(const Entity_Player& p) { return p.Health.BoneHearts; }
int32_t GoldenHearts(const Entity_Player& p) { return p.Health.GoldenHearts; }
int32_t JarHearts(const Entity_Player& p) { return p.Health.JarHearts; }
int32_t JarFlies(const Entity_Player& p) { return p.JarFlies; }
bool HasGoldenBomb(const Entity_Player& p) { return p.Pocket.HasGoldenBomb(); }
// Returned by value, so the script's string is separate from the player's field.
std::string Name(const Entity_Player& p) { return p.Name; }
int32_t PlayerType(const Entity_Player& p) { return p.PlayerType; }
int32_t ItemState(const Entity_Player& p) { return p.Actives.ItemState; }
int32_t ActiveCharge(const Entity_Player& p) { return p.Actives.ActiveCharge; }
int32_t BatteryCharge(const Entity_Player& p) { return p.Actives.BatteryCharge; }
int32_t ActiveSubCharge(const Entity_Player& p) { return p.Actives.ActiveSubCharge; }
int32_t ItemHoldCooldown(const Entity_Player& p) { return p.Actives.ItemHoldCooldown; }
// Stores the number as given, with no bound applied here. With the getter above it forms the
// ItemHoldCooldown property; SetHeadFrameDelay does the same for a field of Weapons.
void SetItemHoldCooldown(Entity_Player& p, int32_t frames) { p.Actives.ItemHoldCooldown = frames; }
int32_t HeadFrameDelay(const Entity_Player& p) { return p.Weapons.HeadFrameDelay; }
void SetHeadFrameDelay(Entity_Player& p, int32_t frames) { p.Weapons.HeadFrameDelay = frames; }
// The casts fix the type scripts receive, whatever type the field has. A signed 32-bit value of -1
// would come out as 4294967295, so the flags are to be read as bits and not as a signed number.
uint32_t LastDamageFlags(const Entity_Player& p) { return static_cast<uint32_t>(p.LastDamageFlags); }
uint32_t TotalDamageTaken(const Entity_Player& p) { return static_cast<uint32_t>(p.TotalDamageTaken); }
int32_t BabySkin(const Entity_Player& p) { return p.CoOp.BabySkin; }
float SmoothBodyRotation(const Entity_Player& p) { return p.SmoothBodyRotation; }
int32_t LastActionTriggers(const Entity_Player& p) { return static_cast<int32_t>(p.LastActionTriggers); }

// The player's own vectors, handed out as read-only views.
const Vector2* AimDirection(const Entity_Player& p) { return &p.Weapons.AimDirection; }
// The fire and head directions are plain numbers and are copied out, so unlike the vectors around
// them they do not follow the player after the call.
int32_t FireDirection(const Entity_Player& p) { return p.Weapons.FireDirection; }
int32_t HeadDirection(const Entity_Player& p) { return p.Weapons.HeadDirection; }
// Functions of this kind must return the address of a member. PartView hands scripts a view of
// that address, so pointing at a local or freshly computed vector would leave the script with a
// dead pointer.
const Vector2* MovementVector(const Entity_Player& p) { return &p.MovementVector; }
const Vector2* RecentMovementVector(const Entity_Player& p) { return &p.RecentMovementVector; }
const Vector2* LastDirection(const Entity_Player& p) { return &p.LastDirection; }
const Vector2* VelocityBeforeUpdate(const Entity_Player& p) { return &p.VelocityBeforeUpdate; }

// A stat of the player, read and written as a property.
template <auto Field>
using StatOf = std::remove_cvref_t<decltype(std::declval<PlayerStats&>().*Field)>;
// A class type is passed by const reference and anything else by value: a float stat gives float,
// while a Vector2 would give const Vector2&. StatOf has to strip the reference first, because
// applying .* to an lvalue yields a reference type, for which is_class_v is false.
template <auto Field>
using StatArg = std::conditional_t<std::is_class_v<StatOf<Field>>, const StatOf<Field>&, StatOf<Field>>;

// Field is a template argument, so each stat gets its own function that AddProperty can take as a
// constant. The value is a copy: a script that alters a colour it has read must assign it back
// before the player changes.
template <auto Field>
StatOf<Field> GetStat(const Entity_Player& p)
{
    return p.Stats.*Field;
}

// Stores the value directly, with no range test or recalculation here. StatArg ties the parameter
// type to the field, so one template serves numbers, flags and colours.
template <auto Field>
void SetStat(Entity_Player& p, StatArg<Field> value)
{
    p.Stats.*Field = value;
}

uint32_t ControllerIndex(const Entity_Player& p) { return static_cast<uint32_t>(p.ControllerIndex); }

// A trinket slot; a slot outside the player's slots holds nothing.
int32_t Trinket(const Entity_Player& p, int32_t slot)
{
    // Both bounds are tested before the array is read, as the slot comes straight from a script.
    // Slot -1 fails the first test and slot kTrinketSlots the second, and both give 0; the last
    // valid slot is kTrinketSlots - 1.
    return slot >= 0 && slot < PlayerInventory::kTrinketSlots ? p.Inventory.Trinkets[slot] : 0;
}

// Handed out through PartView like the vectors, so it too must be the address of a member. A
// script that keeps the value sees the field as it is later on, not as it was when asked.
const EntityRef* LastDamageSource(const Entity_Player& p) { return &p.LastDamageSource; }
const Vector2* TearsOffset(const Entity_Player& p) { return &p.Weapons.TearsOffset; }
// Copies the script's vector into Weapons, so the two are independent afterwards. Reading goes
// through the view above instead, which is why the property is built from two C functions.
void SetTearsOffset(Entity_Player& p, const Vector2& offset) { p.Weapons.TearsOffset = offset; }
const Entity_Player::FriendBallRecord* FriendBallEnemy(const Entity_Player& p) { return &p.FriendBallEnemy; }
// A copy: the player's own scale changes only through the setter, which checks the size reached.
Vector2 SpriteScale(const Entity_Player& p) { return p.GetPlayerSpriteScale(); }

// The slot's own record, a value scripts can only hold; nil for a slot the player does not have.
int OwnPocketItem(lua_State* L)
{
    LuaBind::CallError error;
    const Entity_Player* player = nullptr;
    int32_t slot = 0;
    // Self is at stack index 1, so the slot is read from index 2. The test stops at the first
    // failure, so the error raised is that of the first bad argument, and player is used only once
    // both reads have succeeded.
    if (!LuaBind::ReadSelf(L, player, error) || !LuaBind::Stack<int32_t>::Get(L, 2, slot, error))
        return LuaBind::RaiseCallError(L, error);
    // Slots count from 0, so kPocketSlots - 1 is the last one accepted. A bad slot is logged and
    // answered with nil instead of a Lua error, so the script runs on and has to test for nil
    // itself.
    if (slot < 0 || slot >= PlayerPocket::kPocketSlots)
    {
        Log(LOG_ERROR, "Pocket slot %d out of range!\n", slot);
        lua_pushnil(L);
        return 1;
    }
    using Record = Entity_Player::PocketItem;
    // The const_cast only satisfies the pointer type PushPart takes. The player was read as const,
    // so the true that makes the view read-only must stay. The last 1 is the stack index of the
    // player, the owner the view depends on.
    LuaBind::PushPart(L, const_cast<Record*>(&player->Pocket.PocketItems[slot]), &LuaBind::InfoOf<Record>(), true,
                      1);
    return 1;
}

// The links to other entities and the flags that only scripts read.
void RegisterScriptQueries(LuaBind::ClassBuilder<Entity_Player>& player)
{
    // The two C functions are given twice, once for each argument of AddCFunction, since both work
    // on a const player. GetEffects in LuaPlayerHoldingsApi passes null in the second place
    // because its function needs a player it may change.
    player.AddFunction<&Entity_Player::CanAddCollectible>("CanAddCollectible")
        .AddFunction<&Entity_Player::GetTearPoisonDamage>("GetTearPoisonDamage")
        .AddFunction<&Entity_Player::GetTractorBeam>("GetTractorBeam")
        .AddFunction<&Entity_Player::GetDamageCooldown>("GetDamageCooldown")
        .AddCFunction("GetLastDamageSource", &LuaBind::PartView<&LastDamageSource>,
                      &LuaBind::PartView<&LastDamageSource>)
        .AddFunction<&Entity_Player::CanShoot>("CanShoot")
        .AddFunction<&Entity_Player::IsP2Appearing>("IsP2Appearing")
        .AddCFunction("GetPocketItem", &OwnPocketItem, &OwnPocketItem);
}

} // namespace

// Adds methods only; the stats and other assignable fields come from RegisterProperties. A new
// getter that returns a plain value goes in with AddFunction, while one that returns an address
// inside the player follows the PartView entries, so that scripts get a view and not a copy.
void Register(LuaBind::Namespace& global)
{
    global.BeginClass<Entity_Player>("EntityPlayer")
        .AddFunction<&Name>("GetName")
        .AddFunction<&JarFlies>("GetJarFlies")
        .AddFunction<&ActiveCharge>("GetActiveCharge")
        .AddFunction<&BatteryCharge>("GetBatteryCharge")
        .AddFunction<&ActiveSubCharge>("GetActiveSubCharge")
        .AddFunction<&Entity_Player::GetMovementDirection>("GetMovementDirection")
        .AddFunction<&FireDirection>("GetFireDirection")
        .AddFunction<&HeadDirection>("GetHeadDirection")
        .AddCFunction("GetAimDirection", &LuaBind::PartView<&AimDirection>, &LuaBind::PartView<&AimDirection>)
        .AddCFunction("GetMovementVector", &LuaBind::PartView<&MovementVector>,
                      &LuaBind::PartView<&MovementVector>)
        .AddCFunction("GetRecentMovementVector", &LuaBind::PartView<&RecentMovementVector>,
                      &LuaBind::PartView<&RecentMovementVector>)
        .AddCFunction("GetLastDirection", &LuaBind::PartView<&LastDirection>, &LuaBind::PartView<&LastDirection>)
        .AddCFunction("GetVelocityBeforeUpdate", &LuaBind::PartView<&VelocityBeforeUpdate>,
                      &LuaBind::PartView<&VelocityBeforeUpdate>)
        .AddFunction<&SmoothBodyRotation>("GetSmoothBodyRotation")
        .AddFunction<&Hearts>("GetHearts")
        .AddFunction<&MaxHearts>("GetMaxHearts")
        .AddFunction<&SoulHearts>("GetSoulHearts")
        .AddFunction<&BlackHearts>("GetBlackHearts")
        .AddFunction<&EternalHearts>("GetEternalHearts")
        .AddFunction<&HasGoldenBomb>("HasGoldenBomb")
        .AddFunction<&GoldenHearts>("GetGoldenHearts")
        .AddFunction<&PlayerType>("GetPlayerType")
        .AddFunction<&Trinket>("GetTrinket")
        .AddFunction<&Entity_Player::GetNumBlueFlies>("GetNumBlueFlies")
        .AddFunction<&Entity_Player::GetNumBlueSpiders>("GetNumBlueSpiders")
        .AddFunction<&ItemState>("GetItemState")
        .AddFunction<&LastDamageFlags>("GetLastDamageFlags")
        .AddFunction<&TotalDamageTaken>("GetTotalDamageTaken")
        .AddFunction<&BabySkin>("GetBabySkin")
        .AddFunction<&LastActionTriggers>("GetLastActionTriggers")
        .AddFunction<&BoneHearts>("GetBoneHearts")
        .AddFunction<&JarHearts>("GetJarHearts");
    // Opens the class again under the same name, which adds to it and does not start a new one.
    // The named builder is needed because RegisterScriptQueries takes a non-const reference.
    LuaBind::ClassBuilder<Entity_Player> player = global.BeginClass<Entity_Player>("EntityPlayer");
    RegisterScriptQueries(player);
}

// Properties given only a getter, such as BabySkin and ControllerIndex, have no setter for scripts
// to use. TearsOffset is read as a view and written by copy. SpriteScale is read as a copy and
// written through SetSpriteScale, so changing one component of a scale that was read has no effect
// until the whole vector is assigned.
void RegisterProperties(LuaBind::Namespace& global)
{
    using P = Entity_Player;
    using S = PlayerStats;
    // Each stat names its field twice, once for the getter and once for the setter, and the two
    // must match. A setter for another field of the same type would still compile, and writes
    // would then land in the wrong stat.
    global.BeginClass<Entity_Player>("EntityPlayer")
        .AddData<&P::ControlsEnabled>("ControlsEnabled", true)
        .AddData<&P::ControlsCooldown>("ControlsCooldown", true)
        .AddProperty<&GetStat<&S::FireDelay>, &SetStat<&S::FireDelay>>("FireDelay")
        .AddProperty<&GetStat<&S::MaxFireDelay>, &SetStat<&S::MaxFireDelay>>("MaxFireDelay")
        .AddProperty<&GetStat<&S::ShotSpeed>, &SetStat<&S::ShotSpeed>>("ShotSpeed")
        .AddProperty<&GetStat<&S::Damage>, &SetStat<&S::Damage>>("Damage")
        .AddProperty<&GetStat<&S::TearHeight>, &SetStat<&S::TearHeight>>("TearHeight")
        .AddProperty<&GetStat<&S::TearFallingSpeed>, &SetStat<&S::TearFallingSpeed>>("TearFallingSpeed")
        .AddProperty<&GetStat<&S::TearFallingAcceleration>, &SetStat<&S::TearFallingAcceleration>>(
            "TearFallingAcceleration")
        .AddProperty<&GetStat<&S::MoveSpeed>, &SetStat<&S::MoveSpeed>>("MoveSpeed")
        .AddProperty<&GetStat<&S::TearFlags>, &SetStat<&S::TearFlags>>("TearFlags")
        .AddProperty<&GetStat<&S::TearColor>, &SetStat<&S::TearColor>>("TearColor")
        .AddProperty<&GetStat<&S::LaserColor>, &SetStat<&S::LaserColor>>("LaserColor")
        .AddProperty<&GetStat<&S::CanFly>, &SetStat<&S::CanFly>>("CanFly")
        .AddProperty<&GetStat<&S::Luck>, &SetStat<&S::Luck>>("Luck")
        .AddProperty<&BabySkin>("BabySkin")
        .AddProperty<&ItemHoldCooldown, &SetItemHoldCooldown>("ItemHoldCooldown")
        .AddProperty<&HeadFrameDelay, &SetHeadFrameDelay>("HeadFrameDelay")
        .AddProperty<&ControllerIndex>("ControllerIndex")
        .AddCProperty("TearsOffset", &LuaBind::PartView<&TearsOffset>, &LuaBind::Thunk<&SetTearsOffset, true>)
        // The record has no Lua class: scripts hold it, and no value of theirs can be assigned.
        .AddCProperty("FriendBallEnemy", &LuaBind::PartView<&FriendBallEnemy>,
                      &LuaBind::DataTraits<&P::FriendBallEnemy>::Set)
        .AddProperty<&SpriteScale, &P::SetSpriteScale>("SpriteScale");
}

} // namespace LuaPlayerReadingsApi
