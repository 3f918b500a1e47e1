#include <set>

#include "EffectWorld.h"
#include "Math/Random.h"
#include "pickups/Entity_Pickup.h"

namespace {

using ZIRK::Math::Vector2;

TEST_F(EffectTest, AHookFetchesOnlyAFreePickupAndComesBackAtSpeedFifteen)
{
    const struct
    {
        int32_t Price;
        bool Grabbed;
    } rows[] = {{0, true}, {5, false}};
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Price);
        auto* coin = dynamic_cast<Entity_Pickup*>(Place(5, 20, Cell(6, 3)));
        ASSERT_NE(coin, nullptr);
        coin->SetEntityCollisionClass(EntityCollisionClass::All);
        File();
        ASSERT_EQ(coin->GetEntityCollisionClass(), EntityCollisionClass::All) << "filed for the hook's query";
        coin->Price = row.Price;
        Entity_Effect* hook = SpawnEffect(60, Cell(6, 3));
        ASSERT_NE(hook, nullptr);
        hook->SetParent(&player);
        hook->Size = 10.0f;
        hook->SetTimeout(30);
        hook->Update();
        EXPECT_EQ(hook->GetChild() == coin, row.Grabbed);
        if (row.Grabbed)
        {
            EXPECT_NEAR(hook->Velocity.Length(), 15.0f, 1e-3f);
            EXPECT_LT(hook->Velocity.X, 0.0f) << "back towards the player";
            EXPECT_LE(hook->GetTimeout(), 2);
        }
        else
            EXPECT_EQ(hook->GetTimeout(), 29) << "still flying out";
        hook->Remove();
        coin->Remove();
    }
}

TEST_F(EffectTest, ARocketAlwaysBurstsIntoFiveToSevenSparks)
{
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SeedRandom(seed);
        Entity_Effect* rocket = SpawnEffect(104, Cell(6, 3), 1);
        ASSERT_NE(rocket, nullptr);
        rocket->SetTimeout(1);
        std::set<const Entity*> before;
        for (const Entity* entity : m_world.List().GetRoomList())
            before.insert(entity);
        rocket->Update();
        EXPECT_TRUE(rocket->Exists()) << "dies with its timeout first";
        rocket->Update();
        EXPECT_FALSE(rocket->Exists());
        int sparks = 0;
        for (const Entity* entity : m_world.List().GetRoomList())
            sparks += entity->Type == 1000 && entity->Variant == 104 && entity->SubType == 3 && entity->Exists() && before.count(entity) == 0;
        EXPECT_GE(sparks, 5);
        EXPECT_LE(sparks, 7);
        counts.insert(sparks);
        for (Entity* entity : m_world.List().GetRoomList())
            if (entity->Type == 1000 && entity->Variant == 104)
                entity->Remove();
    }
    EXPECT_GE(counts.size(), 2u);
}

TEST_F(EffectTest, ACaptureBallEndsThirtyFramesAfterItLands)
{
    Entity_Effect* ball = SpawnEffect(81, Cell(6, 3));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->PositionOffset.Y, -60.0f);
    ball->Velocity = Vector2(3.0f, 0.0f);
    int flight = 0;
    while (ball->PositionOffset.Y < 0.0f && flight < 200)
    {
        ball->Update();
        ++flight;
    }
    EXPECT_GT(flight, 5);
    EXPECT_EQ(ball->Velocity, Vector2());
    int after = 0;
    while (ball->Exists() && after < 200)
    {
        ball->Update();
        ++after;
    }
    EXPECT_EQ(after, 30);
}

} // namespace
