#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CapturedLog.h"
#include "EntityWorld.h"
#include "entity/CellSpace.h"
#include "entity/CollisionPairSet.h"
#include "entity/Entity_Dummy.h"
#include "entity/Entity_NPC.h"
#include "entity/EntityPartition.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// An entity of any class that logs the pairs it is first in, by type.
template <class Base>
class Recording : public Base
{
public:
    bool HandleCollision(Entity* other, bool first) override
    {
        ++Calls;
        if (first && Log != nullptr)
            Log->push_back(std::to_string(this->Type) + "-" + std::to_string(other->Type));
        return false;
    }

    std::vector<std::string>* Log = nullptr;
    int Calls = 0;
};

using Body = Recording<Entity_Dummy>;

// A body whose first collision moves another entity somewhere else, as a handler may.
class Mover : public Body
{
public:
    bool HandleCollision(Entity* other, bool first) override
    {
        if (Target != nullptr)
            Target->Position = Destination;
        Target = nullptr;
        return Body::HandleCollision(other, first);
    }

    Entity* Target = nullptr;
    Vector2 Destination;
};

class CellSpaceTest : public ::testing::Test
{
protected:
    template <class T>
    T& Place(std::deque<T>& store, int32_t type, Vector2 position, float size = 10.0f)
    {
        T& entity = store.emplace_back();
        entity.Init(type, 0, 0, 1);
        entity.SetSize(size, Vector2(1, 1), 0);
        entity.SetGridCollisionClass(EntityGridCollisionClass::None);
        entity.Position = position;
        entity.Log = &m_log;
        EXPECT_TRUE(m_world.List().Add(&entity));
        return entity;
    }
    Body& Place(int32_t type, Vector2 position, float size = 10.0f) { return Place(m_bodies, type, position, size); }

    // Sorts the bodies, in order, into a space of its own and hands its pairs over.
    static void CollideAlone(CellSpace& space, const std::vector<Body*>& bodies)
    {
        space.Clear();
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            bodies[i]->SetCollisionIndex(static_cast<int32_t>(i));
            space.insert(bodies[i]);
        }
        space.CollideSelf();
    }

    // Declared before the world, so that the room's list lets go of them first.
    std::deque<Body> m_bodies;
    std::deque<Mover> m_movers;
    std::deque<Recording<Entity_Projectile>> m_shots;
    std::deque<Recording<Entity_Player>> m_players;
    std::deque<Recording<Entity_Familiar>> m_familiars;
    std::deque<Recording<Entity_Tear>> m_tears;
    std::deque<Recording<Entity_NPC>> m_npcs;
    std::deque<Recording<Entity_Pickup>> m_pickups;
    std::deque<Recording<Entity_Slot>> m_slots;
    std::deque<Recording<Entity_Laser>> m_lasers;
    std::vector<std::string> m_log;
    EntityWorld m_world;
};

TEST_F(CellSpaceTest, PartitionsMeetInTheirFixedOrder)
{
    const Vector2 spot(300, 300);
    Place(m_familiars, EntFamiliar, spot);
    Place(m_tears, EntTear, spot);
    Place(10, spot);
    Place(m_npcs, 406, spot);
    Place(m_shots, EntProjectile, spot);
    Place(m_shots, EntProjectile, spot).AddProjectileFlags(1ull << 7);
    Place(m_pickups, EntPickup, spot);
    Place(m_slots, EntSlot, spot);
    Recording<Entity_Player>& player = Place(m_players, EntPlayer, spot);
    m_world.GetGame().GetPlayerManager().AddPlayer(&player);

    m_world.List().UpdateCollisions();
    const std::vector<std::string> expected{
        "3-9",  "3-9",   "3-10",  "3-406", // familiars with enemy shots, then with NPCs
        "1-3",                             // players with familiars
        "2-10", "2-406",                   // tears with NPCs
        "10-406",                          // NPCs among themselves
        "1-10", "1-406", "1-9",  "1-9",  "1-5", "1-6", // players with NPCs, shots, pickups
        "5-6",                             // pickups among themselves
        "5-406", "6-406",                  // pickups with the NPCs that split
        "9-10", "9-406",                   // shots that hit enemies with NPCs
    };
    EXPECT_EQ(m_log, expected);

    // The item that lets tears meet shots adds that pairing last.
    player.Actives.ActiveItems[0] = 213;
    m_log.clear();
    m_world.List().UpdateCollisions();
    std::vector<std::string> withItem = expected;
    withItem.insert(withItem.end(), {"2-9", "2-9"});
    EXPECT_EQ(m_log, withItem);
    m_world.GetGame().GetPlayerManager().RemoveAllPlayers();
}

