/*
 * Checks how often a swinging club also spawns an eye shot, and what that shot looks like. The
 * fixture's world holds the player and its item counts and luck; a held club is spawned for the
 * player and driven through one-copy swings, after which the room list is searched for the effects
 * that appeared. The random generator is seeded anew for each case, so the counts are exact and do
 * not depend on the order of the cases.
 */
#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// The eye item (410) now and then sends an eye shot along a fresh swing knife.
class KnifeSwingEyeTest : public ::testing::Test
{
protected:
    KnifeSwingEyeTest() { m_world.SetFrameCount(40); }

    Entity_Knife* Club()
    {
        auto* club = dynamic_cast<Entity_Knife*>(
            m_world.Spawn(EntKnife, 1, m_world.Player.Position, Vector2(), &m_world.Player, KnifeHeld, 3));
        if (club != nullptr)
        {
            club->SetParent(&m_world.Player);
            club->SetCollisionDamage(3.5f);
        }
        return club;
    }
    // Starts the given number of swings, one swing knife each, and counts the eye shots.
    int32_t EyeShots(Entity_Knife& club, int32_t swings, Entity** last)
    {
        int32_t shots = 0;
        for (int32_t i = 0; i < swings; ++i)
        {
            // One copy with the tick back at 0 makes the next UpdateSwing spawn a swing knife at
            // once; without the reset, every other call would spawn nothing.
            club.SwingCopies = 1;
            club.SwingTick = 0;
            club.UpdateSwing();
            for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            {
                // Removed entities can still be in the list, so without this check a shot from an
                // earlier pass could be counted again.
                if (!entity->Exists())
                    continue;
                if (entity->Type == EntEffect && entity->Variant == 84)
                {
                    ++shots;
                    *last = entity;
                    EXPECT_EQ(entity->SubType, 10);
                    EXPECT_EQ(entity->GetParent(), &m_world.Player);
                    EXPECT_EQ(entity->GetSpawnerEntity(), &m_world.Player);
                    EXPECT_NEAR(entity->Velocity.X, 3.0f, 1e-4f) << "along the swing knife, aimed right";
                    EXPECT_NEAR(entity->Velocity.Y, 0.0f, 1e-4f);
                    entity->Remove();
                }
                else if (entity->Type == EntKnife && entity->SubType == KnifeSwing)
                    entity->Remove();
            }
        }
        return shots;
    }

    FloorWorld m_world;
};

TEST_F(KnifeSwingEyeTest, TheOddsShortenWithLuckDownToOneInFive)
{
    struct Case
    {
        int32_t item;
        float luck;
        int32_t odds;  // one in this many swings
        int32_t shots; // of 600 swings, the seed pinned
    };
    // The odds are 15 minus luck, but not below 5: luck 9 gives 6, luck 10 and 11 both give 5, and
    // luck -5 gives 20. Without the item even luck 10 yields no shot.
    const Case cases[] = {{0, 10.0f, 0, 0},    {410, 0.0f, 15, 51},  {410, 9.0f, 6, 109},
                          {410, 10.0f, 5, 132}, {410, 11.0f, 5, 132}, {410, -5.0f, 20, 36}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " luck " << c.luck);
        // Luck 10 and 11 share both seed and odds, hence the same 132 shots.
        SeedRandom(9);
        m_world.Player.Inventory.CollectibleNum[410] = c.item == 410 ? 1 : 0;
        m_world.Player.Stats.Luck = c.luck;
        Entity_Knife* club = Club();
        ASSERT_NE(club, nullptr);
        club->Rotation = 0.0f;
        club->Swing();
        Entity* last = nullptr;
        const int32_t shots = EyeShots(*club, 600, &last);
        if (c.odds == 0)
            EXPECT_EQ(shots, 0);
        else
        {
            // Within a wide band of the expected share, and exactly what the seed gives.
            EXPECT_NEAR(shots, 600 / c.odds, 600 / c.odds / 2);
            // At luck 0 the expected share is 600 / 15 = 40 and the band 20 to 60, which holds the
            // pinned 51. A change in the number or order of random draws moves the pinned count.
            EXPECT_EQ(shots, c.shots);
        }
        club->Remove();
    }
}

} // namespace
