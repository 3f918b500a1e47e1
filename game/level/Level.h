#pragma once

#include <cstdint>

class Room;

// The current floor. It owns the room being played.
class Level
{
public:
    Level() = default;
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    int32_t GetStage() const { return m_Stage; }
    void SetStage(int32_t stage) { m_Stage = stage; }
    int32_t GetStageType() const { return m_StageType; }
    bool IsAltStage() const { return m_AltStage != 0; }
    bool GetHeartPicked() const { return m_HeartPicked != 0; }
    void SetHeartPicked() { m_HeartPicked = 1; }
    int32_t GetStartingRoomIndex() const { return m_StartRoomIdx; }
    int32_t GetCurrentRoomIndex() const { return m_CurrentRoomIdx; }
    // The door slot by which the previous room was left, -1 for none.
    int32_t GetLeaveDoor() const { return m_LeaveDoor; }
    void SetLeaveDoor(int32_t slot) { m_LeaveDoor = slot; }

    Room* GetCurrentRoom() const { return m_Room; }
    // Takes ownership of room, deleting the one it replaces.
    void SetCurrentRoom(Room* room);

private:
    // The first field: the stage number, 1 and up.
    int32_t m_Stage = 1;
    int32_t m_StageType = 0;
    uint8_t m_AltStage = 0;
    uint8_t m_HeartPicked = 0;
    int32_t m_StartRoomIdx = -1;
    Room* m_Room = nullptr;
    int32_t m_CurrentRoomIdx = 0;
    int32_t m_LeaveDoor = -1;
};
