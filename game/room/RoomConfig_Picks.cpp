/*
 * Selects layouts from the slots by filter, by seeded weighted pick, or by exact type and variant.
 * Each path goes through EnsureLoaded first, so a query may read a stage file. The results point
 * into the slots' own vectors, and a pick can lower the stored weight, which changes later picks
 * until the weights are reset.
 */
#include "room/RoomConfig.h"

#include <algorithm>

#include "Math/RNG.h"
#include "System/Log.h"
#include "room/RoomShape.h"

namespace {

constexpr uint32_t kPickShiftIdx = 7;
// Exact-door candidates are preferred by their share of the weight times this.
constexpr float kExactDoorBias = 9.99f;
constexpr float kWeightReduction = 0.1f;
// Keeps a reduced weight above zero, so a layout picked many times can still be picked again. A
// weight of 1 gets here after about seven reductions.
constexpr float kLeastWeight = 1e-7f;
constexpr int32_t kPoolingFloor = 12;
constexpr StageID kPoolSkipped = 13;
constexpr StageID kPoolLast = 17;

} // namespace

struct RoomConfig::Filter
{
    int32_t Type;
    int32_t Shape;
    uint32_t MinVariant;
    uint32_t MaxVariant;
    int32_t MinDifficulty;
    int32_t MaxDifficulty;
    uint32_t RequiredDoors;
    int32_t Subtype;

    // The doors test accepts extra doors: required 0101 (binary) matches 0111 but not 0100.
    bool Matches(const Room& layout) const
    {
        const uint32_t variant = static_cast<uint32_t>(layout.Variant);
        return layout.Type == Type && (Shape == ROOM_SHAPE_ANY || layout.Shape == Shape) && variant >= MinVariant &&
               variant <= MaxVariant && layout.Difficulty >= MinDifficulty && layout.Difficulty <= MaxDifficulty &&
               (layout.Doors & RequiredDoors) == RequiredDoors && (Subtype == -1 || layout.Subtype == Subtype);
    }
};

RoomConfig::Filter RoomConfig::MakeFilter(int32_t type, int32_t shape, int32_t minVariant, int32_t maxVariant,
                                          int32_t minDifficulty, int32_t maxDifficulty, uint32_t requiredDoors,
                                          int32_t subtype)
{
    // Variant bounds compare unsigned, so a maximum of -1 means no limit.
    return {type,          shape,         static_cast<uint32_t>(minVariant), static_cast<uint32_t>(maxVariant),
            minDifficulty, maxDifficulty, requiredDoors,                     subtype};
}

// Visits matches by ascending slot id, then in slot order. GetRandomRoom walks twice and relies on
// both walks having the same order. While pooling, stageID matters only by not being 0, so 5 and
// 20 draw from the same slots.
template <typename Visit>
void RoomConfig::ForEachCandidate(StageID stageID, const Filter& filter, Visit&& visit)
{
    const bool pooled = m_floorStage == kPoolingFloor && stageID != 0;
    const StageID first = pooled ? 1 : stageID;
    const StageID last = pooled ? kPoolLast : stageID;
    for (StageID id = first; id <= last; ++id)
    {
        // A slot that cannot be loaded adds no candidates, and the rest of the pool still counts.
        if ((pooled && id == kPoolSkipped) || !EnsureLoaded(id))
            continue;
        for (Room& layout : m_stages[id].Rooms)
            if (filter.Matches(layout))
                visit(layout);
    }
}

// Reads the one slot asked for, even on floor 12, where GetRandomRoom would pool.
std::vector<const RoomConfig::Room*> RoomConfig::GetRooms(StageID stageID, int32_t type, int32_t shape,
                                                          int32_t minVariant, int32_t maxVariant,
                                                          int32_t minDifficulty, int32_t maxDifficulty,
                                                          uint32_t requiredDoors, int32_t subtype)
{
    std::vector<const Room*> rooms;
    if (!EnsureLoaded(stageID))
        return rooms;
    const Filter filter = MakeFilter(type, shape, minVariant, maxVariant, minDifficulty, maxDifficulty,
                                     requiredDoors, subtype);
    for (const Room& layout : m_stages[stageID].Rooms)
        if (filter.Matches(layout))
            rooms.push_back(&layout);
    return rooms;
}

