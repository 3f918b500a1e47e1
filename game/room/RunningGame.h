#pragma once

class Ambush;
class Entity;
class Level;
class Room;
class RoomConfig;

// What the rooms and the floor know of the game that runs them: its floor and the floor's room of
// the moment, its room configs and its one ambush, and what follows from them. The program names
// the game's parts through the lookup it sets, since games come and go under it; every answer is
// null while it sets none or the lookup names no game.
class RunningGame
{
public:
    struct Parts
    {
        Level* Floor = nullptr;
        Room* CurrentRoom = nullptr;
        RoomConfig* Rooms = nullptr;
        Ambush* RunningAmbush = nullptr;
    };
    using PartsLookup = Parts (*)();

    // Stays set until another replaces it; null clears it.
    void SetPartsLookup(PartsLookup lookup) { m_parts = lookup; }
    PartsLookup PartsLookupSet() const { return m_parts; }

    Level* CurrentLevel() const { return Current().Floor; }
    RoomConfig* Rooms() const { return Current().Rooms; }
    Ambush* RunningAmbush() const { return Current().RunningAmbush; }
    Room* CurrentRoom() const { return Current().CurrentRoom; }
    // The first player's laser, knife or mark.
    Entity* PlayerWeaponEntity() const;

private:
    Parts Current() const { return m_parts != nullptr ? m_parts() : Parts{}; }

    PartsLookup m_parts = nullptr;
};

// The game of the program, one for its whole life.
RunningGame& Running();
