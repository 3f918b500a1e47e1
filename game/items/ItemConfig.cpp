/*
 * Builds the tables of collectibles, trinkets, cards, pill effects and null items from XML, and
 * answers lookups on them. A record from the game's files sits at its own id, while a mod's record
 * is appended and the id maps translate the id the mod wrote. The Load functions open a path and
 * the Read functions parse a text in memory; both continue in the same Apply functions. Items must
 * be read before costumes, which attach to stored items, and the game's items before pocket items,
 * because reading them empties the card and pill tables.
 */
#include "items/ItemConfig.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/ContentXmlDocument.h"
#include "System/Log.h"

namespace {


struct CacheName
{
    const char* word;
    uint32_t bit;
};

// Each word has its own bit, so "damage luck" becomes 0x1 | 0x400 = 0x401.
constexpr CacheName kCacheNames[] = {
    {"damage", 0x1},   {"firedelay", 0x2}, {"shotspeed", 0x4}, {"range", 0x8},
    {"speed", 0x10},   {"tearflag", 0x20}, {"tearcolor", 0x40}, {"flying", 0x80},
    {"weapon", 0x100}, {"familiars", 0x200}, {"luck", 0x400},
};

constexpr uint32_t kFamiliarCache = 0x200;

// Active items whose costume shows on pickup, and passive ones whose costume never does.
constexpr int32_t kActivesWithPickupCostume[] = {40, 86, 130, 181};
constexpr int32_t kPassivesWithoutPickupCostume[] = {122, 311, 313};

uint32_t CacheWordBit(const char* word, size_t length)
{
    // The word is not terminated at its length, so both length and text are compared. Without the
    // length test "tear" would match the beginning of "tearflag".
    for (const CacheName& name : kCacheNames)
        if (std::strlen(name.word) == length && std::strncmp(name.word, word, length) == 0)
            return name.bit;
    return 0;
}

// "all", or words split at single spaces; an unknown word adds nothing.
uint32_t ParseCacheFlags(const char* text)
{
    // Only the whole text counts as "all"; inside a list it is an unknown word.
    if (std::strcmp(text, "all") == 0)
        return 0xFFFFFFFFu;
    uint32_t flags = 0;
    const char* word = text;
    while (true)
    {
        // Two spaces in a row, or one at the end, give an empty word, which is logged and adds no
        // bit.
        const char* end = std::strchr(word, ' ');
        const size_t length = end != nullptr ? static_cast<size_t>(end - word) : std::strlen(word);
        const uint32_t bit = CacheWordBit(word, length);
        if (bit == 0)
            Log(LOG_ASSERT, "invalid cacheflag entry: %s\n", std::string(word, length).c_str());
        flags |= bit;
        if (end == nullptr)
            return flags;
        word = end + 1;
    }
}

// The match is exact and case-sensitive. The -1 for any other element makes ApplyItems log and
// drop it.
int32_t ItemTypeOfElement(const char* name)
{
    if (std::strcmp(name, "passive") == 0)
        return ItemConfig::ITEM_PASSIVE;
    if (std::strcmp(name, "trinket") == 0)
        return ItemConfig::ITEM_TRINKET;
    if (std::strcmp(name, "active") == 0)
        return ItemConfig::ITEM_ACTIVE;
    if (std::strcmp(name, "familiar") == 0)
        return ItemConfig::ITEM_FAMILIAR;
    return -1;
}

// These three types share the collectible table; trinkets have their own.
bool IsCollectibleTypeText(const std::string& type)
{
    return type == "passive" || type == "active" || type == "familiar";
}

void ReadItemAttributes(XmlNode node, const std::string& gfxRoot, ItemConfig::Item& item)
{
    // Each number and flag falls back to the value already in the item, so whatever the caller set
    // beforehand survives a missing attribute.
    item.ID = node.Int("id", item.ID);
    item.Name = node.String("name");
    item.Description = node.String("description");
    // Type must be set before this call because it picks the folder. Nothing is inserted after the
    // root, so gfxroot has to bring its own trailing slash.
    if (const char* gfx = node.Attribute("gfx"))
        item.GfxFileName = gfxRoot + (item.Type == ItemConfig::ITEM_TRINKET ? "trinkets/" : "collectibles/") + gfx;
    item.AchievementID = node.Int("achievement", item.AchievementID);
    if (const char* cache = node.Attribute("cache"))
        item.CacheFlags |= ParseCacheFlags(cache);
    item.AddMaxHearts = node.Int("maxhearts", item.AddMaxHearts);
    item.AddHearts = node.Int("hearts", item.AddHearts);
    item.AddSoulHearts = node.Int("soulhearts", item.AddSoulHearts);
    item.AddBlackHearts = node.Int("blackhearts", item.AddBlackHearts);
    item.AddBombs = node.Int("bombs", item.AddBombs);
    item.AddKeys = node.Int("keys", item.AddKeys);
    item.AddCoins = node.Int("coins", item.AddCoins);
    item.MaxCharges = node.Int("maxcharges", item.MaxCharges);
    item.MaxCooldown = node.Int("cooldown", item.MaxCooldown);
    item.Special = node.Bool("special", item.Special);
    item.DevilPrice = node.Int("devilprice", item.DevilPrice);
    item.Discharged = node.Bool("discharged", item.Discharged);
}

void ReadCostumeAttributes(XmlNode node, const std::string& anm2Root, ItemConfig::Costume& costume)
{
    costume.ID = node.Int("id", costume.ID);
    // The path is joined to the root as it stands, so anm2root needs its trailing slash too.
    if (const char* path = node.Attribute("anm2path"))
        costume.Anm2Path = anm2Root + path;
    costume.Priority = node.Int("priority", costume.Priority);
    costume.HasOverlay = node.Bool("hasOverlay", costume.HasOverlay);
    costume.IsFlying = node.Bool("isFlying", costume.IsFlying);
    costume.HasSkinAlt = node.Bool("hasSkinAlt", costume.HasSkinAlt);
    costume.SkinColor = node.Int("skinColor", costume.SkinColor);
    costume.OverwriteColor = node.Bool("overwriteColor", costume.OverwriteColor);
}

// Stores record at its own id in the game's files, or appends it for a mod (recording the
// id the mod wrote). The game's ids must lie inside the table.
template <typename T>
bool StoreRecord(ItemConfig::Table<T>& table, std::unique_ptr<T> record, std::map<int32_t, int32_t>* modMap,
                 const char* kind, const char* path)
{
    if (modMap != nullptr)
    {
        // The size before the append is the new index: in a table of 500 slots, a mod's id 3 is
        // stored at 500 and the map gets 3 -> 500. If the mod repeats an id, both records stay and
        // the map points to the later one.
        const int32_t assigned = static_cast<int32_t>(table.size());
        (*modMap)[record->ID] = assigned;
        record->ID = assigned;
        table.push_back(std::move(record));
        return true;
    }
    // The table is not grown for the game's ids; a record outside it is logged and destroyed on
    // return.
    if (record->ID < 0 || static_cast<size_t>(record->ID) >= table.size())
    {
        Log(LOG_ASSERT, "[err] %s: %s id %d out of range\n", path, kind, record->ID);
        return false;
    }
    const size_t slot = static_cast<size_t>(record->ID);
    // A repeated id replaces the earlier record and frees it, so pointers to that one become
    // invalid.
    table[slot] = std::move(record);
    return true;
}

// The id a costume names in its table, through the mod's map for a mod file; -1 when unknown.
int32_t ResolveCostumeTarget(int32_t id, const std::map<int32_t, int32_t>* modMap)
{
    // The id is passed through unchecked, so AttachCostume tests the range itself.
    if (modMap == nullptr)
        return id;
    const auto found = modMap->find(id);
    return found != modMap->end() ? found->second : -1;
}

std::unique_ptr<ItemConfig::Card> ReadCard(XmlNode node)
{
    auto card = std::make_unique<ItemConfig::Card>();
    // A card without an id becomes card 0, and one without "wavemode" is allowed there.
    card->ID = node.Int("id", 0);
    card->AchievementID = node.Int("achievement", -1);
    card->Name = node.String("name");
    card->Description = node.String("description");
    card->HudAnim = node.String("hud");
    card->WaveModeAllowed = node.Bool("wavemode", true);
    return card;
}

// A "description" or "hud" on a pill effect is read and dropped.
std::unique_ptr<ItemConfig::PillEffect> ReadPillEffect(XmlNode node)
{
    auto effect = std::make_unique<ItemConfig::PillEffect>();
    effect->ID = node.Int("id", 0);
    effect->AchievementID = node.Int("achievement", -1);
    effect->Name = node.String("name");
    effect->WaveModeAllowed = node.Bool("wavemode", true);
    return effect;
}

} // namespace

