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

    Room* GetCurrentRoom() const { return m_Room; }
    // Takes ownership of room, deleting the one it replaces.
    void SetCurrentRoom(Room* room);

private:
    // The first field: the stage number, 1 and up.
    int32_t m_Stage = 1;
    Room* m_Room = nullptr;
};
