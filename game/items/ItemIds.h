#pragma once

#include <cstdint>

// Item numbers that the item draws name. Grows as item behaviour lands.
namespace ItemIds {

// What an exhausted treasure pool hands out.
constexpr int32_t kFallbackCollectible = 25;
// The book that a pool's upgrade chance turns a draw into.
constexpr int32_t kUpgradeBook = 33;
constexpr int32_t kRandomPoolCollectible = 402;
// The challenge that starts with some collectibles out of every pool.
constexpr int32_t kChallengeWithoutGuns = 29;

// Daily special dates that change the draws.
constexpr int32_t kDateOneBossItem = 45;
constexpr int32_t kDateBossItem = 443;
constexpr int32_t kDateTreasureSet = 47;
constexpr int32_t kDateTreasureQuartet = 51;
constexpr int32_t kDateBossDrop = 16;
constexpr int32_t kDateBossDropItem = 26;
constexpr int32_t kDateTreasureListA = 1;
constexpr int32_t kDateTreasureListB = 18;
constexpr int32_t kDateOnePillEffect = 42;
constexpr int32_t kDatePillEffect = 4;

// Pill effects that the run's health turns into their milder twin.
constexpr int32_t kPillHealthDown = 1;
constexpr int32_t kPillHealthDownMild = 5;
constexpr int32_t kPillContainersDown = 6;
constexpr int32_t kPillContainersUp = 7;
constexpr int32_t kSoulOnlyPlayerType = 4;

} // namespace ItemIds
