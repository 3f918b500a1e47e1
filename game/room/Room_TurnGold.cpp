#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "grid/GridEntity.h"
#include "room/Room.h"

namespace {

constexpr uint32_t kGoldenPoop = 3;
// Cells marked this high stay clear: a destroyed poop is not replaced there.
constexpr int kGoldenPoopPathLimit = 900;

ColorMod GoldColor(float red, float green)
{
    ColorMod color;
    color.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    color.SetColorize(red, green, 0.0f, 0.8f);
    color.SetOffset(0.0f, 0.0f, 0.0f);
    return color;
}

} // namespace

// The floor and walls turn to gold, poop becomes golden poop and every other grid entity is
// tinted gold.
void Room::TurnGold()
{
    m_view.FloorColor = GoldColor(5.0f, 3.0f);
    m_view.WallColor = m_view.FloorColor;
    const ColorMod gridGold = GoldColor(3.0f, 1.8f);
    for (int index = 0; index < kMaxGridSize; ++index)
    {
        GridEntity* grid = GetGridEntity(index);
        if (grid == nullptr)
            continue;
        if (grid->GetType() != GridEntityType::Poop)
        {
            grid->GetSprite().SetColor(gridGold);
            continue;
        }
        if (grid->GetVariant() == kGoldenPoop)
            continue;
        grid->Destroy(false);
        const uint32_t seed = Random();
        if (GetGridPath(index) <= kGoldenPoopPathLimit)
            SpawnGridEntity(index, GridEntityType::Poop, kGoldenPoop, seed, 0);
    }
}
