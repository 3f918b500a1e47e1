#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "TestDataDir.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "items/ItemPool.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

// Last: the X headers define names the game's headers use.
#include <X11/keysym.h>

#include "GameScreenshot.h"
#include "InProcessGameTest.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

constexpr int32_t kStartItem = 3;
constexpr int32_t kTreasurePool = 0;
constexpr int32_t kTreasurePick = 9;

// The program started with the sample mod in the profile's modding folder, as a player installs
// it: the mod manager finds it at start-up and runs it before the run begins.
class SampleModRunTest : public InProcessGameTest
{
protected:
    void SetUp() override
    {
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::create_directories(m_dir / "home");
        std::filesystem::create_directories(m_dir / "work");
        std::filesystem::current_path(m_dir / "work");
        setenv("HOME", (m_dir / "home").c_str(), 1);
        InitSaveDataPaths();
        std::filesystem::copy(TestDataDir() + "/../../mods/sample",
                              std::string(ModDataPath) + "sample", std::filesystem::copy_options::recursive);
        std::filesystem::current_path(before);
        InProcessGameTest::SetUp();
    }

    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    static std::string Command(const char* command, const char* parameters = "")
    {
        std::string answer;
        EXPECT_TRUE(LuaCallbacks::ExecuteConCommand(command, parameters, answer)) << command;
        return answer;
    }

    static std::vector<Entity_Tear*> Tears()
    {
        std::vector<Entity_Tear*> tears;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity->Type == EntTear && !entity->IsDead())
                tears.push_back(static_cast<Entity_Tear*>(entity));
        return tears;
    }

    // Pixels of the drawn frame close to the mod's magenta.
    static int MagentaPixels()
    {
        const std::vector<uint8_t> rgba = CaptureGameFrame();
        if (rgba.empty())
            return -1;
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            count += rgba[i] > 150 && rgba[i + 1] < 80 && rgba[i + 2] > 150 ? 1 : 0;
        return count;
    }
};

TEST_F(SampleModRunTest, TheModChangesTheRunItStartsIn)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    ASSERT_EQ(Command("sampleperks").substr(0, 8), "given=1 ") << "the mod ran at start-up";
    EXPECT_TRUE(Player()->Inventory.HasCollectible(kStartItem)) << "the new run's collectible";

    // A held fire key shoots reddened tears.
    SendKey(XK_Right, true);
    for (int frame = 0; frame < 120 && Tears().empty(); ++frame)
    {
        if (frame % 10 == 9)
            SendKey(XK_Right, true);
        RunFrame();
    }
    SendKey(XK_Right, false);
    ASSERT_FALSE(Tears().empty());
    const Entity_Tear& tear = *Tears().front();
    EXPECT_FLOAT_EQ(tear.BaseColor.Tint[0], 1.0f);
    EXPECT_FLOAT_EQ(tear.BaseColor.Tint[1], 0.25f);
    EXPECT_FLOAT_EQ(tear.BaseColor.Tint[2], 0.25f);
    EXPECT_EQ(tear.KnockbackMultiplier, 3.0f) << "the mod's tear callback";

    // The mod read the start room, set a rock on the first free cell of its second row and took
    // it away: logic frames follow the wall clock, so the test waits for the mod's fourth update.
    const Room& room = *g_Game->GetRoom();
    for (int wait = 0; wait < 2000 && g_Game->GetFrameCount() < 5; ++wait)
    {
        RunFrame();
        usleep(5000);
    }
    const std::string report = Command("sampleroom");
    const std::string grid = "shape=" + std::to_string(room.GetRoomShape()) + " grid=" +
                             std::to_string(room.GetGridWidth()) + "x" + std::to_string(room.GetGridHeight()) + "/" +
                             std::to_string(room.GetGridSize()) + " cell=";
    ASSERT_EQ(report.substr(0, grid.size()), grid) << report;
    const int cell = std::atoi(report.c_str() + grid.size());
    EXPECT_GT(cell, room.GetGridWidth() * 2) << report;
    EXPECT_LT(cell, room.GetGridWidth() * 3 - 1) << report;
    EXPECT_NE(report.find(" placed=true "), std::string::npos) << report;
    EXPECT_EQ(report.find(" collision=0 "), std::string::npos) << "the rock blocked its cell: " << report;
    EXPECT_NE(report.find(" removed=true "), std::string::npos) << report;
    EXPECT_EQ(room.GetGridEntity(cell), nullptr);

    // A laser that comes into the room is tuned by the mod's laser callback.
    auto* laser = dynamic_cast<Entity_Laser*>(g_Game->Spawn(EntLaser, LaserBeam, Player()->Position, Vector2(), nullptr, 0, 5));
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->OneHit);
    EXPECT_EQ(laser->GetMaxDistance(), 120.0f);

    // A key at the player's feet stays there.
    const int32_t keys = Player()->GetNumKeys();
    Entity* key = g_Game->Spawn(EntPickup, PickupKey, Player()->Position, Vector2(), nullptr, 1, 31);
    ASSERT_NE(key, nullptr);
    for (int frame = 0; frame < 60; ++frame)
    {
        key->Position = Player()->Position;
        RunFrame();
    }
    EXPECT_TRUE(key->Exists());
    EXPECT_EQ(Player()->GetNumKeys(), keys);

    // Every pick of the treasure pool is the mod's collectible, whatever the seed.
    for (const uint32_t seed : {1u, 77u, 4096u})
        EXPECT_EQ(g_Game->GetItemPool().GetCollectible(kTreasurePool, false, seed), kTreasurePick) << seed;

    // The text the mod writes over the room is there only while the mod writes it.
    const int written = MagentaPixels();
    EXPECT_EQ(Command("sampletext", "off"), "text off\n");
    const int hidden = MagentaPixels();
    EXPECT_GT(written, hidden + 20) << written << " magenta pixels with the text, " << hidden << " without";

    const std::string perks = Command("sampleperks");
    EXPECT_NE(perks.find(" kept="), std::string::npos);
    EXPECT_EQ(perks.find(" kept=0 "), std::string::npos) << perks;
    EXPECT_EQ(perks.find(" tinted=0 "), std::string::npos) << perks;
}

} // namespace
