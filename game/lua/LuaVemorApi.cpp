/*
 * Gives scripts the free functions of the "Vemor" and "Input" tables. Wrappers that need the
 * running game or the manager test the global pointer first and fall back to a neutral value, so a
 * script may call them from a menu. Room queries reach the room through CurrentRoom, and name
 * lookups reach the item config through Items. Functions with plain C++ arguments are bound by
 * signature, while the three that return entity tables work on the Lua stack themselves. Input
 * queries go straight to the global input manager and need no game.
 */
#include "lua/LuaVemorApi.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "Math/Vector2.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/WindowLayout.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "items/ItemConfig.h"
#include "lua/LuaContainerApi.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace LuaVemorApi {

namespace {

using ZIRK::Math::Vector2;

// The screen shows room distances at this scale.
constexpr float kScreenScale = 0.65f;
constexpr uint32_t kConsoleOutputColor = 0xFFD3D3D3u;
constexpr int32_t kConsoleOutputFrames = 150;

// Folds the missing game into a null room, so callers test one pointer. A non-null result also
// proves that g_Game is set, which WorldToScreen relies on when it reads the shake offset.
Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

void DebugString(const char* text)
{
    // The script's text goes in as an argument and not as the format, so a percent sign in it is
    // printed and not interpreted.
    Log(LOG_INFO, "Lua Debug: %s\n", text);
}

// An index out of range, negative ones included, gives the first player.
Entity_Player* GetPlayer(int32_t index)
{
    if (g_Game == nullptr)
        return nullptr;
    const PlayerManager& players = g_Game->GetPlayerManager();
    // The empty list has to be ruled out before the fallback below, because index 0 needs at least
    // one player. With two players, 0 and 1 pick themselves, while 2 and -1 both give player 0.
    if (players.GetNumPlayers() == 0)
        return nullptr;
    return players.GetPlayer(index >= 0 && index < players.GetNumPlayers() ? index : 0);
}

int32_t GetFrameCount()
{
    // The counter belongs to the manager, so it can be read while no game exists.
    return g_Manager != nullptr ? g_Manager->GetFrameCounter() : 0;
}

Entity* Spawn(int32_t type, int32_t variant, int32_t subtype, const Vector2& position, const Vector2& velocity,
              Entity* spawner)
{
    if (g_Game == nullptr)
        return nullptr;
    // The game takes the subtype after the spawner, unlike the script's order of type, variant,
    // subtype. The last argument is drawn anew for each spawn and is not open to scripts.
    return g_Game->Spawn(type, variant, position, velocity, spawner, subtype, Random());
}

Vector2 GetRandomPosition()
{
    const Room* room = CurrentRoom();
    // Without a room the script still gets a Vector2, a default-built one, and not nil.
    return room != nullptr ? room->GetRandomPosition(0.0f) : Vector2();
}

Vector2 GetFreeNearPosition(const Vector2& position, float step)
{
    const Room* room = CurrentRoom();
    // Without a room the wanted position comes back unchanged, so the caller can use the result
    // either way.
    return room != nullptr ? room->FindFreePickupSpawnPosition(position, step, false) : position;
}

int32_t AddPillEffectToPool(int32_t effect)
{
    // Without a game nothing is added to a pool and the answer is 0.
    return g_Game != nullptr ? g_Game->GetItemPool().ForceAddPillEffect(effect) : 0;
}

int32_t GetChallenge()
{
    return g_Game != nullptr ? g_Game->Challenge : 0;
}

// Milliseconds on a steady clock, which never runs backwards but has no fixed starting point. Only
// the difference between two calls means something; the value is not a time of day. Fractions are
// cut off, so 1999 microseconds count as 1.
int64_t GetTime()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::string ExecuteCommand(std::string_view line)
{
    // Without a game the line is not run and the result is empty, so an empty string alone does
    // not tell a script that its command was carried out.
    return g_Game != nullptr ? g_Game->GetConsole().RunCommandText(line) : std::string();
}

void ConsoleOutput(std::string_view text)
{
    // Colour and duration are fixed by the two constants; scripts choose just the text.
    if (g_Game != nullptr)
        g_Game->GetConsole().AddOutput(text, kConsoleOutputColor, kConsoleOutputFrames);
}

// The filter values go to the entity list as they come, so any special meaning of a value is
// decided there. Without a room the count is 0.
int32_t CountEntities(const Entity* spawner, int32_t type, int32_t variant, int32_t subtype)
{
    Room* room = CurrentRoom();
    return room != nullptr ? room->GetEntities()->CountEntities(spawner, type, variant, subtype) : 0;
}

// A result of 0 can mean a room with no living enemies or no room at all.
int32_t CountEnemies()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetAliveEnemiesCount() : 0;
}

