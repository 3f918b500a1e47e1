/*
 * Decides which costume draws each slot of the body sprite, finds sheets that fit the player's
 * type and skin colour, and plays animations or finds positions on the chosen costumes.
 * RebuildLayers is the centre: it refills LayerMap from Entries, has RebuildSheets reload costumes
 * whose colour or type is out of date, and passes the resulting skin colours to the player. The
 * animation and position methods read that map, so it must be rebuilt after Entries changes and
 * before they are called.
 */
#include "player/PlayerCostumes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "System/Log.h"
#include "animation/AnmFrame.h"
#include "animation/AnmLayerInfo.h"
#include "animation/AnmLayerState.h"
#include "core/ResourcePaths.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "player/PlayerView.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kSkinSuffixes[] = {"_white", "_black", "_blue", "_red", "_green", "_grey"};
constexpr int32_t kHeadScaleLayer = 4;
// The slots that decide the player's own skin colour: a head slot and a body slot.
constexpr int32_t kSkinHeadSlot = 4;
constexpr int32_t kSkinBodySlot = 1;
constexpr float kHeadPivotHeight = -5.0f;

// Colour 2 gives _blue; anything outside 0 to 5 falls back to _white.
const char* SkinSuffix(int32_t color)
{
    return color >= 0 && color < static_cast<int32_t>(std::size(kSkinSuffixes)) ? kSkinSuffixes[color] : "_white";
}

// The file a candidate sheet stands for: an enabled mod's copy first, else the game's own; empty
// when neither exists.
std::string FindSheet(const std::string& candidate)
{
    std::string resolved = ResourcePaths::Resolve(candidate);
    return ResourcePaths::Exists(resolved) ? resolved : std::string();
}

// The current animation of a track, to be restored after the sheets are reloaded.
struct TrackState
{
    std::string Name;
    int32_t Frame = 0;
    bool Playing = false;
};

} // namespace

void PlayerCostumes::RebuildLayers()
{
    const PlayerConfig& config = PlayerConfig::GetPlayer(m_owner.GetPlayerType());
    int32_t headColor = config.SkinColor;
    int32_t bodyColor = config.SkinColor;
    int32_t bestHead = -1;
    int32_t bestBody = -1;
    // Starting at -1 lets a costume of priority 0 take an empty slot.
    for (Layer& slot : LayerMap)
    {
        slot.CostumeIndex = slot.LayerIndex = -1;
        slot.Priority = -1;
    }
    for (size_t i = 0; i < Entries.size();)
    {
        Entry& entry = Entries[i];
        int32_t firstPart = -1;
        bool usedSecond = false;
        for (int32_t s = 0; s < kLayerSlots; ++s)
        {
            const AnmLayerState* own = m_owner.GetSprite().GetLayer(s);
            // Layers pair up by name, so a costume's layer id can differ from the slot number;
            // LayerIndex keeps the costume's own id.
            const AnmLayerState* layer =
                own != nullptr && own->Info != nullptr ? entry.Sprite.GetLayerByName(own->Info->Name) : nullptr;
            if (layer == nullptr || layer->Info == nullptr)
                continue;
            Layer& slot = LayerMap[s];
            // Equal priority goes to the later entry. While the player can fly, body slots accept
            // flying costumes alone; head slots are open to both kinds.
            const bool taken = entry.Priority >= slot.Priority && (!m_owner.CanFly() || !slot.BodyLayer || entry.IsFlying);
            if (taken)
            {
                // The first part to win a slot uses entry i, the other part its copy at i + 1. If
                // the costume at index 6 wins body slot 1 and then head slot 4, slot 1 points to
                // entry 6 and slot 4 to entry 7.
                const int32_t part = slot.BodyLayer ? 1 : 0;
                if (firstPart < 0)
                    firstPart = part;
                const bool second = part != firstPart;
                usedSecond = usedSecond || second;
                slot.CostumeIndex = static_cast<int32_t>(i) + (second ? 1 : 0);
                slot.LayerIndex = layer->Info->Id;
                slot.Priority = entry.Priority;
            }
            // Colour can be claimed without winning the slot: a costume refused for not flying
            // still sets the body colour if its priority is at least the best so far. One that
            // does take the slot overrides even a higher claim.
            int32_t* best = s == kSkinHeadSlot ? &bestHead : s == kSkinBodySlot ? &bestBody : nullptr;
            if (best != nullptr && entry.OverwriteColor && (taken || entry.Priority >= *best))
            {
                (s == kSkinHeadSlot ? headColor : bodyColor) = entry.SkinColor;
                *best = entry.Priority;
            }
        }
        // The copy is skipped when both parts were placed. Otherwise it is visited on its own and,
        // at equal priority, takes over the slots its partner just won.
        i += usedSecond ? 2 : 1;
    }
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        const int32_t index = LayerMap[s].CostumeIndex;
        if (index < 0 || static_cast<size_t>(index) >= Entries.size())
            continue;
        Entry& entry = Entries[static_cast<size_t>(index)];
        const bool body = LayerMap[s].BodyLayer;
        const bool colorDiffers = entry.CurrentSkinColor != (body ? bodyColor : headColor);
        // Reloading is limited to costumes built for another type, or with colour variants and the
        // wrong colour. Both marks are updated below, so an entry drawing several slots is handled
        // once.
        if (!(entry.HasSkinAlt && colorDiffers) && entry.BuiltForPlayerType == m_owner.GetPlayerType())
            continue;
        const int32_t color = body && entry.CurrentSkinColor != bodyColor ? bodyColor : headColor;
        // Hair keeps the sheet that Add chose from the seed, which RebuildSheets would replace.
        if (!(entry.Item != nullptr && entry.Item->IsNull() && entry.Item->ID == NullItemHair))
            RebuildSheets(entry, color);
        entry.CurrentSkinColor = color;
        entry.BuiltForPlayerType = m_owner.GetPlayerType();
    }
    m_owner.ApplySkinColors(headColor, bodyColor);
    // Each costume in use is put on frame 0 of its part's downward animation, so wearing or
    // removing one item resets the pose of the others too.
    for (int32_t s = 0; s < kLayerSlots; ++s)
    {
        const int32_t index = LayerMap[s].CostumeIndex;
        if (index >= 0 && static_cast<size_t>(index) < Entries.size())
            Entries[static_cast<size_t>(index)].Sprite.SetFrame(LayerMap[s].BodyLayer ? "WalkDown" : "HeadDown", 0.0f);
    }
}

