/*
 * Checks the arithmetic that turns a frame, its layer and its sprite into a source quad on the
 * sheet and a destination quad on the screen. The main test walks a table in which each row
 * changes a plain frame a little and states both quads; two smaller tests cover the signs of
 * rotations and a scale of zero. Nothing is loaded or drawn, as the functions under test work from
 * the values passed in.
 */
#include <gtest/gtest.h>

#include <string>

#include "Graphics/UVQuad.h"
#include "animation/ANM2.h"
#include "animation/AnmFrame.h"
#include "animation/AnmLayerFrame.h"
#include "animation/AnmLayerState.h"

namespace {

using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Math::Vector2;

// Turned corners go through sine and cosine, so they are compared with a small allowance instead
// of exactly.
constexpr float kTolerance = 1e-4f;
const Vector2 kPosition(100.0f, 50.0f);

// A 20 x 10 crop at (10, 20) with its pivot at (3, 4).
AnmLayerFrame PlainFrame()
{
    AnmLayerFrame frame;
    frame.XCrop = 10.0f;
    frame.YCrop = 20.0f;
    frame.Width = 20.0f;
    frame.Height = 10.0f;
    frame.XPivot = 3.0f;
    frame.YPivot = 4.0f;
    return frame;
}

// The clamps are screen pixels cut from the drawn edges, source is in texels and dest in screen
// pixels. A flip shows as swapped edges in source, while an unturned dest keeps its left edge left
// of its right one.
struct GeometryCase
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*setUp)(AnmLayerFrame& frame, AnmLayerState& layer, ANM2& sprite);
    Vector2 topLeftClamp;
    Vector2 bottomRightClamp;
    Quad source;
    Quad dest;
};

void ExpectCorner(const char* what, const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.X, expected.X, kTolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, kTolerance) << what;
}

void ExpectQuad(const std::string& what, const Quad& actual, const Quad& expected)
{
    // The joined string lives until the end of the full statement, so the pointer stays valid
    // throughout the call.
    ExpectCorner((what + " top-left").c_str(), actual.TopLeft, expected.TopLeft);
    ExpectCorner((what + " top-right").c_str(), actual.TopRight, expected.TopRight);
    ExpectCorner((what + " bottom-left").c_str(), actual.BottomLeft, expected.BottomLeft);
    ExpectCorner((what + " bottom-right").c_str(), actual.BottomRight, expected.BottomRight);
}

// Needed for turned quads, which the four-number form of Quad (left, top, right, bottom) cannot
// express.
Quad Corners(Vector2 tl, Vector2 tr, Vector2 bl, Vector2 br)
{
    return Quad(tl, tr, bl, br);
}

// In the plain row the pivot sits on (100, 50), so the left edge is 100 - 3 = 97 and the top 50 -
// 4 = 46. A quarter turn moves an offset (x, y) from the pivot to (-y, x), so the top-left offset
// (-3, -4) becomes (4, -3) and lands at (104, 47). With the anchor at 104 and sprite scale 2, a
// left edge at 104 + 6 - 3 = 107 moves to 104 + 2 * 3 = 110.
const GeometryCase kGeometryCases[] = {
    {"plain", [](AnmLayerFrame&, AnmLayerState&, ANM2&) {}, {}, {},
     Quad(10, 20, 30, 30), Quad(97, 46, 117, 56)},
    // The pivot point lands at P.x - 10 and the pivot 17 from the quad's left edge.
    {"sprite flipped on x", [](AnmLayerFrame& f, AnmLayerState&, ANM2& s) { f.XPosition = 10; s.FlipX = true; }, {}, {},
     Quad(30, 20, 10, 30), Quad(73, 46, 93, 56)},
    {"frame mirrored about its own pivot", [](AnmLayerFrame& f, AnmLayerState&, ANM2&) { f.XScale = -1; }, {}, {},
     Quad(30, 20, 10, 30), Quad(83, 46, 103, 56)},
    {"layer and sprite flips cancel in the sheet",
     [](AnmLayerFrame&, AnmLayerState& l, ANM2& s) { l.FlipX = true; s.FlipX = true; }, {}, {},
     Quad(10, 20, 30, 30), Quad(97, 46, 117, 56)},
    {"sprite flipped on y", [](AnmLayerFrame& f, AnmLayerState&, ANM2& s) { f.YPosition = 5; s.FlipY = true; }, {}, {},
     Quad(10, 30, 30, 20), Quad(97, 39, 117, 49)},
    {"left clamp unscaled", [](AnmLayerFrame&, AnmLayerState&, ANM2&) {}, {5, 0}, {},
     Quad(15, 20, 30, 30), Quad(102, 46, 117, 56)},
    // Five screen pixels are two and a half texels at scale 2.
    {"left clamp at frame scale 2", [](AnmLayerFrame& f, AnmLayerState&, ANM2&) { f.XScale = 2; f.YScale = 2; },
     {5, 0}, {}, Quad(12.5f, 20, 30, 30), Quad(99, 42, 134, 62)},
    {"right and bottom clamps at layer scale 2", [](AnmLayerFrame&, AnmLayerState& l, ANM2&) { l.Scale = {2, 2}; },
     {}, {4, 2}, Quad(10, 20, 28, 29), Quad(94, 42, 130, 60)},
    // The layer scales about its pivot point, the sprite about its own anchor.
    {"sprite scale about its offset anchor",
     [](AnmLayerFrame& f, AnmLayerState&, ANM2& s) { f.XPosition = 6; s.Offset = {4, 0}; s.Scale = {2, 2}; }, {}, {},
     Quad(10, 20, 30, 30), Quad(110, 42, 150, 62)},
    {"layer turned about its pivot", [](AnmLayerFrame& f, AnmLayerState&, ANM2&) { f.Rotation = 90; }, {}, {},
     Quad(10, 20, 30, 30), Corners({104, 47}, {104, 67}, {94, 47}, {94, 67})},
    {"sprite turned about its anchor", [](AnmLayerFrame& f, AnmLayerState&, ANM2& s) { f.XPosition = 10; s.Rotation = 90; },
     {}, {}, Quad(10, 20, 30, 30), Corners({104, 57}, {104, 77}, {94, 57}, {94, 77})},
    {"flipped sprite turns the other way", [](AnmLayerFrame& f, AnmLayerState&, ANM2& s) { f.Rotation = 90; s.FlipX = true; },
     {}, {}, Quad(30, 20, 10, 30), Corners({96, 67}, {96, 47}, {106, 67}, {106, 47})},
};

