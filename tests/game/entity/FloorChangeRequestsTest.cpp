/*
 * Checks the queue of changes to the floor that wait for a game to carry them out.
 * CurrentFloorChanges takes each request and passes it to the FloorChangeRequests its lookup names
 * at that moment, or drops it when there is none. The queue is a ring of fixed capacity: requests
 * leave through Pop in the order they came, and those that arrive while it is full are lost with a
 * single message.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "CapturedLog.h"
#include "entity/CurrentFloorChanges.h"
#include "entity/FloorChangeRequests.h"

namespace {

using ChangeKind = FloorChangeRequest::Kind;

FloorChangeRequests* s_currentChanges = nullptr;

// Passed as a function and not as a pointer to the requests, so a test can switch the target while
// CurrentFloorChanges stays the same.
FloorChangeRequests* CurrentChanges()
{
    return s_currentChanges;
}

class FloorChangeRequestsTest : public ::testing::Test
{
protected:
    // The pointer may name m_requests, which goes away with the fixture, so it must not carry over
    // into the next test.
    void TearDown() override { s_currentChanges = nullptr; }

    FloorChangeRequests m_requests;
};

TEST_F(FloorChangeRequestsTest, NothingIsAskedWithoutTheRequestsOfAGame)
{
    // Covers both ways of having no target: no lookup function, and a lookup that returns null.
    for (const bool lookup : {false, true})
    {
        SCOPED_TRACE(lookup ? "a lookup naming none" : "no lookup");
        CurrentFloorChanges changes(lookup ? &CurrentChanges : nullptr);
        changes.ForgetStageSeed(3);
        changes.ApplyMapEffect();
        changes.TurnRoomGold();
    }
    EXPECT_EQ(m_requests.Count(), 0);
}

// Each change waits with its own arguments, in the order asked, with the game the lookup names
// at the moment.
TEST_F(FloorChangeRequestsTest, ChangesWaitWithTheirArgumentsInTheOrderAsked)
{
    FloorChangeRequests other;
    CurrentFloorChanges changes(&CurrentChanges);
    s_currentChanges = &other;
    // Goes to the other queue. Once the pointer is switched, that queue must stay at this one
    // request.
    changes.ShowLevelMap();
    s_currentChanges = &m_requests;
    changes.ForgetStageSeed(9);
    changes.ApplyCompassEffect(true);
    changes.InitializeDevilAngelRoom(false, true);
    changes.ForceHorsemanBoss(77u);
    changes.RerollLevelPickups(5u);
    changes.AddAngelRoomChance(0.25f);
    changes.TurnRoomGold();
    EXPECT_EQ(other.Count(), 1);

    // Each row lists every field, so the loop also checks that arguments a change does not use
    // stay zero or false.
    const struct
    {
        ChangeKind What;
        int32_t First;
        uint32_t Bits;
        float Chance;
        bool Flag, OtherFlag;
    } expected[] = {
        {ChangeKind::ForgetStageSeed, 9, 0, 0.0f, false, false},
        {ChangeKind::ApplyCompassEffect, 0, 0, 0.0f, true, false},
        {ChangeKind::InitializeDevilAngelRoom, 0, 0, 0.0f, false, true},
        {ChangeKind::ForceHorsemanBoss, 0, 77u, 0.0f, false, false},
        {ChangeKind::RerollLevelPickups, 0, 5u, 0.0f, false, false},
        {ChangeKind::AddAngelRoomChance, 0, 0, 0.25f, false, false},
        {ChangeKind::TurnRoomGold, 0, 0, 0.0f, false, false},
    };
    ASSERT_EQ(m_requests.Count(), static_cast<int32_t>(std::size(expected)));
    FloorChangeRequest request;
    for (const auto& e : expected)
    {
        SCOPED_TRACE(static_cast<int>(e.What));
        // Pop fills the same request each time, so a value left over from the previous change
        // would show up as a mismatch.
        ASSERT_TRUE(m_requests.Pop(request));
        EXPECT_EQ(request.What, e.What);
        EXPECT_EQ(request.First, e.First);
        EXPECT_EQ(request.Bits, e.Bits);
        EXPECT_FLOAT_EQ(request.Chance, e.Chance);
        EXPECT_EQ(request.Flag, e.Flag);
        EXPECT_EQ(request.OtherFlag, e.OtherFlag);
    }
    // An empty queue answers false.
    EXPECT_FALSE(m_requests.Pop(request));
}

// A full ring keeps what waits, drops what comes late, says so once, and takes changes again
// once drained; the ring wraps around its end.
TEST_F(FloorChangeRequestsTest, AFullRingDropsTheLateChangesAndSaysSoOnce)
{
    FloorChangeRequest request;
    // One request goes in and out first, which moves the start of the ring off its first slot;
    // filling it to capacity then has to wrap around the end.
    m_requests.ForgetStageSeed(-1);
    ASSERT_TRUE(m_requests.Pop(request));
    CapturedLog log;
    for (int32_t i = 0; i < FloorChangeRequests::kCapacity; ++i)
        m_requests.ForgetStageSeed(i);
    m_requests.ForgetStageSeed(1000);
    m_requests.ForgetStageSeed(1001);
    EXPECT_EQ(m_requests.Count(), FloorChangeRequests::kCapacity);
    // The last slot still holds the last request that fitted, not 1000 or 1001.
    EXPECT_EQ(m_requests.At(FloorChangeRequests::kCapacity - 1).First, FloorChangeRequests::kCapacity - 1);
    const std::string text = log.Text();
    const size_t first = text.find("full");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("full", first + 1), std::string::npos) << text;
    for (int32_t i = 0; i < FloorChangeRequests::kCapacity; ++i)
    {
        // Draining in order across the wrap yields 0 up to kCapacity - 1.
        ASSERT_TRUE(m_requests.Pop(request));
        EXPECT_EQ(request.First, i);
    }
    EXPECT_FALSE(m_requests.Pop(request));
    // Two requests wait when Clear runs, so the count of 0 afterwards comes from Clear and not
    // from the draining above.
    m_requests.ForgetStageSeed(5);
    m_requests.ForgetStageSeed(6);
    EXPECT_EQ(m_requests.Count(), 2);
    m_requests.Clear();
    EXPECT_EQ(m_requests.Count(), 0);
}

} // namespace
