/*
 * Drives the wall crawlers, types 240, 241, 242 and 304, through their shared routine AI_Type240
 * and checks how they cling, crawl, attack and burn. Each case builds its own RoutineWorld from a
 * fixed seed, spawns one crawler beside a wall, places the player and then calls the routine by
 * hand. State 4 is crawling and state 8 is attacking. The tests do not step the world, so shots,
 * beams and the player stay as the routine left them. Attacks and the flame also follow the
 * sprite, so the helpers that run them must advance it after each call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The coordinates a crawler is held to: L and R are x values of the side walls, T and B are y
// values of the top and bottom walls.
struct Lines
{
    float L, R, T, B;
};

// Each line lies 5 inside the grid's corners. The anchor checks compare positions exactly, so a
// change to this inset must match the one the routine uses.
Lines WallLinesOf(RoutineWorld& world)
{
    const Vector2 tl = world.Grid().GetTopLeftPos();
    const Vector2 br = world.Grid().GetBottomRightPos();
    return {tl.X + 5.0f, br.X - 5.0f, tl.Y + 5.0f, br.Y - 5.0f};
}

TEST(WallCrawlerTest, ItClingsToTheNearestWallLeftFirstOnATie)
{
    // This world serves only to measure the room: the table below needs the wall lines before the
    // world of any case exists.
    RoutineWorld probe(61);
    const Lines w = WallLinesOf(probe);
    // The first two rows fix the tie rule. At 30 from both the left and the top line the crawler
    // takes wall 3, the left one; at 29 from the top it takes wall 1. The side walls expect a
    // width of 1.8, a quarter turn and the WallsY class, while the top and bottom keep width 1.0
    // and WallsX.
    const struct
    {
        int32_t Type;
        Vector2 At;
        // Numbered 1 top, 2 bottom, 3 left, 4 right, so a value of 3 or more means a side wall.
        int32_t Wall;
        float Rotation;
        Vector2 Offset;
        float SizeX;
        Vector2 V1;
        EntityGridCollisionClass Grid;
    } cases[] = {
        {240, {w.L + 30.0f, w.T + 30.0f}, 3, -90.0f, {0.0f, -25.0f}, 1.8f, {0.0f, 5.0f}, EntityGridCollisionClass::WallsY},
        {240, {w.L + 30.0f, w.T + 29.0f}, 1, 0.0f, {0.0f, 0.0f}, 1.0f, {5.0f, 0.0f}, EntityGridCollisionClass::WallsX},
        {241, {w.L + 20.0f, 260.0f}, 3, -90.0f, {0.0f, 0.0f}, 1.8f, {0.0f, 5.0f}, EntityGridCollisionClass::WallsY},
        {304, {w.R - 20.0f, 260.0f}, 4, 90.0f, {0.0f, -25.0f}, 1.8f, {0.0f, 5.0f}, EntityGridCollisionClass::WallsY},
        {242, {300.0f, w.B - 20.0f}, 2, 180.0f, {0.0f, 0.0f}, 1.0f, {5.0f, 0.0f}, EntityGridCollisionClass::WallsX},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(61);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, c.At);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->I1, c.Wall) << c.Type << " at " << c.At.X << "," << c.At.Y;
        EXPECT_EQ(npc->State, 4);
        EXPECT_FLOAT_EQ(npc->GetSprite().Rotation, c.Rotation) << c.Type;
        EXPECT_EQ(npc->PositionOffset, c.Offset) << c.Type;
        EXPECT_FLOAT_EQ(npc->SizeMulti.X, c.SizeX) << c.Type;
        EXPECT_EQ(npc->V1, c.V1) << c.Type;
        EXPECT_EQ(npc->GetGridCollisionClass(), c.Grid) << c.Type;
        const bool side = c.Wall >= 3;
        // Clinging changes only the coordinate across the wall. Type 304 spawned at (w.R - 20,
        // 260) must end at (w.R, 260), its y untouched.
        const Vector2 anchor = side ? Vector2(c.Wall == 3 ? w.L : w.R, c.At.Y) : Vector2(c.At.X, c.Wall == 1 ? w.T : w.B);
        EXPECT_EQ(npc->Position, anchor) << c.Type;
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Walk");
    }
}

// A crawler on the top wall at x, its attack put off, the player at dx below it.
Entity_NPC* OnTopWall(RoutineWorld& world, int32_t type, float x, float playerDx)
{
    const Lines w = WallLinesOf(world);
    Entity_NPC* npc = world.SpawnAwake(type, 0, Vector2(x, w.T + 10.0f));
    if (npc == nullptr)
        return nullptr;
    // Without this the first attack would come on the second call, and the tests that call the
    // routine twice to see it move would find it in state 8 instead.
    npc->StateFrame = 1000;
    world.Player().Position = Vector2(x + playerDx, 300.0f);
    world.Player().Velocity = Vector2();
    return npc;
}

TEST(WallCrawlerTest, ItSlidesToKeepLevelWithThePlayerAndStandsWithin10)
{
    // The dead zone includes its edge: with the player 10 to the side the crawler stands, at 11 it
    // moves at full speed. Types 240 and 304 slide at 5 and type 241 at 2.5. Fear only reverses
    // the sign, so type 241 with the player at -50 goes to +2.5.
    const struct
    {
        int32_t Type;
        float PlayerDx;
        bool Feared;
        float Velocity;
    } cases[] = {
        {240, 50.0f, false, 5.0f},   {240, -50.0f, false, -5.0f}, {241, 50.0f, false, 2.5f}, {304, -50.0f, false, -5.0f},
        {240, 10.0f, false, 0.0f},   {240, 11.0f, false, 5.0f},   {240, -9.0f, false, 0.0f},
        // Frightened, it heads away from the player.
        {240, 50.0f, true, -5.0f},   {241, -50.0f, true, 2.5f},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        Entity_NPC* npc = OnTopWall(world, c.Type, 300.0f, c.PlayerDx);
        ASSERT_NE(npc, nullptr);
        if (c.Feared)
            npc->AddEntityFlags(EntityFlag::Feared);
        AI_Type240(*npc);
        // The first frame may turn it round; the second moves it.
        AI_Type240(*npc);
        EXPECT_FLOAT_EQ(npc->Velocity.X, c.Velocity) << c.Type << " player at " << c.PlayerDx;
        EXPECT_EQ(npc->Velocity.Y, 0.0f);
        // Standing is not a separate animation: the crawler stays in "Walk" but is held on its
        // first frame.
        if (c.Velocity == 0.0f)
        {
            EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Walk");
            EXPECT_EQ(npc->GetSprite().GetFrame(), 0) << "held at frame 0";
        }
        else
        {
            // On the top wall the sprite is flipped when moving right, so a velocity of 5 expects
            // FlipX true and -5 expects it false.
            EXPECT_EQ(npc->GetSprite().FlipX, c.Velocity > 0.0f) << "facing along the top wall";
        }
    }
}

TEST(WallCrawlerTest, ThePatrollerRunsEndToEndAtAQuarterAndTurnsAtTheEnds)
{
    RoutineWorld world(63);
    const Lines w = WallLinesOf(world);
    // It starts 30 short of the right line with the player 200 to its left. Going right therefore
    // shows that it does not follow the player as the other kinds do.
    Entity_NPC* npc = OnTopWall(world, 242, w.R - 30.0f, -200.0f);
    ASSERT_NE(npc, nullptr);
    AI_Type240(*npc);
    EXPECT_FLOAT_EQ(npc->Velocity.X, 1.25f) << "it patrols whatever the player does";
    // Puts it 1 past its turning point, which is its own Size short of the wall line. One call
    // must both bring it back to that point and reverse it.
    npc->Position.X = w.R - npc->Size + 1.0f;
    AI_Type240(*npc);
    EXPECT_FLOAT_EQ(npc->Position.X, w.R - npc->Size);
    EXPECT_FLOAT_EQ(npc->Velocity.X, -1.25f);
}

// The first call after the spawn leaves it crawling and the second starts the attack. The wait
// drawn for the next attack is 15 to 59, one less than the frame counts in the test's name.
TEST(WallCrawlerTest, TheFirstAttackComesTwoFramesAfterSetUpThenEvery16To60)
{
    RoutineWorld world(64);
    const Lines w = WallLinesOf(world);
    Entity_NPC* npc = world.SpawnAwake(240, 0, Vector2(300.0f, w.T + 10.0f));
    ASSERT_NE(npc, nullptr);
    world.Player().Position = Vector2(300.0f, 300.0f);
    AI_Type240(*npc);
    EXPECT_EQ(npc->State, 4);
    AI_Type240(*npc);
    EXPECT_EQ(npc->State, 8);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Attack");
    EXPECT_GE(npc->StateFrame, 15);
    EXPECT_LE(npc->StateFrame, 59);
    // Pins the draw itself, not just its range. Adding or removing a random draw ahead of this one
    // can shift the value while the two range checks still pass.
    EXPECT_EQ(npc->StateFrame, 23) << "what seed 64 gives";
}

TEST(WallCrawlerTest, NeitherAFrightenedNorAConfusedCrawlerAttacksOftenOrAtAll)
{
    // Feared and Shrunk must rule out attacks entirely, while Confused only makes them rare. At
    // one in a hundred, 300 frames give about 3 attacks, so the bounds of 1 to 11 leave room for
    // chance.
    for (const EntityFlag flag : {EntityFlag::Feared, EntityFlag::Shrunk, EntityFlag::Confused})
    {
        RoutineWorld world(65);
        const Lines w = WallLinesOf(world);
        Entity_NPC* npc = world.SpawnAwake(242, 0, Vector2(300.0f, w.T + 10.0f));
        ASSERT_NE(npc, nullptr);
        npc->AddEntityFlags(flag);
        int attacks = 0;
        for (int frame = 0; frame < 300; ++frame)
        {
            AI_Type240(*npc);
            if (npc->State == 8)
            {
                ++attacks;
                npc->State = 4;
                // Sends it back to crawling with its wait already over, so the next frame may
                // attack again. Otherwise the frames spent attacking and waiting would leave far
                // fewer than 300 chances.
                npc->StateFrame = -1;
            }
        }
        if (flag == EntityFlag::Confused)
        {
            EXPECT_GT(attacks, 0) << "one in a hundred";
            EXPECT_LT(attacks, 12) << "one in a hundred";
        }
        else
        {
            EXPECT_EQ(attacks, 0);
        }
    }
}

// A crawler on a wall put into its attack, stepped by its routine alone to the attack's end.
void RunAttack(RoutineWorld& world, Entity_NPC& npc)
{
    npc.State = 8;
    npc.GetSprite().Play("Attack", true);
    // The routine runs before the sprite moves on, so it sees the first frame of "Attack" as well.
    // The limit of 40 ends the loop if the attack never finishes, and the caller's check of State
    // then fails.
    for (int frame = 0; frame < 40 && npc.State == 8; ++frame)
    {
        AI_Type240(npc);
        npc.GetSprite().Update();
    }
    (void)world;
}

TEST(WallCrawlerTest, EachKindAttacksOutOfItsWall)
{
    // Shots are entities of type 9 and lasers of type 7. Types 240 and 242 fire three shots and
    // type 241 one beam, and each attack plays sound 317 once, however many shots it fires.
    const struct
    {
        int32_t Type;
        bool Left;
        size_t Shots;
        Vector2 Velocity;
        size_t Lasers;
        size_t Sounds;
    } cases[] = {
        {240, false, 3u, {0.0f, 8.0f}, 0u, 1u},
        {240, true, 3u, {8.0f, 0.0f}, 0u, 1u},
        {242, false, 3u, {0.0f, 8.0f}, 0u, 1u},
        {241, false, 0u, {}, 1u, 1u},
        {241, true, 0u, {}, 1u, 1u},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(66);
        const Lines w = WallLinesOf(world);
        Entity_NPC* npc = world.SpawnAwake(c.Type, 0, c.Left ? Vector2(w.L + 10.0f, 260.0f) : Vector2(300.0f, w.T + 10.0f));
        ASSERT_NE(npc, nullptr);
        world.Player().Position = world.Grid().GetCenterPos();
        // Drops whatever was played during the spawn, so that the count at the end covers the
        // attack alone.
        world.Sounds.clear();
        RunAttack(world, *npc);
        EXPECT_EQ(npc->State, 4) << c.Type << " back to crawling";
        const auto shots = world.Living(9);
        EXPECT_EQ(shots.size(), c.Shots) << c.Type;
        if (c.Type == 240)
        {
            // All three shots must match the same velocity, so they fly parallel and not as a fan:
            // (0, 8) from the top wall, (8, 0) from the left.
            for (const Entity* shot : shots)
                EXPECT_NEAR((shot->Velocity - c.Velocity).Length(), 0.0f, 0.05f) << "straight out of the wall";
        }
        const auto lasers = world.Living(7);
        // This has to stop the test on a mismatch, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(lasers.size(), c.Lasers) << c.Type;
        if (c.Lasers > 0)
        {
            const auto* laser = dynamic_cast<const Entity_Laser*>(lasers.front());
            ASSERT_NE(laser, nullptr);
            // Zero degrees points right, out of the left wall. Since y grows downward, 90 points
            // down, out of the top wall.
            EXPECT_NEAR(laser->StartAngleDegrees, c.Left ? 0.0f : 90.0f, 1e-3f);
            EXPECT_FLOAT_EQ(laser->DepthOffset, 1000.0f);
            EXPECT_EQ(laser->Timeout, 44) << "45, less its update at once";
        }
        EXPECT_EQ(world.CountSounds(317), c.Sounds) << c.Type;
    }
}

// A burner on the top wall, the player lined up below it at dy.
Entity_NPC* Burner(RoutineWorld& world, bool left, float dy)
{
    const Lines w = WallLinesOf(world);
    Entity_NPC* npc = world.SpawnAwake(304, 0, left ? Vector2(w.L + 10.0f, 260.0f) : Vector2(300.0f, w.T + 10.0f));
    if (npc == nullptr)
        return nullptr;
    // On the left wall dy is measured along x, and the player stands 15 above the crawler's own y
    // to be lined up. On the top wall it simply shares the crawler's x.
    world.Player().Position = left ? Vector2(w.L + dy, 260.0f - 15.0f) : Vector2(300.0f, w.T + dy);
    world.Player().Velocity = Vector2();
    return npc;
}

// Steps the burner by its routine and its sprite until its flame burns; false if it never does.
bool Ignite(Entity_NPC& npc)
{
    // The sprite must advance along with the routine for the flame to get from starting to
    // burning. The 60 frames bound the wait, and callers assert the result so they don't go on
    // with an unlit burner.
    for (int frame = 0; frame < 60 && npc.I2 != 2; ++frame)
    {
        AI_Type240(npc);
        npc.GetSprite().Update();
    }
    return npc.I2 == 2;
}

TEST(WallCrawlerTest, TheBurnerLightsInTheBandPuffsOutAndPutsItAway)
{
    for (const bool left : {false, true})
    {
        RoutineWorld world(67);
        // At 200 from the wall the player is in the band, which lights the flame, yet beyond its
        // reach of 80, so it takes no hit.
        Entity_NPC* npc = Burner(world, left, 200.0f);
        ASSERT_NE(npc, nullptr);
        AI_Type240(*npc);
        EXPECT_EQ(npc->I2, 1) << "in the band, it starts";
        EXPECT_EQ(world.CountSounds(13), 1u);
        ASSERT_TRUE(Ignite(*npc));
        // The puffs need frames of burning to gather. Sound 317 must still be counted once after
        // these 20 calls, which shows that it belongs to the lighting and not to each burning
        // frame.
        for (int frame = 0; frame < 20; ++frame)
            AI_Type240(*npc);
        EXPECT_EQ(world.CountSounds(317), 1u) << "lit once";
        EXPECT_EQ(world.Living(1000, 22).size(), left ? 7u : 5u) << (left ? "left wall" : "top wall");
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "AttackLoopIdle");
        // Moves the player 45 along the wall, past the band's half width of 25, while its distance
        // from the wall stays the same. Only leaving the band can then explain the change.
        world.Player().Position = world.Player().Position + (left ? Vector2(0.0f, 45.0f) : Vector2(45.0f, 0.0f));
        AI_Type240(*npc);
        EXPECT_EQ(npc->I2, 3) << "out of the band, it puts the flame away";
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "PutAway");
    }
}

TEST(WallCrawlerTest, TheBurnersFlameHurtsWithinItsReachAndBand)
{
    // Reach on the top wall is 80 from the crawler; the band 25 to either side of its line.
    const struct
    {
        Vector2 Offset;
        bool Hurts;
    } cases[] = {{{0.0f, 79.0f}, true}, {{0.0f, 81.0f}, false}, {{24.0f, 60.0f}, true}, {{26.0f, 60.0f}, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(68);
        // Lit with the player in the band but out of reach.
        Entity_NPC* npc = Burner(world, false, 200.0f);
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(Ignite(*npc));
        Entity_Player& player = world.Player();
        player.Position = npc->Position + c.Offset;
        // The cooldown is the only sign of a hit used here, so it must be zero beforehand. One
        // left from an earlier hit would make the cases that expect no harm fail.
        ASSERT_EQ(player.GetDamageCooldown(), 0);
        AI_Type240(*npc);
        // A hit the player takes starts its blinking cooldown.
        EXPECT_EQ(player.GetDamageCooldown() > 0, c.Hurts) << c.Offset.X << "," << c.Offset.Y;
    }
}

// The flame's hit may kill: a player on its last half heart dies of it.
TEST(WallCrawlerTest, TheBurnersFlameKillsAPlayerOnItsLastHalfHeart)
{
    const struct
    {
        int32_t Hearts;
        bool Dies;
    } cases[] = {{1, true}, {6, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(68);
        Entity_NPC* npc = Burner(world, false, 200.0f);
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(Ignite(*npc));
        Entity_Player& player = world.Player();
        player.Health.MaxHearts = 6;
        player.Health.Hearts = c.Hearts;
        // Soul and bone hearts are emptied so that the red hearts alone decide whether the hit
        // kills.
        player.Health.SoulHearts = 0;
        player.Health.BoneHearts = 0;
        player.Position = npc->Position + Vector2(0.0f, 60.0f);
        AI_Type240(*npc);
        // Proves that the flame landed in both cases. Without it the player with 6 half hearts
        // would also pass if the flame had simply missed.
        ASSERT_GT(player.GetDamageCooldown(), 0) << "the flame hit";
        EXPECT_EQ(player.IsDead(), c.Dies) << c.Hearts << " half hearts, left " << player.Health.Hearts;
    }
}

} // namespace
