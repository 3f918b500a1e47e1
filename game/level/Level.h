#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "level/FloorGenerationInputs.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"

struct FloorRecord;
class GridEntity_Door;
class Room;
class RoomConfig;

// The current floor: its stage, curses, the records of its rooms and the 13 by 13 map of
// which room covers which cell, and its two seeded generators. It owns the room being
// played. The same stage seed and inputs always build the same floor.
class Level
{
public:
    static constexpr int32_t kGridSize = 13;
    static constexpr int32_t kCellCount = 169;
    // List slots 0..127 hold the grid rooms, 128..136 the off-grid rooms -1..-9.
    static constexpr int32_t kMaxGridRooms = 128;
    static constexpr int32_t kRoomSlots = 137;
    static constexpr int32_t kStartRoomIdx = 84;
    static constexpr int32_t kStateFlagCount = 17;
    // Attempts of an ordinary floor before its generation gives up: content that cannot
    // satisfy a floor must not hang the game.
    static constexpr int32_t kMaxGenerationAttempts = 1000;

    static constexpr uint32_t kCurseDarkness = 0x01;
    static constexpr uint32_t kCurseLabyrinth = 0x02;
    static constexpr uint32_t kCurseLost = 0x04;
    static constexpr uint32_t kCurseUnknown = 0x08;
    static constexpr uint32_t kCurseMaze = 0x20;
    static constexpr uint32_t kCurseBlind = 0x40;

    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    int32_t GetStage() const { return m_stage; }
    void SetStage(int32_t stage) { m_stage = stage; }
    // Sets both and tells the between-floor scene the new stage.
    void SetStage(int32_t stage, int32_t stageType);
    int32_t GetStageType() const { return m_stageType; }
    bool IsAltStage() const { return m_altStage != 0; }
    bool GetHeartPicked() const { return m_heartPicked != 0; }
    void SetHeartPicked() { m_heartPicked = 1; }
    int32_t GetStartingRoomIndex() const { return m_startRoomIdx; }
    int32_t GetCurrentRoomIndex() const { return m_currentRoomIdx; }
    int32_t GetPreviousRoomIndex() const { return m_previousRoomIdx; }
    // The door slot by which the previous room was left, -1 for none.
    int32_t GetLeaveDoor() const { return m_leaveDoor; }
    void SetLeaveDoor(int32_t slot) { m_leaveDoor = slot; }
    int32_t GetRoomCount() const { return m_roomCount; }
    int32_t GetLastBossRoomListIndex() const { return m_lastBossRoomListIdx; }
    int32_t GetFirstBossRoomListIndex() const { return m_firstBossRoomListIdx; }
    int32_t GetSpecialTreasureRoomIndex() const { return m_specialTreasureRoomIdx; }
    const std::array<uint32_t, 12>& GetWaveWaveSeeds() const { return m_waveWaveSeeds; }
    // The effective curses: the floor's own and those the run's special seeds force, less
    // those the seeds block.
    uint32_t GetCurses() const;
    void SetCurses(uint32_t curses) { m_curses = curses; }
    const RNG& GetRNG() const { return m_rng; }
    const RNG& GetDevilAngelRoomRNG() const { return m_devilAngelRoomRNG; }
    // Drawing from it advances the floor's own generator.
    RNG& GetDevilAngelRoomRNG() { return m_devilAngelRoomRNG; }

    // Any room index: -9..-1 the off-grid rooms, 0..168 a cell; for an empty cell or any
    // other value a blank record, made blank again on each such call so that a write to it
    // never reaches a later caller.
    RoomDescriptor& GetRoomByIdx(int32_t roomIdx);
    RoomDescriptor& GetCurrentRoomDesc() { return GetRoomByIdx(m_currentRoomIdx); }
    RoomDescriptor& GetLastRoomDesc() { return GetRoomByIdx(m_previousRoomIdx); }
    // List slot 0..136, null outside.
    const RoomDescriptor* GetRoomInSlot(int32_t slot) const;
    RoomDescriptor* GetRoomInSlot(int32_t slot) { return slot >= 0 && slot < kRoomSlots ? &m_rooms[slot] : nullptr; }
    // The list slot covering the cell, -1 for none.
    int32_t GetGridSlot(int32_t gridIdx) const;

