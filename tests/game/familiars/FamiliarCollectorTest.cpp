/*
 * Takes collector familiars through their round: target a fitting pickup, take it on touch, return
 * to the player, play PreSpawn once enough is held, pay and play Spawn, then float again. The
 * tests mostly enter the round at a chosen point by setting counters, targets or poses by hand and
 * then running the routine once. Distance to the player matters: the fetching tests work 150 units
 * away from it, the paying ones 40.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"

// The collectors: what they fetch, when they are ready to pay and what they pay.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kCoinCollector = 24;
constexpr int32_t kHeartCollector = 64;
constexpr int32_t kKeyCollector = 90;
constexpr int32_t kAllCollector = 102;

class FamiliarCollectorTest : public ::testing::Test
{
protected:
    // Gives null if nothing was spawned or if it is not a pickup, as dynamic_cast passes null
    // through; callers assert on the result.
    Entity_Pickup* SpawnPickup(int32_t variant, int32_t subtype, const Vector2& position)
    {
        auto* pickup = dynamic_cast<Entity_Pickup*>(
            m_world.GetFloor().Spawn(EntPickup, variant, position, Vector2(), nullptr, subtype, 77));
        if (pickup != nullptr)
        {
            // Landed: it can be touched.
            pickup->Position = position;
            pickup->SetEntityCollisionClass(EntityCollisionClass::All);
        }
        return pickup;
    }
    static void FinishPose(Entity_Familiar& familiar, const char* pose)
    {
        familiar.GetSprite().Play(pose, true);
        // The cap of 40 updates ends the loop even if the pose never finishes; the caller's later
        // checks would then fail instead of the test hanging.
        for (int32_t i = 0; i < 40 && !familiar.GetSprite().IsFinished(pose); ++i)
            familiar.GetSprite().Update();
    }
    // Called with an empty list it returns every pickup in the room, which serves as the snapshot;
    // called again with that snapshot it returns just those added since. Entities are compared by
    // address.
    std::vector<Entity*> NewPickups(const std::vector<Entity*>& before)
    {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if (entity->Type == EntPickup && entity->Exists() &&
                std::find(before.begin(), before.end(), entity) == before.end())
                found.push_back(entity);
        return found;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarCollectorTest, EachCollectorFetchesTheNearestPickupOfItsKindOnly)
{
    const Vector2 home = m_world.Player.Position + Vector2(-150.0f, 0.0f);
    Entity_Pickup* coin = SpawnPickup(20, 1, home + Vector2(0.0f, 60.0f));
    Entity_Pickup* farCoin = SpawnPickup(20, 1, home + Vector2(0.0f, 120.0f));
    Entity_Pickup* redHeart = SpawnPickup(10, 1, home + Vector2(0.0f, -90.0f));
    Entity_Pickup* soulHeart = SpawnPickup(10, 3, home + Vector2(0.0f, -40.0f));
    Entity_Pickup* goldenKey = SpawnPickup(30, 2, home + Vector2(50.0f, 0.0f));
    Entity_Pickup* key = SpawnPickup(30, 1, home + Vector2(0.0f, 150.0f));
    ASSERT_NE(key, nullptr);
    ASSERT_NE(goldenKey, nullptr);
    ASSERT_NE(soulHeart, nullptr);
    ASSERT_NE(farCoin, nullptr);
    struct Row
    {
        int32_t Variant;
        Entity* Fetched;
    };
    // The nearest pickup is not always a fitting one. The soul heart at 40 is nearer than the red
    // one at 90, and the golden key at 50 nearer than the plain one at 150, yet both are passed
    // over. The last collector also ignores those two and takes the coin at 60.
    const Row rows[] = {
        {kCoinCollector, coin}, {kHeartCollector, redHeart}, {kKeyCollector, key}, {kAllCollector, coin}};
    for (const Row& row : rows)
    {
        Entity_Familiar* collector = m_world.SpawnStill(row.Variant, home);
        ASSERT_NE(collector, nullptr);
        RunRoutine(*collector);
        EXPECT_EQ(collector->GetTarget(), row.Fetched) << "variant " << row.Variant;
        collector->Remove();
    }

    // One for sale, or one out of reach (200 and more), is left alone.
    coin->Price = 3;
    farCoin->Position = home + Vector2(0.0f, 200.0f);
    Entity_Familiar* collector = m_world.SpawnStill(kCoinCollector, home);
    ASSERT_NE(collector, nullptr);
    RunRoutine(*collector);
    EXPECT_EQ(collector->GetTarget(), nullptr);
    // The limit is strict: 200 was refused, 199 is accepted. The same collector finds it, so it
    // searches again while it has no target.
    farCoin->Position = home + Vector2(0.0f, 199.0f);
    RunRoutine(*collector);
    EXPECT_EQ(collector->GetTarget(), farCoin);
}

TEST_F(FamiliarCollectorTest, ACollectorTouchingItsCoinTakesItAndLooksForTheNext)
{
    const Vector2 home = m_world.Player.Position + Vector2(-150.0f, 0.0f);
    Entity_Pickup* coin = SpawnPickup(20, 1, home + Vector2(5.0f, 0.0f));
    Entity_Pickup* next = SpawnPickup(20, 1, home + Vector2(0.0f, 100.0f));
    ASSERT_NE(next, nullptr);
    Entity_Familiar* collector = m_world.SpawnStill(kCoinCollector, home);
    ASSERT_NE(collector, nullptr);
    // Set by hand, with the coin only 5 units away, so one run covers the whole exchange: the coin
    // is counted and the next one, about 100 away, becomes the target.
    collector->SetTarget(coin);
    RunRoutine(*collector);
    EXPECT_EQ(collector->Coins, 1);
    EXPECT_EQ(collector->GetTarget(), next);

    // Farther than 10 it is pulled toward its target at 1.1 a step.
    collector->Velocity = Vector2();
    // The next coin lies straight along Y, so the full 1.1 shows there and X stays 0; the velocity
    // was cleared so that nothing left from the first run is added.
    RunRoutine(*collector);
    EXPECT_NEAR(collector->Velocity.Y, 1.1f, 1e-5f);
    EXPECT_NEAR(collector->Velocity.X, 0.0f, 1e-5f);
}

TEST_F(FamiliarCollectorTest, ACollectorBesideItsPlayerGetsReadyOnlyWhenARewardIsDue)
{
    struct Row
    {
        int32_t Variant;
        int32_t Coins;
        int32_t Hearts;
        int32_t Keys;
        int32_t State;
        bool Ready;
    };
    // The pairs sit on either side of each threshold: 6 coins, 3 hearts, and for keys one more
    // than State, so State 3 needs 4 keys. The last row shows that hearts alone are enough for the
    // collector of all.
    const Row rows[] = {
        {kCoinCollector, 5, 0, 0, 0, false}, {kCoinCollector, 6, 0, 0, 0, true},
        {kHeartCollector, 0, 2, 0, 0, false}, {kHeartCollector, 0, 3, 0, 0, true},
        {kKeyCollector, 0, 0, 3, 3, false},  {kKeyCollector, 0, 0, 4, 3, true},
        {kAllCollector, 0, 3, 0, 0, true},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* collector = m_world.SpawnStill(row.Variant, m_world.Player.Position + Vector2(-40.0f, 0.0f));
        ASSERT_NE(collector, nullptr);
        collector->Coins = row.Coins;
        collector->Hearts = row.Hearts;
        collector->Keys = row.Keys;
        collector->State = row.State;
        // Starts from another pose, so PreSpawn can only come from the routine.
        collector->GetSprite().Play("FloatDown", true);
        RunRoutine(*collector);
        EXPECT_EQ(collector->GetSprite().IsPlaying("PreSpawn"), row.Ready) << "variant " << row.Variant;
        collector->Remove();
    }
}

TEST_F(FamiliarCollectorTest, AFarCollectorComesBackAndQueuesBehindTheOneAhead)
{
    // Spawned first, so it is the head of the queue, although the two are of different kinds.
    Entity_Familiar* ahead = m_world.SpawnStill(kCoinCollector, m_world.Player.Position + Vector2(-200.0f, 0.0f));
    Entity_Familiar* behind = m_world.SpawnStill(kKeyCollector, m_world.Player.Position + Vector2(-200.0f, 100.0f));
    ASSERT_NE(behind, nullptr);
    RunRoutine(*ahead);
    EXPECT_NEAR(ahead->Velocity.X, 0.8f, 1e-5f);
    RunRoutine(*behind);
    // The pull goes straight up to the one ahead, 100 units above; a pull toward the player would
    // show in X too.
    EXPECT_NEAR(behind->Velocity.Y, -0.8f, 1e-5f);
    EXPECT_NEAR(behind->Velocity.X, 0.0f, 1e-5f);
    // Within 50 of the one ahead it waits.
    behind->Velocity = Vector2();
    behind->Position = ahead->Position + Vector2(0.0f, 49.0f);
    RunRoutine(*behind);
    EXPECT_EQ(behind->Velocity, Vector2());
}

TEST_F(FamiliarCollectorTest, AKeyCollectorPaysAChestWithoutSpawnerAndDrawsItsNextNeed)
{
    for (const bool power : {false, true})
    {
        m_world.Player.Inventory.CollectibleNum[247] = power ? 1 : 0;
        Entity_Familiar* collector = m_world.SpawnStill(kKeyCollector, m_world.Player.Position + Vector2(-40.0f, 0.0f));
        ASSERT_NE(collector, nullptr);
        collector->Keys = 4;
        collector->State = 3;
        // The reward appears inside the routine, so the snapshot has to come before it. The chest
        // paid in the first pass may still be lying there in the second.
        const std::vector<Entity*> before = NewPickups({});
        FinishPose(*collector, "PreSpawn");
        RunRoutine(*collector);
        EXPECT_TRUE(collector->GetSprite().IsPlaying("Spawn"));
        // At State 3 the price is 4 keys, leaving 0; with the item it is one less, leaving 1 of
        // the 4.
        EXPECT_EQ(collector->Keys, power ? 1 : 0);
        // The next need is drawn at random, so only its range can be checked; with the item the
        // upper end is one lower.
        EXPECT_GE(collector->State, 2);
        EXPECT_LE(collector->State, power ? 4 : 5);
        const std::vector<Entity*> paid = NewPickups(before);
        ASSERT_EQ(paid.size(), 1u);
        const int32_t chest = paid[0]->Variant;
        EXPECT_TRUE(chest == 50 || chest == 60 || chest == 360) << chest;
        // Unlike the coin collector's reward, which names the familiar as its spawner.
        EXPECT_EQ(paid[0]->SpawnerType, 0);
        collector->Remove();
    }
}

TEST_F(FamiliarCollectorTest, ACoinCollectorPaysThreeOrFourCoinsWorthAsOnePickup)
{
    Entity_Familiar* collector = m_world.SpawnStill(kCoinCollector, m_world.Player.Position + Vector2(-40.0f, 0.0f));
    ASSERT_NE(collector, nullptr);
    collector->Coins = 6;
    const std::vector<Entity*> before = NewPickups({});
    FinishPose(*collector, "PreSpawn");
    RunRoutine(*collector);
    // Three or four of the six are spent at random, which leaves 3 or 2.
    EXPECT_TRUE(collector->Coins == 2 || collector->Coins == 3) << collector->Coins;
    const std::vector<Entity*> paid = NewPickups(before);
    ASSERT_EQ(paid.size(), 1u);
    const int32_t reward = paid[0]->Variant;
    EXPECT_TRUE(reward == 10 || reward == 30 || reward == 40 || reward == 70 || reward == 300 || reward == 350)
        << reward;
    EXPECT_EQ(paid[0]->SpawnerType, EntFamiliar);
    // The payout lies between the collector and its player.
    EXPECT_LT(paid[0]->Position.Distance(m_world.Player.Position + Vector2(-20.0f, 0.0f)), 60.0f);

    // With the familiar power item it always spends three; the collector of all pays two.
    m_world.Player.Inventory.CollectibleNum[247] = 1;
    Entity_Familiar* all = m_world.SpawnStill(kAllCollector, m_world.Player.Position + Vector2(40.0f, 0.0f));
    ASSERT_NE(all, nullptr);
    all->Coins = 7;
    // Enough hearts for a reward as well, but one payout spends a single kind: 7 coins become 4
    // and the hearts stay at 5.
    all->Hearts = 5;
    const std::vector<Entity*> beforeAll = NewPickups({});
    FinishPose(*all, "PreSpawn");
    RunRoutine(*all);
    EXPECT_EQ(all->Coins, 4);
    EXPECT_EQ(all->Hearts, 5);
    EXPECT_EQ(NewPickups(beforeAll).size(), 2u);
}

TEST_F(FamiliarCollectorTest, AFinishedPayoutFloatsAgain)
{
    Entity_Familiar* collector = m_world.SpawnStill(kHeartCollector, m_world.Player.Position + Vector2(-40.0f, 0.0f));
    ASSERT_NE(collector, nullptr);
    // Put at the end of the payout with no hearts given, so the routine has no new reward to start
    // and goes back to floating.
    FinishPose(*collector, "Spawn");
    RunRoutine(*collector);
    EXPECT_TRUE(collector->GetSprite().IsPlaying("FloatDown"));
}

} // namespace
