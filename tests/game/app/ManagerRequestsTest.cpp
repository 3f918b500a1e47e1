/*
 * Checks what the Manager records and queues when a run is won, lost, restarted or asked for as a
 * daily, along with some rules of the game it holds. Most results are read from the event counters
 * and achievements of save slot 1, which SetUp loads with remote storage off and the date fixed.
 * The tests that win or lose runs first add the fixture's player to g_Game, because the win is
 * credited to that player's type.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ManagerTestSupport.h"
#include "Platform/RemoteStorage.h"
#include "player/Entity_Player.h"
#include "save/PersistentGameData.h"

namespace {

class ManagerRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Platform::SetRemoteStorageAvailable(false);
        // A fixed day keeps two daily requests in one test on the same date, even when it runs
        // across midnight.
        PersistentGameData::OverrideToday(20261212);
        m_manager = &m_fixture.Start();
        m_manager->LoadPersistentGameData(1);
    }
    void TearDown() override
    {
        // The game was handed a pointer to m_player, which goes with the fixture, so it must be
        // let go of here.
        if (g_Game != nullptr)
            g_Game->GetPlayerManager().RemoveAllPlayers();
        // The date override and the storage flag are global and would carry over into later tests.
        PersistentGameData::OverrideToday(0);
        ZIRK::Platform::SetRemoteStorageAvailable(true);
    }
    PersistentGameData& Data() { return m_manager->GetPersistentGameData(); }
    void WinWith(int32_t playerType)
    {
        // Counts only once m_player has been added to the game's player manager.
        m_player.PlayerType = playerType;
        m_manager->RecordRunWon();
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
    Entity_Player m_player;
};

TEST(ManagerSlotFiles, EachSlotFileHasALocalPathAndACloudName)
{
    // The persistent data and the game state get a prefix in the cloud, while the rerun state has
    // the same name in both places. Cloud names hold no folder.
    const struct
    {
        Manager::SlotFile File;
        int Slot;
        const char* Local;
        const char* Cloud;
    } cases[] = {
        {Manager::SlotFile::PersistentData, 2, "persistentgamedata2.dat", "hdp_persistentgamedata2.dat"},
        {Manager::SlotFile::GameState, 1, "gamestate1.dat", "hdp_gamestate1.dat"},
        {Manager::SlotFile::RerunState, 3, "rerunstate3.dat", "rerunstate3.dat"},
    };
    // The folder and the file name are joined as they are, so the path needs its closing slash.
    std::snprintf(SaveDataPath, sizeof(SaveDataPath), "%s", "/saves/here/");
    for (const auto& entry : cases)
    {
        EXPECT_EQ(Manager::GetSlotFileName(entry.File, entry.Slot, false), std::string("/saves/here/") + entry.Local);
        EXPECT_EQ(Manager::GetSlotFileName(entry.File, entry.Slot, true), entry.Cloud);
    }
    SaveDataPath[0] = '\0';
}

TEST_F(ManagerRequestsTest, WinsInARowEarnTheStreakAndLossesBreakIt)
{
    ASSERT_NE(g_Game, nullptr);
    g_Game->GetPlayerManager().AddPlayer(&m_player);
    // Counter 22 is the current streak, 23 the best one and 113 the losses in a row. Two wins
    // bring 22 and 23 to 2. The first loss only clears 22, and the second raises 113 to 1.
    WinWith(0);
    WinWith(0);
    EXPECT_FALSE(Data().IsAchievementUnlocked(322));
    m_manager->RecordRunLost();
    EXPECT_EQ(Data().GetEventCounter(22), 0u) << "a loss ends the streak";
    EXPECT_EQ(Data().GetEventCounter(113), 0u) << "and is not counted as a losing streak";
    m_manager->RecordRunLost();
    EXPECT_EQ(Data().GetEventCounter(113), 1u) << "a loss without a streak counts";
    EXPECT_EQ(Data().GetEventCounter(23), 2u) << "the best streak stays";

    // Wins must count even in a read-only slot. Three of them take counter 22 from 0 to 3, past
    // the best of 2, and clear the losses.
    Data().SetReadOnly(true);
    for (int i = 0; i < 3; ++i)
        WinWith(0);
    EXPECT_TRUE(Data().ReadOnly) << "the slot's setting comes back";
    EXPECT_EQ(Data().GetEventCounter(113), 0u);
    EXPECT_EQ(Data().GetEventCounter(22), 3u);
    EXPECT_EQ(Data().GetEventCounter(23), 3u);
    EXPECT_TRUE(Data().IsAchievementUnlocked(322)) << "the third win in a row";
}

TEST_F(ManagerRequestsTest, FiveDifferentWinnersInARowEarnTheCharacterStreak)
{
    ASSERT_NE(g_Game, nullptr);
    g_Game->GetPlayerManager().AddPlayer(&m_player);
    // Counter 188 holds one bit for each character type that has won. Types 0, 1 and 2 make 7, and
    // the second win by type 2 throws that away and leaves 4.
    for (int32_t type : {0, 1, 2})
        WinWith(type);
    WinWith(2);
    EXPECT_EQ(Data().GetEventCounter(188), 1u << 2) << "a repeated winner starts over from itself";
    // Adds bits 1, 2 and 8 to the 4, which makes 15: four different winners, one short of the
    // achievement.
    for (int32_t type : {0, 1, 3})
        WinWith(type);
    EXPECT_FALSE(Data().IsAchievementUnlocked(323));
    WinWith(18);
    EXPECT_EQ(Data().GetEventCounter(188), 0x0Fu) << "characters past 17 do not count";
    WinWith(4);
    EXPECT_TRUE(Data().IsAchievementUnlocked(323));
    m_manager->RecordRunLost();
    EXPECT_EQ(Data().GetEventCounter(188), 0u);
}

TEST_F(ManagerRequestsTest, SevenQuickRestartsInARowEarnTheirAchievement)
{
    const Seeds seeds;
    // The second argument marks a quick restart. Six leave the count one short of seven.
    for (int i = 0; i < 6; ++i)
        m_manager->RequestRestart(false, true, seeds);
    EXPECT_EQ(m_manager->GetQuickRestartCount(), 6);
    m_manager->RequestRestart(false, false, seeds);
    EXPECT_EQ(m_manager->GetQuickRestartCount(), 0) << "a plain restart ends the row";
    for (int i = 0; i < 6; ++i)
        m_manager->RequestRestart(false, true, seeds);
    m_manager->RequestDailyRun(1);
    EXPECT_EQ(m_manager->GetQuickRestartCount(), 0) << "so does any other run request";
    for (int i = 0; i < 7; ++i)
    {
        // Checked before each request, so the last check shows that six in a row are not enough.
        EXPECT_FALSE(Data().IsAchievementUnlocked(328)) << i;
        m_manager->RequestRestart(false, true, seeds);
    }
    EXPECT_TRUE(Data().IsAchievementUnlocked(328));
    EXPECT_TRUE(m_manager->GetRunStartRequest().pending);
}

TEST_F(ManagerRequestsTest, ARestartKeepsACustomSeedAndCanClearTheSpecialSeeds)
{
    ASSERT_NE(g_Game, nullptr);
    Seeds custom;
    custom.InitFromStartSeed(0x12345678u);
    custom.CustomRun = true;
    g_Game->GetSeeds().AddSeedEffect(7);
    // The first argument asks for the special seeds to be cleared; with false, seed effect 7
    // stays.
    m_manager->RequestRestart(false, false, custom);
    EXPECT_EQ(m_manager->GetRunStartRequest().seeds.GetStartSeed(), 0x12345678u);
    EXPECT_TRUE(g_Game->HasSeedEffect(7));

    g_Game->Challenge = 4;
    m_manager->RequestRestart(true, false, custom);
    EXPECT_NE(m_manager->GetRunStartRequest().seeds.GetStartSeed(), 0x12345678u) << "a challenge draws afresh";
    EXPECT_FALSE(g_Game->HasSeedEffect(7));
    g_Game->Challenge = 0;
}

TEST_F(ManagerRequestsTest, ADailyRunCountsUnlessItIsPractice)
{
    // An argument of 1 asks for practice: the run is queued but the counters do not move.
    m_manager->RequestDailyRun(1);
    EXPECT_EQ(Data().GetEventCounter(190), 0u);
    EXPECT_EQ(Data().GetEventCounter(191), 0u);
    EXPECT_TRUE(m_manager->GetRunStartRequest().pending);

    // Gives the streak a value to lose, so that the reset by the second daily shows.
    Data().IncreaseEventCounter(192, 4);
    m_manager->RequestDailyRun(0);
    EXPECT_EQ(Data().GetEventCounter(190), 1u);
    EXPECT_EQ(Data().GetEventCounter(191), 1u);
    EXPECT_EQ(Data().GetEventCounter(192), 4u) << "the first daily of the day keeps the streak";
    m_manager->RequestDailyRun(0);
    EXPECT_EQ(Data().GetEventCounter(190), 2u);
    EXPECT_EQ(Data().GetEventCounter(192), 0u) << "a second one the same day ends it";
}

TEST_F(ManagerRequestsTest, TheDailyDayBeginsAtTenOnTheLocalClock)
{
    const char* oldZone = std::getenv("TZ");
    // Copied, because setenv may overwrite the text getenv points to.
    const std::string saved = oldZone != nullptr ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2026-12-13 00:00:00 UTC.
    const std::time_t midnight = 1797120000;
    // The 10 o'clock edge is tried from both sides: 9:59:59 on the 13th still belongs to the 12th,
    // and one second later the 13th begins.
    const struct
    {
        std::time_t Time;
        int Day;
    } cases[] = {{midnight + 9 * 3600 + 3599, 12}, {midnight + 10 * 3600, 13}, {midnight + 23 * 3600, 13}};
    for (const auto& entry : cases)
    {
        const UtcDate date = Manager::GetDailyDateAt(entry.Time);
        EXPECT_EQ(date.GetYear(), 2026);
        EXPECT_EQ(date.GetMonth(), 12);
        EXPECT_EQ(date.GetDay(), entry.Day) << entry.Time - midnight;
    }
    // A zone that was not set is removed again instead of being left set but empty.
    if (oldZone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    m_manager->UpdateDailyDate();
    EXPECT_GE(m_manager->GetRunStartRequest().daily.GetDate(), 20260101u) << "today's date, not a fixed one";
}

TEST_F(ManagerRequestsTest, TheThirdDevilDealAndEveryLaterOneAskForTheAchievement)
{
    ASSERT_NE(g_Game, nullptr);
    g_Game->AddDevilRoomDeal();
    g_Game->AddDevilRoomDeal();
    EXPECT_FALSE(Data().IsAchievementUnlocked(79));
    g_Game->AddDevilRoomDeal();
    EXPECT_EQ(g_Game->GetDevilRoomDeals(), 3);
    EXPECT_TRUE(Data().IsAchievementUnlocked(79));
}

TEST_F(ManagerRequestsTest, ACustomSeedOrAMarkingSpecialSeedModifiesTheRun)
{
    ASSERT_NE(g_Game, nullptr);
    EXPECT_FALSE(g_Game->IsModifiedRun());
    g_Game->GetSeeds().CustomRun = true;
    EXPECT_TRUE(g_Game->IsModifiedRun());
    // Cleared, so that the special seed alone must mark the run below.
    g_Game->GetSeeds().CustomRun = false;
    int32_t flagged = 0;
    // Looks for the first flagged id from 1 to 127 instead of naming one, so the test does not
    // depend on which seeds carry the flag.
    for (int32_t id = 1; id < 128 && flagged == 0; ++id)
        if (Seeds::IsFlaggedSeedEffect(id))
            flagged = id;
    ASSERT_NE(flagged, 0) << "some special seed marks the run";
    g_Game->GetSeeds().AddSeedEffect(flagged);
    EXPECT_TRUE(g_Game->IsModifiedRun()) << flagged;
    g_Game->GetSeeds().ClearSeedEffects();
}

} // namespace
