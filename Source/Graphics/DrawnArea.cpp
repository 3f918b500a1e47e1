/*
 * Records touched tiles as one 64-bit mask per row, bit 0 being the leftmost column, and turns the
 * marks back into rectangles. Begin chooses the tile size and clears the masks, so it comes before
 * Add, which marks a quad's bounding box; CollectRects then joins the marks. The active area is a
 * single shared pointer that is not owned here, so an area has to be deactivated before it is
 * destroyed.
 */
#include "Graphics/DrawnArea.h"

#include <algorithm>
#include <cmath>

namespace ZIRK::Graphics {

namespace {

DrawnArea* g_activeArea = nullptr;

// Clamped before the conversion, which a huge position would overflow.
int TileIndex(float position, float tile, int count)
{
    // A position on the far edge belongs to the last tile: 480 / 16 is 30, clamped to 29 when
    // there are 30 columns.
    return static_cast<int>(std::clamp(std::floor(position / tile), 0.0f, static_cast<float>(count - 1)));
}

uint64_t ColumnMask(int first, int last)
{
    // Shifting a 64-bit value by 64 is undefined, so column 63 has its own case. Columns 2 to 4
    // give binary 11111 without 11, which is 11100.
    const uint64_t upToLast = last >= 63 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
    return upToLast & ~((uint64_t{1} << first) - 1);
}

} // namespace

void DrawnArea::Begin(float width, float height)
{
    m_width = std::max(width, 0.0f);
    m_height = std::max(height, 0.0f);
    // The tile grows until 64 columns and 64 rows can cover the target: 1920 x 1080 needs max(16,
    // 30, 17) = 30, giving 64 columns and 36 rows. The result is a whole number, which
    // CollectRects relies on when it compares edges.
    m_tile = std::max({kSmallestTile, std::ceil(m_width / kMaxColumns), std::ceil(m_height / kMaxRows)});
    m_columns = std::min(kMaxColumns, static_cast<int>(std::ceil(m_width / m_tile)));
    m_rows = std::min(kMaxRows, static_cast<int>(std::ceil(m_height / m_tile)));
    std::fill(m_rowBits, m_rowBits + kMaxRows, uint64_t{0});
}

void DrawnArea::Add(const Quad& quad)
{
    const float left = std::min({quad.TopLeft.X, quad.TopRight.X, quad.BottomLeft.X, quad.BottomRight.X});
    const float right = std::max({quad.TopLeft.X, quad.TopRight.X, quad.BottomLeft.X, quad.BottomRight.X});
    const float top = std::min({quad.TopLeft.Y, quad.TopRight.Y, quad.BottomLeft.Y, quad.BottomRight.Y});
    const float bottom = std::max({quad.TopLeft.Y, quad.TopRight.Y, quad.BottomLeft.Y, quad.BottomRight.Y});
    if (m_columns == 0 || m_rows == 0)
        return;
    // One infinite or NaN coordinate makes the sum non-finite, so a single test covers all eight.
    const float sum = quad.TopLeft.X + quad.TopRight.X + quad.BottomLeft.X + quad.BottomRight.X + quad.TopLeft.Y +
                      quad.TopRight.Y + quad.BottomLeft.Y + quad.BottomRight.Y;
    if (!std::isfinite(sum))
    {
        // Where the GL puts such a quad is not known: the whole area counts as drawn.
        std::fill(m_rowBits, m_rowBits + m_rows, ColumnMask(0, m_columns - 1));
        return;
    }
    // Dropped before TileIndex, whose clamp would otherwise mark an edge tile for a quad wholly
    // outside.
    if (right < 0.0f || left > m_width || bottom < 0.0f || top > m_height)
        return;
    // A rotated quad marks its whole bounding box, which may include tiles it does not cover but
    // leaves out none that it does.
    const uint64_t columns = ColumnMask(TileIndex(left, m_tile, m_columns), TileIndex(right, m_tile, m_columns));
    const int lastRow = TileIndex(bottom, m_tile, m_rows);
    for (int row = TileIndex(top, m_tile, m_rows); row <= lastRow; ++row)
        m_rowBits[row] |= columns;
}

bool DrawnArea::IsEmpty() const
{
    return std::all_of(m_rowBits, m_rowBits + m_rows, [](uint64_t bits) { return bits == 0; });
}

int DrawnArea::CollectRects(Rect* rects, int capacity) const
{
    int count = 0;
    for (int row = 0; row < m_rows; ++row)
    {
        // Only rectangles from earlier rows can lie above, so the search below stops here.
        const int rowStart = count;
        const float top = static_cast<float>(row) * m_tile;
        // The last row is cut at the target's edge: with height 270 and tile 16, row 16 spans 256
        // to 270, not 272.
        const float bottom = std::min(top + m_tile, m_height);
        int column = 0;
        while (column < m_columns)
        {
            if ((m_rowBits[row] >> column & 1u) == 0)
            {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_columns && (m_rowBits[row] >> column & 1u) != 0)
                ++column;
            const float left = static_cast<float>(first) * m_tile;
            const float right = std::min(static_cast<float>(column) * m_tile, m_width);
            // Exact float comparison works because the edges are multiples of a whole-number tile
            // size. Extending the match moves its bottom edge down, so an equal run in the next
            // row can join it too.
            Rect* above = std::find_if(rects, rects + rowStart, [&](const Rect& rect) {
                return rect.Left == left && rect.Right == right && rect.Bottom == top;
            });
            if (above != rects + rowStart)
                above->Bottom = bottom;
            else if (count < capacity)
                rects[count++] = {left, top, right, bottom};
            else
                return -1;
        }
    }
    return count;
}

void DrawnArea::SetActive(DrawnArea* area)
{
    g_activeArea = area;
}

DrawnArea* DrawnArea::GetActive()
{
    return g_activeArea;
}

} // namespace ZIRK::Graphics
