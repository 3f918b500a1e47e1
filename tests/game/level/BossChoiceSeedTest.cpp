#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "level/Level.h"

namespace {

struct SeededBoss
{
    uint32_t Seed;
    int32_t Stage;
    int32_t StageType;
    std::initializer_list<int32_t> Achievements;
    int32_t Boss;
};

// The boss of the stage on a floor seeded as floor start seeds it, with only those achievements.
int32_t ChooseWith(const SeededBoss& c, bool everyAchievement = false)
{
    auto level = std::make_unique<Level>();
    level->SetStage(c.Stage, c.StageType);
    level->SeedFloor(c.Seed);
    FloorGenerationInputs inputs;
    inputs.DailyRunActive = everyAchievement;
    for (int32_t id : c.Achievements)
        inputs.Achievements.set(static_cast<size_t>(id));
    return level->ChooseBoss(c.Stage, inputs);
}

std::string Describe(const SeededBoss& c)
{
    std::string text = "seed " + std::to_string(c.Seed) + " stage " + std::to_string(c.Stage) + "." +
                       std::to_string(c.StageType) + " achievements";
    for (int32_t id : c.Achievements)
        text += " " + std::to_string(id);
    return text;
}

// Each gated draw is taken whether or not its achievement is unlocked; the achievement only
// decides whether the drawn alternative may be answered.
TEST(BossChoiceSeedTest, EachAchievementGatesItsOwnDraw)
{
    const SeededBoss cases[] = {
        {1, 3, 0, {}, 3},         {1, 3, 0, {17}, 3},       {1, 3, 0, {17, 18}, 3},  {8, 3, 0, {17}, 21},
        {8, 3, 0, {18}, 3},       {1, 5, 0, {}, 5},         {1, 5, 0, {17}, 5},      {1, 5, 0, {18}, 19},
        {1, 5, 0, {17, 18}, 19},  {4, 5, 0, {17, 18}, 5},   {14, 1, 0, {}, 17},      {14, 1, 0, {16}, 20},
        {14, 1, 0, {17}, 17},     {1, 7, 0, {}, 41},        {1, 7, 0, {68}, 42},     {1, 7, 0, {66, 5}, 38},
        {11, 7, 1, {66, 5}, 38},  {1, 1, 0, {}, 2},         {1, 1, 0, {346}, 17},    {1, 1, 0, {347}, 17},
        {1, 1, 1, {346}, 37},     {1, 3, 1, {347}, 28},     {1, 7, 0, {346}, 7},     {1, 7, 0, {347}, 33},
        {8, 8, 0, {}, 8},         {8, 8, 0, {34}, 25},
    };
    for (const SeededBoss& c : cases)
        EXPECT_EQ(ChooseWith(c), c.Boss) << Describe(c);
}

TEST(BossChoiceSeedTest, ARunThatCountsEveryAchievementTakesTheFirstAlternative)
{
    EXPECT_EQ(ChooseWith({1, 1, 0, {}, 0}, true), 60);
}

} // namespace
