/*
 * Turns a beam's samples into a textured strip of quads. Build stores four screen points per
 * segment, and both draw methods read them, so it has to run first and again whenever the samples
 * change. Draw joins neighbouring quads, scales their width, clips them to the floor and passes
 * them to DrawQuad; DrawStartPiece fills the gap between the beam's origin and the strip's first
 * edge.
 */
#include "weapons/LaserStrip.h"

#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "System/Log.h"
#include "animation/AnmLayerFrame.h"
#include "animation/SpriteDrawState.h"
#include "core/WindowLayout.h"
#include "weapons/LaserDrawLog.h"

using ZIRK::Math::Vector2;

namespace {

// Growing beams widen up to 2.5 times over their first 1000 units; dwindling ones halve over 300.
constexpr float kWidenSpan = 1000.0f;
constexpr float kWidenBy = 1.5f;
constexpr float kNarrowSpan = 300.0f;
constexpr float kNarrowBy = 0.5f;
// The start piece overlaps the strip by a hair so no seam shows, and skips its top texel row.
constexpr float kStartPiecePush = 0.025f;
constexpr float kStartPieceTopInset = 0.01f;

Vector2 Midpoint(const Vector2& a, const Vector2& b)
{
    return (a + b) * 0.5f;
}

// The edge a-b scaled about its midpoint.
void ScaleEdge(Vector2& a, Vector2& b, float factor)
{
    const Vector2 middle = Midpoint(a, b);
    a = middle + (a - middle) * factor;
    b = middle + (b - middle) * factor;
}

// Width factor at a distance along the strip; a style with both flags multiplies the two. Widening
// alone gives 1 + 1.5 * 0.5 = 1.75 at 500 units, narrowing alone 0.75 at 150.
float EdgeFactor(const LaserStrip::Style& style, float along)
{
    float factor = 1.0f;
    if (style.Widens)
        factor *= 1.0f + kWidenBy * std::min(along / kWidenSpan, 1.0f);
    if (style.Narrows)
        factor *= 1.0f - kNarrowBy * std::min(along / kNarrowSpan, 1.0f);
    return factor;
}

// Coinciding samples give a zero normal instead of a division by zero, and so a segment without
// width.
Vector2 UnitNormal(const Vector2& d)
{
    const float length = d.Length();
    return length > 0.0f ? Vector2(d.Y, -d.X) / length : Vector2();
}

// Whether corners listed as a sprite lists them (top left, top right, bottom left) wind the way
// the viewer sees: a quad that winds the other way is culled.
bool FacesViewer(const ZIRK::Graphics::Quad& quad)
{
    const Vector2 across = quad.TopRight - quad.TopLeft;
    const Vector2 down = quad.BottomLeft - quad.TopLeft;
    return across.X * down.Y - across.Y * down.X >= 0.0f;
}

// Screen Y grows downwards, so a larger Y is lower.
bool BelowFloor(const Vector2& a, const Vector2& b, float floorY)
{
    return a.Y > floorY && b.Y > floorY;
}

} // namespace

// Gives 4 * (n - 1) points for n samples, 196 for 50, and an empty strip for fewer than two. Each
// segment lists its near edge, then its far edge.
void LaserStrip::Build(const HomingLaser::SampleList& samples, const Vector2& shift, float halfWidth, bool ring)
{
    m_count = 0;
    for (int32_t i = 0; i + 1 < samples.Size(); ++i)
    {
        const Vector2 side = UnitNormal(samples[i + 1] - samples[i]) * halfWidth;
        const Vector2 nearPoint = WorldToScreenPoint(samples[i], true) + shift;
        const Vector2 farPoint = WorldToScreenPoint(samples[i + 1], true) + shift;
        m_points[m_count++] = nearPoint + side;
        m_points[m_count++] = nearPoint - side;
        m_points[m_count++] = farPoint + side;
        m_points[m_count++] = farPoint - side;
    }
    // The last far edge takes over the first near edge, so the ring closes without a gap.
    if (ring && m_count >= kQuadPoints)
    {
        m_points[m_count - 2] = m_points[0];
        m_points[m_count - 1] = m_points[1];
    }
}

