/*
 * Draws pits and sets how they block, including pits that have been bridged or carry a ladder.
 * LoadGraphics picks the sheet and the bridge picture from the room's backdrop and water; PostInit
 * then looks at the eight cells around and chooses the frame whose edges join up with neighbouring
 * pits. The state in m_desc says whether a bridge lies across, and UpdateCollision turns that
 * state and HasLadder into the collision class and the path value of the cell.
 */
#include "grid/GridEntity_Pit.h"

#include "Graphics/ImageBase.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPathPit = 3000;
constexpr uint32_t kAcidShiftIdx = 2;
constexpr const char* kPlainBridge = "gfx/grid/grid_bridge.png";

struct PitLook
{
    int32_t Backdrop;
    const char* Sheet;
    const char* Bridge;
};

// A backdrop without an entry keeps the sheet named by the animation file and gets the plain
// bridge.
constexpr PitLook kDryLooks[] = {
    {5, "gfx/grid/grid_pit_bone.png", "gfx/grid/grid_bridge_bone.png"},
    {7, "gfx/grid/grid_pit_shale.png", "gfx/grid/grid_bridge_shale.png"},
    {14, "gfx/grid/grid_pit_shale.png", "gfx/grid/grid_bridge_shale.png"},
    {8, "gfx/grid/grid_pit_dust.png", "gfx/grid/grid_bridge_dust.png"},
    {9, "gfx/grid/grid_pit_rot.png", "gfx/grid/grid_bridge_rot.png"},
    {10, "gfx/grid/grid_pit_flesh.png", "gfx/grid/grid_bridge_flesh.png"},
    {11, "gfx/grid/grid_pit_flesh.png", "gfx/grid/grid_bridge_flesh.png"},
    {15, "gfx/grid/grid_pit_marble.png", "gfx/grid/grid_bridge_marble.png"},
    {16, "gfx/grid/grid_pit_darkroom.png", kPlainBridge},
    {18, "gfx/grid/grid_pit_abyss.png", kPlainBridge},
};

// Backdrops 10 and 11 choose between acid and blood (null sheet here).
constexpr PitLook kWaterLooks[] = {
    {5, "gfx/grid/grid_pit_water_bone.png", "gfx/grid/grid_bridge_bone.png"},
    {6, "gfx/grid/grid_pit_water_drowned.png", "gfx/grid/grid_bridge_drowned.png"},
    {9, "gfx/grid/grid_pit_water_rot.png", "gfx/grid/grid_bridge_rot.png"},
    {10, nullptr, "gfx/grid/grid_bridge_flesh.png"},
    {11, nullptr, "gfx/grid/grid_bridge_flesh.png"},
    {12, "gfx/grid/grid_pit_blood_scar.png", "gfx/grid/grid_bridge_scar.png"},
};

// Returns null when the backdrop isn't listed, which callers must handle.
template <size_t N>
const PitLook* FindLook(const PitLook (&looks)[N], int32_t backdrop)
{
    for (const PitLook& look : looks)
    {
        if (look.Backdrop == backdrop)
            return &look;
    }
    return nullptr;
}

bool Has(uint32_t neighbours, uint32_t bits)
{
    // True only when all the given bits are set, not just one of them.
    return (neighbours & bits) == bits;
}

} // namespace

