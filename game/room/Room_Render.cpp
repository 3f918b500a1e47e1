/*
 * Draws a room from back to front and keeps the backdrop and off-screen surfaces this needs.
 * RenderShadowAndLightSurfaces has to run before Render, which lays the finished shadow surface
 * over the floor. Within Render the shockwave target is pushed first and the water target inside
 * it, so the water one must be popped first. The grid types are split among several passes so that
 * a cell is drawn in just one of them, while entities are drawn between those passes in steps of
 * rising depth key. Both full-screen effects receive their shader inputs through the vertices of a
 * quad.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/Font.h"
#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/QuadVertexValues.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/BackdropTypeChoice.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"
#include "room/RoomShape.h"
#include "core/RoomType.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Graphics::UVQuad;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kWaterTintedBackdrop = 12;
constexpr int32_t kBrownFloorBackdrop = 28;
constexpr int32_t kMembraneBackdrop = 11;
// The boss room of this stage grows veins over its floor.
constexpr int32_t kVeinStage = 9;
// The room's walkable area lies this far in from its surfaces' corner, and a cell is this
// many screen points.
constexpr float kSurfaceBorder = 52.0f;
constexpr float kCellPoints = 26.0f;
// Render depth keys: floor-level entities, then those below the doors.
constexpr uint32_t kFloorLevelDepth = 5000;
constexpr uint32_t kBelowDoorsDepth = 10000;
constexpr float kShadowAlpha = 0.24f;
constexpr int kDebugFlagGridPaths = 2;
constexpr int kDebugFlagRoomText = 5;
constexpr int kDebugFlagGridIndices = 11;

// Gives each grid type a bit of its own, so that a set of types fits in one mask. This holds only
// for type values below 64.
uint64_t Kind(GridEntityType type)
{
    return uint64_t{1} << static_cast<int>(type);
}

constexpr uint64_t kAllKinds = ~uint64_t{0};

// Narrow and L-shaped rooms use one image for all backdrops; only the tall, wide, big and default
// cases have a membrane variant. A shape that is not listed gets the default.
const char* ShadingPath(int shape, int backdropType)
{
    const bool membrane = backdropType == kMembraneBackdrop;
    switch (shape)
    {
    case ROOM_SHAPE_SMALL_NARROW_H: return "gfx/backdrop/shading_ih.png";
    case ROOM_SHAPE_SMALL_NARROW_V: return "gfx/backdrop/shading_iv.png";
    case ROOM_SHAPE_TALL: return membrane ? "gfx/backdrop/shading_1x2_membrane.png" : "gfx/backdrop/shading_1x2.png";
    case ROOM_SHAPE_TALL_NARROW: return "gfx/backdrop/shading_iiv.png";
    case ROOM_SHAPE_WIDE: return membrane ? "gfx/backdrop/shading_2x1_membrane.png" : "gfx/backdrop/shading_2x1.png";
    case ROOM_SHAPE_WIDE_NARROW: return "gfx/backdrop/shading_iih.png";
    case ROOM_SHAPE_BIG: return membrane ? "gfx/backdrop/shading_2x2_membrane.png" : "gfx/backdrop/shading_2x2.png";
    case ROOM_SHAPE_L_NO_TOP_LEFT: return "gfx/backdrop/shading_ltl.png";
    case ROOM_SHAPE_L_NO_TOP_RIGHT: return "gfx/backdrop/shading_ltr.png";
    case ROOM_SHAPE_L_NO_BOTTOM_LEFT: return "gfx/backdrop/shading_lbl.png";
    case ROOM_SHAPE_L_NO_BOTTOM_RIGHT: return "gfx/backdrop/shading_lbr.png";
    default: return membrane ? "gfx/backdrop/shading_membrane.png" : "gfx/backdrop/shading.png";
    }
}

constexpr uint32_t kWaterValueCount = 10;
constexpr uint32_t kShockwaveValueCount = 10;
constexpr float kUnusedRingU = -150.0f;
// The room's inner area of 338 x 182 points over a texture of 512.
constexpr float kRingRatioX = 0.66015625f;
constexpr float kRingRatioY = 0.35546875f;

// Each call must be matched by a PresentAndPop, or later drawing lands on the wrong surface. The
// current target is put on the stack before the new one replaces it.
void PushTarget(ZIRK::Graphics::ImageBase* target, bool screenProjection, const char* name)
{
    RoomDrawLog::Write("push %s", name);
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(target, screenProjection);
    g_GraphicsManager.BeginFrame();
}

void PresentAndPop(const char* name)
{
    RoomDrawLog::Write("pop %s", name);
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

} // namespace

Backdrop& Room::GetBackdrop()
{
    // Built on first use, so the configuration is read once for as long as the room keeps its
    // backdrop.
    if (m_backdrop == nullptr)
    {
        m_backdrop = std::make_unique<Backdrop>();
        m_backdrop->LoadConfigs(ResourcePaths::Resolve("backdrops.xml").c_str());
    }
    return *m_backdrop;
}

int Room::GetBackdropType() const
{
    // A negative stored type is reported as 0, so callers never see a negative one.
    return m_backdropType >= 0 ? m_backdropType : 0;
}

int32_t Room::ChooseBackdropType(const Level& level, bool greedMode) const
{
    // Descriptor and layout may both be missing. The facts taken from them then become 0 or false,
    // and the choice rests on the remaining ones.
    const RoomLayout* layout = m_descriptor != nullptr ? m_descriptor->Data : nullptr;
    BackdropTypeChoice::Facts facts;
    facts.BossID = BossID;
    facts.RoomIndex = level.GetCurrentRoomIndex();
    facts.RoomType = Type;
    facts.LayoutVariant = layout != nullptr ? layout->Variant : 0;
    facts.LayoutStageID = layout != nullptr ? layout->StageID : 0;
    facts.Stage = level.GetStage();
    facts.StageType = level.GetStageType();
    facts.GreedMode = greedMode;
    // A floor without a last boss room (-1) must not match the records that have no slot.
    facts.LastBossRoom = layout != nullptr && layout->Type == ROOM_BOSS && m_descriptor != nullptr &&
                         level.GetLastBossRoomListIndex() >= 0 &&
                         m_descriptor->ListIndex == level.GetLastBossRoomListIndex();
    facts.DecorationSeed = m_descriptor != nullptr ? m_descriptor->DecorationSeed : 0;
    return BackdropTypeChoice::Choose(facts);
}

// The order matters: the type is chosen first, the generator is reseeded before Init runs, and the
// floor and wall surfaces are fetched only after Init. The effect layers, the radial sprite and
// the shading image depend on the same type.
void Room::InitBackdrop(const Level& level, bool greedMode, bool alternateControls)
{
    const int32_t type = ChooseBackdropType(level, greedMode);
    m_backdropType = type;
    Backdrop& backdrop = GetBackdrop();
    // A room without a record keeps the generator's own seed rather than a zero one.
    if (m_descriptor != nullptr)
        backdrop.Reseed(m_descriptor->DecorationSeed);
    backdrop.Init(type, DescribeForBackdrop(level, alternateControls));
    SetBackdropSurfaces(backdrop.GetFloorSurface(), backdrop.GetWallSurface());
    StartFXLayers(level, type);
    LoadRadialSprite(type);
    m_shadingImage = ResourcePaths::LoadImage(ShadingPath(GetRoomShape(), type));
}

BackdropRoom Room::DescribeForBackdrop(const Level& level, bool alternateControls) const
{
    BackdropRoom room;
    room.Shape = GetRoomShape();
    room.GridWidth = GetGridWidth();
    room.GridHeight = GetGridHeight();
    room.RoomType = Type;
    room.Stage = level.GetStage();
    room.StageType = level.GetStageType();
    room.ShowsControls = level.GetCurrentRoomIndex() == level.GetStartingRoomIndex();
    room.AlternateControls = alternateControls;
    room.ShopLevel = m_shopLevel;
    room.TopLeftPos = GetTopLeftPos();
    room.BottomRightPos = GetBottomRightPos();
    return room;
}

// Both render entry points call this first, so a resized window is noticed before anything is
// drawn. The corner is recomputed together with the release, since it has to match the new screen
// size.
void Room::CreateRoomSurfaces()
{
    if (m_surfaces == nullptr)
        m_surfaces = std::make_unique<RoomSurfaces>();
    else if (!m_surfaces->FitScreen())
    {
        // The window changed size: the screen-sized surfaces follow it.
        m_surfaces->ReleaseScreenSized();
        m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
    }
    // The settings are passed on each call, so a changed one reaches the surfaces with the next
    // frame.
    m_surfaces->Create(Rendering.Lighting, Rendering.Shockwave, Rendering.Caustics);
}

// Unlike CreateRoomSurfaces, this drops the screen-sized surfaces even if they still fit and
// recomputes the corner in any case.
void Room::RecreateRoomSurfaces()
{
    if (m_surfaces != nullptr)
        m_surfaces->ReleaseScreenSized();
    CreateRoomSurfaces();
    m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
}

// Includes scroll and shake, unlike the bare WorldToScreenPoint, which is used where only a size
// is measured.
Vector2 Room::WorldToScreenPosition(const Vector2& world) const
{
    return WorldToScreenPoint(world, true) + RenderScrollOffset + Run::ScreenShakeOffset();
}

// Turns a world point into texture coordinates. For a surface 960 pixels wide that covers a 480
// point screen and sits in a texture 1024 wide, screen x 240 gives 960 / 480 * 240 / 1024 =
// 0.46875.
Vector2 Room::WorldToSurfaceCoords(const Vector2& world, const ZIRK::Graphics::ImageBase& surface) const
{
    const float textureWidth = static_cast<float>(surface.GetTextureWidth());
    const float textureHeight = static_cast<float>(surface.GetTextureHeight());
    // A texture without width or height would mean a division by zero below.
    if (textureWidth == 0.0f || textureHeight == 0.0f)
    {
        Log(LOG_ASSERT, "ZIRK::Math::InverseLerp: Start and End parameters cannot be the same!");
        return Vector2();
    }
    const Vector2 screen = WorldToScreenPosition(world);
    return Vector2(static_cast<float>(surface.GetWidth()) / ScreenWidth * screen.X / textureWidth,
                   static_cast<float>(surface.GetHeight()) / ScreenHeight * screen.Y / textureHeight);
}

Vector2 Room::GetRoomOrigin() const
{
    return m_renderSurfaceTopLeft + Run::ScreenShakeOffset() + RenderScrollOffset;
}

// One ring still within its life span is enough. Render uses the answer to decide whether the
// extra surface is needed in this frame.
bool Room::IsShockwaveRunning() const
{
    for (const ShockwaveParams& shockwave : m_shockwaves)
    {
        if (shockwave.Age < shockwave.LifeSpan)
            return true;
    }
    return false;
}

void Room::RenderShadowAndLightSurfaces()
{
    // The surfaces are made before the push because the shadow target is used at once. The light
    // map follows after the pop, so its drawing does not start inside the shadow surface.
    CreateRoomSurfaces();
    PushTarget(m_surfaces->Shadow.Get(), false, "shadows");
    m_entityList.Render(RenderScrollOffset);
    PresentAndPop("shadows");
    RenderLightMap();
}

void Room::FillInnerArea(const Vector2& origin) const
{
    RoomDrawLog::Write("brown floor");
    const Color brown(0.278431f, 0.180392f, 0.101961f, 1.0f);
    // The border is left out of the area: a grid of 15 by 9 gives 13 * 26 by 7 * 26, or 338 by 182
    // points, starting 52 points in from the origin on both axes.
    const Vector2 topLeft = origin + Vector2(kSurfaceBorder, kSurfaceBorder);
    const Vector2 size(static_cast<float>(GetGridWidth() - 2) * kCellPoints,
                       static_cast<float>(GetGridHeight() - 2) * kCellPoints);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(Quad(topLeft, size), brown, brown, brown, brown);
}

void Room::RenderGridEntities(uint64_t kinds, const Vector2& offset) const
{
    RoomDrawLog::Write("grid %llx", static_cast<unsigned long long>(kinds));
    const int cells = GetGridSize();
    // Every entity opens its sprite's batch and draws; only then are the batches closed, so
    // entities of one sheet share one draw.
    for (int index = 0; index < cells; ++index)
    {
        GridEntity* entity = m_gridEntities[index];
        if (entity == nullptr || (kinds & Kind(entity->GetType())) == 0)
            continue;
        RoomDrawLog::Write("cell %d", index);
        entity->BeginRenderBatch();
        entity->Render(offset);
    }
    // The filter must be the same as in the first loop, so that exactly the batches opened there
    // are closed.
    for (int index = 0; index < cells; ++index)
    {
        GridEntity* entity = m_gridEntities[index];
        if (entity != nullptr && (kinds & Kind(entity->GetType())) != 0)
            entity->EndRenderBatch();
    }
}

void Room::RenderEntityRows(const Vector2& offset)
{
    RoomDrawLog::Write("entities by rows");
    // Row 0 gives the key 20030 and each further row adds 4000, so entities come out row by row
    // from the back. These keys lie above the 10000 that Render has already drawn up to.
    for (int row = 0; row < GetGridHeight(); ++row)
    {
        // The depth key of a point 20 units above the row's cell centres.
        const float key = std::floor((40.0f * static_cast<float>(row) + 100.0f) * 100.0f + 10030.0f + 0.5f);
        m_entityList.RenderUntil(static_cast<uint32_t>(key), offset);
    }
    // Draws the entities whose key lies beyond that of the last row, which the loop does not
    // reach.
    m_entityList.RenderRemaining(offset);
}

// Must be called while the water target is current: pits, trap doors and stairs join the floor on
// it, then it is popped and its image drawn over the whole screen. The blend argument is the mode
// from before the push, so the quad mixes with the outer target in the way that was set up for it.
void Room::ComposeWaterSurface(const BlendMode& blend)
{
    RenderGridEntities(Kind(GridEntityType::Pit) | Kind(GridEntityType::TrapDoor) | Kind(GridEntityType::Stairs),
                       RenderScrollOffset);
    PresentAndPop("water");
    ZIRK::Graphics::ProceduralImageBase* water = m_surfaces->FloorWater.Get();
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendFactors(blend.SrcRGB, blend.DstRGB, blend.SrcAlpha, blend.DstAlpha);
    const Color colour = GetBackdropType() == kWaterTintedBackdrop ? Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                                   : Color(1.0f, 1.0f, 1.0f, 1.0f);
    RoomDrawLog::Write("water quad %s", GetBackdropType() == kWaterTintedBackdrop ? "red" : "white");
    // Shader and blend mode are shared state of the manager, so both are saved and put back for
    // the drawing that follows.
    ZIRK::Graphics::Shader* shader = g_GraphicsManager.GetShader();
    g_GraphicsManager.SetShader(&ZIRK::Graphics::g_WaterSurfaceShader);
    // The extra values go straight into the vertices that RenderQuad returns.
    WriteWaterValues(water->RenderQuad(UVQuad(0.0f, 0.0f, 1.0f, 1.0f, 1),
                                       Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight), colour),
                     *water);
    g_GraphicsManager.SetShader(shader);
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

void Room::WriteWaterValues(float* vertices, const ZIRK::Graphics::ImageBase& water) const
{
    // Sizes are raised to at least 1 so that the divisions below hold for an empty texture.
    const float textureWidth = static_cast<float>(std::max(water.GetTextureWidth(), 1u));
    const float textureHeight = static_cast<float>(std::max(water.GetTextureHeight(), 1u));
    const Vector2 corner = WorldToScreenPosition(GetTopLeftPos());
    const Entity* player = Run::Player(0);
    const Vector2 playerAt = player != nullptr ? WorldToSurfaceCoords(player->Position, water) : Vector2();
    const Vector2 playerVelocity = player != nullptr ? player->Velocity : Vector2();
    // The order has to match what the water program reads, so no value can be moved or added
    // without changing the program and kWaterValueCount as well. Without a player the last four
    // are those of default vectors.
    const float values[kWaterValueCount] = {static_cast<float>(Run::ManagerFrameCount()),
                                            WaterAmount,
                                            textureWidth / textureHeight,
                                            PixelsPerPoint,
                                            corner.X / textureWidth,
                                            corner.Y / textureHeight,
                                            playerAt.X,
                                            playerAt.Y,
                                            playerVelocity.X,
                                            playerVelocity.Y};
    ZIRK::Graphics::WriteQuadVertexValues(vertices, water.GetVertexSize(), values, kWaterValueCount);
}

void Room::WriteShockwaveValues(float* vertices, const ZIRK::Graphics::ImageBase& surface) const
{
    float values[kShockwaveValueCount] = {};
    // Each ring owns four values starting at ring * 4, so ring 1 begins at 4. Entries 8 and 9
    // carry the room's proportions, which leaves space for two rings.
    for (int ring = 0; ring < kShockwaveCount; ++ring)
    {
        const ShockwaveParams& wave = m_shockwaves[ring];
        float* target = values + ring * 4;
        if (wave.Age >= wave.LifeSpan)
        {
            // The program ignores a ring whose u is not above -100.
            target[0] = kUnusedRingU;
            continue;
        }
        const Vector2 at = WorldToSurfaceCoords(wave.Position, surface);
        target[0] = at.X;
        target[1] = at.Y;
        target[2] = wave.Time;
        // The strength drops quickly at first and slowly later: after a quarter of the life span
        // 0.25 to the power 0.4 is about 0.57, which leaves 43 percent, and after half of it 24
        // percent are left.
        target[3] = wave.Strength *
                    (1.0f - std::pow(static_cast<float>(wave.Age) / static_cast<float>(wave.LifeSpan), 0.4f));
    }
    // The room's inner area over the texture, measured without scroll and shake.
    const Vector2 topLeft = WorldToScreenPoint(GetTopLeftPos(), true);
    const Vector2 bottomRight = WorldToScreenPoint(GetBottomRightPos(), true);
    const float width = (bottomRight.X - topLeft.X) * PixelsPerPoint /
                        static_cast<float>(std::max(surface.GetTextureWidth(), 1u));
    const float height = (bottomRight.Y - topLeft.Y) * PixelsPerPoint /
                         static_cast<float>(std::max(surface.GetTextureHeight(), 1u));
    // A room whose inner area spans 338 of 512 texture pixels gets the factor 1, and one twice as
    // wide gets 0.5. An area without extent gets 0, which avoids a division by zero.
    values[8] = width > 0.0f ? kRingRatioX / width : 0.0f;
    values[9] = height > 0.0f ? kRingRatioY / height : 0.0f;
    ZIRK::Graphics::WriteQuadVertexValues(vertices, surface.GetVertexSize(), values, kShockwaveValueCount);
}

void Room::Render()
{
    CreateRoomSurfaces();
    Backdrop& backdrop = GetBackdrop();
    const Vector2 offset = RenderScrollOffset;
    const Vector2 origin = GetRoomOrigin();
    const int32_t backdropType = backdrop.GetCurrentType();

    // The setting, the surface and a running ring are all needed. The scene is then drawn into the
    // shockwave surface first and reaches the outer target through the shockwave shader at the
    // end.
    const bool shockwave = Rendering.Shockwave && m_surfaces->Shockwave && IsShockwaveRunning();
    if (shockwave)
    {
        PushTarget(m_surfaces->Shockwave.Get(), true, "shockwave");
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    }
    m_fxLayers.RenderBehind();
    // In a shockwave frame the brown area is painted later, on the outer target, after the surface
    // has been popped.
    if (backdropType == kBrownFloorBackdrop && !shockwave)
        FillInnerArea(origin);
    // With the setting off the rings are drawn here, beneath the floor. With it on they are drawn
    // only in a shockwave frame, just before the final quad.
    if (!Rendering.Shockwave)
        RenderRadialShockwaves();

    const bool water = Rendering.WaterSurface && WaterAmount > 0.0f;
    // Read before the water target is pushed, because ComposeWaterSurface has to blend with the
    // mode that belongs to the outer target.
    const BlendMode beforeWater = g_GraphicsManager.GetBlendMode();
    if (water)
        PushTarget(m_surfaces->FloorWater.Get(), true, "water");
    // Dungeon rooms get no floor, though their walls, grid and entities are still drawn.
    if (Type != ROOM_DUNGEON)
        backdrop.RenderFloor(origin, FloorColor);
    if (Rendering.Stage == kVeinStage && Type == ROOM_BOSS)
        RoomDrawLog::Write("boss room veins");
    m_fxLayers.RenderVeins();
    // Decorations and floor-level entities go into the water target when there is one, so they
    // pass through the water shader along with the floor.
    RenderGridEntities(Kind(GridEntityType::Decoration), RenderScrollOffset);
    RoomDrawLog::Write("entities below %u", kFloorLevelDepth);
    m_entityList.RenderUntil(kFloorLevelDepth, offset);
    if (water)
        ComposeWaterSurface(beforeWater);

    backdrop.RenderWalls(origin, WallColor, Run::FrameCount());
    if (Rendering.Caustics && Rendering.Darkness <= 0.0f && !Rendering.DarknessCurse)
        RenderCaustics();
    uint64_t belowEntities = Kind(GridEntityType::Door);
    // With water these three types have already been drawn by ComposeWaterSurface; adding them
    // here as well would paint them on top of the water.
    if (!water)
        belowEntities |= Kind(GridEntityType::Pit) | Kind(GridEntityType::TrapDoor) | Kind(GridEntityType::Stairs);
    RenderGridEntities(belowEntities, RenderScrollOffset);
    RoomDrawLog::Write("entities below %u", kBelowDoorsDepth);
    m_entityList.RenderUntil(kBelowDoorsDepth, offset);

    const BackdropConfig& config = backdrop.GetCurrentConfig();
    // A backdrop made of one full image or without walls gets no shading, and the image itself may
    // be missing.
    if (!config.FullImage && config.Walls > 0 && m_shadingImage)
    {
        RoomDrawLog::Write("shading");
        m_shadingImage->RenderAt(origin, Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    RoomDrawLog::Write("shadows");
    // The shadows lie over floor, walls and doors but beneath the remaining grid types and the
    // entities drawn by rows, which therefore are not darkened by them.
    m_surfaces->Shadow->RenderAt(Vector2(), Color(1.0f, 1.0f, 1.0f, kShadowAlpha));
    m_fxLayers.RenderBackground();
    RenderPlayerGlows();

    // Takes out the types drawn before this point. A type that moves to an earlier pass must be
    // excluded here too, or it is drawn twice.
    RenderGridEntities(kAllKinds & ~(Kind(GridEntityType::Decoration) | Kind(GridEntityType::Pit) |
                                     Kind(GridEntityType::Door) | Kind(GridEntityType::TrapDoor) |
                                     Kind(GridEntityType::Stairs)),
                       RenderScrollOffset);
    RenderEntityRows(offset);
    RenderSpotLights();
    // Both grid overlays come before the lighting composite and are covered by it, whereas the
    // debug text is drawn last, outside the shockwave surface.
    if (Run::HasDebugFlag(kDebugFlagGridPaths))
        RenderGridPathOverlay(offset);
    if (Run::HasDebugFlag(kDebugFlagGridIndices))
        RenderGridIndexOverlay(offset);
    RenderLightingComposite();
    m_fxLayers.RenderForeground();

    if (shockwave)
    {
        // From here drawing goes to the outer target again. The brown area, a second lighting
        // composite and the rings are laid down there first, and the quad with the finished room
        // goes over them.
        PresentAndPop("shockwave");
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        if (backdropType == kBrownFloorBackdrop)
            FillInnerArea(origin);
        RenderLightingComposite();
        RenderRadialShockwaves();
        RoomDrawLog::Write("shockwave quad");
        ZIRK::Graphics::Shader* shader = g_GraphicsManager.GetShader();
        g_GraphicsManager.SetShader(&ZIRK::Graphics::g_ShockwaveShader);
        ZIRK::Graphics::ProceduralImageBase& surface = *m_surfaces->Shockwave;
        WriteShockwaveValues(surface.RenderQuad(UVQuad(0.0f, 0.0f, 1.0f, 1.0f, 1),
                                                Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight),
                                                Color(1.0f, 1.0f, 1.0f, 1.0f)),
                             surface);
        // The former shader comes back, and alpha blending is set for whatever is drawn after the
        // room.
        g_GraphicsManager.SetShader(shader);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    }
    if (Run::HasDebugFlag(kDebugFlagRoomText))
        RenderDebugText();
}
