/*
 * Packs drawings into one image row by row and remembers whether something did not fit. Add moves
 * a cursor and hands out cells, while PaintAt draws at a given place and leaves the cursor alone.
 */
#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <utility>

Sheet::Sheet(std::string path, int width, int height) : m_path(std::move(path)), m_canvas(width, height) {}

Cell Sheet::Add(const Canvas& drawing)
{
    if (m_cursorX + drawing.Width() > m_canvas.Width())
    {
        m_cursorX = 0;
        m_cursorY += m_rowHeight;
        m_rowHeight = 0;
    }
    // The width is tested again because a drawing wider than the whole sheet fails even on a fresh
    // row.
    if (m_cursorX + drawing.Width() > m_canvas.Width() || m_cursorY + drawing.Height() > m_canvas.Height())
    {
        std::fprintf(stderr, "spritegen: %s has no room for a %dx%d cell\n", m_path.c_str(), drawing.Width(),
                     drawing.Height());
        m_failed = true;
        return Cell{};
    }
    const Cell cell{m_cursorX, m_cursorY, drawing.Width(), drawing.Height()};
    drawing.CopyInto(m_canvas, cell.x, cell.y);
    m_cursorX += drawing.Width();
    m_rowHeight = std::max(m_rowHeight, drawing.Height());
    return cell;
}

void Sheet::PaintAt(const Canvas& drawing, const Cell& cell)
{
    // Only the sheet's edges are checked, so the drawing should be no larger than the cell.
    if (cell.x + drawing.Width() > m_canvas.Width() || cell.y + drawing.Height() > m_canvas.Height())
    {
        std::fprintf(stderr, "spritegen: %s has no room for a %dx%d cell at %d,%d\n", m_path.c_str(), drawing.Width(),
                     drawing.Height(), cell.x, cell.y);
        m_failed = true;
        return;
    }
    drawing.CopyInto(m_canvas, cell.x, cell.y);
}
