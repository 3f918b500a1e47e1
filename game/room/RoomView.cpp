/*
 * Draws a room: Render lays floor, grid entities, walls, shading, shadows, entity rows and
 * lighting over each other in a fixed order, so later steps cover earlier ones.
 * RenderShadowAndLightSurfaces fills the shadow surface that Render later lays over the floor, so
 * it has to run first for a frame's shadows to be current. While water or a shockwave is active,
 * part or all of the scene goes into a surface of its own and comes back as one quad, with the
 * effect's numbers written into the quad's vertices. InitBackdrop prepares the pictures and
 * surfaces when the room's backdrop is chosen. Two function-level caches, shared by all views,
 * remember which tiles of the shadow and shading pictures hold anything, so that clear areas are
 * not drawn.
 */
#include "room/RoomView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Graphics/DrawnArea.h"
#include "Graphics/Font.h"
#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PassTimer.h"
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
#include "entity/RoomServices.h"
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
// The room's playing field as the screen frames it; its walkable area lies this far in from
// its surfaces' corner, and a cell is this many screen points.
constexpr float kFieldScreenWidth = 338.0f;
// The field is 13 by 7 cells of 26 points: 13 * 26 = 338 and 7 * 26 = 182. The border of 52 points
// is two such cells, so a change to one of these constants has to be carried into the others.
constexpr float kFieldScreenHeight = 182.0f;
constexpr float kSurfaceBorder = 52.0f;
constexpr float kCellPoints = 26.0f;
// Render depth keys: floor-level entities, then those below the doors.
constexpr uint32_t kFloorLevelDepth = 5000;
constexpr uint32_t kBelowDoorsDepth = 10000;
// Applied once, when the finished surface is laid down, not to each shadow as it is drawn, so this
// factor does not add up where shadows overlap.
constexpr float kShadowAlpha = 0.24f;
constexpr int kDebugFlagGridPaths = 2;
constexpr int kDebugFlagRoomText = 5;
constexpr int kDebugFlagGridIndices = 11;

// Turns a grid entity type into one bit, so that a set of types travels as a single mask. Only
// types from 0 to 63 fit: a shift by 64 or more is undefined.
uint64_t Kind(GridEntityType type)
{
    return uint64_t{1} << static_cast<int>(type);
}

constexpr uint64_t kAllKinds = ~uint64_t{0};

// Picks the shading picture by shape, and by backdrop only for the normal, tall, wide and big
// shapes. Narrow and L-shaped rooms use the same picture on a membrane backdrop as on others. An
// unknown shape gets the normal room's picture.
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

// The tiles of the shadow surface that the last shadow pass drew into, and the surface
// they belong to: a room drawn without its own pass first lays its surface down whole.
struct ShadowCoverage
{
    // Compared by address only and never read through, so it may outlive the surface it names.
    const ZIRK::Graphics::ImageBase* Surface = nullptr;
    ZIRK::Graphics::DrawnArea Area;
    ZIRK::Graphics::DrawnArea::Rect Rects[ZIRK::Graphics::DrawnArea::kMaxRects];
};

// One record for the whole program, built on first use. It describes whichever shadow pass ran
// last, which is why users must compare Surface before trusting the area.
ShadowCoverage& LastShadowCoverage()
{
    static ShadowCoverage coverage;
    return coverage;
}

// Lays the shadow surface over the room where shadows were drawn: elsewhere it is clear.
void RenderShadowSurface(ZIRK::Graphics::ProceduralImageBase& surface)
{
    RoomDrawLog::Write("shadows");
    const Color colour(1.0f, 1.0f, 1.0f, kShadowAlpha);
    ShadowCoverage& coverage = LastShadowCoverage();
    // A count of -1 stands for unknown coverage and leads to the whole surface being drawn. Zero
    // is a real answer: no shadow was drawn, and the loop below does nothing.
    const int count = coverage.Surface == &surface
                          ? coverage.Area.CollectRects(coverage.Rects, ZIRK::Graphics::DrawnArea::kMaxRects)
                          : -1;
    if (count < 0)
    {
        surface.RenderAt(Vector2(), colour);
        return;
    }
    // The surface maps one of its pixels to one screen point, so a tile is the same
    // rectangle on both.
    for (int i = 0; i < count; ++i)
    {
        const ZIRK::Graphics::DrawnArea::Rect& rect = coverage.Rects[i];
        // The last UVQuad argument goes with the unit of the coordinates: 0 here with pixels, 1 in
        // the full-screen quads further down with fractions from 0 to 1.
        surface.RenderQuad(UVQuad(rect.Left, rect.Top, rect.Right, rect.Bottom, 0),
                           Quad(rect.Left, rect.Top, rect.Right, rect.Bottom), colour);
    }
}

