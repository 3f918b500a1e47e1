/*
 * Sets up, merges, updates and draws rocks, all steered by m_desc.State and m_desc.Variant.
 * LoadGraphics has to run before PostInit: it turns state 0 into intact, which PostInit demands
 * before it joins a rock with its neighbours into a big one. Variant holds either a plain frame
 * number or, from RockBigPartBase up, a big-rock part, and UpdateAnimFrame turns both into the
 * frame shown. Update then keeps the collision class in step with the state and burns the fuse,
 * while Render draws the rock or its rubble.
 */
#include "grid/GridEntity_Rock.h"

#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kDropShiftIdx = 35;
// Above the limit of 900 that the reward plate sets for one of its poops, so an intact rock's cell
// is turned down there.
constexpr int32_t kPathIntact = 1000;
constexpr int32_t kBombFuse = 3;
// The highlight flashes for 11 frames every 300, peaking at this offset.
constexpr int32_t kHighlightPeriod = 300;
constexpr float kHighlightPeak = 0.3f;

struct BackdropSheet
{
    int32_t Backdrop;
    const char* Sheet;
};

constexpr BackdropSheet kStageSheets[] = {
    {2, "gfx/grid/rocks_earth.png"},      {3, "gfx/grid/rocks_cinder.png"},
    {4, "gfx/grid/rocks_grotto.png"},       {5, "gfx/grid/rocks_bone.png"},
    {6, "gfx/grid/rocks_drowned.png"}, {7, "gfx/grid/rocks_shale.png"},
    {8, "gfx/grid/rocks_shale.png"},      {9, "gfx/grid/rocks_shale.png"},
    {10, "gfx/grid/rocks_flesh.png"},       {11, "gfx/grid/rocks_flesh.png"},
    {12, "gfx/grid/rocks_scar.png"}, {13, "gfx/grid/rocks_paleflesh.png"},
    {27, "gfx/grid/rocks_paleflesh.png"},   {14, "gfx/grid/rocks_ash.png"},
    {15, "gfx/grid/rocks_marble.png"},  {23, "gfx/grid/rocks_secretroom.png"},
};

const char* StageSheet(int32_t backdrop)
{
    for (const BackdropSheet& entry : kStageSheets)
    {
        if (entry.Backdrop == backdrop)
            return entry.Sheet;
    }
    return nullptr;
}

Entity_Player* FirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

bool HasTrinket(const Entity_Player* player, int32_t trinket)
{
    return player != nullptr && player->Inventory.HasTrinket(trinket);
}

} // namespace

void GridEntity_Rock::LoadGraphics()
{
    Anim = "normal";
    m_rubbleAnim = "rubble";
    m_sprite.Load("gfx/grid/grid_rock.anm2", false);
    // The sheet has to be swapped before LoadGraphics is called; a backdrop without an entry keeps
    // the one the anm2 names.
    if (const char* sheet = StageSheet(ActiveRoom().CurrentBackdropType()))
        m_sprite.ReplaceSpritesheet(0, sheet);
    m_sprite.LoadGraphics();
    // State 0 marks a rock not yet set up. One that comes with a state keeps its Variant, so its
    // frame or big-rock part survives the load.
    if (m_desc.State == 0)
    {
        m_desc.State = kStateIntact;
        ChoosePlainFrame();
    }
    SetPath(m_desc.State == kStateIntact ? kPathIntact : 0);
    SetAnimByType();
    // The class follows the state from here on, as every update sets it.
    SetCollisionClass(m_desc.State == kStateBroken ? GridCollisionClass::None : GridCollisionClass::Solid);
    if (m_desc.State == kStateBroken)
        AddRubble();
    UpdateAnimFrame();
}

