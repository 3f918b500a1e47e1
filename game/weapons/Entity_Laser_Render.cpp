#include "core/LuaCallbacks.h"
#include "core/WindowLayout.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

// World units to render units.
constexpr float kRenderScale = 0.65f;
// The beam sprites are one piece of this many pixels, hanging down from their pivot; a piece
// is stretched along each stretch of the beam.
constexpr float kPieceHeight = 16.0f;

} // namespace

void Entity_Laser::Render(const Vector2& offset)
{
    if (!Visible)
        return;
    if (SampleLaser)
        RenderStrip(offset);
    else
        RenderStraight(offset);
    LuaCallbacks::PostLaserRender(this, offset);
}

void Entity_Laser::RenderStrip(const Vector2& offset)
{
    const HomingLaser::SampleList& samples = m_path.Samples;
    for (int32_t i = 0; i + 1 < samples.Size(); ++i)
        RenderPiece(samples[i] + PositionOffset, samples[i + 1] + PositionOffset, offset);
}

void Entity_Laser::RenderStraight(const Vector2& offset)
{
    RenderPiece(Position + PositionOffset, EndPoint, offset);
}

void Entity_Laser::RenderPiece(const Vector2& from, const Vector2& to, const Vector2& offset)
{
    const Vector2 span = to - from;
    const float length = span.Length();
    if (length <= 0.0f)
        return;
    const Vector2 keptScale = m_sprite.Scale;
    const float keptRotation = m_sprite.GetRotation();
    m_sprite.Scale = Vector2(keptScale.X, keptScale.Y * length * kRenderScale / kPieceHeight);
    m_sprite.SetRotation(span.GetAngleDegrees() - 90.0f);
    m_sprite.Render(WorldToScreenPoint(from, false) + offset);
    m_sprite.Scale = keptScale;
    m_sprite.SetRotation(keptRotation);
}
