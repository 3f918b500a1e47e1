/*
 * Checks that Running() and Program() answer with the parts of whichever game g_Game points at.
 * The tests compare the returned pointers with those of the fixture's own game, then take away the
 * game or the lookup behind the answers and expect null. The globals and the lookup outlive a
 * single test, so each is put back at its end.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Manager.h"
#include "entity/EntityHandle.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomHost.h"
#include "room/RunningGame.h"
#include "weapons/Entity_Knife.h"

namespace {

// The rooms' view of the program's game: a Manager and the game of the moment.
class RunningGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Manager = &m_manager;
        g_Game = &m_game;
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the globals never point at a dead game or
        // manager.
        g_Game = nullptr;
        g_Manager = nullptr;
    }

    Manager m_manager;
    Game m_game;
};

TEST_F(RunningGameTest, NamesThePartsOfTheGameOfTheMomentAndNothingWithoutOne)
{
    EXPECT_EQ(Running().CurrentLevel(), &m_game.GetLevel());
    EXPECT_EQ(Running().Rooms(), &m_game.GetRoomConfig());
    EXPECT_EQ(Running().RunningAmbush(), &m_game.GetAmbush());
    ASSERT_NE(m_game.GetRoom(), nullptr);
    EXPECT_EQ(Running().CurrentRoom(), m_game.GetRoom());
    EXPECT_EQ(Program().Rooms(), &m_game.GetRoomConfig());
    // A second room tells the floor's current room apart from the one the game began with.
    Room* next = new Room();
    m_game.GetLevel().SetCurrentRoom(next);
    EXPECT_EQ(Running().CurrentRoom(), next) << "the floor's room of the moment";

    g_Game = nullptr;
    EXPECT_EQ(Running().CurrentLevel(), nullptr);
    EXPECT_EQ(Running().Rooms(), nullptr);
    EXPECT_EQ(Running().RunningAmbush(), nullptr);
    EXPECT_EQ(Running().CurrentRoom(), nullptr);
    EXPECT_EQ(Running().PlayerWeaponEntity(), nullptr);

    g_Game = &m_game;
    // With the lookup removed the answers are null even though g_Game is set again. The old lookup
    // is put back at the end for later tests, and the checks between are EXPECTs so that a failure
    // cannot skip that.
    const RunningGame::PartsLookup programs = Running().PartsLookupSet();
    Running().SetPartsLookup(nullptr);
    EXPECT_EQ(Running().CurrentLevel(), nullptr);
    EXPECT_EQ(Running().CurrentRoom(), nullptr);
    Running().SetPartsLookup(programs);
}

// In a game of two the camera follows the first player's laser, knife or mark.
TEST_F(RunningGameTest, TheWeaponIsTheFirstPlayersOwn)
{
    // The knives outlive the players, which let go of them when they go.
    Entity_Knife firstKnife;
    Entity_Knife secondKnife;
    Entity_Player first;
    Entity_Player second;
    first.Weapons.WeaponEntity = EntityHandle(&firstKnife);
    second.Weapons.WeaponEntity = EntityHandle(&secondKnife);
    m_game.GetPlayerManager().AddPlayer(&first);
    m_game.GetPlayerManager().AddPlayer(&second);
    EXPECT_EQ(Running().PlayerWeaponEntity(), &firstKnife);
    // The second player still holds its knife here, so a search through all players would find it.
    first.Weapons.WeaponEntity = EntityHandle();
    EXPECT_EQ(Running().PlayerWeaponEntity(), nullptr) << "the second player's weapon is its own";
    // The players are locals and the game is a member that outlives them, so it must let go of
    // them first.
    m_game.GetPlayerManager().RemoveAllPlayers();
}

} // namespace