void GridEntity_Rock::ChoosePlainFrame()
{
    RNG look;
    // Setting the low bit keeps the seed from being zero. Only the room and the cell go into it,
    // so a rock that SetBigRockFrame turns back to plain gets the same frame it drew at setup.
    look.SetSeed((ActiveRoom().RoomDecorationSeed() + static_cast<uint32_t>(m_gridIndex)) | 1u, kDropShiftIdx);
    const AnimationData* normal = m_sprite.GetAnimationData("normal");
    if (normal == nullptr)
    {
        Log(LOG_WARN, "[warn] GridEntityRock animation %s is NULL\n", "normal");
        SetVariant(0);
        return;
    }
    SetVariant(look.RandomInt(static_cast<uint32_t>(std::max(normal->FrameNum, 0))));
}

void GridEntity_Rock::SetAnimByType()
{
    switch (m_desc.Type)
    {
    case GridEntityType::RockBlock:
        Anim = "black";
        break;
    case GridEntityType::RockTinted:
        Anim = "tinted";
        break;
    case GridEntityType::RockBomb:
        Anim = "bombrock";
        FrameCnt = m_desc.State == kStateIntact ? kBombFuse : -1;
        break;
    case GridEntityType::RockAlt:
        Anim = "alt";
        m_rubbleAnim = "rubble_alt";
        break;
    case GridEntityType::RockSuperSpecial:
        Anim = m_desc.State == kStateCracked ? "ss_broken" : "superspecial";
        break;
    default:
        // Lower variants are plain frames and keep the "normal" that LoadGraphics set beforehand.
        if (m_desc.Variant >= RockBigPartBase)
            Anim = "big";
        break;
    }
}

// The pieces are drawn anew at each load; the list is emptied first so a second load in
// one visit cannot pile up copies.
void GridEntity_Rock::AddRubble()
{
    RNG pieces;
    pieces.SetSeed(m_desc.SpawnSeed, kDropShiftIdx);
    // One or two pieces, no more than m_rubbleOffsets holds. Each coordinate runs from -7 to 8:
    // floor(16 * 0.99) is 15, and 8 - 15 = -7.
    const int32_t count = static_cast<int32_t>(pieces.Next() & 1u) + 1;
    m_rubbleCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const float a = std::floor(16.0f * pieces.RandomFloat());
        const float b = std::floor(16.0f * pieces.RandomFloat());
        m_rubbleOffsets[m_rubbleCount++] = Vector2(8.0f - b, 8.0f - a);
    }
}

void GridEntity_Rock::UpdateAnimFrame()
{
    const int32_t frame = GetBigRockFrame();
    m_sprite.SetFrame(Anim, static_cast<float>(frame >= 0 ? frame : static_cast<int32_t>(m_desc.Variant)));
}

void GridEntity_Rock::SetBigRockFrame(int32_t frame)
{
    if (frame >= 0)
    {
        Anim = "big";
        SetVariant(RockBigPartBase + static_cast<uint32_t>(frame));
    }
    else
    {
        Anim = "normal";
        ChoosePlainFrame();
    }
    UpdateAnimFrame();
}

int32_t GridEntity_Rock::GetBigRockFrame() const
{
    return m_desc.Variant >= RockBigPartBase ? static_cast<int32_t>(m_desc.Variant - RockBigPartBase) : -1;
}

int32_t GridEntity_Rock::GetAltRockType()
{
    switch (ActiveRoom().CurrentBackdropType())
    {
    case BackdropCave: case BackdropBone: case BackdropDrowned: case BackdropHollow:
        return AltRockSecond;
    case BackdropClay: case BackdropFlesh: case BackdropRot: case BackdropAsh:
        return AltRockThird;
    case BackdropSinew: case BackdropVeins: case BackdropBlood: case BackdropMarble:
        return AltRockFourth;
    default:
        return AltRockFirst;
    }
}

void GridEntity_Rock::SetPath(int32_t value)
{
    if (m_grid != nullptr && m_gridIndex >= 0 && m_gridIndex < RoomGrid::kMaxGridSize)
        m_grid->SetGridPath(m_gridIndex, value);
}

