#include <gtest/gtest.h>

#include <string>

#include "HudTestWorld.h"
#include "core/ids/SeedEffectIds.h"

class HudCountersTest : public HudTest
{
protected:
    // One logic frame of the HUD, then the whole HUD drawn.
    std::string Frame()
    {
        Hud().Update(Facts());
        return Record([this] { Hud().Render(Facts()); });
    }
    static bool Has(const std::string& draws, const std::string& line)
    {
        return draws.find(line) != std::string::npos;
    }
};

TEST_F(HudCountersTest, CountersFollowThePocketFrameByFrame)
{
    Player().AddCoins(5);
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "pickup frame 0 at 20,44\ncount 05 at 36,45")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 2 at 20,56\ncount 00 at 36,57")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 1 at 20,68\ncount 00 at 36,69")) << draws;

    Player().AddCoins(7);
    Player().AddBombs(3);
    Player().AddKeys(1);
    draws = Frame();
    EXPECT_TRUE(Has(draws, "count 12 at 36,45")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 2 at 20,56\ncount 03")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 1 at 20,68\ncount 01")) << draws;

    // Golden ones change the icons, not the counts.
    Player().Pocket.AddGoldenBomb();
    Player().AddGoldenKey();
    draws = Frame();
    EXPECT_TRUE(Has(draws, "pickup frame 6 at 20,56\ncount 03")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 3 at 20,68\ncount 01")) << draws;
}

TEST_F(HudCountersTest, TheOffsetOptionMovesTheCorner)
{
    m_world->GetManager().GetOptions().HudOffset = 0.0f;
    const std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "pickup frame 0 at 0,32")) << draws;
}

TEST_F(HudCountersTest, TheBossBarFollowsTheBossesHealth)
{
    m_world->GetManager().GetOptions().BossHpOnBottom = 0;
    EXPECT_FALSE(Has(Frame(), "boss bar"));
    Hud().ShowBossHealth(1.0f);
    EXPECT_EQ(Hud().BossAppearTimer, 8);
    EXPECT_EQ(Hud().BossHitTimer, -1);
    // The bar comes up blinking orange: odd values bright, even ones dark.
    const std::string first = Frame();
    EXPECT_TRUE(Has(first, "boss bar at 166,8 fill 110.0 colour 0.87,0.40")) << "7 left\n" << first;
    EXPECT_TRUE(Has(Frame(), "boss bar at 166,8 fill 110.0 colour 0.60,0.25")) << "6 left";
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_TRUE(Has(Frame(), "fill 110.0 colour 0.80,0.00"));

    Hud().ShowBossHealth(0.5f);
    EXPECT_EQ(Hud().BossHitTimer, 8);
    EXPECT_TRUE(Has(Frame(), "fill 55.0 colour 0.80,0.00")) << "7 left";
    EXPECT_TRUE(Has(Frame(), "fill 55.0 colour 0.48,0.00")) << "6 left";

    Hud().BossBarAtBottom = true;
    EXPECT_TRUE(Has(Frame(), "boss bar at 166,230"));
    Hud().ShowBossHealth(-1.0f);
    EXPECT_FALSE(Has(Frame(), "boss bar"));
    EXPECT_FALSE(Hud().BossBarAtBottom) << "a bar that is not drawn returns to the top";
}

TEST_F(HudCountersTest, TheWholeHudHidesUnderItsSeedAndDuringTransitions)
{
    EXPECT_NE(Frame(), "");
    Hud().Visible = false;
    EXPECT_EQ(Frame(), "");
    Hud().Visible = true;
    GetGame().GetSeeds().AddSeedEffect(SeedNoHud);
    EXPECT_EQ(Frame(), "");
}

