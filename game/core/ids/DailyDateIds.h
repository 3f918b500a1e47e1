#pragma once

#include <cstdint>

// Daily special dates that change the item draws.
enum eDailyDate : int32_t
{
    DateTreasureListA = 1,
    DatePillEffect = 4,
    DateOnlyOneItem = 14,
    DateBossDrop = 16,
    // Opens the first floor's devil room and favours its miniboss.
    DateDevilRoom = 17,
    DateTreasureListB = 18,
    DateBossDropItem = 26,
    DateOnePillEffect = 42,
    DateOneBossItem = 45,
    DateTreasureSet = 47,
    DateTreasureQuartet = 51,
    DateBossItem = 443,
    // Dates that change every player's statistics.
    DateLucky = 23,
    DateSlow = 44,
    // Draws every player larger.
    DateBigPlayer = 46,
    // Dates with rules of the daily run itself.
    DateRepeatPreviousDay = 2,
    DateEaster = 6,
    DateExtraArchive = 7,
    DateThanksgiving = 16,
};
