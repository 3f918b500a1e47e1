/*
 * Exercises the entity list of a room: which of its lists an entity enters, when it leaves them,
 * and how drawing, queries and counts follow. Tests bring entities in with the world's Spawn, or
 * initialise a dummy and Add it by hand, then call Step to run an update and compare list contents
 * with expected pointers. Much of the state changes only in that update, so moving an expectation
 * across a Step changes what it checks. A CapturedLog is created before the call whose message it
 * looks for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CapturedLog.h"
#include "EntityWorld.h"
#include "Math/RNG.h"
#include "entity/Entity_Dummy.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;
using EL = EntityList::EL;

// Copies the pointers out, so a snapshot keeps its order while the list changes, and a whole list
// can be checked with one vector comparison.
std::vector<Entity*> Entries(const EL& list)
{
    return std::vector<Entity*>(list.begin(), list.end());
}

// The render order one sort must give: bubble passes that never swap equal depths, at most
// three, and another only after more than a tenth of the entries swapped.
std::vector<Entity*> BubbledOrder(std::vector<Entity*> order)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        size_t swaps = 0;
        // Written as i + 1 < size, because size - 1 would wrap around for an empty order.
        for (size_t i = 0; i + 1 < order.size(); ++i)
        {
            if (order[i]->GetRenderZ() > order[i + 1]->GetRenderZ())
            {
                std::swap(order[i], order[i + 1]);
                ++swaps;
            }
        }
        // Integer division sets the threshold: 5 entries go on after 1 swap, 13 after 2, 100 after
        // 11 and 120 after 13. It is at least 1, so a pass without swaps ends the loop.
        if (swaps < order.size() / 10 + 1)
            break;
    }
    return order;
}

// A dummy that counts its updates and can bring another entity into the room meanwhile.
class CountingDummy : public Entity_Dummy
{
public:
    void Update() override
    {
        ++Updates;
        if (AddOnUpdate != nullptr)
            g_Game->GetRoom()->GetEntities()->Add(AddOnUpdate);
        // Cleared after the first use; adding the same entity again in a later update would move
        // it to the end of the update list.
        AddOnUpdate = nullptr;
        Entity_Dummy::Update();
    }

    int Updates = 0;
    // Borrowed, not owned: the test keeps the entity alive for as long as a list holds it.
    Entity* AddOnUpdate = nullptr;
};

// A dummy that notes the order in which the list draws it.
class DrawnDummy : public Entity_Dummy
{
public:
    explicit DrawnDummy(std::vector<const Entity*>& drawn) : m_drawn(drawn) {}
    void Render(const Vector2& offset) override
    {
        Entity_Dummy::Render(offset);
        m_drawn.push_back(this);
    }
    // Counts without calling the base, which shows how often the list ran this step for the
    // entity.
    void PostRender() override { ++PostRenders; }

    int PostRenders = 0;

private:
    // Shared by the dummies of one test, which makes the order across them visible. The vector has
    // to outlive them.
    std::vector<const Entity*>& m_drawn;
};

// Each test gets a fresh world, so lists, slots and counts start anew. The world is a member and
// outlives the locals of a test body, so an entity owned by a local must have left the lists
// before the body ends.
class EntityListTest : public ::testing::Test
{
protected:
    // Takes the next dummy slot by index and initialises it with variant 0, but leaves adding it
    // to the test. Flags go on before that because Add looks at them when it chooses the lists, as
    // the floor decal below shows.
    Entity_Dummy& Dummy(int32_t type, int32_t subtype = 0, uint64_t flags = 0)
    {
        Entity_Dummy& dummy = m_world.Factory().GetDummies().At(m_nextDummy++);
        dummy.Init(type, 0, subtype, 1);
        dummy.AddEntityFlags(flags);
        return dummy;
    }

    EntityWorld m_world;
    uint32_t m_nextDummy = 0;
};

TEST(EntityListELTest, FixedCapacityListsAndViews)
{
    Entity_Dummy a;
    Entity_Dummy b;
    Entity_Dummy c;
    CapturedLog log;
    EL list(3);
    EXPECT_FALSE(list.IsView);
    EXPECT_TRUE(list.PushBack(&a));
    EXPECT_TRUE(list.PushBack(&b));
    // Two entries in a list for three leave space, so index 3 is refused for its position alone.
    EXPECT_FALSE(list.Insert(3, &c));
    EXPECT_TRUE(log.Contains("EL: invalid index for insert\n"));
    // The same pointer may stand in an EL twice. This also fills the list, which the next two
    // refusals need, and sets up the duplicate for Remove.
    EXPECT_TRUE(list.Insert(1, &a));
    EXPECT_EQ(Entries(list), (std::vector<Entity*>{&a, &a, &b}));
    EXPECT_FALSE(list.PushBack(&c));
    EXPECT_TRUE(log.Contains("EL: not enough space for push_back\n"));
    EXPECT_FALSE(list.Insert(0, &c));
    EXPECT_TRUE(log.Contains("EL: not enough space for insert\n"));
    EXPECT_EQ(list.Count, 3u);

    {
        // Copy construction gives a view on the same storage; CopyFrom further down is the call
        // that copies entries.
        const EL view = list;
        EXPECT_TRUE(view.IsView);
        EXPECT_EQ(view.Data, list.Data);
        EXPECT_EQ(view.Count, 3u);
    }
    // One call takes out both copies: a, a, b becomes b.
    list.Remove(&a);
    EXPECT_EQ(Entries(list), (std::vector<Entity*>{&b}));
    EL copy(2);
    copy.PushBack(&c);
    // Replaces what the target held: c is gone and b stands alone, so reading index 1 gives null
    // although the capacity is 2.
    copy.CopyFrom(list);
    EXPECT_EQ(Entries(copy), (std::vector<Entity*>{&b}));
    EXPECT_EQ(copy.Get(1), nullptr);
}

TEST_F(EntityListTest, EntitiesGoToTheListsOfTheirKind)
{
    EntityList& list = m_world.List();
    // Type 8 is sorted by its subtype: with 0 it is persistent like the familiar, with 1 it
    // belongs to the room like the NPC.
    Entity* ownKnife = m_world.Spawn(8, 0, Vector2(), nullptr, 0);
    Entity* thrownKnife = m_world.Spawn(8, 0, Vector2(), nullptr, 1);
    Entity* familiar = m_world.Spawn(3);
    Entity* npc = m_world.Spawn(10);
    EXPECT_EQ(Entries(list.GetPersistentList()), (std::vector<Entity*>{ownKnife, familiar}));
    EXPECT_EQ(Entries(list.GetRoomList()), (std::vector<Entity*>{thrownKnife, npc}));
    // The update and render lists cut across the other two: each of the four entities is in both
    // of them as well.
    EXPECT_EQ(list.GetUpdateList().Count, 4u);
    EXPECT_EQ(list.GetRenderList().Count, 4u);

    Entity_Dummy& decal = Dummy(1000, 0, static_cast<uint64_t>(EntityFlag::FloorDecal));
    ASSERT_TRUE(list.Add(&decal));
    EXPECT_TRUE(list.GetRoomList().Contains(&decal));
    EXPECT_TRUE(list.GetRenderList().Contains(&decal));
    EXPECT_FALSE(list.GetUpdateList().Contains(&decal));

    // Adding a listed entity again moves it to the end of the update list without duplicating it:
    // the counts below stay at 3 in the room (knife, NPC, decal), 5 to render and 4 to update.
    ASSERT_TRUE(list.Add(npc));
    EXPECT_EQ(list.GetUpdateList().Get(list.GetUpdateList().Count - 1), npc) << "re-added: last to update";
    EXPECT_EQ(list.GetRoomList().Count, 3u);
    EXPECT_EQ(list.GetRenderList().Count, 5u);
    EXPECT_EQ(list.GetUpdateList().Count, 4u);
}

TEST_F(EntityListTest, DecalsAreRetiredAtTheNextUpdateUnlessKept)
{
    EntityList& list = m_world.List();
    m_world.Spawn(10);
    Entity_Dummy& floor = Dummy(1000, 0, static_cast<uint64_t>(EntityFlag::FloorDecal));
    Entity_Dummy& wall = Dummy(1000);
    Entity_Dummy& kept = Dummy(1000);
    for (Entity* entity : {static_cast<Entity*>(&floor), static_cast<Entity*>(&wall), static_cast<Entity*>(&kept)})
        list.Add(entity);
    // These flags come after Add, unlike the one on floor. Both entities were therefore added as
    // ordinary effects, and it is the update that finds the flags.
    wall.AddEntityFlags(EntityFlag::WallDecal);
    kept.AddEntityFlags(EntityFlag::FloorDecal | EntityFlag::KeepAfterDecal);
    const Vector2 start = kept.Position;
    kept.Velocity = Vector2(1, 0);
    m_world.Step();
    EXPECT_FALSE(floor.Exists());
    EXPECT_FALSE(wall.Exists());
    EXPECT_FALSE(floor.IsInList());
    EXPECT_TRUE(kept.Exists());
    EXPECT_NE(kept.Position, start) << "updated although it is a floor decal";
    // Of the four entities, the NPC and the kept decal remain.
    EXPECT_EQ(list.GetRenderList().Count, 2u);
}

TEST_F(EntityListTest, EntitiesAddedDuringAnUpdateWaitForTheNextOne)
{
    // Owned by this test and not by a pool, so both must be out of the lists before the pointers
    // free them.
    auto spawner = std::make_unique<CountingDummy>();
    auto late = std::make_unique<CountingDummy>();
    spawner->Init(10, 0, 0, 1);
    late->Init(10, 0, 0, 2);
    spawner->AddOnUpdate = late.get();
    m_world.List().Add(spawner.get());
    m_world.Step();
    EXPECT_EQ(spawner->Updates, 1);
    EXPECT_EQ(late->Updates, 0);
    m_world.Step();
    EXPECT_EQ(late->Updates, 1);
    // Remove only marks the two; the Step after it takes them out of the lists, which the final
    // count confirms.
    late->Remove();
    spawner->Remove();
    m_world.Step();
    EXPECT_EQ(m_world.List().GetUpdateList().Count, 0u);
}

TEST_F(EntityListTest, RemovedEntitiesLeaveEveryListAndTheirReferencesAreCleared)
{
    EntityList& list = m_world.List();
    Entity* hunter = m_world.Spawn(10);
    // A boss: its death animation keeps it in the room after the kill, where an ordinary NPC
    // bursts and is removed at once.
    Entity* prey = m_world.Spawn(20);
    Entity* familiar = m_world.Spawn(3);
    // The chain from hunter to prey to familiar lets each removal be checked at the entity that
    // pointed to the one removed.
    hunter->SetTarget(prey);
    prey->SetTarget(familiar);
    prey->Kill();
    familiar->Remove();
    // Handles two different endings in one update: the familiar was removed and leaves the lists,
    // while the prey was killed and stays.
    m_world.Step();
    EXPECT_TRUE(list.GetUpdateList().Contains(prey)) << "dead but not removed";
    EXPECT_FALSE(list.GetPersistentList().Contains(familiar));
    EXPECT_FALSE(list.GetRenderList().Contains(familiar));
    EXPECT_EQ(prey->GetTarget(), nullptr);
    prey->Remove();
    m_world.Step();
    // The kill left its blood behind as effects.
    const auto withoutEffects = [](const EL& entities) {
        std::vector<Entity*> kept;
        for (Entity* entity : entities)
        {
            if (entity->Type != EntEffect)
                kept.push_back(entity);
        }
        return kept;
    };
    // Compared without effects, so the test does not depend on how many of them a kill produces.
    EXPECT_EQ(withoutEffects(list.GetUpdateList()), (std::vector<Entity*>{hunter}));
    EXPECT_EQ(withoutEffects(list.GetRoomList()), (std::vector<Entity*>{hunter}));
    EXPECT_EQ(hunter->GetTarget(), nullptr);
}

TEST_F(EntityListTest, NewEntriesGoBeforeEqualDepthsAndTheSortMakesAtMostThreePasses)
{
    EntityList& list = m_world.List();
    Entity* first = m_world.Spawn(10, 0, Vector2(0, 50));
    Entity* second = m_world.Spawn(10, 0, Vector2(0, 50));
    Entity* below = m_world.Spawn(10, 0, Vector2(0, 80));
    // Second was spawned after first at the same depth and stands before it; below has the greater
    // Y and comes last.
    EXPECT_EQ(Entries(list.GetRenderList()), (std::vector<Entity*>{second, first, below}));

    struct Case
    {
        // Neighbouring pairs at the front of the list that are out of order; each costs the first
        // pass one swap.
        int invertedPairs;
        // Index of the smallest entry after the sort: 99 less the number of passes made.
        uint32_t smallestEndsAt;
    };
    // One pass moves the smallest entry, placed last, one step left. 12 swaps out of 100
    // entries earn a second pass; 10 do not.
    for (const Case& c : {Case{11, 97}, Case{9, 98}})
    {
        // Takes the NPCs of the previous case out, so each case sorts exactly 100 entries.
        list.Reset();
        std::vector<Entity*> entities;
        for (int i = 0; i < 100; ++i)
            entities.push_back(m_world.Spawn(10, 0, Vector2(0, static_cast<float>(i))));
        for (int pair = 0; pair < c.invertedPairs; ++pair)
            std::swap(entities[2 * pair]->Position, entities[2 * pair + 1]->Position);
        // Adds one more swap to every pass. With 11 pairs the first pass makes 12 swaps and the
        // second just this one, which is too few for a third, so the entry goes from 99 to 98 to
        // 97. With 9 pairs it stops at 98.
        entities[99]->Position = Vector2(0, -50);
        list.SortRenderList();
        EXPECT_EQ(list.GetRenderList().Get(c.smallestEndsAt), entities[99]) << c.invertedPairs;
    }
}

TEST_F(EntityListTest, TheSortKeepsEqualDepthsInOrderAndStopsAfterThreePasses)
{
    EntityList& list = m_world.List();
    struct Case
    {
        std::vector<float> depths;
        // Indices into depths, in render order after one sort.
        std::vector<int> order;
    };
    // The first case runs 5 3 5 1 4, then 3 5 1 4 5, then 3 1 4 5 5, then 1 3 4 5 5. The reversed
    // one ends as 1 0 2 3 4, still unsorted at the front.
    const Case cases[] = {
        // Settles in three passes; the two 5s keep their order.
        {{5, 3, 5, 1, 4}, {3, 1, 4, 0, 2}},
        // Reversed: three passes carry the three largest to the end and no more.
        {{4, 3, 2, 1, 0}, {3, 4, 2, 1, 0}},
        // One swap of 13 entries earns no second pass, so the smallest moves one step only.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11}},
    };
    for (const Case& c : cases)
    {
        list.Reset();
        std::vector<Entity*> entities;
        // Spawning at rising depths puts the render list in index order. The depths of the case
        // are set afterwards, so the sort starts from that known order and not from one Add has
        // already arranged.
        for (size_t i = 0; i < c.depths.size(); ++i)
            entities.push_back(m_world.Spawn(10, 0, Vector2(0, static_cast<float>(i))));
        for (size_t i = 0; i < c.depths.size(); ++i)
            entities[i]->Position = Vector2(0, c.depths[i] * 10.0f);
        list.SortRenderList();
        std::vector<Entity*> expected;
        for (int index : c.order)
            expected.push_back(entities[static_cast<size_t>(index)]);
        EXPECT_EQ(Entries(list.GetRenderList()), expected) << c.depths.size();
    }
}

TEST_F(EntityListTest, EverySortMatchesBubblePassesOverTheLastOrderTiesIncluded)
{
    EntityList& list = m_world.List();
    RNG rng;
    // A fixed seed makes each run use the same depths, so a failing round can be repeated.
    rng.SetSeed(12345, 35);
    std::vector<Entity_Dummy*> dummies;
    for (int i = 0; i < 120; ++i)
    {
        dummies.push_back(&Dummy(10));
        list.Add(dummies.back());
    }
    // Few distinct depths make many ties; raised and index-ordered entries mix in.
    for (int round = 0; round < 12; ++round)
    {
        for (Entity_Dummy* dummy : dummies)
        {
            // Every third round draws from a range of 8 for 120 entries, which forces ties; the
            // others draw from 400 and give more distinct depths.
            dummy->Position = Vector2(0, static_cast<float>(rng.RandomInt(round % 3 == 0 ? 8 : 400)));
            // An offset of 5000 weighs as much as 50 units of Y, since the depth key counts 100
            // per unit.
            dummy->RenderZOffset = rng.RandomInt(10) == 0 ? 5000 : 0;
        }
        // Taken before the sort, because the result depends on the order left by the last round:
        // ties keep it, and three passes may not finish the job.
        const std::vector<Entity*> expected = BubbledOrder(Entries(list.GetRenderList()));
        list.SortRenderList();
        // Stops at the first mismatch, as later rounds would start from an order that is already
        // wrong.
        ASSERT_EQ(Entries(list.GetRenderList()), expected) << "round " << round;
    }
}

TEST_F(EntityListTest, TheStepReordersAfterADepthChangeAndASpawnGoesInByDepth)
{
    EntityList& list = m_world.List();
    Entity_Dummy& a = Dummy(10);
    Entity_Dummy& b = Dummy(10);
    Entity_Dummy& c = Dummy(10);
    // The three have equal depths while they are added, and each goes before its equals, so adding
    // c, b, a already gives a, b, c.
    for (Entity_Dummy* dummy : {&c, &b, &a})
        list.Add(dummy);
    a.Position = Vector2(0, 100);
    b.Position = Vector2(0, 200);
    c.Position = Vector2(0, 300);
    m_world.Step();
    ASSERT_EQ(Entries(list.GetRenderList()), (std::vector<Entity*>{&a, &b, &c}));
    // DepthOffset counts like Y: 200 + 150 puts b behind c at 300.
    b.DepthOffset = 150.0f;
    m_world.Step();
    EXPECT_EQ(Entries(list.GetRenderList()), (std::vector<Entity*>{&a, &c, &b})) << "b now lies at 350";
    Entity_Dummy& d = Dummy(10);
    // Set before Add, which places the entity by the depth it has at that moment: 150 falls
    // between a at 100 and c at 300.
    d.Position = Vector2(0, 150);
    list.Add(&d);
    EXPECT_EQ(Entries(list.GetRenderList()), (std::vector<Entity*>{&a, &d, &c, &b})) << "at once, by depth";
    // Added to the key directly: c gets 30000 + 10030 + 100000 = 140030, against 45030 for b.
    c.RenderZOffset = 100000;
    m_world.Step();
    EXPECT_EQ(Entries(list.GetRenderList()), (std::vector<Entity*>{&a, &d, &b, &c})) << "raised above all";
}

TEST_F(EntityListTest, DrawingInterleavesByDepthFromACursor)
{
    EntityList& list = m_world.List();
    std::vector<const Entity*> drawn;
    std::vector<std::unique_ptr<DrawnDummy>> dummies;
    for (float y : {300.0f, 100.0f, 200.0f})
    {
        dummies.push_back(std::make_unique<DrawnDummy>(drawn));
        dummies.back()->Init(10, 0, 0, 1);
        dummies.back()->Position = Vector2(0, y);
        list.Add(dummies.back().get());
    }
    // The limit is exclusive. The keys are 40030, 20030 and 30030, so a limit of 30030 draws the
    // dummy at 100 and leaves the one whose key equals the limit.
    list.RenderUpTo(dummies[2]->GetRenderZ(), Vector2());
    EXPECT_EQ(drawn, (std::vector<const Entity*>{dummies[1].get()}));
    list.RenderUpTo(dummies[2]->GetRenderZ(), Vector2());
    EXPECT_EQ(drawn.size(), 1u) << "the cursor stays";
    list.RenderRemaining(Vector2());
    EXPECT_EQ(drawn, (std::vector<const Entity*>{dummies[1].get(), dummies[2].get(), dummies[0].get()}));
    drawn.clear();
    // RenderRemaining ended the frame and set the cursor back, so the two dummies in front of the
    // limit are drawn again.
    list.RenderUpTo(dummies[0]->GetRenderZ(), Vector2());
    EXPECT_EQ(drawn.size(), 2u) << "the next frame starts from the front";
    for (const auto& dummy : dummies)
    {
        // Two of the dummies have been drawn twice by now, yet PostRender ran once for each: it
        // does not accompany every Render.
        EXPECT_EQ(dummy->PostRenders, 1);
        dummy->Remove();
    }
    // Takes the removed dummies out of the lists before their owners free them.
    m_world.Step();
}

TEST_F(EntityListTest, TypeQueriesMatchAndCacheUntilAnEntityOfTheKeyArrives)
{
    EntityList& list = m_world.List();
    for (int i = 0; i < 3; ++i)
        m_world.Spawn(11, 0);
    m_world.Spawn(11, 1);
    m_world.Spawn(11, 1, Vector2(), nullptr, 2);
    m_world.Spawn(11, 0)->AddEntityFlags(EntityFlag::Friendly);
    m_world.Spawn(10, 0);

    // Six entities have type 11: four of variant 0, one of them friendly, and two of variant 1,
    // one of them with subtype 2.
    EXPECT_EQ(list.QueryType(11, -1, -1, false, false).Count, 6u);
    EXPECT_EQ(list.QueryType(11, 1, -1, false, false).Count, 2u);
    // Any negative number is a wildcard, not just -1. Subtype 0 leaves out the one entity with
    // subtype 2, hence 5 of 6.
    EXPECT_EQ(list.QueryType(11, -5, 0, false, false).Count, 5u);
    // The last argument leaves out friendly entities: 4 of variant 0 less 1.
    EXPECT_EQ(list.QueryType(11, 0, 0, false, true).Count, 3u);
    EXPECT_EQ(list.CountByType(11, -1, 0), 5);

    // The fourth argument asks for caching, so the same query returns the same storage until an
    // entity that matches its key is added.
    const EL cached = list.QueryType(11, 0, -1, true, false);
    EXPECT_EQ(list.QueryType(11, 0, -1, true, false).Data, cached.Data);
    const std::vector<Entity*> before = Entries(cached);
    m_world.Spawn(11, 0);
    EXPECT_EQ(Entries(cached), before) << "a view stays valid until the next update";
    // The spawn made the cached entry stale, so the result is built anew in other storage and the
    // old view keeps its contents.
    const EL fresh = list.QueryType(11, 0, -1, true, false);
    EXPECT_NE(fresh.Data, cached.Data);
    EXPECT_EQ(fresh.Count, before.size() + 1);
    m_world.Spawn(11, 1);
    EXPECT_EQ(list.QueryType(11, 0, -1, true, false).Data, fresh.Data) << "another variant keeps the entry";
}

TEST_F(EntityListTest, TheResultArenaWrapsWhenFull)
{
    EntityList& list = m_world.List();
    for (int i = 0; i < 500; ++i)
        m_world.Spawn(11);
    // Each uncached query takes 500 places in the shared result storage. This one and the 64 in
    // the loop use 65 * 500 = 32500, which still fits; the next would need 33000, so it is logged
    // and starts again at the front, where the first result lay.
    const EL first = list.QueryType(11, -1, -1, false, false);
    CapturedLog log;
    EL last;
    for (int i = 0; i < 64; ++i)
        last = list.QueryType(11, -1, -1, false, false);
    EXPECT_FALSE(log.Contains("EL: invalid sublist\n"));
    last = list.QueryType(11, -1, -1, false, false);
    EXPECT_TRUE(log.Contains("EL: invalid sublist\n"));
    EXPECT_EQ(last.Data, first.Data);
    EXPECT_EQ(last.Count, 500u);
}

TEST_F(EntityListTest, RadiusQueriesUseThePartitionsOfTheLastUpdate)
{
    EntityList& list = m_world.List();
    Entity* npc = m_world.Spawn(11, 0, Vector2(100, 100));
    Entity* bomb = m_world.Spawn(4, 0, Vector2(130, 100));
    Entity* familiar = m_world.Spawn(3, 0, Vector2(100, 140));
    Entity* tear = m_world.Spawn(2, 0, Vector2(90, 100));
    Entity* shot = m_world.Spawn(9, 0, Vector2(100, 90));
    Entity* coin = m_world.Spawn(5, 20, Vector2(110, 110));
    Entity* creep = m_world.Spawn(1000, 22, Vector2(100, 100));
    Entity* puff = m_world.Spawn(1000, 15, Vector2(100, 100));
    Entity* ghost = m_world.Spawn(10, 0, Vector2(100, 100));
    m_world.Spawn(10, 0, Vector2(440, 300));
    Entity_Player player;
    player.Init(1, 0, 0, 1);
    player.Position = Vector2(95, 95);
    m_world.GetGame().GetPlayerManager().AddPlayer(&player);
    puff->SetEntityCollisionClass(EntityCollisionClass::None);
    // Effects start out of every partition; this pool is made collidable to be found.
    creep->SetEntityCollisionClass(EntityCollisionClass::All);
    ghost->SetEntityCollisionClass(EntityCollisionClass::None);
    // Kept where they are: the collision pass would push them apart and into the room.
    for (Entity* entity : {npc, bomb, familiar, tear, shot, coin, creep, static_cast<Entity*>(&player)})
    {
        entity->SetGridCollisionClass(EntityGridCollisionClass::None);
        entity->AddEntityFlags(EntityFlag::NoCollisionPush);
    }

    const uint32_t enemies = static_cast<uint32_t>(EntityPartition::BombOrEnemy);
    EXPECT_EQ(list.QueryRadius(Vector2(100, 100), 10, enemies).Count, 0u) << "nothing before the update";
    m_world.Step();

    // The bomb shares the crawler's cell, but 30 away it lies beyond 10 plus its own size of 11.
    EXPECT_EQ(Entries(list.QueryRadius(Vector2(100, 100), 10, enemies)), (std::vector<Entity*>{npc}));
    // The tear is exactly 10 away and is found, while the familiar at 40 lies beyond the radius
    // plus its own size. The mask joins two partitions in one query.
    EXPECT_EQ(Entries(list.QueryRadius(Vector2(100, 100), 10,
                                       EntityPartition::Familiar | EntityPartition::TearOrKnife)),
              (std::vector<Entity*>{tear}));
    const std::vector<Entity*> all = Entries(list.QueryRadius(Vector2(100, 100), 40, 0x7F));
    // Results come grouped by partition, neither in spawn order nor by distance. Ghost and puff
    // are missing because their collision class is None.
    const std::vector<Entity*> expected{familiar, tear, npc, bomb, shot, coin, &player, creep};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(list.QueryRadius(Vector2(100, 100), 40, static_cast<uint32_t>(EntityPartition::Effect)).Count, 1u);
    EXPECT_EQ(list.QueryRadius(Vector2(440, 300), 1, enemies).Count, 1u);
    // The player is a local of this test, so the manager must drop its pointer before the body
    // ends.
    m_world.GetGame().GetPlayerManager().RemoveAllPlayers();
}

TEST_F(EntityListTest, CountingBySpawner)
{
    EntityList& list = m_world.List();
    Entity* mother = m_world.Spawn(20);
    for (int i = 0; i < 3; ++i)
        m_world.Spawn(10, i)->SetSpawnerEntity(mother);
    m_world.Spawn(9)->SetSpawnerEntity(mother);
    m_world.Spawn(10);
    // Type 0 matches any type here, so the projectile counts along with the three NPCs.
    EXPECT_EQ(list.CountEntities(mother, 0, -1, -1), 4);
    EXPECT_EQ(list.CountEntities(mother, 10, -1, -1), 3);
    EXPECT_EQ(list.CountEntities(mother, 10, 2, -1), 1);
    // Without a spawner the filter falls away, and the unrelated fourth NPC counts too.
    EXPECT_EQ(list.CountEntities(nullptr, 10, -1, -1), 4);
}

TEST_F(EntityListTest, ARoomChangeKeepsMarkedAndPersistentEntities)
{
    EntityList& list = m_world.List();
    Entity* familiar = m_world.Spawn(3);
    Entity* carried = m_world.Spawn(4);
    Entity* left = m_world.Spawn(10);
    Entity* watcher = m_world.Spawn(11);
    carried->AddEntityFlags(EntityFlag::KeepOnRoomChange);
    familiar->SetTarget(left);
    list.Reset();
    // The familiar was spawned first but now follows the carried entity: Reset does not keep the
    // old update order.
    EXPECT_EQ(Entries(list.GetUpdateList()), (std::vector<Entity*>{carried, familiar}));
    EXPECT_EQ(Entries(list.GetRoomList()), (std::vector<Entity*>{carried}));
    EXPECT_FALSE(left->Exists());
    EXPECT_FALSE(watcher->IsInList());
    // A kept entity must not point at one that stayed behind, so its target is cleared in the same
    // call.
    EXPECT_EQ(familiar->GetTarget(), nullptr);
}

// A player that notes its deletion.
class NotedPlayer : public Entity_Player
{
public:
    explicit NotedPlayer(int& deletions) : m_deletions(deletions) {}
    ~NotedPlayer() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST_F(EntityListTest, OnlyACoopBabyLeavingThePersistentListIsDeletedWithIt)
{
    EntityList& list = m_world.List();
    // Declared before the player, whose destructor still writes to it when the body ends.
    int deletions = 0;
    auto player = std::make_unique<NotedPlayer>(deletions);
    player->Init(EntPlayer, 0, 0, 1);
    // Allocated without an owner, because the list deletes it. The pointer must not be used after
    // the Step below.
    auto* baby = new NotedPlayer(deletions);
    baby->Init(EntPlayer, 1, 0, 1);
    ASSERT_TRUE(list.Add(player.get()));
    ASSERT_TRUE(list.Add(baby));
    EXPECT_TRUE(list.GetPersistentList().Contains(player.get()));
    EXPECT_TRUE(list.GetPersistentList().Contains(baby));

    player->Remove();
    baby->Remove();
    m_world.Step();
    // Read while the unique_ptr still holds the player, so the one deletion can only be the
    // baby's.
    EXPECT_EQ(deletions, 1) << "the baby, not the player";
    EXPECT_FALSE(list.GetPersistentList().Contains(player.get()));
    EXPECT_EQ(list.GetPersistentList().Count, 0u);
}

TEST_F(EntityListTest, ThePersistentListKeepsRoomInReserve)
{
    EntityList& list = m_world.List();
    std::vector<Entity*> npcs;
    for (int i = 0; i < 207; ++i)
        npcs.push_back(m_world.Spawn(10));
    for (int i = 0; i < 206; ++i)
        list.AddPersistentEntity(npcs[i]);
    // Adding an entity that is already persistent changes nothing: the count stays at 206.
    list.AddPersistentEntity(npcs[0]);
    EXPECT_EQ(list.GetPersistentList().Count, 206u);
    CapturedLog log;
    list.AddPersistentEntity(npcs[206]);
    EXPECT_TRUE(log.Contains("[warn] Can't add more persistent entities, persistent list is full!\n"));
    EXPECT_TRUE(list.GetRoomList().Contains(npcs[206]));
    // The 206 accepted NPCs have left the room list; the refused one stays there and is not lost.
    EXPECT_EQ(list.GetRoomList().Count, 1u);
}

TEST_F(EntityListTest, AFullUpdateListRefusesTheSpawn)
{
    // Fills the update list to 1024 + 512 + 512 = 2048 with three kinds, since the NPC pool alone
    // has just 512 slots.
    for (int i = 0; i < 1024; ++i)
        ASSERT_NE(m_world.Spawn(1000, 15), nullptr);
    for (int i = 0; i < 512; ++i)
        ASSERT_NE(m_world.Spawn(9), nullptr);
    for (int i = 0; i < 512; ++i)
        ASSERT_NE(m_world.Spawn(10), nullptr);
    CapturedLog log;
    EXPECT_EQ(m_world.Spawn(5, 20), nullptr);
    EXPECT_TRUE(log.Contains("EL: not enough space for push_back\n"));
    // The first spawn of a pool takes slot 1, so this is the slot the refused pickup would have
    // had.
    EXPECT_FALSE(m_world.Factory().GetPickups().At(1).Exists()) << "the slot stays free";
    EXPECT_EQ(m_world.List().GetUpdateList().Count, 2048u);
}

TEST_F(EntityListTest, EnemyAndBossCountsFeedTheBossBar)
{
    EntityList& list = m_world.List();
    HUD& hud = m_world.GetGame().GetHUD();
    Entity* boss = m_world.Spawn(20);
    m_world.Spawn(11);
    // The flag comes after the spawn, so this NPC is still counted as an enemy when added and
    // drops out once an update counts.
    m_world.Spawn(11)->AddEntityFlags(EntityFlag::Friendly);
    m_world.Spawn(5, 20);
    EXPECT_EQ(list.GetAliveEnemiesCount(), 3) << "counted when added";
    EXPECT_EQ(list.GetAliveBossesCount(), 1);

    // The first update adds the ones added before it to those it counts itself.
    m_world.Step();
    // The 3 from adding plus the 2 that the update finds, boss and unfriendly NPC; bosses go 1 + 1
    // = 2. The second Step starts from zero and gives the true 2 and 1.
    EXPECT_EQ(list.GetAliveEnemiesCount(), 5);
    EXPECT_EQ(list.GetAliveBossesCount(), 2);
    m_world.Step();
    EXPECT_EQ(list.GetAliveEnemiesCount(), 2);
    EXPECT_EQ(list.GetAliveBossesCount(), 1);
    EXPECT_FLOAT_EQ(list.GetBossHealthPeak(), 220.0f);
    EXPECT_FLOAT_EQ(hud.BossHealth, 1.0f);

    // The bar shows health against the peak: 55 / 220 = 0.25. The loss also starts the hit timer.
    boss->HitPoints = 55.0f;
    m_world.Step();
    EXPECT_FLOAT_EQ(hud.BossHealth, 0.25f);
    EXPECT_EQ(hud.BossHitTimer, 8);

    boss->AddEntityFlags(EntityFlag::BossDeathHandled);
    m_world.Step();
    EXPECT_EQ(list.GetAliveBossesCount(), 0);
    // With no boss left the bar holds -1, which differs from the 0 of a boss without health.
    EXPECT_FLOAT_EQ(hud.BossHealth, -1.0f);
}

TEST_F(EntityListTest, ABossWithoutHitPointsShowsAnEmptyBar)
{
    Entity* boss = m_world.Spawn(20);
    boss->MaxHitPoints = 0.0f;
    boss->HitPoints = 0.0f;
    m_world.Step();
    // Zero divided by zero would give NaN, which equals nothing, so this also fails if the
    // division is not guarded.
    EXPECT_EQ(m_world.GetGame().GetHUD().BossHealth, 0.0f);
}

TEST_F(EntityListTest, AnEmptyUpdateListIsReported)
{
    CapturedLog log;
    // Nothing was spawned, so the update runs on an empty list and logs that.
    m_world.Step();
    EXPECT_TRUE(log.Contains("EntityList: e_update is empty!\n"));
}

} // namespace