    // Stage progression. inputs: the run's challenge, difficulty, daily run, achievements
    // and seeds.
    // Builds the floor of the current stage and stage type from the running game and
    // enters its start room. False when there is no run or no floor could be built.
    bool Init();
    // The same from the given room store and inputs; the run's flags and counters come back
    // changed in inputs. False, with the floor left empty, when no floor could be built.
    bool Init(RoomConfig& config, FloorGenerationInputs& inputs);
    // The whole room change to the room of that index: the room left is saved, the new one
    // built and entered by the door that faces the way the player came.
    void ChangeRoom(int32_t roomIdx);
    // Builds the room for the current room index, entered by the enter door.
    void load_room();
    // Sends the player into the layout through off-grid room -3, fresh at every entry.
    void EnterCustomRoom(const RoomConfig::Room* layout);
    // The curse of maze's exchange: a visited room of the same shape, type and doors as
    // the visited room at roomIdx, or -1.
    int32_t find_swap_room(int32_t roomIdx);
    // Exchanges what two rooms of equal size hold; their places and their doors stay.
    bool swap_rooms(int32_t roomIdxA, int32_t roomIdxB);
    // Reveals the current room and its neighbours on the map.
    void UpdateVisibility();
    uint32_t GetDungeonPlacementSeed() const { return m_dungeonPlacementSeed; }
    bool GetCanSeeEverything() const { return m_canSeeEverything != 0; }
    void SetCanSeeEverything(bool on) { m_canSeeEverything = on ? 1 : 0; }
    void SetNextStage(const FloorGenerationInputs& inputs);
    bool IsNextStageAvailable(const FloorGenerationInputs& inputs) const;
    // The same rule on what the running game tells the floor; false without a run.
    bool IsNextStageAvailable() const;
    // A random room other than the current one, one candidate per grid cell it covers;
    // with allowErrorRoom and a next stage the error room (-2) and, rarely, -6 join them.
    // -1 when there is no candidate.
    int32_t GetRandomRoomIndex(bool allowErrorRoom, uint32_t seed);
    int32_t GetAbsoluteStage(int32_t difficulty) const;
    // Whether the floor may have the labyrinth curse: an odd stage below 8 outside wave.
    bool CanStageHaveCurseOfLabyrinth(int32_t difficulty) const;
    // The floor's curse roll on a copy of the floor generator, then the forced and blocked
    // curses of the daily run, the challenge and the stage. The copy is returned for the
    // layout to go on with.
    RNG RollCurses(const FloorGenerationInputs& inputs);

    // Map effects: display bits added to whole classes of rooms, remembered in the floor's
    // state flags.
    void ApplyMapEffect();
    void ApplyBlueMapEffect();
    void ApplyCompassEffect(bool permanent);
    void ShowMap();
    void RemoveCompassEffect();

    // Curses; each re-applies the active challenge's forced and blocked curses.
    // showName shows the name of the lowest curse added.
    void AddCurse(uint32_t curses, bool showName, const FloorGenerationInputs& inputs, const RoomConfig& config);
    void RemoveCurse(uint32_t curses, const FloorGenerationInputs& inputs);
    void RemoveCurses(const FloorGenerationInputs& inputs);

    // Names shown for the floor; the room store gives the stage and curse names.
    std::string GetCurseName(const RoomConfig& config) const;
    std::string GetName(const RoomConfig& config) const;
    void ShowName(const RoomConfig& config, bool animate) const;
    static std::string GetStageDisplayName(const RoomConfig& config, int32_t stage, int32_t stageType, uint32_t curses,
                                           int32_t floorCounter, bool garble);

