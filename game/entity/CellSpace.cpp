#include "entity/CellSpace.h"

#include <cmath>

#include "System/Log.h"
#include "entity/EntityList.h"

namespace {

// Positions beyond this are far outside any room; clamping keeps the cell arithmetic exact.
constexpr float kFarOutside = 1.0e6f;

} // namespace

void CellSpace::Clear()
{
    for (Cell& cell : m_cells)
        cell.Count = 0;
}

bool CellSpace::CellRange(float low, float high, int32_t& first, int32_t& last)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return false;
    first = static_cast<int32_t>(std::trunc(std::clamp(low, -kFarOutside, kFarOutside) / kCellSize));
    last = static_cast<int32_t>(std::trunc(std::clamp(high, -kFarOutside, kFarOutside) / kCellSize));
    return true;
}

void CellSpace::insert(Entity* entity)
{
    const ZIRK::Math::Vector2& multi = entity->SizeMulti;
    float halfX = multi.X * entity->Size;
    float halfY = multi.Y * entity->Size;
    const float rotation = entity->GetSpriteRotation();
    if ((multi.X != 1.0f || multi.Y != 1.0f) && rotation != 0.0f)
    {
        const float c = std::cos(rotation * 0.017453292f);
        const float s = std::sin(rotation * 0.017453292f);
        const float rotatedX = std::fabs(halfX * c) + std::fabs(halfY * s);
        const float rotatedY = std::fabs(halfY * c) + std::fabs(halfX * s);
        halfX = rotatedX;
        halfY = rotatedY;
    }
    const ZIRK::Math::Vector2& position = entity->Position;
    const float x1 = position.X - halfX;
    const float x2 = position.X + halfX;
    const float y1 = position.Y - halfY;
    const float y2 = position.Y + halfY;
    if (!(x1 < x2) || !(y1 < y2))
        Log(LOG_ASSERT, "Entity Teleport Detected! Type: %d, Variant: %d, Subtype: %d; Pos: %f, %f; Size: %f, %f",
            entity->Type, entity->Variant, entity->SubType, static_cast<double>(position.X),
            static_cast<double>(position.Y), static_cast<double>(halfX), static_cast<double>(halfY));

    int32_t row1 = 0;
    int32_t row2 = 0;
    int32_t column1 = 0;
    int32_t column2 = 0;
    if (CellRange(y1, y2, row1, row2) && row1 > row2)
        Log(LOG_ASSERT, "CellSpace::insert: y1 > y2\n");
    if (CellRange(x1, x2, column1, column2) && column1 > column2)
        Log(LOG_ASSERT, "CellSpace::insert: x1 > x2\n");

    ForEachCell(x1, y1, x2, y2, [&](int32_t index) {
        Cell& cell = m_cells[index];
        if (cell.Count < kCellCapacity)
            cell.Entities[cell.Count++] = entity;
    });
}

void CellSpace::HandOver(Entity* a, Entity* b) const
{
    if (a == b || !m_owner->GetCollisionPairs().Claim(a->GetCollisionIndex(), b->GetCollisionIndex()))
        return;
    Entity::Collide(a, b);
}

void CellSpace::collide(const CellSpace& other)
{
    for (int32_t index = 0; index < kCellCount; ++index)
    {
        const Cell& mine = m_cells[index];
        const Cell& theirs = other.m_cells[index];
        for (uint32_t i = 0; i < mine.Count; ++i)
        {
            for (uint32_t j = 0; j < theirs.Count; ++j)
                HandOver(mine.Entities[i], theirs.Entities[j]);
        }
    }
}

void CellSpace::CollideSelf()
{
    for (const Cell& cell : m_cells)
    {
        for (uint32_t i = 0; i < cell.Count; ++i)
        {
            for (uint32_t j = i + 1; j < cell.Count; ++j)
                HandOver(cell.Entities[i], cell.Entities[j]);
        }
    }
}

void CellSpace::CollideEntity(Entity* entity)
{
    const float halfX = entity->SizeMulti.X * entity->Size;
    const float halfY = entity->SizeMulti.Y * entity->Size;
    const ZIRK::Math::Vector2& position = entity->Position;
    ForEachCell(position.X - halfX, position.Y - halfY, position.X + halfX, position.Y + halfY,
                [&](int32_t index) {
                    const Cell& cell = m_cells[index];
                    for (uint32_t i = 0; i < cell.Count; ++i)
                        HandOver(cell.Entities[i], entity);
                });
}