void PlayerCostumes::RebuildSheets(Entry& entry, int32_t color)
{
    // The costume's own sheet already shows its SkinColor, so a variant is sought for other
    // colours alone; -1 asks GetSpritePath for none.
    const bool alt = entry.HasSkinAlt && color != entry.SkinColor;
    bool anyFound = false;
    for (uint32_t i = 0; i < entry.Sprite.GetLayerCount(); ++i)
    {
        AnmLayerState* layer = entry.Sprite.GetLayer(static_cast<int32_t>(i));
        if (layer == nullptr)
            continue;
        bool skinFound = false;
        bool playerFound = false;
        const std::string sheet =
            GetSpritePath(layer->GetFileSpritesheetPath(), alt ? color : -1, &skinFound, &playerFound);
        anyFound = anyFound || skinFound;
        entry.Sprite.ReplaceSpritesheet(static_cast<int32_t>(i), sheet);
    }
    if (alt && !anyFound)
        Log(LOG_INFO, "Costume %s supports skin color alts but no alt spritesheet could be found! (skin color %d)\n",
            entry.Sprite.Filename.c_str(), color);
    TrackState state{std::string(entry.Sprite.MainAnimation.GetName()), entry.Sprite.GetFrame(),
                     entry.Sprite.MainAnimation.Playing};
    entry.Sprite.LoadGraphics();
    if (state.Name.empty())
        return;
    entry.Sprite.SetFrame(state.Name, static_cast<float>(state.Frame));
    if (state.Playing)
        entry.Sprite.Play(state.Name, false);
    else
        entry.Sprite.Stop();
}

// Tries two changes in turn, first the folder for the player type and then the skin suffix on
// whatever that gave, and keeps the earlier path where no file exists. The flags are set to true
// on success and otherwise not written, so callers must clear them first.
std::string PlayerCostumes::GetSpritePath(const std::string& path, int32_t skinColor, bool* skinFound,
                                          bool* playerFound) const
{
    std::string result = path;
    const std::string& suffix = PlayerConfig::GetPlayer(m_owner.GetPlayerType()).CostumeSuffix;
    if (!suffix.empty())
    {
        size_t folder = std::string::npos;
        for (const char* marker : {"costumes/", "costumes\\"})
            if (const size_t at = path.rfind(marker); at != std::string::npos && (folder == std::string::npos || at > folder))
                folder = at;
        if (folder != std::string::npos)
        {
            // Measured without the slash, which stays with the rest: with suffix x,
            // gfx/costumes/hat.png becomes gfx/costumes_x/hat.png. The last marker in the path is
            // the one used.
            const size_t separator = folder + std::char_traits<char>::length("costumes");
            const std::string candidate = path.substr(0, separator) + "_" + suffix + path.substr(separator);
            if (std::string found = FindSheet(candidate); !found.empty())
            {
                result = std::move(found);
                if (playerFound != nullptr)
                    *playerFound = true;
            }
        }
    }
    if (skinColor == -1)
        return result;
    const size_t dot = result.rfind('.');
    if (dot == std::string::npos)
        return result;
    // The suffix goes before the extension: hat.png with colour 1 becomes hat_black.png.
    std::string found = FindSheet(result.substr(0, dot) + SkinSuffix(skinColor) + result.substr(dot));
    if (found.empty())
        return result;
    if (skinFound != nullptr)
        *skinFound = true;
    return found;
}

