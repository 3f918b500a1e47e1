/*
 * Checks boss type 413 from its idle choices through its throws, jump and rage to its change into
 * a worm of type 28. The Weaver helper gives it 1000 health, so damage amounts read directly
 * against the health thresholds. Tests usually set a state, queue damage with Hit and call
 * AI_Type413, which settles the damage, the thresholds and the rage meter in the same call. Tests
 * of a whole state use RunState, which steps the sprite too. The tests of the killing blow and of
 * the removed minion step the whole world instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kWeaver = 413;
constexpr int32_t kMinion = 308;

// Sets velocity to zero and health to a round 1000, so the results do not depend on the boss's own
// figures. Returns null when the spawn fails.
Entity_NPC* Weaver(RoutineWorld& world, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(kWeaver, 0, at);
    if (boss != nullptr)
    {
        boss->Velocity = Vector2();
        boss->MaxHitPoints = 1000.0f;
        boss->HitPoints = 1000.0f;
    }
    return boss;
}

// Only deals the damage; the boss reacts when its routine next runs, so a test has to call Hit
// first and the routine or a world step after it.
void Hit(RoutineWorld& world, Entity_NPC& boss, float amount)
{
    boss.TakeDamage(amount, 0, EntityRef::FromEntity(&world.Player()), 0);
}

// Steps the routine and the sprite until the state ends or the frames run out.
void RunState(Entity_NPC& boss, int32_t state, int frames)
{
    // Returns at once if the boss is in another state, and at the frame cap if the state never
    // ends. Callers check State afterwards to tell a finished state from a stuck one.
    for (int frame = 0; frame < frames && boss.State == state; ++frame)
    {
        AI_Type413(boss);
        boss.GetSprite().Update();
    }
}

// Counts only minions whose parent is this boss, so minions that were let loose or belong to
// nobody are left out.
std::vector<Entity_NPC*> MinionsOf(RoutineWorld& world, const Entity_NPC& boss)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(kMinion))
        if (entity->GetParent() == &boss)
            found.push_back(static_cast<Entity_NPC*>(entity));
    return found;
}

TEST(WeaverBossTest, OneHitPassesEveryThresholdItCrosses)
{
    const struct
    {
        // A threshold is passed only when the damage goes beyond it: 200 passes none and 201 one,
        // 350 still one and 351 two. A single hit of 651 passes four at once, and 900 finds no
        // fifth.
        float Damage;
        int32_t Passed;
    } cases[] = {{200.0f, 0}, {201.0f, 1}, {350.0f, 1}, {351.0f, 2}, {600.0f, 3}, {651.0f, 4}, {900.0f, 4}};
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        // The player stands to the left, which fixes the direction of the throw checked below as
        // rightward.
        world.Player().Position = CellCentre(2, 4);
        boss->State = 3;
        Hit(world, *boss, c.Damage);
        AI_Type413(*boss);
        EXPECT_EQ(boss->I2, c.Passed) << c.Damage;
        EXPECT_EQ(world.CountSounds(28), static_cast<size_t>(c.Passed)) << c.Damage;
        // Two splitters appear for each threshold, so a hit that passes four leaves eight, each 40
        // units from the boss.
        EXPECT_EQ(world.Living(73).size(), static_cast<size_t>(2 * c.Passed)) << c.Damage;
        for (Entity* splitter : world.Living(73))
        {
            EXPECT_EQ(splitter->SubType, 1000);
            EXPECT_TRUE(splitter->HasEntityFlags(EntityFlag::NoBossHealthCount));
            EXPECT_FALSE(splitter->HasEntityFlags(EntityFlag::Appearing));
            EXPECT_NEAR((splitter->Position - boss->Position).Length(), 40.0f, 0.01f);
        }
        // 90 per threshold, the hit times (0.6 × thresholds + 1), less the meter's drain of 1.
        const int32_t gain = static_cast<int32_t>((0.6f * static_cast<float>(c.Passed) + 1.0f) * c.Damage);
        // For 201 damage this is 90 + 321 - 1 = 410: one threshold makes the factor 1.6, and 321.6
        // loses its fraction. For 200 damage no threshold is passed and the result is 200 - 1 =
        // 199.
        EXPECT_EQ(boss->I1, 90 * c.Passed + gain - 1) << c.Damage;
        if (c.Passed > 0)
        {
            EXPECT_EQ(boss->State, 5) << "flinches";
            EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "Flinch");
            EXPECT_NEAR(boss->Velocity.X, 20.0f, 0.01f) << "thrown away from the player on its left";
        }
        else
        {
            EXPECT_NE(boss->State, 5);
        }
    }
}

TEST(WeaverBossTest, AHitInTheAirFlinchesThereAndRageIgnoresThresholds)
{
    {
        RoutineWorld world(12);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(2, 4);
        boss->State = 6;
        boss->GetSprite().Play("Jump", true);
        // Steps the sprite alone until the take-off event. The boss counts as airborne between
        // this event and the landing event, and the assertion below makes sure the landing has not
        // come yet.
        for (int i = 0; i < 60 && !boss->GetSprite().WasEventTriggered("Jump"); ++i)
            boss->GetSprite().Update();
        ASSERT_FALSE(boss->GetSprite().WasEventTriggered("Land"));
        Hit(world, *boss, 300.0f);
        AI_Type413(*boss);
        EXPECT_EQ(boss->State, 7);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "AirFlinch");
        // The push in the air is 6, against 20 for a flinch on the ground, in the same direction
        // away from the player.
        EXPECT_NEAR(boss->Velocity.X, 6.0f, 0.01f);
    }
    {
        RoutineWorld world(13);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 13;
        boss->StateFrame = 5;
        boss->I1 = 100;
        // The same 600 damage passes three thresholds when the boss is idle.
        Hit(world, *boss, 600.0f);
        AI_Type413(*boss);
        EXPECT_EQ(boss->I2, 0) << "no thresholds while raging";
        EXPECT_EQ(boss->I1, 98) << "the meter drops by 2 and takes no damage";
        EXPECT_EQ(boss->State, 13);
    }
}

// Puts the boss back to idle before each of many choices and tells how often each state came out.
std::map<int32_t, int> ChoicesOverSeeds(int32_t minions, int32_t cooldown, int32_t rage, int32_t thresholds)
{
    // One world serves all 3000 draws, so the random stream runs on from draw to draw and the
    // counts are the same on each run. Draws that leave the boss idle are counted under state 3. A
    // failed spawn gives an empty map.
    std::map<int32_t, int> counts;
    RoutineWorld world(31);
    Entity_NPC* boss = Weaver(world);
    if (boss == nullptr)
        return counts;
    // The minions count for the choice because the boss is made their parent. They stand in row 1,
    // one column each from column 1 on.
    for (int32_t i = 0; i < minions; ++i)
        if (Entity_NPC* minion = world.SpawnAwake(kMinion, 0, CellCentre(1 + i, 1)))
            minion->SetParent(boss);
    for (int draw = 0; draw < 3000; ++draw)
    {
        // The routine changes all four values, so each is written back before the next draw;
        // otherwise a cooldown running down would shift the weights.
        boss->State = 3;
        boss->ProjectileCooldown = cooldown;
        boss->I1 = rage;
        boss->I2 = thresholds;
        AI_Type413(*boss);
        counts[boss->State] += 1;
    }
    return counts;
}

TEST(WeaverBossTest, TheIdleChoiceFollowsItsWeights)
{
    // Four minions: never another throw.
    auto full = ChoicesOverSeeds(4, 0, 0, 0);
    // Indexing the map gives 0 for a state that never came up, so a missing entry needs no special
    // case.
    EXPECT_EQ(full[8], 0);
    EXPECT_GT(full[9] + full[10], 0);
    // Three minions and a ready shot: all three attacks can come.
    auto some = ChoicesOverSeeds(3, 0, 0, 0);
    EXPECT_GT(some[8], 0);
    EXPECT_GT(some[9], 0);
    EXPECT_GT(some[10], 0);
    // No minions and the shot cooling down: the minion throw 3 in 4, the ring the rest, no shot.
    auto cooling = ChoicesOverSeeds(0, 50, 0, 0);
    EXPECT_EQ(cooling[10], 0);
    // Three in four against one in four is a ratio of 3. The limits of 2 and 4 leave room for
    // chance.
    EXPECT_GT(cooling[8], 2 * cooling[9]);
    EXPECT_LT(cooling[8], 4 * cooling[9]);
    EXPECT_GT(cooling[9], 0);
    EXPECT_GT(cooling[6], 0) << "jumps in between";
    // A meter above 150 weighs the minion throw as if none were left: 3 in 4 against the ring.
    auto eager = ChoicesOverSeeds(2, 50, 151, 0);
    EXPECT_GT(eager[8], 2 * eager[9]);
    auto calm = ChoicesOverSeeds(2, 50, 150, 0);
    // At a meter of 150 the throw and the ring come about equally often: neither may reach twice
    // the other. One point more, at 151, tips the ratio past 2.
    EXPECT_LT(calm[8], 2 * calm[9]);
    EXPECT_GT(2 * calm[8], calm[9]);
    // Rage needs a meter of 301 and three thresholds passed.
    EXPECT_GT((ChoicesOverSeeds(0, 0, 301, 3)[13]), 0);
    // Each of these two calls misses one condition by a single step, a meter of 300 or two
    // thresholds, and rage must not come up at all.
    EXPECT_EQ((ChoicesOverSeeds(0, 0, 300, 3)[13]), 0);
    EXPECT_EQ((ChoicesOverSeeds(0, 0, 301, 2)[13]), 0);
}

TEST(WeaverBossTest, ASeedGivesItsFirstAttack)
{
    RoutineWorld world(5);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 3;
    int frames = 0;
    for (; frames < 300 && boss->State == 3; ++frames)
        AI_Type413(*boss);
    // This pins the random stream for one seed: the boss jumps on its second call. An added,
    // removed or reordered draw in the routine can change the result even when the weights stay
    // the same.
    EXPECT_EQ(boss->State, 6);
    EXPECT_EQ(frames, 2);
}

TEST(WeaverBossTest, TheMinionThrowLeavesFromTheFacingHand)
{
    const struct
    {
        bool Flip;
        // The minion starts on one side of the boss and flies toward the other: unflipped it
        // leaves 20 to the right with a speed of -10 in X. Flipping the sprite mirrors both.
        float Side;
        Vector2 Velocity;
    } cases[] = {{false, 20.0f, {-10.0f, -4.0f}}, {true, -20.0f, {10.0f, -4.0f}}};
    for (const auto& c : cases)
    {
        RoutineWorld world(14);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 8;
        boss->GetSprite().FlipX = c.Flip;
        const Vector2 from = boss->Position;
        std::vector<Entity_NPC*> thrown;
        for (int frame = 0; frame < 60 && thrown.empty(); ++frame)
        {
            AI_Type413(*boss);
            boss->GetSprite().Update();
            // Checked after each frame, so the position and velocity are read on the frame of the
            // throw, before the minion moves or slows.
            thrown = MinionsOf(world, *boss);
        }
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_NEAR(thrown[0]->Position.X, from.X + c.Side, 0.5f);
        EXPECT_NEAR(thrown[0]->Position.Y, from.Y - 4.0f, 0.5f);
        EXPECT_EQ(thrown[0]->Velocity.X, c.Velocity.X);
        EXPECT_EQ(thrown[0]->Velocity.Y, c.Velocity.Y);
        EXPECT_EQ(world.CountSounds(265), 1u);
        // Lets the rest of the animation play out; the boss must return to idle after the throw.
        RunState(*boss, 8, 60);
        EXPECT_EQ(boss->State, 3);
    }
}

TEST(WeaverBossTest, TheRingThrowSendsEightBoomerangsAndBlood)
{
    RoutineWorld world(15);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 9;
    RunState(*boss, 9, 80);
    EXPECT_EQ(boss->State, 3);
    const auto thrown = world.Living(39, 22);
    ASSERT_EQ(thrown.size(), 8u);
    for (Entity* boomerang : thrown)
    {
        EXPECT_EQ(boomerang->GetParent(), boss);
        EXPECT_EQ(boomerang->SubType, 2);
    }
    // The 24 blood effects are three times the number of boomerangs, and the sound still plays
    // only once.
    EXPECT_EQ(world.Living(1000, 2).size(), 24u);
    EXPECT_EQ(world.CountSounds(213), 1u);
}

TEST(WeaverBossTest, TheAimedShotTurnsAtMostFortyFiveDegrees)
{
    const struct
    {
        Vector2 Player;
        bool Right;
        // The shot may leave the facing direction by 45 degrees at most. The player at (6, 0) is
        // one cell left and four up, steeper than that, so the shot goes at -135 instead. The
        // player at (8, 8) is held to 45 in the same way.
        float Angle;
    } cases[] = {
        {CellCentre(1, 4), false, 180.0f}, {CellCentre(13, 4), true, 0.0f},
        {CellCentre(6, 0), false, -135.0f}, {CellCentre(8, 8), true, 45.0f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(16);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = c.Player;
        // A player standing still keeps the expected angle a matter of position alone.
        world.Player().Velocity = Vector2();
        boss->State = 10;
        boss->ProjectileCooldown = 0;
        for (int frame = 0; frame < 80 && world.Living(9).empty(); ++frame)
        {
            AI_Type413(*boss);
            boss->GetSprite().Update();
        }
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), 1u);
        auto* shot = static_cast<Entity_Projectile*>(shots[0]);
        EXPECT_EQ(boss->GetSprite().FlipX, c.Right);
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 0.01f);
        // The remainder brings the difference into -180 to 180, so a shot at -180 matches the
        // expected 180. A plain subtraction would give 360 and fail.
        EXPECT_NEAR(std::remainder(shot->Velocity.GetAngleDegrees() - c.Angle, 360.0f), 0.0f, 1.0f);
        EXPECT_TRUE(shot->HasFlag(ProjectileDeathCreepRed));
        EXPECT_TRUE(shot->HasFlag(ProjectileCreepTrail));
        EXPECT_GE(boss->ProjectileCooldown, 89);
        EXPECT_LE(boss->ProjectileCooldown, 149);
    }
}

TEST(WeaverBossTest, RageLetsTheHeldMinionLooseAndSpraysMarkedOnes)
{
    RoutineWorld world(17);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    Entity_NPC* held = world.SpawnAwake(kMinion, 0, CellCentre(6, 4));
    ASSERT_NE(held, nullptr);
    // The link is set in both directions, as for a minion the boss holds. Rage has to undo both,
    // or one side would keep pointing at the other.
    held->SetParent(boss);
    boss->SetChild(held);
    boss->State = 13;
    boss->StateFrame = 0;
    boss->I1 = 200;
    boss->GetSprite().Play("RageBegin", true);
    // StateFrame stays 0 while the opening animation plays, so the loop ends on the call that
    // starts the rage proper.
    for (int frame = 0; frame < 40 && boss->StateFrame == 0; ++frame)
    {
        AI_Type413(*boss);
        boss->GetSprite().Update();
    }
    EXPECT_EQ(boss->GetChild(), nullptr);
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_TRUE(held->DiesOnPlayerTouch);
    // 200 at the start drains by 2 a frame.
    int frames = 0;
    for (; frames < 200 && boss->StateFrame > 0; ++frames)
    {
        AI_Type413(*boss);
        boss->GetSprite().Update();
    }
    // A meter of 200 losing 2 a frame lasts 100 frames, and it has to end at exactly 0.
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(boss->I1, 0);
    EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), "RageEnd");
    size_t sprayed = 0;
    for (Entity* entity : world.Living(kMinion))
    {
        auto* minion = static_cast<Entity_NPC*>(entity);
        // The freed minion carries the same mark as the sprayed ones and would be counted with
        // them.
        if (minion == held)
            continue;
        ++sprayed;
        EXPECT_TRUE(minion->DiesOnPlayerTouch);
        EXPECT_EQ(minion->GetParent(), nullptr);
        EXPECT_FLOAT_EQ(minion->HitPoints, minion->MaxHitPoints);
    }
    EXPECT_GT(sprayed, 0u);
    // One spawn per eighth frame over 100 frames gives 12 at most.
    EXPECT_LE(sprayed, 12u) << "at most one per eighth frame";
    RunState(*boss, 13, 60);
    EXPECT_EQ(boss->State, 3);
}

TEST(WeaverBossTest, AKillingBlowTurnsItIntoAThreePartWorm)
{
    RoutineWorld world(18);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    // Starts at 4, the highest count in the damage table, so the killing blow has no threshold
    // left to pass and adds no splitters that way.
    boss->I2 = 4;
    world.Step(2);
    Hit(world, *boss, 5000.0f);
    world.Step(2);
    // The pointer is used long after the blow, so the boss has to survive as an object: the change
    // to the worm happens in place, on the same entity.
    ASSERT_TRUE(boss->Exists());
    EXPECT_FALSE(boss->IsDead());
    EXPECT_EQ(boss->State, 16);
    // The dying boss gets a fifth of its 1000 health back, which the worm's head then carries on
    // with.
    EXPECT_FLOAT_EQ(boss->HitPoints, 200.0f);
    for (int frame = 0; frame < 120 && boss->Type == kWeaver; ++frame)
        world.Step();
    ASSERT_EQ(boss->Type, 28);
    EXPECT_EQ(boss->SubType, 1000);
    EXPECT_EQ(boss->SpawnerType, kWeaver);
    EXPECT_FLOAT_EQ(boss->MaxHitPoints, 1000.0f);
    // An upper limit only, since the world was stepped for many frames on the way here.
    EXPECT_LE(boss->HitPoints, 200.0f);
    auto* first = boss->GetChildNPC();
    ASSERT_NE(first, nullptr);
    auto* second = first->GetChildNPC();
    ASSERT_NE(second, nullptr);
    // The worm is a chain from the boss to the first part to the second, linked by child pointers
    // going down and parent pointers going up.
    EXPECT_EQ(first->GetParent(), boss);
    EXPECT_EQ(second->GetParent(), first);
    EXPECT_EQ(first->I1, 1);
    EXPECT_EQ(second->I1, 2);
    EXPECT_EQ(world.Living(72).size(), 1u);
    EXPECT_EQ(world.Living(73).size(), 2u);
    EXPECT_EQ(world.CountSounds(141), 1u);
    EXPECT_GE(world.Living(kMinion).size(), 1u);
}

TEST(WeaverBossTest, TheMorphSetsTheWormPartsUp)
{
    RoutineWorld world(19);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    // The player straight above makes the worm's first direction exactly (0, -1).
    world.Player().Position = boss->Position + Vector2(0.0f, -100.0f);
    boss->State = 16;
    boss->HitPoints = 200.0f;
    boss->GetSprite().Play("Death", true);
    // Only the routine and the sprite are run here, so the fields can be compared exactly, as the
    // change itself left them.
    RunState(*boss, 16, 120);
    ASSERT_EQ(boss->Type, 28);
    EXPECT_EQ(boss->State, 8);
    EXPECT_EQ(boss->StateFrame, 0);
    EXPECT_EQ(boss->V1.X, 0.0f);
    EXPECT_EQ(boss->V1.Y, -1.0f);
    EXPECT_EQ(boss->RenderZOffset, 1500);
    EXPECT_FALSE(boss->HasEntityFlags(EntityFlag::NoKillNotify));
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_FLOAT_EQ(boss->HitPoints, 200.0f);
    auto* first = boss->GetChildNPC();
    ASSERT_NE(first, nullptr);
    auto* second = first->GetChildNPC();
    ASSERT_NE(second, nullptr);
    // Each part lies 1000 behind the one before it: 1500 for the head, then 500 and -500.
    EXPECT_EQ(first->RenderZOffset, 500);
    EXPECT_EQ(second->RenderZOffset, -500);
    EXPECT_FLOAT_EQ(first->ShadowSize, 0.34f);
    EXPECT_FLOAT_EQ(second->ShadowSize, 0.26f);
    for (Entity_NPC* segment : {first, second})
    {
        EXPECT_TRUE(segment->HasEntityFlags(EntityFlag::NoBossHealthCount));
        // The two body parts start at full health, while the head above keeps its 200.
        EXPECT_FLOAT_EQ(segment->MaxHitPoints, 1000.0f);
        EXPECT_FLOAT_EQ(segment->HitPoints, 1000.0f);
    }
    EXPECT_EQ(world.CountSounds(115), 1u);
}

TEST(WeaverBossTest, WornAsAFormItNeitherFlinchesNorTurnsIntoTheWorm)
{
    RoutineWorld world(20);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    boss->FormType = 413;
    boss->State = 3;
    boss->HitPoints = 100.0f;
    // Health falls from 100 to 50. An ordinary boss that low would pass thresholds and flinch, but
    // with FormType set neither may happen.
    Hit(world, *boss, 50.0f);
    AI_Type413(*boss);
    EXPECT_EQ(boss->I2, 0);
    EXPECT_NE(boss->State, 16);
    EXPECT_EQ(world.CountSounds(28), 0u);
}

TEST(WeaverBossTest, TheRageMeterGrowsWithTheThresholdsPassed)
{
    const struct
    {
        int32_t Thresholds;
        float Damage;
        // The gain is the damage times (0.6 × thresholds + 1), less 1 for the drain: 10 damage
        // gives 9 at no threshold, 16 - 1 = 15 at one and 34 - 1 = 33 at four. Without damage the
        // meter stays at 0 and does not go negative.
        int32_t Meter;
    } cases[] = {{0, 10.0f, 9}, {1, 10.0f, 15}, {4, 10.0f, 33}, {4, 0.0f, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(21);
        Entity_NPC* boss = Weaver(world);
        ASSERT_NE(boss, nullptr);
        // In the flinch state the boss makes no idle choice, which could otherwise disturb the
        // meter.
        boss->State = 5;
        boss->I2 = c.Thresholds;
        if (c.Damage > 0.0f)
            Hit(world, *boss, c.Damage);
        AI_Type413(*boss);
        EXPECT_EQ(boss->I1, c.Meter) << c.Thresholds << " " << c.Damage;
    }
}

TEST(WeaverBossTest, AHeldMinionRemovedMidJumpLeavesNoDanglingLink)
{
    RoutineWorld world(22);
    Entity_NPC* boss = Weaver(world);
    ASSERT_NE(boss, nullptr);
    Entity_NPC* held = world.SpawnAwake(kMinion, 0, CellCentre(9, 4));
    ASSERT_NE(held, nullptr);
    held->SetParent(boss);
    boss->SetChild(held);
    boss->State = 6;
    boss->GetSprite().Play("Jump", true);
    // The minion goes while the boss still holds it as its child. After one world step that link
    // must be empty, before the jump goes on to use it.
    held->Remove();
    world.Step();
    EXPECT_EQ(boss->GetChild(), nullptr);
    world.Step(90);
    // A position that is infinite or not a number would show that the jump had gone on with bad
    // values.
    EXPECT_TRUE(std::isfinite(boss->Position.X) && std::isfinite(boss->Position.Y));
}

} // namespace
