/*
 * Lights the room in two stages: RenderLightMap adds soft light sprites for players, beams and
 * entities onto a surface filled with the ambient colour, and RenderLightingComposite multiplies
 * the picture by that surface. LoadLightSprites has to run first, and the drawing methods share
 * its two sprites, overwriting their colour, scale or rotation on each draw. RenderPlayerGlows and
 * RenderSpotLights use the same sprites but draw straight to the current target. GetLightingFacts
 * and GetFxScene collect run, level and room state for the lighting and the FX layers. The
 * shockwave rings stand apart, with a sprite of their own that exists only for two backdrops.
 */
#include "room/RoomView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PassTimer.h"
#include "Graphics/RenderTargetStack.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"
#include "room/RunningGame.h"
#include "room/StageID.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

constexpr const char* kLightGradientPath = "gfx/LightGradient.anm2";
constexpr const char* kSpotLightPath = "gfx/SpotLight.anm2";
constexpr const char* kRadialPath = "gfx/effect_radial_ring.anm2";
constexpr const char* kRadialAltSheet = "gfx/effect_radial_ring_alt.png";
constexpr const char* kFXLayersFile = "fxlayers.xml";
constexpr int32_t kRingBackdrop = 18;
constexpr int32_t kAltRingBackdrop = 28;
constexpr int32_t kLastStage = 12;
// The spot light's picture points down; the body's rotation counts from the right.
constexpr float kSpotLightTurn = 90.0f;

ColorMod Tint(float r, float g, float b, float a)
{
    return ColorMod(r, g, b, a, 0.0f, 0.0f, 0.0f);
}

// The premultiplied-alpha setting is read at the moment of the call.
BlendMode Blend(int mode)
{
    return BlendMode(mode, g_GraphicsManager.GetPremultipliedAlpha());
}

// A random offset of up to radius points, drawn anew every frame so the light flickers.
Vector2 Flicker(float radius)
{
    // A light without jitter leaves here and uses up no random numbers.
    if (radius <= 0.0f)
        return Vector2();
    // The distance is even along the radius, not over the disc's area, so offsets gather near the
    // centre: about half fall within half the radius, which is only a quarter of the disc.
    const float distance = radius * RandomFloat();
    const float angle = 2.0f * std::numbers::pi_v<float> * RandomFloat();
    return Vector2(std::cos(angle), std::sin(angle)) * distance;
}

// A straight beam is lit by this many lights end to end; a sampled one by about as many.
constexpr int32_t kBeamLights = 20;

// The light a beam gives along its length: its colour and its size.
ColorMod BeamLightColor(const Entity_Laser& laser)
{
    ColorMod color = Tint(1.0f, 0.5f, 0.5f, 1.0f);
    if (laser.Variant == LaserCone)
        color = Tint(0.9f, 0.9f, 1.0f, 1.0f);
    else if (laser.Variant == LaserGuide)
        color = Tint(0.5f, 0.5f, 1.0f, 1.0f);
    // The laser's own colour multiplies the base tint, so a recoloured beam casts recoloured
    // light.
    return color * laser.GetColor();
}

// Thin beams take 0.35 of the sprite's horizontal scale and the others 0.75, so a sprite scale of
// 2 gives lights of 0.7 or 1.5.
float BeamLightScale(const Entity_Laser& laser)
{
    const float thin = laser.Variant == LaserLight || laser.Variant == LaserGuide ? 0.35f : 0.75f;
    return thin * laser.GetSpriteScale().X;
}

