/*
 * Keeps a short list of item effects, each known by kind and id, with a count and a countdown.
 * Grants go through AddEffect, which merges repeats into the held entry. Removal, clearing and
 * expiry take the entry out or lower its count before they tell the owner. The cache flags of what
 * changed gather in PendingCacheFlags, which Update resets at its start, so they have to be read
 * before the next Update.
 */
#include "player/TemporaryEffects.h"

#include "Math/SaturatingAdd.h"
#include "System/Log.h"
#include "core/Run.h"
#include "player/PlayerView.h"

namespace {

// Files all collectibles under one kind, so that an effect added by its record is found again by
// the lookups that know only an id.
int32_t KindOf(const ItemConfig::Item& item)
{
    return item.IsCollectible() ? ItemConfig::ITEM_PASSIVE : item.Type;
}

uint32_t CacheFlagsOf(const TemporaryEffect& effect)
{
    return effect.Item != nullptr ? effect.Item->CacheFlags : 0;
}

} // namespace

TemporaryEffects& TemporaryEffects::operator=(const TemporaryEffects& other)
{
    // Owner is left out on purpose: the copied effects now belong to this list's player.
    PendingCacheFlags = other.PendingCacheFlags;
    Changed = other.Changed;
    m_effects = other.m_effects;
    m_count = other.m_count;
    return *this;
}

TemporaryEffect TemporaryEffects::MakeEffect(int32_t kind, int32_t id) const
{
    // A list without an owner falls back to the catalogue of the run.
    const ItemConfig* items = Owner != nullptr ? Owner->Items() : Run::ItemConfiguration();
    TemporaryEffect effect;
    effect.Kind = kind;
    effect.ID = id;
    if (items == nullptr)
        return effect;
    if (kind == ItemConfig::ITEM_TRINKET)
        effect.Item = items->GetTrinket(id);
    else if (kind == ItemConfig::ITEM_NULL)
        effect.Item = items->GetNullItem(id);
    else
        effect.Item = items->GetCollectible(id);
    if (effect.Item != nullptr)
        effect.Cooldown = effect.Item->MaxCooldown;
    return effect;
}

void TemporaryEffects::AddEffect(const TemporaryEffect& effect, bool addCostume)
{
    TemporaryEffect added = effect;
    if (added.Item != nullptr)
    {
        // The record decides kind and id, whatever the caller filled in; only an effect without a
        // record keeps its own.
        added.Kind = KindOf(*added.Item);
        added.ID = added.Item->ID;
    }
    if (TemporaryEffect* held = Find(added.Kind, added.ID))
    {
        // Durations of repeated grants add up.
        ++held->Count;
        // A held effect with 100 frames left that is granted again for 300 runs for 400. The
        // addition saturates, so many grants cannot overflow into a negative value, which would
        // never expire.
        held->Cooldown = ZIRK::Math::SaturatingAdd(held->Cooldown, added.Cooldown);
    }
    else if (m_count == kCapacity)
    {
        // Only a new effect is dropped; one already held still stacks when the list is full.
        // Returning here leaves the flags and Changed alone.
        Log(LOG_ERROR, "[err] Too many temporary effects, effect %d dropped\n", added.ID);
        return;
    }
    else
    {
        // A new entry starts at one, whatever count was passed in. The costume is added only here,
        // so repeats do not add it again.
        added.Count = 1;
        m_effects[m_count++] = added;
        if (addCostume && Owner != nullptr && added.Item != nullptr)
            Owner->AddCostume(added.Item, false);
    }
    PendingCacheFlags |= CacheFlagsOf(added);
    Changed = true;
}

void TemporaryEffects::AddCollectibleEffect(int32_t id, bool addCostume)
{
    AddEffect(MakeEffect(ItemConfig::ITEM_PASSIVE, id), addCostume);
}

void TemporaryEffects::AddTrinketEffect(int32_t id, bool addCostume)
{
    AddEffect(MakeEffect(ItemConfig::ITEM_TRINKET, id), addCostume);
}

void TemporaryEffects::AddNullEffect(int32_t id, bool addCostume)
{
    AddEffect(MakeEffect(ItemConfig::ITEM_NULL, id), addCostume);
}

