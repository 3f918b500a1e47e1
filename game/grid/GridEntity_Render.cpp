/*
 * Converts a grid entity's world position to the screen, draws its sprite there, and preloads the
 * sounds of listed entity kinds.
 */
#include "core/WindowLayout.h"
#include "entity/EntityConfig.h"
#include "grid/GridEntity.h"

using ZIRK::Math::Vector2;

Vector2 GridEntity::GetRenderPosition() const
{
    return WorldToScreenPoint(GetPosition(), true);
}

// The offset is added in screen space, after the position has been converted.
void GridEntity::RenderSprite(const Vector2& offset)
{
    if (m_sprite.Loaded)
        m_sprite.Render(GetRenderPosition() + offset);
}

void GridEntity::PreloadSoundsOf(const int32_t (*kinds)[2], int32_t count)
{
    EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        config->PreloadSounds(config->GetEntity(kinds[i][0], kinds[i][1], 0));
}