TEST_F(CellSpaceTest, APairSharingTwoCellsCollidesOncePerFrame)
{
    // Both straddle the cell boundary at x = 80.
    Body& npc = Place(10, Vector2(80, 300));
    auto& familiar = Place(m_familiars, EntFamiliar, Vector2(82, 300));
    npc.AddEntityFlags(EntityFlag::NoCollisionPush);
    familiar.AddEntityFlags(EntityFlag::NoCollisionPush);
    m_world.List().UpdateCollisions();
    EXPECT_EQ(npc.Calls, 1);
    EXPECT_EQ(familiar.Calls, 1);
    m_world.List().UpdateCollisions();
    EXPECT_EQ(npc.Calls, 2) << "once again the next frame";
}

TEST_F(CellSpaceTest, ABoxWiderThanTheGridMeetsItsPartnerOnceThoughItFillsACellTwice)
{
    // Sixteen columns wide: its row's last column spills into the next row's first cell,
    // the cell it also covers in its own right.
    Body& wide = Place(10, Vector2(600, 360), 650.0f);
    Body& small = Place(10, Vector2(40, 360));
    wide.AddEntityFlags(EntityFlag::NoCollisionPush);
    small.AddEntityFlags(EntityFlag::NoCollisionPush);
    m_world.List().UpdateCollisions();
    EXPECT_EQ(wide.Calls, 1);
    EXPECT_EQ(small.Calls, 1);
}

TEST_F(CellSpaceTest, APairMeetsInTheFirstCellStoringBothNotTheFirstTheyOverlap)
{
    // Both reach over the boundary at x = 160; the first cell (x 80 to 160) fills up after
    // the early one is stored there and, with no overflow block to take, keeps the late one
    // only in the second cell.
    CellSpace space(&m_world.List(), EntityList::kUpdateCapacity, 0);
    std::vector<Body*> bodies{&Place(10, Vector2(161, 200))};
    for (int i = 0; i < 39; ++i)
        bodies.push_back(&Place(11, Vector2(100, 200), 5.0f));
    Body& late = Place(10, Vector2(159, 200));
    bodies.push_back(&late);
    for (Body* body : bodies)
        body->AddEntityFlags(EntityFlag::NoCollisionPush);
    CollideAlone(space, bodies);
    EXPECT_EQ(late.Calls, 1) << "met the early one once, in the second cell";
    EXPECT_EQ(space.GetCellCount(31), 40u);
    EXPECT_EQ(space.GetCellCount(32), 2u);
}

TEST_F(CellSpaceTest, PairsLaterInTheCellSeeWhereAnEarlierHandlerMovedAnEntity)
{
    // All in the cell from (320, 320) to (400, 400).
    Mover& mover = Place(m_movers, 10, Vector2(330, 330));
    Place(11, Vector2(340, 330));
    Body& left = Place(12, Vector2(380, 390));
    Body& moved = Place(13, Vector2(385, 390));
    Body& alone = Place(14, Vector2(330, 390));
    for (Body* body : {static_cast<Body*>(&mover), &left, &moved, &alone})
        body->AddEntityFlags(EntityFlag::NoCollisionPush);
    mover.Target = &moved;
    mover.Destination = Vector2(335, 390);
    m_world.List().UpdateCollisions();
    const std::vector<std::string> expected{"10-11", "13-14"};
    EXPECT_EQ(m_log, expected) << "the moved one leaves its first partner and meets the lone one";
    EXPECT_EQ(left.Calls, 0);
}

