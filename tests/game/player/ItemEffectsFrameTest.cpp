/*
 * Runs the per-frame item and challenge rules of one player and looks at countdowns, effects,
 * health and evaluation flags afterwards. m_host holds what the rules read from the game, such as
 * the frame count, the challenge number and a stage transition, so it is set before the step. Step
 * advances that frame count and calls StepFrame, for rules that depend on time passing, while
 * StepEffects runs the rules once at whatever frame the case has chosen.
 */
#include <gtest/gtest.h>

#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "room/Room.h"

namespace {

constexpr const char* kItemEffectsFrameItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="28" name="Quick Watch" />
  <passive id="58" name="Rush" />
  <passive id="214" name="Speed Aura" />
  <passive id="218" name="Slow Heal" />
  <passive id="299" name="Speed Ramp" cache="speed" />
  <passive id="409" name="Lifeline" />
  <passive id="442" name="Dark Crown" />
  <trinket id="64" name="Stat Pulse" />
</items>)";

// One world at a time: a table whose cases need fresh players builds one per case.
class ItemEffectsFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRandom(0x1234u); }

    // These stand in the base class so that they are built before the m_world of the derived
    // fixture and destroyed after it.
    ItemRulesRunHost m_host;
    ItemCallbackLog m_callbacks;
};

class ItemEffectsPlayerTest : public ItemEffectsFrameTest
{
protected:
    RulesPlayer& Player() { return m_world.Player(); }
    // Steps the given number of frames, the game's frame count advancing before each.
    void Step(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            ++m_host.Frame;
            Player().StepFrame();
        }
    }

    ItemRulesWorld m_world{kItemEffectsFrameItems};
};

TEST_F(ItemEffectsPlayerTest, CountdownsActOnTheFrameTheyRunOut)
{
    struct Case
    {
        const char* Label;
        int32_t Frames;
        bool Expected;
    };
    // The slanted look's costume comes off when its 3 frames run out.
    Player().Costumes.AddNull(6);
    Player().ItemTimerA = 3;
    // The frame counts add up over the rows: two steps take the timer from 3 to 1 and one more
    // takes it to 0.
    for (const Case& c : {Case{"look kept", 2, true}, Case{"look gone", 1, false}})
    {
        Step(c.Frames);
        bool worn = false;
        for (const auto& costume : Player().Costumes.Entries)
            worn = worn || (costume.Item != nullptr && costume.Item->ID == 6 && costume.Item->Type == ItemConfig::ITEM_NULL);
        EXPECT_EQ(worn, c.Expected) << c.Label;
    }
    EXPECT_EQ(Player().ItemTimerA, 0);

    // The delayed death kills on its last frame and forgets the hit.
    Player().ItemTimerB = 2;
    Player().LastDamageFlags = 0x20;
    Step(1);
    EXPECT_FALSE(Player().IsDead());
    Step(1);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_EQ(Player().LastDamageFlags, 0);
}

TEST_F(ItemEffectsPlayerTest, ThePoopAuraReevaluatesTheFireDelayOnceItRunsOut)
{
    // The evaluation belongs to the step from 1 to 0 and is not repeated while the timer stays at
    // 0.
    Player().Stats.ItemTimerD = 2;
    Step(1);
    EXPECT_EQ(Player().Evaluations, 0);
    Step(1);
    EXPECT_EQ(Player().Stats.ItemTimerD, 0);
    EXPECT_EQ(Player().EvaluatedFlags, 0x2u);
    Step(3);
    EXPECT_EQ(Player().Evaluations, 1) << "an idle timer evaluates nothing";
}