GridEntity_Rock* GridEntity_Rock::NeighbourRock(int32_t columnStep, int32_t rowStep) const
{
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    if (grid == nullptr || grid->GetWidth() < 1)
        return nullptr;
    // Column and row are stepped separately so that a step over the edge doesn't wrap: in a grid
    // 15 wide, cell 14 with a column step of 1 asks for column 15 of row 0, not for cell 15, the
    // first of row 1.
    const int column = m_gridIndex % grid->GetWidth() + columnStep;
    const int row = m_gridIndex / grid->GetWidth() + rowStep;
    const int index = grid->GetGridIndexAt(column, row);
    return index >= 0 ? dynamic_cast<GridEntity_Rock*>(ActiveRoom().GridEntityInCell(index)) : nullptr;
}

bool GridEntity_Rock::IsPlainNeighbour(int32_t columnStep, int32_t rowStep) const
{
    const GridEntity_Rock* rock = NeighbourRock(columnStep, rowStep);
    // A rock already in a big rock fails here, so a second group can't claim its cell.
    return rock != nullptr && rock->GetType() == GridEntityType::Rock && rock->GetBigRockFrame() < 0;
}

void GridEntity_Rock::SetNeighbourFrame(int32_t columnStep, int32_t rowStep, int32_t frame) const
{
    if (GridEntity_Rock* rock = NeighbourRock(columnStep, rowStep))
        rock->SetBigRockFrame(frame);
}

void GridEntity_Rock::PostInit()
{
    if (m_desc.Type != GridEntityType::Rock || m_desc.State != kStateIntact || m_desc.SpawnCount != 1 ||
        GetBigRockFrame() >= 0)
        return;
    RNG drops;
    drops.SetSeed(m_desc.SpawnSeed, kDropShiftIdx);
    if ((drops.Next() & 3u) == 0)
        return;
    // Bit 1 is the right neighbour, 2 the one below, 4 the diagonal one. Mask 3 lacks the diagonal
    // and takes the vertical pair; 0 and 4 leave the rock as it is.
    uint32_t mask = (IsPlainNeighbour(1, 0) ? 1u : 0u) | (IsPlainNeighbour(0, 1) ? 2u : 0u) |
                    (IsPlainNeighbour(1, 1) ? 4u : 0u);
    // With all three free, the square stands one time in four. Otherwise 7 - RandomInt(7) draws a
    // mask from 1 to 7: a 2 gives mask 5 and a horizontal pair, a 3 gives 4 and no merge, a 0 the
    // square after all.
    if (mask == 7 && (drops.Next() & 3u) != 0)
        mask = 7 - drops.RandomInt(7);
    switch (mask)
    {
    case 1: case 5:
        SetBigRockFrame(0);
        SetNeighbourFrame(1, 0, 1);
        break;
    case 2: case 3: case 6:
        SetBigRockFrame(2);
        SetNeighbourFrame(0, 1, 3);
        break;
    case 7:
        SetBigRockFrame(4);
        SetNeighbourFrame(1, 0, 5);
        SetNeighbourFrame(0, 1, 6);
        SetNeighbourFrame(1, 1, 7);
        break;
    default:
        break;
    }
}

bool GridEntity_Rock::IsHighlightEligible() const
{
    if (m_desc.Type == GridEntityType::RockTinted || m_desc.Type == GridEntityType::RockSuperSpecial)
        return true;
    return m_desc.Type != GridEntityType::RockBlock && ActiveRoom().DungeonRockIdx() == m_gridIndex;
}

