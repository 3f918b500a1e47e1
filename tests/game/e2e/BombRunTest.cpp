#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BuildDir.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Bomb.h"

namespace {

using ZIRK::Math::Vector2;

// Rendered frames; the logic steps on every second one.
constexpr int kFrameBudget = 400;

// The program started in this process as a user starts it, in its own window, save folder and
// working folder; a bomb is laid in its first room as the player lays one.
class BombRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/weapons/fusebomb.anm2"),
                          "built resources");
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "work");
        std::filesystem::create_directory_symlink(BuildDir() + "/resources", m_dir / "work/resources");
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_dir / "work");
        setenv("HOME", (m_dir / "home").c_str(), 1);
        InitSaveDataPaths();
        ASSERT_TRUE(ZIRK::Initialize());
        const char* arguments[] = {"harrowdeep", "--set-stage=1"};
        ASSERT_TRUE(InitGame(2, arguments));
        m_started = true;
    }
    void TearDown() override
    {
        if (m_started)
        {
            ShutdownGame();
            ZIRK::Shutdown();
        }
        if (!m_oldDirectory.empty())
            std::filesystem::current_path(m_oldDirectory);
    }

    static void RunFrame()
    {
        g_Manager->Update();
        g_Manager->Render();
    }

    TempDir m_dir;
    std::filesystem::path m_oldDirectory;
    bool m_started = false;
};

TEST_F(BombRunTest, ABombLaidBesideARockExplodesAfterItsFuseAndBreaksTheRock)
{
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    Entity_Player* player = g_Game->GetPlayer(0);
    Room* room = g_Game->GetRoom();
    ASSERT_TRUE(player != nullptr && room != nullptr);

    // The rock in the middle of the room, the bomb one cell to its left, the player far off.
    const Vector2 centre = room->GetGridPosition(room->GetGridIndex(room->GetCenterPos()));
    const int32_t rock = room->GetGridIndex(centre);
    ASSERT_TRUE(room->SpawnGridEntity(rock, GridEntityType::Rock, 0, 1, 0));
    ASSERT_EQ(room->GetGridCollision(rock), GridCollisionClass::Solid);
    player->Position = room->GetTopLeftPos() + Vector2(20.0f, 20.0f);
    auto* bomb = dynamic_cast<Entity_Bomb*>(
        g_Game->Spawn(EntBomb, 0, centre - Vector2(40.0f, 0.0f), Vector2(), player, 0, 1234));
    ASSERT_NE(bomb, nullptr);

    int frame = 0;
    for (; frame < kFrameBudget && !bomb->IsDead(); ++frame)
        RunFrame();
    ASSERT_TRUE(bomb->IsDead()) << "the fuse ran out in " << frame << " frames";
    // 45 logic steps on every second rendered frame, and the step it goes off.
    EXPECT_GE(frame, 90);
    EXPECT_EQ(room->GetGridCollision(rock), GridCollisionClass::None) << "the rock broke";
    for (int settle = 0; settle < 60 && bomb->Exists(); ++settle)
        RunFrame();
    EXPECT_FALSE(bomb->Exists()) << "gone once its burst has played";
}

} // namespace
