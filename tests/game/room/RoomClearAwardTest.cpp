#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenFile.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "items/ItemPool.h"
#include "level/Level.h"
#include "pickups/Entity_Pickup.h"
#include "items/ItemHistory.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

namespace {

constexpr int kDungeon = 16;

struct Spawned
{
    int Variant;
    int Subtype;
};

// The clear award of a room of 15 by 9 cells, the first player standing in its middle.
class RoomClearAwardTest : public ::testing::Test
{
protected:
    RoomClearAwardTest()
    {
        SeedRandom(11);
        m_world.GetLevel().SetStage(1, 0);
    }

    Room& GetRoom() { return m_world.GetRoom(); }
    Entity_Player& Player() { return m_world.Player; }

    // The pickups one award spawns for the seed, in spawn order; the room is emptied after.
    std::vector<Spawned> Roll(uint32_t seed, int type = ROOM_DEFAULT)
    {
        GetRoom().Type = type;
        m_world.Descriptor.AwardSeed = seed;
        GetRoom().ClearAward().SpawnClearAward();
        m_world.GetGame().CarryOutRunRequests();
        std::vector<Spawned> spawned;
        for (Entity* entity : GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == 5)
                spawned.push_back({entity->Variant, entity->SubType});
            entity->Remove();
        }
        GetRoom().GetEntities()->Reset();
        return spawned;
    }

    // The share of awards over seeds 1..count that spawn the variant (0: nothing). Chests
    // settle into their kinds (50 to 60) and count as 50; a trinket settles as a card while
    // the bundled pool has no trinkets, so both count as 300.
    std::map<int, double> Shares(uint32_t count)
    {
        std::map<int, double> shares;
        for (uint32_t seed = 1; seed <= count; ++seed)
        {
            const std::vector<Spawned> spawned = Roll(seed * 7919u);
            int variant = spawned.empty() ? 0 : spawned.front().Variant;
            if (variant > 50 && variant <= 60)
                variant = 50;
            if (variant == 350)
                variant = 300;
            shares[variant] += 1.0 / count;
        }
        return shares;
    }

    // Every entity one award spawns as "type.variant", in spawn order; the room is emptied after.
    std::vector<std::string> Kinds(uint32_t seed, int type)
    {
        GetRoom().Type = type;
        m_world.Descriptor.AwardSeed = seed;
        GetRoom().ClearAward().SpawnClearAward();
        m_world.GetGame().CarryOutRunRequests();
        std::vector<std::string> kinds;
        for (Entity* entity : GetRoom().GetEntities()->GetRoomList())
        {
            kinds.push_back(std::to_string(entity->Type) + "." + std::to_string(entity->Variant));
            entity->Remove();
        }
        GetRoom().GetEntities()->Reset();
        return kinds;
    }

    uint32_t Counter(int32_t counter) { return m_world.GetManager().GetPersistentGameData().GetEventCounter(counter); }

    PlayWorld m_world;
};

// The award's odds without items: 0.22 for nothing, the rows of the roll's table scaled by
// the battery's 1/20 and the sack's 1/50 that may replace them. Bombs that settle as troll
// bombs (about 0.118 of them) leave the pickups.
TEST_F(RoomClearAwardTest, PlainAwardsFollowTheRollTable)
{
    const std::map<int, double> shares = Shares(2000);
    const struct
    {
        int Variant;
        double Share;
    } expected[] = {
        {0, 0.22},       {20, 0.13965}, {10, 0.13965}, {30, 0.1862},  {40, 0.1232}, {50, 0.04655},
        {90, 0.03822},   {69, 0.0156},  {300, 0.04966}, {70, 0.02483},
    };
    for (const auto& row : expected)
    {
        const auto found = shares.find(row.Variant);
        const double share = found != shares.end() ? found->second : 0.0;
        EXPECT_NEAR(share, row.Share, 0.025) << "variant " << row.Variant;
    }
}

// Luck adds up to luck x 0.1 to the roll, clamped to 0..10: nothing is left only when both
// floats are small (0.22^2 / 2 at luck 10).
TEST_F(RoomClearAwardTest, LuckIsClampedBetweenZeroAndTen)
{
    const struct
    {
        float Luck;
        double Nothing;
    } cases[] = {{-5.0f, 0.22}, {0.0f, 0.22}, {10.0f, 0.0242}, {25.0f, 0.0242}};
    for (const auto& c : cases)
    {
        Player().Stats.Luck = c.Luck;
        EXPECT_NEAR(Shares(2000)[0], c.Nothing, 0.02) << "luck " << c.Luck;
    }
}