TEST_F(ItemEffectsFrameTest, PillTimersMarkEveryNineHundredFrames)
{
    struct Case
    {
        int32_t Timer;
        bool Marks;
    };
    // The timer is lowered first and then tested: 901 becomes 900 and 1 becomes 0, both multiples
    // of 900, and both mark. 902 becomes 901 and does not, and a timer already at 0 is idle.
    for (const Case& c : {Case{902, false}, Case{901, true}, Case{1, true}, Case{0, false}})
    {
        SCOPED_TRACE(c.Timer);
        ItemRulesWorld world{kItemEffectsFrameItems};
        world.Player().PillTimers[0] = c.Timer;
        world.Player().PillTimers[1] = c.Timer;
        world.Player().StepEffects();
        EXPECT_EQ(world.Player().PillTimers[0], c.Timer > 0 ? c.Timer - 1 : 0);
        EXPECT_EQ(world.GetFloor().GetPixelationCountdown() > 0, c.Marks);
        EXPECT_EQ(world.GetFloor().GetRoom().Soundscape().BrokenWatchState, c.Marks ? 2 : 0);
        EXPECT_EQ(world.Player().GetEffects().HasCollectibleEffect(28), c.Marks);
    }
}

TEST_F(ItemEffectsPlayerTest, TheBombShowerDropsABombEveryTenFramesOfItsSixty)
{
    TemporaryEffect shower;
    shower.Kind = ItemConfig::ITEM_NULL;
    shower.ID = 0;
    shower.Cooldown = 60;
    Player().GetEffects().AddEffect(shower, false);
    struct Case
    {
        int32_t Frames;
        size_t Bombs;
    };
    int32_t stepped = 0;
    // Frames counts from the start, so Step gets only the difference: 9, 1, 49, 1 and 20. Bombs
    // fall on frames 10, 20, 30, 40 and 50; the sixtieth, on which the cooldown runs out, brings
    // none.
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{59, 5}, Case{60, 5}, Case{80, 5}})
    {
        Step(c.Frames - stepped);
        stepped = c.Frames;
        EXPECT_EQ(m_world.Count(EntBomb, 0), c.Bombs) << "after " << c.Frames << " frames";
    }
    EXPECT_EQ(Player().GetEffects().GetNullEffect(0), nullptr);
}

TEST_F(ItemEffectsPlayerTest, PeriodicItemRulesFollowTheGameFrame)
{
    struct Case
    {
        const char* Label;
        int32_t Frame;
        bool Acts;
    };
    Player().Inventory.AddTrinket(64);
    Player().EvaluatedFlags = 0;
    for (const Case& c : {Case{"frame 89", 89, false}, Case{"frame 90", 90, true}, Case{"frame 91", 91, false},
                          Case{"frame 180", 180, true}})
    {
        m_host.Frame = c.Frame;
        Player().EvaluatedFlags = 0;
        Player().StepEffects();
        // The whole mask is compared, so an evaluation of other stats would count as not acting.
        EXPECT_EQ(Player().EvaluatedFlags == 0x2eu, c.Acts) << c.Label;
    }
}

TEST_F(ItemEffectsFrameTest, ChallengeRulesHurtLateAndKillThePoor)
{
    struct Case
    {
        const char* Label;
        int32_t Challenge;
        int32_t Frame;
        int32_t Coins;
        int32_t HalvesLost;
        bool Dies;
    };
    // Frame 28800 is itself a multiple of 300 and still does no harm, so the bleeding starts after
    // it; 29100 is the next such multiple. The coinless player dies with no halves lost, so that
    // death does not come from taking hearts.
    const Case cases[] = {
        {"bleeding before its start", 22, 28800, 5, 0, false},
        {"bleeding off its period", 22, 28801, 5, 0, false},
        {"bleeding on its period", 22, 29100, 5, 1, false},
        {"no coins", 24, 10, 0, 0, true},
        {"one coin", 24, 10, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kItemEffectsFrameItems};
        m_host.ChallengeNumber = c.Challenge;
        m_host.Frame = c.Frame;
        world.Player().Pocket.SetStartingCounts(0, c.Coins, 0);
        const int32_t health = ItemRulesWorld::Health(world.Player());
        world.Player().StepEffects();
        EXPECT_EQ(health - ItemRulesWorld::Health(world.Player()), c.HalvesLost);
        EXPECT_EQ(world.Player().IsDead(), c.Dies);
    }
}