// The tiles of the room's shading picture that hold any colour: most of the picture is
// clear, and drawing a clear texel changes nothing. Worked out once per picture, from its
// texels read back.
struct ShadingCoverage
{
    const ZIRK::Graphics::ImageBase* Image = nullptr;
    // Negative means draw the picture whole; otherwise it is the number of valid entries in Rects.
    int Count = -1;
    ZIRK::Graphics::DrawnArea::Rect Rects[ZIRK::Graphics::DrawnArea::kMaxRects];
};

// Holds a single picture's result, so two pictures drawn in turn would be measured again at each
// change. InitBackdrop clears Image to force a new measurement.
ShadingCoverage& CurrentShadingCoverage()
{
    static ShadingCoverage coverage;
    return coverage;
}

// -1 when the texels cannot be read: the picture is then drawn whole.
int CoverShading(ZIRK::Graphics::ImageBase& image, ZIRK::Graphics::DrawnArea::Rect* rects)
{
    // Read once per picture and let go: kept, the copy held as much as the picture's own texture.
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    // Four bytes a texel, with the opacity in the fourth. The product is taken in size_t so that
    // it cannot overflow 32 bits, and an empty picture merely gives an empty vector before the
    // test below returns -1.
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    if (width == 0 || height == 0 || !image.GetTexelRegion(0, 0, width, height, texels.data()))
        return -1;
    ZIRK::Graphics::DrawnArea area;
    area.Begin(static_cast<float>(width), static_cast<float>(height));
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = texels.data() + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x)
        {
            if (row[x * 4 + 3] == 0)
                continue;
            // Neighbouring texels with colour are joined into one run, so the area gets one call
            // per run, not per texel. With colour in texels 3 to 7 of row 2, x moves on to 7 and
            // the area receives (3.5, 2.5) to (7.5, 2.5); the outer loop then resumes at 8.
            const uint32_t first = x;
            while (x + 1 < width && row[(x + 1) * 4 + 3] != 0)
                ++x;
            // Texel x covers [x, x + 1): its middle names its tile.
            area.Add(ZIRK::Graphics::Quad(static_cast<float>(first) + 0.5f, static_cast<float>(y) + 0.5f,
                                          static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
    }
    return area.CollectRects(rects, ZIRK::Graphics::DrawnArea::kMaxRects);
}

// Draws only the tiles that hold colour, measuring the picture the first time it is seen. Tile
// coordinates are the picture's own pixels, so the origin is added on the screen side only.
void RenderShading(ZIRK::Graphics::ImageBase& image, const Vector2& origin)
{
    RoomDrawLog::Write("shading");
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    ShadingCoverage& coverage = CurrentShadingCoverage();
    if (coverage.Image != &image)
    {
        // Set before the measuring and kept even if that fails: an unreadable picture is
        // remembered as -1 and drawn whole, not read back again every frame.
        coverage.Image = &image;
        coverage.Count = CoverShading(image, coverage.Rects);
    }
    if (coverage.Count < 0)
    {
        image.RenderAt(origin, white);
        return;
    }
    for (int i = 0; i < coverage.Count; ++i)
    {
        const ZIRK::Graphics::DrawnArea::Rect& rect = coverage.Rects[i];
        image.RenderQuad(UVQuad(rect.Left, rect.Top, rect.Right, rect.Bottom, 0),
                         Quad(origin.X + rect.Left, origin.Y + rect.Top, origin.X + rect.Right, origin.Y + rect.Bottom),
                         white);
    }
}

// These counts size the value arrays and tell the vertex writer how many floats to place, so they
// must agree with what the matching shader reads.
constexpr uint32_t kWaterValueCount = 10;
constexpr uint32_t kShockwaveValueCount = 10;
constexpr float kUnusedRingU = -150.0f;
// The room's inner area of 338 x 182 points over a texture of 512.
constexpr float kRingRatioX = 0.66015625f;
constexpr float kRingRatioY = 0.35546875f;

// Saves the current target, then makes the given one current and starts a frame on it. Each call
// needs a matching PresentAndPop, in reverse order when nested: Render opens the water surface
// inside the shockwave surface and closes it first.
void PushTarget(ZIRK::Graphics::ImageBase* target, bool screenProjection, const char* name)
{
    RoomDrawLog::Write("push %s", name);
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(target, screenProjection);
    g_GraphicsManager.BeginFrame();
}

// Presents while the pushed target is still current, then returns to the one saved by PushTarget.
// Only after this may the surface be used as a picture.
void PresentAndPop(const char* name)
{
    RoomDrawLog::Write("pop %s", name);
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

} // namespace

// Keeps a reference and no copy, so the room must outlive its view.
RoomView::RoomView(Room& room)
    : m_room(room)
{
}

RoomView::~RoomView() = default;

// Centres the playing field on the screen and steps back by the border to the surfaces' corner. On
// a screen of 480 by 270 this gives (480 - 338) / 2 - 52 = 19 and (270 - 182) / 2 - 52 = -8; a
// negative value just means that the surface starts beyond the screen's edge.
Vector2 RoomView::ComputeRenderSurfaceTopLeft()
{
    return Vector2((ScreenWidth - kFieldScreenWidth) * 0.5f - kSurfaceBorder,
                   (ScreenHeight - kFieldScreenHeight) * 0.5f - kSurfaceBorder);
}

// Shares the two surfaces with the entity list, which gets the surface corner as it stands at this
// call, and reads the floor's pixels. The floor must therefore be finished before this runs.
void RoomView::SetBackdropSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                                   const ZIRK::Graphics::ProceduralImageHandle& wall)
{
    m_floorSurface = floor;
    m_wallSurface = wall;
    m_room.GetEntities()->SetDecalSurfaces(floor, wall, m_renderSurfaceTopLeft);
    m_floorPixels.ReadFrom(floor.Get());
}

