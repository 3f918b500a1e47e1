/*
 * Spawns entities in a small world and checks which class serves a type, which pool slot is handed
 * out, and how the spawner or a descriptor shapes the result. A pool is a fixed array with a
 * cursor: a spawn takes the next free slot after it, and a full pool gives up a live entity and
 * logs a warning. Slots are reused, so a pointer names a slot and not one life of an entity. The
 * slot numbers expected here depend on the exact count of earlier spawns, which works because the
 * fixture builds a new world for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "CapturedLog.h"
#include "EntityWorld.h"
#include "entity/LuaEntityRef.h"

namespace {

using ZIRK::Math::Vector2;

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SpawnTest : public ::testing::Test
{
protected:
    EntityWorld m_world;
};

TEST_F(SpawnTest, EveryTypeIsServedByItsPoolClass)
{
    struct Case
    {
        int32_t type;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& cls;
    };
    // Types that no other pool claims go to Entity_NPC, and that includes zero, negative numbers
    // and numbers beyond 1000 such as 1001 and 5000.
    const Case cases[] = {
        {2, typeid(Entity_Tear)},       {3, typeid(Entity_Familiar)}, {4, typeid(Entity_Bomb)},
        {5, typeid(Entity_Pickup)},     {6, typeid(Entity_Slot)},     {7, typeid(Entity_Laser)},
        {8, typeid(Entity_Knife)},      {9, typeid(Entity_Projectile)}, {1000, typeid(Entity_Effect)},
        {9001, typeid(Entity_Text)},    {10, typeid(Entity_NPC)},     {999, typeid(Entity_NPC)},
        {0, typeid(Entity_NPC)},        {-5, typeid(Entity_NPC)},     {1001, typeid(Entity_NPC)},
        {5000, typeid(Entity_NPC)},
    };
    for (const Case& c : cases)
    {
        Entity* entity = m_world.Spawn(c.type, 0, Vector2(100, 200));
        ASSERT_NE(entity, nullptr) << c.type;
        // typeid of the dereferenced pointer gives the dynamic type, so the class must match
        // exactly; a dynamic_cast would also accept a derived class.
        EXPECT_EQ(typeid(*entity), c.cls) << c.type;
        EXPECT_EQ(entity->Type, c.type);
        EXPECT_TRUE(entity->Exists());
        EXPECT_TRUE(entity->IsInList());
    }
}

TEST_F(SpawnTest, PlayersAreRefusedAndTheCallerGetsNull)
{
    CapturedLog log;
    EXPECT_EQ(m_world.Spawn(1), nullptr);
    EXPECT_TRUE(log.Contains("EntityFactory cannot spawn Entity_Player.\n"));
    // A refused spawn leaves nothing behind in either list.
    EXPECT_EQ(m_world.List().GetRoomList().Count + m_world.List().GetPersistentList().Count, 0u);
    EXPECT_EQ(m_world.GetGame().SpawnEntityDesc(EntityDesc{1, 0, 0, -1, 5, 5}, Vector2(), nullptr), nullptr);
}

TEST_F(SpawnTest, AFreshPoolHandsOutSlotsInTurnAndSlotZeroLast)
{
    auto& tears = m_world.Factory().GetTears();
    // The search begins one past the cursor, so the first spawn takes slot 1 and the 128th wraps
    // round to slot 0, which At(128) names as well. The cursor then rests on the slot handed out
    // last.
    for (uint32_t i = 1; i <= 128; ++i)
        ASSERT_EQ(m_world.Spawn(2), &tears.At(i)) << i;
    EXPECT_EQ(tears.GetCursor(), 0u);
}

TEST_F(SpawnTest, PoolSlotsAreBuiltWhenFirstReachedAndNotBefore)
{
    EntityFactory& factory = m_world.Factory();
    EXPECT_EQ(factory.GetEffects().GetBuiltCount(), 0u);
    EXPECT_EQ(factory.GetNPCs().GetBuiltCount(), 0u);
    EXPECT_EQ(factory.GetPickups().GetBuiltCount(), 0u);
    auto& tears = factory.GetTears();
    ASSERT_EQ(tears.GetBuiltCount(), 0u);

    Entity* first = m_world.Spawn(2, 0, Vector2(10, 20));
    Entity* second = m_world.Spawn(2, 0, Vector2(30, 40));
    // The count has to be read before At is called, because At builds a slot that has not been
    // reached yet.
    EXPECT_EQ(tears.GetBuiltCount(), 2u);
    EXPECT_EQ(first, &tears.At(1));
    EXPECT_EQ(second, &tears.At(2));
    EXPECT_EQ(first->Position, Vector2(10, 20));
    EXPECT_TRUE(second->Exists());

    // A slot reached from outside is built empty, and the next hand-out still takes it.
    EXPECT_FALSE(tears.At(3).Exists());
    EXPECT_EQ(tears.GetBuiltCount(), 3u);
    EXPECT_EQ(m_world.Spawn(2), &tears.At(3));
    EXPECT_EQ(tears.GetBuiltCount(), 3u);
}

TEST_F(SpawnTest, AFullPoolTakesBackTheLiveEntityTwoSlotsOnWithOneWarning)
{
    auto& tears = m_world.Factory().GetTears();
    // These 123 spawns fill slots 1 to 123, the next takes 124, and the four after it take 125,
    // 126, 127 and 0, which leaves the pool full with its cursor on 0.
    for (uint32_t i = 0; i < 128 - 5; ++i)
        m_world.Spawn(2);
    Entity* oldest = m_world.Spawn(2, 0, Vector2(1, 1));
    ASSERT_EQ(oldest, &tears.At(124));
    for (int i = 0; i < 4; ++i)
        m_world.Spawn(2);
    ASSERT_EQ(tears.GetCursor(), 0u);
    // Move the cursor to 5 by freeing slots 1 to 5 and refilling them.
    for (uint32_t i = 1; i <= 5; ++i)
        tears.At(i).Remove();
    // Remove frees a slot at once, with no step of the world in between. The five spawns fill the
    // pool again, so the next one finds no free slot.
    for (uint32_t i = 1; i <= 5; ++i)
        ASSERT_EQ(m_world.Spawn(2), &tears.At(i));
    ASSERT_EQ(tears.GetCursor(), 5u);

    // The watcher comes from the NPC pool, so spawning it leaves the tear cursor on 5.
    Entity* watcher = m_world.Spawn(10);
    watcher->SetTarget(&tears.At(7));
    LuaEntityRef script(&tears.At(7));

    CapturedLog log;
    Entity* reused = m_world.Spawn(2, 1, Vector2(50, 60));
    // Cursor 5 plus two is 7; slot 6, right after the cursor, is passed over.
    EXPECT_EQ(reused, &tears.At(7));
    EXPECT_EQ(CountOf(log.Text(), "[warn] entity pool array Entity_Tear[128] is full, overwriting at index 7!\n"), 1u);
    EXPECT_FALSE(log.Contains("don't overwrite"));
    EXPECT_EQ(watcher->GetTarget(), nullptr) << "references to the entity taken back are cleared";
    EXPECT_EQ(script.GetRef(), nullptr);
    EXPECT_TRUE(reused->Exists());
    EXPECT_EQ(reused->Variant, 1);
    EXPECT_EQ(reused->Position, Vector2(50, 60));
}

TEST_F(SpawnTest, AFullPoolPassesOverProtectedEntitiesWhileItCan)
{
    auto& familiars = m_world.Factory().GetFamiliars();
    for (uint32_t i = 0; i < 64; ++i)
        m_world.Spawn(3);
    // After 64 spawns the cursor is back on 0, so slot 2 would be taken first. With 2 and 3
    // protected, the choice moves on to 4.
    familiars.At(2).AddEntityFlags(EntityFlag::DontOverwrite);
    familiars.At(3).AddEntityFlags(EntityFlag::DontOverwrite);
    {
        CapturedLog log;
        EXPECT_EQ(m_world.Spawn(3), &familiars.At(4));
        EXPECT_FALSE(log.Contains("don't overwrite"));
        EXPECT_TRUE(log.Contains("is full, overwriting at index 4!"));
    }
    EXPECT_TRUE(familiars.At(2).Exists());

    // With every slot protected, the flag no longer saves anyone: the spawn still succeeds and
    // logs both warnings. Which slot it takes is left open.
    for (uint32_t i = 0; i < 64; ++i)
        familiars.At(i).AddEntityFlags(EntityFlag::DontOverwrite);
    CapturedLog log;
    // The 64 familiars spawned at first have variant 0, so variant 7 shows that the slot holds the
    // new entity.
    Entity* taken = m_world.Spawn(3, 7);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Variant, 7);
    EXPECT_TRUE(log.Contains("[warn] overwritten an entity with don't overwrite flag at index"));
    EXPECT_TRUE(log.Contains("[warn] entity pool array Entity_Familiar[64] is full"));
}

TEST_F(SpawnTest, SpawnPlacesTheEntityAndNamesItsSpawnerWithoutTrackingIt)
{
    Entity* spawner = m_world.Spawn(11, 1, Vector2(300, 300));
    // Without its appearance, whose poof would take the next index.
    spawner->ClearEntityFlags(EntityFlag::Appearing);
    m_world.Step(3);
    Entity* shot = m_world.GetGame().Spawn(9, 0, Vector2(10, 20), Vector2(3, -4), spawner, 0, 77);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Position, Vector2(10, 20));
    EXPECT_EQ(shot->Velocity, Vector2(3, -4));
    EXPECT_EQ(shot->SpawnerType, 11);
    EXPECT_EQ(shot->SpawnerVariant, 1);
    // The shot copies the spawner's type and variant but holds no pointer to it.
    EXPECT_EQ(shot->GetSpawnerEntity(), nullptr);
    EXPECT_EQ(shot->InitSeed, 77u);
    EXPECT_EQ(shot->GetDropSeed(), 77u);
    EXPECT_EQ(spawner->Index, 0);
    EXPECT_EQ(shot->Index, 1);
    // Three steps ran before the spawn, so the shot is born on frame 3 with an age of 0, and the
    // two steps below bring its age to 2.
    EXPECT_EQ(shot->GetSpawnFrame(), 3);
    EXPECT_EQ(shot->GetFrameCount(), 0);
    m_world.Step(2);
    EXPECT_EQ(shot->GetFrameCount(), 2);
}

TEST_F(SpawnTest, FriendlySpawnersTurnEnemyCreepIntoTheirOwn)
{
    Entity* friendly = m_world.Spawn(10);
    friendly->AddEntityFlags(EntityFlag::Friendly);
    Entity* hostile = m_world.Spawn(10);
    // Each pair is the variant asked for and the one a friendly spawner gets. The variants 22 to
    // 26 are replaced, two of them by the same 46, while 21 and 27 on either side stay as they
    // are.
    const int32_t expected[][2] = {{22, 46}, {23, 53}, {24, 46}, {25, 44}, {26, 45}, {21, 21}, {27, 27}};
    for (const auto& [asked, given] : expected)
    {
        EXPECT_EQ(m_world.Spawn(1000, asked, Vector2(), friendly)->Variant, given) << asked;
        EXPECT_EQ(m_world.Spawn(1000, asked, Vector2(), hostile)->Variant, asked) << asked;
    }
    EXPECT_EQ(m_world.Spawn(9, 24, Vector2(), friendly)->Variant, 24) << "only effects change";
}

TEST_F(SpawnTest, EntitiesSpawnedByAFriendlyActiveEnemyAreCharmedForGood)
{
    Entity* keeper = m_world.Spawn(17);
    Entity* gnat = m_world.Spawn(18);
    keeper->AddEntityFlags(EntityFlag::Friendly);
    gnat->AddEntityFlags(EntityFlag::Friendly);
    // The gnat dies before it spawns anything, so the charm has to pass on even from a spawner
    // that has already died.
    gnat->Die();
    Entity* fromKeeper = m_world.Spawn(2, 0, Vector2(), keeper);
    Entity* fromGnat = m_world.Spawn(2, 0, Vector2(), gnat);
    EXPECT_FALSE(fromKeeper->HasEntityFlags(EntityFlag::Charmed | EntityFlag::Friendly));
    EXPECT_TRUE(fromGnat->HasEntityFlags(EntityFlag::Charmed));
    EXPECT_TRUE(fromGnat->HasEntityFlags(EntityFlag::Friendly));
    // The flag is set but no countdown runs, so nothing will end the charm.
    EXPECT_EQ(fromGnat->GetCharmedCountdown(), 0) << "permanent";

    Entity* convert = m_world.Spawn(11, 0, Vector2(), gnat);
    EXPECT_TRUE(convert->HasEntityFlags(EntityFlag::Friendly));
    EXPECT_TRUE(m_world.List().GetPersistentList().Contains(convert)) << "a friend for good follows the players";
    // The convert is in one list only; being in both would count it twice wherever the two are
    // added up.
    EXPECT_FALSE(m_world.List().GetRoomList().Contains(convert));
}

TEST_F(SpawnTest, DescriptorsSetHealthOnNPCsOnly)
{
    // The morph reads the configuration again: the kind's own maximum, doubled by the champion
    // set-up where the kind allows champions, and the descriptor's health below it.
    const float configured = m_world.Spawn(11, 0)->MaxHitPoints;
    Entity_NPC* npc = m_world.GetGame().SpawnEntityDesc(EntityDesc{11, 0, 0, 3, 7.5f, 30.0f}, Vector2(5, 5), nullptr);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->HitPoints, 7.5f);
    // The maximum comes from the configuration and not from the descriptor's 30, while the
    // descriptor's 7.5 is kept as the current health.
    EXPECT_EQ(npc->MaxHitPoints, configured * 2.0f);
    EXPECT_EQ(npc->GetChampionColorIdx(), 3);
    Entity_NPC* plain = m_world.GetGame().SpawnEntityDesc(EntityDesc{11, 1, 0, 3, 7.5f, 30.0f}, Vector2(), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetChampionColorIdx(), -1) << "the armoured kind is never a champion";

    // Null from SpawnEntityDesc does not mean that nothing was spawned. A pickup cannot be
    // returned as an Entity_NPC, yet it is already in the room, so a caller that tried again on
    // null would add another.
    const uint32_t before = m_world.List().GetRoomList().Count;
    EXPECT_EQ(m_world.GetGame().SpawnEntityDesc(EntityDesc{5, 20, 0, -1, 1, 1}, Vector2(), nullptr), nullptr);
    EXPECT_EQ(m_world.List().GetRoomList().Count, before + 1) << "the pickup stays spawned";
}

// Only the wording is checked, since the measured time differs from run to run.
TEST_F(SpawnTest, TheSpawnTimeLineNamesMilliseconds)
{
    CapturedLog log;
    m_world.GetGame().LogSpawnTime();
    const std::string text = log.Text();
    EXPECT_NE(text.find("Total entity spawn time: "), std::string::npos);
    EXPECT_NE(text.find(" ms"), std::string::npos);
}

} // namespace