TEST_F(ItemEffectsPlayerTest, AStageTransitionStopsEveryRuleAndTheCallback)
{
    Player().ItemTimerA = 5;
    m_host.StageTransition = true;
    Step(3);
    EXPECT_EQ(Player().ItemTimerA, 5);
    EXPECT_EQ(m_callbacks.EffectUpdates, 0);
    m_host.StageTransition = false;
    // Only these three steps count: 5 becomes 2 and the callback is heard three times.
    Step(3);
    EXPECT_EQ(Player().ItemTimerA, 2);
    EXPECT_EQ(m_callbacks.EffectUpdates, 3);
}

TEST_F(ItemEffectsPlayerTest, TheModsHearTheUpdateBeforeThePillTimersRun)
{
    Player().PillTimers[0] = 10;
    int32_t seen = -1;
    // The callback copies the timer when it is called, and -1 would remain if it never were.
    // Seeing 10 rather than 9 puts it before the countdown.
    m_callbacks.OnEffectUpdateHeard = [&] { seen = Player().PillTimers[0]; };
    Step(1);
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(Player().PillTimers[0], 9);
}

TEST_F(ItemEffectsPlayerTest, HeldItemsStartTheirEffectsOnTheFrameTheirRuleHolds)
{
    // The lifeline wakes on the frame the last red heart goes.
    Player().AddCollectible(409, 0, true);
    Step(1);
    EXPECT_FALSE(Player().GetEffects().HasCollectibleEffect(409));
    Player().Health.Hearts = 0;
    Step(1);
    EXPECT_TRUE(Player().GetEffects().HasCollectibleEffect(409));

    // The speed aura of the eleventh player type waits for its achievement.
    Player().PlayerType = 11;
    Step(1);
    EXPECT_FALSE(Player().GetEffects().HasCollectibleEffect(214));
    // The unlock limit is all that changes since the step before, so the missing achievement is
    // what kept the aura away.
    m_host.UnlockedBefore = 331;
    Step(1);
    EXPECT_TRUE(Player().GetEffects().HasCollectibleEffect(214));
}

TEST_F(ItemEffectsPlayerTest, TheSpeedRampEndsInAnEmptyRoomAndIsResetAfter)
{
    Player().AddCollectible(299, 0, true);
    Player().GetEffects().AddCollectibleEffect(299);
    Player().Stats.SpeedRamp = 0.3f;
    Player().EvaluatedFlags = 0;
    Step(1);
    EXPECT_FALSE(Player().GetEffects().HasCollectibleEffect(299)) << "no enemies and below the top speed";
    // The ending takes two steps: the first removes the effect and keeps the ramp at 0.3, the
    // second finds no effect, clears the ramp and asks for flag 0x10.
    EXPECT_FLOAT_EQ(Player().Stats.SpeedRamp, 0.3f);
    Step(1);
    EXPECT_FLOAT_EQ(Player().Stats.SpeedRamp, 0.0f);
    EXPECT_EQ(Player().EvaluatedFlags & 0x10u, 0x10u);
}

TEST_F(ItemEffectsPlayerTest, TheDarkCrownGlowsOnExactlyOneRedHeart)
{
    Player().AddCollectible(442, 0, true);
    struct Case
    {
        int32_t RedHalves;
        bool Glows;
    };
    // Hearts counts halves, so 2 is one full heart. The repeated 2 shows that the glow stays on,
    // and the last that it returns after going out.
    for (const Case& c : {Case{4, false}, Case{2, true}, Case{2, true}, Case{1, false}, Case{3, false}, Case{2, true}})
    {
        Player().Health.Hearts = c.RedHalves;
        Step(1);
        EXPECT_EQ(Player().GetEffects().HasCollectibleEffect(442), c.Glows) << c.RedHalves << " red halves";
    }
}

} // namespace
