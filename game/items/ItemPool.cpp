/*
 * Draws collectibles by weight from pools read from XML, and saves and restores the state of those
 * draws. Init sizes the removal, blacklist and trinket tables from the catalogue, so the catalogue
 * and the input must be set before it and pool entries added after it has sized them. A draw
 * passes from GetCollectible through DrawCollectible to PickCollectible, which finds an entry
 * without changing it; TakeEntry then lowers that entry's weight. Removal and room blacklist are
 * flags by id, shared by the pools and checked together by IsOffered, so entries stay in their
 * pools and are rejected when a pick lands on them.
 */
#include "items/ItemPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Math/SaturatingAdd.h"
#include "core/ContentXmlDocument.h"
#include "core/LuaCallbacks.h"
#include "core/ids/ItemPoolIds.h"
#include "items/ItemConfig.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "System/Log.h"

namespace {


// The position is the pool's number, which the room table, WavePoolOf and GetRandomPool use as
// plain numbers: "shop" is 1 and "waveShop" 18. Moving a name would send its entries to another
// pool.
constexpr const char* kPoolNames[ItemPool::kPoolCount] = {
    "treasure", "shop",        "boss",       "devil",         "angel",         "secret",     "library",
    "challenge", "goldenChest", "redChest",  "beggar",        "demonBeggar",   "curse",      "keyMaster",
    "bossrush",  "dungeon",     "waveTreasure", "waveBoss", "waveShop",     "waveDevil", "waveAngel",
    "waveCurse", "waveSecret", "waveLibrary", "waveGoldenChest", "bombBum",
};

// Generator shift indices: each use of a seed steps with its own triple so the draws stay apart.
constexpr uint32_t kShiftPool = 3;
constexpr uint32_t kShiftTrinket = 2;
constexpr uint32_t kShiftDraw = 4;
constexpr uint32_t kShiftRandomPool = 22;
constexpr uint32_t kShiftPerPool = 35;
constexpr uint32_t kShiftRoomPool = 7;
constexpr uint32_t kShiftDateList = 2;
constexpr uint32_t kShiftFromList = 17;
// Repicks after a locked entry, on top of the retries inside each pick. One draw can thus make 21
// picks of up to 11 walks over a pool, or 31 walks while active items are banned.
constexpr int32_t kLockedRepicks = 20;
constexpr int32_t kRepickBudget = 10;
constexpr int32_t kRepickBudgetNoActives = 30;
// A retry target that would land on the total again is moved off it by this divisor.
constexpr float kRetryDivisor = 3.3731699f;

constexpr int32_t kDateTreasureSetIds[] = {209, 220, 140, 131, 125, 137, 106, 37, 19, 401, 378, 371, 367, 366, 353, 432};
constexpr int32_t kDateTreasureQuartetIds[] = {334, 335, 333, 331};
constexpr int32_t kDateListAIds[] = {37,  125, 106, 19,  190, 140, 220, 65,  42,  137, 250,
                                      131, 209, 52,  256, 344, 223, 353, 371, 432, 366, 367};
constexpr int32_t kDateListBIds[] = {282, 382, 210, 60, 338, 12, 121, 120, 71, 243, 54, 415, 21, 164, 289};
constexpr int32_t kChallengeRemovedIds[] = {68, 118, 329, 52, 168, 114, 395, 394, 55, 87, 229};

// Pool of each room type in normal runs; -1 where the room type gives no item.
constexpr std::array<int32_t, ItemPool::kRoomTypeCount> kNormalPoolForRoomType = {
    -1, -1, 1, -1, 0, 2, -1, 5, -1, -1, 12, 0, 6, -1, 3, 4, 0, 0, 0, 0, 8, 0, 1, -1,
};

// Maps a normal pool to its wave pool. The numbers do not run in parallel: shop 1 becomes 18 and
// boss 2 becomes 17. Pools not listed, and -1 for no item, pass through unchanged.
int32_t WavePoolOf(int32_t pool)
{
    switch (pool)
    {
    case 0: return 16;
    case 1: return 18;
    case 2: return 17;
    case 3: return 19;
    case 4: return 20;
    case 5: return 22;
    case 6: return 23;
    case 12: return 21;
    default: return pool;
    }
}

// Untrusted weights: anything not a finite, non-negative number counts as 0.
float SaneWeight(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// Attributes in document order: a later id or name overrides an earlier one.
ItemPool::PoolItem ReadPoolItem(XmlNode entry, const ItemConfig& config)
{
    ItemPool::PoolItem item;
    for (XmlAttribute attribute = entry.FirstAttribute(); attribute; attribute = attribute.Next())
    {
        const std::string key(attribute.Name());
        const char* value = attribute.Value();
        // Keys match by exact case. Weight sets both fields: InitialWeight keeps the entry's share
        // of the pool, while Weight is what later draws lower.
        if (key == "Id")
            item.ID = static_cast<int32_t>(std::strtol(value, nullptr, 10));
        else if (key == "Weight")
            item.InitialWeight = item.Weight = SaneWeight(std::strtof(value, nullptr));
        else if (key == "DecreaseBy")
            item.DecreaseBy = std::strtof(value, nullptr);
        else if (key == "RemoveOn")
            item.RemoveOn = std::strtof(value, nullptr);
        else if (key == "Name")
        {
            // An unknown name leaves the id as it stood, which is 0 if no Id came before it.
            const int32_t id = config.FindCollectibleByName(value);
            if (id >= 0)
                item.ID = id;
        }
    }
    return item;
}

} // namespace

ItemPool::ItemPool()
{
    m_poolForRoomType = kNormalPoolForRoomType;
    // The wave table is derived from the normal one, so a change there carries over: room type 5
    // has pool 2 and gets 17 here.
    for (int i = 0; i < kRoomTypeCount; ++i)
        m_wavePoolForRoomType[static_cast<size_t>(i)] = WavePoolOf(m_poolForRoomType[static_cast<size_t>(i)]);
    // -1 marks a colour with no effect, the value RestoreState also falls back to.
    m_pillEffects.fill(-1);
}

RNG ItemPool::SeededRng(uint32_t seed, uint32_t shift)
{
    RNG rng;
    rng.SetSeedChecked(seed, shift);
    return rng;
}

int32_t ItemPool::PoolTypeOfName(const char* name)
{
    for (int32_t i = 0; i < kPoolCount; ++i)
        if (std::strcmp(kPoolNames[i], name) == 0)
            return i;
    return -1;
}

const ItemPool::Pool* ItemPool::GetPool(int32_t poolType) const
{
    return poolType >= 0 && poolType < kPoolCount ? &m_pools[static_cast<size_t>(poolType)] : nullptr;
}

// An id outside the table reads as false, so IsOffered accepts it; callers that need a real item
// must check the catalogue too.
bool ItemPool::BitOf(const std::vector<bool>& bits, int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < bits.size() && bits[static_cast<size_t>(id)];
}

const ItemConfig& ItemPool::Config() const
{
    // Draws before a catalogue is given find nothing instead of failing.
    static const ItemConfig kEmpty;
    return m_config != nullptr ? *m_config : kEmpty;
}

// A negative achievement means none is needed. Zero is put to the callback like any other number.
bool ItemPool::IsUnlocked(int32_t achievement) const
{
    return achievement < 0 || m_input.IsAchievementUnlocked == nullptr || m_input.IsAchievementUnlocked(achievement);
}

bool ItemPool::ExistsAndIsNotActive(int32_t id) const
{
    const ItemConfig::Item* item = Config().GetCollectible(id);
    return item != nullptr && item->Type != ItemConfig::ITEM_ACTIVE;
}

void ItemPool::Init(uint32_t startSeed, const char* path, const AddedPools& addPools)
{
    m_startSeed = startSeed;
    m_poolRng = SeededRng(startSeed, kShiftPool);
    m_lastPool = 0;
    const size_t collectibles = Config().GetCollectibles().size();
    const size_t trinkets = Config().GetTrinkets().size();
    // These tables must have their size before pools load, because AddPoolEntry rejects an id that
    // has no slot in m_removed.
    m_removed.assign(collectibles, false);
    m_roomBlacklist.assign(collectibles, false);
    m_trinketList.assign(trinkets, TrinketEntry{});
    m_specialFactor = 1.0f;
    // The pools' own generators are seeded before any other draw of the master generator,
    // so the trinket generator's seed comes after them.
    LoadPools(path, false);
    m_trinketRng.SetSeedChecked(m_poolRng.Next(), kShiftTrinket);
    // Appending draws nothing from m_poolRng, so added pools do not shift the seeds given out
    // above. Loading with append false here would clear the game's entries and step the generator
    // again.
    if (addPools)
        addPools(*this);
    // The ids are flagged, not taken out of the pools, so total weights stay the same. This must
    // follow the reset of m_removed, which would wipe the flags.
    if (m_input.Challenge == ChallengeWithoutGuns)
        for (int32_t id : kChallengeRemovedIds)
            RemoveCollectible(id);
    ResetTrinkets();
    DealPillColours();
}

void ItemPool::ClearPools()
{
    for (Pool& pool : m_pools)
    {
        pool.Items.clear();
        pool.TotalWeight = 0.0f;
        pool.BibleUpgrade = 0;
        // Each pool takes two seeds in pool order, so clearing steps m_poolRng 52 times even if
        // the file then fails to open. Changing the order or the count would change what later
        // users of that generator get for the same start seed.
        pool.FirstRng.SetSeedChecked(m_poolRng.Next(), kShiftPerPool);
        pool.SecondRng.SetSeedChecked(m_poolRng.Next(), kShiftPerPool);
    }
}

bool ItemPool::LoadPools(const char* path, bool append)
{
    // Clearing comes before the file is opened, so a failed load without append leaves the pools
    // empty, and draws from them end at the fallback item.
    if (!append)
        ClearPools();
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    ApplyPools(document);
    return true;
}

void ItemPool::ReadPools(const char* path, const char* text, size_t length, bool append)
{
    if (!append)
        ClearPools();
    ContentXmlDocument document;
    document.Parse(path, text, length);
    ApplyPools(document);
}

void ItemPool::ApplyPools(const ContentXmlDocument& document)
{
    XmlNode root = document.Root("ItemPools");
    XmlNode first = root.FirstChild("Pool");
    for (XmlNode node = first; node; node = node.Next(nullptr))
    {
        const char* name = node.Attribute("Name");
        if (name == nullptr)
            continue;
        const int32_t type = PoolTypeOfName(name);
        if (type < 0)
        {
            Log(LOG_INFO, "Pool %s not found, please recheck config or item pool list", name);
            continue;
        }
        // Entries add to what the pool already holds, so a second node of the same name extends
        // the pool.
        Pool& pool = m_pools[static_cast<size_t>(type)];
        for (XmlNode entry = node.FirstChild("Item"); entry;
             entry = entry.Next(nullptr))
            AddPoolEntry(pool, ReadPoolItem(entry, Config()));
    }
}

void ItemPool::AddPoolEntry(Pool& pool, PoolItem item)
{
    // An id outside the collectible table could never be removed or blacklisted.
    if (item.ID < 0 || static_cast<size_t>(item.ID) >= m_removed.size())
    {
        Log(LOG_ASSERT, "[err] item pool entry %d is not a collectible slot\n", item.ID);
        return;
    }
    // The unlock state is fixed here and not asked again during weighted draws. An id with a slot
    // but no record still joins the pool and takes up weight, but counts as locked.
    const ItemConfig::Item* config = Config().GetCollectible(item.ID);
    item.Unlocked = config != nullptr && IsUnlocked(config->AchievementID);
    item.Special = config != nullptr && config->Special;
    pool.Items.push_back(item);
    // The total sums initial weights and is not lowered when an item is taken, so each entry keeps
    // its stretch of the range for the whole run.
    pool.TotalWeight += item.InitialWeight;
}

// Returns true only for the call that sets the flag; a repeated or out-of-range id gives false.
bool ItemPool::RemoveCollectible(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= m_removed.size())
    {
        Log(LOG_ASSERT, "[err] RemoveCollectible: collectible %d out of range\n", id);
        return false;
    }
    if (m_removed[static_cast<size_t>(id)])
        return false;
    m_removed[static_cast<size_t>(id)] = true;
    return true;
}

