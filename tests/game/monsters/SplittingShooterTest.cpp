/*
 * Checks the routines of monster types 57, 90, 99 and 223 in small seeded worlds. A test spawns a
 * monster, then either forces State, StateFrame and the sprite to the moment of interest and calls
 * the routine directly, or lets world.Step run everything. The outcome is read from the monster's
 * fields, the living entities of a type and the sounds the world recorded. A direct call does not
 * advance the sprite, so tests that need an animation to move on update it themselves. Types 57
 * and 223 share AI_Type57, which picks offspring and shots by type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// The dark wanderer's helpers and offspring belong to other families; where the bundled records
// lack them, plain records stand in so that the room accepts the spawns.
void EnsureRecords()
{
    // A record that is already present is left alone, so repeated calls add nothing twice. A
    // failed ASSERT leaves just this function, not the calling test. The tests call it after
    // building their world and before type 217 or 220 can spawn.
    EntityConfig* config = GetEntityConfig();
    ASSERT_NE(config, nullptr);
    for (int type : {217, 220})
    {
        if (config->GetEntity(type, 0, 0) != nullptr)
            continue;
        const std::string xml = "<entities version=\"5\"><entity id=\"" + std::to_string(type) +
                                "\" variant=\"0\" name=\"Stand-in\" baseHP=\"5\" collisionRadius=\"8\" "
                                "friction=\"0.9\" gridCollision=\"ground\" /></entities>";
        ContentXmlDocument document;
        document.Parse("stand-in", xml.c_str(), xml.size());
        config->Read(document, "stand-in", true);
    }
}

TEST(SplittingShooterTest, TheWandererBurstsIntoTwoOffspringByItsVariant)
{
    const struct
    {
        int32_t Variant;
        int32_t Offspring;
    } cases[] = {{0, 32}, {1, 40}};
    for (const auto& c : cases)
    {
        RoutineWorld world(41);
        Entity_NPC* npc = world.SpawnAwake(57, c.Variant, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        // Taken before the death, since the burst is measured from where the wanderer stood.
        const Vector2 at = npc->Position;
        npc->Die();
        npc->Update();
        const std::vector<Entity*> young = world.Living(c.Offspring, 0);
        ASSERT_EQ(young.size(), 2u) << "variant " << c.Variant;
        // The direction of the burst is left open: a midpoint on the old position and a gap of 20
        // together mean two opposite offsets of 10, whatever the angle.
        const Vector2 middle = (young[0]->Position + young[1]->Position) * 0.5f;
        EXPECT_NEAR(middle.X, at.X, 1e-3f);
        EXPECT_NEAR(middle.Y, at.Y, 1e-3f);
        EXPECT_NEAR((young[0]->Position - young[1]->Position).Length(), 20.0f, 1e-3f) << "ten each way";
    }
}

TEST(SplittingShooterTest, TheWandererSpitsAnEightWayVolleyOnItsTwentySixthAttackFrame)
{
    RoutineWorld world(42);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(57, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Puts the wanderer straight into its attack, which it might otherwise take many frames to
    // choose.
    npc->State = 8;
    npc->StateFrame = 0;
    npc->GetSprite().Play("Attack", true);
    // These 26 calls see StateFrame 0 to 25 and must stay silent; the call after the loop sees 26
    // and fires. The sprite is updated by hand because the routine does not advance it.
    for (int frame = 0; frame < 26; ++frame)
    {
        AI_Type57(*npc);
        npc->GetSprite().Update();
        ASSERT_TRUE(world.Living(9).empty()) << "nothing before frame 26, at " << frame;
    }
    AI_Type57(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 8u);
    for (Entity* shot : shots)
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.5f);
    ASSERT_EQ(world.CountSounds(48), 1u);
    EXPECT_NEAR(world.Sounds.back().Volume, 0.8f, 1e-6f);
    // The bound of 40 keeps a wanderer that stays in State 8 from hanging the test; the check
    // after the loop then fails instead.
    for (int frame = 0; frame < 40 && npc->State == 8; ++frame)
    {
        AI_Type57(*npc);
        npc->GetSprite().Update();
    }
    EXPECT_EQ(npc->State, 4) << "it wanders again once the attack has played";
}

TEST(SplittingShooterTest, TheWandererAttacksOnlyWhileFewerThanEightEnemiesLive)
{
    // The wanderer counts itself: with 6 others there are 7 enemies and it may attack, with 7
    // others there are 8 and it may not.
    const struct
    {
        int Others;
        bool Attacks;
    } cases[] = {{0, true}, {6, true}, {7, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(43);
        for (int k = 0; k < c.Others; ++k)
            ASSERT_NE(world.SpawnAwake(30, 0, CellCentre(1 + k, 8)), nullptr);
        Entity_NPC* npc = world.SpawnAwake(57, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        bool attacked = false;
        // The attack need not come at once, so the wanderer gets up to 400 calls. In the case that
        // must not attack, all 400 have to pass without State 8.
        for (int frame = 0; frame < 400 && !attacked; ++frame)
        {
            AI_Type57(*npc);
            attacked = npc->State == 8;
        }
        EXPECT_EQ(attacked, c.Attacks) << c.Others + 1 << " enemies alive";
    }
}

TEST(SplittingShooterTest, TheCrawlingHeadGrowsItsTailAndTakesItsLookFromItsSeed)
{
    RoutineWorld world(44);
    world.Player().Position = CellCentre(14, 8);
    Entity_NPC* npc = world.SpawnAwake(90, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 4);
    const std::vector<Entity*> tails = world.Living(96, 0);
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0]->GetParent(), npc);
    // Repeats the draw that the head makes from its own InitSeed, reduced modulo 4. A remainder of
    // 2 gives I1 = 2 and the animation "Head03", because the names count from 1.
    RNG rng;
    rng.SetSeed(npc->InitSeed, 35);
    const int32_t look = static_cast<int32_t>(rng.Next() % 4);
    EXPECT_EQ(npc->I1, look);
    const std::string name = "Head0" + std::to_string(look + 1);
    EXPECT_TRUE(npc->GetSprite().IsPlaying(name)) << name;
}

TEST(SplittingShooterTest, TheCrawlingHeadSpitsOnlyWithinTwoHundredSixty)
{
    const struct
    {
        float Distance;
        bool Spits;
    } cases[] = {{120.0f, true}, {250.0f, true}, {270.0f, false}, {400.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(45);
        world.Player().Position = CellCentre(1, 4) + Vector2(c.Distance, 0.0f);
        Entity_NPC* npc = world.SpawnAwake(90, 0, CellCentre(1, 4));
        ASSERT_NE(npc, nullptr);
        bool spat = false;
        for (int frame = 0; frame < 60 && !spat; ++frame)
        {
            // Both are put back before each step, since moving would change the distance under
            // test; at 250 a short crawl could cross the limit.
            npc->Position = CellCentre(1, 4);
            world.Player().Position = CellCentre(1, 4) + Vector2(c.Distance, 0.0f);
            world.Step();
            spat = !world.Living(9).empty();
        }
        EXPECT_EQ(spat, c.Spits) << c.Distance;
    }
}

TEST(SplittingShooterTest, TheCrawlingHeadSpitsWithItsOwnLookOrTheFirstWhenItsLookIsOutOfRange)
{
    // A script may leave any number in the look once the head is set up.
    const struct
    {
        // Looks 0 to 3 map to "AttackHead01" to "AttackHead04"; 4 and -1 lie just past either end
        // and fall back to the first.
        int32_t Look;
        const char* Attack;
    } cases[] = {{0, "AttackHead01"}, {3, "AttackHead04"}, {4, "AttackHead01"}, {-1, "AttackHead01"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(45);
        const Vector2 home = CellCentre(1, 4);
        // At 400 the player is out of range, so the set-up step cannot start an attack with the
        // look drawn from the seed before the loop puts in its own.
        world.Player().Position = home + Vector2(400.0f, 0.0f);
        Entity_NPC* npc = world.SpawnAwake(90, 0, home);
        ASSERT_NE(npc, nullptr);
        world.Step();
        ASSERT_TRUE(world.Living(9).empty()) << "too far to spit while it sets up";
        world.Player().Position = home + Vector2(120.0f, 0.0f);
        bool spat = false;
        for (int frame = 0; frame < 60 && !spat; ++frame)
        {
            // Written before each step, so that the look is in place on whichever frame the attack
            // starts.
            npc->I1 = c.Look;
            npc->Position = home;
            world.Step();
            spat = !world.Living(9).empty();
        }
        ASSERT_TRUE(spat) << c.Look;
        EXPECT_TRUE(npc->GetSprite().IsPlaying(c.Attack)) << c.Look;
    }
}

TEST(SplittingShooterTest, AHurtSpitterSlidesAfterEveryAction)
{
    // An After of 8 demands the slide, while -1 stands for any state but 8. A spitter with 99
    // HitPoints counts as hurt, one with 100 does not.
    const struct
    {
        float HitPoints;
        int32_t After;
    } cases[] = {{99.0f, 8}, {100.0f, -1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(46);
        Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->HitPoints = c.HitPoints;
        npc->State = 3;
        // With the count at 0 the rule of the third return stays out of play, so a slide can come
        // from the low HitPoints alone.
        npc->ProjectileCooldown = 0;
        AI_Type99(*npc);
        if (c.After == 8)
            EXPECT_EQ(npc->State, 8) << c.HitPoints;
        else
            EXPECT_NE(npc->State, 8) << c.HitPoints << " state " << npc->State;
    }
}

TEST(SplittingShooterTest, TheSpitterSlidesOnItsThirdReturnToIdle)
{
    RoutineWorld world(47);
    world.Player().Position = CellCentre(12, 4);
    Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Well above the hurt limit, so that the slide has to come from the count.
    npc->HitPoints = 200.0f;
    npc->State = 3;
    // ProjectileCooldown holds the number of earlier returns to idle here, not a time. Starting at
    // 1, the first call is the second return and picks something else; the next call is the third,
    // slides and sets the count back to 0.
    npc->ProjectileCooldown = 1;
    AI_Type99(*npc);
    EXPECT_NE(npc->State, 8);
    npc->State = 3;
    AI_Type99(*npc);
    EXPECT_EQ(npc->State, 8);
    EXPECT_EQ(npc->ProjectileCooldown, 0);
    EXPECT_NEAR(npc->TargetPosition.Length(), 4.0f, 1e-4f);
}

TEST(SplittingShooterTest, ASplittingSpitterMakesOneCopyThatDoesNotSplitAgain)
{
    RoutineWorld world(48);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4), 1);
    ASSERT_NE(npc, nullptr);
    // The copy carries SubType 1 as well, so the subtype alone does not stop it. Five steps give
    // it time to split, and a second split would make more than two.
    world.Step(5);
    const std::vector<Entity*> spitters = world.Living(99);
    ASSERT_EQ(spitters.size(), 2u);
    const Entity* copy = spitters[0] == npc ? spitters[1] : spitters[0];
    EXPECT_EQ(copy->SubType, 1);
    EXPECT_GT((copy->Position - world.Player().Position).Length(), 80.0f);
}

TEST(SplittingShooterTest, TheSpitterLetsAGnatOutAndSpitsOnItsCues)
{
    const struct
    {
        int32_t SubType;
        int32_t GnatVariant;
    } cases[] = {{0, 0}, {2, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(49);
        Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4), c.SubType);
        ASSERT_NE(npc, nullptr);
        npc->State = 10;
        // StateFrame 12 of State 10 is the gnat's cue, so a single call is enough to reach it.
        npc->StateFrame = 12;
        npc->GetSprite().Play("Attack01", true);
        AI_Type99(*npc);
        const std::vector<Entity*> gnats = world.Living(14, c.GnatVariant);
        ASSERT_EQ(gnats.size(), 1u) << c.SubType;
        EXPECT_NEAR(gnats[0]->Position.X, npc->Position.X - 30.0f, 1e-3f);
        EXPECT_NEAR(gnats[0]->Position.Y, npc->Position.Y - 30.0f, 1e-3f);
        EXPECT_NEAR(gnats[0]->Velocity.Y, -10.0f, 1e-3f);
        EXPECT_EQ(world.CountSounds(265), 1u);
    }
    // A fresh world keeps the sounds and entities of the gnat cases out of these counts.
    // StateFrame 17 of State 9 is the cue for the eight shots.
    RoutineWorld world(50);
    Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    npc->State = 9;
    npc->StateFrame = 17;
    npc->GetSprite().Play("Attack02", true);
    AI_Type99(*npc);
    EXPECT_EQ(world.Living(9).size(), 8u);
    EXPECT_EQ(world.CountSounds(48), 1u);
    EXPECT_EQ(world.CountSounds(178), 1u);
}

TEST(SplittingShooterTest, TheDarkWandererBurstsIntoTwoOfItsOwnOffspringAndTintsItsSplats)
{
    RoutineWorld world(51);
    // Needed before the death, because the burst spawns type 220.
    EnsureRecords();
    Entity_NPC* npc = world.SpawnAwake(223, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->State, 4);
    EXPECT_NEAR(npc->SplatColor.Offset[0], 0.25490198f, 1e-6f);
    EXPECT_NEAR(npc->SplatColor.Tint[0], 0.0f, 1e-6f);
    npc->Die();
    npc->Update();
    EXPECT_EQ(world.Living(220, 0).size(), 2u);
    // Type 32 is what type 57 leaves; through the shared routine type 223 must not leave it too.
    EXPECT_TRUE(world.Living(32).empty());
}

TEST(SplittingShooterTest, TheDarkWandererThrowsHelpersWhileTheRoomIsQuietElseSpitsBones)
{
    // With no others the room holds one enemy and two helpers are thrown; with five others it
    // holds six and eight shots come instead. The outcomes exclude each other, hence the zeros.
    const struct
    {
        int Others;
        size_t Helpers;
        size_t Shots;
    } cases[] = {{0, 2, 0}, {5, 0, 8}};
    for (const auto& c : cases)
    {
        RoutineWorld world(52);
        EnsureRecords();
        for (int k = 0; k < c.Others; ++k)
            ASSERT_NE(world.SpawnAwake(30, 0, CellCentre(1 + k, 8)), nullptr);
        Entity_NPC* npc = world.SpawnAwake(223, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = 8;
        // The same cue on which type 57 fires its volley, so one call decides between helpers and
        // shots.
        npc->StateFrame = 26;
        npc->GetSprite().Play("Attack", true);
        AI_Type57(*npc);
        const std::vector<Entity*> helpers = world.Living(217, 0);
        ASSERT_EQ(helpers.size(), c.Helpers) << c.Others;
        const std::vector<Entity*> shots = world.Living(9);
        ASSERT_EQ(shots.size(), c.Shots) << c.Others;
        for (Entity* shot : shots)
            EXPECT_EQ(shot->Variant, 3);
        if (c.Helpers == 2)
        {
            EXPECT_FALSE(helpers[0]->HasEntityFlags(EntityFlag::Appearing));
            // A midpoint on the wanderer and a gap of 60 put the helpers 30 away on opposite
            // sides.
            const Vector2 middle = (helpers[0]->Position + helpers[1]->Position) * 0.5f;
            EXPECT_NEAR(middle.X, npc->Position.X, 1e-3f);
            EXPECT_NEAR((helpers[0]->Position - helpers[1]->Position).Length(), 60.0f, 1e-3f);
        }
    }
}

TEST(SplittingShooterTest, TheDarkWandererPushesItsHelpersOffUpToOneHundredFifty)
{
    // The push falls off evenly as (150 - distance) / 10: at 50 it is 10, at 149 it is 0.1, and
    // past 150 there is none.
    const struct
    {
        float Distance;
        float Push;
    } cases[] = {{50.0f, 10.0f}, {149.0f, 0.1f}, {151.0f, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(53);
        EnsureRecords();
        // Five others make the wanderer spit instead of throwing helpers, so the helper placed
        // below is not joined by new ones.
        for (int k = 0; k < 5; ++k)
            ASSERT_NE(world.SpawnAwake(30, 0, CellCentre(1 + k, 8)), nullptr);
        Entity_NPC* npc = world.SpawnAwake(223, 0, CellCentre(4, 4));
        Entity_NPC* helper = world.SpawnNpc(217, 0, CellCentre(4, 4) + Vector2(c.Distance, 0.0f));
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(helper, nullptr);
        // The push reaches Velocity divided by Friction, so at 0.5 a push of 10 shows as 20.
        // Setting it here frees the result from the value in the record.
        helper->Friction = 0.5f;
        helper->Velocity = Vector2();
        npc->State = 8;
        npc->StateFrame = 26;
        npc->GetSprite().Play("Attack", true);
        AI_Type57(*npc);
        EXPECT_NEAR(helper->Velocity.X, c.Push / 0.5f, 1e-3f) << c.Distance;
        EXPECT_NEAR(helper->Velocity.Y, 0.0f, 1e-4f);
    }
}

// The slide's second phase restarts "Slide" until the spitter has slowed to a squared speed of 4
// or has restarted it ten times; the end animation hands it back to idle.
TEST(SplittingShooterTest, TheSlideEndsOnceSlowOrAfterItsTenthRestart)
{
    // I1 counts the restarts and I2 is the phase. Speed 2.0 squares to exactly 4 and ends the
    // slide, 2.05 squares to 4.2025 and goes on. With 8 restarts the call makes the ninth and
    // slides on; with 9 it makes the tenth and ends.
    const struct
    {
        float Speed;
        int32_t Restarts;
        bool Ends;
    } cases[] = {{2.0f, 0, true}, {2.05f, 0, false}, {5.0f, 8, false}, {5.0f, 9, true}, {0.0f, 3, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(54);
        Entity_NPC* npc = world.SpawnAwake(99, 0, CellCentre(7, 4));
        ASSERT_NE(npc, nullptr);
        npc->State = 8;
        npc->I2 = 1;
        npc->I1 = c.Restarts;
        npc->Velocity = Vector2(c.Speed, 0.0f);
        ANM2& sprite = npc->GetSprite();
        sprite.Play("Slide", true);
        // Plays the animation out without the routine, so that the call below meets a finished
        // sprite while the speed set above is untouched.
        for (int frame = 0; frame < 200 && !sprite.IsFinished(""); ++frame)
            sprite.Update();
        ASSERT_TRUE(sprite.IsFinished(""));
        AI_Type99(*npc);
        // The count goes up in the ending cases too, even where low speed is what ended the slide.
        EXPECT_EQ(npc->I1, c.Restarts + 1);
        EXPECT_EQ(npc->State, 8);
        EXPECT_EQ(npc->I2, c.Ends ? 2 : 1) << "speed " << c.Speed << ", restarts " << c.Restarts;
        EXPECT_TRUE(sprite.IsPlaying(c.Ends ? "Attack03End" : "Slide")) << c.Speed << " " << c.Restarts;
        if (!c.Ends)
            continue;
        for (int frame = 0; frame < 200 && !sprite.IsFinished(""); ++frame)
            sprite.Update();
        AI_Type99(*npc);
        EXPECT_EQ(npc->State, 3) << "back to idle once the end has played";
    }
}

// The splitting spitter's copy stands at the first of up to twenty random spots two sizes away
// that is more than 80 from the nearest player; with a player underfoot every try fails and the
// twentieth spot is taken.
TEST(SplittingShooterTest, TheSplitCopyTakesTheFirstClearSpotOrTheTwentiethTry)
{
    const struct
    {
        bool PlayerUnderfoot;
        int Tries;
    } cases[] = {{false, 1}, {true, 20}};
    for (const auto& c : cases)
    {
        RoutineWorld world(55);
        const Vector2 at = CellCentre(7, 4);
        world.Player().Position = c.PlayerUnderfoot ? at : CellCentre(0, 0);
        Entity_NPC* npc = world.SpawnNpc(99, 0, at, 1);
        ASSERT_NE(npc, nullptr);
        // State 0 makes the next call run the set-up, which does the split and finishes in State
        // 3.
        npc->State = 0;
        ASSERT_LT(npc->Size * 2.0f, 80.0f) << "two sizes away stays within reach of a player underfoot";
        // Seeding comes after the spawn, so draws made while spawning cannot shift the sequence.
        // The loop takes the angles the routine is expected to take, one per try, and keeps the
        // last: the first angle for a clear spot, the twentieth with the player underfoot.
        SeedRandom(2024);
        float angle = 0.0f;
        for (int k = 0; k < c.Tries; ++k)
            angle = RandomFloat() * 2.0f * 3.14159265f;
        const Vector2 expected = at + Vector2(std::cos(angle), std::sin(angle)) * npc->Size * 2.0f;
        // Rewinds the generator so that the routine meets the same angles. This holds as long as
        // it draws nothing else before them; an extra draw would move the copy.
        SeedRandom(2024);
        AI_Type99(*npc);
        EXPECT_EQ(npc->State, 3);
        const std::vector<Entity*> spitters = world.Living(99);
        ASSERT_EQ(spitters.size(), 2u);
        const Entity* copy = spitters[0] == npc ? spitters[1] : spitters[0];
        EXPECT_EQ(copy->SubType, 1);
        EXPECT_NEAR(copy->Position.X, expected.X, 1e-3f) << c.Tries << " tries";
        EXPECT_NEAR(copy->Position.Y, expected.Y, 1e-3f) << c.Tries << " tries";
    }
}

} // namespace