RoomConfig::Room* RoomConfig::GetRandomRoom(uint32_t seed, bool reduceWeight, StageID stageID, int32_t type,
                                            int32_t shape, int32_t minVariant, int32_t maxVariant,
                                            int32_t minDifficulty, int32_t maxDifficulty, uint32_t requiredDoors,
                                            int32_t subtype)
{
    const Filter filter = MakeFilter(type, shape, minVariant, maxVariant, minDifficulty, maxDifficulty,
                                     requiredDoors, subtype);
    // Two walks over the candidates instead of a list: the sums first, then the pick.
    float total = 0.0f;
    float exactTotal = 0.0f;
    bool hasExact = false;
    ForEachCandidate(stageID, filter, [&](Room& layout) {
        total += layout.Weight;
        // With no required doors there is no exact group, and the pick runs over all matches.
        if (requiredDoors != 0 && layout.Doors == requiredDoors)
        {
            hasExact = true;
            exactTotal += layout.Weight;
        }
    });
    // Also taken when layouts match but their weights sum to zero.
    if (!(total > 0.0f))
    {
        char doors[9];
        // Writes bit 7 leftmost, so required doors 5 print as 00000101.
        for (int slot = 0; slot < 8; ++slot)
            doors[7 - slot] = (requiredDoors & (1u << slot)) != 0 ? '1' : '0';
        doors[8] = '\0';
        Log(LOG_WARN,
            "[warn] GetRandomRoom: unable to find matching room (seed %x, StageID %d, Type %d, Shape %d, "
            "MinVariant %d, MaxVariant %d, MinDifficulty %d, MaxDifficulty %d, RequiredDoors %s, Subtype %d, "
            "returning NULL\n",
            seed, stageID, type, shape, minVariant, maxVariant, minDifficulty, maxDifficulty, doors, subtype);
        return nullptr;
    }
    RNG rng;
    rng.SetSeed(seed, kPickShiftIdx);
    // The draw order is part of the result for a seed: this value places the target, and a second
    // is drawn only when an exact match exists.
    const float u1 = rng.RandomFloat();
    // An exact share of 1 in 20 gives 0.05 x 9.99 = 0.4995, close to an even chance of narrowing
    // the pick to exact doors.
    const float exactChance = exactTotal / total * kExactDoorBias;
    const bool exactOnly = hasExact && exactChance > rng.RandomFloat();
    // The target is scaled to the group being walked. With weights 1, 2, 1 and u1 = 0.5 the target
    // is 2; the running sums 1 and 3 pick the second layout.
    const float target = u1 * (exactOnly ? exactTotal : total);
    Room* picked = nullptr;
    float sum = 0.0f;
    ForEachCandidate(stageID, filter, [&](Room& layout) {
        // The walk cannot stop early, so layouts after the pick are passed over here.
        if (picked != nullptr || (exactOnly && layout.Doors != requiredDoors))
            return;
        sum += layout.Weight;
        // The strict comparison keeps a layout of weight 0 from being picked, even when the target
        // is 0.
        if (sum > target)
            picked = &layout;
    });
    // Lowered only after both walks, so this pick's sums are unaffected; the change lasts until
    // the slot's weights are reset.
    if (picked != nullptr && reduceWeight)
        picked->Weight = std::max(picked->Weight * kWeightReduction, kLeastWeight);
    return picked;
}

// The first match wins, so a stage's own room comes before an appended one with the same type and
// variant. An id out of range ends in the same warning and null.
RoomConfig::Room* RoomConfig::GetRoomByStageTypeAndVariant(StageID stageID, int32_t type, int32_t variant)
{
    if (EnsureLoaded(stageID))
        for (Room& layout : m_stages[stageID].Rooms)
            if (layout.Type == type && layout.Variant == variant)
                return &layout;
    Log(LOG_WARN, "[warn] StageID %d Room type %d, variant %d not found!\n", stageID, type, variant);
    return nullptr;
}