// Calls draw (screen point, scale) for each light of the beam: evenly from its start to its
// end when straight; at every step-th sample, and once more at the first, when sampled.
template <typename Draw>
void ForEachBeamLight(const Entity_Laser& laser, const Vector2& offset, Draw draw)
{
    const float scale = BeamLightScale(laser);
    if (!laser.SampleLaser)
    {
        const Vector2 start = laser.Position + laser.PositionOffset;
        for (int32_t i = 0; i < kBeamLights; ++i)
        {
            // Dividing by 19 rather than 20 puts the first light exactly on the start (t = 0) and
            // the last exactly on the end (t = 1).
            const float t = static_cast<float>(i) / static_cast<float>(kBeamLights - 1);
            // A cone's lights widen with distance, from 0.225 of the horizontal sprite scale at
            // the start to 0.75 at the end.
            const float lightScale = laser.Variant == LaserCone ? (t * 0.7f + 0.3f) * 0.75f * laser.GetSpriteScale().X
                                                                : scale;
            draw(WorldToScreenPoint(start + (laser.EndPoint - start) * t, true) + offset, lightScale);
        }
        return;
    }
    const HomingLaser::SampleList& samples = laser.GetPath().NonOptimizedSamples;
    const int32_t count = samples.Size();
    // The first sample is read again after the loop, so an empty path has to leave here.
    if (count == 0)
        return;
    // The step is at least 1, since a path of fewer than 20 samples would otherwise give 0 and
    // never end the loop. With 50 samples the step is 2: the loop draws 25 lights and the line
    // after it a 26th.
    const int32_t step = std::max(1, count / kBeamLights);
    // Here the offset is added after the conversion to screen points, so it is scaled by 0.65
    // first; the straight branch adds it in world units before converting.
    const Vector2 shift = laser.PositionOffset * 0.65f + offset;
    for (int32_t j = 0; j < count; j += step)
        draw(WorldToScreenPoint(samples[j], true) + shift, scale);
    // Under additive blending this second light makes the beam's first point brighter than the
    // rest.
    draw(WorldToScreenPoint(samples[0], true) + shift, scale);
}

// Callers test the result for null before using it.
const Entity_Player* PlayerAt(int32_t index)
{
    return Entity_Player::From(Run::Player(index));
}

bool HasWarmGlow(const Entity_Player& player)
{
    return player.Inventory.HasCollectible(CollectibleWarmGlowA) ||
           player.Inventory.HasCollectible(CollectibleWarmGlowB);
}

// The blend mode belongs to the layers and not to the sprite as a whole, so it has to be set on
// each one.
void SetLayerBlend(ANM2& sprite, int mode)
{
    for (AnmLayerState& layer : sprite.LayerStates)
        layer.BlendMode = Blend(mode);
}

} // namespace

// A sprite whose Loaded flag is set is passed over, so repeated calls neither load it again nor
// restart its animation. A failed load skips the Play.
void RoomView::LoadLightSprites()
{
    if (!m_lightGradientSprite.Loaded && m_lightGradientSprite.Load(kLightGradientPath))
        m_lightGradientSprite.Play(m_lightGradientSprite.GetDefaultAnimation(), true);
    if (m_spotLightSprite.Loaded || !m_spotLightSprite.Load(kSpotLightPath))
        return;
    AnmLayerState* layer = m_spotLightSprite.GetLayer(0);
    // A missing layer 0 is only logged: the filter is skipped, but the animation below still
    // starts.
    if (layer == nullptr)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", kSpotLightPath, 0);
    else if (layer->Image)
        layer->Image->SetFilter(1, 1);
    m_spotLightSprite.Play(m_spotLightSprite.GetDefaultAnimation(), true);
}

void RoomView::LoadRadialSprite(int32_t backdropType)
{
    if (backdropType != kRingBackdrop && backdropType != kAltRingBackdrop)
        return;
    if (!m_bossRadialSprite.Load(kRadialPath, false))
        return;
    if (backdropType == kAltRingBackdrop && m_bossRadialSprite.GetLayerCount() > 0)
        m_bossRadialSprite.ReplaceSpritesheet(0, kRadialAltSheet);
    // The graphics come last, after a possible change of sheet, so that the alternative sheet is
    // the one loaded.
    m_bossRadialSprite.LoadGraphics();
}

