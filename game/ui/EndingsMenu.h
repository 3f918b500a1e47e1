#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The endings on one sheet: a watched one is drawn solid and plays again on Confirm; one not
// yet watched is drawn faint and refuses.
class EndingsMenu
{
public:
    static constexpr int kEntryCount = 22;

    void Init(const ZIRK::Math::Vector2& position);
    void Reload();
    void Update();
    void Render();
    // The cutscene an entry's sprite layer stands for.
    static int CutsceneOfLayer(int layer);
    static int LayerOfEntry(int entry);
    // The entry that menu right and menu left reach from an entry.
    static int RightOf(int entry);
    static int LeftOf(int entry);

    int GetCursor() const { return m_cursor; }

private:
    void MoveCursor();
    bool Watched(int entry) const;

    int m_heldFrames = 0;
    int m_cursor = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
};