// Replaces the whole slot, including a ring still running there. The caller's Age counts too: the
// ring shows only if it is below LifeSpan.
void RoomView::SetShockwaveParam(int32_t id, const ShockwaveParams& params)
{
    // Compared unsigned, so a negative id is too large as well.
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kShockwaveCount))
    {
        Log(LOG_ASSERT, "Shockwave id is too large!");
        return;
    }
    m_shockwaves[id] = params;
}

// Moves each running ring on by one step. A ring with a LifeSpan of 15 and a TimeDT of 0.1 gains
// 1.5 in Time over its life and then stands still.
void RoomView::AgeShockwaves()
{
    for (ShockwaveParams& ring : m_shockwaves)
    {
        if (ring.Age >= ring.LifeSpan)
            continue;
        ring.Time += ring.TimeDT;
        ++ring.Age;
    }
}

// Age equal to LifeSpan is what the other methods read as finished, so Render stops using the
// shockwave surface without the slots being cleared.
void RoomView::EndShockwaves()
{
    for (ShockwaveParams& ring : m_shockwaves)
        ring.Age = ring.LifeSpan;
}

void RoomView::ResetCamera()
{
    // Destroys the old camera before the new one is built; the assignment alone would have both
    // alive during construction.
    m_camera.reset();
    m_camera = std::make_unique<Camera>(&m_room);
}

// Builds the backdrop and loads its configuration on first use, then returns the same object, so
// later rooms do not read the file again.
Backdrop& RoomView::GetBackdrop()
{
    if (m_backdrop == nullptr)
    {
        m_backdrop = std::make_unique<Backdrop>();
        m_backdrop->LoadConfigs(ResourcePaths::Resolve("backdrops.xml").c_str());
    }
    return *m_backdrop;
}

