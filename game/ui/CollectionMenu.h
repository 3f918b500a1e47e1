#pragma once

#include <cstdint>

#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"

// Every collectible of the item configuration on pages of 20 x 6 cells: a seen one shows its
// icon, and under the cursor its picture, name and description; an unseen one a placeholder.
class CollectionMenu
{
public:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 6;
    static constexpr int kCellsPerPage = kColumns * kRows;
    static constexpr int kMaxItems = 553;

    void Init(const ZIRK::Math::Vector2& origin);
    void ReloadGraphics();
    void Reset();
    void Update();
    void Render();

    // One step of the cursor over n items in the direction (dx, dy), wrapping across pages.
    static void Move(int& page, int& cursor, int dx, int dy, int n);
    static int LastPage(int n) { return n > 0 ? n / kCellsPerPage : 0; }

    int GetPage() const { return m_page; }
    int GetCursor() const { return m_cursor; }
    int GetItemCount() const { return m_itemCount; }
    int GetItem(int index) const { return index >= 0 && index < m_itemCount ? m_items[index] : -1; }
    bool HasItemImage() const { return m_itemImage.Get() != nullptr; }

private:
    void BuildItems();
    void HandleMove(const ZIRK::Math::Vector2& direction);
    void ReloadItemImage();
    bool Seen(int index) const;
    void RenderGrid(const ZIRK::Math::Vector2& base);
    void RenderCursor(const ZIRK::Math::Vector2& base);
    void RenderSelection(const ZIRK::Math::Vector2& base);
    void RenderPageDots(const ZIRK::Math::Vector2& base);

    int m_repeatFrames = 0;
    int m_page = 0;
    ZIRK::Math::Vector2 m_origin;
    int m_cursor = 0;
    ANM2 m_sprite;
    ANM2 m_diary;
    bool m_imageDirty = true;
    ZIRK::Graphics::ImageHandle m_itemImage;
    ZIRK::Math::Vector2 m_lastDirection;
    int m_items[kMaxItems] = {};
    int m_itemCount = 0;
};