// Pairs float by float round the touching distance, for reaches whose squares round: a pair
// goes to its handlers exactly when the circle test's rounded distance is below the reach.
TEST_F(CellSpaceTest, PairsAtTheTouchingDistanceMeetExactlyWhenTheirDistanceIsBelowTheReach)
{
    Body& a = Place(10, Vector2(330, 330), 7.0f);
    Body& b = Place(11, Vector2(340, 340), 7.0f);
    a.AddEntityFlags(EntityFlag::NoCollisionPush);
    b.AddEntityFlags(EntityFlag::NoCollisionPush);
    const float sizes[][2] = {{7.0f, 7.0f}, {3.3f, 5.1f}, {10.0f, 0.7f}};
    const float rises[] = {0.0f, 3.1f, 6.6f};
    int met = 0;
    int missed = 0;
    for (const auto& size : sizes)
    {
        a.Size = size[0];
        b.Size = size[1];
        const float reach = size[0] + size[1];
        for (const float rise : rises)
        {
            float x = 330.0f + std::sqrt(reach * reach - rise * rise);
            for (int step = 0; step < 40; ++step)
                x = std::nextafter(x, 0.0f);
            for (int step = 0; step < 80; ++step, x = std::nextafter(x, 1000.0f))
            {
                b.Position = Vector2(x, 330.0f + rise);
                b.Calls = 0;
                m_world.List().UpdateCollisions();
                const bool touching = (b.Position - a.Position).Length() < reach;
                (touching ? met : missed) += 1;
                EXPECT_EQ(b.Calls, touching ? 1 : 0) << x << " reach " << reach << " rise " << rise;
            }
        }
    }
    EXPECT_GT(met, 100);
    EXPECT_GT(missed, 100);
}

// Crowds in two cells at once, below, at and past a cell's own 40 slots and across several
// overflow blocks: every pair meets once, within each crowd and with a familiar among it,
// and a query finds each crowd's bodies once. Sorting them takes no allocation.
TEST_F(CellSpaceTest, CrowdsInTheirCellsMeetInEveryPairWhateverTheirSize)
{
    const Vector2 spots[] = {Vector2(120, 200), Vector2(600, 440)};
    for (const int crowd : {39, 40, 41, 80, 81, 130})
    {
        SCOPED_TRACE(crowd);
        std::vector<Body*> bodies[2];
        std::vector<Recording<Entity_Familiar>*> familiars;
        for (int side = 0; side < 2; ++side)
        {
            for (int i = 0; i < crowd; ++i)
            {
                const Vector2 offset(static_cast<float>(i % 7), 0.0f);
                bodies[side].push_back(&Place(10, spots[side] + offset));
                bodies[side].back()->AddEntityFlags(EntityFlag::NoCollisionPush);
                bodies[side].back()->Log = nullptr;
            }
            familiars.push_back(&Place(m_familiars, EntFamiliar, spots[side]));
            familiars.back()->AddEntityFlags(EntityFlag::NoCollisionPush);
            familiars.back()->Log = nullptr;
        }
        m_world.List().UpdateCollisions();
        if (AllocationCounter::IsAvailable())
        {
            AllocationCounter::Start();
            m_world.List().UpdateCollisions();
            EXPECT_EQ(AllocationCounter::Stop(), 0u);
            for (int side = 0; side < 2; ++side)
            {
                for (Body* body : bodies[side])
                    body->Calls /= 2;
                familiars[static_cast<size_t>(side)]->Calls /= 2;
            }
        }
        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(side);
            for (size_t i = 0; i < bodies[side].size(); ++i)
                EXPECT_EQ(bodies[side][i]->Calls, crowd) << "body " << i << ": the others and the familiar";
            EXPECT_EQ(familiars[static_cast<size_t>(side)]->Calls, crowd);
            const auto found = m_world.List().QueryRadius(spots[side] + Vector2(3, 0), 30.0f,
                                                          static_cast<uint32_t>(EntityPartition::BombOrEnemy));
            std::vector<Entity*> sorted(found.begin(), found.end());
            std::sort(sorted.begin(), sorted.end());
            std::vector<Entity*> expected(bodies[side].begin(), bodies[side].end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sorted, expected);
            for (Body* body : bodies[side])
                body->Remove();
            familiars[static_cast<size_t>(side)]->Remove();
        }
        m_world.List().Update();
    }
}

