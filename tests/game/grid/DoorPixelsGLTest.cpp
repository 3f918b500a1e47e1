/*
 * Draws real doors through OpenGL and checks where their pixels land and which sheet they use.
 * SetUp builds a room with a door in the top and the right wall, and Draw renders one of them into
 * a transparent image and reduces the read-back pixels to a bounding box. Tests compare boxes with
 * each other rather than with fixed coordinates, so they do not depend on the exact artwork.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "Filesys/FileManager.h"
#include "FloorWorld.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ShapeRenderer.h"
#include "RequireContent.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "room/RoomLayout.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// One point is one pixel of the frame.
constexpr uint32_t kFrameWidth = 480;
constexpr uint32_t kFrameHeight = 270;
constexpr int kTopSlot = 1;
constexpr int kDoorPixelsRightSlot = 2;

// The drawn pixels' bounding box, edges included.
struct Box
{
    // The box starts inside out, so the first drawn pixel sets all four edges. If nothing is
    // drawn, the width comes out as -480 and the height as -270, which fails the size checks
    // instead of passing as a small door.
    int Left = kFrameWidth;
    int Top = kFrameHeight;
    int Right = -1;
    int Bottom = -1;

    // Both edges count as drawn, hence the added one: Left 10 and Right 19 make 10 pixels.
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

// Doors of a one-screen room drawn by Mesa into a clear frame and read back.
class DoorPixelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        // The base class may skip the test, and a skip does not stop this derived method by
        // itself.
        if (IsSkipped())
            return;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
        ScreenWidth = static_cast<float>(kFrameWidth);
        ScreenHeight = static_cast<float>(kFrameHeight);
        RenderTargetWidth = kFrameWidth;
        RenderTargetHeight = kFrameHeight;
        m_world = std::make_unique<FloorWorld>();
        SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/grid/door_01_normaldoor.anm2"), "the door sprites");
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_world->Descriptor.Data = &m_layout;
        // Bits 1 and 2 give the mask 6, so Init makes just the two doors that are fetched below.
        m_world->Descriptor.AllowedDoors = (1u << kTopSlot) | (1u << kDoorPixelsRightSlot);
        m_world->Descriptor.DecorationSeed = 4321;
        ASSERT_TRUE(m_world->GetRoom().Init(&m_layout, &m_world->Descriptor));
        for (int slot : {kTopSlot, kDoorPixelsRightSlot})
        {
            GridEntity_Door* door = m_world->GetRoom().GetDoor(slot);
            ASSERT_NE(door, nullptr);
            door->TargetRoomIndex = 70;
            door->SetRoomTypes(1, 1);
        }
        // The image starts fully transparent, so any pixel with alpha above zero was drawn by the
        // door.
        m_frame = g_ImageManager.CreateProceduralImage(kFrameWidth, kFrameHeight, "Door Frame", Color(0, 0, 0, 0));
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The world with its sprites and the image handle go first, while the renderer,
            // shaders and graphics context they were used with still exist.
            m_world.reset();
            m_frame = ProceduralImageHandle();
            g_ShapeRenderer.Release();
            ReleaseShaders();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    GridEntity_Door& Door(int slot) { return *m_world->GetRoom().GetDoor(slot); }

    // The door is drawn alone, so the box belongs to it and not to the room around it. The
    // previous render target is put back before the pixels are read.
    Box Draw(int slot, const Vector2& offset)
    {
        PushRenderTarget();
        g_GraphicsManager.SetRenderTarget(m_frame.Get(), true);
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        Door(slot).Render(offset);
        g_GraphicsManager.Present();
        PopRenderTarget();
        std::vector<uint8_t> rgba(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
        EXPECT_TRUE(m_frame->GetTexelRegion(0, 0, kFrameWidth, kFrameHeight, rgba.data()));
        Box box;
        for (uint32_t y = 0; y < kFrameHeight; ++y)
        {
            for (uint32_t x = 0; x < kFrameWidth; ++x)
            {
                // Four bytes per pixel with alpha last: pixel (2, 1) has its alpha at (1 * 480 +
                // 2) * 4 + 3 = 1931.
                if (rgba[(static_cast<size_t>(y) * kFrameWidth + x) * 4 + 3] == 0)
                    continue;
                box.Left = std::min(box.Left, static_cast<int>(x));
                box.Top = std::min(box.Top, static_cast<int>(y));
                box.Right = std::max(box.Right, static_cast<int>(x));
                box.Bottom = std::max(box.Bottom, static_cast<int>(y));
            }
        }
        return box;
    }

    std::unique_ptr<FloorWorld> m_world;
    RoomLayout m_layout;
    ProceduralImageHandle m_frame;
};

// The top door is the reference because it is drawn unturned. An offset applied twice would move
// the box by 60 instead of 30, far outside the one pixel allowed for rasterizing.
TEST_F(DoorPixelsGLTest, ADoorOnTheRightWallIsDrawnTurnedAndMovedOnceByScrollAndShake)
{
    const Box top = Draw(kTopSlot, Vector2());
    const Box right = Draw(kDoorPixelsRightSlot, Vector2());
    ASSERT_GT(top.Width(), top.Height()) << "the door's picture lies along its wall";
    EXPECT_NEAR(right.Width(), top.Height(), 1) << "turned a quarter";
    EXPECT_NEAR(right.Height(), top.Width(), 1);
    EXPECT_GT(right.Left, static_cast<int>(kFrameWidth) / 2) << "on the right of the room";

    const Box scrolled = Draw(kDoorPixelsRightSlot, Vector2(30, 20));
    EXPECT_NEAR(scrolled.Left - right.Left, 30, 1) << "the scroll the room passes, once";
    EXPECT_NEAR(scrolled.Top - right.Top, 20, 1);

    // The offset passed to Draw is zero here, so the ten pixels can come only from Render reading
    // the world's shake.
    m_world->ScreenShakeOffset = Vector2(0, 10);
    const Box shaken = Draw(kDoorPixelsRightSlot, Vector2());
    EXPECT_NEAR(shaken.Top - right.Top, 10, 1) << "the shake, once";
    EXPECT_NEAR(shaken.Left, right.Left, 1);
}

TEST_F(DoorPixelsGLTest, ADoorTakesTheSheetOfTheBackdropChosenAfterIt)
{
    GridEntity_Door& door = Door(kDoorPixelsRightSlot);
    door.Open();
    const AnmLayerState* layer = door.GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->SpritesheetPath, layer->GetFileSpritesheetPath()) << "no backdrop yet";
    const int lastFrame = door.GetSprite().MainAnimation.GetFrameCount() - 1;
    ASSERT_EQ(door.GetSprite().GetFrame(), lastFrame) << "opened on arrival";

    // The backdrop changes after the door has loaded its sprite, and the door picks up the new
    // sheet in its next Update.
    m_world->GetRoom().View().SetBackdropType(7, m_world->GetLevel());
    door.Update();
    // The layer is fetched again rather than reused, in case the swap replaced the sprite's
    // layers.
    layer = door.GetSprite().GetLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->SpritesheetPath, "gfx/grid/door_14_backdrop07.png");
    // Swapping the sheet must not restart the animation or lose the turn, or an open door would
    // visibly open again.
    EXPECT_EQ(door.GetSprite().MainAnimation.GetName(), "Open") << "the door keeps its pose";
    EXPECT_EQ(door.GetSprite().GetFrame(), lastFrame);
    EXPECT_EQ(door.GetSprite().GetRotation(), 90.0f);
}

} // namespace
