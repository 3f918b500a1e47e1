/*
 * Checks where the per-frame rules of a room switch: path decay, the wait before doors open, the
 * score for a clear and the wave countdown. Build makes an empty room from the fixture's layout
 * and descriptor, and the tests then drive it with Update or leave it with SaveState. Clears reach
 * the score sheet as requests, so tests read that count through Cleared, which has the game carry
 * them out first.
 */
#include <gtest/gtest.h>

#include <string>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "core/RoomType.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "save/ScoreSheet.h"

namespace {

// Interior sizes by shape 1..12.
constexpr int kWidths[13] = {0, 13, 13, 13, 13, 13, 26, 26, 26, 26, 26, 26, 26};
// Index 0 is padding so that a shape number can be used directly as the index.
constexpr int kHeights[13] = {0, 7, 7, 7, 14, 14, 7, 7, 14, 14, 14, 14, 14};

// An empty room of the shape, built on a headless game and stepped through its public update.
class RoomBoundaryTest : public ::testing::Test
{
protected:
    RoomBoundaryTest() { SeedRandom(11); }

    Room& GetRoom() { return *m_world.GetGame().GetRoom(); }
    Game& GetGame() { return m_world.GetGame(); }

    // Layout and descriptor are reset on each call, so cases in a loop start without the clear
    // state of the previous one. Both are fixture members because the descriptor keeps a pointer
    // to the layout.
    void Build(int shape = 1, int type = ROOM_DEFAULT)
    {
        m_layout = RoomConfig::Room();
        m_layout.Type = type;
        m_layout.Shape = shape;
        m_layout.Width = static_cast<uint8_t>(kWidths[shape]);
        m_layout.Height = static_cast<uint8_t>(kHeights[shape]);
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "boundary";
        m_descriptor = RoomDescriptor();
        m_descriptor.AllowedDoors = 0x0F;
        m_descriptor.Data = &m_layout;
        ASSERT_TRUE(GetRoom().Init(&m_layout, &m_descriptor));
    }

    // What the score sheet counts once the game has carried out the room's requests.
    int Cleared(int type)
    {
        GetGame().CarryOutRunRequests();
        return GetGame().GetScoreSheet().RoomsCleared[static_cast<size_t>(type)];
    }

    EntityWorld m_world;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
};

TEST_F(RoomBoundaryTest, GridPathsDecayOnlyOnFramesThatAreMultiplesOfThree)
{
    struct Case
    {
        int Frame;
        int Path;
        int After;
    };
    // On a multiple of three, a path up to 900 loses 100 and stops at zero: 250 becomes 150 and 60
    // becomes 0. From 901 up it does not decay at all.
    const Case cases[] = {
        {2, 100, 100}, {3, 100, 0},   {4, 100, 100}, {5, 100, 100}, {6, 100, 0},   {8, 100, 100},
        {9, 250, 150}, {12, 900, 800}, {12, 901, 901}, {12, 950, 950}, {12, 60, 0}, {12, 0, 0},
    };
    Build();
    const int cell = 3 * GetRoom().GetGridWidth() + 5;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(GetRoom().SetGridPath(cell, c.Path));
        GetGame().SetFrameCount(c.Frame);
        GetRoom().Update();
        EXPECT_EQ(GetRoom().GetGridPath(cell), c.After) << "path " << c.Path << " on frame " << c.Frame;
    }
}

TEST_F(RoomBoundaryTest, APathOfAHundredIsGoneOnTheFirstMultipleOfThree)
{
    Build();
    const int cell = 2 * GetRoom().GetGridWidth() + 7;
    GetGame().SetFrameCount(1);
    ASSERT_TRUE(GetRoom().SetGridPath(cell, 100));
    int frame = 1;
    while (GetRoom().GetGridPath(cell) != 0 && frame < 20)
    {
        GetGame().SetFrameCount(frame);
        GetRoom().Update();
        ++frame;
    }
    // The counter goes up after each update, so it is 4 once frame 3 has emptied the cell, and one
    // less is the frame that did it.
    EXPECT_EQ(frame - 1, 3);
}

