/*
 * Moves an entity through the base update, slows it a little each frame and, when a debug font
 * exists, draws its type and variant above it.
 */
#include "entity/Entity_Dummy.h"

#include <cstdio>

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "core/Run.h"

namespace {

constexpr float kDrag = 0.965f;
constexpr float kLabelRaise = 8.0f;

} // namespace

void Entity_Dummy::Update()
{
    Entity::Update();
    // Applied after the base update has moved the entity, so drag only affects the next step: a
    // velocity of 10 becomes 9.65.
    Velocity *= kDrag;
    if (m_dead)
        Remove();
}

void Entity_Dummy::Render(const ZIRK::Math::Vector2& offset)
{
    Entity::Render(offset);
    ZIRK::Graphics::Font* debugFont = Run::DebugFont();
    if (debugFont == nullptr)
        return;
    char label[32];
    std::snprintf(label, sizeof(label), "e%d.%d", Type, Variant);
    ZIRK::Graphics::Font& font = *debugFont;
    const float width = static_cast<float>(font.GetStringWidth(label));
    font.DrawStringScaled(label, m_lastRenderPosition.X - width * 0.5f, m_lastRenderPosition.Y - kLabelRaise, 1.0f,
                          1.0f, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
}

bool Entity_Dummy::HandleCollision(Entity*, bool)
{
    return false;
}
