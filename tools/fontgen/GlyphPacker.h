#pragma once

#include <cstdint>

// Places rectangles on pages of one size in rows, left to right, top to
// bottom, starting a new page when a page is full. Every rectangle keeps
// padding free pixels to its right and below, and the pages keep a border of
// padding pixels, so filtering never mixes neighbours.
class GlyphPacker
{
public:
    struct Placement
    {
        uint32_t page = 0;
        int x = 0;
        int y = 0;
    };

    GlyphPacker(int pageWidth, int pageHeight, int padding);

    // False when the rectangle cannot fit on an empty page.
    bool Place(int width, int height, Placement& out);

    uint32_t GetPageCount() const { return m_page + 1; }

private:
    int m_pageWidth;
    int m_pageHeight;
    int m_padding;
    uint32_t m_page = 0;
    int m_x;
    int m_y;
    int m_rowHeight = 0;
};