void ItemPool::AddRoomBlacklist(int32_t id)
{
    if (id >= 0 && static_cast<size_t>(id) < m_roomBlacklist.size())
        m_roomBlacklist[static_cast<size_t>(id)] = true;
}

void ItemPool::ResetRoomBlacklist()
{
    std::fill(m_roomBlacklist.begin(), m_roomBlacklist.end(), false);
}

void ItemPool::AddBibleUpgrade(int32_t amount, int32_t poolType)
{
    // Saturating addition keeps repeated upgrades from overflowing the counter. A pool number that
    // is neither PoolAll nor a valid index is ignored.
    if (poolType == PoolAll)
        for (Pool& pool : m_pools)
            pool.BibleUpgrade = ZIRK::Math::SaturatingAdd(pool.BibleUpgrade, amount);
    else if (poolType >= 0 && poolType < kPoolCount)
        m_pools[static_cast<size_t>(poolType)].BibleUpgrade =
            ZIRK::Math::SaturatingAdd(m_pools[static_cast<size_t>(poolType)].BibleUpgrade, amount);
}

int32_t ItemPool::GetRandomPool(RNG& rng) const
{
    const uint32_t draw = rng.Next();
    if (m_input.WaveRun)
        return 16 + static_cast<int32_t>(draw % 9);
    // Seventeen outcomes cover pools 0 to 15 and 25, stepping over the wave pools: a draw of 33
    // leaves 16 and becomes 25. In a wave run a draw of 20 leaves 2 and gives pool 18.
    const int32_t pool = static_cast<int32_t>(draw % 17);
    return pool == 16 ? 25 : pool;
}

