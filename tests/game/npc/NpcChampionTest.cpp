/*
 * Tests the colours that mark champions and bosses, along with the stage skins and placeholder
 * types of NPCs. The tables and the colour draw are checked directly, while the behaviour tests
 * spawn NPCs in a world, often use Morph to force a known colour, and then step the world or
 * update one NPC. Fixed seeds make the choices repeatable. Two global settings steer several
 * tests: the game's challenge number, where 34 turns eligible NPCs into champions, and the
 * difficulty, which decides what a placeholder becomes.
 */
#include <gtest/gtest.h>

#include <set>

#include "../entity/EntityWorld.h"
#include "PlayWorld.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"

namespace {

using ZIRK::Math::Vector2;

// Collects the distinct colours from 4000 draws of one generator with a fixed seed. The count is
// large so that rare colours turn up as well, and the fixed seed gives the same set on each run.
std::set<int32_t> DrawnColors(int32_t stage, bool allowLate)
{
    std::set<int32_t> colors;
    RNG rng;
    rng.SetSeed(12345, 1);
    for (int draw = 0; draw < 4000; ++draw)
        colors.insert(Entity_NPC::DrawChampionColor(rng, stage, allowLate));
    return colors;
}

TEST(NpcChampionColorTest, TheRareAndLateRowsNeedStageFive)
{
    const std::set<int32_t> early = DrawnColors(1, true);
    // These are the four rare colours 6, 8, 9 and 11 and the four late ones 20 to 23; 24 colours
    // less these 8 leave the 16 expected below.
    for (int32_t color : {6, 8, 9, 11, 20, 21, 22, 23})
        EXPECT_EQ(early.count(color), 0u) << color;
    EXPECT_EQ(early.size(), 16u) << "every other colour is drawn";

    const std::set<int32_t> late = DrawnColors(5, true);
    EXPECT_EQ(late.size(), 24u);
    // Stage 5 would allow the late colours, so only the false flag can be what keeps them out
    // here.
    const std::set<int32_t> made = DrawnColors(5, false);
    for (int32_t color : {20, 21, 22, 23})
        EXPECT_EQ(made.count(color), 0u) << "made champions never take " << color;
}

TEST(NpcChampionColorTest, TablesHoldTheirRows)
{
    // The first four values multiply red, green, blue and alpha, and the last three are added as
    // an offset.
    EXPECT_EQ(NpcColorTable::Champion(0), ColorMod(1, 0.1f, 0.1f, 1, 0, 0, 0));
    EXPECT_EQ(NpcColorTable::Champion(4), ColorMod(0.2f, 0.2f, 1, 1, 0, 0, 0));
    EXPECT_EQ(NpcColorTable::Champion(8), ColorMod(1, 1, 1, 0.3f, 200.0f / 255, 200.0f / 255, 200.0f / 255));
    EXPECT_EQ(NpcColorTable::Champion(13), ColorMod(0.5f, 0.5f, 1, 1, 0, 0, 0));
    EXPECT_EQ(NpcColorTable::Champion(23), ColorMod(0.3f, 0.3f, 0.3f, 1, 0, 0, 0));
    EXPECT_EQ(NpcColorTable::Boss(16), ColorMod(0.5f, 0.5f, 0.5f, 1, 0.2f, 0.2f, 0.2f));
    EXPECT_EQ(NpcColorTable::Boss(20), ColorMod(1, 1, 1, 1, 0.08f, -0.2f, -0.87f));
    EXPECT_EQ(NpcColorTable::Boss(23), ColorMod()) << "out of range is neutral";
    // A negative row gets the default colour as well, so callers may pass -1 for no colour.
    EXPECT_EQ(NpcColorTable::Champion(-1), ColorMod());
}

// A boss row tints by its factors alone, but for the two rows that also shift the colour.
TEST(NpcChampionColorTest, OnlyTheTwoShiftedBossRowsCarryAnOffset)
{
    for (int32_t row = 0; row < NpcColorTable::kBossRows; ++row)
    {
        const ColorMod color = NpcColorTable::Boss(row);
        // One nonzero channel is enough to count as shifted, so a row that moves only blue would
        // be caught too.
        const bool shifted = color.Offset[0] != 0.0f || color.Offset[1] != 0.0f || color.Offset[2] != 0.0f;
        EXPECT_EQ(shifted, row == 16 || row == 20) << "boss row " << row;
    }
}

class NpcChampionTest : public ::testing::Test
{
protected:
    // Position and velocity are fixed, so two calls with the same kind and seed differ only by
    // what the game settings changed in between. The result is null if the spawned entity is not
    // an NPC.
    Entity_NPC* SpawnNpc(int32_t type, int32_t variant, uint32_t seed, int32_t subtype = 0)
    {
        return dynamic_cast<Entity_NPC*>(
            m_world.GetGame().Spawn(type, variant, Vector2(200, 200), Vector2(), nullptr, subtype, seed));
    }

