/*
 * Keeps the run's met bosses and visit counts in memory, while news for the score sheet and the
 * save slot is only pushed onto a shared request queue. EventCounter is the one reader of that
 * queue here: it starts from the saved value and replays the pending requests over it. Calls that
 * need an immediate answer or effect go through the installed function links, each checked for
 * null first.
 */
#include "entity/RunRecordBook.h"

#include <algorithm>

#include "Math/Random.h"
#include "entity/NpcTraits.h"
#include "entity/RunRequests.h"
#include "entity/RunStateServices.h"

namespace {

RunRecordBook::Links s_links;

// The save slot's counters stay unsigned: a decrease stops at 0.
uint32_t Increased(uint32_t value, int32_t amount)
{
    if (amount >= 0)
        return value + static_cast<uint32_t>(amount);
    // Negating in unsigned arithmetic avoids signed overflow for the lowest int32_t. With amount
    // -3 the magnitude is 3: a value of 5 becomes 2, a value of 2 becomes 0.
    const uint32_t magnitude = 0u - static_cast<uint32_t>(amount);
    return magnitude > value ? 0u : value - magnitude;
}

} // namespace

void RunRecordBook::InstallLinks(const Links& links)
{
    // The links are static, so every book shares them and Reset leaves them in place.
    s_links = links;
}

void RunRecordBook::Reset()
{
    // Requests already queued are not withdrawn here.
    m_metBosses.clear();
    m_treasureRoomVisits = 0;
    m_shopVisits = 0;
}

bool RunRecordBook::HasMetBoss(int32_t type, int32_t variant) const
{
    return std::any_of(m_metBosses.begin(), m_metBosses.end(),
                       [&](const MetBoss& boss) { return boss.Type == type && boss.Variant == variant; });
}

// A modified run leaves the save slot's counters as they were.
void RunRecordBook::IncreaseEventCounter(int32_t counter, int32_t amount)
{
    // The run is checked at booking time, so a request already queued is not dropped if the run
    // becomes modified later.
    if (!RunState().IsModifiedRun())
        m_requests.Push({RunRequest::Kind::IncreaseEventCounter, counter, amount});
}

// The slot's count with the increases still queued, as the slot will take them: none while it is
// read-only, as the queued switches leave it.
int32_t RunRecordBook::EventCounter(int32_t counter) const
{
    uint32_t value = s_links.SavedEventCounter != nullptr ? static_cast<uint32_t>(s_links.SavedEventCounter(counter)) : 0u;
    bool readOnly = s_links.ProgressReadOnly != nullptr && s_links.ProgressReadOnly();
    // Queue order matters, because a read-only switch affects only the requests behind it. From a
    // saved 5, the queue +2, read-only on, +4, read-only off, -10 gives 7, skips the 4, then stops
    // at 0.
    for (int32_t i = 0; i < m_requests.Count(); ++i)
    {
        const RunRequest& request = m_requests.At(i);
        if (request.What == RunRequest::Kind::SetProgressReadOnly)
            readOnly = request.Flag;
        else if (!readOnly && request.First == counter && request.What == RunRequest::Kind::IncreaseEventCounter)
            value = Increased(value, request.Second);
        else if (!readOnly && request.First == counter && request.What == RunRequest::Kind::CountEventInAnyRun)
            value = Increased(value, 1);
    }
    return static_cast<int32_t>(value);
}

// Parts of a boss and the kinds that are never imitated stay out of the list.
void RunRecordBook::AddEncounteredBoss(int32_t type, int32_t variant)
{
    // A kind already listed is not added again, so meeting it repeatedly does not raise its odds
    // in RandomMetBoss.
    if (NpcTraits::Has(type, variant, NpcTrait::NeverImitated) || HasMetBoss(type, variant))
        return;
    m_metBosses.push_back(MetBoss{type, variant});
}

RunRecordBook::MetBoss RunRecordBook::RandomMetBoss() const
{
    // Also keeps the modulo below from dividing by zero.
    if (m_metBosses.empty())
        return MetBoss{};
    return m_metBosses[Random() % static_cast<uint32_t>(m_metBosses.size())];
}

