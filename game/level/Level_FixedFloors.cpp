/*
 * Builds the floors whose room arrangement is fixed and whose layouts are mostly drawn. Each
 * generator function first sets rooms in a LevelGenerator, then finds a layout matching each
 * room's shape and doors, and hands both lists to PlaceFixedFloor, which resets the grid and fills
 * it in list order. Off-grid rooms are added afterwards. List order matters, because the boss room
 * is remembered by its slot in the room list.
 */
#include <algorithm>

#include "System/Log.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/TrinketIds.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

// A room whose layout is missing is left out with a message rather than placed empty: a room
// without layout cannot be entered.
void Level::PlaceFixedFloor(LevelGenerator& generator, const int32_t* rooms, const RoomConfig::Room* const* layouts,
                            int32_t count)
{
    std::fill(m_grid.begin(), m_grid.end(), -1);
    m_roomCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Drawn before the layout check, so a missing layout doesn't change the seeds of the rooms
        // after it. It does move those rooms one list slot forward.
        const uint32_t seed = m_rng.Next();
        if (layouts[i] == nullptr)
        {
            Log(LOG_ERROR, "Level: fixed floor of stage %d lacks the layout of its room %d\n", m_stage, i);
            continue;
        }
        PlaceRoom(generator.Rooms()[rooms[i]], layouts[i], seed);
    }
}

// Stages up to 6 get a main room with shop, curse room, exit and usually two treasure rooms around
// it; later stages get a chain of three rooms ending in a fixed boss layout.
void Level::GenerateWaveMode(RoomConfig& config, FloorGenerationInputs& inputs)
{
    LevelGenerator generator(m_rng.Next());
    constexpr StageID kWaveSet = 18;
    // At most seven entries are used: main, shop, two treasure rooms, curse, exit and side room.
    // Both arrays need to grow if more than one room is added.
    int32_t rooms[8];
    const RoomConfig::Room* layouts[8] = {};
    int32_t count = 0;
    // Reads shape and door mask at the moment of the call, so the requests come after all rooms
    // have been set in the generator.
    auto request = [&](int32_t room, int32_t type, int32_t minVariant, int32_t maxVariant, int32_t subtype) {
        const LevelGenerator::Room& record = generator.Rooms()[room];
        rooms[count] = room;
        layouts[count++] = Request(config, kWaveSet, type, record.Shape, minVariant, maxVariant, record.DoorMask,
                                   subtype);
    };
    if (m_stage <= 6)
    {
        const int32_t main = generator.PlaceRoomAt(6, 6, 4, {}, -1);
        const int32_t shop = generator.PlaceRoomAt(5, 5, 6, {6, 5}, 1);
        // Stage 6 has no treasure rooms; their index of -1 makes the loop below skip them, along
        // with its random draws.
        const bool treasure = m_stage != 6;
        const int32_t treasureA = treasure ? generator.PlaceRoomAt(7, 7, 1, {7, 7}, 2) : -1;
        const int32_t treasureB = treasure ? generator.PlaceRoomAt(7, 6, 1, {7, 6}, 2) : -1;
        const int32_t curse = generator.PlaceRoomAt(5, 6, 1, {5, 6}, 0);
        const int32_t exit = generator.PlaceRoomAt(6, 8, 1, {6, 8}, 3);
        const int32_t side = generator.AddSideRoom();

        // Each stage owns a block of a thousand variants: stage 3 draws from 3000 to 3999.
        request(main, ROOM_DEFAULT, 1000 * m_stage, 1000 * m_stage + 999, -1);
        request(shop, ROOM_SHOP, 0, -1, -1);
        for (int32_t room : {treasureA, treasureB})
        {
            if (room == -1)
                continue;
            const bool trinket112 = inputs.HasTrinket(TrinketTreasureAltLayouts);
            // The roll below 15 succeeds in 15 of 100 cases, or 15 of 50 with the boosting item
            // active.
            const uint32_t k = inputs.ActiveItem == CollectibleTrinketBoost ? 50 : 100;
            int32_t subtype = trinket112 ? 2 : 0;
            // The number is drawn before the trinket is tested, so the generator advances the same
            // way with or without it. Subtype 0 becomes 1 on success, and 2 becomes 3.
            if (m_rng.RandomInt(k) < 15 && inputs.HasTrinket(TrinketSpecialTreasure))
                subtype = trinket112 ? 3 : 1;
            request(room, ROOM_TREASURE, 0, -1, subtype);
        }
        request(curse, ROOM_CURSE, 0, -1, -1);
        request(exit, ROOM_WAVE_EXIT, 0, -1, -1);
        if (side != -1)
            request(side, ROOM_SUPERSECRET, 0, -1, -1);
        PlaceFixedFloor(generator, rooms, layouts, count);
        // The main room was requested first and so heads the room list.
        m_lastBossRoomListIdx = 0;
        m_specialTreasureRoomIdx = 85;
        // Drawn after the floor is placed, so these seeds follow the room seeds in m_rng.
        for (uint32_t& seed : m_waveWaveSeeds)
            seed = m_rng.Next();
    }
    else
    {
        constexpr StageID kLastWaveSet = 25;
        const int32_t first = generator.PlaceRoomAt(6, 6, 1, {}, -1);
        const int32_t boss = generator.PlaceRoomAt(6, 5, 1, {6, 5}, 1);
        const int32_t last = generator.PlaceRoomAt(6, 3, 4, {6, 4}, 1);
        rooms[count] = first;
        layouts[count++] = config.GetRoomByStageTypeAndVariant(kLastWaveSet, ROOM_DEFAULT, 0);
        rooms[count] = boss;
        // Drawn from variants 0 to 999, which keeps variant 1000, used for the last room, out of
        // this draw.
        layouts[count++] = Request(config, kLastWaveSet, ROOM_BOSS, 1, 0, 999, generator.Rooms()[boss].DoorMask, -1);
        rooms[count] = last;
        layouts[count++] = config.GetRoomByStageTypeAndVariant(kLastWaveSet, ROOM_BOSS, 1000);
        PlaceFixedFloor(generator, rooms, layouts, count);
        // The third entry of the list, given that all three layouts were found.
        m_lastBossRoomListIdx = 2;
    }
    PlaceOffGridRoom(-2, config, 0, ROOM_ERROR, -1);
    PlaceOffGridRoom(-6, config, 0, ROOM_BLACK_MARKET, -1);
    PlaceOffGridRoom(-4, config, 0, ROOM_DUNGEON, -1);
}

