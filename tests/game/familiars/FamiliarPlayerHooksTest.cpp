/*
 * Sends room, floor and damage events from a player and reads the familiars' own fields to see who
 * answered. Events go in either through the player's Trigger methods and TakeDamage, or by handing
 * a handler to Entity_Familiar::RunForRoom together with the player whose familiars are meant.
 * Fields are set beforehand to values the event must change, so an event that never arrives shows
 * up. The tests of anchored variants first step the world until the familiar has taken its anchor.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "PlayerLeaveGuard.h"
#include "player/PlayerManager.h"

// The player's room, floor and hit hooks reach every familiar of the room.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kCoinPayer = 21;
constexpr int32_t kFamiliarPlayerHooksSeededShooter = 119;
constexpr int32_t kFamiliarPlayerHooksEgg = 124;
constexpr int32_t kWallWalker = 85;
constexpr int32_t kFamiliarPlayerHooksTurret = 120;
constexpr int32_t kDrifter = 42;
constexpr int32_t kAnchoredSniper = 115;

class FamiliarPlayerHooksTest : public ::testing::Test
{
protected:
    // Runs before each test body. A test that adds a second player to the manager sets the same
    // flag on it by hand, so both report events from the same state.
    FamiliarPlayerHooksTest() { m_world.Player.StartingStateDone = true; }

    FamiliarWorld m_world;
};

TEST_F(FamiliarPlayerHooksTest, RoomClearCountsOneRoomForEveryFamiliarOfTheRoom)
{
    Entity_Familiar* payer = m_world.Spawn(kCoinPayer);
    Entity_Familiar* egg = m_world.Spawn(kFamiliarPlayerHooksEgg);
    ASSERT_NE(egg, nullptr);
    m_world.Player.TriggerRoomClear();
    m_world.Player.TriggerRoomClear();
    EXPECT_EQ(payer->RoomClearCount, 2);
    EXPECT_EQ(egg->RoomClearCount, 2);
}

TEST_F(FamiliarPlayerHooksTest, NewFloorResetsTheSeededShootersLookAndPlacesTheFamiliarsAtThePlayer)
{
    Entity_Familiar* shooter = m_world.Spawn(kFamiliarPlayerHooksSeededShooter, Vector2(100.0f, 150.0f));
    ASSERT_NE(shooter, nullptr);
    shooter->SubType = 1;
    m_world.Player.TriggerNewStage();
    EXPECT_EQ(shooter->SubType, 0);
    EXPECT_EQ(shooter->Position, m_world.Player.Position);
}

TEST_F(FamiliarPlayerHooksTest, AHitCracksAWholeEggOnly)
{
    Entity_Familiar* whole = m_world.Spawn(kFamiliarPlayerHooksEgg);
    Entity_Familiar* cracked = m_world.Spawn(kFamiliarPlayerHooksEgg);
    ASSERT_NE(cracked, nullptr);
    // The whole egg starts at state 0 and goes to 1. This one starts at 2, so a handler that added
    // one or wrote 1 regardless of the state would be caught.
    cracked->State = 2;
    Entity_Familiar::RunForRoom(&m_world.Player, &Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(whole->State, 1);
    EXPECT_EQ(cracked->State, 2);
}

TEST_F(FamiliarPlayerHooksTest, ThePlayersHitReachesTheFamiliars)
{
    Entity_Familiar* egg = m_world.Spawn(kFamiliarPlayerHooksEgg);
    ASSERT_NE(egg, nullptr);
    m_world.Player.Health.Hearts = 6;
    Entity::EntityRef source;
    // Asserted rather than expected: a refused hit would never reach the egg, and the state check
    // below would then say nothing about the hook. Six in Hearts leaves room for a hit of 1.
    ASSERT_TRUE(m_world.Player.TakeDamage(1.0f, 0, source, 30));
    EXPECT_EQ(egg->State, 1);
}

TEST_F(FamiliarPlayerHooksTest, EnteringARoomResetsTheFamiliarsByVariant)
{
    struct Row
    {
        bool EggVisible;
        int32_t RoomsBefore;
        int32_t RoomsAfter;
    };
    // An egg that hatched (invisible) starts counting anew; a whole one keeps its count.
    const Row rows[] = {{false, 5, 0}, {true, 5, 5}};
    for (const Row& row : rows)
    {
        Entity_Familiar* egg = m_world.Spawn(kFamiliarPlayerHooksEgg);
        Entity_Familiar* walker = m_world.Spawn(kWallWalker);
        ASSERT_NE(walker, nullptr);
        // Both rows start from state 1, so the return to 0 is seen for the hidden egg and the
        // visible one alike. Only the room count depends on visibility.
        egg->State = 1;
        egg->Visible = row.EggVisible;
        egg->RoomClearCount = row.RoomsBefore;
        // Start values that differ from the expected 3 and zero vector, so the reset can be told
        // from a field nobody touched.
        walker->MoveDirection = 0;
        walker->TargetPosition = Vector2(50.0f, 50.0f);
        m_world.Player.TriggerRoomLoad();
        EXPECT_EQ(egg->State, 0);
        EXPECT_TRUE(egg->Visible);
        EXPECT_EQ(egg->RoomClearCount, row.RoomsAfter) << row.EggVisible;
        EXPECT_EQ(walker->MoveDirection, 3);
        EXPECT_EQ(walker->TargetPosition, Vector2());
        egg->Remove();
        walker->Remove();
    }
}

TEST_F(FamiliarPlayerHooksTest, WithTwoPlayersEachFamiliarHearsOnlyItsOwnPlayersEvents)
{
    Entity_Player second;
    // Declared after the second player and so destroyed before it: the guard's destructor still
    // finds that player alive.
    const PlayerLeaveGuard leaves(m_world.GetFloor().GetPlayerManager(), second);
    second.Init(EntPlayer, 0, 0, 2);
    second.Position = Vector2(200.0f, 300.0f);
    second.StartingStateDone = true;
    m_world.GetFloor().GetPlayerManager().AddPlayer(&second);
    Entity_Familiar* mine = m_world.Spawn(kCoinPayer);
    Entity_Familiar* theirs = m_world.Spawn(kCoinPayer);
    Entity_Familiar* drifter = m_world.Spawn(kDrifter);
    ASSERT_NE(drifter, nullptr);
    // Spawned familiars belong to the world's own player until told otherwise, so this is the only
    // one of the three handed to the second player.
    theirs->SetPlayer(&second);
    // Four tells one halving from two: 4 becomes 2 after one, but would become 1 if the second
    // player's new floor counted for this familiar as well.
    drifter->SubType = 4;

    // One room cleared, one floor begun: both players report each event.
    m_world.Player.TriggerRoomClear();
    second.TriggerRoomClear();
    m_world.Player.TriggerNewStage();
    second.TriggerNewStage();
    EXPECT_EQ(mine->RoomClearCount, 1);
    EXPECT_EQ(theirs->RoomClearCount, 1);
    EXPECT_EQ(drifter->SubType, 2) << "halved once for the one new floor";

    // A hit on the second player reaches only its own familiars.
    Entity_Familiar* egg = m_world.Spawn(kFamiliarPlayerHooksEgg);
    ASSERT_NE(egg, nullptr);
    Entity_Familiar::RunForRoom(&second, &Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(egg->State, 0);
    Entity_Familiar::RunForRoom(&m_world.Player, &Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(egg->State, 1);
    // It points at the second player, a local of this test, while the world lives on in the
    // fixture. It therefore has to leave the room before that local is destroyed.
    theirs->Remove();
}

TEST_F(FamiliarPlayerHooksTest, AFamiliarWhosePlayerIsGoneAnswersToTheFirstPlayer)
{
    Entity_Player second;
    second.Init(EntPlayer, 0, 0, 2);
    Entity_Familiar* egg = m_world.Spawn(kFamiliarPlayerHooksEgg);
    ASSERT_NE(egg, nullptr);
    // With no player of its own the egg ignores a run for the second player, who never joined the
    // manager here, and answers the run for the world's player.
    egg->SetPlayer(nullptr);
    Entity_Familiar::RunForRoom(&second, &Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(egg->State, 0);
    Entity_Familiar::RunForRoom(&m_world.Player, &Entity_Familiar::OnPlayerDamaged);
    EXPECT_EQ(egg->State, 1);
}

TEST_F(FamiliarPlayerHooksTest, ATurretPlacedOnEnteringARoomStaysAtItsNewPlace)
{
    Entity_Familiar* turret = m_world.Spawn(kFamiliarPlayerHooksTurret, Vector2(120.0f, 160.0f));
    ASSERT_NE(turret, nullptr);
    // Past its appear phase it has taken its place as its anchor.
    m_world.Step(8);
    ASSERT_EQ(turret->TargetPosition, Vector2(120.0f, 160.0f));

    m_world.Player.TriggerRoomLoad();
    // Taken right after the event and before any step, so the checks below compare against where
    // the hook itself put the turret.
    const Vector2 placed = turret->Position;
    ASSERT_NE(placed, Vector2(120.0f, 160.0f));
    EXPECT_LT((placed - m_world.Player.Position).Length(),
              (Vector2(120.0f, 160.0f) - m_world.Player.Position).Length())
        << "placed toward the player where it entered";
    // An anchor still at (120, 160) would show in these steps, as a turret drawn off its new place
    // or as a stale TargetPosition.
    m_world.Step(3);
    EXPECT_EQ(turret->Position, placed);
    EXPECT_EQ(turret->TargetPosition, placed);
}

TEST_F(FamiliarPlayerHooksTest, AnAnchoredSniperPlacedOnANewRoomOrFloorStaysAtItsNewPlace)
{
    for (const bool newFloor : {false, true})
    {
        // Set again on each pass, because the pass before left the player at (440, 320).
        m_world.Player.Position = Vector2(320.0f, 280.0f);
        Entity_Familiar* sniper = m_world.Spawn(kAnchoredSniper, Vector2(120.0f, 160.0f));
        ASSERT_NE(sniper, nullptr);
        m_world.Step(8);
        ASSERT_EQ(sniper->TargetPosition, Vector2(120.0f, 160.0f));

        m_world.Player.Position = Vector2(440.0f, 320.0f);
        if (newFloor)
            m_world.Player.TriggerNewStage();
        else
            m_world.Player.TriggerRoomLoad();
        const Vector2 placed = sniper->Position;
        ASSERT_NE(placed, Vector2(120.0f, 160.0f));
        m_world.Step(3);
        EXPECT_EQ(sniper->Position, placed);
        EXPECT_EQ(sniper->TargetPosition, placed);
        sniper->Remove();
    }
}

} // namespace
