/*
 * Spawns single grid cells such as locks, trap doors, stairs, webs, decorations and walls, and
 * checks how they react to the player. A FloorWorld supplies the room, the level and the player. A
 * test spawns a cell, places the player relative to it, calls Update by hand and then reads the
 * cell's state, the player's flags or the room's values. The fixture shares one cell index and
 * parks the player away from it, while several looping tests build a fresh world per case so that
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "FloorWorld.h"
#include "GoldenFile.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "room/RoomLayout.h"
#include "room/RoomTransition.h"

using ZIRK::Math::Vector2;

namespace {

// Cell indices are column plus row times 15, so this is column 5 of row 3, index 50.
constexpr int kStructureCellsCell = 5 + 3 * 15;
// Outside the range in which a nearby player keeps stairs or a trap door shut, so tests park the
// player here to let them open.
constexpr Vector2 kStructureCellsAway(500.0f, 380.0f);

class StructureCellsTest : public ::testing::Test
{
protected:
    StructureCellsTest() { m_world.Player.Position = kStructureCellsAway; }

    // Fills the one shared cell and returns the entity the room now holds there. A second Spawn
    // replaces the first occupant, so a test that wants its save state must copy that before
    // calling this again.
    GridEntity& Spawn(GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData = 0)
    {
        EXPECT_TRUE(m_world.GetRoom().SpawnGridEntity(kStructureCellsCell, type, variant, seed, varData));
        return *m_world.GetRoom().GetGridEntity(kStructureCellsCell);
    }

    // Steps this one cell and nothing else. Behaviour tied to the frame number is tested by
    // setting the world's frame count before an update instead.
    void Update(GridEntity& cell, int frames)
    {
        for (int i = 0; i < frames; ++i)
            cell.Update();
    }

    int Pickups()
    {
        int count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == EntPickup ? 1 : 0;
        return count;
    }

    FloorWorld m_world;
};

TEST_F(StructureCellsTest, ALockBreaksOnlyForAKey)
{
    GridEntity& lock = Spawn(GridEntityType::Lock, 0, 5);
    EXPECT_EQ(lock.GetCollisionClass(), GridCollisionClass::Wall);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kStructureCellsCell), 4000);
    // The player now stands 30 units from the lock, close enough to open it, so the missing key is
    // the one thing holding it shut.
    m_world.Player.Position = lock.GetPosition() + Vector2(30, 0);
    Update(lock, 5);
    EXPECT_EQ(lock.GetState(), 0) << "no key, no opening";
    m_world.Player.AddKeys(1);
    Update(lock, 1);
    EXPECT_EQ(lock.GetState(), 1);
    EXPECT_EQ(m_world.Player.GetNumKeys(), 0);
    EXPECT_EQ(lock.GetCollisionClass(), GridCollisionClass::Wall) << "solid while it crumbles";
    // The lock changes state as soon as the key is spent, but the cell stays a wall until the
    // break has played out. These further 20 updates cover that, and the path cost then falls from
    // 4000 to 0.
    Update(lock, 20);
    EXPECT_EQ(lock.GetCollisionClass(), GridCollisionClass::None);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kStructureCellsCell), 0);

    // Takes a copy of the state before the next Spawn replaces this lock. The restored lock must
    // be passable at once, without any Update.
    const GridEntity::Desc saved = lock.GetSaveState();
    GridEntity& again = Spawn(GridEntityType::Lock, 0, 5);
    again.Restore(saved);
    EXPECT_EQ(again.GetCollisionClass(), GridCollisionClass::None) << "comes back broken";
}

// Which spawn seeds leave a pickup behind a broken lock: about one in ten.
TEST(LockDropTest, OneLockInTenDropsAPickup)
{
    std::string drops;
    int dropped = 0;
    for (uint32_t i = 1; i <= 60; ++i)
    {
        // The product wraps at 32 bits: i = 1 gives 2654435761 and i = 2 gives 1013904226. The
        // multiplier is odd, so the 60 seeds are all different.
        const uint32_t seed = i * 2654435761u;
        // A new world for each seed keeps the room list free of earlier drops, so whatever the
        // loop below finds came from this lock.
        FloorWorld world;
        world.Player.AddKeys(1);
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kStructureCellsCell, GridEntityType::Lock, 0, seed, 0));
        GridEntity& lock = *world.GetRoom().GetGridEntity(kStructureCellsCell);
        world.Player.Position = lock.GetPosition();
        lock.Update();
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
        {
            drops += "seed " + std::to_string(seed) + ": " + std::to_string(entity->Variant) + "/" +
                     std::to_string(entity->InitSeed) + "\n";
            ++dropped;
        }
    }
    // One in ten of 60 locks would be 6, and the bounds leave room around that. The golden file is
    // the strict check: it pins which seeds drop, and the variant and seed of what they drop.
    EXPECT_GE(dropped, 2);
    EXPECT_LE(dropped, 12);
    std::string message;
    EXPECT_TRUE(GoldenFile("grid/lock_drops.txt").Matches(drops, message)) << message;
}

TEST_F(StructureCellsTest, ATrapDoorOpensOnceThePlayerStandsClearAndTakesThePlayerDown)
{
    GridEntity& trapDoor = Spawn(GridEntityType::TrapDoor, 0, 5);
    // 49 and 51 units straddle the limit of 50. The same 40 updates leave the door shut at the
    // first distance and open it at the second, so distance alone makes the difference.
    m_world.Player.Position = trapDoor.GetPosition() + Vector2(49, 0);
    Update(trapDoor, 40);
    EXPECT_EQ(trapDoor.GetState(), 0) << "closed while the player is within 50 units";
    EXPECT_TRUE(trapDoor.GetSprite().IsPlaying("Closed") || trapDoor.GetSprite().IsFinished("Closed"));
    m_world.Player.Position = trapDoor.GetPosition() + Vector2(51, 0);
    Update(trapDoor, 40);
    EXPECT_EQ(trapDoor.GetState(), 1);
    // Opening does not claim the player. The door becomes the player's target only after the
    // player steps back to 20 units from the open door.
    EXPECT_EQ(m_world.Player.TargetTrapDoor, nullptr);
    m_world.Player.Position = trapDoor.GetPosition() + Vector2(20, 0);
    Update(trapDoor, 1);
    EXPECT_EQ(m_world.Player.TargetTrapDoor, &trapDoor);
    EXPECT_FALSE(m_world.Player.Look.IsExtraAnimationFinished()) << "the player drops through";

    // The new trap door replaces the old one in its cell: its state is copied first.
    const GridEntity::Desc saved = trapDoor.GetSaveState();
    GridEntity& rebuilt = Spawn(GridEntityType::TrapDoor, 0, 5);
    rebuilt.Restore(saved);
    EXPECT_EQ(rebuilt.GetState(), 0) << "closed again whenever the room is built";
}

TEST_F(StructureCellsTest, ATrapDoorNeverOpensByItselfInTheChallengeWithoutThem)
{
    m_world.Challenge = 31;
    GridEntity& trapDoor = Spawn(GridEntityType::TrapDoor, 0, 5);
    // The player is parked away and 60 updates are more than the 40 that open a door in the test
    // above, so the challenge number is what keeps this one shut.
    Update(trapDoor, 60);
    EXPECT_EQ(trapDoor.GetState(), 0);
}

TEST_F(StructureCellsTest, StairsLeadIntoTheCrawlSpace)
{
    // Room 5 is the room the stairs must lead back to, so it has to be current before the player
    // takes them.
    m_world.GetLevel().SetCurrentRoomIndex(5);
    GridEntity& stairs = Spawn(GridEntityType::Stairs, 0, 5);
    m_world.Player.Position = stairs.GetPosition() + Vector2(40, 0);
    Update(stairs, 20);
    EXPECT_EQ(stairs.GetState(), 0) << "closed while the player is near";
    m_world.Player.Position = kStructureCellsAway;
    // Six updates start the opening without finishing it. Coming back to 40 units must cancel it,
    // and the later 30 updates away then complete an opening.
    Update(stairs, 6);
    m_world.Player.Position = stairs.GetPosition() + Vector2(40, 0);
    Update(stairs, 2);
    EXPECT_EQ(stairs.GetState(), 0) << "an opening still early closes again";
    m_world.Player.Position = kStructureCellsAway;
    Update(stairs, 30);
    EXPECT_EQ(stairs.GetState(), 1);
    // With the stairs open, coming near no longer shuts them: at 10 units a single update starts
    // the transition to room -4 and records room 5 as the way back.
    m_world.Player.Position = stairs.GetPosition() + Vector2(10, 0);
    Update(stairs, 1);
    const RoomTransition& transition = m_world.GetRoomTransition();
    EXPECT_EQ(transition.TargetRoomIndex, -4);
    EXPECT_EQ(transition.Type, 2);
    Level& level = m_world.GetLevel();
    EXPECT_EQ(level.GetDungeonReturnRoomIndex(), 5);
    // Plays the trip by switching rooms directly. Going from -4 back to the recorded room must set
    // the entry position to that of the stairs.
    level.SetCurrentRoomIndex(-4);
    level.SetCurrentRoomIndex(5);
    EXPECT_EQ(level.GetEnterPosition(), stairs.GetPosition()) << "back up beside the stairs";
}

TEST(WebTest, AWebSlowsAWalkingPlayerOnEveryFourthFrame)
{
    struct Case
    {
        int Frame;
        bool Flying;
        bool Torn;
        bool Slowed;
    };
    // Frames 1 to 3 do nothing, while 4 and 8 slow the player. The last two cases reuse frame 8,
    // so only flying or the torn web can explain the missing slowdown.
    const Case cases[] = {{1, false, false, false}, {2, false, false, false}, {3, false, false, false},
                          {4, false, false, true},  {8, false, false, true},  {8, true, false, false},
                          {8, false, true, false}};
    for (const Case& c : cases)
    {
        FloorWorld world;
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kStructureCellsCell, GridEntityType::Web, 0, 5, 0));
        GridEntity& web = *world.GetRoom().GetGridEntity(kStructureCellsCell);
        EXPECT_EQ(web.GetCollisionClass(), GridCollisionClass::None);
        world.Player.Position = web.GetPosition() + Vector2(20, 0);
        if (c.Flying)
            world.Player.SetGridCollisionClass(EntityGridCollisionClass::None);
        if (c.Torn)
        {
            EXPECT_TRUE(web.Destroy(true));
            EXPECT_FALSE(web.Destroy(true)) << "a torn web is not torn twice";
        }
        // The web goes by the world's frame number, not by how often it was updated, so one Update
        // at the chosen frame is enough.
        world.SetFrameCount(c.Frame);
        web.Update();
        EXPECT_EQ(world.Player.HasEntityFlags(EntityFlag::Slowed), c.Slowed)
            << "frame " << c.Frame << (c.Flying ? " flying" : "") << (c.Torn ? " torn" : "");
    }
}

TEST_F(StructureCellsTest, GravityCellsPullThePlayerStandingInThem)
{
    GridEntity& gravity = Spawn(GridEntityType::Gravity, 0, 5);
    EXPECT_EQ(gravity.GetCollisionClass(), GridCollisionClass::None);
    gravity.Update();
    EXPECT_FALSE(m_world.Player.HasEntityFlags(0x8000ull));
    // 15 units off on both axes still counts as standing in the cell; the centre need not be hit.
    m_world.Player.Position = gravity.GetPosition() + Vector2(15, -15);
    gravity.Update();
    EXPECT_TRUE(m_world.Player.HasEntityFlags(0x8000ull));
}

TEST_F(StructureCellsTest, DecorationsLookTheSameOnEveryVisitWithOnePuddleAtMost)
{
    m_world.Descriptor.DecorationSeed = 1234;
    std::string looks;
    int puddles = 0;
    // Index 16 is column 1 of row 1, and the 60 cells run on to index 75. Cells where the room
    // refuses the spawn are skipped.
    for (int index = 16; index < 16 + 60; ++index)
    {
        if (!m_world.GetRoom().SpawnGridEntity(index, GridEntityType::Decoration, 0, 1, 0))
            continue;
        const std::string name(m_world.GetRoom().GetGridEntity(index)->GetSprite().MainAnimation.GetName());
        puddles += name.find("Puddle") != std::string::npos ? 1 : 0;
        looks += name + "\n";
    }
    // Together with the search for "Puddle" below, this means exactly one puddle for seed 1234,
    // and the room's own counter must agree.
    EXPECT_LE(puddles, 1);
    EXPECT_EQ(m_world.GetRoom().DecorationCount, puddles);
    EXPECT_NE(looks.find("Puddle"), std::string::npos) << "this seed draws one";

    FloorWorld again;
    again.Descriptor.DecorationSeed = 1234;
    std::string repeated;
    for (int index = 16; index < 16 + 60; ++index)
    {
        // Same room seed and same cell order as before, but spawn seed 77 instead of 1. If the
        // look drew on the spawn seed, the two lists would differ.
        if (again.GetRoom().SpawnGridEntity(index, GridEntityType::Decoration, 0, 77, 0))
            repeated += std::string(again.GetRoom().GetGridEntity(index)->GetSprite().MainAnimation.GetName()) + "\n";
    }
    EXPECT_EQ(repeated, looks) << "the look follows the room's seed and the cell, not the spawn seed";
}

TEST_F(StructureCellsTest, APuddleColoursTheTrailOfThePlayerWadingThroughIt)
{
    GridEntity& puddle = Spawn(GridEntityType::Decoration, 0, 1);
    // Forces the puddle look, so the test does not depend on what the seeds would have drawn.
    puddle.GetSprite().Play("Puddle1", true);
    ASSERT_EQ(puddle.GetSprite().MainAnimation.GetName(), "Puddle1");
    // Starts from the default trail colour, so that the fall of its fourth tint value to 0.3 can
    // only come from the puddle.
    m_world.Player.SetTrailColor(ColorMod(), true);
    puddle.Update();
    EXPECT_FLOAT_EQ(m_world.Player.GetTrailColor().Tint[3], ColorMod().Tint[3]) << "a player away keeps its trail";
    m_world.Player.Position = puddle.GetPosition();
    puddle.Update();
    EXPECT_FLOAT_EQ(m_world.Player.GetTrailColor().Tint[3], 0.3f);
    EXPECT_FALSE(puddle.GetSprite().MainAnimation.Playing) << "a puddle stays still";
}

// A pale trap door sends a ring through the room on every fifteenth room frame, a fifth as
// strong while it is shut.
TEST(PaleTrapDoorTest, ItSendsAShockwaveEveryFifteenRoomFrames)
{
    FloorWorld world;
    RoomLayout layout;
    layout.Type = 1;
    layout.Shape = 1;
    layout.Width = 13;
    layout.Height = 7;
    world.Descriptor.Data = &layout;
    world.Descriptor.DecorationSeed = 4321;
    // Room frames count from Init, so the room must be set up at world frame 100. World frame 115
    // is then room frame 15, although 115 itself is no multiple of 15.
    world.SetFrameCount(100);
    ASSERT_TRUE(world.GetRoom().Init(&layout, &world.Descriptor));
    Room& room = world.GetRoom();
    room.SetGridPath(kStructureCellsCell, 0);
    // The last argument, 1, makes this the pale kind; the ordinary trap doors above are spawned
    // with 0.
    ASSERT_TRUE(room.SpawnGridEntity(kStructureCellsCell, GridEntityType::TrapDoor, 0, 1, 1));
    GridEntity& trapDoor = *room.GetGridEntity(kStructureCellsCell);
    const struct
    {
        int RoomFrame;
        bool Near;
        float Strength;
    } cases[] = {{15, true, 0.01f}, {16, false, 0.0f}, {30, false, 0.05f}, {44, false, 0.0f}, {45, true, 0.01f}};
    ShockwaveParams finished;
    // An age equal to the life span marks a ring as over. Both slots are reset to this before each
    // case, so a ring found later must come from that case's update.
    finished.Age = finished.LifeSpan;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.RoomFrame);
        room.SetShockwaveParam(0, finished);
        room.SetShockwaveParam(1, finished);
        world.Player.Position = c.Near ? trapDoor.GetPosition() + Vector2(30, 0) : kStructureCellsAway;
        // Sets the state directly instead of waiting for the door to open. The player's place
        // matches it, so a shut door is not about to open. Shut gives 0.01, a fifth of the open
        // door's 0.05.
        trapDoor.SetState(c.Near ? 0 : 1);
        world.SetFrameCount(100 + c.RoomFrame);
        trapDoor.Update();
        const ShockwaveParams* ring = nullptr;
        // The ring may land in either slot, so both are searched for one that is still running.
        for (int id : {0, 1})
            if (room.View().GetShockwaveParam(id).Age < room.View().GetShockwaveParam(id).LifeSpan)
                ring = &room.View().GetShockwaveParam(id);
        ASSERT_EQ(ring != nullptr, c.Strength > 0.0f);
        if (ring == nullptr)
            continue;
        EXPECT_FLOAT_EQ(ring->Strength, c.Strength);
        EXPECT_EQ(ring->LifeSpan, 13);
        EXPECT_FLOAT_EQ(ring->TimeDT, 0.013f);
        EXPECT_EQ(ring->Position, trapDoor.GetPosition());
    }
}

} // namespace

namespace {

TEST(ItemDungeonWallTest, AWallShowsALowBrickUnderASolidCellAndInTheTopRow)
{
    FloorWorld world;
    world.GetRoom().Type = 16;
    world.GetRoom().MakeWalls();
    struct Case
    {
        int Index;
        const char* Look;
    };
    // Index 5 lies in the top row, and 60 is column 0 of row 4 with the wall cell 45 above it, so
    // both show the low brick. Index 125 is in row 8 with the open floor of row 7 above it, so it
    // shows the full brick.
    for (const Case& c : {Case{5, "LowBrick"}, Case{5 + 8 * 15, "Brick"}, Case{4 * 15, "LowBrick"}})
    {
        GridEntity* wall = world.GetRoom().GetGridEntity(c.Index);
        ASSERT_NE(wall, nullptr);
        wall->PostInit();
        const std::string name(wall->GetSprite().MainAnimation.GetName());
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "LowBrick" does not pass for "Brick", while a suffix after the look is allowed.
        EXPECT_EQ(name.rfind(c.Look, 0), 0u) << c.Index << " shows " << name;
    }
}

} // namespace
