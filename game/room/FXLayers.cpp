/*
 * Draws a room's decorative image layers behind, in the background and in the foreground, along
 * with a cloud overlay and slanting light rays. Load picks the layers and ray group that suit the
 * stage and room, mostly from rolls seeded by the room; Update then moves them, and the render
 * methods draw them with the current scroll. A focus point that trails the first player drives
 * both the parallax layers and the rays. Update and the render passes do nothing until Load has
 * succeeded.
 */
#include "room/FXLayers.h"

#include <algorithm>
#include <cmath>

#include "Graphics/BlendMode.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "animation/SpriteDrawState.h"
#include "core/Difficulty.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "entity/Entity.h"
#include "entity/RoomServices.h"
#include "room/RoomDrawLog.h"
#include "core/RoomType.h"
#include "room/StageID.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::ScreenHeight;
using ZIRK::Graphics::ScreenWidth;
using ZIRK::Graphics::UVQuad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kLayerShiftIdx = 35;
constexpr int32_t kTypeBits = 31;
constexpr int32_t kWaveLastStage = 5;
constexpr int32_t kWaveLastStageMapped = 10;
constexpr int32_t kLastSharedStage = 8;
constexpr int32_t kRaysAlwaysStage = 10;
constexpr float kFocusTrail = 0.1f;
constexpr float kHalfTurn = 3.1415927f;
constexpr int32_t kCloudFrames = 180;
constexpr int32_t kCloudFadeOut = 150;
constexpr float kCloudFadeIn = 30.0f;
constexpr const char* kCloudImage = "gfx/backdrop/pooclouds.png";
// The walls' depth on screen around the room's inner area: two tiles of 26 points.
constexpr float kWallBand = 52.0f;

// Draws from Random(), not from a generator seeded by the room, so results do not follow
// DecorationSeed.
float Unit()
{
    return static_cast<float>(Random()) * RNG::kUnitScale;
}

Vector2 Screen(const Vector2& world)
{
    return WorldToScreenPoint(world, true);
}

Vector2 DrawOffset(const FXLayers::Scene& room)
{
    return room.ScrollOffset + Run::ScreenShakeOffset();
}

// The same seed and shift for every kept layer, so each draws as if alone.
RNG LayerRng(uint32_t seed)
{
    RNG rng;
    rng.SetSeed(seed, kLayerShiftIdx);
    return rng;
}

// X falls by VX while Y rises by VY. Both are texture offsets, so an unmirrored picture moves
// right and up on screen for positive speeds, and a mirrored one moves the opposite way on its
// mirrored axis. The remainder keeps its sign: X 1 with VX 3 and width 512 becomes -2, not 510.
void Drift(FXLayers::Instance& instance, float width, float height)
{
    instance.X = std::fmod(instance.X - instance.VX, width);
    instance.Y = std::fmod(instance.Y + instance.VY, height);
}

// A full-screen quad of the image, its corners at the texture offsets in image pixels.
struct ScreenArea
{
    float Left, Top, Right, Bottom;
};

// The part of the screen the room and its walls cover: a room narrower than the screen leaves
// bars beside it that a layer must not draw over.
ScreenArea RoomArea(const FXLayers::Scene& room, const Vector2& offset)
{
    // The inner area grows by the wall band and is then cut to the screen. On a wide enough
    // screen, an inner area from x 100 to 380 gives 48 to 432, while one starting at x 30 gives a
    // left edge of 0, not -22.
    const Vector2 topLeft = Screen(room.TopLeft) + offset;
    const Vector2 bottomRight = Screen(room.BottomRight) + offset;
    return {std::max(0.0f, topLeft.X - kWallBand), std::max(0.0f, topLeft.Y - kWallBand),
            std::min(static_cast<float>(ScreenWidth), bottomRight.X + kWallBand),
            std::min(static_cast<float>(ScreenHeight), bottomRight.Y + kWallBand)};
}

