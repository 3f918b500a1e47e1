/*
 * Lets scripts change the room's grid, set off explosions and draw or measure text. A grid spawn
 * turns the point into a cell index, checks what stands there, spawns, and reads the cell back for
 * its answer. The text functions share one font owned by the manager, so drawing and measuring
 * agree. Without a game or manager the calls do nothing and return null or 0.
 */
#include "lua/LuaVemorWorldApi.h"

#include <cstdint>
#include <string>

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Math/Random.h"
#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "room/Room.h"

namespace LuaVemorWorldApi {

namespace {

using ZIRK::Math::Vector2;

// The grid's first cell centre and its pitch, in room units.
constexpr float kGridLeft = 40.0f;
constexpr float kGridTop = 120.0f;
constexpr float kCellSize = 40.0f;
// Highest index that is looked up, inclusive. It does not depend on the size of the current room.
constexpr int32_t kMaxGridIndex = 447;

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// The cell under the point, -1 when it lies outside the room's grid.
int32_t CellIndexAt(const Room& room, const Vector2& position)
{
    // Adding a half before the cast picks the nearest cell centre: X = 95 gives 1.375 + 0.5 =
    // 1.875, so column 1, whose centre is at 80.
    const int32_t column = static_cast<int32_t>((position.X - kGridLeft) / kCellSize + 0.5f);
    const int32_t row = static_cast<int32_t>((position.Y - kGridTop) / kCellSize + 0.5f);
    // Both axes are tested before they are combined. In a grid 15 wide, column 15 of row 2 would
    // otherwise become index 45, which is column 0 of row 3.
    if (column < 0 || row < 0 || column >= room.GetGridWidth() || row >= room.GetGridHeight())
        return -1;
    return column + row * room.GetGridWidth();
}

// Guards the cell lookups; the -1 of CellIndexAt fails here.
bool InGrid(int32_t index)
{
    return index >= 0 && index <= kMaxGridIndex;
}

// A solid grid entity stays unless forced; decorations and webs always give way.
bool CellIsTaken(const Room& room, int32_t index)
{
    const GridEntity* grid = room.GetGridEntity(index);
    if (grid == nullptr)
        return false;
    const GridEntityType type = grid->GetType();
    return type != GridEntityType::Decoration && type != GridEntityType::Web;
}

GridEntity* GridSpawn(int32_t type, int32_t variant, const Vector2& position, bool forced)
{
    Room* room = CurrentRoom();
    if (room == nullptr)
        return nullptr;
    const int32_t index = CellIndexAt(*room, position);
    // The index is tested first, because CellIsTaken reads the cell.
    if (InGrid(index) && !forced && CellIsTaken(*room, index))
        return nullptr;
    room->SpawnGridEntity(index, static_cast<GridEntityType>(type), static_cast<uint32_t>(variant), Random(), 0);
    // The entity is read back from the cell, so the script gets whatever stands there after the
    // spawn.
    return InGrid(index) ? room->GetGridEntity(index) : nullptr;
}

void Explode(const Vector2& position, Entity* source, float damage)
{
    if (g_Game == nullptr)
        return;
    // Position, damage and source come from the script; the other arguments are fixed.
    g_Game->BombExplosionEffects(position, damage, 0, ColorMod(), source, 1.0f, true, false);
}

ZIRK::Graphics::Font* TextFont()
{
    return g_Manager != nullptr ? &g_Manager->GetFont(Manager::FONT_TERMINUS_SMALL) : nullptr;
}

void RenderScaledText(const std::string& text, float x, float y, float scaleX, float scaleY, float red, float green,
                      float blue, float alpha)
{
    ZIRK::Graphics::Font* font = TextFont();
    if (font != nullptr)
        font->DrawStringScaled(text.c_str(), x, y, scaleX, scaleY, ZIRK::Graphics::Color(red, green, blue, alpha), 0,
                               false);
}

void RenderText(const std::string& text, float x, float y, float red, float green, float blue, float alpha)
{
    RenderScaledText(text, x, y, 1.0f, 1.0f, red, green, blue, alpha);
}

// No scale goes in, so the result does not follow the scaleX given to RenderScaledText.
int32_t GetTextWidth(const std::string& text)
{
    const ZIRK::Graphics::Font* font = TextFont();
    return font != nullptr ? font->GetStringWidth(text.c_str()) : 0;
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    global.Begin("Vemor")
        .AddFunction<&GridSpawn>("GridSpawn")
        .AddFunction<&Explode>("Explode")
        .AddFunction<&RenderText>("RenderText")
        .AddFunction<&RenderScaledText>("RenderScaledText")
        .AddFunction<&GetTextWidth>("GetTextWidth");
}

} // namespace LuaVemorWorldApi