void RoomView::StartFXLayers(const Level& level, int32_t backdropType)
{
    // These rooms have no FX layers, so whatever was loaded before is cleared instead of replaced.
    if (m_room.Type == ROOM_DUNGEON || backdropType == kRingBackdrop)
    {
        m_fxLayers.Clear();
        return;
    }
    int32_t stage = level.GetStage();
    int32_t stageType = level.GetStageType();
    const RoomLayout* layout = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->Data : nullptr;
    // The last floor borrows its rooms from the others, and dresses each like its home floor.
    if (stage == kLastStage && layout != nullptr && layout->StageID != 0)
    {
        const StageAndType home = GetStageFromStageID(layout->StageID);
        // A home stage of 0 is not used; the floor's own stage and type then stand.
        if (home.Stage != 0)
        {
            stage = home.Stage;
            stageType = home.StageType;
        }
    }
    // The layers are chosen by the home floor, while the scene still carries the real floor in
    // FloorStage and FloorStageType.
    m_fxLayers.Load(ResourcePaths::Resolve(kFXLayersFile), stage, stageType, GetFxScene());
}

FXLayers::Scene RoomView::GetFxScene() const
{
    FXLayers::Scene scene;
    scene.Shape = m_room.GetRoomShape();
    scene.DecorationSeed = m_room.GetDecorationSeed();
    scene.BackdropType = GetBackdropType();
    scene.RoomType = m_room.Type;
    // Without a current level both floor fields keep their defaults.
    if (const Level* level = Running().CurrentLevel())
    {
        scene.FloorStage = level->GetStage();
        scene.FloorStageType = level->GetStageType();
    }
    scene.TopLeft = m_room.GetTopLeftPos();
    scene.BottomRight = m_room.GetBottomRightPos();
    scene.ScrollOffset = m_room.RenderScrollOffset;
    // Without a player (a room being built) the strength is not asked: it reads the player.
    scene.LightingAlpha = Run::NumPlayers() > 0 ? GetLightingAlpha() : 0.0f;
    scene.Lighting = Rendering.Lighting;
    scene.DarknessCurse = Rendering.DarknessCurse;
    // The lost share of health: a boss with 30 of 120 points left gives 0.75. Without a boss, or
    // with one lacking a maximum, the field keeps its default, which also avoids a division by
    // zero.
    if (const Entity* boss = FindDarkBoss(); boss != nullptr && boss->MaxHitPoints > 0.0f)
        scene.DarkBossLostHealth = 1.0f - boss->HitPoints / boss->MaxHitPoints;
    return scene;
}

// Scans the room list and returns the first match, or null when there is none. Only variant 0
// counts, and health is not looked at, so a boss at zero points is still found while it stays in
// the list.
const Entity* RoomView::FindDarkBoss() const
{
    for (const Entity* entity : m_room.GetEntities()->GetRoomList())
    {
        if (entity != nullptr && entity->Type == NpcDarkBoss && entity->Variant == 0)
            return entity;
    }
    return nullptr;
}

// Takes a snapshot for the lighting rules, asking only the first player about items and distance.
// When there is no such player those three fields keep their defaults.
RoomLighting::Facts RoomView::GetLightingFacts() const
{
    RoomLighting::Facts facts;
    facts.Enabled = Rendering.Lighting;
    facts.Stage = Rendering.Stage;
    facts.StageType = Rendering.StageType;
    facts.DarknessCurse = Rendering.DarknessCurse;
    facts.Darkness = Rendering.Darkness;
    facts.DarknessTarget = Rendering.DarknessTarget;
    if (const Entity_Player* player = PlayerAt(0))
    {
        facts.FirstPlayerHasSpotLight = player->Inventory.HasCollectible(CollectibleSpotLight);
        facts.FirstPlayerHasDimmer = player->Inventory.HasCollectible(CollectibleDimmer);
        facts.DistanceToCenter = (player->Position - m_room.GetCenterPos()).Length();
    }
    const RoomLayout* layout = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->Data : nullptr;
    // A room without layout data reports type 0.
    facts.LayoutType = layout != nullptr ? layout->Type : 0;
    facts.RoomIndex = Floor().CurrentRoomIndex();
    if (const Entity* boss = FindDarkBoss())
    {
        facts.HasDarkBoss = true;
        // A boss without a maximum counts as unhurt.
        facts.DarkBossHealth = boss->MaxHitPoints > 0.0f ? boss->HitPoints / boss->MaxHitPoints : 1.0f;
    }
    return facts;
}

