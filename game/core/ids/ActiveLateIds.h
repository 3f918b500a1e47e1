/*
 * Names ids of several kinds in one unscoped enum, so a number alone does not tell its kind: 35 is
 * a particle here but ActiveBookUseItem in ActiveItemIds.h.
 */
#pragma once

#include <cstdint>

// Ids the time-stopping, shot-catching, type-changing and raising active items name.
enum eActiveLateRef : int32_t
{
    ActiveLateTypeChanger = 482,
    ActiveLatePriceCutter = 521,
    ActiveLateTypeChangerBook = 39,
    ActiveLateSacrifice = 536,
    ActiveLateSacrificeFallback = 51,
    ActiveLateSacrificeCostume = 43,
    ActiveLateSacrificeSoundFriends = 241,
    ActiveLateRaiser = 545,
    ActiveLateRaisedBoneA = 277,
    ActiveLateRaisedBoneB = 227,
    ActiveLateRaiseSoundNpc = 115,
    ActiveLateRaiseSoundDone = 316,
    ActiveLateRaiseParticle = 35,
    ActiveLateRaiseEffect = 5,
};