int32_t CountBosses()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetAliveBossesCount() : 0;
}

// The room point where the screen shows it: on the frame's pixels, moved by the camera's
// scroll and the screen shake. Without a game the point stays as it is.
Vector2 WorldToScreen(const Vector2& position)
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return position;
    // Scroll and shake are added after the conversion because they are offsets on the screen and
    // not in the room.
    return WorldToScreenPoint(position, true) + room->GetRenderScrollOffset() + g_Game->ScreenShakeOffset;
}

// A window point (in window points) to the room point under it.
Vector2 ScreenToWorld(const Vector2& position)
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return position;
    // The steps of WorldToScreen run backwards: window points become frame units first, then the
    // scroll comes off, and the conversion to room units is last. Subtracting the scroll after the
    // conversion would mix the two scales.
    return ScreenToWorldPoint(position / PointScale - room->GetRenderScrollOffset());
}

// Converts a length or direction and not a place, so scroll and shake play no part. A room
// distance of 100 becomes 65 on screen.
Vector2 WorldToScreenDistance(const Vector2& distance)
{
    return distance * kScreenScale;
}

// Inverse of WorldToScreenDistance up to float rounding: 65 on screen gives 100 in the room. It
// needs no room.
Vector2 ScreenToWorldDistance(const Vector2& distance)
{
    return distance / kScreenScale;
}

// The id of the last record of the table whose name is exactly name; empty slots are passed over.
template <class Record>
int32_t LastIdByName(const ItemConfig::Table<Record>& table, std::string_view name)
{
    // Walking from the end makes the last duplicate win. The test comes before the decrement, so
    // the unsigned index is safe at zero: size 3 visits 2, 1, 0, and an empty table ends at once.
    // The answer is the record's own ID, which need not equal its slot.
    for (size_t i = table.size(); i-- > 0;)
        if (table[i] != nullptr && table[i]->Name == name)
            return table[i]->ID;
    return -1;
}

// The config stays the manager's; callers use the pointer within the call and do not keep it.
const ItemConfig* Items()
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

// Collectibles go through the config's own search, so the last-match rule of LastIdByName is not
// applied here.
int32_t GetItemIdByName(const std::string& name)
{
    return Items() != nullptr ? Items()->FindCollectibleByName(name) : -1;
}

// As with cards and pill effects below, -1 stands both for an unknown name and for a missing
// manager.
int32_t GetTrinketIdByName(std::string_view name)
{
    return Items() != nullptr ? LastIdByName(Items()->GetTrinkets(), name) : -1;
}

int32_t GetCardIdByName(std::string_view name)
{
    return Items() != nullptr ? LastIdByName(Items()->GetCards(), name) : -1;
}

int32_t GetPillEffectByName(std::string_view name)
{
    return Items() != nullptr ? LastIdByName(Items()->GetPillEffects(), name) : -1;
}

int GetRoomEntities(lua_State* L)
{
    Room* room = CurrentRoom();
    if (room == nullptr)
    {
        // An empty table instead of nil lets scripts loop over the result without a check.
        lua_newtable(L);
        return 1;
    }
    LuaContainerApi::PushEntityTable(L, room->GetEntities()->GetUpdateList());
    return 1;
}

int FindInRadius(lua_State* L)
{
    LuaBind::CallError error;
    const Vector2* position = nullptr;
    float radius = 0.0f;
    uint32_t partitions = 0;
    // The reads stop at the first argument that fails, so error describes that one. The query
    // below may use position only because all three reads succeeded.
    if (!LuaBind::Stack<Vector2>::Get(L, 1, position, error) || !LuaBind::Stack<float>::Get(L, 2, radius, error) ||
        !LuaBind::Stack<uint32_t>::Get(L, 3, partitions, error))
        return LuaBind::RaiseCallError(L, error);
    Room* room = CurrentRoom();
    if (room == nullptr)
    {
        lua_newtable(L);
        return 1;
    }
    LuaContainerApi::PushEntityTable(L, room->GetEntities()->QueryRadius(*position, radius, partitions));
    return 1;
}

