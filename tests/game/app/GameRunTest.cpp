/*
 * Checks how a run begins, is saved, comes back and ends. A run can start as new, daily,
 * continued, rerun, from the command line or as a victory lap, and the Game records the steps each
 * start takes, which the tests compare along with the resulting state. A GameState record carries
 * a run from SaveToGameState to LoadFromGameState, ContinueRun or ContinueRerun. The fixture's
 * Game and Manager are reached through g_Game and g_Manager, and tests that start several runs
 * call Exit between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "app/Game.h"
#include "app/GameRunHost.h"
#include "app/Manager.h"
#include "player/Entity_Player.h"

namespace {

using Step = Game::RunStep;

// A loaded Game and a Manager whose save slot takes the read-only switch.
class GameRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Manager = &m_manager;
        g_Game = &m_game;
        m_game.Load();
    }
    void TearDown() override
    {
        // Players are removed while both globals are still set, since leaving the run may look
        // them up.
        m_game.GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        g_Manager = nullptr;
    }
    // Static, so the start functions in the case tables can call it without capturing the fixture.
    static Seeds SeedsFrom(uint32_t start)
    {
        Seeds seeds;
        seeds.InitFromStartSeed(start);
        return seeds;
    }
    // The smallest seeds record a continued run can be built from: the start seed, and a generator
    // set from that same number. The other fields keep their defaults.
    static GameState::SeedsRecord SeedsRecordFrom(uint32_t start)
    {
        GameState::SeedsRecord record;
        record.StartSeed = start;
        record.Generator.SetSeed(start, 35);
        return record;
    }
    bool ReadOnly() { return m_manager.GetPersistentGameData().ReadOnly; }
    // What was logged since the mark, a length of the log.
    std::string LogSince(size_t mark) const { return m_log.Text().substr(mark); }

    // Declared first and so destroyed last, which keeps the log capturing while the Game and the
    // Manager are taken down.
    CapturedLog m_log;
    Manager m_manager;
    Game m_game;
};

// The whole list of steps is compared, so a step that is missing, added or moved fails the row.
// The differences between the rows follow the kind of run. A continued run, for example, restores
// its fields and extras but has no SaveRun and does not empty the encountered bosses it has just
// got back. A victory lap has no Players step, because it goes on with the players already there.
TEST_F(GameRunTest, EachStartRunsItsRowsInOrder)
{
    struct Case
    {
        const char* Name;
        std::function<void(Game&)> Start;
        std::vector<Step> Steps;
    };
    GameState saved;
    // 44 is the highest count a record may give; a later test shows 45 being refused.
    saved.StateFlagCount = 44;
    saved.RunSeeds = SeedsRecordFrom(555);
    DailyChallenge daily;
    daily.SetDate(20261213);
    const Case cases[] = {
        {"new", [](Game& g) { g.StartNewRun(0, 0, 0, SeedsFrom(1)); },
         {Step::Difficulty, Step::Challenge, Step::VictoryLap, Step::AchievementBlock, Step::HudResources, Step::Seeds,
          Step::FortunesSeed, Step::ReadOnly, Step::StartSeedLog, Step::ItemPools, Step::Players, Step::Floor,
          Step::FirstPlayer, Step::SaveRun, Step::PlayersToldOfRoom, Step::Fadein, Step::FirstPlayerControls,
          Step::PauseScreenReset, Step::EncounteredBossesEmptied, Step::RoomUpdate, Step::GameStartCallbacks}},
        {"daily", [&](Game& g) { g.StartDailyRun(daily); },
         {Step::Difficulty, Step::Challenge, Step::AchievementBlock, Step::HudResources, Step::Seeds,
          Step::FortunesSeed, Step::ReadOnly, Step::StartSeedLog, Step::ItemPools, Step::Players, Step::Floor,
          Step::FirstPlayer, Step::PlayersToldOfRoom, Step::Fadein, Step::FirstPlayerControls,
          Step::PauseScreenReset, Step::GameStartCallbacks}},
        {"continue", [&](Game& g) { g.ContinueRun(saved); },
         {Step::Difficulty, Step::Challenge, Step::VictoryLap, Step::AchievementBlock, Step::RunFields,
          Step::HudResources, Step::Seeds, Step::FortunesSeed, Step::ReadOnly, Step::StartSeedLog, Step::ItemPools,
          Step::Players, Step::Floor, Step::FirstPlayer, Step::PlayersToldOfRoom, Step::RestoredExtras, Step::Fadein,
          Step::FirstPlayerControls, Step::RoomUpdate, Step::GameStartCallbacks}},
        {"rerun", [&](Game& g) { g.ContinueRerun(saved); },
         {Step::Difficulty, Step::Challenge, Step::AchievementBlock, Step::RunFields, Step::HudResources, Step::Seeds,
          Step::FortunesSeed, Step::ReadOnly, Step::StartSeedLog, Step::ItemPools, Step::Players, Step::Floor,
          Step::FirstPlayer, Step::SaveRun, Step::PlayersToldOfRoom, Step::Fadein, Step::FirstPlayerControls,
          Step::PauseScreenReset, Step::EncounteredBossesEmptied, Step::RoomUpdate, Step::GameStartCallbacks}},
        {"command line", [](Game& g) { g.StartDebugRun(1, 0, ""); },
         {Step::Difficulty, Step::Challenge, Step::AchievementBlock, Step::RunFields, Step::HudResources, Step::Seeds,
          Step::ReadOnly, Step::ItemPools, Step::Players, Step::Floor, Step::FirstPlayer, Step::PlayersToldOfRoom,
          Step::GameStartCallbacks}},
        {"victory lap", [](Game& g) { g.NextVictoryLap(); },
         {Step::Difficulty, Step::VictoryLap, Step::FirstPlayer, Step::Seeds, Step::FortunesSeed, Step::ReadOnly,
          Step::StartSeedLog, Step::ItemPools, Step::Floor, Step::SaveRun, Step::PlayersToldOfRoom, Step::Fadein,
          Step::FirstPlayerControls}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Start(m_game);
        // Read before Exit, while the list still belongs to the start just made.
        EXPECT_EQ(m_game.GetRunStartSteps(), c.Steps);
        m_game.Exit(false);
    }
}

// A rerun counts as continued, like a run that is picked up where it was left; only the new run
// tells the callback false.
TEST_F(GameRunTest, TheStartCallbackIsToldWhetherTheRunGoesOn)
{
    GameState saved;
    saved.StateFlagCount = 44;
    saved.RunSeeds = SeedsRecordFrom(555);
    const struct
    {
        const char* Name;
        std::function<void(Game&)> Start;
        const char* Continued;
    } cases[] = {
        {"new", [](Game& g) { g.StartNewRun(0, 0, 0, SeedsFrom(1)); }, "false"},
        {"continue", [&](Game& g) { g.ContinueRun(saved); }, "true"},
        {"rerun", [&](Game& g) { g.ContinueRerun(saved); }, "true"},
    };
    // The callback is registered before the first run starts, so that no row is missed. A script
    // that succeeds and returns nothing gives an empty string, which is what the ASSERTs compare
    // with.
    ScriptEngine engine;
    ASSERT_EQ(engine.Run("local m = {} Vemor.RegisterMod(m, 'start', 1)\n"
                         "Vemor.AddCallback(m, 15, function(_, continued) Continued = continued end, -1)"),
              "");
    for (const auto& c : cases)
    {
        // Emptied before each start, so a callback that is not called reads as nil and does not
        // pass with the answer of the row before.
        ASSERT_EQ(engine.Run("Continued = nil"), "");
        c.Start(m_game);
        EXPECT_EQ(engine.Run("return tostring(Continued)"), c.Continued) << c.Name;
        m_game.Exit(false);
    }
}

TEST_F(GameRunTest, ANewRunLogsItsStartSeedAndBuildsFromItsArguments)
{
    // In decimal 0x12345678 is 305419896, the number the log line must show in brackets after the
    // seed's text form.
    Seeds seeds = SeedsFrom(0x12345678);
    seeds.AddSeedEffect(16);
    // The arguments are the player type, the challenge, the difficulty and the seeds.
    m_game.StartNewRun(0, 7, 1, seeds);
    EXPECT_TRUE(m_log.Contains("[INFO] - RNG Start Seed: " + seeds.GetStartSeedString() + " (305419896)\n"))
        << m_log.Text();
    EXPECT_EQ(m_game.Difficulty, 1);
    EXPECT_EQ(m_game.Challenge, 7);
    EXPECT_EQ(m_game.GetVictoryLap(), 0);
    // A challenge plays without special seeds.
    EXPECT_FALSE(m_game.HasSeedEffect(16));
    EXPECT_EQ(m_game.GetLevel().GetStage(), 1);
    EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 1.0f);
    ASSERT_GT(m_game.GetNumPlayers(), 0);
    // The fade-in that starts the run takes the first player's controls, as the level of 1 above
    // shows it has just begun.
    EXPECT_FALSE(m_game.GetPlayer(0)->ControlsEnabled);
}

// A challenge makes a new run read-only, yet a continued challenge run is not. A victory lap in
// the record does make a continued run read-only, and daily and command line runs are so in any
// case shown here.
TEST_F(GameRunTest, TheReadOnlySwitchFollowsTheKindOfRun)
{
    struct Case
    {
        const char* Name;
        std::function<void(Game&)> Start;
        bool ReadOnly;
    };
    GameState challengeRun;
    challengeRun.StateFlagCount = 44;
    challengeRun.Challenge = 5;
    challengeRun.RunSeeds = SeedsRecordFrom(99);
    // Copied from the challenge record with the challenge taken out again, which leaves the lap as
    // the reason for the switch.
    GameState afterLap = challengeRun;
    afterLap.Challenge = 0;
    afterLap.VictoryLap = 1;
    DailyChallenge daily;
    daily.SetDate(20261213);
    const Case cases[] = {
        {"new run with a challenge", [](Game& g) { g.StartNewRun(0, 5, 0, SeedsFrom(1)); }, true},
        {"new run without one", [](Game& g) { g.StartNewRun(0, 0, 0, SeedsFrom(1)); }, false},
        {"continued challenge run", [&](Game& g) { g.ContinueRun(challengeRun); }, false},
        {"continued run after a lap", [&](Game& g) { g.ContinueRun(afterLap); }, true},
        {"rerun", [&](Game& g) { g.ContinueRerun(afterLap); }, true},
        {"daily run", [&](Game& g) { g.StartDailyRun(daily); }, true},
        {"command line", [](Game& g) { g.StartDebugRun(1, 0, ""); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Marks the end of the log before the start, so a message left by an earlier row cannot
        // satisfy the check.
        const size_t mark = m_log.Text().size();
        c.Start(m_game);
        EXPECT_EQ(ReadOnly(), c.ReadOnly);
        EXPECT_NE(LogSince(mark).find(std::string("Setting PersistentGameData ReadOnly to ") +
                                      (c.ReadOnly ? "True" : "False") + "\n"),
                  std::string::npos);
        m_game.Exit(false);
        // Leaving a run turns the switch off again, whatever the run had set.
        EXPECT_FALSE(ReadOnly());
    }
}

TEST_F(GameRunTest, VictoryLapsFromOneStartSeedGiveTheSameSeeds)
{
    // The first index is the attempt and the second the lap, so the same lap can be compared
    // between two attempts from the same start seed.
    uint32_t laps[2][2] = {};
    for (auto& run : laps)
    {
        m_game.StartNewRun(0, 0, 0, SeedsFrom(777));
        // Put back to 0 before each lap to show which lap changes it: the first sets it to 1, the
        // second leaves the 0 alone.
        m_game.Difficulty = 0;
        m_game.NextVictoryLap();
        run[0] = m_game.GetSeeds().StartSeed;
        EXPECT_EQ(m_game.Difficulty, 1);
        m_game.Difficulty = 0;
        m_game.NextVictoryLap();
        run[1] = m_game.GetSeeds().StartSeed;
        EXPECT_EQ(m_game.Difficulty, 0) << "only the first lap sets it";
        EXPECT_EQ(m_game.GetVictoryLap(), 2);
        m_game.Exit(false);
    }
    EXPECT_EQ(laps[0][0], laps[1][0]);
    EXPECT_EQ(laps[0][1], laps[1][1]);
    // A lap gets a new seed: it differs from the run's own start seed, and the two laps differ
    // from each other.
    EXPECT_NE(laps[0][0], 777u);
    EXPECT_NE(laps[0][0], laps[0][1]);
    EXPECT_TRUE(m_log.Contains("[INFO] - RNG Victory Lap Start Seed: "));
}

TEST_F(GameRunTest, TheThirdVictoryLapTurnsTheFirstPlayerToOneSoulHeart)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(777));
    // This pointer can be used over all three laps because a victory lap keeps its players and
    // does not create new ones.
    Entity_Player* first = m_game.GetPlayerManager().GetPlayer(0);
    ASSERT_NE(first, nullptr);
    const int32_t type = first->PlayerType;
    m_game.NextVictoryLap();
    m_game.NextVictoryLap();
    EXPECT_EQ(first->PlayerType, type) << "the second lap keeps the player's type";
    EXPECT_LE(first->Health.MaxHearts, 6);
    m_game.NextVictoryLap();
    EXPECT_EQ(first->PlayerType, 10);
    EXPECT_EQ(first->Health.MaxHearts, 0);
    EXPECT_EQ(first->Health.SoulHearts, 1);
    m_game.Exit(false);
}

// Such a run skips the steps for the fade-in and the seed's log line, so the fade level stays at 0
// and the log holds no start seed. The stage and its type come from the first two arguments.
TEST_F(GameRunTest, ACommandLineRunIsADebugRunOnTheGivenStage)
{
    m_game.StartDebugRun(4, 3, "");
    EXPECT_TRUE(m_game.IsDebugRun());
    EXPECT_EQ(m_game.GetLevel().GetStage(), 4);
    EXPECT_EQ(m_game.GetLevel().GetStageType(), 3);
    EXPECT_EQ(m_game.Difficulty, 2);
    EXPECT_TRUE(m_game.GetSeeds().IsCustomRun());
    EXPECT_EQ(m_game.GetNumPlayers(), 1);
    EXPECT_FLOAT_EQ(m_game.GetFadeinLevel(), 0.0f);
    EXPECT_FALSE(m_log.Contains("RNG Start Seed"));
}

TEST_F(GameRunTest, ARunStateComesBackAsItWasSaved)
{
    m_game.StartNewRun(0, 3, 1, SeedsFrom(2024));
    // Added after the start, because starting a run with a challenge drops special seeds, and this
    // run has challenge 3.
    m_game.GetSeeds().AddSeedEffect(12);
    m_game.SetStateFlag(0, true);
    m_game.SetStateFlag(43, true);
    m_game.AddEncounteredBoss(20, 1);
    m_game.SetFrameCount(321);
    m_game.SetVictoryLap(2);
    m_game.BossRushParTime = 1234;
    // The records and a second game are too large for the stack together.
    auto firstRecord = std::make_unique<GameState>();
    GameState& first = *firstRecord;
    // Saving does not write this field, so a value put there beforehand must still be there
    // afterwards.
    first.playerType = 4;
    m_game.SaveToGameState(first);
    EXPECT_EQ(first.playerType, 4);
    EXPECT_EQ(first.StateFlagCount, 44);

    auto otherGame = std::make_unique<Game>();
    Game& other = *otherGame;
    // The second game takes the global's place while it loads and saves, so code that looks up
    // g_Game works on it and not on the first one. The pointer goes back before the comparisons.
    g_Game = &other;
    ASSERT_TRUE(other.LoadFromGameState(first));
    auto secondRecord = std::make_unique<GameState>();
    GameState& second = *secondRecord;
    other.SaveToGameState(second);
    g_Game = &m_game;

    // The second record was written by the other game alone, so a field that matches the first has
    // survived both loading and saving.
    EXPECT_EQ(second.RunSeeds.StartSeed, 2024u);
    EXPECT_EQ(second.RunSeeds.StageSeeds, first.RunSeeds.StageSeeds);
    EXPECT_EQ(second.RunSeeds.Generator.GetSeed(), first.RunSeeds.Generator.GetSeed());
    EXPECT_TRUE(other.HasSeedEffect(12));
    EXPECT_EQ(second.PlayerManagerSeed, first.PlayerManagerSeed);
    EXPECT_EQ(second.FortunesSeed, first.FortunesSeed);
    EXPECT_EQ(second.Challenge, 3);
    EXPECT_EQ(second.Difficulty, 1);
    EXPECT_EQ(second.StateFlags, first.StateFlags);
    EXPECT_TRUE(other.GetStateFlag(43));
    EXPECT_EQ(second.EncounteredBosses, first.EncounteredBosses);
    EXPECT_EQ(second.FrameCount, 321);
    EXPECT_EQ(second.VictoryLap, 2);
    EXPECT_EQ(second.BossRushParTime, 1234);
    EXPECT_EQ(second.NightmareValues, first.NightmareValues);
    // Two pools that were never seeded would also be equal, so the comparison below is only worth
    // something with a seed other than 0.
    EXPECT_NE(first.ItemPools.StartSeed, 0u) << "the pools were seeded from the run";
    EXPECT_EQ(second.ItemPools.StartSeed, first.ItemPools.StartSeed);
    EXPECT_EQ(second.ItemPools.PoolRngSeed, first.ItemPools.PoolRngSeed);
    EXPECT_EQ(second.ItemPools.TrinketRngSeed, first.ItemPools.TrinketRngSeed);
    EXPECT_EQ(second.ItemPools.PillEffects, first.ItemPools.PillEffects);
}

// The floor of a new attempt prepares its own slots afresh; slot 4 belongs to a later floor.
TEST_F(GameRunTest, TheLayoutWeightsComeBackWithTheRecordAndWithTheRerun)
{
    // The bundled stage room files, for this test only.
    struct BundledResources
    {
        BundledResources()
        {
            ZIRK::Filesys::g_FileManager.Clear();
            ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        }
        ~BundledResources() { ZIRK::Filesys::g_FileManager.Clear(); }
    } resources;
    // Loaded a second time, because the Load in SetUp ran before the resource root was set.
    m_game.Load();
    m_game.StartNewRun(0, 0, 0, SeedsFrom(2024));
    RoomConfig& config = m_game.GetRoomConfig();
    config.PrepareStage(4);
    // Without the stage files the list is empty and front() below would have no element to return,
    // so the test is skipped first.
    SKIP_UNLESS_BUILT(!config.GetStage(4)->Rooms.empty(), "the stage room files");
    // A reference into the config's own list: it sees each later change of the weight, as long as
    // that list is not rebuilt.
    RoomLayout& layout = config.GetStage(4)->Rooms.front();
    const float lowered = layout.InitialWeight * 0.01f;
    layout.Weight = lowered;
    auto record = std::make_unique<GameState>();
    m_game.SaveToGameState(*record);

    config.ResetRoomWeights();
    // The weight has to be back at its starting value first, or the check after loading would pass
    // without the record having restored anything.
    ASSERT_EQ(layout.Weight, layout.InitialWeight);
    ASSERT_TRUE(m_game.LoadFromGameState(*record));
    // Compared exactly, without a tolerance, because the stored weight should come back as the
    // same number and not be worked out again.
    EXPECT_EQ(layout.Weight, lowered);

    m_game.Exit(false);
    config.ResetRoomWeights();
    ASSERT_EQ(layout.Weight, layout.InitialWeight);
    m_game.ContinueRerun(*record);
    EXPECT_EQ(layout.Weight, lowered);
    m_game.Exit(false);
}

// A count outside 0 to 44 refuses the record before anything is taken from it: the challenge of 9
// and the frame count of 50 must not show up in the game. A smaller count is accepted, and flags
// beyond it are not read.
TEST_F(GameRunTest, ARecordWithTooManyStateFlagsIsRefusedWhole)
{
    for (int32_t count : {45, 1000, -1})
    {
        SCOPED_TRACE(count);
        GameState state;
        state.StateFlagCount = count;
        state.Challenge = 9;
        state.FrameCount = 50;
        const size_t mark = m_log.Text().size();
        EXPECT_FALSE(m_game.LoadFromGameState(state));
        EXPECT_NE(LogSince(mark).find("[ERROR] - Run state refused: "), std::string::npos) << m_log.Text();
        EXPECT_EQ(m_game.Challenge, 0);
        EXPECT_EQ(m_game.GetFrameCount(), 0);
    }
    GameState fewer;
    // A count of 3 covers flags 0 to 2, so flag 2 comes back and flag 10 does not, though the
    // record has it set.
    fewer.StateFlagCount = 3;
    fewer.StateFlags[2] = 1;
    fewer.StateFlags[10] = 1;
    EXPECT_TRUE(m_game.LoadFromGameState(fewer));
    EXPECT_TRUE(m_game.GetStateFlag(2));
    EXPECT_FALSE(m_game.GetStateFlag(10)) << "only the flags the record counts";
    GameState none;
    none.StateFlagCount = 0;
    none.StateFlags[2] = 1;
    EXPECT_TRUE(m_game.LoadFromGameState(none)) << "no flags at all is a record still";
    EXPECT_FALSE(m_game.GetStateFlag(2));
}

TEST_F(GameRunTest, SpecialSeedsForceAndBlockCurses)
{
    struct Case
    {
        std::vector<int32_t> Effects;
        int32_t Stage;
        int32_t Difficulty;
        uint32_t Forced;
        uint32_t Blocked;
    };
    // Each curse is one bit. The six effects of the second row give 1 + 4 + 8 + 16 + 32 + 64 =
    // 125, and the missing 2 belongs to effect 57, which works on floor 3 but not on 4 or 9, nor
    // in wave mode (difficulty 2 or 3). The six blocking effects give 127 - 16 = 111, and effect
    // 70 alone blocks all seven bits. The last row shows that a curse can be forced and blocked at
    // once: each mask is reported without regard to the other.
    const Case cases[] = {
        {{}, 1, 0, 0, 0},
        {{56, 58, 59, 60, 61, 62}, 1, 0, 125, 0},
        {{57}, 3, 0, 2, 0},
        {{57}, 4, 0, 0, 0},
        {{57}, 9, 0, 0, 0},
        {{57}, 3, 2, 0, 0},
        {{57}, 3, 3, 0, 0},
        {{63, 64, 65, 66, 67, 68}, 1, 0, 0, 111},
        {{70}, 1, 0, 0, 127},
        {{70, 63, 56}, 1, 0, 1, 127},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.Stage << ", difficulty " << c.Difficulty << ", "
                                        << c.Effects.size() << " effects");
        // The seeds stay with the game from row to row, so the effects of the row before are
        // removed first.
        m_game.GetSeeds().ClearSeedEffects();
        for (int32_t effect : c.Effects)
            m_game.GetSeeds().AddSeedEffect(effect);
        m_game.GetLevel().SetStage(c.Stage, 0);
        m_game.Difficulty = c.Difficulty;
        EXPECT_EQ(m_game.GetCursesFromSeedEffects(), c.Forced);
        EXPECT_EQ(m_game.GetCursesBlockedBySeedEffects(), c.Blocked);
    }
}

// Checks a run left halfway through a stage transition and a fade-out: both must be gone after
// Exit, along with the bosses, flags and players, so nothing carries over into the next run.
TEST_F(GameRunTest, LeavingARunPutsItsMembersBackToRest)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(31));
    m_game.AddEncounteredBoss(1, 2);
    m_game.SetStateFlag(5, true);
    m_game.StartStageTransition(false, 0);
    m_game.Fadeout(0.1f, FadeoutTarget::Restart);
    m_game.Exit(true);
    EXPECT_EQ(m_game.GetNumEncounteredBosses(), 0);
    EXPECT_FALSE(m_game.GetStateFlag(5));
    EXPECT_FALSE(m_game.GetStageTransition().IsActive());
    EXPECT_EQ(m_game.GetFadeoutTarget(), FadeoutTarget::MenuScreen1);
    EXPECT_EQ(m_game.GetFloorNameValue(), 1);
    EXPECT_EQ(m_game.GetNumPlayers(), 0);
    EXPECT_EQ(m_game.BossRushParTime, 36000);
}

} // namespace

namespace {

// A daily run that goes on to the final optional boss (every Sunday without a special date)
// starts with both key pieces; one that ends earlier, and a run that is no daily run, without.
TEST_F(GameRunTest, ADailyRunToTheFinalOptionalBossStartsWithBothKeyPieces)
{
    struct Case
    {
        uint32_t Date;
        bool FinalBoss;
    };
    // Built before the dates are generated, so it has to look up the game's day at each call and
    // cannot keep the state it was made in.
    const GameRunHost host;
    EXPECT_FALSE(host.ChallengeStartRules().DailyKeyPieces) << "no daily run";
    for (const Case& c : {Case{20261213, true}, Case{20261214, false}})
    {
        SCOPED_TRACE(c.Date);
        // The day is generated directly in the game's own record. No run needs to start, since the
        // host's rules are read from that record.
        m_game.GetDailyChallenge().Generate(c.Date);
        // Makes sure the date still leads where the row says, so a changed calendar rule fails
        // here and not as a fault of the key pieces.
        ASSERT_EQ(m_game.GetDailyChallenge().GoesToFinalBoss(), c.FinalBoss);
        EXPECT_EQ(host.ChallengeStartRules().DailyKeyPieces, c.FinalBoss);
    }
    m_game.GetDailyChallenge().Reset();
}

} // namespace
