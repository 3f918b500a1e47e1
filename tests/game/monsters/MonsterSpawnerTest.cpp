/*
 * Checks the monster spawner of type 306: which row of kinds it draws from, how many monsters it
 * brings out, when it waits and when it leaves. SpawnSpawner makes one with a chosen seed and runs
 * its set-up update; tests then either call AI_Type306 frame by frame to follow the timing, or use
 * BringOutAll, which forces state 8 to skip the waits and collects the results. What comes out
 * follows the spawner's own seed, while the waits follow the world's generator. The last two tests
 * turn to NpcRoutineTable, where least forms stand in for types that have no routine of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

namespace {

using ZIRK::Math::Vector2;
using SpawnedKind = std::pair<int32_t, int32_t>;

// The expected kinds as type and variant, indexed by the row number that AI_Type306_TableRow
// returns. Rows 4 and 5 name one kind twice, so they offer six different kinds and not seven.
const std::vector<SpawnedKind> kRows[6] = {
    {{10, 0}, {217, 0}, {85, 0}, {244, 0}, {16, 0}, {29, 0}, {18, 0}},
    {{25, 0}, {61, 0}, {26, 0}, {234, 0}, {258, 0}, {208, 1}, {23, 0}},
    {{24, 0}, {41, 0}, {34, 0}, {227, 0}, {212, 0}, {229, 0}, {32, 0}},
    {{32, 0}, {15, 0}, {58, 0}, {56, 0}, {59, 0}, {55, 0}, {204, 0}},
    {{38, 0}, {55, 2}, {86, 0}, {90, 0}, {260, 10}, {219, 0}, {86, 0}},
    {{259, 0}, {252, 0}, {225, 0}, {55, 1}, {278, 0}, {258, 0}, {55, 1}},
};

// The seed goes to the spawner itself, apart from the world's seed. One update with Appearing
// cleared completes the set-up, so the caller gets a spawner in state 3 whose next call is its
// first real decision. Gives null if the spawn fails or yields something other than an Entity_NPC.
Entity_NPC* SpawnSpawner(RoutineWorld& world, uint32_t seed, const Vector2& at = CellCentre(7, 4))
{
    auto* npc = dynamic_cast<Entity_NPC*>(world.GetFloor().Spawn(306, 0, at, Vector2(), nullptr, 0, seed));
    if (npc != nullptr)
    {
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
    }
    return npc;
}

// The monsters its spawner brings out, in order, each brought out at once and cleared away.
std::vector<Entity*> BringOutAll(RoutineWorld& world, Entity_NPC& npc)
{
    std::vector<Entity*> brought;
    // A spawner holds at most five monsters and removes itself with the last, so the loop normally
    // ends through Exists; ten passes are only an upper bound.
    for (int i = 0; i < 10 && npc.Exists(); ++i)
    {
        npc.State = 8;
        AI_Type306(npc);
        for (Entity* entity : world.List().GetUpdateList())
        {
            // Types from 1000 up are effects, which the spawner may also own, so they are left
            // out.
            if (entity->Exists() && entity->GetSpawnerEntity() == &npc && entity->Type < 1000)
            {
                brought.push_back(entity);
                // Removed at once, so the next pass does not collect it again. Callers go on
                // reading type, seed, flags and health through these pointers, so they rely on the
                // entity keeping its storage after Remove.
                entity->Remove();
            }
        }
    }
    return brought;
}

TEST(MonsterSpawnerTest, TheRowFollowsTheStageAndTheWaveModes)
{
    struct Case
    {
        int32_t Stage;
        // Normal is the row for difficulties 0 and 1, and rises by one every two stages up to
        // stage 9. Waves is for 2 and 3 and rises with each stage from 1 to 4; row 5 appears only
        // there, on stage 5.
        int32_t Normal;
        int32_t Waves;
    };
    const Case cases[] = {
        {1, 0, 0}, {2, 0, 1}, {3, 1, 2}, {4, 1, 3}, {5, 2, 5},  {6, 2, 4},  {7, 3, 4},
        {8, 3, 4}, {9, 4, 4}, {10, 4, 4}, {11, 4, 4}, {13, 4, 4}, {0, 4, 4},
    };
    for (const Case& c : cases)
    {
        for (int32_t difficulty : {0, 1})
            EXPECT_EQ(AI_Type306_TableRow(c.Stage, difficulty, 0), c.Normal) << c.Stage << " at " << difficulty;
        for (int32_t difficulty : {2, 3})
            EXPECT_EQ(AI_Type306_TableRow(c.Stage, difficulty, 0), c.Waves) << c.Stage << " at " << difficulty;
    }
}

TEST(MonsterSpawnerTest, OnTheTwelfthStageTheRoomsOwnStageChoosesTheRow)
{
    struct Case
    {
        int32_t RoomStage;
        int32_t Row;
    };
    // Room stages 1-3 stand for stage 1, 4-6 for 3, 7-9 for 5, 10-12 for 7, 15 for 10, others 1.
    const Case cases[] = {{1, 0},  {3, 0},  {4, 1},  {6, 1},  {7, 2},  {9, 2}, {10, 3},
                          {12, 3}, {13, 0}, {14, 0}, {15, 4}, {16, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AI_Type306_TableRow(12, 0, c.RoomStage), c.Row) << "room stage " << c.RoomStage;
    // The room's stage is translated first and the mode applied after: room stage 7 stands for
    // stage 5, which gives row 5 in a wave mode but row 2 otherwise.
    EXPECT_EQ(AI_Type306_TableRow(12, 2, 7), 5) << "stage 5 in a wave mode";
}

TEST(MonsterSpawnerTest, SetUpAnchorsItAndDrawsOneToFiveMonstersFromItsSeed)
{
    std::set<int32_t> counts;
    // The world's seed stays at 500 while the spawner's changes, so any difference in the count
    // comes from the spawner's seed.
    for (uint32_t seed = 1; seed < 60; ++seed)
    {
        RoutineWorld world(500);
        Entity_NPC* npc = SpawnSpawner(world, seed);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 3);
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::PlayerObjects);
        EXPECT_EQ(npc->TargetPosition, CellCentre(7, 4));
        EXPECT_EQ(npc->PositionOffset, Vector2(0.0f, -30.0f));
        EXPECT_EQ(npc->RenderZOffset, -10);
        EXPECT_EQ(npc->SplatColor, ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 156.0f / 255.0f, 110.0f / 255.0f, 187.0f / 255.0f));
        EXPECT_EQ(npc->I2, 0);
        ASSERT_GE(npc->I1, 1);
        ASSERT_LE(npc->I1, 5);
        counts.insert(npc->I1);
    }
    // With every count held between 1 and 5 above, five different values mean that each number
    // does occur.
    EXPECT_EQ(counts.size(), 5u);
}

TEST(MonsterSpawnerTest, TheFirstMonsterComesOnTheSecondFrameBlackAndFading)
{
    RoutineWorld world(501);
    world.GetFloor().GetLevel().SetStage(1, 0);
    Entity_NPC* npc = SpawnSpawner(world, 17);
    ASSERT_NE(npc, nullptr);
    const int32_t count = npc->I1;
    // The first call only decides: it moves to state 8 and sets the wait, without a sound. The
    // second call brings the monster out.
    AI_Type306(*npc);
    EXPECT_EQ(npc->State, 8) << "none about: it decides to bring one out";
    // The wait is drawn from 90 to 149, and the same frame already takes one off, which leaves 89
    // to 148.
    EXPECT_GE(npc->I2, 89);
    EXPECT_LE(npc->I2, 148);
    const int32_t wait = npc->I2;
    EXPECT_EQ(wait, 128) << "what the generator of this world gives, less the frame's count";
    EXPECT_TRUE(world.Sounds.empty());
    AI_Type306(*npc);
    EXPECT_EQ(npc->State, 3);
    EXPECT_EQ(npc->I1, count - 1);
    // The wait goes on running down in the frame that brings the monster out; it is not drawn
    // anew.
    EXPECT_EQ(npc->I2, wait - 1);
    ASSERT_EQ(world.CountSounds(28), 1u);
    std::vector<Entity*> brought;
    for (Entity* entity : world.List().GetUpdateList())
        if (entity->Exists() && entity->GetSpawnerEntity() == npc)
            brought.push_back(entity);
    ASSERT_EQ(brought.size(), 1u);
    Entity* monster = brought[0];
    EXPECT_EQ(monster->Position, CellCentre(7, 4));
    EXPECT_EQ(monster->SubType, 0);
    EXPECT_LE(monster->HitPoints, monster->MaxHitPoints);
    EXPECT_LT(monster->GetColor().Tint[0], 0.1f) << "black at first";
    // The room's first ring takes its second record.
    const ShockwaveParams& ring = world.GetRoom().View().GetShockwaveParam(1);
    // The ring is centred 30 above the monster's place, which matches the spawner's own raised
    // offset.
    EXPECT_EQ(ring.Position, CellCentre(7, 4) + Vector2(0.0f, -30.0f));
    EXPECT_FLOAT_EQ(ring.Strength, 0.03f);
    EXPECT_FLOAT_EQ(ring.TimeDT, 0.015f);
    EXPECT_EQ(ring.LifeSpan, 10);
}

TEST(MonsterSpawnerTest, TheSameSeedBringsOutTheSameMonstersInTheSameOrder)
{
    std::vector<std::pair<SpawnedKind, uint32_t>> first;
    // Two worlds with different seeds but one spawner seed. If kinds or order drew on the world's
    // generator, the second run would differ from the first.
    for (uint32_t globalSeed : {502u, 503u})
    {
        RoutineWorld world(globalSeed);
        world.GetFloor().GetLevel().SetStage(7, 0);
        Entity_NPC* npc = SpawnSpawner(world, 4242);
        ASSERT_NE(npc, nullptr);
        std::vector<std::pair<SpawnedKind, uint32_t>> order;
        // The monster's own seed is compared along with its kind, so equal kinds with different
        // seeds would still fail.
        for (Entity* monster : BringOutAll(world, *npc))
            order.push_back({{monster->Type, monster->Variant}, monster->InitSeed});
        if (first.empty())
            first = order;
        else
            EXPECT_EQ(order, first) << "the global generator only decides the waits";
    }
    // What seed 4242 gives on the seventh stage (row 3).
    std::vector<SpawnedKind> kinds;
    for (const auto& entry : first)
        kinds.push_back(entry.first);
    EXPECT_EQ(kinds, (std::vector<SpawnedKind>{{32, 0}, {15, 0}, {15, 0}, {59, 0}, {204, 0}}));
}

TEST(MonsterSpawnerTest, EveryMonsterComesFromTheRowOfTheStageAndDifficulty)
{
    struct Case
    {
        int32_t Stage;
        int32_t Difficulty;
        int32_t Row;
    };
    // Stage 5 appears in both modes, as row 5 and row 2. Row 4 is reached through stage 10,
    // because on stage 9 the spawner leaves before it brings anything out.
    const Case cases[] = {{5, 2, 5}, {5, 0, 2}, {1, 0, 0}, {4, 0, 1}, {7, 1, 3}, {3, 3, 2}, {10, 1, 4}};
    for (const Case& c : cases)
    {
        std::set<SpawnedKind> seen;
        for (uint32_t seed = 600; seed < 640; ++seed)
        {
            RoutineWorld world(504);
            world.GetFloor().GetLevel().SetStage(c.Stage, 0);
            world.GetFloor().Difficulty = c.Difficulty;
            Entity_NPC* npc = SpawnSpawner(world, seed);
            ASSERT_NE(npc, nullptr);
            for (Entity* monster : BringOutAll(world, *npc))
            {
                const SpawnedKind kind{monster->Type, monster->Variant};
                seen.insert(kind);
                const std::vector<SpawnedKind>& row = kRows[c.Row];
                EXPECT_NE(std::find(row.begin(), row.end(), kind), row.end())
                    << monster->Type << "." << monster->Variant << " on stage " << c.Stage;
            }
        }
        // Guards against a draw that stays inside the row but keeps returning the same few kinds.
        EXPECT_GE(seen.size(), 5u) << "stage " << c.Stage;
    }
}

TEST(MonsterSpawnerTest, OnTheTwelfthStageARoomOfStage13BringsOutTheFirstRow)
{
    RoutineWorld world(505);
    RoomConfig::Room layout;
    // Room stage 13 is outside the ranges that have their own row, so it counts as stage 1 and
    // gives row 0.
    layout.StageID = 13;
    world.Descriptor().Data = &layout;
    world.GetFloor().GetLevel().SetStage(12, 0);
    std::set<SpawnedKind> row(kRows[0].begin(), kRows[0].end());
    for (uint32_t seed = 700; seed < 720; ++seed)
    {
        Entity_NPC* npc = SpawnSpawner(world, seed);
        ASSERT_NE(npc, nullptr);
        for (Entity* monster : BringOutAll(world, *npc))
            EXPECT_EQ(row.count({monster->Type, monster->Variant}), 1u) << monster->Type;
    }
    // The layout is declared after the world and so is destroyed before it; clearing the pointer
    // keeps the descriptor from outliving what it points to.
    world.Descriptor().Data = nullptr;
}

TEST(MonsterSpawnerTest, OnStages9And11AndDeeperItLeavesAtOnceWithNothingBroughtOut)
{
    struct Case
    {
        int32_t Stage;
        bool Leaves;
    };
    const Case cases[] = {{8, false}, {9, true}, {10, false}, {11, true}, {12, false}, {13, true}, {14, true}};
    for (const Case& c : cases)
    {
        RoutineWorld world(506);
        world.GetFloor().GetLevel().SetStage(c.Stage, 0);
        Entity_NPC* npc = SpawnSpawner(world, 31);
        ASSERT_NE(npc, nullptr);
        // SpawnSpawner already ran the set-up, so this second run is the one in which the spawner
        // leaves.
        AI_Type306(*npc);
        EXPECT_EQ(!npc->Exists(), c.Leaves) << "stage " << c.Stage;
        if (c.Leaves)
        {
            EXPECT_TRUE(world.Sounds.empty()) << "stage " << c.Stage;
        }
    }
}

TEST(MonsterSpawnerTest, ItWaitsWhileThreeOfItsOwnMonstersAreAbout)
{
    struct Case
    {
        int32_t Own;
        int32_t Others;
        bool BringsOut;
    };
    // Another spawner's monsters and its own effects do not count.
    const Case cases[] = {{2, 0, true}, {3, 0, false}, {2, 3, true}, {4, 0, false}};
    for (const Case& c : cases)
    {
        RoutineWorld world(507);
        Entity_NPC* npc = SpawnSpawner(world, 32);
        Entity_NPC* other = SpawnSpawner(world, 33, CellCentre(2, 2));
        ASSERT_NE(npc, nullptr);
        for (int32_t i = 0; i < c.Own; ++i)
            world.SpawnNpc(10, 0, CellCentre(3 + i, 6))->SetSpawnerEntity(npc);
        for (int32_t i = 0; i < c.Others; ++i)
            world.SpawnNpc(10, 0, CellCentre(3 + i, 1))->SetSpawnerEntity(other);
        // An effect owned by the spawner. In the cases with 2 own monsters it would make the
        // third, so counting it would wrongly hold the spawner back.
        world.GetFloor().Spawn(1000, 26, CellCentre(1, 1), Vector2(), npc, 0, 5)->SetSpawnerEntity(npc);
        AI_Type306(*npc);
        EXPECT_EQ(npc->State == 8, c.BringsOut) << c.Own << " own, " << c.Others << " others";
        if (!c.BringsOut)
        {
            // A draw of 60 to 89 less the one taken off in the same frame gives 59 to 88.
            EXPECT_GE(npc->I2, 59) << "it looks again in 60 to 89 frames";
            EXPECT_LE(npc->I2, 88);
            EXPECT_EQ(npc->I2, 65) << "what the generator of this world gives, less the frame's count";
        }
    }
}

TEST(MonsterSpawnerTest, ACharmedSpawnerBringsOutMonstersCharmedForGood)
{
    // The run without the charm shows that the flag comes from the spawner and is not set on its
    // monsters anyway.
    for (bool charmed : {false, true})
    {
        RoutineWorld world(508);
        world.GetFloor().GetLevel().SetStage(1, 0);
        Entity_NPC* npc = SpawnSpawner(world, 34);
        ASSERT_NE(npc, nullptr);
        if (charmed)
            npc->AddEntityFlags(EntityFlag::Charmed);
        for (Entity* monster : BringOutAll(world, *npc))
            EXPECT_EQ(monster->HasEntityFlags(EntityFlag::Charmed), charmed) << monster->Type;
    }
}

TEST(MonsterSpawnerTest, AChampionSpawnerMakesChampionsOnlyOfKindsThatMayBeOne)
{
    std::set<int32_t> champions;
    for (uint32_t seed = 800; seed < 830; ++seed)
    {
        RoutineWorld world(509);
        world.GetFloor().GetLevel().SetStage(1, 0);
        Entity_NPC* npc = SpawnSpawner(world, seed);
        ASSERT_NE(npc, nullptr);
        npc->TakeChampionState(true, 3);
        for (Entity* entity : BringOutAll(world, *npc))
        {
            auto* monster = dynamic_cast<Entity_NPC*>(entity);
            ASSERT_NE(monster, nullptr);
            const EntityConfig::Entity* record = monster->GetConfig();
            ASSERT_NE(record, nullptr);
            // The monster's config record has the last word: a champion spawner passes the state
            // on only to kinds whose record allows it.
            EXPECT_EQ(monster->IsChampion(), record->Champion) << monster->Type;
            if (!record->Champion)
                continue;
            champions.insert(monster->Type);
            EXPECT_EQ(monster->GetChampionColorIdx(), 3);
            // The limit of 1.9 sits just under the doubling, so a small difference in the health
            // does not matter while a monster left undoubled fails.
            EXPECT_GT(monster->MaxHitPoints, record->BaseHP * 1.9f) << "its champion set-up doubled its health";
        }
    }
    // Makes sure the loop met real champions, as the skip above would otherwise let a run without
    // any pass.
    EXPECT_GE(champions.size(), 3u);

    RoutineWorld world(510);
    world.GetFloor().GetLevel().SetStage(1, 0);
    Entity_NPC* npc = SpawnSpawner(world, 801);
    ASSERT_NE(npc, nullptr);
    for (Entity* entity : BringOutAll(world, *npc))
        EXPECT_FALSE(static_cast<Entity_NPC*>(entity)->IsChampion()) << "a plain spawner makes no champions";
}

TEST(MonsterSpawnerTest, ItRemovesItselfInTheFrameItsLastMonsterComesOut)
{
    RoutineWorld world(511);
    Entity_NPC* npc = SpawnSpawner(world, 35);
    ASSERT_NE(npc, nullptr);
    const int32_t count = npc->I1;
    // Stops one short of the count: after each of these the spawner must still be there and in its
    // place. The call after the loop brings out the last monster and removes the spawner in the
    // same run.
    for (int32_t i = 1; i < count; ++i)
    {
        npc->State = 8;
        AI_Type306(*npc);
        ASSERT_TRUE(npc->Exists());
        EXPECT_EQ(npc->Position, CellCentre(7, 4));
    }
    npc->State = 8;
    AI_Type306(*npc);
    EXPECT_FALSE(npc->Exists());
    EXPECT_EQ(world.CountSounds(28), static_cast<size_t>(count));
}

TEST(MonsterSpawnerTest, TheTableTypesWithoutTheirOwnRoutinesStandStillAsLeastForms)
{
    for (int32_t type : {204, 212, 217, 219, 258, 260})
    {
        ASSERT_NE(NpcRoutineTable::Find(type), nullptr) << type;
        // Each type must have a routine, but standing still is asked only of those that still run
        // on a least form; a type with its own routine may move.
        if (!NpcRoutineTable::IsLeastForm(type))
            continue;
        // The guards of type 260 come with their boss's record.
        if (type == 260)
            continue;
        RoutineWorld world(512);
        Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(5, 4));
        ASSERT_NE(npc, nullptr) << type;
        world.Step(30);
        EXPECT_TRUE(npc->Exists()) << type;
        EXPECT_EQ(npc->Position, CellCentre(5, 4)) << type;
    }
}

TEST(MonsterSpawnerTest, AFamilysRoutineReplacesALeastFormButNotTheOtherWayRound)
{
    // The table is reached through static calls, so the number must be one that nothing else
    // registers; the assertion below checks that first.
    constexpr int32_t kFree = 998;
    ASSERT_EQ(NpcRoutineTable::Find(kFree), nullptr);
    // The unary plus turns a lambda without captures into a plain function pointer, which the
    // table can keep and the checks below can compare.
    auto standIn = +[](Entity_NPC&) {};
    auto family = +[](Entity_NPC& npc) { npc.I1 = 1; };
    EXPECT_TRUE(NpcRoutineTable::RegisterLeastForm(kFree, standIn));
    EXPECT_TRUE(NpcRoutineTable::IsLeastForm(kFree));
    EXPECT_TRUE(NpcRoutineTable::Register(kFree, family));
    EXPECT_FALSE(NpcRoutineTable::IsLeastForm(kFree));
    EXPECT_EQ(NpcRoutineTable::Find(kFree), family);
    // Order decides: a family may take the place of a least form, but a least form that comes
    // later is refused and leaves the family in the table.
    EXPECT_FALSE(NpcRoutineTable::RegisterLeastForm(kFree, standIn));
    EXPECT_EQ(NpcRoutineTable::Find(kFree), family);
    EXPECT_FALSE(NpcRoutineTable::Register(kFree, standIn)) << "two families for one type stay a mistake";
}

} // namespace
