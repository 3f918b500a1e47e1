#include <gtest/gtest.h>

#include <array>
#include <map>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "PlayWorld.h"
#include "grid/GridEntity.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// Every inner cell of a room of 15 by 9 cells holds a plain rock, rerolled again and again from
// one seed; the poops the rerolls make are counted by variant.
TEST(RoomRerollRocksTest, PoopVariantsFollowTheirSharesForAPinnedSeed)
{
    PlayWorld world;
    Room& room = world.GetRoom();
    RNG rng;
    rng.SetSeed(4711u, RNG::kDefaultShiftIdx);
    std::array<int, 6> variants{};
    std::map<int, int> types;
    for (int round = 0; round < 20; ++round)
    {
        for (int row = 1; row <= 7; ++row)
            for (int column = 1; column <= 13; ++column)
            {
                const int cell = column + row * 15;
                room.RemoveGridEntity(cell, 0, false);
                ASSERT_TRUE(room.SpawnGridEntity(cell, GridEntityType::Rock, 0, 1u + static_cast<uint32_t>(cell), 0));
            }
        room.RerollRoomRocks(rng);
        for (int row = 1; row <= 7; ++row)
            for (int column = 1; column <= 13; ++column)
            {
                const GridEntity* grid = room.GetGridEntity(column + row * 15);
                ASSERT_NE(grid, nullptr);
                ++types[static_cast<int>(grid->GetType())];
                if (grid->GetType() == GridEntityType::Poop)
                {
                    ASSERT_LT(grid->GetVariant(), variants.size());
                    ++variants[grid->GetVariant()];
                }
            }
    }
    // Shares by variant: 0.6, 0.15, 0.2, 0.02 (from 0.98 up), 0.01 (0.97 to 0.98), 0.02.
    const std::array<int, 6> expected = {157, 46, 68, 6, 8, 4};
    EXPECT_EQ(variants, expected);
    // A sixth each of poop, bomb rock, alternate rock, block and TNT; the last sixth keeps the
    // plain rock, or the tinted one on the round's special cell.
    const std::map<int, int> expectedTypes = {{2, 309}, {3, 342}, {4, 4}, {5, 268}, {6, 279}, {12, 329}, {14, 289}};
    EXPECT_EQ(types, expectedTypes);
}

// Forty coins rerolled five times from one seed turn into hearts 35 times in 200; with the
// trinket that favours other kinds most hearts are drawn again.
TEST(RoomRerollPickupsTest, RerolledPickupsTurnToHeartsUnlessTheTrinketDrawsAgain)
{
    for (const bool trinket : {false, true})
    {
        PlayWorld world;
        Room& room = world.GetRoom();
        world.Player.Inventory.Trinkets[0] = trinket ? TrinketFewerHearts : 0;
        SeedRandom(2024u);
        for (uint32_t i = 0; i < 40; ++i)
        {
            const Vector2 at(80.0f + 24.0f * static_cast<float>(i % 20), 200.0f + 80.0f * static_cast<float>(i / 20));
            room.Spawn(EntPickup, PickupCoin, at, Vector2(), nullptr, 1, 100u + i);
        }
        int pickups = 0;
        int hearts = 0;
        for (int round = 0; round < 5; ++round)
        {
            room.RerollRoomPickups(&world.Player);
            for (Entity* entity : room.GetEntities()->GetRoomList())
                if (entity->Type == EntPickup)
                {
                    ++pickups;
                    hearts += entity->Variant == PickupHeart ? 1 : 0;
                }
        }
        EXPECT_EQ(pickups, 200) << "trinket " << trinket;
        EXPECT_EQ(hearts, trinket ? 8 : 35);
    }
}

} // namespace
