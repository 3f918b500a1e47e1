/*
 * Binds the item configuration for scripts in two steps that both work inside the ItemConfig
 * namespace. RegisterRecords describes the single records, which are cards, pill effects, items
 * and costumes; RegisterConfig describes the object whose lookups lead to them. The records are
 * bound field by field, so scripts work with the C++ members directly and nothing is cached here.
 */
#include "lua/LuaItemConfigApi.h"

#include "console/Console.h"
#include "items/ItemConfig.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaItemConfigApi {

namespace {

using Item = ItemConfig::Item;
using Card = ItemConfig::Card;
using PillEffect = ItemConfig::PillEffect;
using Costume = ItemConfig::Costume;

// The costume stays inside its item, which the configuration keeps for the whole run.
const Costume* CostumeOf(const Item& item)
{
    // Returns the address of a member, so the costume is valid exactly as long as its item. It is
    // a pointer to const, whereas the class Costume registers its fields with true.
    return &item.Costume;
}

void RegisterItem(LuaBind::Namespace& items)
{
    // Costume is the one entry that goes through a function instead of a field, and it has no
    // setter, so a script cannot swap an item's costume for another.
    items.BeginClass<Item>("Item")
        .AddFunction<&Item::IsCollectible>("IsCollectible")
        .AddFunction<&Item::IsTrinket>("IsTrinket")
        .AddFunction<&Item::IsNull>("IsNull")
        .AddData<&Item::Type>("Type", true)
        .AddData<&Item::ID>("ID", true)
        .AddData<&Item::Name>("Name", true)
        .AddData<&Item::Description>("Description", true)
        .AddData<&Item::GfxFileName>("GfxFileName", true)
        .AddData<&Item::AchievementID>("AchievementID", true)
        .AddData<&Item::CacheFlags>("CacheFlags", true)
        .AddData<&Item::AddMaxHearts>("AddMaxHearts", true)
        .AddData<&Item::AddHearts>("AddHearts", true)
        .AddData<&Item::AddSoulHearts>("AddSoulHearts", true)
        .AddData<&Item::AddBlackHearts>("AddBlackHearts", true)
        .AddData<&Item::AddBombs>("AddBombs", true)
        .AddData<&Item::AddKeys>("AddKeys", true)
        .AddData<&Item::AddCoins>("AddCoins", true)
        .AddData<&Item::MaxCharges>("MaxCharges", true)
        .AddData<&Item::MaxCooldown>("MaxCooldown", true)
        .AddData<&Item::Special>("Special", true)
        .AddData<&Item::DevilPrice>("DevilPrice", true)
        .AddProperty<&CostumeOf>("Costume")
        .AddData<&Item::Discharged>("Discharged", true);
}

} // namespace

void RegisterRecords(LuaBind::Namespace& global)
{
    // Kept in a variable so that the four record classes land in the same namespace, giving
    // scripts names such as ItemConfig.Card.
    LuaBind::Namespace items = global.Begin("ItemConfig");
    items.BeginClass<Card>("Card")
        .AddData<&Card::ID>("ID", true)
        .AddData<&Card::AchievementID>("AchievementID", true)
        .AddData<&Card::Name>("Name", true)
        .AddData<&Card::Description>("Description", true)
        .AddData<&Card::HudAnim>("HudAnim", true)
        .AddData<&Card::WaveModeAllowed>("WaveModeAllowed", true);
    items.BeginClass<PillEffect>("PillEffect")
        .AddData<&PillEffect::ID>("ID", true)
        .AddData<&PillEffect::AchievementID>("AchievementID", true)
        .AddData<&PillEffect::Name>("Name", true)
        .AddData<&PillEffect::WaveModeAllowed>("WaveModeAllowed", true);
    RegisterItem(items);
    // This is the type the Costume property of an item yields, so a field left out here cannot be
    // read through the item either.
    items.BeginClass<Costume>("Costume")
        .AddData<&Costume::ID>("ID", true)
        .AddData<&Costume::Anm2Path>("Anm2Path", true)
        .AddData<&Costume::Priority>("Priority", true)
        .AddData<&Costume::HasOverlay>("HasOverlay", true)
        .AddData<&Costume::IsFlying>("IsFlying", true)
        .AddData<&Costume::HasSkinAlt>("HasSkinAlt", true)
        .AddData<&Costume::SkinColor>("SkinColor", true)
        .AddData<&Costume::OverwriteColor>("OverwriteColor", true);
}

void RegisterConfig(LuaBind::Namespace& global)
{
    // Opens the same namespace by name again, so Config sits beside the records.
    // IsValidCollectible comes from Console, not ItemConfig, so scripts and the console share one
    // test of an ID. It and ShouldAddCostumeOnPickup are static and need no configuration object.
    global.Begin("ItemConfig")
        .BeginClass<ItemConfig>("Config")
        .AddStaticFunction<&Console::IsValidCollectibleID>("IsValidCollectible")
        .AddFunction<&ItemConfig::GetCollectible>("GetCollectible")
        .AddFunction<&ItemConfig::GetTrinket>("GetTrinket")
        .AddFunction<&ItemConfig::GetNullItem>("GetNullItem")
        .AddStaticFunction<&ItemConfig::ShouldAddCostumeOnPickup>("ShouldAddCostumeOnPickup")
        .AddFunction<&ItemConfig::GetCard>("GetCard")
        .AddFunction<&ItemConfig::GetPillEffect>("GetPillEffect")
        .AddFunction<&ItemConfig::GetCollectibles>("GetCollectibles")
        .AddFunction<&ItemConfig::GetTrinkets>("GetTrinkets")
        .AddFunction<&ItemConfig::GetNullItems>("GetNullItems")
        .AddFunction<&ItemConfig::GetCostumes>("GetCostumes")
        .AddFunction<&ItemConfig::GetCards>("GetCards")
        .AddFunction<&ItemConfig::GetPillEffects>("GetPillEffects");
}

} // namespace LuaItemConfigApi
