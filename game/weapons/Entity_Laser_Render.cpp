#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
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
#include "weapons/LaserDebugOverlay.h"
#include "weapons/LaserDrawLog.h"
#include "weapons/LaserStrip.h"

using ZIRK::Math::Vector2;

namespace {

// World units to render units.
constexpr float kRenderScale = 0.65f;
// A straight layered beam shorter than this shows only its origin piece.
constexpr float kShortestBody = 15.0f;
// The shadow may fall this far below the room's bottom edge.
constexpr float kShadowFloorMargin = 20.0f;

// The strip of the beam being drawn; one beam draws at a time.
LaserStrip g_strip;

bool CastsStartPieceShadow(int32_t variant)
{
    return variant == LaserBeam || variant == LaserBurstBeam || variant == LaserThinPath || variant == LaserPaleBeam;
}

// The kinds drawn straight as an origin piece and a body when their sprite has both layers;
// sampled, the same kinds cast a strip shadow.
bool HasOriginAndBody(int32_t variant)
{
    return CastsStartPieceShadow(variant) || variant == LaserAuraBeam;
}

bool IsSingleQuadBeam(int32_t variant)
{
    return variant == LaserLight || variant == LaserGuide;
}

// The layer a sampled beam's strip is drawn from: the body of a layered sprite, else its only layer.
int32_t BodyLayerOf(const ANM2& sprite)
{
    return sprite.GetLayerCount() > 1 ? 1 : 0;
}

// One quad of frame from a near centre to a far centre (render points) across direction d, the
// texture running on for length render units from the frame's top.
void DrawStretchedQuad(const AnmLayerState& layer, const AnmLayerFrame& frame, const Vector2& nearCentre,
                       const Vector2& farCentre, const Vector2& d, float halfWidth, float length,
                       const ColorMod& colour, const char* part)
{
    if (!layer.Image || !layer.Image->IsLoaded())
    {
        Log(LOG_INFO, "[warn] Laser::Render sprite sheet is not loaded\n");
        return;
    }
    const Vector2 side = Vector2(d.Y, -d.X) * halfWidth;
    const ZIRK::Graphics::UVQuad source(frame.XCrop, frame.YCrop, frame.XCrop + frame.Width, frame.YCrop + length, 0);
    SpriteDrawState draw;
    draw.Use(layer.BlendMode);
    const ZIRK::Graphics::Quad dest(nearCentre + side, nearCentre - side, farCentre + side, farCentre - side);
    LaserStrip::DrawQuad(*layer.Image, source, dest, colour, part);
}

// The first layer, when its sheet can be drawn from; null (logged) when not.
AnmLayerState* DrawableFirstLayer(ANM2& sprite, const char* notLoaded)
{
    AnmLayerState* first = sprite.GetLayer(0);
    if (first == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 0);
        return nullptr;
    }
    if (!first->Image || !first->Image->IsLoaded())
    {
        Log(LOG_INFO, "%s", notLoaded);
        return nullptr;
    }
    return first;
}

// The strip, then its start piece, from a first layer whose sheet is loaded. A shadow takes the
// given shade and stops at the floor line.
void DrawSampledBeam(Entity_Laser& laser, const Vector2& shift, const ColorMod& tint, bool shadow)
{
    ANM2& sprite = laser.GetSprite();
    const HomingLaser::SampleList& samples = laser.GetPath().Samples;
    AnmLayerState* first = sprite.GetLayer(0);
    const bool layered = sprite.GetLayerCount() > 1;
    const int32_t bodyLayer = BodyLayerOf(sprite);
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

// The body of a layered straight beam: one quad from the origin piece's far end to the end
// point, the texture repeating along it.
void DrawBody(Entity_Laser& laser, const Vector2& offset)
{
    ANM2& sprite = laser.GetSprite();
    const AnmLayerFrame* origin = sprite.MainAnimation.GetLayerFrame(0);
    const AnmLayerFrame* body = sprite.MainAnimation.GetLayerFrame(1);
    const AnmLayerState* layer = sprite.GetLayer(1);
    if (origin == nullptr || body == nullptr || layer == nullptr)
    {
        Log(LOG_INFO, "[warn] Laser::Render current frame is NULL\n");
        return;
    }
    const Vector2 start = laser.Position + laser.PositionOffset;
    const Vector2 d = Vector2::FromAngle(laser.AngleDegrees);
    const float originHalf = origin->Height * 0.5f;
    const Vector2 shift = offset + Run::ScreenShakeOffset() + d * originHalf;
    const Vector2 nearCentre = WorldToScreenPoint(start, true) + shift;
    const Vector2 end = start + d * (laser.LaserLength - originHalf / kRenderScale);
    const Vector2 farCentre = WorldToScreenPoint(end, true) + shift;
    const float halfWidth = body->Width * 0.5f * (body->XScale * layer->Scale.X * sprite.Scale.X);
    DrawStretchedQuad(*layer, *body, nearCentre, farCentre, d, halfWidth, laser.LaserLength * kRenderScale,
                      body->Color * laser.GetColor(), "body");
}

// A wide beam that follows no samples: its strip's body stretched over its whole length, as
// wide as the strip, narrowing as the beam fades.
void DrawWideBody(Entity_Laser& laser, const Vector2& offset)
{
    ANM2& sprite = laser.GetSprite();
    const int32_t bodyLayer = BodyLayerOf(sprite);
    const AnmLayerState* layer = sprite.GetLayer(bodyLayer);
    const AnmLayerFrame* body = sprite.MainAnimation.GetLayerFrame(bodyLayer);
    if (layer == nullptr || body == nullptr)
    {
        Log(LOG_INFO, "[warn] Laser::Render current frame is NULL\n");
        return;
    }
    const Vector2 start = laser.Position + laser.PositionOffset;
    const Vector2 d = Vector2::FromAngle(laser.AngleDegrees);
    const Vector2 shift = offset + Run::ScreenShakeOffset();
    const float halfWidth = body->Width * 0.5f * (body->XScale * layer->Scale.X * sprite.Scale.X);
    DrawStretchedQuad(*layer, *body, WorldToScreenPoint(start, true) + shift,
                      WorldToScreenPoint(start + d * laser.LaserLength, true) + shift, d, halfWidth,
                      laser.LaserLength * kRenderScale, body->Color * laser.GetColor(), "body");
}

} // namespace

