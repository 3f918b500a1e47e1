/*
 * Checks NPC type 78 and the companion of variant 10 that its set-up spawns. Each step of
 * AI_Type78 works out the phase from health, and once the cooldown has run out it takes a
 * decision: either a summon from the phase's list or an attack. AI_Type78_ChooseAttack draws the
 * attack's kind, and AI_Type78_FirePattern turns a kind and a frame into shots or beams. Tests
 * write health, phase and counters straight into the entity, run one of these functions, and look
 * at what changed in the room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace beating_heart_test {

using ZIRK::Math::Vector2;

const Vector2 kHome = CellCentre(7, 1);

// Spawns without waking at first, because the grid index has to be in place before the first
// Update, where set-up reads it. Clearing the Appearing flag beforehand lets that Update run the
// routine. Returns null if the spawn failed.
Entity_NPC* SpawnHeart(RoutineWorld& world, int32_t variant = 0, bool fromLayout = false)
{
    Entity_NPC* heart = world.SpawnNpc(78, variant, kHome);
    if (heart == nullptr)
        return nullptr;
    if (fromLayout)
        heart->SpawnGridIndex = 22;
    heart->ClearEntityFlags(EntityFlag::Appearing);
    heart->Update();
    return heart;
}

// Returns the first living entity of type 78, variant 10, or null when there is none.
Entity_NPC* Companion(RoutineWorld& world)
{
    for (Entity* entity : world.Living(78, 10))
        return dynamic_cast<Entity_NPC*>(entity);
    return nullptr;
}

TEST(BeatingHeartTest, SetUpHoldsTheHeartHomeAndSpawnsTheVeinsItMirrors)
{
    RoutineWorld world(7801);
    Entity_NPC* heart = SpawnHeart(world);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->State, 3);
    EXPECT_EQ(heart->TargetPosition, kHome);
    EXPECT_EQ(heart->I1, 1);
    EXPECT_EQ(heart->AuxCounter, 1) << "the phase is read from full health";
    EXPECT_EQ(heart->I2, 1) << "the first decision comes at once";
    EXPECT_EQ(heart->ProjectileCooldown, 75);
    Entity_NPC* companion = Companion(world);
    ASSERT_NE(companion, nullptr);
    // The link runs both ways: the heart holds its companion as child, and the companion holds the
    // heart as parent.
    EXPECT_EQ(heart->GetChild(), companion);
    EXPECT_EQ(companion->GetParent(), heart);
    EXPECT_EQ(companion->Position.Y, 255.0f);
    EXPECT_EQ(companion->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_FALSE(companion->HasEntityFlags(EntityFlag::Appearing));
}

TEST(BeatingHeartTest, OnlyAHeartPlacedByTheLayoutSendsThePlayersBelowIt)
{
    for (const bool fromLayout : {true, false})
    {
        RoutineWorld world(7802);
        const Vector2 start = CellCentre(2, 2);
        // Starts well away from the spot below the heart, so that being moved and being left alone
        // give different positions.
        world.Player().Position = start;
        ASSERT_NE(SpawnHeart(world, 0, fromLayout), nullptr);
        EXPECT_EQ(world.Player().Position, fromLayout ? Vector2(kHome.X, 370.0f) : start);
    }
}

// phase = 1 from 0.6833 of full health, 2 from 0.35, else 3.
TEST(BeatingHeartTest, ThePhaseFollowsHealthAcrossItsTwoThresholds)
{
    // Each threshold is tested on it and just under it: 68.33 of 100 is still phase 1 and 68.3 is
    // phase 2; 35 is still phase 2 and 34.99 is phase 3.
    const struct
    {
        float Fraction;
        int32_t Phase;
    } cases[] = {{1.0f, 1}, {0.6833f, 1}, {0.683f, 2}, {0.35f, 2}, {0.3499f, 3}, {0.0f, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7803);
        Entity_NPC* heart = SpawnHeart(world);
        ASSERT_NE(heart, nullptr);
        // With a maximum of 100, hit points read as percentages.
        heart->MaxHitPoints = 100.0f;
        heart->HitPoints = 100.0f * c.Fraction;
        // Set-up had stored phase 1 from full health, so rows expecting 2 or 3 pass only if the
        // step works the phase out again.
        AI_Type78(*heart);
        EXPECT_EQ(heart->AuxCounter, c.Phase) << c.Fraction;
    }
}

TEST(BeatingHeartTest, AttacksAreDrawnFromThePhasesRangeAndTheBeamsAtTheLastFifth)
{
    const struct
    {
        float Fraction;
        int32_t Mode;
        // The exact set of kinds to be seen: one missing fails the row just as one too many does.
        std::set<int32_t> Kinds;
    } cases[] = {
        {1.0f, 1, {0, 1, 2, 3}},
        {0.5f, 2, {2, 3, 4, 5, 6, 7}},
        {0.3f, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0.5f, 5, {8}},
        {0.2f, 3, {9}},
        {0.21f, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(7804);
        Entity_NPC* heart = SpawnHeart(world);
        ASSERT_NE(heart, nullptr);
        heart->MaxHitPoints = 100.0f;
        heart->HitPoints = 100.0f * c.Fraction;
        // Filled in by hand with the same thresholds, because AI_Type78 does not run after the
        // health was changed.
        heart->AuxCounter = c.Fraction >= 0.6833f ? 1 : c.Fraction >= 0.35f ? 2 : 3;
        std::set<int32_t> seen;
        // Enough draws to see every kind: if eight were equally likely, one given kind would be
        // missed with a chance of (7/8)^200, about 3 in a trillion.
        for (int i = 0; i < 200; ++i)
        {
            // Choosing changes the entity, so state, mode and frame are put back before each draw.
            // The 7 is there to show that the frame gets reset to 0.
            heart->State = 3;
            heart->I1 = c.Mode;
            heart->StateFrame = 7;
            AI_Type78_ChooseAttack(*heart);
            seen.insert(static_cast<int32_t>(heart->V1.Y));
            EXPECT_EQ(heart->StateFrame, 0);
            EXPECT_EQ(heart->State, c.Mode == 5 ? 3 : 8) << "a retracted heart keeps its state";
        }
        // Mode 5 allows only kind 8. At exactly 20 of 100 hit points only kind 9 is left, while at
        // 21 the normal range still applies.
        EXPECT_EQ(seen, c.Kinds) << c.Fraction << " mode " << c.Mode;
    }
}

// A retracted heart takes no collisions and casts no shadow until 6 frames after it starts coming
// down.
TEST(BeatingHeartTest, ARetractedOrJustDescendingHeartCannotBeTouched)
{
    // Mode 4 is tried on frames 5 and 6, either side of the change; mode 5 cannot be touched, and
    // mode 1 can from frame 0.
    const struct
    {
        int32_t Mode;
        int32_t Frame;
        bool Touchable;
    } cases[] = {{5, 0, false}, {4, 5, false}, {4, 6, true}, {1, 0, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7805);
        Entity_NPC* heart = SpawnHeart(world);
        ASSERT_NE(heart, nullptr);
        heart->I1 = c.Mode;
        heart->StateFrame = c.Frame;
        // A cooldown of 60 keeps any decision from falling due in this step, so the mode under
        // test stays in force.
        heart->ProjectileCooldown = 60;
        AI_Type78(*heart);
        // The routine saw StateFrame before its closing increment.
        EXPECT_EQ(heart->GetEntityCollisionClass() == EntityCollisionClass::All, c.Touchable)
            << "mode " << c.Mode << " frame " << c.Frame;
        EXPECT_EQ(heart->ShadowSize > 0.0f, c.Touchable);
    }
}

TEST(BeatingHeartTest, TheExposureCounterRetractsTheHeartOutsideTheLastPhase)
{
    // An exposure of 0.5 retracts the heart and 1.0 does not. The third row repeats 0.5 at 30 of
    // 100 hit points, in the last phase, where the heart must stay out and the step moves it to
    // mode 3 instead.
    const struct
    {
        float Exposure;
        float Fraction;
        int32_t Mode;
    } cases[] = {{0.5f, 1.0f, 5}, {1.0f, 1.0f, 1}, {0.5f, 0.3f, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7806);
        Entity_NPC* heart = SpawnHeart(world);
        ASSERT_NE(heart, nullptr);
        heart->MaxHitPoints = 100.0f;
        heart->HitPoints = 100.0f * c.Fraction;
        heart->V1.X = c.Exposure;
        heart->ProjectileCooldown = 60;
        // Spawning may have made sounds, and the count below must cover this step alone.
        world.Sounds.clear();
        AI_Type78(*heart);
        EXPECT_EQ(heart->I1, c.Mode) << c.Exposure << " at " << c.Fraction;
        EXPECT_EQ(world.CountSounds(212), c.Mode == 5 ? 1u : 0u);
        if (c.Mode == 5)
        {
            EXPECT_EQ(heart->V1.Y, 8.0f) << "a retracted heart rains the hidden volley";
        }
    }
}

TEST(BeatingHeartTest, ThreeSwallowersAppearTogetherTwoSummonDistancesBelow)
{
    RoutineWorld world(7807);
    Entity_NPC* heart = SpawnHeart(world, 1);
    ASSERT_NE(heart, nullptr);
    heart->MaxHitPoints = 100.0f;
    heart->HitPoints = 50.0f; // phase 2: 41, 88, 71, 28
    heart->AuxCounter = 2;
    heart->I2 = 2;
    // A position in the phase's list, counted from 0: in 41, 88, 71, 28 place 3 is type 28.
    heart->ProjectileDelay = 3;
    heart->ProjectileCooldown = -1; // due, whatever the room's count
    AI_Type78(*heart);
    const std::vector<Entity*> swallowers = world.Living(28);
    ASSERT_EQ(swallowers.size(), 3u);
    for (const Entity* swallower : swallowers)
        EXPECT_EQ(swallower->Position, kHome + Vector2(0.0f, 80.0f));
    EXPECT_EQ(heart->ProjectileCooldown, 75);
    EXPECT_EQ(heart->ProjectileDelay, 3) << "outside the last phase a summon keeps the list's place";
}

TEST(BeatingHeartTest, ARegularSummonFansItsMonstersOutBelowTheHeart)
{
    RoutineWorld world(7808);
    Entity_NPC* heart = SpawnHeart(world, 0);
    ASSERT_NE(heart, nullptr);
    heart->MaxHitPoints = 100.0f;
    heart->HitPoints = 50.0f; // phase 2: 56, 216, 24
    heart->AuxCounter = 2;
    heart->I2 = 2;
    // Place 2 in 56, 216, 24, counted from 0, is type 24.
    heart->ProjectileDelay = 2;
    heart->ProjectileCooldown = -1; // due, whatever the room's count
    world.Sounds.clear();
    AI_Type78(*heart);
    const std::vector<Entity*> walkers = world.Living(24);
    ASSERT_EQ(walkers.size(), 3u);
    // Equal spots merge in a set, so the comparison also proves that the three stand apart.
    // Offsets are rounded to whole numbers because sine and cosine leave tiny fractions.
    std::set<std::pair<int, int>> spots;
    for (const Entity* walker : walkers)
        spots.insert({static_cast<int>(std::lround(walker->Position.X - kHome.X)),
                      static_cast<int>(std::lround(walker->Position.Y - kHome.Y))});
    // a = π·i/2 at distance 40: (40, 0), (0, 32), (−40, 0).
    EXPECT_EQ(spots, (std::set<std::pair<int, int>>{{40, 0}, {0, 32}, {-40, 0}}));
    // The middle monster stands at 32 and not 40: vertical offsets are scaled by 0.8, as 40 * 0.8
    // = 32.
    EXPECT_EQ(heart->V2.X, 3.0f);
    ASSERT_EQ(world.CountSounds(265), 1u);
}

TEST(BeatingHeartTest, AtTheLastFifthEveryDecisionIsAnAttack)
{
    // One value on the last fifth of 100 and one just above it: 20 must attack, 21 must still
    // summon.
    for (const float health : {20.0f, 21.0f})
    {
        RoutineWorld world(7809);
        Entity_NPC* heart = SpawnHeart(world, 0);
        ASSERT_NE(heart, nullptr);
        heart->MaxHitPoints = 100.0f;
        heart->HitPoints = health;
        heart->I1 = 3;
        heart->AuxCounter = 3;
        heart->I2 = 3;
        heart->ProjectileDelay = 0; // phase 3 list: 88 first
        heart->ProjectileCooldown = -1; // due, whatever the room's count
        AI_Type78(*heart);
        EXPECT_EQ(heart->State, health <= 20.0f ? 8 : 3) << health;
        if (health <= 20.0f)
        {
            // Kind 9, the beams, takes the place of the summon that was next in the list.
            EXPECT_EQ(heart->V1.Y, 9.0f);
            EXPECT_TRUE(world.Living(88).empty());
        }
        else
        {
            EXPECT_EQ(world.Living(88).size(), 4u);
        }
        // The list moves on from 0 to 1 even when the attack replaced the summon.
        EXPECT_EQ(heart->ProjectileDelay, 1) << "both advance the list in the last phase";
    }
}

// One row of the table below: the pattern's kind, the frame it is asked for, and how many
// projectiles that call must add.
struct Volley
{
    int32_t Kind;
    int32_t Frame;
    size_t Shots;
};

// Each kind's volley on a frame where it fires and on one where it does not.
TEST(BeatingHeartTest, EachFirePatternFiresItsRingOnItsFrames)
{
    // Firing frames are set beside silent neighbours: kind 0 fires on 6 and 180 but not on 5 or
    // 181, kind 1 on 18 but not on 17. Kinds 2 and 9 have tests of their own, since one waits for
    // an animation event and the other makes beams.
    const Volley cases[] = {
        {0, 0, 2},   {0, 5, 0},   {0, 6, 2},  {0, 180, 2}, {0, 181, 0}, {1, 18, 8},  {1, 17, 0},
        {4, 6, 3},   {4, 7, 0},   {5, 4, 3},  {5, 5, 0},   {6, 4, 1},   {6, 3, 0},   {7, 8, 5},
        {7, 9, 0},
    };
    for (const Volley& c : cases)
    {
        RoutineWorld world(7810);
        Entity_NPC* heart = SpawnHeart(world, 0);
        ASSERT_NE(heart, nullptr);
        // Counted first and subtracted afterwards, so projectiles already in the room do not
        // matter.
        const size_t before = world.Living(9).size();
        AI_Type78_FirePattern(*heart, c.Kind, c.Frame);
        EXPECT_EQ(world.Living(9).size() - before, c.Shots) << "kind " << c.Kind << " frame " << c.Frame;
    }
}

// The heartbeat rings leave on the beat: ten shots, four once the heart is in its third phase.
TEST(BeatingHeartTest, TheHeartbeatRingHasTenShotsAndFourInTheThirdPhase)
{
    for (const int32_t phase : {1, 2, 3})
    {
        RoutineWorld world(7812);
        Entity_NPC* heart = SpawnHeart(world, 0);
        ASSERT_NE(heart, nullptr);
        heart->AuxCounter = phase;
        ANM2& sprite = heart->GetSprite();
        sprite.Play("Heartbeat1", true);
        // Runs the animation up to its event. The limit of 60 ticks makes a missing event fail the
        // assertion below and not loop forever.
        for (int tick = 0; tick < 60 && !sprite.IsEventTriggered("Heartbeat"); ++tick)
            sprite.Update();
        ASSERT_TRUE(sprite.IsEventTriggered("Heartbeat"));
        const size_t before = world.Living(9).size();
        // Called with no further sprite update in between, so the event still reads as triggered
        // when the pattern asks for it.
        AI_Type78_FirePattern(*heart, 2, 1);
        EXPECT_EQ(world.Living(9).size() - before, phase == 3 ? 4u : 10u) << "phase " << phase;
    }
}

TEST(BeatingHeartTest, TheBeamAttackSpinsFourBeamsFromAboveTheHeart)
{
    RoutineWorld world(7811);
    Entity_NPC* heart = SpawnHeart(world, 0);
    ASSERT_NE(heart, nullptr);
    // Frame 1 is silent; all four beams come together on frame 2.
    AI_Type78_FirePattern(*heart, 9, 1);
    EXPECT_TRUE(world.Living(7).empty());
    AI_Type78_FirePattern(*heart, 9, 2);
    const std::vector<Entity*> lasers = world.Living(7);
    ASSERT_EQ(lasers.size(), 4u);
    // For i from 0 to 3 the angles are -135, -45, 45 and 135. Their absolute values are 135 or 45,
    // and both leave 45 after division by 90.
    for (const Entity* entity : lasers)
    {
        const auto* laser = dynamic_cast<const Entity_Laser*>(entity);
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->SpawnerType, 78);
        // 90·i − 135: the diagonals; not yet turned before the delay of at least 15 frames.
        EXPECT_NEAR(std::fmod(std::abs(laser->AngleDegrees), 90.0f), 45.0f, 0.01f);
        // The beam must last for its delay, at least 15 frames, and for more than 90 frames beyond
        // it.
        EXPECT_GT(laser->Timeout, 90 + 15);
    }
    // The attack lasts while a beam of the heart remains.
    heart->State = 8;
    heart->V1.Y = 9.0f;
    // Kind 0 is silent by frame 181, yet here the heart must stay in state 8, because its four
    // beams are still alive.
    heart->StateFrame = 181;
    heart->ProjectileCooldown = 60;
    AI_Type78(*heart);
    EXPECT_EQ(heart->State, 8);
}

TEST(BeatingHeartTest, ItsDeathTakesTheRoomsMonstersAndItsVeinsWithIt)
{
    RoutineWorld world(7812);
    Entity_NPC* heart = SpawnHeart(world, 0);
    ASSERT_NE(heart, nullptr);
    // An ordinary monster that is not linked to the heart, to show that the whole room is cleared
    // and not just the companion.
    Entity_NPC* walker = world.SpawnAwake(24, 0, CellCentre(3, 5));
    ASSERT_NE(walker, nullptr);
    Entity_NPC* companion = Companion(world);
    ASSERT_NE(companion, nullptr);
    world.Sounds.clear();
    // Die comes before the step because the routine itself does the clearing when it finds the
    // heart dead.
    heart->Die();
    AI_Type78(*heart);
    EXPECT_TRUE(walker->IsDead());
    EXPECT_TRUE(companion->IsDead());
    EXPECT_EQ(world.CountSounds(85), 1u);
}

TEST(BeatingHeartTest, TheVeinsWithoutTheHeartKillThemselves)
{
    RoutineWorld world(7813);
    // Spawned alone, so it has no heart as its parent. No step is called by hand: waking it is
    // already enough for it to die.
    Entity_NPC* veins = world.SpawnAwake(78, 10, kHome);
    ASSERT_NE(veins, nullptr);
    EXPECT_TRUE(veins->IsDead());
}

} // namespace beating_heart_test