// A negative type means that none has been chosen; callers get 0 then, so they can use the result
// without a test.
int RoomView::GetBackdropType() const
{
    return m_backdropType >= 0 ? m_backdropType : 0;
}

// Collects the facts that decide the backdrop and leaves the choice to BackdropTypeChoice. A room
// without a descriptor or layout is described with zeros for the missing values.
int32_t RoomView::ChooseBackdropType(const Level& level, bool waveMode) const
{
    const RoomLayout* layout = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->Data : nullptr;
    BackdropTypeChoice::Facts facts;
    facts.BossID = m_room.BossID;
    facts.RoomIndex = level.GetCurrentRoomIndex();
    facts.RoomType = m_room.Type;
    facts.LayoutVariant = layout != nullptr ? layout->Variant : 0;
    facts.LayoutStageID = layout != nullptr ? layout->StageID : 0;
    facts.Stage = level.GetStage();
    facts.StageType = level.GetStageType();
    facts.WaveMode = waveMode;
    // A floor without a last boss room (-1) must not match the records that have no slot.
    facts.LastBossRoom = layout != nullptr && layout->Type == ROOM_BOSS && m_room.GetDescriptor() != nullptr &&
                         level.GetLastBossRoomListIndex() >= 0 &&
                         m_room.GetDescriptor()->ListIndex == level.GetLastBossRoomListIndex();
    facts.DecorationSeed = m_room.GetDescriptor() != nullptr ? m_room.GetDescriptor()->DecorationSeed : 0;
    return BackdropTypeChoice::Choose(facts);
}

// Sets up everything that depends on the backdrop type. The order matters: the surfaces are taken
// from the backdrop after Init, and the shading measurement is dropped once the new picture is
// loaded.
void RoomView::InitBackdrop(const Level& level, bool waveMode, bool alternateControls)
{
    const int32_t type = ChooseBackdropType(level, waveMode);
    m_backdropType = type;
    Backdrop& backdrop = GetBackdrop();
    // A room without a record keeps the generator's own seed rather than a zero one.
    if (m_room.GetDescriptor() != nullptr)
        backdrop.Reseed(m_room.GetDescriptor()->DecorationSeed);
    // Comes after the reseeding, so that what Init takes from the generator follows the room's
    // DecorationSeed and repeats when the room is entered again.
    backdrop.Init(type, DescribeForBackdrop(level, alternateControls));
    SetBackdropSurfaces(backdrop.GetFloorSurface(), backdrop.GetWallSurface());
    StartFXLayers(level, type);
    LoadRadialSprite(type);
    m_shadingImage = ResourcePaths::LoadImage(ShadingPath(m_room.GetRoomShape(), type));
    // A picture loaded again may sit where the one measured before was.
    CurrentShadingCoverage().Image = nullptr;
}

BackdropRoom RoomView::DescribeForBackdrop(const Level& level, bool alternateControls) const
{
    BackdropRoom room;
    room.Shape = m_room.GetRoomShape();
    room.GridWidth = m_room.GetGridWidth();
    room.GridHeight = m_room.GetGridHeight();
    room.RoomType = m_room.Type;
    room.Stage = level.GetStage();
    room.StageType = level.GetStageType();
    // True only in the floor's starting room.
    room.ShowsControls = level.GetCurrentRoomIndex() == level.GetStartingRoomIndex();
    room.AlternateControls = alternateControls;
    room.ShopLevel = m_room.Shop().GetShopLevel();
    room.TopLeftPos = m_room.GetTopLeftPos();
    room.BottomRightPos = m_room.GetBottomRightPos();
    return room;
}

// Called at the start of each pass, so it must cope with surfaces that already exist. The first
// call only creates the holder; later ones release the screen-sized surfaces when they no longer
// fit and compute the corner anew.
void RoomView::CreateRoomSurfaces()
{
    if (m_surfaces == nullptr)
        m_surfaces = std::make_unique<RoomSurfaces>();
    else if (!m_surfaces->FitScreen())
    {
        // The window changed size: the screen-sized surfaces follow it.
        m_surfaces->ReleaseScreenSized();
        m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
    }
    // Runs on every call, so a switched option reaches the surfaces with the next pass.
    m_surfaces->Create(Rendering.Lighting, Rendering.Shockwave, Rendering.Caustics);
}

