#include "core/WindowLayout.h"
#include "grid/GridEntity.h"

using ZIRK::Math::Vector2;

Vector2 GridEntity::GetRenderPosition() const
{
    return WorldToScreenPoint(GetPosition(), true);
}

void GridEntity::RenderSprite(const Vector2& offset)
{
    if (m_sprite.Loaded)
        m_sprite.Render(GetRenderPosition() + offset);
}
