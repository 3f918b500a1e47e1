#include <gtest/gtest.h>

#include "BuildDir.h"
#include "HeldWorldRoom.h"
#include "Filesys/FileManager.h"
#include "Input/Manager.h"
#include "Math/RNG.h"
#include "RequireContent.h"
#include "ScriptedInputPlatform.h"
#include "animation/AnmCache.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "entity/EntityConfig.h"
#include "entity/PlayerConfig.h"
#include "grid/GridEntity.h"
#include "items/ItemConfig.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

// This program links the floors below the program's own and the engine, nothing else: a call
// from any of them up into the program fails its build. It stands in for the program with
// hosts of its own, as a tool built on the floors would.
namespace {

constexpr int kActionRight = 1;

// A running, unpaused game of one player in one room.
class LinkRun : public RunHost
{
public:
    explicit LinkRun(PlayerManager& players) : m_players(players) {}

    bool HasGame() const override { return true; }
    bool IsPaused() const override { return false; }
    int32_t FrameCount() const override { return Frames; }
    int32_t NumPlayers() const override { return 1; }
    Entity* Player(int32_t) const override { return m_players.GetPlayer(0); }
    PlayerManager* Players() const override { return &m_players; }

    int32_t Frames = 0;

private:
    PlayerManager& m_players;
};

class FloorsLinkTest : public ::testing::Test
{
protected:
    FloorsLinkTest() : m_run(m_players)
    {
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        SetEntityConfig(&m_config);
        PlayerConfig::Load("players.xml", false);
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_input);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        Run::Install(&m_run);
    }
    ~FloorsLinkTest() override
    {
        Run::Install(nullptr);
        ZIRK::Input::g_InputManager.Shutdown();
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    // A plain one-screen room.
    void BuildRoom()
    {
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "link";
        m_descriptor.Data = &m_layout;
        ASSERT_TRUE(m_room.Init(&m_layout, &m_descriptor));
    }

    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++m_run.Frames;
            m_room.Update();
        }
    }

    ScriptedInputPlatform m_input;
    EntityConfig m_config;
    ItemConfig m_items;
    PlayerManager m_players;
    Room m_room;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
    LinkRun m_run;
    HeldWorldRoom m_world{[this]() -> RoomServices* { return &m_room; }};
};

// The player walks right under the input until the rock stops it; once the rock is broken it
// walks on through the rock's cell.
TEST_F(FloorsLinkTest, APlayerWalksIntoARockAndThroughItOnceBroken)
{
    SKIP_UNLESS_BUILT(m_config.GetEntityCount() > 0, "the bundled entity configurations");
    BuildRoom();
    const int rock = m_room.GetGridIndexAt(8, 4);
    ASSERT_TRUE(m_room.SpawnGridEntity(rock, GridEntityType::Rock, 0, 7, 0));
    m_players.SetItemConfig(&m_items);
    m_players.Init(0, 77);
    Entity_Player* player = m_players.GetPlayer(0);
    ASSERT_NE(player, nullptr);
    player->ControllerIndex = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
    player->Position = m_room.GetGridPosition(m_room.GetGridIndexAt(4, 4));
    const float rockX = m_room.GetGridPosition(rock).X;

    ZIRK::Input::g_InputManager.SetActionValue(kActionRight, player->ControllerIndex, 1.0f);
    Step(90);
    EXPECT_GT(player->Position.X, m_room.GetGridPosition(m_room.GetGridIndexAt(6, 4)).X) << "it walked";
    EXPECT_LT(player->Position.X, rockX - 20.0f) << "the rock stops it";

    ASSERT_TRUE(m_room.DestroyGrid(rock, true));
    Step(60);
    EXPECT_EQ(m_room.GetGridCollision(rock), GridCollisionClass::None);
    EXPECT_GT(player->Position.X, rockX + 20.0f) << "it walked through the broken rock's cell";
}

// With nothing above the floors to answer them, the mods' dispatchers give their defaults.
TEST_F(FloorsLinkTest, DispatchersAnswerTheirDefaultsWithoutTheScripts)
{
    EXPECT_EQ(LuaCallbacks::GetPillEffect(7, 0), -1);
    EXPECT_EQ(LuaCallbacks::PostCurseEval(5), 5);
    EXPECT_TRUE(LuaCallbacks::PreEntityTakeDamage(nullptr, 1.0f, 0, EntityRef(), 0));
    RNG rng;
    EXPECT_FALSE(LuaCallbacks::PreUseItem(3, rng));
}

} // namespace
