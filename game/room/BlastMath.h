#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// The numbers of a blast in a room, as pure functions so that each rule can be checked on its own.
namespace BlastMath {

// The share of an area push a target of the mass takes; heavy targets hardly move, the
// heaviest only under a blast.
float MassScale(float mass, bool heaviest);

// The knock-back length of a blast by the target's mass; doubled (for non-players) by the
// double knock-back flag.
float BombPush(float reach, float distance, float mass, bool doubled);
// A player is never thrown faster than this by a blast.
constexpr float kMaxBlastPlayerSpeed = 10.0f;
// How many rays a blast casts into the grid.
int32_t BlastRayCount(float radius);
// The cell next to a destroyed one, away from the blast, where a pit may become a bridge:
// along x when the blast came more from the side, else along y. -1 off the grid.
int32_t BridgeCell(const ZIRK::Math::Vector2& blast, int32_t column, int32_t row, int32_t width, int32_t height);

} // namespace BlastMath
