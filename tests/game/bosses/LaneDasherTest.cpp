/*
 * Puts a boss of type 65 into a chosen situation, runs AI_Type65 on it and checks the state,
 * position, speed and spawned entities that result. Many tests write State and StateFrame by hand,
 * so one or two calls reach the moment in question, while the seeded ones start from the walk and
 * loop until the boss picks an attack. The states met here are 4 for the walk, 6 for the burrow, 8
 * for the volley or cry and 9 for the dash. In a dash StateFrame holds the lanes still to run, not
 * a frame count. Tests that depend on IsFrame step the world to a fitting frame before they call
 * the routine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Stops the boss after the spawn, so a test begins without any speed it did not set itself. A null
// from SpawnAwake is handed on unchanged, which is why the callers assert the pointer before they
// use it.
Entity_NPC* Dasher(RoutineWorld& world, int32_t variant, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(65, variant, at, subtype);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

TEST(LaneDasherTest, TheBaseFormTurnsIntoTheCryingChaserOnlyBelowHalfHealth)
{
    // Exactly half health leaves form 0 as it is, and 0.49 is the first value here that turns it.
    // Forms 1 and 2 keep their variant even at 0.2, so low health alone is not enough.
    const struct
    {
        int32_t Variant;
        float Fraction;
        int32_t After;
    } cases[] = {
        {0, 0.5f, 0}, {0, 0.49f, 10}, {0, 0.1f, 10}, {1, 0.2f, 1}, {2, 0.2f, 2},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        Entity_NPC* boss = Dasher(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        // Health is written directly instead of through TakeDamage, so no queued hit takes part
        // and the fraction alone decides.
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        AI_Type65(*boss);
        EXPECT_EQ(boss->Variant, c.After) << c.Variant << " at " << c.Fraction;
        // The checks below describe the cry that follows a change, so the rows that expect the old
        // variant stop here.
        if (c.After != 10)
            continue;
        EXPECT_EQ(boss->State, 8);
        EXPECT_EQ(boss->StateFrame, 1) << "the cry counts its first frame at once";
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Cry");
        EXPECT_FLOAT_EQ(boss->SpeedUp, 0.5f);
        EXPECT_EQ(world.Living(1000, 1).size(), 1u) << "a blast marks the change";
        EXPECT_FLOAT_EQ(boss->HitPoints, boss->MaxHitPoints * c.Fraction) << "the change keeps the hurt";
    }
}

TEST(LaneDasherTest, TheSharingFormPassesItsHurtOnOnceAndNeverBack)
{
    RoutineWorld world(12);
    Entity_NPC* first = Dasher(world, 1, 0, CellCentre(3, 2));
    Entity_NPC* second = Dasher(world, 1, 0, CellCentre(11, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // TakeDamage only queues the hit. The routine of the first boss then finds it in its own queue
    // and puts a copy into the queue of the second.
    first->TakeDamage(12.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type65(*first);
    ASSERT_EQ(second->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(second->GetPendingDamage()[0].Amount, 12.0f);
    // The 0x100 flag marks a hit as passed on. It is what tells the second boss's hit apart from a
    // direct one; without such a mark two bosses could hand the same hit back and forth.
    EXPECT_EQ(second->GetPendingDamage()[0].Flags & 0x100u, 0x100u);
    // Counted after the first boss's own call, so the comparison covers only what the second
    // boss's call adds.
    const size_t before = first->GetPendingDamageCount();
    AI_Type65(*second);
    EXPECT_EQ(first->GetPendingDamageCount(), before) << "shared hurt is not shared again";
}

TEST(LaneDasherTest, TheBaseFormsHurtStaysItsOwn)
{
    RoutineWorld world(13);
    Entity_NPC* first = Dasher(world, 0, 0, CellCentre(3, 2));
    Entity_NPC* second = Dasher(world, 0, 0, CellCentre(11, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->TakeDamage(12.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type65(*first);
    // Form 0 passes nothing on, although this is the same setup that puts one hit into the second
    // queue for form 1.
    EXPECT_EQ(second->GetPendingDamageCount(), 0u);
}

// What a burrow scatters, counted by the routine's calls since it went under.
TEST(LaneDasherTest, TheBurrowScattersOnFixedFramesAndSurfacesAfterThem)
{
    // Scattering starts on call 33 and repeats every fifth call; form and subtype set how often.
    // The boss surfaces 86 calls after the last one: 53 + 86 = 139, 38 + 86 = 124 and 78 + 86 =
    // 164. A longer scatter therefore delays the surfacing by the same amount.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Type;
        int32_t SpawnVariant;
        std::vector<int> Frames;
        int Surface;
    } cases[] = {
        {0, 0, 4, 3, {33, 38, 43, 48, 53}, 139},
        {0, 1, 4, 4, {33, 38}, 124},
        {1, 0, 1000, 19, {33, 38, 43, 48, 53, 58, 63, 68, 73, 78}, 164},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(14);
        Entity_NPC* boss = Dasher(world, c.Variant, c.SubType);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(12, 4);
        boss->State = 6;
        boss->StateFrame = 0;
        std::vector<int> frames;
        // Entities already alive are counted first, so that only growth during the burrow is
        // recorded as a scatter.
        size_t seen = world.Living(c.Type, c.SpawnVariant).size();
        int surfaced = 0;
        // The loop stops on the call that surfaces. If the boss stayed under for all 200 calls,
        // surfaced would keep its 0 and fail the comparison below.
        for (int call = 1; call <= 200 && surfaced == 0; ++call)
        {
            AI_Type65(*boss);
            const size_t now = world.Living(c.Type, c.SpawnVariant).size();
            // A call is noted once however many entities it adds. Because seen follows the count
            // down as well as up, an entity that goes away does not hide a later scatter.
            if (now > seen)
                frames.push_back(call);
            seen = now;
            // Call 21 lies before the first scatter on call 33, so the boss must already be out of
            // reach and without a shadow by then.
            if (call == 21)
            {
                EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None) << "under ground";
                EXPECT_EQ(boss->ShadowSize, 0.0f);
            }
            if (boss->State == 9)
                surfaced = call;
        }
        EXPECT_EQ(frames, c.Frames) << "variant " << c.Variant << " subtype " << c.SubType;
        EXPECT_EQ(surfaced, c.Surface);
        EXPECT_EQ(boss->StateFrame, 0) << "a dash out of the ground changes no lane";
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
        EXPECT_FLOAT_EQ(boss->ShadowSize, 0.48f) << "the record's shadow again";
    }
}

TEST(LaneDasherTest, TheBossComesBackFromTheSideAwayFromThePlayersHalf)
{
    const struct
    {
        // The side switches between 320 and 321: at 320 the boss still comes from the right, one
        // unit further it comes from the left. The values 100 and 560 test well inside each half.
        float PlayerX;
        bool FromRight;
    } cases[] = {{320.0f, true}, {321.0f, false}, {100.0f, true}, {560.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(15);
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        const Vector2 burrowed = boss->Position;
        world.Player().Position = Vector2(c.PlayerX, 200.0f);
        boss->State = 6;
        // For form 0 with subtype 0 the burrow surfaces on its call 139, so starting the count at
        // 138 makes the next call the one that surfaces.
        boss->StateFrame = 138;
        AI_Type65(*boss);
        ASSERT_EQ(boss->State, 9);
        EXPECT_EQ(boss->GetSprite().FlipX, c.FromRight);
        // The boss starts 200 beyond the edge of the room and runs inwards, flipped when it comes
        // from the right.
        const float expected = c.FromRight ? world.Grid().GetBottomRightPos().X + 200.0f
                                           : world.Grid().GetTopLeftPos().X - 200.0f;
        EXPECT_FLOAT_EQ(boss->Position.X, expected) << c.PlayerX;
        EXPECT_EQ(boss->TargetPosition, burrowed) << "the dash ends past the spot it went under";
    }
}

TEST(LaneDasherTest, ALaneChangeMovesDownAThirdAndWrapsBackUp)
{
    RoutineWorld world(16);
    const Vector2 tl = world.Grid().GetTopLeftPos();
    const Vector2 br = world.Grid().GetBottomRightPos();
    const float h = br.Y - tl.Y;
    // A lane change adds 0.3 h to Y. A result below br.Y - 40 is then moved up by 0.9 h, a net
    // rise of 0.6 h, which is two lanes. The third row lands on br.Y - 40 itself and stays there;
    // the fourth lands one unit lower and wraps.
    const struct
    {
        bool Left;
        float Y;
    } cases[] = {{false, tl.Y + 20.0f}, {true, tl.Y + 20.0f}, {false, br.Y - 40.0f - h * 0.3f}, {false, br.Y - 39.0f - h * 0.3f}};
    for (const auto& c : cases)
    {
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->StateFrame = 3;
        boss->GetSprite().FlipX = c.Left;
        // The boss is placed one unit past the 200 margin on the side it runs towards, so that a
        // single call makes the lane change. It comes in again 200 beyond the opposite edge.
        boss->Position = Vector2(c.Left ? tl.X - 201.0f : br.X + 201.0f, c.Y);
        boss->TargetPosition = CellCentre(7, 4);
        AI_Type65(*boss);
        EXPECT_FLOAT_EQ(boss->Position.X, c.Left ? br.X + 200.0f : tl.X - 200.0f);
        float y = c.Y + h * 0.3f;
        if (y > br.Y - 40.0f)
            y -= h * 0.9f;
        EXPECT_NEAR(boss->Position.Y, y, 0.01f) << c.Y;
        // The change uses up one of the three lanes, and I1 goes to 1. The bomb test further down
        // starts from that value.
        EXPECT_EQ(boss->StateFrame, 2);
        EXPECT_EQ(boss->I1, 1);
        EXPECT_EQ(boss->State, 9);
        // All the cases share one world, so each boss is removed before the next one is spawned.
        boss->Remove();
    }
}

TEST(LaneDasherTest, ADashEndsOnlyAfterItsLanesOncePastItsStart)
{
    // With no lanes left, passing X 300 in the running direction ends the dash: 301 when it runs
    // right, 299 when it runs left. The last row is 100 past the mark but still has a lane to go,
    // so it keeps dashing.
    const struct
    {
        int32_t Lanes;
        bool Left;
        float X;
        int32_t State;
    } cases[] = {
        {0, false, 301.0f, 4}, {0, false, 299.0f, 9}, {0, true, 299.0f, 4}, {0, true, 301.0f, 9}, {1, false, 400.0f, 9},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(17);
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->StateFrame = c.Lanes;
        boss->GetSprite().FlipX = c.Left;
        boss->TargetPosition = Vector2(300.0f, 250.0f);
        boss->Position = Vector2(c.X, 250.0f);
        AI_Type65(*boss);
        EXPECT_EQ(boss->State, c.State) << c.Lanes << (c.Left ? " left " : " right ") << c.X;
    }
}

TEST(LaneDasherTest, TheDashHoldsStillUntilItsRunStartsThenGoesAtEighteen)
{
    RoutineWorld world(18);
    Entity_NPC* boss = Dasher(world, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(-250.0f, 5.0f);
    boss->State = 9;
    // With three lanes left the dash cannot end, although the boss stands right on its target
    // position.
    boss->StateFrame = 3;
    boss->GetSprite().FlipX = true;
    boss->TargetPosition = boss->Position;
    boss->GetSprite().Play("DashStart", true);
    AI_Type65(*boss);
    EXPECT_EQ(boss->Velocity.X, 0.0f) << "still while it gathers itself";
    // The speed depends on the animation: zero during DashStart, full once Dash plays. Forcing the
    // second animation skips the wait for the first to finish.
    boss->GetSprite().Play("Dash", true);
    AI_Type65(*boss);
    EXPECT_EQ(boss->Velocity.X, -18.0f);
}

TEST(LaneDasherTest, TheVolleyFiresOnItsSixthFrameByForm)
{
    const struct
    {
        int32_t Variant;
        size_t Shots;
        float Scale;
    } cases[] = {{0, 8, 1.0f}, {1, 4, 1.5f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(19);
        Entity_NPC* boss = Dasher(world, c.Variant);
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        // Starting at 4, the first call brings the count to 5 and the second to 6, the frame on
        // which everything is fired.
        boss->StateFrame = 4;
        AI_Type65(*boss);
        EXPECT_TRUE(world.Living(9).empty()) << "nothing before its sixth frame";
        AI_Type65(*boss);
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), c.Shots) << c.Variant;
        EXPECT_FLOAT_EQ(shots[0]->Velocity.Length(), 10.0f);
        // The sound is expected once for the whole volley, not once for each projectile.
        EXPECT_EQ(world.CountSounds(112), 1u);
        // The next call brings the count to 38, which still belongs to the volley, and the one
        // after it returns the boss to the walk.
        boss->StateFrame = 37;
        AI_Type65(*boss);
        EXPECT_EQ(boss->State, 8) << "38 frames still volley";
        AI_Type65(*boss);
        EXPECT_EQ(boss->State, 4);
    }
}

TEST(LaneDasherTest, TheCryingChaserCriesOnceHurtBeyondWhatItsSpeedAllows)
{
    // SpeedUp 0.5 grows to (0.5 + 0.1) x 0.955 before the check: a cry below 100 - 85 + 5 x 0.573.
    const struct
    {
        // The limit works out as 0.6 x 0.955 = 0.573 and 100 - 85 + 2.865 = 17.865, so 17.8 starts
        // a cry and 17.9 does not.
        float HitPoints;
        int32_t State;
    } cases[] = {{17.8f, 8}, {17.9f, 4}, {60.0f, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(20);
        Entity_NPC* boss = Dasher(world, 10);
        ASSERT_NE(boss, nullptr);
        boss->State = 4;
        // At 20 the chase is past its first ten frames, so the reference of 100 set below is not
        // overwritten with the current health.
        boss->StateFrame = 20;
        boss->SpeedUp = 0.5f;
        boss->V1.X = 100.0f;
        boss->HitPoints = c.HitPoints;
        AI_Type65(*boss);
        EXPECT_NEAR(boss->SpeedUp, 0.573f, 1e-5f);
        EXPECT_EQ(boss->State, c.State) << c.HitPoints;
    }
}

TEST(LaneDasherTest, TheChaserTakesItsHurtReferenceOnlyInItsFirstTenFrames)
{
    // At 9 the reference is replaced by the current 150 hit points; at 10 the 300 stays. Later
    // losses are thus measured against the health at the start of the chase.
    const struct
    {
        int32_t StateFrame;
        float Reference;
    } cases[] = {{9, 150.0f}, {10, 300.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        Entity_NPC* boss = Dasher(world, 10);
        ASSERT_NE(boss, nullptr);
        boss->State = 4;
        boss->StateFrame = c.StateFrame;
        boss->SpeedUp = 0.5f;
        boss->V1.X = 300.0f;
        boss->HitPoints = 150.0f;
        AI_Type65(*boss);
        EXPECT_FLOAT_EQ(boss->V1.X, c.Reference) << c.StateFrame;
    }
}

TEST(LaneDasherTest, TheCryRingsOnlyForSubtypeOneAndEndsAfterFortyOneFrames)
{
    for (const int32_t subtype : {0, 1})
    {
        RoutineWorld world(22);
        Entity_NPC* boss = Dasher(world, 10, subtype);
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        boss->StateFrame = 0;
        // Set well above the normal value, so that the 0.5 found after the cry proves a reset and
        // not a value that was never touched.
        boss->SpeedUp = 2.0f;
        int ended = 0;
        for (int call = 1; call <= 60 && ended == 0; ++call)
        {
            AI_Type65(*boss);
            // By the third call subtype 1 has sent out its ring of six projectiles, while subtype
            // 0 has sent none.
            if (call == 3)
            {
                EXPECT_EQ(world.Living(9).size(), subtype == 1 ? 6u : 0u) << "subtype " << subtype;
            }
            if (boss->State == 4)
                ended = call;
        }
        EXPECT_EQ(ended, 41);
        EXPECT_FLOAT_EQ(boss->SpeedUp, 0.5f);
    }
}

TEST(LaneDasherTest, TheSharingFormSendsACopyThroughTheLaneThatGoesAtItsOwnLaneChange)
{
    RoutineWorld world(23);
    Entity_NPC* boss = Dasher(world, 1);
    ASSERT_NE(boss, nullptr);
    // The copy is sent only on a frame that IsFrame(8, 0) accepts. State is put back to 4 before
    // every step, so that an attack chosen on the way does not carry over.
    while (!boss->IsFrame(8, 0))
    {
        boss->State = 4;
        world.Step();
    }
    boss->State = 9;
    boss->StateFrame = 2;
    // Cleared beforehand because the boss is expected to set it to 1 when it sends the copy.
    boss->I2 = 0;
    boss->GetSprite().FlipX = false;
    boss->Velocity = Vector2(18.0f, 0.0f);
    boss->TargetPosition = boss->Position;
    AI_Type65(*boss);
    std::vector<Entity_NPC*> copies;
    for (Entity* entity : world.Living(65, 1))
        if (entity != boss)
            copies.push_back(static_cast<Entity_NPC*>(entity));
    ASSERT_EQ(copies.size(), 1u);
    Entity_NPC* copy = copies[0];
    EXPECT_EQ(copy->GetParent(), boss);
    EXPECT_EQ(copy->State, 9);
    // The copy starts with all three lanes, although the boss that sends it has only two left.
    EXPECT_EQ(copy->StateFrame, 3);
    EXPECT_TRUE(copy->HasEntityFlags(EntityFlag::NoBossHealthCount));
    EXPECT_FLOAT_EQ(copy->HitPoints, boss->HitPoints);
    EXPECT_LT(copy->Position.X, world.Grid().GetTopLeftPos().X - 100.0f) << "it enters from beyond the edge behind";
    EXPECT_EQ(boss->I2, 1);
    // A copy never sends copies of its own, and leaves at its first wrap.
    copy->StateFrame = 2;
    AI_Type65(*copy);
    EXPECT_EQ(world.Living(65, 1).size(), 2u);
    // One unit past the 200 margin triggers a lane change. Where the boss would come in again on
    // the other side, the copy is removed.
    copy->Position.X = world.Grid().GetBottomRightPos().X + 201.0f;
    AI_Type65(*copy);
    EXPECT_EQ(world.Living(65, 1).size(), 1u);
}

TEST(LaneDasherTest, InTheOpenArenaTheBossStaysBelowItsTop)
{
    // Only boss id 55 lifts Y to at least 320: 300 becomes 320 and 330 is left alone. With id 10
    // the same 300 stays.
    const struct
    {
        int32_t BossId;
        float Y;
        float After;
    } cases[] = {{55, 300.0f, 320.0f}, {55, 330.0f, 330.0f}, {10, 300.0f, 300.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(24);
        world.GetRoom().BossID = c.BossId;
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        // Frame 10 lies after the shots on frame 6 and before the end of the volley, so the call
        // changes nothing else of interest.
        boss->StateFrame = 10;
        boss->Position = Vector2(300.0f, c.Y);
        AI_Type65(*boss);
        EXPECT_FLOAT_EQ(boss->Position.Y, c.After) << c.BossId << " " << c.Y;
    }
}

TEST(LaneDasherTest, AFrightenedOrConfusedBossNeitherDashesNorBurrows)
{
    for (const EntityFlag flag : {EntityFlag::Feared, EntityFlag::Confused, EntityFlag::Shrunk})
    {
        RoutineWorld world(25);
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        boss->AddEntityFlags(flag);
        // Level with the boss and more than 150 away, the player would normally invite a dash, so
        // its absence comes from the flag.
        world.Player().Position = boss->Position + Vector2(180.0f, 0.0f);
        for (int call = 0; call < 3000; ++call)
        {
            // State and position are restored before each call, which makes every pass a new
            // choice from the same spot. Staying in the walk or starting a volley is allowed; 6
            // and 9 are not.
            boss->State = 4;
            boss->Position = CellCentre(7, 4);
            AI_Type65(*boss);
            ASSERT_TRUE(boss->State == 4 || boss->State == 8) << "call " << call << " state " << boss->State;
        }
    }
}

// With the player level and near, the walk picks among the volley and the dash; the seed pins
// which comes first and when.
TEST(LaneDasherTest, TheWalkChoosesItsAttackBySeed)
{
    RoutineWorld world(26);
    Entity_NPC* boss = Dasher(world, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(120.0f, 5.0f);
    int call = 0;
    while (boss->State == 4 && call < 2000)
    {
        // Walking would change the distance to the player and with it the choice, so the boss is
        // put back each time.
        boss->Position = CellCentre(7, 4);
        AI_Type65(*boss);
        ++call;
    }
    EXPECT_EQ(boss->State, 9);
    // The count includes the call that chose the dash. It depends on the order of the random
    // draws, so an added or dropped draw can shift it without any other change in behaviour.
    EXPECT_EQ(call, 19);
    // A dash chosen from the walk has three lanes ahead of it, unlike one out of the ground, which
    // starts with none.
    EXPECT_EQ(boss->StateFrame, 3);
    EXPECT_FALSE(boss->GetSprite().FlipX);
}

// With the player far off the lane the walk has no volley: it burrows or dashes as the seed
// says, and the burrow counts its frames from zero.
TEST(LaneDasherTest, TheWalkBurrowsBySeedAndTheBurrowStartsItsCountAtZero)
{
    RoutineWorld world(27);
    Entity_NPC* boss = Dasher(world, 0);
    ASSERT_NE(boss, nullptr);
    // The offset is about 224 long, beyond the 150 that permits a dash at any height, so both
    // burrow and dash stay possible.
    world.Player().Position = boss->Position + Vector2(200.0f, 100.0f);
    int call = 0;
    while (boss->State == 4 && call < 3000)
    {
        boss->Position = CellCentre(7, 4);
        AI_Type65(*boss);
        ++call;
    }
    EXPECT_EQ(boss->State, 6);
    EXPECT_EQ(call, 67);
    EXPECT_EQ(boss->StateFrame, 0);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Attack2");
}

} // namespace

// The second look drops one bomb every fortieth frame of a dash, and only after a lane change.
TEST(LaneDasherTest, TheSecondLookDropsABombOnTheFortiethFrameAfterALaneChange)
{
    // I1 goes back to 0 only together with a dropped bomb. In the second and fourth rows it stays
    // 1, off the right frame or with the wrong subtype.
    const struct
    {
        int32_t SubType;
        int32_t LaneChanged;
        bool OnTheFortieth;
        size_t Bombs;
        int32_t LaneChangedAfter;
    } cases[] = {
        {1, 1, true, 1, 0}, {1, 1, false, 0, 1}, {1, 0, true, 0, 0}, {0, 1, true, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "subtype " << c.SubType << " lane changed " << c.LaneChanged
                                        << (c.OnTheFortieth ? " on" : " off") << " the fortieth frame");
        RoutineWorld world(19);
        Entity_NPC* boss = Dasher(world, 0, c.SubType);
        ASSERT_NE(boss, nullptr);
        // Steps until IsFrame(40, 0) gives the wanted answer; 80 steps cover two full periods. For
        // the row off the fortieth frame this takes one step at most.
        for (int i = 0; i < 80 && boss->IsFrame(40, 0) != c.OnTheFortieth; ++i)
            world.Step();
        ASSERT_EQ(boss->IsFrame(40, 0), c.OnTheFortieth);
        const size_t before = world.Living(EntBomb).size();
        boss->State = 9;
        boss->StateFrame = 3;
        boss->I1 = c.LaneChanged;
        boss->GetSprite().FlipX = false;
        // The boss runs right with its target still ahead and three lanes left, so neither the end
        // of the dash nor a lane change interferes.
        boss->Position = CellCentre(4, 4);
        boss->TargetPosition = CellCentre(10, 4);
        AI_Type65(*boss);
        EXPECT_EQ(world.Living(EntBomb).size() - before, c.Bombs);
        EXPECT_EQ(boss->I1, c.LaneChangedAfter);
    }
}

// A player far off (over 150) may draw a dash at any height; one at 150 exactly, off the boss's
// lane, never does.
TEST(LaneDasherTest, OnlyAPlayerBeyondOneHundredAndFiftyDrawsADashOffTheLane)
{
    // The lengths are exactly 150 and about 153.7. Both offsets have the same height of 120, so
    // only the distance can explain the difference.
    const struct
    {
        Vector2 Offset;
        bool Dashes;
    } cases[] = {{Vector2(90.0f, 120.0f), false}, {Vector2(96.0f, 120.0f), true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Offset.Length());
        RoutineWorld world(27);
        Entity_NPC* boss = Dasher(world, 0);
        ASSERT_NE(boss, nullptr);
        bool dashed = false;
        for (int call = 0; call < 3000 && !dashed; ++call)
        {
            boss->State = 4;
            boss->Position = CellCentre(7, 4);
            // The player is moved along with the boss, which keeps the offset constant over all
            // the draws.
            world.Player().Position = boss->Position + c.Offset;
            AI_Type65(*boss);
            dashed = boss->State == 9;
        }
        EXPECT_EQ(dashed, c.Dashes);
    }
}

// A copy comes in behind a dash that runs right; a dash running left, or one still gathering
// itself at a standstill, sends it in from the right.
TEST(LaneDasherTest, TheCopyEntersFromTheLeftOnlyBehindADashRunningRight)
{
    const struct
    {
        float VelocityX;
        bool FromLeft;
    } cases[] = {{18.0f, true}, {0.0f, false}, {-18.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.VelocityX);
        RoutineWorld world(23);
        Entity_NPC* boss = Dasher(world, 1);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < 16 && !boss->IsFrame(8, 0); ++i)
        {
            boss->State = 4;
            world.Step();
        }
        ASSERT_TRUE(boss->IsFrame(8, 0));
        boss->State = 9;
        boss->StateFrame = 2;
        boss->Velocity = Vector2(c.VelocityX, 0.0f);
        // At speed 0 the sprite is unflipped, just as at 18, yet the copy comes from the other
        // side. The speed decides, not the flip.
        boss->GetSprite().FlipX = c.VelocityX < 0.0f;
        boss->TargetPosition = boss->Position;
        AI_Type65(*boss);
        Entity_NPC* copy = nullptr;
        for (Entity* entity : world.Living(65, 1))
            if (entity != boss)
                copy = static_cast<Entity_NPC*>(entity);
        ASSERT_NE(copy, nullptr);
        if (c.FromLeft)
        {
            EXPECT_LT(copy->Position.X, world.Grid().GetTopLeftPos().X - 100.0f);
        }
        else
        {
            EXPECT_GT(copy->Position.X, world.Grid().GetBottomRightPos().X + 100.0f);
        }
    }
}
