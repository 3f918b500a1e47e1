#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Laser;

// The crosses a beam draws over itself while entity positions are shown: its render position,
// each sample of a sampled beam, and how far behind its first sample the beam still hits.
class LaserDebugOverlay
{
public:
    // Draws nothing unless the debug flag of entity positions is on. renderPosition is the
    // laser's own; shift moves the samples as its strip is moved.
    static void Draw(const Entity_Laser& laser, const ZIRK::Math::Vector2& renderPosition,
                     const ZIRK::Math::Vector2& shift);

private:
    static void DrawCross(const ZIRK::Math::Vector2& centre, uint32_t colour, float thickness);
};
