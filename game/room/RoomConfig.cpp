/*
 * Loads room layouts into the stage slots on demand and answers lookups by id. A load runs from
 * LoadStage through ReadStageFile and ReadRoom, then passes the slot to the installed loader,
 * which can add rooms with AppendStageRooms. Layouts that leave a slot move to the retired list
 * instead of being freed. ResetRoomWeights empties that list, so it must wait until nothing refers
 * to an unloaded layout.
 */
#include "room/RoomConfig.h"

#include <memory>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"

namespace {

// The layouts of a stage numbered below Limit, but for Exception, mark a cell for the tinted rock.
struct TintedRockLayouts
{
    StageID Stage;
    uint32_t Limit;
    // One number below Limit that stays unmarked.
    uint32_t Exception;
};

// No uint32_t limit lies above this value, so as an Exception it removes nothing the Limit test
// lets through.
constexpr uint32_t kNoException = UINT32_MAX;
constexpr TintedRockLayouts kTintedRockLayouts[] = {
    {3, 1035, kNoException}, {6, 923, kNoException}, {9, 899, 41}, {12, 829, kNoException},
};

// Layouts of the first three stages that hold no champions.
constexpr uint32_t kChampionFreeLayouts[] = {603, 716};
constexpr StageID kLastChampionFreeStage = 3;

// Each stage has at most one row, so the first match decides. On stage 9, layouts 40 and 898 pass
// while 41 and 899 do not.
bool MarksTintedRockCell(StageID stageID, uint32_t number)
{
    for (const TintedRockLayouts& rule : kTintedRockLayouts)
    {
        if (rule.Stage == stageID)
            return number < rule.Limit && number != rule.Exception;
    }
    return false;
}

// Slot 0 is left out, so layout 603 counts on stages 1 to 3 but not there.
bool IsChampionFree(StageID stageID, uint32_t number)
{
    if (stageID < 1 || stageID > kLastChampionFreeStage)
        return false;
    for (uint32_t layout : kChampionFreeLayouts)
    {
        if (layout == number)
            return true;
    }
    return false;
}

} // namespace

// The layouts pass through the retired list, which is still alive here and is freed with the other
// members after this body.
RoomConfig::~RoomConfig()
{
    for (StageID id = 0; id < kStageIDCount; ++id)
        UnloadStage(id);
}

bool RoomConfig::LoadStage(StageID stageID)
{
    if (!IsStageID(stageID))
    {
        Log(LOG_ERROR, "[RoomConfig] load stage: StageID %d out of range\n", stageID);
        return false;
    }
    StageSlot& slot = m_stages[stageID];
    Log(LOG_INFO, "[RoomConfig] load stage %d: %s\n", slot.ID, slot.Name.c_str());
    const std::string path = slot.GetRoomFilePath();
    // A slot without a path fails quietly; the error below is logged only when a named file does
    // not open.
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(
        path.empty() ? nullptr : ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    if (!stream)
    {
        if (!path.empty())
            Log(LOG_ERROR, "[RoomConfig] the room file of stage %d (%s) could not be opened\n", slot.ID,
                path.c_str());
        return false;
    }
    // The old layouts leave only once the stream is open, so a failed open keeps the slot as it
    // was.
    UnloadStage(stageID);
    StageRoomFile file;
    if (!file.Open(*stream, path.c_str()) || !ReadStageFile(stageID, file))
    {
        // A refused file may have filled part of the slot; this empties it so that no half-read
        // stage is used.
        RetireRooms(slot);
        return false;
    }
    // Loaded is still false here, so a loader that reaches EnsureLoaded for this same stage would
    // start the load over. AppendStageRooms does not check Loaded and can be called.
    if (m_addedRoomsLoader != nullptr)
        m_addedRoomsLoader(*this, stageID);
    slot.RoomCount = static_cast<uint32_t>(slot.Rooms.size());
    slot.Loaded = true;
    return true;
}

bool RoomConfig::ReadStageFile(StageID stageID, StageRoomFile& file)
{
    StageSlot& slot = m_stages[stageID];
    uint32_t count = 0;
    if (!file.ReadHeader(count))
        return false;
    if (count != 0)
    {
        Log(LOG_INFO, "allocate %d rooms.\n", static_cast<int>(count));
        slot.Rooms.reserve(count);
    }
    Room layout;
    for (uint32_t i = 0; i < count; ++i)
    {
        const StageRoomFile::Result result = ReadRoom(stageID, file, layout);
        // Rooms read before the damage are still in the slot; LoadStage clears them when it sees
        // false.
        if (result == StageRoomFile::Result::Damaged)
            return false;
        // A skipped record uses up one of the header's count but adds no layout: 10 records with 2
        // skipped leave RoomCount at 8.
        if (result == StageRoomFile::Result::Skipped)
            continue;
        // Must follow ReadRoom, which zeroes Flags, and come before the layout is moved away.
        ApplyLayoutFlags(stageID, layout);
        slot.Rooms.push_back(std::move(layout));
    }
    file.Finish();
    slot.RoomCount = static_cast<uint32_t>(slot.Rooms.size());
    return true;
}

// Gathers the file's rooms in a local list and touches the slot only after the last record is
// read, so damage anywhere in the file leaves the slot unchanged.
RoomConfig::AddedRooms RoomConfig::AppendStageRooms(StageID stageID, const std::string& path)
{
    if (!IsStageID(stageID))
        return AddedRooms::Unopened;
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(path.c_str()));
    StageRoomFile file;
    if (!stream || !file.Open(*stream, path.c_str()))
    {
        Log(LOG_ERROR, "[ModManager] Failed to open room config files %s!\n", path.c_str());
        return AddedRooms::Unopened;
    }
    uint32_t count = 0;
    if (!file.ReadHeader(count))
    {
        // A file with the tag but an unreadable header counts as Unopened, which lets the next mod
        // go on; without the tag the result is BadHeader, which stops later mods for the stage.
        if (file.HasTag())
            return AddedRooms::Unopened;
        Log(LOG_ERROR, "[ModManager] bad room config header in %s!\n", path.c_str());
        return AddedRooms::BadHeader;
    }
    if (count != 0)
        Log(LOG_INFO, "reallocate %d rooms.\n", static_cast<int>(count));
    std::vector<Room> layouts;
    Room layout;
    for (uint32_t i = 0; i < count; ++i)
    {
        const StageRoomFile::Result result = ReadRoom(stageID, file, layout);
        if (result == StageRoomFile::Result::Damaged)
        {
            Log(LOG_ERROR, "[ModManager] the rooms of %s are damaged; the mod adds none\n", path.c_str());
            return AddedRooms::Unopened;
        }
        if (result == StageRoomFile::Result::Read)
            layouts.push_back(std::move(layout));
    }
    file.Finish();
    StageSlot& slot = m_stages[stageID];
    // Added rooms go behind the existing ones and keep Flags 0, because ApplyLayoutFlags runs only
    // for the stage's own file.
    for (Room& added : layouts)
        slot.Rooms.push_back(std::move(added));
    slot.RoomCount = static_cast<uint32_t>(slot.Rooms.size());
    return AddedRooms::Appended;
}