    EntityWorld m_world;
};

TEST_F(NpcChampionTest, TheChoiceFollowsTheSeed)
{
    m_world.GetGame().Challenge = 34;
    // Takes the reference hit points from an NPC spawned with challenge 0, then restores 34 before
    // returning, because the loop below relies on each spawn being a champion.
    const float plainHitPoints = [&] {
        m_world.GetGame().Challenge = 0;
        const float value = SpawnNpc(10, 0, 5)->MaxHitPoints;
        m_world.GetGame().Challenge = 34;
        return value;
    }();
    for (uint32_t seed : {11u, 12u, 13u, 99u})
    {
        Entity_NPC* first = SpawnNpc(10, 0, seed);
        Entity_NPC* second = SpawnNpc(10, 0, seed);
        ASSERT_TRUE(first->IsChampion());
        EXPECT_EQ(first->GetChampionColorIdx(), second->GetChampionColorIdx()) << seed;
        // The lowest accepted value is 2 x 0.333 = 0.666 of the plain hit points, less 0.01 for
        // rounding: a plain 10 would need at least 6.65.
        EXPECT_GE(first->MaxHitPoints, plainHitPoints * 2.0f * 0.333f - 0.01f);
        EXPECT_EQ(first->GetColor(), NpcColorTable::Champion(first->GetChampionColorIdx()));
    }
    EXPECT_FALSE(SpawnNpc(11, 1, 11)->IsChampion()) << "its record allows no champions";
    EXPECT_FALSE(SpawnNpc(20, 0, 11)->IsChampion()) << "bosses take boss colours instead";
}

TEST_F(NpcChampionTest, MakeChampionRefillsAndSetsContactDamage)
{
    // This kind gets no champion at spawn, even in challenge 34, yet MakeChampion turns it into
    // one: the record limits the spawn choice and not this call.
    Entity_NPC* npc = SpawnNpc(11, 1, 3);
    // Contact damage and hit points are lowered first, so the later values can only come from
    // MakeChampion.
    npc->CollisionDamage = 0.0f;
    npc->HitPoints = 1.0f;
    npc->MakeChampion(77);
    EXPECT_TRUE(npc->IsChampion());
    EXPECT_LE(npc->GetChampionColorIdx(), 19);
    EXPECT_FLOAT_EQ(npc->HitPoints, npc->MaxHitPoints);
    // Colour 19 is left out of the contact damage check, as the rule of 2 is not asserted for it.
    if (npc->GetChampionColorIdx() != 19)
    {
        EXPECT_EQ(npc->CollisionDamage, 2.0f);
    }
    const int32_t color = npc->GetChampionColorIdx();
    // The second call passes another number, so an unchanged colour shows that the call returned
    // without a new draw.
    npc->MakeChampion(78);
    EXPECT_EQ(npc->GetChampionColorIdx(), color) << "a champion stays as it is";
}

TEST_F(NpcChampionTest, MorphChangesKindOrNothing)
{
    Entity_NPC* npc = SpawnNpc(10, 0, 3);
    // Same type, variant and subtype with colour -1 asks for no change, so Morph reports false.
    // The next call differs only in colour, and that alone makes it succeed.
    EXPECT_FALSE(npc->Morph(10, 0, 0, -1));
    EXPECT_TRUE(npc->Morph(10, 0, 0, 3));
    EXPECT_TRUE(npc->IsChampion());
    EXPECT_EQ(npc->GetChampionColorIdx(), 3);
    EXPECT_EQ(npc->GetColor(), NpcColorTable::Champion(3));
    // The morph succeeds although colour 5 is refused: the kind changes and the champion state is
    // dropped.
    EXPECT_TRUE(npc->Morph(11, 1, 0, 5));
    EXPECT_FALSE(npc->IsChampion()) << "the armoured kind forbids champions";
    EXPECT_EQ(npc->Type, 11);
    EXPECT_LE(npc->HitPoints, npc->MaxHitPoints);
}

TEST_F(NpcChampionTest, ABossTakesTheColourItsSubtypeNames)
{
    // Both bosses use seed 3, so the factors 1.3 and 1.1 below come from the colour and not from a
    // different roll.
    Entity_NPC* plain = SpawnNpc(20, 0, 3);
    Entity_NPC* ashen = SpawnNpc(20, 0, 3, 2);
    // The boss's list is sorted by colour number: subtype 2 is colour 2 ("Ashen"), row 1.
    EXPECT_EQ(plain->GetBossColorIdx(), -1);
    EXPECT_EQ(ashen->GetBossColorIdx(), 1);
    EXPECT_EQ(ashen->GetColor(), NpcColorTable::Boss(1));
    EXPECT_FLOAT_EQ(ashen->MaxHitPoints, plain->MaxHitPoints * 1.3f);
    EXPECT_FLOAT_EQ(ashen->GetScale(), 1.1f);
    EXPECT_EQ(SpawnNpc(20, 0, 3, 5)->GetBossColorIdx(), -1) << "beyond the list nothing changes";
}

TEST_F(NpcChampionTest, AWhiteChampionIsShieldedWhileOthersHoldTheDoors)
{
    Entity_NPC* white = SpawnNpc(11, 0, 3);
    white->Morph(11, 0, 0, 6);
    white->ClearEntityFlags(EntityFlag::Appearing);
    // The shield is read only after stepping the world, so each change to the guard is followed by
    // a step before the flag is checked.
    m_world.Step(2);
    EXPECT_FALSE(white->IsInvincible()) << "alone it can be hurt";
    Entity_NPC* guard = SpawnNpc(10, 0, 4);
    m_world.Step();
    EXPECT_TRUE(white->IsInvincible());
    guard->Remove();
    m_world.Step(2);
    EXPECT_FALSE(white->IsInvincible());
}

// A champion guard of another colour holds the doors for the white one as a plain guard does;
// a second white one shields nobody.
TEST(NpcWhiteChampionTest, OnlyAGuardThatIsNotWhiteShieldsTheWhiteChampion)
{
    const struct
    {
        // A colour of -1 skips the Morph below and leaves a plain guard.
        int32_t GuardColor;
        bool Shielded;
    } cases[] = {{-1, true}, {0, true}, {6, false}};
    for (const auto& c : cases)
    {
        // A new world for each case keeps the guard of one case from holding the doors in the
        // next.
        EntityWorld world;
        const auto spawn = [&world](int32_t type, uint32_t seed) {
            return dynamic_cast<Entity_NPC*>(
                world.GetGame().Spawn(type, 0, Vector2(200, 200), Vector2(), nullptr, 0, seed));
        };
        Entity_NPC* white = spawn(11, 3);
        white->Morph(11, 0, 0, 6);
        white->ClearEntityFlags(EntityFlag::Appearing);
        Entity_NPC* guard = spawn(10, 4);
        if (c.GuardColor >= 0)
            guard->Morph(10, 0, 0, c.GuardColor);
        world.Step();
        EXPECT_EQ(white->IsInvincible(), c.Shielded) << c.GuardColor;
    }
}

TEST_F(NpcChampionTest, APullingChampionDrawsTearsIn)
{
    Entity_NPC* puller = SpawnNpc(11, 0, 3);
    puller->Morph(11, 0, 0, 11);
    puller->ClearEntityFlags(EntityFlag::Appearing);
    Entity* tear = m_world.GetGame().Spawn(2, 0, Vector2(350, 200), Vector2(), nullptr, 0, 5);
    // This tear is 520 - 200 = 320 units from the champion, just past the reach of 300.
    Entity* far = m_world.GetGame().Spawn(2, 0, Vector2(200, 520), Vector2(), nullptr, 0, 6);
    // The coin is 150 units away, as near as the tear that is pulled, so its type and not its
    // distance keeps it still.
    Entity* coin = m_world.GetGame().Spawn(5, 20, Vector2(50, 200), Vector2(), nullptr, 1, 7);
    m_world.Step();
    EXPECT_LT(tear->Velocity.X, 0.0f) << "150 units away: pulled toward the champion";
    EXPECT_EQ(far->Velocity, Vector2()) << "beyond 300 units nothing pulls";
    EXPECT_EQ(coin->Velocity, Vector2()) << "a pickup is not";
}

TEST_F(NpcChampionTest, APulsingChampionPushesNearTearsAwayOnlyWhileDark)
{
    struct Case
    {
        int32_t Frame;
        float NearPush;
    };
    // Frame 45: the pulse is dark (t = 0) and a tear 50 units away gets 2 x (1 - 2500 / 10000).
    // Frame 10: the pulse is bright and nothing is pushed.
    const Case cases[] = {{45, 1.5f}, {10, 0.0f}};
    for (const Case& c : cases)
    {
        Entity_NPC* pusher = SpawnNpc(11, 0, 3);
        // Colour 16 is the pulsing one. Morph sets it directly, so the test does not depend on a
        // draw.
        pusher->Morph(11, 0, 0, 16);
        pusher->ClearEntityFlags(EntityFlag::Appearing);
        Entity* near = m_world.GetGame().Spawn(2, 0, Vector2(250, 200), Vector2(), nullptr, 0, 5);
        // At 130 units the squared distance is 16900, beyond the 10000 at which the push falls to
        // nothing.
        Entity* far = m_world.GetGame().Spawn(2, 0, Vector2(200, 330), Vector2(), nullptr, 0, 6);
        // One step files the new entities in the room's partitions.
        m_world.GetGame().SetFrameCount(10);
        m_world.Step();
        // Clears any speed left by the step, so the value checked below comes from the one update
        // that follows.
        near->Velocity = Vector2();
        m_world.GetGame().SetFrameCount(c.Frame);
        // Only the champion is updated, so the tear does not move and its distance stays at 50
        // units.
        pusher->Update();
        EXPECT_NEAR(near->Velocity.X, c.NearPush, 0.01f) << c.Frame;
        EXPECT_NEAR(near->Velocity.Y, 0.0f, 0.01f) << c.Frame;
        EXPECT_EQ(far->Velocity, Vector2()) << "130 units away: out of reach";
        // Both cases share the fixture's world, so the three entities are removed and the world
        // stepped before the next ones spawn at the same places.
        for (Entity* entity : {static_cast<Entity*>(pusher), near, far})
            entity->Remove();
        m_world.Step();
    }
}

TEST(NpcStageSkinTest, TheRoomAndFloorPickTheSkin)
{
    // Each row gives the arguments of StageSkinPath and the path it must return. LayoutStage
    // defaults to 0, so only the last rows, all on stage 12, need to name one.
    struct Case
    {
        int32_t Type, Variant, SubType, RoomType, Stage, StageType;
        bool Wave;
        const char* Path;
        int32_t LayoutStage = 0;
    };
    const Case cases[] = {
        {56, 0, 0, 1, 1, 0, false, "gfx/monsters/base/monster_056_000_dirt.png"},
        {56, 0, 0, 1, 3, 2, false, "gfx/monsters/base/monster_056_000_flooded.png"},
        {62, 0, 0, 21, 1, 0, false, "gfx/bosses/base/boss_062_000_flesh.png"},
        {62, 0, 0, 1, 1, 0, false, ""},
        {62, 2, 1, 1, 7, 2, false, "gfx/bosses/deep/boss_062_002b_scarred.png"},
        {62, 2, 3, 1, 7, 0, false, "gfx/bosses/deep/boss_062_002_flesh.png"},
        {244, 1, 0, 5, 7, 0, false, "gfx/monsters/deep/monster_244_001_flesh.png"},
        {244, 1, 0, 2, 7, 0, false, "gfx/monsters/deep/monster_244_001_dirt.png"},
        {56, 0, 0, 1, 4, 2, true, "gfx/monsters/base/monster_056_000_scarred.png"},
        {10, 0, 0, 1, 1, 0, false, ""},
        {56, 0, 0, 1, 12, 0, false, "gfx/monsters/base/monster_056_000_flooded.png", 6},
        {244, 1, 0, 1, 12, 0, false, "gfx/monsters/deep/monster_244_001_flesh.png", 11},
        {56, 0, 0, 1, 12, 0, false, "gfx/monsters/base/monster_056_000_scarred.png", 12},
        {56, 0, 0, 1, 12, 2, false, "gfx/monsters/base/monster_056_000_dirt.png", 17},
        {56, 0, 0, 1, 12, 0, false, "", 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entity_NPC::StageSkinPath(c.Type, c.Variant, c.SubType, c.RoomType, c.Stage, c.StageType, c.Wave,
                                               c.LayoutStage),
                  c.Path)
            << c.Type << "." << c.Variant << " room " << c.RoomType << " stage " << c.Stage;
}

TEST(NpcPlaceholderTest, PlaceholdersResolveByDifficulty)
{
    EntityWorld world;
    struct Case
    {
        int32_t Type, Variant, Difficulty, WantType, WantVariant;
        bool Replaced;
    };
    // The same placeholder can differ by difficulty: 302 becomes 208 at 0 and 257 at 1. Type 231
    // variant 4 keeps its type and only loses its variant, which still counts as replaced.
    const Case cases[] = {
        {231, 4, 0, 231, 0, true}, {300, 2, 0, 27, 0, true},  {302, 0, 0, 208, 0, true},
        {302, 0, 1, 257, 0, true}, {303, 0, 0, 29, 1, true},  {303, 0, 3, 250, 0, true},
        {304, 0, 2, 240, 0, true}, {10, 3, 0, 10, 3, false}, {301, 1, 1, 32, 0, true},
        {304, 0, 3, 242, 0, true}, {305, 2, 1, 29, 0, true}, {306, 0, 0, 306, 0, false},
    };
    for (const Case& c : cases)
    {
        world.GetGame().Difficulty = c.Difficulty;
        // The function writes its result into its arguments, so the constant row is copied into
        // locals. When it returns false both must be unchanged.
        int32_t type = c.Type;
        int32_t variant = c.Variant;
        EXPECT_EQ(ResolvePlaceholderEntityType(type, variant), c.Replaced) << c.Type;
        EXPECT_EQ(type, c.WantType);
        EXPECT_EQ(variant, c.WantVariant);
    }
}

} // namespace

namespace {

// With the colours unlocked, the room's spawn seed, not the boss's own, picks its colour.
TEST(NpcBossColorSeedTest, TheRoomSeedPicksTheColourOnceUnlocked)
{
    PlayWorld world;
    // The colours must be loaded before any boss is spawned, or there would be no list to pick
    // from.
    ASSERT_TRUE(GetEntityConfig()->LoadBossColors("bosscolors.xml"));
    world.GetGame().Challenge = 34;
    const auto spawnBoss = [&](uint32_t seed) {
        return dynamic_cast<Entity_NPC*>(
            world.GetGame().Spawn(20, 0, Vector2(200, 200), Vector2(), nullptr, 0, seed));
    };
    world.Descriptor.SpawnSeed = 7;
    // Challenge 34 is already on here, so it is the lock alone that keeps the subtype at 0.
    EXPECT_EQ(spawnBoss(3)->SubType, 0) << "locked colours leave the boss plain";

    ASSERT_TRUE(world.GetManager().GetPersistentGameData().UnlockAchievement(3));
    std::set<int32_t> drawn;
    for (uint32_t roomSeed = 1; roomSeed <= 40; ++roomSeed)
    {
        world.Descriptor.SpawnSeed = roomSeed;
        const Entity_NPC* first = spawnBoss(3);
        // The two bosses have different seeds, 3 and 1001 to 1040, in a room with one seed. Equal
        // subtypes therefore show that the boss's own seed plays no part.
        const Entity_NPC* second = spawnBoss(1000 + roomSeed);
        EXPECT_EQ(first->SubType, second->SubType) << roomSeed;
        EXPECT_GE(first->SubType, 1) << "every boss takes a colour in this challenge";
        EXPECT_LE(first->SubType, 2);
        drawn.insert(first->SubType);
    }
    // Without this check a choice that always gave the same colour would pass the loop above.
    EXPECT_EQ(drawn.size(), 2u) << "both colours come up over forty rooms";
}

} // namespace
