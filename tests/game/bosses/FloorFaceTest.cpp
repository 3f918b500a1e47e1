/*
 * Checks the routine of entity type 407, the floor face, inside a seeded RoutineWorld. A test
 * usually takes a face from IdleFace, writes its State, StateFrame, I2 and animation to enter a
 * behaviour midway, and then either calls AI_Type407 for one update of the face alone or
 * world.Step for the whole room. The attack states checked to their end return to state 3, mostly
 * leaving their own number in I2 as the last attack, and StateFrame serves there as the cool-down.
 * I2 has other uses while an attack runs, so each test must set it for the state it enters. Random
 * outcomes are pinned by the world's seed or gathered over a range of seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/FloorFace.h"
#include "entity/Entity_NPC.h"

namespace floor_face_test {

using ZIRK::Math::Vector2;

// The face set up in the middle of the room, past its appear sequence.
Entity_NPC* IdleFace(RoutineWorld& world, Vector2 at = CellCentre(7, 5))
{
    Entity_NPC* face = world.SpawnAwake(407, 0, at);
    if (face == nullptr)
        return nullptr;
    // The limit of 80 steps keeps a face that never idles from hanging the test. The face is
    // returned even then, so a caller that depends on state 3 has to check it or write it.
    for (int frame = 0; frame < 80 && face->State != 3; ++frame)
        world.Step();
    return face;
}

// One choice from the idle face: a "Wiggle" loop on its first frame, the cool-down run out.
int32_t Choice(RoutineWorld& world, Entity_NPC& face, float fraction, int32_t last)
{
    // The fraction selects the health bracket, and with it the attacks on offer.
    face.HitPoints = face.MaxHitPoints * fraction;
    face.State = 3;
    face.StateFrame = 0;
    face.I2 = last;
    // The restart comes just before the update because the choice is made on the first frame of
    // "Wiggle"; a world step in between would move the animation on.
    BossHelpers::Restart(face.GetSprite(), "Wiggle");
    (void)world;
    // Calling the routine directly updates only the face, so the state read below is the one just
    // chosen and nothing else in the room has acted on it.
    AI_Type407(face);
    // An attack's number is also the state it runs in, which leaves 0 free to mean that the face
    // stayed idle.
    return face.State == 3 ? 0 : face.State;
}

TEST(FloorFaceTest, TheFaceRisesSunkenAndInvincibleAndNoHigherThan260)
{
    const struct
    {
        // Row 5 lies below the limit and keeps its own 320, while row 1 lies above it and is
        // brought down to 260. Y grows downwards, so "no higher" means no smaller a Y.
        int Row;
        float Y;
    } cases[] = {{1, 260.0f}, {5, 320.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(401);
        Entity_NPC* face = world.SpawnAwake(407, 0, CellCentre(7, c.Row));
        ASSERT_NE(face, nullptr);
        EXPECT_FLOAT_EQ(face->Position.Y, c.Y);
        // The limit has to reach the target as well as the position, so both are compared with the
        // same value.
        EXPECT_FLOAT_EQ(face->TargetPosition.Y, c.Y);
        EXPECT_EQ(face->State, 2);
        EXPECT_EQ(face->I1, 3);
        EXPECT_TRUE(face->IsInvincible());
        EXPECT_EQ(face->RenderZOffset, 8000);
        EXPECT_FLOAT_EQ(face->DamageLimitSeconds, 160.0f);
        EXPECT_EQ(world.CountSounds(423), 1u);
        EXPECT_TRUE(face->GetSprite().IsPlaying("Appear"));
        // Flat in the floor: it draws beneath an entity standing at the room's top.
        Entity_NPC* fly = world.SpawnAwake(296, 0, CellCentre(7, 0));
        ASSERT_NE(fly, nullptr);
        EXPECT_LT(face->GetRenderZ(), fly->GetRenderZ());
    }
}

TEST(FloorFaceTest, AfterItsAppearanceTheFaceIdlesRaisedAndVulnerable)
{
    RoutineWorld world(402);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->State, 3);
    EXPECT_FALSE(face->IsInvincible());
    // The offset of 8000 belongs to the appear sequence alone; this checks that it is taken back
    // once the face idles.
    EXPECT_EQ(face->RenderZOffset, 0);
}

TEST(FloorFaceTest, TheHealthBracketsFallAtEachFifth)
{
    const struct
    {
        // A threshold belongs to the bracket below it: 80.01 is still bracket 0 and 80.0 is
        // already 1. The last bracket has no lower edge, so 0.0 stays in 4 and does not become 5.
        float Percent;
        int32_t Bracket;
    } cases[] = {{100.0f, 0}, {80.01f, 0}, {80.0f, 1}, {60.01f, 1}, {60.0f, 2}, {40.01f, 2},
                 {40.0f, 3},  {20.01f, 3}, {20.0f, 4}, {0.0f, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(FloorFace::Bracket(c.Percent), c.Bracket) << c.Percent;
}

// A hit that takes the face to a fifth's threshold turns it concave, once even across two.
TEST(FloorFaceTest, CrossingAThresholdTurnsTheFaceConcaveOnce)
{
    // Hit points out of the stage's 960, so that each threshold is met exactly.
    const struct
    {
        // In percent of 960 the first three rows go from 85 to 80.5, to 80 and to 55. The first
        // stops short of the threshold, the second meets it, and the third passes both 80 and 60
        // yet turns once. The last row falls from 15 to 1 with no threshold left to cross.
        float From;
        float To;
        bool Turns;
    } cases[] = {{816.0f, 772.8f, false}, {816.0f, 768.0f, true}, {816.0f, 528.0f, true},
                 {432.0f, 393.6f, false}, {432.0f, 384.0f, true}, {144.0f, 9.6f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(403);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        // The table is written in absolute hit points, so its rows mean what they say only with
        // this maximum.
        ASSERT_FLOAT_EQ(face->MaxHitPoints, 960.0f);
        face->HitPoints = c.From;
        face->I2 = 600;
        face->StateFrame = 30;
        // Attack choices belong to the start of "Wiggle". Playing "Idle" with cool-down left means
        // that a change of state here comes from the hit.
        face->GetSprite().Play("Idle", true);
        EntityRef source = EntityRef::FromEntity(&world.Player());
        // The damage is the difference of the two columns, such as 816 - 768 = 48, which puts the
        // face on the second value.
        face->TakeDamage(c.From - c.To, 0, source, 0);
        // Counted just before the update, so that only a groan made by the turn itself enters the
        // difference below.
        const size_t groans = world.CountSounds(422);
        AI_Type407(*face);
        EXPECT_EQ(face->State == 16, c.Turns) << c.From << " to " << c.To;
        EXPECT_EQ(world.CountSounds(422) - groans, c.Turns ? 1u : 0u) << c.From << " to " << c.To;
        // The form follows the state on the next update.
        AI_Type407(*face);
        if (c.Turns)
        {
            EXPECT_TRUE(face->IsInvincible());
            EXPECT_TRUE(face->GetSprite().IsPlaying("TurnConcave"));
        }
    }
}

// Which attacks each bracket offers, every one of them, and nothing else.
TEST(FloorFaceTest, EachBracketChoosesAmongItsOwnAttacks)
{
    const struct
    {
        // Each fraction lies in the middle of a fifth, away from the thresholds: 0.9 is bracket 0
        // and 0.1 is bracket 4.
        float Fraction;
        // The list does not own its elements. They live as long as the table they are written in,
        // so a row must be used through the table and not copied to something that outlives it.
        std::initializer_list<int32_t> Allowed;
    } cases[] = {{0.9f, {600}},
                 {0.7f, {600, 100}},
                 {0.5f, {600, 100, 300, 13}},
                 {0.3f, {100, 300, 13, 710, 200}},
                 {0.1f, {300, 13, 710, 200, 400}}};
    for (const auto& c : cases)
    {
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            RoutineWorld world(410 + seed);
            Entity_NPC* face = IdleFace(world);
            ASSERT_NE(face, nullptr);
            const int32_t attack = Choice(world, *face, c.Fraction, 0);
            // Above half health the face may let a "Wiggle" pass without choosing. That is no
            // attack, and it must not enter the set compared at the end.
            if (attack == 0)
                continue;
            seen.insert(attack);
            bool allowed = false;
            for (int32_t a : c.Allowed)
                allowed = allowed || a == attack;
            // The set comparison below would fail on a foreign attack too, but this names the
            // attack at the seed that chose it.
            EXPECT_TRUE(allowed) << c.Fraction << " chose " << attack;
        }
        // The seeds reach every attack the bracket offers.
        EXPECT_EQ(seen, std::set<int32_t>(c.Allowed)) << c.Fraction;
    }
}

TEST(FloorFaceTest, TheSeedPinsTheChoice)
{
    const struct
    {
        // Every row starts a fresh world, so the result depends on all the draws made since the
        // spawn, not only on the choice itself. Adding, dropping or reordering a draw in the
        // routine can change these values without breaking the rules that the other tests check.
        // The 0 in the last row is a face that stayed idle.
        uint32_t Seed;
        float Fraction;
        int32_t Last;
        int32_t Attack;
    } cases[] = {{421, 0.3f, 0, 100}, {422, 0.1f, 16, 400}, {423, 0.45f, 300, 100}, {424, 0.65f, 100, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(c.Seed);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(Choice(world, *face, c.Fraction, c.Last), c.Attack) << c.Seed;
    }
}

// Above half its health the face waits out its cool-down and then chooses only now and then;
// below half it chooses on every "Wiggle" restart.
TEST(FloorFaceTest, TheCoolDownHoldsTheChoiceOnlyAboveHalfHealth)
{
    const struct
    {
        float Fraction;
        int32_t CoolDown;
        // Bounds on how many of the twelve seeds choose. From 1 to 11 means some but not all, 0 to
        // 0 that the cool-down holds every one back, and 12 to 12 that every one chooses whatever
        // the cool-down says.
        int Least, Most;
    } cases[] = {{0.9f, 0, 1, 11}, {0.9f, 20, 0, 0}, {0.3f, 20, 12, 12}, {0.3f, 0, 12, 12}};
    for (const auto& c : cases)
    {
        int chosen = 0;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            RoutineWorld world(600 + seed);
            Entity_NPC* face = IdleFace(world);
            ASSERT_NE(face, nullptr);
            world.Player().Position = CellCentre(14, 8);
            face->HitPoints = face->MaxHitPoints * c.Fraction;
            face->State = 3;
            // Choice runs with StateFrame at 0, so its set-up is written out here to let the
            // cool-down vary.
            face->StateFrame = c.CoolDown;
            face->I2 = 0;
            BossHelpers::Restart(face->GetSprite(), "Wiggle");
            AI_Type407(*face);
            chosen += face->State != 3 ? 1 : 0;
        }
        EXPECT_GE(chosen, c.Least) << c.Fraction << " cool-down " << c.CoolDown;
        EXPECT_LE(chosen, c.Most) << c.Fraction << " cool-down " << c.CoolDown;
    }
}

// An impatient face (its player kept beyond 400 for 360 updates) chases in the last two fifths.
TEST(FloorFaceTest, AnImpatientFaceChasesAndItsImpatienceGrowsOnlyWithTheDistance)
{
    RoutineWorld world(430);
    Entity_NPC* face = IdleFace(world, CellCentre(1, 5));
    ASSERT_NE(face, nullptr);
    // V1.X holds the impatience. It starts above zero so that both its growth and its fall can be
    // seen.
    face->V1.X = 1.0f;
    face->State = 3;
    face->StateFrame = 30;
    face->GetSprite().Play("Idle", true);
    world.Player().Position = CellCentre(14, 0);
    ASSERT_GT((world.Player().Position - face->Position).Length(), 400.0f);
    AI_Type407(*face);
    // Beyond 400 one update adds a thirtieth, so 360 such updates add 12.
    EXPECT_NEAR(face->V1.X, 1.0f + 1.0f / 30.0f, 1e-6f);
    world.Player().Position = face->Position + Vector2(390.0f, 0.0f);
    face->V1.X = 1.0f;
    AI_Type407(*face);
    // At 390 the impatience falls by a hundredth per update, far more slowly than it grows.
    EXPECT_NEAR(face->V1.X, 0.99f, 1e-6f);
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        RoutineWorld chase(440 + seed);
        Entity_NPC* impatient = IdleFace(chase);
        ASSERT_NE(impatient, nullptr);
        // 13 is past the 12 that 360 distant updates add up to, and stays past it even if the
        // update inside Choice takes its hundredth off.
        impatient->V1.X = 13.0f;
        // Even seeds test the fourth fifth and odd seeds the last one; in both, the chase must
        // replace the usual choice at every seed.
        EXPECT_EQ(Choice(chase, *impatient, seed % 2 == 0 ? 0.3f : 0.1f, 0), 720) << seed;
        // During the chase I2 is packed: 16 is a flag, and the low four bits count the moves left,
        // at most 2 at the start.
        EXPECT_EQ(impatient->I2 & 16, 16);
        EXPECT_LE(impatient->I2 & 15, 2);
    }
}

// A player's touch ends the concave form and marks it (the laser then weighs more); when the room's
// shots thin out instead, the last attack stays.
TEST(FloorFaceTest, ATouchOrThinShotsEndTheConcaveForm)
{
    for (const bool touch : {true, false})
    {
        RoutineWorld world(450);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        face->State = 16;
        face->I2 = 600;
        face->GetSprite().Play("MovingConcave", true);
        // The touching player stands one unit inside the reach, which is three quarters of the
        // face's size plus the player's own. At 200 there is no touch, and as the room holds no
        // shots, the count less any draw is below 1 and the form ends on this very update.
        world.Player().Position =
            face->Position + Vector2(touch ? 0.75f * face->Size + world.Player().Size - 1.0f : 200.0f, 0.0f);
        AI_Type407(*face);
        EXPECT_EQ(face->State, 3);
        EXPECT_EQ(face->StateFrame, 30);
        // 16 is the mark of a touch, written over the last attack; without a touch the 600 has to
        // survive.
        EXPECT_EQ(face->I2, touch ? 16 : 600);
        EXPECT_TRUE(face->GetSprite().IsPlaying("BecomeConvex"));
    }
}

// Each update the concave form ends when the room's shots less a draw of 0 to 9 fall below 1: with
// nine shots only a draw of 9 ends it, with ten nothing does.
TEST(FloorFaceTest, TenShotsInTheRoomKeepTheFaceConcaveAndNineLetItGoNowAndThen)
{
    // The two counts sit on either side of the limit: 9 - 9 = 0 is below 1, while 10 - 9 = 1 is
    // not.
    for (const int shots : {9, 10})
    {
        RoutineWorld world(455);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        face->State = 16;
        face->I2 = 600;
        face->GetSprite().Play("MovingConcave", true);
        // Out of touching distance, so that only the count of shots can end the form.
        world.Player().Position = face->Position + Vector2(200.0f, 0.0f);
        for (int i = 0; i < shots; ++i)
            world.GetFloor().Spawn(9, 0, CellCentre(1 + i, 7), Vector2(), nullptr, 0, 900u + static_cast<uint32_t>(i));
        ASSERT_EQ(world.Living(9).size(), static_cast<size_t>(shots));
        int updates = 0;
        while (face->State == 16 && updates < 200)
        {
            // Only the face is updated. The shots neither fly nor expire, and the count stays the
            // same for every draw.
            AI_Type407(*face);
            ++updates;
        }
        if (shots == 10)
        {
            EXPECT_EQ(face->State, 16) << "ten shots hold it";
        }
        else
        {
            EXPECT_EQ(face->State, 3) << "nine shots let it go on a draw of 9";
            // More than one update shows that nine shots do hold the form until the right draw
            // comes, and do not end it at once.
            EXPECT_GT(updates, 1);
        }
    }
}

// While it is still turning concave nothing ends it.
TEST(FloorFaceTest, NothingEndsTheConcaveFormWhileItTurns)
{
    RoutineWorld world(451);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 16;
    face->I2 = 600;
    face->GetSprite().Play("TurnConcave", true);
    // The player stands right on the face and the room has no shots. Either would end
    // "MovingConcave", so the animation alone is what holds the form here.
    world.Player().Position = face->Position;
    AI_Type407(*face);
    EXPECT_EQ(face->State, 16);
    EXPECT_TRUE(face->IsInvincible());
}

// Only the anchored blobs inside are taken; the player standing there is pushed away, not taken.
TEST(FloorFaceTest, PoppingOutHealsTwiceTheMaximumOfEveryBlobInsideTheFace)
{
    const struct
    {
        float Fraction;
        bool Inside;
        bool Full;
        // The player stands inside instead of a blob.
        bool PlayerInside;
    } cases[] = {{0.5f, true, false, false}, {0.5f, false, false, false}, {0.99f, true, true, false},
                 {0.5f, true, false, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(460);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        world.Player().Position = CellCentre(1, 1);
        // 30 from the centre is inside the face and 140 is outside.
        const Vector2 spot = face->Position + Vector2(c.Inside ? 30.0f : 140.0f, 0.0f);
        Entity_NPC* blob = c.PlayerInside ? nullptr : world.SpawnAwake(298, 0, spot);
        ASSERT_TRUE(c.PlayerInside || blob != nullptr);
        const float heal = blob != nullptr ? 2.0f * blob->MaxHitPoints : 0.0f;
        face->HitPoints = face->MaxHitPoints * c.Fraction;
        const float before = face->HitPoints;
        face->StateFrame = 30;
        face->GetSprite().Play("BecomeConvex", true);
        // The face's bulk pushes what stands in it out; this one stays inside until the face pops out.
        for (int frame = 0; frame < 30; ++frame)
        {
            // Sound 314 marks the moment the face pops out. Until then the blob is put back every
            // frame; afterwards it is left alone, so its fate is the face's doing.
            if (world.CountSounds(314) == 0 && blob != nullptr && blob->Exists())
            {
                blob->Position = spot;
                blob->TargetPosition = spot;
            }
            if (world.CountSounds(314) == 0 && c.PlayerInside)
                world.Player().Position = spot;
            // Refilled every frame, so that ordinary damage does not add up over the thirty frames
            // and pass for the face having taken the player.
            world.Player().HitPoints = world.Player().MaxHitPoints;
            world.Step();
        }
        // With a maximum of 960, the row at 0.99 lacks only 9.6 hit points, so the heal has to
        // stop at the maximum. A blob outside, or the player inside, leaves the hit points as they
        // were.
        const float expected = c.Full ? face->MaxHitPoints : (c.Inside && blob != nullptr ? before + heal : before);
        EXPECT_EQ(world.CountSounds(314), 1u);
        EXPECT_NEAR(face->HitPoints, expected, 0.01f) << c.Inside << (c.PlayerInside ? " player" : " blob");
        if (blob != nullptr)
        {
            EXPECT_EQ(blob->IsDead() || !blob->Exists(), c.Inside);
        }
        else
        {
            EXPECT_FALSE(world.Player().IsDead());
            // The player stood to the right of the centre, so being pushed out means a positive X.
            EXPECT_GT(world.Player().Velocity.X, 1.0f) << "pushed out of the face";
        }
    }
}

TEST(FloorFaceTest, ItsDeathTakesEveryDoorShuttingEnemyAndEveryShotWithIt)
{
    RoutineWorld world(470);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    Entity_NPC* head = world.SpawnAwake(297, 0, CellCentre(2, 2));
    ASSERT_NE(head, nullptr);
    Entity_NPC::ProjectileParams params;
    face->FireProjectiles(face->Position, Vector2(5.0f, 6.0f), 9, params);
    // Without a living shot here, the empty list checked after the death would prove nothing.
    ASSERT_FALSE(world.Living(9).empty());
    face->Die();
    // The clearing of the room is checked after one update of the routine on the dead face, with
    // no world step in between.
    AI_Type407(*face);
    EXPECT_TRUE(world.Living(9).empty());
    EXPECT_TRUE(head->IsDead());
    for (const int32_t id : {423, 421, 422})
    {
        bool played = false;
        // All three sounds must carry the same delay of 60, and each pitch must lie from 0.8 up to
        // but not including 1.2.
        for (const RoutineWorld::PlayedSound& sound : world.Sounds)
            played = played || (sound.Id == id && sound.Delay == 60 && sound.Pitch >= 0.8f && sound.Pitch < 1.2f);
        EXPECT_TRUE(played) << id;
    }
}

TEST(FloorFaceTest, TheBeatenFaceHandsItsDeathToTheRoom)
{
    RoutineWorld world(471);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->IsBoss());
    // The room is stepped before its count is read, so that the 1 here and the 0 at the end show
    // the death being counted.
    world.Step(2);
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1);
    // With the limit at zero, one blow of all its hit points and one more is to beat the face
    // outright.
    face->DamageLimitSeconds = 0.0f;
    face->TakeDamage(face->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    for (int frame = 0; frame < 120 && face->Exists(); ++frame)
        world.Step();
    world.Step();
    EXPECT_TRUE(face->HasEntityFlags(EntityFlag::BossDeathHandled));
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0);
}

TEST(FloorFaceTest, TheSpitLobsOneBlobFromEachNullOnItsTenthFrame)
{
    RoutineWorld world(480);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 200;
    face->GetSprite().Play("Spit", true);
    // Setting the frame and updating once isolates the tenth frame, so the three blobs counted
    // below all come from that single update.
    face->GetSprite().SetFrame(10.0f);
    AI_Type407(*face);
    EXPECT_EQ(world.Living(9).size(), 3u);
    for (int frame = 0; frame < 40 && face->State == 200; ++frame)
        world.Step();
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->I2, 200);
    EXPECT_GE(face->StateFrame, 58);
}

TEST(FloorFaceTest, TheFliesComeInTheirSwarmUpToTwentyAndTheFaceIdlesAfter)
{
    RoutineWorld world(481);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 100;
    // While the flies are released this slot serves as a seed; when the attack ends it is
    // overwritten with 100, as checked below.
    face->I2 = 12345;
    BossHelpers::Restart(face->GetSprite(), "Tell1");
    for (int frame = 0; frame < 90 && face->State == 100; ++frame)
        world.Step();
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->I2, 100);
    const auto flies = world.Living(296);
    ASSERT_FALSE(flies.empty());
    // A release of up to four starts only while fewer than 20 hold its group.
    std::map<int32_t, int> groups;
    for (Entity* fly : flies)
    {
        EXPECT_EQ(fly->GetParent(), face);
        ++groups[static_cast<Entity_NPC*>(fly)->GroupIdx];
    }
    // A group of 19 still admits a release, and four more make 23. The limit of twenty is tested
    // before a release, not for each fly.
    for (const auto& [group, count] : groups)
        EXPECT_LE(count, 23) << group;
}

// The seed in the face's last-attack slot picks each release's formation: the ring around the
// face (the ring group, 1) or a group of the seed's own that sets off towards the player. The
// attack releases twice, on frames of either parity, which draw apart.
TEST(FloorFaceTest, TheSeedPicksTheFormationOfEachRelease)
{
    const struct
    {
        // The ring rows give two groups because one release forms the ring in group 1 and the
        // other a group of the seed's own. In the other rows both releases share the seed's group,
        // which leaves one.
        int32_t Seed;
        bool Ring;
        size_t Groups;
    } cases[] = {{12345, true, 2}, {777, false, 1}, {4242, true, 2}, {9, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Seed);
        // The world's seed is the same for every row, so a difference between rows can come only
        // from the value put into I2.
        RoutineWorld world(481);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        face->State = 100;
        face->I2 = c.Seed;
        BossHelpers::Restart(face->GetSprite(), "Tell1");
        for (int frame = 0; frame < 90 && face->State == 100; ++frame)
            world.Step();
        std::set<int32_t> groups;
        for (Entity* fly : world.Living(296))
            groups.insert(static_cast<Entity_NPC*>(fly)->GroupIdx);
        EXPECT_EQ(groups.count(1) == 1, c.Ring);
        EXPECT_EQ(groups.size(), c.Groups);
    }
}

// With two reappearances left the face shows itself twice at random and then facing the player.
TEST(FloorFaceTest, TheVanishingFaceEndsFacingThePlayer)
{
    // The count covers only the random reappearances; the final one facing the player comes on
    // top, so 1 gives two attack loops and 2 gives three.
    for (const int32_t left : {1, 2})
    {
        RoutineWorld world(490 + static_cast<uint32_t>(left));
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        world.Player().Position = face->Position + Vector2(-200.0f, 10.0f);
        face->State = 300;
        face->I2 = left;
        BossHelpers::Restart(face->GetSprite(), FloorFace::VanishOf(face->I1));
        int loops = 0;
        int32_t lastSide = -1;
        bool looping = false;
        for (int frame = 0; frame < 1200 && face->State == 300; ++frame)
        {
            // The face moves whenever it reappears, so the player is put back to its left before
            // every step. That keeps side 0 the right answer for the last loop.
            world.Player().Position = face->Position + Vector2(-200.0f, 10.0f);
            world.Player().HitPoints = world.Player().MaxHitPoints;
            world.Step();
            const bool now = face->GetSprite().IsPlaying(FloorFace::AttackLoopOf(face->I1));
            // The loop plays over many steps, so only the step on which it begins counts, and the
            // side is noted at that moment.
            if (now && !looping)
            {
                ++loops;
                lastSide = face->I1;
            }
            looping = now;
        }
        EXPECT_EQ(face->State, 3);
        EXPECT_EQ(face->I2, 300);
        EXPECT_EQ(loops, left + 1);
        EXPECT_EQ(lastSide, 0);
        EXPECT_FALSE(world.Living(9).empty() && world.CountSounds(0) == 0 && loops == 0);
        // Its last vanish run, it comes back up from below at the floor's middle.
        for (int frame = 0; frame < 200 && !face->GetSprite().IsPlaying("FaceAppearDown"); ++frame)
            world.Step();
        EXPECT_TRUE(face->GetSprite().IsPlaying("FaceAppearDown"));
        EXPECT_EQ(face->I1, 3);
    }
}

TEST(FloorFaceTest, TheLaserMarksComeOnlyWhileNoneAreLeftAndTheBeamsDieTenFramesBefore)
{
    RoutineWorld world(500);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 400;
    BossHelpers::Restart(face->GetSprite(), "LaserStart");
    // One counter runs through all the loops below, so their limits are measured from the start of
    // the attack and not from the loop before.
    int frame = 0;
    for (; frame < 60 && !face->GetSprite().IsPlaying("LaserLoop"); ++frame)
        world.Step();
    ASSERT_TRUE(face->GetSprite().IsPlaying("LaserLoop"));
    EXPECT_EQ(world.Living(1000, 101).size(), 2u);
    // StateFrame is negative before the sweep and climbs towards zero; once past it, it holds the
    // length of the sweep and counts down again.
    EXPECT_LE(face->StateFrame, -9);
    EXPECT_GE(face->StateFrame, -20);
    EXPECT_EQ(world.CountSounds(425), 1u);
    for (; frame < 100 && face->StateFrame <= 0; ++frame)
        world.Step();
    EXPECT_EQ(world.Living(1000, 96).size(), 2u);
    EXPECT_GE(face->StateFrame, 59);
    EXPECT_LE(face->StateFrame, 180);
    for (; frame < 400 && face->StateFrame > 10; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    // One more step lets an update act on the value that ended the loop. The pair of 101 must be
    // gone by then, while the pair of 96 lasts until the count has reached zero.
    world.Step();
    EXPECT_TRUE(world.Living(1000, 101).empty());
    EXPECT_EQ(world.Living(1000, 96).size(), 2u);
    for (; frame < 400 && face->StateFrame > 0; ++frame)
        world.Step();
    world.Step();
    EXPECT_TRUE(world.Living(1000, 96).empty());
    for (; frame < 500 && face->State == 400; ++frame)
        world.Step();
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->I2, 400);
}

// While its beams sweep, the face spits a volley every thirty frames, each out of its mouth.
TEST(FloorFaceTest, TheSweepingFaceSpitsFromItsMouthEveryThirtyFrames)
{
    RoutineWorld world(500);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 400;
    BossHelpers::Restart(face->GetSprite(), "LaserStart");
    for (int frame = 0; frame < 100 && face->StateFrame <= 0; ++frame)
        world.Step();
    ASSERT_GT(face->StateFrame, 0) << "the sweep is timed";
    // Long enough a sweep for sixty frames of it.
    face->StateFrame = 150;
    // The shots already in the air are noted first, so that they are not taken for a volley of the
    // sweep.
    std::set<Entity*> before;
    for (Entity* shot : world.Living(9))
        before.insert(shot);
    int volleys = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        Vector2 mouth;
        // The mouth is an offset from the face's position and is read again after every step,
        // because it moves with the animation.
        ASSERT_TRUE(FloorFace::NullAt(*face, 2, mouth));
        std::set<Entity*> now;
        bool fresh = false;
        for (Entity* shot : world.Living(9))
        {
            now.insert(shot);
            if (before.count(shot) != 0)
                continue;
            fresh = true;
            EXPECT_LT((shot->Position - (face->Position + mouth)).Length(), 20.0f) << "frame " << frame;
        }
        // A frame with new shots counts as one volley however many shots it brings, so sixty
        // frames at one volley in thirty give 2.
        volleys += fresh ? 1 : 0;
        // The set is replaced, not added to. Shots that have ended drop out of it, and a later
        // shot at the same address still counts as new.
        before = now;
    }
    EXPECT_EQ(volleys, 2);
}

TEST(FloorFaceTest, TheOpenMouthThrowsTwelveToTwentySevenHeadsAndTheFaceCreepsConcave)
{
    RoutineWorld world(510);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 13;
    BossHelpers::Restart(face->GetSprite(), "OpenMouth");
    int32_t thrown = 0;
    for (int frame = 0; frame < 600 && face->State == 13; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Player().Position = CellCentre(14, 8);
        world.Step();
        // This counts living heads and is overwritten each frame, so the value checked is that of
        // the step on which the face left state 13. Heads that die before then are not in it.
        thrown = static_cast<int32_t>(world.Living(297, 3).size());
    }
    EXPECT_EQ(face->State, 700);
    EXPECT_GE(thrown, 12);
    EXPECT_LE(thrown, 27);
    EXPECT_EQ(face->I2 & 1, 1);
}

TEST(FloorFaceTest, ThePuffsRiseAlongTheWallsOnFramesFourToTwenty)
{
    RoutineWorld world(520);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    face->State = 500;
    BossHelpers::Restart(face->GetSprite(), "Puffed");
    for (int frame = 0; frame < 60 && face->State == 500; ++frame)
        world.Step();
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->I2, 500);
    // One sound for each frame from 4 to 20, both included: 20 - 4 + 1 = 17.
    EXPECT_EQ(world.CountSounds(310), 17u);
}

// The wall attack shows itself at the side facing the player and volleys for 151 updates.
TEST(FloorFaceTest, TheWallVolleysFaceThePlayerAndLast151Updates)
{
    RoutineWorld world(530);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    // Below the face, which is side 3; the loop below puts the player back there before every step
    // so that the side does not change.
    world.Player().Position = face->Position + Vector2(0.0f, 100.0f);
    face->State = 600;
    face->I2 = 7;
    BossHelpers::Restart(face->GetSprite(), FloorFace::VanishOf(face->I1));
    int firing = 0;
    for (int frame = 0; frame < 400 && face->State == 600; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Player().Position = face->Position + Vector2(0.0f, 100.0f);
        world.Step();
        firing += face->GetSprite().IsPlaying(FloorFace::AttackLoopOf(3)) ? 1 : 0;
    }
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->I2, 600);
    EXPECT_EQ(face->StateFrame, 30);
    EXPECT_EQ(face->I1, 3);
    // The animation is sampled after each step, so one update either way is allowed around the
    // 151.
    EXPECT_GE(firing, 150);
    EXPECT_LE(firing, 152);
}

// The chase is not re-timed per move: past 241 volley frames every update uses a move up.
TEST(FloorFaceTest, ALongChaseUsesUpItsMovesOnePerUpdate)
{
    RoutineWorld world(540);
    Entity_NPC* face = IdleFace(world);
    ASSERT_NE(face, nullptr);
    world.Player().Position = CellCentre(14, 8);
    face->State = 720;
    // The flag 16 with two moves left. The first two updates bring the count from 2 to 1 to 0, and
    // the third finds none left and returns the face to idle with its cool-down of 30.
    face->I2 = 16 | 2;
    face->StateFrame = 241;
    face->GetSprite().Play("MovingConcaveEyesOpen", true);
    AI_Type407(*face);
    EXPECT_EQ(face->I2 & 15, 1);
    EXPECT_EQ(face->I2 & 16, 16);
    AI_Type407(*face);
    EXPECT_EQ(face->I2 & 15, 0);
    AI_Type407(*face);
    EXPECT_EQ(face->State, 3);
    EXPECT_EQ(face->StateFrame, 30);
}

TEST(FloorFaceTest, TheFaceAndItsBroodStepTheSameFromOneSeed)
{
    const auto digest = [] {
        return RoomDigest({{407, 0, 0, CellCentre(7, 5)},
                           {296, 0, 0, CellCentre(2, 2)},
                           {297, 0, 0, CellCentre(12, 2)},
                           {298, 0, 0, CellCentre(2, 7)},
                           {298, 2, 0, CellCentre(12, 7)}},
                          77, 600);
    };
    // Both digests are built from the same list and numbers, so a difference points to randomness
    // outside the seed or to state carried over from the first run.
    EXPECT_EQ(digest(), digest());
}

// Children removed mid-attack leave the face standing.
TEST(FloorFaceTest, TheFaceStandsItsBroodAndBeamsRemovedMidAttack)
{
    for (const int32_t state : {100, 13, 400, 700})
    {
        RoutineWorld world(550);
        Entity_NPC* face = IdleFace(world);
        ASSERT_NE(face, nullptr);
        face->State = state;
        // All four states start with the same 17 in I2, though they read it differently; the
        // flies, for one, take it as their seed.
        face->I2 = 16 | 1;
        const char* start = state == 100 ? "Tell1" : (state == 13 ? "OpenMouth" : (state == 400 ? "LaserStart" : "TurnConcave"));
        BossHelpers::Restart(face->GetSprite(), start);
        // The run does not stop when the attack ends, so the removals also fall into whatever the
        // face does next.
        for (int frame = 0; frame < 300; ++frame)
        {
            world.Player().HitPoints = world.Player().MaxHitPoints;
            world.Step();
            // Removes on frames 10, 30, 50 and so on up to 290, so children go at different points
            // of an attack and new ones have time to appear in between.
            if (frame % 20 == 10)
                for (Entity* entity : world.List().GetRoomList())
                    if (entity != face && entity->Type != 1 && (entity->Type == 296 || entity->Type == 297 ||
                                                               entity->Type == 298 || entity->Type == 1000))
                        entity->Remove();
        }
        EXPECT_TRUE(face->Exists()) << state;
        // A face whose position has become NaN or infinite would still exist, so the coordinates
        // are checked as well.
        EXPECT_TRUE(std::isfinite(face->Position.X) && std::isfinite(face->Position.Y)) << state;
    }
}

} // namespace floor_face_test
