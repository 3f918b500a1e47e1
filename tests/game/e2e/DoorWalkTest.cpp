#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "audio/Music.h"
#include "grid/GridEntity_Door.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomLayout.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "InProcessGameTest.h"

namespace {

using namespace ZIRK::Graphics;

constexpr int kStartRoom = 45;
constexpr int kNextRoom = 46;
constexpr int kRightDoorSlot = 2;
constexpr int kLeftDoorSlot = 0;
// Enough frames to cross a room at walking speed several times over.
constexpr int kFrameBudget = 1200;
constexpr uint32_t kBlock = 10;

// A frame the game drew, kept as a picture in the build folder.
struct Screenshot
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint8_t> Rgba;

    bool SaveAsPpm(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "P6\n" << Width << " " << Height << "\n255\n";
        for (size_t i = 0; i < Rgba.size(); i += 4)
            out.write(reinterpret_cast<const char*>(&Rgba[i]), 3);
        return static_cast<bool>(out);
    }
    // The share of blocks of kBlock pixels whose mean colour is not near black.
    double LitShare() const
    {
        int lit = 0;
        int blocks = 0;
        for (uint32_t by = 0; by + kBlock <= Height; by += kBlock)
            for (uint32_t bx = 0; bx + kBlock <= Width; bx += kBlock)
            {
                uint32_t sum = 0;
                for (uint32_t y = by; y < by + kBlock; ++y)
                    for (uint32_t x = bx; x < bx + kBlock; ++x)
                        for (int channel = 0; channel < 3; ++channel)
                            sum += Rgba[(y * Width + x) * 4 + channel];
                lit += sum / (kBlock * kBlock) > 30 ? 1 : 0;
                ++blocks;
            }
        return blocks > 0 ? static_cast<double>(lit) / blocks : 0.0;
    }
};

// Floors built for the test, walked through their doors.
class DoorWalkTest : public InProcessGameTest
{
protected:
    // Two one-screen rooms side by side, the player standing in the middle of the left one
    // whose right door leads into the other.
    void EnterTwoRoomFloor()
    {
        for (RoomLayout* layout : {&m_start, &m_next})
        {
            layout->Type = 1;
            layout->Shape = 1;
            layout->Width = 13;
            layout->Height = 7;
        }
        // The doors the floor reads for the way in: the start room's right, the next room's left.
        m_start.Doors = 1u << kRightDoorSlot;
        m_next.Doors = 1u << kLeftDoorSlot;
        Level& level = g_Game->GetLevel();
        for (int x : {6, 7})
        {
            LevelGenerator::Room room;
            room.X = x;
            room.Y = 3;
            ASSERT_TRUE(level.PlaceRoom(room, x == 6 ? &m_start : &m_next, 70u + static_cast<uint32_t>(x)));
        }
        level.SetCurrentRoomIndex(kStartRoom);
        RoomDescriptor& descriptor = level.GetRoomByIdx(kStartRoom);
        descriptor.AllowedDoors = 1u << kRightDoorSlot;
        Room* room = g_Game->GetRoom();
        ASSERT_TRUE(room->Init(&m_start, &descriptor));
        room->View().InitBackdrop(level, false, false);
        GridEntity_Door* door = room->GetDoor(kRightDoorSlot);
        ASSERT_NE(door, nullptr);
        door->TargetRoomIndex = kNextRoom;
        door->SetRoomTypes(1, 1);
        door->Open();
        Player()->Position = ZIRK::Math::Vector2(320.0f, 280.0f);
    }

    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    // The game's frame drawn into a surface of the render size and read back.
    static Screenshot Capture()
    {
        Screenshot shot;
        shot.Width = RenderTargetWidth;
        shot.Height = RenderTargetHeight;
        ProceduralImageHandle frame =
            g_ImageManager.CreateProceduralImage(shot.Width, shot.Height, "Screenshot", Color(1, 1, 1, 1));
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        g_Game->Render();
        g_GraphicsManager.Present();
        PopRenderTarget();
        shot.Rgba.resize(static_cast<size_t>(shot.Width) * shot.Height * 4);
        EXPECT_TRUE(frame->GetTexelRegion(0, 0, shot.Width, shot.Height, shot.Rgba.data()));
        return shot;
    }

    RoomLayout m_start;
    RoomLayout m_next;
};

TEST_F(DoorWalkTest, HoldingRightWalksThePlayerThroughTheDoorIntoTheNextRoomWithItsMusic)
{
    // Other tests' windows on the same X server may take the focus: the run must not pause for it.
    ASSERT_NE(g_Manager, nullptr);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    // The command-line run starts on the first update.
    RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    ASSERT_NE(Player(), nullptr);
    EnterTwoRoomFloor();
    RunFrame();

    const Screenshot start = Capture();
    EXPECT_TRUE(start.SaveAsPpm(BuildDir() + "/door-walk-start-room.ppm"));
    EXPECT_GT(start.LitShare(), 0.5) << "the room fills most of the screen";

    ASSERT_NO_FATAL_FAILURE(WaitForControls());

    const float startX = Player()->Position.X;
    SendKey(XK_d, true);
    const RoomTransition& transition = g_Game->GetRoomTransition();
    float furthest = startX;
    int frame = 0;
    for (; frame < kFrameBudget && g_Game->GetLevel().GetCurrentRoomIndex() == kStartRoom; ++frame)
    {
        // A window losing the focus lets go of its keys; the key is pressed again now and then.
        if (frame % 10 == 9)
            SendKey(XK_d, true);
        RunFrame();
        furthest = std::max(furthest, Player()->Position.X);
    }
    SendKey(XK_d, false);
    ASSERT_EQ(g_Game->GetLevel().GetCurrentRoomIndex(), kNextRoom)
        << "the player got from x " << startX << " to " << furthest << " in " << frame << " frames";
    EXPECT_GT(furthest, startX + 250.0f) << "walked across the room to the door";
    // One cell inside the next room's left door, standing still.
    EXPECT_NEAR(Player()->Position.X, 80.0f, 0.5f);
    EXPECT_NEAR(Player()->Position.Y, 280.0f, 0.5f);
    EXPECT_EQ(Player()->Velocity, ZIRK::Math::Vector2());

    for (int settle = 0; settle < 60 && transition.State != RoomTransition::STATE_IDLE; ++settle)
        RunFrame();
    EXPECT_EQ(transition.State, RoomTransition::STATE_IDLE);
    EXPECT_TRUE(Player()->ControlsEnabled);
    EXPECT_EQ(g_Game->GetLevel().GetRoomByIdx(kNextRoom).VisitedCount, 1);
    EXPECT_EQ(g_Manager->GetMusic().GetCurrentMusicID(), 1) << "the first floor's track plays in the new room";

    const Screenshot arrival = Capture();
    EXPECT_TRUE(arrival.SaveAsPpm(BuildDir() + "/door-walk-next-room.ppm"));
    EXPECT_GT(arrival.LitShare(), 0.5);
}

} // namespace
