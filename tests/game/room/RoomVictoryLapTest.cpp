#include <gtest/gtest.h>

#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/RoomType.h"
#include "level/Level.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

namespace {

// The last boss of floor 11 (its plain look) beaten on a given victory lap.
class RoomVictoryLapTest : public ::testing::Test
{
protected:
    RoomVictoryLapTest()
    {
        SeedRandom(11);
        m_world.GetLevel().SetStage(11, 0);
        m_world.GetLevel().SetLastBossRoomListIndex(0);
        m_world.Descriptor.ListIndex = 0;
    }

    PersistentGameData& Progress() { return m_world.GetManager().GetPersistentGameData(); }

    void Win()
    {
        m_world.GetRoom().Type = ROOM_BOSS;
        m_world.Descriptor.AwardSeed = 4242u;
        m_world.GetRoom().ClearAward().SpawnClearAward();
        m_world.GetGame().CarryOutRunRequests();
        m_world.GetGame().ApplyFeedback();
    }

    PlayWorld m_world;
};

// Each lap reached lets its achievement through the read-only progress of a victory lap, which
// is read-only again afterwards; a plain run is offered the next lap.
TEST_F(RoomVictoryLapTest, EachLapReachedUnlocksItsAchievementAndTheNextLapIsOffered)
{
    const struct
    {
        int32_t Laps;
        bool First, Second, Third, ReadOnlyAfter;
    } cases[] = {
        {0, false, false, false, false},
        {1, true, false, false, true},
        {2, true, true, false, true},
        {3, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "lap " << c.Laps);
        Progress().SetReadOnly(c.Laps > 0);
        for (const int32_t id : {321, 360, 337})
            Progress().EditRecord().Achievements[id] = 0;
        m_world.GetGame().SetVictoryLap(c.Laps);
        m_world.GetGame().GetYesNoPrompt().Showing = false;
        Win();
        EXPECT_EQ(Progress().IsAchievementUnlocked(321), c.First);
        EXPECT_EQ(Progress().IsAchievementUnlocked(360), c.Second);
        EXPECT_EQ(Progress().IsAchievementUnlocked(337), c.Third);
        EXPECT_EQ(Progress().ReadOnly, c.ReadOnlyAfter);
        EXPECT_TRUE(m_world.GetGame().GetYesNoPrompt().Showing);
    }
}

// A challenge, a daily run and the wave modes are not offered a victory lap.
TEST_F(RoomVictoryLapTest, OnlyAPlainRunIsOfferedTheNextLap)
{
    m_world.GetGame().Challenge = 1;
    Win();
    EXPECT_TRUE(Progress().IsAchievementUnlocked(348)) << "the floor's win was booked";
    EXPECT_FALSE(m_world.GetGame().GetYesNoPrompt().Showing);
}

} // namespace
