/*
 * Checks what AI_Mirage_FormAttacks adds to a form as its health falls: more behaviour runs, more
 * movement along the velocity, more animation ticks and better odds for extra attacks. A
 * RunCounter stands in for the form's behaviour during each call, so it must be alive before the
 * call is made. The timing is packed into MirageStateBits, where Timer puts a frame counter and a
 * boost count. Expected movement is given in multiples of the velocity, measured from the start
 * point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <type_traits>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "ai/bosses/MirageParts.h"
#include "core/LuaCallbacks.h"
#include "entity/Entity_NPC.h"

namespace mirage_form_attacks_test {

using ZIRK::Math::Vector2;

// The velocity lies along X only, so one full step shows as 3 units in Position.X and leaves Y as
// it was.
const Vector2 kVelocity(3.0f, 0.0f);
const Vector2 kStart(300.0f, 280.0f);

// The boost starts at bit 7 and the counter at bit 25. Nothing is masked: a boost above 255 would
// spill into the field the tests place at bit 15, and a counter above 127 would pass bit 31.
uint64_t Timer(uint64_t counter, uint64_t boost)
{
    return (counter << 25) | (boost << 7);
}

// Counts the form's behaviour runs and skips the routine itself, so that only this step
// changes the NPC.
class RunCounter
{
public:
    // The callback is a static function without an object, so the count has to be static too; it
    // is set back here for every new counter.
    RunCounter()
    {
        s_runs = 0;
        Dispatcher::Install(&Count);
    }
    // Taking the callback out in the destructor ties it to the scope, even when an ASSERT leaves
    // the test early. Two counters alive at once would share one count, and the first to go would
    // remove the callback for both.
    ~RunCounter() { Dispatcher::Install(nullptr); }
    RunCounter(const RunCounter&) = delete;
    RunCounter& operator=(const RunCounter&) = delete;
    int Runs() const { return s_runs; }

private:
    using Dispatcher = std::remove_const_t<decltype(LuaCallbacks::PreNPCUpdate)>;
    static bool Count(Entity_NPC*)
    {
        ++s_runs;
        // Returning true is what skips the form's own behaviour; with false it would run and
        // change the NPC as well.
        return true;
    }
    inline static int s_runs = 0;
};

// A form with the given health, standing still at the start point and moving at kVelocity,
// long past its fresh frames.
Entity_NPC* Form(RoutineWorld& world, int32_t type, int32_t variant, float hp, float maxHp = 100.0f)
{
    Entity_NPC* npc = world.SpawnAwake(type, variant, CellCentre(7, 4));
    if (npc == nullptr)
        return nullptr;
    npc->HitPoints = hp;
    npc->MaxHitPoints = maxHp;
    npc->Position = kStart;
    npc->Velocity = kVelocity;
    // A counter of 100 is past the longest wait tested below, 12 frames, and past the 30 frames
    // for which hopping forms hold their leap. No boost is running.
    npc->MirageStateBits = Timer(100, 0);
    return npc;
}

// Gives an empty name when no animation is set, so that a comparison fails with a message instead
// of reading through a null pointer.
std::string Current(const Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.MainAnimation.Data != nullptr ? sprite.MainAnimation.Data->Name : std::string();
}

// Finds a seed whose draws satisfy wanted on a private generator and gives it to the global one.
// Anything that draws between this and the tested call would shift the sequence.
void SeedWhere(const std::function<bool(std::mt19937&)>& wanted)
{
    for (uint32_t seed = 1; seed < 100000; ++seed)
    {
        std::mt19937 probe(seed);
        if (wanted(probe))
        {
            SeedRandom(seed);
            return;
        }
    }
    FAIL() << "no seed gives the wanted draws";
}

// An extra step comes with each whole third of the maximum that is lost: at 200 of 300 there is
// one, at 201 none yet. A health of -5 counts as 305 lost, which brings a third step.
TEST(MirageFormAttacksTest, LostHealthAddsRunsStepsAndAnimationTicks)
{
    const struct
    {
        float Hp;
        int Runs;
        float Moved;
        int Ticks;
    } cases[] = {
        {300.0f, 1, 0.0f, 0}, {201.0f, 1, 0.0f, 0}, {200.0f, 2, 1.0f, 1},
        {101.0f, 2, 1.0f, 1}, {100.0f, 3, 2.0f, 2}, {-5.0f, 4, 3.0f, 3},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(30);
        Entity_NPC* npc = Form(world, 71, 0, c.Hp, 300.0f);
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(npc->GetSprite().Loaded);
        npc->GetSprite().Play("Walk", true);
        // Three extra ticks must be able to go from frame 0 to 3 without reaching the end of the
        // animation.
        ASSERT_GE(npc->GetSprite().MainAnimation.GetFrameCount(), 4);
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(counter.Runs(), c.Runs) << c.Hp;
        EXPECT_FLOAT_EQ(npc->Position.X, kStart.X + c.Moved * kVelocity.X) << c.Hp;
        EXPECT_FLOAT_EQ(npc->Position.Y, kStart.Y) << c.Hp;
        EXPECT_EQ(npc->GetSprite().GetFrame(), c.Ticks) << c.Hp;
        EXPECT_EQ(npc->MirageStateBits, Timer(100, 0)) << c.Hp;
    }
}

// The form acts once its counter is above four times its steps. At 50 of 100 health that is one
// step, so 4 still waits and 5 acts. A running boost counts as three steps even at full health,
// hence 12 and 13.
TEST(MirageFormAttacksTest, AFreshFormWaitsFourFramesPerStep)
{
    const struct
    {
        float Hp;
        uint64_t Boost;
        uint64_t Counter;
        bool Acts;
    } cases[] = {
        {100.0f, 0, 0, false}, {100.0f, 0, 1, true}, {50.0f, 0, 4, false},  {50.0f, 0, 5, true},
        {20.0f, 0, 8, false},  {20.0f, 0, 9, true},  {100.0f, 2, 12, false}, {100.0f, 2, 13, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(31);
        Entity_NPC* npc = Form(world, 71, 0, c.Hp);
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play("Walk", true);
        npc->MirageStateBits = Timer(c.Counter, c.Boost);
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(counter.Runs() > 0, c.Acts) << c.Hp << " " << c.Counter;
        if (c.Acts)
            continue;
        EXPECT_EQ(npc->Position, kStart) << c.Counter;
        EXPECT_EQ(npc->GetSprite().GetFrame(), 1) << "one extra tick while waiting";
        EXPECT_EQ(npc->MirageStateBits, Timer(c.Counter, c.Boost)) << "the boost is not used up while waiting";
    }
}

TEST(MirageFormAttacksTest, BoostFramesGiveTopSpeedMovementButNotMoreRuns)
{
    RoutineWorld world(32);
    Entity_NPC* npc = Form(world, 71, 0, 100.0f);
    ASSERT_NE(npc, nullptr);
    npc->GetSprite().Play("Walk", true);
    // Recognisable values on both sides of the boost: 0x55 in bits 0 to 6 and 0x2AA in bits 15 to
    // 24. If counting the boost down touched either, the comparison at the end would show it.
    const uint64_t rageChance = 0x55;
    const uint64_t teleport = 0x2AAull << 15;
    npc->MirageStateBits = Timer(100, 5) | rageChance | teleport | (1ull << 40);
    RunCounter counter;
    AI_Mirage_FormAttacks(*npc);
    EXPECT_EQ(counter.Runs(), 1);
    // Three steps of one velocity each: 300 + 3 x 3 = 309. The runs stay at one because they
    // follow the lost health alone.
    EXPECT_FLOAT_EQ(npc->Position.X, kStart.X + 3.0f * kVelocity.X);
    EXPECT_EQ(npc->GetSprite().GetFrame(), 0) << "no extra ticks at full health";
    EXPECT_EQ(npc->MirageStateBits, Timer(100, 4) | rageChance | teleport) << "the upper half is cleared";
}

TEST(MirageFormAttacksTest, WithoutHealthNothingHappensAndWithoutMaximumItLogsAndRuns)
{
    RoutineWorld world(33);
    // Exactly zero is the health at which nothing happens; a negative value still acts, as the -5
    // row above shows.
    Entity_NPC* dead = Form(world, 71, 0, 0.0f);
    ASSERT_NE(dead, nullptr);
    // Acting would count the boost down and clear bit 40, so finding both unchanged shows that the
    // call did not get that far.
    dead->MirageStateBits = Timer(100, 5) | (1ull << 40);
    dead->GetSprite().Play("Walk", true);
    {
        // This scope ends the first counter before the second is made, as they share the count and
        // the callback.
        RunCounter counter;
        AI_Mirage_FormAttacks(*dead);
        EXPECT_EQ(counter.Runs(), 0);
    }
    EXPECT_EQ(dead->Position, kStart);
    EXPECT_EQ(dead->MirageStateBits, Timer(100, 5) | (1ull << 40));
    EXPECT_EQ(dead->GetSprite().GetFrame(), 0);

    Entity_NPC* unbounded = Form(world, 71, 0, 10.0f, 0.0f);
    ASSERT_NE(unbounded, nullptr);
    CapturedLog log;
    RunCounter counter;
    AI_Mirage_FormAttacks(*unbounded);
    EXPECT_EQ(counter.Runs(), 1) << "positive health over no maximum counts as full";
    EXPECT_TRUE(log.Contains("Start and End parameters cannot be the same!")) << log.Text();
}

TEST(MirageFormAttacksTest, EachFormTakesItsOwnStepFactorAndRunCount)
{
    // Runs and movement are listed apart because neither follows from the other: 271.0 runs once
    // yet moves, 65.10 runs three times and stays put. At 20 of 100 health there are two steps,
    // each worth the form's factor times 2/3 of the velocity. Form 62.0 with 0.2 thus moves 0.2 x
    // 4/3 x 3 = 0.8 units.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t State;
        float Hp;
        int Runs;
        float Moved;
    } cases[] = {
        // At 30 %: three runs and two extra moves of 1.5 x 2/3 of the velocity.
        {63, 0, 3, 30.0f, 3, 2.0f},
        {62, 0, 3, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {62, 1, 3, 20.0f, 3, 4.0f / 3.0f},
        {65, 0, 3, 20.0f, 3, 2.0f},
        {65, 1, 3, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {65, 10, 3, 20.0f, 3, 0.0f},
        {67, 0, 3, 20.0f, 3, 2.0f},
        {67, 1, 3, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {79, 0, 3, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {79, 2, 3, 20.0f, 3, 0.1f * 4.0f / 3.0f},
        {101, 0, 3, 20.0f, 3, 2.0f},
        {102, 0, 3, 50.0f, 2, 0.2f},
        {102, 0, 3, 20.0f, 2, 0.2f},
        {261, 0, 3, 20.0f, 2, 0.2f * 4.0f / 3.0f},
        {265, 0, 3, 20.0f, 3, 2.0f},
        {265, 0, 6, 20.0f, 1, 0.0f},
        {268, 0, 8, 20.0f, 1, 0.0f},
        {268, 0, 3, 20.0f, 2, 0.2f * 2.0f / 3.0f},
        {271, 0, 3, 20.0f, 1, 0.2f * 4.0f / 3.0f},
        {404, 0, 3, 20.0f, 2, 2.0f / 3.0f},
        {407, 0, 3, 20.0f, 1, 0.0f},
        {410, 0, 3, 20.0f, 2, 0.4f},
        // The plain factors, at a fifth of health: three runs and two moves of factor x 2/3.
        {19, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {28, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {97, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {99, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {100, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {237, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {267, 0, 5, 20.0f, 3, 0.2f * 4.0f / 3.0f},
        {20, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {82, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {36, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {43, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {78, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {262, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {405, 0, 5, 20.0f, 3, 0.4f * 4.0f / 3.0f},
        {69, 0, 5, 20.0f, 3, 4.0f / 3.0f},
        {403, 0, 5, 20.0f, 3, 4.0f / 3.0f},
        {74, 0, 5, 20.0f, 3, 0.6f * 4.0f / 3.0f},
        {272, 0, 5, 20.0f, 1, 0.2f * 4.0f / 3.0f},
        {273, 0, 5, 20.0f, 1, 0.2f * 4.0f / 3.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(34);
        Entity_NPC* npc = Form(world, c.Type, c.Variant, c.Hp);
        ASSERT_NE(npc, nullptr) << c.Type;
        // The state matters for some rows: 265.0 moves in state 3 but stands still and runs once
        // in state 6, and 268.0 does the same in state 8.
        npc->State = c.State;
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(counter.Runs(), c.Runs) << c.Type << "." << c.Variant << " at " << c.Hp;
        EXPECT_NEAR(npc->Position.X, kStart.X + c.Moved * kVelocity.X, 1e-3f) << c.Type << "." << c.Variant;
        EXPECT_EQ(npc->State, c.State) << c.Type;
    }
}

TEST(MirageFormAttacksTest, SomeFormsChangeTheirOwnFields)
{
    RoutineWorld world(35);
    // The pinned caster is first put on its target position, then moved against its velocity.
    Entity_NPC* caster = Form(world, 263, 0, 20.0f);
    ASSERT_NE(caster, nullptr);
    // The target lies away from the start point, so ending at X = 196 takes both parts in this
    // order: the jump to 200, then 4/3 x 3 = 4 units backwards.
    caster->TargetPosition = Vector2(200.0f, 250.0f);
    {
        RunCounter counter;
        AI_Mirage_FormAttacks(*caster);
    }
    EXPECT_NEAR(caster->Position.X, 200.0f - 4.0f / 3.0f * kVelocity.X, 1e-3f);
    EXPECT_FLOAT_EQ(caster->Position.Y, 250.0f);

    // The splitting charger's maximum follows its health down on every frame.
    Entity_NPC* charger = Form(world, 81, 0, 40.0f);
    ASSERT_NE(charger, nullptr);
    {
        RunCounter counter;
        AI_Mirage_FormAttacks(*charger);
        // 40 of 100 has lost one whole third, hence two runs. The lost share must be taken before
        // the maximum is lowered, since 40 of 40 would count as full health and run once.
        EXPECT_EQ(counter.Runs(), 2);
    }
    EXPECT_FLOAT_EQ(charger->MaxHitPoints, 40.0f);
    EXPECT_NEAR(charger->Position.X, kStart.X + 0.2f * kVelocity.X, 1e-3f);

    // The stomper's leg restarts its state frame (chance 1 in 1 at a tenth of health) and runs
    // on two thirds of the steps; the other variant drops a boost.
    Entity_NPC* leg = Form(world, 84, 10, 10.0f);
    ASSERT_NE(leg, nullptr);
    // Any value other than 0 would do; it makes the restart visible.
    leg->StateFrame = 7;
    {
        RunCounter counter;
        AI_Mirage_FormAttacks(*leg);
        EXPECT_EQ(counter.Runs(), 2);
    }
    EXPECT_EQ(leg->StateFrame, 0);
    EXPECT_NEAR(leg->Position.X, kStart.X + 0.2f / 3.0f * kVelocity.X, 1e-3f);
    Entity_NPC* body = Form(world, 84, 0, 100.0f);
    ASSERT_NE(body, nullptr);
    body->MirageStateBits = Timer(100, 3);
    {
        RunCounter counter;
        AI_Mirage_FormAttacks(*body);
        EXPECT_EQ(counter.Runs(), 1);
    }
    // Unlike form 71, this one gains no movement from a running boost, though the boost still
    // counts down.
    EXPECT_EQ(body->Position, kStart);
    EXPECT_EQ(body->MirageStateBits, Timer(100, 2));
}

TEST(MirageFormAttacksTest, TheDoorWatcherRunsOnceAndMayLoseItsCooldownAfterSixtyFrames)
{
    // The cooldown is cleared only with a counter above 60, so 60 keeps the 30 and 61 loses it.
    const struct
    {
        uint64_t Counter;
        int32_t Cooldown;
    } cases[] = {{60, 30}, {61, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(36);
        // A tenth of its health: the roll is 1 in 1, but it still runs once and stands still.
        Entity_NPC* npc = Form(world, 45, 0, 10.0f);
        ASSERT_NE(npc, nullptr);
        npc->MirageStateBits = Timer(c.Counter, 0);
        npc->ProjectileCooldown = 30;
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(counter.Runs(), 1);
        EXPECT_EQ(npc->Position, kStart);
        EXPECT_EQ(npc->ProjectileCooldown, c.Cooldown) << c.Counter;
    }
}

TEST(MirageFormAttacksTest, TheHoppingFormsHoldTheirLeapWhileFresh)
{
    // Below a counter of 30, state 8 is turned back to 3 while state 4 is left alone. At full
    // health the second run comes from being fresh or from state 8; only the last row has neither
    // and runs once.
    const struct
    {
        uint64_t Counter;
        int32_t State;
        int32_t StateAfter;
        int Runs;
    } cases[] = {{20, 8, 3, 2}, {20, 4, 4, 2}, {29, 8, 3, 2}, {30, 8, 8, 2}, {30, 4, 4, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(37);
        Entity_NPC* npc = Form(world, 36, 0, 100.0f);
        ASSERT_NE(npc, nullptr);
        npc->MirageStateBits = Timer(c.Counter, 0);
        npc->State = c.State;
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(npc->State, c.StateAfter) << c.Counter << " " << c.State;
        EXPECT_EQ(counter.Runs(), c.Runs) << c.Counter << " " << c.State;
    }
    // Only variant 1 of form 68 is held: its state 9 goes back to 3 and it runs twice. Variant 0
    // keeps its state and gets all three runs due at a fifth of its health.
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(38);
        Entity_NPC* npc = Form(world, 68, variant, 20.0f);
        ASSERT_NE(npc, nullptr);
        npc->MirageStateBits = Timer(20, 0);
        npc->State = 9;
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(npc->State, variant == 1 ? 3 : 9);
        EXPECT_EQ(counter.Runs(), variant == 1 ? 2 : 3);
    }
}

TEST(MirageFormAttacksTest, WithoutHealthLeftEveryExtraAttackRollSucceeds)
{
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t State;
        int32_t I1;
        // The draws before the effect's choice: none for 1-in-D rolls at D = 0, one for powers.
        int Skipped;
        uint32_t Choice;
        int32_t StateAfter;
        const char* Playing;
    } cases[] = {
        {20, 0, 3, 0, 0, 0, 8, "Taunt"},
        {20, 0, 3, 0, 0, 1, 6, "JumpUp"},
        {43, 0, 3, 0, 0, 0, 8, "Taunt"},
        {64, 0, 4, 0, 1, 0, 13, "Attack2"},
        {64, 0, 4, 1, 1, 1, 8, "HeadlessAttack1"},
        {65, 0, 4, 0, 1, 0, 8, "Attack1"},
        {65, 0, 4, 0, 1, 1, 6, "Attack2"},
        {66, 0, 4, 0, 1, 0, 13, nullptr},
        {66, 0, 4, 0, 1, 1, 8, nullptr},
        {66, 0, 4, 0, 1, 2, 14, nullptr},
        {66, 30, 4, 0, 1, 1, 13, nullptr},
        {28, 0, 4, 0, 0, 0, 13, nullptr},
        {74, 0, 16, 0, 0, 0, 3, nullptr},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(39);
        // -1 rather than 0, because at exactly 0 the function does nothing. 101 of 100 points lost
        // make three whole steps, hence the four runs expected below.
        Entity_NPC* npc = Form(world, c.Type, c.Variant, -1.0f);
        ASSERT_NE(npc, nullptr) << c.Type;
        npc->State = c.State;
        // The forms that start at 5 can show whether the state frame was set back to 0 or left
        // alone.
        npc->StateFrame = c.Type == 28 ? 0 : 5;
        npc->I1 = c.I1;
        // Form 66 picks among three outcomes, forms 20 and 65 between two.
        const uint32_t modulus = c.Type == 66 ? 3u : 2u;
        std::mt19937 replay(0);
        // replay is copied after the skipped draws and before the choice. The one draw thrown away
        // after the search puts it right behind the choice, where the grunt is drawn.
        SeedWhere([&](std::mt19937& g) {
            for (int i = 0; i < c.Skipped; ++i)
                g();
            replay = g;
            return g() % modulus == c.Choice;
        });
        replay();
        // Sounds from before the call must not enter the counts below.
        world.Sounds.clear();
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(counter.Runs(), 4) << c.Type;
        EXPECT_EQ(npc->State, c.StateAfter) << c.Type << "." << c.Variant << " choice " << c.Choice;
        if (c.Playing != nullptr)
        {
            EXPECT_EQ(Current(*npc), c.Playing) << c.Type << " choice " << c.Choice;
        }
        if (c.Type != 28 && c.Type != 74)
        {
            // Forms 20 and 43 change state without restarting the state frame, so their 5 stays;
            // the others checked here go back to 0.
            EXPECT_EQ(npc->StateFrame, c.Type == 20 || c.Type == 43 ? 5 : 0) << c.Type;
        }
        // Sound 14 belongs to the leap of forms 20 and 43 into state 6. Form 65 also enters state
        // 6, but with a sound of its own, checked below.
        const bool leapSound = (c.Type == 20 || c.Type == 43) && c.StateAfter == 6;
        EXPECT_EQ(world.CountSounds(14), leapSound ? 1u : 0u) << c.Type;
        if (c.Type == 65 && c.StateAfter == 6)
        {
            ASSERT_EQ(world.Sounds.size(), 1u);
            // The lowest two bits of the draw give 0 to 3, so the id lies between 115 and 118.
            EXPECT_EQ(world.Sounds[0].Id, 115 + static_cast<int32_t>(replay() & 3)) << "one of four grunts";
        }
    }
}

TEST(MirageFormAttacksTest, AtFullHealthTheRollsTakeTheirOddsOncePerFrame)
{
    // D = 3: the swallower's roll wins on a draw of 0 mod 3 only, once.
    const struct
    {
        uint32_t Draw;
        int32_t StateAfter;
    } cases[] = {{0, 13}, {1, 4}, {2, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(40);
        Entity_NPC* npc = Form(world, 28, 0, 100.0f);
        ASSERT_NE(npc, nullptr);
        npc->State = 4;
        npc->StateFrame = 0;
        // Only the first draw is fixed. A second roll in the same frame would use a draw left to
        // chance and could win after a 1 or 2.
        SeedWhere([&](std::mt19937& g) { return g() % 3 == c.Draw; });
        RunCounter counter;
        AI_Mirage_FormAttacks(*npc);
        EXPECT_EQ(npc->State, c.StateAfter) << c.Draw;
        EXPECT_EQ(counter.Runs(), 1);
    }
    // The head shedder's 1 in 1000 at full health does not come on a draw of 1.
    RoutineWorld world(41);
    Entity_NPC* npc = Form(world, 64, 0, 100.0f);
    ASSERT_NE(npc, nullptr);
    npc->State = 4;
    // 1 is the nearest miss to the winning 0, so the state has to stay at 4.
    SeedWhere([](std::mt19937& g) { return g() % 1000 == 1; });
    RunCounter counter;
    AI_Mirage_FormAttacks(*npc);
    EXPECT_EQ(npc->State, 4);
}

} // namespace mirage_form_attacks_test
