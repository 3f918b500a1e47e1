#include "core/LuaCallbacks.h"
#include "core/WindowLayout.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

void Entity_Tear::Render(const Vector2& offset)
{
    // An unseen tear (one that carries a beam) draws nothing and tells no script.
    if (!Exists() || !Visible)
        return;
    const Vector2 at = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    m_lastRenderPosition = at;
    if (HasTearFlag(TearFlagHaloAura))
        m_haloSprite.Render(at);
    Entity::Render(offset);
    if (HasTearFlag(TearFlagBeamOnHit) || HasTearFlag(TearFlagBeamsOnLanding) || HasTearFlag(TearFlagSlayOnContact))
        m_effectSprite.Render(at);
    if (DeadEyeIntensity != 0.0f)
        m_deadEyeSprite.Render(at);
    LuaCallbacks::PostTearRender(this, offset);
}