ItemConfig::ItemConfig()
{
    Reset();
}

void ItemConfig::Reset()
{
    m_collectibles.clear();
    // Clearing first also removes the slots appended for mods, which resizing alone would leave
    // filled up to the fixed size.
    m_collectibles.resize(kCollectibleSlots);
    m_trinkets.clear();
    m_trinkets.resize(kTrinketSlots);
    m_cards.clear();
    m_cards.resize(kCardSlots);
    m_pillEffects.clear();
    m_pillEffects.resize(kPillEffectSlots);
    m_nullItems.clear();
    m_nullItems.resize(kNullItemSlots);
    // The null items are created here because a costume of type "none" in the game's file names an
    // existing one; the other tables start with empty slots.
    for (size_t id = 0; id < kNullItemSlots; ++id)
    {
        m_nullItems[id] = std::make_unique<Item>();
        m_nullItems[id]->ID = static_cast<int32_t>(id);
    }
    m_collectibleNames.clear();
    m_costumes.clear();
}

void ItemConfig::Clear()
{
    // Frees the records but keeps the table sizes. The null items go as well, and the numbered
    // ones come back only through Reset.
    for (auto* table : {&m_collectibles, &m_trinkets, &m_nullItems})
        for (auto& slot : *table)
            slot.reset();
    for (auto& slot : m_cards)
        slot.reset();
    for (auto& slot : m_pillEffects)
        slot.reset();
}

