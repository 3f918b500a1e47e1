/*
 * Picks and draws the picture of a decoration cell, and lets a puddle tint the first player's
 * trail. LoadGraphics branches on the room type: a dungeon gets the ladder piece named by the
 * variant, any other room a prop drawn at random from the file that fits the backdrop. Update then
 * either animates the prop or, for a puddle, samples the picture under the player. Whether a prop
 * is a puddle is read from its animation name, not from a stored flag.
 */
#include "grid/GridEntity_Decoration.h"

#include <string_view>

#include "core/RoomType.h"
#include "core/WindowLayout.h"
#include "core/ids/GridIds.h"
#include "core/ids/RoomIds.h"
#include "grid/GridFirstPlayer.h"
#include "entity/RoomServices.h"

namespace {

constexpr uint32_t kPropShift = 35;
constexpr int32_t kWaveBackdrop = 20;
constexpr int32_t kPropTries = 20;

const char* PropFile(int32_t backdrop)
{
    if (backdrop >= 4 && backdrop <= 6)
        return "gfx/grid/props_03_grotto.anm2";
    if (backdrop >= 7 && backdrop <= 9)
        return "gfx/grid/props_05_shale.anm2";
    if (backdrop >= 10 && backdrop <= 13)
        return "gfx/grid/props_07_flesh.anm2";
    switch (backdrop)
    {
    case 14:
        return "gfx/grid/props_09_ash.anm2";
    case 15:
        return "gfx/grid/props_10_marble.anm2";
    case 17:
        return "gfx/grid/props_11_the chest.anm2";
    default:
        return "gfx/grid/props_01_flagstone.anm2";
    }
}

bool Contains(std::string_view name, std::string_view part)
{
    return name.find(part) != std::string_view::npos;
}

} // namespace

void GridEntity_Decoration::LoadGraphics()
{
    if (CurrentStepFacts().RoomType == ROOM_DUNGEON)
        LoadLadder();
    else
        LoadProp();
}

void GridEntity_Decoration::LoadLadder()
{
    m_sprite.Load("gfx/grid/tiles_itemdungeon.anm2", true);
    switch (m_desc.Variant)
    {
    case DecorationLadderFirst:
        m_sprite.Play("Ladder1", true);
        break;
    case DecorationLadderSecond:
        m_sprite.Play("Ladder2", true);
        break;
    case DecorationLadderThird:
        m_sprite.Play("Ladder3", true);
        break;
    // Any other variant keeps the loaded file but starts no animation.
    default:
        break;
    }
}

void GridEntity_Decoration::LoadProp()
{
    RNG rng;
    // Adding the cell index gives each cell of a room its own sequence: with a room seed of 1000,
    // cell 17 draws from 1017. The cell index must therefore be set before the graphics are
    // loaded.
    rng.SetSeed(ActiveRoom().RoomDecorationSeed() + static_cast<uint32_t>(m_gridIndex), kPropShift);
    const int32_t backdrop = ActiveRoom().CurrentBackdropType();
    if (CurrentStepFacts().IsWaveMode() && (m_desc.Variant == DecorationWaveProp || backdrop == kWaveBackdrop))
    {
        m_sprite.Load("gfx/grid/props_12_wave.anm2", true);
        m_sprite.PlayRandom(rng.Next());
        return;
    }
    m_sprite.Load(PropFile(backdrop), true);
    if (backdrop == BackdropMarble)
    {
        // The sheet is swapped after the file is loaded, so the graphics have to be loaded again
        // to show it.
        m_sprite.ReplaceSpritesheet(0, "gfx/grid/props_07_flesh_blue.png");
        m_sprite.LoadGraphics();
    }
    ChooseProp(rng, backdrop);
    // Counted only after the choice is final, so that ChooseProp turns down puddles in the cells
    // loaded later.
    if (IsPuddle())
        ActiveRoom().AddRoomDecoration();
}

void GridEntity_Decoration::ChooseProp(RNG& rng, int32_t backdrop)
{
    // Each try takes the next number from the same generator, which keeps the result repeatable.
    // If no try suits, the last prop drawn stays.
    for (int32_t attempt = 0; attempt < kPropTries; ++attempt)
    {
        m_sprite.PlayRandom(rng.Next());
        const std::string_view name = m_sprite.MainAnimation.GetName();
        const bool misplaced = (Contains(name, "Grotto") && backdrop != BackdropCave) ||
                               (Contains(name, "Bone") && backdrop != BackdropBone) ||
                               (Contains(name, "Puddle") && ActiveRoom().RoomDecorationCount() != 0);
        if (!misplaced)
            return;
    }
}

bool GridEntity_Decoration::IsPuddle() const
{
    return Contains(m_sprite.MainAnimation.GetName(), "Puddle");
}

void GridEntity_Decoration::Update()
{
    if (!IsPuddle())
    {
        m_sprite.Update();
        return;
    }
    // A puddle stands still; only its colour matters from here on.
    m_sprite.Stop();
    Entity_Player* player = GridFirstPlayer();
    if (player == nullptr)
        return;
    // The player wades through the puddle where its picture is not see-through.
    constexpr float kVisibleAlpha = 0.01f;
    constexpr float kTrailAlpha = 0.3f;
    const ZIRK::Graphics::Color texel =
        m_sprite.GetTexel(WorldToScreenPoint(player->Position, true), GetRenderPosition(), kVisibleAlpha);
    // A fully transparent texel means the player is beside the puddle, and the trail is left as it
    // was.
    if (texel.A <= 0.0f)
        return;
    ColorMod trail = ColorMod::FromRGB(texel.R, texel.G, texel.B);
    trail.SetA(kTrailAlpha);
    player->SetTrailColor(trail, true);
}