// On hard a heart survives only a draw below 35 of 100.
TEST_F(RoomClearAwardTest, HardDifficultyKeepsAThirdOfTheHearts)
{
    const double normal = Shares(2000)[10];
    m_world.GetGame().Difficulty = 1;
    const double hard = Shares(2000)[10];
    EXPECT_NEAR(normal, 0.13965, 0.025);
    EXPECT_NEAR(hard, 0.13965 * 0.35, 0.02);
}

// Three copies of the copying item: four pickups of one kind, or none at all with odds
// 0.5 x 0.666^3 = 0.148, measured against the same seeds without the item.
TEST_F(RoomClearAwardTest, CopiesComeAsOneKindOrNotAtAll)
{
    constexpr uint32_t kSeeds = 1500;
    int plain = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
        plain += Roll(seed * 7919u).empty() ? 0 : 1;
    Player().Inventory.CollectibleNum[241] = 3;
    int awards = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
    {
        const std::vector<Spawned> spawned = Roll(seed * 7919u);
        if (spawned.empty())
            continue;
        ++awards;
        // A trinket is never copied; it settles as a card while the bundled pool has none.
        if (spawned.front().Variant == 300 && spawned.size() == 1)
            continue;
        ASSERT_EQ(spawned.size(), 4u) << "seed " << seed;
        // Chests settle into their kinds one by one; every other copy repeats the first.
        const bool chests = spawned.front().Variant == 360 ||
                            (spawned.front().Variant >= 50 && spawned.front().Variant <= 60);
        for (const Spawned& pickup : spawned)
        {
            if (chests)
                continue;
            EXPECT_EQ(pickup.Variant, spawned.front().Variant);
            EXPECT_EQ(pickup.Subtype, spawned.front().Subtype);
        }
    }
    EXPECT_NEAR(static_cast<double>(awards) / plain, 1.0 - 0.1477, 0.04);
}

// A room of type 16 draws nothing and keeps its award seed; a rolled award moves it on.
TEST_F(RoomClearAwardTest, OnlyRoomsThatDrawMoveTheAwardSeedOn)
{
    EXPECT_TRUE(Roll(12345u, kDungeon).empty());
    EXPECT_EQ(m_world.Descriptor.AwardSeed, 12345u);
    Roll(12345u, ROOM_DEFAULT);
    EXPECT_NE(m_world.Descriptor.AwardSeed, 12345u);
}

// The awards of the first seeds per room type and item set, kept as a golden table.
TEST_F(RoomClearAwardTest, AwardsPerSeedAndRoomTypeMatchTheGoldenTable)
{
    struct Setup
    {
        const char* Name;
        int Collectible;
        int Trinket;
        float Luck;
    };
    const Setup setups[] = {
        {"plain", 0, 0, 0.0f},       {"luck10", 0, 0, 10.0f},      {"chests", 134, 0, 0.0f},
        {"tinted", 0, 42, 0.0f},     {"cards", 0, 45, 0.0f},       {"extra", 514, 0, 2.0f},
    };
    std::ostringstream table;
    for (const Setup& setup : setups)
    {
        Player().Inventory.CollectibleNum[134] = 0;
        Player().Inventory.CollectibleNum[514] = 0;
        if (setup.Collectible != 0)
            Player().Inventory.CollectibleNum[setup.Collectible] = 1;
        Player().Inventory.Trinkets[0] = setup.Trinket;
        Player().Stats.Luck = setup.Luck;
        for (int type : {int{ROOM_DEFAULT}, int{ROOM_TREASURE}, kDungeon})
        {
            table << setup.Name << " type " << type << ":";
            for (uint32_t seed = 1; seed <= 12; ++seed)
            {
                const std::vector<Spawned> spawned = Roll(seed * 2654435761u, type);
                table << " " << (spawned.empty() ? 0 : spawned.front().Variant);
                if (spawned.size() > 1)
                    table << "x" << spawned.size();
            }
            table << "\n";
        }
    }
    std::string message;
    EXPECT_TRUE(GoldenFile("rooms/clear_awards.golden").Matches(table.str(), message)) << message;
}