bool ItemConfig::LoadItems(const char* path, ModIdMaps* modMaps)
{
    ContentXmlDocument document;
    // A file that does not open leaves the tables untouched, since the clearing happens in
    // ApplyItems. True means that the file was opened, not that each item was stored.
    if (!document.Open(path))
        return false;
    ApplyItems(document, path, modMaps);
    return true;
}

bool ItemConfig::LoadCostumes(const char* path, ModIdMaps* modMaps)
{
    ContentXmlDocument document;
    if (!document.Open(path))
    {
        Log(LOG_WARN, "[warn] could not open %s.\n", path);
        return false;
    }
    ApplyCostumes(document, modMaps);
    return true;
}

bool ItemConfig::LoadPocketItems(const char* path, bool fromMod)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    ApplyPocketItems(document, path, fromMod);
    return true;
}

void ItemConfig::ReadItems(const char* path, const char* text, size_t length, ModIdMaps* modMaps)
{
    ContentXmlDocument document;
    // Unlike a file that fails to open, a text without an "items" root still reaches ApplyItems
    // and empties the tables when modMaps is null.
    document.Parse(path, text, length);
    ApplyItems(document, path, modMaps);
}

void ItemConfig::ReadCostumes(const char* path, const char* text, size_t length, ModIdMaps* modMaps)
{
    ContentXmlDocument document;
    document.Parse(path, text, length);
    ApplyCostumes(document, modMaps);
}

void ItemConfig::ReadPocketItems(const char* path, const char* text, size_t length, bool fromMod)
{
    ContentXmlDocument document;
    document.Parse(path, text, length);
    ApplyPocketItems(document, path, fromMod);
}

void ItemConfig::ApplyItems(const ContentXmlDocument& document, const char* path, ModIdMaps* modMaps)
{
    // Null maps mean the game's own file, which starts over; a mod adds to what is there.
    if (modMaps == nullptr)
        ClearReadItems();
    XmlNode root = document.Root("items");
    if (!root)
        return;
    const char* version = root.Attribute("version");
    // A wrong or missing version is logged, and reading goes on.
    if (version == nullptr || std::strcmp(version, "1") != 0)
        Log(LOG_ASSERT, "Invalid version %s for %s\n", version != nullptr ? version : "", path);
    const std::string gfxRoot = root.String("gfxroot");
    for (XmlNode node = root.FirstChild(nullptr); node;
         node = node.Next(nullptr))
    {
        auto item = std::make_unique<Item>();
        // Set before the attributes are read, so an item without "achievement" keeps -1.
        item->AchievementID = -1;
        const std::string tag(node.Name());
        const int32_t type = ItemTypeOfElement(tag.c_str());
        item->Type = type < 0 ? ITEM_NULL : type;
        if (type == ITEM_FAMILIAR)
            item->CacheFlags |= kFamiliarCache;
        ReadItemAttributes(node, gfxRoot, *item);
        // An id of -1 marks an item without a costume until AttachCostume writes the item's own
        // id. ShouldAddCostumeOnPickup depends on this.
        item->Costume.ID = -1;
        if (type < 0)
        {
            Log(LOG_ASSERT, "ItemConfig: unknown item type: %s\n", tag.c_str());
            continue;
        }
        StoreItem(std::move(item), modMaps, path);
    }
}

