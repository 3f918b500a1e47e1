/*
 * Follows a run to its end and checks what is left behind: the requested scene or screen, the
 * event counters, the saved run and the rerun. Tests start a run on the shared Game, call End,
 * Exit, FinishChallenge or a save method, and read the result from the Manager that g_Manager
 * points to. A saved state is recognised by the start seed or the frame count it carries, with 0
 * meaning that none is kept. Many cases swap in a local Manager for a clean slate and must point
 * g_Manager back before it dies. The last test does without the fixture and builds a PlayWorld.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "PlayWorld.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/EventCounterIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "entity/Entity_Dummy.h"
#include "kinds/EntityFactory.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

// Gives a run a known start seed, so that a saved state can be traced back to the run it came
// from.
Seeds SeedsFrom(uint32_t start)
{
    Seeds seeds;
    seeds.InitFromStartSeed(start);
    return seeds;
}

// A loaded Game and a Manager in its game state, so that the run is saved as it starts; the
// bundled stages build its floors (a run without a floor is never saved).
class GameRunEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        g_Manager = &m_manager;
        g_Game = &m_game;
        m_game.Load();
        m_manager.EnterGameState();
    }
    void TearDown() override
    {
        // The players are removed while g_Game and g_Manager still point to living objects.
        m_game.GetPlayerManager().RemoveAllPlayers();
        g_Game = nullptr;
        g_Manager = nullptr;
        // The bundled pictures go before the memory manager does at the program's end.
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
    }
    PersistentGameData& Data() { return m_manager.GetPersistentGameData(); }
    uint32_t Counter(int32_t counter) { return Data().GetEventCounter(counter); }
    // Writes straight into the record, so the value is there at once and does not wait for the
    // game to carry out a request.
    void SetCounter(int32_t counter, uint32_t value) { Data().EditRecord().Counters[counter] = value; }

    CapturedLog m_log;
    Manager m_manager;
    Game m_game;
};

TEST_F(GameRunEndTest, EachEndingRequestsItsScene)
{
    // FloorEndings goes into counter 1 and matters for ending 3: there 1 leads to scene 4 and 11
    // to scene 14, three more each, while 0 and 12, just outside that range, both lead to scene 2.
    // A Cutscene of -1 means that none is requested, as for endings 0 and 13.
    struct Case
    {
        int32_t Ending;
        uint32_t FloorEndings;
        int Cutscene;
    };
    const Case cases[] = {
        {2, 0, 3},   {3, 1, 4},   {3, 11, 14}, {3, 12, 2},  {3, 0, 2},   {4, 0, 15},  {5, 0, 16},  {6, 0, 18},
        {7, 0, 17},  {8, 0, 19},  {9, 0, 21},  {10, 0, 20}, {11, 0, 22}, {12, 0, 23}, {13, 0, -1}, {0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ending " << c.Ending << ", floor endings " << c.FloorEndings);
        // A fresh Manager has no scene requested yet, so a scene from the case before cannot pass
        // for this one's.
        Manager manager;
        g_Manager = &manager;
        manager.GetPersistentGameData().EditRecord().Counters[1] = c.FloorEndings;
        m_game.End(c.Ending);
        EXPECT_EQ(manager.GetRequestedCutscene(), c.Cutscene);
        EXPECT_FALSE(m_game.GetDeathScreen().IsShown());
        g_Manager = &m_manager;
    }
}

TEST_F(GameRunEndTest, ADeathDeletesTheSavedRunAndCountsALoss)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(42));
    ASSERT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 42u) << "a new run is saved as it starts";
    // The counter and the dirty mark are cleared after the start of the run, so what is found
    // afterwards comes from End.
    SetCounter(22, 0);
    Data().Dirty = false;
    m_game.End(1);
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 0u);
    EXPECT_TRUE(Data().Dirty);
    EXPECT_FALSE(m_manager.IsSaveOnLeave());
    EXPECT_EQ(Counter(113), 1u);
    EXPECT_TRUE(m_game.GetDeathScreen().IsShown());
    EXPECT_EQ(m_manager.GetRequestedCutscene(), -1);
}

TEST_F(GameRunEndTest, AWinKeepsTheSavedRunAndCountsAWin)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(43));
    // Four losses in a row before the win, which must bring counter 113 back to 0 and raise
    // counter 22 to 1.
    SetCounter(113, 4);
    m_game.End(2);
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 43u);
    EXPECT_EQ(Counter(22), 1u);
    EXPECT_EQ(Counter(113), 0u);
    EXPECT_FALSE(m_game.GetDeathScreen().IsShown());
}

TEST_F(GameRunEndTest, AWonRunKeepsItsRerunOutsideChallenges)
{
    struct Case
    {
        int32_t Challenge;
        bool Kept;
    };
    const Case cases[] = {{0, true}, {4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "challenge " << c.Challenge);
        Manager manager;
        g_Manager = &manager;
        manager.EnterGameState();
        // A command-line run keeps a rerun, has every achievement open and is not saved as
        // it starts.
        m_game.StartDebugRun(1, 0, "");
        // Changed only after the run has started, so both cases start alike and End alone sees the
        // difference.
        m_game.Challenge = c.Challenge;
        // 77 is the mark of this run: a kept state carries it, and where nothing was kept the
        // count is 0.
        m_game.SetFrameCount(77);
        m_game.End(2);
        EXPECT_EQ(manager.GetGameState().FrameCount, c.Kept ? 77 : 0);
        // The run is left while g_Manager still points to this case's Manager, which is destroyed
        // at the end of the loop body.
        m_game.Exit(false);
        g_Manager = &m_manager;
    }
}

TEST_F(GameRunEndTest, ADailyRunCountsItsStreakAndOpensTheLeaderboard)
{
    // The last three fields are expected values, starting from a streak of 5, 2 wins and a 1 in
    // counter 191. A loss turns them into 0, 2 and 0, a win into 6, 3 and 0, and practice leaves
    // 5, 2 and 1 whatever the ending.
    struct Case
    {
        bool Practice;
        int32_t Ending;
        uint32_t Streak;
        uint32_t Wins;
        uint32_t PlayedToday;
    };
    const Case cases[] = {{false, 1, 0, 2, 0}, {false, 2, 6, 3, 0}, {true, 1, 5, 2, 1}, {true, 2, 5, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "practice " << c.Practice << ", ending " << c.Ending);
        DailyChallenge daily;
        daily.SetDate(20261213);
        daily.SetPractice(c.Practice);
        // The ordinary start comes first and saves a run with seed 44. Turning it into a daily run
        // afterwards leaves a saved run in place that End could wrongly delete.
        m_game.StartNewRun(0, 0, 0, SeedsFrom(44));
        m_game.StartDailyRun(daily);
        // Set again in each pass, since the case before has changed them.
        SetCounter(191, 1);
        SetCounter(192, 5);
        SetCounter(193, 2);
        SetCounter(113, 0);
        m_game.End(c.Ending);
        EXPECT_EQ(Counter(192), c.Streak);
        EXPECT_EQ(Counter(193), c.Wins);
        EXPECT_EQ(Counter(191), c.PlayedToday);
        EXPECT_EQ(Counter(113), 0u) << "a daily run is no loss of the streaks";
        EXPECT_TRUE(Data().ReadOnly);
        EXPECT_TRUE(m_game.GetLeaderboard().IsActive());
        EXPECT_EQ(m_game.GetScoreSheet().Ending, c.Ending);
        EXPECT_FALSE(m_game.GetDeathScreen().IsShown());
        EXPECT_EQ(m_manager.GetRequestedCutscene(), -1);
        EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 44u) << "a daily run keeps the saved run";
        m_game.Exit(false);
    }
}

TEST_F(GameRunEndTest, AFinishedChallengeIsRecordedAndFadesToTheMenu)
{
    // The second argument is the challenge, here 5. Its run makes the save data read-only from the
    // start, and finishing it must be recorded all the same, with the data still read-only
    // afterwards.
    m_game.StartNewRun(0, 5, 0, SeedsFrom(45));
    ASSERT_TRUE(Data().ReadOnly);
    m_game.FinishChallenge();
    EXPECT_EQ(Data().GetRecord().Challenges[5], 1);
    EXPECT_TRUE(Data().ReadOnly);
    EXPECT_NE(m_manager.GetAchievementPopup().suppressed, 0);
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 0u);
    // 0.04 is the level right after the fade-out starts, so finding it again after a second finish
    // shows that the fade was neither restarted nor pushed on.
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.04f);
    EXPECT_EQ(m_game.GetFadeoutTarget(), FadeoutTarget::MenuScreen1);
    // Once the fade-out runs, finishing again changes nothing.
    m_game.FinishChallenge();
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.04f);
    m_game.Exit(false);

    // Without a challenge the fade-out starts just the same, but entry 0 of the challenge record
    // must stay untouched.
    m_game.StartNewRun(0, 0, 0, SeedsFrom(46));
    m_game.FinishChallenge();
    EXPECT_EQ(Data().GetRecord().Challenges[0], 0) << "a plain run completes no challenge";
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.04f);
}

// What the rules below ask of the run lands when the game carries it out, in the order asked.
TEST_F(GameRunEndTest, TheRunsRequestsLandWhenTheGameCarriesThemOut)
{
    m_game.StartNewRun(0, 5, 0, SeedsFrom(47));
    // The capture has to come first, because the pocket slots edited here belong to the captured
    // state.
    m_game.CaptureRerunState();
    // A reference into the rerun state, so the checks below see changes without fetching it again.
    auto& pockets = m_game.GetRerunState().Player.Pockets;
    // The first number of a slot tells a pill, 0, from a card, 1, and the second is its id. With 7
    // in both slots, a request that compared ids alone would clear the pill as well.
    pockets = {PlayerRecord::PocketSlot{0, 7}, PlayerRecord::PocketSlot{1, 7}};
    RunState().ForgetRerunPocketCard(7);
    RunState().FinishChallenge();
    RunState().FinishChallenge();
    EXPECT_EQ(Data().GetRecord().Challenges[5], 0) << "nothing lands before the game carries it out";
    EXPECT_EQ(pockets[1].Id, 7);
    m_game.CarryOutRunRequests();
    EXPECT_EQ(pockets[0], (PlayerRecord::PocketSlot{0, 7})) << "a pill of the same number stays";
    EXPECT_EQ(pockets[1].Id, 0);
    EXPECT_EQ(Data().GetRecord().Challenges[5], 1);
    EXPECT_FLOAT_EQ(m_game.GetFadeoutLevel(), 0.04f) << "the second finish finds the fade-out running";

    // Two cards this time, with the first one forgotten: card 4 has to move up into the front slot
    // and leave an empty one behind it.
    pockets = {PlayerRecord::PocketSlot{1, 3}, PlayerRecord::PocketSlot{1, 4}};
    RunState().ForgetRerunPocketCard(3);
    m_game.Update();
    EXPECT_EQ(pockets[0], (PlayerRecord::PocketSlot{1, 4})) << "a step carries out what was asked before it";
    EXPECT_EQ(pockets[1].Id, 0);
    m_game.Exit(false);
}

// The save slot takes a counted event when the game carries the request out; the records read it
// back at once.
TEST_F(GameRunEndTest, TheSaveSlotTakesTheRunsCountsWhenCarriedOut)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(48));
    ASSERT_FALSE(Data().ReadOnly);
    // The slot holds 4 and a request for 3 more is waiting, so Records already answers 4 + 3 = 7
    // while the slot still says 4. Once carried out both say 7; if the request stayed pending
    // Records would count it twice and answer 10.
    SetCounter(EventDailyWins, 4);
    Records().IncreaseEventCounter(EventDailyWins, 3);
    EXPECT_EQ(Counter(EventDailyWins), 4u);
    EXPECT_EQ(Records().EventCounter(EventDailyWins), 7);
    m_game.CarryOutRunRequests();
    EXPECT_EQ(Counter(EventDailyWins), 7u);
    EXPECT_EQ(Records().EventCounter(EventDailyWins), 7);
    m_game.Exit(false);
}

TEST_F(GameRunEndTest, LeavingWithoutSavingDeletesTheSavedRunExceptInADailyRun)
{
    m_game.StartNewRun(0, 0, 0, SeedsFrom(47));
    m_game.Exit(false);
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 0u);

    // This run is saved under seed 48 before it becomes a daily one, so there is something that
    // Exit could delete.
    m_game.StartNewRun(0, 0, 0, SeedsFrom(48));
    DailyChallenge daily;
    daily.SetDate(20261213);
    m_game.StartDailyRun(daily);
    m_game.Exit(false);
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 48u);
}

TEST_F(GameRunEndTest, TheSavedRunIsKeptOnlyInTheGameStateOutsideDailyRunsAndDeath)
{
    // A command-line run is not saved as it starts, so the saved frame count is still 0 and the 12
    // can only come from the call to SaveGameState.
    m_game.StartDebugRun(1, 0, "");
    m_game.SetFrameCount(12);
    {
        Manager manager;
        g_Manager = &manager;
        // Remembers how long the log is, so that the search finds only a warning written by the
        // call that follows.
        const size_t mark = m_log.Text().size();
        manager.SaveGameState();
        EXPECT_NE(m_log.Text().find("[WARN] - Cannot save game state while not in game.\n", mark), std::string::npos);
        EXPECT_EQ(manager.GetGameState().FrameCount, 0);
        g_Manager = &m_manager;
    }
    m_manager.SaveGameState();
    EXPECT_EQ(m_manager.GetGameState().FrameCount, 12);

    // A new count, so that a save slipping through after the death would show as 13 instead of 12.
    m_game.SetFrameCount(13);
    m_game.GetPlayer(0)->Die();
    m_manager.SaveGameState();
    EXPECT_EQ(m_manager.GetGameState().FrameCount, 12) << "a dead player's run is not saved";
    m_game.Exit(false);

    m_game.StartNewRun(0, 0, 0, SeedsFrom(61));
    ASSERT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 61u);
    DailyChallenge daily;
    daily.SetDate(20261213);
    m_game.StartDailyRun(daily);
    // Both calls are made on a daily run with run 61 already saved; neither may touch it.
    m_manager.SaveGameState();
    m_manager.DeleteGameState();
    EXPECT_EQ(m_manager.GetGameState().RunSeeds.StartSeed, 61u) << "a daily run neither saves nor deletes";
}

TEST_F(GameRunEndTest, ADeadPlayerKeepsARerunOnlyWithAnotherLife)
{
    // Another life comes either from player type 8 or from holding item 161. The first case has
    // neither, and its frame count stays 0.
    struct Case
    {
        const char* Name;
        int32_t PlayerType;
        int32_t Collectible;
        bool Kept;
    };
    const Case cases[] = {{"no other life", 0, 0, false},
                          {"the character with one", 8, 0, true},
                          {"an item that gives one", 0, 161, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Manager manager;
        g_Manager = &manager;
        manager.EnterGameState();
        m_game.StartDebugRun(1, 0, "");
        Entity_Player& player = *m_game.GetPlayer(0);
        player.PlayerType = c.PlayerType;
        // Written in every case, also as 0, so that the outcome depends only on what the case asks
        // for.
        player.Inventory.CollectibleNum[161] = c.Collectible == 161 ? 1 : 0;
        player.Die();
        m_game.SetFrameCount(55);
        manager.SaveRerunState();
        EXPECT_EQ(manager.GetGameState().FrameCount, c.Kept ? 55 : 0);
        m_game.Exit(false);
        g_Manager = &m_manager;
    }
}

TEST_F(GameRunEndTest, TheRerunIsKeptInTheSlotAndTakenWhereARerunRunFindsNoSavedRun)
{
    TempDir save;
    std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%s", save.Path().c_str());
    // The path is global, so it is emptied by a destructor, which also runs when a failed ASSERT
    // leaves the test early. Being declared after the temporary folder, it runs before the
    // folder's own destructor.
    struct SaveFolderReset
    {
        ~SaveFolderReset() { SaveDataPath[0] = '\0'; }
    } resetAfter;
    Manager writer;
    g_Manager = &writer;
    // Slot 1, the number that also appears in the names of the files checked below.
    writer.LoadPersistentGameData(1);
    writer.GetPersistentGameData().Save(false);
    writer.EnterGameState();
    m_game.StartDebugRun(1, 0, "");
    writer.SaveRerunState();
    ASSERT_NE(writer.GetGameState().RunSeeds.StartSeed, 0u);
    // Only the rerun file exists in the folder, so a run that a reader finds later can come from
    // nowhere else.
    ASSERT_TRUE(std::filesystem::exists(save.Path() + "rerunstate1.dat"));
    EXPECT_FALSE(std::filesystem::exists(save.Path() + "gamestate1.dat")) << "a command-line run saves no run";

    struct Case
    {
        const char* Name;
        bool InGame;
    };
    const Case cases[] = {{"outside a run", false}, {"in a command-line run", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A new Manager knows nothing of the writer, so what it reports was read from the slot's
        // files.
        Manager reader;
        g_Manager = &reader;
        // The state is entered before loading, because the load takes up the rerun only in the
        // game state.
        if (c.InGame)
            reader.EnterGameState();
        EXPECT_TRUE(reader.LoadPersistentGameData(1));
        EXPECT_EQ(reader.HasSavedRun(), c.InGame);
        EXPECT_EQ(reader.GetGameState().IsRerun, c.InGame ? 1 : 0);
        // The command-line run picks its own seed, so the expected value is taken from the writer
        // and not written down here.
        EXPECT_EQ(reader.GetGameState().RunSeeds.StartSeed, c.InGame ? writer.GetGameState().RunSeeds.StartSeed : 0u);
        g_Manager = &writer;
    }
    m_game.Exit(false);
    g_Manager = &m_manager;
}

TEST_F(GameRunEndTest, ARewindBringsBackTheRunAndTheCountersAndDropsTheFriends)
{
    Entity_Player player;
    m_game.GetPlayerManager().AddPlayer(&player);
    m_game.SetFrameCount(40);
    m_game.RestoreRerunState(nullptr);
    EXPECT_EQ(m_game.GetFrameCount(), 40) << "nothing to rewind to before a capture";

    // The capture holds counter 50 at 3 and frame 40. Both are moved on afterwards, to 7 and 90,
    // so the rewind has something to bring back.
    SetCounter(50, 3);
    m_game.CaptureRerunState();
    m_game.SetFrameCount(90);
    SetCounter(50, 7);
    auto& dummies = m_game.GetEntityFactory()->GetDummies();
    Entity_Dummy& familiar = dummies.At(0);
    Entity_Dummy& friendly = dummies.At(1);
    Entity_Dummy& enemy = dummies.At(2);
    // The first number is the entity type. The second and the third dummy share type 20 and differ
    // only in the Friendly flag, so it must be the flag that removes one and spares the other.
    familiar.Init(3, 0, 0, 1);
    friendly.Init(20, 0, 0, 2);
    friendly.AddEntityFlags(EntityFlag::Friendly);
    enemy.Init(20, 0, 0, 3);
    for (Entity* entity : {static_cast<Entity*>(&familiar), static_cast<Entity*>(&friendly),
                           static_cast<Entity*>(&enemy)})
        ASSERT_TRUE(m_game.GetRoom()->GetEntities()->Add(entity));

    m_game.RestoreRerunState(&player);
    EXPECT_EQ(m_game.GetFrameCount(), 40);
    EXPECT_EQ(Counter(50), 3u);
    EXPECT_EQ(m_game.GetRerunState().RewindCount, 1);
    EXPECT_FALSE(familiar.Exists());
    EXPECT_FALSE(friendly.Exists());
    EXPECT_TRUE(enemy.Exists());
    EXPECT_FALSE(m_game.IsRestoringRerun());
    // The same capture can be used again, and the count of rewinds goes on to 2 instead of being
    // rewound with the rest.
    m_game.RestoreRerunState(&player);
    EXPECT_EQ(m_game.GetRerunState().RewindCount, 2);
}

TEST(GameRewindChargeTest, TheRewindingItemKeepsItsChargeUpToItsMaximum)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/items.xml"), "the built item catalogue");
    PlayWorld world;
    world.GetManager().LoadContent();
    Game& game = world.GetGame();
    game.CaptureRerunState();
    // Charge and Battery are set before the rewind, NewCharge and NewBattery are expected after
    // it. In the first slot one charge is filled from the sum: 2 + 3 = 5 becomes 3 and 2, and 1 +
    // 1 = 2 becomes 2 and 0.
    struct Case
    {
        int32_t Slot;
        int32_t Charge;
        int32_t Battery;
        int32_t NewCharge;
        int32_t NewBattery;
    };
    // The item holds three charges.
    const Case cases[] = {{0, 2, 3, 3, 2}, {0, 1, 1, 2, 0}, {1, 2, 3, 3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << c.Slot << ", charge " << c.Charge << "+" << c.Battery);
        Entity_Player& player = world.Player;
        // Exactly one of the two slots holds item 422, so each case shows what the rewind does for
        // that slot.
        player.Actives.ActiveItems[0] = c.Slot == 0 ? 422 : 0;
        player.Actives.SecondaryActiveItem.Item = c.Slot == 1 ? 422 : 0;
        player.Actives.SecondaryActiveItem.Charge = 0;
        player.Actives.ActiveCharge = c.Charge;
        player.Actives.BatteryCharge = c.Battery;
        game.RestoreRerunState(&player);
        if (c.Slot == 0)
        {
            EXPECT_EQ(player.Actives.ActiveCharge, c.NewCharge);
            EXPECT_EQ(player.Actives.BatteryCharge, c.NewBattery);
        }
        else
        {
            EXPECT_EQ(player.Actives.SecondaryActiveItem.Charge, c.NewCharge);
            EXPECT_EQ(player.Actives.BatteryCharge, c.NewBattery) << "the first slot's battery is not the item's";
        }
    }
    // Item 7 has the same total of 5, which for item 422 would be split into 3 and 2; here 1 and 4
    // must stay as they are.
    world.Player.Actives.ActiveItems[0] = 7;
    world.Player.Actives.ActiveCharge = 1;
    world.Player.Actives.BatteryCharge = 4;
    game.RestoreRerunState(&world.Player);
    EXPECT_EQ(world.Player.Actives.ActiveCharge, 1) << "another item is left as it is";
    EXPECT_EQ(world.Player.Actives.BatteryCharge, 4);
}

} // namespace
