/*
 * Checks what an NPC can ask about its room: queries by kind, spawner and group, the count of
 * living enemies, and a snapshot of its own state. The tests spawn a small cast with known
 * spawners and groups, then compare results as sorted pointers. Queries and a friendly NPC's count
 * see a death at once, while the count other NPCs get is a tally renewed by a world step, so a
 * test has to step between a death and reading the new tally.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Sorted so that two lists compare whatever order the query walked.
std::vector<Entity*> Sorted(const EntityList::EL& list)
{
    // Sorts a copy, leaving the query's own result untouched. The order is by address, which means
    // nothing in itself but is the same for both sides of a comparison.
    std::vector<Entity*> entities(list.begin(), list.end());
    std::sort(entities.begin(), entities.end());
    return entities;
}

// Lets an expected set be written in braces, with NPC pointers converting to Entity pointers.
std::vector<Entity*> Sorted(std::initializer_list<Entity*> list)
{
    std::vector<Entity*> entities(list);
    std::sort(entities.begin(), entities.end());
    return entities;
}

class NpcQueriesTest : public ::testing::Test
{
protected:
    // Each NPC stands apart from the others, so that none fights another on contact.
    Entity_NPC* SpawnNpc(int32_t type, int32_t variant = 0, Entity* spawner = nullptr, int32_t group = -1)
    {
        // Moves on before each spawn, so the first NPC stands at X 120 and the next at 180.
        m_position.X += 60.0f;
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, variant, m_position, spawner));
        // A failed spawn, or one that is no NPC, comes back as null, so callers assert before
        // using the pointer.
        if (npc != nullptr)
            npc->GroupIdx = group;
        return npc;
    }

    EntityWorld m_world;
    Vector2 m_position{60.0f, 240.0f};
};

TEST_F(NpcQueriesTest, QueriesPickByKindSpawnerAndGroup)
{
    Entity_NPC* gnat = SpawnNpc(10, 0, nullptr, 1);
    Entity_NPC* crawler = SpawnNpc(11, 0, gnat, 2);
    Entity_NPC* secondGnat = SpawnNpc(10, 0, gnat, 1);
    Entity_NPC* keeper = SpawnNpc(17, 0, gnat);
    Entity_NPC* deadGnat = SpawnNpc(10, 0, gnat);
    // An effect and not an NPC, but with the gnat as its spawner: spawner queries can find it,
    // group queries must not.
    Entity* puff = m_world.Spawn(1000, 15, Vector2(200, 200), gnat);
    Entity_NPC* armored = SpawnNpc(11, 1, crawler);
    ASSERT_TRUE(gnat && crawler && secondGnat && keeper && deadGnat && puff && armored);
    // No step follows, so the dead gnat is still listed and the queries have to deal with it.
    deadGnat->Die();

    // The asking NPC finds itself too, and a variant of -1 matches any variant.
    EXPECT_EQ(Sorted(gnat->QueryNPCsType(10, -1)), Sorted({gnat, secondGnat, deadGnat}));
    EXPECT_EQ(Sorted(gnat->QueryNPCsType(11, 1)), Sorted({armored}));

    struct SpawnerCase
    {
        // Matches the spawner's type, not one particular spawner; a Type of 0 leaves the kind of
        // the spawned entity open.
        int32_t SpawnerType, Type;
        bool LivingEnemies;
        std::vector<Entity*> Want;
        const char* Why;
    };
    const SpawnerCase spawnerCases[] = {
        {10, 0, false, Sorted({crawler, secondGnat, keeper, deadGnat, puff}), "type 0: any kind the gnats made"},
        {10, 10, false, Sorted({secondGnat, deadGnat}), "one type, dead or alive"},
        {10, 0, true, Sorted({crawler, secondGnat}), "no keeper, no dead gnat, no effect"},
        {11, 0, false, Sorted({armored}), "what the crawler made"},
        {33, 0, false, {}, "nothing made by a fire place"},
    };
    for (const SpawnerCase& c : spawnerCases)
        EXPECT_EQ(Sorted(gnat->QueryNPCsSpawnerType(c.SpawnerType, c.Type, c.LivingEnemies)), c.Want) << c.Why;

    EXPECT_EQ(Sorted(gnat->QueryNPCsGroup(1)), Sorted({gnat, secondGnat}));
    EXPECT_EQ(Sorted(gnat->QueryNPCsGroup(2)), Sorted({crawler}));
    // These three were spawned without a group, and -1 is matched like any other group number.
    EXPECT_EQ(Sorted(gnat->QueryNPCsGroup(-1)), Sorted({keeper, deadGnat, armored})) << "the effect is in no group";
}

TEST_F(NpcQueriesTest, ResultsOfOneFrameStayApart)
{
    Entity_NPC* gnat = SpawnNpc(10, 0, nullptr, 1);
    Entity_NPC* crawler = SpawnNpc(11, 0, gnat, 2);
    ASSERT_TRUE(gnat && crawler);
    // All three results are taken before the first is read. Comparing each one right after its
    // query would not show a later query writing over an earlier result.
    const EntityList::EL first = gnat->QueryNPCsGroup(1);
    const EntityList::EL second = gnat->QueryNPCsGroup(2);
    const EntityList::EL third = gnat->QueryNPCsSpawnerType(10, 0, false);
    EXPECT_EQ(Sorted(first), Sorted({gnat})) << "a later query leaves an earlier result as it was";
    EXPECT_EQ(Sorted(second), Sorted({crawler}));
    EXPECT_EQ(Sorted(third), Sorted({crawler}));
}

TEST_F(NpcQueriesTest, AFriendlyCountsEveryLivingEnemyKindOthersTheRoomsTally)
{
    // The NPCs' first steps draw from the global generator: a fixed start keeps the tally apart
    // from whatever the tests before left in it.
    SeedRandom(5489);
    Entity_NPC* friendly = SpawnNpc(11);
    Entity_NPC* gnat = SpawnNpc(10);
    Entity_NPC* crawler = SpawnNpc(11);
    ASSERT_TRUE(friendly && gnat && crawler);
    // These kinds are alive but must stay out of both counts.
    for (int32_t type : {17, 33, 292})
        ASSERT_NE(SpawnNpc(type), nullptr) << type;
    ASSERT_NE(m_world.Spawn(1000, 15, Vector2(100, 100)), nullptr);
    // Set before the step, so that the tally is made with the friendly already marked.
    friendly->AddEntityFlags(EntityFlag::Friendly);
    // The tally of the first update also holds the spawns counted as they were added.
    m_world.Step(2);

    EXPECT_EQ(friendly->GetAliveEnemyCount(), 3) << "itself, the gnat and the crawler; no keeper, fire or keg";
    EXPECT_EQ(gnat->GetAliveEnemyCount(), 2) << "the tally leaves the friendly out";

    gnat->Die();
    // Read without a step in between: the friendly's count walks the entities anew, while the
    // crawler's still shows the old tally.
    EXPECT_EQ(friendly->GetAliveEnemyCount(), 2) << "the dead gnat no longer counts";
    EXPECT_EQ(crawler->GetAliveEnemyCount(), 2) << "the tally counts again on the next update";
    m_world.Step();
    EXPECT_EQ(crawler->GetAliveEnemyCount(), 1);

    m_world.List().AddPersistentEntity(crawler);
    // The crawler still counts exactly once after joining the persistent list: itself and the
    // friendly make two.
    EXPECT_EQ(friendly->GetAliveEnemyCount(), 2) << "the persistent list counts too";
    crawler->Remove();
    EXPECT_EQ(friendly->GetAliveEnemyCount(), 1) << "a removed NPC no longer counts, though still listed";
}

TEST_F(NpcQueriesTest, TheSnapshotKeepsKindChampionAndHealth)
{
    Entity_NPC* npc = SpawnNpc(11);
    ASSERT_NE(npc, nullptr);
    // Health is set after the morph, so nothing the morph does to it can reach the expected
    // values.
    ASSERT_TRUE(npc->Morph(11, 0, 4, 3));
    npc->MaxHitPoints = 30.0f;
    // Differs from the maximum, so a snapshot that swapped the two would fail.
    npc->HitPoints = 12.5f;
    Entity_NPC::Snapshot snapshot;
    npc->GetSnapshot(snapshot);
    EXPECT_EQ(snapshot.Type, 11);
    EXPECT_EQ(snapshot.Variant, 0);
    EXPECT_EQ(snapshot.SubType, 4);
    EXPECT_EQ(snapshot.ChampionColor, 3);
    EXPECT_FLOAT_EQ(snapshot.HitPoints, 12.5f);
    EXPECT_FLOAT_EQ(snapshot.MaxHitPoints, 30.0f);
}

} // namespace
