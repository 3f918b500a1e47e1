/*
 * Enters one room twice with the same RoomDescriptor and checks how its grid entities look the
 * second time. Both tests take the same path: Init sets up the room, grid entities are spawned and
 * then damaged or put in a chosen state, SaveState writes them to the descriptor, and a second
 * Init with the same layout and descriptor builds them again. SaveState has to come before that
 * second Init, because the descriptor carries the result from one entry to the next. After it the
 * entities are looked up again by cell and not through pointers from the first entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "EntityFloorWorld.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "grid/GridEntity_Fire.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_TNT.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using Kind = GridEntityType;
// A broken rock as its state is saved with the room.
constexpr int32_t kGridRevisitRockBroken = 2;

// A seed whose plain rock merges with a full block of neighbours into one big rock.
uint32_t BlockSeed()
{
    // Plays the draws through on a generator of its own and takes the first seed whose first draw
    // has at least one of its low two bits set and whose second has both clear, which about 3 in
    // 16 seeds should meet. It holds only while the rock makes the same two draws, in this order
    // and with shift index 35, from its spawn seed.
    for (uint32_t seed = 1;; ++seed)
    {
        RNG drops;
        drops.SetSeed(seed, 35);
        if ((drops.Next() & 3u) != 0 && (drops.Next() & 3u) == 0)
            return seed;
    }
}

class GridRevisitTest : public ::testing::Test
{
protected:
    // The layout is filled by hand and the descriptor keeps a pointer to it, so both are members
    // and last as long as the test.
    GridRevisitTest()
    {
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "revisit";
        m_descriptor.Data = &m_layout;
        m_descriptor.DecorationSeed = 4321;
    }

    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }
    // Rows are 15 cells wide: column 2, row 3 is 2 + 3 * 15 = 47.
    static int Cell(int column, int row) { return column + row * 15; }
    GridEntity* At(int column, int row) { return TheRoom().GetGridEntity(Cell(column, row)); }

    EntityFloorWorld m_world;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
};

TEST_F(GridRevisitTest, EveryKindComesBackAsItWasLeft)
{
    SeedRandom(3);
    ASSERT_TRUE(TheRoom().Init(&m_layout, &m_descriptor));
    Room& room = TheRoom();
    const uint32_t block = BlockSeed();
    // The four rocks have to stand before the upper left one gets its PostInit, since the merge
    // depends on the neighbours being there.
    for (int cell : {Cell(2, 2), Cell(3, 2), Cell(2, 3), Cell(3, 3)})
        room.SpawnGridEntity(cell, Kind::Rock, 0, block, 0);
    At(2, 2)->PostInit();
    room.SpawnGridEntity(Cell(6, 2), Kind::RockBomb, 0, 8, 0);
    room.SpawnGridEntity(Cell(8, 2), Kind::Pit, 0, 8, 0);
    room.SpawnGridEntity(Cell(10, 2), Kind::Poop, GridEntity_Poop::Red, 8, 0);
    room.SpawnGridEntity(Cell(10, 4), Kind::Poop, GridEntity_Poop::Normal, 8, 0);
    room.SpawnGridEntity(Cell(6, 5), Kind::FirePlace, 0, 8, 0);

    ASSERT_TRUE(At(2, 2)->Destroy(true));
    // Unlike the rock above, the bomb rock gets Destroy(false) and is then updated until it counts
    // as broken; four updates are enough.
    At(6, 2)->Destroy(false);
    for (int update = 0; update < 4; ++update)
        At(6, 2)->Update();
    ASSERT_EQ(At(6, 2)->GetState(), kGridRevisitRockBroken);
    ASSERT_TRUE(room.TryMakeBridge(At(8, 2)));
    ASSERT_TRUE(At(10, 2)->Destroy(true));
    // The loop ends at state 2 or higher, so the state actually reached is kept for the later
    // comparison instead of a fixed number.
    while (At(10, 4)->GetState() < 2)
        At(10, 4)->Hurt(1);
    const int poopState = At(10, 4)->GetState();
    ASSERT_TRUE(At(6, 5)->Destroy(true));

    room.SaveState();
    ASSERT_EQ(m_descriptor.PersistentEffects.size(), 1u) << "the bomb rock's crater";
    ASSERT_TRUE(TheRoom().Init(&m_layout, &m_descriptor));
    // Counted before the first update: a crater is then drawn into the floor and leaves the list.
    int craters = 0;
    for (const Entity* entity : room.GetEntities()->GetRoomList())
        craters += entity->Type == EntEffect && entity->Variant == 18 ? 1 : 0;
    EXPECT_EQ(craters, 1) << "the crater is spawned again on entry";
    room.Update();

    auto rock = [this](int column, int row) { return dynamic_cast<GridEntity_Rock*>(At(column, row)); };
    // Breaking the upper left cell splits the big rock: its right neighbour goes to frame -1,
    // while the two lower cells become a pair with frames 0 and 1.
    EXPECT_EQ(rock(2, 2)->GetState(), kGridRevisitRockBroken);
    EXPECT_EQ(rock(3, 2)->GetBigRockFrame(), -1) << "the upper right part was left a plain rock";
    EXPECT_EQ(rock(2, 3)->GetBigRockFrame(), 0) << "the lower row stays a two-cell rock";
    EXPECT_EQ(rock(3, 3)->GetBigRockFrame(), 1);
    EXPECT_EQ(room.GetGridCollision(Cell(2, 2)), GridCollisionClass::None);
    EXPECT_EQ(room.GetGridCollision(Cell(2, 3)), GridCollisionClass::Solid);
    EXPECT_EQ(rock(6, 2)->GetState(), kGridRevisitRockBroken);
    EXPECT_EQ(rock(6, 2)->FrameCnt, -1);
    EXPECT_EQ(room.GetGridCollision(Cell(8, 2)), GridCollisionClass::None) << "the bridge stays";
    EXPECT_EQ(At(10, 2)->GetState(), 0) << "the red pile has grown back";
    EXPECT_EQ(room.GetGridCollision(Cell(10, 2)), GridCollisionClass::Solid);
    EXPECT_EQ(At(10, 4)->GetState(), poopState);
    EXPECT_FALSE(dynamic_cast<GridEntity_Fire*>(At(6, 5))->IsBurning());
    EXPECT_EQ(room.GetGridCollision(Cell(6, 5)), GridCollisionClass::None);
}

TEST_F(GridRevisitTest, StructuresAndHazardsComeBackAsTheirKindKeepsThem)
{
    SeedRandom(3);
    ASSERT_TRUE(TheRoom().Init(&m_layout, &m_descriptor));
    Room& room = TheRoom();
    // LeftIn is the state set before saving and BackIn the one expected after the second Init.
    // Equal numbers mean that the kind keeps its state, a BackIn of 0 that it starts over.
    struct Case
    {
        const char* What;
        int Cell;
        Kind Type;
        uint32_t Variant;
        int LeftIn;
        int BackIn;
    };
    // Broken locks and webs, pressed plates, broken statues and blown barrels stay so; trap
    // doors, stairs and spikes are set up afresh.
    const Case cases[] = {
        {"lock", Cell(2, 2), Kind::Lock, 0, 1, 1},
        {"trap door", Cell(4, 2), Kind::TrapDoor, 0, 1, 0},
        {"stairs", Cell(6, 2), Kind::Stairs, 0, 1, 0},
        {"web", Cell(8, 2), Kind::Web, 0, 1, 1},
        {"plate", Cell(10, 2), Kind::PressurePlate, 0, 3, 3},
        {"standing statue", Cell(2, 5), Kind::Statue, 0, 1, 1},
        {"broken statue", Cell(4, 5), Kind::Statue, 1, 2, 2},
        {"spikes", Cell(6, 5), Kind::Spikes, 1, 1, 0},
        {"TNT", Cell(8, 5), Kind::TNT, 0, 4, 4},
    };
    for (const Case& c : cases)
    {
        room.SetGridPath(c.Cell, 0);
        ASSERT_TRUE(room.SpawnGridEntity(c.Cell, c.Type, c.Variant, 9, 0)) << c.What;
        // The state is written directly, without a Destroy or an Update, so the test covers saving
        // and restoring and not the way into the state.
        room.GetGridEntity(c.Cell)->SetState(c.LeftIn);
    }
    room.SetGridPath(Cell(10, 5), 0);
    ASSERT_TRUE(room.SpawnGridEntity(Cell(10, 5), Kind::Decoration, 0, 9, 0));
    const std::string look(At(10, 5)->GetSprite().MainAnimation.GetName());
    // Marked unclear before saving, so that the IsClear check further down shows a change made by
    // the second entry.
    m_descriptor.SetClear(false);

    room.SaveState();
    ASSERT_TRUE(TheRoom().Init(&m_layout, &m_descriptor));

    for (const Case& c : cases)
    {
        ASSERT_NE(room.GetGridEntity(c.Cell), nullptr) << c.What;
        EXPECT_EQ(room.GetGridEntity(c.Cell)->GetType(), c.Type) << c.What;
        EXPECT_EQ(room.GetGridEntity(c.Cell)->GetState(), c.BackIn) << c.What;
    }
    EXPECT_EQ(room.GetGridCollision(Cell(2, 2)), GridCollisionClass::None) << "the broken lock lets through";
    EXPECT_EQ(At(8, 2)->GetSprite().MainAnimation.GetName(), "Bombed");
    EXPECT_EQ(At(4, 2)->GetSprite().MainAnimation.GetName(), "Closed");
    EXPECT_TRUE(room.IsClear()) << "the pressed plate holds the doors no more";
    EXPECT_EQ(dynamic_cast<GridEntity_TNT*>(At(8, 5))->FrameCnt, -1) << "a blown barrel never explodes";
    EXPECT_EQ(std::string(At(10, 5)->GetSprite().MainAnimation.GetName()), look);
    int figures = 0;
    // Counts the figures of both statue variants, 6 for variant 0 and 9 for variant 1. If the
    // broken statue got its figure back, the sum would be 2.
    for (const Entity* entity : room.GetEntities()->GetRoomList())
        figures += entity->Type == EntEffect && (entity->Variant == 6 || entity->Variant == 9) ? 1 : 0;
    EXPECT_EQ(figures, 1) << "only the standing statue shows its figure, once";
}

} // namespace
