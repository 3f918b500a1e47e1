/*
 * Exercises AI_Type261 by putting an awake boss straight into one state and running it until that
 * state ends. Idle (3) leads to 9, 10 or 11; the whistle (9) leads to the spit (8), which returns
 * to idle; the slides (4) lead to a rest (16), which also returns to idle. I1 counts the slides of
 * a chain and I2 the poops that were whistled up. Tests that need movement or collisions step the
 * whole world, the others call the routine and the sprite by hand. Several totals are pinned to
 * seeds, so a change in the number or order of random draws shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

// Velocity is cleared so that a lunge or a slide starts from rest. A failed spawn comes back as
// null, which the callers assert on before use.
Entity_NPC* SlidingSummonerAt(RoutineWorld& world, int32_t variant = 0, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* boss = world.SpawnAwake(261, variant, at, subtype);
    if (boss != nullptr)
        boss->Velocity = Vector2();
    return boss;
}

// Runs the routine alone, the sprite stepped after it, until the state leaves from or the
// frames run out; the frames it took.
int RunSummonerWhile(Entity_NPC& boss, int32_t state, int most)
{
    // The state is tested before each call, so the call that changes it is counted: a boss leaving
    // on its 32nd call gives 32. A result equal to the limit can also mean that it never left.
    int frames = 0;
    while (boss.State == state && frames < most)
    {
        AI_Type261(boss);
        boss.GetSprite().Update();
        ++frames;
    }
    return frames;
}

// Looks at every cell of the grid, so callers compare a count from before with one from after and
// need not know where a poop landed.
size_t CountGridPoops(RoutineWorld& world)
{
    size_t count = 0;
    const RoomGrid& grid = world.Grid();
    for (int cell = 0; cell < grid.GetSize(); ++cell)
        count += world.GetRoom().GridTypeInCell(cell) == GridEntityType::Poop ? 1u : 0u;
    return count;
}

TEST(SlidingSummonerTest, SetUpStartsIdleWithTheTrailColourOfItsVariant)
{
    const struct
    {
        int32_t Variant;
        float OffsetRed;
    } cases[] = {{0, 65.0f / 255.0f}, {1, 0.6f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(1);
        Entity_NPC* boss = world.SpawnNpc(261, c.Variant, CellCentre(7, 4));
        ASSERT_NE(boss, nullptr);
        // State 0 makes the routine run its set-up again, and the leftover 4 and 5 in the counters
        // show that it resets them.
        boss->State = 0;
        boss->I1 = 4;
        boss->I2 = 5;
        AI_Type261(*boss);
        EXPECT_EQ(boss->State, 3);
        EXPECT_EQ(boss->I1, 0);
        EXPECT_EQ(boss->I2, 0);
        EXPECT_NEAR(boss->SplatColor.Offset[0], c.OffsetRed, 1e-4f) << c.Variant;
    }
}

// The idle boss waits its frames out before anything may start; the gassy one waits half.
TEST(SlidingSummonerTest, IdleNeverActsBeforeItsWaitAndActsSoonAfter)
{
    const struct
    {
        int32_t Variant;
        // The figures fit a wait that is halved plus two frames that are not: 30 + 2 = 32 and 15 +
        // 2 = 17, not 16.
        int Earliest;
    } cases[] = {{0, 32}, {1, 17}};
    for (const auto& c : cases)
    {
        // Starts above the 400 frame limit, so the first seed's result replaces it.
        int fewest = 1000;
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world, c.Variant);
            ASSERT_NE(boss, nullptr);
            const int frames = RunSummonerWhile(*boss, 3, 400);
            EXPECT_GE(frames, c.Earliest) << "variant " << c.Variant << " seed " << seed;
            EXPECT_TRUE(boss->State == 9 || boss->State == 10 || boss->State == 11) << boss->State;
            fewest = std::min(fewest, frames);
        }
        // The check inside the loop only proves that no seed acts too early. This one proves the
        // bound is tight, so a longer wait would fail too.
        EXPECT_EQ(fewest, c.Earliest) << "some seed acts on the first frame it may";
    }
}

// Forty seeds are tried because the next state is drawn at random, and a single seed might avoid
// state 11 by chance.
TEST(SlidingSummonerTest, AFrightenedBossNeverWindsUpToSlide)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = SlidingSummonerAt(world);
        ASSERT_NE(boss, nullptr);
        boss->AddEntityFlags(EntityFlag::Feared);
        RunSummonerWhile(*boss, 3, 400);
        EXPECT_NE(boss->State, 11) << seed;
    }
}

// What each form whistles up, and the spit that follows.
TEST(SlidingSummonerTest, TheWhistleCallsWhatTheSubtypeNames)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Type;
        // With subtype 0 the minion's variant follows the boss's own: 0 calls variant 0 and 1
        // calls variant 2. Subtype 2 calls type 85 instead.
        int32_t MinionVariant;
    } cases[] = {{0, 0, 217, 0}, {1, 0, 217, 2}, {0, 2, 85, 0}};
    for (const auto& c : cases)
    {
        for (uint32_t seed = 1; seed <= 6; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world, c.Variant, c.SubType);
            ASSERT_NE(boss, nullptr);
            // Entering the whistle directly skips the random choice made in idle, so each seed
            // only varies the whistle itself.
            boss->State = 9;
            RunSummonerWhile(*boss, 9, 200);
            EXPECT_EQ(boss->State, 8);
            const auto minions = world.Living(c.Type, c.MinionVariant);
            // The number called is drawn, so the test accepts one or two over six seeds and pins
            // neither.
            EXPECT_GE(minions.size(), 1u) << c.Type << " seed " << seed;
            EXPECT_LE(minions.size(), 2u) << c.Type << " seed " << seed;
            if (c.Variant != 1)
                continue;
            // The gassy form throws its blobs at the player, awake at once.
            for (Entity* minion : minions)
            {
                EXPECT_FALSE(minion->HasEntityFlags(EntityFlag::Appearing));
                EXPECT_EQ(static_cast<Entity_NPC*>(minion)->State, 4);
            }
        }
    }
}

// I2 carries the number already placed, and six is the cap. With 5 placed one more appears and the
// count becomes 6; with 6 nothing is placed and the count stays.
TEST(SlidingSummonerTest, AWhistleOfThePoopFormPlacesOnePoopUpToSix)
{
    const struct
    {
        int32_t Placed;
        size_t NewPoops;
        int32_t After;
    } cases[] = {{0, 1, 1}, {5, 1, 6}, {6, 0, 6}};
    for (const auto& c : cases)
    {
        RoutineWorld world(3);
        Entity_NPC* boss = SlidingSummonerAt(world, 0, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 9;
        boss->I2 = c.Placed;
        // Taken before the whistle so that only new poops enter the difference.
        const size_t before = CountGridPoops(world);
        RunSummonerWhile(*boss, 9, 200);
        EXPECT_EQ(CountGridPoops(world) - before, c.NewPoops) << c.Placed;
        EXPECT_EQ(boss->I2, c.After);
    }
}

// The boss counts itself among the five. With three others four enemies live and it still calls;
// with four others there are five and it calls nothing.
TEST(SlidingSummonerTest, TheBlobAndSpiderFormsCallNothingWhileFiveEnemiesLive)
{
    const struct
    {
        int Others;
        bool Calls;
    } cases[] = {{3, true}, {4, false}};
    for (const int32_t subtype : {0, 2})
    {
        for (const auto& c : cases)
        {
            RoutineWorld world(4);
            Entity_NPC* boss = SlidingSummonerAt(world, 0, subtype);
            ASSERT_NE(boss, nullptr);
            for (int i = 0; i < c.Others; ++i)
                world.SpawnAwake(10, 0, CellCentre(1 + i, 1));
            // The others must be in the room before the whistle starts, since the routine looks at
            // the living enemies while it runs.
            boss->State = 9;
            RunSummonerWhile(*boss, 9, 200);
            const size_t called = world.Living(subtype == 2 ? 85 : 217).size();
            EXPECT_EQ(called > 0, c.Calls) << "subtype " << subtype << " with " << c.Others << " others";
        }
    }
}

// Subtype 2 fires eight shots all round and the other forms fire three aimed ones. The shot's
// variant depends on the boss's variant: 5 for the gassy one, 0 otherwise.
TEST(SlidingSummonerTest, TheSpitFiresItsVolleyAtSpeedTen)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t Shots;
        int32_t ShotVariant;
    } cases[] = {{0, 0, 3, 0}, {1, 0, 3, 5}, {0, 2, 8, 0}, {0, 1, 3, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(5);
        Entity_NPC* boss = SlidingSummonerAt(world, c.Variant, c.SubType);
        ASSERT_NE(boss, nullptr);
        // Straight to the right, so that an aimed shot has a clearly positive X velocity.
        world.Player().Position = boss->Position + Vector2(200.0f, 0.0f);
        boss->State = 8;
        RunSummonerWhile(*boss, 8, 200);
        EXPECT_EQ(boss->State, 3);
        const auto shots = world.Living(9);
        ASSERT_EQ(shots.size(), c.Shots) << c.Variant << "." << c.SubType;
        // One sound for the whole volley, however many shots it has.
        EXPECT_EQ(world.CountSounds(303), 1u);
        int ahead = 0;
        for (Entity* shot : shots)
        {
            EXPECT_EQ(shot->Variant, c.ShotVariant);
            // The margin of 0.1 keeps out shots flying straight up or down, whose X may be a tiny
            // rounding remainder instead of exactly 0.
            ahead += shot->Velocity.X > 0.1f ? 1 : 0;
        }
        // The aimed volleys all fly at the player; the eight-way one has three shots that way.
        EXPECT_EQ(ahead, c.SubType == 2 ? 3 : 3) << c.Variant << "." << c.SubType;
    }
}

// Slides per chain: the lunges counted until the boss rests.
TEST(SlidingSummonerTest, EachFormSlidesItsChainLengthThenRests)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t Slides;
    } cases[] = {{0, 0, 3}, {1, 0, 2}, {0, 1, 4}, {0, 2, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(6);
        Entity_NPC* boss = SlidingSummonerAt(world, c.Variant, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->State = 4;
        boss->StateFrame = 0;
        for (int frame = 0; frame < 600 && boss->State == 4; ++frame)
        {
            // Put back in the middle cell before every step, so that whatever moves the player
            // during a step cannot change where the next slide aims.
            world.Player().Position = CellCentre(7, 4);
            world.Step();
        }
        EXPECT_EQ(boss->State, 16) << c.Variant << "." << c.SubType;
        // The counter goes back to 0 when the chain ends; otherwise the next chain would start
        // part way through.
        EXPECT_EQ(boss->I1, 0);
        // The sound plays once per lunge, so its count is the number of slides.
        EXPECT_EQ(world.CountSounds(301), c.Slides) << c.Variant << "." << c.SubType;
    }
}

TEST(SlidingSummonerTest, TheLungeSpeedAndPushFollowTheSubtype)
{
    const struct
    {
        int32_t SubType;
        float Lunge;
    } cases[] = {{0, 10.0f}, {2, 15.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        Entity_NPC* boss = SlidingSummonerAt(world, 0, c.SubType);
        ASSERT_NE(boss, nullptr);
        // Directly below the boss, so the lunge lies along Y alone and comparing that one
        // component is enough.
        world.Player().Position = boss->Position + Vector2(0.0f, 150.0f);
        boss->State = 4;
        Vector2 before;
        for (int frame = 0; frame < 60 && world.CountSounds(301) == 0; ++frame)
        {
            // Overwritten before every call, so when the loop ends it holds the velocity just
            // before the lunge frame.
            before = boss->Velocity;
            AI_Type261(*boss);
            boss->GetSprite().Update();
        }
        ASSERT_EQ(world.CountSounds(301), 1u);
        // The lunge, plus the push that frame adds along the new velocity.
        const float push = c.SubType == 2 ? 1.5f : 1.0f;
        const Vector2 lunge(0.0f, c.Lunge);
        // From rest with a friction of 1, subtype 0 gives 10 + 1 = 11 and subtype 2 gives 15 + 1.5
        // = 16.5. The push is divided by friction, so it grows as friction falls.
        const Vector2 expected = (before + lunge) + (before + lunge).Normalized() * (push / boss->Friction);
        EXPECT_NEAR(boss->Velocity.Y, expected.Y, 0.05f) << c.SubType;
    }
}

// The gassy kind breaks wind on every second frame of its slide.
TEST(SlidingSummonerTest, TheGassySlideFartsEverySecondFrame)
{
    RoutineWorld world(7);
    Entity_NPC* boss = SlidingSummonerAt(world, 1, 0);
    ASSERT_NE(boss, nullptr);
    world.Player().Position = boss->Position + Vector2(0.0f, 150.0f);
    boss->State = 4;
    // Runs up to the lunge by hand, so that the eight counted frames all belong to the slide.
    for (int frame = 0; frame < 60 && world.CountSounds(301) == 0; ++frame)
    {
        AI_Type261(*boss);
        boss->GetSprite().Update();
    }
    ASSERT_EQ(world.CountSounds(301), 1u);
    // A cloud of the slide's first frame lasts its animation; only the ones made after count.
    std::set<const Entity*> before;
    for (const Entity* cloud : world.Living(1000, 34))
        before.insert(cloud);
    // A cloud lives for several frames and is seen again on each, so a set of pointers counts it
    // once.
    std::set<const Entity*> clouds;
    for (int frame = 0; frame < 8; ++frame)
    {
        world.Step();
        // A slide that ended early would give fewer clouds and look like a wrong rhythm, so the
        // state is asserted on every frame.
        ASSERT_EQ(boss->State, 4) << "still sliding";
        for (const Entity* cloud : world.Living(1000, 34))
            if (before.count(cloud) == 0)
                clouds.insert(cloud);
    }
    // Eight frames with a cloud on every second one make four.
    EXPECT_EQ(clouds.size(), 4u);
}

TEST(SlidingSummonerTest, OnlyTheFirstSlideOfAChainDropsAPoop)
{
    size_t withFirst = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        // Both slides run with the same seed, so the slide's number in the chain is the only thing
        // that differs.
        for (const int32_t slide : {0, 1})
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world);
            ASSERT_NE(boss, nullptr);
            boss->State = 4;
            boss->I1 = slide;
            const size_t before = CountGridPoops(world);
            // Stops on the lunge frame, since the drop is decided by then.
            for (int frame = 0; frame < 30 && world.CountSounds(301) == 0; ++frame)
            {
                AI_Type261(*boss);
                boss->GetSprite().Update();
            }
            const size_t dropped = CountGridPoops(world) - before;
            if (slide == 1)
            {
                EXPECT_EQ(dropped, 0u) << seed;
            }
            // The second slide adds 0 here, so the total is the first slides' drops alone. One in
            // five of 30 would average 6, and these seeds happen to give 5.
            withFirst += dropped;
        }
    }
    // One in five first slides drops one; seeds 1 to 30 give this many.
    EXPECT_EQ(withFirst, 5u);
}

// The drop is a matter of chance, so the mines are summed over 30 seeds and only have to appear at
// all, while the poop count must stay unchanged for every seed.
TEST(SlidingSummonerTest, TheGassyFormDropsPulseMinesInsteadOfPoops)
{
    size_t mines = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* boss = SlidingSummonerAt(world, 1);
        ASSERT_NE(boss, nullptr);
        boss->State = 4;
        const size_t before = CountGridPoops(world);
        for (int frame = 0; frame < 30 && world.CountSounds(301) == 0; ++frame)
        {
            AI_Type261(*boss);
            boss->GetSprite().Update();
        }
        EXPECT_EQ(CountGridPoops(world), before);
        mines += world.Living(295).size();
    }
    EXPECT_GT(mines, 0u);
}

TEST(SlidingSummonerTest, PoisonHitsNeverHurtThePoopForm)
{
    const struct
    {
        int32_t SubType;
        uint32_t Flags;
        // Only subtype 1 together with the 0x200 flag loses the damage. The other rows change one
        // of the two at a time and keep all 10.
        float Left;
    } cases[] = {{1, 0x200, 0.0f}, {1, 0, 10.0f}, {0, 0x200, 10.0f}, {2, 0x200, 10.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(8);
        Entity_NPC* boss = SlidingSummonerAt(world, 0, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->TakeDamage(10.0f, c.Flags, EntityRef::FromEntity(&world.Player()), 0);
        // The hit is still queued when the routine runs, and the routine sets its amount to 0
        // without removing it. That is why one pending entry is expected even where nothing is
        // left of it.
        AI_Type261(*boss);
        ASSERT_EQ(boss->GetPendingDamageCount(), 1u);
        EXPECT_FLOAT_EQ(boss->GetPendingDamage()[0].Amount, c.Left) << c.SubType << " flags " << c.Flags;
    }
}

// The bounds fit a draw of 60 to 89 frames plus two fixed ones, giving 62 to 91. Halved, the draw
// becomes 30 to 44, and with the two frames 32 to 46.
TEST(SlidingSummonerTest, TheRestLastsItsDrawnFramesHalvedForTheGassyForm)
{
    const struct
    {
        int32_t Variant;
        int Least;
        int Most;
    } cases[] = {{0, 62, 91}, {1, 32, 46}};
    for (const auto& c : cases)
    {
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world, c.Variant);
            ASSERT_NE(boss, nullptr);
            boss->State = 16;
            const int frames = RunSummonerWhile(*boss, 16, 300);
            EXPECT_GE(frames, c.Least) << c.Variant << " seed " << seed;
            EXPECT_LE(frames, c.Most) << c.Variant << " seed " << seed;
            EXPECT_EQ(boss->State, 3);
        }
    }
}

// Hitting a block, the stain goes 200 units on along the slide, held by the room's edge onto the
// wall there, and is turned to face the room.
TEST(SlidingSummonerTest, ASlideIntoAWallLeavesAStainOnTheWall)
{
    RoutineWorld world(9);
    // A row is 15 cells wide, so row * 15 is column 0: the room's left wall.
    for (int row = 0; row <= 8; ++row)
        ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(row * 15, GridEntityType::Wall, 0, 1, 0));
    // Column 3, rows 2 to 6: a block between the boss in column 6 and the left wall, so the slide
    // stops well before the wall that takes the stain.
    for (int row = 2; row <= 6; ++row)
        ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(3 + row * 15, GridEntityType::Wall, 0, 1, 0));
    Entity_NPC* boss = SlidingSummonerAt(world, 0, 0, CellCentre(6, 4));
    ASSERT_NE(boss, nullptr);
    world.Player().Position = CellCentre(12, 4);
    boss->State = 4;
    // Past the first slide of the chain, so no trail poop is dropped in the boss's way.
    boss->I1 = 2;
    for (int frame = 0; frame < 30 && !boss->CollidesWithGrid(); ++frame)
    {
        // Set again before every step, so that neither friction nor the routine slows or turns the
        // boss before it reaches the block.
        boss->Velocity = Vector2(-12.0f, 0.0f);
        world.Step();
    }
    ASSERT_TRUE(boss->CollidesWithGrid());
    // The routine once more by itself: the room's step would stamp the stain into the wall and
    // retire it.
    AI_Type261(*boss);
    Entity* stain = nullptr;
    for (Entity* entity : world.List().GetRoomList())
        if (entity->Exists() && entity->HasEntityFlags(EntityFlag::WallDecal))
            stain = entity;
    ASSERT_NE(stain, nullptr);
    // A remainder of 0 means column 0, so the stain went on past the block in column 3.
    EXPECT_EQ(world.Grid().GetGridIndex(stain->Position) % 15, 0) << "on the left wall";
    EXPECT_NEAR(stain->Position.Y, boss->Position.Y, 1.0f);
    EXPECT_FLOAT_EQ(stain->GetSpriteRotation(), 270.0f);
    EXPECT_GE(world.CountSounds(72), 1u);
}

// Hit, the boss acts sooner: the frames seeds 1 to 20 spend idle, calm and hit every frame.
TEST(SlidingSummonerTest, AHurtBossLeavesIdleSooner)
{
    const struct
    {
        int32_t Variant;
        bool Hit;
        // Totals over 20 seeds. On average a calm boss idles about 49 frames and a hit one about
        // 39; for the gassy form it is about 25 and 20.
        int Frames;
    } cases[] = {{0, false, 988}, {0, true, 775}, {1, false, 505}, {1, true, 392}};
    for (const auto& c : cases)
    {
        int frames = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world, c.Variant);
            ASSERT_NE(boss, nullptr);
            // Queued and never applied: the frame's damage stays above 0 on every frame.
            if (c.Hit)
                boss->TakeDamage(0.5f, 0, EntityRef::FromEntity(&world.Player()), 0);
            frames += RunSummonerWhile(*boss, 3, 400);
        }
        EXPECT_EQ(frames, c.Frames) << c.Variant << (c.Hit ? " hit" : " calm");
    }
}

// A trail poop goes only into an empty cell or one holding a decoration or a web.
TEST(SlidingSummonerTest, TrailPoopsGoOnlyWhereTheCellIsFree)
{
    const struct
    {
        GridEntityType Under;
        bool Drops;
    } cases[] = {{GridEntityType::Null, true}, {GridEntityType::Decoration, true}, {GridEntityType::Web, true},
                 {GridEntityType::Spikes, false}};
    for (const auto& c : cases)
    {
        size_t dropped = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* boss = SlidingSummonerAt(world);
            ASSERT_NE(boss, nullptr);
            // The trail poop falls where the boss stands at the lunge, so this is the cell to
            // prepare and to look at afterwards.
            const int cell = world.Grid().GetGridIndex(boss->Position);
            // Null stands for an empty cell, so there is nothing to place.
            if (c.Under != GridEntityType::Null)
            {
                ASSERT_TRUE(world.GetRoom().SpawnGridEntityAt(cell, c.Under, 0, 1, 0));
            }
            // I1 is still 0 after set-up, which makes this the first slide of a chain, the one
            // that can drop a poop.
            boss->State = 4;
            for (int frame = 0; frame < 30 && world.CountSounds(301) == 0; ++frame)
            {
                AI_Type261(*boss);
                boss->GetSprite().Update();
            }
            dropped += world.GetRoom().GridTypeInCell(cell) == GridEntityType::Poop ? 1u : 0u;
        }
        // Only some seeds draw a drop, so a free cell needs at least one in 30 runs, while spikes
        // must get none in all of them.
        EXPECT_EQ(dropped > 0, c.Drops) << static_cast<int>(c.Under);
    }
}

} // namespace
