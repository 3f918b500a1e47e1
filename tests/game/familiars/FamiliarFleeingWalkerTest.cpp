/*
 * Runs the routine of a variant 67 familiar one call at a time and checks the state it leaves
 * behind. SubType carries the mode: 0 rests, 1 walks, and kGone marks a walker that has been taken
 * out of play. Walker() supplies one in mid-walk, while the tests of resting and fleeing spawn
 * theirs directly. Where threats matter, the enemy is placed first, UpdateCollisions() follows,
 * and only then does the routine run.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "core/ids/ChallengeIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "grid/GridEntity.h"
#include "roomgrid/GridEntityType.h"

// The fleeing walker: it wanders the room, stops and runs from the threats around it, and in
// the fearful challenge is gone for good once the first player dies.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kFleeingWalker = 67;
constexpr int32_t kGone = 0xDEAD;
constexpr int32_t kEvadeFrames = 14;

class FamiliarFleeingWalkerTest : public ::testing::Test
{
protected:
    Entity_Familiar* Walker()
    {
        // The walk starts about 316 units from its target with 100 on the timer, so one routine
        // call neither arrives nor runs out, and a change of SubType comes from the case under
        // test.
        Entity_Familiar* walker = m_world.SpawnStill(kFleeingWalker, Vector2(200.0f, 200.0f));
        if (walker != nullptr)
        {
            // Walking, and not about to rest.
            walker->SubType = 1;
            walker->Timer = 100;
            walker->TargetPosition = Vector2(500.0f, 300.0f);
        }
        return walker;
    }
    Entity* EnemyAt(const Vector2& position, bool friendly)
    {
        Entity* enemy = m_world.SpawnEntity(kEnemyType, 0, position);
        if (enemy != nullptr)
        {
            // Set again after the spawn so that the enemy stands exactly here. The collision
            // update below has to come after this, or it would work with the earlier place.
            enemy->Position = position;
            if (friendly)
                enemy->AddEntityFlags(EntityFlag::Friendly);
        }
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        return enemy;
    }
    int32_t CountEffects(int32_t variant)
    {
        return m_world.GetRoom().GetEntities()->CountByType(EntEffect, variant, -1);
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarFleeingWalkerTest, AGoneWalkerIsHiddenUntouchableAndOutOfTheWay)
{
    Entity_Familiar* walker = Walker();
    ASSERT_NE(walker, nullptr);
    walker->SubType = kGone;
    // Starts with a velocity and a place away from the origin, so that the zeros checked below can
    // only come from the routine.
    walker->Velocity = Vector2(3.0f, 1.0f);
    RunRoutine(*walker);
    EXPECT_FALSE(walker->Visible);
    EXPECT_EQ(walker->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(walker->GetGridCollisionClass(), EntityGridCollisionClass::None);
    EXPECT_EQ(walker->Position, Vector2());
    EXPECT_EQ(walker->Velocity, Vector2());
}

TEST_F(FamiliarFleeingWalkerTest, ItIsGoneOnlyWhenTheFirstPlayerDiesInTheFearfulChallenge)
{
    struct Row
    {
        int32_t Challenge;
        bool Dead;
        bool Gone;
    };
    // In this order: a dead player stays dead.
    const Row rows[] = {{ChallengeFear, false, false}, {0, true, false}, {ChallengeFear, true, true}};
    for (const Row& row : rows)
    {
        m_world.GetFloor().Challenge = row.Challenge;
        // The player is shared by all rows and is not revived, so the third row finds it already
        // dead and skips the second kill.
        if (row.Dead && !m_world.Player.IsDead())
            m_world.Player.Kill();
        Entity_Familiar* walker = Walker();
        ASSERT_NE(walker, nullptr);
        // The change to gone brings one effect of variant 2. It is counted as a difference, since
        // effects already in the room may still be there.
        const int32_t bursts = CountEffects(2);
        RunRoutine(*walker);
        EXPECT_EQ(walker->SubType == kGone, row.Gone) << row.Challenge << " " << row.Dead;
        EXPECT_EQ(CountEffects(2) - bursts, row.Gone ? 1 : 0) << row.Challenge << " " << row.Dead;
        walker->Remove();
    }
}

TEST_F(FamiliarFleeingWalkerTest, AThreatWithinFiftyStopsItsWalk)
{
    struct Row
    {
        float Beyond;
        int32_t SubType;
        Vector2 Place;
    };
    // The reach counts from the enemy's edge. Each row in a corner of its own.
    const Row rows[] = {{-1.0f, 0, Vector2(150.0f, 180.0f)}, {1.0f, 1, Vector2(150.0f, 400.0f)}};
    for (const Row& row : rows)
    {
        Entity_Familiar* walker = Walker();
        ASSERT_NE(walker, nullptr);
        walker->Position = row.Place;
        Entity* enemy = EnemyAt(row.Place, false);
        ASSERT_NE(enemy, nullptr);
        // The enemy has to exist before its Size is known, so it is moved after the spawn and the
        // collisions are updated again. The first row leaves 49 between walker and enemy edge and
        // stops the walk; the second leaves 51 and the walk goes on.
        enemy->Position = row.Place + Vector2(50.0f + enemy->Size + row.Beyond, 0.0f);
        m_world.GetRoom().GetEntities()->UpdateCollisions();
        RunRoutine(*walker);
        EXPECT_EQ(walker->SubType, row.SubType) << row.Beyond;
    }
}

TEST_F(FamiliarFleeingWalkerTest, ItFleesEnemiesAndFreshPoopButNotFriends)
{
    struct Row
    {
        bool Friendly;
        int32_t PoopState;
        bool Flees;
    };
    // -1: no poop yet. A friend near it only starts the look round; the fresh poop is then
    // the threat.
    const Row rows[] = {{false, -1, true}, {true, -1, false}, {true, 1, true}, {true, 0, false}};
    Room& room = m_world.GetRoom();
    const Vector2 place(200.0f, 200.0f);
    const int32_t poopCell = room.GetGrid().GetGridIndex(place + Vector2(50.0f, 0.0f));
    for (const Row& row : rows)
    {
        if (row.PoopState >= 0)
        {
            // The poop from the third row stays for the fourth, which only changes its state.
            if (room.GetGridEntity(poopCell) == nullptr)
            {
                ASSERT_TRUE(room.SpawnGridEntity(poopCell, GridEntityType::Poop, 0, 1, 0));
            }
            room.GetGridEntity(poopCell)->SetState(row.PoopState);
        }
        Entity_Familiar* walker = m_world.SpawnStill(kFleeingWalker, place);
        ASSERT_NE(walker, nullptr);
        walker->Timer = 100;
        Entity* enemy = EnemyAt(place + Vector2(0.0f, 30.0f), row.Friendly);
        ASSERT_NE(enemy, nullptr);
        // A frame on which the walker's path finder weighs its threats.
        m_world.GetFloor().SetFrameCount(kEvadeFrames - walker->Index % kEvadeFrames);
        RunRoutine(*walker);
        // A running evade countdown is the sign of flight; each row has a new walker, so none is
        // left over from the row before.
        EXPECT_EQ(walker->PathFinder.GetEvadeMovementCountdown() > 0, row.Flees)
            << row.Friendly << " " << row.PoopState;
        enemy->Remove();
        walker->Remove();
    }
}

TEST_F(FamiliarFleeingWalkerTest, ItWalksTheGroundSeenTouchableAndDamped)
{
    Entity_Familiar* walker = Walker();
    ASSERT_NE(walker, nullptr);
    // Resting, so no path step damps it too.
    walker->SubType = 0;
    // Both values start out different from the expected ones, so the routine itself must show the
    // walker and damp its friction, once, from 1 to 0.8.
    walker->Visible = false;
    walker->Friction = 1.0f;
    RunRoutine(*walker);
    EXPECT_TRUE(walker->Visible);
    EXPECT_EQ(walker->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    EXPECT_EQ(walker->GetEntityCollisionClass(), EntityCollisionClass::Enemies);
    EXPECT_FLOAT_EQ(walker->Friction, 0.8f);
}

TEST_F(FamiliarFleeingWalkerTest, ARestingWalkerSetsOffForARandomSpotOfTheRoom)
{
    Entity_Familiar* walker = m_world.SpawnStill(kFleeingWalker, Vector2(200.0f, 200.0f));
    ASSERT_NE(walker, nullptr);
    walker->SubType = 0;
    // A resting walker leaves its rest when the timer is out, so zero makes it set off on this
    // very call.
    walker->Timer = 0;
    RunRoutine(*walker);
    EXPECT_EQ(walker->SubType, 1);
    // The new timer is random from 15 to 44, so the test checks its bounds and not one value.
    EXPECT_GE(walker->Timer, 15);
    EXPECT_LT(walker->Timer, 45);
    EXPECT_TRUE(m_world.GetRoom().GetGrid().IsPositionInRoom(walker->TargetPosition, -1.0f));
}

} // namespace
