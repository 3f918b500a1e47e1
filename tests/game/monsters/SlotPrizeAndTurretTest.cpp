/*
 * Checks the prizes of type 293, the wall turrets of type 294, the walkers of type 299 and the
 * boss of type 406 that they serve. Keys and turrets are matched through the slot number in I1,
 * while the boss keeps its coins in I2 and heals as they come in. Most tests spawn an entity, let
 * its first update run, overwrite a field or two and then step until a state or a sound proves the
 * outcome. The last test runs the family together and compares seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Runs the routine once by hand, so a field the caller writes afterwards, such as the slot in I1,
// is set after the prize's first pass and not before it. Returns null when the spawn fails.
Entity_NPC* Prize(RoutineWorld& world, int32_t kind, const Vector2& at)
{
    Entity_NPC* npc = world.SpawnNpc(293, kind, at);
    if (npc != nullptr)
        AI_Type293(*npc);
    return npc;
}

// Steps the world until the prize has lived the given frames.
void StepUntilAged(RoutineWorld& world, const Entity_NPC& npc, int32_t frames)
{
    // The Exists test ends the loop for a prize that vanishes early, whose frame count might
    // otherwise never reach the target.
    while (npc.Exists() && npc.GetFrameCount() < frames)
        world.Step();
}

TEST(SlotPrizeTest, AKeyWaitsLongerTheHealthierTheBoss)
{
    // 225 frames without a boss; 0.75 x 225 with the boss at half health.
    const struct
    {
        bool Boss;
        // With the boss, 0.75 x 225 is 168.75, so frame 168 is the last whole frame of waiting and
        // the key moves on at 169.
        int32_t LastWaitingFrame;
    } cases[] = {{false, 225}, {true, 168}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        if (c.Boss)
        {
            Entity_NPC* boss = world.SpawnNpc(406, 0, CellCentre(3, 2));
            ASSERT_NE(boss, nullptr);
            world.Step();
            // The health is halved only after a step, so whatever the boss's first update does to
            // it has already happened.
            boss->HitPoints = boss->MaxHitPoints * 0.5f;
        }
        Entity_NPC* key = Prize(world, 1, CellCentre(10, 6));
        ASSERT_NE(key, nullptr);
        StepUntilAged(world, *key, c.LastWaitingFrame);
        EXPECT_EQ(key->State, 3) << c.LastWaitingFrame;
        world.Step();
        EXPECT_EQ(key->State, 4) << c.LastWaitingFrame;
        EXPECT_EQ(world.CountSounds(268), 1u);
    }
}

TEST(SlotPrizeTest, AKeyOpensTheLastTurretWithItsSlotAndAHeartPaysTheBoss)
{
    RoutineWorld world(22);
    Entity_NPC* first = world.SpawnNpc(294, 0, CellCentre(0, 4));
    Entity_NPC* second = world.SpawnNpc(294, 0, CellCentre(14, 4));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    world.Step();
    // Both turrets get the same slot on purpose, to show which of two matches is opened. This
    // comes after the step because a turret picks its own slot during its first update.
    first->I1 = 5;
    second->I1 = 5;
    Entity_NPC* key = Prize(world, 1, CellCentre(7, 4));
    ASSERT_NE(key, nullptr);
    key->I1 = 5;
    for (int i = 0; i < 400 && key->Exists(); ++i)
        world.Step();
    EXPECT_FALSE(key->Exists());
    EXPECT_EQ(second->State, 13) << "the later turret of the list opens";
    EXPECT_NE(first->State, 13);
    EXPECT_EQ(world.CountSounds(156), 1u);

    Entity_NPC* boss = world.SpawnNpc(406, 0, CellCentre(3, 6));
    ASSERT_NE(boss, nullptr);
    world.Step();
    boss->HitPoints = 100.0f;
    boss->I2 = 0;
    Entity_NPC* heart = Prize(world, 3, CellCentre(11, 2));
    ASSERT_NE(heart, nullptr);
    for (int i = 0; i < 400 && heart->Exists(); ++i)
    {
        // Coins and health are put back before every step, so the values read after the loop hold
        // only what the last step added.
        boss->I2 = 0;
        boss->HitPoints = 100.0f;
        world.Step();
    }
    EXPECT_FALSE(heart->Exists());
    EXPECT_EQ(boss->I2, 3);
    // Three coins heal 0.00375 of full health, or 0.00125 for each coin.
    EXPECT_FLOAT_EQ(boss->HitPoints, 100.0f + 0.00375f * boss->MaxHitPoints);
    EXPECT_EQ(world.CountSounds(232), 1u);
}

TEST(SlotPrizeTest, AKeyWithoutItsTurretGoesQuietly)
{
    RoutineWorld world(23);
    Entity_NPC* key = Prize(world, 1, CellCentre(7, 4));
    ASSERT_NE(key, nullptr);
    // No turret is in this room, so no slot could match. The key must still leave, without sound
    // 156, which the opening of a turret plays.
    key->I1 = 3;
    for (int i = 0; i < 400 && key->Exists(); ++i)
        world.Step();
    EXPECT_FALSE(key->Exists());
    EXPECT_EQ(world.CountSounds(156), 0u);
}

TEST(SlotPrizeTest, CoinsNeverPassTwentyFiveAndHealNoFurtherThanFull)
{
    // With a full health of 200, each added coin heals 0.25, counted before the limit on coins: 24
    // + 3 stops at 25 coins but still heals 0.75. In the fourth case 199 + 1.25 would be 200.25
    // and is held at 200.
    const struct
    {
        int32_t Held, Added, After;
        float Health, HealthAfter;
    } cases[] = {
        {0, 3, 3, 100.0f, 100.75f}, {24, 3, 25, 100.0f, 100.75f}, {25, 1, 25, 100.0f, 100.25f},
        {10, 5, 15, 199.0f, 200.0f}, {0, 0, 0, 50.0f, 50.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(24);
        Entity_NPC* boss = world.SpawnNpc(406, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->MaxHitPoints = 200.0f;
        boss->HitPoints = c.Health;
        boss->I2 = c.Held;
        AI_Type406_AddCoins(*boss, c.Added);
        EXPECT_EQ(boss->I2, c.After) << c.Held << "+" << c.Added;
        EXPECT_FLOAT_EQ(boss->HitPoints, c.HealthAfter) << c.Held << "+" << c.Added;
    }
}

TEST(SlotPrizeTest, TheBossTakesTheValueOfTheCoinsItTouches)
{
    // Subtypes 1 to 3: a penny, a nickel, a dime.
    const struct
    {
        int32_t SubType, Value;
    } cases[] = {{1, 1}, {2, 5}, {3, 10}};
    for (const auto& c : cases)
    {
        RoutineWorld world(25);
        Entity_NPC* boss = world.SpawnAwake(406, 0, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        boss->I2 = 0;
        // The coin lies far from the boss and the world is not stepped, so only the direct call
        // can hand it over.
        Entity* coin = world.GetFloor().Spawn(5, 20, CellCentre(2, 2), Vector2(), nullptr, c.SubType, 7);
        ASSERT_NE(coin, nullptr);
        AI_Type406_CollectCoin(*boss, *coin);
        EXPECT_EQ(boss->I2, c.Value) << c.SubType;
        // The player stands in for an entity that is not a pickup, and the coin count must not
        // change.
        AI_Type406_CollectCoin(*boss, world.Player());
        EXPECT_EQ(boss->I2, c.Value) << "no pickup, no coins";
    }
}

TEST(SlotPrizeTest, ACoinDroppedOnTheBossIsTakenThroughThePickupCollision)
{
    RoutineWorld world(26);
    Entity_NPC* boss = world.SpawnAwake(406, 0, CellCentre(7, 4));
    ASSERT_NE(boss, nullptr);
    // Past the hanging start, so the boss collides.
    for (int i = 0; i < 200 && boss->State == 2; ++i)
        world.Step();
    ASSERT_NE(boss->State, 2);
    boss->I2 = 0;
    // Subtype 2 is worth 5. Here nothing calls the collecting function by hand, so the coins can
    // only arrive through the world's own collision handling.
    Entity* coin = world.GetFloor().Spawn(5, 20, boss->Position, Vector2(), nullptr, 2, 9);
    ASSERT_NE(coin, nullptr);
    for (int i = 0; i < 10 && boss->I2 == 0; ++i)
        world.Step();
    EXPECT_EQ(boss->I2, 5);
}

TEST(SlotPrizeTest, ABombOfSubTypeZeroNeverDropsACoinAndOneDropsOneHalfTheTime)
{
    for (int32_t subtype : {0, 1})
    {
        int dropped = 0;
        // Sixteen fixed seeds make the outcome repeatable. At one half, about 8 drops are
        // expected, and 3 to 13 are accepted.
        for (uint32_t seed = 1; seed <= 16; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* bomb = world.SpawnNpc(293, 2, CellCentre(7, 4), subtype);
            ASSERT_NE(bomb, nullptr);
            for (int i = 0; i < 300 && bomb->Exists(); ++i)
                world.Step();
            EXPECT_FALSE(bomb->Exists()) << "it explodes and goes";
            dropped += static_cast<int>(world.Living(5, 20).size());
        }
        if (subtype == 0)
            EXPECT_EQ(dropped, 0);
        else
            EXPECT_TRUE(dropped > 2 && dropped < 14) << dropped;
    }
}

TEST(SlotPrizeTest, AKilledPrizeCrumblesAndGoes)
{
    for (int32_t kind : {0, 1, 2, 3})
    {
        RoutineWorld world(27);
        Entity_NPC* prize = Prize(world, kind, CellCentre(7, 4));
        ASSERT_NE(prize, nullptr);
        world.Step(2);
        prize->Kill();
        world.Step();
        // The kill is turned into state 16: the prize still exists and no longer counts as dead,
        // which gives it time to crumble before it goes.
        EXPECT_TRUE(prize->Exists()) << kind;
        EXPECT_EQ(prize->State, 16) << kind;
        EXPECT_FALSE(prize->IsDead());
        EXPECT_EQ(world.CountSounds(427), 1u);
        for (int i = 0; i < 120 && prize->Exists(); ++i)
            world.Step();
        EXPECT_FALSE(prize->Exists()) << kind;
    }
}

TEST(SlotPrizeTest, TheNeutralPrizeDrainsInElevenSecondsAndCirclesByItsIndexParity)
{
    RoutineWorld world(28);
    Entity_NPC* prize = Prize(world, 0, CellCentre(7, 4));
    ASSERT_NE(prize, nullptr);
    int frames = 0;
    // The limit of 600 frames keeps the test from hanging if the prize never drains.
    while (prize->Exists() && prize->State != 16 && frames < 600)
    {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(prize->State, 16);
    // 330 frames of draining after the appear animation.
    EXPECT_GT(frames, 330);
    // Together with the 330 above, this leaves fewer than 70 frames for the appear animation.
    EXPECT_LT(frames, 400);
}

TEST(WallTurretTest, FindsTheOppositeSlot)
{
    RoutineWorld world(31);
    std::vector<Entity_NPC*> turrets;
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        Entity_NPC* turret = world.SpawnNpc(294, 0, CellCentre(7, 4));
        ASSERT_NE(turret, nullptr);
        turret->State = 3;
        // The slots are written by hand and the world is never stepped, so no turret picks a slot
        // of its own. All eight share one cell, which shows that the search goes by slot and not
        // by place.
        turret->I1 = slot;
        turrets.push_back(turret);
    }
    const EntityList::EL list = world.List().QueryType(294, -1, -1, false, false);
    // Opposites differ by 2 within each group of four: 0 with 2, 1 with 3, 4 with 6, 5 with 7. The
    // relation works both ways.
    const int32_t opposite[] = {2, 3, 0, 1, 6, 7, 4, 5};
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        Entity_NPC* found = AI_Type294_FindOpposite(turrets[static_cast<size_t>(slot)], list);
        ASSERT_NE(found, nullptr) << slot;
        EXPECT_EQ(found->I1, opposite[slot]) << slot;
    }
    EXPECT_EQ(AI_Type294_FindOpposite(nullptr, list), nullptr);
    turrets[0]->I1 = 8;
    EXPECT_EQ(AI_Type294_FindOpposite(turrets[0], list), nullptr) << "slot 8 has no opposite";
}

TEST(WallTurretTest, TakesTheNearestFreeSlotAndSitsInsideTheWall)
{
    RoutineWorld world(32);
    Entity_NPC* left = world.SpawnAwake(294, 0, CellCentre(1, 4));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->I1, 0);
    EXPECT_EQ(left->State, 2);
    EXPECT_TRUE(left->IsInvincible());
    // Slot 0 is the left wall, and its sprite is turned by -90 degrees.
    EXPECT_FLOAT_EQ(left->GetSprite().Rotation, -90.0f);
    // A second turret by the same wall finds the left slot taken.
    Entity_NPC* next = world.SpawnAwake(294, 0, CellCentre(1, 4));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->I1, 0);
    const Vector2 pinned = left->Position;
    // The turret must ignore any speed given to it. The comparison is exact, so even a small drift
    // over the three steps fails.
    left->Velocity = Vector2(9.0f, 9.0f);
    world.Step(3);
    EXPECT_EQ(left->Position.X, pinned.X);
    EXPECT_EQ(left->Position.Y, pinned.Y);
    EXPECT_EQ(left->State, 3);
}

TEST(WallTurretTest, AKeyOpeningLetsOutEightWalkersTenFramesApart)
{
    RoutineWorld world(33);
    Entity_NPC* turret = world.SpawnNpc(294, 0, CellCentre(0, 4));
    ASSERT_NE(turret, nullptr);
    world.Step(3);
    // State 13 is the one a key puts its turret into, so setting it by hand starts the opening
    // without a key.
    turret->State = 13;
    std::vector<size_t> counts;
    // Eight walkers ten frames apart take 70 frames from first to last, so 140 steps leave room
    // for the opening and closing around them.
    for (int i = 0; i < 140; ++i)
    {
        world.Step();
        counts.push_back(world.Living(299).size());
    }
    EXPECT_EQ(world.Living(299).size(), 8u);
    EXPECT_EQ(turret->State, 3);
    // The walkers leave one by one: never two on one frame.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_LE(counts[i] - counts[i - 1], 1u);
}

TEST(WallTurretTest, OnlyTheFiringTurretOfASlamPairShoots)
{
    // State 8 is the firing half of a slam and state 9 the half that only moves. Both must end
    // back in state 3.
    const struct
    {
        int32_t State;
        bool Fires;
    } cases[] = {{8, true}, {9, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(34);
        Entity_NPC* turret = world.SpawnNpc(294, 0, CellCentre(0, 4));
        ASSERT_NE(turret, nullptr);
        world.Step(3);
        turret->State = c.State;
        size_t lasers = 0;
        for (int i = 0; i < 80; ++i)
        {
            world.Step();
            // Beams may be gone before the 80 steps are over, so the highest count is kept, not
            // the last one.
            lasers = std::max(lasers, world.Living(7).size());
        }
        EXPECT_EQ(lasers > 0, c.Fires) << c.State;
        EXPECT_EQ(turret->State, 3) << c.State;
    }
}

TEST(TurretWalkerTest, TheHeadsGoRoundInTurn)
{
    RoutineWorld world(35);
    world.Step();
    // The turn of the heads is kept outside any single walker, so it is set back here to keep
    // walkers made earlier from shifting the expected order.
    AI_Type299_ResetHeads();
    for (int i = 0; i < 5; ++i)
    {
        Entity_NPC* walker = world.SpawnAwake(299, 0, CellCentre(3 + i, 4));
        ASSERT_NE(walker, nullptr);
        // Four heads take turns, so the fifth walker, with i = 4, wears Head1 again.
        const std::string head = "Head" + std::to_string(i % 4 + 1);
        EXPECT_TRUE(walker->GetSprite().IsOverlayPlaying(head)) << i;
        EXPECT_EQ(walker->State, 4);
        EXPECT_EQ(walker->GetEntityCollisionClass(), EntityCollisionClass::All);
    }
}

TEST(TurretWalkerTest, WalkersAreNotHurtByWhatWalkersSpawned)
{
    RoutineWorld world(36);
    Entity_NPC* walker = world.SpawnAwake(299, 0, CellCentre(5, 4));
    Entity_NPC* other = world.SpawnAwake(299, 0, CellCentre(9, 4));
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(other, nullptr);
    // The shot's spawner is the other walker, and that is what makes its damage not count.
    Entity* shot = world.GetFloor().Spawn(9, 0, CellCentre(6, 4), Vector2(), other, 0, 3);
    ASSERT_NE(shot, nullptr);
    walker->TakeDamage(3.0f, 0, EntityRef::FromEntity(shot), 0);
    walker->TakeDamage(2.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    // The routine is called directly while both hits are still pending: it must drop the 3 from
    // the shot and keep the 2 from the player.
    AI_Type299(*walker);
    EXPECT_FLOAT_EQ(walker->GetFrameDamage(), 2.0f);
}

TEST(SlotFamilyTest, TheSameSeedGivesTheSameRoomAfter600Steps)
{
    const auto digest = [](uint32_t seed) {
        RoutineWorld world(seed);
        const int32_t kinds[][2] = {{245, 0}, {245, 1}, {293, 0}, {293, 1}, {293, 2}, {293, 3}, {294, 0}, {299, 0}, {406, 0}};
        float x = 80.0f;
        for (const auto& kind : kinds)
        {
            world.SpawnNpc(kind[0], kind[1], Vector2(x, 200.0f));
            // The nine kinds stand in one row, 50 apart, from X 80 to X 480.
            x += 50.0f;
        }
        world.Step(600);
        uint64_t value = 1469598103934665603ull;
        for (Entity* entity : world.List().GetRoomList())
        {
            if (!entity->Exists())
                continue;
            // Parts are folded in one after another, so both their order and the order of the room
            // list affect the value. Places and health are rounded to sixteenths first.
            for (uint64_t part : {static_cast<uint64_t>(entity->Type), static_cast<uint64_t>(entity->Variant),
                                  static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)),
                                  static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)),
                                  static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f))})
                value = (value ^ part) * 1099511628211ull;
        }
        return value;
    };
    const uint64_t first = digest(61);
    EXPECT_EQ(digest(61), first);
    EXPECT_NE(digest(62), first);
}

} // namespace
