#pragma once

#include <cstdint>

// Event counters of the save.
enum eEventCounter : int32_t
{
    // Picks the scene of the third ending.
    EventFloorEndings = 1,
    EventRocksBroken = 2,
    EventTintedRocksBroken = 3,
    EventSpecialRocksBroken = 4,
    EventPoopBroken = 5,
    EventRestartsLeft = 21,
    EventQuickRestarts = 22,
    EventDailyPlayedToday = 191,
    EventDailyStreak = 192,
    EventDailyWins = 193,
    EventRainbowPoopBroken = 194,
    EventDoorsBlown = 199,

    // Wins over the tenth stage's other boss: the first makes curses come more often.
    EventCursesMoreOften = 11,
    // Rests that found the hearts already full count too.
    EventSleepHeal = 202,

    // Wins over the last floors' bosses.
    EventFinalPathWins = 26,
    EventStageNineWins = 158,
    EventStageTenWins = 13,
    EventStageElevenWins = 25,
    EventStageElevenAltWins = 24,
    EventStageTwelveWins = 187,
    EventBossRushWins = 111,
};
