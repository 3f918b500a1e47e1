/*
 * Records points into a ring and draws the one the replay cursor stands on. Positions are counted
 * from the oldest kept point, so AddPoint shifts the cursor whenever that point is dropped.
 * Recording does not start a replay: a cursor at the end stays there until RewindReplay.
 */
#include "player/PowderTrail.h"

#include <algorithm>

#include "core/WindowLayout.h"

using ZIRK::Math::Vector2;

PowderTrail::PowderTrail()
    : m_points(new Ring[1])
{
}

PowderTrail::~PowderTrail()
{
    delete[] m_points;
}

PowderTrail& PowderTrail::Assign(const PowderTrail& other)
{
    if (this == &other)
        return *this;
    // Copies all slots, used or not, so that m_first means the same in both rings.
    std::copy(std::begin(*other.m_points), std::end(*other.m_points), std::begin(*m_points));
    m_first = other.m_first;
    m_count = other.m_count;
    m_cursor = other.m_cursor;
    m_length = other.m_length;
    m_sprite = other.m_sprite;
    return *this;
}

void PowderTrail::LoadSprite(const char* path)
{
    m_sprite.Load(path, true);
    m_sprite.Color = ColorMod();
    m_sprite.Color.SetTint(1.0f, 1.0f, 1.0f, 0.5f);
    m_sprite.Color.SetColorize(0.5f, 0.5f, 0.5f, 1.0f);
}

void PowderTrail::AddPoint(const Point& point)
{
    // Measured before the new point is stored, while the last one is still the newest. Dropped
    // points keep their share of the length.
    if (m_count > 0)
        m_length += (point.Position - GetPoint(m_count - 1).Position).Length();
    if (m_count == kCapacity)
    {
        // The oldest point goes; the replay keeps showing the same point.
        m_first = (m_first + 1) % kCapacity;
        // With m_first at 0, a full ring moves it to 1 and leaves 899 points, so the new point
        // lands in slot (1 + 899) % 900 = 0, the one just freed.
        --m_count;
        m_cursor = std::max(0, m_cursor - 1);
    }
    const bool replayAtEnd = m_cursor >= m_count;
    (*m_points)[(m_first + m_count) % kCapacity] = point;
    ++m_count;
    if (replayAtEnd)
        m_cursor = m_count;
}

void PowderTrail::Clear()
{
    m_first = 0;
    m_count = 0;
    m_cursor = 0;
    m_length = 0.0f;
}

void PowderTrail::AdvanceReplay()
{
    if (m_cursor < m_count)
        ++m_cursor;
}

void PowderTrail::Render(const Vector2& offset)
{
    if (m_cursor >= m_count || m_sprite.AnimationCount == 0)
        return;
    const Point& point = GetPoint(m_cursor);
    const Vector2 position = WorldToScreenPoint(point.Position, true) + offset;
    const uint32_t count = m_sprite.AnimationCount;
    if (point.Animation >= 0 && static_cast<uint32_t>(point.Animation) < count)
    {
        m_sprite.SetFrame(m_sprite.Animations[point.Animation].Name, static_cast<float>(point.Frame));
        m_sprite.Render(position);
    }
    // Drawn second so that the overlay lies on top; both share one sprite, so each sets its frame
    // just before rendering.
    if (point.OverlayAnimation >= 0 && static_cast<uint32_t>(point.OverlayAnimation) < count)
    {
        m_sprite.SetFrame(m_sprite.Animations[point.OverlayAnimation].Name, static_cast<float>(point.OverlayFrame));
        m_sprite.Render(position);
    }
}