TEST(SpriteGeometryTest, SourceAndDestinationQuads)
{
    for (const GeometryCase& c : kGeometryCases)
    {
        // Built anew for each row, so no change made by setUp reaches the next one.
        AnmLayerFrame frame = PlainFrame();
        AnmLayerState layer;
        ANM2 sprite;
        c.setUp(frame, layer, sprite);
        const UVQuad source =
            AnmFrame::ComputeSourceQuad(frame, layer, sprite.GetPlacement(), c.topLeftClamp, c.bottomRightClamp);
        EXPECT_FALSE(source.IsNormalized()) << c.name;
        ExpectQuad(std::string(c.name) + " source", source, c.source);
        const Quad dest =
            AnmFrame::ComputeDestQuad(kPosition, frame, layer, sprite.GetPlacement(), c.topLeftClamp, c.bottomRightClamp);
        ExpectQuad(std::string(c.name) + " dest", dest, c.dest);
    }
}

TEST(SpriteGeometryTest, RotationsFollowTheSpritesFlips)
{
    struct Case
    {
        bool spriteFlipX, spriteFlipY, layerFlipX;
        float layer, sprite;
    };
    // The layer angle is 20 from the frame plus 10 from the layer, and the sprite angle is 15. One
    // sprite flip negates both, two cancel out, and the layer's own flip changes neither.
    const Case cases[] = {
        {false, false, false, 30, 15},
        {true, false, false, -30, -15},
        {false, true, false, -30, -15},
        {true, true, false, 30, 15},
        {false, false, true, 30, 15},
        {true, false, true, -30, -15},
    };
    for (const Case& c : cases)
    {
        AnmLayerFrame frame = PlainFrame();
        frame.Rotation = 20;
        AnmLayerState layer;
        layer.Rotation = 10;
        layer.FlipX = c.layerFlipX;
        ANM2 sprite;
        sprite.Rotation = 15;
        sprite.FlipX = c.spriteFlipX;
        sprite.FlipY = c.spriteFlipY;
        float layerDegrees = 0;
        float spriteDegrees = 0;
        AnmFrame::ComputeRotations(frame, layer, sprite.GetPlacement(), layerDegrees, spriteDegrees);
        EXPECT_FLOAT_EQ(layerDegrees, c.layer);
        EXPECT_FLOAT_EQ(spriteDegrees, c.sprite);
    }
}

TEST(SpriteGeometryTest, ZeroScaleWithoutClampsStaysFinite)
{
    AnmLayerFrame frame = PlainFrame();
    frame.XScale = 0;
    AnmLayerState layer;
    ANM2 sprite;
    // A clamp becomes texels by dividing by the scale, and 0 / 0 would be NaN, which EXPECT_NEAR
    // fails on. Without clamps the full crop has to come back.
    const UVQuad source = AnmFrame::ComputeSourceQuad(frame, layer, sprite.GetPlacement(), {}, {});
    ExpectQuad("source", source, Quad(10, 20, 30, 30));
    const Quad dest = AnmFrame::ComputeDestQuad(kPosition, frame, layer, sprite.GetPlacement(), {}, {});
    // The width collapses onto the pivot at x = 100, while the height keeps its 10 pixels.
    ExpectQuad("dest", dest, Quad(100, 46, 100, 56));
}

} // namespace