void RunRecordBook::RandomEncounteredBoss(int32_t& type, int32_t& variant)
{
    // Both outputs are overwritten even when no boss was met; they then become 0.
    const MetBoss boss = RandomMetBoss();
    type = boss.Type;
    variant = boss.Variant;
}

void RunRecordBook::CountPickup(int32_t variant, int32_t subType)
{
    m_requests.Push({RunRequest::Kind::CountPickup, variant, subType});
}

void RunRecordBook::TellPlayersOfEnemyDeath(const Entity& npc)
{
    // Runs at once, unlike the queued records around it.
    if (s_links.TellPlayersOfEnemyDeath != nullptr)
        s_links.TellPlayersOfEnemyDeath(npc);
}

void RunRecordBook::RecordBestiaryHit(int32_t type, int32_t variant)
{
    m_requests.Push({RunRequest::Kind::RecordBestiaryHit, type, variant});
}

void RunRecordBook::RecordBestiaryDeath(int32_t type, int32_t variant)
{
    m_requests.Push({RunRequest::Kind::RecordBestiaryDeath, type, variant});
}

void RunRecordBook::RecordBestiaryKill(int32_t type, int32_t variant)
{
    m_requests.Push({RunRequest::Kind::RecordBestiaryKill, type, variant});
}

int32_t RunRecordBook::BestiaryEncounters(int32_t type, int32_t variant) const
{
    return s_links.BestiaryEncounters != nullptr ? s_links.BestiaryEncounters(type, variant) : 0;
}

int32_t RunRecordBook::AddShopVisit()
{
    // The answer includes this visit: the first call after Reset returns 1.
    return ++m_shopVisits;
}

void RunRecordBook::ScoreRoomExplored(int32_t roomType, int32_t layoutShape)
{
    m_requests.Push({RunRequest::Kind::ScoreRoomExplored, roomType, layoutShape});
}

void RunRecordBook::ScoreRoomCleared(int32_t roomType, int32_t layoutShape, bool floorHasBossChallenge)
{
    m_requests.Push({RunRequest::Kind::ScoreRoomCleared, roomType, layoutShape, floorHasBossChallenge});
}

void RunRecordBook::IncreaseLevelCounter(int32_t stage)
{
    m_requests.Push({RunRequest::Kind::IncreaseLevelCounter, stage});
}

void RunRecordBook::AddBeatenBoss(int32_t id)
{
    m_requests.Push({RunRequest::Kind::AddBeatenBoss, id});
}

void RunRecordBook::AddBeatenMiniBoss(int32_t id)
{
    m_requests.Push({RunRequest::Kind::AddBeatenMiniBoss, id});
}

void RunRecordBook::CountEventInAnyRun(int32_t counter)
{
    // Skips the modified-run check that IncreaseEventCounter makes; EventCounter replays it as an
    // increase of 1.
    m_requests.Push({RunRequest::Kind::CountEventInAnyRun, counter});
}

void RunRecordBook::SetCompletionMark(int32_t mark, int32_t playerType, bool hard)
{
    m_requests.Push({RunRequest::Kind::SetCompletionMark, mark, playerType, hard});
}

void RunRecordBook::CountAngelKill()
{
    m_requests.Push({RunRequest::Kind::CountAngelKill});
}

void RunRecordBook::SetProgressReadOnly(bool readOnly)
{
    // The two zeros fill the number fields so that readOnly lands in Flag, where EventCounter
    // looks for it.
    m_requests.Push({RunRequest::Kind::SetProgressReadOnly, 0, 0, readOnly});
}

void RunRecordBook::UnlockAchievementInTurn(int32_t id)
{
    m_requests.Push({RunRequest::Kind::UnlockAchievement, id});
}

void RunRecordBook::SaveChangedProgress()
{
    m_requests.Push({RunRequest::Kind::SaveChangedProgress});
}