// With the pool used up, a full cell drops the bodies that reach it, logging that once,
// and all the rest still meet: in their other cells, in the blocks taken and in place.
TEST_F(CellSpaceTest, AFullCellWithThePoolUsedUpDropsTheRestAndLogsOnce)
{
    CapturedLog log;
    CellSpace space(&m_world.List(), EntityList::kUpdateCapacity, 1);
    std::vector<Body*> bodies;
    // 81 in cell 16: 40 in place, 40 in the one block, the last dropped. Then 41 in cell 18,
    // whose forty-first finds no block either.
    for (int i = 0; i < 81; ++i)
        bodies.push_back(&Place(10, Vector2(100, 100), 5.0f));
    for (int i = 0; i < 41; ++i)
        bodies.push_back(&Place(11, Vector2(260, 100), 5.0f));
    Body& straddling = Place(12, Vector2(158, 100), 5.0f);
    Body& beyond = Place(13, Vector2(165, 100), 5.0f);
    bodies.push_back(&straddling);
    bodies.push_back(&beyond);
    for (Body* body : bodies)
        body->AddEntityFlags(EntityFlag::NoCollisionPush);
    for (int frame = 0; frame < 2; ++frame)
    {
        for (Body* body : bodies)
            body->Calls = 0;
        CollideAlone(space, bodies);
        EXPECT_EQ(space.GetCellCount(16), 80u);
        EXPECT_EQ(space.GetCellCount(18), 40u);
        EXPECT_EQ(space.GetCellEntity(16, 79), bodies[79]);
        for (int i = 0; i < 80; ++i)
            EXPECT_EQ(bodies[static_cast<size_t>(i)]->Calls, 79) << i;
        EXPECT_EQ(bodies[80]->Calls, 0) << "dropped from its only cell";
        EXPECT_EQ(bodies[81]->Calls, 39);
        EXPECT_EQ(bodies[121]->Calls, 0);
        EXPECT_EQ(straddling.Calls, 1) << "dropped from the full cell, still met in the next";
        EXPECT_EQ(beyond.Calls, 1);
    }
    const std::string text = log.Text();
    const std::string message = "all 1 overflow blocks are in use";
    const size_t first = text.find(message);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(message, first + 1), std::string::npos) << "logged once";
}

TEST_F(CellSpaceTest, TheCollisionPassClearsContactsAndKeepsEntitiesOutOfTheGrid)
{
    Body& body = Place(10, Vector2(40, 100));
    auto& laser = Place(m_lasers, EntLaser, Vector2(40, 100));
    body.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    laser.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    body.SetEntityContact(true);
    m_world.List().UpdateCollisions();
    EXPECT_FALSE(body.HasEntityContact());
    EXPECT_EQ(body.Position, Vector2(60, 140));
    EXPECT_EQ(laser.Position, Vector2(40, 100)) << "lasers keep their own course";
}

TEST_F(CellSpaceTest, MasslessEntitiesPiledUpStayFiniteThroughWholeSteps)
{
    std::vector<Body*> pile;
    for (int i = 0; i < 6; ++i)
    {
        Body& body = Place(10, Vector2(300.0f + static_cast<float>(i), 300.0f));
        body.Mass = 0.0f;
        body.Velocity = Vector2(static_cast<float>(i % 3) - 1.0f, 0.5f);
        pile.push_back(&body);
    }
    m_world.Step(30);
    for (const Body* body : pile)
    {
        EXPECT_TRUE(std::isfinite(body->Position.X) && std::isfinite(body->Position.Y));
        EXPECT_GE(body->GetCollisionIndex(), 0) << "still sorted into the cells";
    }
}

