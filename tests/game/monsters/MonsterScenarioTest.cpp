/*
 * Plays out whole attacks and movements of single monsters and checks their timing and geometry:
 * where flames land, how volleys alternate, when a charge ends. Tests that follow shots or flames
 * call RecordNew after each frame; it turns entities not met before into Sightings, whose order
 * and frame numbers are then compared with the expected pattern. Fields such as State, HitPoints
 * and Position are set by hand to start a scene at the wanted moment. Distances come from cells 40
 * apart, so the choice of CellCentre arguments decides who is in line, in reach or behind cover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// What a newly seen entity looked like on the step it first showed up.
struct Sighting
{
    // Frame is the caller's own loop counter, not the world's frame count, so differences between
    // sightings are what carry meaning.
    int Frame = 0;
    Vector2 Position;
    Vector2 Velocity;
    float Size = 0.0f;
};

// Writes down every entity of the type and variant that was not there before.
void RecordNew(RoutineWorld& world, int32_t type, int32_t variant, int frame, std::set<Entity*>& seen,
               std::vector<Sighting>& sightings)
{
    for (Entity* entity : world.Living(type, variant))
    {
        // Entities are told apart by address, and insert reports true only for one not yet in the
        // set. Sightings are appended as they are found, so later frames always come later in the
        // list.
        if (seen.insert(entity).second)
            sightings.push_back({frame, entity->Position, entity->Velocity, entity->Size});
    }
}

TEST(MonsterScenarioTest, TheFireBreathLaysGrowingFlamesTwentyFiveApartAlongTheLineItAimedFirst)
{
    RoutineWorld world(21);
    world.Player().Position = CellCentre(10, 4);
    Entity_NPC* breather = world.SpawnAwake(257, 0, CellCentre(1, 4));
    ASSERT_NE(breather, nullptr);
    const Vector2 origin = breather->Position;
    // State, frame counter and animation are set together to drop the breather straight into its
    // attack, without waiting for it to choose one.
    breather->State = 8;
    breather->StateFrame = 0;
    breather->GetSprite().Play("AttackHori", true);
    std::set<Entity*> seen;
    std::vector<Sighting> flames;
    for (int frame = 1; frame <= 80 && breather->State == 8; ++frame)
    {
        // Held at its origin, since the expected flame places are all counted from there.
        breather->Position = origin;
        // Only the breather is updated, not the world, so each flame is recorded just as it was
        // laid, before an update of its own could change its place or size.
        breather->Update();
        RecordNew(world, 1000, 23, frame, seen, flames);
        // The line was aimed on the sprite's cue; a player walking away later does not bend it.
        if (frame == 8)
            world.Player().Position = CellCentre(1, 8);
    }
    EXPECT_EQ(breather->State, 4) << "it walks again once the attack has played";
    EXPECT_EQ(world.CountSounds(212), 1u) << "the roar starts with the first flame only";
    // The sprite made here breathes from its "Shoot" cue on frame 8 to its "Stop" on frame 26.
    ASSERT_EQ(flames.size(), 18u);
    // Frames 8 to 26 with one end left out make 26 - 8 = 18 flames. The last, k = 17, lies 25 * 17
    // = 425 from the origin with a size of 20 * (0.9 + 1.19) = 41.8.
    for (size_t k = 0; k < flames.size(); ++k)
    {
        const float step = static_cast<float>(k);
        EXPECT_NEAR(flames[k].Position.X, origin.X + 25.0f * step, 1e-3f) << "flame " << k;
        EXPECT_NEAR(flames[k].Position.Y, origin.Y, 1e-3f) << "flame " << k;
        // The pool takes the scale it was given into its size, 20 a unit.
        EXPECT_NEAR(flames[k].Size, 20.0f * (0.9f + 0.07f * step), 1e-3f) << "flame " << k;
        if (k > 0)
        {
            EXPECT_EQ(flames[k].Frame, flames[k - 1].Frame + 1) << "one flame a frame";
        }
    }
}

TEST(MonsterScenarioTest, TheRotatingEyedBlockWaitsThenAlternatesCrossAndDiagonalVolleys)
{
    RoutineWorld world(22);
    // The steady kind, whose eyes stay open in a room without other enemies.
    Entity_NPC* block = world.SpawnAwake(202, 11, CellCentre(7, 4));
    ASSERT_NE(block, nullptr);
    std::set<Entity*> seen;
    std::vector<Sighting> shots;
    for (int frame = 1; frame <= 200; ++frame)
    {
        world.Step();
        RecordNew(world, 9, -1, frame, seen, shots);
    }
    ASSERT_GE(shots.size(), 8u) << "at least two volleys";
    EXPECT_GT(shots[0].Frame, 22) << "the first volley waits out the 22 frames";
    // Volleys of four, one volley per frame: the cross of mode 6, then the diagonals of mode 7.
    std::vector<std::vector<Vector2>> volleys;
    for (const Sighting& shot : shots)
    {
        // The address difference gives the shot's index, and one less is the shot before it. The
        // empty test comes first, so that the first shot opens a volley without reading index -1.
        if (volleys.empty() || shot.Frame != shots[&shot - shots.data() - 1].Frame)
            volleys.emplace_back();
        volleys.back().push_back(shot.Velocity);
    }
    for (size_t v = 0; v < volleys.size(); ++v)
    {
        ASSERT_EQ(volleys[v].size(), 4u) << "volley " << v;
        const bool cross = v % 2 == 0;
        for (const Vector2& velocity : volleys[v])
        {
            // The length is checked first and completes both cases. A product of zero then means
            // one axis carries the full 10, and 10 / sqrt(2) = 7.0710678 on X leaves the same
            // amount for Y.
            EXPECT_NEAR(velocity.Length(), 10.0f, 1e-3f) << "volley " << v;
            if (cross)
                EXPECT_NEAR(std::fabs(velocity.X) * std::fabs(velocity.Y), 0.0f, 1e-3f) << "volley " << v;
            else
                EXPECT_NEAR(std::fabs(velocity.X), 7.0710678f, 1e-3f) << "volley " << v;
        }
    }
}

TEST(MonsterScenarioTest, TheSpiderThrowerThrowsOnceForEachLossAboveFiveSinceItsLastThrow)
{
    const struct
    {
        std::vector<float> Losses;
        // The limit is strict and the loss adds up between throws: 3 then 3 makes 6 and throws
        // once, while exactly 5 throws nothing. A single loss of 12 still gives one spider, not
        // two.
        size_t Spiders;
    } cases[] = {{{3.0f}, 0}, {{5.0f}, 0}, {{5.5f}, 1}, {{12.0f}, 1}, {{6.0f, 6.0f}, 2}, {{3.0f, 3.0f}, 1},
                 {{3.0f, 2.0f, 1.0f}, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(23);
        world.Player().Position = CellCentre(12, 4);
        Entity_NPC* thrower = world.SpawnAwake(278, 0, CellCentre(3, 4));
        ASSERT_NE(thrower, nullptr);
        thrower->HitPoints = 40.0f;
        thrower->V1.X = 40.0f;
        for (float loss : c.Losses)
        {
            thrower->HitPoints -= loss;
            // Run once after each loss, so two losses are judged one after the other and not as a
            // sum. A type 278 entity goes through the routine of type 24 here.
            AI_Type24(*thrower);
        }
        EXPECT_EQ(world.Living(85).size(), c.Spiders) << "after " << c.Losses.size() << " hits";
        EXPECT_EQ(world.CountSounds(181), c.Spiders);
        for (Entity* spider : world.Living(85))
        {
            const auto* thrown = dynamic_cast<const Entity_NPC*>(spider);
            ASSERT_NE(thrown, nullptr);
            EXPECT_EQ(thrown->State, 6) << "thrown, in the air";
            // No world step has run since the throw, so the spider still has the height and state
            // it was made with.
            EXPECT_EQ(thrown->PositionOffset.Y, -30.0f);
            EXPECT_GT(thrown->TargetPosition.X, thrower->Position.X) << "toward the player";
        }
    }
}

TEST(MonsterScenarioTest, TheFleeingSpawnerHoldsItsReleaseBackFarAwayBehindCoverOrInACrowd)
{
    enum class Setting
    {
        Near,
        Far,
        BehindRocks,
        Crowded,
    };
    const struct
    {
        Setting Where;
        bool Releases;
    } cases[] = {
        {Setting::Near, true}, {Setting::Far, false}, {Setting::BehindRocks, false}, {Setting::Crowded, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(24);
        Entity_NPC* spawner = world.SpawnAwake(22, 0, CellCentre(5, 4));
        ASSERT_NE(spawner, nullptr);
        // Near means 3 columns apart, 3 * 40 = 120. In the far setting both are moved to opposite
        // corners, 480 across and 240 down, about 537 apart.
        world.Player().Position = c.Where == Setting::Far ? CellCentre(13, 7) : CellCentre(8, 4);
        if (c.Where == Setting::Far)
            spawner->Position = CellCentre(1, 1);
        if (c.Where == Setting::BehindRocks)
        {
            // Rocks fill column 7 in all nine rows, so the barrier between columns 5 and 8 has no
            // gap.
            for (int row = 0; row < 9; ++row)
                world.GetRoom().SpawnGridEntity(7 + row * 15, GridEntityType::RockBlock, 0, 1, 0);
            // Makes sure the rocks really block the line; without that the case would say nothing
            // about cover.
            ASSERT_FALSE(world.Grid().CheckLine(CellCentre(8, 4), CellCentre(5, 4), 2, 0));
        }
        if (c.Where == Setting::Crowded)
        {
            // Eight monsters in two rows of four, columns 10 to 13 in rows 1 and 7.
            for (int i = 0; i < 8; ++i)
                world.SpawnAwake(30, 0, CellCentre(10 + i % 4, 1 + 6 * (i / 4)));
        }
        world.Step(60);
        EXPECT_EQ(world.CountSounds(158) > 0, c.Releases) << "setting " << static_cast<int>(c.Where);
        if (c.Where == Setting::BehindRocks)
        {
            EXPECT_LE(spawner->ProjectileCooldown, 7) << "behind cover it keeps trying";
        }
    }
}

TEST(MonsterScenarioTest, TheRoamingChargerBouncesStraightBackFromAWall)
{
    const struct
    {
        // 0 is left, 1 up, 2 right and 3 down, as the starting cells beside each wall show. Adding
        // 2 modulo 4 gives the opposite: 3 becomes 1.
        int32_t Direction;
        Vector2 Start;
        // The sign of the speed toward the wall. A charger running left has -1, so once its X
        // speed turns positive the product falls below zero and counts as a bounce; a speed of
        // zero does not.
        float Axis;
        // Out of line and out of reach, so that it only roams.
        Vector2 Player;
    } cases[] = {{0, CellCentre(1, 4), -1.0f, CellCentre(10, 7)}, {2, CellCentre(13, 4), 1.0f, CellCentre(4, 7)},
                 {1, CellCentre(7, 1), -1.0f, CellCentre(1, 7)}, {3, CellCentre(7, 7), 1.0f, CellCentre(13, 1)}};
    for (const auto& c : cases)
    {
        RoutineWorld world(25);
        world.Player().Position = c.Player;
        Entity_NPC* charger = world.SpawnAwake(254, 0, c.Start);
        ASSERT_NE(charger, nullptr);
        charger->Position = c.Start;
        charger->Velocity = Vector2();
        charger->I1 = c.Direction;
        charger->StateFrame = 1000;
        const bool horizontal = c.Direction % 2 == 0;
        bool bounced = false;
        for (int frame = 0; frame < 40 && !bounced; ++frame)
        {
            const Vector2 before = charger->Position;
            world.Step();
            // Movement off the running line is checked in every frame, so a turn aside is caught
            // even if the charger later comes back.
            const float across = horizontal ? charger->Position.Y - before.Y : charger->Position.X - before.X;
            EXPECT_NEAR(across, 0.0f, 1e-3f) << "direction " << c.Direction << " frame " << frame;
            const float along = horizontal ? charger->Velocity.X : charger->Velocity.Y;
            bounced = along * c.Axis < 0.0f;
        }
        EXPECT_TRUE(bounced) << "direction " << c.Direction;
        EXPECT_EQ(charger->I1, (c.Direction + 2) % 4) << "it turns round, never aside";
        EXPECT_EQ(charger->State, 4);
    }
}

TEST(MonsterScenarioTest, ThePassingChargerStopsFortyPastThePlayer)
{
    RoutineWorld world(26);
    world.Player().Position = CellCentre(6, 4);
    // The charger runs through the player's spot without a bump.
    world.Player().SetEntityCollisionClass(EntityCollisionClass::None);
    Entity_NPC* charger = world.SpawnAwake(283, 0, CellCentre(2, 4));
    ASSERT_NE(charger, nullptr);
    bool charged = false;
    for (int frame = 0; frame < 120; ++frame)
    {
        // The player is put back each frame, so the point the charger has to pass stays fixed.
        world.Player().Position = CellCentre(6, 4);
        world.Player().Velocity = Vector2();
        world.Step();
        // Leaving state 8 counts only after a charge was seen, so the frames before it starts do
        // not end the loop.
        if (charger->State == 8)
            charged = true;
        else if (charged)
            break;
    }
    ASSERT_TRUE(charged) << "a player in line 160 away draws a charge";
    EXPECT_EQ(charger->State, 4);
    // The player's column is 6, so the charger must end between column 7 and column 12.
    EXPECT_GT(charger->Position.X, CellCentre(6, 4).X + 40.0f) << "it runs past";
    EXPECT_LT(charger->Position.X, CellCentre(12, 4).X) << "and stops well before the wall";
}

} // namespace