int32_t ItemPool::GetPoolForRoom(int32_t roomType, uint32_t seed) const
{
    if (roomType < 0 || roomType >= kRoomTypeCount)
    {
        Log(LOG_ASSERT, "RoomType out of bounds\n");
        return -1;
    }
    const auto& table = m_input.WaveRun ? m_wavePoolForRoomType : m_poolForRoomType;
    constexpr int32_t kErrorRoom = 3;
    if (roomType != kErrorRoom && !m_input.RandomPools)
        return table[static_cast<size_t>(roomType)];
    RNG rng = SeededRng(seed, kShiftRoomPool);
    // This draws a room type from 1 to 23, not a pool, so a pool that serves several room types
    // comes up more often: pool 0 fills seven of the 23 normal slots. The result can be -1, which
    // GetCollectible answers with 0.
    return table[1 + rng.Next() % 23];
}

int32_t ItemPool::GetCollectible(int32_t poolType, bool decrease, uint32_t seed)
{
    if (seed == 0)
        Log(LOG_ASSERT, "ItemPool::GetCollectible Seed is 0\n");
    if (poolType == -1)
        return 0;
    if (poolType < 0 || poolType >= kPoolCount)
    {
        Log(LOG_ASSERT, "[err] GetCollectible: pool type %d out of range\n", poolType);
        return 0;
    }
    // A mod's answer before the pick takes nothing out of any pool.
    if (const int32_t chosen = LuaCallbacks::PreGetCollectible(poolType, decrease, seed); chosen != 0)
        return chosen;
    const int32_t drawn = DrawCollectible(poolType, decrease, seed);
    // By now the drawn item may have lost weight and been blacklisted for the room; a replacement
    // undoes neither. An answer of 0 keeps the drawn item.
    const int32_t replaced = LuaCallbacks::PostGetCollectible(drawn, poolType, decrease, seed);
    return replaced != 0 ? replaced : drawn;
}

