/*
 * Binds what scripts can ask of a player and make a player do: readings, drawing and animations,
 * and actions such as firing or using items. A call on the script object lands in the player
 * itself or in one of its parts. Parts are reached through the templates PlayerWeaponsCall,
 * PlayerLookCall and PlayerCoOpCall, or through the local wrappers for Actives and Inventory. The
 * random generators are handed out as views into the player, not as copies. Register opens the
 * class once and lets three functions add their share to the same builder.
 */
#include "lua/LuaPlayerActionsApi.h"

#include <cstdint>

#include <lua.hpp>

#include "Math/RNG.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/PlayerCoOpCall.h"
#include "lua/PlayerLookCall.h"
#include "lua/PlayerWeaponsCall.h"
#include "player/Entity_Player.h"

namespace LuaPlayerActionsApi {

namespace {

using P = Entity_Player;

// The main slot's item.
int32_t GetActiveItem(const Entity_Player& player)
{
    // Slot 0 is fixed here, so scripts cannot use this method to ask about another slot.
    return player.GetActiveItem(0);
}

// The player's own generator for that id, a view that lives as long as the player.
template <RNG& (Entity_Player::*Get)(int32_t)>
int OwnRng(lua_State* L)
{
    // One body serves the collectible, trinket, pill and card generators; the template argument
    // picks the getter, so a further one with the same signature needs only a registration line.
    // The player and the id are read first, and a failed read ends the call before the getter
    // runs.
    LuaBind::CallError error;
    Entity_Player* player = nullptr;
    int32_t id = 0;
    if (!LuaBind::ReadSelf(L, player, error) || !LuaBind::Stack<int32_t>::Get(L, 2, id, error))
        return LuaBind::RaiseCallError(L, error);
    // The getter returns a reference and its address is pushed, so numbers a script draws move the
    // player's own sequence on. A copy would repeat the same numbers at each request. The player
    // sits in slot 1 and must outlive the view.
    LuaBind::PushPart(L, &(player->*Get)(id), &LuaBind::InfoOf<RNG>(), false, 1);
    return 1;
}

// The active items' charge and use, which the player's active items carry out.
int32_t GetTrinketMultiplier(const Entity_Player& player)
{
    // Answered by the player's inventory, unlike the wrappers below, which go to the active items.
    return player.Inventory.GetTrinketMultiplier();
}

bool NeedsCharge(const Entity_Player& player)
{
    // The player appears twice, as the holder of Actives and as an argument, because the method is
    // told which player it works for. A wrapper must pass the same player in both places, or one
    // player's items would act on another.
    return player.Actives.NeedsCharge(player);
}

bool HasTimedItem(const Entity_Player& player)
{
    return player.Actives.HasTimedItem();
}

void SetActiveCharge(Entity_Player& player, int32_t charge)
{
    player.Actives.SetActiveCharge(player, charge);
}

void DischargeActiveItem(Entity_Player& player)
{
    player.Actives.DischargeActiveItem(player);
}

bool FullCharge(Entity_Player& player)
{
    return player.Actives.FullCharge(player);
}

void SwapActiveItems(Entity_Player& player)
{
    player.Actives.SwapActiveItems(player);
}

void UseActiveItem(Entity_Player& player, int32_t id, bool showAnimation, bool keepActiveItem, bool allowNonMain,
                   bool addCostume)
{
    // The four flags are all bool, so swapping two of them would still compile and quietly change
    // what a script's call does. Their order must match both the order scripts use and that of the
    // method called here.
    player.Actives.UseActiveItem(player, id, showAnimation, keepActiveItem, allowNonMain, addCostume);
}

// Reached from a player scripts may change only.
Entity_Player* GetSubPlayer(Entity_Player& player)
{
    // The result can be changed, so the parameter is non-const as well: with a const one, a
    // read-only player would hand out a sub-player that is open to change.
    return player.GetSubPlayer();
}

void RegisterReadings(LuaBind::ClassBuilder<Entity_Player>& player)
{
    // The Call templates take a method of one of the player's parts and supply a function that
    // scripts can call on the player. A method that moves from Entity_Player to a part, or back,
    // therefore needs a change only in this list, while its script name stays the same.
    player.AddFunction<&GetActiveItem>("GetActiveItem")
        .AddFunction<&NeedsCharge>("NeedsCharge")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::AreOpposingShootDirectionsPressed>::Call>("AreOpposingShootDirectionsPressed")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetBombFlags>::Call>("GetBombFlags")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetBombVariant>::Call>("GetBombVariant")
        .AddFunction<&P::GetNumBombs>("GetNumBombs")
        .AddFunction<&P::GetNumKeys>("GetNumKeys")
        .AddFunction<&P::HasGoldenKey>("HasGoldenKey")
        .AddFunction<&P::GetNumCoins>("GetNumCoins")
        .AddFunction<&P::GetTearRangeModifier>("GetTearRangeModifier")
        .AddFunction<&GetTrinketMultiplier>("GetTrinketMultiplier")
        .AddFunction<&P::HasWeaponType>("HasWeaponType")
        .AddFunction<&P::GetActiveWeaponEntity>("GetActiveWeaponEntity")
        .AddFunction<&PlayerLookCall<&PlayerLook::IsExtraAnimationFinished>::Call>("IsExtraAnimationFinished")
        .AddFunction<&P::GetZodiacEffect>("GetZodiacEffect")
        .AddFunction<&P::GetFlyingOffset>("GetFlyingOffset")
        .AddFunction<&P::GetWaveDonationBreakChance>("GetWaveDonationBreakChance")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetLaserOffset>::Call>("GetLaserOffset")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::GetTearMovementInheritance>::Call>("GetTearMovementInheritance")
        .AddFunction<&PlayerCoOpCall<&PlayerCoOp::IsSubPlayer>::Call>("IsSubPlayer");
}

void RegisterAnimations(LuaBind::ClassBuilder<Entity_Player>& player)
{
    // Most of these run on PlayerLook, but the trapdoor, light travel and pitfall animations are
    // methods of the player itself, and InitBabySkin belongs to PlayerCoOp. The class named in the
    // template argument has to match the template used.
    player.AddFunction<&PlayerLookCall<&PlayerLook::RenderGlow>::Call>("RenderGlow")
        .AddFunction<&PlayerLookCall<&PlayerLook::RenderBody>::Call>("RenderBody")
        .AddFunction<&PlayerLookCall<&PlayerLook::RenderHead>::Call>("RenderHead")
        .AddFunction<&PlayerLookCall<&PlayerLook::RenderTop>::Call>("RenderTop")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateCollectible>::Call>("AnimateCollectible")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateTrinket>::Call>("AnimateTrinket")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateCard>::Call>("AnimateCard")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimatePill>::Call>("AnimatePill")
        .AddFunction<&P::AnimateTrapdoor>("AnimateTrapdoor")
        .AddFunction<&P::AnimateLightTravel>("AnimateLightTravel")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateAppear>::Call>("AnimateAppear")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateTeleport>::Call>("AnimateTeleport")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateHappy>::Call>("AnimateHappy")
        .AddFunction<&PlayerLookCall<&PlayerLook::AnimateSad>::Call>("AnimateSad")
        .AddFunction<&P::AnimatePitfallIn>("AnimatePitfallIn")
        .AddFunction<&P::AnimatePitfallOut>("AnimatePitfallOut")
        .AddFunction<&PlayerLookCall<&PlayerLook::StopExtraAnimation>::Call>("StopExtraAnimation")
        .AddFunction<&PlayerLookCall<&PlayerLook::PlayExtraAnimation>::Call>("PlayExtraAnimation")
        .AddFunction<&PlayerLookCall<&PlayerLook::QueueExtraAnimation>::Call>("QueueExtraAnimation")
        .AddFunction<&PlayerLookCall<&PlayerLook::IsFullSpriteRendering>::Call>("IsFullSpriteRendering")
        .AddFunction<&PlayerCoOpCall<&PlayerCoOp::InitBabySkin>::Call>("InitBabySkin");
}

void RegisterActions(LuaBind::ClassBuilder<Entity_Player>& player)
{
    // GetMovementJoystick and GetShootingJoystick are each bound twice, the second time as
    // GetMovementInput and GetShootingInput. Both names run the same method, so a change to it
    // shows under either name, and dropping one of the names breaks the scripts that use it.
    player.AddFunction<&P::ClearTemporaryEffects>("ClearTemporaryEffects")
        .AddFunction<&SetActiveCharge>("SetActiveCharge")
        .AddFunction<&DischargeActiveItem>("DischargeActiveItem")
        .AddFunction<&FullCharge>("FullCharge")
        .AddFunction<&P::AddCacheFlags>("AddCacheFlags")
        .AddFunction<&P::EvaluateItems>("EvaluateItems")
        .AddFunction<&P::RespawnFamiliars>("RespawnFamiliars")
        .AddFunction<&P::GetMovementJoystick>("GetMovementJoystick")
        .AddFunction<&P::GetShootingJoystick>("GetShootingJoystick")
        .AddFunction<&UseActiveItem>("UseActiveItem")
        .AddFunction<&P::Revive>("Revive")
        .AddFunction<&P::AddControlsCooldown>("AddControlsCooldown")
        .AddFunction<&P::ResetDamageCooldown>("ResetDamageCooldown")
        .AddFunction<&P::SetMinDamageCooldown>("SetMinDamageCooldown")
        .AddFunction<&P::AreControlsEnabled>("AreControlsEnabled")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::SetShootingCooldown>::Call>("SetShootingCooldown")
        .AddFunction<&P::SetTargetTrapDoor>("SetTargetTrapDoor")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireDelayedBloodBeam>::Call>("FireDelayedBloodBeam")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireTear>::Call>("FireTear")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireBomb>::Call>("FireBomb")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireBloodBeam>::Call>("FireBloodBeam")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireTechLaser>::Call>("FireTechLaser")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireCircleLaser>::Call>("FireCircleLaser")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::FireKnife>::Call>("FireKnife")
        .AddCFunction("GetCollectibleRNG", &OwnRng<&P::GetCollectibleRNG>, nullptr)
        .AddCFunction("GetTrinketRNG", &OwnRng<&P::GetTrinketRNG>, nullptr)
        .AddCFunction("GetPillRNG", &OwnRng<&P::GetPillRNG>, nullptr)
        .AddCFunction("GetCardRNG", &OwnRng<&P::GetCardRNG>, nullptr)
        .AddFunction<&P::IsPosInSpotLight>("IsPosInSpotLight")
        .AddFunction<&P::WillPlayerRevive>("WillPlayerRevive")
        .AddFunction<&P::GetMovementJoystick>("GetMovementInput")
        .AddFunction<&P::GetShootingJoystick>("GetShootingInput")
        .AddFunction<&HasTimedItem>("HasTimedItem")
        .AddFunction<&P::CanTurnHead>("CanTurnHead")
        .AddFunction<&P::CheckFamiliar>("CheckFamiliar")
        .AddFunction<&P::UpdateCanShoot>("UpdateCanShoot")
        .AddFunction<&P::ResetItemState>("ResetItemState")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::SpawnVoidRing>::Call>("SpawnVoidRing")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::ShootRedCandle>::Call>("ShootRedCandle")
        .AddFunction<&PlayerWeaponsCall<&PlayerWeapons::DoZitEffect>::Call>("DoZitEffect")
        .AddFunction<&SwapActiveItems>("SwapActiveItems")
        .AddFunction<&P::GetNPCTarget>("GetNPCTarget")
        .AddFunction<&GetSubPlayer>("GetSubPlayer");
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    // The builder is passed on by reference, so the three functions extend one class. Their names
    // end up side by side in it, so a new name must not repeat one from another group.
    LuaBind::ClassBuilder<Entity_Player> player = global.BeginClass<Entity_Player>("EntityPlayer");
    RegisterReadings(player);
    RegisterAnimations(player);
    RegisterActions(player);
}

} // namespace LuaPlayerActionsApi