// Unlike CreateRoomSurfaces, releases the screen-sized surfaces even if they still fit, and
// computes the corner in every case.
void RoomView::RecreateRoomSurfaces()
{
    if (m_surfaces != nullptr)
        m_surfaces->ReleaseScreenSized();
    CreateRoomSurfaces();
    m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
}

// Includes the room's scroll and the screen shake, the same two shifts as GetRoomOrigin, so that
// points placed with this stay on the room's pictures while the room slides or shakes.
Vector2 RoomView::WorldToScreenPosition(const Vector2& world) const
{
    return WorldToScreenPoint(world, true) + m_room.RenderScrollOffset + Run::ScreenShakeOffset();
}

// Gives a world position as a fraction of the surface's texture, which can be larger than the
// surface itself. With a screen 480 wide, a surface of 960 and a texture of 1024, a point at
// screen x 240 lies at pixel 480 and gives 480 / 1024 = 0.46875. A texture without size is logged
// and gives zero instead of a division by zero.
Vector2 RoomView::WorldToSurfaceCoords(const Vector2& world, const ZIRK::Graphics::ImageBase& surface) const
{
    const float textureWidth = static_cast<float>(surface.GetTextureWidth());
    const float textureHeight = static_cast<float>(surface.GetTextureHeight());
    if (textureWidth == 0.0f || textureHeight == 0.0f)
    {
        Log(LOG_ASSERT, "ZIRK::Math::InverseLerp: Start and End parameters cannot be the same!");
        return Vector2();
    }
    const Vector2 screen = WorldToScreenPosition(world);
    return Vector2(static_cast<float>(surface.GetWidth()) / ScreenWidth * screen.X / textureWidth,
                   static_cast<float>(surface.GetHeight()) / ScreenHeight * screen.Y / textureHeight);
}

Vector2 RoomView::GetRoomOrigin() const
{
    return m_renderSurfaceTopLeft + Run::ScreenShakeOffset() + m_room.RenderScrollOffset;
}

// Lets Render skip the extra surface and its full-screen quad when no ring is left to show.
bool RoomView::IsShockwaveRunning() const
{
    for (const ShockwaveParams& shockwave : m_shockwaves)
    {
        if (shockwave.Age < shockwave.LifeSpan)
            return true;
    }
    return false;
}

// Draws the shadows into their surface, noting the tiles touched, and then builds the light map.
// It creates the surfaces itself, so it can run before the first Render.
void RoomView::RenderShadowAndLightSurfaces()
{
    CreateRoomSurfaces();
    ZIRK::Graphics::g_PassTimer.Mark("shadow map");
    ZIRK::Graphics::ProceduralImageBase* shadow = m_surfaces->Shadow.Get();
    PushTarget(shadow, false, "shadows");
    ShadowCoverage& coverage = LastShadowCoverage();
    coverage.Surface = shadow;
    coverage.Area.Begin(static_cast<float>(shadow->GetWidth()), static_cast<float>(shadow->GetHeight()));
    // From here to the reset below, drawing is noted in the coverage area. Left active, it would
    // also collect tiles from unrelated drawing and make the shadow surface look fuller than it
    // is.
    ZIRK::Graphics::DrawnArea::SetActive(&coverage.Area);
    m_room.GetEntities()->RenderShadows(m_room.RenderScrollOffset);
    ZIRK::Graphics::DrawnArea::SetActive(nullptr);
    PresentAndPop("shadows");
    RenderLightMap();
}

// Fills the room inside its walls with plain brown. The outer ring of cells is left out, hence the
// minus 2: a grid of 15 by 9 gives 13 * 26 = 338 by 7 * 26 = 182 points.
void RoomView::FillInnerArea(const Vector2& origin) const
{
    RoomDrawLog::Write("brown floor");
    const Color brown(0.278431f, 0.180392f, 0.101961f, 1.0f);
    const Vector2 topLeft = origin + Vector2(kSurfaceBorder, kSurfaceBorder);
    const Vector2 size(static_cast<float>(m_room.GetGridWidth() - 2) * kCellPoints,
                       static_cast<float>(m_room.GetGridHeight() - 2) * kCellPoints);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(Quad(topLeft, size), brown, brown, brown, brown);
}