int32_t ItemPool::DrawCollectible(int32_t poolType, bool decrease, uint32_t seed)
{
    RNG randomPoolRng;
    int32_t effective = poolType;
    if (m_input.RandomPools)
    {
        // The pool choice has its own generator, so it does not use up numbers from the weight
        // draw below.
        randomPoolRng = SeededRng(seed, kShiftRandomPool);
        effective = GetRandomPool(randomPoolRng);
    }
    m_lastPool = effective;

    const int32_t date = m_input.DailySpecialDate;
    // The date rules for the boss item and the treasure lists test the pool that was asked for, so
    // random pools do not switch them off. They return without touching weights, removals or the
    // blacklist, so the same item can come again.
    if (date == DateOneBossItem && poolType == PoolBoss)
        return DateBossItem;
    if ((date == DateTreasureSet || date == DateTreasureQuartet) && poolType == PoolTreasure)
    {
        RNG listRng = SeededRng(seed, kShiftDateList);
        if (date == DateTreasureSet)
            return kDateTreasureSetIds[listRng.RandomInt(std::size(kDateTreasureSetIds))];
        return kDateTreasureQuartetIds[listRng.RandomInt(std::size(kDateTreasureQuartetIds))];
    }
    // Unlike the checks above, this one tests the pool after any random choice.
    if (date == DateBossDrop && effective == 2)
        return DateBossDropItem;

    RNG draw = SeededRng(seed, kShiftDraw);
    // The list shares the generator with the weighted draw: a list with nothing left to offer has
    // still stepped it once before the target is drawn.
    if (const int32_t dated = DrawFromDateList(effective, draw); dated != 0)
        return dated;

    Pick pick = PickCollectible(effective, draw.RandomFloat() * m_pools[static_cast<size_t>(effective)].TotalWeight);
    // Each repick takes the next number from the same generator, and with random pools a new pool
    // as well. An empty pick ends the loop at once, without trying another pool.
    for (int32_t repick = 0; pick.entry >= 0 && !EntryOf(pick).Unlocked && repick < kLockedRepicks; ++repick)
    {
        if (m_input.RandomPools)
        {
            effective = GetRandomPool(randomPoolRng);
            m_lastPool = effective;
        }
        pick = PickCollectible(effective, draw.RandomFloat() * m_pools[static_cast<size_t>(effective)].TotalWeight);
    }
    // An unsuccessful draw starts over in pool 0 with the same seed, running the mod callbacks
    // again. The test is on the pool asked for, so the second round ends in the fallback item and
    // cannot recurse further.
    if (pick.entry < 0 || !EntryOf(pick).Unlocked)
        return poolType != 0 ? GetCollectible(0, decrease, seed) : CollectibleFallback;

    const int32_t id = EntryOf(pick).ID;
    // Weights change only for an accepted entry: a locked pick is not handed out.
    TakeEntry(pick, decrease);
    AddRoomBlacklist(id);
    const Pool& pool = m_pools[static_cast<size_t>(pick.pool)];
    if (!IsOffered(CollectibleUpgradeBook))
        return id;
    // Weights come from files: keep the conversion inside the integer range.
    const float total = std::clamp(pool.TotalWeight, 0.0f, 4.0e9f);
    const uint32_t width = static_cast<uint32_t>(total);
    // With a total of 100.7 the width is 100, so a BibleUpgrade of 5 turns rolls 0 to 4 into the
    // book. The 64-bit comparison keeps a negative BibleUpgrade from turning into a huge unsigned
    // number. The item first picked has already paid its weight even when the book replaces it.
    if (static_cast<int64_t>(draw.RandomInt(width)) >= pool.BibleUpgrade)
        return id;
    AddRoomBlacklist(CollectibleUpgradeBook);
    return CollectibleUpgradeBook;
}