void ItemConfig::StoreItem(std::unique_ptr<Item> item, ModIdMaps* modMaps, const char* path)
{
    if (item->IsTrinket())
    {
        StoreRecord(m_trinkets, std::move(item), modMaps != nullptr ? &modMaps->Trinkets : nullptr, "trinket", path);
        return;
    }
    // The name is copied and the raw pointer taken before ownership moves to StoreRecord. The
    // pointer is used only on success, when the table holds the same object, and the id is read
    // afterwards because a mod's record is renumbered. When two collectibles share a name, the
    // later one is found.
    const std::string name = item->Name;
    const Item* stored = item.get();
    if (StoreRecord(m_collectibles, std::move(item), modMaps != nullptr ? &modMaps->Collectibles : nullptr,
                    "collectible", path))
        m_collectibleNames[name] = stored->ID;
}

void ItemConfig::ClearReadItems()
{
    for (auto& slot : m_collectibles)
        slot.reset();
    for (auto& slot : m_trinkets)
        slot.reset();
    // Cards and pill effects go too, so pocket items have to be read again after the game's items.
    for (auto& slot : m_cards)
        slot.reset();
    for (auto& slot : m_pillEffects)
        slot.reset();
    m_collectibleNames.clear();
}

void ItemConfig::ApplyCostumes(const ContentXmlDocument& document, ModIdMaps* modMaps)
{
    XmlNode root = document.Root("costumes");
    if (!root)
        return;
    const std::string anm2Root = root.String("anm2root");
    for (XmlNode node = root.FirstChild(nullptr); node;
         node = node.Next(nullptr))
    {
        Costume costume;
        ReadCostumeAttributes(node, anm2Root, costume);
        const std::string type = node.String("type");
        // Stays null for an unknown type, and such a costume is dropped without a message.
        const Item* wearer = nullptr;
        if (IsCollectibleTypeText(type))
        {
            const auto* map = modMaps != nullptr ? &modMaps->Collectibles : nullptr;
            AttachCostume(m_collectibles, costume, map, "Costume ID out of bounds.\n");
            // Looked up after attaching, because the list below takes the costume as the item
            // holds it, with its final id.
            wearer = SlotOf(m_collectibles, ResolveCostumeTarget(costume.ID, map));
        }
        else if (type == "trinket")
        {
            const auto* map = modMaps != nullptr ? &modMaps->Trinkets : nullptr;
            AttachCostume(m_trinkets, costume, map, "Trinket ID out of bounds.\n");
            wearer = SlotOf(m_trinkets, ResolveCostumeTarget(costume.ID, map));
        }
        else if (type == "none")
        {
            AttachNullItemCostume(costume, modMaps != nullptr);
            // A mod's costume has just been attached to the null item at the end of the table.
            wearer = modMaps != nullptr ? m_nullItems.back().get() : SlotOf(m_nullItems, costume.ID);
        }
        // Every costume an item took, in reading order, for the lookups by animation path.
        if (wearer != nullptr)
            m_costumes.push_back(wearer->Costume);
    }
}

void ItemConfig::AttachCostume(Table<Item>& table, const Costume& costume, const std::map<int32_t, int32_t>* modMap,
                               const char* outOfBounds)
{
    // The id goes through the map first, so a mod's costume can only reach items recorded in that
    // map.
    const int32_t id = ResolveCostumeTarget(costume.ID, modMap);
    Item* item = id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)].get() : nullptr;
    if (item == nullptr)
    {
        Log(LOG_ASSERT, "%s", outOfBounds);
        return;
    }
    // A later costume for the same item replaces this one, although m_costumes keeps an entry for
    // both.
    item->Costume = costume;
    // The id the file wrote gives way to the item's own: a mod's 3 that was mapped to 500 becomes
    // 500.
    item->Costume.ID = item->ID;
}

void ItemConfig::AttachNullItemCostume(const Costume& costume, bool fromMod)
{
    // A mod's costume gets a fresh null item whatever id it wrote, so it cannot replace an
    // existing one. A costume from the game's file must name a filled slot.
    if (fromMod)
    {
        auto item = std::make_unique<Item>();
        item->ID = static_cast<int32_t>(m_nullItems.size());
        m_nullItems.push_back(std::move(item));
    }
    const int32_t id = fromMod ? static_cast<int32_t>(m_nullItems.size()) - 1 : costume.ID;
    Item* item = id >= 0 && static_cast<size_t>(id) < m_nullItems.size() ? m_nullItems[static_cast<size_t>(id)].get()
                                                                          : nullptr;
    if (item == nullptr)
    {
        Log(LOG_ASSERT, "Costume ID out of bounds.\n");
        return;
    }
    item->Costume = costume;
    item->Costume.ID = item->ID;
}

