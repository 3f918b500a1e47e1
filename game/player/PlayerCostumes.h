#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "items/ItemConfig.h"

class PlayerView;

// The costumes a player wears over its body sprite: which item draws each layer slot, their
// sheets for the player's type and skin colour, and their animations beside the body's.
class PlayerCostumes
{
public:
    // The layer slots of the body sprite a costume may draw.
    static constexpr int32_t kLayerSlots = 13;
    // Entries worn at once; a costume with head and body layers takes two.
    static constexpr int32_t kCapacity = 64;

    // Which costume, and which of its layers, draws one slot of the body sprite.
    struct Layer
    {
        int32_t CostumeIndex = -1;
        int32_t LayerIndex = -1;
        int32_t Priority = -1;
        bool BodyLayer = false;
    };
    // One costume worn; a costume with head and body layers is two entries, one per part.
    struct Entry
    {
        ANM2 Sprite;
        const ItemConfig::Item* Item = nullptr;
        int32_t Priority = 0;
        bool IsFlying = false;
        bool HasOverlay = false;
        bool HasSkinAlt = false;
        int32_t SkinColor = -1;
        bool OverwriteColor = false;
        // An animation was played on it since the last collectible was added.
        bool Played = false;
        int32_t CurrentSkinColor = -1;
        // Taken off when the held-item state is reset.
        bool ItemStateOnly = false;
        int32_t BuiltForPlayerType = -1;
    };

    explicit PlayerCostumes(PlayerView& owner);

    // Wearing and taking off (PlayerCostumes.cpp).
    void Add(const ItemConfig::Item* item, bool itemStateOnly);
    void AddNull(int32_t id);
    void AddPlayerForm(int32_t form);
    void Remove(const ItemConfig::Item* item);
    void Clear();
    void TryRemoveCollectible(int32_t id, bool keepIfHeld);
    void TryRemoveTrinket(int32_t id);
    void TryRemoveNull(int32_t id);
    void RemoveSkin();
    void ReplaceSprite(const ItemConfig::Item* item, const std::string& sheet);

    // The slots' owners, the sheets and the animations asked for (PlayerCostumes_Layers.cpp).
    void RebuildLayers();
    std::string GetSpritePath(const std::string& path, int32_t skinColor, bool* skinFound, bool* playerFound) const;
    void PlayAnimation(int32_t id, bool bodyPart, const std::string& animation, int32_t frame, bool askFallback);
    bool PlayHeadAnimation(const std::string& animation, int32_t frame, bool askFallback);
    ZIRK::Math::Vector2 GetNullPos(const std::string& nullName, bool headScale, const ZIRK::Math::Vector2& direction);

    // The looks that follow the body each frame (PlayerCostumes_Look.cpp).
    // The costume entry that draws the slot; null while the body's own layer draws it.
    Entry* SlotEntry(int32_t slot);
    // The costumes take the body's colour and scales, and advance one tick.
    void UpdateLooks(bool advance);
    // The body-slot costumes follow the body's walk.
    void StandStill();
    void FollowWalk(std::string_view walk, bool holding);
    void SetWalkSpeed(float playbackSpeed);
    // The head costumes no item animation holds turn with the head.
    void ShowHeads(const std::string& headAnimation, int32_t headFrame, bool shootingFrame);
    // The walking animations a few temporary effects play on their costumes.
    void PlayEffectWalks(int32_t movementDirection);

    // The animations the weapons start and wait for (PlayerCostumes_Animations.cpp).
    void StopAnimations();
    void StopCollectibleAnimation(int32_t id);
    bool IsAnimationFinished(const std::string& name) const;
    bool IsCollectibleAnimationFinished(int32_t id, const std::string& name) const;

    std::vector<Entry> Entries;
    Layer LayerMap[kLayerSlots];
    // Frames the head costume pulses after an asked-for animation found no costume to play on.
    int32_t AnimTimer = 0;

private:
    int32_t LayerCount(Entry& entry, bool body);
    void RemoveEntries(const ItemConfig::Item* item);
    void RebuildSheets(Entry& entry, int32_t color);
    // Plays the animation on the slots of one part that the item's costume draws.
    bool PlayOnSlots(const ItemConfig::Item* item, bool bodyPart, const std::string& animation, int32_t frame);
    // Whether no lower slot is drawn by the same entry, so each entry is visited once.
    bool IsFirstSlot(int32_t slot) const;
    template <typename Test>
    bool AnyPlayed(Test test) const;
    static bool PlayedAndFinished(const Entry& entry, const std::string& name);

    PlayerView& m_owner;
};
