/*
 * Keeps the list of worn costumes and the rules for putting them on and taking them off. Changing
 * Entries can shift the indices held in LayerMap, so a completed Add or Remove ends in
 * RebuildLayers, while Clear resets both itself. The calls that take an id look up the item,
 * decide whether it may change and hand it to Add or Remove, which ignore the null of a failed
 * lookup.
 */
#include "player/PlayerCostumes.h"

#include <algorithm>
#include <iterator>

#include "System/Log.h"
#include "animation/AnmLayerInfo.h"
#include "animation/AnmLayerState.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

namespace {

// The null item each player form wears, by form.
constexpr int32_t kFormCostumes[] = {5, 3, 20, 21, 22, 23, 24, 25, 26, 27, 37, 38, 39};
// The slots of the body sprite that draw the body; the others draw the head, glow and top.
constexpr int32_t kBodySlots[] = {1, 2, 3, 11};
constexpr int32_t kFeaturedCostumePriorityBonus = 3;
// Collectibles whose costume stays whatever happens to the item.
constexpr int32_t kCostumesKeptAlways[] = {40, 86, 130, 181, 299};
// Collectibles whose costume goes even while a copy is still held.
constexpr int32_t kCostumesNotKeptWhenHeld[] = {58, 77, 93};

bool IsItem(const ItemConfig::Item* item, int32_t type, int32_t id)
{
    return item != nullptr && item->Type == type && item->ID == id;
}

} // namespace

PlayerCostumes::PlayerCostumes(PlayerView& owner) : m_owner(owner)
{
    // Set once here and left alone by Clear and RebuildLayers, since it describes the slot of the
    // body sprite rather than the costume drawing it.
    for (int32_t slot : kBodySlots)
        LayerMap[slot].BodyLayer = true;
}

void PlayerCostumes::Add(const ItemConfig::Item* item, bool itemStateOnly)
{
    if (m_owner.Variant == PlayerCoopBaby || item == nullptr || item->Costume.Anm2Path.empty())
        return;
    const bool featured = item->IsCollectible() && item->ID == CollectibleOnlyCostume;
    if (CurrentStepFacts().Challenge == ChallengeOneCostume && !featured)
        return;
    // An item is worn once: an earlier copy is removed first, and the sizes are compared to log
    // that case.
    const size_t before = Entries.size();
    RemoveEntries(item);
    if (Entries.size() != before)
        Log(LOG_INFO, "Adding costume for %d (%s) which was added before and never removed.\n", item->ID,
            item->Name.c_str());
    // Room for two is required before it is known whether the costume splits: 62 entries still
    // accept one, 63 do not.
    if (Entries.size() + 2 > static_cast<size_t>(kCapacity))
    {
        Log(LOG_ERROR, "[err] Too many costumes, costume of %d dropped\n", item->ID);
        return;
    }
    // Entries hold sprites that point into themselves: the list never grows past its reserve.
    Entries.reserve(kCapacity);
    // This reference stays valid to the end of the method, because the reserve rules out a
    // reallocation when the second half is pushed.
    Entry& entry = Entries.emplace_back();
    const ItemConfig::Costume& costume = item->Costume;
    entry.Item = item;
    entry.Priority = costume.Priority;
    if (item->IsCollectible() && item->ID == CollectibleFeaturedCostume && RunState().DailySpecialDate() == DateCostume)
        entry.Priority += kFeaturedCostumePriorityBonus;
    entry.IsFlying = costume.IsFlying;
    entry.HasOverlay = costume.HasOverlay;
    entry.HasSkinAlt = costume.HasSkinAlt;
    entry.SkinColor = entry.CurrentSkinColor = costume.SkinColor;
    entry.OverwriteColor = costume.OverwriteColor;
    entry.ItemStateOnly = itemStateOnly;
    entry.BuiltForPlayerType = m_owner.GetPlayerType();
    entry.Sprite.Load(costume.Anm2Path, false);
    // Goes between Load and LoadGraphics so that the hair sheet is the one loaded. Masking off the
    // top bit keeps the seed from turning negative: 0x80000005 becomes 5.
    if (IsItem(item, ItemConfig::ITEM_NULL, NullItemHair))
        entry.Sprite.ReplaceSpritesheet(0,
                                        PlayerConfig::GetHairGraphics(static_cast<int32_t>(m_owner.InitSeed & 0x7FFFFFFF)));
    entry.Sprite.LoadGraphics();
    // A costume drawing both parts is stored as two adjacent copies, and RebuildLayers relies on
    // the second standing right after the first. Copying waits until the graphics are loaded. A
    // costume with no layers stays listed but draws nothing.
    const int32_t bodyLayers = LayerCount(entry, true);
    const int32_t headLayers = LayerCount(entry, false);
    if (bodyLayers == 0 && headLayers == 0)
        Log(LOG_WARN, "[warn] Costume for item %d (%s) has no layers!\n", item->ID, item->Name.c_str());
    else if (bodyLayers > 0 && headLayers > 0)
        Entries.push_back(Entries.back());
    RebuildLayers();
}

