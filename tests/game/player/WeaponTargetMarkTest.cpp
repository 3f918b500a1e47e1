#include <gtest/gtest.h>

#include <vector>

#include "Math/Random.h"
#include "PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kTargetMark = 6;
constexpr int kMarkVariant = 30;

class WeaponTargetMarkTest : public ::testing::Test
{
protected:
    WeaponTargetMarkTest()
    {
        SeedRandom(5);
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
        m_player.Position = Vector2(200, 280);
        m_player.Stats.MaxFireDelay = 10;
        m_player.Stats.FireDelay = -1;
    }

    std::vector<Entity*> Marks()
    {
        std::vector<Entity*> marks;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntEffect && entity->Variant == kMarkVariant && !entity->IsDead())
                marks.push_back(entity);
        return marks;
    }

    std::vector<Entity*> Tears()
    {
        std::vector<Entity*> tears;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == EntTear)
                tears.push_back(entity);
        return tears;
    }

    PlayerWorld m_world;
    Entity_Player m_player;
};

TEST_F(WeaponTargetMarkTest, AMarkIsMadeOnceTheDelayRanOutAndSteeredFromTheNextStep)
{
    m_player.ClearWeaponTypes();
    m_player.WeaponTypes[kTargetMark] = true;
    m_player.FireWeapon(Vector2(1, 0), true);
    std::vector<Entity*> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(m_player.WeaponEntity.Get(), marks[0]);
    EXPECT_EQ(marks[0]->Position, Vector2(200, 280));
    EXPECT_EQ(marks[0]->Velocity, Vector2()) << "not steered on the frame it is made";
    EXPECT_EQ(m_player.Stats.FireDelay, 10);
    EXPECT_EQ(m_player.HeadFrameDelay, 10);

    m_player.FireWeapon(Vector2(0, -1), true);
    EXPECT_EQ(Marks().size(), 1u) << "one mark at a time";
    EXPECT_EQ(marks[0]->Velocity, Vector2(0, -8));
    m_player.FireWeapon(Vector2(0, -1), false);
    EXPECT_EQ(marks[0]->Velocity, Vector2(0, -8)) << "no input, no steering";
}

TEST_F(WeaponTargetMarkTest, AHeldMarksEndPutsTheItemAwayWithItsLook)
{
    m_player.ClearWeaponTypes();
    m_player.Actives.ItemState = 47;
    Entity_Player::CostumeEntry held;
    held.ItemStateOnly = true;
    m_player.Costumes.push_back(held);
    m_player.FireWeapon(Vector2(1, 0), true);
    Entity* mark = m_player.ActiveWeaponEntity.Get();
    ASSERT_NE(mark, nullptr);
    m_player.FireWeapon(Vector2(1, 0), true);
    EXPECT_EQ(m_player.Actives.ItemState, 47) << "held while the mark lives";
    EXPECT_EQ(m_player.Costumes.size(), 1u);
    mark->Kill();
    m_player.FireWeapon(Vector2(1, 0), true);
    EXPECT_EQ(m_player.Actives.ItemState, 0);
    EXPECT_TRUE(m_player.Costumes.empty()) << "the held item's look goes with it";
}

TEST_F(WeaponTargetMarkTest, TheRemoteMarkDrawsTheTearsWithoutInput)
{
    m_player.Inventory.CollectibleNum[394] = 1;
    m_player.FireWeapon(Vector2(), false);
    const Entity* mark = m_player.WeaponEntity.Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Variant, kMarkVariant);
    EXPECT_EQ(mark->Position, Vector2(320, 280)) << "made at the middle of the screen";
    const std::vector<Entity*> tears = Tears();
    ASSERT_EQ(tears.size(), 1u);
    EXPECT_NEAR(tears[0]->Velocity.X, 10.0f, 1e-4f) << "fired at the mark, to the right";
    EXPECT_NEAR(tears[0]->Velocity.Y, 0.0f, 1e-4f);
    m_player.VelocityBeforeUpdate = Vector2(0, 3);
    EXPECT_EQ(m_player.GetTearMovementInheritance(Vector2(1, 0)), Vector2()) << "the mark's tears carry nothing";
}

} // namespace