// Draws the grid entities whose type bit is set in the mask, in cell order, skipping empty cells.
// Both loops apply the same test, so an entity's type must not change while it renders: its batch
// would stay open.
void RoomView::RenderGridEntities(uint64_t kinds, const Vector2& offset) const
{
    RoomDrawLog::Write("grid %llx", static_cast<unsigned long long>(kinds));
    const int cells = m_room.GetGridSize();
    // Every entity opens its sprite's batch and draws; only then are the batches closed, so
    // entities of one sheet share one draw.
    for (int index = 0; index < cells; ++index)
    {
        GridEntity* entity = m_room.GetGridEntity(index);
        if (entity == nullptr || (kinds & Kind(entity->GetType())) == 0)
            continue;
        RoomDrawLog::Write("cell %d", index);
        entity->BeginRenderBatch();
        entity->Render(offset);
    }
    for (int index = 0; index < cells; ++index)
    {
        GridEntity* entity = m_room.GetGridEntity(index);
        if (entity != nullptr && (kinds & Kind(entity->GetType())) != 0)
            entity->EndRenderBatch();
    }
}

// Draws the entities in steps of one grid row, so that lower rows cover higher ones. Row 0 gives
// the key 20030, row 1 gives 24030, and each further row adds 4000. What lies beyond the last
// row's key is drawn at the end.
void RoomView::RenderEntityRows(const Vector2& offset)
{
    RoomDrawLog::Write("entities by rows");
    for (int row = 0; row < m_room.GetGridHeight(); ++row)
    {
        // The depth key of a point 20 units above the row's cell centres.
        const float key = std::floor((40.0f * static_cast<float>(row) + 100.0f) * 100.0f + 10030.0f + 0.5f);
        m_room.GetEntities()->RenderUpTo(static_cast<uint32_t>(key), offset);
    }
    m_room.GetEntities()->RenderRemaining(offset);
}

// Expects the water surface to be the current target. It adds pits, trap doors and stairs, so that
// they lie under the water too, closes the surface and lays it over the scene with the water
// shader. The shader and blend factors are put back afterwards.
void RoomView::ComposeWaterSurface(const BlendMode& blend)
{
    RenderGridEntities(Kind(GridEntityType::Pit) | Kind(GridEntityType::TrapDoor) | Kind(GridEntityType::Stairs),
                       m_room.RenderScrollOffset);
    PresentAndPop("water");
    ZIRK::Graphics::ProceduralImageBase* water = m_surfaces->FloorWater.Get();
    const BlendMode saved = g_GraphicsManager.GetBlendMode();
    g_GraphicsManager.SetBlendFactors(blend.SrcRGB, blend.DstRGB, blend.SrcAlpha, blend.DstAlpha);
    const Color colour = GetBackdropType() == kWaterTintedBackdrop ? Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                                   : Color(1.0f, 1.0f, 1.0f, 1.0f);
    RoomDrawLog::Write("water quad %s", GetBackdropType() == kWaterTintedBackdrop ? "red" : "white");
    ZIRK::Graphics::Shader* shader = g_GraphicsManager.GetShader();
    g_GraphicsManager.SetShader(&ZIRK::Graphics::g_WaterSurfaceShader);
    // The shader is set before the quad is made, and the values are written into the vertices that
    // RenderQuad returns, before anything else is drawn.
    WriteWaterValues(water->RenderQuad(UVQuad(0.0f, 0.0f, 1.0f, 1.0f, 1),
                                       Quad(0.0f, 0.0f, ScreenWidth, ScreenHeight), colour),
                     *water);
    g_GraphicsManager.SetShader(shader);
    g_GraphicsManager.SetBlendFactors(saved.SrcRGB, saved.DstRGB, saved.SrcAlpha, saved.DstAlpha);
}

