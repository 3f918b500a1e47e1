#pragma once

class RoomServices;

// Which room the running game holds, for ActiveRoom() (entity/RoomServices.h). What the entities
// ask of the game around their room goes to the narrower services beside it: the floor
// (FloorServices.h, FloorChangeServices.h), the run's pools (PoolServices.h), the screen and the
// music (FeedbackServices.h), the run's records and state (RunRecordServices.h,
// RunStateServices.h). The program names the room through the lookup it gives, since games and
// their rooms come and go under it; null is answered while it gives none.
class WorldServices
{
public:
    using RoomLookup = RoomServices* (*)();

    // Stays set until another replaces it; null clears it.
    void SetRoomLookup(RoomLookup lookup) { m_room = lookup; }
    RoomLookup RoomLookupSet() const { return m_room; }

    // The room the running game holds as its current one; null without one.
    RoomServices* CurrentRoom() const { return m_room != nullptr ? m_room() : nullptr; }

private:
    RoomLookup m_room = nullptr;
};

// The world of the program, one for its whole life.
WorldServices& World();
