/*
 * Places walkers at measured distances from the player, an enemy or each other, runs the routine
 * and reads velocity, target, chain links and pose. A walker with a target heads for it; otherwise
 * it goes to its player, or to the walker ahead of it in a chain. Targets come either from the
 * walker's own search, which needs the right frame, or straight from SetTarget. Rows remove their
 * walkers and enemies, because one world serves the whole test.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "familiars/FamiliarVariantTable.h"

// The ground walkers: how far they keep from their player or an enemy, how fast they path, the
// enemies they pick, and the chain the chain walkers form.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kStainWalker = 46;
constexpr int32_t kQuickWalker = 47;
constexpr int32_t kPacedWalker = 48;
constexpr int32_t kChainWalker = 56;
constexpr int32_t kShootingWalkers[] = {71, 72};

class FamiliarWalkerTest : public ::testing::Test
{
protected:
    // A frame on which the familiar looks for enemies (every 13 frames, offset by its index).
    void SetTargetFrame(const Entity_Familiar& familiar)
    {
        // Picks the frame where frame + Index is a multiple of 13: Index 5 gives 8, and 8 + 5 =
        // 13. The outer remainder matters when Index is itself a multiple of 13, turning 13 into
        // 0. The familiar must already be spawned, as its Index is needed.
        m_world.GetFloor().SetFrameCount((13 - familiar.Index % 13) % 13);
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarWalkerTest, WalkersKeepStillWithinEightyOfTheirPlayerAndWalkToItBeyond)
{
    struct Row
    {
        int32_t Variant;
        float Away;
        bool Walks;
    };
    const Row rows[] = {{kStainWalker, 79.0f, false}, {kStainWalker, 81.0f, true},  {kQuickWalker, 79.0f, false},
                        {kQuickWalker, 81.0f, true},  {kPacedWalker, 79.0f, false}, {kPacedWalker, 81.0f, true},
                        {kChainWalker, 79.0f, false}, {kChainWalker, 81.0f, true},  {71, 79.0f, false},
                        {71, 81.0f, true},            {72, 79.0f, false},           {72, 81.0f, true}};
    // Each variant is tried at 79 and 81, one on either side of the limit. The player is to the
    // right, so walking shows as a positive X, and standing must be exactly zero.
    for (const Row& row : rows)
    {
        Entity_Familiar* walker = m_world.SpawnStill(row.Variant, m_world.Player.Position - Vector2(row.Away, 0.0f));
        ASSERT_NE(walker, nullptr);
        RunRoutine(*walker);
        if (row.Walks)
            EXPECT_GT(walker->Velocity.X, 0.0f) << "variant " << row.Variant << " at " << row.Away;
        else
            EXPECT_EQ(walker->Velocity, Vector2()) << "variant " << row.Variant << " at " << row.Away;
        walker->Remove();
    }
}

TEST_F(FamiliarWalkerTest, QuickWalkersPathFasterAndThePacedWalkerKeepsTwiceItsPlayersPace)
{
    // 200 away is far beyond the 80 within which walkers stand still.
    const Vector2 start = m_world.Player.Position - Vector2(200.0f, 0.0f);
    Entity_Familiar* reference = m_world.SpawnStill(kStainWalker, start);
    ASSERT_NE(reference, nullptr);
    RunRoutine(*reference);
    // Paces are compared as ratios to this walker, so whatever else scales a step's velocity
    // cancels out. The assert keeps the division below from being by zero.
    const float slow = reference->Velocity.Length();
    ASSERT_GT(slow, 0.0f);
    reference->Remove();

    // Only the paced walker should feel this: 2 x 1.5 = 3 against 0.83 x 1.8 = 1.494 gives 2.008.
    // The others keep a pace of their own, as 0.83 x 2.2 = 1.826 against 1.494 gives 1.222.
    m_world.Player.Stats.MoveSpeed = 1.5f;
    struct Row
    {
        int32_t Variant;
        float Ratio;
    };
    // 0.83 x 2.2 and 2 x 1.5 against 0.83 x 1.8.
    const Row rows[] = {{kQuickWalker, 1.2222222f}, {kChainWalker, 1.2222222f}, {71, 1.0f}, {72, 1.0f},
                        {kPacedWalker, 2.0080321f}};
    for (const Row& row : rows)
    {
        Entity_Familiar* walker = m_world.SpawnStill(row.Variant, start);
        ASSERT_NE(walker, nullptr);
        RunRoutine(*walker);
        EXPECT_NEAR(walker->Velocity.Length() / slow, row.Ratio, 1e-4f) << "variant " << row.Variant;
        walker->Remove();
    }
}

TEST_F(FamiliarWalkerTest, AnEnemyWithinFifteenTimesTheContactDamagePlusSixtyFiveIsPicked)
{
    // Contact damage 2 reaches 95; the enemy is far from the player, so only the walker's
    // distance counts.
    for (const float away : {94.0f, 96.0f})
    {
        // 70 from the player is inside the 80 where a walker rests, so without a target its
        // velocity stays zero and any movement must be due to the enemy.
        Entity_Familiar* walker = m_world.SpawnStill(kStainWalker, m_world.Player.Position - Vector2(70.0f, 0.0f));
        ASSERT_NE(walker, nullptr);
        // The reach grows with contact damage: 15 x 2 + 65 = 95, with the two distances 94 and 96
        // around it.
        walker->CollisionDamage = 2.0f;
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, walker->Position - Vector2(0.0f, away));
        ASSERT_NE(enemy, nullptr);
        // Placed again after the spawn, as one unit either way decides the outcome;
        // UpdateCollisions follows so that it works with this position.
        enemy->Position = walker->Position - Vector2(0.0f, away);
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        // Without the right frame the walker would not search at all, and the nearer enemy would
        // be missed as well.
        SetTargetFrame(*walker);
        RunRoutine(*walker);
        if (away < 95.0f)
        {
            EXPECT_EQ(walker->GetTarget(), enemy);
            // It heads for the enemy above it, not its player to the right.
            EXPECT_LT(walker->Velocity.Y, 0.0f);
            EXPECT_GT(-walker->Velocity.Y, std::abs(walker->Velocity.X));
        }
        else
        {
            EXPECT_EQ(walker->GetTarget(), nullptr);
            EXPECT_EQ(walker->Velocity, Vector2());
        }
        walker->Remove();
        enemy->Remove();
    }
}

TEST_F(FamiliarWalkerTest, AWalkerStopsTwentyShortOfItsTarget)
{
    // Within 20 it stands; farther it walks. Close by, the path finder steers by cells, so the
    // walking side stands two cells away.
    for (const float away : {19.0f, 80.0f})
    {
        Entity_Familiar* walker = m_world.SpawnStill(kQuickWalker, m_world.Player.Position - Vector2(200.0f, 0.0f));
        ASSERT_NE(walker, nullptr);
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, walker->Position - Vector2(0.0f, away));
        ASSERT_NE(enemy, nullptr);
        enemy->Position = walker->Position - Vector2(0.0f, away);
        // The target is handed over directly, so no search frame is needed.
        walker->SetTarget(enemy);
        RunRoutine(*walker);
        EXPECT_EQ(walker->GetTarget(), enemy);
        // The player is 200 away, a distance at which a walker without a target would set off.
        // Standing still at 19 therefore shows that the target, not the player, decides.
        if (away < 20.0f)
            EXPECT_EQ(walker->Velocity, Vector2()) << away;
        else
            EXPECT_LT(walker->Velocity.Y, 0.0f) << away;
        walker->Remove();
        enemy->Remove();
    }
}

TEST_F(FamiliarWalkerTest, ChainWalkersFollowTheirPlayerThenEachOther)
{
    Entity_Familiar* first = m_world.SpawnStill(kChainWalker, m_world.Player.Position - Vector2(200.0f, 0.0f));
    Entity_Familiar* second = m_world.SpawnStill(kChainWalker, m_world.Player.Position - Vector2(200.0f, 120.0f));
    Entity_Familiar* third = m_world.SpawnStill(kChainWalker, m_world.Player.Position - Vector2(0.0f, 200.0f));
    ASSERT_NE(third, nullptr);
    // The order of these steps makes the chain. Each walker joins the end of it on its first step:
    // the first one follows the player, the second the first, the third the second.
    RunRoutine(*first);
    EXPECT_EQ(first->GetParent(), &m_world.Player);
    RunRoutine(*second);
    EXPECT_EQ(second->GetParent(), first);
    EXPECT_EQ(first->GetChild(), second);
    // The second walks to the first, below it, not to the player on its right.
    EXPECT_GT(second->Velocity.Y, 0.0f);
    EXPECT_GT(second->Velocity.Y, std::abs(second->Velocity.X));
    RunRoutine(*third);
    // The third is nearer to the player (200) than to the second (about 215), so it joins by order
    // and not by distance.
    EXPECT_EQ(third->GetParent(), second);
    EXPECT_EQ(second->GetChild(), third);
    // Joining at the end leaves the earlier link untouched.
    EXPECT_EQ(first->GetChild(), second);
}

TEST_F(FamiliarWalkerTest, WalkersShowTheirWayAndTheChainWalkerBaresItsTeethAtAnEnemy)
{
    struct Row
    {
        int32_t Variant;
        Vector2 Away;
        bool WithEnemy;
        const char* Animation;
        bool Flipped;
    };
    // The player is to the right (+X) or below (+Y) of the walker.
    const Row rows[] = {{kStainWalker, {200.0f, 0.0f}, false, "WalkHori", false},
                        {kStainWalker, {0.0f, 150.0f}, false, "WalkVert", false},
                        {kChainWalker, {200.0f, 0.0f}, false, "Move Hori", false},
                        {kChainWalker, {0.0f, 150.0f}, false, "Move Down", false},
                        {kChainWalker, {200.0f, 0.0f}, true, "Attack Hori", false}};
    // The rows tell the axis by the animation name and the side by FlipX; walking right is the
    // unflipped one. The chain walker has its own names and a separate set for when it has a
    // target.
    for (const Row& row : rows)
    {
        Entity_Familiar* walker = m_world.SpawnStill(row.Variant, m_world.Player.Position - row.Away);
        ASSERT_NE(walker, nullptr);
        Entity* enemy = nullptr;
        if (row.WithEnemy)
        {
            // 60 away is beyond the 20 at which a walker stops short of its target, so it is still
            // moving when its pose is chosen.
            enemy = m_world.SpawnEntity(kEnemyType, 0, walker->Position + Vector2(60.0f, 0.0f));
            ASSERT_NE(enemy, nullptr);
            enemy->Position = walker->Position + Vector2(60.0f, 0.0f);
            walker->SetTarget(enemy);
        }
        // Fast enough to show its walk.
        walker->Velocity = row.Away.Normalized() * 3.0f;
        RunRoutine(*walker);
        EXPECT_TRUE(walker->GetSprite().IsPlaying(row.Animation)) << "variant " << row.Variant << " " << row.Animation;
        EXPECT_EQ(walker->GetSprite().FlipX, row.Flipped);
        walker->Remove();
        if (enemy != nullptr)
            enemy->Remove();
    }

    // From the player's other side the same animation is used, mirrored.
    Entity_Familiar* leftward = m_world.SpawnStill(kStainWalker, m_world.Player.Position + Vector2(200.0f, 0.0f));
    ASSERT_NE(leftward, nullptr);
    leftward->Velocity = Vector2(-3.0f, 0.0f);
    RunRoutine(*leftward);
    EXPECT_TRUE(leftward->GetSprite().IsPlaying("WalkHori"));
    EXPECT_TRUE(leftward->GetSprite().FlipX);

    // Within 80 and without speed it has nowhere to go, which is what brings up "Idle".
    Entity_Familiar* resting = m_world.SpawnStill(kStainWalker, m_world.Player.Position - Vector2(40.0f, 0.0f));
    ASSERT_NE(resting, nullptr);
    RunRoutine(*resting);
    EXPECT_TRUE(resting->GetSprite().IsPlaying("Idle"));
}

TEST_F(FamiliarWalkerTest, SlowPacedAndChainWalkersHoldTheFirstFrameOfTheirPose)
{
    Entity_Familiar* paced = m_world.SpawnStill(kPacedWalker, m_world.Player.Position - Vector2(40.0f, 0.0f));
    Entity_Familiar* chain = m_world.SpawnStill(kChainWalker, m_world.Player.Position - Vector2(40.0f, 0.0f));
    ASSERT_NE(chain, nullptr);
    paced->GetSprite().Play("WalkHori", true);
    chain->GetSprite().Play("Move Up", true);
    // Moves both animations off their first frame; otherwise finding frame 0 afterwards would
    // prove nothing.
    for (int32_t i = 0; i < 3; ++i)
    {
        paced->GetSprite().Update();
        chain->GetSprite().Update();
    }
    ASSERT_GT(chain->GetSprite().GetFrame(), 0);
    RunRoutine(*paced);
    RunRoutine(*chain);
    // This pose is stopped, so its name and Playing flag are read from the animation itself. The
    // paced walker has changed from "WalkHori" to the first frame of "WalkVert", while the chain
    // walker keeps the pose it had and only goes back to frame 0.
    const Animation& pacedPose = paced->GetSprite().MainAnimation;
    ASSERT_NE(pacedPose.Data, nullptr);
    EXPECT_EQ(pacedPose.Data->Name, "WalkVert");
    EXPECT_FALSE(pacedPose.Playing);
    EXPECT_EQ(paced->GetSprite().GetFrame(), 0);
    EXPECT_TRUE(chain->GetSprite().IsPlaying("Move Up"));
    EXPECT_EQ(chain->GetSprite().GetFrame(), 0);
}

TEST_F(FamiliarWalkerTest, OnlyTheShootingWalkersFireWhileTheirPlayerShoots)
{
    struct Row
    {
        int32_t Variant;
        bool Fires;
    };
    const Row rows[] = {{kShootingWalkers[0], true}, {kShootingWalkers[1], true}, {kQuickWalker, false},
                        {kChainWalker, false}};
    // The player counts as shooting for every row, so a walker that does not fire is one that
    // never does so on its player's shots.
    m_world.Player.Weapons.FireDirection = 2;
    for (const Row& row : rows)
    {
        Entity_Familiar* walker = m_world.SpawnStill(row.Variant, m_world.Player.Position - Vector2(40.0f, 0.0f));
        ASSERT_NE(walker, nullptr);
        // With no cooldown left, a shooting walker can fire on this very step.
        walker->FireCooldown = 0;
        RunRoutine(*walker);
        int32_t tears = 0;
        // The tears are removed while they are counted, so each row starts from none.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntTear && entity->Exists())
            {
                ++tears;
                entity->Remove();
            }
        EXPECT_EQ(tears > 0, row.Fires) << row.Variant;
        walker->Remove();
    }
}

TEST_F(FamiliarWalkerTest, OnlyTheStainWalkersLeaveSplashes)
{
    // One counter for each entry of variants, at the same index; the first walker splashes and the
    // second does not.
    int32_t splashes[2] = {};
    const int32_t variants[2] = {kQuickWalker, kShootingWalkers[0]};
    for (int32_t i = 0; i < 2; ++i)
    {
        Entity_Familiar* walker = m_world.SpawnStill(variants[i], m_world.Player.Position - Vector2(200.0f, 0.0f));
        ASSERT_NE(walker, nullptr);
        for (int32_t step = 0; step < 40; ++step)
        {
            // Held 200 from the player, so the walker is still on its way in all 40 steps and
            // never comes near enough to rest.
            walker->Position = m_world.Player.Position - Vector2(200.0f, 0.0f);
            RunRoutine(*walker);
        }
        // Splashes lie on the floor: they are in the room's list, not the updated one.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntEffect && entity->Variant == 7 && entity->Exists())
            {
                ++splashes[i];
                // Clears the floor, or the second walker would be charged with the first one's
                // splashes.
                entity->Remove();
            }
        walker->Remove();
    }
    // One step in four on average; none for a walker that does not splash.
    EXPECT_GT(splashes[0], 0);
    // At one step in four, 40 steps without a splash have a chance of about 1 in 100,000, and a
    // splash on every step is far rarer still. The wide bounds therefore hold without a fixed
    // seed.
    EXPECT_LT(splashes[0], 40);
    EXPECT_EQ(splashes[1], 0);
}

} // namespace