// A boss room of the floor's last boss: the trap door two cells above the middle, the boss's
// own collectible below it.
TEST_F(RoomClearAwardTest, LastBossRoomLeavesTheTrapDoorAndTheBossPrize)
{
    m_world.GetLevel().SetLastBossRoomListIndex(0);
    m_world.Descriptor.ListIndex = 0;
    GetRoom().BossID = 22;
    const std::vector<Spawned> first = Roll(777u, ROOM_BOSS);
    const GridEntity* trapDoor = GetRoom().GetGridEntity(7 + 2 * 15);
    ASSERT_NE(trapDoor, nullptr);
    EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Variant, 100);
    EXPECT_EQ(first[0].Subtype, 130);

    // Once taken on the run, the boss leaves a collectible of the pool instead.
    ItemHistoryEntry taken;
    taken.ItemID = 130;
    m_world.GetGame().GetItemHistory().Add(taken);
    const std::vector<Spawned> again = Roll(778u, ROOM_BOSS);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].Subtype, 130);
}

// A boss room that is not the floor's last has no way down.
TEST_F(RoomClearAwardTest, OtherBossRoomsLeaveNoTrapDoor)
{
    m_world.GetLevel().SetLastBossRoomListIndex(3);
    m_world.Descriptor.ListIndex = 0;
    const std::vector<Spawned> spawned = Roll(777u, ROOM_BOSS);
    EXPECT_EQ(GetRoom().GetGridEntity(7 + 2 * 15), nullptr);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].Variant, 100);
}

// The sixth floor's last boss ends the run while its first completion is still locked.
TEST_F(RoomClearAwardTest, SixthFloorBossEndsTheRunBeforeItsCompletion)
{
    m_world.GetLevel().SetStage(6, 0);
    m_world.GetLevel().SetLastBossRoomListIndex(0);
    m_world.Descriptor.ListIndex = 0;
    Roll(4242u, ROOM_BOSS);
    EXPECT_NE(m_world.GetManager().GetRequestedCutscene(), -1);
    EXPECT_EQ(GetRoom().GetGridEntity(7 + 2 * 15), nullptr) << "no way down once the run ended";
}

// The two exits of the last floors stand a cell left and right of the middle cell.
constexpr int kLeftExit = 6 + 4 * 15;
constexpr int kRightExit = 8 + 4 * 15;

// A first win on floor 9 leaves only the big chest and books the floor; from the second win on,
// the trap door and the light beam appear instead.
TEST_F(RoomClearAwardTest, NinthFloorLeavesTheChestFirstAndBothExitsOnceWon)
{
    m_world.GetLevel().SetStage(9, 0);
    const std::vector<std::string> first = Kinds(901u, ROOM_BOSS);
    EXPECT_EQ(first, std::vector<std::string>{"5.340"});
    EXPECT_EQ(GetRoom().GetGridEntity(kLeftExit), nullptr);
    EXPECT_EQ(Counter(158), 1u);
    EXPECT_EQ(Counter(1), 0u) << "the eighth floor's counters stay";
    EXPECT_EQ(Counter(21), 0u);

    const std::vector<std::string> second = Kinds(902u, ROOM_BOSS);
    EXPECT_EQ(second, std::vector<std::string>{"1000.39"});
    const GridEntity* trapDoor = GetRoom().GetGridEntity(kLeftExit);
    ASSERT_NE(trapDoor, nullptr);
    EXPECT_EQ(trapDoor->GetType(), GridEntityType::TrapDoor);
    EXPECT_EQ(GetRoom().GetGridEntity(kRightExit), nullptr) << "the beam is an effect, not a grid entity";
    EXPECT_EQ(Counter(158), 2u);
}

