/*
 * Checks the record that collects feedback for the player, such as texts, screen shakes and
 * darkening, on behalf of a game. Requests wait as commands in a bounded queue, while the screen's
 * own state changes within the call and can be read back at once. A record must be held before it
 * keeps anything. RunningFeedback forwards to the record its lookup names at the time of each
 * call, and with no record it answers with neutral defaults, as do the services when nothing is
 * installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "HeldWorldRoom.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/RoomIds.h"
#include "entity/FeedbackRecord.h"
#include "entity/RoomServices.h"
#include "entity/RunningFeedback.h"

namespace {

using Kind = FeedbackCommand::Kind;
using ZIRK::Math::Vector2;

// Reads the queue without draining it, so a test can go on to look at the arguments of the same
// commands.
std::vector<Kind> PendingKinds(const FeedbackRecord& record)
{
    std::vector<Kind> kinds;
    for (int32_t i = 0; i < record.PendingCount(); ++i)
        kinds.push_back(record.Pending(i).What);
    return kinds;
}

class FeedbackRecordTest : public ::testing::Test
{
protected:
    // Without Hold the record would drop every call, as the unheld test further down shows.
    FeedbackRecordTest() { m_record.Hold(); }

    FeedbackRecord m_record;
};

TEST_F(FeedbackRecordTest, CommandsWaitInTheOrderAskedWithTheirArguments)
{
    m_record.ShowItemText("Title", "Sub");
    m_record.PlayGiantBook(12, 3);
    m_record.ShowFloorName("Floor", "", true, false);
    m_record.SetHudVisible(true);
    m_record.ShakeScreen(9);
    m_record.ShowStageOnNightmareBar(4, 1);

    // The screen shake waits as a Rumble command. The shake countdown it also sets is screen state
    // and does not show in the queue.
    const std::vector<Kind> expected = {Kind::ItemText,   Kind::GiantBook, Kind::FloorName,
                                        Kind::HudVisible, Kind::Rumble,    Kind::NightmareStage};
    EXPECT_EQ(PendingKinds(m_record), expected);
    // First, Second, Text and the flags are shared slots whose meaning depends on the kind: First
    // is the 12 of the giant book here and the 9 of the shake below.
    EXPECT_STREQ(m_record.Pending(0).Text, "Title");
    EXPECT_STREQ(m_record.Pending(0).Subtitle, "Sub");
    EXPECT_EQ(m_record.Pending(1).First, 12);
    EXPECT_EQ(m_record.Pending(1).Second, 3);
    EXPECT_STREQ(m_record.Pending(2).Text, "Floor");
    EXPECT_TRUE(m_record.Pending(2).FirstFlag);
    EXPECT_FALSE(m_record.Pending(2).SecondFlag);
    EXPECT_TRUE(m_record.Pending(3).FirstFlag);
    EXPECT_EQ(m_record.Pending(4).First, 9);
    EXPECT_EQ(m_record.Pending(5).First, 4);
    EXPECT_EQ(m_record.Pending(5).Second, 1);

    m_record.ClearPending();
    EXPECT_EQ(m_record.PendingCount(), 0);
}

TEST_F(FeedbackRecordTest, AFullQueueReportsOnceAndDropsWhatComesAfter)
{
    CapturedLog log;
    // Each command carries its index as First, so the check on the last slot can tell a kept
    // command from one written over it by 500 or 501.
    for (int32_t i = 0; i < FeedbackRecord::kCapacity; ++i)
        m_record.PlayGiantBook(i, 0);
    EXPECT_FALSE(log.Contains("Feedback queue full")) << "the last free record is no overflow";
    m_record.PlayGiantBook(500, 0);
    m_record.PlayGiantBook(501, 0);

    ASSERT_EQ(m_record.PendingCount(), FeedbackRecord::kCapacity);
    EXPECT_EQ(m_record.Pending(FeedbackRecord::kCapacity - 1).First, FeedbackRecord::kCapacity - 1)
        << "the last kept command is not overwritten";
    const std::string text = log.Text();
    // Finds the first message and then searches on from just behind it; two dropped commands must
    // leave a single message.
    const size_t first = text.find("Feedback queue full");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("Feedback queue full", first + 1), std::string::npos) << "one message per full queue";

    // The queue is emptied first, because a full one would drop the rule as well.
    m_record.ClearPending();
    m_record.ShowRule();
    EXPECT_EQ(PendingKinds(m_record), std::vector<Kind>{Kind::Rule}) << "a drained queue takes commands again";
}

TEST_F(FeedbackRecordTest, ALongTextIsCutToItsBufferWithAMessage)
{
    CapturedLog log;
    // Ten characters more than the buffer holds. One place goes to the terminating zero, so
    // kTextCapacity - 1 characters remain.
    const std::string longName(FeedbackCommand::kTextCapacity + 10, 'x');
    m_record.ShowHudText(longName);
    ASSERT_EQ(m_record.PendingCount(), 1);
    EXPECT_EQ(std::string(m_record.Pending(0).Text), longName.substr(0, FeedbackCommand::kTextCapacity - 1));
    EXPECT_TRUE(log.Contains("Feedback text cut"));
}

TEST_F(FeedbackRecordTest, TheScreensEffectsAreReadBackWithinTheStep)
{
    m_record.ShakeScreen(12);
    EXPECT_EQ(m_record.ScreenShakeCountdown(), 12);

    // Only the target and the countdown change within the call; the current darkness stays at 0.
    m_record.Darken(0.5f, 30);
    EXPECT_EQ(m_record.DarknessModifier(), 0.0f) << "darkening deepens over the frames to come";
    EXPECT_EQ(m_record.Screen().TargetDarkness, 0.5f);
    EXPECT_EQ(m_record.Screen().DarknessCountdown, 30);
    // Sets the modifier to 1 at once and replaces the 30 frames still to run with 4.
    m_record.LiftCurseDarkness();
    EXPECT_EQ(m_record.DarknessModifier(), 1.0f);
    EXPECT_EQ(m_record.Screen().DarknessCountdown, 4);

    // The longer pixelation wins and restarts its ramp from its own length.
    m_record.AddPixelation(20);
    // 10 is shorter than the 20 just set, so this call changes nothing.
    m_record.AddPixelation(10);
    EXPECT_EQ(m_record.Screen().PixelationCountdown, 20);
    // Set by hand as if 15 of the 20 frames had passed. The next 10 is then longer than what is
    // left, so both the countdown and the start of the ramp become 10.
    m_record.Screen().PixelationCountdown = 5;
    m_record.AddPixelation(10);
    EXPECT_EQ(m_record.Screen().PixelationCountdown, 10);
    EXPECT_EQ(m_record.Screen().PixelationStart, 10);

    m_record.StartScreenPulse(8, 16, 0.5f);
    EXPECT_EQ(m_record.Screen().BloomCountdown, 8);
    EXPECT_EQ(m_record.Screen().BloomDuration, 16);
    EXPECT_EQ(m_record.Screen().BloomStrength, 0.5f);

    m_record.SetScreenShakeOffset(Vector2(3.0f, 4.0f));
    EXPECT_EQ(m_record.ShakeOffset(), Vector2(3.0f, 4.0f));
}

// The caller's generator steps once within the call, and the draw waits with the command.
TEST_F(FeedbackRecordTest, ASeedTextTakesItsDrawAtOnce)
{
    RNG rng;
    rng.SetSeed(77, 5);
    // Copied before the call, so the copy can predict the number the call will draw.
    RNG copy = rng;
    m_record.ShowRule();
    m_record.ShowRandomSeedText(rng);
    ASSERT_EQ(PendingKinds(m_record), (std::vector<Kind>{Kind::Rule, Kind::SeedText}));
    // First is signed while the draw is unsigned, so it is cast back before the comparison.
    EXPECT_EQ(static_cast<uint32_t>(m_record.Pending(1).First), copy.Next());
    // Each generator has now taken one number, so their next ones agree only if the call stepped
    // exactly once.
    EXPECT_EQ(rng.Next(), copy.Next()) << "one step, no more";
}

// A room that answers only with the backdrop type a case gives it.
class BackdropRoom final : public RoomServices
{
public:
    int32_t CurrentBackdropType() const override { return Backdrop; }

    int32_t Backdrop = 4;
};

// The countdown starts and a random backdrop is drawn within the call; the room is repainted only
// when the game carries the command out, and the moss backdrop is kept without a draw.
TEST_F(FeedbackRecordTest, AHallucinationCountsDownAtOnceAndQueuesTheRepaint)
{
    struct Case
    {
        const char* Name;
        bool HasRoom;
        int32_t RoomBackdrop;
        int32_t Asked;
        // Whether a repaint command is expected; it stays out without a room and in the moss room.
        bool Queued;
        // Whether the call is expected to take a number from the global generator.
        bool Drawn;
    };
    const Case cases[] = {
        {"no room", false, 4, 2, false, false},
        {"a given backdrop", true, 4, 2, true, false},
        {"a random backdrop", true, 4, BackdropRandom, true, true},
        {"a moss room", true, BackdropMoss, BackdropRandom, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        BackdropRoom room;
        room.Backdrop = c.RoomBackdrop;
        // The lambda refers to room and c, so held is declared after room and destroyed before it
        // at the end of each case.
        HeldWorldRoom held([&]() -> RoomServices* { return c.HasRoom ? &room : nullptr; });
        // Seeded twice: the first time to learn which number comes first, the second time to wind
        // the generator back before the call.
        SeedRandom(5);
        const uint32_t firstDraw = Random();
        SeedRandom(5);
        // All cases share one record, so what the previous one queued has to go.
        m_record.ClearPending();
        m_record.ShowHallucination(25, c.Asked);
        // Holds in all four cases: the countdown starts even where no repaint is queued.
        EXPECT_EQ(m_record.Screen().HallucinationCountdown, 25);
        EXPECT_EQ(m_record.Screen().HallucinationDuration, 25);
        ASSERT_EQ(m_record.PendingCount(), c.Queued ? 1 : 0);
        // If the call drew nothing, this Random() returns the first number again; if it drew, the
        // first is used up and the second comes out.
        EXPECT_EQ(Random() == firstDraw, !c.Drawn) << "the global generator steps only for a random backdrop";
        if (!c.Queued)
            continue;
        const FeedbackCommand& command = m_record.Pending(0);
        EXPECT_EQ(command.What, Kind::HallucinationBackdrop);
        // First keeps the type as asked, even when it is BackdropRandom. FirstFlag says that a
        // number was drawn, and Second carries that raw number.
        EXPECT_EQ(command.First, c.Asked);
        EXPECT_EQ(command.FirstFlag, c.Drawn);
        if (c.Drawn)
        {
            EXPECT_EQ(static_cast<uint32_t>(command.Second), firstDraw);
        }
    }
}

// What a record no game holds answers; the running feedback answers the same without a game.
void ExpectNothingKept(FeedbackServices& feedback, const FeedbackRecord* record)
{
    // The calls come first and the questions afterwards, so a value that was kept by mistake would
    // show in the answers.
    feedback.ShakeScreen(12);
    feedback.LiftCurseDarkness();
    feedback.AddPixelation(10);
    feedback.StartScreenPulse(8, 16, 0.5f);
    feedback.SetScreenShakeOffset(Vector2(3.0f, 4.0f));
    feedback.ShowHudText("lost");
    RNG rng;
    rng.SetSeed(77, 5);
    RNG copy = rng;
    feedback.ShowRandomSeedText(rng);
    EXPECT_EQ(rng.Next(), copy.Next()) << "the caller's generator is left as it was";
    feedback.ShowHallucination(20, 4);
    EXPECT_EQ(feedback.ScreenShakeCountdown(), 0);
    EXPECT_EQ(feedback.DarknessModifier(), 0.0f);
    EXPECT_EQ(feedback.CameraStyle(), 1);
    EXPECT_FALSE(feedback.ShowsChargeBars());
    EXPECT_EQ(feedback.AnnouncerVoiceMode(), 0);
    EXPECT_TRUE(feedback.WaterSurfaceEnabled());
    EXPECT_TRUE(feedback.IsOnCameraScreen(Vector2(-9999.0f, 0.0f))) << "no room, no camera to leave";
    // Without a record the caller can only check the answers; there is no queue or screen state to
    // look into.
    if (record == nullptr)
        return;
    EXPECT_EQ(record->PendingCount(), 0);
    EXPECT_EQ(record->Screen().PixelationCountdown, 0);
    EXPECT_EQ(record->Screen().BloomCountdown, 0);
    EXPECT_EQ(record->Screen().HallucinationCountdown, 0);
}

TEST(FeedbackUnheldTest, ARecordNoGameHoldsKeepsNothingAndAnswersNeutrally)
{
    // Hold is left out on purpose. The same object is passed twice, once to be called through the
    // interface and once to be inspected.
    FeedbackRecord record;
    ExpectNothingKept(record, &record);
    EXPECT_EQ(record.ShakeOffset(), Vector2());
}

FeedbackRecord* s_runningRecord = nullptr;

// Called by RunningFeedback for each request, so changing s_runningRecord redirects an object that
// already exists.
FeedbackRecord* RunningRecord()
{
    return s_runningRecord;
}

// The running feedback reaches the record of the game of the moment, and only that one.
TEST(FeedbackUnheldTest, TheRunningFeedbackReachesOnlyTheRecordOfTheMoment)
{
    RunningFeedback running(&RunningRecord);
    s_runningRecord = nullptr;
    ExpectNothingKept(running, nullptr);
    // Having no lookup at all must behave like a lookup that returns null.
    RunningFeedback unlinked(nullptr);
    ExpectNothingKept(unlinked, nullptr);

    FeedbackRecord first;
    FeedbackRecord second;
    first.Hold();
    second.Hold();
    s_runningRecord = &first;
    running.ShowRule();
    running.ShakeScreen(5);
    s_runningRecord = &second;
    running.ShowFortune();
    // The shake of 5 went to the first record and must not show through the second.
    EXPECT_EQ(running.ScreenShakeCountdown(), 0) << "the second game's screen is still";
    // Both records are locals of this test, so the pointer is cleared before they go.
    s_runningRecord = nullptr;

    EXPECT_EQ(PendingKinds(first), (std::vector<Kind>{Kind::Rule, Kind::Rumble}));
    EXPECT_EQ(first.ScreenShakeCountdown(), 5);
    EXPECT_EQ(PendingKinds(second), std::vector<Kind>{Kind::Fortune});
}

TEST(FeedbackServicesTest, NothingInstalledAnswersNeutrally)
{
    FeedbackServices& previous = Feedback();
    FeedbackServices::Install(nullptr);
    FeedbackServices& neutral = Feedback();
    // Feedback() must hand out a separate neutral object after null is installed. The check needs
    // something else to have been installed beforehand.
    EXPECT_NE(&neutral, &previous);
    neutral.ShakeScreen(12);
    neutral.LiftCurseDarkness();
    EXPECT_EQ(neutral.ScreenShakeCountdown(), 0);
    EXPECT_EQ(neutral.DarknessModifier(), 0.0f);
    // Differs from a record that no game holds, which answers 0.
    EXPECT_EQ(neutral.AnnouncerVoiceMode(), 1);
    EXPECT_EQ(neutral.CameraStyle(), 1);
    EXPECT_TRUE(neutral.IsOnCameraScreen(Vector2()));
    // The installed services are global, so the earlier ones are put back for the tests that
    // follow.
    FeedbackServices::Install(&previous);
}

} // namespace
