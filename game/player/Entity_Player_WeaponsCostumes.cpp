/*
 * Stops and queries the animations of the costumes the player wears, and pulses a co-op baby's
 * colour. A layer slot holds an index into Costumes, and the methods reach an entry through the
 * slots, so a costume that no slot shows is neither stopped nor reported. The Played flag links
 * the two sides: stopping clears it, and a finished animation counts only while it is set.
 */
#include <cmath>

#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kPulsePriority = 1;

} // namespace

// The costume animations the weapon blocks start and wait for, over the 13 layer slots.
template <typename Test>
bool Entity_Player::AnyPlayedCostume(Test test) const
{
    // A negative index marks an empty slot, and the size test guards against an index past the end
    // of Costumes. One costume can fill several slots and is then tested more than once, which
    // does not change the answer.
    for (const CostumeLayer& slot : CostumeLayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Costumes.size() &&
            test(Costumes[static_cast<size_t>(slot.CostumeIndex)]))
            return true;
    return false;
}

void Entity_Player::StopCostumeAnimations()
{
    // Only the flag is cleared; the sprite keeps its frame. From then on PlayedAndFinished answers
    // false for these entries.
    for (const CostumeLayer& slot : CostumeLayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Costumes.size())
            Costumes[static_cast<size_t>(slot.CostumeIndex)].Played = false;
}

void Entity_Player::StopCollectibleCostumeAnimation(int32_t id)
{
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    for (const CostumeLayer& slot : CostumeLayerMap)
        if (slot.CostumeIndex >= 0 && static_cast<size_t>(slot.CostumeIndex) < Costumes.size() &&
            Costumes[static_cast<size_t>(slot.CostumeIndex)].Item == item)
            Costumes[static_cast<size_t>(slot.CostumeIndex)].Played = false;
}

bool Entity_Player::IsCostumeAnimationFinished(const std::string& name) const
{
    return AnyPlayedCostume([&name](const CostumeEntry& entry) { return PlayedAndFinished(entry, name); });
}

bool Entity_Player::IsCollectibleCostumeAnimationFinished(int32_t id, const std::string& name) const
{
    // One matching entry in a visible slot is enough for true, even if others are still playing.
    const ItemConfig* items = Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    return AnyPlayedCostume(
        [&name, item](const CostumeEntry& entry) { return entry.Item == item && PlayedAndFinished(entry, name); });
}

bool Entity_Player::PlayedAndFinished(const CostumeEntry& entry, const std::string& name)
{
    // A looping animation never finishes, however long it has played.
    return entry.Played && entry.Sprite.IsFinished(name) && !entry.Sprite.MainAnimation.IsLooping();
}

void Entity_Player::PulseBabyFiringColor()
{
    if (Variant != PlayerCoopBaby)
        return;
    // The phase comes from the global frame count and not from the player, so babies firing
    // together pulse in step.
    const float a = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(Run::ManagerFrameCount()));
    SetColor(ColorMod(1.0f, 1.0f - 0.75f * a, 1.0f - a, 1.0f, 0.0f, 0.0f, 0.0f), 1, kPulsePriority, false, true);
}
