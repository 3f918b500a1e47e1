/*
 * Checks how entities move and collide with a room's grid: a test places cells and a mover at
 * chosen coordinates, makes one collision or update call and reads back position, velocity and hit
 * state. The fixture holds one world per test and hands out a new pool slot for each mover, so hit
 * state from one case cannot reach the next. The literal coordinates rely on cells 40 units wide,
 * with cell (7, 4) centred on (320, 280). The last part drives a whole room from a seed for 600
 * steps and folds the positions into a digest, to show that a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "EntityWorld.h"
#include "GoldenFile.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "RoomGrid.h"
#include "animation/AnmCache.h"
#include "entity/Entity_Dummy.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;
using Grid = EntityGridCollisionClass;
using Cell = GridCollisionClass;

// A type without configuration: its shape comes from the test alone.
constexpr int32_t kPlainType = 5000;

class EntityMovementTest : public ::testing::Test
{
protected:
    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    // Takes the next unused dummy of the pool and returns it as Entity_Dummy, so tests can also
    // reach what that class adds to Entity. The defaults give an outline of radius 10 sampled at 8
    // points; passing 0 points leaves only the room bounds to act on the mover.
    Entity_Dummy& Mover(Grid grid, Vector2 position, Vector2 velocity, int32_t type = kPlainType, float size = 10.0f,
                        int32_t points = 8)
    {
        return Prepare(m_world.Factory().GetDummies().At(m_nextDummy++), grid, position, velocity, type, size, points);
    }
    // A mover of the class the game serves the type with, from that class's pool.
    Entity& MoverOfKind(Grid grid, Vector2 position, Vector2 velocity, int32_t type)
    {
        EntityFactory& factory = m_world.Factory();
        // The pool decides the C++ class and with it the overrides that run. The three pools share
        // one slot counter, so a pool may skip indices but no slot is handed out twice within a
        // test.
        switch (type)
        {
        case EntTear:
            return Prepare(factory.GetTears().At(m_nextSlot++), grid, position, velocity, type, 10.0f, 8);
        case EntProjectile:
            return Prepare(factory.GetProjectiles().At(m_nextSlot++), grid, position, velocity, type, 10.0f, 8);
        default:
            return Prepare(factory.GetNPCs().At(m_nextSlot++), grid, position, velocity, type, 10.0f, 8);
        }
    }
    template <class Kind>
    Kind& Prepare(Kind& entity, Grid grid, Vector2 position, Vector2 velocity, int32_t type, float size, int32_t points)
    {
        // Init has to come first: whatever it sets for the type must not replace the size, grid
        // class, position and velocity given by the test.
        entity.Init(type, 0, 0, 1);
        entity.SetSize(size, Vector2(1, 1), points);
        entity.SetGridCollisionClass(grid);
        entity.Position = position;
        entity.Velocity = velocity;
        return entity;
    }

    EntityWorld m_world;
    uint32_t m_nextDummy = 0;
    uint32_t m_nextSlot = 0;
};

// The kinds of cell an entity can run into, with the class each gives its cell.
struct Obstacle
{
    const char* name;
    GridEntityType type;
    Cell collision;
};

constexpr Obstacle kWall{"wall", GridEntityType::Wall, Cell::Wall};
constexpr Obstacle kPit{"pit", GridEntityType::Pit, Cell::Pit};
constexpr Obstacle kRock{"rock", GridEntityType::Rock, Cell::Solid};
constexpr Obstacle kOpenDoor{"open door", GridEntityType::Door, Cell::GroundBlocker};
constexpr Obstacle kFire{"fire", GridEntityType::FirePlace, Cell::Object};

// Pushes a mover of each listed class against one cell and checks either the full response to a
// hit or that nothing changed. The table holds the rule: Walls stops at walls and doors but
// crosses pits and rocks, Ground stops at all five obstacles, and NoPits differs from Ground at
// the pit.
TEST_F(EntityMovementTest, EachGridClassMeetsWallsPitsRocksAndDoorsByItsRule)
{
    struct Case
    {
        Grid grid;
        Obstacle obstacle;
        bool blocked;
    };
    const Case cases[] = {
        {Grid::None, kWall, false},      {Grid::WallsX, kWall, false},    {Grid::WallsY, kRock, false},
        {Grid::Walls, kWall, true},      {Grid::Walls, kOpenDoor, true},  {Grid::Walls, kPit, false},
        {Grid::Walls, kRock, false},     {Grid::Walls, kFire, false},     {Grid::Bullet, kWall, false},
        {Grid::Ground, kWall, true},     {Grid::Ground, kPit, true},      {Grid::Ground, kRock, true},
        {Grid::Ground, kOpenDoor, true}, {Grid::Ground, kFire, true},     {Grid::NoPits, kPit, false},
        {Grid::NoPits, kRock, true},     {Grid::NoPits, kOpenDoor, true}, {Grid::NoPits, kFire, true},
    };
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Rock, Cell::Solid);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "class " << static_cast<int>(c.grid) << " into a " << c.obstacle.name);
        // Placing a cell at the same coordinates again swaps the obstacle for the next case, so
        // the cases can share one room.
        GridEntity* cell = PlaceGrid(GetRoom(), 7, 4, c.obstacle.type, c.obstacle.collision);
        ASSERT_NE(cell, nullptr);
        // Three units into the cell's left edge at x = 300, moving right.
        Entity_Dummy& mover = Mover(c.grid, Vector2(293, 280), Vector2(5, 0));
        // With false the call gives its full response: position, velocity and hit state. With true
        // it corrects the position only.
        mover.CollideWithGrid(false);
        EXPECT_EQ(mover.CollidesWithGrid(), c.blocked);
        if (c.blocked)
        {
            EXPECT_NEAR(mover.Position.X, 290.0f, 0.1f) << "pushed back to the edge";
            EXPECT_LT(mover.Velocity.X, 0.0f) << "bounced";
            // The normal points from the mover into the obstacle, so a hit on a cell to the right
            // gives +1, not -1.
            EXPECT_NEAR(mover.GetGridCollisionNormal().X, 1.0f, 1e-4f);
            // The hit velocity is the one from before the bounce, which is why it still reads (5,
            // 0) while Velocity has already turned round.
            EXPECT_EQ(mover.GetGridHitVelocity(), Vector2(5, 0));
        }
        else
        {
            EXPECT_EQ(mover.Position, Vector2(293, 280));
            EXPECT_EQ(mover.Velocity, Vector2(5, 0));
        }
    }
}

TEST_F(EntityMovementTest, ABounceKeepsFourFifthsAndTheWallTakesSomeSpeed)
{
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Wall, Cell::Wall);
    struct Case
    {
        int32_t type;
        float bounce; // k = 1.8 dot - 0.1, scaled for the bouncy kinds
    };
    for (const Case& c : {Case{kPlainType, 1.0f}, Case{99, 1.4f}, Case{217, 1.2f}})
    {
        // Both branches bind to an Entity reference, so the mover stays the pooled object and
        // keeps its own class; nothing is copied.
        Entity& mover = c.type == kPlainType ? Mover(Grid::Walls, Vector2(293, 280), Vector2(5, 0))
                                             : MoverOfKind(Grid::Walls, Vector2(293, 280), Vector2(5, 0), c.type);
        mover.SetSize(10.0f, Vector2(1, 1), 8);
        mover.SetGridCollisionClass(Grid::Walls);
        mover.CollideWithGrid(false);
        // Here dot is -5, the speed into the wall with its sign turned. For the plain type this
        // gives 5 + (-9 - 0.1) * 1 = -4.1; the factor 1.4 gives -7.74 and 1.2 gives -5.92.
        const float afterBounce = 5.0f + (1.8f * -5.0f - 0.1f) * c.bounce;
        // The wall takes half the impact speed, 2.5, off what the bounce left. For the plain type
        // the factor is 1 - 2.5 / 4.1, about 0.39, and the final speed is -1.6.
        const float wallFriction = 1.0f + 0.5f * -5.0f / std::fabs(afterBounce);
        EXPECT_NEAR(mover.Velocity.X, afterBounce * wallFriction, 1e-3f) << "type " << c.type;
    }
}

TEST_F(EntityMovementTest, AResizedMoverProbesWithItsNewOutline)
{
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Wall, Cell::Wall);
    // The wall's cell starts at x = 300: an outline of 10 round x = 285 misses it, one of 20
    // reaches in.
    Entity_Dummy& mover = Mover(Grid::Walls, Vector2(285, 280), Vector2(1, 0));
    struct Case
    {
        float size;
        bool hits;
    };
    // The sizes alternate so that growing and shrinking are both tested on one entity. Sample
    // points kept from the previous size would give the wrong answer from the second case on.
    for (const Case& c : {Case{10.0f, false}, Case{20.0f, true}, Case{10.0f, false}, Case{20.0f, true}})
    {
        mover.SetSize(c.size, Vector2(1, 1), 8);
        // A hit pushes the mover and changes its velocity, so both are put back before each probe.
        mover.Position = Vector2(285, 280);
        mover.Velocity = Vector2(1, 0);
        mover.CollideWithGrid(false);
        EXPECT_EQ(mover.CollidesWithGrid(), c.hits) << "size " << c.size;
        // The normal must be cleared on a miss as well; the third case would otherwise still carry
        // the one from the second.
        EXPECT_EQ(mover.GetGridCollisionNormal() != Vector2(), c.hits) << "size " << c.size;
    }
}

// Uses a room without placed cells, so only the clamp to the walkable area acts. The start (40,
// 100) is 20 units too far left and 40 too far up, which lets each class show which axes it holds:
// WallsX corrects x to 60 and leaves y at 100.
TEST_F(EntityMovementTest, ClassesKeepTheirAxesInsideTheRoom)
{
    struct Case
    {
        Grid grid;
        Vector2 expected;
    };
    // The walkable area of a one-screen room runs from (60, 140) to (580, 420).
    const Case cases[] = {
        {Grid::WallsX, Vector2(60, 100)},
        {Grid::WallsY, Vector2(40, 140)},
        {Grid::Walls, Vector2(60, 140)},
        {Grid::Ground, Vector2(60, 140)},
        {Grid::None, Vector2(40, 100)},
        {Grid::Bullet, Vector2(40, 100)},
    };
    for (const Case& c : cases)
    {
        Entity_Dummy& mover = Mover(c.grid, Vector2(40, 100), Vector2());
        mover.CollideWithGrid(false);
        EXPECT_EQ(mover.Position, c.expected) << "class " << static_cast<int>(c.grid);
        // The mover stands still here, so being moved by the clamp is enough to count as a hit; no
        // speed towards the wall is needed.
        EXPECT_EQ(mover.CollidesWithGrid(), c.expected != Vector2(40, 100));
    }
    Entity_Dummy& halfStep = Mover(Grid::WallsX, Vector2(40, 100), Vector2());
    halfStep.CollideWithGrid(true);
    EXPECT_EQ(halfStep.Position, Vector2(60, 100));
    EXPECT_FALSE(halfStep.CollidesWithGrid()) << "position only leaves the hit state alone";
}

// Held inside on both axes at once, a mover counts as hitting the grid when either axis
// moved, and a NaN coordinate always moves.
TEST_F(EntityMovementTest, EitherAxisHeldInsideTheRoomIsAHit)
{
    const float nan = std::nanf("");
    struct Case
    {
        const char* Name;
        Vector2 From;
        Vector2 To;
    };
    const Case cases[] = {
        {"inside", Vector2(200, 200), Vector2(200, 200)},
        {"on the corner", Vector2(60, 140), Vector2(60, 140)},
        {"left of the room", Vector2(40, 200), Vector2(60, 200)},
        {"above the room", Vector2(200, 100), Vector2(200, 140)},
        {"right of the room", Vector2(600, 200), Vector2(580, 200)},
        {"below the room", Vector2(200, 430), Vector2(200, 420)},
        {"NaN across", Vector2(nan, 200), Vector2(60, 200)},
        {"NaN down", Vector2(200, nan), Vector2(200, 140)},
    };
    for (Grid grid : {Grid::Walls, Grid::Ground})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.Name << ", class " << static_cast<int>(grid));
            // Zero sample points switch off the cell probing, so position and hit flag can come
            // from the room clamp alone.
            Entity_Dummy& mover = Mover(grid, c.From, Vector2(), kPlainType, 10.0f, 0);
            mover.CollideWithGrid(false);
            EXPECT_EQ(mover.Position, c.To);
            // Comparing the bytes tells moved from unmoved without depending on how Vector2
            // compares NaN. In the NaN rows the bits of From and To differ, so a hit is expected.
            EXPECT_EQ(mover.CollidesWithGrid(), std::memcmp(&c.From, &c.To, sizeof(Vector2)) != 0);
        }
    }
}

TEST_F(EntityMovementTest, SamplesInWallsOnOppositeSidesCancel)
{
    PlaceGrid(GetRoom(), 6, 4, GridEntityType::Wall, Cell::Wall);
    PlaceGrid(GetRoom(), 8, 4, GridEntityType::Wall, Cell::Wall);
    // Two samples, 25 to the left and right of the free middle cell's centre.
    Entity_Dummy& mover = Mover(Grid::Walls, CellCenter(7, 4), Vector2(3, -1), kPlainType, 25.0f, 2);
    mover.CollideWithGrid(false);
    EXPECT_EQ(mover.Position, CellCenter(7, 4));
    EXPECT_EQ(mover.Velocity, Vector2(3, -1));
    EXPECT_EQ(mover.GetGridCollisionNormal(), Vector2());
    EXPECT_FALSE(mover.CollidesWithGrid());
}

// For the Bullet class the collision only records the hit; position and velocity stay as they
// were, and reacting is left to the entity. Whether a cell counts also depends on the entity type
// and the room's boss: the same wall is a hit for type 2 with boss 0 but not with boss 55, and
// fire is a hit for type 2 but not for type 9.
TEST_F(EntityMovementTest, ABulletFlagsItsHitAndIsNeverPushed)
{
    struct Case
    {
        Obstacle obstacle;
        int32_t type;
        int bossId;
        bool hit;
    };
    const Case cases[] = {
        {kRock, 2, 0, true},  {kWall, 2, 0, true},  {kWall, 2, 55, false}, {kOpenDoor, 9, 0, true},
        {kFire, 2, 0, true},  {kFire, 9, 0, false}, {kPit, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " in a " << c.obstacle.name << ", boss " << c.bossId);
        // Set in every case because the room is shared; the 55 of the third row would otherwise
        // still hold for the rows after it.
        GetRoom().BossID = c.bossId;
        PlaceGrid(GetRoom(), 7, 4, c.obstacle.type, c.obstacle.collision);
        // This is (315, 283), well inside the cell that spans 300 to 340 by 260 to 300.
        const Vector2 inside = CellCenter(7, 4) + Vector2(-5, 3);
        Entity& bullet = MoverOfKind(Grid::Bullet, inside, Vector2(6, 1), c.type);
        bullet.CollideWithGrid(false);
        EXPECT_EQ(bullet.CollidesWithGrid(), c.hit);
        // A miss leaves the hit velocity at zero, which only shows because each case uses a fresh
        // entity.
        EXPECT_EQ(bullet.GetGridHitVelocity(), c.hit ? Vector2(6, 1) : Vector2());
        EXPECT_EQ(bullet.Position, inside);
        EXPECT_EQ(bullet.Velocity, Vector2(6, 1));
    }
    Entity_Dummy& outside = Mover(Grid::Bullet, Vector2(-100, -100), Vector2(1, 0), 2);
    outside.CollideWithGrid(false);
    EXPECT_FALSE(outside.CollidesWithGrid()) << "outside the grid there is no grid entity to hit";
}

TEST_F(EntityMovementTest, AGroundNPCStuckInsideARockStepsToTheNearestFreeTile)
{
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Rock, Cell::Solid);
    // All samples in the rock cancel out. The first nearest free cell in index order is the
    // one above; the NPC lands 15 units (20 less its size) from that cell's centre.
    Entity_Dummy& npc = Mover(Grid::Ground, CellCenter(7, 4), Vector2(), 500, 5.0f, 8);
    npc.CollideWithGrid(false);
    EXPECT_EQ(npc.Position, Vector2(320 + 15, 240 + 15));
}

// A player inside a wall is pushed out even when already leaving, while other entities are ignored
// in that case. Velocity and the hit flag stay untouched for the player, but the normal is still
// reported, so a normal alone does not mean a hit.
TEST_F(EntityMovementTest, APlayerMovingAwayIsPushedOutButNotBounced)
{
    PlaceGrid(GetRoom(), 8, 4, GridEntityType::Wall, Cell::Wall);
    Entity_Player player;
    player.Init(1, 0, 0, 1);
    player.SetGridCollisionClass(Grid::Walls);
    player.Position = Vector2(333, 280);
    player.Velocity = Vector2(-1, 0);
    player.PlayerCollideWithGrid(false);
    // One step moves at most max(speed, 2) back.
    EXPECT_NEAR(player.Position.X, 331.0f, 1e-3f);
    EXPECT_EQ(player.Velocity, Vector2(-1, 0));
    EXPECT_FALSE(player.CollidesWithGrid());
    EXPECT_NEAR(player.GetGridCollisionNormal().X, 1.0f, 1e-4f);

    Entity_Dummy& other = Mover(Grid::Walls, Vector2(333, 280), Vector2(-1, 0));
    other.CollideWithGrid(false);
    EXPECT_EQ(other.Position, Vector2(333, 280)) << "other entities moving away are left alone";
}

TEST_F(EntityMovementTest, APlayerPressedIntoAWallBouncesLess)
{
    PlaceGrid(GetRoom(), 8, 4, GridEntityType::Wall, Cell::Wall);
    Entity_Player player;
    player.Init(1, 0, 0, 1);
    player.SetGridCollisionClass(Grid::Walls);
    player.Position = Vector2(333, 280);
    player.Velocity = Vector2(4, 0);
    player.PlayerCollideWithGrid(false);
    EXPECT_TRUE(player.CollidesWithGrid());
    // Players use 0.9 where other entities use 1.8: 4 - 3.6 - 0.1 = 0.3. The player loses nearly
    // all speed but is not thrown back, as the sign stays positive.
    EXPECT_NEAR(player.Velocity.X, 4.0f + (0.9f * -4.0f - 0.1f), 1e-4f) << "no wall friction for players";
    // The bounce leaves 0.3 of speed, so the push-out reaches its least, 2 units.
    EXPECT_NEAR(player.Position.X, 331.0f, 1e-3f);
}

TEST_F(EntityMovementTest, PlayersPassTheFarPartOfAPoopCell)
{
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Poop, Cell::Solid);
    PlaceGrid(GetRoom(), 8, 4, GridEntityType::Rock, Cell::Solid);
    Entity_Player player;
    player.Init(1, 0, 0, 1);
    // The first two points share the poop cell, yet the one 18 units to the side reads as free
    // while (10, 10) is solid. The rock at the same offset stays solid, so the exception belongs
    // to the poop and not to the offset.
    EXPECT_EQ(player.GetPlayerGridCollisionAt(CellCenter(7, 4) + Vector2(10, 10)), Cell::Solid);
    EXPECT_EQ(player.GetPlayerGridCollisionAt(CellCenter(7, 4) + Vector2(18, 1)), Cell::None);
    EXPECT_EQ(player.GetPlayerGridCollisionAt(CellCenter(8, 4) + Vector2(18, 1)), Cell::Solid);
}

TEST_F(EntityMovementTest, PlayerGridCollisionOnAnotherKindIsReported)
{
    // Must exist before the call, since it can only hold what is logged during its lifetime.
    CapturedLog log;
    Entity_Dummy& mover = Mover(Grid::Walls, CellCenter(7, 4), Vector2());
    mover.PlayerCollideWithGrid(false);
    EXPECT_TRUE(log.Contains("Called PlayerCollideWithGrid with Entity type != Entity_Player\n"));
}

// UpdateMovement advances by half the velocity and then collides in position-only mode, so the
// later full step still finds the original velocity and no hit recorded.
TEST_F(EntityMovementTest, TheHalfStepOnlyMovesThePosition)
{
    PlaceGrid(GetRoom(), 7, 4, GridEntityType::Rock, Cell::Solid);
    Entity_Dummy& mover = Mover(Grid::Ground, Vector2(290, 280), Vector2(4, 0));
    mover.UpdateMovement();
    EXPECT_EQ(mover.GetPrevPosition(), Vector2(290, 280));
    // 290 + 4 / 2 = 292, where the outline reaches 302, two units into the rock; the correction
    // brings it back to 290.
    EXPECT_NEAR(mover.Position.X, 290.0f, 0.01f) << "half a step in, then pushed out";
    EXPECT_EQ(mover.Velocity, Vector2(4, 0));
    EXPECT_FALSE(mover.CollidesWithGrid());
    EXPECT_EQ(mover.GetGridCollisionNormal(), Vector2());

    mover.AddEntityFlags(EntityFlag::SkipNextMovement);
    mover.UpdateMovement();
    EXPECT_NEAR(mover.Position.X, 290.0f, 0.01f);
    // The flag works once: the update that honours it also removes it.
    EXPECT_FALSE(mover.HasEntityFlags(EntityFlag::SkipNextMovement));
}

TEST_F(EntityMovementTest, UpdateMovesByFrictionAndReportsPositionsFarOutside)
{
    CapturedLog log;
    Entity_Dummy& mover = Mover(Grid::None, Vector2(100, 200), Vector2(10, 0));
    mover.Friction = 0.5f;
    // The qualified call runs the base class's Update itself, whatever the dummy overrides.
    mover.Entity::Update();
    EXPECT_EQ(mover.Position, Vector2(105, 200));
    // Friction set from outside lasts for one update and then returns to the base value, so an
    // effect that slows an entity has to set it again each time.
    EXPECT_EQ(mover.Friction, mover.GetBaseFriction());
    EXPECT_FALSE(log.Contains("Invalid entity position"));
    mover.Position = Vector2(9000, -1000);
    mover.Entity::Update();
    // The first update halved the velocity itself to 5, so this one moves from 9000 to 9005. The
    // log shows the position after the move, and y = -1000 is unchanged.
    EXPECT_TRUE(log.Contains("Invalid entity position detected: 9005.00, -1000.00\n"));
}

TEST_F(EntityMovementTest, DrawingRemembersTheScreenPositionOfVisibleEntities)
{
    Entity_Dummy& mover = Mover(Grid::None, Vector2(60, 160), Vector2());
    mover.PositionOffset = Vector2(0, -20);
    // The walkable area's top-left corner (60, 140) sits at (71, 44) on the default screen.
    mover.Entity::Render(Vector2(10, 5));
    // The offset lifts (60, 160) to (60, 140), which maps to (71, 44); the render offset (10, 5)
    // then gives (81, 49).
    EXPECT_EQ(mover.GetLastRenderPosition(), Vector2(81, 49));
    mover.Visible = false;
    mover.Position = Vector2(300, 300);
    mover.Entity::Render(Vector2());
    // A hidden entity keeps the last position it was drawn at, even though it has moved since.
    EXPECT_EQ(mover.GetLastRenderPosition(), Vector2(81, 49));
}

TEST_F(EntityMovementTest, AnUpsideDownRoomTurnsTheLayersOnlyWhileDrawing)
{
    Entity_Dummy& mover = Mover(Grid::None, Vector2(300, 300), Vector2());
    ANM2& sprite = mover.GetSprite();
    ASSERT_TRUE(sprite.Load("gfx/monsters/fly.anm2"));
    ASSERT_FALSE(sprite.LayerStates.empty());
    // A rotation other than zero shows whether drawing puts back the layer's own value or merely
    // resets it.
    sprite.LayerStates[0].Rotation = 15.0f;
    Entity_Player player;
    player.Init(EntPlayer, 0, 0, 1);
    player.GetEffects().AddCollectibleEffect(481);
    m_world.GetGame().GetPlayerManager().AddPlayer(&player);
    mover.Entity::Render(Vector2());
    // The manager was given a pointer to a local player, and the world outlives this function's
    // locals, so the player has to be taken out before it is destroyed.
    m_world.GetGame().GetPlayerManager().RemoveAllPlayers();
    EXPECT_FALSE(sprite.LayerStates[0].FlipY);
    EXPECT_FLOAT_EQ(sprite.LayerStates[0].Rotation, 15.0f);
    // The sheets leave with the test, not at program exit after the graphics manager.
    sprite.Reset();
    g_AnmCache.Shutdown();
}

// Positions of every entity of the room, folded into one number.
uint64_t PositionDigest(const EntityList& list)
{
    uint64_t digest = 1469598103934665603ull;
    for (const Entity* entity : list.GetUpdateList())
    {
        for (float value : {entity->Position.X, entity->Position.Y})
        {
            uint32_t bits = 0;
            // Copying the bits makes the comparison exact: a difference in the last bit of one
            // float changes the digest, with no tolerance. The multiplication may wrap, which is
            // well defined for unsigned numbers.
            std::memcpy(&bits, &value, sizeof(bits));
            digest = (digest ^ bits) * 1099511628211ull;
        }
    }
    return digest;
}

// A walled room with rocks and a pit, crawlers, gnats, familiars and coins pushed around
// by a script drawn from the seed; some of them are hurt and burst into gibs on the way.
uint64_t RunScript(uint32_t seed)
{
    EntityWorld world;
    // The shared generator is seeded once the world is built, so draws made during construction
    // cannot shift the run. The script has a generator of its own, which keeps its pushes apart
    // from the draws the game makes.
    SeedRandom(seed);
    RNG script;
    script.SetSeed(seed, 35);
    Room& room = *world.GetGame().GetRoom();
    for (int column = 0; column < room.GetGridWidth(); ++column)
    {
        PlaceGrid(room, column, 0, GridEntityType::Wall, Cell::Wall);
        PlaceGrid(room, column, room.GetGridHeight() - 1, GridEntityType::Wall, Cell::Wall);
    }
    // Starts at 1 and stops before the last row because the loop above has already placed the
    // corners.
    for (int row = 1; row < room.GetGridHeight() - 1; ++row)
    {
        PlaceGrid(room, 0, row, GridEntityType::Wall, Cell::Wall);
        PlaceGrid(room, room.GetGridWidth() - 1, row, GridEntityType::Wall, Cell::Wall);
    }
    PlaceGrid(room, 4, 3, GridEntityType::Rock, Cell::Solid);
    PlaceGrid(room, 9, 5, GridEntityType::Rock, Cell::Solid);
    PlaceGrid(room, 6, 6, GridEntityType::Pit, Cell::Pit);

    // Pairs of type and variant; the 40 actors cycle through them, ten of each.
    const int32_t kinds[][2] = {{11, 0}, {10, 0}, {3, 0}, {5, 20}};
    std::vector<Entity*> actors;
    for (int i = 0; i < 40; ++i)
    {
        const int32_t* kind = kinds[i % 4];
        const Vector2 position(80 + script.RandomFloat() * 480, 160 + script.RandomFloat() * 240);
        actors.push_back(world.Spawn(kind[0], kind[1], position));
    }
    for (int step = 0; step < 600; ++step)
    {
        for (Entity* actor : actors)
        {
            // Removed actors take no draws. Each living one takes three per step, so a death one
            // step earlier shifts every later push, and small differences in the simulation grow
            // into a different digest.
            if (!actor->Exists())
                continue;
            actor->AddVelocity(Vector2(script.RandomFloat() - 0.5f, script.RandomFloat() - 0.5f) * 2.0f);
            // One chance in 40 over 600 steps comes to about 15 hits of 3 damage for an actor that
            // lasts the whole run.
            if (script.RandomInt(40) == 0)
                actor->TakeDamage(3.0f, 0, Entity::EntityRef(), 0);
        }
        world.Step();
    }
    return PositionDigest(world.List());
}

TEST(EntityDeterminismTest, TheSameSeedAndScriptGiveTheSamePositionsAfter600Steps)
{
    const uint64_t first = RunScript(1234);
    // Repeating the run in the same process also catches state that the first world leaves behind
    // in globals.
    EXPECT_EQ(RunScript(1234), first);
    // Guards against a digest that ignores its input, which would pass the comparison above.
    EXPECT_NE(RunScript(4321), first);

    char digest[32];
    // Sixteen digits with leading zeros keep the text at a fixed width; the cast matches the
    // format where uint64_t is another type.
    std::snprintf(digest, sizeof(digest), "%016llx", static_cast<unsigned long long>(first));
    std::string message;
    // The stored digest ties the result to earlier builds, not just to this process. A deliberate
    // change to movement, spawning or the order of draws needs a new golden file.
    EXPECT_TRUE(GoldenFile("determinism/physics.digest").Matches(digest, message)) << message;
}

} // namespace