// A layer's copy over the room's area; texture coordinates run on from (left, top) at the
// screen's corner, backwards where the copy is mirrored.
void DrawAreaQuad(const ZIRK::Graphics::ImageHandle& image, float left, float top, bool flipX, bool flipY,
                  const ScreenArea& area, float alpha)
{
    // Coordinates are measured from the screen's corner, not the area's, so cropping the area
    // hides parts of the picture without moving it. With left 10 and an area from 48 to 432, the
    // plain copy runs from 58 to 442 and the mirrored one from -38 to -422.
    const float u0 = flipX ? left - area.Left : left + area.Left;
    const float u1 = flipX ? left - area.Right : left + area.Right;
    const float v0 = flipY ? top - area.Top : top + area.Top;
    const float v1 = flipY ? top - area.Bottom : top + area.Bottom;
    RoomDrawLog::Write("fx quad uv %.1f,%.1f,%.1f,%.1f over %.1f,%.1f,%.1f,%.1f alpha %.3f", u0, v0, u1, v1, area.Left,
                       area.Top, area.Right, area.Bottom, alpha);
    image->RenderQuad(UVQuad(u0, v0, u1, v1, 0), Quad(area.Left, area.Top, area.Right, area.Bottom),
                      Color(1.0f, 1.0f, 1.0f, alpha));
}

} // namespace

void FXLayers::Clear()
{
    // The selected ray group's index is not reset here and may point past the emptied list, so
    // RenderForeground has to test m_loaded before it reaches the rays. The cloud image also stays
    // loaded for later use.
    m_loaded = false;
    m_rayGroups.clear();
    m_layers.clear();
    m_veins.Cut();
}

void FXLayers::Load(const std::string& path, int32_t stage, int32_t stageType, const Scene& room)
{
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    if (IsWaveDifficulty(difficulty))
    {
        // Wave difficulties count stages differently: 1, 2, 3 and 4 become 1, 3, 5 and 7, stage 5
        // becomes 10, and higher ones become 0. All matching of layers and ray groups below uses
        // the mapped number.
        stage = stage <= 4 ? 2 * stage - 1 : (stage == kWaveLastStage ? kWaveLastStageMapped : 0);
        stageType = 0;
    }
    const int32_t shapeClass = FxLayerFile::ShapeClass(room.Shape);
    // Clearing comes before the file is read, so a failed load leaves nothing to draw instead of
    // the previous room's layers.
    Clear();
    m_focusPoint = Vector2();
    FxLayerFile file;
    if (!file.Load(path.c_str()))
        return;
    const uint32_t seed = room.DecorationSeed;
    for (const FxLayerFile::Layer& spec : file.GetLayers())
    {
        // A layer also serves the stage just before its own, up to stage 8. Stage 7 takes layers
        // marked 7 or 8, but stage 8 takes only those marked 8, because 9 is past the limit.
        const bool stageFits = spec.Stage == stage || (spec.Stage == stage + 1 && spec.Stage <= kLastSharedStage);
        // A stage type outside 0 to 30 gives an empty mask, which matches no layer and avoids an
        // invalid shift.
        const uint32_t typeBit = stageType >= 0 && stageType < kTypeBits ? 1u << stageType : 0u;
        const bool typeFits = (static_cast<uint32_t>(spec.AltStages) & typeBit) != 0;
        const bool backdropFits = !spec.OnlyDefaultBackdrop || room.BackdropType == GetStageID(stage, stageType);
        if (stageFits && typeFits && backdropFits)
            LoadLayer(spec, shapeClass, seed);
    }
    LoadRayGroups(file, stage, stageType);
    // Selection must follow LoadRayGroups, since it rolls an index into the list that call fills.
    SelectRayGroup(room, seed);
    SetupVeins(room);
    m_pooCloudTimer = 0;
    m_pooCloudColor = ColorMod();
    m_loaded = true;
}

