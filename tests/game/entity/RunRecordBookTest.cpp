/*
 * Tests a book that turns what a run counts into queued requests, and the records object that
 * reaches such a book through a lookup. The fixture gives each test a fresh queue with a book on
 * top of it, while the links to the save slot are static, so SetUp installs them and TearDown
 * empties them. A counter read through the book is the slot's value plus the increases still
 * waiting in the queue.
 */
#include <gtest/gtest.h>

#include "InstalledServices.h"
#include "entity/CurrentRunRecords.h"
#include "entity/RunRequests.h"
#include "entity/RunStateServices.h"

namespace {

// Counter 7 stands at 10 in the slot; every other at 0.
int32_t SlotCounter(int32_t counter)
{
    return counter == 7 ? 10 : 0;
}

// The links are addresses of free functions, which carry no state of their own, so the answer
// lives out here where a test can flip it midway.
bool s_slotReadOnly = false;

bool SlotReadOnly()
{
    return s_slotReadOnly;
}

class ModifiedRun final : public RunStateServices
{
public:
    bool IsModifiedRun() override { return true; }
};

class RunRecordBookTest : public ::testing::Test
{
protected:
    void SetUp() override { RunRecordBook::InstallLinks({&SlotCounter, nullptr, &SlotReadOnly, nullptr}); }
    void TearDown() override
    {
        // Links and flag outlive the fixture. SetUp does not reset the flag, so a test that left
        // it true would lock the slot for the tests after it.
        RunRecordBook::InstallLinks({});
        s_slotReadOnly = false;
    }

    RunRequests m_requests;
    RunRecordBook m_book{m_requests};
};

TEST_F(RunRecordBookTest, EveryAnswerIsNeutralWithoutABookOrLinks)
{
    CurrentRunRecords records(nullptr);
    records.IncreaseEventCounter(7, 1);
    records.AddEncounteredBoss(45, 0);
    // Starting at -1 shows that the call writes both outputs: the zeros below cannot be left over.
    int32_t type = -1;
    int32_t variant = -1;
    records.RandomEncounteredBoss(type, variant);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(records.EventCounter(7), 0);
    EXPECT_EQ(records.AddShopVisit(), 0);
    EXPECT_EQ(m_requests.Count(), 0);

    // With SlotCounter still linked, the read below would give 10 + 2 = 12.
    RunRecordBook::InstallLinks({});
    m_book.IncreaseEventCounter(7, 2);
    EXPECT_EQ(m_book.EventCounter(7), 2) << "an empty slot with the queued increase";
    EXPECT_EQ(m_book.BestiaryEncounters(45, 0), 0);
}

// The installed records answer with the book the lookup names: its shop count runs on.
TEST_F(RunRecordBookTest, TheInstalledRecordsFollowTheBookOfTheMoment)
{
    // The lookup captures nothing, so the pointer it returns has to be static.
    static RunRecordBook* s_book = nullptr;
    s_book = &m_book;
    CurrentRunRecords records([] { return s_book; });
    EXPECT_EQ(records.AddShopVisit(), 1);
    EXPECT_EQ(records.AddShopVisit(), 2);
    records.AddTreasureRoomVisit();
    EXPECT_EQ(m_book.ShopVisits(), 2);
    EXPECT_EQ(m_book.TreasureRoomVisits(), 1);
    m_book.Reset();
    EXPECT_EQ(records.AddShopVisit(), 1);
}

TEST_F(RunRecordBookTest, RequestsWaitInTheOrderBookedWithTheirArguments)
{
    m_book.CountPickup(20, 3);
    m_book.ScoreRoomCleared(5, 2, true);
    m_book.SetCompletionMark(4, 6, true);
    m_book.RecordBestiaryKill(10, 1);
    m_book.SaveChangedProgress();
    // Arguments a call does not take are expected as 0 and false. One request object is reused for
    // every Pop, so a value left from the entry before would show.
    const struct
    {
        RunRequest::Kind What;
        int32_t First;
        int32_t Second;
        bool Flag;
    } expected[] = {{RunRequest::Kind::CountPickup, 20, 3, false},
                    {RunRequest::Kind::ScoreRoomCleared, 5, 2, true},
                    {RunRequest::Kind::SetCompletionMark, 4, 6, true},
                    {RunRequest::Kind::RecordBestiaryKill, 10, 1, false},
                    {RunRequest::Kind::SaveChangedProgress, 0, 0, false}};
    RunRequest request;
    for (const auto& entry : expected)
    {
        ASSERT_TRUE(m_requests.Pop(request));
        EXPECT_EQ(request.What, entry.What);
        EXPECT_EQ(request.First, entry.First);
        EXPECT_EQ(request.Second, entry.Second);
        EXPECT_EQ(request.Flag, entry.Flag);
    }
    EXPECT_FALSE(m_requests.Pop(request));
}

// A rule that counts and reads in one step sees its own count before the program carries the
// increases out: unsigned, and none while the slot is read-only.
TEST_F(RunRecordBookTest, ACounterReadsBackTheIncreasesStillQueued)
{
    m_book.IncreaseEventCounter(7, 2);
    m_book.IncreaseEventCounter(8, 5);
    m_book.CountEventInAnyRun(7);
    // The slot's 10, plus 2, plus 1 for the event counted in any run.
    EXPECT_EQ(m_book.EventCounter(7), 13);
    EXPECT_EQ(m_book.EventCounter(8), 5);
    m_book.IncreaseEventCounter(7, -20);
    EXPECT_EQ(m_book.EventCounter(7), 0);
    m_book.SetProgressReadOnly(true);
    m_book.IncreaseEventCounter(7, 4);
    EXPECT_EQ(m_book.EventCounter(7), 0);
    m_book.SetProgressReadOnly(false);
    m_book.IncreaseEventCounter(7, 1);
    // The floor at zero holds at each increase and not just for the total: 13 - 20 stops at 0, the
    // 4 asked while read-only is dropped, and 1 remains. Flooring only the sum, 13 - 20 + 1 = -6,
    // would read 0.
    EXPECT_EQ(m_book.EventCounter(7), 1);

    m_requests.Clear();
    s_slotReadOnly = true;
    m_book.IncreaseEventCounter(7, 3);
    EXPECT_EQ(m_book.EventCounter(7), 10) << "a read-only slot takes nothing";
}

// A modified run counts only the events counted in any run.
TEST_F(RunRecordBookTest, AModifiedRunLeavesTheRunsCountersAlone)
{
    ModifiedRun modified;
    InstalledServices<RunStateServices> installed(modified, RunState());
    m_book.IncreaseEventCounter(7, 2);
    m_book.CountEventInAnyRun(7);
    ASSERT_EQ(m_requests.Count(), 1);
    EXPECT_EQ(m_requests.At(0).What, RunRequest::Kind::CountEventInAnyRun);
    // The slot's 10 plus the one queued event; the increase of 2 never reached the queue, so the
    // read does not see it.
    EXPECT_EQ(m_book.EventCounter(7), 11);
}

} // namespace
