/*
 * Checks what passes between a tear and the player set as its parent, by writing the player's
 * stats and items first and reading the player or the tears afterwards. Two tests call
 * HandleCollision directly on an enemy, so no movement or collision pass is involved. The third
 * moves the world's frame count by hand and updates the tear on the frames where it refreshes its
 * effects.
 */
#include <gtest/gtest.h>

#include "TearWorld.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

// What the tears ask of and hand to the player who shot them: its shot parameters, its own
// tears and its focus charge.
class TearPlayerCallsTest : public ::testing::Test
{
protected:
    Entity_Player& Player() { return m_world.World.Player; }
    Entity* Enemy(const Vector2& position)
    {
        Entity* enemy = m_world.Spawn(11, 0, position);
        // A failed spawn is passed on as null, and the tests stop on it with ASSERT_NE.
        if (enemy != nullptr)
            enemy->HitPoints = 20.0f;
        return enemy;
    }

    TearWorld m_world;
};

TEST_F(TearPlayerCallsTest, AHitOnAnEnemyRaisesTheFocusChargeOfTheTearsPlayer)
{
    const struct
    {
        const char* what;
        bool holdsFocus;
        bool fromPlayer;
        int32_t charge;
    } cases[] = {
        {"the player's tear with the focus item: once as it hurts, once as it ends", true, true, 2},
        {"without the item", false, true, 0},
        {"a tear of nobody", true, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The player is shared by all cases, so both the item count and the charge are written
        // anew; a charge left from the first case would spoil the next.
        Player().Inventory.CollectibleNum[373] = c.holdsFocus ? 1 : 0;
        Player().Stats.DeadEyeCharge = 0;
        Entity* enemy = Enemy(Vector2(320, 200));
        ASSERT_NE(enemy, nullptr);
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(310, 200), Vector2(5, 0));
        // Without a parent the tear has no player to charge, even though the player in the room
        // holds the item.
        if (c.fromPlayer)
            tear->SetParent(&Player());
        tear->HandleCollision(enemy, true);
        EXPECT_EQ(Player().Stats.DeadEyeCharge, c.charge);
        enemy->Remove();
    }
}

TEST_F(TearPlayerCallsTest, ScatteredTearsAreThePlayersOwnAndEndNoStreak)
{
    // An unusual height, so that the scattered tears can be seen to take theirs from the player's
    // stats.
    Player().Stats.TearHeight = -31.0f;
    Entity* enemy = Enemy(Vector2(320, 200));
    ASSERT_NE(enemy, nullptr);
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(310, 200), Vector2(5, 0));
    tear->SetParent(&Player());
    tear->SetTearFlags(Flag(52));
    tear->HandleCollision(enemy, true);
    int32_t scattered = 0;
    for (Entity* entity : m_world.Living(2))
    {
        auto* shot = static_cast<Entity_Tear*>(entity);
        // The tear that hit may still be listed among the living, and it must not count as one of
        // the ten.
        if (shot == tear)
            continue;
        ++scattered;
        EXPECT_EQ(shot->GetParent(), &Player());
        EXPECT_FALSE(shot->CanTriggerStreakEnd);
        EXPECT_NEAR(shot->Height, -31.0f, 0.5f) << "about the player's own height";
        // Were the flag passed on, a scattered tear that hit something could scatter again.
        EXPECT_FALSE(shot->HasTearFlag(52));
        EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 1e-3f);
    }
    EXPECT_EQ(scattered, 10);
}

TEST_F(TearPlayerCallsTest, AGuidedRefreshTakesThePlayersRolledTearEffects)
{
    Player().Stats.MaxFireDelay = 10;
    Player().Stats.Luck = 50.0f;
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(320, 240));
    tear->SetParent(&Player());
    tear->SetTearFlags(Flag(60));
    // Integer division finds the next multiple of 10 strictly after the spawn frame: a spawn on
    // frame 23 or on frame 20 both give 30.
    const int32_t refresh = (tear->GetSpawnFrame() / 10 + 1) * 10;
    m_world.World.SetFrameCount(refresh);
    tear->Update();
    EXPECT_FALSE(tear->HasTearFlag(3)) << "nothing held rolls the slowing effect";

    // The same tear is refreshed one period later with only the item added, so the new flag is
    // owed to the item and not to luck alone.
    Player().Inventory.CollectibleNum[89] = 1;
    m_world.World.SetFrameCount(refresh + 10);
    tear->Update();
    EXPECT_TRUE(tear->HasTearFlag(3)) << "high luck rolls the held item's slowing effect every time";
    EXPECT_TRUE(tear->HasTearFlag(60));
}

} // namespace