// Writes what the water shader needs into the quad's vertices. The order of the list is the
// shader's input order, so entries cannot be moved or inserted here alone. Without a player,
// position and velocity are zero.
void RoomView::WriteWaterValues(float* vertices, const ZIRK::Graphics::ImageBase& water) const
{
    // At least 1, as both sizes are divided by below.
    const float textureWidth = static_cast<float>(std::max(water.GetTextureWidth(), 1u));
    const float textureHeight = static_cast<float>(std::max(water.GetTextureHeight(), 1u));
    const Vector2 corner = WorldToScreenPosition(m_room.GetTopLeftPos());
    const Entity* player = Run::Player(0);
    const Vector2 playerAt = player != nullptr ? WorldToSurfaceCoords(player->Position, water) : Vector2();
    const Vector2 playerVelocity = player != nullptr ? player->Velocity : Vector2();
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

// Writes four values per ring and then two for the room's proportions. Slots 8 and 9 follow
// directly after the second ring, so this layout has space for two rings and no more.
void RoomView::WriteShockwaveValues(float* vertices, const ZIRK::Graphics::ImageBase& surface) const
{
    float values[kShockwaveValueCount] = {};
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
        // The strength falls quickly at first and slowly later: full at age 0, about 0.43 of it
        // after a quarter of the life, 0.24 at half, and zero at the end. Finished rings were
        // skipped above, so a ring with no life does not reach this division.
        target[3] = wave.Strength *
                    (1.0f - std::pow(static_cast<float>(wave.Age) / static_cast<float>(wave.LifeSpan), 0.4f));
    }
    // The room's inner area over the texture, measured without scroll and shake.
    const Vector2 topLeft = WorldToScreenPoint(m_room.GetTopLeftPos(), true);
    const Vector2 bottomRight = WorldToScreenPoint(m_room.GetBottomRightPos(), true);
    const float width = (bottomRight.X - topLeft.X) * PixelsPerPoint /
                        static_cast<float>(std::max(surface.GetTextureWidth(), 1u));
    const float height = (bottomRight.Y - topLeft.Y) * PixelsPerPoint /
                         static_cast<float>(std::max(surface.GetTextureHeight(), 1u));
    // Scales the rings against the normal room. On a 512-pixel texture at one pixel per point, an
    // area 338 wide gives 1 and one of 676 gives 0.5. An area without width gives 0, not a
    // division by zero.
    values[8] = width > 0.0f ? kRingRatioX / width : 0.0f;
    values[9] = height > 0.0f ? kRingRatioY / height : 0.0f;
    ZIRK::Graphics::WriteQuadVertexValues(vertices, surface.GetVertexSize(), values, kShockwaveValueCount);
}