TEST_F(RoomBoundaryTest, LargeRoomsCountTwiceOnTheScoreSheet)
{
    for (int shape = 1; shape <= 12; ++shape)
    {
        // Reading the count also carries out requests still pending, so the difference taken below
        // belongs to this shape alone.
        const int before = Cleared(ROOM_DEFAULT);
        Build(shape);
        m_descriptor.SetClear(false);
        for (int frame = 0; frame < 12 && !m_descriptor.IsClear(); ++frame)
            GetRoom().Update();
        ASSERT_TRUE(m_descriptor.IsClear()) << "shape " << shape;
        EXPECT_EQ(Cleared(ROOM_DEFAULT) - before, shape >= 8 ? 2 : 1) << "shape " << shape;
    }
}

TEST_F(RoomBoundaryTest, LeavingWhileTheDoorsWaitClearsTheRoomInTheLastEightFramesOnly)
{
    struct Case
    {
        int FramesWaited;
        bool Cleared;
    };
    // The wait starts at ten frames; each update takes one off.
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {5, true}, {9, true}, {10, false}};
    // Leaving completes the clear with 1 to 8 frames left: two frames waited leave 8 and clear,
    // one leaves 9 and does not. After ten frames nothing is left to wait for, and leaving clears
    // nothing either.
    for (const Case& c : cases)
    {
        Build(8);
        m_descriptor.SetClear(false);
        GetRoom().KeepDoorsClosed();
        for (int frame = 0; frame < c.FramesWaited; ++frame)
            GetRoom().Update();
        ASSERT_FALSE(m_descriptor.IsClear()) << "the doors still wait";
        const int before = Cleared(ROOM_DEFAULT);
        const int awards = GetRoom().ClearAward().GetClearAwardCount();
        GetRoom().SaveState();
        const std::string label = "left with " + std::to_string(10 - c.FramesWaited) + " frames to wait";
        EXPECT_EQ(m_descriptor.IsClear(), c.Cleared) << label;
        EXPECT_EQ(m_descriptor.ClearCount, c.Cleared ? 1 : 0) << label;
        EXPECT_EQ(Cleared(ROOM_DEFAULT) - before, c.Cleared ? 2 : 0) << label << ": a two by two room counts 2";
        EXPECT_EQ(GetRoom().ClearAward().GetClearAwardCount() - awards, c.Cleared ? 1 : 0) << label;
    }
}

TEST_F(RoomBoundaryTest, KeptShutTheDoorsWaitTenFramesBeforeTheClear)
{
    Build();
    m_descriptor.SetClear(false);
    GetRoom().KeepDoorsClosed();
    int frames = 0;
    while (!m_descriptor.IsClear() && frames < 30)
    {
        GetRoom().Update();
        ++frames;
    }
    EXPECT_EQ(frames, 11) << "ten frames of waiting, then the clear";
}

TEST_F(RoomBoundaryTest, AWaveCountdownOfTwentyOrMoreWithoutEnemiesIsCutToNineteen)
{
    struct Case
    {
        int Countdown;
        int After;
        bool Recorded;
    };
    // The edge lies between 21 and 20: one update takes 21 to 20, which is still cut to 19 and
    // records the wave, while 20 reaches 19 by plain counting and records nothing.
    const Case cases[] = {{300, 19, true}, {22, 19, true}, {21, 19, true}, {20, 19, false}, {19, 18, false}};
    Level& level = GetGame().GetLevel();
    GetGame().Difficulty = 2;
    Build();
    for (const Case& c : cases)
    {
        // The cleared count goes back to 0 for each case, otherwise the 5 recorded by an earlier
        // one would hide a case that records nothing.
        level.SetWaveModeWave(5);
        level.SetWaveWavesCleared(0);
        GetRoom().SetWaveWaveDelay(c.Countdown);
        GetRoom().Update();
        EXPECT_EQ(GetRoom().GetWaveWaveDelay(), c.After) << "from " << c.Countdown;
        EXPECT_EQ(level.GetWaveWavesCleared(), c.Recorded ? 5 : 0) << "from " << c.Countdown;
    }
}

} // namespace
