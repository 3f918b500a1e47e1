/*
 * Checks how flies shoot, burst, circle a parent and change sides. The shooting, bursting and
 * circling cases run through world.Step or Update, since they depend on entities spawned or moved
 * during a frame. The conversion cases call AI_Type13 once and look at the fly at once: that one
 * routine serves several types and decides whether a fly joins the player, turns into a plain one
 * or stays as it is. Each row of a table gets a fresh world, so counters do not carry over.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

TEST(FlyRoutineTest, TheShootingFlyFiresOnlyWithinItsRange)
{
    // 195 and 205 close in on the edge of the range from both sides; the exact limit between them
    // is left open.
    const struct
    {
        float Distance;
        bool Shoots;
    } cases[] = {{150.0f, true}, {195.0f, true}, {205.0f, false}, {300.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        const Vector2 player = world.Player().Position;
        Entity_NPC* fly = world.SpawnAwake(14, 0, player + Vector2(c.Distance, 0.0f));
        ASSERT_NE(fly, nullptr);
        // Hold it in place: the shot is decided from where it stands.
        bool shot = false;
        for (int frame = 0; frame < 20 && !shot; ++frame)
        {
            fly->Position = player + Vector2(c.Distance, 0.0f);
            fly->Velocity = Vector2();
            world.Step();
            // The loop ends on the first living shot, so for the far rows the full 20 frames must
            // pass without one.
            shot = !world.Living(9).empty();
        }
        EXPECT_EQ(shot, c.Shoots) << "distance " << c.Distance;
        EXPECT_EQ(world.CountSounds(178) > 0, c.Shoots) << "the shot's sound, distance " << c.Distance;
    }
}

TEST(FlyRoutineTest, TheFatFlyReleasesTwoFliesUnlessOverkilled)
{
    // The limit itself counts as overkill: -19.5 still releases two flies, -20 releases none.
    const struct
    {
        float HitPoints;
        size_t Flies;
    } cases[] = {{-1.0f, 2}, {-19.5f, 2}, {-20.0f, 0}, {-40.0f, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(4);
        Entity_NPC* fat = world.SpawnAwake(80, 0, Vector2(200, 200));
        ASSERT_NE(fat, nullptr);
        fat->Die();
        // Written after Die and before Update, because the update that carries out the death reads
        // how far below zero the hit points are.
        fat->HitPoints = c.HitPoints;
        fat->Update();
        const std::vector<Entity*> flies = world.Living(18);
        ASSERT_EQ(flies.size(), c.Flies) << "hit points " << c.HitPoints;
        if (c.Flies == 2)
        {
            EXPECT_FALSE(flies[0]->HasEntityFlags(EntityFlag::Appearing)) << "they fly off at once";
            // Two flies thrown equally far to opposite sides have their midpoint at the body,
            // whichever way the pair is turned. That is why the midpoint is checked and not each
            // position.
            const Vector2 middle = (flies[0]->Position + flies[1]->Position) * 0.5f;
            EXPECT_NEAR(middle.X, 200.0f, 5.0f) << "one to each side";
            EXPECT_NEAR(middle.Y, 200.0f, 5.0f) << "one to each side";
            // A negative dot product means the velocities point more than 90 degrees apart.
            EXPECT_LT(flies[0]->Velocity.Dot(flies[1]->Velocity), 0.0f) << "moving apart";
            // Ten to each side is a gap of 20; the strict comparison also asks that they have
            // moved within the same update.
            EXPECT_GT((flies[0]->Position - flies[1]->Position).Length(), 20.0f) << "10 out and already on their way";
        }
    }
}

TEST(FlyRoutineTest, AFlyCirclesItsParentAtAboutSixtyFive)
{
    RoutineWorld world(5);
    world.Player().Position = Vector2(560, 400);
    Entity_NPC* parent = world.SpawnAwake(27, 0, Vector2(300, 280));
    Entity_NPC* fly = world.SpawnAwake(18, 0, Vector2(300, 380));
    ASSERT_TRUE(parent != nullptr && fly != nullptr);
    // The fly starts 100 below its parent, and this link is what gives it something to circle.
    fly->SetParent(parent);
    world.Step(240);
    const float distance = (fly->Position - parent->Position).Length();
    EXPECT_GT(distance, 30.0f);
    EXPECT_LT(distance, 110.0f) << "held near the circle of 60 to 70";
}

TEST(FlyRoutineTest, ThreeFlyItemsTurnTheDriftingFliesIntoThePlayersOwn)
{
    // Two items are too few, three are enough and four still count. Types 14, 80 and 61 stay
    // themselves even with three, so the type decides as well as the count.
    const struct
    {
        int32_t Type;
        int32_t FormCount;
        bool Joins;
    } cases[] = {{18, 3, true}, {13, 3, true}, {214, 4, true}, {249, 3, true},
                 {18, 2, false}, {14, 3, false}, {80, 3, false}, {61, 3, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6);
        world.Player().Inventory.PlayerFormCounters[1] = c.FormCount;
        // The check uses the difference, so it does not depend on how many blue flies the player
        // starts with.
        const int32_t before = world.Player().NumBlueFlies;
        Entity_NPC* fly = world.SpawnAwake(c.Type, 0, Vector2(300, 300));
        ASSERT_NE(fly, nullptr) << c.Type;
        AI_Type13(*fly);
        EXPECT_EQ(!fly->Exists(), c.Joins) << "type " << c.Type << " with " << c.FormCount << " fly items";
        EXPECT_EQ(world.Player().NumBlueFlies - before, c.Joins ? 1 : 0) << "type " << c.Type;
    }
}

TEST(FlyRoutineTest, TheFlyFriendTamesTheGuardFliesButNotTheSentOnes)
{
    // Being sent to die wins over the friend: with both set, the fly keeps type 18.
    const struct
    {
        bool Friend;
        bool SentToDie;
        int32_t TypeAfter;
    } cases[] = {{true, false, 13}, {true, true, 18}, {false, false, 18}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* fly = world.SpawnAwake(18, 0, Vector2(300, 300));
        ASSERT_NE(fly, nullptr);
        fly->DiesOnPlayerTouch = c.SentToDie;
        world.Player().Inventory.CollectibleNum[9] = c.Friend ? 1 : 0;
        AI_Type13(*fly);
        EXPECT_EQ(fly->Type, c.TypeAfter) << "friend " << c.Friend << ", sent to die " << c.SentToDie;
    }
}

TEST(FlyRoutineTest, AnOrbiterWithoutItsHostBecomesAnOrdinaryFly)
{
    for (const int32_t subtype : {1, 2, 5})
    {
        RoutineWorld world(8);
        Entity_NPC* fly = world.SpawnAwake(18, 0, Vector2(300, 300), subtype);
        ASSERT_NE(fly, nullptr);
        // A spawner type is set but no parent, which is the picture of an orbiter whose host is
        // gone. The collision class is moved off Walls as well, so that its return shows up in the
        // check.
        fly->SpawnerType = 102;
        fly->SetGridCollisionClass(EntityGridCollisionClass::None);
        AI_Type13(*fly);
        EXPECT_EQ(fly->SpawnerType, 0) << subtype;
        EXPECT_EQ(fly->SubType, 0) << subtype;
        EXPECT_EQ(fly->GetGridCollisionClass(), EntityGridCollisionClass::Walls) << subtype;
    }
}

} // namespace