int32_t ItemPool::DrawFromDateList(int32_t effectivePool, RNG& draw)
{
    if (effectivePool != 0)
        return 0;
    std::span<const int32_t> list;
    if (m_input.DailySpecialDate == DateTreasureListA)
        list = kDateListAIds;
    else if (m_input.DailySpecialDate == DateTreasureListB)
        list = kDateListBIds;
    else
        return 0;
    // The walk starts at a random place and wraps round, so it finds an offered id if the list has
    // one. In the list of 15, a start of 13 tries 13, 14, 0, 1 and so on.
    const uint32_t start = draw.RandomInt(static_cast<uint32_t>(list.size()));
    for (size_t k = 0; k < list.size(); ++k)
    {
        const int32_t id = list[(start + k) % list.size()];
        if (IsOffered(id))
        {
            RemoveCollectible(id);
            return id;
        }
    }
    return 0;
}

ItemPool::PoolItem& ItemPool::EntryOf(Pick pick)
{
    return m_pools[static_cast<size_t>(pick.pool)].Items[static_cast<size_t>(pick.entry)];
}

ItemPool::Pick ItemPool::PickCollectible(int32_t poolType, float target) const
{
    const Pool& pool = m_pools[static_cast<size_t>(poolType)];
    const bool noActives = m_input.NoActiveItems;
    int32_t budget = noActives ? kRepickBudgetNoActives : kRepickBudget;
    while (true)
    {
        float sum = 0.0f;
        int32_t found = -1;
        // The walk adds initial weights, whatever has been taken since. The strict comparison
        // passes over entries of weight 0, so the division by InitialWeight below has a positive
        // divisor.
        for (size_t i = 0; i < pool.Items.size(); ++i)
        {
            sum += pool.Items[i].InitialWeight;
            if (sum > target)
            {
                found = static_cast<int32_t>(i);
                break;
            }
        }
        if (found < 0)
            return {};
        const PoolItem& entry = pool.Items[static_cast<size_t>(found)];
        // f is the part of the entry's stretch that lies beyond the target, and the entry is
        // accepted only in the leading part that its remaining weight covers. With two entries of
        // weight 1, the second down to 0.5, target 1.25 gives f 0.75 and passes, as 0.5 exceeds
        // 0.25. Target 1.75 gives f 0.25 and fails; the retry target is 2 * 0.25 = 0.5, inside the
        // first entry.
        const float f = (sum - target) / entry.InitialWeight;
        const float factor = entry.Special ? m_specialFactor : 1.0f;
        if (entry.Weight / entry.InitialWeight * factor > 1.0f - f && IsOffered(entry.ID) &&
            (!noActives || ExistsAndIsNotActive(entry.ID)))
            return {found, poolType};
        if (budget > 0)
        {
            --budget;
            target = pool.TotalWeight * f;
            // f is 1 when the target sits on the entry's left edge, as 0 does in the first entry.
            // No running sum exceeds the total, so that target would find nothing.
            if (target == pool.TotalWeight)
                target = pool.TotalWeight / kRetryDivisor;
            continue;
        }
        Log(LOG_WARN, "[warn] item pool ran out of repicks\n");
        const int32_t scanned = ScanForOffered(pool, found);
        return scanned >= 0 ? Pick{scanned, poolType} : Pick{};
    }
}

