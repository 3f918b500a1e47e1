#include "player/PlayerStatInputs.h"

#include "core/Run.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kFormReached = 3;

const Entity_Player* FirstPlayer(const Entity_Player& fallback)
{
    Entity* first = Run::FirstPlayerIfAny();
    if (first == nullptr || !first->IsPlayer())
        return &fallback;
    return static_cast<const Entity_Player*>(first);
}

} // namespace

PlayerStatInputs::PlayerStatInputs(const Entity_Player& player)
    : m_player(player), m_facts(CurrentStepFacts())
{
    const Entity_Player* first = FirstPlayer(player);
    m_trinketMultiplier = player.GetTrinketMultiplier();
    m_firstTrinketMultiplier = first->GetTrinketMultiplier();
    m_firstCanShoot = first->CanShootFlag;
    m_dailySpecialDate = RunState().DailySpecialDate();
}

int32_t PlayerStatInputs::Count(int32_t collectible) const
{
    return m_player.GetCollectibleNum(collectible);
}

bool PlayerStatInputs::Has(int32_t collectible) const
{
    return m_player.HasCollectible(collectible);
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
    return Has(collectible) || m_player.ZodiacEffect == collectible;
}

bool PlayerStatInputs::Trinket(int32_t trinket) const
{
    return m_player.HasTrinket(trinket);
}

int32_t PlayerStatInputs::PillUses(int32_t pillEffect) const
{
    const auto& uses = m_player.Inventory.PillEffectUses;
    if (pillEffect < 0 || static_cast<size_t>(pillEffect) >= uses.size())
        return 0;
    return uses[static_cast<size_t>(pillEffect)];
}

bool PlayerStatInputs::Form(int32_t form) const
{
    if (form < 0 || form >= PlayerInventory::kPlayerFormCount)
        return false;
    return m_player.Inventory.PlayerFormCounters[form] >= kFormReached;
}

bool PlayerStatInputs::EmptyBattery() const
{
    return Trinket(TrinketEmptyBattery) && m_player.GetActiveItem() != 0 && m_player.Actives.ActiveCharge == 0;
}

bool PlayerStatInputs::FullBattery() const
{
    if (!Trinket(TrinketFullBattery))
        return false;
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(m_player.GetActiveItem()) : nullptr;
    return item != nullptr && m_player.Actives.ActiveCharge == item->MaxCharges;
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
    return IsBaby() && m_player.BabySkin == skin;
}

int32_t PlayerStatInputs::CountOf(const StatTerm& term) const
{
    switch (term.Source)
    {
    case StatSource::Count:
        return Count(term.Id);
    case StatSource::Effect:
        return EffectCount(term.Id);
    case StatSource::Both:
        break;
    }
    return Held(term.Id);
}

float PlayerStatInputs::SumTerms(const StatTerm* terms, size_t count) const
{
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i)
        sum += terms[i].Weight * static_cast<float>(CountOf(terms[i]));
    return sum;
}
