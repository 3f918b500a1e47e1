/*
 * Draws the moving light of water as a closed ring of textured quads just outside the floor's
 * edge. RenderCaustics first decides from the stage, the pits and the water amount whether there
 * is anything to draw. It then takes the corners from Outline, spreads the texture along the walls
 * and submits two layers over the same quads. All motion comes from the frame count, so nothing is
 * kept between calls.
 */
#include "room/RoomView.h"

#include <algorithm>
#include <cmath>

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "animation/SpriteDrawState.h"
#include "entity/RoomServices.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"

using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Math::Vector2;

namespace {

// The band the light falls on is 50 world units wide (times the wrap factor).
constexpr float kBand = 50.0f;
constexpr float kFullStrengthPits = 30.0f;
constexpr float kDegrees = 0.017453292f;
constexpr int kMaxCorners = 6;

// Both walls that meet at a corner share its outer point, so neighbouring bands join without a
// gap.
struct Corner
{
    Vector2 Inner;
    // Away from the floor; into the cut quarter at an L's inner corner.
    Vector2 Outward;
};

// The room's outline walked clockwise on the screen from the lower end of its left wall.
int Outline(int shape, const Vector2& a, const Vector2& b, Corner* corners)
{
    // An L lacks one quarter of its bounding box, so its inner corner lies at the middle of the
    // box.
    const float xm = a.X + (b.X - a.X) / 2;
    const float ym = a.Y + (b.Y - a.Y) / 2;
    const Vector2 ll(-1, 1), ul(-1, -1), ur(1, -1), lr(1, 1);
    switch (shape)
    {
    case ROOM_SHAPE_L_NO_TOP_LEFT:
        corners[0] = {{a.X, b.Y}, ll}; corners[1] = {{a.X, ym}, ul}; corners[2] = {{xm, ym}, ul};
        corners[3] = {{xm, a.Y}, ul}; corners[4] = {{b.X, a.Y}, ur}; corners[5] = {{b.X, b.Y}, lr};
        return 6;
    case ROOM_SHAPE_L_NO_TOP_RIGHT:
        corners[0] = {{a.X, b.Y}, ll}; corners[1] = {{a.X, a.Y}, ul}; corners[2] = {{xm, a.Y}, ur};
        corners[3] = {{xm, ym}, ur}; corners[4] = {{b.X, ym}, ur}; corners[5] = {{b.X, b.Y}, lr};
        return 6;
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT:
        corners[0] = {{a.X, ym}, ll}; corners[1] = {{a.X, a.Y}, ul}; corners[2] = {{b.X, a.Y}, ur};
        corners[3] = {{b.X, b.Y}, lr}; corners[4] = {{xm, b.Y}, ll}; corners[5] = {{xm, ym}, ll};
        return 6;
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT:
        corners[0] = {{a.X, b.Y}, ll}; corners[1] = {{a.X, a.Y}, ul}; corners[2] = {{b.X, a.Y}, ur};
        corners[3] = {{b.X, ym}, lr}; corners[4] = {{xm, ym}, lr}; corners[5] = {{xm, b.Y}, lr};
        return 6;
    default:
        corners[0] = {{a.X, b.Y}, ll}; corners[1] = {{a.X, a.Y}, ul}; corners[2] = {{b.X, a.Y}, ur};
        corners[3] = {{b.X, b.Y}, lr};
        return 4;
    }
}

// Wave mode stages 1 to 4 become 1, 3, 5 and 7, so wave stage 2 passes the wet pits test as stage
// 3.
int CausticsStage(int stage, bool waveMode)
{
    if (!waveMode)
        return stage;
    if (stage <= 4)
        return 2 * stage - 1;
    return stage == 5 ? 10 : 0;
}

} // namespace