int32_t ItemPool::ScanForOffered(const Pool& pool, int32_t current) const
{
    const size_t count = pool.Items.size();
    int32_t first = -1;
    // Starting at 1 leaves out the current entry, which was just rejected. Only offers and
    // non-zero weight count here, not the size of the weight; a locked entry can be returned, and
    // DrawCollectible tests for that.
    for (size_t k = 1; k < count; ++k)
    {
        const size_t i = (static_cast<size_t>(current) + k) % count;
        const PoolItem& entry = pool.Items[i];
        if (entry.Weight <= 0.0f || !IsOffered(entry.ID))
            continue;
        if (!m_input.NoActiveItems || ExistsAndIsNotActive(entry.ID))
            return static_cast<int32_t>(i);
        // Under the active-item ban the first offered entry that fails it is kept in reserve, so
        // the ban gives way before the scan comes back empty.
        if (first < 0)
            first = static_cast<int32_t>(i);
    }
    return first;
}

void ItemPool::TakeEntry(Pick pick, bool decrease)
{
    PoolItem& entry = EntryOf(pick);
    if (decrease && entry.Weight > 0.0f)
    {
        // With the default values a weight of 1 drops to 0.5 and stays; the second take reaches 0,
        // below the limit of 0.1, and removes the id for every pool that lists it.
        entry.Weight -= entry.DecreaseBy;
        if (entry.Weight < entry.RemoveOn)
        {
            entry.Weight = 0.0f;
            RemoveCollectible(entry.ID);
        }
    }
    // This applies even when decrease is false.
    if (entry.Special)
        LowerSpecialFactor();
}

void ItemPool::LowerSpecialFactor()
{
    // The factor is shared by all pools and makes special entries rarer after each one taken: 1,
    // 0.5, 0.1, 0.02, then 0.01, where it stays.
    if (m_specialFactor > 0.5f)
        m_specialFactor *= 0.5f;
    else
        m_specialFactor = std::max(0.01f, m_specialFactor * 0.2f);
}

int32_t ItemPool::GetCollectibleFromList(std::span<const int32_t> ids, uint32_t seed, int32_t defaultId)
{
    std::vector<int32_t> available;
    std::vector<bool> gap(ids.size(), true);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const ItemConfig::Item* item = Config().GetCollectible(ids[i]);
        if (item == nullptr || !IsOffered(ids[i]) || !IsUnlocked(item->AchievementID))
            continue;
        available.push_back(ids[i]);
        gap[i] = false;
    }
    // This also catches an empty list, which would otherwise cause a modulo by zero below. The
    // default is returned even if it is itself removed or blacklisted.
    if (available.empty())
    {
        AddRoomBlacklist(defaultId);
        return defaultId;
    }
    RNG rng = SeededRng(seed, kShiftFromList);
    // The position is chosen among all ids, and unavailable ones are then filled with random
    // available ones. With 10, 20 and 30 listed and 20 removed, a choice of position 1 gives 10 or
    // 30. The generator steps once for each gap, whichever position was chosen.
    const size_t chosen = rng.Next() % ids.size();
    std::vector<int32_t> filled(ids.begin(), ids.end());
    for (size_t i = 0; i < filled.size(); ++i)
        if (gap[i])
            filled[i] = available[rng.Next() % available.size()];
    const int32_t id = filled[chosen];
    if (id != 0)
        AddRoomBlacklist(id);
    return id;
}