void FXLayers::LoadLayer(const FxLayerFile::Layer& spec, int32_t shapeClass, uint32_t seed)
{
    RNG rng = LayerRng(seed);
    const std::string* candidates[FxLayerFile::kMaxCandidates];
    uint32_t count = 0;
    for (const FxLayerFile::Candidate& candidate : spec.Candidates)
        if (candidate.ShapeClass == shapeClass)
            candidates[count++] = &candidate.Path;
    // With no candidate for this room shape, the fallback becomes the only entry, so the roll
    // below never gets a bound of zero.
    if (count == 0)
        candidates[count++] = &spec.FallbackPath;
    const std::string& path = *candidates[rng.RandomInt(count)];
    Layer& layer = m_layers.emplace_back();
    layer.Pass = spec.Pass;
    layer.Mode = spec.Mode;
    layer.Parallax = spec.Parallax;
    layer.Image = ResourcePaths::LoadImage(path.c_str());
    // The layer is already in the list at this point and stays there without an image; Update and
    // RenderLayer both skip such layers.
    if (!layer.Image)
    {
        Log(LOG_INFO, "[warn] failed to load %s\n", path.c_str());
        return;
    }
    layer.Image->SetWrap(0, 0);
    const float width = static_cast<float>(layer.Image->GetWidth());
    const float height = static_cast<float>(layer.Image->GetHeight());
    // The file's count is limited to the size of the instance array, and a negative count gives no
    // instances.
    layer.InstanceCount = std::clamp(spec.NumLayers, 0, kMaxInstances);
    for (int32_t i = 0; i < layer.InstanceCount; ++i)
    {
        Instance& instance = layer.Instances[i];
        // Speeds are rolled in both modes, even though the parallax mode discards them. The order
        // of the rolls decides what a given seed looks like, so adding, removing or swapping one
        // changes existing rooms. A range from 0.2 to 0.6 with a roll of 0.5 gives a speed of 0.4.
        instance.VX = spec.XMin + rng.RandomFloat() * (spec.XMax - spec.XMin);
        instance.VY = spec.YMin + rng.RandomFloat() * (spec.YMax - spec.YMin);
        if (layer.Mode == 0)
        {
            instance.X = rng.RandomFloat() * width;
            instance.Y = rng.RandomFloat() * height;
            instance.FlipX = rng.RandomFloat() < 0.5f;
            instance.FlipY = rng.RandomFloat() < 0.5f;
            continue;
        }
        // Outside mode 0, Update adds VX and VY to the parallax position as a fixed base instead
        // of as a speed, so a leftover roll would shift the layer permanently.
        instance.VX = 0.0f;
        instance.VY = 0.0f;
        const Vector2 focus = Screen(m_focusPoint);
        instance.X = focus.X * layer.Parallax;
        instance.Y = focus.Y * layer.Parallax;
    }
}

// Every ray draws its phase, but only the groups of the stage keep their rays and images.
void FXLayers::LoadRayGroups(const FxLayerFile& file, int32_t stage, int32_t stageType)
{
    m_rayGroups.clear();
    for (const FxLayerFile::RayGroup& spec : file.GetRayGroups())
    {
        const bool kept = FxLayerFile::StagesMatch(spec.Stages, stage, stageType);
        RayGroup group;
        group.XMin = spec.XMin;
        group.XMax = spec.XMax;
        group.TopParallax = spec.TopParallax;
        group.BottomParallax = spec.BottomParallax;
        group.RayLength = spec.RayLength;
        group.RaySpacing = spec.RaySpacing;
        group.Perspective = spec.Perspective;
        for (const FxLayerFile::Ray& raySpec : spec.Rays)
        {
            Ray ray;
            ray.Opacity = raySpec.Opacity;
            ray.AnimationSpeed = raySpec.AnimationSpeed;
            // The phase sets how the ray's strength is first split between its image and the
            // mirrored copy. A roll of 0.5 gives about 1.57, where the sine peaks and the plain
            // image has all of it.
            ray.Phase = Unit() * kHalfTurn;
            if (kept)
                ray.Image = ResourcePaths::LoadImage(raySpec.Path.c_str());
            // The image is empty for a group that is not kept or a file that failed to load. In a
            // kept group such a ray still takes up its slot, so its neighbours keep their width
            // and place.
            if (ray.Image)
            {
                ray.Image->SetWrap(1, 1);
                SpriteDrawState::UseColorOffsetLayout(*ray.Image);
            }
            group.Rays.push_back(std::move(ray));
        }
        if (kept)
            m_rayGroups.push_back(std::move(group));
    }
}

// Plain rooms show their rays in one room of three on the first two floors and one of two
// later; the dark second look of floor 10 always shows them.
void FXLayers::SelectRayGroup(const Scene& room, uint32_t seed)
{
    // -1 means no rays, and RenderRays returns early on it.
    m_selectedRayGroup = -1;
    RNG rng = LayerRng(seed);
    if (!m_rayGroups.empty())
        m_selectedRayGroup = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(m_rayGroups.size())));
    // Rooms of other types keep the group just picked, without a roll on whether to show it.
    if (room.RoomType != ROOM_DEFAULT)
        return;
    // Stage and type are read from the room here, not from the values Load mapped for wave
    // difficulties.
    const int32_t floorStage = room.FloorStage;
    const int32_t floorType = room.FloorStageType;
    const uint32_t k = rng.RandomInt(floorStage <= 2 ? 3u : 2u);
    if (k != 0 && !(floorStage == kRaysAlwaysStage && floorType != 0))
        m_selectedRayGroup = -1;
}

