#include <algorithm>

#include "Graphics/ImageBase.h"
#include "System/Log.h"
#include "animation/AnmLayerFrame.h"
#include "animation/SpriteDrawState.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "entity/RoomServices.h"
#include "core/WindowLayout.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/LaserStrip.h"

using ZIRK::Math::Vector2;

namespace {

// World units to render units.
constexpr float kRenderScale = 0.65f;
// The beam sprites are one piece of this many pixels, hanging down from their pivot; a piece
// is stretched along each stretch of the beam.
constexpr float kPieceHeight = 16.0f;
// The shadow may fall this far below the room's bottom edge.
constexpr float kShadowFloorMargin = 20.0f;

// The strip of the beam being drawn; one beam draws at a time.
LaserStrip g_strip;

bool CastsStartPieceShadow(int32_t variant)
{
    return variant == LaserBeam || variant == LaserBurstBeam || variant == LaserThinPath || variant == LaserPaleBeam;
}

bool CastsStripShadow(int32_t variant)
{
    return CastsStartPieceShadow(variant) || variant == LaserAuraBeam;
}

// The strip, then its start piece. A shadow takes the given shade and stops at the floor line.
void DrawSampledBeam(Entity_Laser& laser, const Vector2& shift, const ColorMod& tint, bool shadow)
{
    ANM2& sprite = laser.GetSprite();
    const HomingLaser::SampleList& samples = laser.GetPath().Samples;
    AnmLayerState* first = sprite.GetLayer(0);
    if (first == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 0);
        return;
    }
    if (!first->Image || !first->Image->IsLoaded())
    {
        Log(LOG_INFO, shadow ? "[warn] Laser::RenderShadowLayer sprite sheet is not loaded\n"
                             : "[warn] Laser::Render sprite sheet is not loaded\n");
        return;
    }
    const bool layered = sprite.GetLayerCount() > 1;
    const int32_t bodyLayer = layered ? 1 : 0;
    const AnmLayerFrame* body = sprite.MainAnimation.GetLayerFrame(bodyLayer);
    if (body == nullptr)
    {
        Log(LOG_INFO, "[warn] Laser::Render current laser frame is NULL\n");
        return;
    }
    const float xScale = body->XScale * sprite.GetLayer(bodyLayer)->Scale.X * sprite.Scale.X;
    const bool ring = laser.IsCircleLaser();
    LaserStrip::Style style;
    style.Widens = !ring && HasTearFlag(laser.TearFlags, TearFlagGrowInFlight);
    style.Narrows = !ring && HasTearFlag(laser.TearFlags, TearFlagDwindle);
    if (const RoomGrid* grid = CurrentStepFacts().Grid; shadow && grid != nullptr)
    {
        style.ClipsToFloor = true;
        style.FloorY = WorldToScreenPoint(grid->GetBottomRightPos(), true).Y + shift.Y + kShadowFloorMargin;
    }
    const ColorMod colour = shadow ? tint : body->Color * tint;
    g_strip.Build(samples, shift, body->Width * 0.5f * xScale, ring);

    ZIRK::Graphics::ImageBase& image = *first->Image;
    SpriteDrawState draw;
    draw.Use(first->BlendMode);
    if (SpriteDrawState::IsInBatch(image))
        Log(LOG_ASSERT, "Trying to start an image batch when one is already running");
    SpriteDrawState::StartBatch(image);
    g_strip.Draw(image, *body, colour, style, shadow ? "shadow" : "strip");
    SpriteDrawState::EndBatch(image);

    if (!layered || laser.SubType != 0 || (shadow && !CastsStartPieceShadow(laser.Variant)) || samples.Size() == 0)
        return;
    const AnmLayerFrame* start = sprite.MainAnimation.GetLayerFrame(0);
    if (start == nullptr)
    {
        Log(LOG_INFO, "[warn] Laser::Render current frame is NULL\n");
        return;
    }
    const float startScale = start->XScale * first->Scale.X * sprite.Scale.X;
    g_strip.DrawStartPiece(image, laser.Position, samples[0], shift, *start, startScale,
                   shadow ? tint : start->Color * tint, shadow ? "start_shadow" : "start");
}

} // namespace

void Entity_Laser::Render(const Vector2& offset)
{
    if (!Visible)
        return;
    m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    if (SampleLaser)
        RenderStrip(offset);
    else
        RenderStraight(offset);
    LuaCallbacks::PostLaserRender(this, offset);
}

void Entity_Laser::RenderStrip(const Vector2& offset)
{
    const Vector2 shift = offset + Run::ScreenShakeOffset() + PositionOffset * kRenderScale;
    DrawSampledBeam(*this, shift, GetColor(), false);
}

bool Entity_Laser::RenderShadowLayer(const Vector2& offset)
{
    if (!SampleLaser)
        return Entity::RenderShadowLayer(offset);
    if (!Visible || !CastsStripShadow(Variant))
        return true;
    ColorMod shade;
    shade.SetTint(0.0f, 0.0f, 0.0f, 0.5f);
    DrawSampledBeam(*this, offset + Vector2(PositionOffset.X * kRenderScale, 0.0f), shade, true);
    return true;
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