    // Works out where each door of each placed room leads and trims the doors that lead
    // nowhere; once per floor, after it is built.
    void ConnectRooms();
    // The door slot of the room at roomIdx on that side (0 left, 1 up, 2 right, 3 down)
    // that faces the cell roomIdx.
    int32_t get_target_slot(int32_t roomIdx, int32_t side);
    // Whether the room covering the cell lets a door in at slot.
    bool can_enter_cell(int32_t gridIdx, int32_t slot) const;
    // Where the player enters the item dungeon and the room left for it; zero otherwise.
    ZIRK::Math::Vector2 GetEnterPosition() const;
    // On stage 12: each room's distance from the first boss room, through ordinary or
    // visited rooms.
    void ComputeFinalBossDistance();

    bool GetStateFlag(int32_t flag) const;
    void SetStateFlag(int32_t flag, bool on);
    void SetRedHeartDamage();
    void SetPortal(int32_t slot, int32_t gridIdx);
    // Marker record 0 or 1: the room index it was set in (-99999 while unset) and its cell;
    // any other slot reads as unset.
    int32_t GetPortalRoomIndex(int32_t slot) const { return slot == 0 || slot == 1 ? m_portals[slot].RoomIdx : -99999; }
    int32_t GetPortalGridIndex(int32_t slot) const { return slot == 0 || slot == 1 ? m_portals[slot].GridIdx : -1; }
    // Replaces the seed that places the crawl space's rock (a floor draws it as it is built).
    void SetDungeonPlacementSeed(uint32_t seed) { m_dungeonPlacementSeed = seed; }

    // Steps the floor generator once, then replaces every record by a fresh one that knows
    // its slot.
    void ClearRooms();
    // The start of a floor up to its curse roll: seeds both generators from the stage
    // seed, clears the rooms and the per-floor fields.
    void SeedFloor(uint32_t stageSeed);
    // Prepares the stage's room sets and builds the floor: the wave or the stage-9 floor,
    // else an ordinary one. curseRoll: the generator the curse roll drew from. False when
    // an ordinary floor found no layout within its attempts.
    bool BuildFloor(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs);

