#pragma once

#include <cstdint>

class Ambush;
class Entity;
class Entity_Player;
class Level;
class Room;
class RoomConfig;
struct FloorGenerationInputs;

// What the rooms and the floor ask of the program around them: the running floor and room, the
// room changes and the floor start. The run's records, pools and screen are the services of
// entity/ (FloorServices.h and its neighbours). The app installs one at start; every answer here
// is the neutral one given while none is (null, 0, false, nothing done).
class RoomHost
{
public:
    virtual ~RoomHost() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(RoomHost* host);

    // Collects the script state fully and logs how much memory it keeps.
    virtual void CollectScriptGarbage() {}
    // The run's one ambush; null without a game.
    virtual Ambush* RunningAmbush() { return nullptr; }
    virtual Level* CurrentLevel() { return nullptr; }
    virtual Room* CurrentRoom() { return nullptr; }
    virtual RoomConfig* Rooms() { return nullptr; }
    // The game moves to the room of that floor index.
    virtual void ChangeRoom(int32_t) {}
    // The run goes back to the state it kept on entering the room (the rewind).
    virtual void RestoreRerunState(Entity_Player*) {}
    // True while the fade between floors runs.
    virtual bool IsStageFaderActive() { return false; }
    // What floor generation reads of the run, the first player and the persistent progress;
    // false, leaving the inputs as they are, without a game.
    virtual bool FillFloorInputs(FloorGenerationInputs&) { return false; }
    // Writes back what floor generation changed: the run's state flags and the wave donation
    // counter.
    virtual void StoreFloorInputs(const FloorGenerationInputs&) {}
    // Every floor starts with the angel donation counter at 0.
    virtual void ClearAngelDonations() {}
    // Each player's new-stage hook, in player order.
    virtual void TriggerPlayersNewStage() {}
    // The run copies itself into its rerun record.
    virtual void CaptureRerunState() {}
    // The room transition's shift of the maze curse.
    virtual void StartMazeShift() {}
    // The first player's laser, knife or mark; null for none.
    virtual Entity* PlayerWeaponEntity() { return nullptr; }
};

// The installed host; a neutral one while none is.
RoomHost& Program();
