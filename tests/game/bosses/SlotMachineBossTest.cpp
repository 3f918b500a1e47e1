/*
 * Tests the boss run by AI_Type406 and the SlotMachineBoss functions: its turrets, rage, coins,
 * walking, attacks, payouts, death and second form. It hangs in state 2 after set-up, then
 * alternates between standing (3) and walking (4) with attacks in between, and a kill leads into
 * state 9000. I2 holds its coins, which together with lost health make up its rage. Some tests
 * step the whole world; others set State, I1 and StateFrame by hand and call one state function
 * with a frame from FrameOf. Pinned seeds and frame counts depend on the order of the random
 * draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "ai/bosses/SlotMachineBoss.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"

namespace {

using ZIRK::Math::Vector2;

// A boss past its set-up, its four turrets placed.
Entity_NPC* Boss(RoutineWorld& world, int32_t variant = 0)
{
    Entity_NPC* npc = world.SpawnNpc(406, variant, CellCentre(7, 4));
    if (npc != nullptr)
    {
        // The set-up runs on the first update without this flag and places the turrets, so it has
        // to happen before a test looks for them.
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
    }
    return npc;
}

// Collects the turrets that stand in the room now, so call it after Boss() has run the set-up.
// Rage keeps its default here, and a test that depends on it fills it in.
SlotMachineFrame FrameOf(RoutineWorld& world)
{
    SlotMachineFrame frame;
    frame.Turrets = world.List().QueryType(294, -1, -1, false, false);
    return frame;
}

TEST(SlotMachineBossTest, TheSetUpPlacesATurretInEveryDoorSlotOfTheRoom)
{
    RoutineWorld world(41);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->State, 2);
    EXPECT_TRUE(boss->GetSprite().IsPlaying("Hanging"));
    EXPECT_EQ(boss->SizeMulti.X, 2.0f);
    EXPECT_EQ(boss->SizeMulti.Y, 1.0f);
    std::vector<int32_t> slots;
    for (Entity* entity : world.Living(294))
        slots.push_back(static_cast<Entity_NPC*>(entity)->I1);
    EXPECT_EQ(slots, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(SlotMachineBossTest, AFriendlyBossOrARoomWithATurretGetsNoneFromIt)
{
    for (bool friendly : {true, false})
    {
        RoutineWorld world(42);
        // The turret already there is the one found at the end: a count of 1 means the boss added
        // none of its own.
        if (!friendly)
            world.SpawnNpc(294, 0, CellCentre(0, 4));
        Entity_NPC* boss = world.SpawnNpc(406, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        // Set before the first update, because that is when the set-up decides about the turrets.
        if (friendly)
            boss->AddEntityFlags(EntityFlag::Friendly);
        boss->ClearEntityFlags(EntityFlag::Appearing);
        boss->Update();
        EXPECT_EQ(world.Living(294).size(), friendly ? 0u : 1u);
    }
}

TEST(SlotMachineBossTest, RageRisesWithCoinsAndLostHealth)
{
    const struct
    {
        int32_t Coins;
        float Health;
        // The rows fit 0.04 per coin plus 0.6 times the lost share of health, capped at 1. So 5
        // coins at no health give 0.2 + 0.6 = 0.8, and 40 coins would give 1.6 but stop at 1.
        float Rage;
    } cases[] = {{0, 1.0f, 0.0f}, {25, 1.0f, 1.0f}, {10, 0.0f, 1.0f}, {0, 0.5f, 0.3f}, {5, 0.0f, 0.8f}, {40, 1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        boss->I2 = c.Coins;
        boss->HitPoints = boss->MaxHitPoints * c.Health;
        EXPECT_NEAR(SlotMachineBoss::BaseRage(*boss), c.Rage, 1e-5f) << c.Coins << " " << c.Health;
    }
    RoutineWorld world(44);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    // A maximum of 0 would mean dividing by zero; the boss is treated as having lost all its
    // health instead, which gives the full 0.6.
    boss->MaxHitPoints = 0.0f;
    boss->HitPoints = 0.0f;
    boss->I2 = 0;
    EXPECT_NEAR(SlotMachineBoss::BaseRage(*boss), 0.6f, 1e-5f) << "no maximum counts as no health";
}

TEST(SlotMachineBossTest, ItDropsInAndCoinsDecayOneASecondOutsideTheSpendingStates)
{
    RoutineWorld world(45);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    // The limit of 300 keeps a boss that never drops from hanging the test.
    int frames = 0;
    while (boss->State == 2 && frames < 300)
    {
        world.Step();
        ++frames;
    }
    EXPECT_GT(frames, 60) << "it hangs a while first";
    EXPECT_NE(boss->State, 2);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    // Six walkers keep it on guard.
    for (int i = 0; i < 6; ++i)
        world.SpawnAwake(299, 0, CellCentre(1 + i, 1));
    // Sixty steps would cost two coins in an ordinary state, so an unchanged 10 shows that
    // guarding stops the decay.
    boss->I2 = 10;
    boss->State = 400;
    boss->I1 = 0;
    world.Step(60);
    EXPECT_EQ(boss->State, 400);
    EXPECT_EQ(boss->I2, 10) << "the guard spends none";
    EXPECT_FLOAT_EQ(boss->DamageLimitSeconds, 130.0f) << "twice the base limit";
    for (Entity* walker : world.Living(299))
        walker->Remove();
    // With the walkers gone the guard ends within these steps. The raised damage limit is not
    // taken back with it.
    world.Step(30);
    EXPECT_NE(boss->State, 400);
    EXPECT_FLOAT_EQ(boss->DamageLimitSeconds, 130.0f) << "it stays raised";
    // Read only after the guard is over, as some coins may have decayed by then. Two lost over 60
    // steps means a second is 30 steps.
    const int32_t held = boss->I2;
    world.Step(60);
    EXPECT_EQ(boss->I2, held - 2) << "one coin a second";
}

TEST(SlotMachineBossTest, ALiveBossWalksAndTakesHitsUntilItDies)
{
    RoutineWorld world(51);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 300 && boss->State == 2; ++i)
        world.Step();
    // Taken after the drop, so the distance measured below comes from walking alone.
    const Vector2 start = boss->Position;
    world.Player().Position = CellCentre(12, 6);
    world.Step(90);
    EXPECT_GT((boss->Position - start).Length(), 10.0f) << "it walks about";
    EXPECT_FALSE(boss->IsInvincible());
    EXPECT_EQ(boss->GetEntityFlags() & 0x44000001ull, 0u) << "only its body is held still";
    const float before = boss->HitPoints;
    boss->TakeDamage(5.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    // The hit is queued by TakeDamage and comes off the health during the step.
    world.Step();
    EXPECT_LT(boss->HitPoints, before);
}

// The turrets stand in the room in both cases, so the change from five walkers to six is all that
// separates them. A single step is enough for the walking boss to react.
TEST(SlotMachineBossTest, SixMinionsPutItOnGuardAtOnce)
{
    const struct
    {
        int Walkers;
        bool Guards;
    } cases[] = {{6, true}, {5, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(46);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 4;
        boss->StateFrame = 0;
        for (int i = 0; i < c.Walkers; ++i)
            world.SpawnAwake(299, 0, CellCentre(1 + i, 1));
        world.Step();
        EXPECT_EQ(boss->State == 400, c.Guards) << c.Walkers << " state " << boss->State;
    }
}

TEST(SlotMachineBossTest, AStandingBossWalksOnOnceItHasStoodMoreThanThirtyFrames)
{
    const struct
    {
        int32_t Stood;
        int32_t State;
    } cases[] = {{30, 3}, {31, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(46);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        while (boss->State == 2)
            world.Step();
        // Off the frames where it picks an attack.
        while (boss->IsFrame(15, 0) || boss->IsFrame(15, 1))
            world.Step();
        boss->State = 3;
        // The step adds one before the comparison, so 29 becomes 30 and the boss stays, while 30
        // becomes 31 and it walks.
        boss->StateFrame = c.Stood - 1;
        world.Step();
        EXPECT_EQ(boss->State, c.State) << c.Stood << " frames stood";
    }
}

// The roaming goal is reached once it lies within the boss's size on its stretched ellipse: a
// goal exactly that far ends the walk, one a point farther is walked to.
TEST(SlotMachineBossTest, AWalkEndsAtAGoalWithinItsSizeAndGoesOnToAFartherOne)
{
    const struct
    {
        float Beyond;
        int32_t State;
    } cases[] = {{0.0f, 3}, {1.0f, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(46);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        while (boss->State == 2)
            world.Step();
        // Off the frames on which an attack is picked, since a pick would change the state for
        // another reason.
        while (boss->IsFrame(15, 0) || boss->IsFrame(15, 1))
            world.Step();
        boss->State = 4;
        boss->StateFrame = 0;
        // The distance along X is divided by SizeMulti.X, which is 2. A goal 2 x Size away
        // therefore measures exactly Size and counts as reached; one unit more measures Size + 0.5
        // and does not.
        boss->TargetPosition = boss->Position + Vector2(boss->SizeMulti.X * boss->Size + c.Beyond, 0.0f);
        SlotMachineBoss::Walk(*boss, FrameOf(world));
        EXPECT_EQ(boss->State, c.State) << c.Beyond << " beyond";
    }
}

// Runs the slot machine's payout on an outcome and counts the prizes it throws.
std::map<int32_t, int> PayOut(uint32_t seed, int32_t outcome, float health, int frames, int32_t& state)
{
    // Each call builds a fresh world from the seed, so runs of different lengths replay the same
    // payout and can be compared.
    RoutineWorld world(seed);
    Entity_NPC* boss = Boss(world);
    std::map<int32_t, int> thrown;
    if (boss == nullptr)
        return thrown;
    boss->HitPoints = boss->MaxHitPoints * health;
    boss->State = 100;
    // Phase 2 is the payout itself, so the spin before it is skipped. The frame set on the sprite
    // below is what the routine reads as the outcome.
    boss->I1 = 2;
    boss->StateFrame = 0;
    boss->GetSprite().SetFrame("SlotSpinningOutcomes", static_cast<float>(outcome));
    SlotMachineFrame frame = FrameOf(world);
    // Worked out after the health is set, because rage shortens the hold that follows a win.
    frame.Rage = SlotMachineBoss::BaseRage(*boss);
    // Only the state function is called and the world is not stepped, so the sprite stays on the
    // chosen outcome and the prizes stay where they can be counted.
    for (int i = 0; i < frames && boss->State == 100; ++i)
        SlotMachineBoss::SlotMachine(*boss, frame);
    // Written only when the boss was spawned; otherwise the caller's value is left as it was.
    state = boss->State;
    // The prize's variant tells its kind, so the map has one entry per kind thrown.
    for (Entity* prize : world.Living(293))
        thrown[prize->Variant] += 1;
    return thrown;
}

TEST(SlotMachineBossTest, EachOutcomePaysItsPrizes)
{
    const struct
    {
        int32_t Outcome;
        float Health;
        int32_t Kind;
        int Count;
        // The call on which the boss goes back to walking. The calm key win holds for 60 frames
        // and leaves on the 61st, the one with more rage on the 39th.
        int LastFrame;
    } cases[] = {
        {0, 1.0f, 1, 4, 61},  // a key per turret; a calm win holds past 60 frames
        {0, 0.1f, 1, 8, 39},  // two per turret at low health; rage 0.54 holds past 38
        {1, 1.0f, 2, 12, 61}, // twelve bombs
        {2, 1.0f, 3, 7, 61},  // seven hearts over 49 frames, then the hold
        {3, 1.0f, 0, 7, 50},  // seven tokens; no win, no hold
    };
    for (const auto& c : cases)
    {
        int32_t state = 0;
        const std::map<int32_t, int> thrown = PayOut(47, c.Outcome, c.Health, 200, state);
        EXPECT_EQ(state, 4);
        // Exactly one kind of prize, so an outcome that mixed in another would fail even with the
        // right count.
        EXPECT_EQ(thrown.size(), 1u) << c.Outcome;
        EXPECT_EQ(thrown.count(c.Kind) ? thrown.at(c.Kind) : 0, c.Count) << c.Outcome;
        // One frame short of the end it still pays out.
        const std::map<int32_t, int> early = PayOut(47, c.Outcome, c.Health, c.LastFrame - 1, state);
        EXPECT_EQ(state, 100) << c.Outcome;
        const std::map<int32_t, int> done = PayOut(47, c.Outcome, c.Health, c.LastFrame, state);
        EXPECT_EQ(state, 4) << c.Outcome;
    }
}

TEST(SlotMachineBossTest, TheKeysOfATickCarryTheSlotOfTheirTurret)
{
    RoutineWorld world(48);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    // Low health doubles the keys to two per turret, so one tick has a pair to compare.
    boss->HitPoints = boss->MaxHitPoints * 0.1f;
    boss->State = 100;
    boss->I1 = 2;
    boss->GetSprite().SetFrame("SlotSpinningOutcomes", 0.0f);
    const SlotMachineFrame frame = FrameOf(world);
    // Eight calls reach the first tick but not the next turret's, so both keys must carry slot 0.
    for (int i = 0; i < 8; ++i)
        SlotMachineBoss::SlotMachine(*boss, frame);
    std::vector<int32_t> slots;
    for (Entity* prize : world.Living(293, 1))
        slots.push_back(static_cast<Entity_NPC*>(prize)->I1);
    EXPECT_EQ(slots, (std::vector<int32_t>{0, 0}));
}

TEST(SlotMachineBossTest, ASmashDrawsWhetherEveryTurretOpensWhileBreakingFreeOpensADrawnFew)
{
    // Pairs open together: four open is every turret, two is one pair. The seed decides a smash.
    const struct
    {
        // With seeds 3 and 5 a smash opens all four where breaking free opens one pair. Seed 4
        // gives a smash that opens only a pair, and seed 6 shows that breaking free can also draw
        // both.
        uint32_t Seed;
        int32_t State;
        int Open;
    } cases[] = {
        {3, SlotMachineBoss::kStateSmash, 4},     {3, SlotMachineBoss::kStateBreakFree, 2},
        {5, SlotMachineBoss::kStateSmash, 4},     {5, SlotMachineBoss::kStateBreakFree, 2},
        {4, SlotMachineBoss::kStateSmash, 2},     {4, SlotMachineBoss::kStateBreakFree, 2},
        {6, SlotMachineBoss::kStateBreakFree, 4},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        // Called directly with the state already set, since the state is how the impact tells a
        // smash from breaking free.
        AI_Type406_StompImpact(*boss, boss->Position);
        const std::vector<Entity*> turrets = world.Living(294);
        ASSERT_EQ(turrets.size(), 4u);
        int open = 0;
        for (Entity* turret : turrets)
        {
            const int32_t state = static_cast<Entity_NPC*>(turret)->State;
            // Either of these two states counts as open, so the test does not depend on how far
            // the opening has got.
            open += state == 8 || state == 9 ? 1 : 0;
        }
        EXPECT_EQ(open, c.Open) << "seed " << c.Seed << " state " << c.State;
    }
}

TEST(SlotMachineBossTest, ItsDeathEndsEveryDoorShutterAndClosesTheTurrets)
{
    RoutineWorld world(49);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    world.Step(100);
    Entity_NPC* walker = world.SpawnAwake(299, 0, CellCentre(2, 2));
    ASSERT_NE(walker, nullptr);
    // Puts every turret into another state, so finding them in 3 afterwards is the work of the
    // boss's death.
    for (Entity* turret : world.Living(294))
        static_cast<Entity_NPC*>(turret)->State = 13;
    const Vector2 at = boss->Position;
    boss->Kill();
    // The kill is taken up during the step: the boss goes into state 9000 and still exists,
    // neither dead nor removed, so that its dying can play out.
    world.Step();
    EXPECT_EQ(boss->State, 9000);
    EXPECT_TRUE(boss->Exists());
    EXPECT_FALSE(boss->IsDead());
    // Passes whether the walker is already removed or only marked dead.
    EXPECT_FALSE(walker->Exists() && !walker->IsDead()) << "the walker is killed";
    for (Entity* turret : world.Living(294))
        EXPECT_EQ(static_cast<Entity_NPC*>(turret)->State, 3);
    for (int i = 0; i < 200 && boss->State == 9000; ++i)
        world.Step();
    EXPECT_EQ(boss->State, 9001) << "the gilded body on normal difficulty";
    EXPECT_EQ(boss->Position.X, at.X);
    EXPECT_TRUE(boss->IsInvincible());
    EXPECT_EQ(boss->HitPoints, boss->MaxHitPoints);
    // The doors are let go one step after the gilded body appears, so this step has to come before
    // the check.
    world.Step();
    EXPECT_FALSE(boss->CanShutDoors());
}

TEST(SlotMachineBossTest, TheSpinFlingsAndHurtsAPlayerWithinTheLongSideOfItsEllipse)
{
    // Reach 2.4 x Size, with x scaled down by 2: a player 2 x 2.3 x Size to the side is hit.
    const struct
    {
        // Divided by 2 along X, 4.6 x Size measures 2.3 and lies inside the reach of 2.4, while 5
        // x Size measures 2.5 and lies outside.
        float Across;
        bool Hit;
    } cases[] = {{2.0f * 2.3f, true}, {2.0f * 2.5f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(50);
        Entity_NPC* boss = Boss(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 510;
        // Phase 1 is the spin itself, so the one call below already tests for the player.
        boss->I1 = 1;
        world.Player().Position = boss->Position + Vector2(c.Across * boss->Size, 0.0f);
        // Starting from rest, any velocity left after the call came from the fling.
        world.Player().Velocity = Vector2();
        SlotMachineBoss::Spin(*boss, FrameOf(world));
        EXPECT_EQ(world.Player().Velocity.Length() > 0.0f, c.Hit) << c.Across;
    }
}

// The share of first choices that keep it walking over a dozen seeds.
int KeepsWalking(bool coins)
{
    int walked = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = Boss(world);
        // No real count is below 0, so -1 fails the lower bound of the test that asks for coins.
        if (boss == nullptr)
            return -1;
        while (boss->State == 2)
            world.Step();
        // Dimes far off: thirty coin value on the floor.
        for (int i = 0; coins && i < 3; ++i)
            world.GetFloor().Spawn(5, 20, CellCentre(1 + i, 6), Vector2(), nullptr, 3, 11 + i);
        boss->State = 4;
        boss->StateFrame = 0;
        // One choice falls in any fifteen frames.
        world.Step(15);
        // Standing counts as walking on, since a walk that reaches its goal ends in a stand and
        // not in an attack.
        walked += boss->State == 4 || boss->State == 3 ? 1 : 0;
    }
    return walked;
}

// The comparison with the bare floor matters most: a boss that walked on in half the runs anyway
// would meet the first bound without caring about coins.
TEST(SlotMachineBossTest, CoinsOnTheFloorKeepItWalking)
{
    const int withCoins = KeepsWalking(true);
    const int without = KeepsWalking(false);
    EXPECT_GE(withCoins, 6);
    EXPECT_GT(withCoins, without);
}

// Coins dropped where the walking boss stands, stepped until they are gone.
struct Fed
{
    int32_t Held = 0;
    // A share of the maximum from 0 to 1, not points.
    float Health = 0.0f;
    size_t CoinsLeft = 0;
};

Fed FeedCoins(uint32_t seed, std::initializer_list<int32_t> subtypes)
{
    Fed fed;
    RoutineWorld world(seed);
    Entity_NPC* boss = Boss(world);
    if (boss == nullptr)
        return fed;
    while (boss->State == 2)
        world.Step();
    // Starting from no coins, whatever is held at the end came from the floor. Half health leaves
    // room for the healing to show.
    boss->I2 = 0;
    boss->HitPoints = boss->MaxHitPoints * 0.5f;
    // Kept in the far corner, so the player does not pick the coins up first.
    world.Player().Position = CellCentre(14, 8);
    uint32_t coinSeed = 20;
    // Every coin gets its own seed, and all of them lie under the boss.
    for (const int32_t subtype : subtypes)
        world.GetFloor().Spawn(5, 20, boss->Position, Vector2(), nullptr, subtype, ++coinSeed);
    // Less than a second, because held coins decay at one a second.
    world.Step(20);
    fed.Held = boss->I2;
    fed.Health = boss->HitPoints / boss->MaxHitPoints;
    fed.CoinsLeft = world.Living(5, 20).size();
    return fed;
}

TEST(SlotMachineBossTest, CoinsItTouchesAreTakenAtTheirValueAndHealIt)
{
    const struct
    {
        std::initializer_list<int32_t> Coins;
        // Subtypes 1, 2 and 3 are worth 1, 5 and 10, and values add up: 1 + 1 + 10 = 12.
        int32_t Held;
    } cases[] = {{{1}, 1}, {{2}, 5}, {{3}, 10}, {{1, 1, 3}, 12}};
    for (const auto& c : cases)
    {
        const Fed fed = FeedCoins(71, c.Coins);
        EXPECT_EQ(fed.CoinsLeft, 0u) << c.Held;
        EXPECT_EQ(fed.Held, c.Held);
        // Each coin of value heals 1/800 of the maximum, so 12 coins bring half health to 0.515.
        EXPECT_NEAR(fed.Health, 0.5f + 0.00125f * static_cast<float>(c.Held), 1e-4f) << c.Held;
    }
}

// The first actions the boss picks after it lands, with coins held or not.
std::vector<int32_t> FirstPicks(uint32_t seed, int32_t coins)
{
    std::vector<int32_t> picks;
    RoutineWorld world(seed);
    Entity_NPC* boss = Boss(world);
    if (boss == nullptr)
        return picks;
    while (boss->State == 2)
        world.Step();
    // The player's place is fixed relative to the boss, so that the picks depend only on the seed
    // and the coins.
    world.Player().Position = boss->Position + Vector2(0.0f, 120.0f);
    int32_t last = boss->State;
    for (int i = 0; i < 900 && picks.size() < 3; ++i)
    {
        // Set again before every step, as decay and spending would otherwise change the rage
        // between one pick and the next.
        boss->I2 = coins;
        world.Step();
        // A pick is a change into a state other than standing or walking. The same attack can
        // appear twice in a row, as with seed 83, because the boss stands or walks in between.
        if (boss->State != last && boss->State != 3 && boss->State != 4)
            picks.push_back(boss->State);
        last = boss->State;
    }
    return picks;
}

TEST(SlotMachineBossTest, ItsPicksForPinnedSeedsFollowTheCoinsItHolds)
{
    // With 25 coins rage is at its full 1, so each seed is run at both ends of the coin scale.
    // These lists have to be taken anew after any change to the draws behind them.
    const struct
    {
        uint32_t Seed;
        int32_t Coins;
        std::vector<int32_t> Picks;
    } cases[] = {
        {81, 0, {100, 400, 100}}, {81, 25, {200, 100, 400}}, {82, 0, {510, 100, 300}},
        {82, 25, {100, 200, 400}}, {83, 0, {200, 600, 100}}, {83, 25, {510, 510, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstPicks(c.Seed, c.Coins), c.Picks) << c.Seed << " " << c.Coins;
}

// Kills the boss and steps until it leaves the dying state; the states it passes through.
struct SecondLife
{
    // The state right after dying: 9001 for the gilded body, 16 for breaking free.
    int32_t After = 0;
    int32_t Variant = 0;
    size_t Counted = 0;
    // The state once 16 is over. It equals After when the boss never entered 16.
    int32_t Risen = 0;
    bool Hurtable = false;
    bool FullHealth = false;
    // A running total and not the second death alone, so 1 means the first death added nothing.
    size_t CountedAtLastDeath = 0;
    int32_t LastState = 0;
};

// How many boss deaths the room has counted, read from its log.
size_t CountedDeaths(const CapturedLog& log)
{
    const std::string text = log.Text();
    size_t count = 0;
    // The search goes on one character past each match, so the loop moves forward and ends at the
    // last one.
    for (size_t at = text.find("TriggerBossDeath:"); at != std::string::npos; at = text.find("TriggerBossDeath:", at + 1))
        ++count;
    return count;
}

SecondLife KillOnDifficulty(int32_t difficulty)
{
    SecondLife life;
    // Declared before the world, so it catches what the world logs from the start and is destroyed
    // after it.
    CapturedLog log;
    RoutineWorld world(52);
    // Set before the boss is spawned, so that its whole life runs on this difficulty.
    world.GetFloor().Difficulty = difficulty;
    Entity_NPC* boss = Boss(world);
    if (boss == nullptr)
        return life;
    world.Step(100);
    boss->Kill();
    world.Step();
    for (int i = 0; i < 400 && boss->State == 9000; ++i)
        world.Step();
    life.After = boss->State;
    life.Variant = boss->Variant;
    life.Counted = CountedDeaths(log);
    // Does nothing for the gilded body, which is in 9001 by now.
    for (int i = 0; i < 400 && boss->State == 16; ++i)
        world.Step();
    life.Risen = boss->State;
    life.Hurtable = !boss->IsInvincible();
    life.FullHealth = boss->HitPoints == boss->MaxHitPoints;
    // Only a second form that has finished breaking free is killed again. The gilded body keeps
    // the default values in the last two fields.
    if (life.Risen != 16 && boss->Variant == 1)
    {
        boss->Kill();
        world.Step();
        life.LastState = boss->State;
        life.CountedAtLastDeath = CountedDeaths(log);
    }
    return life;
}

TEST(SlotMachineBossTest, OnTheHardModesItBreaksFreeAsASecondFormAndOnlyItsDeathCounts)
{
    const struct
    {
        int32_t Difficulty;
        // Difficulties 1 and 3 give the second form, 0 and 2 the gilded body.
        bool BreaksFree;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto& c : cases)
    {
        const SecondLife life = KillOnDifficulty(c.Difficulty);
        if (!c.BreaksFree)
        {
            EXPECT_EQ(life.After, 9001) << c.Difficulty;
            EXPECT_EQ(life.Variant, 0);
            EXPECT_EQ(life.Counted, 1u) << "the gilded body's death counts at once";
            continue;
        }
        EXPECT_EQ(life.After, 16) << c.Difficulty;
        EXPECT_EQ(life.Variant, 1);
        EXPECT_EQ(life.Counted, 0u) << "the first form's death does not count";
        EXPECT_EQ(life.Risen, 3) << "it stands again once the break-free animation ends";
        EXPECT_TRUE(life.Hurtable);
        EXPECT_TRUE(life.FullHealth);
        EXPECT_EQ(life.LastState, 9000);
        EXPECT_EQ(life.CountedAtLastDeath, 1u);
    }
}

TEST(SlotMachineBossTest, InTheAirItRaisesTwoPuffsOfDustAFrameOnItsWayToTheLanding)
{
    RoutineWorld world(53);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    boss->State = SlotMachineBoss::kStateJump;
    // Phase 1 is the flight. With the landing point 200 units away, one call cannot finish it, so
    // the dust counted belongs to the air and not to the landing.
    boss->I1 = 1;
    boss->StateFrame = 1;
    boss->TargetPosition = boss->Position + Vector2(200.0f, 0.0f);
    const size_t before = world.Living(1000, 95).size();
    SlotMachineBoss::Jump(*boss);
    EXPECT_EQ(world.Living(1000, 95).size() - before, 2u);
    EXPECT_EQ(boss->I1, 1) << "still far from where it lands";
}

// The frames of a shooting turn on which the "Shoot" event fired and on which the volley's sound
// played.
struct ShootingTurn
{
    // Both lists hold loop counts from the start of the turn, so they can be compared with each
    // other.
    std::vector<int> EventFrames;
    std::vector<int> ShotFrames;
};

ShootingTurn Shooting(uint32_t seed)
{
    ShootingTurn turn;
    RoutineWorld world(seed);
    Entity_NPC* boss = Boss(world);
    if (boss == nullptr)
        return turn;
    while (boss->State == 2)
        world.Step();
    world.Player().Position = boss->Position + Vector2(0.0f, 160.0f);
    boss->State = SlotMachineBoss::kStateShoot;
    boss->I1 = 0;
    boss->StateFrame = 0;
    for (int frame = 0; frame < 120 && boss->State == SlotMachineBoss::kStateShoot; ++frame)
    {
        // Counted before the step, so a rise afterwards means that the volley was fired during
        // this very step.
        const size_t sounds = world.CountSounds(434);
        // Refilled every step, so that a hit cannot kill the player and cut the turn short.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        // Read after the step, when the sprite has just advanced; the routine already ran and will
        // not see this event until the next step.
        if (boss->GetSprite().IsEventTriggered("Shoot"))
            turn.EventFrames.push_back(frame);
        if (world.CountSounds(434) > sounds)
            turn.ShotFrames.push_back(frame);
    }
    return turn;
}

// The routine reads the event its sprite fired at the end of the step before.
TEST(SlotMachineBossTest, ItShootsOnceOnTheStepAfterItsShootEvent)
{
    for (uint32_t seed : {54u, 55u})
    {
        const ShootingTurn turn = Shooting(seed);
        // Has to stop the test on any other count, because front() below needs an entry. An event
        // on frame 20 would mean a shot on frame 21 and on no other.
        ASSERT_EQ(turn.EventFrames.size(), 1u) << seed;
        EXPECT_EQ(turn.ShotFrames, std::vector<int>{turn.EventFrames.front() + 1}) << seed;
    }
}

TEST(SlotMachineBossTest, ItCrushesTheRocksItsBodyPressesAgainst)
{
    RoutineWorld world(56);
    Entity_NPC* boss = Boss(world);
    ASSERT_NE(boss, nullptr);
    std::vector<ZIRK::Math::Vector2> rocks;
    // Columns 6 to 8 in rows 3 and 5 make six rocks; the two added below, left and right of the
    // boss, close the ring of eight around cell (7, 4).
    for (int column = 6; column <= 8; ++column)
        for (int row = 3; row <= 5; row += 2)
            rocks.push_back(CellCentre(column, row));
    rocks.push_back(CellCentre(6, 4));
    rocks.push_back(CellCentre(8, 4));
    for (const ZIRK::Math::Vector2& at : rocks)
        ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(world.Grid().GetGridIndex(at), GridEntityType::Rock, 0, 1, 0));
    // Put back in the middle of the ring, so that its wide body presses on the rocks when the
    // routine runs.
    boss->Position = CellCentre(7, 4);
    AI_Type406(*boss);
    int solid = 0;
    for (const ZIRK::Math::Vector2& at : rocks)
        solid += world.Grid().GetGridCollisionAtPos(at) == GridCollisionClass::Solid ? 1 : 0;
    // At least one rock must have stopped being solid. How many break depends on the boss's size,
    // so the number is left open.
    EXPECT_LT(solid, static_cast<int>(rocks.size())) << "the rocks under its body break";
}

} // namespace
