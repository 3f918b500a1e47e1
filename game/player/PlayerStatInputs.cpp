/*
 * Answers the stat rules' questions about one player: what it holds, which temporary effects run,
 * which forms, weapons and battery states apply. The small queries read the inventory, the effects
 * or the borrowed subject, and Copies uses them to turn a rule's test into a number. AddSteps, Sum
 * and ItemTearFlags walk the whole rule table through Copies, while RunHooks calls the handlers
 * tied to held collectibles.
 */
#include "player/PlayerStatInputs.h"

#include <initializer_list>

#include "core/Run.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

namespace {

constexpr int32_t kFormReached = 3;

} // namespace

// The step facts, the trinket multiplier and the daily date are read once here and stay fixed for
// the evaluation. The reference members of the copied subject still follow the player's current
// values, so the player must outlive this object.
PlayerStatInputs::PlayerStatInputs(const PlayerView& player, const PlayerStatSubject& subject)
    : m_player(player), m_subject(subject), m_facts(CurrentStepFacts())
{
    m_trinketMultiplier = player.GetInventory().GetTrinketMultiplier();
    m_dailySpecialDate = RunState().DailySpecialDate();
}

int32_t PlayerStatInputs::Count(int32_t collectible) const
{
    return m_player.GetCollectibleNum(collectible);
}

bool PlayerStatInputs::Has(int32_t collectible) const
{
    return m_player.GetInventory().HasCollectible(collectible);
}

int32_t PlayerStatInputs::TrinketEffectCount(int32_t trinket) const
{
    return m_player.GetEffects().GetTrinketEffectNum(trinket);
}

bool PlayerStatInputs::HasNullEffect(int32_t nullItem) const
{
    return m_player.GetEffects().HasNullEffect(nullItem);
}

int32_t PlayerStatInputs::EffectCount(int32_t collectible) const
{
    return m_player.GetEffects().GetCollectibleEffectNum(collectible);
}

bool PlayerStatInputs::Zodiac(int32_t collectible) const
{
    return Has(collectible) || m_subject.ZodiacEffect == collectible;
}

bool PlayerStatInputs::Trinket(int32_t trinket) const
{
    return m_player.GetInventory().HasTrinket(trinket);
}

int32_t PlayerStatInputs::PillUses(int32_t pillEffect) const
{
    const auto& uses = m_subject.Inventory.PillEffectUses;
    // A negative id would become a huge index in the cast, so it is refused first. An effect past
    // the end of the list counts as never used.
    if (pillEffect < 0 || static_cast<size_t>(pillEffect) >= uses.size())
        return 0;
    return uses[static_cast<size_t>(pillEffect)];
}

bool PlayerStatInputs::Form(int32_t form) const
{
    if (form < 0 || form >= PlayerInventory::kPlayerFormCount)
        return false;
    // The counter may run past the threshold: 2 gives false, 3 and 5 both give true.
    return m_subject.Inventory.PlayerFormCounters[form] >= kFormReached;
}

bool PlayerStatInputs::EmptyBattery() const
{
    const PlayerActiveItems& actives = m_subject.Actives;
    // Without the test for an item in slot 0, a player with no active item and no charge would
    // count as having an empty battery.
    return Trinket(TrinketEmptyBattery) && actives.GetActiveItem(0) != 0 && actives.ActiveCharge == 0;
}

bool PlayerStatInputs::FullBattery() const
{
    if (!Trinket(TrinketFullBattery))
        return false;
    const ItemConfig* items = Run::ItemConfiguration();
    const PlayerActiveItems& actives = m_subject.Actives;
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(actives.GetActiveItem(0)) : nullptr;
    // Full means exactly MaxCharges: with a maximum of 6, a charge of 6 passes and 5 does not. A
    // missing configuration or an unknown item gives false.
    return item != nullptr && actives.ActiveCharge == item->MaxCharges;
}

bool PlayerStatInputs::Weapon(int32_t type) const
{
    return m_player.HasWeaponType(type);
}

bool PlayerStatInputs::IsBaby() const
{
    return m_player.Variant == PlayerCoopBaby;
}

bool PlayerStatInputs::IsBabySkin(int32_t skin) const
{
    // The skin number counts only for a co-op baby; another kind of player with the same number
    // does not match.
    return IsBaby() && m_subject.BabySkin == skin;
}

int32_t PlayerStatInputs::Copies(const ItemRule& rule, ItemTest test) const
{
    // The rule's test is ignored for a trinket, and the trinket multiplier is not applied here.
    if (rule.Kind == ItemKind::Trinket)
        return Trinket(rule.Id) ? 1 : 0;
    // With two copies counted and one temporary effect, Count gives 2, Effect 1, Both 3 and Held
    // 1. Has asks the inventory, where HasOrEffect also accepts a temporary effect.
    switch (test)
    {
    case ItemTest::Count:
        return Count(rule.Id);
    case ItemTest::Effect:
        return EffectCount(rule.Id);
    case ItemTest::Both:
        return Held(rule.Id);
    case ItemTest::Has:
        return Has(rule.Id) ? 1 : 0;
    case ItemTest::HasOrEffect:
        return Has(rule.Id) || HasEffect(rule.Id) ? 1 : 0;
    case ItemTest::Held:
        return Held(rule.Id) != 0 ? 1 : 0;
    case ItemTest::Zodiac:
        return Zodiac(rule.Id) ? 1 : 0;
    }
    return 0;
}

void PlayerStatInputs::AddSteps(StatSum sum, float& value) const
{
    // Each step goes straight onto the caller's value. Float addition rounds, so summing apart or
    // in another order could change the last bits. A step of 0.5 with three copies adds 1.5.
    for (const ItemRule& rule : ItemRules::All())
        for (const StatStep& step : rule.Steps)
            if (step.Sum == sum)
                value += step.Amount * static_cast<float>(Copies(rule, step.Test));
}

float PlayerStatInputs::Sum(StatSum sum) const
{
    float total = 0.0f;
    AddSteps(sum, total);
    return total;
}

void PlayerStatInputs::RunHooks(ItemHook hook, float& value) const
{
    // The handlers share one value, so each works on what the earlier ones left and the order of
    // the families can change the result.
    for (std::span<const ItemHookRow> family :
         {ItemHookFamilies::Purity(), ItemHookFamilies::Holdings(), ItemHookFamilies::HitCounters()})
        for (const ItemHookRow& row : family)
            if (row.Hook == hook && Has(row.Collectible))
                row.Apply(*m_player.ToPlayer(), *this, value);
}

uint64_t PlayerStatInputs::ItemTearFlags() const
{
    uint64_t flags = 0;
    // The bits are combined with OR, so a second copy of an item changes nothing.
    for (const ItemRule& rule : ItemRules::All())
        if (rule.TearFlags != 0 && Copies(rule, rule.FlagTest) > 0)
            flags |= rule.TearFlags;
    return flags;
}
