/*
 * Checks how rocks merge into big rocks, split, break, explode, come back from a save and drop
 * things. The layout tests draw a small map with Build, which spawns the rocks and then runs their
 * PostInit, and read it back as text with Draw. The other tests mostly spawn a single rock, hit it
 * with Destroy and look at its state, its cell or the entities in the room. A rock's behaviour
 * hangs on its spawn seed, so the seeds are either searched for with the drop generator or fixed
 * in tables. Tests that need a player add a local one and take it out again at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EntityFloorWorld.h"
#include "GoldenFile.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "grid/GridEntity_Rock.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using Kind = GridEntityType;
// The rock states as saved with the room.
constexpr int32_t kRockRockBroken = 2;
// Lit and cracked both lie above broken, which is 2, so a broken rock must be recognised by
// equality and not by a greater-or-equal test.
constexpr int32_t kRockLit = 3;
// A special rock's state between its first and its second hit; its cell is still solid.
constexpr int32_t kRockCracked = 4;

// The drop generator of a rock: its spawn seed with the triple 5, 9, 7 (row 35).
RNG DropsOf(uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, 35);
    return rng;
}

// A seed whose rock takes part in merging (first draw not a multiple of 4) and, for a full
// two-by-two block, keeps it whole (second draw a multiple of 4) or not.
uint32_t MergingSeed(bool keepsBlock)
{
    // Tries seeds upwards from 1 and returns the first that fits, so the result is the same on
    // every run. With even draws about 3 in 16 seeds keep a block and 9 in 16 break it up, so the
    // search ends quickly.
    for (uint32_t seed = 1;; ++seed)
    {
        // A new generator for each seed, so that the two calls below are that seed's first and
        // second draws.
        RNG drops = DropsOf(seed);
        if ((drops.Next() & 3u) == 0)
            continue;
        // The second draw is compared with the wish: a multiple of 4 is accepted when keepsBlock
        // is true, anything else when it is false.
        if (((drops.Next() & 3u) == 0) == keepsBlock)
            return seed;
    }
}

// The counterpart of MergingSeed: the first draw is a multiple of 4, so the rock stays out of
// merging. The second draw does not matter then.
uint32_t IdleSeed()
{
    for (uint32_t seed = 1;; ++seed)
    {
        if ((DropsOf(seed).Next() & 3u) == 0)
            return seed;
    }
}

class RockTest : public ::testing::Test
{
protected:
    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }

    // Shifts the drawing by one column and one row, leaving the first of each free: (0, 0) is
    // index 16 and (5, 3) is 6 + 4 * 15 = 66.
    static int Cell(int column, int row) { return (column + 1) + (row + 1) * 15; }

    // Null for an empty cell and also for a cell holding some other kind of grid entity, such as
    // the stairs a rock can turn into.
    GridEntity_Rock* RockAt(int column, int row)
    {
        return dynamic_cast<GridEntity_Rock*>(TheRoom().GetGridEntity(Cell(column, row)));
    }

    // Rows of the drawing: 'o' a plain rock, 't' a tinted one, '.' nothing. Every rock gets
    // the seed; then each runs its PostInit in cell order, as the room does.
    void Build(const std::vector<std::string>& rows, uint32_t seed)
    {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
            {
                const char c = rows[row][column];
                if (c == 'o' || c == 't')
                    TheRoom().SpawnGridEntity(Cell(column, row), c == 'o' ? Kind::Rock : Kind::RockTinted, 0, seed, 0);
            }
        }
        // A separate pass after all spawning, because a rock can only join neighbours that are
        // already there.
        for (int index = 0; index < Room::kMaxGridSize; ++index)
        {
            if (GridEntity* entity = TheRoom().GetGridEntity(index))
                entity->PostInit();
        }
    }

    // The same rows back: a big-rock frame as its digit, 'o' a plain rock, 'x' a broken one.
    std::string Draw(int columns, int rows)
    {
        // The text has rows joined by a slash, so a pair side by side reads "01" and one standing
        // upright reads "2/3".
        std::string drawing;
        for (int row = 0; row < rows; ++row)
        {
            if (row > 0)
                drawing += '/';
            for (int column = 0; column < columns; ++column)
            {
                // The order of these checks matters: broken comes before the frame, so a broken
                // part shows as 'x' whatever frame it holds. A frame is written as one digit,
                // which works for 0 to 9; the drawings here use 0 to 7.
                const GridEntity_Rock* rock = RockAt(column, row);
                if (rock == nullptr)
                    drawing += '.';
                else if (rock->GetState() == kRockRockBroken)
                    drawing += 'x';
                else if (rock->GetType() == Kind::RockTinted)
                    drawing += 't';
                else if (rock->GetBigRockFrame() >= 0)
                    drawing += static_cast<char>('0' + rock->GetBigRockFrame());
                else
                    drawing += 'o';
            }
        }
        return drawing;
    }

    // The entities the room holds, one line each, in spawn order.
    std::string Spawned()
    {
        // Unlike the layout drawings, this keeps exact numbers: positions and velocities to two
        // decimals, together with each entity's own seed.
        std::string lines;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        {
            char line[160];
            std::snprintf(line, sizeof(line), "%d.%d.%d seed %u at (%.2f, %.2f) moving (%.2f, %.2f)\n", entity->Type,
                          entity->Variant, entity->SubType, entity->InitSeed, static_cast<double>(entity->Position.X),
                          static_cast<double>(entity->Position.Y), static_cast<double>(entity->Velocity.X),
                          static_cast<double>(entity->Velocity.Y));
            lines += line;
        }
        return lines;
    }

    EntityFloorWorld m_world;
};

// Frames 0 and 1 are the left and right half of a pair, 2 and 3 the top and bottom half, and 4 to
// 7 the quarters of a full block, row by row.
TEST_F(RockTest, NeighboursMergeIntoBigRocksByTheirMask)
{
    // Candidate chooses between a merging and an idle seed. KeepsBlock is passed on only for a
    // merging seed, and matters only where the rows form a full block.
    struct Case
    {
        std::vector<std::string> Rows;
        bool Candidate;
        bool KeepsBlock;
        const char* Expected;
    };
    // With a neighbour both to the right and below, the upright pair wins: "oo" over "o." gives
    // "2o/3.". Rocks touching only at a corner stay single, and a tinted rock neither joins nor
    // lets its neighbour join it.
    const Case cases[] = {
        {{"oo"}, true, true, "01"},
        {{"o", "o"}, true, true, "2/3"},
        {{"oo", "o."}, true, true, "2o/3."},
        {{"o.", "oo"}, true, true, "2./3o"},
        {{"oo", "oo"}, true, true, "45/67"},
        {{"o.", ".o"}, true, true, "o./.o"},
        {{"ot"}, true, true, "ot"},
        {{"to"}, true, true, "to"},
        {{"oo"}, false, true, "oo"},
    };
    for (const Case& c : cases)
    {
        TheRoom().Reset();
        Build(c.Rows, c.Candidate ? MergingSeed(c.KeepsBlock) : IdleSeed());
        EXPECT_EQ(Draw(static_cast<int>(c.Rows[0].size()), static_cast<int>(c.Rows.size())), c.Expected)
            << c.Rows[0];
    }

    // A full block whose second draw breaks it up takes one of the smaller shapes instead.
    TheRoom().Reset();
    // Which smaller shape comes out is left open, so any of the eight listed ones passes. In
    // "21/3o" and "2o/31" a 1 stands beside a 2 or a 3 instead of a 0, because pairs may overlap.
    Build({"oo", "oo"}, MergingSeed(false));
    const std::string drawn = Draw(2, 2);
    EXPECT_NE(drawn, "45/67");
    EXPECT_TRUE(drawn == "01/01" || drawn == "21/3o" || drawn == "2o/3o" || drawn == "oo/01" || drawn == "01/oo" ||
                drawn == "2o/31" || drawn == "o2/o3" || drawn == "oo/oo")
        << drawn;
}

// The parts left over are fitted together anew. A pair leaves one plain rock. A block hit in its
// top row keeps the bottom row as a flat pair; hit in its bottom row, it keeps the other column as
// an upright pair. The fourth part turns plain.
TEST_F(RockTest, BreakingAPartSplitsTheBigRock)
{
    struct Case
    {
        std::vector<std::string> Rows;
        int Column;
        int Row;
        const char* Expected;
    };
    const Case cases[] = {
        {{"oo"}, 0, 0, "xo"},           {{"oo"}, 1, 0, "ox"},
        {{"o", "o"}, 0, 0, "x/o"},      {{"o", "o"}, 0, 1, "o/x"},
        {{"oo", "oo"}, 0, 0, "xo/01"},  {{"oo", "oo"}, 1, 0, "ox/01"},
        {{"oo", "oo"}, 0, 1, "o2/x3"},  {{"oo", "oo"}, 1, 1, "2o/3x"},
    };
    for (const Case& c : cases)
    {
        TheRoom().Reset();
        // The seed must keep full blocks whole, so that each 2 by 2 case starts as "45/67" before
        // the hit.
        Build(c.Rows, MergingSeed(true));
        EXPECT_TRUE(RockAt(c.Column, c.Row)->Destroy(false));
        EXPECT_EQ(Draw(static_cast<int>(c.Rows[0].size()), static_cast<int>(c.Rows.size())), c.Expected)
            << "breaking " << c.Column << "," << c.Row;
    }
}

// The first hit lights the rock, further hits change nothing, and the count in FrameCnt alone
// decides when it goes off. Destroy returns false throughout, as no hit breaks the rock itself.
TEST_F(RockTest, BombRockBurnsItsFuseThenExplodes)
{
    TheRoom().SpawnGridEntity(Cell(3, 3), Kind::RockBomb, 0, 77, 0);
    GridEntity_Rock* rock = RockAt(3, 3);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Anim, "bombrock");
    EXPECT_EQ(rock->FrameCnt, 3);
    EXPECT_FALSE(rock->Destroy(false)) << "lighting it breaks nothing";
    EXPECT_EQ(rock->GetState(), kRockLit);
    EXPECT_FALSE(rock->Destroy(true)) << "a lit rock ignores an immediate destroy";
    EXPECT_EQ(rock->GetState(), kRockLit);

    struct Step
    {
        int FrameCnt;
        int State;
        GridCollisionClass Collision;
    };
    // The count starts at 3 and drops by one per update. At 0 the rock is still lit and solid; it
    // explodes on the fourth update, when the count passes below 0.
    const Step timeline[] = {
        {2, 3, GridCollisionClass::Solid},
        {1, 3, GridCollisionClass::Solid},
        {0, 3, GridCollisionClass::Solid},
        {-1, 2, GridCollisionClass::None},
    };
    for (size_t update = 0; update < std::size(timeline); ++update)
    {
        // The hit falls between the first and second update. If it restarted the fuse, the count
        // after the second update would not be 1.
        if (update == 1)
        {
            EXPECT_FALSE(rock->Destroy(false)) << "hitting it again keeps the fuse";
        }
        rock->Update();
        EXPECT_EQ(rock->FrameCnt, timeline[update].FrameCnt) << "update " << update + 1;
        EXPECT_EQ(rock->GetState(), timeline[update].State) << "update " << update + 1;
        EXPECT_EQ(TheRoom().GetGridCollision(Cell(3, 3)), timeline[update].Collision) << "update " << update + 1;
    }
    EXPECT_EQ(TheRoom().GetGridPath(Cell(3, 3)), 900);
    const std::string spawned = Spawned();
    // The text searched for is type, variant and subtype. The two searches cannot stand in for
    // each other: "1000.1.0" is not part of "1000.18.0".
    EXPECT_NE(spawned.find("1000.18.0"), std::string::npos) << spawned;
    EXPECT_NE(spawned.find("1000.1.0"), std::string::npos) << spawned;
    EXPECT_FALSE(rock->Destroy(false)) << "the crater stays a crater";
}

// Even an immediate destroy only cracks this rock at first, so it takes two calls, and the return
// value is true just for the one that breaks it.
TEST_F(RockTest, SpecialRockCracksOnTheFirstHitAndBreaksOnTheSecond)
{
    TheRoom().SpawnGridEntity(Cell(2, 2), Kind::RockSuperSpecial, 0, 5, 0);
    GridEntity_Rock* rock = RockAt(2, 2);
    EXPECT_EQ(rock->Anim, "superspecial");
    EXPECT_FALSE(rock->Destroy(true));
    EXPECT_EQ(rock->GetState(), kRockCracked);
    EXPECT_EQ(rock->Anim, "ss_broken");
    // Runs an update while the rock is cracked, to show that its cell stays solid between the two
    // hits.
    rock->Update();
    EXPECT_EQ(TheRoom().GetGridCollision(Cell(2, 2)), GridCollisionClass::Solid);
    EXPECT_TRUE(rock->Destroy(true));
    EXPECT_EQ(rock->GetState(), kRockRockBroken);
    EXPECT_EQ(TheRoom().GetGridCollision(Cell(2, 2)), GridCollisionClass::None);
    EXPECT_FALSE(rock->Destroy(true));

    // Placed in another cell without a room reset, so the broken special rock stays where it is.
    TheRoom().SpawnGridEntity(Cell(4, 2), Kind::RockBlock, 0, 5, 0);
    EXPECT_FALSE(RockAt(4, 2)->Destroy(true)) << "a block never breaks";
    EXPECT_FALSE(RockAt(4, 2)->Destroy(false));
}

TEST_F(RockTest, BrokenRockComesBackAsRubble)
{
    TheRoom().SpawnGridEntity(Cell(1, 1), Kind::RockAlt, 0, 99, 0);
    GridEntity_Rock* rock = RockAt(1, 1);
    EXPECT_EQ(rock->GetRubbleAnim(), "rubble_alt");
    EXPECT_EQ(rock->GetRubbleCount(), 0);
    // This is a copy, so marking it broken leaves the rock as it was until Restore is given the
    // changed state.
    GridEntity::Desc saved = rock->GetSaveState();
    saved.State = kRockRockBroken;
    rock->Restore(saved);
    EXPECT_EQ(TheRoom().GetGridPath(Cell(1, 1)), 0);
    const int pieces = rock->GetRubbleCount();
    EXPECT_TRUE(pieces == 1 || pieces == 2);
    for (int piece = 0; piece < pieces; ++piece)
    {
        const ZIRK::Math::Vector2 offset = rock->GetRubbleOffset(piece);
        // The upper bound is included and the lower is not: 8 is a valid offset and -8 is not.
        EXPECT_TRUE(offset.X > -8.0f && offset.X <= 8.0f && offset.Y > -8.0f && offset.Y <= 8.0f);
    }
    // The same state is loaded a second time. If Restore added pieces to those already there, the
    // count would grow here.
    rock->Restore(saved);
    EXPECT_EQ(rock->GetRubbleCount(), pieces) << "loading again draws the same pieces, not more";
}

// Breaks 2000 rocks with spawn seeds 1 to 2000 in the same cell. At one in two hundred about ten
// would open stairs, yet just one may. The room is reset before each rock, so the limit has to be
// remembered outside the room; the level's flag is checked for that at the end.
TEST_F(RockTest, TheCrawlSpaceOpensOncePerFloor)
{
    Entity_Player player;
    player.Init(EntPlayer, 0, 0, 1);
    player.Inventory.Trinkets[0] = TrinketCrawlSpace;
    m_world.GetFloor().GetPlayerManager().AddPlayer(&player);
    int stairs = 0;
    for (uint32_t rock = 1; rock <= 2000; ++rock)
    {
        TheRoom().Reset();
        TheRoom().SpawnGridEntity(Cell(5, 3), Kind::Rock, 0, rock, 0);
        EXPECT_TRUE(RockAt(5, 3)->Destroy(true));
        // Read as a plain grid entity, because RockAt would give null for stairs.
        const GridEntity* left = TheRoom().GetGridEntity(Cell(5, 3));
        if (left != nullptr && left->GetType() == Kind::Stairs)
            ++stairs;
    }
    // The player is local to this test and dies before the fixture's world, so the manager has to
    // let go of it first.
    m_world.GetFloor().GetPlayerManager().RemoveAllPlayers();
    EXPECT_EQ(stairs, 1) << "one in two hundred rocks would, but the floor has one crawl space";
    EXPECT_TRUE(m_world.GetFloor().GetLevel().GetStateFlag(13));
}

// The special rock takes the look of the backdrop's family; the others keep the first look.
TEST_F(RockTest, TheSpecialRockLooksByTheBackdropFamily)
{
    Level& level = m_world.GetFloor().GetLevel();
    // The values sit on both sides of each change of family: 3 and 4, 6 and 7, 9 and 10, 13 and
    // 14. From 14 on the families no longer rise with the number.
    const struct
    {
        int32_t Backdrop;
        int32_t AltRock;
    } cases[] = {{1, 1},  {3, 1},  {4, 2},  {6, 2},  {7, 3},  {9, 3},  {10, 4},
                 {13, 4}, {14, 3}, {15, 1}, {22, 1}, {23, 2}, {24, 1}};
    for (const auto& c : cases)
    {
        TheRoom().View().SetBackdropType(c.Backdrop, level);
        // Asked of the class and not of a rock, so setting the backdrop has to be enough; no rock
        // is spawned here.
        EXPECT_EQ(GridEntity_Rock::GetAltRockType(), c.AltRock) << "backdrop " << c.Backdrop;
    }
}

// One alt rock in two hundred gives an item, the first or the second its backdrop family
// offers on one draw in two. In a cave, spawn seed 367 gives the item and its neighbours do not.
TEST_F(RockTest, AnAltRockGivesItsFamilysItemOnlyForItsSeeds)
{
    m_world.GetFloor().GetItemPool().Init(77, "itempools.xml");
    // An Item of 0 means that no collectible may appear. The seeds on either side of 367 show that
    // the item comes from the seed and not from every alt rock.
    const struct
    {
        uint32_t Seed;
        int32_t Item;
    } cases[] = {{366, 0}, {367, CollectibleAltRockSecondA}, {368, 0}};
    for (const auto& c : cases)
    {
        TheRoom().Reset();
        // Backdrop 4 belongs to family 2 in the table of the test above, and the family decides
        // which two items can come.
        TheRoom().View().SetBackdropType(4, m_world.GetFloor().GetLevel());
        SeedRandom(c.Seed);
        TheRoom().SpawnGridEntity(Cell(5, 3), Kind::RockAlt, 0, c.Seed, 0);
        ASSERT_TRUE(RockAt(5, 3)->Destroy(true));
        int32_t item = 0;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == EntPickup && entity->Variant == PickupCollectible)
                item = entity->SubType;
        }
        EXPECT_EQ(item, c.Item) << "seed " << c.Seed;
    }
}

// What each kind drops for a few spawn seeds, with and without the trinkets that change the
// drops. The global generator is seeded first, so the whole list repeats.
TEST_F(RockTest, DropsOfEachKindRepeatPerSpawnSeed)
{
    Entity_Player player;
    player.Init(EntPlayer, 0, 0, 1);
    m_world.GetFloor().GetPlayerManager().AddPlayer(&player);
    struct Case
    {
        const char* Name;
        Kind Type;
        bool Immediate;
        int32_t Trinket;
    };
    // Each case runs with six seeds, which makes 54 entries. The tinted rock and the plain one
    // appear with and without a trinket, so an effect shows as a difference between entries of the
    // same seed.
    const Case cases[] = {
        {"plain", Kind::Rock, true, 0},
        {"plain, double coins", Kind::Rock, true, TrinketDoubleCoins},
        {"bomb rock, immediate", Kind::RockBomb, true, 0},
        {"tinted", Kind::RockTinted, true, 0},
        {"tinted, fewer hearts", Kind::RockTinted, true, TrinketFewerHearts},
        {"tinted, extra drop", Kind::RockTinted, true, TrinketTintedExtra},
        {"tinted, key bonus", Kind::RockTinted, true, TrinketTintedKeys},
        {"special", Kind::RockSuperSpecial, true, 0},
        {"alt", Kind::RockAlt, true, 0},
    };
    std::string record;
    for (const Case& c : cases)
    {
        for (uint32_t seed : {0x9E3779B9u, 0xDEADBEEFu, 0x7F4A7C15u, 0x2545F491u, 0xB5297A4Du, 0x68E31DA4u})
        {
            TheRoom().Reset();
            // The same slot is overwritten for each case, so a 0 also takes off the trinket of the
            // case before.
            player.Inventory.Trinkets[0] = c.Trinket;
            // Seeded after the reset and right before the spawn, so that earlier cases cannot
            // shift the draws of this one.
            SeedRandom(seed);
            TheRoom().SpawnGridEntity(Cell(5, 3), c.Type, 0, seed, 0);
            GridEntity_Rock* rock = RockAt(5, 3);
            // The first hit only cracks a special rock. This extra one makes the recorded hit
            // below the one that breaks it.
            if (c.Type == Kind::RockSuperSpecial)
                rock->Destroy(c.Immediate);
            const bool broke = rock->Destroy(c.Immediate);
            record += std::string("== ") + c.Name + ", seed " + std::to_string(seed) + (broke ? "" : " (not broken)") +
                      "\n" + Spawned();
        }
    }
    m_world.GetFloor().GetPlayerManager().RemoveAllPlayers();
    std::string message;
    EXPECT_TRUE(GoldenFile("grid/rock_drops.golden").Matches(record, message)) << message;
}

// A tinted rock's first drop may be a chest, which ends its drops: a plain chest for a draw in
// the narrow band above the keys, a locked one for a draw above that.
TEST_F(RockTest, ATintedRocksFirstDropMayBeAChestAndEndsItsDrops)
{
    Entity_Player player;
    player.Init(EntPlayer, 0, 0, 1);
    m_world.GetFloor().GetPlayerManager().AddPlayer(&player);
    // Chest holds a pickup variant, the value collected from the room below.
    struct Case
    {
        uint32_t Seed;
        int32_t Chest;
    };
    for (const Case c : {Case{81, PickupChest}, Case{6, PickupLockedChest}})
    {
        TheRoom().Reset();
        SeedRandom(c.Seed);
        TheRoom().SpawnGridEntity(Cell(5, 3), Kind::RockTinted, 0, c.Seed, 0);
        ASSERT_TRUE(RockAt(5, 3)->Destroy(true));
        std::vector<int32_t> pickups;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntPickup)
                pickups.push_back(entity->Variant);
        // The whole list is compared, so a second pickup of any kind fails too, which is what
        // proves that the chest ended the drops. The braces make a list of one element holding the
        // variant; parentheses would make a list of that many zeros.
        EXPECT_EQ(pickups, std::vector<int32_t>{c.Chest}) << "seed " << c.Seed;
    }
    m_world.GetFloor().GetPlayerManager().RemoveAllPlayers();
}

} // namespace
