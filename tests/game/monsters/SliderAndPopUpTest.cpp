/*
 * Checks three monster families by putting an entity straight into a chosen state and then either
 * calling its routine once or stepping the world. Direct calls pin exact per-frame arithmetic,
 * while stepping covers whole sequences such as lunge, attack and reappearance. The tests write
 * State, StateFrame and I1 by hand after the monster has been spawned awake, so the numbers they
 * use must stay in line with the routines. Each case builds its own seeded world, and nothing
 * carries over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

TEST(SliderAndPopUpTest, AKilledSlidingBlobSplitsIntoTwoByItsKind)
{
    // Variant 0 must leave two of type 217 variant 0, and variant 1 two of type 15 variant 1.
    const struct
    {
        int32_t Variant;
        int32_t Type;
        int32_t SplitVariant;
    } cases[] = {{0, 217, 0}, {1, 15, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(141);
        const Vector2 at = CellCentre(6, 4);
        Entity_NPC* npc = world.SpawnAwake(220, c.Variant, at);
        ASSERT_NE(npc, nullptr);
        npc->Die();
        // Calling the routine by hand makes the split happen at once, with no world step that
        // could move the halves before their places are compared.
        AI_Type220(*npc);
        const std::vector<Entity*> halves = world.Living(c.Type, c.SplitVariant);
        ASSERT_EQ(halves.size(), 2u) << c.Variant;
        EXPECT_EQ(halves[0]->Position.Y, at.Y);
        EXPECT_EQ(std::fabs(halves[0]->Position.X - at.X), 10.0f);
        // With the first half 10 to one side, a sum of twice the centre puts the other exactly 10
        // to the opposite side.
        EXPECT_EQ(halves[0]->Position.X + halves[1]->Position.X, 2.0f * at.X) << "one each side";
    }
}

TEST(SliderAndPopUpTest, ASlidingBlobGrindingAlongAWallSlowsSharplyAfterFiveFramesOfContact)
{
    // Starting from a friction of 1, four frames of contact leave 0.95, while five or more leave
    // 0.95 x 0.6 = 0.57.
    const struct
    {
        int32_t Contact;
        float Factor;
    } cases[] = {{4, 0.95f}, {5, 0.95f * 0.6f}, {12, 0.95f * 0.6f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(142);
        Entity_NPC* npc = world.SpawnAwake(220, 0, CellCentre(6, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = 4;
        // Frame 40 is well past the fifteen pushed frames of a slide, so only the friction is
        // under test.
        npc->StateFrame = 40;
        npc->I1 = c.Contact;
        npc->Velocity = Vector2(5.0f, 0.0f);
        npc->Friction = 1.0f;
        AI_Type220(*npc);
        EXPECT_FLOAT_EQ(npc->Friction, c.Factor) << c.Contact;
    }
}

TEST(SliderAndPopUpTest, ALungeStartsItsWallContactCountAfresh)
{
    RoutineWorld world(153);
    const Vector2 at = CellCentre(6, 4);
    Entity_NPC* npc = world.SpawnAwake(220, 0, at);
    ASSERT_NE(npc, nullptr);
    bool lunged = false;
    // At 1 in 5 on every fifth frame, 300 frames nearly always give a lunge.
    for (int frame = 0; frame < 300 && !lunged; ++frame)
    {
        // State, contact count and place are put back before each step, so every pass is a fresh
        // chance to lunge that starts with a stale count of 7. With about 60 chances at 1 in 5,
        // the odds of no lunge at all are 0.8^60, roughly 1.5 in a million.
        npc->State = 3;
        npc->I1 = 7;
        npc->Position = at;
        world.Player().Position = CellCentre(12, 4);
        world.Step();
        lunged = npc->State == 8;
    }
    ASSERT_TRUE(lunged);
    EXPECT_EQ(npc->I1, 0);
}

TEST(SliderAndPopUpTest, ASlideIsPushedOnForFifteenFramesAndEndsBelowSpeedOne)
{
    RoutineWorld world(143);
    Entity_NPC* npc = world.SpawnAwake(220, 0, CellCentre(6, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 4;
    // The call advances the count from 14 to 15, the last frame that still pushes.
    npc->StateFrame = 14;
    npc->Velocity = Vector2(2.0f, 0.0f);
    npc->Friction = 1.0f;
    AI_Type220(*npc);
    // The push is 0.5 divided by the 0.95 friction, about 0.526, which takes the speed from 2.0 to
    // about 2.526.
    EXPECT_NEAR(npc->Velocity.X, 2.0f + 0.5f / 0.95f, 1e-4f) << "the fifteenth frame still pushes";
    // Each call lowers the friction, so it is put back to 1 to give the second call the same start
    // as the first.
    npc->Friction = 1.0f;
    const float before = npc->Velocity.X;
    AI_Type220(*npc);
    EXPECT_EQ(npc->Velocity.X, before) << "the sixteenth does not";
    // A speed of 0.9 is just under the limit of 1, so the slide ends and the blob returns to state
    // 3.
    npc->Velocity = Vector2(0.9f, 0.0f);
    AI_Type220(*npc);
    EXPECT_EQ(npc->State, 3);
}

TEST(SliderAndPopUpTest, ALungeThrowsTheBlobAtThePlayerAndTheDarkOneLeavesATrail)
{
    for (const int32_t variant : {0, 1})
    {
        RoutineWorld world(144);
        const Vector2 at = CellCentre(3, 4);
        world.Player().Position = CellCentre(12, 4);
        Entity_NPC* npc = world.SpawnAwake(220, variant, at);
        ASSERT_NE(npc, nullptr);
        npc->State = 8;
        // The peak is kept because the speed falls off again after the throw. The player stands to
        // the right, so the throw shows up as positive X.
        float fastest = 0.0f;
        for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
        {
            world.Step();
            fastest = std::max(fastest, npc->Velocity.X);
        }
        EXPECT_EQ(npc->State, 4);
        EXPECT_GT(fastest, 15.0f) << "a push of 20 toward the player";
        EXPECT_EQ(world.CountSounds(57), 1u);
        world.Step(6);
        // Six frames of sliding are enough for variant 1 to leave at least one 1000.26 entity
        // behind, and variant 0 must leave none.
        EXPECT_EQ(!world.Living(1000, 26).empty(), variant == 1) << variant;
    }
}

// A corded walker's body and its parts, set up.
struct CordedWalker
{
    // These pointers are borrowed from the world, and the struct frees nothing. Body and Head stay
    // null when the spawn fails.
    Entity_NPC* Body = nullptr;
    Entity_NPC* Head = nullptr;
    std::vector<Entity*> Cord;
};

CordedWalker SpawnCordedWalker(RoutineWorld& world, const Vector2& at, int32_t variant = 0)
{
    CordedWalker walker;
    walker.Body = world.SpawnAwake(216, variant, at);
    // A missing body gives a null head too, so a test that asserts on Head alone has also covered
    // Body.
    walker.Head = dynamic_cast<Entity_NPC*>(walker.Body != nullptr ? walker.Body->GetChild() : nullptr);
    // This collects the pieces of the whole room, so a second walker in the same world would mix
    // its cord into this one.
    walker.Cord = world.Living(216, 10);
    return walker;
}

TEST(SliderAndPopUpTest, TheCordedWalkerBuildsItsHeadAndTwelveCordPiecesInOrder)
{
    RoutineWorld world(145);
    const CordedWalker walker = SpawnCordedWalker(world, CellCentre(6, 4));
    ASSERT_NE(walker.Body, nullptr);
    ASSERT_NE(walker.Head, nullptr);
    EXPECT_EQ(walker.Head->Variant, 1);
    EXPECT_EQ(walker.Head->GetParent(), walker.Body);
    ASSERT_EQ(walker.Cord.size(), 12u);
    for (size_t k = 0; k < walker.Cord.size(); ++k)
    {
        const auto* piece = dynamic_cast<const Entity_NPC*>(walker.Cord[k]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetParent(), walker.Body);
        EXPECT_EQ(piece->GetChild(), walker.Head);
        // V1.Y holds the piece's share of the way from head to body: piece 0 has 0, at the head,
        // and piece 11 has 1, at the body.
        EXPECT_FLOAT_EQ(piece->V1.Y, static_cast<float>(k) / 11.0f);
        EXPECT_EQ(piece->RenderZOffset, -500);
        EXPECT_EQ(piece->GetEntityCollisionClass(), EntityCollisionClass::None);
    }
}

TEST(SliderAndPopUpTest, TheHeadSpiralsOutToOneHundredInSixtyFramesAndTheCordSagsBetween)
{
    RoutineWorld world(146);
    world.Player().Position = CellCentre(13, 8);
    const CordedWalker walker = SpawnCordedWalker(world, CellCentre(6, 4));
    ASSERT_NE(walker.Head, nullptr);
    world.Step(29);
    const float early = (walker.Head->Position - walker.Body->Position).Length();
    // Twenty-nine steps are about half of the way out, so the distance must be growing but still
    // well short of 100.
    EXPECT_GT(early, 30.0f);
    EXPECT_LT(early, 70.0f);
    world.Step(60);
    EXPECT_NEAR((walker.Head->Position - walker.Body->Position).Length(), 100.0f, 8.0f);
    for (Entity* entity : walker.Cord)
    {
        const auto* piece = dynamic_cast<const Entity_NPC*>(entity);
        ASSERT_NE(piece, nullptr);
        const float t = piece->V1.Y;
        // The sag is a parabola that is zero at both ends and 10 in the middle. For piece 3, t is
        // 3/11 = 0.273, and (1 - 0.4545^2) x 10 gives about 7.9.
        const float sag = (1.0f - std::pow(2.0f * std::fabs(t - 0.5f), 2.0f)) * 10.0f;
        const Vector2 line = walker.Head->Position + (walker.Body->Position - walker.Head->Position) * t;
        EXPECT_NEAR(piece->Position.X, line.X, 8.0f) << t;
        // Besides the sag, the whole cord hangs 7 lower than the straight line between the ends.
        // The tolerance of 8 allows for pieces trailing behind moving ends.
        EXPECT_NEAR(piece->Position.Y, line.Y + sag + 7.0f, 8.0f) << t;
    }
}

TEST(SliderAndPopUpTest, KillingEitherEndKillsTheOtherAndRemovesTheCord)
{
    for (const bool killHead : {true, false})
    {
        RoutineWorld world(147);
        const CordedWalker walker = SpawnCordedWalker(world, CellCentre(6, 4));
        ASSERT_NE(walker.Head, nullptr);
        world.Step(5);
        (killHead ? walker.Head : walker.Body)->Kill();
        // The head wakes from its appearing within 20 frames and finds its body gone.
        world.Step(20);
        const char* which = killHead ? "head killed" : "body killed";
        EXPECT_TRUE(world.Living(216, 0).empty()) << which;
        EXPECT_TRUE(world.Living(216, 1).empty()) << which;
        EXPECT_TRUE(world.Living(216, 10).empty()) << which;
    }
}

TEST(SliderAndPopUpTest, AHeadWithoutABodyBecomesABodyAndBuildsItsOwn)
{
    RoutineWorld world(148);
    // Variant 1 is normally made by a body. Spawned alone it has no parent, which is the case that
    // turns it into variant 0.
    Entity_NPC* npc = world.SpawnAwake(216, 1, CellCentre(6, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->Variant, 0);
    EXPECT_EQ(npc->HitPoints, npc->MaxHitPoints);
    EXPECT_EQ(world.Living(216, 1).size(), 1u);
    EXPECT_EQ(world.Living(216, 10).size(), 12u);
}

TEST(SliderAndPopUpTest, APopUpFacesThePlayerAlongTheLongerAxisAndDiagonalsVertically)
{
    // Facings are 0 left, 1 up, 2 right and 3 down, with Y growing downward. Equal axes such as
    // (30, 30) count as vertical, a zero offset gives down, and even half a unit is enough to
    // decide, so there is no dead zone.
    const struct
    {
        Vector2 D;
        int32_t Facing;
    } cases[] = {{{-50.0f, 10.0f}, 0}, {{50.0f, -10.0f}, 2}, {{10.0f, 50.0f}, 3}, {{-10.0f, -50.0f}, 1},
                 {{30.0f, 30.0f}, 3},  {{30.0f, -30.0f}, 1}, {{-30.0f, 30.0f}, 3}, {{0.0f, 0.0f}, 3},
                 {{0.0f, -0.5f}, 1},   {{-0.5f, 0.0f}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AI_Type219_Facing(c.D), c.Facing) << c.D.X << "," << c.D.Y;
}

// A pop-up about to attack facing the given way, the player below it.
Entity_NPC* PopUpAboutToShoot(RoutineWorld& world, int32_t type, int32_t facing)
{
    world.Player().Position = CellCentre(7, 7);
    Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(7, 3));
    if (npc == nullptr)
        return nullptr;
    npc->State = 8;
    npc->I1 = facing;
    // The target is normally taken on entering state 4. Jumping straight to state 8 skips that, so
    // it is filled in here.
    npc->TargetPosition = world.Player().Position;
    return npc;
}

TEST(SliderAndPopUpTest, TheSprayerFiresSixToNineLobbedShotsAndTheLaserOneBeamItsWay)
{
    // The beam angle is 90 x (facing - 2), so facing 0 gives -180 and facing 3 gives 90. The angle
    // of the 219 row is not read, because that case leaves the loop body before the beam checks.
    const struct
    {
        int32_t Type;
        int32_t Facing;
        float Angle;
    } cases[] = {{219, 3, 0.0f}, {285, 0, -180.0f}, {285, 1, -90.0f}, {285, 2, 0.0f}, {285, 3, 90.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(149);
        Entity_NPC* npc = PopUpAboutToShoot(world, c.Type, c.Facing);
        ASSERT_NE(npc, nullptr);
        size_t shots = 0;
        const Entity_Laser* beam = nullptr;
        for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
        {
            world.Step();
            // The highest count seen is kept, since shots may already be gone by the time the
            // attack ends.
            shots = std::max(shots, world.Living(9).size());
            for (Entity* laser : world.Living(7))
                beam = dynamic_cast<const Entity_Laser*>(laser);
        }
        EXPECT_EQ(npc->State, 9);
        if (c.Type == 219)
        {
            EXPECT_GE(shots, 6u);
            EXPECT_LE(shots, 9u);
            ASSERT_EQ(world.CountSounds(263), 1u);
            for (const RoutineWorld::PlayedSound& sound : world.Sounds)
                if (sound.Id == 263)
                {
                    EXPECT_EQ(sound.Delay, 2);
                }
            continue;
        }
        ASSERT_NE(beam, nullptr) << c.Facing;
        EXPECT_FLOAT_EQ(beam->AngleDegrees, c.Angle) << c.Facing;
        // Only the upward beam gets the offset of -10, and the other three directions share 3000.
        EXPECT_EQ(beam->DepthOffset, c.Facing == 1 ? -10.0f : 3000.0f);
    }
}

TEST(SliderAndPopUpTest, AConfusedFrightenedOrShrunkPopUpGoesThroughItsAttackWithoutFiring)
{
    for (const int32_t type : {219, 285})
    {
        for (const EntityFlag flag : {EntityFlag::Confused, EntityFlag::Feared, EntityFlag::Shrunk})
        {
            RoutineWorld world(150);
            Entity_NPC* npc = PopUpAboutToShoot(world, type, 3);
            ASSERT_NE(npc, nullptr);
            for (int frame = 0; frame < 60 && npc->State == 8; ++frame)
            {
                // The flag is added again before every step so that it holds for the whole attack,
                // even if an update clears it.
                npc->AddEntityFlags(flag);
                world.Step();
                EXPECT_TRUE(world.Living(9).empty());
                EXPECT_TRUE(world.Living(7).empty());
            }
            // Holding fire must not hold up the state machine: the attack still has to end in
            // state 9.
            EXPECT_EQ(npc->State, 9) << type;
        }
    }
}

TEST(SliderAndPopUpTest, APopUpStaysHiddenSixtyFramesAfterVanishingThenComesUpBesideThePlayer)
{
    RoutineWorld world(151);
    world.Player().Position = CellCentre(7, 4);
    Entity_NPC* npc = world.SpawnAwake(219, 0, CellCentre(2, 2));
    ASSERT_NE(npc, nullptr);
    npc->State = 9;
    npc->I1 = 2;
    for (int frame = 0; frame < 60 && npc->State == 9; ++frame)
        world.Step();
    ASSERT_EQ(npc->State, 3);
    // The count of hidden frames starts at 60 on entering state 3, and the loop below checks that
    // the pop-up stays down for that long.
    EXPECT_EQ(npc->StateFrame, 60);
    for (int frame = 0; frame < 60; ++frame)
    {
        world.Step();
        EXPECT_EQ(npc->State, 3) << frame;
        EXPECT_FALSE(npc->Visible);
        EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
    }
    // How long it stays down beyond the sixty frames is not fixed here, so the loop allows up to
    // 600 more.
    for (int frame = 0; frame < 600 && npc->State == 3; ++frame)
        world.Step();
    ASSERT_EQ(npc->State, 4);
    // The player's place is stored at this moment, and the facing checked below is worked out from
    // the stored place, not from where the player stands later.
    EXPECT_EQ(npc->TargetPosition, world.Player().Position);
    // The pop-up is checked for being visible one step after state 4 begins, not on the frame of
    // the change.
    world.Step();
    EXPECT_TRUE(npc->Visible);
    EXPECT_LE((npc->Position - world.Player().Position).Length(), 200.0f);
    EXPECT_EQ(npc->I1, AI_Type219_Facing(npc->TargetPosition - npc->Position));
}

TEST(SliderAndPopUpTest, APopUpsFirstAppearanceShowsDownThenVanishes)
{
    RoutineWorld world(152);
    Entity_NPC* npc = world.SpawnNpc(285, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // A single direct update shows the very first frame, before any world step can move the state
    // on.
    npc->Update();
    EXPECT_EQ(npc->State, 13);
    EXPECT_TRUE(npc->GetSprite().IsPlaying("AppearDown"));
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
    for (int frame = 0; frame < 60 && npc->State != 3; ++frame)
        world.Step();
    EXPECT_EQ(npc->State, 3);
}

} // namespace
