/*
 * Draws the room's debug overlays: boxes with path values, grid lines with cell indexes, and a
 * line of text about the room. Positions are converted from world units to screen points and then
 * moved by the caller's offset, while box sizes and line lengths are given directly in points.
 * Strings pass through DrawText, which writes them to the draw log even when there is no debug
 * font to show them.
 */
#include "room/RoomView.h"

#include <cstdio>

#include "Graphics/Font.h"
#include "Graphics/ShapeRenderer.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

namespace {

const Color kOverlayColour(1.0f, 1.0f, 0.0f, 0.2f);
// A cell measures 26 points on screen and 40 units in the world, a ratio of 0.65. The two have to
// agree with WorldToScreenPoint, or the lines drift away from the cells.
constexpr float kCellPoints = 26.0f;
constexpr float kHalfCellPoints = 13.0f;
constexpr float kCellUnits = 40.0f;

// The room type number is the index, so the order matters: 0 is Null, 5 is Boss and 23 is Exit.
const char* const kRoomTypeNames[] = {"Null",    "Default", "Shop",     "Error",     "Treasure", "Boss",
                                      "Miniboss", "Secret", "SSecret",  "Arcade",    "Curse",    "Ambush",
                                      "Library", "Sacrifice", "Devil",  "Angel",     "Dungeon",  "Bossrush",
                                      "Vemor",   "Barren",  "Chest",    "Dice",      "Market",   "Exit"};
constexpr int kRoomTypeNameCount = sizeof(kRoomTypeNames) / sizeof(kRoomTypeNames[0]);

void DrawLine(const Vector2& from, const Vector2& to)
{
    ZIRK::Graphics::g_ShapeRenderer.RenderLine(from, to, kOverlayColour, kOverlayColour, 1.0f);
}

void DrawText(const char* text, float x, float y, const Color& colour)
{
    RoomDrawLog::Write("text \"%s\" at %.1f,%.1f", text, x, y);
    if (ZIRK::Graphics::Font* font = Run::DebugFont())
        font->DrawStringScaled(text, x, y, 1.0f, 1.0f, colour, 0, false);
}

} // namespace

// A type outside the table gives an empty string and never null, so FormatDebugText can hand the
// result straight to %s.
const char* RoomView::GetRoomTypeDisplayName(int type)
{
    return type >= 0 && type < kRoomTypeNameCount ? kRoomTypeNames[type] : "";
}

void RoomView::RenderGridPathOverlay(const Vector2& offset) const
{
    for (int index = 0; index < m_room.GetGridSize(); ++index)
    {
        // Grid positions are cell centres, so the box reaches 13 points to each side.
        const Vector2 centre = WorldToScreenPoint(m_room.GetGridPosition(index), true) + offset;
        const float left = centre.X - kHalfCellPoints;
        const float top = centre.Y - kHalfCellPoints;
        const float right = centre.X + kHalfCellPoints;
        const float bottom = centre.Y + kHalfCellPoints;
        DrawLine(Vector2(left, top), Vector2(right, top));
        DrawLine(Vector2(right, top), Vector2(right, bottom));
        DrawLine(Vector2(right, bottom), Vector2(left, bottom));
        DrawLine(Vector2(left, bottom), Vector2(left, top));
        char text[64];
        std::snprintf(text, sizeof(text), "%d", m_room.GetGridPath(index));
        DrawText(text, centre.X - 10.0f, centre.Y - 10.0f, kOverlayColour);
    }
}

void RoomView::RenderGridIndexOverlay(const Vector2& offset) const
{
    const int width = m_room.GetGridWidth();
    const int height = m_room.GetGridHeight();
    // Half a cell in world units, taken off a cell's centre before the conversion to reach its top
    // left corner.
    const Vector2 corner(kCellUnits * 0.5f, kCellUnits * 0.5f);
    for (int column = 0; column < width; ++column)
    {
        // Cells are numbered row by row, so in the first row the index equals the column.
        const Vector2 top = WorldToScreenPoint(m_room.GetGridPosition(column) - corner, true) + offset;
        DrawLine(top, top + Vector2(0.0f, static_cast<float>(height) * kCellPoints));
    }
    for (int row = 0; row < height; ++row)
    {
        // The first cell of a row has the index row * width.
        const Vector2 left = WorldToScreenPoint(m_room.GetGridPosition(row * width) - corner, true) + offset;
        DrawLine(left, left + Vector2(static_cast<float>(width) * kCellPoints, 0.0f));
    }
    for (int index = 0; index < m_room.GetGridSize(); ++index)
    {
        const Vector2 centre = WorldToScreenPoint(m_room.GetGridPosition(index), true) + offset;
        char text[63];
        std::snprintf(text, sizeof(text), "%d", index);
        DrawText(text, centre.X - kHalfCellPoints, centre.Y - kHalfCellPoints, kOverlayColour);
        // The second line turns the index into column and row: with a width of 15, cell 32 shows
        // 32 and, 13 points lower, 2,2.
        std::snprintf(text, sizeof(text), "%d,%d", index % width, index / width);
        DrawText(text, centre.X - kHalfCellPoints, centre.Y, kOverlayColour);
    }
}

// Without layout data the variant prints as 0 and the name as nothing. Text longer than the buffer
// is cut off, still with its terminator.
void RoomView::FormatDebugText(char* buffer, size_t size) const
{
    const RoomLayout* layout = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->Data : nullptr;
    std::snprintf(buffer, size, "%s %s %d %s", Rendering.StageName.c_str(), GetRoomTypeDisplayName(m_room.Type),
                  layout != nullptr ? layout->Variant : 0, layout != nullptr ? layout->Name.c_str() : "");
}

void RoomView::RenderDebugText() const
{
    char text[128];
    FormatDebugText(text, sizeof(text));
    const ZIRK::Graphics::Font* font = Run::DebugFont();
    // Halving the width in whole numbers keeps the shift whole: 101 becomes 50. Without a font the
    // width is 0 and only the log receives the text.
    const int width = font != nullptr ? font->GetStringWidth(text) : 0;
    DrawText(text, ScreenWidth * 0.5f - static_cast<float>(width / 2), ScreenHeight - 12.0f,
             Color(1.0f, 1.0f, 1.0f, 0.50196f));
}
