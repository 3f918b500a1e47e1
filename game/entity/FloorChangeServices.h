#pragma once

#include <cstdint>

// What changes the floor as a whole: the map effects, the deal rooms and the floor's stored
// pickups. Each change is a request to the game of the moment: it lands when the program carries
// it out, later in the same step, in the order asked. What the rest of the step must see at once
// (transitions, the ambush, the curses) is asked of FloorActions instead.
// The app installs one at start; nothing is done while none is.
class FloorChangeServices
{
public:
    virtual ~FloorChangeServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(FloorChangeServices* services);

    virtual void ForgetStageSeed(int32_t) {}
    virtual void ShowLevelMap() {}
    virtual void ApplyBlueMapEffect() {}
    virtual void ApplyMapEffect() {}
    virtual void ApplyCompassEffect(bool) {}

    // What the players' room hooks do to the floor: the compass a lent effect showed is taken
    // back, the wave modes go back to the last wave cleared.
    virtual void RemoveCompassEffect() {}
    virtual void RevealFloor() {}

    // Fills the devil or angel room of the floor, as its door would.
    virtual void PrepareDevilAngelRoom() {}
    virtual void InitializeDevilAngelRoom(bool, bool) {}

    // What active items change of the floor and its doors.
    virtual void ForceHorsemanBoss(uint32_t) {}
    virtual void ResetWaveModeWave() {}

    // What the floor buttons do to the floor (the darkness is the feedback's Darken): the floor's stored
    // pickups and collectibles drawn again.
    virtual void RerollLevelPickups(uint32_t) {}
    virtual void RerollLevelCollectibles() {}
    virtual void AddAngelRoomChance(float) {}
    // Turns the current room's rocks and poops to gold.
    virtual void TurnRoomGold() {}
};

// The installed services; a neutral one while none is.
FloorChangeServices& FloorChanges();