// Sets one fixed main room with shop, two treasure rooms and boss room around it. The floor inputs
// aren't needed, as no choice here depends on the run.
void Level::GenerateStage9(RoomConfig& config, FloorGenerationInputs&)
{
    constexpr StageID kSet = 13;
    LevelGenerator generator(m_rng.Next());
    // The order must match types below, since both arrays are read with the same index.
    const int32_t rooms[5] = {
        generator.PlaceRoomAt(6, 6, 4, {}, -1),       generator.PlaceRoomAt(6, 8, 1, {6, 8}, 3),
        generator.PlaceRoomAt(7, 7, 1, {7, 7}, 2),    generator.PlaceRoomAt(5, 7, 1, {5, 7}, 0),
        generator.PlaceRoomAt(6, 4, 8, {6, 5}, 1),
    };
    const RoomConfig::Room* layouts[5] = {};
    layouts[0] = config.GetRoomByStageTypeAndVariant(kSet, ROOM_DEFAULT, 0);
    const int32_t types[5] = {ROOM_DEFAULT, ROOM_SHOP, ROOM_TREASURE, ROOM_TREASURE, ROOM_BOSS};
    // Starts at 1 because the main room has its fixed variant 0 already.
    for (int32_t i = 1; i < 5; ++i)
    {
        const LevelGenerator::Room& record = generator.Rooms()[rooms[i]];
        layouts[i] = Request(config, kSet, types[i], record.Shape, 0, -1, record.DoorMask, -1);
    }
    PlaceFixedFloor(generator, rooms, layouts, 5);
    // The floor's one boss room is its last: the slot it was placed in, none when its layout
    // was missing.
    m_lastBossRoomListIdx = GetGridSlot(generator.Rooms()[rooms[4]].TopLeft().GridIndex());
    PlaceOffGridRoom(-2, config, 0, ROOM_ERROR, -1);
    PlaceOffGridRoom(-6, config, 0, ROOM_BLACK_MARKET, -1);
    PlaceOffGridRoom(-4, config, 0, ROOM_DUNGEON, -1);
    // The last argument selects a subtype; the three rooms above pass -1 and leave it open.
    PlaceOffGridRoom(-7, config, 0, ROOM_BOSS, 55);
    PlaceOffGridRoom(-9, config, kSet, ROOM_DEFAULT, 1);
}