int FindByType(lua_State* L)
{
    LuaBind::CallError error;
    int32_t type = 0;
    int32_t variant = 0;
    int32_t subtype = 0;
    if (!LuaBind::Stack<int32_t>::Get(L, 1, type, error) || !LuaBind::Stack<int32_t>::Get(L, 2, variant, error) ||
        !LuaBind::Stack<int32_t>::Get(L, 3, subtype, error))
        return LuaBind::RaiseCallError(L, error);
    // Both flags may be left out: a missing argument, nil and false all read as false. Any other
    // value is true, and in Lua that includes the number 0.
    const bool cache = lua_toboolean(L, 4) != 0;
    const bool ignoreFriendly = lua_toboolean(L, 5) != 0;
    Room* room = CurrentRoom();
    if (room == nullptr)
    {
        lua_newtable(L);
        return 1;
    }
    LuaContainerApi::PushEntityTable(L, room->GetEntities()->QueryType(type, variant, subtype, cache, ignoreFriendly));
    return 1;
}

// The queried method is a template argument, so each instance is a plain function whose address
// can be bound. The int pointer of the manager's method is passed as null, since scripts have
// nowhere to receive it.
template <bool (ZIRK::Input::ManagerBase::*Query)(ZIRK::Input::InputButton, int, int*) const>
bool ButtonQuery(uint32_t button, int32_t device)
{
    return (ZIRK::Input::g_InputManager.*Query)(button, device, nullptr);
}

float GetButtonValue(uint32_t button, int32_t device)
{
    return ZIRK::Input::g_InputManager.GetButtonValue(button, device, nullptr);
}

// Counterpart of ButtonQuery for actions. It is a template of its own because the action methods
// take an int where the button methods take an InputButton.
template <bool (ZIRK::Input::ManagerBase::*Query)(int, int, int*) const>
bool ActionQuery(int32_t action, int32_t device)
{
    return (ZIRK::Input::g_InputManager.*Query)(action, device, nullptr);
}

float GetActionValue(int32_t action, int32_t device)
{
    return ZIRK::Input::g_InputManager.GetActionValue(action, device, nullptr);
}

} // namespace

// The lookup and world files open the same "Vemor" table, so a name added here must not be used
// there as well. AddCFunction is for functions that take the lua_State themselves.
void RegisterVemor(LuaBind::Namespace& global)
{
    global.Begin("Vemor")
        .AddFunction<&DebugString>("DebugString")
        .AddFunction<&GetPlayer>("GetPlayer")
        .AddFunction<&GetFrameCount>("GetFrameCount")
        .AddFunction<&Spawn>("Spawn")
        .AddFunction<&GetRandomPosition>("GetRandomPosition")
        .AddFunction<&GetFreeNearPosition>("GetFreeNearPosition")
        .AddFunction<&AddPillEffectToPool>("AddPillEffectToPool")
        .AddCFunction("GetRoomEntities", &GetRoomEntities)
        .AddFunction<&GetChallenge>("GetChallenge")
        .AddFunction<&GetItemIdByName>("GetItemIdByName")
        .AddFunction<&GetCardIdByName>("GetCardIdByName")
        .AddFunction<&GetPillEffectByName>("GetPillEffectByName")
        .AddFunction<&GetTrinketIdByName>("GetTrinketIdByName")
        .AddFunction<&GetTime>("GetTime")
        .AddFunction<&ExecuteCommand>("ExecuteCommand")
        .AddFunction<&ConsoleOutput>("ConsoleOutput")
        .AddCFunction("FindInRadius", &FindInRadius)
        .AddCFunction("FindByType", &FindByType)
        .AddFunction<&CountEntities>("CountEntities")
        .AddFunction<&CountBosses>("CountBosses")
        .AddFunction<&CountEnemies>("CountEnemies")
        .AddFunction<&ScreenToWorld>("ScreenToWorld")
        .AddFunction<&WorldToScreen>("WorldToScreen")
        .AddFunction<&WorldToScreenDistance>("WorldToScreenDistance")
        .AddFunction<&ScreenToWorldDistance>("ScreenToWorldDistance");
}

void RegisterInput(LuaBind::Namespace& global)
{
    using ZIRK::Input::ManagerBase;
    global.Begin("Input")
        .AddFunction<&ButtonQuery<&ManagerBase::IsButtonTriggered>>("IsButtonTriggered")
        .AddFunction<&ButtonQuery<&ManagerBase::IsButtonPressed>>("IsButtonPressed")
        .AddFunction<&GetButtonValue>("GetButtonValue")
        .AddFunction<&ActionQuery<&ManagerBase::IsActionTriggered>>("IsActionTriggered")
        .AddFunction<&ActionQuery<&ManagerBase::IsActionPressed>>("IsActionPressed")
        .AddFunction<&GetActionValue>("GetActionValue");
}

} // namespace LuaVemorApi
