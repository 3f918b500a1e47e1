#pragma once

#include <cstdint>

// What the floor does within the call that asks, because the rest of the same step reads it: a
// started transition stops the first player and pauses the room's entities, a stage transition
// runs the players' room-exit hooks and takes the rewind snapshot, a started ambush closes the
// doors before the room's clear check, and a pickup made later in the step reads the curses. The
// floor's changes asked before are carried out first, so they keep their order. The app installs
// one at start; nothing is done while none is.
class FloorActionServices
{
public:
    virtual ~FloorActionServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(FloorActionServices* services);

    // Starts the room change of the game's one transition.
    virtual void StartRoomTransition(int32_t, int32_t, int32_t) {}

    // The floor change: to the next floor, or the same one again with sameStage.
    virtual void StartStageTransition(bool, int32_t) {}

    // The angel room is made ready and the players go there.
    virtual void TeleportToAngelRoom() {}
    virtual void MoveToRandomRoom(bool, uint32_t) {}
    virtual void StartRoomAmbush() {}
    virtual void RemoveLevelCurses() {}
    virtual void RemoveCurse(uint32_t) {}
    virtual void AddCurse(uint32_t) {}
};

// The installed services; a neutral one while none is.
FloorActionServices& FloorActions();
