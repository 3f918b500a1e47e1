/*
 * Drives AI_Type74 through the fight of a boss that breaks into smaller and smaller NPCs. Most
 * tests write State and StateFrame by hand, call the routine once and read back velocity,
 * collision class, shots, sounds and the next state, so one frame can be checked without playing
 * the frames before it. States 3, 4, 6, 7, 8 and 16 are idle, walk, leap, landing, attack and
 * split. Killing is a two-step affair: Die only starts the split, and the routine releases the
 * next generation once the split animation is over. Two tests follow that chain from the first NPC
 * to the last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// One generation per type, in the order they appear: a 74 leaves 75s, a 75 leaves 76s and a 76
// leaves 77s. The tests run AI_Type74 directly on the first three; type 77 is just counted and
// shot.
constexpr int32_t kSplitLeaper = 74;
constexpr int32_t kSplitHalf = 75;
constexpr int32_t kSplitQuarter = 76;
constexpr int32_t kSplitHopper = 77;

// Returns a snapshot, so a caller can kill NPCs or cause spawns inside a loop over the result
// without upsetting the iteration. The cast gives null for an entity that is not an NPC.
std::vector<Entity_NPC*> LeaperNpcs(RoutineWorld& world, int32_t type)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(type))
        found.push_back(dynamic_cast<Entity_NPC*>(entity));
    return found;
}

// Type 9 is the projectile type. The count covers all living shots, not just new ones, so the
// tests first check that there are none or compare totals between frames.
std::vector<Entity_Projectile*> LeaperShots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// Leaves the animation stopped on a far frame, which the routine takes as finished on its next
// call. Without this, KillLeaperAndSplit would have to run the split frame by frame.
void EndLeaperAnimation(Entity_NPC& npc)
{
    npc.GetSprite().MainAnimation.SetFrame(1000.0f);
    npc.GetSprite().MainAnimation.Playing = false;
}

// Runs the routine on a frame of a state, with the idle loop playing so nothing ends early.
void RunLeaperAt(Entity_NPC& npc, int32_t state, int32_t stateFrame)
{
    // Both fields are written on every call because the routine changes them: an idle frame, for
    // example, ends with a new state and StateFrame at 1.
    npc.State = state;
    npc.StateFrame = stateFrame;
    AI_Type74(npc);
}

// Kills the NPC, plays its split to the end and returns once its next generation is out.
void KillLeaperAndSplit(Entity_NPC& npc)
{
    // The order matters. The first routine call turns the death into state 16, the animation is
    // then ended, and the second call spawns the next generation. The assertion stops only this
    // helper, so the calling test carries on after a failure here.
    npc.Die();
    AI_Type74(npc);
    ASSERT_EQ(npc.State, 16);
    EndLeaperAnimation(npc);
    AI_Type74(npc);
}

float LeaperShotAngle(const Vector2& v)
{
    // atan2 yields -180 to 180 degrees, so negative results move up a full turn: a shot straight
    // up in screen terms, (0, -8), gives -90 and becomes 270. Rounding removes float noise, which
    // lets the tests compare sets of angles exactly.
    float degrees = std::atan2(v.Y, v.X) * 180.0f / 3.14159265f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return std::round(degrees);
}

// Both bounds are inclusive: 180 is the first distance where a leap can happen and 250 the first
// where it must. The pairs 179/180 and 249/250 pin each bound from both sides.
TEST(SplittingLeaperTest, ItLeapsFrom250AlwaysFrom180SometimesAndNeverCloser)
{
    const struct
    {
        float Distance;
        bool MayLeap;
        bool MayStay;
    } cases[] = {{0.0f, false, true}, {179.0f, false, true}, {180.0f, true, true}, {249.0f, true, true},
                 {250.0f, true, false}, {400.0f, true, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(2, 4));
        ASSERT_NE(boss, nullptr);
        // The target sits straight to the right, so a push toward it lies wholly in X and V1.X
        // alone gives the leap speed.
        world.Player().Position = boss->Position + Vector2(c.Distance, 0.0f);
        int leaps = 0;
        int others = 0;
        for (int i = 0; i < 400; ++i)
        {
            // Restarted on every pass so that the idle loop never runs out over the 400 draws.
            boss->GetSprite().Play("Idle", true);
            RunLeaperAt(*boss, 3, 9);
            if (boss->State == 6)
            {
                ++leaps;
                EXPECT_NEAR(boss->V1.X, 3.0f, 1e-4f) << "a leap pushes at speed 3 toward the target";
            }
            else
            {
                ++others;
                ASSERT_TRUE(boss->State == 4 || boss->State == 8) << boss->State;
                // An attack drifts at 0.4 and a walk moves at 1.5. At distance 0 there is no
                // direction to the target, so the expected push is zero whichever state is drawn.
                const float speed = boss->State == 8 ? 0.4f : 1.5f;
                EXPECT_NEAR(boss->V1.Length(), c.Distance > 0.0f ? speed : 0.0f, 1e-4f) << c.Distance;
            }
            EXPECT_EQ(boss->StateFrame, 1) << "idle counts from 0, then the frame ends";
        }
        EXPECT_EQ(leaps > 0, c.MayLeap) << c.Distance;
        EXPECT_EQ(others > 0, c.MayStay) << c.Distance;
        if (c.MayLeap && c.MayStay)
        {
            // With 400 draws at a chance of 0.2 the standard deviation is 0.02, so the tolerance
            // of 0.06 is three of them: between 56 and 104 leaps pass.
            EXPECT_NEAR(leaps / 400.0, 0.2, 0.06) << "one leap in five draws";
        }
    }
}

TEST(SplittingLeaperTest, ACloseTargetGetsAnAttackOnAnEvenDrawAndAWalkOnAnOdd)
{
    std::set<int32_t> states;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(4, 4));
        ASSERT_NE(boss, nullptr);
        // At 100 units no leap is possible, which leaves just the choice between attack and walk.
        // The target is straight below, so the push shows up in V1.Y.
        world.Player().Position = boss->Position + Vector2(0.0f, 100.0f);
        // The generator is seeded, read once to learn the coming draw, then seeded again so that
        // the routine receives the same number. This holds only while the parity draw is the first
        // one the routine takes in this state; an earlier draw added there would break the
        // prediction.
        SeedRandom(seed);
        const bool even = (Random() & 1u) == 0;
        SeedRandom(seed);
        RunLeaperAt(*boss, 3, 0);
        EXPECT_EQ(boss->State, even ? 8 : 4) << seed;
        EXPECT_NEAR(boss->V1.Y, even ? 0.4f : 1.5f, 1e-4f);
        states.insert(boss->State);
    }
    // Proves that the thirty seeds covered both parities, so neither branch passed unseen.
    EXPECT_EQ(states, (std::set<int32_t>{4, 8}));
}

TEST(SplittingLeaperTest, ItsLandingShakesTheRoomAndFiresARingOfTwelveBelowIt)
{
    RoutineWorld world(72);
    Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(1, 1);
    boss->GetSprite().Play("JumpDown", true);
    // The first and last frames before touchdown: the NPC is still untouchable and no shot is out
    // yet.
    for (const int32_t frame : {1, 22})
    {
        RunLeaperAt(*boss, 7, frame);
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None) << frame;
    }
    EXPECT_TRUE(LeaperShots(world).empty());
    // Cleared here so that front() below is the landing sound and not one left from the spawn.
    world.Sounds.clear();
    RunLeaperAt(*boss, 7, 23);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    const auto shots = LeaperShots(world);
    ASSERT_EQ(shots.size(), 12u);
    for (const Entity_Projectile* shot : shots)
    {
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 1e-3f);
        // The ring starts 25 units below the NPC. The tolerance of 12 is a little more than a shot
        // covers in one frame at speed 10.
        EXPECT_NEAR(shot->Position.Y, boss->Position.Y + 25.0f, 12.0f);
    }
    ASSERT_EQ(world.CountSounds(48), 1u);
    EXPECT_FLOAT_EQ(world.Sounds.front().Volume, 1.2f);
    bool ring = false;
    // The ring may sit in either of the two shockwave slots, so the test accepts a match in one of
    // them and does not depend on which was free.
    for (const int32_t id : {0, 1})
    {
        const ShockwaveParams& wave = world.GetRoom().View().GetShockwaveParam(id);
        ring = ring || (wave.Strength == 0.04f && wave.LifeSpan == 13 && wave.TimeDT == 0.025f);
    }
    EXPECT_TRUE(ring);
    // The frame after touchdown must add nothing, which shows that the volley is tied to frame 23
    // alone and not to every frame from 23 on.
    RunLeaperAt(*boss, 7, 24);
    EXPECT_EQ(LeaperShots(world).size(), 12u) << "one volley per landing";
}

// Push windows, ends included: a leap pushes on frames 11 to 22, a walk and an attack from frame
// 5, and a landing up to frame 22. The rows sit on either side of each edge, so moving a window by
// one frame fails a case.
TEST(SplittingLeaperTest, TheLeapIsUntouchableFromItsSeventeenthFrameAndPushesOnlyInItsWindow)
{
    const struct
    {
        int32_t State;
        int32_t Frame;
        bool Pushed;
    } cases[] = {{6, 10, false}, {6, 11, true}, {6, 22, true}, {6, 23, false}, {4, 4, false}, {4, 5, true},
                 {4, 22, true},  {4, 23, false}, {8, 4, false}, {8, 5, true}, {7, 22, true}, {7, 23, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(73);
        Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->GetSprite().Play("Idle", true);
        // V1 holds the push and Velocity starts at zero, so a positive X afterwards can only come
        // from the routine adding the push on that frame.
        boss->V1 = Vector2(2.0f, 0.0f);
        boss->Velocity = Vector2();
        RunLeaperAt(*boss, c.State, c.Frame);
        EXPECT_EQ(boss->Velocity.X > 0.0f, c.Pushed) << c.State << " at " << c.Frame;
    }
    // Touchability changes later than the push starts: on frames 11 to 16 of a leap the NPC
    // already moves but can still be hit.
    for (const auto& [frame, touchable] : {std::pair{16, true}, std::pair{17, false}})
    {
        RoutineWorld world(74);
        Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->GetSprite().Play("Idle", true);
        RunLeaperAt(*boss, 6, frame);
        EXPECT_EQ(boss->GetEntityCollisionClass() != EntityCollisionClass::None, touchable) << frame;
    }
}

// Both types share the attack frame but differ in the volley: the 74 fires eight shots from 25
// units below itself at full volume, the 75 six shots from its own height at 0.8.
TEST(SplittingLeaperTest, TheLeaperAndItsHalvesAttackOnTheTwentyThirdFrame)
{
    const struct
    {
        int32_t Type;
        size_t Count;
        float Volume;
        float YOffset;
    } cases[] = {{kSplitLeaper, 8, 1.0f, 25.0f}, {kSplitHalf, 6, 0.8f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(75);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play("Attack", true);
        RunLeaperAt(*npc, 8, 22);
        EXPECT_TRUE(LeaperShots(world).empty());
        world.Sounds.clear();
        RunLeaperAt(*npc, 8, 23);
        const auto shots = LeaperShots(world);
        ASSERT_EQ(shots.size(), c.Count) << c.Type;
        for (const Entity_Projectile* shot : shots)
        {
            EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 1e-3f);
            EXPECT_NEAR(shot->Position.Y, npc->Position.Y + c.YOffset, 12.0f) << c.Type;
        }
        ASSERT_EQ(world.CountSounds(48), 1u);
        EXPECT_FLOAT_EQ(world.Sounds.front().Volume, c.Volume);
    }
}

TEST(SplittingLeaperTest, TheHalvesRingHasAFixedOrientation)
{
    // Several seeds are needed because a random starting angle would differ between them. Six
    // shots are 60 degrees apart, and the set must start at 0 each time.
    for (const uint32_t seed : {76u, 77u, 78u})
    {
        RoutineWorld world(seed);
        Entity_NPC* half = world.SpawnAwake(kSplitHalf, 0, CellCentre(7, 4));
        ASSERT_NE(half, nullptr);
        half->GetSprite().Play("Attack", true);
        RunLeaperAt(*half, 8, 23);
        std::set<float> angles;
        for (const Entity_Projectile* shot : LeaperShots(world))
            angles.insert(LeaperShotAngle(shot->Velocity));
        EXPECT_EQ(angles, (std::set<float>{0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f})) << seed;
    }
}

// The range limit is exclusive for the chase: at 249 the 75 still aims at its target, at 250 it no
// longer does.
TEST(SplittingLeaperTest, AHalfFarFromItsTargetWandersAtRandomAndCloseChasesIt)
{
    for (const auto& [distance, chases] : {std::pair{249.0f, true}, std::pair{250.0f, false}})
    {
        RoutineWorld world(79);
        Entity_NPC* half = world.SpawnAwake(kSplitHalf, 0, CellCentre(1, 4));
        ASSERT_NE(half, nullptr);
        world.Player().Position = half->Position + Vector2(distance, 0.0f);
        int aimed = 0;
        for (int i = 0; i < 50; ++i)
        {
            RunLeaperAt(*half, 3, 7);
            // Beyond the range just a walk is allowed; an attack may be drawn only while the
            // target is close.
            EXPECT_TRUE(half->State == 4 || (chases && half->State == 8));
            EXPECT_EQ(half->StateFrame, 1) << "idle counts from 0, then the frame ends";
            // Counts a draw as aimed when V1 points straight right, where the player stands.
            aimed += std::fabs(half->V1.Y) < 1e-5f && half->V1.X > 0.0f ? 1 : 0;
        }
        // Close up all fifty draws must be aimed. Far away a random direction may point right by
        // chance, so the test asks only that not all fifty do.
        EXPECT_EQ(aimed == 50, chases) << distance;
    }
}

TEST(SplittingLeaperTest, AQuarterStandsStillWhileItFiresFourWays)
{
    RoutineWorld world(80);
    Entity_NPC* quarter = world.SpawnAwake(kSplitQuarter, 0, CellCentre(7, 4));
    ASSERT_NE(quarter, nullptr);
    quarter->GetSprite().Play("Attack", true);
    world.Sounds.clear();
    for (int32_t frame = 1; frame <= 22; ++frame)
    {
        // A fresh velocity goes in before every frame, so the zero read afterwards shows that the
        // routine stops the NPC each time and not just once at the start.
        quarter->Velocity = Vector2(3.0f, -2.0f);
        RunLeaperAt(*quarter, 8, frame);
        EXPECT_EQ(quarter->Velocity.X, 0.0f);
        EXPECT_EQ(quarter->Velocity.Y, 0.0f);
        // The shots come on frame 21. Frame 22 still counts four, so the volley is not repeated;
        // the world is not stepped here, so earlier shots stay in the count.
        EXPECT_EQ(LeaperShots(world).size(), frame < 21 ? 0u : 4u) << frame;
    }
    std::set<float> angles;
    for (const Entity_Projectile* shot : LeaperShots(world))
    {
        angles.insert(LeaperShotAngle(shot->Velocity));
        EXPECT_NEAR(shot->Velocity.Length(), 8.0f, 1e-3f);
    }
    EXPECT_EQ(angles, (std::set<float>{0.0f, 90.0f, 180.0f, 270.0f}));
    ASSERT_EQ(world.CountSounds(213), 1u);
}

TEST(SplittingLeaperTest, AQuarterWalksOrAttacksOnACoinToss)
{
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* quarter = world.SpawnAwake(kSplitQuarter, 0, CellCentre(7, 4));
        ASSERT_NE(quarter, nullptr);
        // Seeded after the spawn, so draws taken while the NPC was created do not matter. As in
        // the leaper's test, the draw is read first and then replayed to the routine.
        SeedRandom(seed * 3);
        const bool even = (Random() & 1u) == 0;
        SeedRandom(seed * 3);
        RunLeaperAt(*quarter, 3, 5);
        // The parity runs the other way from the 74: here an even draw walks and an odd one
        // attacks.
        EXPECT_EQ(quarter->State, even ? 4 : 8) << seed;
        seen.insert(quarter->State);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SplittingLeaperTest, AKillBecomesTwoHalvesThenFourQuartersThenFourHoppers)
{
    RoutineWorld world(81);
    Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    world.Sounds.clear();
    KillLeaperAndSplit(*boss);
    EXPECT_TRUE(boss->IsDead()) << "it dies once its halves are out";
    const auto halves = LeaperNpcs(world, kSplitHalf);
    ASSERT_EQ(halves.size(), 2u);
    std::set<float> speeds;
    for (Entity_NPC* half : halves)
    {
        speeds.insert(half->Velocity.X);
        EXPECT_EQ(half->Velocity.Y, 0.0f);
        EXPECT_EQ(half->Position, boss->Position);
    }
    // The two halves fly apart at equal speed, one to each side.
    EXPECT_EQ(speeds, (std::set<float>{-12.0f, 12.0f}));
    EXPECT_EQ(world.CountSounds(30), 1u);
    for (Entity_NPC* half : halves)
    {
        EXPECT_FALSE(half->HasEntityFlags(EntityFlag::Appearing)) << "the halves act at once";
        // A fresh half has no set-up state until its own first update puts it in 3. It must happen
        // before the kill, so that the split starts from an NPC that is ready.
        half->Update();
        EXPECT_EQ(half->State, 3) << "set up on their first update";
        KillLeaperAndSplit(*half);
    }
    const auto quarters = LeaperNpcs(world, kSplitQuarter);
    ASSERT_EQ(quarters.size(), 4u);
    std::set<float> quarterSpeeds;
    for (Entity_NPC* quarter : quarters)
        quarterSpeeds.insert(quarter->Velocity.X);
    // Four quarters but only two speeds, because each half throws one to either side and the set
    // merges equal values.
    EXPECT_EQ(quarterSpeeds, (std::set<float>{-8.0f, 8.0f}));
    for (Entity_NPC* quarter : quarters)
    {
        EXPECT_FALSE(quarter->HasEntityFlags(EntityFlag::Appearing));
        quarter->Update();
        EXPECT_EQ(quarter->State, 3);
        KillLeaperAndSplit(*quarter);
        // The last split plays a different animation from the first: "Death" here, "Split" for the
        // 74.
        EXPECT_EQ(quarter->GetSprite().MainAnimation.GetName(), "Death");
    }
    EXPECT_TRUE(LeaperNpcs(world, kSplitQuarter).empty());
    const auto hoppers = LeaperNpcs(world, kSplitHopper);
    // The numbers go 1, 2, 4, 4: each quarter leaves a single hopper, which starts at rest.
    ASSERT_EQ(hoppers.size(), 4u);
    for (Entity_NPC* hopper : hoppers)
    {
        EXPECT_FALSE(hopper->HasEntityFlags(EntityFlag::Appearing));
        EXPECT_EQ(hopper->Velocity, Vector2());
    }
    // One sound per split: 1 for the leaper, 2 for the halves and 4 for the quarters make 7.
    EXPECT_EQ(world.CountSounds(30), 7u);
}

// During the split the NPC counts as alive but cannot be harmed. Its death is held back until the
// next generation is out, so a second Die must neither finish it early nor start the animation
// over.
TEST(SplittingLeaperTest, TheSplitIsUntouchableAndASecondKillDoesNotRestartIt)
{
    RoutineWorld world(82);
    Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    boss->Die();
    AI_Type74(*boss);
    EXPECT_FALSE(boss->IsDead());
    EXPECT_TRUE(boss->IsInvincible());
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::StatusImmune));
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Split");
    EXPECT_EQ(boss->StateFrame, 2);
    const float health = boss->HitPoints;
    boss->TakeDamage(50.0f, 0, EntityRef(), 0);
    // Three frames give the damage time to take effect if it were accepted, yet are too few to end
    // the split.
    world.Step(3);
    EXPECT_EQ(boss->HitPoints, health) << "damage during the split has no effect";
    EXPECT_EQ(boss->State, 16);
    const int32_t frame = boss->StateFrame;
    const int animationFrame = boss->GetSprite().GetFrame();
    boss->Die();
    AI_Type74(*boss);
    EXPECT_EQ(boss->State, 16);
    EXPECT_EQ(boss->StateFrame, frame + 1) << "the split goes on where it was";
    EXPECT_GE(boss->GetSprite().GetFrame(), animationFrame);
    // The animation has not ended, so the second kill must not have released the halves.
    EXPECT_TRUE(LeaperNpcs(world, kSplitHalf).empty());
}

TEST(SplittingLeaperTest, TheWholeFightEndsInAClearRoomWhenEveryGenerationIsShot)
{
    RoutineWorld world(83);
    Entity_NPC* boss = world.SpawnAwake(kSplitLeaper, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(1, 1);
    int frames = 0;
    for (; frames < 3000; ++frames)
    {
        for (const int32_t type : {kSplitLeaper, kSplitHalf, kSplitQuarter, kSplitHopper})
        {
            for (Entity_NPC* npc : LeaperNpcs(world, type))
            {
                // An NPC in the middle of its split is invincible and is passed over until its
                // successors appear; they are then shot in turn.
                if (!npc->IsInvincible())
                    npc->TakeDamage(1000.0f, 0, EntityRef(), 0);
            }
        }
        world.Step();
        // All four types have to be gone in the same frame, since one generation being empty says
        // nothing about the next. The leapers, for one, vanish while their halves live.
        if (LeaperNpcs(world, kSplitLeaper).empty() && LeaperNpcs(world, kSplitHalf).empty() &&
            LeaperNpcs(world, kSplitQuarter).empty() && LeaperNpcs(world, kSplitHopper).empty())
            break;
    }
    // The count reaches 3000 only if the loop ran out without a clear room, for example because a
    // split got stuck.
    EXPECT_LT(frames, 3000) << "every generation ends";
}

// Friction starts at 1, so the value read is the product of the factors applied in one frame.
// Every walk applies 0.72. A quarter multiplies by a further 0.6 from frame 20, giving 0.432, and
// by 0.6 again from frame 30, giving 0.2592. The thud falls on frame 22 for the 74 and 75 and on
// frame 18 for the 76.
TEST(SplittingLeaperTest, WalksThudOnTheirOwnFrameAndAQuarterSlowsFromItsTwentiethFrame)
{
    const struct
    {
        int32_t Type;
        int32_t Frame;
        size_t Thuds;
        float Volume;
        float Friction;
    } cases[] = {
        {kSplitLeaper, 21, 0, 0.0f, 0.72f},  {kSplitLeaper, 22, 1, 0.8f, 0.72f},  {kSplitHalf, 22, 1, 0.8f, 0.72f},
        {kSplitHalf, 23, 0, 0.0f, 0.72f},    {kSplitQuarter, 17, 0, 0.0f, 0.72f}, {kSplitQuarter, 18, 1, 0.6f, 0.72f},
        {kSplitQuarter, 19, 0, 0.0f, 0.72f}, {kSplitQuarter, 20, 0, 0.0f, 0.432f}, {kSplitQuarter, 29, 0, 0.0f, 0.432f},
        {kSplitQuarter, 30, 0, 0.0f, 0.2592f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(84);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play("Walk", true);
        npc->Friction = 1.0f;
        world.Sounds.clear();
        RunLeaperAt(*npc, 4, c.Frame);
        ASSERT_EQ(world.CountSounds(48), c.Thuds) << c.Type << " at " << c.Frame;
        // front() is valid only when a sound was recorded, so silent rows skip the volume check.
        if (c.Thuds > 0)
        {
            EXPECT_FLOAT_EQ(world.Sounds.front().Volume, c.Volume);
        }
        EXPECT_NEAR(npc->Friction, c.Friction, 1e-5f) << c.Type << " at " << c.Frame;
    }
}

// The window is frames 5 to 22 in both states. The last row uses state 5 at frame 10, inside the
// window, to show that the state matters as well as the frame.
TEST(SplittingLeaperTest, AHalfPushesOnlyWhileItWalksOrAttacksInItsWindow)
{
    const struct
    {
        int32_t State;
        int32_t Frame;
        bool Pushed;
    } cases[] = {{4, 4, false}, {4, 5, true}, {4, 22, true}, {4, 23, false},
                 {8, 4, false}, {8, 5, true}, {8, 22, true}, {8, 23, false}, {5, 10, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(85);
        Entity_NPC* half = world.SpawnAwake(kSplitHalf, 0, CellCentre(7, 4));
        ASSERT_NE(half, nullptr);
        half->GetSprite().Play("Idle", true);
        half->V1 = Vector2(2.0f, 0.0f);
        half->Velocity = Vector2();
        RunLeaperAt(*half, c.State, c.Frame);
        EXPECT_EQ(half->Velocity.X > 0.0f, c.Pushed) << c.State << " at " << c.Frame;
    }
}

} // namespace
