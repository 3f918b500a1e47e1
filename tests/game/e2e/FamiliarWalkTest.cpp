#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/EntityTypeIds.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"

// Last: the X headers define names the game's headers use.
#include <X11/keysym.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kWalkFrames = 120;
constexpr int kShotBudget = 120;
constexpr int32_t kFollower = 1;
constexpr int32_t kGuardOrbital = 32;

// The program's first floor with two followers and an orbital beside the player: the player
// walks across the start room with the keyboard, the followers trail it in a chain and the
// orbital circles it and takes an enemy shot meant for it.
class FamiliarWalkTest : public InProcessGameTest
{
};

TEST_F(FamiliarWalkTest, FollowersTrailTheWalkingPlayerAndTheOrbitalBlocksAShot)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = g_Game->GetPlayer(0);

    // Below the row of the side doors, so the walk stays in the start room.
    player->Position = Vector2(140.0f, 340.0f);
    auto spawn = [&](int32_t variant, uint32_t seed) {
        return Entity_Familiar::FromEntity(
            g_Game->Spawn(EntFamiliar, variant, player->Position, Vector2(), player, 0, seed));
    };
    Entity_Familiar* first = spawn(kFollower, 31);
    Entity_Familiar* second = spawn(kFollower, 32);
    Entity_Familiar* orbital = spawn(kGuardOrbital, 33);
    ASSERT_NE(orbital, nullptr);
    ASSERT_EQ(second->GetParent(), first);
    EXPECT_EQ(orbital->OrbitLayer, 0);

    const float startX = player->Position.X;
    SendKey(XK_d, true);
    for (int frame = 0; frame < kWalkFrames; ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_d, true);
        RunFrame();
    }
    SendKey(XK_d, false);
    for (int settle = 0; settle < 120; ++settle)
        RunFrame();
    ASSERT_GT(player->Position.X, startX + 100.0f) << "the player walked right";
    // The chain hangs behind the player: the first follower next to it, the second next to the
    // first, each closing on 20 units from its leader once the walk has stopped.
    EXPECT_LT(first->Position.Distance(player->Position), 40.0f);
    EXPECT_LT(second->Position.Distance(first->Position), 40.0f);
    EXPECT_LT(first->Position.X, player->Position.X);
    EXPECT_LT(second->Position.X, first->Position.X);
    EXPECT_LT(orbital->Position.Distance(player->Position), 30.0f);

    const int32_t hearts = player->Health.Hearts;
    const Vector2 outward = (orbital->Position - player->Position).Normalized();
    Entity* shot =
        g_Game->Spawn(EntProjectile, 0, orbital->Position + outward * 40.0f, outward * -6.0f, nullptr, 0, 41);
    ASSERT_NE(shot, nullptr);
    int frame = 0;
    for (; frame < kShotBudget && shot->Exists() && !shot->IsDead(); ++frame)
        RunFrame();
    EXPECT_TRUE(!shot->Exists() || shot->IsDead()) << "after " << frame << " frames";
    EXPECT_EQ(player->Health.Hearts, hearts);
    EXPECT_TRUE(orbital->Exists());
}

} // namespace