// Sets only the colour and scale of the shared gradient sprite. The blend mode is the caller's
// duty: RenderLightMap and RenderPlayerGlows both switch the layers to additive beforehand.
void RoomView::DrawLight(const ColorMod& color, float scale, const Vector2& screen)
{
    RoomDrawLog::Write("light %.1f,%.1f scale %.2f tint %.2f,%.2f,%.2f,%.2f", screen.X, screen.Y, scale,
                       color.Tint[0], color.Tint[1], color.Tint[2], color.Tint[3]);
    m_lightGradientSprite.SetColor(color);
    m_lightGradientSprite.SetScale(Vector2(scale, scale));
    m_lightGradientSprite.Render(screen);
}

void RoomView::DrawSpotLight(const Entity& player, const ColorMod& color, int blendMode, const Vector2& screen)
{
    // The cast is unchecked, so callers must pass an entity that really is a player.
    const Entity_Player& body = static_cast<const Entity_Player&>(player);
    RoomDrawLog::Write("spot light %.1f,%.1f alpha %.2f", screen.X, screen.Y, color.Tint[3]);
    // A body rotation of 90 leaves the picture as drawn, pointing down; 0 turns it by -90.
    m_spotLightSprite.SetRotation(body.SmoothBodyRotation - kSpotLightTurn);
    m_spotLightSprite.SetColor(color);
    // The blend is set on each draw because the callers differ: the light map asks for alpha,
    // RenderSpotLights for additive.
    if (AnmLayerState* layer = m_spotLightSprite.GetLayer(0))
        layer->BlendMode = Blend(blendMode);
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_spotLightSprite.GetFilename().c_str(), 0);
    m_spotLightSprite.Render(screen);
}

void RoomView::AddPlayerLights(const Vector2& offset)
{
    const RoomLayout* layout = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->Data : nullptr;
    // Both conditions are needed: boss rooms of other stages get no pulsing light.
    const bool darkBossRoom = Rendering.Stage == StageNine && layout != nullptr &&
                              layout->Type == RoomTypeBoss;
    const int32_t players = Run::NumPlayers();
    for (int32_t i = 0; i < players; ++i)
    {
        const Entity_Player* player = PlayerAt(i);
        if (player == nullptr)
            continue;
        ColorMod color = Tint(1.0f, 1.0f, 1.0f, 1.0f);
        float scale = player->Inventory.HasCollectible(CollectibleWideLight) ? 1.75f : 1.0f;
        // The warm glow is applied last and overrides the wide light, so a player with both gets a
        // scale of 1.5 and not 1.75.
        if (HasWarmGlow(*player))
        {
            color = Tint(1.0f, 0.9f, 0.8f, 1.0f);
            scale = 1.5f;
        }
        const Vector2 at = WorldToScreenPoint(player->Position, true) + offset;
        if (m_lightGradientSprite.Loaded)
            DrawLight(color, scale, at);
        if (player->Inventory.HasCollectible(CollectibleSpotLight))
            DrawSpotLight(*player, ColorMod(), BlendMode::MODE_ALPHA, at);
        if (!darkBossRoom)
            continue;
        // The wounded boss's room breathes: the light pulses faster as it weakens.
        const Entity* boss = FindDarkBoss();
        // With no boss to be found, or one without a maximum, the loss is taken as 0.1, which
        // gives a slow pulse of 0.038 radians a frame.
        const float lost = boss != nullptr && boss->MaxHitPoints > 0.0f ? 1.0f - boss->HitPoints / boss->MaxHitPoints
                                                                        : 0.1f;
        // The scale swings between 2.5 and 3.5. The speed is 0.02 radians a frame at full health
        // and nears 0.2 as the health runs out. This light comes on top of the player's ordinary
        // one.
        const float pulse = std::sin(static_cast<float>(Run::ManagerFrameCount()) * (lost * 0.18f + 0.02f)) * 0.5f + 3.0f;
        DrawLight(color, pulse, at);
    }
}

