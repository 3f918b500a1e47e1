/*
 * Paints shapes, lines and outlines into an in-memory picture stored row by row, four bytes per
 * pixel. The shape methods pick their pixels and pass each one to Blend, which drops anything
 * outside the canvas, so they need no bounds checks of their own. CopyInto instead writes the
 * target's bytes directly and does its own check. Later paint covers earlier paint, and Outline
 * works from whatever has been painted when it is called.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kSolidAlpha = 128;

uint8_t ClampByte(float value)
{
    // The cast cuts off the fraction, so adding 0.5 rounds to nearest: 57.6 gives 58. Clamping
    // first keeps the sum at 255.5 or less, which still fits a byte.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// Flat tone of a dome point with the given normal, lit from the upper left.
Rgba DomeTone(Rgba colour, float nx, float ny, float nz)
{
    // The light direction is close to unit length, so lit is roughly the cosine of the angle to
    // the light. The dome's top, normal (0, 0, 1), gives 0.66 and keeps the plain colour; the rim
    // at (0.6, 0.8, 0) gives -0.75 and the darkest tone.
    constexpr float kLx = -0.45f, kLy = -0.6f, kLz = 0.66f;
    const float lit = nx * kLx + ny * kLy + nz * kLz;
    if (lit > 0.93f)
    {
        const Rgba white{255, 255, 255, colour.a};
        return Rgba{ClampByte(colour.r * 0.4f + white.r * 0.6f), ClampByte(colour.g * 0.4f + white.g * 0.6f),
                    ClampByte(colour.b * 0.4f + white.b * 0.6f), colour.a};
    }
    if (lit > 0.55f)
        return colour;
    if (lit > 0.2f)
        return Shade(colour, 0.8f);
    return Shade(colour, 0.62f);
}

} // namespace

Rgba Shade(Rgba colour, float factor)
{
    return Rgba{ClampByte(colour.r * factor), ClampByte(colour.g * factor), ClampByte(colour.b * factor), colour.a};
}

Rgba WithAlpha(Rgba colour, uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

Canvas::Canvas(int width, int height)
    : m_pixels(static_cast<size_t>(width) * height * 4, 0), m_width(width), m_height(height)
{
}

Rgba Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Rgba{};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Canvas::Blend(int x, int y, Rgba colour)
{
    // The alpha test also protects the division below: with colour.a above 0, outA can't be 0.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || colour.a == 0)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    const float sa = colour.a / 255.0f;
    const float da = p[3] / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    const uint8_t source[3] = {colour.r, colour.g, colour.b};
    // Each colour is weighted by its own alpha, then divided by the total. Over an empty pixel da
    // is 0, so the source colour comes out unchanged.
    for (int c = 0; c < 3; ++c)
        p[c] = ClampByte((source[c] * sa + p[c] * da * (1.0f - sa)) / outA);
    p[3] = ClampByte(outA * 255.0f);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba colour)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float nx = (x + 0.5f - cx) / rx;
            const float ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f)
                Blend(x, y, colour);
        }
}

void Canvas::FillShadedEllipse(float cx, float cy, float rx, float ry, Rgba colour)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float nx = (x + 0.5f - cx) / rx;
            const float ny = (y + 0.5f - cy) / ry;
            const float d = nx * nx + ny * ny;
            if (d <= 1.0f)
                Blend(x, y, DomeTone(colour, nx, ny, std::sqrt(1.0f - d)));
        }
}

void Canvas::FillRect(int x, int y, int width, int height, Rgba colour)
{
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            Blend(px, py, colour);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Rgba colour, bool shaded)
{
    if (points.size() < 3)
        return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float spanX = std::max(maxX - minX, 1.0f);
    const float spanY = std::max(maxY - minY, 1.0f);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const Point& a = points[i];
                const Point& b = points[j];
                // An edge counts when its ends lie on different sides of the pixel's row and it
                // crosses to the right of the pixel. The first test also rules out horizontal
                // edges, so the division is never by zero.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            if (!inside)
                continue;
            Rgba tone = colour;
            if (shaded)
            {
                // Runs from 0 at the top left of the bounds to 1 at the bottom right; the middle,
                // 0.5, keeps the plain colour.
                const float t = ((px - minX) / spanX + (py - minY) / spanY) * 0.5f;
                tone = Shade(colour, t < 0.3f ? 1.18f : (t < 0.65f ? 1.0f : 0.78f));
            }
            Blend(x, y, tone);
        }
}

void Canvas::DrawLine(Point from, Point to, Rgba colour)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    // One step per pixel of the longer axis, so the line has no gaps: from (5.5, 2.5) to (5.5,
    // 10.5) takes 8 steps and paints rows 2 to 10. The minimum of 1 avoids dividing by zero when
    // both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / steps;
        Blend(static_cast<int>(std::floor(from.x + dx * t)), static_cast<int>(std::floor(from.y + dy * t)), colour);
    }
}

void Canvas::Outline(Rgba colour)
{
    // Neighbours are read from a copy, otherwise freshly painted outline pixels would count as
    // solid and the outline would spread across the canvas.
    const Canvas before = *this;
    auto solid = [&before](int x, int y) { return before.Get(x, y).a >= kSolidAlpha; };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (before.Get(x, y).a == 0 && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                Blend(x, y, colour);
}

void Canvas::CopyInto(Canvas& target, int x, int y) const
{
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
        {
            const int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= target.m_width || ty >= target.m_height)
                continue;
            const uint8_t* source = &m_pixels[(static_cast<size_t>(py) * m_width + px) * 4];
            // Replaces all four bytes, so empty source pixels erase what the target had there.
            std::copy(source, source + 4, &target.m_pixels[(static_cast<size_t>(ty) * target.m_width + tx) * 4]);
        }
}

void Canvas::BlendInto(Canvas& target, int x, int y) const
{
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
            target.Blend(x + px, y + py, Get(px, py));
}
