#pragma once

class RoomServices;

// Which room the running game holds, for ActiveRoom() (entity/RoomServices.h). What the entities
// ask of the game around their room goes to the narrower services beside it: the floor
// (FloorServices.h, FloorChangeServices.h), the run's pools (PoolServices.h), the screen and the
// music (FeedbackServices.h), the run's records and state (RunRecordServices.h,
// RunStateServices.h). The app installs one at start; null is answered while none is.
class WorldServices
{
public:
    virtual ~WorldServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(WorldServices* world);

    // The room the running game holds as its current one; null without one.
    virtual RoomServices* CurrentRoom() { return nullptr; }
};

// The installed world; a neutral one while none is.
WorldServices& World();
