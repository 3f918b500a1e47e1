// The app stands behind the lower floors' access to the running game from the start of the
// program: each host answers over the game and the manager of the moment, neutrally while they
// are unset. Linked as an object into everything that links the game, like the NPC routines.
#include "app/GameRoomHost.h"
#include "app/GameRunHost.h"
#include "app/GameWorld.h"

namespace {

GameRunHost s_runHost;
GameWorld s_world;
GameRoomHost s_roomHost;

bool InstallHosts()
{
    Run::Install(&s_runHost);
    WorldServices::Install(&s_world);
    RoomHost::Install(&s_roomHost);
    return true;
}

[[maybe_unused]] const bool s_installed = InstallHosts();

} // namespace