// The stamp is written whatever the result, so callers must check the result before they use out.
StageRoomFile::Result RoomConfig::ReadRoom(StageID stageID, StageRoomFile& file, Room& out)
{
    const StageRoomFile::Result result = file.ReadRoom(out, nullptr);
    out.StageID = stageID;
    out.Flags = 0;
    return result;
}

void RoomConfig::ApplyLayoutFlags(StageID stageID, Room& layout)
{
    // As unsigned, a negative variant becomes huge (-1 turns into 4294967295) and falls outside
    // each row's Limit.
    const uint32_t number = static_cast<uint32_t>(layout.Variant);
    if (MarksTintedRockCell(stageID, number))
        layout.Flags |= Room::kFlagTintedRockCell;
    // The marks add up: layout 603 on stage 3 is below 1035 and champion-free, so it gets both.
    if (IsChampionFree(stageID, number))
        layout.Flags |= Room::kFlagNoChampions;
}

void RoomConfig::UnloadStage(StageID stageID)
{
    if (!IsStageID(stageID))
        return;
    StageSlot& slot = m_stages[stageID];
    if (slot.RoomCount != 0)
        Log(LOG_INFO, "delete %d rooms.\n", static_cast<int>(slot.RoomCount));
    RetireRooms(slot);
}

// Moving the vector hands over its buffer, so the layouts keep their addresses and outside
// pointers stay valid. The slot ends up empty and unloaded, and the next EnsureLoaded reads its
// file again.
void RoomConfig::RetireRooms(StageSlot& slot)
{
    if (!slot.Rooms.empty())
        m_retired.push_back(std::move(slot.Rooms));
    slot.Rooms.clear();
    slot.RoomCount = 0;
    slot.Loaded = false;
}

void RoomConfig::PrepareStage(StageID stageID)
{
    if (!IsStageID(stageID))
        return;
    // A fresh load needs no reset, since its weights come straight from the file.
    if (m_stages[stageID].Loaded)
        m_stages[stageID].ResetWeights();
    else
        LoadStage(stageID);
}

void RoomConfig::ResetRoomWeights()
{
    for (StageSlot& slot : m_stages)
        if (slot.Loaded)
            slot.ResetWeights();
    // Pointers to retired layouts end here; those into loaded slots stay valid.
    m_retired.clear();
}

// A failed load leaves Loaded false, so each later call tries the file again.
bool RoomConfig::EnsureLoaded(StageID stageID)
{
    if (!IsStageID(stageID))
        return false;
    return m_stages[stageID].Loaded || LoadStage(stageID);
}

const RoomConfig::StageSlot* RoomConfig::GetStage(StageID stageID) const
{
    return IsStageID(stageID) ? &m_stages[stageID] : nullptr;
}

RoomConfig::StageSlot* RoomConfig::GetStage(StageID stageID)
{
    return IsStageID(stageID) ? &m_stages[stageID] : nullptr;
}

std::string RoomConfig::GetStageName(StageID stageID) const
{
    return IsStageID(stageID) ? m_stages[stageID].Name : std::string();
}

std::string RoomConfig::GetPlayerSpot(StageID stageID) const
{
    return IsStageID(stageID) ? m_stages[stageID].PlayerSpot : std::string();
}

std::string RoomConfig::GetBossSpot(StageID stageID) const
{
    return IsStageID(stageID) ? m_stages[stageID].BossSpot : std::string();
}

std::string RoomConfig::GetCurseName(int32_t index) const
{
    if (index <= 0 || static_cast<size_t>(index) >= m_curses.size())
        return std::string();
    return m_curses[index].Name;
}

std::string RoomConfig::GetMinibossName(int32_t variant) const
{
    // Rounds down to a multiple of ten, so variants 40 to 49 share the name stored under 40. The
    // division is unsigned: -1 becomes 4294967290, which is key -6.
    const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(variant) / 10u * 10u);
    const auto found = m_minibosses.find(key);
    return found != m_minibosses.end() ? found->second.Name : std::string();
}