void Entity_Laser::Render(const Vector2& offset)
{
    if (!Visible)
        return;
    m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    if (DrawableFirstLayer(m_sprite, "[warn] Laser::Render sprite sheet is not loaded\n") == nullptr)
        return;
    if (SampleLaser)
        RenderStrip(offset);
    else
        RenderStraight(offset);
    LuaCallbacks::PostLaserRender(this, offset);
    LaserDebugOverlay::Draw(*this, m_lastRenderPosition,
                            offset + Run::ScreenShakeOffset() + PositionOffset * kRenderScale);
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
    if (!Visible || !HasOriginAndBody(Variant) ||
        DrawableFirstLayer(m_sprite, "[warn] Laser::RenderShadowLayer sprite sheet is not loaded\n") == nullptr)
        return true;
    ColorMod shade;
    shade.SetTint(0.0f, 0.0f, 0.0f, 0.5f);
    DrawSampledBeam(*this, offset + Vector2(PositionOffset.X * kRenderScale, 0.0f), shade, true);
    return true;
}

void Entity_Laser::RenderStraight(const Vector2& offset)
{
    const Vector2 at = m_lastRenderPosition + Run::ScreenShakeOffset();
    const bool layered = m_sprite.GetLayerCount() > 1;
    if (HasOriginAndBody(Variant) && layered)
    {
        // The origin piece turns with the sprite; the body runs on from its far end.
        m_sprite.RenderLayer(0, at);
        LaserDrawLog::Write("origin at %.3f,%.3f", at.X, at.Y);
        if (LaserLength > kShortestBody)
            DrawBody(*this, offset);
        return;
    }
    if (Variant == LaserWideBeam)
    {
        DrawWideBody(*this, offset);
        return;
    }
    // A beam sprite of one layer is its body alone.
    if (IsSingleQuadBeam(Variant) || HasOriginAndBody(Variant))
    {
        const Vector2 from = Position + PositionOffset;
        RenderPiece(from, from + Vector2::FromAngle(AngleDegrees) * LaserLength, offset);
        return;
    }
    m_sprite.Render(m_lastRenderPosition);
    LaserDrawLog::Write("sprite at %.3f,%.3f", m_lastRenderPosition.X, m_lastRenderPosition.Y);
}

void Entity_Laser::RenderPiece(const Vector2& from, const Vector2& to, const Vector2& offset)
{
    const AnmLayerState* layer = m_sprite.GetLayer(0);
    const AnmLayerFrame* frame = m_sprite.MainAnimation.GetLayerFrame(0);
    if (layer == nullptr || frame == nullptr)
    {
        Log(LOG_INFO, "[warn] Laser::Render current frame is NULL\n");
        return;
    }
    const Vector2 shift = offset + Run::ScreenShakeOffset();
    DrawStretchedQuad(*layer, *frame, WorldToScreenPoint(from, true) + shift, WorldToScreenPoint(to, true) + shift,
                      Vector2::FromAngle(AngleDegrees), frame->Width * 0.5f, from.Distance(to) * kRenderScale,
                      frame->Color * GetColor(), "piece");
}