void RoomView::AddEntityLights(const Vector2& offset)
{
    // The set starts empty on each pass; the entities asked below share it through
    // context.LitCells.
    m_litCells.reset();
    EntityLight::Facts context;
    context.Stage = Rendering.Stage;
    context.StageType = Rendering.StageType;
    context.LightingAlpha = GetLightingAlpha();
    context.BossID = m_room.BossID;
    context.TearsGlow = CurrentStepFacts().HasSeedEffect(SeedGlowingTears);
    context.Grid = &m_room.GetGrid();
    context.LitCells = &m_litCells;
    // One object serves the whole loop, so a field that GiveLight left unset would still hold the
    // previous entity's value.
    EntityLight light;
    for (const Entity* entity : m_room.GetEntities()->GetRoomList())
    {
        if (const auto* laser = Entity_Laser::From(entity))
        {
            if (laser->IsVisible())
            {
                const ColorMod color = BeamLightColor(*laser);
                ForEachBeamLight(*laser, offset, [&](const Vector2& at, float scale) { DrawLight(color, scale, at); });
            }
            // Lasers are dealt with entirely here: even an invisible one never reaches GiveLight.
            continue;
        }
        if (entity == nullptr || !entity->GiveLight(context, light))
            continue;
        DrawLight(light.Color, light.Scale, WorldToScreenPoint(light.Position, true) + offset + Flicker(light.Jitter));
    }
}

void RoomView::RenderLightMap()
{
    // At strength zero the map is laid over with no weight and changes no pixel.
    if (!IsLightingActive() || !m_surfaces->LightOverlay || GetLightingAlpha() <= 0.0f)
        return;
    ZIRK::Graphics::g_PassTimer.Mark("light map");
    RoomDrawLog::Write("push light map");
    // Everything up to the matching pop is drawn into the overlay surface, so an early return
    // between the two would leave the wrong target set.
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(m_surfaces->LightOverlay.Get(), true);
    // Lights are added to this fill, so a spot that no light reaches keeps the ambient colour.
    g_GraphicsManager.BeginFrameFilled(RoomLighting::kAmbient[0], RoomLighting::kAmbient[1], RoomLighting::kAmbient[2],
                                       RoomLighting::kAmbient[3]);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ADDITIVE);
    SetLayerBlend(m_lightGradientSprite, BlendMode::MODE_ADDITIVE);
    // The screen shake goes into the light positions, because the composite lays the finished map
    // over a fixed screen rectangle.
    const Vector2 offset = m_room.RenderScrollOffset + Run::ScreenShakeOffset();
    AddPlayerLights(offset);
    AddEntityLights(offset);
    // Caustics join the map only while the room is darkened or under the darkness curse.
    if (Rendering.Caustics && (Rendering.Darkness > 0.0f || Rendering.DarknessCurse))
        RenderCaustics();
    RoomDrawLog::Write("pop light map");
    // Present is called while the overlay is still the target; the pop then brings back the target
    // pushed above.
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