// A boss rush won books its win and the player's completion mark: once on normal, twice on hard.
TEST_F(RoomClearAwardTest, ABossRushWinBooksTheCompletionMarkOfThePlayersType)
{
    const struct
    {
        int32_t type;
        int32_t difficulty;
        uint32_t mark;
    } cases[] = {{0, 0, 1u}, {4, 0, 1u}, {4, 1, 2u}};
    PersistentGameData& progress = m_world.GetManager().GetPersistentGameData();
    for (const auto& c : cases)
    {
        const int32_t mark = PersistentGameData::GetCompletionCounterIndex(69, c.type);
        progress.EditRecord().Counters[mark] = 0;
        progress.EditRecord().Counters[111] = 0;
        Player().PlayerType = c.type;
        m_world.GetGame().Difficulty = c.difficulty;
        Kinds(700u, ROOM_BOSSRUSH);
        EXPECT_EQ(Counter(mark), c.mark) << "player type " << c.type << ", difficulty " << c.difficulty;
        EXPECT_EQ(Counter(111), 1u);
    }
}

// The eighth floor's last boss books its own counters, not the ninth floor's.
TEST_F(RoomClearAwardTest, EighthFloorBooksItsOwnCounters)
{
    m_world.GetLevel().SetStage(8, 0);
    m_world.GetLevel().SetLastBossRoomListIndex(0);
    m_world.Descriptor.ListIndex = 0;
    const std::vector<std::string> kinds = Kinds(801u, ROOM_BOSS);
    EXPECT_EQ(kinds, std::vector<std::string>{"5.340"}) << "no exits while its achievement is locked";
    EXPECT_EQ(Counter(1), 1u);
    EXPECT_EQ(Counter(21), 1u);
    EXPECT_EQ(Counter(158), 0u);
    EXPECT_FALSE(m_world.GetManager().GetPersistentGameData().IsAchievementUnlocked(320));
}

// The tenth floor's win unlocks the completion of the first player's type, one table per look.
TEST_F(RoomClearAwardTest, TenthFloorUnlocksTheCompletionOfThePlayersType)
{
    const int32_t plain[18] = {43, 45, 46, 72, 48, 44, 56, 127, 117, 122, 130, 117, 72, 220, 237, 311, 394, 394};
    const int32_t other[18] = {106, 20, 21, 107, 29, 76, 54, 126, 116, 121, 129, 116, 107, 218, 236, 310, 393, 393};
    PersistentGameData& progress = m_world.GetManager().GetPersistentGameData();
    for (int32_t look : {0, 1})
    {
        m_world.GetLevel().SetStage(10, look);
        for (int32_t type = 0; type < 18; ++type)
        {
            SCOPED_TRACE(testing::Message() << "look " << look << ", player type " << type);
            const int32_t expected = look == 0 ? plain[type] : other[type];
            progress.EditRecord().Achievements[expected] = 0;
            Player().PlayerType = type;
            Kinds(1000u + static_cast<uint32_t>(type), ROOM_BOSS);
            EXPECT_TRUE(progress.IsAchievementUnlocked(expected));
        }
    }
}

// The wave run's last boss unlocks the wave completion of the player's type, and the hard
// waves' one as well on hard waves only.
TEST_F(RoomClearAwardTest, TheWaveBossUnlocksTheWaveCompletionsOfThePlayersType)
{
    const int32_t wave[18] = {192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 200, 195, 203, 204, 316, 399, 399};
    const int32_t hard[18] = {296, 297, 298, 299, 300, 302, 301, 304, 305, 303, 307, 305, 299, 306, 308, 309, 400, 400};
    PersistentGameData& progress = m_world.GetManager().GetPersistentGameData();
    GetRoom().BossID = BossGoldRoom;
    for (const int32_t difficulty : {int32_t{DifficultyWave}, int32_t{DifficultyWaveHard}})
    {
        m_world.GetGame().Difficulty = difficulty;
        for (int32_t type = 0; type < 18; ++type)
        {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << ", player type " << type);
            progress.EditRecord().Achievements[wave[type]] = 0;
            progress.EditRecord().Achievements[hard[type]] = 0;
            Player().PlayerType = type;
            Kinds(2000u + static_cast<uint32_t>(type), ROOM_BOSS);
            EXPECT_TRUE(progress.IsAchievementUnlocked(wave[type]));
            EXPECT_EQ(progress.IsAchievementUnlocked(hard[type]), difficulty == DifficultyWaveHard);
        }
    }
}

