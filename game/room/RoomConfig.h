#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "room/RoomLayout.h"
#include "room/RoomLayoutEntry.h"
#include "room/RoomLayoutSpawn.h"
#include "room/RoomStage.h"
#include "room/StageID.h"
#include "room/StageRoomFile.h"

// The store of every hand-made room layout: 27 stage slots filled from "stages.xml", whose
// layouts are read from their stage room files on first use, beside the curse names and the
// miniboss names. Callers keep plain references to layouts; a slot that is unloaded or read
// again keeps its old layouts alive until the run ends, so those references never dangle.
class RoomConfig
{
public:
    using Entry = RoomLayoutEntry;
    using Spawn = RoomLayoutSpawn;
    using Room = RoomLayout;
    using StageSlot = RoomStage;

    struct Curse
    {
        int32_t ID = 0;
        std::string Name;
    };
    struct Miniboss
    {
        int32_t ID = 0;
        std::string Name;
    };

    // The base curse file's records; mods append after them.
    static constexpr size_t kBaseCurseCount = 8;
    // One per bit of the floor's curse word.
    static constexpr size_t kMaxCurses = 32;

    RoomConfig() = default;
    ~RoomConfig();
    RoomConfig(const RoomConfig&) = delete;
    RoomConfig& operator=(const RoomConfig&) = delete;

    // The three content files; false only when the file cannot be opened.
    bool LoadStages(const char* path);
    bool LoadCurses(const char* path, bool append);
    bool LoadMinibosses(const char* path);

    // Reads the slot's stage room file. False (the slot as it was) when the file cannot be
    // opened; false with the slot empty and unloaded when the file is refused.
    bool LoadStage(StageID stageID);
    void UnloadStage(StageID stageID);
    // Weights back to their loaded values when the slot is loaded, else loads it.
    void PrepareStage(StageID stageID);
    // Weights back in every loaded slot, and the layouts of unloaded slots freed: the run
    // ended, so no floor refers to them any more.
    void ResetRoomWeights();

    // Layouts of the slot in file order that have the type; shape 13 for any; variants
    // compared unsigned; every door of requiredDoors; subtype -1 for any. Loads the slot
    // first when needed.
    std::vector<const Room*> GetRooms(StageID stageID, int32_t type, int32_t shape, int32_t minVariant,
                                      int32_t maxVariant, int32_t minDifficulty, int32_t maxDifficulty,
                                      uint32_t requiredDoors, int32_t subtype);
    // A seeded weighted pick among the matching layouts, preferring those whose doors are
    // exactly requiredDoors; with reduceWeight the pick's weight falls tenfold. On floor 12
    // any slot but 0 pools the slots 1..17 without 13. Null with a warning when nothing
    // matches. Allocates nothing once the slots are loaded.
    Room* GetRandomRoom(uint32_t seed, bool reduceWeight, StageID stageID, int32_t type, int32_t shape,
                        int32_t minVariant, int32_t maxVariant, int32_t minDifficulty, int32_t maxDifficulty,
                        uint32_t requiredDoors, int32_t subtype);
    // The first layout with the type and variant, else null with a warning.
    Room* GetRoomByStageTypeAndVariant(StageID stageID, int32_t type, int32_t variant);

    // The floor number the pooling of GetRandomRoom reads; the floor sets it when it starts.
    void SetFloorStage(int32_t stage) { m_floorStage = stage; }

    // Copies of a slot's texts; empty for an id outside 0..26.
    std::string GetStageName(StageID stageID) const;
    std::string GetPlayerSpot(StageID stageID) const;
    std::string GetBossSpot(StageID stageID) const;
    // Empty for index 0 and past the list.
    std::string GetCurseName(int32_t index) const;
    size_t GetCurseCount() const { return m_curses.size(); }
    // The name under (variant / 10) x 10, else empty.
    std::string GetMinibossName(int32_t variant) const;

    // One record of a stage room file into out, stamped with the slot's id and Flags 0.
    // Shared with the mods' stage files.
    static StageRoomFile::Result ReadRoom(StageID stageID, StageRoomFile& file, Room& out);
    // The base files' marks on some layouts of the first four chapters.
    static void ApplyLayoutFlags(StageID stageID, Room& layout);

    // Null for an id outside 0..26.
    const StageSlot* GetStage(StageID stageID) const;
    StageSlot* GetStage(StageID stageID);

    // How a stage room file a mod adds was taken: its rooms appended after the slot's, not
    // opened (the next mod goes on), or not a stage room file at all (no later mod adds rooms
    // to the stage).
    enum class AddedRooms
    {
        Appended,
        Unopened,
        BadHeader,
    };
    // Appends the rooms of the stage room file at path; a file with a damaged record adds none.
    AddedRooms AppendStageRooms(StageID stageID, const std::string& path);
    // What adds the mods' rooms after a slot's own rooms are read; the program's store installs
    // the mod manager's, other stores add none.
    using AddedRoomsLoader = void (*)(RoomConfig& config, StageID stageID);
    void SetAddedRoomsLoader(AddedRoomsLoader loader) { m_addedRoomsLoader = loader; }

private:
    struct Filter;

    static Filter MakeFilter(int32_t type, int32_t shape, int32_t minVariant, int32_t maxVariant,
                             int32_t minDifficulty, int32_t maxDifficulty, uint32_t requiredDoors, int32_t subtype);
    static bool IsStageID(StageID stageID) { return stageID >= 0 && stageID < kStageIDCount; }
    bool EnsureLoaded(StageID stageID);
    bool ReadStageFile(StageID stageID, StageRoomFile& file);
    void RetireRooms(StageSlot& slot);
    // The slots a request for stageID draws from: the pool on floor 12, else stageID alone.
    template <typename Visit>
    void ForEachCandidate(StageID stageID, const Filter& filter, Visit&& visit);

    std::array<StageSlot, kStageIDCount> m_stages;
    std::vector<Curse> m_curses;
    std::map<int32_t, Miniboss> m_minibosses;
    // Layouts of slots unloaded or read again, kept while a floor may still refer to them.
    std::vector<std::vector<Room>> m_retired;
    int32_t m_floorStage = 0;
    AddedRoomsLoader m_addedRoomsLoader = nullptr;
};