void TemporaryEffects::RemoveEffect(const ItemConfig::Item* item)
{
    if (item != nullptr)
        RemoveOne(KindOf(*item), item->ID);
}

void TemporaryEffects::RemoveCollectibleEffect(int32_t id)
{
    RemoveOne(ItemConfig::ITEM_PASSIVE, id);
}

void TemporaryEffects::RemoveTrinketEffect(int32_t id)
{
    RemoveOne(ItemConfig::ITEM_TRINKET, id);
}

void TemporaryEffects::RemoveNullEffect(int32_t id)
{
    RemoveOne(ItemConfig::ITEM_NULL, id);
}

void TemporaryEffects::RemoveOne(int32_t kind, int32_t id)
{
    TemporaryEffect* held = Find(kind, id);
    if (held == nullptr)
        return;
    // Copied first, because RemoveAt moves other entries into the slot that held points to.
    const TemporaryEffect removed = *held;
    // Takes one grant off and leaves the countdown as it is; the entry goes only when the last
    // grant does.
    if (--held->Count < 1)
        RemoveAt(static_cast<size_t>(held - m_effects.data()));
    NotifyRemoved(removed, 1);
    PendingCacheFlags |= CacheFlagsOf(removed);
    Changed = true;
}

bool TemporaryEffects::HasEffect(const ItemConfig::Item* item) const
{
    return item != nullptr && Find(KindOf(*item), item->ID) != nullptr;
}

int32_t TemporaryEffects::GetCollectibleEffectCooldown(int32_t id) const
{
    const TemporaryEffect* effect = Find(ItemConfig::ITEM_PASSIVE, id);
    return effect != nullptr ? effect->Cooldown : 0;
}

void TemporaryEffects::ClearEffects()
{
    PendingCacheFlags = 0;
    while (m_count > 0)
    {
        // The owner is told after the entry is gone and gets its whole count. The loop runs until
        // the list is empty, so an effect added during that call is removed too.
        const TemporaryEffect removed = m_effects[0];
        PendingCacheFlags |= CacheFlagsOf(removed);
        RemoveAt(0);
        NotifyRemoved(removed, removed.Count);
    }
    Changed = true;
}

void TemporaryEffects::Update()
{
    PendingCacheFlags = 0;
    size_t index = 0;
    while (index < m_count)
    {
        TemporaryEffect& effect = m_effects[index];
        // An effect at 0 or less is skipped without counting down. One that starts at 3 drops to
        // 2, then 1, and expires in the third Update with all its grants.
        if (effect.Cooldown <= 0 || --effect.Cooldown > 0)
        {
            ++index;
            continue;
        }
        const TemporaryEffect expired = effect;
        PendingCacheFlags |= CacheFlagsOf(expired);
        // The index stays put, because the next entry slides into this slot and still needs its
        // own countdown step.
        RemoveAt(index);
        NotifyRemoved(expired, expired.Count);
        Changed = true;
    }
}

const TemporaryEffect* TemporaryEffects::Find(int32_t kind, int32_t id) const
{
    for (size_t i = 0; i < m_count; ++i)
        if (m_effects[i].Kind == kind && m_effects[i].ID == id)
            return &m_effects[i];
    return nullptr;
}

TemporaryEffect* TemporaryEffects::Find(int32_t kind, int32_t id)
{
    return const_cast<TemporaryEffect*>(static_cast<const TemporaryEffects*>(this)->Find(kind, id));
}

void TemporaryEffects::RemoveAt(size_t index)
{
    // Shifts instead of swapping in the last entry, so the effects stay in the order they were
    // added.
    for (size_t i = index + 1; i < m_count; ++i)
        m_effects[i - 1] = m_effects[i];
    m_effects[--m_count] = TemporaryEffect();
}

void TemporaryEffects::NotifyRemoved(const TemporaryEffect& effect, int32_t count)
{
    // Effects without a record are removed silently, since the owner is told by item.
    if (Owner != nullptr && effect.Item != nullptr)
        Owner->TriggerEffectRemoved(effect.Item, count);
}
