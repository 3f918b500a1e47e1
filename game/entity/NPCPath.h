#pragma once

#include <cstdint>
#include <vector>

#include "Math/Vector2.h"

// A small closed outline round the origin (a regular polygon, a star or a near-circle) that an
// AI routine walks along by a parameter from 0 to 1. Built once with its arc lengths, so a
// position costs one scan and one interpolation.
class NPCPath
{
public:
    struct Point
    {
        ZIRK::Math::Vector2 Position;
        // Outline length from the first point to this one.
        float Distance = 0.0f;
        // Length of the segment to the next point; 0 for the last.
        float SegmentLength = 0.0f;
    };

    // Shapes: 0 empty, 1 a ten-point star, 2 twelve points with every other one pulled in,
    // 6 a near-circle of 31 segments, any other k a regular polygon of k segments (none when
    // negative). The shape comes from scripts and routine data, so k is held to kMaxSegments.
    static constexpr int32_t kMaxSegments = 256;
    static NPCPath Build(int32_t shape, float radius);

    // The point at fraction t of the outline (t wraps; a negative t runs backwards). The
    // origin for an empty path.
    ZIRK::Math::Vector2 GetPosition(float t) const;

    float TotalLength = 0.0f;
    std::vector<Point> Points;
};
