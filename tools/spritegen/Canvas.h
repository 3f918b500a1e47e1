#pragma once

#include <cstdint>
#include <vector>

// A straight-alpha RGBA picture that the sprite drawings paint into. Shapes are
// filled by pixel centres (hard pixel-art edges); shaded fills light a shape as
// if it were a dome lit from the upper left, in a few flat tones.
struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Point
{
    float x = 0, y = 0;
};

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint8_t* Pixels() const { return m_pixels.data(); }

    Rgba Get(int x, int y) const;
    // Source-over blend of one pixel; pixels outside the canvas are ignored.
    void Blend(int x, int y, Rgba colour);

    void FillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void FillShadedEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void FillRect(int x, int y, int width, int height, Rgba colour);
    // Convex or concave polygon by the even-odd rule; shaded fills darken towards
    // the bottom right of the polygon's bounds.
    void FillPolygon(const std::vector<Point>& points, Rgba colour, bool shaded);
    void DrawLine(Point from, Point to, Rgba colour);

    // Paints every empty pixel that touches a mostly opaque one (4-neighbourhood).
    void Outline(Rgba colour);
    // Copies this canvas into target with its top-left corner at (x, y).
    void CopyInto(Canvas& target, int x, int y) const;
    // Paints this canvas over target with its top-left corner at (x, y), keeping what its
    // empty pixels cover.
    void BlendInto(Canvas& target, int x, int y) const;

private:
    std::vector<uint8_t> m_pixels;
    int m_width;
    int m_height;
};

// Colour helpers for the drawings.
Rgba Shade(Rgba colour, float factor);
Rgba WithAlpha(Rgba colour, uint8_t alpha);
