/*
 * Marks a beam's geometry with small crosses for debugging. Draw checks the debug flag, then marks
 * the render position and, for a sampled beam, its samples and the point behind the first one;
 * DrawCross renders each mark and logs it.
 */
#include "weapons/LaserDebugOverlay.h"

#include "Graphics/Color.h"
#include "Graphics/ShapeRenderer.h"
#include "core/StepFacts.h"
#include "core/WindowLayout.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"
#include "weapons/LaserDrawLog.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDebugEntityPositions = 1;
constexpr float kCrossReach = 2.0f;
constexpr uint32_t kPositionColour = 0xFFFFA500u;
constexpr uint32_t kSampleColour = 0xFFFFFFFFu;
constexpr uint32_t kBackReachColour = 0xFFADFF2Fu;
constexpr float kPositionThickness = 1.0f;
constexpr float kSampleThickness = 0.95f;
// How far behind its first sample a beam still hits.
constexpr float kBackReach = 16.0f;

} // namespace

void LaserDebugOverlay::Draw(const Entity_Laser& laser, const Vector2& renderPosition, const Vector2& shift)
{
    if (!CurrentStepFacts().HasDebugFlag(kDebugEntityPositions))
        return;
    // Drawn as given, so renderPosition must already be in screen coordinates, while the samples
    // are converted from world space below.
    DrawCross(renderPosition, kPositionColour, kPositionThickness);
    if (!laser.SampleLaser)
        return;
    const HomingLaser::SampleList& samples = laser.GetPath().Samples;
    for (int32_t i = 0; i < samples.Size(); ++i)
        DrawCross(WorldToScreenPoint(samples[i], true) + shift, kSampleColour, kSampleThickness);
    // The point behind the beam is measured from sample 0, so an empty list has to leave here.
    if (samples.Size() == 0)
        return;
    // Uses the laser's own angle, not the direction between the first samples, which may already
    // bend.
    const Vector2 behind = samples[0] - Vector2::FromAngle(laser.AngleDegrees) * kBackReach;
    DrawCross(WorldToScreenPoint(behind, true) + shift, kBackReachColour, kSampleThickness);
}

// Two lines of twice kCrossReach, 4 units each, crossing at centre.
void LaserDebugOverlay::DrawCross(const Vector2& centre, uint32_t colour, float thickness)
{
    const ZIRK::Graphics::Color ink(colour);
    ZIRK::Graphics::ShapeRenderer& shapes = ZIRK::Graphics::g_ShapeRenderer;
    shapes.RenderLine(centre - Vector2(kCrossReach, 0.0f), centre + Vector2(kCrossReach, 0.0f), ink, ink, thickness);
    shapes.RenderLine(centre - Vector2(0.0f, kCrossReach), centre + Vector2(0.0f, kCrossReach), ink, ink, thickness);
    LaserDrawLog::Write("cross %08X %.2f at %.3f,%.3f", colour, thickness, centre.X, centre.Y);
}
