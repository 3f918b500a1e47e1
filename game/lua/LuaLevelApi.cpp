/*
 * Lets scripts read and steer the current floor. Some names bind straight to the level's own
 * methods; the rest go through small wrappers that add what a script does not supply: the run's
 * inputs from RunInputs, the room store from Program().Rooms() or the floor services from Floor().
 * These are looked up again on each call, so no wrapper holds state between calls. A missing room
 * store is an expected case: the wrappers that need it answer with an empty name, false or no
 * effect. Register opens the class once and passes the same builder to both registration
 * functions.
 */
#include "lua/LuaLevelApi.h"

#include <cstdint>
#include <string>

#include <lua.hpp>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "entity/FloorServices.h"
#include "level/FloorGenerationInputs.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "lua/LuaContainerApi.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomHost.h"

namespace LuaLevelApi {

namespace {

using LuaBind::ClassBuilder;
using LuaBind::PartView;
using ZIRK::Math::Vector2;

// The floor's operations that weigh the run take what the running game tells the floor and
// hand the run's changed flags back, as the game's own callers do.
FloorGenerationInputs RunInputs()
{
    // Each call builds a new snapshot, so a change made to it reaches the run only where the
    // caller stores it back. ForceHorsemanBoss does that with StoreFloorInputs; the other callers
    // pass a temporary or read just the difficulty.
    FloorGenerationInputs inputs;
    Program().FillFloorInputs(inputs);
    return inputs;
}

void SetStage(Level& level, int32_t stage, int32_t stageType)
{
    level.SetStage(stage, stageType);
}

void SetNextStage(Level& level)
{
    level.SetNextStage(RunInputs());
}

// The names come from the room store; without one (no game) they are empty.
std::string GetName(const Level& level)
{
    // The store is asked for on each call and not kept, because it may be absent at one call and
    // present at the next.
    const RoomConfig* config = Program().Rooms();
    return config != nullptr ? level.GetName(*config) : std::string();
}

std::string GetCurseName(const Level& level)
{
    const RoomConfig* config = Program().Rooms();
    return config != nullptr ? level.GetCurseName(*config) : std::string();
}

void ShowName(const Level& level, bool animate)
{
    if (const RoomConfig* config = Program().Rooms())
        level.ShowName(*config, animate);
}

// The floor decides by its own stage; the stage asked about does not count.
bool CanStageHaveCurseOfLabyrinth(const Level& level, int32_t)
{
    // The unnamed parameter keeps the script's argument in the signature while its value is
    // dropped: asking about stage 2 or stage 7 on the same floor gives the same answer.
    return level.CanStageHaveCurseOfLabyrinth(RunInputs().Difficulty);
}

int32_t GetNonCompleteRoomIndex(Level& level)
{
    return level.GetNonCompleteRoomIndex();
}

const RoomDescriptor* GetCurrentRoomDesc(Level& level)
{
    // PartView is given functions that return a pointer, so the level's reference is turned into
    // its address. No copy is made here, and the const type lets the receiver only read the
    // descriptor.
    return &level.GetCurrentRoomDesc();
}

const RoomDescriptor* GetLastRoomDesc(Level& level)
{
    return &level.GetLastRoomDesc();
}

// The placed rooms fill the first list slots, so the count and the first slot cover them.
int GetRooms(lua_State* L)
{
    LuaBind::CallError error;
    Level* level = nullptr;
    if (!LuaBind::ReadSelf(L, level, error))
        return LuaBind::RaiseCallError(L, error);
    const auto count = static_cast<uint32_t>(level->GetRoomCount());
    // With 12 placed rooms the proxy gets the count 12 and the address of slot 0, so it covers
    // slots 0 to 11. This holds only while the placed rooms lie side by side from slot 0 on,
    // without gaps.
    LuaContainerApi::PushProxy<RoomDescriptor>(L, count, level->GetRoomInSlot(0), 1);
    return 1;
}

int32_t QueryRoomTypeIndex(Level& level, int32_t type, bool visited, RNG& rng)
{
    // The generator goes on by reference, so the level draws from the object it was given and not
    // from a copy made here.
    return level.QueryRoomTypeIndex(type, visited, rng);
}

bool CanOpenChallengeRoom(const Level&, int32_t roomIdx)
{
    // The level is not consulted: the floor services decide from the room index alone. The
    // parameter is there so that scripts can call this as a method of the level.
    return Floor().CanOpenChallengeRoom(roomIdx);
}

void SetDungeonReturnPosition(Level& level, const Vector2& position)
{
    // The level takes position and room index together, so each of the two properties reads the
    // other value and passes it along unchanged. With room index 40 stored, writing the position
    // (320, 280) calls SetDungeonReturn((320, 280), 40).
    level.SetDungeonReturn(position, level.GetDungeonReturnRoomIndex());
}

void SetDungeonReturnRoomIndex(Level& level, int32_t roomIdx)
{
    level.SetDungeonReturn(level.GetDungeonReturnPosition(), roomIdx);
}

Vector2 GetDungeonReturnPosition(const Level& level)
{
    return level.GetDungeonReturnPosition();
}

// Without the game's room store the floor is left as it is.
bool ForceHorsemanBoss(Level& level, uint32_t seed)
{
    RoomConfig* config = Program().Rooms();
    if (config == nullptr)
        return false;
    // A named variable is needed because the call may change the inputs, which are stored back
    // afterwards. They are stored whether or not a boss was forced, so a change made on an
    // unsuccessful try is kept too.
    FloorGenerationInputs inputs = RunInputs();
    const bool forced = level.ForceHorsemanBoss(seed, *config, inputs);
    Program().StoreFloorInputs(inputs);
    return forced;
}

void AddCurse(Level& level, uint32_t curses, bool showName)
{
    // Without a room store the curse is not added at all, even when showName is false, because the
    // level's method takes the store in either case.
    if (const RoomConfig* config = Program().Rooms())
        level.AddCurse(curses, showName, RunInputs(), *config);
}

void RemoveCurses(Level& level)
{
    // Removing curses takes the run's inputs but no room store, so unlike AddCurse it reaches the
    // level even when there is none.
    level.RemoveCurses(RunInputs());
}

void RemoveCurse(Level& level, uint32_t curses)
{
    level.RemoveCurse(curses, RunInputs());
}

RNG* DevilAngelRoomRNG(Level& level)
{
    // This is the address of the level's own generator, not of a copy. It is non-const because
    // drawing a number changes the generator.
    return &level.GetDevilAngelRoomRNG();
}

bool CanSpawnDevilRoom(const Level& level)
{
    return level.CanSpawnDevilRoom();
}

void InitializeDevilAngelRoom(Level& level, bool forceAngel, bool forceDevil)
{
    level.InitializeDevilAngelRoom(forceAngel, forceDevil);
}

bool IsNextStageAvailable(const Level& level)
{
    return level.IsNextStageAvailable();
}

int32_t GetAbsoluteStage(const Level& level)
{
    return level.GetAbsoluteStage(RunInputs().Difficulty);
}

void RegisterRooms(ClassBuilder<Level>& level)
{
    // The quoted names are what scripts call, so renaming one breaks the scripts that use it. The
    // function beside a name can be replaced as long as it takes the same arguments and gives the
    // same kind of result.
    level.AddFunction<&Level::Update>("Update")
        .AddFunction<&SetStage>("SetStage")
        .AddFunction<&SetNextStage>("SetNextStage")
        .AddFunction<&GetName>("GetName")
        .AddFunction<&CanStageHaveCurseOfLabyrinth>("CanStageHaveCurseOfLabyrinth")
        .AddFunction<&GetCurseName>("GetCurseName")
        .AddFunction<&ShowName>("ShowName")
        .AddFunction<&Level::GetStateFlag>("GetStateFlag")
        .AddFunction<&Level::SetStateFlag>("SetStateFlag")
        .AddFunction<&Level::GetCurrentRoom>("GetCurrentRoom")
        .AddFunction<&Level::GetPreviousRoomIndex>("GetPreviousRoomIndex")
        .AddFunction<&Level::GetCurrentRoomIndex>("GetCurrentRoomIndex")
        .AddFunction<&Level::GetRoomCount>("GetRoomCount")
        .AddFunction<&Level::GetRandomRoomIndex>("GetRandomRoomIndex")
        .AddFunction<&GetNonCompleteRoomIndex>("GetNonCompleteRoomIndex")
        .AddFunction<&Level::GetRoomByIdx>("GetRoomByIdx")
        .AddCFunction("GetCurrentRoomDesc", &PartView<&GetCurrentRoomDesc>, nullptr)
        .AddCFunction("GetLastRoomDesc", &PartView<&GetLastRoomDesc>, nullptr)
        .AddCFunction("GetRooms", &GetRooms, &GetRooms)
        .AddFunction<&Level::GetStartingRoomIndex>("GetStartingRoomIndex")
        .AddFunction<&QueryRoomTypeIndex>("QueryRoomTypeIndex")
        .AddFunction<&Level::GetLastBossRoomListIndex>("GetLastBossRoomListIndex")
        .AddFunction<&CanOpenChallengeRoom>("CanOpenChallengeRoom")
        .AddProperty<&Level::GetEnterDoor, &Level::SetEnterDoor>("EnterDoor")
        .AddProperty<&Level::GetLeaveDoor, &Level::SetLeaveDoor>("LeaveDoor")
        .AddFunction<&Level::GetEnterPosition>("GetEnterPosition")
        .AddProperty<&GetDungeonReturnPosition, &SetDungeonReturnPosition>("DungeonReturnPosition")
        .AddProperty<&Level::GetDungeonReturnRoomIndex, &SetDungeonReturnRoomIndex>("DungeonReturnRoomIndex");
}

void RegisterFloorState(ClassBuilder<Level>& level)
{
    level.AddFunction<&Level::ChangeRoom>("ChangeRoom")
        .AddFunction<&ForceHorsemanBoss>("ForceHorsemanBoss")
        .AddFunction<&Level::GetStage>("GetStage")
        .AddFunction<&Level::GetCurses>("GetCurses")
        .AddFunction<&Level::IsAltStage>("IsAltStage")
        .AddFunction<&Level::GetStageType>("GetStageType")
        .AddFunction<&Level::HasBossChallenge>("HasBossChallenge")
        .AddFunction<&Level::IsDevilRoomDisabled>("IsDevilRoomDisabled")
        .AddFunction<&Level::DisableDevilRoom>("DisableDevilRoom")
        .AddFunction<&Level::UpdateVisibility>("UpdateVisibility")
        .AddFunction<&Level::ApplyMapEffect>("ApplyMapEffect")
        .AddFunction<&Level::ApplyBlueMapEffect>("ApplyBlueMapEffect")
        .AddFunction<&Level::ApplyCompassEffect>("ApplyCompassEffect")
        .AddFunction<&Level::RemoveCompassEffect>("RemoveCompassEffect")
        .AddFunction<&Level::ShowMap>("ShowMap")
        .AddFunction<&Level::SetHeartPicked>("SetHeartPicked")
        .AddFunction<&Level::GetHeartPicked>("GetHeartPicked")
        .AddFunction<&Level::GetCanSeeEverything>("GetCanSeeEverything")
        .AddFunction<&Level::SetCanSeeEverything>("SetCanSeeEverything")
        .AddFunction<&AddCurse>("AddCurse")
        .AddFunction<&RemoveCurses>("RemoveCurses")
        .AddFunction<&RemoveCurse>("RemoveCurse")
        .AddFunction<&Level::GetDungeonPlacementSeed>("GetDungeonPlacementSeed")
        .AddCFunction("GetDevilAngelRoomRNG", &PartView<&DevilAngelRoomRNG>, nullptr)
        .AddFunction<&CanSpawnDevilRoom>("CanSpawnDevilRoom")
        .AddFunction<&InitializeDevilAngelRoom>("InitializeDevilAngelRoom")
        .AddFunction<&Level::UncoverHiddenDoor>("UncoverHiddenDoor")
        .AddProperty<&Level::GetWaveModeWave, &Level::SetWaveModeWave>("WaveModeWave")
        .AddFunction<&Level::SetRedHeartDamage>("SetRedHeartDamage")
        .AddFunction<&IsNextStageAvailable>("IsNextStageAvailable")
        .AddFunction<&GetAbsoluteStage>("GetAbsoluteStage")
        .AddFunction<&Level::AddAngelRoomChance>("AddAngelRoomChance")
        .AddFunction<&Level::GetAngelRoomChance>("GetAngelRoomChance");
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    ClassBuilder<Level> level = global.BeginClass<Level>("Level");
    RegisterRooms(level);
    RegisterFloorState(level);
}

} // namespace LuaLevelApi
