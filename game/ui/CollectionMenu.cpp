/*
 * Shows the collected items as a paged grid with a cursor, and details of the item under it. Init
 * loads the sprites and lists the configured ids in m_items; page and cursor together index that
 * list. Update moves the cursor, then reloads the picture if m_imageDirty is set, so Render finds
 * a picture that matches the cursor. Seen reads the save record and decides between icon and
 * placeholder, and whether any details appear. Layers drawn singly are kept hidden in the sprite,
 * or the page would draw them too.
 */
#include "ui/CollectionMenu.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "items/ItemConfig.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"
#include "ui/MenuSprites.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/main menu/CollectionMenu.anm2";
constexpr const char* kDiaryPath = "gfx/ui/Death Screen.anm2";
constexpr int kNextPageLayer = 3;
constexpr int kPreviousPageLayer = 4;
constexpr int kPlaceholderLayer = 5;
constexpr int kPlaceholderFrame = 2;
constexpr int kDotLayer = 6;
// Same number as kDotLayer but in the other sprite: this one belongs to m_diary, the dots to
// m_sprite.
constexpr int kDiaryIconLayer = 6;
constexpr int kDiaryLayerCount = 7;
constexpr float kCell = 16.0f;
// A held direction moves at once, then after 20 frames every 4 frames.
constexpr int kRepeatStart = 20;
constexpr int kRepeatEvery = 4;
const Color kCursorInk(54.0f / 255.0f, 47.0f / 255.0f, 45.0f / 255.0f, 1.0f);
const Color kTextInk(120.0f / 255.0f, 114.0f / 255.0f, 97.0f / 255.0f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Cells count row by row: cell 45 is column 5 of row 2, so its offset is (80, 32).
Vector2 CellOffset(int cell)
{
    return Vector2(kCell * static_cast<float>(cell % CollectionMenu::kColumns),
                   kCell * static_cast<float>(cell / CollectionMenu::kColumns));
}

Vector2 FramePosition(const AnmLayerFrame* frame)
{
    return frame != nullptr ? Vector2(frame->XPosition, frame->YPosition) : Vector2();
}

// The held direction reduced to its larger axis.
Vector2 HeldDirection()
{
    float x = 0.0f;
    float y = 0.0f;
    if (MenuInput::Pressed(MenuInput::ACTION_LEFT))
        x -= 1.0f;
    if (MenuInput::Pressed(MenuInput::ACTION_RIGHT))
        x += 1.0f;
    if (MenuInput::Pressed(MenuInput::ACTION_UP))
        y -= 1.0f;
    if (MenuInput::Pressed(MenuInput::ACTION_DOWN))
        y += 1.0f;
    if (x == 0.0f && y == 0.0f)
        return Vector2();
    // Each axis is -1, 0 or 1, so a diagonal is a tie and goes to the vertical axis: left with up
    // gives (0, -1). Opposite directions cancel out before this.
    if (std::fabs(x) > std::fabs(y))
        return Vector2(x > 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector2(0.0f, y > 0.0f ? 1.0f : -1.0f);
}

} // namespace

void CollectionMenu::Init(const Vector2& origin)
{
    m_sprite.Load(kSpritePath);
    m_diary.Load(kDiaryPath);
    Reset();
    m_origin = origin;
    BuildItems();
}

// The item list stays as Init built it, but Reset also takes the cursor back to the first cell.
void CollectionMenu::ReloadGraphics()
{
    m_sprite.Load(kSpritePath);
    m_diary.Load(kDiaryPath);
    Reset();
}

void CollectionMenu::Reset()
{
    m_page = 0;
    m_cursor = 0;
    m_repeatFrames = 0;
    m_lastDirection = Vector2();
    m_imageDirty = true;
    m_sprite.Play("Idle", true);
    MenuSprites::ShowLayer(m_sprite, kPlaceholderLayer, false);
    // The dots are drawn one by one, never with the page.
    MenuSprites::ShowLayer(m_sprite, kDotLayer, false);
    m_diary.Play("Diary", true);
    // Only the icon layer of the diary is used here, so the rest stay hidden.
    for (int layer = 0; layer < kDiaryLayerCount; ++layer)
        MenuSprites::ShowLayer(m_diary, layer, false);
    MenuSprites::ShowLayer(m_diary, kDiaryIconLayer, true);
}

void CollectionMenu::BuildItems()
{
    m_itemCount = 0;
    const ItemConfig* items = Run::ItemConfiguration();
    // Ids are taken in rising order and each at most once, so m_items cannot overflow. Without a
    // configuration the list stays empty.
    for (int id = 0; id < kMaxItems && items != nullptr; ++id)
        if (items->GetCollectible(id) != nullptr)
            m_items[m_itemCount++] = id;
}

// Works on the references alone, so page and cursor must be valid for n on entry. A horizontal
// step takes precedence if dx and dy are both set. With 250 items, last is 2 and end is 9, the
// cell of the final item on that page.
void CollectionMenu::Move(int& page, int& cursor, int dx, int dy, int n)
{
    if (n <= 0)
        return;
    const int last = LastPage(n);
    const int end = (n - 1) % kCellsPerPage;
    const int column = cursor % kColumns;
    if (dx < 0)
    {
        // Left from the first cell goes to cell 119 of the page before, or from page 0 to the
        // final item: with 250 items, page 2 cell 9.
        if (--cursor < 0)
        {
            cursor += kCellsPerPage;
            if (--page < 0)
            {
                page = last;
                cursor = end;
            }
        }
    }
    else if (dx > 0)
    {
        ++cursor;
        // The final item ends its page early: with 250 items, right from page 2 cell 9 wraps to
        // page 0 cell 0.
        if (cursor == kCellsPerPage || (page == last && cursor > end))
        {
            cursor -= kCellsPerPage;
            if (++page > last)
            {
                page = 0;
                cursor = 0;
            }
        }
    }
    else if (dy < 0)
    {
        cursor -= kColumns;
        if (cursor < 0)
        {
            // Adding a full page keeps the column, as 120 is a multiple of 20: cell 5 becomes -15,
            // then 105 on the page before.
            if (--page >= 0)
                cursor += kCellsPerPage;
            else
            {
                page = last;
                // Same column in the final row, or the final item if that row is shorter: with end
                // at 34, column 18 would be cell 38 and becomes 34.
                cursor = std::min(end, column + kColumns * (end / kColumns));
            }
        }
    }
    else if (dy > 0)
    {
        cursor += kColumns;
        if (page == last && cursor > end)
        {
            // Down into a final row that is too short stops at its last item; down from the final
            // row wraps to the top. With end at 34, cell 18 goes to 34, but cell 25 goes to page 0
            // cell 5.
            if (cursor / kColumns == end / kColumns)
                cursor = end;
            else
            {
                page = 0;
                cursor = column;
            }
        }
        else if (cursor >= kCellsPerPage)
        {
            ++page;
            // The last page's first row may be shorter than the column.
            cursor = page == last ? std::min(column, end) : column;
        }
    }
}

bool CollectionMenu::Seen(int index) const
{
    const int id = GetItem(index);
    // GetItem gives -1 outside the list, which must not reach the record's array.
    return id >= 0 && g_MenuHost->GetPersistentGameData().GetRecord().Collectibles[id] != 0;
}

void CollectionMenu::Update()
{
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    const Vector2 direction = HeldDirection();
    if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        g_MenuFrame->SetScreen(MENU_STATS);
    else if (MenuInput::Repeats(m_repeatFrames, kRepeatStart, kRepeatEvery))
        HandleMove(direction);
    if (m_imageDirty)
        ReloadItemImage();
    const bool same = direction.X == m_lastDirection.X && direction.Y == m_lastDirection.Y;
    const bool none = direction.X == 0.0f && direction.Y == 0.0f;
    const bool wasNone = m_lastDirection.X == 0.0f && m_lastDirection.Y == 0.0f;
    // Counted after the repeat test, so a new press is tested at 0. Turning straight from one
    // direction to another sets 0 again, and the new direction is tested as a fresh press on the
    // next frame.
    m_repeatFrames = !none && (same || wasNone) ? m_repeatFrames + 1 : 0;
    m_lastDirection = direction;
    // Set after the move, so the arrows fit the page now shown: none back on the first page, none
    // onward on the last.
    MenuSprites::ShowLayer(m_sprite, kPreviousPageLayer, m_page != 0);
    MenuSprites::ShowLayer(m_sprite, kNextPageLayer, m_page != LastPage(m_itemCount));
}

void CollectionMenu::HandleMove(const Vector2& direction)
{
    const int dx = direction.X < -0.5f ? -1 : (direction.X > 0.5f ? 1 : 0);
    const int dy = direction.Y < -0.5f ? -1 : (direction.Y > 0.5f ? 1 : 0);
    if (dx == 0 && dy == 0)
        return;
    Move(m_page, m_cursor, dx, dy, m_itemCount);
    m_imageDirty = true;
}

// An unseen item keeps the previous picture, which is not drawn for it.
void CollectionMenu::ReloadItemImage()
{
    m_imageDirty = false;
    const int index = m_page * kCellsPerPage + m_cursor;
    const ItemConfig* items = Run::ItemConfiguration();
    if (!Seen(index) || items == nullptr)
        return;
    const ItemConfig::Item* item = items->GetCollectible(GetItem(index));
    // Emptied first, so an item with no file name shows no picture instead of the previous item's.
    m_itemImage = ZIRK::Graphics::ImageHandle();
    if (item != nullptr && !item->GfxFileName.empty())
        m_itemImage = ResourcePaths::LoadImage(item->GfxFileName.c_str());
}

// The page goes first because the grid, cursor, details and dots are drawn over it.
void CollectionMenu::Render()
{
    const Vector2 base = m_origin + g_MenuFrame->CameraOffset;
    if (m_sprite.Loaded)
        m_sprite.Render(base);
    RenderGrid(base);
    RenderCursor(base);
    RenderSelection(base);
    RenderPageDots(base);
}

void CollectionMenu::RenderGrid(const Vector2& base)
{
    const Vector2 cellOrigin = FramePosition(MenuSprites::FirstLayerFrame(m_sprite, "Idle", kPlaceholderLayer));
    const Vector2 iconOrigin = FramePosition(MenuSprites::FirstLayerFrame(m_diary, "Diary", kDiaryIconLayer));
    const int first = m_page * kCellsPerPage;
    for (int index = first; index < first + kCellsPerPage && index < m_itemCount; ++index)
    {
        const Vector2 offset = CellOffset(index - first);
        if (Seen(index))
        {
            // Icon frames start at 0 and ids at 1, so id 1 uses frame 0.
            m_diary.SetLayerFrame(kDiaryIconLayer, m_items[index] - 1);
            // RenderLayer adds the layer's own frame position. Taking iconOrigin off and adding
            // cellOrigin puts the icon where the placeholder would be.
            m_diary.RenderLayer(kDiaryIconLayer, base + cellOrigin - iconOrigin + offset);
            continue;
        }
        // Visible just for this one call, so the next full render of the page does not draw it.
        MenuSprites::ShowLayer(m_sprite, kPlaceholderLayer, true);
        m_sprite.SetLayerFrame(kPlaceholderLayer, kPlaceholderFrame);
        m_sprite.RenderLayer(kPlaceholderLayer, base + offset);
        MenuSprites::ShowLayer(m_sprite, kPlaceholderLayer, false);
    }
}

void CollectionMenu::RenderCursor(const Vector2& base)
{
    const Vector2 cellOrigin = FramePosition(MenuSprites::FirstLayerFrame(m_sprite, "Idle", kPlaceholderLayer));
    // The layer position is the centre of a cell, so half a cell, 8, leads to its corner.
    const Vector2 topLeft = base + cellOrigin - Vector2(8.0f, 8.0f) + CellOffset(m_cursor);
    const Vector2 corners[4] = {topLeft, topLeft + Vector2(kCell, 0.0f), topLeft + Vector2(kCell, kCell),
                                topLeft + Vector2(0.0f, kCell)};
    // The modulo joins the fourth corner back to the first and closes the square.
    for (int side = 0; side < 4; ++side)
        ZIRK::Graphics::g_ShapeRenderer.RenderLine(corners[side], corners[(side + 1) % 4], kCursorInk, kCursorInk, 2.0f);
}

void CollectionMenu::RenderSelection(const Vector2& base)
{
    const int index = m_page * kCellsPerPage + m_cursor;
    const bool seen = Seen(index);
    if (g_MenuFrame->GetScreen() == MENU_COLLECTION)
        MenuDrawLog::Write("collection page %d cursor %d item %d %s", m_page, m_cursor, GetItem(index),
                           seen ? "seen" : "unseen");
    const AnmFrame* null = m_sprite.GetCurrentNullFrame(1);
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(GetItem(index)) : nullptr;
    if (!seen || null == nullptr || item == nullptr)
        return;
    const Vector2 at = base + Vector2(null->XPosition, null->YPosition);
    // The picture is 32 by 32, centred on null 1; the texts start 18 to the right, 2 past its
    // edge.
    if (m_itemImage.Get() != nullptr)
        m_itemImage->RenderDest(ZIRK::Graphics::Quad(at.X - 16.0f, at.Y - 16.0f, at.X + 16.0f, at.Y + 16.0f), kWhite);
    if (g_MenuFrame->GetScreen() == MENU_COLLECTION)
        MenuDrawLog::Write("collection shows '%s' '%s' picture %d", item->Name.c_str(), item->Description.c_str(),
                           m_itemImage.Get() != nullptr ? 1 : 0);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    if (!font.IsLoaded())
        return;
    if (!item->Name.empty())
        font.DrawStringUTF8(item->Name.c_str(), at.X + 18.0f, at.Y - 16.0f, kTextInk, 0, false);
    if (!item->Description.empty())
        font.DrawStringUTF8(item->Description.c_str(), at.X + 18.0f, at.Y - 1.0f, kTextInk, 0, false);
}

// A column of dots centred on null 0, the current page's dot filled.
void CollectionMenu::RenderPageDots(const Vector2& base)
{
    const AnmFrame* centre = m_sprite.GetCurrentNullFrame(0);
    const AnmLayerFrame* dot = MenuSprites::FirstLayerFrame(m_sprite, "Idle", kDotLayer);
    if (centre == nullptr || dot == nullptr)
        return;
    const int last = LastPage(m_itemCount);
    MenuSprites::ShowLayer(m_sprite, kDotLayer, true);
    for (int page = 0; page <= last; ++page)
    {
        // With last at 2 the dots lie at -16, 0 and 15: page / last is 1 only for the last page,
        // which moves up by one. A single page is handled apart, as it would divide by zero.
        const float y = last == 0 ? 0.0f
                                  : -8.0f * static_cast<float>(last) + 16.0f * static_cast<float>(page) -
                                        static_cast<float>(page / last);
        m_sprite.SetLayerFrame(kDotLayer, page == m_page ? 0 : 1);
        m_sprite.RenderLayer(kDotLayer, base + Vector2(centre->XPosition - dot->XPosition,
                                                       centre->YPosition + y - dot->YPosition));
    }
    MenuSprites::ShowLayer(m_sprite, kDotLayer, false);
}