void FXLayers::Update(const Scene& room)
{
    if (!m_loaded)
        return;
    // Read before the focus point moves at the end of this update, so parallax layers use the
    // previous step's focus while RenderRays uses the newer one.
    const Vector2 focus = Screen(m_focusPoint);
    for (Layer& layer : m_layers)
    {
        if (!layer.Image)
            continue;
        const float width = static_cast<float>(layer.Image->GetWidth());
        const float height = static_cast<float>(layer.Image->GetHeight());
        for (int32_t i = 0; i < layer.InstanceCount; ++i)
        {
            Instance& instance = layer.Instances[i];
            if (layer.Mode == 0)
            {
                Drift(instance, width, height);
                continue;
            }
            instance.X = instance.VX + focus.X * layer.Parallax;
            instance.Y = instance.VY + focus.Y * layer.Parallax;
        }
    }
    if (m_pooCloudTimer > 0)
    {
        --m_pooCloudTimer;
        if (m_pooClouds.Image)
            for (int32_t i = 0; i < m_pooClouds.InstanceCount; ++i)
                Drift(m_pooClouds.Instances[i], static_cast<float>(m_pooClouds.Image->GetWidth()),
                      static_cast<float>(m_pooClouds.Image->GetHeight()));
    }
    StepVeins(room);
    const Entity* player = Run::FirstPlayerIfAny();
    if (player == nullptr)
        return;
    // A focus point of exactly zero counts as not yet set, so the view jumps to the player instead
    // of gliding from the origin. After that it covers a tenth of the distance per update: a
    // player standing 100 units away pulls it 10 units, then 9.
    if (m_focusPoint.X == 0.0f && m_focusPoint.Y == 0.0f)
        m_focusPoint = player->Position;
    else
        m_focusPoint += (player->Position - m_focusPoint) * kFocusTrail;
}

void FXLayers::RenderLayer(const Layer& layer, const Scene& room) const
{
    if (!layer.Image)
        return;
    const Vector2 centre = Screen((room.TopLeft + room.BottomRight) * 0.5f);
    const Vector2 offset = DrawOffset(room);
    // d and e are where the image's top left corner falls on screen when the image is centred on
    // the room. With the room's centre at 240 and an image 512 wide, d is -16, so an undrifted
    // plain copy shows its pixel 256 at screen x 240. Mirrored copies add d instead because their
    // coordinates run backwards.
    const float d = centre.X + offset.X - static_cast<float>(layer.Image->GetWidth()) * 0.5f;
    const float e = centre.Y + offset.Y - static_cast<float>(layer.Image->GetHeight()) * 0.5f;
    // Layers with parallax drop to half opacity once LightingAlpha exceeds about 9.
    const float alpha = layer.Parallax != 0.0f && room.LightingAlpha * 0.1f > 0.9f ? 0.5f : 1.0f;
    const ScreenArea area = RoomArea(room, offset);
    // A room scrolled entirely off the screen gives edges that meet or cross, which would turn the
    // quad inside out.
    if (area.Right <= area.Left || area.Bottom <= area.Top)
        return;
    for (int32_t i = 0; i < layer.InstanceCount; ++i)
    {
        const Instance& instance = layer.Instances[i];
        const float left = instance.FlipX ? instance.X + d : instance.X - d;
        const float top = instance.FlipY ? instance.Y + e : instance.Y - e;
        DrawAreaQuad(layer.Image, left, top, instance.FlipX, instance.FlipY, area, alpha);
    }
}

void FXLayers::RenderPass(const char* pass, const Scene& room) const
{
    // Layers of a pass are drawn in the order Load kept them, so later ones go on top.
    for (const Layer& layer : m_layers)
        if (layer.Pass == pass)
            RenderLayer(layer, room);
}