// The four straight neighbours select the case, and the diagonals then decide whether an inner
// corner has to be drawn. A diagonal matters only where both straight neighbours beside it are
// pits: with left and up present, a missing upper left cell gives frame 17 instead of 3.
int32_t GridEntity_Pit::ChooseFrame(uint32_t neighbours, bool alternate)
{
    const uint32_t mask = neighbours & (Left | Up | Right | Down);
    const bool upLeftMissing = !Has(neighbours, UpLeft);
    const bool upRightMissing = !Has(neighbours, UpRight);
    const bool downLeftMissing = !Has(neighbours, DownLeft);
    const bool downRightMissing = !Has(neighbours, DownRight);
    switch (mask)
    {
    case 0:
        // A lone pit has two looks, and the caller's choice decides between them.
        return alternate ? 16 : 0;
    case Left | Up:
        return upLeftMissing ? 17 : 3;
    case Up | Right:
        return upRightMissing ? 18 : 6;
    case Left | Down:
        return downLeftMissing ? 19 : 9;
    case Right | Down:
        return downRightMissing ? 20 : 12;
    case Left | Up | Down:
        return upLeftMissing ? 26 : 11;
    case Up | Right | Down:
        return upRightMissing ? 25 : 14;
    case Left | Up | Right:
    {
        // Missing corners add up: upper right alone gives 27, upper left alone 28, both 29.
        const int32_t a = (upRightMissing ? 1 : 0) + (upLeftMissing ? 2 : 0);
        return a == 0 ? 7 : 26 + a;
    }
    case Left | Right | Down:
    {
        // The same sum for the lower corners gives 30, 31 or 32.
        const int32_t a = (downRightMissing ? 1 : 0) + (downLeftMissing ? 2 : 0);
        return a == 0 ? 13 : 29 + a;
    }
    case Left | Up | Right | Down:
    {
        // The upper corners take precedence, giving 21 to 23. The lower ones are looked at only
        // when both upper cells are pits, and they change the frame only when both are missing.
        const int32_t a = (upLeftMissing ? 1 : 0) + (upRightMissing ? 2 : 0);
        if (a != 0)
            return 20 + a;
        return downLeftMissing && downRightMissing ? 24 : 15;
    }
    default:
        // What remains is a single straight neighbour or an opposite pair; no corner is involved,
        // so the mask itself is the frame number.
        return static_cast<int32_t>(mask);
    }
}

void GridEntity_Pit::SetPath(int32_t value)
{
    if (m_grid != nullptr && m_gridIndex >= 0 && m_gridIndex < RoomGrid::kMaxGridSize)
        m_grid->SetGridPath(m_gridIndex, value);
}

void GridEntity_Pit::LoadGraphics()
{
    // A pit bridged earlier must be passable as soon as it is loaded again.
    if (m_desc.State == kStateBridge)
    {
        SetCollisionClass(GridCollisionClass::None);
        SetPath(0);
    }
    else
    {
        SetCollisionClass(GridCollisionClass::Pit);
        SetPath(kPathPit);
    }
    const int32_t backdrop = ActiveRoom().CurrentBackdropType();
    const bool water = ActiveRoom().RoomHasWaterPits();
    if (water)
        LoadWaterSprite(backdrop);
    else
        LoadDrySprite(backdrop);
    // Both loaders load the animation without its graphics, so that sheets can be swapped first;
    // the graphics are loaded here, after the swap.
    m_sprite.LoadGraphics();
    // A placeholder until PostInit knows the neighbours.
    m_sprite.SetFrame("pit", 0.0f);
    m_sprite.SetOffset(Vector2(2.0f, 2.0f));
    const PitLook* look = water ? FindLook(kWaterLooks, backdrop) : FindLook(kDryLooks, backdrop);
    const char* bridge = look != nullptr ? look->Bridge : kPlainBridge;
    // Loaded even for an open pit, so MakeBridge only has to change the state. If loading fails,
    // Render leaves the bridge out.
    BridgeImage = ResourcePaths::LoadImage(bridge);
    if (!BridgeImage || !BridgeImage->IsLoaded())
        Log(LOG_ASSERT, "Could not load bridge image %s.\n", bridge);
}

void GridEntity_Pit::LoadWaterSprite(int32_t backdrop)
{
    m_sprite.Load("gfx/grid/grid_pit_water.anm2", false);
    m_sprite.PlayOverlay("highlights", false);
    const AnimationData* highlights = m_sprite.GetAnimationData("highlights");
    const uint32_t frames = highlights != nullptr && highlights->FrameNum > 0 ? highlights->FrameNum : 0;
    // Starts the highlights at a random frame, so pits side by side needn't shimmer in step.
    m_sprite.SetOverlayFrame("highlights", static_cast<float>(RandomInt(frames)));
    const PitLook* look = FindLook(kWaterLooks, backdrop);
    if (look == nullptr)
        return;
    const char* sheet = look->Sheet;
    if (sheet == nullptr)
    {
        RNG pool;
        // The seed belongs to the room and not to the pit, so all pits of a room agree on acid or
        // blood.
        pool.SetSeedChecked(ActiveRoom().RoomDecorationSeed(), kAcidShiftIdx);
        sheet = (pool.Next() & 1u) != 0 ? "gfx/grid/grid_pit_acid_flesh.png" : "gfx/grid/grid_pit_blood_flesh.png";
    }
    // Water sheets replace every layer, while the dry sheet replaces layer 0 alone.
    for (uint32_t layer = 0; layer < m_sprite.GetLayerCount(); ++layer)
        m_sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
}

