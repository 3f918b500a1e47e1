#include "core/RunRooms.h"

#include "Input/Manager.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "room/Room.h"

namespace {

// The action that skips the versus screen; any device counts.
constexpr int kSkipAction = 14;
constexpr int kAnyDevice = -1;

} // namespace

namespace Run {

Level* CurrentLevel()
{
    return g_Game != nullptr ? &g_Game->GetLevel() : nullptr;
}

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

RoomConfig* Rooms()
{
    return g_Game != nullptr ? &g_Game->GetRoomConfig() : nullptr;
}

Music* RunningMusic()
{
    return g_Manager != nullptr ? &g_Manager->GetMusic() : nullptr;
}

void ChangeRoom(int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->ChangeRoom(roomIndex);
}

void RestoreRerunState(Entity_Player* player)
{
    if (g_Game != nullptr)
        g_Game->RestoreRerunState(player);
}

bool IsStageFaderActive()
{
    return g_Game != nullptr && g_Game->GetStageTransition().IsActive();
}

void SetHudVisible(bool)
{
    // Not built yet: the HUD is always shown.
}

void RequestHudRefresh()
{
    // Not built yet: the HUD redraws every frame anyway.
}

int32_t PlayerType()
{
    // Not built yet: every player plays the first character.
    return 0;
}

bool IsSkipTriggered()
{
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, kSkipAction);
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice);
}

} // namespace Run