// A floor's last boss unlocks that floor's no-damage achievements while the last floor the
// players took damage on lies below its limit: the second floor's needs no damage at all, the
// eleventh's none on the eleventh itself.
TEST_F(RoomClearAwardTest, ANoDamageFloorUnlocksItsAchievementsOnlyWithoutDamageOnIt)
{
    struct Case
    {
        int32_t Stage;
        int32_t DamagedOn;
        int32_t Achievement;
        bool Unlocked;
    };
    const Case cases[] = {{2, 0, 37, true}, {2, 0, 351, true}, {2, 1, 37, false},
                          {11, 10, 83, true}, {11, 11, 83, false}};
    PersistentGameData& progress = m_world.GetManager().GetPersistentGameData();
    m_world.GetLevel().SetLastBossRoomListIndex(0);
    m_world.Descriptor.ListIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.Stage << ", damaged on " << c.DamagedOn);
        progress.EditRecord().Achievements[c.Achievement] = 0;
        m_world.GetLevel().SetStage(c.Stage, 0);
        m_world.GetGame().SetLastLevelWithDamage(c.DamagedOn);
        Kinds(777u, ROOM_BOSS);
        EXPECT_EQ(progress.IsAchievementUnlocked(c.Achievement), c.Unlocked);
    }
}

} // namespace

namespace {

// The last stage's own boss (its room's boss id 70) ends the chapter with the big chest, as a run
// without an end stage goes on; any other boss met there leaves a collectible of a random pool.
TEST_F(RoomClearAwardTest, TheLastStagesOwnBossLeavesTheBigChestAndOthersACollectible)
{
    m_world.GetLevel().SetStage(12, 0);
    m_world.GetLevel().SetLastBossRoomListIndex(0);
    m_world.Descriptor.ListIndex = 0;
    const struct
    {
        int32_t Boss;
        int Variant;
    } cases[] = {{70, 340}, {73, 100}, {40, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Boss);
        GetRoom().BossID = c.Boss;
        const std::vector<Spawned> spawned = Roll(4242u, ROOM_BOSS);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].Variant, c.Variant);
        EXPECT_EQ(m_world.GetManager().GetRequestedCutscene(), -1) << "the run goes on to its ending";
    }
}

// The special arena's boss (boss id 55) on the eleventh floor: with the deepest floor's gate open
// an award seed whose first draw is even leaves the big chest and the trap door to the deepest
// floor; an odd draw, or a closed gate, ends the run with its own ending and leaves nothing.
TEST(SpecialArenaAwardTest, TheBossLeavesTheChestAndTheWayDownOrEndsTheRun)
{
    const struct
    {
        bool GateOpen;
        uint32_t Seed;
        bool Chest;
    } cases[] = {{true, 2u, true}, {true, 1u, false}, {false, 2u, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gate " << c.GateOpen << ", seed " << c.Seed);
        PlayWorld world;
        world.GetLevel().SetStage(11, 0);
        world.GetRoom().BossID = 55;
        world.GetRoom().Type = ROOM_BOSS;
        if (c.GateOpen)
            world.GetManager().GetPersistentGameData().UnlockAchievement(320);
        world.Descriptor.AwardSeed = c.Seed;
        world.GetRoom().ClearAward().SpawnClearAward();
        world.GetGame().CarryOutRunRequests();
        world.GetGame().ApplyFeedback();
        if (c.Chest)
        {
            EXPECT_NE(world.GetManager().GetAchievementPopup().suppressed, 0) << "the papers wait while the chest stands";
        }
        int chests = 0;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
            chests += entity->Type == 5 && entity->Variant == 340 ? 1 : 0;
        int trapDoors = 0;
        for (int32_t index = 0; index < world.GetRoom().GetGridSize(); ++index)
        {
            const GridEntity* grid = world.GetRoom().GetGridEntity(index);
            trapDoors += grid != nullptr && grid->GetType() == GridEntityType::TrapDoor ? 1 : 0;
        }
        EXPECT_EQ(chests, c.Chest ? 1 : 0);
        EXPECT_EQ(trapDoors, c.Chest ? 1 : 0);
        EXPECT_EQ(world.GetManager().GetRequestedCutscene() != -1, !c.Chest) << "the run ends";
        EXPECT_TRUE(world.GetManager().GetPersistentGameData().IsAchievementUnlocked(340));
    }
}

} // namespace
