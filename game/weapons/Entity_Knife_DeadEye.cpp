/*
 * Draws a glow over a club while its owner has dead-eye hits in a row. One animation serves all
 * clubs, so nothing set on it lasts: PlaceDeadEyeOverlay works out alpha, turn, scale and offset
 * for one club, and RenderDeadEyeOverlay writes them to the animation before drawing.
 * LoadDeadEyeOverlay has to succeed first, or nothing is drawn.
 */
#include <algorithm>

#include "Graphics/BlendMode.h"
#include "System/Log.h"
#include "animation/AnmLayerState.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kDeadEyeOverlayPath = "gfx/DeadEyeTearEffect.anm2";
// Each hit in a row brightens the overlay by an eighth, up to full.
constexpr int32_t kFullChargeHits = 8;
constexpr float kAlphaPerHit = 0.125f;
constexpr float kHeldScaleX = 0.9f;
constexpr float kHeldScaleY = 0.5f;

} // namespace

ANM2& Entity_Knife::DeadEyeOverlay()
{
    static ANM2 s_overlay;
    return s_overlay;
}

void Entity_Knife::LoadDeadEyeOverlay()
{
    ANM2& overlay = DeadEyeOverlay();
    // The Loaded test lets a call after a successful load return at once.
    if (overlay.Loaded || !overlay.Load(kDeadEyeOverlayPath, true))
        return;
    if (AnmLayerState* layer = overlay.GetLayer(0))
    {
        // A source factor of one in a default blend mode is read as premultiplied alpha, and the
        // additive mode is built to match.
        const ZIRK::Graphics::BlendMode current;
        const bool premultiplied = current.SrcRGB == ZIRK::Graphics::BlendMode::FACTOR_ONE;
        layer->BlendMode = ZIRK::Graphics::BlendMode(ZIRK::Graphics::BlendMode::MODE_ADDITIVE, premultiplied);
    }
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", overlay.Filename.c_str(), 0);
    overlay.Play("Idle", true);
}

bool Entity_Knife::PlaceDeadEyeOverlay(DeadEyePlacement& placement) const
{
    if (!IsClub() || SubType == KnifeSwing)
        return false;
    const Entity* owner = GetOwnerPlayer();
    const int32_t hits = owner != nullptr ? owner->DeadEyeChargeCount() : 0;
    if (hits <= 0)
        return false;
    // Three hits give 0.375; eight or more give 1.
    placement.Alpha = static_cast<float>(std::min(hits, kFullChargeHits)) * kAlphaPerHit;
    // In flight, or without a null frame 0, the overlay sits on the club's own position.
    const AnmFrame* tip = IsFlying() ? nullptr : m_sprite.GetCurrentNullFrame(0);
    if (tip == nullptr)
    {
        placement.Rotation = 0.0f;
        placement.Scale = m_sprite.Scale;
        placement.Offset = Vector2();
        return true;
    }
    // A held club carries the overlay at its tip, turned with it and flattened.
    const Vector2 tipOffset(tip->XPosition, tip->YPosition);
    const float rotation = m_sprite.Rotation;
    placement.Rotation = rotation + tipOffset.GetAngleDegrees();
    placement.Scale = Vector2(m_sprite.Scale.X * kHeldScaleX, m_sprite.Scale.Y * kHeldScaleY);
    // A tip at (0, 40) with rotation 180 and scale 1 turns to (0, -40), so the offset is (0, -20).
    const Vector2 turned = tipOffset.Rotated(rotation);
    placement.Offset = Vector2(turned.X * m_sprite.Scale.X * 0.5f, turned.Y * m_sprite.Scale.Y * 0.5f);
    return true;
}

void Entity_Knife::RenderDeadEyeOverlay()
{
    DeadEyePlacement placement;
    ANM2& overlay = DeadEyeOverlay();
    if (!overlay.Loaded || !PlaceDeadEyeOverlay(placement))
        return;
    ColorMod color;
    color.SetTint(1.0f, 1.0f, 1.0f, placement.Alpha);
    overlay.SetColor(color);
    overlay.SetRotation(placement.Rotation);
    overlay.SetScale(placement.Scale);
    overlay.Render(GetLastRenderPosition() + placement.Offset);
}
