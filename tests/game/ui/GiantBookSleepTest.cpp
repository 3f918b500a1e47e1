#include <gtest/gtest.h>

#include <vector>

#include "../animation/AnimationTestSupport.h"
#include "GameRoutineWorld.h"
#include "TempDir.h"
#include "app/GameOverlayHost.h"
#include "app/Manager.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/SoundIds.h"
#include "ui/GiantBook.h"
#include "ui/RunOverlayHost.h"

namespace {

// A page of one frame whose only event fills the hearts, as the bed's page does.
std::string SleepPage()
{
    return anm2::Document(anm2::Content(1, {}, {"SleepFillHP"}),
                          anm2::AnimationXml("Sleep", 2, false, anm2::Frame("Delay=\"2\""),
                                             anm2::LayerTrack(0, anm2::LayerFrame("Delay=\"2\"")), "",
                                             anm2::Trigger(0, 1)),
                          "Sleep");
}

// A rest fills the red hearts, or gives six soul hearts to a body without red ones; the
// sound comes two frames late and only when something was filled, and every rest counts.
TEST(GiantBookSleepTest, ARestFillsTheHeartsWithTheSoundTwoFramesLate)
{
    const struct
    {
        const char* Case;
        int32_t MaxHearts;
        int32_t Hearts;
        int32_t SoulHearts;
        int32_t HeartsAfter;
        int32_t SoulHeartsAfter;
        bool Sound;
    } cases[] = {
        {"hurt", 6, 3, 0, 6, 0, true},
        {"full", 6, 6, 2, 6, 2, false},
        {"no red hearts", 0, 0, 2, 0, 8, true},
    };
    TempDir dir;
    dir.WriteFile("sleep.anm2", SleepPage());
    GameRoutineWorld world;
    RunOverlayHost* const before = g_RunOverlayHost;
    GameOverlayHost::Install();
    PersistentGameData& data = g_Manager->GetPersistentGameData();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Case);
        PlayerHealth& health = world.Player().Health;
        health.MaxHearts = c.MaxHearts;
        health.Hearts = c.Hearts;
        health.SoulHearts = c.SoulHearts;
        const uint32_t rests = data.GetEventCounter(EventSleepHeal);
        world.Sounds().clear();
        GiantBook book;
        ASSERT_TRUE(book.Sprite.Load(dir / "sleep.anm2", false));
        book.Sprite.Play("Sleep", true);
        book.State = GiantBook::kStateBlocking;
        book.Update();
        EXPECT_EQ(health.Hearts, c.HeartsAfter);
        EXPECT_EQ(health.SoulHearts, c.SoulHeartsAfter);
        EXPECT_EQ(data.GetEventCounter(EventSleepHeal), rests + 1);
        ASSERT_EQ(world.Sounds().size(), c.Sound ? 1u : 0u);
        if (c.Sound)
        {
            EXPECT_EQ(world.Sounds()[0].Id, SoundEffectHeartsRestored);
            EXPECT_EQ(world.Sounds()[0].Delay, 2);
        }
    }
    g_RunOverlayHost = before;
}

} // namespace
