#pragma once

#include <cstdint>

// The fixed rules by which progress unlocks achievements, as tables walked in order.
namespace ProgressRules {

// Counter reaches Threshold -> Achievement.
struct CounterRule
{
    int32_t Counter;
    uint32_t Threshold;
    int32_t Achievement;
    // Also needs this second counter at its threshold (-1 for none).
    int32_t AlsoCounter = -1;
    uint32_t AlsoThreshold = 0;
    // Counts only while the Manager shows its menus.
    bool MenuOnly = false;
};

constexpr CounterRule kCounterRules[] = {
    {202, 1, 359},  {202, 10, 385}, {200, 10, 377}, {201, 5, 382},  {2, 100, 85},   {2, 500, 350},
    {3, 10, 28},    {3, 100, 12},   {7, 4, 36},     {9, 10, 26},    {5, 100, 145},  {194, 5, 353},
    {11, 10, 68},   {11, 5, 57},    {13, 5, 78},    {24, 1, 41, 25, 1},             {10, 100, 30},
    {1, 1, 81},     {1, 2, 150},    {1, 3, 8},      {1, 4, 139},    {1, 5, 33},     {1, 6, 140},
    {1, 7, 141},    {1, 8, 10},     {1, 9, 11},     {1, 10, 32},    {1, 10, 234},   {1, 11, 34},
    {1, 11, 342},   {1, 16, 343},   {1, 21, 344},   {1, 30, 345},   {12, 20, 61},   {14, 100, 64},
    {15, 10, 66},   {15, 25, 380},  {16, 20, 142},  {16, 25, 376},  {16, 50, 383},  {17, 30, 147},
    {18, 30, 148},  {190, 31, 325, -1, 0, true},    {192, 5, 336},  {193, 7, 354},  {195, 20, 358},
    {196, 20, 362}, {197, 50, 364}, {198, 20, 371}, {199, 50, 375},
};

// Completion kinds: base counters, and the shared counter of player types 16 and 17 for each.
constexpr int32_t kCompletionBases[] = {27, 41, 55, 69, 83, 97, 116, 130, 144, 159, 173};
constexpr int32_t kSharedCompletionCounters[] = {203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213};
// Player type -> column after the base (-1: no column).
constexpr int32_t kCompletionColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 3, 11, 12, 13};

// Hard marks of every kind but base 159 in one column unlock the column's achievement.
constexpr int32_t kHardCompletionBases[] = {27, 41, 55, 69, 83, 97, 116, 130, 144, 173};
constexpr int32_t kHardColumnAchievements[] = {253, 254, 261, 263, 252, 255, 262, 259, 257, 256, 156, 260, 264, 319};
constexpr int32_t kHardSharedCounters[] = {203, 206, 207, 208, 204, 205, 211, 209, 210, 213};

// Marks of kind 83 in several columns.
constexpr int32_t kSpreadBase = 83;
constexpr int32_t kSpreadShared = 207;
struct SpreadRule
{
    int32_t Marks;
    int32_t Achievement;
};
constexpr SpreadRule kSpreadRules[] = {{3, 346}, {6, 347}};

// Every column of kind 116 and its shared counter.
constexpr int32_t kAllColumnsBase = 116;
constexpr int32_t kAllColumnsShared = 209;
constexpr int32_t kColumnCount = 14;

struct LevelRule
{
    int32_t Index;
    uint32_t Threshold;
    int32_t Achievement;
};
constexpr LevelRule kLevelRules[] = {{2, 40, 16}, {4, 30, 17}, {6, 20, 18}};

// Challenge -> achievement unlocked when its prerequisites are (0: none).
constexpr int32_t kChallengeUnlocks[36] = {0,   0,   0,   0,   157, 158, 159, 160, 161, 162, 163, 164,
                                           0,   0,   0,   0,   0,   0,   0,   165, 166, 265, 266, 267,
                                           268, 269, 270, 271, 272, 273, 274, 277, 278, 279, 280, 281};
// Challenge -> achievement of winning it.
constexpr int32_t kChallengeCompletions[36] = {0,   89,  90,  91,  92,  93,  94,  120, 96,  97,  98,  99,
                                               100, 60,  63,  101, 102, 103, 104, 62,  95,  224, 225, 226,
                                               227, 228, 229, 230, 231, 232, 233, 331, 332, 333, 334, 335};

// A set of ids (bosses, collectibles) all recorded -> achievement.
struct SetRule
{
    int32_t Ids[6];
    int32_t Count;
    int32_t Achievement;
};
constexpr SetRule kBossSets[] = {
    {{1, 2, 13, 17, 44, 56}, 6, 86}, {{3, 4, 14, 28, 45, 47}, 6, 87}, {{5, 6, 15, 46, 48}, 5, 88},
    {{31}, 1, 15},                   {{9, 10, 11, 12, 38}, 5, 372},
};
constexpr SetRule kCollectibleSets[] = {{{116, 63, 356}, 3, 381}, {{337, 232}, 2, 363}};

// Collection progress.
constexpr int32_t kCollectionLast = 510;
constexpr int32_t kCollectionCompleteLast = 346;
constexpr int32_t kAlwaysSeenCollectibles[] = {43, 59, 61, 235, 263};
constexpr int32_t kExcusedCollectibles[] = {276, 283, 331, 333, 334, 335};
constexpr int32_t kOptionalAchievements[] = {82, 84, 129, 130, 131, 132, 133, 156, 175};

// Won-run streak: this many characters -> achievement.
constexpr int32_t kStreakCounter = 188;
constexpr int32_t kStreakCharacters = 5;

// Achievements whose progress is also counted in counter 1 (n-th entry: counter 1 >= n).
constexpr int32_t kWinCountAchievements[] = {81, 150, 8, 139, 33, 140, 141, 10, 11, 32};

// Cutscene counters raised by progress.
struct CutsceneRule
{
    int32_t Counter;
    int32_t Cutscene;
};
constexpr CutsceneRule kCutsceneRules[] = {{13, 15}, {11, 16}, {25, 18}, {24, 17}, {26, 19}, {158, 20}, {187, 22}};

// Checks after loading.
constexpr int32_t kLastColumnCounters[] = {40, 82, 96, 110, 54, 68, 157, 129, 143, 186};
struct FlagRule
{
    int32_t Condition; // counter (for kAfterLoadCounterRules) or achievement
    int32_t Achievement;
};
constexpr FlagRule kAfterLoadCounterRules[] = {{25, 348}, {187, 357}};
constexpr FlagRule kAfterLoadAchievementRules[] = {{37, 351}, {38, 365}, {39, 368}, {40, 374}, {337, 360}};

} // namespace ProgressRules
