#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "room/RingBuffer.h"

class Entity;
class Room;

// Decides which part of the room is on screen by computing the room's scroll offset and the
// game's screen shake. The follow style leads the player where it aims and walks and leans
// toward enemies and co-op players; the static style glides toward the player.
class Camera
{
public:
    // What the first player's aim and weapon say about where to look.
    struct LookInputs
    {
        int32_t NumPlayers = 1;
        ZIRK::Math::Vector2 AimDirection;
        ZIRK::Math::Vector2 LastDirection;
        // Bit w: the player has weapon type w.
        uint32_t WeaponTypes = 0;
        bool HasSpreadWeaponItem = false;
        bool HasWeaponEntity = false;
        // The weapon entity's position less the player's.
        ZIRK::Math::Vector2 WeaponOffset;
        bool KnifeFlying = false;
        int32_t ItemState = 0;
        bool PlaysExtraAnimation = false;
        // A beam of the first player is firing in the room.
        bool PlayerBeamActive = false;
    };

    explicit Camera(Room* room);

    void Update(bool oddFrame);
    // The same without the pause test.
    void ForceUpdate(bool oddFrame);
    void UpdateFollow(bool oddFrame);
    void UpdateStatic();
    // Strictly inside the screen's edges.
    bool IsOnScreen(const ZIRK::Math::Vector2& position) const;
    // The first request of a frame wins; later ones are ignored until the next update.
    void RequestFocus(const ZIRK::Math::Vector2& position);

    // The scroll that centres a world point, kept inside the room.
    ZIRK::Math::Vector2 ScrollForPosition(const ZIRK::Math::Vector2& position) const;
    // The scroll that centres a world point, not yet kept inside the room.
    ZIRK::Math::Vector2 RawScrollForPosition(const ZIRK::Math::Vector2& position) const;
    // Keeps a scroll inside the room, slowing it down toward the edges.
    ZIRK::Math::Vector2 SmoothClampScroll(float x, float y) const;
    static ZIRK::Math::Vector2 ComputeLookOffset(const LookInputs& inputs);
    // Whether the player's weapon entity is a knife out on a throw.
    static bool IsFlyingKnife(const Entity* weapon);

    const ZIRK::Math::Vector2& GetScroll() const { return m_scroll; }
    float GetFollowSpeed() const { return m_followSpeed; }
    bool IsFocusRequested() const { return m_focusRequested; }

private:
    void UpdateShake();
    void EaseTowardDoors(const ZIRK::Math::Vector2& playerPosition);
    ZIRK::Math::Vector2 FocusAverage(float peak, const ZIRK::Math::Vector2& target) const;
    ZIRK::Math::Vector2 GetEnemyAttraction(const ZIRK::Math::Vector2& playerPosition) const;
    static ZIRK::Math::Vector2 GetCoopOffset(const ZIRK::Math::Vector2& playerPosition);
    LookInputs GatherLookInputs(const ZIRK::Math::Vector2& playerPosition) const;
    // The lowest scroll on each axis; the highest is 0.
    ZIRK::Math::Vector2 MinScroll() const;

    RingBuffer m_lookHistory{60};
    RingBuffer m_velocityHistory{90};
    RingBuffer m_enemyHistory{300};
    RingBuffer m_coopHistory{15};
    RingBuffer m_shakeHistory{4};
    RingBuffer m_focusHistory{120};
    ZIRK::Math::Vector2 m_lastPlayerPosition;
    // The owning room. Not owned.
    Room* m_room;
    ZIRK::Math::Vector2 m_scroll;
    ZIRK::Math::Vector2 m_centerFraction{0.5f, 0.5f};
    bool m_focusRequested = false;
    float m_followSpeed = 0.1f;
};
