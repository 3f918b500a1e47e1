#pragma once

#include <string>

#include "Canvas.h"

// A rectangle of a sheet, in pixels.
struct Cell
{
    int x = 0, y = 0, width = 0, height = 0;
};

// One spritesheet being assembled: cells are placed left to right in rows, a
// new row starting below the tallest cell of the last one when a cell does not
// fit. A cell that fits nowhere marks the sheet as failed.
class Sheet
{
public:
    // path is the sheet's resource path, relative to the resource root.
    Sheet(std::string path, int width, int height);

    const std::string& Path() const { return m_path; }
    const Canvas& Image() const { return m_canvas; }
    bool Failed() const { return m_failed; }

    // Places the drawing and returns where it went (an empty cell on failure).
    Cell Add(const Canvas& drawing);
    // Draws into the place another sheet gave a cell, for a sheet that stands in for that one.
    void PaintAt(const Canvas& drawing, const Cell& cell);

private:
    std::string m_path;
    Canvas m_canvas;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_rowHeight = 0;
    bool m_failed = false;
};