void ItemConfig::ApplyPocketItems(const ContentXmlDocument& document, const char* path, bool fromMod)
{
    XmlNode root = document.Root("pocketitems");
    if (!root)
        return;
    for (XmlNode node = root.FirstChild(nullptr); node;
         node = node.Next(nullptr))
    {
        const std::string tag(node.Name());
        // Runes are stored as cards and share their table and ids.
        if (tag == "card" || tag == "rune")
            StoreCard(ReadCard(node), path, fromMod);
        else if (tag == "pilleffect")
            StorePillEffect(ReadPillEffect(node), path, fromMod);
        else
            Log(LOG_WARN, "[warn] %s: Unknown item tag %s\n", path, tag.c_str());
    }
}

void ItemConfig::StoreCard(std::unique_ptr<Card> card, const char* path, bool fromMod)
{
    // Checked here because StoreRecord tests the range only for the game's records and would
    // append a mod's card with a negative id.
    if (card->ID < 0)
    {
        Log(LOG_WARN, "[warn] %s: Card ID %d out of range!\n", path, card->ID);
        return;
    }
    // Must come before the store, which takes the card away and may renumber it. The game's cards
    // are classed by id; a mod's card gets type 2.
    card->CardType = fromMod ? 2 : CardTypeForId(card->ID);
    // A throwaway map: passing it makes StoreRecord append, and the ids the mod wrote are not kept
    // for cards.
    std::map<int32_t, int32_t> appended;
    StoreRecord(m_cards, std::move(card), fromMod ? &appended : nullptr, "card", path);
}

void ItemConfig::StorePillEffect(std::unique_ptr<PillEffect> effect, const char* path, bool fromMod)
{
    if (effect->ID < 0)
    {
        Log(LOG_WARN, "[warn] %s: Pill Effect ID %d out of range!\n", path, effect->ID);
        return;
    }
    // As with cards, the map only selects appending and is dropped afterwards.
    std::map<int32_t, int32_t> appended;
    StoreRecord(m_pillEffects, std::move(effect), fromMod ? &appended : nullptr, "pill effect", path);
}

int32_t ItemConfig::FindCollectibleByName(const std::string& name) const
{
    // The match is exact, and -1 means that no collectible has the name. Trinkets are not in this
    // index.
    const auto found = m_collectibleNames.find(name);
    return found != m_collectibleNames.end() ? found->second : -1;
}

bool ItemConfig::ShouldAddCostumeOnPickup(const Item& item)
{
    // The ids agree only once a costume has been attached, since the costume's id starts at -1.
    if (item.Costume.ID != item.ID)
        return false;
    // A generic lambda, because the two id arrays differ in length and so in type.
    const auto contains = [&item](const auto& ids) {
        return std::find(std::begin(ids), std::end(ids), item.ID) != std::end(ids);
    };
    // Active items show their costume only when listed and passive ones unless listed; other
    // types, such as familiars, show it whenever they have one.
    if (item.Type == ITEM_ACTIVE)
        return contains(kActivesWithPickupCostume);
    if (item.Type == ITEM_PASSIVE)
        return !contains(kPassivesWithoutPickupCostume);
    return true;
}

int16_t ItemConfig::CardTypeForId(int32_t id)
{
    struct IdClass
    {
        int32_t first, last;
        int16_t type;
    };
    static constexpr IdClass kClasses[] = {
        {0, 22, 1}, {23, 31, 2}, {32, 35, 3}, {36, 40, 4}, {41, 41, 7},  {42, 42, 8}, {43, 43, 10},
        {45, 45, 9}, {47, 47, 12}, {49, 49, 6}, {50, 50, 5}, {51, 51, 11}, {52, 54, 8},
    };
    // Both ends of a range belong to it, so id 33 falls in 32 to 35 and gives 3. The ranges do not
    // overlap, so their order does not matter.
    for (const IdClass& entry : kClasses)
        if (id >= entry.first && id <= entry.last)
            return entry.type;
    // Ids in the gaps, 44, 46 and 48, and those above 54 get type 2.
    return 2;
}