void ItemPool::SaveState(ItemPoolState& state) const
{
    for (size_t p = 0; p < m_pools.size(); ++p)
    {
        state.PoolWeights[p].clear();
        // Weights are stored by position without ids, so they fit only pools loaded from the same
        // entries in the same order.
        for (const PoolItem& item : m_pools[p].Items)
            state.PoolWeights[p].push_back(item.Weight);
        state.BibleUpgrades[p] = m_pools[p].BibleUpgrade;
    }
    state.StartSeed = m_startSeed;
    state.LastPool = m_lastPool;
    state.PoolRngSeed = m_poolRng.GetSeed();
    state.TrinketRngSeed = m_trinketRng.GetSeed();
    state.SpecialFactor = m_specialFactor;
    state.Removed = m_removed;
    state.TrinketsAvailable.assign(m_trinketList.size(), false);
    for (size_t i = 0; i < m_trinketList.size(); ++i)
        state.TrinketsAvailable[i] = m_trinketList[i].Available;
    std::copy(m_pillEffects.begin(), m_pillEffects.end(), state.PillEffects.begin());
    std::copy(m_pillsIdentified.begin(), m_pillsIdentified.end(), state.PillsIdentified.begin());
}

void ItemPool::RestoreState(const ItemPoolState& state)
{
    for (size_t p = 0; p < m_pools.size(); ++p)
    {
        auto& items = m_pools[p].Items;
        // The saved weights are laid over pools that are already loaded. Entries past the end of
        // the saved list keep the weight they have, and surplus saved weights are dropped.
        const size_t count = std::min(items.size(), state.PoolWeights[p].size());
        for (size_t i = 0; i < count; ++i)
            items[i].Weight = SaneWeight(state.PoolWeights[p][i]);
        m_pools[p].BibleUpgrade = state.BibleUpgrades[p];
    }
    m_lastPool = state.LastPool >= -1 && state.LastPool < kPoolCount ? state.LastPool : 0;
    m_startSeed = state.StartSeed;
    // The bounds match the range that LowerSpecialFactor moves in; a value that is not finite
    // starts again at 1.
    m_specialFactor = std::isfinite(state.SpecialFactor) ? std::clamp(state.SpecialFactor, 0.01f, 1.0f) : 1.0f;
    // Each seed goes back with the shift index that Init uses, so the generators step on in the
    // same way.
    m_poolRng.SetSeed(state.PoolRngSeed, kShiftPool);
    m_trinketRng.SetSeed(state.TrinketRngSeed, kShiftTrinket);
    for (size_t i = 0; i < std::min(m_removed.size(), state.Removed.size()); ++i)
        m_removed[i] = state.Removed[i];
    m_trinketsRemaining = 0;
    for (size_t i = 0; i < m_trinketList.size(); ++i)
    {
        TrinketEntry& entry = m_trinketList[i];
        // Saved state can only withdraw a trinket, not bring back one that is unavailable now.
        // Slots beyond the saved list become unavailable, and the remaining count is rebuilt from
        // the result.
        entry.Available = entry.Available && i < state.TrinketsAvailable.size() && state.TrinketsAvailable[i];
        if (entry.Available && entry.Unlocked)
            ++m_trinketsRemaining;
    }
    const int32_t effects = static_cast<int32_t>(Config().GetPillEffects().size());
    for (size_t colour = 0; colour < m_pillEffects.size(); ++colour)
    {
        const int32_t effect = state.PillEffects[colour];
        // An effect number outside the current table becomes -1 instead of an index past its end.
        m_pillEffects[colour] = effect >= 0 && effect < effects ? effect : -1;
        m_pillsIdentified[colour] = state.PillsIdentified[colour];
    }
}
