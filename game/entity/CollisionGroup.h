#pragma once

#include <bit>
#include <cstdint>

// The groups of the entity list's collision pass an entity joins, as bits of a mask. The
// first seven have cells of their own, in this order.
namespace CollisionGroup {

constexpr uint32_t Familiars = 1u << 0;
constexpr uint32_t TearsAndKnives = 1u << 1;
constexpr uint32_t BombsAndNPCs = 1u << 2;
constexpr uint32_t EnemyProjectiles = 1u << 3;
constexpr uint32_t PickupsAndSlots = 1u << 4;
constexpr uint32_t EnemyHittingProjectiles = 1u << 5;
constexpr uint32_t SplitNPCs = 1u << 6;
constexpr uint32_t WithCells = (1u << 7) - 1;
// Met one by one by the groups, outside the cells, yet numbered in the pass.
constexpr uint32_t Players = 1u << 7;
// Not collided; kept for the radius queries that ask for effects.
constexpr uint32_t Effects = 1u << 8;

// The number of a group's cells in the list, for one of the groups with cells.
constexpr uint32_t CellsOf(uint32_t group)
{
    return static_cast<uint32_t>(std::countr_zero(group));
}

} // namespace CollisionGroup
