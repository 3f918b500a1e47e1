/*
 * Runs a Manager on the headless graphics manager and checks the button glyphs and the mouse
 * cursor it shows. SetUp copies the built sprites and writes the options before the Manager
 * starts, as both are taken up at the start. The glyph tests plug in a pad, have GetButtonGlyph
 * queue a quad, then read the vertices back and compare them with the animation frame expected.
 * The cursor tests feed mouse positions straight to the input manager and step Update by hand.
 * Each check of a quad needs the queue emptied first, because quads from earlier draws would still
 * be in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Graphics/Batch.h"
#include "Input/InputButton.h"
#include "ManagerTestSupport.h"
#include "RequireContent.h"
#include "animation/AnmCache.h"

namespace {

namespace fs = std::filesystem;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;
using ZIRK::Input::g_InputManager;
using ZIRK::Input::InputButton;
using ZIRK::Math::Vector2;

const fs::path kInterfaceSprites = fs::path(BuildDir()) / "resources/gfx/ui";
// Frames 0 to 25 must exist in each set; 14 and 15 are among them but stay invisible.
constexpr int kGlyphFrames = 26;
// Used for pixels and texture coordinates alike. On a sheet 256 texels wide, 0.001 of the width is
// about a quarter of a texel, so a crop that is off by one texel still fails.
constexpr float kQuadTolerance = 1e-3f;

// Where a quad was queued on screen and which texels it shows.
struct QueuedQuad
{
    // Taken from two opposite corners, which is enough only for a quad that is neither rotated nor
    // skewed.
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// The Manager started on the headless graphics manager with the interface sprites the build
// draws, so images keep their texels in memory and every drawn quad stays queued until the
// next present.
class ManagerInterfaceTest : public ::testing::Test
{
protected:
    // A skip or a failed assertion returns from here at once and leaves m_manager null, which
    // TearDown relies on.
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(fs::exists(kInterfaceSprites / "buttons.anm2"), "the interface sprites are not built");
        GraphicsTest::ResetDisplayValues();
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        const fs::path target = m_fixture.m_work / "resources/gfx/ui";
        fs::create_directories(target);
        fs::copy(kInterfaceSprites, target, fs::copy_options::recursive);
        m_fixture.m_save.WriteFile("options.ini", OptionsFile());
        m_manager = &m_fixture.Start();
    }
    void TearDown() override
    {
        if (m_manager == nullptr)
            return;
        m_fixture.Stop();
        // As at shutdown: the sprites' sheets go before the graphics they live in.
        g_AnmCache.Shutdown();
        // Quads the test left queued are dropped while the image manager is still up.
        g_ImageManager.ClearDrawList();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
        GraphicsTest::ResetDisplayValues();
    }

    // SetUp calls this instead of the constructor, so an override in a derived fixture takes
    // effect. The Manager must not be started before the file is written.
    virtual std::string OptionsFile() const { return "[Options]\r\nMouseControl=1\r\n"; }

    // Attaches a controller the way the detection thread finds one; returns its device index.
    int Plug(const char* name, bool standardLayout)
    {
        m_fixture.m_platform.Plug(name, standardLayout, 6, 15);
        // The joysticks are read on the main thread; detection then finds the new one.
        g_InputManager.Update();
        // Run on the test's own thread, so the pad is found at a known point and no waiting is
        // needed.
        g_InputManager.RunDetection();
        g_InputManager.Update();
        // Walks the device list to its end, where the index turns negative, and takes the last
        // entry for the pad just plugged in. The result is -1 when the list is empty.
        int last = -1;
        for (int position = 0; g_InputManager.GetDeviceIndexAt(position) >= 0; ++position)
            last = g_InputManager.GetDeviceIndexAt(position);
        return last;
    }

    // Flattens the ordered batches into one list of quads, four vertices to a quad, in drawing
    // order.
    static std::vector<QueuedQuad> Queued()
    {
        std::vector<QueuedQuad> quads;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const ZIRK::Graphics::Batch& batch = *g_ImageManager.GetOrderedBatch(i);
            // The bound leaves out an incomplete group at the end: 8 vertices give quads at 0 and
            // 4, and so would 10.
            for (uint32_t first = 0; first + 3 < batch.Vertices.GetCount(); first += 4)
            {
                // Vertex 0 of a quad is its top left corner and vertex 3 its bottom right. Read as
                // floats, a vertex has its position at 0 and 1 and its texture coordinates at 7
                // and 8, so a change of the vertex layout must be followed here.
                const auto* tl = reinterpret_cast<const float*>(batch.Vertices.At(first));
                const auto* br = reinterpret_cast<const float*>(batch.Vertices.At(first + 3));
                quads.push_back({tl[0], tl[1], br[0], br[1], tl[7], tl[8], br[7], br[8]});
            }
        }
        return quads;
    }

    // The one quad GetButtonGlyph queued shows frame `frame` of `set` with its pivot on position.
    void ExpectGlyph(const char* set, int frame, const Vector2& position)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        const ANM2& glyphs = m_manager->GetButtonGlyphSprite();
        ASSERT_TRUE(glyphs.IsFinished(set)) << "the set's animation is chosen and held";
        EXPECT_EQ(glyphs.GetFrame(), frame);
        const AnimationData* animation = glyphs.GetAnimationData(set);
        ASSERT_NE(animation, nullptr);
        // The frame number indexes the first layer directly, so it must lie within that layer's
        // frames.
        const AnmLayerFrame& shown = animation->LayerAnimations[0].Frames[frame];
        const ZIRK::Graphics::ImageBase& sheet = *glyphs.LayerStates[0].Image;
        // Crops are given in texels, and this factor turns them into texture coordinates: on a
        // sheet 256 wide a crop at 32 becomes 0.125.
        const float texelU = 1.0f / static_cast<float>(sheet.GetTextureWidth());
        const float texelV = 1.0f / static_cast<float>(sheet.GetTextureHeight());

        const std::vector<QueuedQuad> quads = Queued();
        ASSERT_EQ(quads.size(), 1u);
        const QueuedQuad& quad = quads[0];
        // The pivot is the point of the frame that lands on position. With X at 100, a pivot of 8
        // and a width of 16, the quad would run from 92 to 108.
        EXPECT_NEAR(quad.left, position.X - shown.XPivot, kQuadTolerance);
        EXPECT_NEAR(quad.top, position.Y - shown.YPivot, kQuadTolerance);
        EXPECT_NEAR(quad.right, position.X - shown.XPivot + shown.Width, kQuadTolerance);
        EXPECT_NEAR(quad.bottom, position.Y - shown.YPivot + shown.Height, kQuadTolerance);
        EXPECT_NEAR(quad.u0, shown.XCrop * texelU, kQuadTolerance);
        EXPECT_NEAR(quad.v0, shown.YCrop * texelV, kQuadTolerance);
        EXPECT_NEAR(quad.u1, (shown.XCrop + shown.Width) * texelU, kQuadTolerance);
        EXPECT_NEAR(quad.v1, (shown.YCrop + shown.Height) * texelV, kQuadTolerance);
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerInterfaceTest, BuiltSpritesHoldEveryAnimationTheManagerPlays)
{
    EXPECT_FALSE(m_fixture.log.Contains("Could not open")) << "file names are looked up in lower case";
    const ANM2& glyphs = m_manager->GetButtonGlyphSprite();
    // Holds straight after the start, before a glyph has been asked for.
    EXPECT_TRUE(glyphs.IsPlaying("XboxOne"));
    for (const char* set : {"XboxOne", "PS4", "WiiU"})
    {
        SCOPED_TRACE(set);
        const AnimationData* animation = glyphs.GetAnimationData(set);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->LayerAnimationCount, 1u);
        // These two are assertions because the loop below indexes that many frames.
        ASSERT_GE(animation->FrameNum, kGlyphFrames);
        ASSERT_GE(animation->LayerAnimations[0].FrameCount, static_cast<uint32_t>(kGlyphFrames));
        for (int frame = 0; frame < kGlyphFrames; ++frame)
        {
            const bool hasGlyph = frame != 14 && frame != 15;
            EXPECT_EQ(animation->LayerAnimations[0].Frames[frame].Visible, hasGlyph) << "frame " << frame;
        }
    }
    EXPECT_TRUE(glyphs.LayerStates[0].GraphicsLoaded);

    const ANM2& cursor = m_manager->GetCursorSprite();
    EXPECT_TRUE(cursor.IsPlaying("Idle"));
    EXPECT_NE(cursor.GetAnimationData("Clicked"), nullptr);
    EXPECT_TRUE(cursor.LayerStates[0].GraphicsLoaded);
}

struct GlyphCase
{
    const char* name;
    InputButton binding;
    int frame; // -1: nothing is drawn
};

TEST_F(ManagerInterfaceTest, GamepadBindingsDrawTheirGlyphFrame)
{
    const int pad = Plug("Standard Pad", true);
    // Index 0 is the keyboard, so a pad's index must be above it.
    ASSERT_GT(pad, 0);
    // Each case rebinds slot 1 of this action; slot 0 is left alone for the check after the loop.
    constexpr int kAction = 7;
    // Both upper bounds are tried with the first value past them: 16 follows buttons 0 to 15, and
    // kStickBase + 8 follows the stick directions 0 to 7.
    const GlyphCase cases[] = {
        {"top face button", ZIRK::Input::PAD_Y, 0},
        {"pad left", ZIRK::Input::PAD_LEFT, 7},
        {"left trigger", ZIRK::Input::PAD_LT, 12},
        {"start", ZIRK::Input::PAD_START, 24},
        {"left stick up", ZIRK::Input::kStickBase + 2, 17},
        {"right stick down", ZIRK::Input::kStickBase + 7, 20},
        {"beyond the sixteen buttons", 16, -1},
        {"beyond the stick directions", ZIRK::Input::kStickBase + 8, -1},
        {"unbound", ZIRK::Input::kButtonNone, -1},
    };
    const Vector2 position(100.0f, 60.0f);
    for (const GlyphCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_InputManager.SetActionBinding(kAction, 1, c.binding, pad);
        // Empties the queue, so a quad found afterwards was drawn by this case.
        g_ImageManager.ClearDrawList();
        g_GraphicsManager.Present();
        const bool drawn = m_manager->GetButtonGlyph(pad, kAction, 1, position);
        EXPECT_EQ(drawn, c.frame >= 0);
        if (c.frame >= 0)
            ExpectGlyph("XboxOne", c.frame, position);
        else
            EXPECT_EQ(g_ImageManager.GetOrderedCount(), 0u);
    }

    // Slot 0 keeps its own binding: the bottom face button.
    g_GraphicsManager.Present();
    ASSERT_TRUE(m_manager->GetButtonGlyph(pad, kAction, 0, Vector2(30.0f, 40.0f)));
    ExpectGlyph("XboxOne", 1, Vector2(30.0f, 40.0f));
}

TEST_F(ManagerInterfaceTest, GlyphSetFollowsTheControllerKind)
{
    const int shapes = Plug("Wireless Controller", false);
    g_GraphicsManager.Present();
    // No binding is set for this pad, so the frame comes from the one it has once connected.
    ASSERT_TRUE(m_manager->GetButtonGlyph(shapes, 12, 0, Vector2(50.0f, 50.0f)));
    ExpectGlyph("PS4", 24, Vector2(50.0f, 50.0f));

    const int unknown = Plug("Homemade Stick", false);
    // Bound to a real button, so the refusal below is due to the controller's kind and not to a
    // missing binding.
    g_InputManager.SetActionBinding(12, 0, ZIRK::Input::PAD_A, unknown);
    EXPECT_FALSE(m_manager->GetButtonGlyph(unknown, 12, 0, Vector2())) << "no glyph set for unknown kinds";
    EXPECT_FALSE(m_manager->GetButtonGlyph(0, 12, 0, Vector2())) << "the keyboard";
    EXPECT_FALSE(m_manager->GetButtonGlyph(unknown + 5, 12, 0, Vector2())) << "no such device";
    EXPECT_FALSE(m_manager->GetButtonGlyph(shapes, 12, 2, Vector2())) << "a third binding slot";
    EXPECT_FALSE(m_manager->GetButtonGlyph(shapes, ZIRK::Input::kActionCount, 0, Vector2())) << "no such action";
}

TEST_F(ManagerInterfaceTest, CursorShowsForFiveSecondsAfterTheMouseMoves)
{
    const auto passWithMouseAt = [this](double x, double y) {
        g_InputManager.OnCursorPos(x, y);
        m_manager->Update();
    };
    passWithMouseAt(40.0, 40.0);
    EXPECT_EQ(m_manager->GetCursorTimer(), 300) << "five seconds of frames";
    // The pass that saw the move leaves the timer at the full 300. The 299 passes here take one
    // each, which brings it to 1.
    for (int pass = 1; pass < 300; ++pass)
        m_manager->Update();
    EXPECT_EQ(m_manager->GetCursorTimer(), 1);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetCursorTimer(), 0);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetCursorTimer(), 0) << "the timer stops at zero";

    // Only Y differs from the last position, 41 against 40.
    passWithMouseAt(40.0, 41.0);
    EXPECT_EQ(m_manager->GetCursorTimer(), 300) << "a move along one axis shows it again";
    EXPECT_TRUE(m_manager->GetCursorSprite().IsPlaying("Idle")) << "no button is down";
}

// The same start with the mouse turned off in the options file.
class ManagerWithoutMouseTest : public ManagerInterfaceTest
{
protected:
    std::string OptionsFile() const override { return "[Options]\r\nMouseControl=0\r\n"; }
};

TEST_F(ManagerWithoutMouseTest, CursorTurnedOnLaterStaysAwayUntilTheNextStart)
{
    EXPECT_FALSE(m_manager->GetCursorSprite().Loaded);
    // The option changes after the start, when the cursor sprite was passed over. The mouse move
    // and Update that follow must cope with a sprite that is not loaded.
    m_manager->GetOptions().SetMouseControl(true);
    g_InputManager.OnCursorPos(40.0, 40.0);
    m_manager->Update();
    EXPECT_FALSE(m_manager->GetCursorSprite().Loaded);
    EXPECT_FALSE(m_fixture.log.Contains("no animation named")) << "an unloaded cursor is not played";
}

} // namespace
