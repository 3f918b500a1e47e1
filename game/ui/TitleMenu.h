#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The first screen: one animated picture; confirm leads to the save slots, back quits.
class TitleMenu
{
public:
    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    // Before a language change.
    void UnloadGraphics() { m_titleAnm.Reset(); }
    void Update();
    void Render();

private:
    void RenderPressHint(const ZIRK::Math::Vector2& at);
    ZIRK::Math::Vector2 m_position;
    ANM2 m_titleAnm;
};
