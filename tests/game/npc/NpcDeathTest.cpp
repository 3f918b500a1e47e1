/*
 * Puts NPCs to death in a small test world and checks what their death leaves behind: counters on
 * the player, marks on neighbours, the room's boss count and death records, and dropped hearts.
 * SpawnReady delivers an NPC that has already spent its first update, and a test then ends it
 * through Kill, or calls FinishDeath directly when just the last stage matters. The player and the
 * room are shared by the rows of a table, so each loop resets what it depends on before the next
 * NPC is spawned. Two further tests cover the odds of freezing and the thaw of a frozen enemy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "../entity/EntityWorld.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "Math/RNG.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

class NpcDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.GetGame().GetPlayerManager().Init(0, 7);
        m_player = m_world.GetGame().GetPlayer(0);
        ASSERT_NE(m_player, nullptr);
        // Keeps the player out of the way: the nearest NPC a test places, at (540, 220), is still
        // about 181 units off.
        m_player->Position = Vector2(560, 400);
    }

    // An NPC past its appearing frames, so that its next update runs the shared steps.
    Entity_NPC* SpawnReady(int32_t type, Vector2 position)
    {
        // The cast gives null both for a failed spawn and for an entity that is no NPC, so callers
        // assert on the result before using it.
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, position));
        if (npc == nullptr)
            return nullptr;
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
        return npc;
    }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }

    EntityWorld m_world;
    // Borrowed from the game's player manager and set again by SetUp for each test; the fixture
    // does not delete it.
    Entity_Player* m_player = nullptr;
};

TEST_F(NpcDeathTest, TheKillJarCountsFlaggedKillsWhileTheItemIsCarried)
{
    // Where item 434 is placed on the player for a row. Third and ThirdOpened use the same slot
    // and differ just in the effect that opens it.
    enum class Slot
    {
        First,
        Second,
        Third,
        ThirdOpened,
        Owned,
    };
    struct Case
    {
        Slot Where;
        bool Flagged;
        int32_t Before, After;
        const char* Why;
    };
    const Case cases[] = {
        {Slot::First, true, 0, 1, "the active item"},
        {Slot::Second, true, 19, 20, "the second slot"},
        {Slot::Second, true, 20, 20, "the jar holds twenty"},
        {Slot::Third, true, 0, 0, "the third slot is shut"},
        {Slot::ThirdOpened, true, 0, 1, "the third slot opened by its item's effect"},
        {Slot::Owned, true, 3, 4, "counted among the collectibles"},
        {Slot::First, false, 0, 0, "a kill the jar does not count"},
    };
    for (const Case& c : cases)
    {
        // All places the item can be found are emptied first. Left in the second slot by the row
        // before, it would make the kill count in the row that expects a shut third slot to give
        // nothing.
        std::fill(std::begin(m_player->Actives.ActiveItems), std::end(m_player->Actives.ActiveItems), 0);
        m_player->Inventory.CollectibleNum[434] = 0;
        m_player->GetEffects() = TemporaryEffects();
        switch (c.Where)
        {
        case Slot::First: m_player->Actives.ActiveItems[0] = 434; break;
        case Slot::Second: m_player->Actives.ActiveItems[1] = 434; break;
        // Adds the effect that opens the slot, then falls through to put the item in that slot, as
        // the shut case does.
        case Slot::ThirdOpened: m_player->GetEffects().AddCollectibleEffect(488); [[fallthrough]];
        case Slot::Third: m_player->Actives.ActiveItems[2] = 434; break;
        case Slot::Owned: m_player->Inventory.CollectibleNum[434] = 1; break;
        }
        m_player->JarFlies = c.Before;
        Entity_NPC* npc = SpawnReady(37, Vector2(200, 220));
        ASSERT_NE(npc, nullptr);
        // The flag is raised by hand here, which keeps this test apart from how a hit decides it;
        // WithTheJarEachHitDecidesWhetherTheKillCounts covers that.
        if (c.Flagged)
            npc->AddEntityFlags(EntityFlag::CountsForKillStreak);
        npc->FinishDeath();
        EXPECT_EQ(m_player->JarFlies, c.After) << c.Why;
        EXPECT_FALSE(npc->Exists()) << c.Why;
        m_world.Step();
    }
}

// Five enemies stand in a row at x 200, 260, 330, 480 and 540. The first death marks its neighbour
// 60 units away, and that one's death later marks the next, 70 units on. The last two are also 60
// apart, so when nothing passes between them the reason is the missing mark, not the distance.
TEST_F(NpcDeathTest, TheGasItemSpreadsItsMarkToNearEnemiesOnly)
{
    m_player->Inventory.CollectibleNum[466] = 1;
    Entity_NPC* first = SpawnReady(37, Vector2(200, 220));
    Entity_NPC* near = SpawnReady(37, Vector2(260, 220));
    Entity_NPC* next = SpawnReady(37, Vector2(330, 220));
    Entity_NPC* far = SpawnReady(37, Vector2(480, 220));
    Entity_NPC* beside = SpawnReady(37, Vector2(540, 220));
    ASSERT_TRUE(first != nullptr && near != nullptr && next != nullptr && far != nullptr && beside != nullptr);
    // The cloud of an unmarked enemy depends on its being the room's first death, so the room must
    // not have seen one yet.
    ASSERT_FALSE(GetRoom().IsFirstEnemyDead());
    // The radius queries see what the last logic step placed.
    m_world.Step();

    first->FinishDeath();
    EXPECT_TRUE(near->HasEntityFlags(EntityFlag::GasOnDeath)) << "60 units away, inside the cloud's 85";
    EXPECT_FALSE(next->HasEntityFlags(EntityFlag::GasOnDeath)) << "130 units away";
    EXPECT_TRUE(GetRoom().IsFirstEnemyDead());

    far->FinishDeath();
    EXPECT_FALSE(beside->HasEntityFlags(EntityFlag::GasOnDeath)) << "a later unmarked death releases no cloud";
    near->FinishDeath();
    EXPECT_TRUE(next->HasEntityFlags(EntityFlag::GasOnDeath)) << "a marked death passes the mark on";
}

TEST_F(NpcDeathTest, ABossIsCountedInAndOutOfTheRoom)
{
    Room& room = GetRoom();
    // Expected counts are differences from this value, so the test does not depend on how many
    // bosses the room starts with.
    const int32_t before = room.BossesRemaining;
    Entity_NPC* boss = SpawnReady(20, Vector2(200, 220));
    Entity_NPC* other = SpawnReady(20, Vector2(400, 220));
    ASSERT_TRUE(boss != nullptr && other != nullptr);
    ASSERT_TRUE(boss->IsBoss());
    EXPECT_EQ(room.BossesRemaining, before + 2) << "each boss's Init counts it in";

    boss->Kill();
    // Dying takes a boss more than one update. The limit of five makes a boss that never leaves
    // fail the check below instead of hanging the test.
    for (int i = 0; i < 5 && boss->Exists(); ++i)
        boss->Update();
    EXPECT_FALSE(boss->Exists());
    EXPECT_EQ(room.BossesRemaining, before + 1) << "its death counts it out";
}

TEST_F(NpcDeathTest, EveryDeathJoinsTheRoomsRecentDeaths)
{
    Room& room = GetRoom();
    const int before = room.Population().GetRecentDeathCount();
    Entity_NPC* walker = SpawnReady(37, Vector2(200, 220));
    ASSERT_NE(walker, nullptr);
    walker->FinishDeath();
    ASSERT_EQ(room.Population().GetRecentDeathCount(), before + 1);
    // With as many records as before, the indexes ran up to before - 1, so the new death is found
    // at index before.
    const RoomDeathRecord record = room.Population().GetRecentDeath(before);
    EXPECT_EQ(record.Type, 37);
    EXPECT_FLOAT_EQ(record.Position.X, 200.0f);
    EXPECT_FLOAT_EQ(record.Position.Y, 220.0f);
}

TEST_F(NpcDeathTest, TheBossDeathCountSkipsFriendsAndLesserForms)
{
    // Taken is how far the room's count must fall, Marked whether the boss must carry the handled
    // flag afterwards. A friendly boss separates the two: it is marked but takes nothing off the
    // count.
    struct Case
    {
        int32_t Type, Variant;
        bool Friendly;
        int32_t Taken;
        bool Marked;
    };
    const Case cases[] = {
        {20, 0, false, 1, true},
        {20, 0, true, 0, true},
        {411, 0, false, 1, true},
        {411, 1, false, 0, false},
        {411, 2, false, 0, false},
    };
    Room& room = GetRoom();
    for (const Case& c : cases)
    {
        Entity_NPC* boss = SpawnReady(20, Vector2(200, 220));
        ASSERT_NE(boss, nullptr);
        // Type and variant are overwritten on a spawned boss of type 20, so TriggerBossDeath is
        // tested on the numbers alone, without the set-up of type 411.
        boss->Type = c.Type;
        boss->Variant = c.Variant;
        if (c.Friendly)
            boss->AddEntityFlags(EntityFlag::Friendly);
        // Must come after the spawn, because a boss's Init adds itself to this count.
        room.BossesRemaining = 3;
        room.TriggerBossDeath(*boss);
        EXPECT_EQ(3 - room.BossesRemaining, c.Taken) << c.Type << "." << c.Variant << " friendly " << c.Friendly;
        EXPECT_EQ(boss->HasEntityFlags(EntityFlag::BossDeathHandled), c.Marked) << c.Type << "." << c.Variant;
        boss->Type = 20;
        boss->Remove();
        m_world.Step();
    }
}

// With the heart item the kill's heart is a 1-in-k draw of the NPC's drop generator, k by
// the NPC's health; the rarer trinket asks a second, 1-in-10 draw.
TEST_F(NpcDeathTest, TheHeartItemDropsHeartsByTheDropGeneratorsOdds)
{
    // Odds is the k of the first draw; Rarer says whether the second draw is needed too. With 40
    // health and Rarer set, a heart falls on 1 in 10 times 1 in 10, so about one kill in a
    // hundred. The table also pins the step between 29 health (k 20) and 30 (k 10).
    struct Case
    {
        float MaxHitPoints;
        uint32_t Odds;
        int32_t Trinket;
        uint32_t RoomSeed;
        bool Rarer;
    };
    // Room seed 17 gives 21 as the first draw below 128 of its generator of shift index 13;
    // seed 7 does not.
    const Case cases[] = {
        {5.0f, 100, 0, 7, false}, {29.0f, 20, 0, 7, false},   {30.0f, 10, 0, 7, false},
        {40.0f, 10, 22, 7, true}, {40.0f, 10, 75, 17, true}, {40.0f, 10, 75, 7, false},
    };
    RoomDescriptor descriptor;
    GetRoom().SetDescriptor(&descriptor);
    m_player->Inventory.CollectibleNum[225] = 1;
    int32_t dropped = 0;
    for (const Case& c : cases)
    {
        m_player->Inventory.Trinkets[0] = c.Trinket;
        descriptor.SpawnSeed = c.RoomSeed;
        for (int i = 0; i < 40; ++i)
        {
            Entity_NPC* npc = SpawnReady(37, Vector2(200, 220));
            ASSERT_NE(npc, nullptr);
            npc->MaxHitPoints = c.MaxHitPoints;
            // A copy of the generator, taken before Kill: drawing from it foretells the result
            // without moving the NPC's own sequence.
            RNG probe = npc->GetDropRNG();
            // The order matters: the second number is drawn just when the first was 0, from the
            // same sequence.
            const bool expected = probe.RandomInt(c.Odds) == 0 && (!c.Rarer || probe.RandomInt(10) == 0);
            // Hearts of earlier kills may still lie in the room, so each kill is judged by the
            // difference it makes. No update runs between Kill and the second count, so the drop
            // must happen inside Kill.
            const int32_t before = m_world.List().CountByType(5, 10, 2);
            npc->Kill();
            const int32_t hearts = m_world.List().CountByType(5, 10, 2) - before;
            EXPECT_EQ(hearts, expected ? 1 : 0) << "health " << c.MaxHitPoints << " NPC " << i;
            dropped += hearts;
            npc->Remove();
        }
        m_world.Step();
    }
    // Guards against an empty success: if none of the 240 kills had been due a heart, the
    // comparisons above would have held without showing a single drop.
    EXPECT_GT(dropped, 0);
    // The descriptor is local to this test while the room belongs to the fixture, so the room must
    // let go of it before the function returns.
    GetRoom().SetDescriptor(nullptr);

    m_player->Inventory.CollectibleNum[225] = 0;
    const int32_t before = m_world.List().CountByType(5, 10, 2);
    for (int i = 0; i < 50; ++i)
    {
        Entity_NPC* npc = SpawnReady(37, Vector2(200, 220));
        ASSERT_NE(npc, nullptr);
        npc->Kill();
        npc->Remove();
    }
    EXPECT_EQ(m_world.List().CountByType(5, 10, 2), before) << "no hearts without the item";
}

TEST_F(NpcDeathTest, TheSpiderItemCountsKillsButNotTheSpiderFamiliars)
{
    m_player->Inventory.CollectibleNum[234] = 1;
    Entity_NPC* npc = SpawnReady(37, Vector2(200, 220));
    ASSERT_NE(npc, nullptr);
    npc->Kill();
    EXPECT_EQ(m_player->SpiderKills, 1);
    npc->Kill();
    EXPECT_EQ(m_player->SpiderKills, 1) << "a dead NPC is not killed twice";

    Entity* familiar = m_world.Spawn(3, 73, Vector2(220, 220));
    ASSERT_NE(familiar, nullptr);
    Entity_NPC* bitten = SpawnReady(37, Vector2(200, 260));
    ASSERT_NE(bitten, nullptr);
    // Ten hit points let the NPC outlive the one-point bite, so it is the Kill that follows which
    // ends it. With no update between the two, the bite still belongs to the current frame.
    bitten->MaxHitPoints = bitten->HitPoints = 10.0f;
    bitten->TakeDamage(1.0f, 0, EntityRef::FromEntity(familiar), 0);
    bitten->Kill();
    EXPECT_EQ(m_player->SpiderKills, 1) << "a kill the spider familiar had a hand in this frame";

    Entity_NPC* scenery = SpawnReady(33, Vector2(300, 260));
    ASSERT_NE(scenery, nullptr);
    scenery->Kill();
    EXPECT_EQ(m_player->SpiderKills, 1) << "scenery is no kill";

    // Without the item the nested NPC's own death adds nothing, so the rise from 1 to somewhere
    // between 3 and 7 comes from the released spiders.
    m_player->Inventory.CollectibleNum[234] = 0;
    Entity_NPC* nested = SpawnReady(37, Vector2(200, 300));
    ASSERT_NE(nested, nullptr);
    nested->AddEntityFlags(EntityFlag::SpidersOnDeath);
    nested->FinishDeath();
    EXPECT_GE(m_player->SpiderKills, 1 + 2) << "a nest releases two to six spiders, each a kill";
    EXPECT_LE(m_player->SpiderKills, 1 + 6);
}

// Each source hits twice. The first hit, without item 434, must leave the flag unset whatever the
// source; the second, with the item, decides by the source's type, variant and spawner or by the
// damage flags.
TEST_F(NpcDeathTest, WithTheJarEachHitDecidesWhetherTheKillCounts)
{
    struct Case
    {
        int32_t Type, Variant, SpawnerType;
        uint32_t Flags;
        bool Counts;
        const char* Why;
    };
    const Case cases[] = {
        {1, 0, 0, 0, true, "the player"},
        {2, 0, 1, 0, true, "the player's tear"},
        {3, 43, 1, 0, false, "the one familiar that does not count"},
        {1000, 0, 0, 0, true, "an effect"},
        {10, 0, 0, 0x10, true, "a flagged hit"},
        {10, 0, 0, 0x8000, true, "the other flag"},
        {10, 0, 0, 0x4, false, "a monster's hit"},
    };
    for (const Case& c : cases)
    {
        EntityRef source;
        source.Type = c.Type;
        source.Variant = c.Variant;
        source.SpawnerType = c.SpawnerType;
        Entity_NPC* npc = SpawnReady(37, Vector2(200, 220));
        ASSERT_NE(npc, nullptr);
        m_player->Inventory.CollectibleNum[434] = 0;
        npc->TakeDamage(1.0f, c.Flags, source, 0);
        EXPECT_FALSE(npc->HasEntityFlags(EntityFlag::CountsForKillStreak)) << "without the jar: " << c.Why;
        m_player->Inventory.CollectibleNum[434] = 1;
        // Raised before the second hit, so a row that expects false passes just when that hit
        // takes the flag away.
        npc->AddEntityFlags(EntityFlag::CountsForKillStreak);
        npc->TakeDamage(1.0f, c.Flags, source, 0);
        EXPECT_EQ(npc->HasEntityFlags(EntityFlag::CountsForKillStreak), c.Counts) << c.Why;
        npc->Remove();
    }
}

TEST(NpcFreezerTest, OddsImproveWithLuckDownToAFloor)
{
    struct Case
    {
        float Luck;
        bool Boss;
        int32_t Odds;
    };
    // The rows fit 110 less 2 for each whole point of luck, never below 76, and half as much again
    // for a boss. Luck 10.9 counts as 10 and gives 90, -5.5 counts as -5 and gives 120, 17 reaches
    // 76 exactly, and a boss at the floor gets 114. The luck of 1e30 is far outside the range of
    // an int32_t, so it must be limited before any conversion to one.
    const Case cases[] = {
        {0.0f, false, 110}, {0.0f, true, 165},   {10.9f, false, 90}, {17.0f, false, 76},
        {40.0f, false, 76}, {-5.5f, false, 120}, {40.0f, true, 114}, {1e30f, false, 76},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entity_NPC::FreezerOdds(c.Luck, c.Boss), c.Odds) << c.Luck << " boss " << c.Boss;
}

TEST_F(NpcDeathTest, AFrozenEnemyThawsWithAShakeOnTheFiftiethFrame)
{
    m_player->Inventory.CollectibleNum[514] = 1;
    m_player->Stats.Luck = 1000.0f;
    Entity_NPC* npc = SpawnReady(37, Vector2(300, 300));
    ASSERT_NE(npc, nullptr);
    npc->AddEntityFlags(EntityFlag::Frozen);
    for (int frame = 1; frame <= 50; ++frame)
    {
        // The NPC is updated directly, without a world step, so the test moves the game's frame
        // counter on itself.
        m_world.GetGame().SetFrameCount(frame);
        npc->Velocity = Vector2(1, 0);
        // Taken anew each frame, so the distance checked below is that of the thawing update
        // alone.
        const Vector2 before = npc->Position;
        npc->Update();
        if (npc->HasEntityFlags(EntityFlag::Frozen))
            continue;
        EXPECT_EQ(frame, 50) << "thaws on the fiftieth frame only";
        // The shake moves the NPC by 7 units on both axes. Either direction is accepted, and the
        // half unit of tolerance leaves room for other movement in that update.
        EXPECT_NEAR(std::fabs(npc->Position.X - before.X), 7.0f, 0.5f);
        EXPECT_NEAR(std::fabs(npc->Position.Y - before.Y), 7.0f, 0.5f);
        return;
    }
    ADD_FAILURE() << "still frozen after fifty frames";
}

} // namespace
