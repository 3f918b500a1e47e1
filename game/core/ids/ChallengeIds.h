#pragma once

#include <cstdint>

// Challenges the code names.
enum eChallenge : int32_t
{
    ChallengeNoPoopHealing = 13,
    // Floors of forty rooms and more, with two boss rooms.
    ChallengeManyRooms = 21,
    ChallengeFastMusic = 22,
    ChallengeSelfBlastingHurts = 23,
    ChallengeEverythingLocked = 24,
    ChallengeNoPoopHearts = 25,
    // Starts with some collectibles out of every pool.
    ChallengeWithoutGuns = 29,
    // The players' fear lasts a shorter cooldown on bosses.
    ChallengeFear = 30,
    // Starts each floor at its last boss room.
    ChallengeBossRoomStart = 31,
    ChallengeFriendsCharge = 33,
    ChallengeAllChampions = 34,
};

// Challenges the rooms name.
enum eRoomChallenge : int32_t
{
    // The collectibles wear the looks of others.
    ChallengeDisguisedItems = 32,
};
