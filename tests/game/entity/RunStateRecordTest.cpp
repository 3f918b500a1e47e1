/*
 * Tests a record that keeps a run's flags and marks itself, asks a static source for the facts the
 * program knows, and queues requests such as ending the run. A second object holds no state and
 * forwards to whichever record its lookup names at the time of the call, so changing one
 * file-level pointer redirects it. That pointer and the facts source are shared by the tests and
 * cleared after each one. The last test works on the request queue directly to pin down how its
 * ring behaves when full.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "entity/CurrentRunState.h"
#include "entity/RunRequests.h"
#include "entity/RunStateRecord.h"

namespace {

// The numbers all differ from each other and from zero, so an accessor that reads the wrong number
// or falls back to the neutral answer fails its check.
RunStateRecord::Facts GivenFacts()
{
    RunStateRecord::Facts facts;
    facts.DailySpecialDate = 3;
    facts.DailyEndStage = 11;
    facts.DailyAltPath = true;
    facts.Context.Present = true;
    facts.Context.IsChallenge = true;
    facts.Context.EndStage = 9;
    facts.BossRushParTime = 100;
    facts.PaleFleshParTime = 200;
    facts.ModifiedRun = true;
    facts.SeedForcedCurses = 0x5;
    facts.SeedBlockedCurses = 0x40;
    facts.SeedFloorCounter = 4;
    facts.PlayerType = 7;
    return facts;
}

// The record that CurrentRecord names; null stands for a moment without one.
RunStateRecord* s_current = nullptr;

RunStateRecord* CurrentRecord()
{
    return s_current;
}

class RunStateRecordTest : public ::testing::Test
{
protected:
    // Both outlive the fixture: a source left installed would feed facts to tests that expect
    // none, and the pointer would be left naming a destroyed m_record.
    void TearDown() override
    {
        RunStateRecord::InstallFactsSource(nullptr);
        s_current = nullptr;
    }

    RunRequests m_requests;
    RunStateRecord m_record{m_requests};
};

TEST_F(RunStateRecordTest, EveryAnswerIsNeutralWithoutARecordOrFacts)
{
    // The record gets a flag and a stage first, so the neutral answers in the loop prove that the
    // state never reached it.
    m_record.SetGameStateFlag(3);
    m_record.SetLastDevilRoomStage(5);
    // s_current is null throughout this test, so the second pass has a lookup to call, but one
    // that returns no record.
    for (const bool lookup : {false, true})
    {
        SCOPED_TRACE(lookup ? "a lookup naming none" : "no lookup");
        CurrentRunState state(lookup ? &CurrentRecord : nullptr);
        state.SetGameStateFlag(3);
        state.EndRun(1);
        EXPECT_FALSE(state.GameStateFlag(3));
        EXPECT_EQ(state.LastDevilRoomStage(), 0);
        EXPECT_FALSE(state.CurrentRunContext().Present);
        EXPECT_EQ(m_requests.Count(), 0);
    }
    // The record itself exists here but has no facts source, so each fact falls back to zero,
    // false or an absent context.
    EXPECT_EQ(m_record.DailySpecialDate(), 0);
    EXPECT_FALSE(m_record.CurrentRunContext().Present);
    EXPECT_EQ(m_record.BossRushParTime(), 0);
    EXPECT_FALSE(m_record.IsModifiedRun());
    EXPECT_EQ(m_record.PlayerType(), 0);
}

// The installed services answer with the record the lookup names at the moment.
TEST_F(RunStateRecordTest, TheInstalledStateFollowsTheRecordOfTheMoment)
{
    RunRequests otherRequests;
    RunStateRecord other(otherRequests);
    CurrentRunState state(&CurrentRecord);
    s_current = &m_record;
    state.SetRunStateFlag(43, true);
    state.SetLastStageWithHealth(6);
    s_current = &other;
    // The flag went into m_record, so reading it as unset here shows that the state keeps no copy
    // between calls.
    EXPECT_FALSE(state.RunStateFlag(43));
    state.EndRun(2);
    EXPECT_EQ(otherRequests.Count(), 1);
    EXPECT_EQ(m_requests.Count(), 0);
    s_current = &m_record;
    EXPECT_TRUE(state.RunStateFlag(43));
    EXPECT_EQ(state.LastStageWithHealth(), 6);
}

TEST_F(RunStateRecordTest, FlagsKeepOnlyTheirRangeAndOutlastANewRunsMarks)
{
    // Flag 43 is the last one accepted; setting 44 or -1 must be ignored, and reading an index out
    // of range answers false.
    m_record.SetGameStateFlag(0);
    m_record.SetRunStateFlag(43, true);
    m_record.SetRunStateFlag(44, true);
    m_record.SetRunStateFlag(-1, true);
    EXPECT_TRUE(m_record.GameStateFlag(0));
    EXPECT_TRUE(m_record.RunStateFlag(43));
    EXPECT_FALSE(m_record.RunStateFlag(44));
    EXPECT_FALSE(m_record.GameStateFlag(-1));
    // Both pairs of accessors work on the same flags: what SetGameStateFlag(0) set,
    // SetRunStateFlag(0, false) clears.
    m_record.SetRunStateFlag(0, false);
    EXPECT_FALSE(m_record.GameStateFlag(0));

    m_record.SetLastStageWithHealth(2);
    m_record.SetLastDevilRoomStage(3);
    m_record.SetLastLevelWithDamage(4);
    m_record.SetRunTime(40);
    m_record.AdvanceRunTime();
    EXPECT_EQ(m_record.RunTimeCounter(), 41);
    EXPECT_EQ(m_record.LastDevilRoomStage(), 3);
    EXPECT_EQ(m_record.LastLevelWithDamage(), 4);
    // Starting over takes two calls: this one zeroes the run time and the three marks, and
    // ClearFlags further down drops the flags.
    m_record.ResetMarks();
    EXPECT_EQ(m_record.RunTimeCounter(), 0);
    EXPECT_EQ(m_record.LastStageWithHealth(), 0);
    EXPECT_EQ(m_record.LastDevilRoomStage(), 0);
    EXPECT_EQ(m_record.LastLevelWithDamage(), 0);
    EXPECT_TRUE(m_record.RunStateFlag(43)) << "the flags last until the run is left";
    m_record.ClearFlags();
    EXPECT_FALSE(m_record.RunStateFlag(43));
}

TEST_F(RunStateRecordTest, TheFactsAreTheProgramsOfTheMoment)
{
    // The fixture built m_record before this source was installed, so the record has to ask for
    // the facts on each call and not when it is constructed.
    RunStateRecord::InstallFactsSource([] { return GivenFacts(); });
    EXPECT_EQ(m_record.DailySpecialDate(), 3);
    EXPECT_EQ(m_record.DailyEndStage(), 11);
    EXPECT_TRUE(m_record.DailyAltPath());
    EXPECT_TRUE(m_record.CurrentRunContext().IsChallenge);
    EXPECT_EQ(m_record.CurrentRunContext().EndStage, 9);
    EXPECT_EQ(m_record.BossRushParTime(), 100);
    EXPECT_EQ(m_record.PaleFleshParTime(), 200);
    EXPECT_TRUE(m_record.IsModifiedRun());
    EXPECT_EQ(m_record.SeedForcedCurses(), 0x5u);
    EXPECT_EQ(m_record.SeedBlockedCurses(), 0x40u);
    EXPECT_EQ(m_record.SeedFloorCounter(), 4);
    EXPECT_EQ(m_record.PlayerType(), 7);
}

TEST_F(RunStateRecordTest, RequestsWaitInTheOrderAsked)
{
    m_record.FinishChallenge();
    m_record.EndRun(2);
    m_record.ForgetRerunPocketCard(9);
    m_record.DiscardSavedRun();
    const RunRequest::Kind order[] = {RunRequest::Kind::FinishChallenge, RunRequest::Kind::EndRun,
                                      RunRequest::Kind::ForgetRerunPocketCard, RunRequest::Kind::DiscardSavedRun};
    // What each request carries in First. The requests without an argument expect 0, even though
    // the reused request object still held 9 before the last Pop.
    const int32_t firsts[] = {0, 2, 9, 0};
    RunRequest request;
    for (int32_t i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(m_requests.Pop(request));
        EXPECT_EQ(request.What, order[i]);
        EXPECT_EQ(request.First, firsts[i]);
    }
    EXPECT_FALSE(m_requests.Pop(request));
}

// A full ring drops what comes late, keeps what waits, logs the loss once and takes requests
// again once drained; the ring wraps around its end.
TEST_F(RunStateRecordTest, AFullRingDropsTheLateRequestsAndSaysSoOnce)
{
    CapturedLog log;
    RunRequest request;
    // One push and pop moves the ring's start off its first place, so filling it to capacity below
    // has to run past the end and wrap.
    m_requests.Push({RunRequest::Kind::EndRun, -1});
    ASSERT_TRUE(m_requests.Pop(request));
    for (int32_t i = 0; i < RunRequests::kCapacity; ++i)
        ASSERT_TRUE(m_requests.Push({RunRequest::Kind::EndRun, i}));
    EXPECT_FALSE(m_requests.Push({RunRequest::Kind::EndRun, 1000}));
    EXPECT_FALSE(m_requests.Push({RunRequest::Kind::EndRun, 1001}));
    EXPECT_EQ(m_requests.Count(), RunRequests::kCapacity);
    const std::string text = log.Text();
    // Two pushes were refused, yet a second search, from one past the first hit, must find
    // nothing.
    const size_t first = text.find("full");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("full", first + 1), std::string::npos) << text;
    // Getting 0 to kCapacity - 1 back in order shows that neither 1000 nor 1001 displaced a
    // waiting request.
    for (int32_t i = 0; i < RunRequests::kCapacity; ++i)
    {
        ASSERT_TRUE(m_requests.Pop(request));
        EXPECT_EQ(request.First, i);
    }
    EXPECT_FALSE(m_requests.Pop(request));
    EXPECT_TRUE(m_requests.Push({RunRequest::Kind::EndRun, 5}));
}

} // namespace
