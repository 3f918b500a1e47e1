/*
 * Checks how poop piles take damage, break, drop things and change the room around them. A test
 * spawns a pile at one fixed cell through the fixture, hits it with Hurt or Destroy or runs its
 * Update, then reads the pile's state, the cell's collision, the room's entity list or a value on
 * the floor. Where the outcome depends on random draws, the global generator is seeded before the
 * spawn so that the result repeats. Spawning resets the room first, so the entity list is read for
 * one pile at a time, and a pointer to an earlier pile must not be used after it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EntityFloorWorld.h"
#include "GoldenFile.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity_Poop.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using Kind = GridEntityType;
using Poop = GridEntity_Poop;
// A broken poop as its state is saved with the room.
constexpr int32_t kPoopBroken = 4;

class PoopTest : public ::testing::Test
{
protected:
    // The player is registered before any pile exists, because a pile already looks at the player
    // while it is being spawned. It has to be a ground player: one with no grid collision counts
    // as flying and is never under a pile.
    PoopTest()
    {
        m_player.Init(EntPlayer, 0, 0, 1);
        m_player.SetGridCollisionClass(EntityGridCollisionClass::Ground);
        m_player.Position = ZIRK::Math::Vector2(400, 400);
        m_world.GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    // The manager holds a pointer to m_player, so it is emptied here, where both members still
    // exist: a destructor's body runs before its members are destroyed.
    ~PoopTest() override { m_world.GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }
    // Column 4 of row 3, both counted from 0, in a grid 15 cells wide: index 49.
    static constexpr int kCell = 4 + 3 * 15;

    // The result is null when the cell holds something other than a poop pile, since the cast is
    // checked at run time.
    Poop* Spawn(uint32_t colour, uint32_t seed)
    {
        TheRoom().Reset();
        EXPECT_TRUE(TheRoom().SpawnGridEntity(kCell, Kind::Poop, colour, seed, 0));
        return dynamic_cast<Poop*>(TheRoom().GetGridEntity(kCell));
    }

    // Positions are left out of the text, and velocities are rounded to two decimals so that tiny
    // float differences do not show up in the recorded text.
    std::string Spawned()
    {
        std::string lines;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        {
            char line[160];
            std::snprintf(line, sizeof(line), "  %d.%d.%d seed %u moving (%.2f, %.2f)\n", entity->Type,
                          entity->Variant, entity->SubType, entity->InitSeed, static_cast<double>(entity->Velocity.X),
                          static_cast<double>(entity->Velocity.Y));
            lines += line;
        }
        return lines;
    }

    // The room's entities still ask for the player while the world goes.
    Entity_Player m_player;
    // Declared after the player, so it is destroyed before it: members go in reverse order of
    // declaration.
    EntityFloorWorld m_world;
};

// For each colour and a few seeds: the state after each hit of 1 until the pile breaks, then
// what it left. The global generator is seeded with the pile's seed first.
TEST_F(PoopTest, DamageStepsAndDropsRepeatPerSeed)
{
    const char* names[] = {"normal", "red", "corn", "gold", "rainbow", "black", "white"};
    std::string record;
    // The colour number doubles as the index into names, so the two must keep the same order.
    for (uint32_t colour = 0; colour < 7; ++colour)
    {
        for (uint32_t seed : {0x9E3779B9u, 0xDEADBEEFu, 0x7F4A7C15u, 0x2545F491u, 0xB5297A4Du, 0x68E31DA4u, 0x1B56C4E9u, 0xC2B2AE35u})
        {
            SeedRandom(seed);
            Poop* poop = Spawn(colour, seed);
            std::string states;
            // The cap of 40 hits turns a pile that never breaks into a failed check below instead
            // of an endless loop.
            for (int hit = 0; hit < 40 && poop->GetState() < kPoopBroken; ++hit)
            {
                const bool changed = poop->Hurt(1);
                // A hit that changes nothing is kept as a dash, so the text also shows how many
                // hits were wasted: hits leading to 1, nothing, 2, 3 and 4 read "1-234".
                states += changed ? std::to_string(poop->GetState()) : std::string("-");
            }
            EXPECT_EQ(poop->GetState(), kPoopBroken) << names[colour] << " " << seed;
            EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::None);
            EXPECT_FALSE(poop->Destroy(true)) << "a broken pile takes no more hits";
            record += std::string("== ") + names[colour] + ", seed " + std::to_string(seed) + ": " + states + "\n" +
                      Spawned();
        }
    }
    std::string message;
    // All 7 colours times 8 seeds, 56 piles, are compared as one text, so a change in any of them
    // fails this single check.
    EXPECT_TRUE(GoldenFile("grid/poop_drops.golden").Matches(record, message)) << message;
}

// From the whole state 0 to the broken state 4, steps of at most two mean that a gold pile needs
// at least two hits, for example 0, 2, 4.
TEST_F(PoopTest, GoldTakesAtMostTwoStepsAHit)
{
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        SeedRandom(seed);
        Poop* poop = Spawn(Poop::Gold, seed);
        int previous = 0;
        while (poop->GetState() < kPoopBroken)
        {
            poop->Destroy(false);
            EXPECT_LE(poop->GetState() - previous, 2) << "seed " << seed;
            previous = poop->GetState();
        }
    }
}

// Follows one red pile through breaking, growing back with time, and being saved broken and
// restored whole.
TEST_F(PoopTest, RedPileGrowsBack)
{
    Poop* poop = Spawn(Poop::Red, 5);
    EXPECT_TRUE(poop->Destroy(true)) << "four steps at once";
    EXPECT_EQ(poop->GetState(), kPoopBroken);
    EXPECT_EQ(poop->ReviveTimer, 120);
    // These are 119 updates, one short of the timer's 120, so the pile must still be broken and
    // passable afterwards. The single update after them is the 120th and brings it back, solid and
    // with its path cost.
    for (int frame = 1; frame < 120; ++frame)
        poop->Update();
    EXPECT_EQ(poop->GetState(), kPoopBroken);
    EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::None);
    poop->Update();
    EXPECT_EQ(poop->GetState(), 0);
    EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::Solid);
    EXPECT_EQ(TheRoom().GetGridPath(kCell), 1500);

    // Called on a whole red pile, this leaves it broken, which gives the saved state below
    // something to be restored from.
    poop->RespawnRedPoop();
    EXPECT_EQ(poop->GetState(), kPoopBroken);
    GridEntity::Desc saved = poop->GetSaveState();
    poop->Restore(saved);
    EXPECT_EQ(poop->GetState(), 0) << "a broken red pile is whole again on the next visit";

    // The spawn resets the room, so the red pile is not touched from here on. A normal pile must
    // ignore the same call and stay at 0.
    Poop* plain = Spawn(Poop::Normal, 5);
    plain->RespawnRedPoop();
    EXPECT_EQ(plain->GetState(), 0) << "only red piles grow back";
}

// A pile that appears on top of a ground player leaves its cell open until the player has stepped
// off, and from then on stays solid even if the player comes close again.
TEST_F(PoopTest, APileUnderThePlayerLetsItOut)
{
    const ZIRK::Math::Vector2 centre = TheRoom().GetGridPosition(kCell);
    struct Step
    {
        float Distance;
        GridCollisionClass Collision;
        bool Under;
    };
    // The order matters, because each step starts from the flag the last one left. At 25 the cell
    // is solid but the flag is still set, so coming back to 10 opens it again. At 20.5 the flag
    // drops, and the same distance of 5 that was open in the first step is solid in the last.
    const Step walk[] = {
        {5.0f, GridCollisionClass::None, true},   {19.5f, GridCollisionClass::None, true},
        {25.0f, GridCollisionClass::Solid, true}, {10.0f, GridCollisionClass::None, true},
        {20.5f, GridCollisionClass::Solid, false}, {5.0f, GridCollisionClass::Solid, false},
    };
    // The player must be in place before the spawn: the flag and the open cell are checked below
    // before any Update has run.
    m_player.Position = centre + ZIRK::Math::Vector2(3, 0);
    Poop* poop = Spawn(Poop::Normal, 9);
    EXPECT_TRUE(poop->UnderPlayer);
    EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::None);
    for (const Step& step : walk)
    {
        m_player.Position = centre + ZIRK::Math::Vector2(step.Distance, 0);
        poop->Update();
        EXPECT_EQ(TheRoom().GetGridCollision(kCell), step.Collision) << step.Distance;
        EXPECT_EQ(poop->UnderPlayer, step.Under) << step.Distance;
    }

    m_player.Position = centre;
    // The player now stands exactly on the centre, so its collision class alone keeps the flag
    // from being set.
    m_player.SetGridCollisionClass(EntityGridCollisionClass::None);
    Poop* flownOver = Spawn(Poop::Normal, 9);
    EXPECT_FALSE(flownOver->UnderPlayer) << "a flying player is never under a pile";
    EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::Solid);
}

} // namespace

namespace {

// A black pile breaking darkens the whole room with the effect layers' clouds; a plain pile
// starts none.
TEST_F(PoopTest, ABlackPileBrokenStartsTheRoomsClouds)
{
    // The plain pile goes first, so its 0 is read before the black pile starts the clouds at 180.
    const struct
    {
        uint32_t Colour;
        int32_t Timer;
    } piles[] = {{0, 0}, {5, 180}};
    for (const auto& pile : piles)
    {
        SCOPED_TRACE(pile.Colour);
        SeedRandom(7);
        Poop* poop = Spawn(pile.Colour, 7u);
        ASSERT_NE(poop, nullptr);
        for (int hit = 0; hit < 40 && poop->GetState() < kPoopBroken; ++hit)
            poop->Hurt(1);
        EXPECT_EQ(TheRoom().View().GetFXLayers().GetPooCloudTimer(), pile.Timer);
    }
}

TEST_F(PoopTest, OnlyABrokenRainbowPileOpensItsGiantBookPage)
{
    struct Pile
    {
        uint32_t Colour;
        int32_t Page;
    };
    const Pile piles[] = {{0, -1}, {1, -1}, {3, -1}, {4, 29}, {5, -1}, {6, -1}};
    for (const Pile& pile : piles)
    {
        SCOPED_TRACE(pile.Colour);
        // A reference to the floor's own field, so the checks below see a change as soon as a hit
        // makes it. The floor outlives each pile, so the page is put back to -1 by hand every
        // round.
        int32_t& page = m_world.GetFloor().GiantBookPage;
        page = -1;
        SeedRandom(11);
        Poop* poop = Spawn(pile.Colour, 11u);
        ASSERT_NE(poop, nullptr);
        for (int hit = 0; hit < 40 && poop->GetState() < kPoopBroken; ++hit)
        {
            // Checked before each hit, so a page opened by any hit but the breaking one fails
            // here.
            EXPECT_EQ(page, -1) << "before the pile breaks";
            poop->Hurt(1);
        }
        ASSERT_EQ(poop->GetState(), kPoopBroken);
        EXPECT_EQ(page, pile.Page);
    }
}

} // namespace

namespace {

struct PieceColour
{
    float Tint[4];
    float Colorize[4];
    float Offset[3];
};

// Compares within float rounding and goes on after a mismatch, naming the channel. The caller's
// trace adds which pile it was.
void ExpectColour(const ColorMod& got, const PieceColour& want)
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(got.Tint[i], want.Tint[i]) << "tint " << i;
        EXPECT_FLOAT_EQ(got.Colorize[i], want.Colorize[i]) << "colorize " << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(got.Offset[i], want.Offset[i]) << "offset " << i;
}

// Every piece a broken pile throws wears the pile's colour: red, gold, black and white piles
// their own, the others none.
TEST_F(PoopTest, BrokenPilesThrowPiecesOfTheirColour)
{
    // Rainbow piles are not in this table, since their pieces do not share one colour; they have
    // their own test below.
    const struct
    {
        uint32_t Colour;
        PieceColour Piece;
    } piles[] = {
        {Poop::Normal, {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0}}},
        {Poop::Red, {{1, 1, 1, 1}, {1, 0, 0, 0.9f}, {0, 0, 0}}},
        {Poop::Corn, {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0}}},
        {Poop::Gold, {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, {0.55f, 0.45f, 0}}},
        {Poop::Black, {{1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, {0, 0, 0}}},
        {Poop::White, {{1, 1, 1, 1}, {1.9f, 2, 2, 1}, {0.1f, 0.3f, 0.4f}}},
    };
    for (const auto& pile : piles)
    {
        SCOPED_TRACE(pile.Colour);
        SeedRandom(21);
        Poop* poop = Spawn(pile.Colour, 21u);
        ASSERT_NE(poop, nullptr);
        for (int hit = 0; hit < 40 && poop->GetState() < kPoopBroken; ++hit)
            poop->Destroy(true);
        int pieces = 0;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        {
            // The list may also hold drops and other effects, whose colours say nothing about the
            // pile.
            if (entity->Type != EntEffect || entity->Variant != 58)
                continue;
            ++pieces;
            ExpectColour(entity->GetColor(), pile.Piece);
        }
        // Without this, a pile that threw no pieces would pass, because the loop above would have
        // checked nothing.
        EXPECT_GT(pieces, 0);
    }
}

// Rainbow pieces each draw one of five colours; the seed decides which.
TEST_F(PoopTest, RainbowPiecesDrawTheirColoursOneByOne)
{
    const float colours[5][3] = {{1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}, {1, 0, 1}, {1, 1, 0}};
    std::string drawn;
    for (uint32_t seed : {21u, 22u, 23u, 24u, 25u})
    {
        SeedRandom(seed);
        Poop* poop = Spawn(Poop::Rainbow, seed);
        ASSERT_NE(poop, nullptr);
        for (int hit = 0; hit < 40 && poop->GetState() < kPoopBroken; ++hit)
            poop->Hurt(1);
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type != EntEffect || entity->Variant != 58)
                continue;
            const ColorMod& got = entity->GetColor();
            int index = -1;
            // Exact comparison works here because 0, 0.5 and 1 have exact float values. A piece
            // matching no row keeps index -1 and fails the check below.
            for (int c = 0; c < 5; ++c)
                if (got.Colorize[0] == colours[c][0] && got.Colorize[1] == colours[c][1] &&
                    got.Colorize[2] == colours[c][2] && got.Colorize[3] == 1.0f)
                    index = c;
            EXPECT_GE(index, 0) << "a piece of none of the five colours";
            drawn += std::to_string(index);
        }
        drawn += "|";
    }
    // One group per seed, one digit per piece, each digit a row of the table above. Seed 21 gives
    // "41": two pieces, the first (1, 1, 0) and the second (0, 1, 0). Seed 25 throws six.
    EXPECT_EQ(drawn, "41|241|1304|4431|341003|");
}

} // namespace