void RoomView::RenderLightingComposite() const
{
    // RenderLightMap also stops when lighting is inactive, the surface is missing or the strength
    // is zero, so in those cases the composite does not lay down a map that was not redrawn.
    if (!Rendering.Lighting || !m_surfaces->LightOverlay || !IsLightingActive())
        return;
    // The map multiplies what lies beneath: dst x (a x light + 1 - a), which is dst at a = 0.
    const float alpha = GetLightingAlpha();
    if (alpha <= 0.0f)
        return;
    // The custom factors are undone at the end, since later draws would otherwise multiply as
    // well.
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_DST_COLOR, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA,
                                      BlendMode::FACTOR_DST_COLOR, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    RoomDrawLog::Write("lighting composite alpha %.2f", alpha);
    // The strength goes into all four channels, which gives the a x light of the formula. At
    // strength 0.5, a light value of 0.4 leaves a pixel 0.5 x 0.4 + 0.5 = 0.7 of its brightness.
    m_surfaces->LightOverlay->RenderDest(Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight), Color(alpha, alpha, alpha, alpha));
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

void RoomView::RenderPlayerGlows()
{
    const int32_t players = Run::NumPlayers();
    for (int32_t i = 0; i < players; ++i)
    {
        const Entity_Player* player = PlayerAt(i);
        if (player == nullptr || !HasWarmGlow(*player))
            continue;
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ADDITIVE);
        SetLayerBlend(m_lightGradientSprite, BlendMode::MODE_ADDITIVE);
        RoomDrawLog::Write("glow");
        DrawLight(Tint(1.0f, 0.6f, 0.4f, 0.7f), 1.0f,
                  WorldToScreenPoint(player->Position, true) + m_room.RenderScrollOffset + Flicker(2.0f));
        // The manager returns to alpha blending after each glow, while the sprite's layers stay
        // additive.
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    }
}

void RoomView::RenderSpotLights()
{
    const int32_t players = Run::NumPlayers();
    for (int32_t i = 0; i < players; ++i)
    {
        const Entity_Player* player = PlayerAt(i);
        if (player == nullptr || !player->Inventory.HasCollectible(CollectibleSpotLight))
            continue;
        // A faint additive cone, at alpha 0.2, drawn over the picture itself; AddPlayerLights puts
        // the full one into the light map.
        DrawSpotLight(*player, Tint(1.0f, 1.0f, 1.0f, 0.2f), BlendMode::MODE_ADDITIVE,
                      WorldToScreenPoint(player->Position, true) + m_room.RenderScrollOffset);
    }
}

void RoomView::RenderRadialShockwaves()
{
    const int32_t backdropType = GetBackdropType();
    // Rings belong to two backdrops only, and stop being drawn once the room is clear.
    if ((backdropType != kRingBackdrop && backdropType != kAltRingBackdrop) || m_room.IsClear())
        return;
    for (int ring = 0; ring < kShockwaveCount; ++ring)
    {
        const ShockwaveParams& wave = m_shockwaves[ring];
        // A slot whose age has reached its life span is finished. The test also keeps the division
        // below away from a life span of zero.
        if (wave.Age >= wave.LifeSpan || !m_bossRadialSprite.SetAnimation("Idle"))
            continue;
        const int32_t frames = m_bossRadialSprite.MainAnimation.GetFrameCount();
        // The wave's age is stretched over the animation: with 16 frames, an age of 15 out of 60
        // shows frame 4.
        const int32_t frame = static_cast<int32_t>(static_cast<float>(frames) * static_cast<float>(wave.Age) /
                                                   static_cast<float>(wave.LifeSpan));
        RoomDrawLog::Write("radial ring %d frame %d", ring, frame);
        // One sprite draws all the rings, so its frame is set by hand from each wave's age and the
        // playback stopped.
        m_bossRadialSprite.SetFrame(static_cast<float>(frame));
        m_bossRadialSprite.Stop();
        m_bossRadialSprite.Render(WorldToScreenPoint(wave.Position, true) + m_room.RenderScrollOffset);
    }
}