    // Copies a generator room into the next list slot. A null layout is refused: a record
    // without layout cannot be built into a room.
    bool PlaceRoom(const LevelGenerator::Room& room, const RoomConfig::Room* layout, uint32_t seed);
    // Rooms of an ordinary floor besides the start room; draws from the floor generator
    // and one draw from curseRoll.
    int32_t DrawRoomCount(RNG& curseRoll, const FloorGenerationInputs& inputs);
    bool Generate(RNG& curseRoll, RoomConfig& config, FloorGenerationInputs& inputs);
    bool PlaceRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty, RoomConfig& config,
                    FloorGenerationInputs& inputs);
    void GenerateWaveMode(RoomConfig& config, FloorGenerationInputs& inputs);
    void GenerateStage9(RoomConfig& config, FloorGenerationInputs& inputs);

    // The boss id of the stage's boss room.
    int32_t ChooseBoss(int32_t stage, FloorGenerationInputs& inputs);
    // 0, or the first variant of the two-boss layouts the boss room is asked for.
    int32_t ChooseDoubleTrouble(int32_t stage, const FloorGenerationInputs& inputs);
    // Swaps the floor's first boss room for the stage's horseman while the run has not met
    // it and the room was never entered.
    bool ForceHorsemanBoss(uint32_t seed, RoomConfig& config, FloorGenerationInputs& inputs);

    int32_t GetWaveModeWave() const { return m_waveModeWave; }
    void SetWaveModeWave(int32_t wave) { m_waveModeWave = wave; }
    bool HasBossChallenge() const { return m_hasBossChallenge != 0; }
    // Moves the floor's record of where the player stands; the room itself is not built.
    void SetCurrentRoomIndex(int32_t roomIdx)
    {
        m_previousRoomIdx = m_currentRoomIdx;
        m_currentRoomIdx = roomIdx;
    }
    int32_t GetDungeonReturnRoomIndex() const { return m_dungeonReturnRoomIdx; }
    const ZIRK::Math::Vector2& GetDungeonReturnPosition() const { return m_dungeonReturnPosition; }
    // Where the crawl space's exit leads back to: the room and the position there.
    void SetDungeonReturn(const ZIRK::Math::Vector2& position, int32_t roomIdx)
    {
        m_dungeonReturnPosition = position;
        m_dungeonReturnRoomIdx = roomIdx;
    }
    int32_t GetEnterDoor() const { return m_enterDoor; }
    void SetEnterDoor(int32_t slot) { m_enterDoor = slot; }

    Room* GetCurrentRoom() const { return m_room; }
    // The floor's logic step: the current room's update.
    void Update();
    // Takes ownership of room, deleting the one it replaces.
    void SetCurrentRoom(Room* room);

    // The saved run (Level_SaveState.cpp): the floor copied out as it stands, and put back
    // without generating it again. A record whose indices lead outside the floor is refused
    // and changes nothing. The saved room is entered by EnterSavedRoom.
    void StoreState(FloorRecord& record) const;
    bool RestoreState(const FloorRecord& record, uint32_t stageSeed);
    // Why a saved floor cannot be continued ("the saved floor holds no room", ...), or null when it can.
    static const char* SavedFloorProblem(const FloorRecord& record);
    void EnterSavedRoom();

    // The wave wave counter as the room last recorded it: at a wave room's clear and when a
    // wave's countdown is cut short.
    int32_t GetWaveWavesCleared() const { return m_waveModeWaveSaved; }
    void SetWaveWavesCleared(int32_t wave) { m_waveModeWaveSaved = wave; }
    // Devil and angel room, challenge doors and the room queries.
    // The hearts the challenge doors weigh: the red hearts of every player, and the first
    // player's red, soul and container halves.
    struct ChallengeHearts
    {
        int32_t AllPlayersHearts = 0;
        int32_t Hearts = 0;
        int32_t SoulHearts = 0;
        int32_t MaxHearts = 0;
    };
    // Whether the floor may have a devil or angel room: not on the first floor (but on one
    // special daily date), not past stage 8, and only behind a last boss room of two doors.
    bool CanSpawnDevilRoom(const FloorGenerationInputs& inputs) const;
    bool CanSpawnDevilRoom() const;
    // Fills off-grid room -1 with a devil or angel layout the first time it is asked; from
    // then on, until the rooms are cleared, nothing changes. forceDevil wins over everything.
    // The run's state flags come back changed in inputs.
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil, RoomConfig& config,
                                  FloorGenerationInputs& inputs);
    // The same from the running game, its flags written back.
    void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil);
    bool CanOpenChallengeRoom(int32_t roomIdx, const ChallengeHearts& hearts);
    // After the hidden door at slot of the room at roomIdx is blown open, the room behind
    // shows its side of it as an open door: only that room's saved grid changes.
    void UncoverHiddenDoor(int32_t roomIdx, int32_t slot);
    // A room of that type: -1 (filling it) for the devil and angel room, -2 for the error
    // room, -6 for the black market; else a placed room of the type, preferring the visited
    // state asked for, else an ordinary room, else -1. Draws the order from rng.
    int32_t QueryRoomTypeIndex(int32_t type, bool visited, RNG& rng, RoomConfig& config,
                               FloorGenerationInputs& inputs);
    int32_t QueryRoomTypeIndex(int32_t type, bool visited, RNG& rng);
    // The first room not cleared, ordinary rooms first; with all cleared -2 when the devil
    // room is cleared and a next stage exists, else -1.
    int32_t GetNonCompleteRoomIndex(const FloorGenerationInputs& inputs);
    int32_t GetNonCompleteRoomIndex();
    // The extra chance in [0, 1] that the devil room turns angel; 0 when not in use, and 0
    // again on every new floor.
    float GetAngelRoomChance() const { return m_angelRoomChance; }
    void AddAngelRoomChance(float chance) { m_angelRoomChance += chance; }
    // The list slot of the boss room the devil room stands behind; the generator sets it, and
    // so may whoever builds a floor by hand.
    void SetLastBossRoomListIndex(int32_t slot) { m_lastBossRoomListIdx = slot; }

    // The special exit doors and the wave rooms' waves (Room_SpecialDoors.cpp, Room_WaveMode.cpp).
    // A failed deal roll shuts the devil room for the rest of the floor.
    bool IsDevilRoomDisabled() const { return m_devilRoomDisabled != 0; }
    void DisableDevilRoom() { m_devilRoomDisabled = 1; }
    // The deal roll: the next float of the devil and angel room generator.
    float RollDevilRoom() { return m_devilAngelRoomRNG.RandomFloat(); }
    // The highest wave number whose coins were paid on this floor.
    int32_t GetWaveWaveRewarded() const { return m_waveWaveRewardLevel; }
    void SetWaveWaveRewarded(int32_t wave) { m_waveWaveRewardLevel = wave; }
    // Waves started on this floor, repeated ones included; not kept in a saved run.
    int32_t GetWaveWavesSpawned() const { return m_waveWavesSpawned; }
    void CountWaveWaveSpawned() { ++m_waveWavesSpawned; }

