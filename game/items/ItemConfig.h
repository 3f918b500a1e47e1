#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The read-only catalogue of collectibles, trinkets, null items, cards and pill effects,
// filled from "items.xml", "costumes2.xml" and "pocketitems.xml" (the game's own, then each
// mod's). Records stay at one address between loads: runs keep pointers to them.
class ContentXmlDocument;

class ItemConfig
{
public:
    enum ItemType : int32_t
    {
        ITEM_NULL = 0,
        ITEM_PASSIVE = 1,
        ITEM_TRINKET = 2,
        ITEM_ACTIVE = 3,
        ITEM_FAMILIAR = 4,
    };

    struct Costume
    {
        int32_t ID = 0;
        std::string Anm2Path;
        int32_t Priority = 0;
        bool HasOverlay = false;
        bool IsFlying = false;
        bool HasSkinAlt = false;
        int32_t SkinColor = -1;
        bool OverwriteColor = false;
    };

    struct Item
    {
        int32_t Type = ITEM_NULL;
        int32_t ID = 0;
        std::string Name;
        std::string Description;
        std::string GfxFileName;
        int32_t AchievementID = 0;
        uint32_t CacheFlags = 0;
        int32_t AddMaxHearts = 0;
        int32_t AddHearts = 0;
        int32_t AddSoulHearts = 0;
        int32_t AddBlackHearts = 0;
        int32_t AddBombs = 0;
        int32_t AddKeys = 0;
        int32_t AddCoins = 0;
        int32_t MaxCharges = 0;
        int32_t MaxCooldown = 0;
        bool Special = false;
        int32_t DevilPrice = 1;
        ItemConfig::Costume Costume;
        bool Discharged = false;

        bool IsCollectible() const { return Type == ITEM_PASSIVE || Type == ITEM_ACTIVE || Type == ITEM_FAMILIAR; }
        bool IsTrinket() const { return Type == ITEM_TRINKET; }
        bool IsNull() const { return Type == ITEM_NULL; }
    };

    struct Card
    {
        int32_t ID = 0;
        int32_t AchievementID = -1;
        std::string Name;
        std::string Description;
        std::string HudAnim;
        bool WaveModeAllowed = true;
        int16_t CardType = 1;
    };

    struct PillEffect
    {
        int32_t ID = 0;
        int32_t AchievementID = -1;
        std::string Name;
        bool WaveModeAllowed = true;
    };

    // A mod's translation of the ids written in its files to the ids assigned on load.
    struct ModIdMaps
    {
        std::map<int32_t, int32_t> Collectibles;
        std::map<int32_t, int32_t> Trinkets;
    };

    template <typename T>
    using Table = std::vector<std::unique_ptr<T>>;

    static constexpr size_t kCollectibleSlots = 553;
    static constexpr size_t kTrinketSlots = 129;
    static constexpr size_t kNullItemSlots = 45;
    static constexpr size_t kCardSlots = 55;
    static constexpr size_t kPillEffectSlots = 47;

    ItemConfig();

    void Reset();
    void Clear();

    // False only when the file cannot be opened; bad records are logged and skipped.
    bool LoadItems(const char* path, ModIdMaps* modMaps);
    bool LoadCostumes(const char* path, ModIdMaps* modMaps);
    bool LoadPocketItems(const char* path, bool fromMod);

    // The same readers over text already in memory; path only names it in messages.
    void ReadItems(const char* path, const char* text, size_t length, ModIdMaps* modMaps);
    void ReadCostumes(const char* path, const char* text, size_t length, ModIdMaps* modMaps);
    void ReadPocketItems(const char* path, const char* text, size_t length, bool fromMod);

    const Item* GetCollectible(int32_t id) const { return SlotOf(m_collectibles, id); }
    const Item* GetTrinket(int32_t id) const { return SlotOf(m_trinkets, id); }
    const Item* GetNullItem(int32_t id) const { return SlotOf(m_nullItems, id); }
    const Card* GetCard(int32_t id) const { return SlotOf(m_cards, id); }
    const PillEffect* GetPillEffect(int32_t id) const { return SlotOf(m_pillEffects, id); }

    const Table<Item>& GetCollectibles() const { return m_collectibles; }
    const Table<Item>& GetTrinkets() const { return m_trinkets; }
    const Table<Item>& GetNullItems() const { return m_nullItems; }
    const Table<Card>& GetCards() const { return m_cards; }
    const Table<PillEffect>& GetPillEffects() const { return m_pillEffects; }
    const std::vector<Costume>& GetCostumes() const { return m_costumes; }
    // The id of the last collectible read under that name, or -1.
    int32_t FindCollectibleByName(const std::string& name) const;

    static bool ShouldAddCostumeOnPickup(const Item& item);
    // The card class that a card of the game's own file gets from its id.
    static int16_t CardTypeForId(int32_t id);

private:
    template <typename T>
    static const T* SlotOf(const Table<T>& table, int32_t id)
    {
        return id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)].get() : nullptr;
    }

    void ApplyItems(const ContentXmlDocument& document, const char* path, ModIdMaps* modMaps);
    void ApplyCostumes(const ContentXmlDocument& document, ModIdMaps* modMaps);
    void ApplyPocketItems(const ContentXmlDocument& document, const char* path, bool fromMod);
    void ClearReadItems();
    void StoreItem(std::unique_ptr<Item> item, ModIdMaps* modMaps, const char* path);
    static void AttachCostume(Table<Item>& table, const Costume& costume, const std::map<int32_t, int32_t>* modMap,
                              const char* outOfBounds);
    void AttachNullItemCostume(const Costume& costume, bool fromMod);
    void StoreCard(std::unique_ptr<Card> card, const char* path, bool fromMod);
    void StorePillEffect(std::unique_ptr<PillEffect> effect, const char* path, bool fromMod);

    Table<Item> m_collectibles;
    Table<Item> m_trinkets;
    Table<Item> m_nullItems;
    Table<Card> m_cards;
    Table<PillEffect> m_pillEffects;
    std::vector<Costume> m_costumes;
    std::map<std::string, int32_t> m_collectibleNames;
};
