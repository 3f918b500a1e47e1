#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The path of a player through a room, one point a frame, replayed as a ghost. It keeps the
// newest points only, in a ring of fixed size, so recording never allocates.
class PowderTrail
{
public:
    static constexpr int32_t kCapacity = 900;

    struct Point
    {
        ZIRK::Math::Vector2 Position;
        ZIRK::Math::Vector2 Velocity;
        int32_t Animation = -1;
        int32_t Frame = 0;
        int32_t OverlayAnimation = -1;
        int32_t OverlayFrame = 0;
    };

    PowderTrail();
    ~PowderTrail();
    PowderTrail(const PowderTrail&) = delete;
    PowderTrail& operator=(const PowderTrail&) = delete;

    // Becomes a copy of the other trail: its points, its length and its sprite.
    PowderTrail& Assign(const PowderTrail& other);

    // Loads the ghost's sprite from the animation file, half see-through and grey.
    void LoadSprite(const char* path);
    void AddPoint(const Point& point);
    void Clear();
    // The replay starts again from the oldest point.
    void RewindReplay() { m_cursor = 0; }
    // Moves the replay one point on; past the newest point the replay shows nothing.
    void AdvanceReplay();
    void Render(const ZIRK::Math::Vector2& offset);

    int32_t GetCount() const { return m_count; }
    // The summed distance between consecutive points added since the last Clear.
    float GetLength() const { return m_length; }
    // The point i steps after the oldest one kept; i must be below GetCount.
    const Point& GetPoint(int32_t i) const { return (*m_points)[(m_first + i) % kCapacity]; }
    const ANM2& GetSprite() const { return m_sprite; }

private:
    using Ring = Point[kCapacity];

    // The ring is one block on the heap: two trails a player would otherwise weigh 60 KB.
    Ring* m_points;
    int32_t m_first = 0;
    int32_t m_count = 0;
    // Steps after the oldest point; m_count (the end) when the replay shows nothing.
    int32_t m_cursor = 0;
    float m_length = 0.0f;
    ANM2 m_sprite;
};