TEST_F(HudCountersTest, AChallengeOrDailyRunShowsWhereItEndsBesideItsStatusIcon)
{
    const struct
    {
        int32_t EndStage;
        bool AltPath;
        int32_t Difficulty;
        const char* Mark;
    } cases[] = {
        {6, false, 0, "goal completion_normal frame 0"},  {8, false, 0, "goal completion_normal frame 1"},
        {10, false, 0, "goal completion_normal frame 2"}, {10, true, 0, "goal completion_normal frame 3"},
        {11, false, 1, "goal completion_hard frame 4"},   {11, true, 1, "goal completion_hard frame 5"},
        {9, false, 0, "goal completion_normal frame -1"},
    };
    for (const auto& c : cases)
    {
        HudFrame facts = Facts();
        facts.Challenge = 3;
        facts.Difficulty = c.Difficulty;
        facts.GoalEndStage = c.EndStage;
        facts.GoalAltPath = c.AltPath;
        Hud().Update(facts);
        const std::string draws = Record([&] { Hud().Render(facts); });
        // The challenge's icon alone at x 20 (hard difficulty adds none in a challenge), then
        // the mark 16 + 4 further right on the same row.
        EXPECT_TRUE(Has(draws, std::string(c.Mark) + " at 40,84")) << c.EndStage << " " << c.AltPath << ": " << draws;
    }
}

TEST_F(HudCountersTest, TheGoalComesFromTheChallengeOrTheDailyRun)
{
    m_world->GetManager().LoadContent();
    EXPECT_EQ(Facts().GoalEndStage, 0);
    GetGame().Challenge = 3;
    EXPECT_EQ(Facts().GoalEndStage, 8);
    GetGame().Challenge = 0;
    EXPECT_FALSE(Has(Frame(), "goal"));
}

TEST_F(HudCountersTest, StatisticChangesShowTheirDeltaForTwoSeconds)
{
    m_world->GetManager().GetOptions().FoundHUD = 1;
    Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatTears], 0) << "the first snapshot shows no change";
    Player().Stats.MaxFireDelay += 1;
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "delta +1 red alpha 0.500")) << draws;
    Player().Stats.MaxFireDelay -= 2;
    Player().Stats.Damage += 1.5f;
    draws = Frame();
    EXPECT_TRUE(Has(draws, "delta -2 green")) << draws;
    EXPECT_TRUE(Has(draws, "delta +1.50 green")) << draws;
    for (int i = 0; i < 119; ++i)
        Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatDamage], 1);
    draws = Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatDamage], 0);
    EXPECT_FLOAT_EQ(Hud().StatDeltas[HUD::StatDamage], 0.0f);
    EXPECT_FALSE(Has(draws, "delta")) << draws;
}

TEST_F(HudCountersTest, TheChargeBarFollowsTheActiveItem)
{
    m_world->GetManager().LoadContent();
    const ItemConfig& items = m_world->GetManager().GetItemConfig();
    int32_t item = 0;
    for (int32_t id = 1; id < 600 && item == 0; ++id)
        if (const ItemConfig::Item* config = items.GetCollectible(id); config != nullptr && config->MaxCharges == 4)
            item = id;
    ASSERT_NE(item, 0) << "the catalogue holds an active item of four charges";
    Player().Actives.ActiveItems[0] = item;
    Player().Actives.ActiveCharge = 1;
    EXPECT_TRUE(Has(Frame(), "bar at 56,29 fill 0.250 battery 0.000 alpha 1.00 overlay BarOverlay4"));
    Player().Actives.ActiveCharge = 4;
    Player().Actives.BatteryCharge = 9;
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "fill 1.000 battery 1.000")) << "a battery fills only up to full";
    // Full: the icon is outlined at four one-pixel offsets.
    EXPECT_TRUE(Has(draws, "at 21,12 alpha 1.00") && Has(draws, "at 23,12 alpha 1.00")) << draws;
    Hud().ChargeFlashTimer = 8;
    EXPECT_FALSE(Has(Frame(), " flashing")) << "7 left: the fill shows";
    EXPECT_TRUE(Has(Frame(), " flashing")) << "6 left: the fill blinks off";
}

TEST_F(HudCountersTest, AStepAndAFrameAllocateNothing)
{
    m_world->GetManager().GetOptions().FoundHUD = 1;
    Player().AddCoins(3);
    Player().Stats.Damage += 1.0f;
    Hud().ShowBossHealth(0.5f);
    Hud().ShowItemText("Luck Up", "", false, false);
    GetGame().GetMinimap().SmallAlpha = 1.0f;
    GetGame().GetMinimap().LargeAlpha = 1.0f;
    const uint64_t allocations = AllocationsOfAStepAndAFrame(Facts());
    if (AllocationCounter::IsAvailable())
    {
        EXPECT_EQ(allocations, 0u);
    }
}
