// The floor's boss rooms: the boss layout drawn for the stage, the extra and the second boss
// rooms of the floors that hold more than one.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "System/Log.h"
#include "core/ids/RoomIds.h"
#include "level/FloorDraws.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

// Selects the shift triple for the generator that PlaceBossRooms seeds for its layout draws.
constexpr uint32_t kShiftIdx51517 = 39;
constexpr int32_t kBossRedraws = 50;

// A layout counts as locked while the achievement paired with its subtype is missing: subtype 60
// falls in 57 to 66 and so needs 346, subtype 70 needs 347. Subtypes outside the listed values are
// never locked.
bool BossLayoutLocked(const RoomConfig::Room& layout, const FloorGenerationInputs& inputs)
{
    const int32_t s = layout.Subtype;
    auto locked = [&inputs](int32_t id) { return !inputs.IsAchievementUnlocked(id); };
    return (s == 20 && locked(16)) || (s == 21 && locked(17)) || (s == 19 && locked(18)) ||
           (s == 42 && locked(68)) || (s >= 57 && s <= 66 && locked(346)) || (s >= 67 && s <= 72 && locked(347));
}

bool IsDoubleTroubleVariant(const RoomConfig::Room& layout)
{
    return layout.Variant >= DoubleBossLayoutFirst && layout.Variant <= DoubleBossLayoutLast;
}

} // namespace

// With a double trouble base, draws from the fifty variants starting at that base and ignores the
// boss id; otherwise draws by boss id, passed as the subtype, and rejects double trouble variants.
// Returns null only when a draw finds nothing.
const RoomConfig::Room* Level::DrawBossLayout(RNG& rng, RoomConfig& config, const FloorGenerationInputs& inputs,
                                              int32_t boss, int32_t doubleTrouble)
{
    const RoomConfig::Room* layout = nullptr;
    // Counting from 0 up to and including kBossRedraws allows 51 draws. If all of them are
    // rejected, the last layout drawn is still returned, so callers test for null alone. Each
    // redraw advances the caller's generator.
    for (int32_t tries = 0; tries <= kBossRedraws; ++tries)
    {
        if (doubleTrouble != 0)
        {
            layout = config.GetRandomRoom(rng.Next(), true, 0, ROOM_BOSS, ROOM_SHAPE_ANY, doubleTrouble,
                                          doubleTrouble + 49, 1, kMaxDifficulty, 0, -1);
            if (layout == nullptr || !BossLayoutLocked(*layout, inputs))
                break;
        }
        else
        {
            layout = config.GetRandomRoom(rng.Next(), true, 0, ROOM_BOSS, ROOM_SHAPE_ANY, 0, -1, 1, kMaxDifficulty, 0,
                                          boss);
            if (layout == nullptr || !IsDoubleTroubleVariant(*layout))
                break;
        }
    }
    if (layout == nullptr)
        Log(LOG_WARN,
            "[warn] could not find matching boss room (boss id: %d, double trouble: %d) for the current stage\n", boss,
            doubleTrouble);
    return layout;
}

// Returns false as soon as a layout, a free generator room or a placement is missing, leaving what
// was already placed; the caller has to treat the floor as failed.
bool Level::PlaceBossRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs)
{
    const int32_t boss = ChooseBoss(m_stage, inputs);
    const int32_t doubleTrouble = ChooseDoubleTrouble(m_stage, inputs);
    // The redraws run on a separate generator seeded by one draw, so the number of rejected
    // layouts doesn't shift the later draws of m_rng.
    RNG tries;
    tries.SetSeed(m_rng.Next(), kShiftIdx51517);
    const RoomConfig::Room* layout = DrawBossLayout(tries, config, inputs, boss, doubleTrouble);
    if (layout == nullptr)
        return false;
    const int32_t room = generator.TakeBossRoom(layout->Shape, layout->Doors, false);
    if (room == -1)
        return false;
    // Taken before PlaceRoom, while m_roomCount is still the index of the next list slot. Later
    // boss rooms move only the last index; the first one stays here for ComputeFinalBossDistance.
    m_lastBossRoomListIdx = m_firstBossRoomListIdx = m_roomCount;
    if (!PlaceRoom(generator.Rooms()[room], layout, m_rng.GetSeed()))
        return false;
    if (m_stage == 12 && !PlaceExtraBosses(generator, config, inputs, doubleTrouble))
        return false;
    if ((GetCurses() & kCurseLabyrinth) != 0)
        return PlaceSecondBoss(generator, config, inputs);
    return true;
}