// Returns whether the item draws a slot of that part, not whether the animation exists. A frame of
// -1 plays from the start; another value holds that frame. Costumes with an overlay get the
// matching _Overlay animation as well.
bool PlayerCostumes::PlayOnSlots(const ItemConfig::Item* item, bool bodyPart, const std::string& animation,
                                 int32_t frame)
{
    bool played = false;
    for (const Layer& slot : LayerMap)
    {
        if (slot.BodyLayer != bodyPart || slot.CostumeIndex < 0 || static_cast<size_t>(slot.CostumeIndex) >= Entries.size())
            continue;
        Entry& entry = Entries[static_cast<size_t>(slot.CostumeIndex)];
        if (entry.Item != item)
            continue;
        played = true;
        entry.Played = true;
        if (frame == -1)
            entry.Sprite.Play(animation, true);
        else
        {
            entry.Sprite.SetFrame(animation, static_cast<float>(frame));
            entry.Sprite.Stop();
        }
        if (!entry.HasOverlay)
            continue;
        const std::string overlay = animation + "_Overlay";
        if (frame == -1)
            entry.Sprite.PlayOverlay(overlay, true);
        else
            entry.Sprite.SetOverlayFrame(overlay, static_cast<float>(frame));
    }
    return played;
}

void PlayerCostumes::PlayAnimation(int32_t id, bool bodyPart, const std::string& animation, int32_t frame,
                                   bool askFallback)
{
    const ItemConfig* items = m_owner.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    // Without a config the item is null, which no entry made by Add holds, so the fallback timer
    // starts.
    if (!PlayOnSlots(item, bodyPart, animation, frame) && askFallback)
        AnimTimer = 3;
}

bool PlayerCostumes::PlayHeadAnimation(const std::string& animation, int32_t frame, bool askFallback)
{
    const ItemConfig* items = m_owner.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetNullItem(NullItemHeadCostume) : nullptr;
    const bool played = item != nullptr && PlayOnSlots(item, false, animation, frame);
    if (!played && askFallback)
        AnimTimer = 3;
    return played;
}

Vector2 PlayerCostumes::GetNullPos(const std::string& nullName, bool headScale, const Vector2& direction)
{
    const bool baby = m_owner.Variant == PlayerCoopBaby;
    ANM2& own = m_owner.GetSprite();
    const AnmFrame* found = nullptr;
    if (direction.X != 0.0f || direction.Y != 0.0f)
    {
        // Ties go to the vertical: (3, 3) looks up HeadDown, (-5, 2) HeadLeft.
        const bool horizontal = std::fabs(direction.X) > std::fabs(direction.Y);
        const char* head = horizontal ? (direction.X < 0.0f ? "HeadLeft" : "HeadRight")
                                      : (direction.Y < 0.0f ? "HeadUp" : "HeadDown");
        found = own.GetNullFrame(head, nullName, 0);
        if (found == nullptr)
            found = own.GetNullFrame(std::string(head) + "_Overlay", nullName, 0);
        // Costumes override the body sprite, and the highest slot with a hit wins, as the loop
        // runs to the end. Add gives co-op babies no costumes, so they skip it.
        for (int32_t s = 0; s < kLayerSlots && !baby; ++s)
            if (const int32_t index = LayerMap[s].CostumeIndex; index >= 0 && static_cast<size_t>(index) < Entries.size())
                if (const AnmFrame* hit = Entries[static_cast<size_t>(index)].Sprite.GetNullFrame(head, nullName, 0))
                    found = hit;
    }
    else
    {
        found = own.GetCurrentNullFrame(nullName);
        // The head plays on the overlay track over the walk.
        if (found == nullptr && own.OverlayAnimation.Data != nullptr)
            found = own.OverlayAnimation.GetNullFrame(nullName);
        for (int32_t s = 0; s < kLayerSlots && !baby; ++s)
            if (const int32_t index = LayerMap[s].CostumeIndex; index >= 0 && static_cast<size_t>(index) < Entries.size())
                if (const AnmFrame* hit = Entries[static_cast<size_t>(index)].Sprite.GetCurrentNullFrame(nullName))
                    found = hit;
    }
    if (found == nullptr)
        return Vector2();
    const Vector2 scale = m_owner.GetPlayerSpriteScale();
    Vector2 position(found->XPosition * scale.X, found->YPosition * scale.Y);
    if (!headScale || baby)
        return position;
    const AnmLayerState* headLayer = own.GetLayer(kHeadScaleLayer);
    if (headLayer == nullptr)
        return position;
    // The head scales about a point 5 units above the origin. At sprite scale 1 and head scale
    // 1.2, a point at y -25 lies 20 above the pivot, moves to 24 above it and ends at -29.
    const Vector2 pivot(0.0f, kHeadPivotHeight * scale.Y);
    const Vector2 offset = position - pivot;
    return pivot + Vector2(offset.X * headLayer->Scale.X, offset.Y * headLayer->Scale.Y);
}
