#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "PlayedSound.h"
#include "entity/EntityConfig.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

class Ambush;
class Entity;
class FloorRun;
class ItemHistory;
class ItemPool;
class Level;
class PlayerManager;
class RoomTransition;
class SFXManager;

// A headless running room over the bundled content, built from the floors below the program
// alone: a floor with its room of 15 by 9 cells described by a record of this fixture and one
// player in it, the run around it answered by hosts of the fixture's own (FloorRun.h). Update
// steps the room as the running game steps it each frame.
class FloorWorld
{
public:
    // How the fixture starts: its player standing in the described room, or only the content
    // (the bosses' colours too) and an empty room, as a bare game holds it.
    enum class Start
    {
        PlayerInRoom,
        EmptyRoom,
    };

    explicit FloorWorld(Start start = Start::PlayerInRoom);
    ~FloorWorld();
    FloorWorld(const FloorWorld&) = delete;
    FloorWorld& operator=(const FloorWorld&) = delete;

    Room& GetRoom();
    EntityConfig& Config();
    Level& GetLevel();
    PlayerManager& GetPlayerManager();
    RoomTransition& GetRoomTransition();
    int32_t GetFrameCount() const;
    void SetFrameCount(int32_t frames);
    // The sound effects the room's entities ask after; empty until a test loads some.
    SFXManager& GetSounds();
    void SetDebugFlag(int32_t flag, bool on);
    int32_t GetHallucinationCountdown() const;
    int32_t GetHallucinationDuration() const;
    int32_t GetScreenShakeCountdown() const;
    int32_t GetPixelationCountdown() const;
    // The run's special seeds, none at the start.
    void AddSeedEffect(int32_t id);
    void ClearSeedEffects();
    // The run's pools as a fresh run holds them.
    ItemPool& GetItemPool();
    // The items the run's players took, in order.
    ItemHistory& GetItemHistory();
    Ambush& GetAmbush();
    // The persistent record's counters of events, all 0 at the start.
    int32_t GetEventCounter(int32_t counter) const;
    bool GetStateFlag(int32_t flag) const;
    void SetStateFlag(int32_t flag, bool on);
    void UnlockAchievement(int32_t id);
    bool IsAchievementUnlocked(int32_t id) const;
    // Forgets every achievement unlocked, as a fresh record holds none.
    void ClearAchievements();

    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                  const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed);
    // The room laid out from a room file, as the debug start enters one; a file that cannot be
    // read gives a blank one-cell layout.
    void EnterDebugRoom(const std::string& roomFile);
    // The run keeps each boss once, and never those no one may imitate.
    void AddEncounteredBoss(int32_t type, int32_t variant);
    // One frame of the running room.
    void Update();

private:
    std::unique_ptr<FloorRun> m_run;

public:
    // The fixture's own record of the room, its player and the run's settings, held by the run.
    RoomDescriptor& Descriptor;
    Entity_Player& Player;
    int32_t& Difficulty;
    int32_t& Challenge;
    // Where the sounds the run is asked to play are written down; null keeps none.
    std::vector<PlayedSound>*& Played;
    ZIRK::Math::Vector2& ScreenShakeOffset;
    // The giant book page the run was last asked to show; -1 while none was.
    int32_t& GiantBookPage;
    // The frames the last page waits before it shows.
    int32_t& GiantBookDelay;
    // How often a page shown before was asked to play again.
    int32_t& GiantBookReplays;
    // The title of the item text the run was last asked to show.
    std::string& ItemTextTitle;
    bool& PauseScreenOpened;
    bool& StageTransitionStarted;
    // The last floor a player left with more than half a heart, as the run notes it.
    int32_t& LastStageWithHealth;
    // The option that lets a hit rumble its player's controller.
    bool& ControllersRumble;
    // Whether the players' tear pictures were last asked to stay loaded.
    bool& PlayerTearsPreloaded;
    // The seed of the floor the run is on; 0 until a test gives one.
    uint32_t& StageSeed;
    // How the run was last asked to end; 0 while it goes on.
    int32_t& RunEnding;
};