void GridEntity_Pit::LoadDrySprite(int32_t backdrop)
{
    m_sprite.Load("gfx/grid/grid_pit.anm2", false);
    if (const PitLook* look = FindLook(kDryLooks, backdrop))
        m_sprite.ReplaceSpritesheet(0, look->Sheet);
}

uint32_t GridEntity_Pit::FindNeighbours() const
{
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    // The width check also guards the divisions below.
    if (grid == nullptr || grid->GetWidth() < 1)
        return 0;
    // In a grid 15 wide, index 17 is column 2 of row 1.
    const int column = m_gridIndex % grid->GetWidth();
    const int row = m_gridIndex / grid->GetWidth();
    struct Step
    {
        int Column;
        int Row;
        Neighbour Bit;
    };
    constexpr Step kSteps[] = {{-1, 0, Left},     {0, -1, Up},       {1, 0, Right},    {0, 1, Down},
                               {-1, -1, UpLeft},  {1, -1, UpRight},  {-1, 1, DownLeft}, {1, 1, DownRight}};
    uint32_t neighbours = 0;
    for (const Step& step : kSteps)
    {
        const int index = grid->GetGridIndexAt(column + step.Column, row + step.Row);
        // Only the type is compared, so a pit with a bridge still counts as a neighbour and the
        // edges around it don't change.
        if (index >= 0 && grid->GetGridEntityType(index) == GridEntityType::Pit)
            neighbours |= step.Bit;
    }
    return neighbours;
}

void GridEntity_Pit::PostInit()
{
    const uint32_t neighbours = FindNeighbours();
    // The lone pit's look is cosmetic and comes from the global generator.
    const bool alternate = (neighbours & (Left | Up | Right | Down)) == 0 && (Random() & 1u) != 0;
    // The chosen frame is stored as the variant, so this overwrites whatever variant the pit had
    // before.
    SetVariant(static_cast<uint32_t>(ChooseFrame(neighbours, alternate)));
    m_sprite.SetFrame("pit", static_cast<float>(m_desc.Variant));
}

void GridEntity_Pit::Update()
{
    // Counts down to 0 and stops there.
    if (m_desc.VarData > 0)
        --m_desc.VarData;
    m_sprite.Update();
}

void GridEntity_Pit::Render(const Vector2& offset)
{
    const Vector2 position = GetRenderPosition() + offset;
    if (m_sprite.Loaded)
        m_sprite.Render(position);
    if (m_desc.State != kStateBridge || !BridgeImage || !BridgeImage->IsLoaded())
        return;
    const Vector2 half(static_cast<float>(BridgeImage->GetWidth()) * 0.5f,
                       static_cast<float>(BridgeImage->GetHeight()) * 0.5f);
    // The picture is drawn directly and not through a sprite, so the screen shake must be added
    // here. Subtracting half its size centres it on the cell: a picture 40 wide starts 20 to the
    // left.
    BridgeImage->RenderAt(position + Run::ScreenShakeOffset() - half, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void GridEntity_Pit::UpdateCollision()
{
    // A bridge outranks a ladder: the cell is then free for everyone and its path value is 0.
    if (m_desc.State == kStateBridge)
    {
        SetPath(0);
        SetCollisionClass(GridCollisionClass::None);
        return;
    }
    SetPath(kPathPit);
    // A ladder lets only the player across; the path value stays that of a pit.
    SetCollisionClass(HasLadder ? GridCollisionClass::WallExceptPlayer : GridCollisionClass::Pit);
}

void GridEntity_Pit::SetLadder(bool ladder)
{
    HasLadder = ladder;
    UpdateCollision();
}

void GridEntity_Pit::MakeBridge()
{
    m_desc.State = kStateBridge;
    // The collision follows the state only through this call, so a change of state without it
    // would leave the old class in place.
    UpdateCollision();
}