// Matches by layer name against the player's body sprite, since a costume may order its layers
// differently. Slots the body sprite lacks are logged and not counted.
int32_t PlayerCostumes::LayerCount(Entry& entry, bool body)
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < kLayerSlots; ++slot)
    {
        const AnmLayerState* own = m_owner.GetSprite().GetLayer(slot);
        if (own == nullptr || own->Info == nullptr)
        {
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_owner.GetSprite().Filename.c_str(), slot);
            continue;
        }
        if (LayerMap[slot].BodyLayer == body && entry.Sprite.GetLayerByName(own->Info->Name) != nullptr)
            ++count;
    }
    return count;
}

// Compares item pointers, so both halves of a split costume go together. LayerMap is not touched
// and may point at shifted entries until the caller rebuilds it.
void PlayerCostumes::RemoveEntries(const ItemConfig::Item* item)
{
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(),
                                 [item](const Entry& entry) { return entry.Item == item; }),
                  Entries.end());
}

void PlayerCostumes::AddNull(int32_t id)
{
    const ItemConfig* items = m_owner.Items();
    Add(items != nullptr ? items->GetNullItem(id) : nullptr, false);
}

void PlayerCostumes::AddPlayerForm(int32_t form)
{
    // Form 0 gives null item 5 and form 12 gives 39; a form outside the table adds nothing.
    if (form >= 0 && form < static_cast<int32_t>(std::size(kFormCostumes)))
        AddNull(kFormCostumes[form]);
}

void PlayerCostumes::Remove(const ItemConfig::Item* item)
{
    if (item == nullptr || m_owner.Variant == PlayerCoopBaby || item->Costume.Anm2Path.empty())
        return;
    RemoveEntries(item);
    RebuildLayers();
}

void PlayerCostumes::Clear()
{
    Entries.clear();
    for (Layer& slot : LayerMap)
    {
        slot.CostumeIndex = slot.LayerIndex = -1;
        slot.Priority = 0;
    }
}

void PlayerCostumes::TryRemoveCollectible(int32_t id, bool keepIfHeld)
{
    // An active temporary effect holds on to the costume, with one id excepted. Without such an
    // effect, and with keepIfHeld set and a copy held, id 58 still comes off, while 40 stays on
    // whether held or not.
    if (id == 0 || (m_owner.GetEffects().HasCollectibleEffect(id) && id != CollectibleKeepsCostumeA))
        return;
    const auto listed = [id](const auto& ids) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); };
    if (listed(kCostumesKeptAlways))
        return;
    if (keepIfHeld && m_owner.GetInventory().HasCollectible(id) && !listed(kCostumesNotKeptWhenHeld))
        return;
    const ItemConfig* items = m_owner.Items();
    Remove(items != nullptr ? items->GetCollectible(id) : nullptr);
}

void PlayerCostumes::TryRemoveTrinket(int32_t id)
{
    const ItemConfig* items = m_owner.Items();
    if (!m_owner.HasPermanentTrinket(id))
        Remove(items != nullptr ? items->GetTrinket(id) : nullptr);
}

void PlayerCostumes::TryRemoveNull(int32_t id)
{
    const ItemConfig* items = m_owner.Items();
    Remove(items != nullptr ? items->GetNullItem(id) : nullptr);
}

void PlayerCostumes::RemoveSkin()
{
    const int32_t costume = PlayerConfig::GetPlayer(m_owner.GetPlayerType()).Costume;
    // -1 marks a type with no costume of its own.
    if (costume != -1)
        TryRemoveNull(costume);
}

void PlayerCostumes::ReplaceSprite(const ItemConfig::Item* item, const std::string& sheet)
{
    if (m_owner.Variant == PlayerCoopBaby)
        return;
    for (Entry& entry : Entries)
    {
        if (entry.Item != item)
            continue;
        // Each layer gets the sheet before the single LoadGraphics. The outer loop goes on after a
        // match because a split costume has two entries.
        for (uint32_t layer = 0; layer < entry.Sprite.GetLayerCount(); ++layer)
            entry.Sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
        entry.Sprite.LoadGraphics();
    }
}
