/*
 * A cursor and the height of the tallest rectangle in the current row decide each position, so
 * rectangles are placed in call order and earlier rows are not revisited.
 */
#include "GlyphPacker.h"

GlyphPacker::GlyphPacker(int pageWidth, int pageHeight, int padding)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_padding(padding), m_x(padding), m_y(padding)
{
}

bool GlyphPacker::Place(int width, int height, Placement& out)
{
    if (width + 2 * m_padding > m_pageWidth || height + 2 * m_padding > m_pageHeight)
        return false;
    if (m_x + width + m_padding > m_pageWidth)
    {
        m_x = m_padding;
        m_y += m_rowHeight + m_padding;
        m_rowHeight = 0;
    }
    // Comes after the row break, which may have moved the cursor too far down.
    if (m_y + height + m_padding > m_pageHeight)
    {
        ++m_page;
        m_x = m_padding;
        m_y = m_padding;
        m_rowHeight = 0;
    }
    out.page = m_page;
    out.x = m_x;
    out.y = m_y;
    m_x += width + m_padding;
    if (height > m_rowHeight)
        m_rowHeight = height;
    return true;
}
