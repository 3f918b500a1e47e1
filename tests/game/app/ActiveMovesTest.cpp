/*
 * Drives active items that move the player or alter the room, then reads the outcome back from the
 * player, the grid, the entity list and the doors. Each test arranges a loaded world, calls
 * UseActiveItem once or more, and checks state directly, mostly without running a game update.
 * Tests built on a table make a new PlayWorld per row, because a use leaves rocks, holes and
 * player state behind that would colour the next row. The other tests share the fixture's world,
 * which is set to stage 1 and an ordinary room before the test body starts.
 */
#include <gtest/gtest.h>

#include "Math/Random.h"
#include "BundledPlayWorld.h"
#include "core/RoomType.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"

namespace {

using ZIRK::Math::Vector2;

// A headless run over the bundled content on stage 1, its player holding the bundled catalogue.
class ActiveMovesTest : public ::testing::Test
{
protected:
    ActiveMovesTest()
    {
        // Seeding comes before the content load and player setup, so whatever these draw from the
        // global generator is the same on each run.
        SeedRandom(3);
        ReadyBundledPlayer(m_world);
        m_world.GetLevel().SetStage(1);
        GetRoom().Type = ROOM_DEFAULT;
    }

    Entity_Player& Player() { return m_world.Player; }
    Room& GetRoom() { return m_world.GetRoom(); }
    // The flags are positional. The second one is what ActiveRerollsTest passes as keepActive, and
    // it is held at true here.
    void Use(int32_t id) { Player().Actives.UseActiveItem(Player(), id, false, true, false, true); }
    GridEntityType TypeAt(const Vector2& position)
    {
        const GridEntity* grid = GetRoom().GetGridEntity(GetRoom().GetGridIndex(position));
        return grid != nullptr ? grid->GetType() : GridEntityType::Null;
    }
    // The cells holding a way down, -1 when none.
    int32_t WayDownCell()
    {
        // Scans upward from cell 0, so with several ways down the lowest cell index is the one
        // returned.
        for (int32_t cell = 0; cell < GetRoom().GetGridSize(); ++cell)
            if (const GridEntity* grid = GetRoom().GetGridEntity(cell);
                grid != nullptr && (grid->GetType() == GridEntityType::TrapDoor || grid->GetType() == GridEntityType::Stairs))
                return cell;
        return -1;
    }
    // The slot number is matched against the effect's subtype, which is how the two ends of a
    // portal pair are told apart.
    size_t Portals(int32_t slot)
    {
        return GetRoom().GetEntities()->QueryType(EntEffect, EffectLinkedHole, slot, false, false).Count;
    }

