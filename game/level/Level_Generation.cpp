/*
 * Builds one floor by trial: layouts are drawn from RoomConfig and matched to the dead ends and
 * plain rooms of a LevelGenerator until an attempt fits. BuildFloor loads the stages and picks the
 * path, Generate loops over attempts, and PlaceRooms fills one attempt, special rooms first and
 * ordinary rooms after them. PlaceRoom turns each choice into a record in m_rooms and points the
 * covered cells of m_grid at it. Nearly all choices draw from the shared m_rng, so the order and
 * number of draws decide the floor, and an added or skipped draw changes what follows. PlacedSlots
 * carries results between the steps of a single attempt.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "level/FloorDraws.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

constexpr uint32_t kShiftIdx1516 = 1;
constexpr uint32_t kShiftIdx279 = 12;

bool IsEvenChapterStage(int32_t stage)
{
    // Stages above 8 count as not even, so in Generate stages 10 and 11 use the same difficulty
    // range as the odd ones.
    return stage == 2 || stage == 4 || stage == 6 || stage == 8;
}

// Shop and library level: the last of the four achievements unlocked.
int32_t ShopLevel(const FloorGenerationInputs& inputs)
{
    // A higher achievement counts even when lower ones are locked: with only 151 and 154 unlocked
    // the level is 4. With none it is 0.
    int32_t level = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (inputs.IsAchievementUnlocked(151 + i))
            level = i + 1;
    return level;
}

} // namespace

// Facts one attempt passes from its placing steps to RollSurpriseMiniboss. Shop and Secret are
// indexes into m_rooms, with -1 for a room that was not placed. PlaceRooms makes a fresh one each
// time, so nothing leaks from a failed attempt.
struct Level::PlacedSlots
{
    int32_t Shop = -1;
    int32_t Secret = -1;
    bool SurpriseAllowed = true;
};

const RoomConfig::Room* Level::Request(RoomConfig& config, StageID stageID, int32_t type, int32_t shape,
                                       int32_t minVariant, int32_t maxVariant, uint32_t doors, int32_t subtype)
{
    // Takes one draw from m_rng per call, whether or not a layout is found. The result can be
    // null, so callers check it before they read the shape or doors.
    return config.GetRandomRoom(m_rng.Next(), true, stageID, type, shape, minVariant, maxVariant, 1, kMaxDifficulty,
                                doors, subtype);
}

// Takes three draws in this fixed order. Swapping them would give a record different seeds for the
// same floor seed.
void Level::SeedRecord(RoomDescriptor& record, RNG& rng)
{
    record.DecorationSeed = rng.Next();
    record.SpawnSeed = rng.Next();
    record.AwardSeed = rng.Next();
}

// Fills the next free record and maps its cells. A null layout or a full floor returns false
// before anything is changed. The record's seeds come from a local generator started from the
// given seed, so m_rng does not move here.
bool Level::PlaceRoom(const LevelGenerator::Room& room, const RoomConfig::Room* layout, uint32_t seed)
{
    if (layout == nullptr)
    {
        Log(LOG_ASSERT, "Level::place_room data is NULL!\n");
        return false;
    }
    if (m_roomCount >= kMaxGridRooms)
    {
        Log(LOG_WARN, "[warn] Could not place room, limit of %d exceeded!\n", kMaxGridRooms);
        return false;
    }
    RoomDescriptor& record = m_rooms[m_roomCount];
    RNG seeds;
    seeds.SetSeed(seed, kShiftIdx279);
    SeedRecord(record, seeds);
    record.Data = layout;
    const LevelGenerator::Cell topLeft = room.TopLeft();
    record.GridIndex = topLeft.GridIndex();
    record.OverrideData = nullptr;
    // For shape 9 the safe index is one cell further on: a room at index 30 gets 31. For other
    // shapes both indexes are equal.
    record.SafeGridIndex = record.GridIndex + (layout->Shape == 9 ? 1 : 0);
    record.AllowedDoors = room.DoorMask;
    std::array<LevelGenerator::Cell, 4> cells;
    const int32_t count = LevelGenerator::CoveredCells(topLeft, layout->Shape, cells);
    for (int32_t i = 0; i < count; ++i)
    {
        // A cell outside the grid is skipped, because its index must not be used to write into
        // m_grid.
        if (!cells[i].IsInGrid())
        {
            Log(LOG_ASSERT, "[Level] place_room: invalid room pos/size\n");
            continue;
        }
        // A large room writes the same slot into several cells, so any of them leads back to its
        // one record.
        m_grid[cells[i].GridIndex()] = m_roomCount;
    }
    // Raised last, so a caller that reads m_roomCount before the call knows which slot the new
    // room gets.
    ++m_roomCount;
    return true;
}

// Rooms off the grid are known by a negative index, which is stored as both grid indexes. No cell
// of m_grid points to them and m_roomCount stays as it is.
void Level::PlaceOffGridLayout(int32_t roomIdx, const RoomConfig::Room* layout)
{
    RoomDescriptor& record = GetRoomByIdx(roomIdx);
    record.Data = layout;
    record.GridIndex = roomIdx;
    record.SafeGridIndex = roomIdx;
}

void Level::PlaceOffGridRoom(int32_t roomIdx, RoomConfig& config, StageID stageID, int32_t type, int32_t subtype)
{
    // Seeds come first, then the layout, so each such room uses three draws and then one more.
    SeedRecord(GetRoomByIdx(roomIdx), m_rng);
    PlaceOffGridLayout(roomIdx, Request(config, stageID, type, ROOM_SHAPE_ANY, 0, -1, 0, subtype));
}

// Prepares the stages whose layouts are needed, then hands over to one of three builders. Wave
// difficulty is tested before stage 9, so it wins when both hold. The result is false only when
// Generate gives up.
bool Level::BuildFloor(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs)
{
    config.SetFloorStage(m_stage);
    // Stage 12 mixes rooms from many stages, so IDs 1 to 17 except 13 must be ready; collectShapes
    // walks the same set.
    if (m_stage == 12)
    {
        for (StageID id = 1; id <= 17; ++id)
            if (id != 13)
                config.PrepareStage(id);
    }
    else
        config.PrepareStage(GetStageID(m_stage, m_stageType));
    if (IsWaveDifficulty(inputs.Difficulty))
    {
        config.PrepareStage(18);
        GenerateWaveMode(config, inputs);
        return true;
    }
    if (m_stage == 9)
    {
        GenerateStage9(config, inputs);
        return true;
    }
    // The special rooms are requested with stage ID 0, so it has to be prepared before Generate
    // runs.
    config.PrepareStage(0);
    return Generate(curseRoll, config, inputs);
}

// Works out how many rooms to ask the generator for. Later rules replace or add to earlier ones,
// so their order matters.
int32_t Level::DrawRoomCount(RNG& curseRoll, const FloorGenerationInputs& inputs)
{
    const bool labyrinth = (GetCurses() & kCurseLabyrinth) != 0;
    // Integer division: stage 1 gives 3 + 5, so 8 or 9 rooms, and from stage 5 on the cap of 20
    // applies.
    int32_t count = std::min(20, m_stage * 10 / 3 + 5 + static_cast<int32_t>(m_rng.Next() & 1));
    // The fraction is cut off: 8 rooms become 14.4 and so 14. The other curse is looked at only
    // when this one is absent.
    if (labyrinth)
        count = std::min(45, static_cast<int32_t>(static_cast<float>(count) * 1.8f));
    else if ((GetCurses() & kCurseLost) != 0)
        count += 4;
    // Replaces the count with 40 to 44. Stage 12 then replaces it again with 50 to 54, whatever
    // the challenge says.
    if (inputs.Challenge == ChallengeManyRooms)
        count = static_cast<int32_t>(m_rng.Next() % 5) + 40;
    if (m_stage == 12)
        count = static_cast<int32_t>(m_rng.Next() % 5) + 50;
    // Drawn on every difficulty, so curseRoll moves on by the same amount for all of them. Hard
    // adds 2 or 3 after the cap, so stage 5 can reach 23.
    const uint32_t hardBit = curseRoll.Next() & 1;
    if (inputs.Difficulty == DifficultyHard)
        count += 2 + static_cast<int32_t>(hardBit);
    return count;
}

// Prepares what stays the same for all attempts, then repeats generating and placing. On failure
// the grid and room count are cleared, so no half-built floor is left behind.
bool Level::Generate(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs)
{
    const bool hard = inputs.Difficulty == DifficultyHard;
    const bool labyrinth = (GetCurses() & kCurseLabyrinth) != 0;
    const int32_t count = DrawRoomCount(curseRoll, inputs);
    // Dead ends house the special rooms, so a floor with too few is useless. Stage 2 with the
    // labyrinth curse needs 6 + 1 = 7, and stage 12 without it needs 8.
    const size_t minDeadEnds = (m_stage == 1 ? 5 : 6) + (labyrinth ? 1 : 0) + (m_stage == 12 ? 2 : 0);

    // One generator for every attempt: each attempt clears its state but keeps drawing
    // from where the last one stopped.
    LevelGenerator generator(m_rng.Next());

    const bool odd = !IsEvenChapterStage(m_stage);
    // Normal floors use 1 to 5 or 5 to 10. Hard raises this to exactly 5 or to 10 to 15, and stage
    // 12 overrides both with 5 to 15.
    int32_t minDifficulty = odd ? 1 : 5;
    int32_t maxDifficulty = odd ? 5 : 10;
    if (hard)
    {
        minDifficulty = odd ? 5 : 10;
        maxDifficulty = odd ? 5 : 15;
    }
    if (m_stage == 12)
    {
        minDifficulty = 5;
        maxDifficulty = 15;
    }

    // Returns a mask with one bit per shape that has a layout in the difficulty range, and counts
    // those layouts in found. The generator then makes only shapes the stage can fill.
    auto collectShapes = [&](int32_t low, int32_t high, size_t& found) {
        uint32_t shapes = 0;
        found = 0;
        for (StageID id = 1; id <= 17; ++id)
        {
            if (m_stage == 12 ? id == 13 : id != GetStageID(m_stage, m_stageType))
                continue;
            for (const RoomConfig::Room* layout : config.GetRooms(id, ROOM_DEFAULT, ROOM_SHAPE_ANY, 0, -1, low, high, 0, -1))
            {
                shapes |= 1u << std::clamp(layout->Shape, 0, 12);
                ++found;
            }
        }
        return shapes;
    };
    size_t found = 0;
    uint32_t allowedShapes = collectShapes(minDifficulty, maxDifficulty, found);
    // The wider range serves only the shape mask; the range handed to PlaceRooms stays as it was.
    // The call resets found, so the test for zero below looks at the wider search.
    if (found < 20)
        allowedShapes = collectShapes(1, 15, found);
    // Without a single layout every attempt fails the same way; the room file is the cause.
    if (found == 0)
    {
        Log(LOG_ERROR, "Level: stage %d has no rooms to build a floor from; its room file is missing or damaged\n",
            m_stage);
        std::fill(m_grid.begin(), m_grid.end(), -1);
        m_roomCount = 0;
        return false;
    }

    const bool twoBossRooms = labyrinth || inputs.Challenge == ChallengeManyRooms;
    for (int32_t attempt = 1;; ++attempt)
    {
        if (attempt > kMaxGenerationAttempts)
        {
            Log(LOG_ERROR, "Level: no floor for stage %d after %d attempts, giving up\n", m_stage,
                kMaxGenerationAttempts);
            std::fill(m_grid.begin(), m_grid.end(), -1);
            m_roomCount = 0;
            return false;
        }
        // Logs once and does not end the loop; only kMaxGenerationAttempts does that.
        if (attempt == 101)
            Log(LOG_ASSERT, "failed to generate level too often, giving up\n");
        Log(LOG_INFO, "generate...\n");
        generator.Generate(count, m_stage == 11, twoBossRooms, m_stage == 12, allowedShapes);
        // Tested before PlaceRooms so that a hopeless map costs no draws from m_rng.
        if (generator.DeadEnds().size() < minDeadEnds)
        {
            Log(LOG_INFO, "not enough dead ends (%d/%d)\n", static_cast<int>(generator.DeadEnds().size()),
                static_cast<int>(minDeadEnds));
            continue;
        }
        Log(LOG_INFO, "placing rooms...\n");
        // A failed try has already used draws from m_rng and these are not taken back, so the next
        // attempt chooses from other numbers.
        if (PlaceRooms(generator, minDifficulty, maxDifficulty, config, inputs))
        {
            Log(LOG_INFO, "Map Generated in %d Loops\n", attempt);
            return true;
        }
    }
}

// Fills one generated map. False means that a required room found no place and the whole attempt
// must be repeated. Rooms that need a dead end come first, while dead ends are still free.
bool Level::PlaceRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty, RoomConfig& config,
                       FloorGenerationInputs& inputs)
{
    std::fill(m_grid.begin(), m_grid.end(), -1);
    m_roomCount = 0;
    PlacedSlots slots;

    // With the alternative final boss no boss room is put on the grid; only the list index is set.
    if (inputs.AltFinalBoss && m_stage == 11)
        m_lastBossRoomListIdx = 128 + 7 - 1;
    else if (!PlaceBossRooms(generator, config, inputs))
        return false;

    if (!inputs.IsExcluded(ROOM_SUPERSECRET))
    {
        // This room is required unless excluded: without a layout or a fitting dead end the
        // attempt fails.
        const RoomConfig::Room* layout = Request(config, 0, ROOM_SUPERSECRET, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
        if (room == -1 || !PlaceRoom(generator.Rooms()[room], layout, m_rng.Next()))
            return false;
    }
    // Drawn here although only PlaceSecretRooms uses it, so this seed does not depend on how many
    // draws the shop, treasure and optional rooms take.
    const uint32_t secretSeed = m_rng.Next();
    if (!PlaceShopAndTreasure(generator, config, inputs, slots))
        return false;
    if (m_stage < 11)
        PlaceOptionalRooms(generator, config, inputs, slots);
    PlaceSecretRooms(generator, config, inputs, secretSeed, slots);

    if (m_stage == 11 && m_stageType == 0)
    {
        // One draw serves both the choice of layout and the record's seeds, and it is taken even
        // when the fixed variant 3 is used.
        const uint32_t seed = m_rng.Next();
        const RoomConfig::Room* layout =
            inputs.IsAchievementUnlocked(AchievementDigSpotFirst)
                ? config.GetRandomRoom(seed, true, 0, ROOM_DEFAULT, ROOM_SHAPE_ANY, 3, 9, 1, kMaxDifficulty, 0, -1)
                : config.GetRoomByStageTypeAndVariant(0, ROOM_DEFAULT, 3);
        const int32_t room = layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
        if (room == -1 || !PlaceRoom(generator.Rooms()[room], layout, seed))
            return false;
    }
    if (!PlaceOrdinaryRooms(generator, minDifficulty, maxDifficulty, config, inputs))
        return false;
    // Must come after every step that can fail: it clears one-time flags and the donation counter
    // in inputs, which a repeated attempt would then find already spent.
    RollSurpriseMiniboss(inputs, slots);
    PlaceOrdinaryOffGridRooms(config, inputs);
    return true;
}

// Draws the subtype, then needs both a layout and a dead end. dailyCheck is true only for the
// first treasure room of a floor.
bool Level::PlaceTreasureRoom(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                              bool dailyCheck)
{
    const uint32_t r = m_rng.Next();
    // The second chance is 15 in 100, or 15 in 50 with the boosting item. RandomInt stands before
    // the trinket test, so the draw is used up even by a player without the trinket.
    const uint32_t k = inputs.ActiveItem == CollectibleTrinketBoost ? 50 : 100;
    // Draws in the order written: the second chance only when the first missed.
    const bool special = r % 100 == 0 || (m_rng.RandomInt(k) < 15 && inputs.HasTrinket(TrinketSpecialTreasure)) ||
                         (dailyCheck && inputs.DailySpecialDate == 19);
    // The two facts combine into four subtypes: 0 for neither, 1 for special, 2 for the trinket, 3
    // for both.
    const bool trinket112 = inputs.HasTrinket(TrinketTreasureAltLayouts);
    const int32_t subtype = special ? (trinket112 ? 3 : 1) : (trinket112 ? 2 : 0);
    const RoomConfig::Room* layout = Request(config, 0, ROOM_TREASURE, ROOM_SHAPE_ANY, 0, -1, 0, subtype);
    const int32_t room = layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
    return room != -1 && PlaceRoom(generator.Rooms()[room], layout, m_rng.Next());
}

// Shop and treasure room are required where the stage calls for them, so a missing fit fails the
// attempt. A stage that needs neither returns true.
bool Level::PlaceShopAndTreasure(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                                 PlacedSlots& slots)
{
    const bool shopStage =
        (m_stage >= 1 && m_stage <= 6) || ((m_stage == 7 || m_stage == 8) && inputs.HasTrinket(TrinketShopLaterStages));
    if (shopStage && !inputs.IsExcluded(ROOM_SHOP) && inputs.VictoryLaps < 3)
    {
        const int32_t level = ShopLevel(inputs);
        const uint32_t r = m_rng.Next();
        // The low byte of r decides: 0 gives subtype 11, 1 gives 10 when the level is at least 2,
        // and the other values give the level itself. So r = 0x301 at level 1 gives subtype 1.
        const int32_t subtype = (r & 0xFF) == 0 ? 11 : ((r & 0xFF) == 1 && level >= 2 ? 10 : level);
        const RoomConfig::Room* layout = Request(config, 0, ROOM_SHOP, ROOM_SHAPE_ANY, 0, -1, 0, subtype);
        const int32_t room = layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
        if (room == -1)
            return false;
        // Noted before PlaceRoom, which raises m_roomCount.
        slots.Shop = m_roomCount;
        if (!PlaceRoom(generator.Rooms()[room], layout, m_rng.Next()))
            return false;
    }
    const bool treasureStage =
        (m_stage >= 1 && m_stage <= 6) ||
        ((m_stage == 7 || m_stage == 8) && inputs.HasTrinket(TrinketTreasureLaterStages));
    if (!treasureStage || inputs.IsExcluded(ROOM_TREASURE))
        return true;
    if (!PlaceTreasureRoom(generator, config, inputs, true))
        return false;
    if ((GetCurses() & kCurseLabyrinth) == 0)
        return true;
    // The labyrinth curse adds a second treasure room. Setting the seed back afterwards keeps the
    // later rooms from depending on how many draws that extra room took.
    const uint32_t remembered = m_rng.GetSeed();
    const bool placed = PlaceTreasureRoom(generator, config, inputs, false);
    m_rng.SetSeed(remembered, kShiftIdx597);
    return placed;
}

// The last step for each optional room. The seed is drawn only when the room is wanted, and a dead
// end left unused for either reason goes back to the generator for later rooms.
void Level::PlaceOrGiveBack(LevelGenerator& generator, int32_t deadEnd, const RoomConfig::Room* layout, bool place)
{
    if (deadEnd == -1)
        return;
    if (!place || !PlaceRoom(generator.Rooms()[deadEnd], layout, m_rng.Next()))
        generator.GiveBackDeadEnd(deadEnd);
}

// The optional rooms: each asks for its layout, takes a dead end when one fits, then makes
// its placement draws only when it holds one; a room that stays out gives its dead end back.
void Level::PlaceOptionalRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                               PlacedSlots& slots)
{
    auto take = [&generator](const RoomConfig::Room* layout) {
        return layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
    };
    // Soul hearts count too: 2 red and 4 soul hearts fill 6 containers.
    const bool fullHealth = inputs.RedHearts + inputs.SoulHearts >= inputs.HeartContainers;

    {
        // The second draw happens only when r1 misses, and then even with fewer than two keys,
        // because the key test comes after it.
        const uint32_t r1 = m_rng.Next();
        const bool dice =
            (r1 % 50 == 0 || (m_rng.Next() % 5 == 0 && inputs.Keys >= 2)) && !inputs.IsExcluded(ROOM_DICE);
        const RoomConfig::Room* layout =
            Request(config, 0, dice ? ROOM_DICE : ROOM_SACRIFICE, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = take(layout);
        // An excluded sacrifice room also keeps the dice room out. With full health the chance is
        // 1/7 + 6/7 * 1/4, about 36 percent, and the draws are skipped when no dead end is held.
        const bool place = room != -1 && !inputs.IsExcluded(ROOM_SACRIFICE) &&
                           (m_rng.Next() % 7 == 0 || ((m_rng.Next() & 3) == 0 && fullHealth));
        PlaceOrGiveBack(generator, room, layout, place);
    }
    {
        const int32_t level = ShopLevel(inputs);
        // Draws the layout seed before the subtype. The subtype is any value from 0 to the level
        // with equal chance.
        const uint32_t seed = m_rng.Next();
        const int32_t subtype = static_cast<int32_t>(m_rng.RandomInt(static_cast<uint32_t>(level + 1)));
        const RoomConfig::Room* layout =
            config.GetRandomRoom(seed, false, 0, ROOM_LIBRARY, ROOM_SHAPE_ANY, 0, -1, 1, kMaxDifficulty, 0, subtype);
        const int32_t room = take(layout);
        // One in 20 at first; with state flag 8 a further one in 4 of the misses, together about
        // 29 percent.
        const bool place = room != -1 && !inputs.IsExcluded(ROOM_LIBRARY) &&
                           (m_rng.Next() % 20 == 0 || ((m_rng.Next() & 3) == 0 && inputs.GetStateFlag(8)));
        PlaceOrGiveBack(generator, room, layout, place);
    }
    {
        const RoomConfig::Room* layout = Request(config, 0, ROOM_CURSE, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = take(layout);
        // Half of the time, or 1/2 + 1/2 * 1/4 = 5/8 with state flag 6.
        const bool place = room != -1 && !inputs.IsExcluded(ROOM_CURSE) &&
                           ((m_rng.Next() & 1) == 0 || ((m_rng.Next() & 3) == 0 && inputs.GetStateFlag(6)));
        PlaceOrGiveBack(generator, room, layout, place);
    }
    PlaceMiniboss(generator, config, inputs, slots);
    {
        const RoomConfig::Room* layout = Request(config, 0, ROOM_CHALLENGE, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = take(layout);
        bool place = false;
        if (room != -1 && !inputs.IsExcluded(ROOM_CHALLENGE))
        {
            // Never on stage 1, half of the time on stage 2 and whenever the draw is reached from
            // stage 3 on, each only with full health.
            const uint32_t r = m_rng.Next();
            place = ((r & 1) == 0 || m_stage > 2) && fullHealth && m_stage >= 2;
        }
        PlaceOrGiveBack(generator, room, layout, place);
    }
    {
        const uint32_t r = m_rng.Next();
        const bool chest =
            (r % 10 == 0 || (m_rng.Next() % 3 == 0 && inputs.Keys >= 2)) && !inputs.IsExcluded(ROOM_CHEST);
        const RoomConfig::Room* layout =
            Request(config, 0, chest ? ROOM_CHEST : ROOM_ARCADE, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = take(layout);
        // No draw here: coins and stage alone decide, and excluding the arcade also keeps out the
        // chest room that may have been chosen instead.
        const bool place =
            room != -1 && !inputs.IsExcluded(ROOM_ARCADE) && inputs.Coins >= 5 && IsEvenChapterStage(m_stage);
        PlaceOrGiveBack(generator, room, layout, place);
    }
    if (m_stage < 7)
    {
        const bool allow18 = !inputs.IsExcluded(ROOM_VEMORS);
        const bool allow19 = !inputs.IsExcluded(ROOM_BARREN);
        const uint32_t r = m_rng.Next();
        // With both kinds allowed an odd r takes ROOM_BARREN and an even one ROOM_VEMORS. With
        // only one allowed, that one is taken whatever r is.
        const int32_t type = ((r & 1) != 0 && allow19) ? ROOM_BARREN : (allow18 ? ROOM_VEMORS : ROOM_BARREN);
        const RoomConfig::Room* layout = Request(config, 0, type, ROOM_SHAPE_ANY, 0, -1, 0, -1);
        const int32_t room = take(layout);
        const bool skipBone = inputs.PlayerType == PlayerTypeSoulOnly || inputs.PlayerType == PlayerTypeGhost ||
                              inputs.PlayerType == PlayerTypeSoulHalf;
        // A bone heart counts as two units of capacity, except for the three player types that
        // skip it.
        const int32_t capacity = inputs.HeartContainers + (skipBone ? 0 : 2 * inputs.BoneHearts);
        const bool lowHealth = (inputs.RedHearts < 2 && inputs.SoulHearts == 0) ||
                               (capacity == 0 && inputs.SoulHearts <= 2);
        // Low health raises the chance from 1/50 to 1/50 + 49/50 * 1/5, about 22 percent.
        const bool place = room != -1 && (m_rng.Next() % 50 == 0 || (m_rng.Next() % 5 == 0 && lowHealth));
        PlaceOrGiveBack(generator, room, layout, place);
    }
}

// Picks a miniboss whose state flag is not yet set and tries to give it a dead end. The flag is
// set only once the room stands, so a boss that found no place can be offered again.
void Level::PlaceMiniboss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                          PlacedSlots& slots)
{
    auto ach = [&inputs](int32_t id) { return inputs.IsAchievementUnlocked(id); };
    // Each later test overwrites the earlier value, so with achievements 4 and 33 the odds of a
    // super variant are 1 in 10.
    uint32_t k = 80;
    if (ach(4))
        k = 30;
    if (ach(33))
        k = 10;
    if (ach(49) || ach(50) || ach(51) || ach(52) || ach(53) || ach(55))
        k = 5;
    int32_t variant = 0;
    int32_t guard = -1;
    if (m_stage >= 3 && m_rng.Next() % 10 == 0 && !inputs.GetStateFlag(32))
    {
        // The value is dropped, but the draw still moves m_rng on and so affects all later rooms.
        m_rng.Next();
        variant = 2260;
        guard = 32;
    }
    else
    {
        const bool super = m_rng.RandomInt(k) == 0;
        static constexpr int32_t kPairs[6][2] = {{2000, 2100}, {2010, 2110}, {2020, 2120},
                                                 {2030, 2130}, {2050, 2150}, {2060, 2160}};
        int32_t entries[6][2];
        int32_t count = 0;
        // Gathers the bosses with an unset flag at the front. With flags 9 and 11 set, four
        // remain, and pick 1 is the pair 2030/2130 with guard 12.
        for (int32_t i = 0; i < 6; ++i)
            if (!inputs.GetStateFlag(9 + i))
            {
                entries[count][0] = kPairs[i][super ? 1 : 0];
                entries[count][1] = 9 + i;
                ++count;
            }
        // With nobody left, no room is asked for and SurpriseAllowed stays true.
        if (count == 0)
            return;
        const int32_t pick = static_cast<int32_t>(m_rng.RandomInt(static_cast<uint32_t>(count)));
        variant = entries[pick][0];
        guard = entries[pick][1];
    }
    // Ten variants belong to each boss: 2030 means 2030 to 2039.
    const RoomConfig::Room* layout = Request(config, 0, ROOM_MINIBOSS, ROOM_SHAPE_ANY, variant, variant + 9, 0, -1);
    const int32_t room = layout != nullptr ? generator.TakeDeadEnd(layout->Shape, layout->Doors) : -1;
    // One in 4, and on stage 1 another third of the misses, which makes one in 2.
    const bool place = room != -1 && !inputs.IsExcluded(ROOM_MINIBOSS) &&
                       ((m_rng.Next() & 3) == 0 || (m_stage == 1 && m_rng.RandomInt(3) == 0));
    // PlaceOrGiveBack returns nothing, so a grown m_roomCount is the sign that the room was
    // placed.
    const int32_t slot = m_roomCount;
    PlaceOrGiveBack(generator, room, layout, place);
    if (place && m_roomCount > slot)
    {
        slots.SurpriseAllowed = false;
        inputs.SetStateFlag(guard, true);
    }
}

// Marks the cells where a secret room must not go, judged from the rooms placed so far. The
// ordinary rooms are not among them yet, since PlaceOrdinaryRooms runs later.
std::array<bool, Level::kCellCount> Level::SecretRoomExclusions() const
{
    std::array<bool, kCellCount> excluded{};
    if (m_stage == 11)
    {
        for (int32_t offset : {-1, 1, -13, 13})
        {
            const int32_t cell = m_startRoomIdx + offset;
            if (cell >= 0 && cell < kCellCount)
                excluded[cell] = true;
        }
    }
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
    {
        const RoomDescriptor& record = m_rooms[slot];
        if (record.Data == nullptr || record.GridIndex < 0)
            continue;
        const RoomConfig::Room& layout = *record.Data;
        const int32_t x = record.GridIndex % kGridSize;
        const int32_t y = record.GridIndex / kGridSize;
        // Layout sizes are divided by 13 by 7 to get cells, with at least one each way: a width of
        // 26 is 2 cells.
        const int32_t w = std::max(1, layout.Width / 13);
        const int32_t h = std::max(1, layout.Height / 7);
        const bool closedType = layout.Type == ROOM_BOSS || layout.Type == ROOM_SECRET || layout.Type == ROOM_SUPERSECRET;
        // The neighbour cell behind each door slot: left, top, right, bottom, then the same sides
        // for the second cell. For a 2 by 2 room at (3, 4), slot 6 leads to (5, 5).
        const LevelGenerator::Cell targets[8] = {{x - 1, y},     {x, y - 1},     {x + w, y},     {x, y + h},
                                                 {x - 1, y + 1}, {x + 1, y - 1}, {x + w, y + 1}, {x + 1, y + h}};
        const uint32_t slots = LevelGenerator::ValidSlots(layout.Shape, false);
        for (int32_t door = 0; door < 8; ++door)
        {
            if ((slots & (1u << door)) == 0 || !targets[door].IsInGrid())
                continue;
            // A side without a door closes its neighbour cell. Boss and secret rooms close all
            // their sides, which keeps secret rooms from touching them.
            if (!layout.HasDoor(door) || closedType)
                excluded[targets[door].GridIndex()] = true;
        }
    }
    return excluded;
}

// Secret rooms are a bonus: every early return leaves the floor valid and the attempt goes on.
void Level::PlaceSecretRooms(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                             uint32_t secretSeed, PlacedSlots& slots)
{
    if (inputs.IsExcluded(ROOM_SECRET))
        return;
    const RoomConfig::Room* layout = config.GetRandomRoom(secretSeed, true, 0, ROOM_SECRET, ROOM_SHAPE_ANY, 0, -1, 1,
                                                          kMaxDifficulty, 0, -1);
    if (layout == nullptr)
        return;
    const int32_t room = generator.PlaceSecretRoom(SecretRoomExclusions());
    if (room == -1)
        return;
    slots.Secret = m_roomCount;
    if (!PlaceRoom(generator.Rooms()[room], layout, secretSeed))
        slots.Secret = -1;
    if (!inputs.HasTrinket(TrinketSecondSecretRoom))
        return;
    RNG second;
    // The second room draws from its own generator, started from secretSeed, so holding the
    // trinket does not shift the draws of m_rng.
    second.SetSeed(secretSeed, kShiftIdx1516);
    const uint32_t seed = second.Next();
    const RoomConfig::Room* again =
        config.GetRandomRoom(seed, true, 0, ROOM_SECRET, ROOM_SHAPE_ANY, 0, -1, 1, kMaxDifficulty, 0, -1);
    if (again == nullptr)
        return;
    // The exclusions are worked out again so that they take in the first secret room.
    const int32_t secondRoom = generator.PlaceSecretRoom(SecretRoomExclusions());
    if (secondRoom != -1)
        PlaceRoom(generator.Rooms()[secondRoom], again, seed);
}

// Gives a layout to each room in generator.GetRooms(). One room without a match fails the whole
// attempt.
bool Level::PlaceOrdinaryRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty,
                               RoomConfig& config, const FloorGenerationInputs&)
{
    const StageID stageID = m_stage == 12 ? 26 : GetStageID(m_stage, m_stageType);
    for (int32_t index : generator.GetRooms())
    {
        const LevelGenerator::Room& room = generator.Rooms()[index];
        const RoomConfig::Room* layout = nullptr;
        // The start room gets a fixed layout and takes no draw, unlike the others.
        if (room.TopLeft().GridIndex() == m_startRoomIdx && room.Depth == 0)
        {
            if (m_stage == StageEleven && m_stageType == StageTypeSecondLook)
                layout = config.GetRoomByStageTypeAndVariant(17, ROOM_DEFAULT, 0);
            else if (m_stage == StageEleven && m_stageType == 0)
                layout = config.GetRoomByStageTypeAndVariant(16, ROOM_DEFAULT, 0);
            else
                layout = config.GetRoomByStageTypeAndVariant(0, ROOM_DEFAULT, 2);
        }
        else
        {
            layout = config.GetRandomRoom(m_rng.Next(), true, stageID, ROOM_DEFAULT, room.Shape, m_stage == 11 ? 1 : 0,
                                          -1, minDifficulty, maxDifficulty, room.DoorMask, -1);
            if (layout == nullptr)
            {
                char doors[9];
                // Slot 0 comes first in the text: a mask with bits 0 and 2 set reads 10100000.
                for (int32_t slot = 0; slot < 8; ++slot)
                    doors[slot] = (room.DoorMask & (1u << slot)) != 0 ? '1' : '0';
                doors[8] = '\0';
                Log(LOG_WARN,
                    "[warn] LevelGenerator could not find a required room (type=ROOM_DEFAULT, shape=%d, "
                    "difficulty=%d-%d, doors=%s.\n",
                    room.Shape, minDifficulty, maxDifficulty, doors);
                return false;
            }
        }
        // GetSeed reads the current state without moving m_rng on.
        if (!PlaceRoom(room, layout, m_rng.GetSeed()))
            return false;
    }
    return true;
}

// Decides whether the secret room or the shop of the finished floor hides a miniboss. It also uses
// up flags 30 and 31 and the donation counter, whatever the outcome.
void Level::RollSurpriseMiniboss(FloorGenerationInputs& inputs, const PlacedSlots& slots)
{
    bool allowed = slots.SurpriseAllowed;
    if (inputs.GetStateFlag(15) && inputs.GetStateFlag(16))
        allowed = false;
    float h = inputs.Coins >= 20 ? 1.05f : 1.0f;
    if (inputs.GetStateFlag(30))
    {
        inputs.SetStateFlag(30, false);
        h += 0.1f;
    }
    if (inputs.GetStateFlag(31))
    {
        inputs.SetStateFlag(31, false);
        h += 0.02f;
    }
    const int32_t donations = inputs.WaveDonationCounter;
    inputs.WaveDonationCounter = 0;
    // With 20 coins, flag 30 and 2 donations this is (1.05 + 0.1 - 0.1) / 3 = 0.35. Donations
    // beyond five lower it no further.
    h = (h - 0.05f * static_cast<float>(std::min(donations, 5))) * 0.33333334f;

    // RandomFloat comes first in both tests, so m_rng moves by the same two draws whether or not a
    // surprise is possible.
    if (h > m_rng.RandomFloat() && allowed && slots.Secret != -1 && m_stage > 4)
    {
        RNG roll;
        roll.SetSeed(m_rng.GetSeed(), kShiftIdx279);
        // Once the secret room is chosen, the shop stays possible in only one of 1000 cases. This
        // roll has its own generator and leaves m_rng alone.
        if (roll.RandomInt(1000) != 0)
            allowed = false;
        m_rooms[slots.Secret].SetSurpriseMiniboss(true);
    }
    if (h > m_rng.RandomFloat() && allowed && slots.Shop != -1 && m_stage > 3)
    {
        RNG roll;
        roll.SetSeed(m_rng.GetSeed(), kShiftIdx279);
        roll.RandomInt(1000);
        m_rooms[slots.Shop].SetSurpriseMiniboss(true);
    }
}

// Fills the rooms that lie off the grid. They share m_rng, so their order is part of the result.
void Level::PlaceOrdinaryOffGridRooms(RoomConfig& config, const FloorGenerationInputs& inputs)
{
    PlaceOffGridRoom(-2, config, 0, ROOM_ERROR, -1);
    PlaceOffGridRoom(-6, config, 0, ROOM_BLACK_MARKET, -1);
    PlaceOffGridRoom(-4, config, 0, ROOM_DUNGEON, -1);
    // The prize uses a fixed layout, so this room takes three draws instead of four, which shifts
    // the two rooms after it.
    if (inputs.HasCollectible(CollectibleStartRoomPrize))
    {
        SeedRecord(GetRoomByIdx(-5), m_rng);
        PlaceOffGridLayout(-5, config.GetRoomByStageTypeAndVariant(0, ROOM_BOSSRUSH, 0));
    }
    else
        PlaceOffGridRoom(-5, config, 0, ROOM_BOSSRUSH, -1);
    PlaceOffGridRoom(-7, config, 0, ROOM_BOSS, 55);
    PlaceOffGridRoom(-8, config, 13, ROOM_DEFAULT, 1);
}