void GridEntity_Rock::UpdateHighlight()
{
    if (!IsHighlightEligible())
        return;
    if (!HasTrinket(FirstPlayer(), TrinketRockHighlight))
    {
        // Clears a flash cut short by losing the trinket; without this the rock would keep its
        // brightened colour.
        if (m_sprite.GetColor().Offset[0] != 0.0f)
            m_sprite.SetColor(ColorMod());
        return;
    }
    const int32_t m = ActiveRoom().RoomFrameCount() % kHighlightPeriod;
    if (m > 10)
        return;
    // Rises and falls in a straight line: m = 2 gives (1 - 3/5) * 0.3 = 0.12, m = 5 the full 0.3.
    // At m = 10 it is back at 0, so no brightening is left over for the rest of the period.
    const float x = (1.0f - std::fabs(static_cast<float>(m) - 5.0f) / 5.0f) * kHighlightPeak;
    ColorMod flash;
    flash.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    flash.SetColorize(0.0f, 0.0f, 0.0f, 0.0f);
    flash.SetOffset(x, x, x);
    m_sprite.SetColor(flash);
}

void GridEntity_Rock::Update()
{
    UpdateHighlight();
    m_sprite.Update();
    switch (m_desc.State)
    {
    case kStateIntact:
    case kStateCracked:
        SetCollisionClass(GridCollisionClass::Solid);
        break;
    case kStateBroken:
        SetCollisionClass(GridCollisionClass::None);
        break;
    case kStateLit:
    {
        SetCollisionClass(GridCollisionClass::Solid);
        // The value before the decrement is tested, so a fuse of 3 reads 3, 2, 1, 0 and the rock
        // goes on the fourth lit update. Destroy can end in RevealCrawlSpace, which may delete
        // this rock, so no member may be touched after it.
        const int32_t fuse = FrameCnt--;
        if (fuse <= 0)
            Destroy(false);
        break;
    }
    default:
        break;
    }
}

// Takes the finished screen position, unlike GridEntity::RenderSprite, which adds the render
// position to an offset itself. The layer states outlast the draw, so the flip and quarter turn
// are undone afterwards; otherwise they would add up from one draw to the next.
void GridEntity_Rock::RenderSprite(const Vector2& position)
{
    const Entity_Player* player = FirstPlayer();
    const bool upsideDown =
        player != nullptr && player->GetEffects().HasCollectibleEffect(CollectibleUpsideDown);
    if (upsideDown)
    {
        for (AnmLayerState& layer : m_sprite.LayerStates)
        {
            layer.FlipY = !layer.FlipY;
            layer.Rotation -= 90.0f;
        }
    }
    m_sprite.Render(position);
    if (upsideDown)
    {
        for (AnmLayerState& layer : m_sprite.LayerStates)
        {
            layer.FlipY = !layer.FlipY;
            layer.Rotation += 90.0f;
        }
    }
}

void GridEntity_Rock::Render(const Vector2& offset)
{
    const Vector2 position = GetRenderPosition() + offset;
    if (m_desc.State == kStateIntact || m_desc.State == kStateCracked)
    {
        RenderSprite(position);
        return;
    }
    if (m_desc.State != kStateBroken)
        return;
    const AnimationData* rubble = m_sprite.GetAnimationData(m_rubbleAnim);
    if (rubble == nullptr)
    {
        Log(LOG_WARN, "[warn] GridEntity_Rock: RubbleAnim %s is NULL\n", m_rubbleAnim.c_str());
        return;
    }
    // An animation without frames has no frame to show.
    if (rubble->FrameNum <= 0)
        return;
    for (int32_t piece = 0; piece < m_rubbleCount; ++piece)
    {
        // All pieces show the same frame and differ in their offset: variant 5 with 4 rubble
        // frames gives 6 % 4 = 2. The FrameNum check above also keeps this from dividing by zero.
        m_sprite.SetFrame(m_rubbleAnim, static_cast<float>((m_desc.Variant + 1) % static_cast<uint32_t>(rubble->FrameNum)));
        AnmLayerState* layer = m_sprite.GetLayer(0);
        if (layer == nullptr)
        {
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.GetFilename().c_str(), 0);
            return;
        }
        layer->Offset = m_rubbleOffsets[piece];
        m_sprite.Update();
        RenderSprite(position);
    }
}
