#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "items/ItemDrawInput.h"
#include "items/ItemPoolState.h"

class ContentXmlDocument;
class ItemConfig;

// The run's seeded draws: collectibles from 26 weighted pools read from "itempools.xml",
// trinkets from one list shared by the run, cards and runes from fixed ranges, and the pill
// colours' effects dealt at run start. The same start seed, input and seeds give the same
// items. Mods' callbacks may choose or replace each draw.
class ItemPool
{
public:
    static constexpr int kPoolCount = ItemPoolState::kPoolCount;
    static constexpr int kRoomTypeCount = 24;
    static constexpr int kPillColourCount = 13;

    struct PoolItem
    {
        int32_t ID = 0;
        float InitialWeight = 1.0f;
        float Weight = 1.0f;
        float DecreaseBy = 0.5f;
        float RemoveOn = 0.1f;
        bool Unlocked = false;
        bool Special = false;
    };

    struct Pool
    {
        float TotalWeight = 0.0f;
        std::vector<PoolItem> Items;
        RNG FirstRng;
        RNG SecondRng;
        int32_t BibleUpgrade = 0;
    };

    struct TrinketEntry
    {
        int32_t ID = 0;
        bool Available = false;
        bool Unlocked = false;
    };

    ItemPool();

    // The catalogue must outlive the pool; the input is read by every later draw.
    void SetConfig(const ItemConfig* config) { m_config = config; }
    void SetInput(const ItemDrawInput& input) { m_input = input; }
    const ItemDrawInput& GetInput() const { return m_input; }

    // Sets the pools up for a new run: the game's pools file, then what addPools appends to
    // them (the enabled mods' pools, for the run's own pools).
    using AddedPools = std::function<void(ItemPool& pools)>;
    void Init(uint32_t startSeed, const char* path, const AddedPools& addPools = {});
    bool LoadPools(const char* path, bool append);
    // The same reader over text already in memory; path only names it in messages.
    void ReadPools(const char* path, const char* text, size_t length, bool append);

    int32_t GetCollectible(int32_t poolType, bool decrease, uint32_t seed);
    int32_t GetPoolForRoom(int32_t roomType, uint32_t seed) const;
    int32_t GetCollectibleFromList(std::span<const int32_t> ids, uint32_t seed, int32_t defaultId);
    bool RemoveCollectible(int32_t id);
    bool IsCollectibleRemoved(int32_t id) const { return BitOf(m_removed, id); }
    void AddRoomBlacklist(int32_t id);
    bool IsRoomBlacklisted(int32_t id) const { return BitOf(m_roomBlacklist, id); }
    void ResetRoomBlacklist();
    void AddBibleUpgrade(int32_t amount, int32_t poolType);
    int32_t GetLastPool() const { return m_lastPool; }
    uint32_t GetStartSeed() const { return m_startSeed; }
    float GetSpecialFactor() const { return m_specialFactor; }
    const Pool* GetPool(int32_t poolType) const;

    void ResetTrinkets();
    int32_t GetTrinket();
    bool RemoveTrinket(int32_t id);
    int32_t GetTrinketsRemaining() const { return m_trinketsRemaining; }

    int32_t GetCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const;
    static int32_t GetPill(uint32_t seed);
    int32_t GetPillEffect(int32_t colour) const;
    // The effect dealt to a colour before any run or player rule, -1 for none.
    int32_t GetDealtPillEffect(int32_t colour) const;
    void IdentifyPill(int32_t colour);
    bool IsPillIdentified(int32_t colour) const;
    int32_t ForceAddPillEffect(int32_t effect);

    void SaveState(ItemPoolState& state) const;
    void RestoreState(const ItemPoolState& state);

    // The pool index of a name that "itempools.xml" uses, or -1.
    static int32_t PoolTypeOfName(const char* name);

private:
    struct Pick
    {
        int32_t entry = -1;
        int32_t pool = -1;
    };

    static bool BitOf(const std::vector<bool>& bits, int32_t id);
    // A generator seeded with seed, stepping with the shift triple of its use.
    static RNG SeededRng(uint32_t seed, uint32_t shift);
    const ItemConfig& Config() const;
    bool IsUnlocked(int32_t achievement) const;
    // What the active-item ban lets through: an id without a record is as unfit as an active item.
    bool ExistsAndIsNotActive(int32_t id) const;
    bool IsOffered(int32_t id) const { return !IsCollectibleRemoved(id) && !IsRoomBlacklisted(id); }
    bool IsAllowedInRun(bool waveModeAllowed) const { return waveModeAllowed || !m_input.WaveRun; }

    void ClearPools();
    void ApplyPools(const ContentXmlDocument& document);
    void AddPoolEntry(Pool& pool, PoolItem item);
    int32_t GetRandomPool(RNG& rng) const;
    int32_t DrawFromDateList(int32_t effectivePool, RNG& draw);
    int32_t DrawCollectible(int32_t poolType, bool decrease, uint32_t seed);
    Pick PickCollectible(int32_t poolType, float target) const;
    PoolItem& EntryOf(Pick pick);
    int32_t ScanForOffered(const Pool& pool, int32_t current) const;
    void TakeEntry(Pick pick, bool decrease);
    void LowerSpecialFactor();
    void DealPillColours();
    // The dealt effect as the first player's hearts, type and the run's settings turn it.
    int32_t AdjustedPillEffect(int32_t effect) const;
    void AddCardCandidates(int32_t first, int32_t last, std::vector<int32_t>& candidates) const;

    const ItemConfig* m_config = nullptr;
    ItemDrawInput m_input;

    uint32_t m_startSeed = 0;
    std::array<Pool, kPoolCount> m_pools;
    int32_t m_lastPool = 0;
    RNG m_poolRng;
    RNG m_trinketRng;
    float m_specialFactor = 1.0f;
    std::vector<bool> m_removed;
    std::vector<bool> m_roomBlacklist;
    std::array<int32_t, kRoomTypeCount> m_poolForRoomType{};
    std::array<int32_t, kRoomTypeCount> m_wavePoolForRoomType{};

    std::vector<TrinketEntry> m_trinketList;
    int32_t m_trinketsRemaining = 0;
    std::array<int32_t, kPillColourCount + 1> m_pillEffects{};
    std::array<bool, kPillColourCount + 1> m_pillsIdentified{};
};
