/*
 * Collects what the next run should be in m_runStart and raises its pending flag, and works out
 * which daily run is current. The request methods also keep the counters that depend on how a run
 * begins, such as quick restarts and dailies. Choosing a character, challenge or difficulty only
 * stores the values.
 */
#include "app/Manager.h"

#include "System/Log.h"
#include "app/Game.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EventCounterIds.h"

namespace {

// Event counters of the daily runs: played, played yesterday, days in a row.
constexpr int32_t kCounterDailiesPlayed = 190;
constexpr int kQuickRestartsForAchievement = 7;
// The daily run's day begins at this hour of the local clock.
constexpr int kDailyDayStartHour = 10;

void BringToZero(PersistentGameData& data, int32_t counter)
{
    // Counters are changed by adding, so the current value is added with its sign turned: 5 gets
    // -5.
    data.IncreaseEventCounter(counter, -static_cast<int32_t>(data.GetEventCounter(counter)));
}

} // namespace

void Manager::RequestDailyRun(uint8_t practice)
{
    m_runStart.daily.SetPractice(practice != 0);
    m_runStart.continueRun = 0;
    m_runStart.continueRerun = 0;
    m_runStart.debugRun = 0;
    m_runStart.pending = 1;
    m_quickRestartCount = 0;
    // Practice runs leave here, before the counters of daily runs are touched.
    if (practice != 0)
        return;
    if (m_persistentGameData.GetEventCounter(EventDailyPlayedToday) != 0)
        BringToZero(m_persistentGameData, EventDailyStreak);
    m_persistentGameData.EditRecord().Counters[EventDailyPlayedToday] = 1;
    m_persistentGameData.Dirty = true;
    m_persistentGameData.IncreaseEventCounter(kCounterDailiesPlayed, 1);
}

void Manager::RequestRestart(bool clearSpecialSeeds, bool quickRestart, Seeds seeds)
{
    if (g_Game == nullptr)
        Log(LOG_ASSERT, "Game must not be NULL\n");
    // A custom seed is replayed as it was, except inside a challenge, which draws afresh.
    const bool keepSeed = seeds.IsCustomRun() && (g_Game == nullptr || g_Game->Challenge == 0);
    // A custom start seed survives only outside challenges; in challenge 5, for example, zero is
    // passed on instead.
    const uint32_t startSeed = keepSeed ? seeds.StartSeed : 0;
    m_runStart.seeds = seeds;
    m_runStart.seeds.InitFromStartSeed(startSeed);
    if (clearSpecialSeeds && g_Game != nullptr)
        g_Game->GetSeeds().ClearSeedEffects();
    m_runStart.pending = 1;
    m_saveOnLeave = 0;
    if (quickRestart)
    {
        // The seventh quick restart in a row unlocks the achievement. A normal restart or a daily
        // run sets the count back to zero.
        if (++m_quickRestartCount >= kQuickRestartsForAchievement)
            m_persistentGameData.UnlockAchievement(AchievementQuickRestarts);
    }
    else
    {
        m_quickRestartCount = 0;
    }
    // Either kind of restart abandons the run, so the streak of winning characters ends.
    m_persistentGameData.SetWinStreakCharacters(0);
}

void Manager::SetRunStartChoice(int playerType, int challenge, int difficulty)
{
    // Does not set pending: the values wait until a request raises it.
    m_runStart.playerType = playerType;
    m_runStart.challenge = challenge;
    m_runStart.difficulty = difficulty;
}

UtcDate Manager::GetCurrentDailyDate() const
{
    return GetDailyDateAt(std::time(nullptr));
}

UtcDate Manager::GetDailyDateAt(std::time_t now)
{
    std::tm local = {};
    // Fills the caller's own struct, unlike localtime, whose shared buffer another call may
    // overwrite.
    localtime_r(&now, &local);
    UtcDate date;
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    date.Set(local.tm_year + 1900, UtcDate::FIELD_YEAR);
    date.Set(local.tm_mon + 1, UtcDate::FIELD_MONTH);
    date.Set(local.tm_mday, UtcDate::FIELD_DAY);
    // Shifts the clock so that ten in the morning becomes hour 0. Earlier hours go negative, 08:30
    // giving -2, and UtcDate has to borrow from the day set above.
    date.Set(local.tm_hour - kDailyDayStartHour, UtcDate::FIELD_HOUR);
    date.Set(local.tm_min, UtcDate::FIELD_MINUTE);
    date.Set(local.tm_sec, UtcDate::FIELD_SECOND);
    return date;
}

void Manager::UpdateDailyDate()
{
    const UtcDate date = GetCurrentDailyDate();
    // Packs the date into decimal digits, year, then two for the month and two for the day, so
    // different days give different numbers.
    const auto number = static_cast<uint32_t>(date.GetYear() * 10000 + date.GetMonth() * 100 + date.GetDay());
    m_runStart.daily.Generate(number);
}
