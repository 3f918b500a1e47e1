/*
 * Checks the guided tear that a swinging-knife step keeps in the player's FiringEntityB slot when
 * item 329 is held. The tests set the items, run steps through Fire and look at what the slot
 * holds: a new tear, the same tear as before, or nothing. The slot outlives a step, so each test
 * empties it by hand wherever a fresh start is needed.
 */
#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// The steering item (329) with the swinging knife keeps a guided tear at the player for the
// swing to bat away.
class SwingGuidedTearTest : public ::testing::Test
{
protected:
    SwingGuidedTearTest()
    {
        SeedRandom(13);
        Entity_Player& player = m_world.Player;
        // The other weapon types are cleared first, so the swinging knife is the only one switched
        // on.
        player.Weapons.ClearWeaponTypes();
        player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
        player.Stats.MaxFireDelay = 10;
        player.Stats.FireDelay = 5;
        m_world.SetFrameCount(20);
    }

    // The step is filled in by hand with the aim to the right and one tear, and its results are
    // not copied back to the player. Repeated calls therefore start from the same fire delay.
    void Fire()
    {
        WeaponStep step;
        step.Aim = Vector2(1, 0);
        step.Volley.NumTears = 1;
        step.FireDelay = m_world.Player.Stats.FireDelay;
        m_world.Player.Weapons.FireSwingingKnife(step);
    }

    FloorWorld m_world;
};

TEST_F(SwingGuidedTearTest, TheGuidedTearIsKeptOnlyWithTheSteeringItemAndWithoutTheSeeker)
{
    struct Case
    {
        int32_t guided;
        int32_t seeker;
        bool kept;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
    // The last case holds both items and expects no tear, so the seeker wins over the steering
    // item.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "329 " << c.guided << " 168 " << c.seeker);
        Entity_Player& player = m_world.Player;
        player.Inventory.CollectibleNum[329] = c.guided;
        player.Inventory.CollectibleNum[168] = c.seeker;
        Fire();
        auto* tear = dynamic_cast<Entity_Tear*>(player.Weapons.FiringEntityB.Get());
        ASSERT_EQ(tear != nullptr, c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(tear->SubType, 2);
        EXPECT_EQ(tear->GetParent(), &player);
        EXPECT_TRUE(HasTearFlag(tear->TearFlags, TearFlagPassObstacles));
        EXPECT_TRUE(HasTearFlag(tear->TearFlags, TearFlagGuided));
        Fire();
        EXPECT_EQ(player.Weapons.FiringEntityB.Get(), tear) << "the same tear is kept while it lasts";
        tear->Remove();
        // The slot must be empty before the next case, which expects no tear and would otherwise
        // find this one.
        player.Weapons.FiringEntityB = EntityHandle();
    }
}

TEST_F(SwingGuidedTearTest, SomethingElseHeldThereMakesWayForANewGuidedTear)
{
    Entity_Player& player = m_world.Player;
    player.Inventory.CollectibleNum[329] = 1;
    Entity* other = m_world.Spawn(EntEffect, 30, player.Position, Vector2(), &player, 0, 3);
    ASSERT_NE(other, nullptr);
    // An effect is put in the slot where the tear belongs, so the step meets a live entity of the
    // wrong type. It has to remove that entity and not merely overwrite the handle.
    Entity::SetTracked(player.Weapons.FiringEntityB, other);
    Fire();
    EXPECT_FALSE(other->Exists());
    Entity* tear = player.Weapons.FiringEntityB.Get();
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(tear->Type, EntTear);
    tear->Remove();
    // Removing the tear and emptying its slot is how the test plays a lost tear. The old pointer
    // is kept only to be compared with the new one.
    player.Weapons.FiringEntityB = EntityHandle();
    Fire();
    ASSERT_NE(player.Weapons.FiringEntityB.Get(), nullptr) << "a lost tear is made again on the next step";
    EXPECT_NE(player.Weapons.FiringEntityB.Get(), tear);
}

} // namespace
