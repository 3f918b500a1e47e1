/*
 * Answers whether a costume animation has run out, and clears the Played mark that such an answer
 * depends on. PlayOnSlots sets the mark; the code here reaches entries through LayerMap, so a
 * costume that draws no slot is not consulted. An entry counts as finished when it is marked, has
 * finished the named animation and is not looping.
 */
#include "player/PlayerCostumes.h"

#include "items/ItemConfig.h"
#include "player/PlayerView.h"

// The costume animations the weapon blocks start and wait for, over the 13 layer slots.
template <typename Test>
bool PlayerCostumes::AnyPlayed(Test test) const
{
    // An entry drawing several slots is tested once for each, which does no harm because the tests
    // change nothing; the first hit ends the search.
    for (const Layer& slot : LayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Entries.size() &&
            test(Entries[static_cast<size_t>(slot.CostumeIndex)]))
            return true;
    return false;
}

// Clears the marks but does not touch the sprites; finish queries then answer false until an
// animation is played again.
void PlayerCostumes::StopAnimations()
{
    for (const Layer& slot : LayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Entries.size())
            Entries[static_cast<size_t>(slot.CostumeIndex)].Played = false;
}

void PlayerCostumes::StopCollectibleAnimation(int32_t id)
{
    const ItemConfig* items = m_owner.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    for (const Layer& slot : LayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Entries.size() &&
            Entries[static_cast<size_t>(slot.CostumeIndex)].Item == item)
            Entries[static_cast<size_t>(slot.CostumeIndex)].Played = false;
}

bool PlayerCostumes::IsAnimationFinished(const std::string& name) const
{
    return AnyPlayed([&name](const Entry& entry) { return PlayedAndFinished(entry, name); });
}

bool PlayerCostumes::IsCollectibleAnimationFinished(int32_t id, const std::string& name) const
{
    const ItemConfig* items = m_owner.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    return AnyPlayed([&name, item](const Entry& entry) { return entry.Item == item && PlayedAndFinished(entry, name); });
}

bool PlayerCostumes::PlayedAndFinished(const Entry& entry, const std::string& name)
{
    // A looping animation never finishes, however long it has played.
    return entry.Played && entry.Sprite.IsFinished(name) && !entry.Sprite.MainAnimation.IsLooping();
}