TEST_F(CellSpaceTest, BoxesFollowTheShapeAndSpillPastTheRightEdge)
{
    CellSpace space(&m_world.List(), EntityList::kUpdateCapacity);
    struct Case
    {
        const char* name;
        Vector2 position;
        float size;
        Vector2 multi;
        float rotation;
        std::vector<int32_t> cells;
    };
    const Case cases[] = {
        {"past the right edge", Vector2(1210, 10), 5.0f, Vector2(1, 1), 0.0f, {15}},
        {"stretched", Vector2(170, 40), 10.0f, Vector2(2, 1), 0.0f, {1, 2}},
        {"stretched and turned upright", Vector2(170, 40), 10.0f, Vector2(2, 1), 90.0f, {2}},
        {"round and turned", Vector2(172, 40), 10.0f, Vector2(1, 1), 45.0f, {2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Body& body = m_bodies.emplace_back();
        body.Init(5000, 0, 0, 1);
        body.SetSize(c.size, c.multi, 0);
        body.GetSprite().Rotation = c.rotation;
        body.Position = c.position;
        space.Clear();
        space.insert(&body);
        std::vector<int32_t> cells;
        for (int32_t index = 0; index < 15 * 9; ++index)
        {
            if (space.GetCellCount(index) > 0)
                cells.push_back(index);
        }
        EXPECT_EQ(cells, c.cells);
    }
}

// Boxes on cell borders, at the grid's edges and beside a full cell fill the cells the
// general visitor gives for their bounds; a full one keeps its slots and takes the box
// after them, in an overflow block.
TEST_F(CellSpaceTest, BoxesAtBordersAndBesideFullCellsFillTheCellsTheirBoundsReach)
{
    CellSpace space(&m_world.List(), EntityList::kUpdateCapacity);
    struct Case
    {
        const char* name;
        Vector2 position;
        float size;
        int32_t fullCell;
    };
    const Case cases[] = {
        {"ending on a border", Vector2(75, 15), 5.0f, -1},
        {"starting on a border", Vector2(85, 15), 5.0f, -1},
        {"four cells", Vector2(160, 160), 10.0f, -1},
        {"the last cell", Vector2(1195, 715), 4.5f, -1},
        {"the last four cells", Vector2(1120, 640), 5.0f, -1},
        {"ending on the right edge", Vector2(1195, 40), 5.0f, -1},
        {"ending on the bottom edge", Vector2(40, 715), 5.0f, -1},
        {"starting just left of the grid", Vector2(-2, 40), 5.0f, -1},
        {"starting above the grid", Vector2(40, -85), 10.0f, -1},
        {"four columns", Vector2(160, 40), 90.0f, -1},
        {"one full cell", Vector2(40, 40), 5.0f, 0},
        {"four cells, the first full", Vector2(160, 160), 10.0f, 16},
        {"four cells, the second full", Vector2(160, 160), 10.0f, 17},
        {"four cells, the last full", Vector2(160, 160), 10.0f, 32},
        {"the last four cells, the last full", Vector2(1120, 640), 5.0f, 134},
    };
    std::deque<Body> fillers(CellSpace::kCellCapacity);
    for (Body& filler : fillers)
    {
        filler.Init(5001, 0, 0, 1);
        filler.SetSize(1.0f, Vector2(1, 1), 0);
    }
    for (const bool filed : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (filed ? ", filed" : ", without a collision index"));
            Body& body = m_bodies.emplace_back();
            body.Init(5000, 0, 0, 1);
            body.SetSize(c.size, Vector2(1, 1), 0);
            body.Position = c.position;
            body.SetCollisionIndex(filed ? 0 : -1);
            space.Clear();
            for (Body& filler : fillers)
            {
                if (c.fullCell < 0)
                    break;
                filler.Position = Vector2(static_cast<float>(c.fullCell % 15) * 80 + 40,
                                          static_cast<float>(c.fullCell / 15) * 80 + 40);
                space.insert(&filler);
            }
            space.insert(&body);

            std::vector<int32_t> expected;
            CellSpace::ForEachCell(c.position.X - c.size, c.position.Y - c.size, c.position.X + c.size,
                                   c.position.Y + c.size, [&](int32_t index) {
                                       expected.push_back(index);
                                   });
            std::vector<int32_t> cells;
            for (int32_t index = 0; index < 15 * 9; ++index)
            {
                for (uint32_t slot = 0; slot < space.GetCellCount(index); ++slot)
                {
                    if (space.GetCellEntity(index, slot) == &body)
                        cells.push_back(index);
                }
            }
            EXPECT_EQ(cells, expected);
            if (c.fullCell < 0)
                continue;
            ASSERT_EQ(space.GetCellCount(c.fullCell), 41u);
            for (uint32_t slot = 0; slot < 40; ++slot)
                EXPECT_EQ(space.GetCellEntity(c.fullCell, slot), &fillers[slot]) << slot;
            EXPECT_EQ(space.GetCellEntity(c.fullCell, 40), &body);
        }
    }
}

