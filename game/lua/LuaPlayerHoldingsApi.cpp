/*
 * Puts the player's hearts, consumables, items, costumes, pocket slots and pills within reach of
 * Lua scripts, together with the class for temporary effects. Small free functions take the player
 * first and pass the call on to the part that does the work, such as Health, Costumes, Inventory
 * or Pocket, while methods of the player itself are bound directly. Register opens the effects
 * class first, then opens EntityPlayer and hands that builder by reference to one helper per
 * group. Nothing is kept here between calls: the state stays in the player and its parts.
 */
#include "lua/LuaPlayerHoldingsApi.h"

#include "lua/LuaPlayerRecordsApi.h"
#include "lua/PlayerLookCall.h"

#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"

namespace {

// A view that lives as long as the player, and so do the effects read through it.
TemporaryEffects* OwnEffects(Entity_Player& player)
{
    // GetEffects gives a reference, so this is the address of the player's own effects and not of
    // a copy. RegisterItems hands the function to PartView, so a change made through the script's
    // value reaches the player.
    return &player.GetEffects();
}

// Asked of a player scripts may change only, as the other item-queue operations are.
bool IsItemQueueEmpty(Entity_Player& player)
{
    // The non-const parameter carries that rule, since the binding works from the function's
    // signature. Making it const would change which players scripts may ask.
    return player.IsItemQueueEmpty();
}

// The heart operations belong to the player's health; scripts call them on the player.
void AddMaxHearts(Entity_Player& p, int32_t amount, bool ignoreCap) { p.Health.AddMaxHearts(amount, ignoreCap); }
// Health is an object inside the player, so a pointer to one of its methods would expect the
// health and not the player as self. Free functions with the player as first parameter give the
// binding the self it needs. They add no clamping of their own: the amount goes on to Health
// unchanged.
void AddHearts(Entity_Player& p, int32_t amount) { p.Health.AddHearts(amount); }
void AddEternalHearts(Entity_Player& p, int32_t amount) { p.Health.AddEternalHearts(amount); }
void AddSoulHearts(Entity_Player& p, int32_t amount) { p.Health.AddSoulHearts(amount); }
void AddBlackHearts(Entity_Player& p, int32_t amount) { p.Health.AddBlackHearts(amount); }
void RemoveBlackHeart(Entity_Player& p, int32_t half) { p.Health.RemoveBlackHeart(half); }
// The questions take a const player and the changes a plain reference, so the compiler rejects a
// question that starts to alter the health.
bool IsBlackHeart(const Entity_Player& p, int32_t half) { return p.Health.IsBlackHeart(half); }
void AddBoneHearts(Entity_Player& p, int32_t amount) { p.Health.AddBoneHearts(amount); }
bool IsBoneHeart(const Entity_Player& p, int32_t slot) { return p.Health.IsBoneHeart(slot); }
void AddGoldenHearts(Entity_Player& p, int32_t amount) { p.Health.AddGoldenHearts(amount); }
void SetFullHearts(Entity_Player& p) { p.Health.SetFullHearts(); }
int32_t GetHeartLimit(const Entity_Player& p) { return p.Health.GetHeartLimit(); }
int32_t GetEffectiveMaxHearts(const Entity_Player& p) { return p.Health.GetEffectiveMaxHearts(); }
bool HasFullHearts(const Entity_Player& p) { return p.Health.HasFullHearts(); }
bool HasFullHeartsAndSoulHearts(const Entity_Player& p) { return p.Health.HasFullHeartsAndSoulHearts(); }
bool CanPickRedHearts(const Entity_Player& p) { return p.Health.CanPickRedHearts(); }
bool CanPickSoulHearts(const Entity_Player& p) { return p.Health.CanPickSoulHearts(); }
bool CanPickBlackHearts(const Entity_Player& p) { return p.Health.CanPickBlackHearts(); }
bool CanPickBoneHearts(const Entity_Player& p) { return p.Health.CanPickBoneHearts(); }
bool CanPickGoldenHearts(const Entity_Player& p) { return p.Health.CanPickGoldenHearts(); }

// The costume operations belong to the player's costumes; scripts call them on the player.
void AddCostume(Entity_Player& p, const ItemConfig::Item* item, bool itemStateOnly)
{
    p.Costumes.Add(item, itemStateOnly);
}
// Costumes are named in three ways: by item record, by id or by player form. Ids and forms are
// both plain int32_t, so the compiler cannot tell them apart, and each function must be paired
// with the Costumes method for its own kind.
void AddNullCostume(Entity_Player& p, int32_t id) { p.Costumes.AddNull(id); }
void AddPlayerFormCostume(Entity_Player& p, int32_t form) { p.Costumes.AddPlayerForm(form); }
void RemoveCostume(Entity_Player& p, const ItemConfig::Item* item) { p.Costumes.Remove(item); }
void ClearCostumes(Entity_Player& p) { p.Costumes.Clear(); }
void TryRemoveCollectibleCostume(Entity_Player& p, int32_t id, bool keepIfHeld)
{
    // keepIfHeld is passed through, so the decision to leave the costume in place falls in
    // Costumes and not here. The trinket and null variants have no such switch.
    p.Costumes.TryRemoveCollectible(id, keepIfHeld);
}
void TryRemoveTrinketCostume(Entity_Player& p, int32_t id) { p.Costumes.TryRemoveTrinket(id); }
void TryRemoveNullCostume(Entity_Player& p, int32_t id) { p.Costumes.TryRemoveNull(id); }
void RemoveSkinCostume(Entity_Player& p) { p.Costumes.RemoveSkin(); }
void ReplaceCostumeSprite(Entity_Player& p, const ItemConfig::Item* item, const std::string& sheet)
{
    p.Costumes.ReplaceSprite(item, sheet);
}
// Gives the position back by value, so the script gets the result of this one call and not a view
// that follows the player.
ZIRK::Math::Vector2 GetCostumeNullPos(Entity_Player& p, const std::string& nullName, bool headScale,
                                      const ZIRK::Math::Vector2& direction)
{
    return p.Costumes.GetNullPos(nullName, headScale, direction);
}

// The strings are the method names scripts look up, so renaming one breaks the scripts that call
// it, while the C++ function behind it can be renamed freely. Free functions and methods of
// Entity_Player can mix in one chain because AddFunction hands the builder on. The two held-item
// readings go through PlayerLookCall, since they are methods of PlayerLook and not of the player.
void RegisterHearts(LuaBind::ClassBuilder<Entity_Player>& player)
{
    player.AddFunction<&AddMaxHearts>("AddMaxHearts")
        .AddFunction<&AddHearts>("AddHearts")
        .AddFunction<&AddEternalHearts>("AddEternalHearts")
        .AddFunction<&AddSoulHearts>("AddSoulHearts")
        .AddFunction<&AddBlackHearts>("AddBlackHearts")
        .AddFunction<&RemoveBlackHeart>("RemoveBlackHeart")
        .AddFunction<&IsBlackHeart>("IsBlackHeart")
        .AddFunction<&AddBoneHearts>("AddBoneHearts")
        .AddFunction<&IsBoneHeart>("IsBoneHeart")
        .AddFunction<&AddGoldenHearts>("AddGoldenHearts")
        .AddFunction<&SetFullHearts>("SetFullHearts")
        .AddFunction<&Entity_Player::AddJarHearts>("AddJarHearts")
        .AddFunction<&Entity_Player::AddJarFlies>("AddJarFlies")
        .AddFunction<&GetHeartLimit>("GetHeartLimit")
        .AddFunction<&GetEffectiveMaxHearts>("GetEffectiveMaxHearts")
        .AddFunction<&HasFullHearts>("HasFullHearts")
        .AddFunction<&HasFullHeartsAndSoulHearts>("HasFullHeartsAndSoulHearts")
        .AddFunction<&CanPickRedHearts>("CanPickRedHearts")
        .AddFunction<&CanPickSoulHearts>("CanPickSoulHearts")
        .AddFunction<&CanPickBlackHearts>("CanPickBlackHearts")
        .AddFunction<&CanPickBoneHearts>("CanPickBoneHearts")
        .AddFunction<&CanPickGoldenHearts>("CanPickGoldenHearts")
        .AddFunction<&Entity_Player::GetExtraLives>("GetExtraLives")
        .AddFunction<&Entity_Player::HasInvincibility>("HasInvincibility")
        .AddFunction<&Entity_Player::CanPickupItem>("CanPickupItem")
        .AddFunction<&PlayerLookCall<&PlayerLook::IsHoldingItem>::Call>("IsHoldingItem")
        .AddFunction<&PlayerLookCall<&PlayerLook::IsHeldItemVisible>::Call>("IsHeldItemVisible");
}

// The entries here are methods of Entity_Player itself, so none needs a forwarding function. What
// scripts pass follows the C++ signatures, so a changed parameter there changes the script call
// too.
void RegisterConsumables(LuaBind::ClassBuilder<Entity_Player>& player)
{
    player.AddFunction<&Entity_Player::AddCoins>("AddCoins")
        .AddFunction<&Entity_Player::AddBombs>("AddBombs")
        .AddFunction<&Entity_Player::AddKeys>("AddKeys")
        .AddFunction<&Entity_Player::AddGoldenKey>("AddGoldenKey")
        .AddFunction<&Entity_Player::RemoveGoldenKey>("RemoveGoldenKey")
        .AddFunction<&Entity_Player::AddGoldenBomb>("AddGoldenBomb")
        .AddFunction<&Entity_Player::RemoveGoldenBomb>("RemoveGoldenBomb")
        .AddFunction<&Entity_Player::TryUseKey>("TryUseKey")
        .AddFunction<&Entity_Player::DonateLuck>("DonateLuck")
        .AddFunction<&Entity_Player::AddBlueFlies>("AddBlueFlies")
        .AddFunction<&Entity_Player::RemoveBlueFly>("RemoveBlueFly")
        .AddFunction<&Entity_Player::AddBlueSpider>("AddBlueSpider")
        .AddFunction<&Entity_Player::RemoveBlueSpider>("RemoveBlueSpider")
        .AddFunction<&Entity_Player::ThrowBlueSpider>("ThrowBlueSpider")
        .AddFunction<&Entity_Player::AddPrettyFly>("AddPrettyFly");
}

// The item rules the player's inventory carries out.
int32_t CollectibleCount(const Entity_Player& player)
{
    // Takes no id, so it answers for the inventory as a whole. Scripts reach it as
    // GetCollectibleCount, next to the player's own GetCollectibleNum.
    return player.Inventory.CollectibleCount();
}

bool CanHoldTrinket(const Entity_Player& player, int32_t id)
{
    // The inventory is handed the player it belongs to, and it must be that same one, or the
    // answer would mix two players. Scripts call this as TryHoldTrinket; the player is const here,
    // so it gives an answer and the trinket itself is added through AddTrinket.
    return player.Inventory.CanHoldTrinket(player, id);
}

bool HasCollectible(const Entity_Player& p, int32_t id) { return p.Inventory.HasCollectible(id); }
bool HasTrinket(const Entity_Player& p, int32_t id) { return p.Inventory.HasTrinket(id); }
// AddTrinket reports nothing back, so a script that needs to know the outcome can ask HasTrinket
// afterwards. TryRemoveTrinket returns its own result.
void AddTrinket(Entity_Player& p, int32_t id) { p.Inventory.AddTrinket(id); }
bool TryRemoveTrinket(Entity_Player& p, int32_t id) { return p.Inventory.TryRemoveTrinket(id); }
void DropTrinket(Entity_Player& p, const ZIRK::Math::Vector2& position, bool force) { p.Inventory.DropTrinket(position, force); }
int32_t GetMaxTrinkets(const Entity_Player& p) { return p.Inventory.GetMaxTrinkets(); }

// Binds collectibles, trinkets and costumes in two chains on the same builder; the split makes no
// difference to scripts. GetEffects goes in as a C function because it pushes a view of a part of
// the player. Its last argument is null where the getters in LuaPlayerReadingsApi give a second
// function, in line with OwnEffects needing a player that may be changed.
void RegisterItems(LuaBind::ClassBuilder<Entity_Player>& player)
{
    player.AddFunction<&Entity_Player::AddCollectible>("AddCollectible")
        .AddFunction<&Entity_Player::RemoveCollectible>("RemoveCollectible")
        .AddFunction<&HasCollectible>("HasCollectible")
        .AddFunction<&Entity_Player::GetCollectibleNum>("GetCollectibleNum")
        .AddFunction<&CollectibleCount>("GetCollectibleCount")
        .AddFunction<&Entity_Player::FlushQueueItem>("FlushQueueItem")
        .AddFunction<&IsItemQueueEmpty>("IsItemQueueEmpty")
        .AddFunction<&Entity_Player::HasPlayerForm>("HasPlayerForm")
        .AddFunction<&HasTrinket>("HasTrinket")
        .AddFunction<&AddTrinket>("AddTrinket")
        .AddFunction<&TryRemoveTrinket>("TryRemoveTrinket")
        .AddFunction<&DropTrinket>("DropTrinket")
        .AddFunction<&GetMaxTrinkets>("GetMaxTrinkets")
        .AddFunction<&TryRemoveTrinketCostume>("TryRemoveTrinketCostume")
        .AddFunction<&AddNullCostume>("AddNullCostume")
        .AddFunction<&TryRemoveNullCostume>("TryRemoveNullCostume")
        .AddFunction<&TryRemoveCollectibleCostume>("TryRemoveCollectibleCostume")
        .AddFunction<&ClearCostumes>("ClearCostumes")
        .AddFunction<&RemoveSkinCostume>("RemoveSkinCostume")
        .AddCFunction("GetEffects", &LuaBind::PartView<&OwnEffects>, nullptr);
    // The operations that take an item record, and the costumes of the forms.
    player.AddFunction<&Entity_Player::QueueItem>("QueueItem")
        .AddFunction<&CanHoldTrinket>("TryHoldTrinket")
        .AddFunction<&AddCostume>("AddCostume")
        .AddFunction<&RemoveCostume>("RemoveCostume")
        .AddFunction<&ReplaceCostumeSprite>("ReplaceCostumeSprite")
        .AddFunction<&AddPlayerFormCostume>("AddPlayerFormCostume")
        .AddFunction<&GetCostumeNullPos>("GetCostumeNullPos");
}

// The pocket slots and the cards, which the player's pocket carries out.
void AddCard(Entity_Player& player, int32_t card)
{
    // Adding takes the player as well as the card, and no slot, so the choice of place is left to
    // the pocket. SetCard below is the call that names a slot.
    player.Pocket.AddCard(player, card);
}

void AddPill(Entity_Player& player, int32_t colour)
{
    player.Pocket.AddPill(player, colour);
}

int32_t GetCard(const Entity_Player& player, int32_t slot)
{
    // The slot goes on as the script gave it, so any rule about its range belongs to the pocket's
    // methods. OwnPocketItem in LuaPlayerReadingsApi tests the range itself because it indexes the
    // slot array directly.
    return player.Pocket.GetCard(slot);
}

int32_t GetPill(const Entity_Player& player, int32_t slot)
{
    return player.Pocket.GetPill(slot);
}

void SetCard(Entity_Player& player, int32_t slot, int32_t card)
{
    // The order is slot first, then card. Both are int32_t, so swapping them would still compile
    // and would write to the wrong slot; SetPill follows the same order.
    player.Pocket.SetCard(slot, card);
}

void SetPill(Entity_Player& player, int32_t slot, int32_t colour)
{
    player.Pocket.SetPill(slot, colour);
}

void DropPocketItem(Entity_Player& player, int32_t slot, const ZIRK::Math::Vector2& position)
{
    player.Pocket.DropPocketItem(player, slot, position);
}

int32_t UsablePocketSlots(const Entity_Player& player)
{
    // UsableSlots is a static function that takes the player, so the count is worked out from the
    // player and not from one pocket object.
    return PlayerPocket::UsableSlots(player);
}

void UseCard(Entity_Player& player, int32_t card)
{
    player.Pocket.UseCard(player, card);
}

// DropPoketItem and GetMaxPoketItems are spelt this way in the strings that scripts look up, so
// the spelling is part of the interface and must stay. The C++ names can differ because only the
// string reaches Lua.
void RegisterPocket(LuaBind::ClassBuilder<Entity_Player>& player)
{
    player.AddFunction<&AddCard>("AddCard")
        .AddFunction<&AddPill>("AddPill")
        .AddFunction<&GetCard>("GetCard")
        .AddFunction<&GetPill>("GetPill")
        .AddFunction<&SetCard>("SetCard")
        .AddFunction<&SetPill>("SetPill")
        .AddFunction<&DropPocketItem>("DropPoketItem")
        .AddFunction<&UsablePocketSlots>("GetMaxPoketItems")
        .AddFunction<&UseCard>("UseCard");
}

// The id-based operations only: the ones taking an item record wait for the record's class.
void RegisterEffects(LuaBind::Namespace& global)
{
    // The builder is kept in a named variable because AddEffectLookups takes it by non-const
    // reference, which a temporary cannot bind to.
    LuaBind::ClassBuilder<TemporaryEffects> effects = global.BeginClass<TemporaryEffects>("TemporaryEffects");
    effects.AddFunction<&TemporaryEffects::AddCollectibleEffect>("AddCollectibleEffect")
        .AddFunction<&TemporaryEffects::AddTrinketEffect>("AddTrinketEffect")
        .AddFunction<&TemporaryEffects::AddNullEffect>("AddNullEffect")
        .AddFunction<&TemporaryEffects::RemoveCollectibleEffect>("RemoveCollectibleEffect")
        .AddFunction<&TemporaryEffects::RemoveTrinketEffect>("RemoveTrinketEffect")
        .AddFunction<&TemporaryEffects::RemoveNullEffect>("RemoveNullEffect");
    // The lookups by id return a view of an effect record, so they are C functions written beside
    // that record's class. Without this call scripts could add effects by id but not fetch one
    // that way.
    LuaPlayerRecordsApi::AddEffectLookups(effects);
    effects.AddFunction<&TemporaryEffects::HasCollectibleEffect>("HasCollectibleEffect")
        .AddFunction<&TemporaryEffects::HasTrinketEffect>("HasTrinketEffect")
        .AddFunction<&TemporaryEffects::HasNullEffect>("HasNullEffect")
        .AddFunction<&TemporaryEffects::GetCollectibleEffectNum>("GetCollectibleEffectNum")
        .AddFunction<&TemporaryEffects::GetTrinketEffectNum>("GetTrinketEffectNum")
        .AddFunction<&TemporaryEffects::GetNullEffectNum>("GetNullEffectNum")
        .AddFunction<&TemporaryEffects::ClearEffects>("ClearEffects");
}

// Pills and the items' own counters. Scripts use a pill with its effect and colour only.
void UsePill(Entity_Player& player, int32_t effect, int32_t colour)
{
    // The fourth argument is fixed at 0, so a script has no way to choose it.
    player.Pocket.UsePill(player, effect, colour, 0);
}

// UsePill ends in the pocket just as UseCard does but is bound here and not in RegisterPocket, so
// look in both places when changing how pocket items are used.
void RegisterPillsAndItemStates(LuaBind::ClassBuilder<Entity_Player>& player)
{
    player.AddFunction<&UsePill>("UsePill")
        .AddFunction<&Entity_Player::AddDeadEyeCharge>("AddDeadEyeCharge")
        .AddFunction<&Entity_Player::ClearDeadEyeCharge>("ClearDeadEyeCharge")
        .AddFunction<&Entity_Player::AddDollarBillEffect>("AddDollarBillEffect");
}

} // namespace

// The effects form a class of their own and so are registered on the namespace; the other helpers
// share one EntityPlayer builder. LuaPlayerReadingsApi and LuaPlayerRecordsApi open a class of the
// same name and add to it, so a method name bound here must not be bound there for something else.
void LuaPlayerHoldingsApi::Register(LuaBind::Namespace& global)
{
    RegisterEffects(global);
    LuaBind::ClassBuilder<Entity_Player> player = global.BeginClass<Entity_Player>("EntityPlayer");
    RegisterHearts(player);
    RegisterConsumables(player);
    RegisterItems(player);
    RegisterPocket(player);
    RegisterPillsAndItemStates(player);
}
