/*
 * Checks AI_Type62, which runs a worm made of linked NPCs: the head grows the chain at set-up,
 * records its positions and velocities in two trails while underground, and the segments behind it
 * replay them. Health is shared along the chain, so damage to one segment is passed to the others.
 * The tests write State, StateFrame or the trails directly and then call the routine on a single
 * segment, so that the effect of one frame can be read. The low half of I2 marks the second life
 * and the high half counts the beams down, which is why the tests mask or shift it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace burrowing_worm_test {

using ZIRK::Math::Vector2;

// The chain from the head down.
std::vector<Entity_NPC*> Chain(Entity_NPC* head)
{
    std::vector<Entity_NPC*> chain;
    // The cap of 40 ends the walk if the links ever formed a loop; the longest chain expected here
    // has ten segments.
    for (Entity_NPC* segment = head; segment != nullptr && chain.size() < 40; segment = segment->GetChildNPC())
        chain.push_back(segment);
    return chain;
}

// The head comes back with its set-up done, so callers can read its chain at once. It may be null
// and has to be checked first.
Entity_NPC* SpawnWorm(RoutineWorld& world, int32_t variant, int32_t subtype = 0)
{
    return world.SpawnAwake(62, variant, CellCentre(7, 4), subtype);
}

TEST(BurrowingWormTest, TheHeadGrowsItsChainAtSetUp)
{
    // HealthShare compares a segment's maximum with the one the head had at its spawn: variant 2
    // gives each segment half of it.
    const struct
    {
        int32_t Variant;
        size_t Segments;
        float HealthShare;
    } cases[] = {{0, 7, 1.0f}, {1, 10, 1.0f}, {2, 7, 0.5f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6201);
        Entity_NPC* head = world.SpawnNpc(62, c.Variant, CellCentre(7, 4));
        ASSERT_NE(head, nullptr);
        // This must be read before the first Update, because set-up changes the health of variant
        // 2.
        const float full = head->MaxHitPoints;
        head->ClearEntityFlags(EntityFlag::Appearing);
        head->Update();
        const std::vector<Entity_NPC*> chain = Chain(head);
        ASSERT_EQ(chain.size(), c.Segments) << "variant " << c.Variant;
        EXPECT_EQ(head->State, 4) << "set up, then straight into its first leap";
        EXPECT_TRUE(head->HasEntityFlags(EntityFlag::NoKillNotify));
        EXPECT_EQ(head->HasEntityFlags(EntityFlag::NoBloodSplat), c.Variant == 2);
        // The loop starts behind the head, which has no segment before it and is already leaping
        // in state 4 while the others wait in 3.
        for (size_t i = 1; i < chain.size(); ++i)
        {
            EXPECT_EQ(chain[i]->GetParent(), chain[i - 1]);
            EXPECT_FLOAT_EQ(chain[i]->MaxHitPoints, full * c.HealthShare);
            EXPECT_EQ(chain[i]->State, 3);
            EXPECT_FALSE(chain[i]->HasEntityFlags(EntityFlag::Appearing));
        }
        EXPECT_EQ(chain.back()->RenderZOffset, 1000) << "the hindmost segment draws over the others";
    }
}

// The first leap after set-up starts from the room centre 26 units deep; later leaps from 6.
TEST(BurrowingWormTest, TheFirstLeapStartsDeepAtTheCentreAndLaterOnesShallow)
{
    RoutineWorld world(6202);
    Entity_NPC* head = SpawnWorm(world, 0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->TargetPosition, world.Grid().GetCenterPos());
    EXPECT_EQ(head->PositionOffset.Y, 26.0f);
    EXPECT_EQ(head->I1, 0);
    const float length = (world.Grid().GetCenterPos() - CellCentre(7, 4)).Length();
    // The launch speed grows with the distance to cover: a leap of 100 units would start at -2 -
    // 0.02 * 100 = -4.
    EXPECT_FLOAT_EQ(head->V1.Y, -2.0f - 0.02f * length);
    // State 3 is where the head chooses its next move. Putting it there by hand gives a second
    // leap without playing the first to its end.
    head->State = 3;
    head->I1 = 8; // just attacked: the coin cannot start another attack
    head->TargetPosition = CellCentre(2, 2);
    AI_Type62(*head);
    EXPECT_EQ(head->State, 4);
    EXPECT_EQ(head->PositionOffset.Y, 6.0f);
    EXPECT_EQ(head->I1, 4);
    EXPECT_TRUE(head->Visible);
    EXPECT_NEAR(head->Velocity.Length(), 8.0f, 1e-4f);
}

TEST(BurrowingWormTest, TheTrailNeverHoldsMoreThanSixtyEntries)
{
    RoutineWorld world(6203);
    Entity_NPC* head = SpawnWorm(world, 1);
    ASSERT_NE(head, nullptr);
    head->State = 4;
    head->PositionOffset.Y = 20.0f; // underground: every frame records
    for (int i = 0; i < 61; ++i)
    {
        head->V1.Y = -100.0f; // never resurfaces
        AI_Type62(*head);
        // The size is checked after every call, so that going over the limit for a single frame
        // would be caught as well.
        EXPECT_LE(head->PositionTrail.Size(), 60u);
    }
    // Both trails are read with the same index, so they have to be cut together.
    EXPECT_EQ(head->PositionTrail.Size(), head->VelocityTrail.Size());
    // After 61 recorded frames at most 31 entries are left: on passing the limit the trail is cut
    // far back instead of losing one entry at a time.
    EXPECT_LE(head->PositionTrail.Size(), 31u);
}

TEST(BurrowingWormTest, BodySegmentsReplayTheHeadsTrailAtTheirDepthsIndex)
{
    // Depth 1 reads entry 0, depth 3 entry 4 (short kinds) or 6 (the long one).
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(6204);
        Entity_NPC* head = SpawnWorm(world, variant);
        ASSERT_NE(head, nullptr);
        head->State = 4;
        head->PositionTrail.Clear();
        head->VelocityTrail.Clear();
        // PushFront puts the newest entry at index 0, so counting down from 30 leaves entry i at x
        // = 100 + i. The position of a segment then tells which entry it read.
        for (int i = 30; i >= 0; --i)
        {
            head->PositionTrail.PushFront(Vector2(100.0f + i, 200.0f));
            // The sign of the recorded velocity changes at entry 5. Entry 4 therefore belongs to
            // the part above ground and entry 6 to the part below, which separates the two
            // variants in the last check.
            head->VelocityTrail.PushFront(Vector2(0.0f, i < 5 ? -30.0f : 30.0f));
        }
        const std::vector<Entity_NPC*> chain = Chain(head);
        // The head itself is not run here, as it could add entries and shift the indexes.
        AI_Type62(*chain[1]);
        AI_Type62(*chain[3]);
        EXPECT_EQ(chain[1]->Position, Vector2(100.0f, 200.0f));
        const float third = variant == 1 ? 6.0f : 4.0f;
        EXPECT_EQ(chain[3]->Position, Vector2(100.0f + third, 200.0f)) << "variant " << variant;
        EXPECT_TRUE(chain[1]->Visible) << "above ground";
        EXPECT_EQ(chain[3]->Visible, third < 5.0f);
    }
}

TEST(BurrowingWormTest, AHitOnOneSegmentLowersTheWholeChainButItsHindmostCopiesItsParent)
{
    RoutineWorld world(6205);
    Entity_NPC* head = SpawnWorm(world, 0);
    ASSERT_NE(head, nullptr);
    const std::vector<Entity_NPC*> chain = Chain(head);
    const float full = head->HitPoints;
    // The health is lowered directly on one body segment, and a single call on the head has to
    // carry the loss to the others.
    chain[2]->HitPoints = full - 10.0f;
    AI_Type62(*head);
    // A segment may have lost the 10 already or still hold it as pending frame damage, and the
    // difference covers both. The hindmost is left out because it copies its parent later, during
    // the world's step.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        EXPECT_FLOAT_EQ(chain[i]->HitPoints - chain[i]->GetFrameDamage(), full - 10.0f) << "segment " << i;
    world.Step();
    EXPECT_FLOAT_EQ(chain.back()->HitPoints, chain[chain.size() - 2]->HitPoints);
}

// The long worm can only be hurt by the player on the segment ahead of its hindmost one, and on
// its head while it spits.
TEST(BurrowingWormTest, TheLongWormShieldsAllButTheSegmentAheadOfItsHindmost)
{
    // With ten segments the hindmost has index 9, so index 8 is the one that can be hurt. The head
    // appears twice, once outside its attack and once in state 8, where it spits.
    const struct
    {
        size_t Segment;
        int32_t HeadState;
        bool Hurt;
    } cases[] = {{8, 3, true}, {7, 3, false}, {0, 3, false}, {0, 8, true}, {9, 3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6206);
        Entity_NPC* head = SpawnWorm(world, 1);
        ASSERT_NE(head, nullptr);
        const std::vector<Entity_NPC*> chain = Chain(head);
        ASSERT_EQ(chain.size(), 10u);
        Entity_NPC* hit = chain[c.Segment];
        // State 8 is written for the head's spitting row alone; in the other rows the segment
        // keeps the state its set-up gave it.
        hit->State = c.HeadState == 8 && c.Segment == 0 ? 8 : hit->State;
        hit->TakeDamage(5.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        // The damage is taken in first and the routine then throws it away for a shielded segment,
        // so the pending amount has to be read after this call.
        AI_Type62(*hit);
        EXPECT_EQ(hit->GetFrameDamage() > 0.0f, c.Hurt) << "segment " << c.Segment;
    }
}

TEST(BurrowingWormTest, AChainDownToOneSegmentKillsItself)
{
    RoutineWorld world(6207);
    Entity_NPC* head = SpawnWorm(world, 0);
    ASSERT_NE(head, nullptr);
    // Cutting the link leaves a head with nobody behind it, which the routine must treat as the
    // end of the worm.
    head->SetChild(nullptr);
    AI_Type62(*head);
    EXPECT_TRUE(head->IsDead());
    EXPECT_FALSE(head->HasEntityFlags(EntityFlag::NoKillNotify));
}

TEST(BurrowingWormTest, TheRevivingWormComesBackOnceWithItsSecondSkin)
{
    RoutineWorld world(6208);
    Entity_NPC* head = SpawnWorm(world, 2);
    ASSERT_NE(head, nullptr);
    const std::vector<Entity_NPC*> chain = Chain(head);
    ASSERT_EQ(chain.size(), 7u);
    const float halved = head->MaxHitPoints;
    // Sounds from the spawn are dropped so that the count below covers the revival alone.
    world.Sounds.clear();
    // A segment in the middle dies, not the head, to show that any death in the chain brings back
    // all seven.
    chain[3]->Die();
    AI_Type62(*chain[3]);
    EXPECT_EQ(world.CountSounds(28), 1u);
    for (Entity_NPC* segment : chain)
    {
        EXPECT_FALSE(segment->IsDead());
        // The mask keeps the life marker and leaves out the high half, which has a use of its own.
        EXPECT_EQ(segment->I2 & 0xFFFF, 1);
        EXPECT_FLOAT_EQ(segment->MaxHitPoints, segment->HitPoints);
        EXPECT_GT(segment->MaxHitPoints, halved) << "the base health without the halving";
        const AnmLayerState* layer = segment->GetSprite().GetLayer(0);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->SpritesheetPath.find("Boss_Type62_2.png"), std::string::npos);
    }
    // The second death only throws smoke: the segment stays dead.
    const size_t effectsBefore = world.Living(1000).size();
    chain[3]->Die();
    AI_Type62(*chain[3]);
    EXPECT_TRUE(chain[3]->IsDead());
    // The count is unsigned: if effects had vanished it would wrap to a huge number and fail the
    // upper bound.
    const size_t puffs = world.Living(1000).size() - effectsBefore;
    EXPECT_GE(puffs, 3u);
    EXPECT_LE(puffs, 6u);
}

TEST(BurrowingWormTest, ARevivingWormOfSubtypeOneIsBornInItsSecondLife)
{
    RoutineWorld world(6209);
    Entity_NPC* head = SpawnWorm(world, 2, 1);
    ASSERT_NE(head, nullptr);
    for (Entity_NPC* segment : Chain(head))
        EXPECT_EQ(segment->I2 & 0xFFFF, 1);
    // The sounds are not cleared after the spawn here, so a cry during set-up would be counted.
    EXPECT_EQ(world.CountSounds(28), 0u) << "born revived without the cry";
}

TEST(BurrowingWormTest, AttackOneSpitsOnFrameFortySixAndTheLongWormThreeTimes)
{
    // Each row sets one frame and makes one call. Variant 0 spits on 46 with nothing on either
    // side, while variant 1 still spits one shot on 47 and on 48 and stops at 49.
    const struct
    {
        int32_t Variant;
        int32_t Frame;
        size_t Shots;
    } cases[] = {{0, 45, 0}, {0, 46, 1}, {0, 47, 0}, {1, 47, 1}, {1, 48, 1}, {1, 49, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6210);
        Entity_NPC* head = SpawnWorm(world, c.Variant);
        ASSERT_NE(head, nullptr);
        head->State = 8;
        head->StateFrame = c.Frame;
        const size_t before = world.Living(9).size();
        AI_Type62(*head);
        EXPECT_EQ(world.Living(9).size() - before, c.Shots) << "variant " << c.Variant << " frame " << c.Frame;
        if (c.Shots > 0)
        {
            EXPECT_TRUE(head->Visible) << "out of the ground while it spits";
            EXPECT_EQ(head->GetEntityCollisionClass(), EntityCollisionClass::All);
        }
    }
}

TEST(BurrowingWormTest, AttackTwoFiresItsVolleyOnItsFrame)
{
    // Variant 1 fires on 20 and variant 2 on 47. The last row makes sure that variant 2 does not
    // fire on the other's frame too.
    const struct
    {
        int32_t Variant;
        int32_t Frame;
        bool Fires;
    } cases[] = {{1, 20, true}, {1, 19, false}, {2, 47, true}, {2, 20, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6211);
        Entity_NPC* head = SpawnWorm(world, c.Variant);
        ASSERT_NE(head, nullptr);
        head->State = 9;
        head->StateFrame = c.Frame;
        const size_t before = world.Living(9).size();
        AI_Type62(*head);
        EXPECT_EQ(world.Living(9).size() > before, c.Fires) << "variant " << c.Variant << " frame " << c.Frame;
    }
}

TEST(BurrowingWormTest, AnAttackEndsUnderGroundAfterFrame104)
{
    // The two values stand on either side of the limit: on 104 the attack goes on, on 105 the head
    // returns to state 3.
    for (const int32_t frame : {104, 105})
    {
        RoutineWorld world(6212);
        Entity_NPC* head = SpawnWorm(world, 0);
        ASSERT_NE(head, nullptr);
        head->State = 8;
        head->StateFrame = frame;
        AI_Type62(*head);
        EXPECT_EQ(head->State, frame > 104 ? 3 : 8) << frame;
    }
}

// Attack three: the rise, then the charge with its sound, then the beams counted down from 120.
TEST(BurrowingWormTest, AttackThreeRisesChargesAndThenCountsItsBeamsDown)
{
    RoutineWorld world(6213);
    Entity_NPC* head = SpawnWorm(world, 0);
    ASSERT_NE(head, nullptr);
    head->State = 10;
    // In state 10 StateFrame is a phase and not a frame count: 0 is the rise, 1 the charge and 2
    // the beams.
    head->StateFrame = 0;
    // State 10 is entered by hand, so the animation it starts with has to be played by hand too;
    // the routine and the sprite then advance in turn.
    head->GetSprite().Play("Attack3Start", true);
    world.Sounds.clear();
    for (int i = 0; i < 100 && head->StateFrame == 0; ++i)
    {
        AI_Type62(*head);
        head->GetSprite().Update();
    }
    EXPECT_EQ(head->StateFrame, 1);
    EXPECT_TRUE(head->GetSprite().IsPlaying("Attack3Charge"));
    EXPECT_EQ(world.CountSounds(424), 1u);
    // Sound 117 belongs to the beams and must not be heard during the charge.
    EXPECT_EQ(world.CountSounds(117), 0u);
    for (int i = 0; i < 100 && head->StateFrame == 1; ++i)
    {
        AI_Type62(*head);
        head->GetSprite().Update();
    }
    EXPECT_EQ(head->StateFrame, 2);
    // The countdown sits in the upper 16 bits of I2. The cast to unsigned keeps a sign bit from
    // being shifted in.
    EXPECT_EQ((static_cast<uint32_t>(head->I2) >> 16) & 0xFFFFu, 120u);
    EXPECT_EQ(world.CountSounds(117), 1u);
    EXPECT_EQ(head->State, 10);
}

} // namespace burrowing_worm_test
