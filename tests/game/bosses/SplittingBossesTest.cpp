/*
 * Checks how bosses of types 51 and 71 to 73 break up when they die. A test spawns one, kills it,
 * calls its routine once on the dead NPC, and then counts and inspects the living pieces of the
 * next type or variant. AI_Type71 is used for all three sizes 71, 72 and 73, while AI_Type51 tells
 * generations apart by variant.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

// Returns a copy of the list, so a caller can loop over it while the routines add new NPCs to the
// world. The casts are not checked, so the type passed has to be one whose entities are NPCs.
std::vector<Entity_NPC*> LivingNpcs(RoutineWorld& world, int32_t type)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(type))
        found.push_back(dynamic_cast<Entity_NPC*>(entity));
    return found;
}

// The pieces come from the routine's run on a dead NPC, so Die has to come first. The dead parent
// then no longer counts among the living, which lets the tests count pieces directly.
void KillAndSplit(Entity_NPC& npc, void (*routine)(Entity_NPC&))
{
    npc.Die();
    routine(npc);
}

TEST(SplittingBossesTest, ABlobOfTheFirstLineLeavesFourteenDescendantsOverThreeGenerations)
{
    RoutineWorld world(31);
    Entity_NPC* blob = world.SpawnAwake(51, 0, CellCentre(7, 4));
    ASSERT_NE(blob, nullptr);
    // Kept from the first blob because each generation's health is a fraction of this value and
    // not of its own parent's. With 60 here, the generations would have 20, 15 and 12.
    const float firstHealth = blob->MaxHitPoints;
    int descendants = 0;
    for (int generation = 0; generation < 3; ++generation)
    {
        const auto parents = LivingNpcs(world, 51);
        // Each blob leaves two, so the loop starts with 1, then 2, then 4 parents.
        ASSERT_EQ(parents.size(), static_cast<size_t>(1) << generation);
        for (Entity_NPC* parent : parents)
            KillAndSplit(*parent, &AI_Type51);
        const auto children = LivingNpcs(world, 51);
        descendants += static_cast<int>(children.size());
        const float divisors[3] = {3.0f, 4.0f, 5.0f};
        for (Entity_NPC* child : children)
        {
            EXPECT_EQ(child->Variant, 10 * (generation + 1)) << "the parent's variant plus 10";
            EXPECT_FLOAT_EQ(child->MaxHitPoints, firstHealth / divisors[generation]) << "generation " << generation + 1;
            EXPECT_FALSE(child->HasEntityFlags(EntityFlag::Appearing));
        }
    }
    // The sum over the generations is 2 + 4 + 8.
    EXPECT_EQ(descendants, 14);
    // These are the eight blobs of variant 30, which must leave nothing behind.
    for (Entity_NPC* last : LivingNpcs(world, 51))
        KillAndSplit(*last, &AI_Type51);
    EXPECT_TRUE(LivingNpcs(world, 51).empty()) << "the third generation dies without splitting";
}

TEST(SplittingBossesTest, ABlobOfTheSecondLineSplitsInThreeFirst)
{
    RoutineWorld world(32);
    Entity_NPC* blob = world.SpawnAwake(51, 1, CellCentre(7, 4));
    ASSERT_NE(blob, nullptr);
    KillAndSplit(*blob, &AI_Type51);
    const auto children = LivingNpcs(world, 51);
    ASSERT_EQ(children.size(), 3u);
    // The step of 10 holds in this line as well: 1 becomes 11.
    for (Entity_NPC* child : children)
        EXPECT_EQ(child->Variant, 11);
}

TEST(SplittingBossesTest, TheLargeSplitterBreaksIntoFourMediumPiecesOrThreeWithOneStill)
{
    // Either variant 1 or subtype 1 is enough to switch from four moving pieces to three with one
    // at rest.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t Pieces;
        size_t Still;
    } cases[] = {{0, 0, 4, 0}, {1, 0, 3, 1}, {0, 1, 3, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(33);
        Entity_NPC* boss = world.SpawnAwake(71, c.Variant, CellCentre(7, 4), c.SubType);
        ASSERT_NE(boss, nullptr);
        // Set by hand so that the check on the pieces can show that the flag is inherited.
        boss->AddEntityFlags(EntityFlag::NoBossHealthCount);
        KillAndSplit(*boss, &AI_Type71);
        const auto pieces = LivingNpcs(world, 72);
        ASSERT_EQ(pieces.size(), c.Pieces) << c.Variant << "." << c.SubType;
        size_t still = 0;
        for (Entity_NPC* piece : pieces)
        {
            // Only a velocity of exactly zero counts as still.
            still += piece->Velocity == Vector2() ? 1u : 0u;
            EXPECT_EQ(piece->Variant, c.Variant);
            EXPECT_EQ(piece->SubType, c.SubType);
            EXPECT_TRUE(piece->HasEntityFlags(EntityFlag::NoBossHealthCount)) << "passed on";
            EXPECT_FALSE(piece->HasEntityFlags(EntityFlag::Appearing));
            EXPECT_FLOAT_EQ((piece->Position - boss->Position).Length(), 20.0f);
        }
        EXPECT_EQ(still, c.Still);
    }
}

TEST(SplittingBossesTest, AMediumSplitterGivesTwoSmallOnes)
{
    RoutineWorld world(34);
    Entity_NPC* piece = world.SpawnAwake(72, 0, CellCentre(7, 4));
    ASSERT_NE(piece, nullptr);
    KillAndSplit(*piece, &AI_Type71);
    const auto small = LivingNpcs(world, 73);
    ASSERT_EQ(small.size(), 2u);
    // The exact negative means both pieces leave at the same speed in opposite directions.
    EXPECT_EQ(small[0]->Velocity, small[1]->Velocity * -1.0f) << "flying apart";
}

TEST(SplittingBossesTest, TheSmallestLeavesAMonsterOnlyOffAPit)
{
    const struct
    {
        int32_t PathValue;
        size_t Monsters;
    } cases[] = {{0, 1}, {3000, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(35);
        const Vector2 at = CellCentre(7, 4);
        // The path value has to be in place before the routine runs, since it decides whether the
        // cell under the dying piece may receive a monster: 0 allows it, 3000 prevents it.
        ASSERT_TRUE(world.GetRoom().SetGridPathAt(world.Grid().GetGridIndex(at), c.PathValue));
        Entity_NPC* piece = world.SpawnAwake(73, 0, at, 1);
        ASSERT_NE(piece, nullptr);
        KillAndSplit(*piece, &AI_Type71);
        const auto left = LivingNpcs(world, 25);
        ASSERT_EQ(left.size(), c.Monsters) << c.PathValue;
        if (!left.empty())
        {
            // The monster starts with three quarters of its full health, so 20 of 20 would become
            // 15.
            EXPECT_FLOAT_EQ(left[0]->HitPoints, left[0]->MaxHitPoints * 0.75f);
        }
    }
}

} // namespace