void RoomView::RenderCaustics()
{
    const int stage = CausticsStage(Rendering.Stage, Rendering.WaveMode);
    const int32_t pits = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->PitsCount : 0;
    const bool wetPits = (stage == 3 || stage == 4) && pits != 0 && m_room.HasWaterPits() &&
                         m_backdrop != nullptr && m_backdrop->GetCurrentConfig().Walls > 0;
    ZIRK::Graphics::ImageBase* image = m_surfaces != nullptr ? m_surfaces->Caustics.Get() : nullptr;
    // The width check also keeps the division by the texture width below from dividing by zero.
    if ((WaterAmount <= 0.0f && !wetPits) || image == nullptr || image->GetWidth() == 0)
        return;
    // Strength grows with the pit count: 15 pits give 0.5, and 30 or more give 1.
    const float alpha = std::clamp(static_cast<float>(pits) / kFullStrengthPits, 0.0f, 1.0f);
    ColorMod colour;
    colour.SetTint(1.0f, 1.0f, 1.0f, alpha);

    const Vector2 a = m_room.GetTopLeftPos();
    const Vector2 b = m_room.GetBottomRightPos();
    // This holds for an L too, as cutting out a quarter leaves the outline's length unchanged.
    const float perimeter = 2.0f * ((b.X - a.X) + (b.Y - a.Y));
    const float texture = static_cast<float>(image->GetWidth());
    // The texture wraps a whole number of times round the outline.
    const float wraps = std::floor(perimeter / texture + 0.5f);
    // Stretches the texture to close the ring: a perimeter of 1200 with a 256 wide texture gives 5
    // wraps and k = 1280 / 1200, about 1.07.
    const float k = perimeter > 0.0f ? texture * wraps / perimeter : 0.0f;
    const float frame = static_cast<float>(CurrentStepFacts().FrameCount);
    const float u0 = 0.5f * frame;
    const float v0 = 0.05f * frame;
    const float turn = 0.01f * frame * kDegrees;

    Corner corners[kMaxCorners];
    const int count = Outline(m_room.GetRoomShape(), a, b, corners);
    float along[kMaxCorners + 1];
    // The extra last entry ends the final wall a whole number of wraps after u0; reusing the first
    // entry there would run the texture backwards.
    along[0] = u0;
    for (int i = 0; i < count; ++i)
    {
        // Walls are axis-aligned, so one component is zero and the sum's absolute value is the
        // length.
        const Vector2 wall = corners[(i + 1) % count].Inner - corners[i].Inner;
        along[i + 1] = along[i] + k * std::fabs(wall.X + wall.Y);
    }
    RoomDrawLog::Write("caustics %d bands alpha %.2f", count, alpha);

    SpriteDrawState state;
    state.Use(ZIRK::Graphics::g_GraphicsManager.GetBlendMode());
    auto rotated = [&](float u, float v) {
        const float du = u - u0;
        return Vector2(u0 + du * std::cos(turn) - v * std::sin(turn), du * std::sin(turn) + v * std::cos(turn));
    };
    for (int layer = 0; layer < 2; ++layer)
    {
        for (int i = 0; i < count; ++i)
        {
            const Corner& from = corners[i];
            const Corner& to = corners[(i + 1) % count];
            // Outward is diagonal with unit components, so the band is kBand * k deep measured
            // straight out from either wall.
            const Vector2 outerFrom = WorldToScreenPosition(from.Inner + from.Outward * (kBand * k));
            const Vector2 outerTo = WorldToScreenPosition(to.Inner + to.Outward * (kBand * k));
            const Quad dest(outerFrom, outerTo, WorldToScreenPosition(from.Inner), WorldToScreenPosition(to.Inner));
            UVQuad source;
            // The first layer slides along both axes, while the second turns slowly about (u0, 0).
            // Corners go in the same order as in dest, outer edge first.
            if (layer == 0)
                source = UVQuad(Vector2(along[i], v0), Vector2(along[i + 1], v0), Vector2(along[i], v0 + kBand * k),
                                Vector2(along[i + 1], v0 + kBand * k));
            else
                source = UVQuad(rotated(along[i], 0.0f), rotated(along[i + 1], 0.0f), rotated(along[i], kBand * k),
                                rotated(along[i + 1], kBand * k));
            SpriteDrawState::SubmitQuad(*image, source, dest, colour);
        }
    }
}