void FXLayers::RenderBehind(const Scene& room)
{
    if (!m_loaded)
        return;
    // Blend factors belong to the shared graphics manager, so they are saved here and put back
    // after the pass; otherwise later drawing would also overwrite what lies beneath it.
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    // The layer replaces what lies beneath it.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    RenderPass("behind", room);
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

void FXLayers::RenderBackground(const Scene& room)
{
    if (m_loaded)
        RenderPass("background", room);
}

void FXLayers::RenderForeground(const Scene& room)
{
    if (!m_loaded)
        return;
    RenderPass("foreground", room);
    // Clouds go over the foreground layers, and the rays come last so that their light is added on
    // top of both.
    RenderClouds(room);
    RenderRays(room);
}

// The clouds fade in over their first 30 frames and out over their last 150.
void FXLayers::RenderClouds(const Scene& room) const
{
    const int32_t timer = m_pooCloudTimer;
    if (timer <= 0 || !m_pooClouds.Image)
        return;
    // The timer counts down from 180: at 180 the alpha is 0, at 165 it is 0.5, at 150 it reaches
    // 1, and at 75 it is back to 0.5.
    const float alpha = timer <= kCloudFadeOut ? static_cast<float>(timer) / static_cast<float>(kCloudFadeOut)
                                               : static_cast<float>(kCloudFrames - timer) / kCloudFadeIn;
    const Vector2 offset = DrawOffset(room);
    // Works on a copy, so this frame's alpha does not end up in the stored colour.
    ColorMod colour = m_pooCloudColor;
    colour.SetTint(1.0f, 1.0f, 1.0f, alpha);
    SpriteDrawState state;
    state.Use(g_GraphicsManager.GetBlendMode());
    for (int32_t i = 0; i < m_pooClouds.InstanceCount; ++i)
    {
        const Instance& instance = m_pooClouds.Instances[i];
        // Clouds fill the whole screen, so they are neither centred on the room nor cut to its
        // area; they only shift with scroll and shake.
        const float left = instance.FlipX ? instance.X + offset.X : instance.X - offset.X;
        const float right = instance.FlipX ? left - ScreenWidth : left + ScreenWidth;
        const float top = instance.FlipY ? instance.Y + offset.Y : instance.Y - offset.Y;
        const float bottom = instance.FlipY ? top - ScreenHeight : top + ScreenHeight;
        RoomDrawLog::Write("fx clouds uv %.1f,%.1f,%.1f,%.1f alpha %.3f", left, top, right, bottom, alpha);
        SpriteDrawState::SubmitQuad(*m_pooClouds.Image, UVQuad(left, top, right, bottom, 0),
                                    Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight), colour);
    }
}

// The rays slant from the top of the screen and fade as the player leaves the room's centre.
void FXLayers::RenderRays(const Scene& room)
{
    if (!room.Lighting || room.DarknessCurse || m_selectedRayGroup < 0)
        return;
    RayGroup& group = m_rayGroups[static_cast<size_t>(m_selectedRayGroup)];
    const size_t count = group.Rays.size();
    if (count == 0)
        return;
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    // Premultiplied colours already contain their alpha, so they are added as they are; others are
    // scaled by alpha first. Either way the destination is kept in full and the rays can only
    // brighten it.
    const uint32_t source = g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    SpriteDrawState state;
    state.Use(BlendMode(BlendMode::MODE_ADDITIVE, g_GraphicsManager.GetPremultipliedAlpha()));
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE, BlendMode::FACTOR_ONE, BlendMode::FACTOR_ONE);
    const float n = static_cast<float>(count);
    // The rays share the span left after the gaps between them. From -200 to 200 with four rays
    // and a spacing of 20, each is (400 - 60) / 4 = 85 wide, and they start at -200, -95, 10 and
    // 115, the last ending exactly at 200.
    const float width = ((group.XMax - group.XMin) - (n - 1.0f) * group.RaySpacing) / n;
    const Vector2 centre = Screen((room.TopLeft + room.BottomRight) * 0.5f);
    const Vector2 focus = Screen(m_focusPoint);
    const float dx = focus.X - centre.X;
    const float dy = focus.Y - centre.Y;
    const float x0 = centre.X + room.ScrollOffset.X;
    const float y0 = centre.Y + room.ScrollOffset.Y;
    const float topY = room.ScrollOffset.Y + Run::ScreenShakeOffset().Y;
    const float bottomY = group.RayLength + group.BottomParallax * dy;
    // Each axis fades linearly with the focus point's distance from the room's centre, and the two
    // are multiplied. With x0 240, dx 120 and dy 0 the result is 0.5. The test for positive x0 and
    // y0 also prevents a division by zero.
    const float fade = x0 > 0.0f && y0 > 0.0f
                           ? std::max(0.0f, 1.0f - std::fabs(dx) / x0) * std::max(0.0f, 1.0f - std::fabs(dy) / y0)
                           : 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        Ray& ray = group.Rays[i];
        const float offset = group.XMin + static_cast<float>(i) * (width + group.RaySpacing);
        if (ray.Image)
        {
            const float topLeft = x0 + offset + group.TopParallax * dx;
            // Perspective scales the ray's distance from the room's centre but not its width. With
            // a value of 2 and no parallax, a ray centred 50 to the right at the top ends 100 to
            // the right at the bottom.
            const float bottomCentre = x0 + (offset + width * 0.5f) * group.Perspective + group.BottomParallax * dx;
            const Quad shape(Vector2(topLeft, topY), Vector2(topLeft + width, topY),
                             Vector2(bottomCentre - width * 0.5f, bottomY), Vector2(bottomCentre + width * 0.5f, bottomY));
            const float strength = ray.Opacity * fade;
            // The image and its mirrored copy are crossfaded, with alphas that always add up to
            // strength. A sine of 0 gives each half, and a sine of 1 leaves only the plain image.
            // This makes the ray shimmer without changing its total strength.
            const float share = (std::sin(ray.Phase) + 1.0f) * 0.5f;
            RoomDrawLog::Write("fx ray %zu top %.1f..%.1f bottom %.1f..%.1f alpha %.3f,%.3f", i, topLeft,
                               topLeft + width, bottomCentre - width * 0.5f, bottomCentre + width * 0.5f,
                               share * strength, (1.0f - share) * strength);
            SpriteDrawState::SubmitQuad(*ray.Image, UVQuad(0.0f, 0.0f, 1.0f, 1.0f, 1), shape,
                                        ColorMod(1.0f, 1.0f, 1.0f, share * strength, 0.0f, 0.0f, 0.0f));
            UVQuad mirrored(Vector2(1.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 1.0f));
            // The coordinates are fractions of the image, not pixels as in the layers, and this
            // constructor takes no flag for that, so it is set by hand.
            mirrored.Normalized = 1;
            SpriteDrawState::SubmitQuad(*ray.Image, mirrored, shape,
                                        ColorMod(1.0f, 1.0f, 1.0f, (1.0f - share) * strength, 0.0f, 0.0f, 0.0f));
        }
        // The phase advances per draw, not per Update, so the shimmer's speed follows how often
        // the rays are rendered and stops while they are hidden.
        ray.Phase += ray.AnimationSpeed;
    }
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

