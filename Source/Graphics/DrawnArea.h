#pragma once

#include <cstdint>

#include "Graphics/Quad.h"

namespace ZIRK::Graphics {

// Which tiles of a render target the quads drawn into it touched, so that the target can
// be laid over another by those tiles alone: a tile nothing touched holds only the clear
// colour, and blending a clear texel changes nothing beneath it.
class DrawnArea
{
public:
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxRows = 64;
    // Half the columns of every row can be runs of their own.
    static constexpr int kMaxRects = kMaxColumns / 2 * kMaxRows;
    // Tiles of fewer pixels would split the overlay into more quads than they save.
    static constexpr float kSmallestTile = 16.0f;

    struct Rect
    {
        float Left = 0.0f;
        float Top = 0.0f;
        float Right = 0.0f;
        float Bottom = 0.0f;
    };

    // Starts empty over a target of the size, in the units its quads are laid out in.
    void Begin(float width, float height);
    // Marks the tiles under the quad's bounding box.
    void Add(const Quad& quad);
    bool IsEmpty() const;
    // The touched tiles as rectangles: runs of one row joined, and equal runs of the rows
    // below merged into them. Returns how many were written, or -1 when they did not fit
    // (kMaxRects always fits).
    int CollectRects(Rect* rects, int capacity) const;

    // While one is active, every quad submitted marks it.
    static void SetActive(DrawnArea* area);
    static DrawnArea* GetActive();

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_tile = kSmallestTile;
    int m_columns = 0;
    int m_rows = 0;
    uint64_t m_rowBits[kMaxRows] = {};
};

} // namespace ZIRK::Graphics
