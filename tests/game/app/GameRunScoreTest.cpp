/*
 * Checks, on a Game loaded over the bundled content, how a run's score is worked out and posted,
 * and what a daily or challenge run tells the floor, the item pools and the save slot's bestiary.
 * The tests work through the globals g_Manager and g_Game that the fixture sets. Most loop over a
 * table of cases: start a run, put it in a known state, act, compare, then call Exit before the
 * next row. Leaderboard results arrive through callbacks, so Deliver has to run before a test
 * reads what a request brought back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Platform/OnlineClient.h"
#include "System/LeaderboardManager.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "entity/EntityConfig.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "level/FloorGenerationInputs.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomHost.h"

namespace {

using ZIRK::Platform::RunOnlineClientCallbacks;
using ZIRK::System::g_LeaderboardManager;
using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;

// Builds seeds from a fixed start number, so a test can repeat a run: the room filter test passes
// a daily run's start seed back in here to build the same floor without the day's filter.
Seeds ScoredRunSeeds(uint32_t start)
{
    Seeds seeds;
    seeds.InitFromStartSeed(start);
    return seeds;
}

// A Game loaded over the bundled content in a Manager's game state, with the local online
// services on a folder of its own.
class GameRunScoreTest : public ::testing::Test
{
protected:
    // The order goes from what is needed to what needs it: the online client before the
    // leaderboards, the resource root before the entity records and Game::Load, and each global
    // pointer before the call on its object that may look it up.
    void SetUp() override
    {
        ASSERT_TRUE(ZIRK::Platform::StartOnlineClient((m_folder.Path() + "/").c_str()));
        ASSERT_TRUE(g_LeaderboardManager.Init());
        // The file manager is a global shared by the tests of this program, so anything an earlier
        // test left in it is dropped before the root is set.
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        m_manager = std::make_unique<Manager>();
        g_Manager = m_manager.get();
        m_manager->EnterGameState();
        SetEntityConfig(&m_config);
        m_owned = std::make_unique<Game>();
        g_Game = m_owned.get();
        m_owned->Load();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, when the Game may not have
        // been made yet.
        if (m_owned != nullptr)
            m_owned->GetPlayerManager().RemoveAllPlayers();
        // Each global pointer is cleared before its object is destroyed, so it does not point at a
        // dead object. The Game goes before the Manager, the reverse of the order in SetUp.
        g_Game = nullptr;
        m_owned.reset();
        g_Manager = nullptr;
        m_manager.reset();
        g_AnmCache.Shutdown();
        // The global config pointer refers to m_config, a member of this fixture, and must not
        // outlast it.
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Platform::StopOnlineClient();
    }

    Game& Run() { return *m_owned; }
    // Needs a started run, because GetPlayer(0) returns null while there are no players. Tests
    // call it after StartNewRun or StartDailyRun.
    Entity_Player& FirstPlayer() { return *Run().GetPlayer(0); }

    // A fresh score sheet (the start room's first visit counted), and the first player with
    // nothing that scores: no hearts, consumables, items or damage.
    void ClearScore()
    {
        Run().GetScoreSheet() = ScoreSheet();
        Entity_Player& player = FirstPlayer();
        player.Health = PlayerHealth();
        // The pocket is emptied by adding the negative of what it holds: with 3 coins, adding -3
        // leaves 0. The amounts a row adds afterwards are then exact totals.
        player.AddCoins(-player.GetNumCoins());
        player.AddKeys(-player.GetNumKeys());
        player.AddBombs(-player.GetNumBombs());
        std::fill(std::begin(player.Inventory.CollectibleNum), std::end(player.Inventory.CollectibleNum), 0);
        player.TotalDamageTaken = 0;
    }

    // Hands out the answers of the online services. It runs eight rounds instead of one, so a
    // request that a callback starts in one round can still be answered in a later one.
    void Deliver()
    {
        for (int i = 0; i < 8; ++i)
            RunOnlineClientCallbacks();
    }

    // The entries of a day's score board around the player, as the board reads them back.
    std::vector<LeaderboardEntry> ScoreBoard(uint32_t date)
    {
        // Stays 0 when the lookup reports no board, which the check below turns into an empty
        // list.
        uint64_t board = 0;
        // This callback and the next one write through pointers to locals of this function, so
        // Deliver has to run before those locals are read or go out of scope. The name is the date
        // followed by a suffix, such as 20270301_scores+, and must match the board the run posts
        // to.
        g_LeaderboardManager.FindOrCreateLeaderboard(
            (std::to_string(date) + "_scores+").c_str(), ZIRK::System::LeaderboardManager::kSortDescending,
            [](const LeaderboardInfo* info, void* out) { *static_cast<uint64_t*>(out) = info != nullptr ? info->Handle : 0; },
            &board);
        Deliver();
        std::vector<LeaderboardEntry> entries;
        if (board == 0)
            return entries;
        g_LeaderboardManager.DownloadEntriesAroundUser(
            board, 10,
            [](const LeaderboardEntry* got, int32_t count, void* out) {
                // A negative count is treated as 0 and gives an empty range; used as it is, it
                // would put the end of the range before its start.
                static_cast<std::vector<LeaderboardEntry>*>(out)->assign(got, got + std::max(count, 0));
            },
            &entries);
        Deliver();
        return entries;
    }

    // Members are destroyed from the bottom up, so the folder, the log and the entity records
    // outlast the Manager and the Game that work with them.
    TempDir m_folder;
    CapturedLog m_log;
    EntityConfig m_config;
    std::unique_ptr<Manager> m_manager;
    std::unique_ptr<Game> m_owned;
};

// The score reads the floor, the run's time and flags, and the first player's hearts, pocket,
// damage and items, so each row sets those and nothing else.
TEST_F(GameRunScoreTest, TheScoreOfARunStateReadsTheRunAndItsFirstPlayer)
{
    // One run state and the score it should give. The fields from Stage to BossRoomCleared are put
    // into the run; those from Schwag on are what the score sheet must then show.
    struct Case
    {
        const char* Name;
        int32_t Stage;
        int32_t RunTime;
        std::vector<int32_t> Flags;
        PlayerHealth Health;
        int32_t Coins;
        int32_t Keys;
        int32_t Bombs;
        int32_t Damage;
        // How many different items the player holds, one copy each, numbered from 1: a value of 2
        // sets items 1 and 2.
        int32_t Items;
        bool BossRoomCleared;
        int32_t Schwag;
        int32_t Exploration;
        int32_t Rush;
        int32_t TimePenalty;
        int32_t DamagePenalty;
        int32_t ItemPenalty;
        int32_t Final;
    };
    PlayerHealth hearts;
    hearts.MaxHearts = 6;
    hearts.Hearts = 5;
    hearts.SoulHearts = 2;
    hearts.EternalHearts = 1;
    hearts.BlackHearts = 0x5;
    hearts.GoldenHearts = 1;
    hearts.BoneHearts = 1;
    // The final score is the bonuses less the penalties, plus a share for the floor. Second row:
    // 390 + 1100 + 5555 - 639 - 48 - 27 = 6331, and 2000 for floor 3 makes 8331. Third row: 1000 +
    // 4444 - 280 = 5164, and the same 2000 makes 7164. The first row is left with the 500 of floor
    // 1.
    const Case cases[] = {
        {"nothing scored on the first floor", 1, 0, {}, PlayerHealth(), 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, 0, 500},
        {"hearts, pocket, a boss room and a door; damage, items and time on floor 3, ninth floor's boss beaten", 3,
         3600, {40, 38}, hearts, 7, 2, 3, 3, 2, true, 390, 1100, 5555, 639, 48, 27, 8331},
        {"the boss rush adds its bonus and four minutes", 3, 3600, {33, 39}, PlayerHealth(), 0, 0, 0, 0, 0, false, 0,
         1000, 4444, 280, 0, 0, 7164},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Run().StartNewRun(0, 0, 0, ScoredRunSeeds(42)));
        // Has to come after StartNewRun, which counts the start room and equips the player, and
        // before the row's own values, which it would wipe.
        ClearScore();
        Run().GetLevel().SetStage(c.Stage);
        Run().SetRunTime(c.RunTime);
        for (int32_t flag : c.Flags)
            Run().SetStateFlag(flag, true);
        Entity_Player& player = FirstPlayer();
        player.Health = c.Health;
        player.AddCoins(c.Coins);
        player.AddKeys(c.Keys);
        player.AddBombs(c.Bombs);
        player.TotalDamageTaken = c.Damage;
        for (int32_t item = 1; item <= c.Items; ++item)
            player.Inventory.CollectibleNum[item] = 1;
        if (c.BossRoomCleared)
            Run().GetScoreSheet().CountRoom(ROOM_BOSS, 1, false);

        // The score is asked for before its parts are compared: the sheet was reset above, and the
        // parts are expected to hold the results of this calculation.
        EXPECT_EQ(Run().GetFinalScore(), c.Final);
        const ScoreSheet& sheet = Run().GetScoreSheet();
        EXPECT_EQ(sheet.SchwagBonus, c.Schwag);
        EXPECT_EQ(sheet.ExplorationBonus, c.Exploration);
        EXPECT_EQ(sheet.RushBonus, c.Rush);
        EXPECT_EQ(sheet.TimePenalty, c.TimePenalty);
        EXPECT_EQ(sheet.DamagePenalty, c.DamagePenalty);
        EXPECT_EQ(sheet.ItemPenalty, c.ItemPenalty);
        EXPECT_EQ(Run().MakeHudFrame().RunScore, c.Final) << "the minimap's score line reads the same";
        Run().Exit(false);
    }
}

// No run is started here, so the Game has no players. The facts must still carry the floor, with
// the player's amounts at zero, and the failed player lookup leaves its message in the log.
TEST_F(GameRunScoreTest, WithoutAPlayerTheScoreReadsTheRunAlone)
{
    Run().GetLevel().SetStage(2);
    const ScoreSheet::RunFacts facts = Run().MakeRunFacts();
    EXPECT_EQ(facts.Stage, 2);
    EXPECT_EQ(facts.Coins, 0);
    EXPECT_NE(m_log.Text().find("Player Manager must always have at least one player"), std::string::npos);
}

// A daily run that ends posts its final score to the day's board, which reads it back; a
// practice run posts nothing.
TEST_F(GameRunScoreTest, AnEndedDailyRunPostsItsFinalScore)
{
    struct Case
    {
        const char* Name;
        // Each row has a date of its own and so a board no other row posts to, which keeps the
        // expected number of entries at one or zero.
        uint32_t Date;
        bool Practice;
        int32_t Ending;
        int32_t Stage;
        int32_t Final;
    };
    // Ending 1 (death) does not count the floor it ended on; ending 2 does.
    const Case cases[] = {
        {"won on floor 2", 20270301, false, 2, 2, 2100},
        {"died on floor 2", 20270302, false, 1, 2, 1100},
        {"practice", 20270303, true, 2, 2, 2100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DailyChallenge daily;
        daily.SetDate(c.Date);
        daily.SetPractice(c.Practice);
        ASSERT_TRUE(Run().StartNewRun(0, 0, 0, ScoredRunSeeds(44)));
        ASSERT_TRUE(Run().StartDailyRun(daily));
        ClearScore();
        Run().GetLevel().SetStage(c.Stage);
        // With the run's time at zero, the expected sums need no time penalty.
        Run().SetRunTime(0);
        Run().GetScoreSheet().CountRoom(ROOM_BOSS, 1, false);
        Run().End(c.Ending);
        // The board can only be read back once the answers to the upload have been handed out.
        Deliver();
        // The won and the died row differ by 2100 - 1100 = 1000, which is what counting the second
        // floor adds.
        EXPECT_EQ(Run().GetScoreSheet().FinalScore, c.Final);
        // Expected for the practice row as well, although that posts nothing, so this flag cannot
        // tell whether an entry exists. Only reading the board back shows that.
        EXPECT_EQ(Run().GetLeaderboard().IsScoreUploaded(), true);
        const std::vector<LeaderboardEntry> entries = ScoreBoard(c.Date);
        if (c.Practice)
        {
            EXPECT_TRUE(entries.empty());
        }
        else
        {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].Score, c.Final);
        }
        Run().GetLeaderboard().Hide();
        Run().Exit(false);
    }
}

// The day's room filter reaches the floor: the seed that gives the first floor a treasure room
// gives none on a day that leaves treasure rooms out.
TEST_F(GameRunScoreTest, ADailyFloorHoldsOnlyTheRoomsItsDayAllows)
{
    // May 8 leaves treasure rooms out.
    DailyChallenge daily;
    // Generate works out the day's player, difficulty and room filter from the date alone. The
    // ASSERT after it makes sure the date still filters what this test relies on.
    daily.Generate(20270508);
    ASSERT_TRUE(daily.IsRoomFiltered(ROOM_TREASURE));
    // Lists the room types of whichever floor is current at the time of the call, so it must be
    // called before Exit. Slots without a room or without room data are skipped.
    auto roomTypes = [this] {
        std::vector<int32_t> types;
        Level& level = Run().GetLevel();
        for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
            if (const RoomDescriptor* room = level.GetRoomInSlot(slot); room != nullptr && room->Data != nullptr)
                types.push_back(room->Data->Type);
        return types;
    };
    auto count = [](const std::vector<int32_t>& types, int32_t type) {
        return std::count(types.begin(), types.end(), type);
    };

    ASSERT_TRUE(Run().StartDailyRun(daily));
    // Read before Exit, while the daily run's seeds are still in place, to build the plain run
    // below.
    const uint32_t seed = Run().GetSeeds().GetStartSeed();
    const std::vector<int32_t> filtered = roomTypes();
    EXPECT_EQ(count(filtered, ROOM_TREASURE), 0);
    // Ordinary rooms and one boss room show that a floor was really built, so the zero above does
    // not come from an empty list.
    EXPECT_GT(count(filtered, ROOM_DEFAULT), 0);
    EXPECT_EQ(count(filtered, ROOM_BOSS), 1);
    Run().Exit(false);

    // Same player type, difficulty and start seed as the daily run, which leaves the day's rules
    // as the difference between the two floors.
    ASSERT_TRUE(Run().StartNewRun(daily.GetPlayerType(), 0, daily.GetDifficulty(), ScoredRunSeeds(seed)));
    EXPECT_EQ(count(roomTypes(), ROOM_TREASURE), 1) << "the same seed's plain first floor has its treasure room";
    Run().Exit(false);
}

// October 31 is special date 13, whose run ends after floor 10: the floor, the room rules, the
// entities and the pools all hear of both, and a plain run afterwards of neither.
TEST_F(GameRunScoreTest, ADailyRunTellsTheFloorAndThePoolsItsSpecialDateAndGoal)
{
    DailyChallenge daily;
    daily.Generate(20271031);
    ASSERT_EQ(daily.GetSpecialDateIdOfDay(), 13);
    ASSERT_EQ(daily.GetEndStage(), 10);
    struct Case
    {
        const char* Name;
        bool Daily;
        int32_t SpecialDate;
        int32_t GoalStage;
        bool NextAfterTen;
    };
    // The number 13 has two meanings here: in the daily row it is the special date, in the plain
    // row the goal stage of a run without a daily goal. The daily row comes first, so a value it
    // left behind would show up in the plain one.
    const Case cases[] = {{"the daily run", true, 13, 10, false}, {"a plain run", false, 0, 13, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Daily ? Run().StartDailyRun(daily) : Run().StartNewRun(0, 0, 0, ScoredRunSeeds(42)));
        // The inputs are made in two ways, by the Game itself and by the host that rooms ask, and
        // both must agree.
        const FloorGenerationInputs fromGame = Run().MakeFloorInputs();
        FloorGenerationInputs fromRoom;
        ASSERT_TRUE(Program().FillFloorInputs(fromRoom));
        for (const FloorGenerationInputs& inputs : {fromGame, fromRoom})
        {
            EXPECT_EQ(inputs.DailySpecialDate, c.SpecialDate);
            EXPECT_EQ(inputs.DailyGoalStage, c.GoalStage);
        }
        EXPECT_EQ(RunState().DailySpecialDate(), c.SpecialDate);
        EXPECT_EQ(Run().GetItemPool().GetInput().DailySpecialDate, c.SpecialDate);
        Level& level = Run().GetLevel();
        // Floor 9 has a next stage in both rows; on floor 10 the daily run has reached its goal
        // and only the plain run goes on.
        level.SetStage(9);
        EXPECT_TRUE(level.IsNextStageAvailable(Run().MakeFloorInputs()));
        level.SetStage(10);
        EXPECT_EQ(level.IsNextStageAvailable(Run().MakeFloorInputs()), c.NextAfterTen);
        Run().Exit(false);
    }
}

// The floor hears which way the run goes on: a daily run's alternative floors and its final
// optional boss come from the day's record, a challenge's alternative floors from its record.
TEST_F(GameRunScoreTest, TheFloorHearsTheRunsRouteAndFinalBossFromItsRecord)
{
    // The row with challenge 12 takes its route from the challenge's record, so the records must
    // be loaded before that run starts.
    ASSERT_TRUE(m_manager->LoadChallenges("challenges.xml", false));
    struct Case
    {
        const char* Name;
        // A date of 0 means no daily run; the row then starts a normal run with its Challenge,
        // where 0 is none.
        uint32_t Date;
        int32_t Challenge;
        bool DailyRoute;
        bool ChallengeRoute;
        bool FinalBoss;
    };
    const Case cases[] = {
        {"April 1: both", 20270401, 0, true, false, true},
        {"December 6: the alternative floors only", 20271206, 0, true, false, false},
        {"October 31: neither", 20271031, 0, false, false, false},
        {"challenge 12: the alternative floors", 0, 12, false, true, false},
        {"a plain run", 0, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DailyChallenge daily;
        if (c.Date != 0)
        {
            daily.Generate(c.Date);
            ASSERT_TRUE(Run().StartDailyRun(daily));
        }
        else
            ASSERT_TRUE(Run().StartNewRun(0, c.Challenge, 0, ScoredRunSeeds(42)));
        FloorGenerationInputs inputs;
        ASSERT_TRUE(Program().FillFloorInputs(inputs));
        EXPECT_EQ(inputs.DailyRouteFlag, c.DailyRoute);
        EXPECT_EQ(inputs.ChallengeRouteFlag, c.ChallengeRoute);
        EXPECT_EQ(inputs.AltFinalBoss, c.FinalBoss);
        Run().Exit(false);
    }
}

// A kill of a kind the bestiary lists counts in the slot once for each player told of it, under
// the key of its type and variant; a kind it does not list counts nowhere.
TEST_F(GameRunScoreTest, AKillOfAListedKindCountsInTheSlotsBestiary)
{
    struct Case
    {
        const char* Name;
        int32_t Type;
        uint32_t Kills;
    };
    const Case cases[] = {{"a listed kind", 43, 1}, {"an unlisted kind", 10, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Run().StartNewRun(0, 0, 0, ScoredRunSeeds(42)));
        Room* room = Run().GetRoom();
        ASSERT_NE(room, nullptr);
        Entity* npc = Run().Spawn(c.Type, 0, room->GetCenterPos(), ZIRK::Math::Vector2(), nullptr, 0, 1);
        ASSERT_NE(npc, nullptr);
        // The type sits from bit 20 up and the variant from bit 8 up, so type 43 with variant 0
        // has the key 43 x 1048576 = 45088768.
        const uint32_t key = static_cast<uint32_t>(c.Type) << 20;
        PersistentGameData& data = m_manager->GetPersistentGameData();
        // The slot belongs to the Manager and outlives the single run, so the test compares the
        // growth of the count and not its total.
        const uint32_t before = data.GetBestiaryKills(key);
        Records().TellPlayersOfEnemyDeath(*npc);
        // Requests the run has gathered are carried out before the slot is read, so a kill waiting
        // among them is counted.
        Run().CarryOutRunRequests();
        EXPECT_EQ(data.GetBestiaryKills(key) - before, c.Kills);
        EXPECT_EQ(data.GetBestiaryKills((10u << 20) | (1u << 8)), 0u) << "another variant's key stays untouched";
        Run().Exit(false);
    }
}

// The kill achievements of the bestiary: twenty kills of the stage stand-in or of the
// teleporting bomber, and ten of the two winged guardians together.
TEST_F(GameRunScoreTest, TheBestiaryUnlocksItsKillAchievementsAtTheirCounts)
{
    struct Kill
    {
        int32_t Type;
        int32_t Times;
    };
    struct Case
    {
        const char* Name;
        std::vector<Kill> Kills;
        int32_t Achievement;
        bool Unlocked;
    };
    const Case cases[] = {
        {"19 stand-ins", {{306, 19}}, 349, false},
        {"20 stand-ins", {{306, 20}}, 349, true},
        {"19 bombers", {{404, 19}}, 356, false},
        {"20 bombers", {{404, 20}}, 356, true},
        {"9 guardians of both kinds", {{271, 5}, {272, 4}}, 373, false},
        {"10 guardians of both kinds", {{271, 6}, {272, 4}}, 373, true},
        {"10 guardians of one kind", {{272, 10}}, 373, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The Manager's slot lasts through all rows. Without a reset the row with 20 kills would
        // start from the 19 before it and unlock at 39, which would say nothing about the limit.
        m_manager->GetPersistentGameData().Reset(false);
        ASSERT_TRUE(Run().StartNewRun(0, 0, 0, ScoredRunSeeds(42)));
        Room* room = Run().GetRoom();
        ASSERT_NE(room, nullptr);
        for (const Kill& kill : c.Kills)
        {
            Entity* npc = Run().Spawn(kill.Type, 0, room->GetCenterPos(), ZIRK::Math::Vector2(), nullptr, 0, 1);
            ASSERT_NE(npc, nullptr) << "the bundled records list type " << kill.Type;
            // One spawned enemy is reported dead as often as the row asks, which spares spawning
            // and killing it twenty times.
            for (int32_t i = 0; i < kill.Times; ++i)
                Records().TellPlayersOfEnemyDeath(*npc);
        }
        Run().CarryOutRunRequests();
        EXPECT_EQ(m_manager->GetPersistentGameData().IsAchievementUnlocked(c.Achievement), c.Unlocked);
        Run().Exit(false);
    }
}

// An enemy placed by the layout and killed on the room's first visit adds ceil(5 x health^0.2)
// to the score's exploration part, once for every player told of the death.
TEST_F(GameRunScoreTest, APlacedEnemyKilledOnTheFirstVisitScoresByItsHealth)
{
    struct Case
    {
        const char* Name;
        float MaxHitPoints;
        int32_t GridIndex;
        bool FirstVisit;
        int32_t Points;
    };
    // Worked through: 10^0.2 is about 1.585, times 5 is 7.92, rounded up 8; 100^0.2 is about
    // 2.512, giving 12.56 and so 13. Grid index 0 still counts as placed, while -1 marks an enemy
    // that was spawned.
    const Case cases[] = {
        {"health 10", 10.0f, 20, true, 8},       {"health 100", 100.0f, 20, true, 13},
        {"health 1", 1.0f, 0, true, 5},          {"no health", 0.0f, 20, true, 0},
        {"spawned, not placed", 10.0f, -1, true, 0}, {"a room seen before", 10.0f, 20, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Run().StartNewRun(0, 0, 0, ScoredRunSeeds(42)));
        ClearScore();
        Run().SetRunTime(0);
        Room* room = Run().GetRoom();
        ASSERT_NE(room, nullptr);
        room->SetFirstVisit(c.FirstVisit);
        Entity* npc = Run().Spawn(10, 0, room->GetCenterPos(), ZIRK::Math::Vector2(), nullptr, 0, 1);
        ASSERT_NE(npc, nullptr);
        // Set after the spawn, so the row's health replaces whatever the entity's record gave it.
        npc->MaxHitPoints = c.MaxHitPoints;
        npc->SpawnGridIndex = c.GridIndex;
        Records().TellPlayersOfEnemyDeath(*npc);
        EXPECT_EQ(Run().GetScoreSheet().BonusPoints, c.Points);
        // The 500 is the first floor's share, so health 10 gives 500 + 8 = 508. Cleared player
        // values and a run time of 0 keep the penalties out.
        EXPECT_EQ(Run().GetFinalScore(), 500 + c.Points) << "the points count towards the exploration bonus";
        Run().Exit(false);
    }
}

} // namespace