void LaserStrip::Draw(ZIRK::Graphics::ImageBase& image, const AnmLayerFrame& frame, const ColorMod& colour,
                      const Style& style, const char* part) const
{
    if (m_count % kQuadPoints != 0)
        Log(LOG_ASSERT, "Vertices size is not a multiple of 4.\n");
    const int32_t quads = m_count / kQuadPoints;
    Vector2 joinedLeft;
    Vector2 joinedRight;
    float along = 0.0f;
    for (int32_t q = 0; q < quads; ++q)
    {
        const Vector2* p = &m_points[q * kQuadPoints];
        Vector2 nearLeft = q > 0 ? joinedLeft : p[0];
        Vector2 nearRight = q > 0 ? joinedRight : p[1];
        Vector2 farLeft = p[2];
        Vector2 farRight = p[3];
        if (q + 1 < quads)
        {
            // p[4] and p[5] are the next quad's near corners. At a bend they differ from this
            // quad's far corners, and meeting halfway closes the wedge between them.
            farLeft = Midpoint(farLeft, p[4]);
            farRight = Midpoint(farRight, p[5]);
        }
        // Kept before scaling and clipping. The next quad scales this edge by the factor for the
        // same distance, so both quads agree on it; keeping the scaled edge would apply the factor
        // twice.
        joinedLeft = farLeft;
        joinedRight = farRight;
        const float length = (Midpoint(farLeft, farRight) - Midpoint(nearLeft, nearRight)).Length();
        ScaleEdge(nearLeft, nearRight, EdgeFactor(style, along));
        ScaleEdge(farLeft, farRight, EdgeFactor(style, along + length));
        // The texture advances one texel per unit of beam length, starting from 0 rather than from
        // the frame's own YCrop.
        const ZIRK::Graphics::UVQuad source(frame.XCrop, along, frame.XCrop + frame.Width, along + length, 0);
        // Advanced before the floor test, so a skipped quad still uses up its length and the
        // pattern and width carry on correctly after it.
        along += length;
        if (style.ClipsToFloor)
        {
            // Skips this quad but not the rest, as a bent beam may rise above the floor again.
            if (BelowFloor(nearLeft, nearRight, style.FloorY))
                continue;
            farLeft.Y = std::min(farLeft.Y, style.FloorY);
            farRight.Y = std::min(farRight.Y, style.FloorY);
        }
        DrawQuad(image, source, ZIRK::Graphics::Quad(nearLeft, nearRight, farLeft, farRight), colour, part);
    }
}

void LaserStrip::DrawStartPiece(ZIRK::Graphics::ImageBase& image, const Vector2& origin, const Vector2& firstSample,
                                const Vector2& shift, const AnmLayerFrame& frame, float xScale,
                                const ColorMod& colour, const char* part) const
{
    // The piece hangs on the strip's first edge, m_points[0] and m_points[1]. Draw leaves that
    // edge unscaled, since the factor at distance 0 is 1, so the two match in width.
    if (m_count < 2)
        return;
    const Vector2 toBeam = firstSample - origin;
    const float distance = toBeam.Length();
    // With the first sample on the origin there is no direction, and the tail shrinks to a single
    // point.
    const Vector2 u = distance > 0.0f ? toBeam / distance : Vector2();
    const Vector2 side = Vector2(u.Y, -u.X) * (frame.Width * 0.5f * xScale);
    const Vector2 tail = WorldToScreenPoint(origin + u * frame.YPivot, true) + shift;
    const Vector2 push = u * kStartPiecePush;
    const ZIRK::Graphics::UVQuad source(frame.XCrop, frame.YCrop + kStartPieceTopInset, frame.XCrop + frame.Width,
                                        frame.YCrop + frame.Height, 0);
    // The top of the frame meets the strip and its bottom lies at the tail.
    DrawQuad(image, source, ZIRK::Graphics::Quad(m_points[0] + push, m_points[1] + push, tail + side, tail - side),
             colour, part);
}

void LaserStrip::DrawQuad(ZIRK::Graphics::ImageBase& image, const ZIRK::Graphics::UVQuad& source,
                          const ZIRK::Graphics::Quad& dest, const ColorMod& colour, const char* part)
{
    // Logged before the corners are reordered, so the record keeps the strip's own order.
    LaserDrawLog::Write("%s uv %.3f,%.3f-%.3f,%.3f at %.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f", part, source.TopLeft.X,
                        source.TopLeft.Y, source.BottomRight.X, source.BottomRight.Y, dest.TopLeft.X, dest.TopLeft.Y,
                        dest.TopRight.X, dest.TopRight.Y, dest.BottomLeft.X, dest.BottomLeft.Y, dest.BottomRight.X,
                        dest.BottomRight.Y);
    if (FacesViewer(dest))
    {
        SpriteDrawState::SubmitQuad(image, source, dest, colour);
        return;
    }
    // The strip lists its edges the mirror way of a sprite's corners, which would turn its quads'
    // backs to the viewer; taken in the other order, each keeps its texture where it was.
    ZIRK::Graphics::UVQuad facing(source.TopRight, source.TopLeft, source.BottomRight, source.BottomLeft);
    // The corners alone don't carry this flag, so it is copied to keep the coordinates read in the
    // same units.
    facing.Normalized = source.Normalized;
    SpriteDrawState::SubmitQuad(image, facing,
                                ZIRK::Graphics::Quad(dest.TopRight, dest.TopLeft, dest.BottomRight, dest.BottomLeft),
                                colour);
}
