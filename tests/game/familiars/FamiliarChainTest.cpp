/*
 * Spawns familiars for one or two players and reads back the links and orbit values they end up
 * with. Joining, leaving or changing player has to update the neighbours within the same call, so
 * nearly all checks are made without stepping the world. Only the crowded inner layer is settled
 * by steps. Angles depend on how many familiars share a player's layer, so a test must account for
 * every one it has spawned there.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "CapturedLog.h"
#include "FamiliarWorld.h"
#include "player/PlayerManager.h"

// The player's follower chain, delayed chain and orbit layers, built from the familiars'
// Parent and Child slots and their layer numbers.
namespace {

using ZIRK::Math::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;
// Shooting followers, a delayed trailer and plain orbitals of layers 0 and 3.
constexpr int32_t kFollower = 1;
constexpr int32_t kDelayed = 98;
constexpr int32_t kLayerZeroOrbital = 32;
constexpr int32_t kLayerThreeOrbital = 30;
constexpr int32_t kFastSpinner = 60;

class FamiliarChainTest : public ::testing::Test
{
protected:
    // A second player outlives the room, whose familiars still ask for their player as it goes.
    Entity_Player m_second;
    // Members are destroyed in reverse order of declaration, so this has to stay below m_second.
    FamiliarWorld m_world;
};

TEST_F(FamiliarChainTest, FollowersChainBehindThePlayerAndCloseUpWhenAMiddleOneGoes)
{
    Entity_Familiar* first = m_world.Spawn(kFollower);
    Entity_Familiar* second = m_world.Spawn(kFollower);
    Entity_Familiar* third = m_world.Spawn(kFollower);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), first);
    EXPECT_EQ(third->GetParent(), second);
    EXPECT_EQ(first->GetChild(), second);

    // Removing the middle one joins its two neighbours at once and clears its own link and
    // follower mark; no step runs in between.
    second->Remove();
    EXPECT_EQ(third->GetParent(), first);
    EXPECT_EQ(first->GetChild(), third);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_FALSE(second->IsFollower);
}

TEST_F(FamiliarChainTest, DelayedFamiliarsFormTheirOwnChain)
{
    Entity_Familiar* follower = m_world.Spawn(kFollower);
    Entity_Familiar* first = m_world.Spawn(kDelayed);
    Entity_Familiar* second = m_world.Spawn(kDelayed);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsDelayed);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), first);
    // The follower was there first, yet the delayed ones do not hang themselves onto it.
    EXPECT_EQ(follower->GetChild(), nullptr);
}

TEST_F(FamiliarChainTest, AddingALinkedFollowerAgainWarnsAndKeepsTheChain)
{
    Entity_Familiar* first = m_world.Spawn(kFollower);
    Entity_Familiar* second = m_world.Spawn(kFollower);
    ASSERT_NE(second, nullptr);
    CapturedLog log;
    // Spawning has already linked it, so this second call may only warn; linking again would
    // disturb the Parent and Child checked below.
    second->AddToFollowers();
    EXPECT_TRUE(log.Contains("[warn] Tried to add familiar 1 to followers again!"));
    EXPECT_EQ(second->GetParent(), first);
    EXPECT_EQ(first->GetChild(), second);
}

TEST_F(FamiliarChainTest, OrbitalsOfALayerAreSpacedEvenlyInListOrder)
{
    Entity_Familiar* ring[4];
    for (Entity_Familiar*& member : ring)
        member = m_world.Spawn(kLayerZeroOrbital);
    // Four members are a quarter turn apart: 0, pi/2, pi and 3pi/2.
    for (int32_t j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(ring[j]->OrbitAngleOffset, j * kPi / 2.0f) << j;
    EXPECT_EQ(ring[0]->OrbitDistance, Vector2(25.0f, 20.0f));

    // The three that stay are spread again at 2pi/3, so the last one moves from 3pi/2 to 4pi/3.
    ring[1]->RemoveFromOrbit();
    EXPECT_EQ(ring[1]->OrbitLayer, -1);
    EXPECT_FLOAT_EQ(ring[0]->OrbitAngleOffset, 0.0f);
    EXPECT_FLOAT_EQ(ring[2]->OrbitAngleOffset, 2.0f * kPi / 3.0f);
    EXPECT_FLOAT_EQ(ring[3]->OrbitAngleOffset, 4.0f * kPi / 3.0f);
}

TEST_F(FamiliarChainTest, OrbitTablesGiveEachLayerItsDistanceAndSpeed)
{
    struct Row
    {
        int32_t Layer;
        Vector2 Distance;
        float Speed;
        float FastSpeed;
    };
    // The negative speeds of layer 2 turn it the other way. The fast column is no fixed multiple:
    // layer 0 doubles, while layer 1 gains half.
    const Row rows[] = {{0, {25.0f, 20.0f}, 0.03f, 0.06f},
                        {1, {35.0f, 30.0f}, 0.03f, 0.045f},
                        {2, {60.0f, 45.0f}, -0.02f, -0.03f},
                        {3, {110.0f, 90.0f}, 0.013f, 0.02f},
                        {4, {85.0f, 67.5f}, 0.015f, 0.02f}};
    Entity_Familiar* orbital = m_world.Spawn(kLayerZeroOrbital);
    ASSERT_NE(orbital, nullptr);
    for (const Row& row : rows)
    {
        // Adding it again moves the same orbital to another layer and sets its distance and speed
        // anew, so one familiar serves for all rows.
        orbital->AddToOrbit(row.Layer);
        EXPECT_EQ(Entity_Familiar::GetOrbitDistance(row.Layer), row.Distance) << row.Layer;
        EXPECT_EQ(orbital->OrbitDistance, row.Distance) << row.Layer;
        EXPECT_FLOAT_EQ(orbital->OrbitSpeed, row.Speed) << row.Layer;
    }
    m_world.Player.Inventory.CollectibleNum[112] = 1;
    for (const Row& row : rows)
    {
        orbital->AddToOrbit(row.Layer);
        EXPECT_FLOAT_EQ(orbital->OrbitSpeed, row.FastSpeed) << row.Layer;
    }
}

TEST_F(FamiliarChainTest, SlowingItemThirdsTheSpeedAndTheSpinnerTurnsThreeTimesAsFast)
{
    Entity_Familiar* spinner = m_world.Spawn(kFastSpinner);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->OrbitLayer, 3);
    // Layer 3 gives 0.013, and this kind turns at three times that.
    EXPECT_FLOAT_EQ(spinner->OrbitSpeed, 0.039f);
    m_world.Player.Inventory.CollectibleNum[279] = 1;
    // The speed is worked out again here with the item held: 0.039 / 3 = 0.013. The plain orbital
    // spawned afterwards gets its third on joining.
    spinner->RecalculateOrbitOffset(3, true);
    EXPECT_FLOAT_EQ(spinner->OrbitSpeed, 0.013f);
    Entity_Familiar* plain = m_world.Spawn(kLayerThreeOrbital);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->OrbitSpeed, 0.013f / 3.0f);
}

TEST_F(FamiliarChainTest, SetPlayerRespacesTheLayersOfBothPlayersAndMovesAFollowerToTheNewChain)
{
    Entity_Player& second = m_second;
    second.Init(1, 0, 0, 2);
    m_world.GetFloor().GetPlayerManager().AddPlayer(&second);
    Entity_Familiar* mine[3];
    for (Entity_Familiar*& member : mine)
        member = m_world.Spawn(kLayerZeroOrbital);
    // Spawned into the first player's layer and then handed over, so that the second player's
    // layer already has a member at angle 0.
    Entity_Familiar* theirs = m_world.Spawn(kLayerZeroOrbital);
    theirs->SetPlayer(&second);
    theirs->RecalculateOrbitOffset(0, true);
    Entity_Familiar* leader = m_world.Spawn(kFollower);
    leader->SetPlayer(&second);
    Entity_Familiar* follower = m_world.Spawn(kFollower);
    ASSERT_NE(follower, nullptr);

    // The first player's layer drops from three to two and the second's grows from one to two, so
    // in both the members end up half a turn apart.
    mine[2]->SetPlayer(&second);
    EXPECT_FLOAT_EQ(mine[0]->OrbitAngleOffset, 0.0f);
    EXPECT_FLOAT_EQ(mine[1]->OrbitAngleOffset, kPi);
    EXPECT_FLOAT_EQ(theirs->OrbitAngleOffset, 0.0f);
    EXPECT_FLOAT_EQ(mine[2]->OrbitAngleOffset, kPi);

    // The leader is already in the second player's chain, so the follower has to be linked behind
    // it.
    follower->SetPlayer(&second);
    EXPECT_EQ(follower->GetParent(), leader);
    EXPECT_EQ(leader->GetChild(), follower);
    m_world.GetFloor().GetPlayerManager().RemovePlayer(&second);
}

TEST_F(FamiliarChainTest, AFourthFamiliarOnTheInnerLayerMakesTheYieldingKindLeave)
{
    constexpr int32_t kYielding = 33;
    struct Row
    {
        std::vector<int32_t> Before;
        int32_t Newcomer;
        int32_t Removed; // index into Before + newcomer, -1 for none
    };
    // With four on the layer, the first yielding one in spawn order goes, even if that is the
    // newcomer (index 3). Three familiars, or four without a yielding one, all stay.
    const Row rows[] = {{{kYielding, kYielding, kYielding}, kLayerZeroOrbital, 0},
                        {{kLayerZeroOrbital, kYielding, kYielding}, kLayerZeroOrbital, 1},
                        {{kLayerZeroOrbital, kLayerZeroOrbital, kLayerZeroOrbital}, kYielding, 3},
                        {{kYielding, kLayerZeroOrbital}, kLayerZeroOrbital, -1},
                        {{kLayerZeroOrbital, kLayerZeroOrbital, kLayerZeroOrbital}, kLayerZeroOrbital, -1}};
    for (const Row& row : rows)
    {
        std::vector<Entity_Familiar*> familiars;
        for (int32_t variant : row.Before)
            familiars.push_back(m_world.Spawn(variant));
        // The earlier familiars settle first, so that the single step after the newcomer is the
        // one that decides who leaves.
        m_world.Step(2);
        familiars.push_back(m_world.Spawn(row.Newcomer));
        m_world.Step();
        for (size_t i = 0; i < familiars.size(); ++i)
        {
            ASSERT_NE(familiars[i], nullptr);
            EXPECT_EQ(familiars[i]->Exists(), static_cast<int32_t>(i) != row.Removed)
                << "familiar " << i << " of row removing " << row.Removed;
            familiars[i]->Remove();
        }
        // Clears the layer, so the next row's count starts from none.
        m_world.Step();
    }
}

} // namespace
