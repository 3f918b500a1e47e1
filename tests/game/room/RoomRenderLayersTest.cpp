/*
 * Pins down where the boss room's veins lie among the layers of a room and which rooms have them.
 * A headless frame is drawn with a log attached, and the tests compare the offsets of its lines: a
 * smaller offset means a layer drawn earlier and so further down. The fixture wires level, room,
 * descriptor and layout together once, and RenderFrame repaints that same room for each stage and
 * room type, so one test can walk through several cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"
#include "core/RoomType.h"
#include "core/WindowLayout.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// One frame of the room's passes over a headless graphics manager, recorded line by line.
class RoomRenderLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedScreen = Vector2(ScreenWidth, ScreenHeight);
        ScreenWidth = 480.0f;
        ScreenHeight = 270.0f;
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ASSERT_TRUE(g_ShapeRenderer.Init());
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
        m_room = new Room();
        m_level.SetCurrentRoom(m_room);
        m_descriptor.Data = &m_layout;
        m_descriptor.DecorationSeed = 1234;
        m_room->SetDescriptor(&m_descriptor);
        ShockwaveParams finished;
        // With both rings at the end of their life, no shockwave lines mix into the layers being
        // compared.
        finished.Age = finished.LifeSpan;
        m_room->SetShockwaveParam(0, finished);
        m_room->SetShockwaveParam(1, finished);
    }
    void TearDown() override
    {
        RoomDrawLog::Attach(nullptr);
        // The room is taken from the level while the layout and descriptor it was given still
        // exist: both are declared after the level and are therefore destroyed before it.
        m_level.SetCurrentRoom(nullptr);
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.Clear();
        g_ShapeRenderer.Release();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        ScreenWidth = m_savedScreen.X;
        ScreenHeight = m_savedScreen.Y;
    }

    // The room pass of a room of the type on a floor of the stage, one line a layer.
    std::string RenderFrame(int stage, int roomType)
    {
        // Stage and type are each held in two places, the stage in the level and the view, the
        // type in the room and its layout. All four are set before InitBackdrop so that nothing
        // from the previous case remains.
        m_level.SetStage(stage, 0);
        m_room->View().Rendering.Stage = stage;
        m_room->Type = roomType;
        m_layout.Type = roomType;
        m_room->View().InitBackdrop(m_level, false, false);
        m_room->View().RenderShadowAndLightSurfaces();
        // Attached only after the shadow and light pass, so the log holds the lines of the room
        // pass alone.
        RoomDrawLog log;
        RoomDrawLog::Attach(&log);
        m_room->Render();
        RoomDrawLog::Attach(nullptr);
        return log.Text;
    }

    Vector2 m_savedScreen;
    Level m_level;
    Room* m_room = nullptr;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
};

TEST_F(RoomRenderLayersTest, TheVeinsOfTheNinthFloorsBossRoomLieBetweenTheFloorAndTheDecorations)
{
    const std::string frame = RenderFrame(9, ROOM_BOSS);
    const size_t floor = frame.find("floor surface\n");
    const size_t veins = frame.find("boss room veins\n");
    const size_t decorations = frame.find("grid 2\n");
    const size_t lowEntities = frame.find("entities below 5000\n");
    ASSERT_NE(floor, std::string::npos) << frame;
    ASSERT_NE(veins, std::string::npos) << frame;
    EXPECT_LT(floor, veins) << frame;
    EXPECT_LT(veins, decorations) << frame;
    EXPECT_LT(decorations, lowEntities) << frame;
    // The search resumes one character past the first match, so anything found would be a second
    // drawing.
    EXPECT_EQ(frame.find("boss room veins\n", veins + 1), std::string::npos) << "drawn once";
}

TEST_F(RoomRenderLayersTest, OnlyTheNinthFloorsBossRoomHasVeins)
{
    struct Case
    {
        int Stage;
        int RoomType;
        bool Veins;
    };
    // Each false row differs from the true one in a single value: the stage on either side of 9,
    // or the room type.
    const Case cases[] = {{9, ROOM_BOSS, true}, {8, ROOM_BOSS, false}, {10, ROOM_BOSS, false}, {9, ROOM_DEFAULT, false},
                          {9, ROOM_MINIBOSS, false}};
    for (const Case& c : cases)
    {
        const std::string frame = RenderFrame(c.Stage, c.RoomType);
        EXPECT_EQ(frame.find("boss room veins\n") != std::string::npos, c.Veins)
            << "stage " << c.Stage << " room type " << c.RoomType;
    }
}

} // namespace