// A pair spanning the same four cells meets once, in the first that stores both, whichever
// of them is full.
TEST_F(CellSpaceTest, APairSpanningFourCellsMeetsOnceWhicheverCellIsFull)
{
    // Placed first, so that they fill their cell before the pair comes.
    std::vector<Body*> bodies;
    for (uint32_t i = 0; i < CellSpace::kCellCapacity; ++i)
        bodies.push_back(&Place(12, Vector2(0, 0), 2.0f));
    Body& a = Place(10, Vector2(161, 161));
    Body& b = Place(11, Vector2(159, 158));
    bodies.push_back(&a);
    bodies.push_back(&b);
    for (Body* body : bodies)
        body->AddEntityFlags(EntityFlag::NoCollisionPush);
    // Without a block the full cell drops the pair; with one it keeps it past its fillers.
    for (const uint32_t blocks : {0u, 1u})
    {
        CellSpace space(&m_world.List(), EntityList::kUpdateCapacity, blocks);
        // The cells 16, 17, 31 and 32 meet at (160, 160).
        const Vector2 centres[] = {Vector2(120, 120), Vector2(200, 120), Vector2(120, 200), Vector2(200, 200)};
        for (const Vector2& centre : centres)
        {
            SCOPED_TRACE(testing::Message() << blocks << " blocks, full around " << centre.X << ", " << centre.Y);
            for (size_t i = 0; i < CellSpace::kCellCapacity; ++i)
            {
                const Vector2 offset(static_cast<float>(i % 8) * 4 - 14, static_cast<float>(i / 8) * 4 - 8);
                bodies[i]->Position = centre + offset;
            }
            a.Calls = 0;
            b.Calls = 0;
            CollideAlone(space, bodies);
            EXPECT_EQ(a.Calls, 1);
            EXPECT_EQ(b.Calls, 1);
        }
    }
}

TEST(CollisionPairSetTest, EachUnorderedPairIsClaimedOnceUntilTheReset)
{
    CollisionPairSet pairs;
    pairs.Reset(3);
    EXPECT_TRUE(pairs.Claim(0, 2));
    EXPECT_FALSE(pairs.Claim(2, 0));
    EXPECT_TRUE(pairs.Claim(1, 2));
    EXPECT_FALSE(pairs.Claim(-1, 1)) << "no collision index";
    EXPECT_FALSE(pairs.Claim(0, 3));
    pairs.Reset(100);
    EXPECT_TRUE(pairs.Claim(2, 0));
    EXPECT_TRUE(pairs.Claim(99, 98));
    pairs.Reset(2);
    EXPECT_TRUE(pairs.Claim(0, 1)) << "a smaller frame starts clear as well";
}

} // namespace
