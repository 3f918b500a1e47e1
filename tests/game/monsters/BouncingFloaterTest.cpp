/*
 * Checks the routine AI_Type91, shared by types 91, 229, 230 and 253: what lost health sets off,
 * how the floater drifts, what it shoots and what it leaves at death. Tests of reactions over time
 * hold the floater in place with HeldFloater and StepHeld and let the whole room run. Tests of a
 * push, a friction factor or a shot call AI_Type91 directly, so that the result can be read before
 * the room's step works on it. V1 is the shared tally: X holds the reactions earned and Y those
 * paid for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/AnmLayerState.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// A floater held in the middle of the room, its health set, stepped with the room.
Entity_NPC* HeldFloater(RoutineWorld& world, int32_t type, float hitPoints, float maxHitPoints)
{
    Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(7, 4));
    if (npc == nullptr)
        return nullptr;
    // Health is written straight into the fields instead of being dealt as damage, so the loss is
    // exactly the one in the case.
    npc->MaxHitPoints = maxHitPoints;
    npc->HitPoints = hitPoints;
    return npc;
}

void StepHeld(RoutineWorld& world, Entity_NPC& npc, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // The pin comes before each step, so every step starts from the centre, but after the last
        // one the floater may stand a little off it.
        npc.Position = CellCentre(7, 4);
        world.Step();
    }
}

// A started tenth counts in full: 5.9 of 10 has lost 4.1 tenths and earns 5, while 6.0 has lost
// exactly 4 and earns 4. At 0.5 the loss of 9.5 tenths earns 10.
TEST(BouncingFloaterTest, EarnsOneReactionForEveryTenthOfTheHealthLost)
{
    const struct
    {
        int32_t Type;
        float HitPoints;
        float MaxHitPoints;
        float Reactions;
    } cases[] = {
        {91, 10.0f, 10.0f, 0.0f}, {91, 6.0f, 10.0f, 4.0f},  {91, 5.9f, 10.0f, 5.0f}, {91, 5.0f, 10.0f, 5.0f},
        {91, 0.5f, 10.0f, 10.0f}, {229, 5.0f, 10.0f, 5.0f}, {230, 6.0f, 10.0f, 4.0f}, {253, 5.9f, 10.0f, 5.0f},
        // Without a maximum nothing counts as lost.
        {91, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(31);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* npc = HeldFloater(world, c.Type, c.HitPoints, c.MaxHitPoints);
        ASSERT_NE(npc, nullptr) << c.Type;
        // Five frames a reaction: ten reactions take at most fifty frames.
        StepHeld(world, *npc, 60);
        EXPECT_EQ(npc->V1.X, c.Reactions) << "type " << c.Type << " at " << c.HitPoints << "/" << c.MaxHitPoints;
    }
}

// The scale is 1 minus 0.4 times the share of health lost, and follows the exact loss instead of
// whole tenths. At 7.5 of 10 the share is 0.25 and the scale 0.9; counting three started tenths
// would give 0.88. At 0.5 the share of 0.95 gives 0.62.
TEST(BouncingFloaterTest, TheShedderShrinksItsShadowAndBodyByItsLoss)
{
    const struct
    {
        float HitPoints;
        float Scale;
    } cases[] = {{5.0f, 0.8f}, {7.5f, 0.9f}, {0.5f, 0.62f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(32);
        Entity_NPC* npc = HeldFloater(world, 91, c.HitPoints, 10.0f);
        ASSERT_NE(npc, nullptr);
        StepHeld(world, *npc, 60);
        // The record gives the shedder a shadow of 26 hundredths.
        EXPECT_NEAR(npc->ShadowSize, 0.26f * c.Scale, 1e-5f) << c.HitPoints;
        const AnmLayerState* layer = npc->GetSprite().GetLayer(1);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->Scale.X, c.Scale, 1e-4f) << c.HitPoints;
        EXPECT_NEAR(layer->Scale.Y, c.Scale, 1e-4f) << c.HitPoints;
    }
}

TEST(BouncingFloaterTest, TheShedderLetsGnatsOutOnlyWhileFewerThanSevenEnemiesLive)
{
    const struct
    {
        // The shedder counts as an enemy too. With five others it is the sixth, still under seven,
        // so at least one gnat must come out; with six others it is the seventh and none may.
        int Others;
        size_t Fewest;
        size_t Most;
    } cases[] = {{0, 3, 5}, {5, 1, 5}, {6, 0, 0}, {8, 0, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(33);
        world.Player().Position = CellCentre(1, 1);
        for (int k = 0; k < c.Others; ++k)
        {
            Entity_NPC* other = world.SpawnAwake(30, 0, CellCentre(1 + k, 7));
            ASSERT_NE(other, nullptr);
        }
        Entity_NPC* npc = HeldFloater(world, 91, 5.0f, 10.0f);
        ASSERT_NE(npc, nullptr);
        StepHeld(world, *npc, 60);
        // Each gnat pays one to two reactions: five reactions give three to five gnats, while the
        // room has room for them.
        const size_t gnats = world.Living(14, 0).size();
        EXPECT_GE(gnats, c.Fewest) << c.Others + 1 << " enemies alive";
        EXPECT_LE(gnats, c.Most) << c.Others + 1 << " enemies alive";
        // Y may end above X because one gnat can pay for two reactions: three gnats at two each
        // pay 6 for the 5 earned. The check also covers the crowded rooms, so reactions are paid
        // off there even though no gnat appears.
        EXPECT_GE(npc->V1.Y, npc->V1.X) << "every reaction earned was paid";
    }
}

TEST(BouncingFloaterTest, AFullHealthShedderNeverShedsButCallsGuardsNowAndThen)
{
    RoutineWorld world(34);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = HeldFloater(world, 91, 10.0f, 10.0f);
    ASSERT_NE(npc, nullptr);
    // Six hundred frames at one chance in a hundred make about six calls likely, but only the
    // fixed seed makes sure of at least one.
    StepHeld(world, *npc, 600);
    EXPECT_TRUE(world.Living(14).empty());
    EXPECT_EQ(npc->V1.X, 0.0f);
    const std::vector<Entity*> guards = world.Living(18, 0);
    // One in a hundred frames: the seed of this room gives some within 600 frames.
    ASSERT_FALSE(guards.empty());
    for (Entity* guard : guards)
        EXPECT_NE(guard->SpawnerType, 0);
}

TEST(BouncingFloaterTest, AFrightenedShedderCallsNoGuards)
{
    // Seed, places and health are those of the full-health test above, which does get guards, so
    // an empty room here points to the flag and not to luck.
    RoutineWorld world(34);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = HeldFloater(world, 91, 10.0f, 10.0f);
    ASSERT_NE(npc, nullptr);
    for (int i = 0; i < 600; ++i)
    {
        // The flag is set again before every single step, so it cannot run out during the 600
        // frames.
        npc->AddEntityFlags(EntityFlag::Feared);
        StepHeld(world, *npc, 1);
    }
    EXPECT_TRUE(world.Living(18).empty());
}

TEST(BouncingFloaterTest, TheShedderLeavesABursterWhenItDies)
{
    RoutineWorld world(35);
    Entity_NPC* npc = world.SpawnAwake(91, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // The place is noted before the death, and only the floater is updated afterwards, not the
    // room. The burster is thus seen as it was created, which is why its position can be compared
    // exactly.
    const Vector2 at = npc->Position;
    npc->Die();
    npc->Update();
    const std::vector<Entity*> bursters = world.Living(25, 0);
    ASSERT_EQ(bursters.size(), 1u);
    EXPECT_EQ(bursters[0]->Position.X, at.X);
    EXPECT_EQ(bursters[0]->Position.Y, at.Y);
    EXPECT_EQ(bursters[0]->Velocity.Length(), 0.0f);
    EXPECT_EQ(bursters[0]->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    for (const int32_t type : {229, 230, 253})
    {
        RoutineWorld other(35);
        Entity_NPC* floater = other.SpawnAwake(type, 0, CellCentre(7, 4));
        ASSERT_NE(floater, nullptr);
        floater->Die();
        floater->Update();
        EXPECT_TRUE(other.Living(25).empty()) << type;
    }
}

TEST(BouncingFloaterTest, ThePushKeepsEachAxisSignAndTakesZeroAsPositive)
{
    const struct
    {
        Vector2 Velocity;
        bool FlyFriend;
        float SignX;
        float SignY;
        float Push;
    } cases[] = {
        {Vector2(0.0f, 0.0f), false, 1.0f, 1.0f, 0.45f},   {Vector2(-1.0f, 0.0f), false, -1.0f, 1.0f, 0.45f},
        {Vector2(2.0f, -0.5f), false, 1.0f, -1.0f, 0.45f}, {Vector2(-1.0f, -1.0f), true, -1.0f, -1.0f, 0.25f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(36);
        // Holding collectible 9 weakens the push from 0.45 to 0.25.
        world.Player().Inventory.CollectibleNum[9] = c.FlyFriend ? 1 : 0;
        Entity_NPC* npc = world.SpawnAwake(229, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play("FloatDown", true);
        npc->Velocity = c.Velocity;
        // Starting from 1 makes the friction after the routine exactly 0.77 times 0.9, the divisor
        // used below.
        npc->Friction = 1.0f;
        AI_Type91(*npc);
        // Friction 0.77 then 0.9 while floating: the push is divided by 0.693.
        const float step = c.Push / 0.693f;
        EXPECT_NEAR(npc->Velocity.X, c.Velocity.X + c.SignX * step, 1e-4f);
        EXPECT_NEAR(npc->Velocity.Y, c.Velocity.Y + c.SignY * step, 1e-4f);
    }
}

// What one shot left in the room, read while the room still stands.
struct ShotRun
{
    std::vector<float> ShotSpeeds;
    // This stays false when there were no shots at all, so it says something only together with
    // the number of ShotSpeeds.
    bool AnyShotWithout0x1 = false;
    size_t Sounds = 0;
    size_t Beams = 0;
    // Stays at -1 when no beam was found.
    int32_t BeamVariant = -1;
    float BeamAngle = 0.0f;
    float BeamDepth = 0.0f;
    int32_t BeamTimeout = 0;
};

// Plays the shot animation toward the target, moves the target, and steps until the cue fired.
ShotRun RunShot(int32_t type, const Vector2& target, const Vector2& moveTargetTo)
{
    // The world is local and takes its entities with it on return, so the results are copied into
    // plain values and no entity pointer leaves this function.
    RoutineWorld world(37);
    world.Player().Position = target;
    Entity_NPC* npc = world.SpawnAwake(type, 0, CellCentre(7, 4));
    ShotRun run;
    if (npc == nullptr)
        return run;
    npc->Position = CellCentre(7, 4);
    // TargetPosition holds the offset from the floater to the target, not a place in the room. It
    // is saved before the player is moved, which lets a test tell the saved aim from a live one.
    npc->TargetPosition = target - npc->Position;
    // Only a target strictly above plays the upward shot; one level with the floater, such as cell
    // (12, 4), plays ShootDown.
    npc->GetSprite().Play(target.Y < npc->Position.Y ? "ShootUp" : "ShootDown", true);
    world.Player().Position = moveTargetTo;
    // The loop ends as soon as a shot (type 9) or a beam (type 7) lives, or after 14 frames
    // without either, in which case the run comes back empty.
    for (int i = 0; i < 14 && world.Living(9).empty() && world.Living(7).empty(); ++i)
    {
        npc->Position = CellCentre(7, 4);
        npc->Velocity = Vector2();
        // The routine runs before the sprite moves on, so it gets to see each animation frame, the
        // first included.
        AI_Type91(*npc);
        npc->GetSprite().Update();
    }
    for (Entity* shot : world.Living(9))
    {
        run.ShotSpeeds.push_back(shot->Velocity.Length());
        if (const auto* projectile = dynamic_cast<const Entity_Projectile*>(shot))
            run.AnyShotWithout0x1 = run.AnyShotWithout0x1 || (projectile->ProjectileFlags & 0x1) == 0;
    }
    const std::vector<Entity*> beams = world.Living(7);
    run.Beams = beams.size();
    if (const auto* beam = beams.empty() ? nullptr : dynamic_cast<const Entity_Laser*>(beams[0]))
    {
        run.BeamVariant = beam->Variant;
        run.BeamAngle = beam->StartAngleDegrees;
        run.BeamDepth = beam->DepthOffset;
        run.BeamTimeout = beam->Timeout;
    }
    run.Sounds = world.CountSounds(158);
    return run;
}

TEST(BouncingFloaterTest, TheVolleyFloatersFireARingOfSixAtSpeedTen)
{
    for (const int32_t type : {229, 253})
    {
        const ShotRun run = RunShot(type, CellCentre(7, 8), CellCentre(7, 8));
        ASSERT_EQ(run.ShotSpeeds.size(), 6u) << type;
        EXPECT_EQ(run.Beams, 0u) << type;
        EXPECT_EQ(run.Sounds, 1u) << type;
        for (const float speed : run.ShotSpeeds)
            EXPECT_NEAR(speed, 10.0f, 0.5f) << type;
        // For 229 at least one shot must lack the flag; for 253 every shot must carry it.
        EXPECT_EQ(run.AnyShotWithout0x1, type == 229) << "only the later one adds 0x1 to its shots";
    }
}

TEST(BouncingFloaterTest, TheBeamFloaterAimsItsShortBeamAtTheOffsetSavedWhenTheShotBegan)
{
    const struct
    {
        Vector2 Target;
        float Angle;
        float Depth;
    } cases[] = {{CellCentre(7, 8), 90.0f, 3000.0f}, {CellCentre(12, 4), 0.0f, 3000.0f}, {CellCentre(7, 0), -90.0f, -10.0f}};
    for (const auto& c : cases)
    {
        // The player steps aside once the shot started: the beam keeps the first aim.
        const ShotRun run = RunShot(230, c.Target, c.Target.Y < CellCentre(7, 4).Y ? CellCentre(2, 0) : CellCentre(2, 8));
        ASSERT_EQ(run.Beams, 1u) << c.Angle;
        EXPECT_TRUE(run.ShotSpeeds.empty());
        EXPECT_EQ(run.Sounds, 0u) << "the beam makes no spit sound";
        EXPECT_EQ(run.BeamVariant, 2);
        EXPECT_NEAR(run.BeamAngle, c.Angle, 1e-3f);
        EXPECT_EQ(run.BeamDepth, c.Depth);
        EXPECT_GE(run.BeamTimeout, 1);
        EXPECT_LE(run.BeamTimeout, 3);
    }
}

// The routine multiplies the friction by 0.77 and then by a factor for the animation: 0.2 gives
// 0.154 and 0.9 gives 0.693. Type 229 brakes hard in ShootDown but not in ShootUp, whereas 230
// does so in ShootUp.
TEST(BouncingFloaterTest, ShotsSlowTheFloaterHardOnlyWhileShooting)
{
    const struct
    {
        int32_t Type;
        const char* Animation;
        float Factor;
    } cases[] = {{229, "ShootDown", 0.2f}, {229, "ShootUp", 0.9f}, {230, "ShootUp", 0.2f}, {253, "FloatUp", 0.9f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(38);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->GetSprite().Play(c.Animation, true);
        npc->Friction = 1.0f;
        npc->StateFrame = 3;
        AI_Type91(*npc);
        EXPECT_NEAR(npc->Friction, 0.77f * c.Factor, 1e-5f) << c.Type << " " << c.Animation;
    }
}

} // namespace
