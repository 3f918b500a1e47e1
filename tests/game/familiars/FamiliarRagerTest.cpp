/*
 * Runs the routine of familiar variant 79 one pass at a time and checks its velocity, target,
 * cooldown and animation. The helpers put the familiar and the enemies at exact places around the
 * player, and the routine is called directly, so the numbers come from a single pass and not from
 * a whole world step. Enemies are found through the collision cells, which therefore have to be
 * refreshed after an enemy is placed or removed and before the next pass.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "animation/AnmLayerState.h"
#include "core/WindowLayout.h"
#include "familiars/FamiliarVariantTable.h"

// The rager: its range and leash round its player, and its moods.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kRager = 79;

class FamiliarRagerTest : public ::testing::Test
{
protected:
    // Position and velocity are written again after the spawn, so the velocity read after one pass
    // comes from that pass alone.
    Entity_Familiar* SpawnAt(const Vector2& position)
    {
        Entity_Familiar* familiar = m_world.Spawn(kRager, position);
        if (familiar != nullptr)
        {
            familiar->Position = position;
            familiar->Velocity = Vector2();
        }
        return familiar;
    }
    Entity* EnemyAt(const Vector2& position)
    {
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, position);
        if (enemy != nullptr)
            enemy->Position = position;
        // The target search reads the cells of the last collision pass, so an enemy moved without
        // this call would be looked up at its old place or not at all.
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        return enemy;
    }
    static void Run(Entity_Familiar& familiar) { FamiliarVariantTable::Find(kRager)(familiar); }

    FamiliarWorld m_world;
};

TEST_F(FamiliarRagerTest, ARagerPastItsLeashIsPulledBackToItByItsPlayer)
{
    struct Row
    {
        bool Power;
        float Pull;
    };
    // (200 - leash) x 0.9, then the 0.9 damping: leash 150, or 187.5 with the power item.
    for (const Row row : {Row{false, 40.5f}, Row{true, 10.125f}})
    {
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        // At 170 the enemy is within the range of 180 round the player, so it is still picked
        // while the rager itself is past its leash.
        Entity* enemy = EnemyAt(m_world.Player.Position + Vector2(-170.0f, 0.0f));
        ASSERT_NE(enemy, nullptr);
        Entity_Familiar* rager = SpawnAt(m_world.Player.Position + Vector2(-200.0f, 0.0f));
        ASSERT_NE(rager, nullptr);
        Run(*rager);
        EXPECT_EQ(rager->GetTarget(), enemy);
        EXPECT_EQ(rager->FireCooldown, 15);
        // Without the item (200 - 150) x 0.9 x 0.9 = 40.5, with it (200 - 187.5) x 0.9 x 0.9 =
        // 10.125. The sign is positive because the player stands to the right. The match also
        // shows that no flight toward the enemy is added on top.
        EXPECT_NEAR(rager->Velocity.X, row.Pull, 1e-3f);
        EXPECT_NEAR(rager->Velocity.Y, 0.0f, 1e-4f);
        rager->Remove();
        enemy->Remove();
    }
}

TEST_F(FamiliarRagerTest, EnemiesCountByTheirDistanceToThePlayer)
{
    struct Row
    {
        bool Power;
        float Away;
        bool Picked;
    };
    // Each pair lies one unit either side of the limit: 180 without the item, and 180 x 1.25 = 225
    // with it.
    const Row rows[] = {{false, 179.0f, true}, {false, 181.0f, false}, {true, 224.0f, true}, {true, 226.0f, false}};
    for (const Row& row : rows)
    {
        m_world.Player.Inventory.CollectibleNum[247] = row.Power ? 1 : 0;
        Entity* enemy = EnemyAt(m_world.Player.Position + Vector2(-row.Away, 0.0f));
        ASSERT_NE(enemy, nullptr);
        // The rager itself stands right beside the enemy: only the player's distance counts.
        Entity_Familiar* rager = SpawnAt(enemy->Position + Vector2(0.0f, 20.0f));
        ASSERT_NE(rager, nullptr);
        Run(*rager);
        EXPECT_EQ(rager->GetTarget() == enemy, row.Picked) << row.Away;
        rager->Remove();
        enemy->Remove();
    }
}

TEST_F(FamiliarRagerTest, ATargetThatStraysPastTheRangeIsDroppedAtTheLeash)
{
    Entity* enemy = EnemyAt(m_world.Player.Position + Vector2(-190.0f, 0.0f));
    ASSERT_NE(enemy, nullptr);
    Entity_Familiar* rager = SpawnAt(m_world.Player.Position + Vector2(-200.0f, 10.0f));
    ASSERT_NE(rager, nullptr);
    // Set by hand, since an enemy 190 from the player is beyond the range of 180 and would not be
    // picked by the search.
    rager->SetTarget(enemy);
    Run(*rager);
    EXPECT_EQ(rager->GetTarget(), nullptr);
    EXPECT_EQ(rager->FireCooldown, 15);
}

TEST_F(FamiliarRagerTest, WithinItsLeashItFliesAtItsTargetAndFacesIt)
{
    Entity* enemy = EnemyAt(m_world.Player.Position + Vector2(-100.0f, -50.0f));
    ASSERT_NE(enemy, nullptr);
    Entity_Familiar* rager = SpawnAt(m_world.Player.Position + Vector2(-90.0f, 0.0f));
    ASSERT_NE(rager, nullptr);
    Run(*rager);
    // Worked out from the spawn place, not from the rager's position after the pass. The way to
    // the enemy is (-10, -50), so the speed of 0.9 splits into about (-0.18, -0.88), and the
    // leftward part is what flips the body layer.
    const Vector2 toward = (enemy->Position - (m_world.Player.Position + Vector2(-90.0f, 0.0f))).Normalized() * 0.9f;
    EXPECT_NEAR(rager->Velocity.X, toward.X, 1e-4f);
    EXPECT_NEAR(rager->Velocity.Y, toward.Y, 1e-4f);
    const AnmLayerState* layer = rager->GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->FlipX);
}

TEST_F(FamiliarRagerTest, TheRageShowsAtOnceAndEndsFifteenStepsAfterTheLastTarget)
{
    Entity_Familiar* rager = SpawnAt(m_world.Player.Position + Vector2(-40.0f, 0.0f));
    ASSERT_NE(rager, nullptr);
    Entity* enemy = EnemyAt(m_world.Player.Position + Vector2(-60.0f, 40.0f));
    ASSERT_NE(enemy, nullptr);
    Run(*rager);
    EXPECT_TRUE(rager->GetSprite().IsPlaying("Rage"));
    enemy->Remove();
    rager->SetTarget(nullptr);
    // Refreshes the cells once the enemy is gone, so the passes below find no target and the
    // countdown can run.
    m_world.GetRoom().GetEntities()->UpdateCollisions();
    // The pass with a target left the cooldown at 15. Fourteen passes take it from 14 down to 1,
    // and the fifteenth reaches 0 and starts the closing animation.
    for (int32_t step = 1; step <= 14; ++step)
    {
        Run(*rager);
        EXPECT_EQ(rager->FireCooldown, 15 - step);
        EXPECT_FALSE(rager->GetSprite().IsPlaying("RageEnd")) << step;
    }
    Run(*rager);
    EXPECT_EQ(rager->FireCooldown, 0);
    EXPECT_TRUE(rager->GetSprite().IsPlaying("RageEnd"));
}

TEST_F(FamiliarRagerTest, ItsNineLinksHangTowardItsPlayerWithADeeperSag)
{
    Entity_Familiar* rager = SpawnAt(Vector2(200.0f, 200.0f));
    ASSERT_NE(rager, nullptr);
    ANM2& sprite = rager->GetSprite();
    ASSERT_TRUE(sprite.Loaded);
    // The body, nine links and the shadow, and the moods it plays.
    ASSERT_GE(sprite.GetLayerCount(), 11u);
    for (const char* mood : {"FloatDown", "FloatDownRage", "Rage", "RageEnd"})
        EXPECT_TRUE(sprite.SetAnimation(mood)) << mood;
    // The link offsets are written while rendering, so they can only be read after this call.
    rager->Render(Vector2());
    const Vector2 span = WorldToScreenPoint(m_world.Player.Position, true) - WorldToScreenPoint(rager->Position, true);
    struct Row
    {
        int32_t Link;
        float Share;
        float Sag;
    };
    // Sag -9 - (1 - t)^2 x 7 at t = link / 9.
    const Row rows[] = {{1, 1.0f / 9.0f, -9.0f - (64.0f / 81.0f) * 7.0f}, {9, 1.0f, -9.0f}};
    for (const Row& row : rows)
    {
        const AnmLayerState* layer = sprite.GetLayer(row.Link);
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->Offset.X, span.X * row.Share, 1e-3f) << row.Link;
        EXPECT_NEAR(layer->Offset.Y, span.Y * row.Share + row.Sag, 1e-3f) << row.Link;
    }
    // The body and the shadow stay where they are.
    EXPECT_EQ(sprite.GetLayer(0)->Offset, Vector2());
    EXPECT_EQ(sprite.GetLayer(10)->Offset, Vector2());
}

} // namespace