// Draws the scene from back to front. The depth limits handed to the entity list rise from call to
// call, 5000, 10000 and then the rows from 20030, so moving one of these calls changes what covers
// what.
void RoomView::Render()
{
    const StepFacts facts = CurrentStepFacts();
    CreateRoomSurfaces();
    Backdrop& backdrop = GetBackdrop();
    const Vector2 offset = m_room.RenderScrollOffset;
    const Vector2 origin = GetRoomOrigin();
    const int32_t backdropType = backdrop.GetCurrentType();

    // The whole scene is redirected only if the option is on, the surface exists and a ring is
    // running; otherwise it goes straight to the current target.
    const bool shockwave = Rendering.Shockwave && m_surfaces->Shockwave && IsShockwaveRunning();
    if (shockwave)
    {
        PushTarget(m_surfaces->Shockwave.Get(), true, "shockwave");
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    }
    m_fxLayers.RenderBehind(GetFxScene());
    // With a shockwave the fill waits until the scene surface is closed, and then goes on the
    // outer target beneath the quad.
    if (backdropType == kBrownFloorBackdrop && !shockwave)
        FillInnerArea(origin);
    if (!Rendering.Shockwave)
        RenderRadialShockwaves();

    const bool water = Rendering.WaterSurface && WaterAmount > 0.0f;
    // Read before the water surface is pushed, so that the finished water is blended the way the
    // surrounding scene was.
    const BlendMode beforeWater = g_GraphicsManager.GetBlendMode();
    if (water)
        PushTarget(m_surfaces->FloorWater.Get(), true, "water");
    // Only the floor is left out in a dungeon room; its walls are still drawn below.
    if (m_room.Type != ROOM_DUNGEON)
        backdrop.RenderFloor(origin, FloorColor);
    if (Rendering.Stage == kVeinStage && m_room.Type == ROOM_BOSS)
        RoomDrawLog::Write("boss room veins");
    m_fxLayers.RenderVeins(GetFxScene());
    RenderGridEntities(Kind(GridEntityType::Decoration), m_room.RenderScrollOffset);
    RoomDrawLog::Write("entities below %u", kFloorLevelDepth);
    // Still inside the water surface when there is water, so decorations and floor-level entities
    // are seen through it.
    m_room.GetEntities()->RenderUpTo(kFloorLevelDepth, offset);
    if (water)
    {
        ZIRK::Graphics::g_PassTimer.Mark("water surface");
        ComposeWaterSurface(beforeWater);
        ZIRK::Graphics::g_PassTimer.Mark("scene");
    }

    backdrop.RenderWalls(origin, WallColor, facts.FrameCount);
    // Caustics are left out as soon as there is any darkness or the darkness curse.
    if (Rendering.Caustics && Rendering.Darkness <= 0.0f && !Rendering.DarknessCurse)
        RenderCaustics();
    uint64_t belowEntities = Kind(GridEntityType::Door);
    // With water these three kinds are already part of the water surface; drawing them again would
    // put them on top of the water.
    if (!water)
        belowEntities |= Kind(GridEntityType::Pit) | Kind(GridEntityType::TrapDoor) | Kind(GridEntityType::Stairs);
    RenderGridEntities(belowEntities, m_room.RenderScrollOffset);
    RoomDrawLog::Write("entities below %u", kBelowDoorsDepth);
    m_room.GetEntities()->RenderUpTo(kBelowDoorsDepth, offset);

    const BackdropConfig& config = backdrop.GetCurrentConfig();
    // No shading for a backdrop that is one full image or has no walls, nor when the picture did
    // not load.
    if (!config.FullImage && config.Walls > 0 && m_shadingImage)
    {
        RenderShading(*m_shadingImage, origin);
    }
    // Laid down after the doors and the entities below them, which are therefore darkened, but
    // before the remaining grid entities and the entity rows, which are not.
    RenderShadowSurface(*m_surfaces->Shadow);
    m_fxLayers.RenderBackground(GetFxScene());
    RenderPlayerGlows();

    // Everything except the five kinds drawn earlier, so no grid entity appears twice and a new
    // type is drawn here without further changes.
    RenderGridEntities(kAllKinds & ~(Kind(GridEntityType::Decoration) | Kind(GridEntityType::Pit) |
                                     Kind(GridEntityType::Door) | Kind(GridEntityType::TrapDoor) |
                                     Kind(GridEntityType::Stairs)),
                       m_room.RenderScrollOffset);
    RenderEntityRows(offset);
    RenderSpotLights();
    if (facts.HasDebugFlag(kDebugFlagGridPaths))
        RenderGridPathOverlay(offset);
    if (facts.HasDebugFlag(kDebugFlagGridIndices))
        RenderGridIndexOverlay(offset);
    RenderLightingComposite();
    m_fxLayers.RenderForeground(GetFxScene());

    if (shockwave)
    {
        // Closes the scene surface so that it can serve as the picture for the quad below, which
        // is drawn on the target in use before Render began.
        PresentAndPop("shockwave");
        ZIRK::Graphics::g_PassTimer.Mark("shockwave");
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        if (backdropType == kBrownFloorBackdrop)
            FillInnerArea(origin);
        // The composite above went into the shockwave surface; this one goes to the outer target,
        // under the quad.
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
        g_GraphicsManager.SetShader(shader);
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    }
    // Drawn last and outside the shockwave surface, so the rings do not distort the text.
    if (facts.HasDebugFlag(kDebugFlagRoomText))
        RenderDebugText();
}
