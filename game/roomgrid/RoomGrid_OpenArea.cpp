/*
 * Finds, for each blocking rule, the largest rectangle of open cells and turns it into world
 * coordinates. RefreshOpenAreas stores one result per rule and then clears the stale flag, so the
 * results match only the collision values read at that time. FindOpenArea picks the cells, and the
 * two coordinate functions find the outermost floats that CellCoordinate still places in them.
 */
#include <cmath>
#include <limits>

#include "roomgrid/RoomGrid.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

} // namespace

// The bounds are searched float by float around the cell edge, so that a box inside them
// truncates into the area's cells exactly as the cell walk of TouchesCollision would.
float RoomGrid::FirstCoordinateOf(int cell, float origin)
{
    const float edge = static_cast<float>(cell);
    float coordinate = origin + (edge - 0.5f) * kCellSize;
    // The first loop gets below the edge even if rounding put the guess on or past it; the second
    // then stops at the first float that reaches the edge.
    while (CellCoordinate(coordinate, origin) >= edge)
        coordinate = std::nextafter(coordinate, -kInfinity);
    while (CellCoordinate(coordinate, origin) < edge)
        coordinate = std::nextafter(coordinate, kInfinity);
    return coordinate;
}

float RoomGrid::LastCoordinateOf(int cell, float origin)
{
    const float edge = static_cast<float>(cell + 1);
    float coordinate = origin + (edge - 0.5f) * kCellSize;
    while (CellCoordinate(coordinate, origin) < edge)
        coordinate = std::nextafter(coordinate, kInfinity);
    while (CellCoordinate(coordinate, origin) >= edge)
        coordinate = std::nextafter(coordinate, -kInfinity);
    return coordinate;
}

void RoomGrid::RefreshOpenAreas() const
{
    for (int rule = 0; rule < kBlockingRules; ++rule)
        m_openAreas[rule] = FindOpenArea(static_cast<Blocking>(rule));
    m_openAreasStale = false;
}

// The largest rectangle by cells, from the run of open cells above each cell of each row.
RoomGrid::OpenArea RoomGrid::FindOpenArea(Blocking rule) const
{
    int heights[kMaxGridSize] = {};
    int bestArea = 0;
    Tile first;
    Tile last;
    for (int row = 0; row < m_height; ++row)
    {
        for (int column = 0; column < m_width; ++column)
            heights[column] = Counts(m_collision[column + row * m_width], rule) ? 0 : heights[column] + 1;
        for (int column = 0; column < m_width; ++column)
        {
            // With heights 2, 3, 1 the first column spreads over two columns for an area of 4,
            // which beats the 3 that each of the others gives.
            const int height = heights[column];
            int left = column;
            while (left > 0 && heights[left - 1] >= height)
                --left;
            int right = column;
            while (right + 1 < m_width && heights[right + 1] >= height)
                ++right;
            // A blocked cell has height 0 and so area 0, which is skipped here. On equal areas the
            // earlier find stays.
            if (height * (right - left + 1) <= bestArea)
                continue;
            bestArea = height * (right - left + 1);
            first = Tile{left, row - height + 1};
            last = Tile{right, row};
        }
    }
    // With no open cell the lower bounds lie above the upper ones, so no finite coordinate fits
    // between them.
    if (bestArea == 0)
        return OpenArea{kInfinity, kInfinity, -kInfinity, -kInfinity};
    return OpenArea{FirstCoordinateOf(first.Column, kGridOriginX), FirstCoordinateOf(first.Row, kGridOriginY),
                    LastCoordinateOf(last.Column, kGridOriginX), LastCoordinateOf(last.Row, kGridOriginY)};
}