    PlayWorld m_world;
};

// The jump aims 60 times the velocity ahead. From (200, 280) at velocity (2, 0) that is (320,
// 280). With a rock in that cell the target must fall short of 320 but stay beyond 280.
TEST_F(ActiveMovesTest, TheJumpLandsOnTheLastFreePointBeforeAnObstacle)
{
    struct Case
    {
        const char* name;
        Vector2 velocity;
        bool rockAtAim;
    };
    const Case cases[] = {
        {"standing still", Vector2(0.0f, 0.0f), false},
        {"open floor", Vector2(2.0f, 0.0f), false},
        {"rock where the run would end", Vector2(2.0f, 0.0f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world per row keeps the rock and the cleared collision class of one jump out of
        // the next.
        PlayWorld world;
        ReadyBundledPlayer(world);
        Entity_Player& player = world.Player;
        player.Position = Vector2(200.0f, 280.0f);
        player.Velocity = c.velocity;
        const Vector2 aim = player.Position + c.velocity * 60.0f;
        const int32_t aimCell = world.GetRoom().GetGridIndex(aim);
        if (c.rockAtAim)
        {
            // Asserted, because without the rock this row would just repeat the open floor case.
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(aimCell, GridEntityType::Rock, 0, 1u, 0));
        }

        player.Actives.UseActiveItem(player, 282, false, true, false, true);

        if (c.velocity.LengthSquared() == 0.0f)
        {
            EXPECT_EQ(player.TargetPosition, player.Position);
            continue;
        }
        // A moving jump takes the player out of entity collisions, whether or not its landing
        // point had to be pulled back.
        EXPECT_EQ(player.GetEntityCollisionClass(), EntityCollisionClass::None);
        if (!c.rockAtAim)
        {
            EXPECT_EQ(player.TargetPosition, aim);
            continue;
        }
        // Being left of the aim is not enough, since the target could still lie inside the rock's
        // cell, so the cell is compared as well.
        EXPECT_NE(world.GetRoom().GetGridIndex(player.TargetPosition), aimCell);
        EXPECT_LT(player.TargetPosition.X, aim.X);
        EXPECT_GT(player.TargetPosition.X, aim.X - 40.0f) << "the nearest free point, ten units at a time";
    }
}

// Stages 8 and 9 sit on either side of the limit, both in an ordinary room. The two special rooms
// are tried on stage 1, where digging otherwise works, so a refusal there can come from the room
// type alone.
TEST_F(ActiveMovesTest, DiggingMakesAWayDownUnlessTheFloorOrRoomForbidsIt)
{
    struct Case
    {
        int32_t stage;
        int32_t roomType;
        bool wayDown;
    };
    const Case cases[] = {{1, ROOM_DEFAULT, true},  {8, ROOM_DEFAULT, true}, {9, ROOM_DEFAULT, false},
                          {1, ROOM_DUNGEON, false}, {1, ROOM_BLACK_MARKET, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", room type " << c.roomType);
        PlayWorld world;
        ReadyBundledPlayer(world);
        Entity_Player& player = world.Player;
        player.Position = Vector2(320.0f, 280.0f);
        // Stage and room type have to be in place before the use, since the outcome of the dig
        // depends on both.
        world.GetLevel().SetStage(c.stage);
        world.GetRoom().Type = c.roomType;

        player.Actives.UseActiveItem(player, 84, false, true, false, true);

        // With nothing in the way the hole appears in the player's own cell, so that single cell
        // is enough to look at. Either a trapdoor or stairs counts.
        const GridEntity* grid = world.GetRoom().GetGridEntity(world.GetRoom().GetGridIndex(player.Position));
        const bool made = grid != nullptr && (grid->GetType() == GridEntityType::TrapDoor ||
                                              grid->GetType() == GridEntityType::Stairs);
        EXPECT_EQ(made, c.wayDown);
    }
}

TEST_F(ActiveMovesTest, AWayDownIsKeptOutOfADoorsPassage)
{
    ASSERT_TRUE(GetRoom().SpawnDoor(1));
    const Vector2 door = GetRoom().GetDoorSlotPosition(1);
    // Standing 30 units from the door puts the player well inside the 70 units that must stay
    // free, so the hole cannot open underfoot and has to move to another cell.
    Player().Position = door + Vector2(0.0f, 30.0f);

    Use(84);

    const int32_t cell = WayDownCell();
    ASSERT_NE(cell, -1);
    EXPECT_NE(cell, GetRoom().GetGridIndex(Player().Position));
    EXPECT_GE(GetRoom().GetGridPosition(cell).Distance(door), 70.0f);
}

// The marker lies exactly at the player's position and takes the use for itself, so no cell of the
// room may hold a way down afterwards.
TEST_F(ActiveMovesTest, AMarkerUnderThePlayerOpensInsteadOfATrapdoor)
{
    Entity* marker = GetRoom().Spawn(EntEffect, EffectDigSpot, Player().Position, Vector2(), nullptr, 0, 5);
    ASSERT_NE(marker, nullptr);

    Use(552);

    EXPECT_EQ(WayDownCell(), -1);
    EXPECT_EQ(GetRoom().GetEntities()->QueryType(EntPickup, -1, -1, false, false).Count, 0u);
}

// RoomStateWord holds the slot the next portal goes to. It reads 1 after the first use and 0 after
// the second, so the third use comes back to slot 0, whose old portal has to go.
TEST_F(ActiveMovesTest, TheThirdPortalReplacesTheFirst)
{
    Use(396);
    EXPECT_EQ(Portals(0), 1u);
    EXPECT_EQ(Player().RoomStateWord, 1);
    Use(396);
    EXPECT_EQ(Portals(1), 1u);
    EXPECT_EQ(Player().RoomStateWord, 0);
    // Moving first gives the third portal a different place from the two before it.
    Player().Position = Vector2(200.0f, 200.0f);
    Use(396);
    // One list update runs before counting, so that the replacement has taken effect. Slot 0 must
    // then hold one portal, not two.
    GetRoom().GetEntities()->Update();
    EXPECT_EQ(Portals(0), 1u);
    EXPECT_EQ(Portals(1), 1u);
}

// Level flag 14 records that the blast has been used on this floor. A golden bomb saves the item
// while the flag is still clear; with the flag already set, or without the bomb, the item is lost.
TEST_F(ActiveMovesTest, TheRoomBlastIsUsedUpUnlessAGoldenBombSparesItOncePerFloor)
{
    struct Case
    {
        bool goldenBomb;
        bool blastedBefore;
        bool kept;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.goldenBomb << c.blastedBefore);
        PlayWorld world;
        ReadyBundledPlayer(world);
        Entity_Player& player = world.Player;
        player.AddCollectible(483);
        if (c.goldenBomb)
            player.AddGoldenBomb();
        world.GetLevel().SetStateFlag(14, c.blastedBefore);

        player.Actives.UseActiveItem(player, 483, false, true, false, true);

        EXPECT_EQ(player.GetActiveItem() == 483, c.kept);
        // The flag ends up set in all three rows, including the one where the item was spared,
        // which is what limits the sparing to once per floor.
        EXPECT_TRUE(world.GetLevel().GetStateFlag(14));
    }
}

// One door is locked and the other merely closed, so the two effects of the item are checked
// apart. The lock is tested on the first and the opening on the second.
TEST_F(ActiveMovesTest, OpeningDoorsUnlocksLockedOnesAndOpensTheRest)
{
    ASSERT_TRUE(GetRoom().SpawnDoor(0));
    ASSERT_TRUE(GetRoom().SpawnDoor(2));
    GridEntity_Door* locked = GetRoom().GetDoor(0);
    GridEntity_Door* shut = GetRoom().GetDoor(2);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(shut, nullptr);
    locked->SetLocked(true);
    shut->Close(true);

    Use(175);

    EXPECT_FALSE(locked->IsLocked());
    EXPECT_TRUE(shut->IsOpen());
}

} // namespace
