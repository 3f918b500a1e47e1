/*
 * Checks the hearts (types 92 and 98), which share the routine AI_Type92, and the body (type 93)
 * that is tied to a heart. The tie runs both ways: the heart is the body's parent and the body is
 * the heart's child, and the set-up of either one can make it. In state 4 a heart roams and keeps
 * away from the player; in state 8 it plays its burst. Most tests bring the world to a chosen
 * frame with Step, put the heart back in place and then call AI_Type92 once by hand, so that one
 * call alone decides the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace bound_heart_test {

using ZIRK::Math::Vector2;

// These are entity type numbers, except kSplat, which is a variant of kEffect.
constexpr int32_t kHeart = 92;
constexpr int32_t kBody = 93;
constexpr int32_t kBeating = 98;
constexpr int32_t kChain = 28;
constexpr int32_t kShot = 9;
constexpr int32_t kEffect = 1000;
constexpr int32_t kSplat = 7;
const Vector2 kHeartCell = CellCentre(7, 4);

// Steps until the next frame on which the hearts look for a burst (or the next one they do not),
// the heart put back on its cell at rest.
void ReachBurstCheck(RoutineWorld& world, Entity_NPC& heart, bool checkFrame)
{
    // With a check on every third frame, two steps at most lead to either kind of frame; the limit
    // of six only keeps the loop from running on. No step is taken when the present frame already
    // fits.
    for (int i = 0; i < 6 && heart.IsFrame(3, 0) != checkFrame; ++i)
        world.Step();
    // The steps let the heart drift, so place, speed and state are put back last; the caller's
    // distances are measured from this cell.
    heart.Position = kHeartCell;
    heart.Velocity = Vector2();
    heart.State = 4;
}

std::vector<Entity*> Shots(RoutineWorld& world)
{
    return world.Living(kShot);
}

// A body looks for a heart without a partner and grows one of its own if there is none. The first
// body takes the waiting heart; the second finds it taken and grows another close by, with the
// body recorded as its spawner.
TEST(BoundHeartTest, BodiesAndHeartsPairFirstComeInListOrder)
{
    RoutineWorld world(91);
    world.Player().Position = CellCentre(13, 7);
    Entity_NPC* heart = world.SpawnAwake(kHeart, 0, CellCentre(3, 2));
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->GetChild(), nullptr) << "a heart placed alone stays alone";
    EXPECT_EQ(heart->State, 4);

    Entity_NPC* first = world.SpawnAwake(kBody, 0, CellCentre(6, 2));
    Entity_NPC* second = world.SpawnAwake(kBody, 0, CellCentre(10, 6));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParent(), heart);
    EXPECT_EQ(heart->GetChild(), first);
    auto* grown = dynamic_cast<Entity_NPC*>(second->GetParent());
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, heart);
    EXPECT_EQ(grown->Type, kHeart);
    EXPECT_EQ(grown->Variant, 0);
    EXPECT_EQ(grown->SubType, 0);
    EXPECT_EQ(grown->SpawnerType, kBody);
    EXPECT_EQ(grown->GetChild(), second);
    EXPECT_LE((grown->Position - second->Position).Length(), 80.0f);
    // Two hearts in all shows that the first body took the waiting one without growing another.
    EXPECT_EQ(world.Living(kHeart).size(), 2u);
    for (const Entity_NPC* body : {first, second})
    {
        EXPECT_EQ(body->State, 4);
        EXPECT_TRUE(body->IsInvincible());
        EXPECT_TRUE(body->HasEntityFlags(EntityFlag::StatusImmune));
    }
}

// The beating heart skips the loose heart's setup but wakes into the same roaming state.
TEST(BoundHeartTest, BothHeartsWakeRoaming)
{
    for (const int32_t type : {kHeart, kBeating})
    {
        RoutineWorld world(91);
        world.Player().Position = CellCentre(13, 7);
        Entity_NPC* heart = world.SpawnAwake(type, 0, kHeartCell);
        ASSERT_NE(heart, nullptr);
        EXPECT_EQ(heart->State, 4) << type;
    }
}

TEST(BoundHeartTest, AHeartSetUpAfterAFreeBodyTakesIt)
{
    RoutineWorld world(92);
    world.Player().Position = CellCentre(13, 7);
    Entity_NPC* body = world.SpawnNpc(kBody, 0, CellCentre(6, 2));
    Entity_NPC* taken = world.SpawnNpc(kBody, 0, CellCentre(8, 2));
    Entity_NPC* heart = world.SpawnNpc(kHeart, 0, CellCentre(3, 2));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(heart, nullptr);
    Entity_NPC* other = world.SpawnNpc(kHeart, 0, CellCentre(3, 6));
    ASSERT_NE(other, nullptr);
    // Tied by hand to the other heart, this body is no longer free, so it must not be chosen.
    taken->SetParent(other);
    // State 0 sends the next call of AI_Type92 through the set-up, where the search for a free
    // body happens.
    heart->State = 0;
    AI_Type92(*heart);
    EXPECT_EQ(heart->State, 4);
    EXPECT_EQ(heart->GetChild(), body) << "the first body without a heart, in list order";
    EXPECT_EQ(body->GetParent(), heart);
}

// Close enough on a checking frame, the heart bursts; farther, off the frame or feared, it keeps away.
TEST(BoundHeartTest, AHeartBurstsOnlyAtATargetWithinOneHundred)
{
    const struct
    {
        // The distance is laid straight down from the heart; 99.9 and 100.1 bracket the limit, and
        // 0 covers a player standing right on the heart.
        float Distance;
        bool CheckFrame;
        bool Feared;
        int32_t State;
    } cases[] = {
        {99.9f, true, false, 8}, {100.1f, true, false, 4}, {0.0f, true, false, 8},
        {60.0f, false, false, 4}, {60.0f, true, true, 4},
    };
    for (const int32_t type : {kHeart, kBeating})
    {
        for (const auto& c : cases)
        {
            RoutineWorld world(93);
            world.Player().Position = CellCentre(13, 7);
            Entity_NPC* heart = world.SpawnAwake(type, 0, kHeartCell);
            ASSERT_NE(heart, nullptr);
            // The right frame is reached while the player is still far off. Only then is the
            // player brought near, so the single call below is the first to see a target in reach.
            ReachBurstCheck(world, *heart, c.CheckFrame);
            world.Player().Position = kHeartCell + Vector2(0.0f, c.Distance);
            if (c.Feared)
                heart->AddEntityFlags(EntityFlag::Feared);
            AI_Type92(*heart);
            EXPECT_EQ(heart->State, c.State) << type << " at " << c.Distance;
            if (c.State == 8)
            {
                EXPECT_EQ(heart->StateFrame, 0);
            }
            if (type == kHeart)
            {
                // The plain heart shows its still picture whether it has just begun the burst or
                // keeps away; the beating heart goes on with HeartBeat in both cases.
                EXPECT_EQ(heart->GetSprite().MainAnimation.GetName(), "Heart");
                EXPECT_FALSE(heart->GetSprite().MainAnimation.Playing);
            }
            else
            {
                EXPECT_EQ(heart->GetSprite().MainAnimation.GetName(), "HeartBeat");
            }
        }
    }
}

// The check for a burst comes on every third frame of the game, and on no other.
TEST(BoundHeartTest, TheBurstCheckComesEveryThirdFrame)
{
    RoutineWorld world(97);
    world.Player().Position = CellCentre(13, 7);
    Entity_NPC* heart = world.SpawnAwake(kHeart, 0, kHeartCell);
    ASSERT_NE(heart, nullptr);
    int bursts = 0;
    for (int frame = 0; frame < 12; ++frame)
    {
        // The step advances the game's frame count while the player is far away, so the heart
        // cannot burst during it; the player comes within 50 only for the direct call.
        world.Step();
        heart->Position = kHeartCell;
        heart->Velocity = Vector2();
        heart->State = 4;
        world.Player().Position = kHeartCell + Vector2(50.0f, 0.0f);
        AI_Type92(*heart);
        EXPECT_EQ(heart->State == 8, heart->IsFrame(3, 0)) << "frame " << frame;
        bursts += heart->State == 8 ? 1 : 0;
        // The player is taken away again before the next step, whose own update of the heart would
        // otherwise find a target in reach.
        world.Player().Position = CellCentre(13, 7);
    }
    // Twelve frames in a row hold exactly four that are multiples of three, wherever the count
    // began.
    EXPECT_EQ(bursts, 4);
}

// Each heart bursts on one frame of its attack: the plain one a cross at 12 on frame 13, the
// beating one a star of eight at 12 (or, of subtype 1, a homing cross at 8) and two splats on
// frame 19; after the animation it keeps away again.
TEST(BoundHeartTest, TheBurstFiresOnItsFrame)
{
    const struct
    {
        int32_t Type;
        int32_t SubType;
        int32_t Frame;
        size_t Shots;
        float Speed;
        bool Homing;
        size_t Splats;
    } cases[] = {
        {kHeart, 0, 13, 4, 12.0f, false, 0},
        {kBeating, 0, 19, 8, 12.0f, false, 2},
        {kBeating, 1, 19, 4, 8.0f, true, 2},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(94);
        world.Player().Position = CellCentre(13, 7);
        Entity_NPC* heart = world.SpawnAwake(c.Type, 0, kHeartCell, c.SubType);
        ASSERT_NE(heart, nullptr);
        heart->State = 8;
        heart->StateFrame = 0;
        // Splats already in the room are subtracted at the end, so only those of the burst count.
        const size_t splatsBefore = world.Living(kEffect, kSplat).size();
        int32_t firedAt = -1;
        int32_t calmAt = -1;
        for (int32_t frame = 0; frame < 60 && calmAt < 0; ++frame)
        {
            // StateFrame is read before the call because the routine moves it on; firedAt then
            // names the frame on which the routine acted, not the one after.
            const int32_t stateFrame = heart->StateFrame;
            heart->Position = kHeartCell;
            // Only the routine and the sprite are advanced, never the room, so the shots keep the
            // speed they were fired with until they are measured.
            AI_Type92(*heart);
            heart->GetSprite().Update();
            if (firedAt < 0 && !Shots(world).empty())
                firedAt = stateFrame;
            if (heart->State == 4)
                calmAt = stateFrame;
        }
        EXPECT_EQ(firedAt, c.Frame) << c.Type << "." << c.SubType;
        EXPECT_GT(calmAt, c.Frame) << "the animation outlasts the burst";
        const std::vector<Entity*> shots = Shots(world);
        ASSERT_EQ(shots.size(), c.Shots) << c.Type << "." << c.SubType;
        for (Entity* shot : shots)
        {
            EXPECT_NEAR(shot->Velocity.Length(), c.Speed, 0.05f);
            EXPECT_EQ((static_cast<Entity_Projectile*>(shot)->ProjectileFlags & 0x1) != 0, c.Homing);
        }
        EXPECT_EQ(world.Living(kEffect, kSplat).size() - splatsBefore, c.Splats);
        ASSERT_EQ(world.CountSounds(178), 1u);
        // Reading the last sound relies on the burst's sound being the latest one played, so a
        // sound added after it would break these two checks.
        EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 1.0f);
        EXPECT_FLOAT_EQ(world.Sounds.back().Pitch, 1.0f);
    }
}

// A heart the chained boss dropped wounds its parent as it dies; no other heart does.
TEST(BoundHeartTest, ADroppedHeartWoundsTheChainAsItDies)
{
    // Three things are needed together: the heart was spawned by the chain, still has it as its
    // parent, and is dying. Each of the last three rows takes away just one of them.
    const struct
    {
        const char* Name;
        bool FromChain;
        bool Linked;
        bool Dies;
        bool Wounds;
    } cases[] = {
        {"dropped by the chain", true, true, true, true},
        {"still alive", true, true, false, false},
        {"from another spawner", false, true, true, false},
        {"its parent gone", true, false, true, false},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(95);
        world.Player().Position = CellCentre(13, 7);
        Entity_NPC* chain = world.SpawnNpc(kChain, 0, CellCentre(2, 2));
        Entity_NPC* other = world.SpawnNpc(kBody, 0, CellCentre(2, 6));
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(other, nullptr);
        Entity_NPC* heart = world.SpawnNpc(kHeart, 0, kHeartCell, 0, c.FromChain ? chain : other);
        ASSERT_NE(heart, nullptr);
        heart->ClearEntityFlags(EntityFlag::Appearing);
        AI_Type92(*heart);
        // The parent is set only after the first call has run the set-up, so the link the dying
        // heart finds is the one the case asks for.
        heart->SetParent(c.Linked ? chain : nullptr);
        if (c.Dies)
            heart->Kill();
        AI_Type92(*heart);
        // The wound is read as a pending record on the chain. The room is not stepped after the
        // hit, so the record is still waiting there.
        EXPECT_EQ(chain->GetPendingDamageCount(), c.Wounds ? 1u : 0u) << c.Name;
        EXPECT_EQ(world.CountSounds(117), c.Wounds ? 1u : 0u) << c.Name;
        if (!c.Wounds)
            continue;
        const Entity::DamageRecord& wound = chain->GetPendingDamage()[0];
        EXPECT_FLOAT_EQ(wound.Amount, 40.0f);
        EXPECT_EQ(wound.Flags, 0u);
        EXPECT_EQ(wound.Source.GetEntity(), heart);
        EXPECT_FLOAT_EQ(world.Sounds.back().Volume, 0.5f);
    }
}

// After its set-up the body moves by the mask's rules; it dies with its heart.
TEST(BoundHeartTest, TheBodyDiesWithItsHeart)
{
    RoutineWorld world(96);
    world.Player().Position = CellCentre(13, 7);
    Entity_NPC* body = world.SpawnAwake(kBody, 0, CellCentre(6, 4));
    ASSERT_NE(body, nullptr);
    // No heart was placed, so this is the one the body grew for itself during its set-up.
    auto* heart = dynamic_cast<Entity_NPC*>(body->GetParent());
    ASSERT_NE(heart, nullptr);
    world.Step(10);
    // Being alive after ten steps shows that the later death comes from the heart and not from the
    // set-up or the room.
    EXPECT_FALSE(body->IsDead());
    heart->Kill();
    world.Step(5);
    // Within five steps the body may be marked dead or may already have left the room; either
    // counts.
    EXPECT_TRUE(body->IsDead() || !body->Exists());
}

} // namespace