// Places five to eight further boss rooms with distinct boss ids. doubleTrouble is only printed in
// the message, since the draws here pass 0.
bool Level::PlaceExtraBosses(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                             int32_t doubleTrouble)
{
    // The low two bits give 0 to 3, so a draw ending in binary 10 asks for 2 + 5 = 7 rooms.
    const int32_t wanted = static_cast<int32_t>(m_rng.Next() & 3) + 5;
    static constexpr int32_t kLeftOut[] = {1,  2,  3,  4,  6,  9,  10, 13, 14, 17, 18, 20, 21, 23, 26, 27, 28, 29, 32, 34,
                                           36, 37, 43, 44, 45, 47, 50, 52, 55, 56, 57, 60, 61, 62, 63, 64, 65, 67, 69};
    std::array<int, 70> ids{};
    int32_t idCount = 0;
    for (int32_t id = 0; id < 70; ++id)
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), id) == std::end(kLeftOut))
            ids[idCount++] = id;
    // Of the 70 ids, 39 are left out and 31 remain. Walking the shuffled list gives each boss at
    // most once, and 31 is more than the eight that can be wanted.
    ShuffleInts(ids.data(), ids.data() + idCount, m_rng);
    int32_t placed = 0;
    for (int32_t i = 0; i < idCount && placed < wanted; ++i)
    {
        const RoomConfig::Room* layout = DrawBossLayout(m_rng, config, inputs, ids[i], 0);
        if (layout == nullptr)
        {
            Log(LOG_WARN,
                "[warn] could not find matching boss room (boss id: %d, double trouble: %d) for the current stage\n",
                ids[i], doubleTrouble);
            return false;
        }
        const int32_t room = generator.TakeBossRoom(layout->Shape, layout->Doors, true);
        // Running out of generator rooms is tolerated once five are placed: wanting 8 and stopping
        // at 6 succeeds, stopping at 4 fails.
        if (room == -1)
            return placed >= 5;
        m_lastBossRoomListIdx = m_roomCount;
        if (!PlaceRoom(generator.Rooms()[room], layout, m_rng.GetSeed()))
            return false;
        ++placed;
    }
    return true;
}

// Chooses boss and double trouble as for the next stage, and places the result on this floor.
bool Level::PlaceSecondBoss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs)
{
    const uint32_t remembered = m_rng.GetSeed();
    const int32_t boss = ChooseBoss(m_stage + 1, inputs);
    const int32_t doubleTrouble = ChooseDoubleTrouble(m_stage + 1, inputs);
    const RoomConfig::Room* layout = nullptr;
    if (doubleTrouble != 0)
    {
        layout = config.GetRandomRoom(m_rng.Next(), true, 0, ROOM_BOSS, ROOM_SHAPE_ANY, doubleTrouble,
                                      doubleTrouble + 49, 1, kMaxDifficulty, 0, -1);
        if (layout == nullptr)
            Log(LOG_WARN,
                "[warn] could not find matching boss room (boss id: %d, double trouble: %d) for the current stage\n",
                boss, doubleTrouble);
    }
    else
        layout = DrawBossLayout(m_rng, config, inputs, boss, 0);
    bool placed = false;
    if (layout != nullptr)
    {
        const int32_t room = generator.TakeBossRoom(layout->Shape, layout->Doors, false);
        if (room != -1)
        {
            m_lastBossRoomListIdx = m_roomCount;
            placed = PlaceRoom(generator.Rooms()[room], layout, m_rng.GetSeed());
        }
    }
    // Reached on success and failure alike, which is why the steps above set a flag instead of
    // returning early. Restoring the seed keeps the draws made here from affecting what m_rng
    // yields afterwards.
    m_rng.SetSeed(remembered, kShiftIdx597);
    return placed;
}
