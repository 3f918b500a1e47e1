/*
 * Checks boss type 266, a face under the top wall with two hands, in small worlds built from a
 * fixed seed. A test gets the face from the Face helper, writes the state, frame counter or
 * animation it wants, and usually calls AI_Type266 itself rather than stepping the world. The
 * outcome is read from the entities, the living projectiles and debris, and the recorded sounds.
 * RunState steps the sprite along with the routine and returns at once if the face is not already
 * in the given state, so State has to be set first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace wall_face_test {

using ZIRK::Math::Vector2;

// Returns null when the spawn fails, so callers assert on the pointer before using it. The world
// owns the entity, and the pointer must not outlive it.
Entity_NPC* Face(RoutineWorld& world)
{
    Entity_NPC* face = world.SpawnAwake(266, 0, CellCentre(7, 1));
    if (face != nullptr)
    {
        // The hands set themselves up on their first update.
        for (Entity* hand : world.Living(266))
        {
            // The face is left out here so that the helper gives it no update of its own.
            if (hand != face)
                hand->Update();
        }
    }
    return face;
}

// Tells the hands from the face by their nonzero variant. The static cast relies on entities of
// type 266 being Entity_NPC objects.
std::vector<Entity_NPC*> Hands(RoutineWorld& world)
{
    std::vector<Entity_NPC*> hands;
    for (Entity* entity : world.Living(266))
    {
        if (entity->Variant != 0)
            hands.push_back(static_cast<Entity_NPC*>(entity));
    }
    return hands;
}

// Steps the face's routine and its sprite by hand while it stays in the state.
void RunState(Entity_NPC& face, int32_t state, int frames = 200)
{
    // The frame cap ends the loop even if the routine never leaves the state, so callers still
    // have to check State afterwards. The routine runs before the sprite and therefore sees the
    // animation frame reached on the previous pass.
    for (int frame = 0; frame < frames && face.State == state; ++frame)
    {
        AI_Type266(face);
        face.GetSprite().Update();
    }
}

TEST(WallFaceTest, TheFaceHangsUnderTheTopWallWithAHandOnEachSide)
{
    RoutineWorld world(111);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    const float c = world.Grid().GetCenterPos().X;
    EXPECT_EQ(face->TargetPosition, Vector2(c, 155.0f));
    EXPECT_EQ(face->V1, Vector2(c, 155.0f));
    EXPECT_FLOAT_EQ(face->Position.Y, 155.0f);
    EXPECT_EQ(face->State, 3);
    EXPECT_GE(face->StateFrame, 30);
    EXPECT_LE(face->StateFrame, 54);
    const auto hands = Hands(world);
    ASSERT_EQ(hands.size(), 2u);
    for (Entity_NPC* hand : hands)
    {
        // Variant 1 hangs at half the centre's X and variant 2 at one and a half times it: a
        // centre of 320 would give 160 and 480.
        const float x = hand->Variant == 1 ? c * 0.5f : c * 1.5f;
        EXPECT_FLOAT_EQ(hand->Position.X, x) << hand->Variant;
        EXPECT_FLOAT_EQ(hand->Position.Y, world.Grid().GetTopLeftPos().Y + 8.0f);
        EXPECT_FALSE(hand->IsVisible());
        EXPECT_FALSE(hand->CanShutDoors());
        EXPECT_EQ(hand->GetSprite().FlipX, hand->Variant == 2);
    }
}

// A count of 0 takes two calls and a count of 1 takes three, which fits a counter that must be
// below zero before the attack is chosen. A face at 99% health with a count of 0 needs the same
// two calls.
TEST(WallFaceTest, ItAttacksTwoFramesAfterItsIdleRunsOutAndAtOnceWhenHurt)
{
    const struct
    {
        float Fraction;
        int32_t IdleFrom;
        int32_t FramesToAttack;
    } cases[] = {{1.0f, 0, 2}, {1.0f, 1, 3}, {0.99f, 0, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(112);
        Entity_NPC* face = Face(world);
        ASSERT_NE(face, nullptr);
        face->HitPoints = face->MaxHitPoints * c.Fraction;
        face->StateFrame = c.IdleFrom;
        int frames = 0;
        // Ten calls are enough for each case; a face stuck in idle stops there and fails the
        // comparison.
        while (face->State == 3 && frames < 10)
        {
            AI_Type266(*face);
            ++frames;
        }
        EXPECT_EQ(frames, c.FramesToAttack) << c.Fraction << " " << c.IdleFrom;
    }
}

TEST(WallFaceTest, AfterAnAttackItIdles30To54FramesOnlyAtFullHealth)
{
    const struct
    {
        float Fraction;
        int32_t Least;
        int32_t Most;
    } cases[] = {{1.0f, 30, 54}, {0.99f, 0, 0}, {0.5f, 0, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(120);
        Entity_NPC* face = Face(world);
        ASSERT_NE(face, nullptr);
        face->HitPoints = face->MaxHitPoints * c.Fraction;
        face->State = 9;
        face->GetSprite().Play("Attack1", true);
        RunState(*face, 9);
        // RunState also returns at its frame cap, so the idle time means something only once state
        // 3 is confirmed.
        ASSERT_EQ(face->State, 3);
        EXPECT_GE(face->StateFrame, c.Least) << c.Fraction;
        EXPECT_LE(face->StateFrame, c.Most) << c.Fraction;
    }
}

TEST(WallFaceTest, AnAttackKindRepeatsOnlyWhenTheRedrawGivesItAgain)
{
    RoutineWorld world(113);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    face->HitPoints = face->MaxHitPoints * 0.5f;
    int repeats = 0;
    int choices = 0;
    for (int i = 0; i < 300; ++i)
    {
        // The previous kind is saved before the call, because the routine overwrites it when it
        // chooses.
        const int32_t last = face->I2;
        face->State = 3;
        // Starting below zero makes the very next call choose an attack, so one pass of the loop
        // is one choice.
        face->StateFrame = -1;
        AI_Type266(*face);
        ASSERT_NE(face->State, 3);
        ++choices;
        repeats += face->I2 == last ? 1 : 0;
        EXPECT_EQ(face->State, 8 + face->I2);
    }
    // A repeat needs both draws to give it: about one in nine, far below one in three.
    EXPECT_LT(repeats, choices / 5);
    // With 300 choices, one in nine is about 33 repeats and one in three is 100; the limit above
    // is 300 / 5 = 60, between the two. Having no repeats would mean that a kind can never follow
    // itself.
    EXPECT_GT(repeats, 0);
}

TEST(WallFaceTest, TheVolleyFiresOnTheFramesItsPatternGives)
{
    const struct
    {
        int32_t Pattern;
        // Except in the first case, each sound goes with five shots: 3 sounds give 15 and 7 give
        // 35. The first case fires 12 shots on a single sound.
        size_t Sounds;
        size_t Shots;
    } cases[] = {{0, 1, 12}, {1, 1, 5}, {3, 3, 15}, {5, 4, 20}, {7, 7, 35}};
    for (const auto& c : cases)
    {
        RoutineWorld world(114);
        Entity_NPC* face = Face(world);
        ASSERT_NE(face, nullptr);
        world.Player().Position = CellCentre(7, 6);
        face->State = 8;
        face->GetSprite().Play("Shoot", true);
        face->I1 = c.Pattern;
        // Forgets sounds made while spawning, so that only the volley is counted.
        world.Sounds.clear();
        const size_t before = world.Living(9).size();
        RunState(*face, 8);
        EXPECT_EQ(face->State, 3);
        EXPECT_EQ(world.CountSounds(16), c.Sounds) << c.Pattern;
        EXPECT_EQ(world.Living(9).size() - before, c.Shots) << c.Pattern;
    }
}

TEST(WallFaceTest, TheDebrisFallsAllOverTheRoom)
{
    RoutineWorld world(115);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    face->State = 9;
    face->GetSprite().Play("Attack1", true);
    world.Sounds.clear();
    // The difference of the two counts is unsigned: if pieces vanished instead of appearing, it
    // would wrap to a huge number and still fail the check for 20.
    const size_t before = world.Living(1000, 55).size();
    RunState(*face, 9);
    EXPECT_EQ(world.Living(1000, 55).size() - before, 20u);
    EXPECT_EQ(world.CountSounds(307), 1u);
    for (Entity* piece : world.Living(1000, 55))
        EXPECT_GE(piece->Position.Y, world.Grid().GetTopLeftPos().Y + 40.0f - 20.0f);
}

TEST(WallFaceTest, TheLeapRaisesTheFace280AndTheVomitBringsItBack)
{
    RoutineWorld world(116);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    face->State = 10;
    face->StateFrame = 0;
    face->I1 = 1;
    world.Sounds.clear();
    for (int frame = 0; frame < 45; ++frame)
        AI_Type266(*face);
    // The 45 calls cover 44 of the 45 parts of the climb, as the first call starts from part zero:
    // 155 - 280 × 44 / 45 is about -118.8.
    EXPECT_FLOAT_EQ(face->TargetPosition.Y, 155.0f - 280.0f * 44.0f / 45.0f);
    EXPECT_EQ(face->I1, 2);
    EXPECT_LT(face->StateFrame, 60);
    EXPECT_EQ(world.CountSounds(307), 1u) << "the debris falls once on the way up";
    int away = 0;
    while (face->I1 == 2 && away < 70)
    {
        AI_Type266(*face);
        ++away;
    }
    EXPECT_EQ(face->I1, 3);
    // Keeps the projectiles that already exist, since the checks on kind and scale below apply
    // only to the new ones.
    const std::vector<Entity*> earlier = world.Living(9);
    RunState(*face, 10);
    EXPECT_EQ(face->State, 3);
    EXPECT_FLOAT_EQ(face->TargetPosition.Y, 155.0f);
    // Odd frames 43 to 65: twelve bursts of three.
    const std::vector<Entity*> shots = world.Living(9);
    // Twelve bursts of three make 36. The subtraction holds only while the earlier projectiles are
    // still alive.
    EXPECT_EQ(shots.size() - earlier.size(), 36u);
    EXPECT_EQ(world.CountSounds(308), 12u);
    for (Entity* entity : shots)
    {
        if (std::find(earlier.begin(), earlier.end(), entity) != earlier.end())
            continue;
        const Entity_Projectile* shot = Entity_Projectile::From(entity);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->Variant, ProjectileSpit) << "the vomit is spit, twice the size";
        EXPECT_FLOAT_EQ(shot->Scale, 2.0f);
    }
}

TEST(WallFaceTest, HandsPassTheirHitsToTheFaceAndNeverDie)
{
    RoutineWorld world(117);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    const auto hands = Hands(world);
    ASSERT_EQ(hands.size(), 2u);
    Entity_NPC* hand = hands[0];
    // Drops damage left from the setup, so the single entry found later must come from the hand.
    face->ClearPendingDamage();
    // Twice the hand's full health, followed by a direct Die, tries both ways of killing it before
    // the routine runs.
    hand->TakeDamage(hand->MaxHitPoints * 2.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    hand->Die();
    AI_Type266(*hand);
    ASSERT_EQ(face->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(face->GetPendingDamage()[0].Amount, hand->MaxHitPoints * 2.0f);
    EXPECT_EQ(hand->GetPendingDamageCount(), 0u);
    EXPECT_FALSE(hand->IsDead());
    EXPECT_FLOAT_EQ(hand->HitPoints, hand->MaxHitPoints);
    // For a hand, TargetPosition is an offset from the face and not a place in the room.
    EXPECT_EQ(hand->Position, face->Position + hand->TargetPosition);
}

TEST(WallFaceTest, RemovingTheFaceRemovesBothHandsOnTheirNextUpdate)
{
    RoutineWorld world(118);
    Entity_NPC* face = Face(world);
    ASSERT_NE(face, nullptr);
    face->Remove();
    world.Step(2);
    EXPECT_TRUE(world.Living(266).empty());
}

TEST(WallFaceTest, TheFaceFollowsThePlayerAtMostTwoAFrameAndKeepsOffTheSideWalls)
{
    const struct
    {
        float PlayerX;
        float FaceX;
        float Velocity;
    } cases[] = {{600.0f, 320.0f, 2.0f}, {330.0f, 320.0f, 0.5f}, {40.0f, 320.0f, -2.0f}, {40.0f, 20.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(119);
        Entity_NPC* face = Face(world);
        ASSERT_NE(face, nullptr);
        // A long idle count keeps the face in state 3, so the call tests following and not an
        // attack.
        face->StateFrame = 100;
        world.Player().Position = Vector2(c.PlayerX, 300.0f);
        face->Position.X = c.FaceX;
        AI_Type266(*face);
        const float left = world.Grid().GetTopLeftPos().X + 60.0f;
        EXPECT_GE(face->Position.X, left);
        // With the face at 320, a player 10 units away gives a speed of 0.5, while 280 units reach
        // the cap of 2. A face that starts beyond the limit is only checked for being brought back
        // inside.
        if (c.FaceX >= left)
        {
            EXPECT_NEAR(face->Velocity.X, c.Velocity, 0.001f) << c.PlayerX;
        }
        EXPECT_FLOAT_EQ(face->Position.Y, 155.0f);
    }
}

} // namespace wall_face_test