private:
    struct PlacedSlots;

    void RestoreRooms(const FloorRecord& record);
    void RestoreFinalBossDistance();
    void PlaceOffGridRoom(int32_t roomIdx, RoomConfig& config, StageID stageID, int32_t type, int32_t subtype);
    void PlaceOffGridLayout(int32_t roomIdx, const RoomConfig::Room* layout);
    void SeedRecord(RoomDescriptor& record, RNG& rng);
    bool PlaceBossRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs);
    bool PlaceExtraBosses(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                          int32_t doubleTrouble);
    bool PlaceSecondBoss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs);
    const RoomConfig::Room* DrawBossLayout(RNG& rng, RoomConfig& config, const FloorGenerationInputs& inputs,
                                           int32_t boss, int32_t doubleTrouble);
    bool PlaceShopAndTreasure(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                              PlacedSlots& slots);
    bool PlaceTreasureRoom(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                           bool dailyCheck);
    void PlaceOptionalRooms(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                            PlacedSlots& slots);
    // Places the layout in a dead end when place is true, else gives the dead end back.
    void PlaceOrGiveBack(LevelGenerator& generator, int32_t deadEnd, const RoomConfig::Room* layout, bool place);
    void PlaceMiniboss(LevelGenerator& generator, RoomConfig& config, FloorGenerationInputs& inputs,
                       PlacedSlots& slots);
    void PlaceSecretRooms(LevelGenerator& generator, RoomConfig& config, const FloorGenerationInputs& inputs,
                          uint32_t secretSeed, PlacedSlots& slots);
    std::array<bool, kCellCount> SecretRoomExclusions() const;
    bool PlaceOrdinaryRooms(LevelGenerator& generator, int32_t minDifficulty, int32_t maxDifficulty,
                            RoomConfig& config, const FloorGenerationInputs& inputs);
    void RollSurpriseMiniboss(FloorGenerationInputs& inputs, const PlacedSlots& slots);
    void PlaceOrdinaryOffGridRooms(RoomConfig& config, const FloorGenerationInputs& inputs);
    // Takes a layout for each fixed room, then places them in order.
    void PlaceFixedFloor(LevelGenerator& generator, const int32_t* rooms, const RoomConfig::Room* const* layouts,
                         int32_t count);
    int32_t NextStageType(int32_t next, const FloorGenerationInputs& inputs) const;
    void ConnectDoor(RoomDescriptor& record, int32_t door);
    // The start room (or the reverse challenge's boss room) loaded, its music started.
    void EnterStartRoom(const FloorGenerationInputs& inputs);
    // The layout the room is built from: the record's, a better treasure room, or its
    // surprise miniboss.
    const RoomConfig::Room* ChooseRoomLayout(RoomDescriptor& record);
    const RoomConfig::Room* ChooseSurpriseMiniboss(RoomDescriptor& record, RoomConfig& config);
    void ChooseOffGridEntryDoor(RoomDescriptor& record);
    void WireDoors(const RoomDescriptor& record);
    void SpawnSpecialDoors(const RoomDescriptor& record);
    // The side by which the new room is entered; may move the previous and current index
    // to the cells the door joins.
    int32_t EntrySide(int32_t target);
    // The door the player came through: found, blown open for secret rooms, marked unlocked
    // on a return. previousType: the layout type of the room left.
    void SettleEntryDoor(int32_t previousType);
    // The curse of maze may lead elsewhere than target and exchange two visited rooms.
    int32_t MazeRedirect(int32_t target);
    void MazeSwapVisitedRooms();
    // Marks the room behind one door of the current room on the map.
    void RevealNeighbour(GridEntity_Door& door, int32_t currentType);
    // Visits the cells of the rooms near roomIdx: each ordinary or visited room behind its
    // open doors, and each such room behind theirs.
    template <typename Visit>
    void ForEachNearRoom(int32_t roomIdx, Visit visit);
    uint32_t DrawCurse(RNG& roll, int32_t difficulty) const;
    // Devil and angel room helpers.
    int32_t StageCountingLabyrinth() const;
    // The eight fixed draws of the devil room's generator and what they decide.
    bool DecideAngel(const FloorGenerationInputs& inputs);
    // Whether the stage-8 devil room takes the one special variant.
    bool UsesSpecialDevilVariant(bool angel, const FloorGenerationInputs& inputs) const;
    const RoomConfig::Room* DrawDevilAngelLayout(RoomConfig& config, const FloorGenerationInputs& inputs,
                                                 int32_t type, bool special);
    // Door slots of the last boss room whose opposite side the layout has a door on.
    int32_t CountFacingBossDoors(const RoomConfig::Room& layout) const;
    void RollDevilSurpriseMiniboss(RoomDescriptor& record, bool special, FloorGenerationInputs& inputs);
    int32_t QueryPlacedRoomTypeIndex(int32_t type, bool visited, RNG& rng) const;
    // The marks the repeating-floors seed adds after the floor's numeral.
    static std::string FloorCounterJoke(int32_t counter);
    void ApplyChallengeCurses(const FloorGenerationInputs& inputs);
    // Adds bits to the display flags of every listed room whose layout type passes the filter.
    template <typename Filter>
    void MarkRooms(uint32_t bits, Filter filter);
    const RoomConfig::Room* Request(RoomConfig& config, StageID stageID, int32_t type, int32_t shape,
                                    int32_t minVariant, int32_t maxVariant, uint32_t doors, int32_t subtype);

    // The first field: the stage number, 1 and up.
    int32_t m_stage = 1;
    int32_t m_stageType = 0;
    uint8_t m_hasBossChallenge = 0;
    uint8_t m_devilRoomDisabled = 0;
    uint32_t m_curses = 0;
    uint8_t m_altStage = 0;
    uint8_t m_heartPicked = 0;
    uint8_t m_canSeeEverything = 0;
    std::array<RoomDescriptor, kRoomSlots> m_rooms;
    std::array<int32_t, kCellCount> m_grid{};
    int32_t m_roomCount = 0;
    int32_t m_startRoomIdx = -1;
    RNG m_rng;
    RNG m_devilAngelRoomRNG;
    float m_angelRoomChance = 0.0f;
    Room* m_room = nullptr;
    int32_t m_currentRoomIdx = 0;
    int32_t m_previousRoomIdx = 0;
    int32_t m_lastBossRoomListIdx = -1;
    int32_t m_leaveDoor = -1;
    int32_t m_enterDoor = -1;
    ZIRK::Math::Vector2 m_dungeonReturnPosition{320.0f, 280.0f};
    int32_t m_dungeonReturnRoomIdx = kStartRoomIdx;
    uint32_t m_dungeonPlacementSeed = 0;
    int32_t m_firstBossRoomListIdx = -1;
    int32_t m_waveModeWave = 0;
    std::array<uint32_t, 12> m_waveWaveSeeds{};
    int32_t m_waveModeWaveSaved = 0;
    int32_t m_waveWaveRewardLevel = 0;
    int32_t m_specialTreasureRoomIdx = -1;
    int32_t m_roomsSinceRedHeartDamage = 0;
    struct Portal
    {
        int32_t RoomIdx = -99999;
        int32_t GridIdx = 0;
    };
    std::array<Portal, 2> m_portals;
    std::bitset<kStateFlagCount> m_stateFlags;
    int32_t m_waveWavesSpawned = 0;
};

// Standard Roman numerals; empty for 0 or less.
std::string RomanNumeral(int32_t number);

