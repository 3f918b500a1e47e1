#pragma once

#include <array>
#include <cstdint>

#include "Math/Vector2.h"

class Entity;
class Entity_NPC;
class RoomGrid;

// The grid path finder every NPC embeds: a shortest-path search over the room's grid path
// values toward a target, direct steering when the target is in sight, flight from a threat
// and aimless roaming. Grid path values: 0 free, 1..949 marked (passable at a higher cost),
// 950 and above impassable. The finder marks its owner's cell so other NPCs pay to cross it.
class NPCAI_Pathfinder
{
public:
    static constexpr int kMaxCells = 448;

    explicit NPCAI_Pathfinder(Entity_NPC* owner);
    // A finder for an entity that is no NPC: it paths and evades, with no status of its own.
    explicit NPCAI_Pathfinder(Entity* owner) : m_owner(owner) {}

    void Reset();
    void ResetMovementTarget();
    void UpdateGridIndex();
    int32_t GetGridIndex() const { return m_gridIndex; }
    int32_t GetEvadeMovementCountdown() const { return m_evadeCountdown; }
    void SetCanCrushRocks(bool value) { m_canCrushRocks = value; }
    bool HasPathFound() const { return m_pathFound; }
    // Whether the last FindGridPath saw a clear line to its goal.
    bool HasDirectPath() const { return m_directLine; }
    const ZIRK::Math::Vector2& GetMovementTarget() const { return m_movementTarget; }

    void FindGridPath(const ZIRK::Math::Vector2& target, float speed, int32_t marker, bool direct);
    void EvadeTarget(const ZIRK::Math::Vector2& threat);
    // True when another mode (charm, fear) handled the movement.
    bool MoveRandomly(bool ignoreStatus);
    void MoveRandomlyBoss(bool ignoreStatus);
    // Roams in straight runs along the grid's axes, preferring long runs that end in open cells.
    void MoveRandomlyAxisAligned(float speed, bool ignoreStatus);
    bool HasPathToPos(const ZIRK::Math::Vector2& position, bool allow1500) const;

private:
    struct BodyShape
    {
        ZIRK::Math::Vector2 Offset;
        bool Big = false;
    };

    BodyShape GetBodyShape() const;
    int32_t AcceptTarget(const RoomGrid& grid, const ZIRK::Math::Vector2& target);
    void FollowCell(int32_t cell, float speed);
    float MarkedCellSlowdown(const RoomGrid& grid, const ZIRK::Math::Vector2& base) const;
    void BuildCostMap(const RoomGrid& grid, const BodyShape& body, int32_t& origin);
    void SearchFrom(const RoomGrid& grid, int32_t origin);
    ZIRK::Math::Vector2 ChooseSteerPoint(const RoomGrid& grid) const;
    void Steer(const ZIRK::Math::Vector2& point, const ZIRK::Math::Vector2& base, float speed, float slowdown);
    // Step 1 of the random movements: true when a status moved the owner instead.
    bool MoveByStatus(bool ignoreStatus);
    int32_t RunLength(const RoomGrid& grid, int32_t direction, bool retry, bool afraid) const;
    bool ChooseAxisRun(const RoomGrid& grid, bool retry, bool afraid);
    bool IsFreeEnd(const RoomGrid& grid, int32_t cell) const;
    bool ChooseEvadePoint(const RoomGrid& grid, const ZIRK::Math::Vector2& threat, float distance, bool threatSees);

    // The NPC's player target and its target point; none for an owner that is no NPC.
    Entity* PlayerTarget() const;
    ZIRK::Math::Vector2 StatusTargetPosition() const;

    Entity* m_owner;
    Entity_NPC* m_npc = nullptr;
    ZIRK::Math::Vector2 m_movementTarget;
    ZIRK::Math::Vector2 m_roamDirection;
    int32_t m_lastAxisDirection = -1;
    int32_t m_stuckCounter = 0;
    int32_t m_lastCallFrame = -1;
    int32_t m_gridIndex = -1;
    int32_t m_cellTimer = 0;
    int32_t m_recomputeCooldown = 0;
    std::array<int32_t, kMaxCells> m_costs{};
    bool m_directLine = false;
    bool m_pathFound = false;
    ZIRK::Math::Vector2 m_lastTarget;
    bool m_canCrushRocks = false;
    int32_t m_evadeCountdown = 0;
    float m_evadePenalty = 0.0f;
    float m_evadeFrustration = 0.0f;
    // Cells an evasion already tried, one bit a cell.
    std::array<uint64_t, (kMaxCells + 63) / 64> m_visited{};
};
