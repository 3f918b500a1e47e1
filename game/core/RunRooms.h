#pragma once

#include <cstdint>

class Level;
class Music;
class Entity_Player;
class Room;
class RoomConfig;

// What the room transitions and the room music ask of the running game. Implemented by the
// app; without a game each answers neutrally (null, 0, false, nothing done).
namespace Run {

Level* CurrentLevel();
Room* CurrentRoom();
RoomConfig* Rooms();
Music* RunningMusic();
// The game moves to the room of that floor index.
void ChangeRoom(int32_t roomIndex);
// The run goes back to the state it kept on entering the room (the rewind).
void RestoreRerunState(Entity_Player* player);
// True while the fade between floors runs.
bool IsStageFaderActive();
void SetHudVisible(bool visible);
// Asks the HUD to redraw its counters on the coming frames.
void RequestHudRefresh();
// The first player's character, the index of its player record.
int32_t PlayerType();
// The skip action of the versus screen, asked of the mods' input hook first.
bool IsSkipTriggered();

} // namespace Run
