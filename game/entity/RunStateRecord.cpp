/*
 * Answers for the run from three places. Flags, stage marks and the clock are members; what was
 * fixed at the run's start is read from the installed source on every call, never cached; and
 * whatever reaches beyond the run is pushed as a request, in the order asked. The source is shared
 * by all records, while the request queue belongs to the caller and must outlive the record that
 * refers to it.
 */
#include "entity/RunStateRecord.h"

#include "entity/RunRequests.h"

namespace {

RunStateRecord::FactsSource s_factsSource = nullptr;

// Guards the bitset, whose test and set throw on a position outside it. A negative number has to
// be caught here, before the cast to size_t makes it huge.
bool IsFlag(int32_t flag)
{
    return flag >= 0 && flag < RunStateRecord::kFlagCount;
}

} // namespace

void RunStateRecord::InstallFactsSource(FactsSource source)
{
    s_factsSource = source;
}

// Builds a whole new Facts for each question, so two questions in a row can differ if the
// program's run changed between them.
RunStateRecord::Facts RunStateRecord::CurrentFacts()
{
    return s_factsSource != nullptr ? s_factsSource() : Facts{};
}

// Leaves the flags and the requests already queued as they are; ClearFlags is a separate call.
void RunStateRecord::ResetMarks()
{
    m_runTime = 0;
    m_lastStageWithHealth = 0;
    m_lastLevelWithDamage = 0;
    m_lastDevilRoomStage = 0;
}

// An unknown flag reads as false, and setting one does nothing.
bool RunStateRecord::GameStateFlag(int32_t flag) const
{
    return IsFlag(flag) && m_flags.test(static_cast<size_t>(flag));
}

void RunStateRecord::SetGameStateFlag(int32_t flag)
{
    SetRunStateFlag(flag, true);
}

void RunStateRecord::DiscardSavedRun()
{
    m_requests.Push({RunRequest::Kind::DiscardSavedRun});
}

// Only queues the ending: the run is still going when this returns, and the code after the call
// must allow for that.
void RunStateRecord::EndRun(int32_t ending)
{
    m_requests.Push({RunRequest::Kind::EndRun, ending});
}

int32_t RunStateRecord::DailySpecialDate() const
{
    return CurrentFacts().DailySpecialDate;
}

int32_t RunStateRecord::DailyEndStage() const
{
    return CurrentFacts().DailyEndStage;
}

bool RunStateRecord::DailyAltPath() const
{
    return CurrentFacts().DailyAltPath;
}

void RunStateRecord::FinishChallenge()
{
    m_requests.Push({RunRequest::Kind::FinishChallenge});
}

void RunStateRecord::ForgetRerunPocketCard(int32_t card)
{
    m_requests.Push({RunRequest::Kind::ForgetRerunPocketCard, card});
}

RunStateServices::RunContext RunStateRecord::CurrentRunContext()
{
    return CurrentFacts().Context;
}

int32_t RunStateRecord::BossRushParTime()
{
    return CurrentFacts().BossRushParTime;
}

int32_t RunStateRecord::PaleFleshParTime()
{
    return CurrentFacts().PaleFleshParTime;
}

bool RunStateRecord::IsModifiedRun()
{
    return CurrentFacts().ModifiedRun;
}

// Same bits as GameStateFlag; the two names serve two groups of callers of the interface.
bool RunStateRecord::RunStateFlag(int32_t flag)
{
    return GameStateFlag(flag);
}

void RunStateRecord::SetRunStateFlag(int32_t flag, bool on)
{
    if (IsFlag(flag))
        m_flags.set(static_cast<size_t>(flag), on);
}

uint32_t RunStateRecord::SeedForcedCurses()
{
    return CurrentFacts().SeedForcedCurses;
}

uint32_t RunStateRecord::SeedBlockedCurses()
{
    return CurrentFacts().SeedBlockedCurses;
}

int32_t RunStateRecord::SeedFloorCounter()
{
    return CurrentFacts().SeedFloorCounter;
}

int32_t RunStateRecord::PlayerType()
{
    return CurrentFacts().PlayerType;
}
