#pragma once

#include <cstdint>

#include "room/RunningGame.h"

class Entity_Player;
struct FloorGenerationInputs;

// What the rooms and the floor need the program itself to do or answer at once: the room change
// and the rewind, whose new room the transition reads back in the same call; the floor inputs,
// taken of the run, its first player and the save slot's progress when asked, and the run's
// counters and flags they write back; the rerun capture, which must see the floor just built
// before its scripts run; the maze shift, which moves the program's room transition and shakes
// its map; the collection of the program's script state. What they know of the running game is
// in RunningGame.h, the run's records, pools and screen are the services of entity/
// (FloorServices.h and its neighbours). The app installs one at start; every answer here is the
// neutral one given while none is (null, 0, false, nothing done).
class RoomHost
{
public:
    virtual ~RoomHost() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(RoomHost* host);

    // Collects the script state fully and logs how much memory it keeps.
    virtual void CollectScriptGarbage() {}
    // The running game's room configs, as Running() knows them.
    RoomConfig* Rooms() { return Running().Rooms(); }
    // The game moves to the room of that floor index.
    virtual void ChangeRoom(int32_t) {}
    // The run goes back to the state it kept on entering the room (the rewind).
    virtual void RestoreRerunState(Entity_Player*) {}
    // What floor generation reads of the run, the first player and the persistent progress;
    // false, leaving the inputs as they are, without a game.
    virtual bool FillFloorInputs(FloorGenerationInputs&) { return false; }
    // Writes back what floor generation changed: the run's state flags and the wave donation
    // counter.
    virtual void StoreFloorInputs(const FloorGenerationInputs&) {}
    // Every floor starts with the angel donation counter at 0.
    virtual void ClearAngelDonations() {}
    // The run copies itself into its rerun record.
    virtual void CaptureRerunState() {}
    // The room transition's shift of the maze curse.
    virtual void StartMazeShift() {}
};

// The installed host; a neutral one while none is.
RoomHost& Program();