void FXLayers::StartPooClouds(const ColorMod& color, const Scene& room)
{
    m_pooCloudColor = color;
    // Clouds already running are not rolled again; they only take the new colour and perhaps a new
    // timer. A timer of 75 stands for brightness 0.5 and becomes 180 - 0.5 * 30 = 165, which
    // RenderClouds also draws at 0.5. From 150 up the timer is left alone.
    if (m_pooCloudTimer >= 1)
    {
        // A fading overlay goes back into its fade-in at the brightness it has now.
        if (m_pooCloudTimer < kCloudFadeOut)
            m_pooCloudTimer = static_cast<int32_t>(static_cast<float>(kCloudFrames) -
                                                   static_cast<float>(m_pooCloudTimer) / kCloudFadeOut * kCloudFadeIn);
        return;
    }
    m_pooCloudTimer = kCloudFrames;
    RNG rng = LayerRng(room.DecorationSeed);
    // The image is loaded on first use and then kept across rooms. After a failure the timer
    // returns to 0, so nothing is drawn and the next start tries again.
    if (!m_pooClouds.Image)
    {
        m_pooClouds.Image = ResourcePaths::LoadImage(kCloudImage);
        if (!m_pooClouds.Image)
        {
            m_pooCloudTimer = 0;
            Log(LOG_INFO, "[warn] failed to load pooclouds.png\n");
            return;
        }
        m_pooClouds.Image->SetWrap(0, 0);
        SpriteDrawState::UseColorOffsetLayout(*m_pooClouds.Image);
    }
    const float width = static_cast<float>(m_pooClouds.Image->GetWidth());
    const float height = static_cast<float>(m_pooClouds.Image->GetHeight());
    m_pooClouds.InstanceCount = kCloudInstances;
    for (int32_t i = 0; i < kCloudInstances; ++i)
    {
        Instance& instance = m_pooClouds.Instances[i];
        // VX is always positive, so plain copies drift right and mirrored ones left, while VY
        // between -0.5 and 0.5 lets them rise or sink.
        instance.VX = 0.1f + rng.RandomFloat() * 0.9f;
        instance.VY = -0.5f + rng.RandomFloat() * 1.0f;
        instance.X = width * rng.RandomFloat();
        instance.Y = height * rng.RandomFloat();
        instance.FlipX = rng.RandomFloat() < 0.5f;
        instance.FlipY = rng.RandomFloat() < 0.5f;
    }
}
