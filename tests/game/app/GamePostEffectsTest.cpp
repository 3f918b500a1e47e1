/*
 * Checks which effect surfaces a Game frame pushes and resolves, and in which order, by recording
 * the frame as text instead of looking at pixels. RecordFrame attaches a RoomDrawLog, renders once
 * and hands the text to SurfaceLines, which keeps the push and resolve lines; the full text stays
 * in m_lastLog for tests that look for other lines. Rendering does not step the effects, so tests
 * choose a moment by setting countdowns and frame counts directly. The last three tests need no
 * Game and check the curves in GameEffectMath against tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderSurfaces.h"
#include "Graphics/RenderTargetStack.h"
#include "HeadlessContentTest.h"
#include "app/Game.h"
#include "room/GameEffectMath.h"
#include "app/Manager.h"
#include "Math/Random.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;

// The push and resolve lines of the game's surfaces in a recorded frame, in order; the room's
// own passes are left out.
std::vector<std::string> SurfaceLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        // On a last line without a newline end is npos, and substr then cuts the length down to
        // what is left.
        const std::string line = text.substr(start, end - start);
        const bool surface = line.find("Surface") != std::string::npos || line.find("Snapshot") != std::string::npos;
        // Calling rfind with position 0 can match only at the start of the line, so this is a
        // starts-with test.
        if (surface && (line.rfind("push ", 0) == 0 || line.rfind("resolve ", 0) == 0))
            lines.push_back(line);
        // Without the npos case end + 1 would wrap round to 0 and the loop would start over for
        // ever.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class GamePostEffectsTest : public HeadlessContentTest
{
protected:
    void SetUp() override
    {
        HeadlessContentTest::SetUp();
        // The base SetUp may have stopped the test, and returning from it does not return from
        // here.
        if (SetUpStopped())
            return;
        g_Manager = &m_manager;
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        g_Game = nullptr;
        g_Manager = nullptr;
        HeadlessContentTest::TearDown();
    }
    std::vector<std::string> RecordFrame(Game& game)
    {
        RoomDrawLog log;
        // The log is a local attached by its address, so it has to be detached again before this
        // method returns.
        RoomDrawLog::Attach(&log);
        const size_t depth = GetRenderTargetStackDepth();
        game.Render();
        EXPECT_EQ(GetRenderTargetStackDepth(), depth) << "every push is popped";
        RoomDrawLog::Attach(nullptr);
        // Kept whole, because lines such as "snapshot flash" are dropped by SurfaceLines.
        m_lastLog = log.Text;
        return SurfaceLines(log.Text);
    }

    ::Manager m_manager;
    std::string m_lastLog;
};

TEST_F(GamePostEffectsTest, WithoutEffectsTheRoomDrawsStraightIntoTheTargetBelow)
{
    Game game;
    EXPECT_TRUE(RecordFrame(game).empty());
}

// The surfaces nest like a stack: the last one pushed is the first one resolved into the one below
// it. The snapshot is pushed and resolved while the bloom surface is still open, so it sits
// innermost.
TEST_F(GamePostEffectsTest, EveryActiveEffectPushesItsSurfaceAndResolvesInnermostFirst)
{
    Game game;
    g_Game = &game;
    game.Load();
    game.EnterDebugRoom("no such room file");
    game.GetSeeds().AddSeedEffect(8);
    game.ShowHallucination(60, 2);
    game.AddPixelation(40);
    game.SetBloom(10, 30, 1.0f);
    // The frame count decides about the snapshot: at 30 it is taken, at 31 no longer. Setting the
    // count picks the case without running thirty steps.
    game.SetFrameCount(30);
    const std::vector<std::string> expected{
        "push Old TV Surface",       "push Hallucination Surface", "push Pixelation Surface",
        "push Bloom Surface",        "push Hallucination Snapshot", "resolve Hallucination Snapshot",
        "resolve Bloom Surface",     "resolve Pixelation Surface", "resolve Hallucination Surface",
        "resolve Old TV Surface"};
    EXPECT_EQ(RecordFrame(game), expected);
    EXPECT_NE(m_lastLog.find("clicker 1.000"), std::string::npos) << "the first frame of a hallucination";
    EXPECT_EQ(m_lastLog.find("snapshot flash"), std::string::npos) << "not on the snapshot's own frame";

    // Past the room's 30th frame no snapshot is taken, and the one taken flashes over the frame.
    game.SetFrameCount(31);
    const std::vector<std::string> later{"push Old TV Surface",        "push Hallucination Surface",
                                         "push Pixelation Surface",    "push Bloom Surface",
                                         "resolve Bloom Surface",      "resolve Pixelation Surface",
                                         "resolve Hallucination Surface", "resolve Old TV Surface"};
    EXPECT_EQ(RecordFrame(game), later);
    // The countdown still stands at 60 of 60, where the flash has an alpha of 0. The line is
    // logged all the same, so an alpha of zero counts as a running flash.
    EXPECT_NE(m_lastLog.find("snapshot flash 0.000"), std::string::npos) << "at the hallucination's first frame";
}

TEST_F(GamePostEffectsTest, PixelationNeedsTheSwitchOrACountdown)
{
    Game game;
    // The fields are set by hand to put the frame inside a running transition, 5 frames into 20.
    // Both frames below are drawn at that same point, so the option is the only difference between
    // them.
    game.GetRoomTransition().Type = 2;
    game.GetRoomTransition().State = RoomTransition::STATE_FIRST_HALF;
    game.GetRoomTransition().Duration = 20;
    game.GetRoomTransition().Frame = 5;
    m_manager.GetOptions().EnablePixelation = 0;
    EXPECT_TRUE(RecordFrame(game).empty()) << "a pixelating transition with the switch off";
    m_manager.GetOptions().EnablePixelation = 1;
    EXPECT_EQ(RecordFrame(game), (std::vector<std::string>{"push Pixelation Surface", "resolve Pixelation Surface"}));
    game.GetRoomTransition().State = RoomTransition::STATE_IDLE;
}

TEST_F(GamePostEffectsTest, AStageTransitionPixelatesWhileItFades)
{
    Game game;
    g_Game = &game;
    game.Load();
    game.GetSeeds().InitFromStartSeed(77);
    game.GetPlayerManager().Init(0, 99);
    m_manager.GetOptions().EnablePixelation = 1;
    // The item pose waits five frames, then the fade begins.
    game.StartStageTransition(false, 1);
    // Six updates leave the transition in state 1, and the seventh moves it to state 2, the one in
    // which the frame pixelates.
    for (int step = 0; step < 6; ++step)
        game.GetStageTransition().Update();
    ASSERT_EQ(game.GetStageTransition().GetState(), 1);
    EXPECT_TRUE(RecordFrame(game).empty()) << "not while it waits";
    game.GetStageTransition().Update();
    ASSERT_EQ(game.GetStageTransition().GetState(), 2);
    EXPECT_EQ(RecordFrame(game), (std::vector<std::string>{"push Pixelation Surface", "resolve Pixelation Surface"}));
    m_manager.GetOptions().EnablePixelation = 0;
    EXPECT_TRUE(RecordFrame(game).empty()) << "the switch off";
    game.GetPlayerManager().RemoveAllPlayers();
}

TEST_F(GamePostEffectsTest, BloomOfNoStrengthLeavesTheFrameAlone)
{
    // Countdown runs down from Duration, so 30 of 30 is the first frame and 0 means that the bloom
    // is over. The cases next to both ends, 29 and 1, must already or still draw.
    struct Case
    {
        int32_t Countdown;
        int32_t Duration;
        float Strength;
        bool Drawn;
    };
    // The swell starts from nothing on its first frame and is whole at its middle.
    const Case cases[] = {{30, 30, 1.0f, false}, {29, 30, 1.0f, true}, {15, 30, 1.0f, true},
                          {15, 30, 0.0f, false}, {1, 30, 1.0f, true},  {0, 30, 1.0f, false}};
    const std::vector<std::string> bloom{"push Bloom Surface", "resolve Bloom Surface"};
    for (const Case& c : cases)
    {
        // A new Game for each case, so that no bloom is carried over from the case before.
        Game game;
        game.SetBloom(c.Countdown, c.Duration, c.Strength);
        EXPECT_EQ(RecordFrame(game), c.Drawn ? bloom : std::vector<std::string>{}) << c.Countdown << " " << c.Strength;
    }
}

TEST_F(GamePostEffectsTest, AResizeRebuildsTheSurfacesAndBloomAddsItsOwn)
{
    // With the option off while the Game is built, the bloom surface is not made at all and its
    // handle stays empty.
    m_manager.GetOptions().EnableBloom = 0;
    Game game;
    EXPECT_EQ(g_BloomSurface.Get(), nullptr);
    game.SetBloom(10, 30, 1.0f);
    EXPECT_TRUE(RecordFrame(game).empty()) << "bloom off draws no bloom";

    // The size lives in globals that outlast this test, so the old values are put back at the end.
    const uint32_t oldWidth = RenderTargetWidth;
    const uint32_t oldHeight = RenderTargetHeight;
    RenderTargetWidth = 640;
    RenderTargetHeight = 360;
    m_manager.GetOptions().EnableBloom = 1;
    // Only marks the layout as changed; the next frame rebuilds the surfaces in the new size and
    // clears the mark. The bloom asked for while the option was off is still pending, so that same
    // frame draws it.
    game.SetLayoutChanged();
    EXPECT_EQ(RecordFrame(game), (std::vector<std::string>{"push Bloom Surface", "resolve Bloom Surface"}));
    EXPECT_FALSE(game.HaveSurfacesChanged());
    for (const ProceduralImageHandle* surface :
         {&g_PixelationSurface, &g_BloomSurface, &g_OldTVSurface, &g_HallucinationSurface, &g_HallucinationSnapshot})
    {
        ASSERT_NE(surface->Get(), nullptr);
        EXPECT_EQ((*surface)->GetWidth(), 640u);
        EXPECT_EQ((*surface)->GetHeight(), 360u);
    }
    RenderTargetWidth = oldWidth;
    RenderTargetHeight = oldHeight;
}

TEST_F(GamePostEffectsTest, AHallucinationRepaintsTheRoomUnlessItsBackdropIsKept)
{
    Game game;
    // Backdrop 4 is taken as given, while the 30 further down makes the game draw one at random
    // from 1 to 17 without 13. The generator is seeded first so that the draw repeats from run to
    // run.
    game.ShowHallucination(30, 4);
    EXPECT_EQ(game.GetHallucinationCountdown(), 30);
    EXPECT_EQ(game.GetHallucinationDuration(), 30);
    EXPECT_EQ(game.GetRoom()->GetBackdropType(), 4);
    SeedRandom(3);
    game.ShowHallucination(30, 30);
    const int32_t drawn = game.GetRoom()->GetBackdropType();
    EXPECT_TRUE(drawn >= 1 && drawn <= 17 && drawn != 13) << drawn;

    // A room with backdrop 18 keeps it, so the hallucination changes the countdown but not the
    // room.
    game.GetRoom()->View().SetBackdropType(18, game.GetLevel());
    ASSERT_EQ(game.GetRoom()->GetBackdropType(), 18);
    game.ShowHallucination(20, 4);
    EXPECT_EQ(game.GetRoom()->GetBackdropType(), 18);
    EXPECT_EQ(game.GetHallucinationDuration(), 20) << "the countdown still starts";
}

TEST(GamePostEffectParameters, BloomSwellsAndFadesOnce)
{
    // The values lie on half a sine wave: at 25 five of thirty frames have passed, and sin(pi * 5
    // / 30) is 0.5. A straight rise would give 5 / 15 = 0.33 there and miss the tolerance of 0.06.
    const struct
    {
        int32_t Countdown;
        float Expected;
    } cases[] = {{30, 0.0f}, {15, 1.0f}, {0, 0.0f}, {25, 0.5f}};
    for (const auto& entry : cases)
        EXPECT_NEAR(GameEffectMath::BloomStrength(entry.Countdown, 30, 1.0f), entry.Expected, 0.06f) << entry.Countdown;
    // Strength is a plain factor and is not cut off at 1.
    EXPECT_NEAR(GameEffectMath::BloomStrength(15, 30, 2.5f), 2.5f, 1e-5f);
    EXPECT_EQ(GameEffectMath::BloomStrength(0, 0, 1.0f), 0.0f) << "no duration, no bloom";
}

TEST(GamePostEffectParameters, HallucinationRampsOverTenFramesAtEachEnd)
{
    // Strength follows the nearer end: at 55 five frames have passed, 5 / 10 = 0.5, and at 5 five
    // are left, again 0.5. The flash is half a sine wave over the first twenty frames with a peak
    // of 0.5: at 41 nineteen have passed, and 0.5 * sin(pi * 19 / 20) is 0.0782. From the
    // twentieth frame on the value is -1 instead of an alpha.
    const struct
    {
        int32_t Countdown;
        float Strength;
        float Flash;
    } cases[] = {{60, 0.0f, 0.0f}, {55, 0.5f, 0.5f * 0.7071068f}, {50, 1.0f, 0.5f},
                 {41, 1.0f, 0.0782172f}, {40, 1.0f, -1.0f}, {30, 1.0f, -1.0f}, {5, 0.5f, -1.0f}, {1, 0.1f, -1.0f}};
    for (const auto& entry : cases)
    {
        EXPECT_NEAR(GameEffectMath::HallucinationStrength(entry.Countdown, 60), entry.Strength, 1e-5f) << entry.Countdown;
        EXPECT_NEAR(GameEffectMath::HallucinationFlashAlpha(entry.Countdown, 60), entry.Flash, 1e-5f) << entry.Countdown;
    }
}

TEST(GamePostEffectParameters, PixelationRisesHoldsAndFalls)
{
    // The ramps are fifteen frames long at each end: at 33 seven have passed, 0.02 * 7 / 15, and
    // at 6 six are left, 0.02 * 6 / 15. With a duration of 40 the full 0.02 holds from countdown
    // 25 to 15.
    const struct
    {
        int32_t Countdown;
        float Ratio;
    } cases[] = {{40, 0.0f}, {33, 0.02f * 7.0f / 15.0f}, {25, 0.02f}, {15, 0.02f}, {6, 0.02f * 6.0f / 15.0f}};
    for (const auto& entry : cases)
        EXPECT_NEAR(GameEffectMath::PixelationRamp(entry.Countdown, 40), entry.Ratio, 1e-6f) << entry.Countdown;
    // A ratio of 0.02 becomes 0.006, three tenths of it. Zero and negative ratios both end at the
    // floor of 0.0001.
    EXPECT_NEAR(GameEffectMath::PixelationParameter(0.02f), 0.006f, 1e-7f);
    EXPECT_EQ(GameEffectMath::PixelationParameter(0.0f), 0.0001f) << "never zero";
    EXPECT_EQ(GameEffectMath::PixelationParameter(-1.0f), 0.0001f);
}

} // namespace
