/*
 * Moves the player from one room to another and builds the room entered. ChangeRoom saves the old
 * room, updates m_currentRoomIdx and m_previousRoomIdx, and turns the side of entry into
 * m_enterDoor. load_room relies on those three members: it chooses the layout, initialises the
 * shared m_room with it and connects the doors. SettleEntryDoor then corrects the door the player
 * stands at, for map rooms only. EnterCustomRoom instead fills the record of an off-grid room and
 * leaves the move to a room transition.
 */
#include <cstdlib>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/FloorActionServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "level/FloorDraws.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"
#include "room/RunningGame.h"

namespace {

constexpr uint32_t kShiftIdx2725 = 13;
constexpr uint32_t kShiftIdx1516 = 1;
// Records with a list index from here on are rooms off the map.
constexpr int32_t kFirstOffGridSlot = 128;
constexpr int32_t kDoorSlots = 8;
constexpr int32_t kFirstWaveDifficulty = 2;

// The run's state flags of the two surprise-miniboss variant ranges already used.
constexpr int32_t kFirstMinibossRangeFlag = 15;
constexpr int32_t kSecondMinibossRangeFlag = 16;
constexpr int32_t kCustomRoom = -3;

bool IsSecretType(int32_t type)
{
    return type == ROOM_SECRET || type == ROOM_SUPERSECRET;
}

int32_t LayoutType(const RoomDescriptor& record)
{
    // A record without a layout reads as type 0, so callers can compare types without a null
    // check.
    return record.Data != nullptr ? record.Data->Type : 0;
}

Entity_Player* FirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

// Whether trinket 84 counts as held, for the room being entered from the one left.
bool HoldsMinibossVeto(const Entity_Player& player, const RoomDescriptor* left)
{
    // This trinket can act as another one, drawn from the seed of the room left. RandomInt(128) +
    // 1 covers 1 to 128, and the same room always draws the same trinket.
    if (player.Inventory.HasTrinket(TrinketHeartRarerSometimes) && left != nullptr && left->SpawnSeed != 0)
    {
        RNG rng;
        rng.SetSeed(left->SpawnSeed, kShiftIdx2725);
        if (static_cast<int32_t>(rng.RandomInt(128)) + 1 == TrinketMoreCoins)
            return true;
    }
    // The second trinket slot counts only while one of these two collectibles is held.
    const bool secondSlot =
        player.Inventory.HasCollectible(CollectibleSecondTrinketA) || player.Inventory.HasCollectible(CollectibleSecondTrinketB);
    if (player.Inventory.Trinkets[0] == TrinketMoreCoins ||
        (secondSlot && player.Inventory.Trinkets[1] == TrinketMoreCoins))
        return true;
    // The bounds check has to come before the array is indexed.
    return static_cast<size_t>(TrinketMoreCoins) < player.Inventory.PermanentTrinkets.size() &&
           player.Inventory.PermanentTrinkets[TrinketMoreCoins];
}

} // namespace

void Level::load_room()
{
    RoomDescriptor& record = GetRoomByIdx(m_currentRoomIdx);
    if (m_room == nullptr)
        return;
    const Entity_Player* player = FirstPlayer();
    // m_room still describes the room being left, so this must run before Init. It must also come
    // before ChooseRoomLayout, which reads the flag cleared here. Devil rooms keep their miniboss.
    if (player != nullptr && HoldsMinibossVeto(*player, m_room->GetDescriptor()) && LayoutType(record) != ROOM_DEVIL)
        record.SetSurpriseMiniboss(false);
    const RoomConfig::Room* layout = ChooseRoomLayout(record);
    // May change m_enterDoor and the record's allowed doors, so it comes before the room is built
    // from the record and before WireDoors uses the door.
    if (record.ListIndex >= kFirstOffGridSlot)
        ChooseOffGridEntryDoor(record);
    if (!m_room->Init(layout, &record))
        Log(LOG_ERROR, "Level::load_room: room %d could not be built\n", m_currentRoomIdx);
    m_room->View().ResetCamera();
    // Works on the doors of m_room, so it has to follow Init.
    WireDoors(record);
    if (record.IsClear())
        SpawnSpecialDoors(record);
    if (PlayerManager* players = Run::Players())
        players->TriggerRoomLoad();
    LuaCallbacks::PostRoomLoad();
}

const RoomConfig::Room* Level::ChooseRoomLayout(RoomDescriptor& record)
{
    RoomConfig* config = Running().Rooms();
    const Entity_Player* player = FirstPlayer();
    const RoomConfig::Room* data = record.Data;
    // Only an unvisited treasure room of one of these two subtypes is upgraded, so a room the
    // player has already seen keeps its layout.
    if (config != nullptr && player != nullptr && data != nullptr && player->Inventory.HasCollectible(CollectibleTreasureUpgrade) &&
        data->Type == ROOM_TREASURE &&
        (data->Subtype == TreasureLayoutPlain || data->Subtype == TreasureLayoutAlternate) && record.VisitedCount == 0)
    {
        // Looks for the same shape and doors with the subtype one higher. The draw advances the
        // floor's generator whether or not a layout is found.
        const RoomConfig::Room* better =
            config->GetRandomRoom(m_rng.Next(), true, 0, ROOM_TREASURE, data->Shape, 0, -1, 1, kMaxDifficulty,
                                  data->Doors, data->Subtype + 1);
        // Replacing record.Data makes the upgrade last for later visits; without a match the old
        // layout stays.
        if (better != nullptr)
            record.Data = better;
    }
    if (!record.GetSurpriseMiniboss() || config == nullptr || record.Data == nullptr)
        return record.Data;
    // The miniboss layout is kept in OverrideData, so record.Data still tells the type and doors
    // of the room as placed.
    const RoomConfig::Room* miniboss = ChooseSurpriseMiniboss(record, *config);
    // Without a miniboss layout the room is built as it was placed.
    return miniboss != nullptr ? miniboss : record.Data;
}

const RoomConfig::Room* Level::ChooseSurpriseMiniboss(RoomDescriptor& record, RoomConfig& config)
{
    const RoomConfig::Room* current = record.OverrideData;
    // A miniboss chosen earlier is used again, so coming back to the room does not change it.
    if (current != nullptr && current->StageID == 0 && current->Type == ROOM_MINIBOSS)
        return current;
    if (record.SpawnSeed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    RNG rng;
    rng.SetSeed(record.SpawnSeed, kShiftIdx1516);
    // Derived from the record's own seed, so the choice does not depend on the order in which
    // rooms are entered.
    const uint32_t seed = rng.Next();
    const RoomConfig::Room& data = *record.Data;
    // Devil rooms have a range of their own and neither read nor set the run's flags.
    int32_t first = MinibossLayoutDevil;
    if (data.Type != ROOM_DEVIL)
    {
        first = record.SurpriseMinibossVariant;
        // 0 means no range has been chosen yet. The first range is taken until its flag is set,
        // then the second; the choice is stored so the record keeps to it.
        if (first == 0)
        {
            first = RunState().RunStateFlag(kFirstMinibossRangeFlag) ? MinibossLayoutSecondRange : MinibossLayoutFirstRange;
            record.SurpriseMinibossVariant = first;
        }
        RunState().SetRunStateFlag(first == MinibossLayoutFirstRange ? kFirstMinibossRangeFlag : kSecondMinibossRangeFlag,
                             true);
    }
    // Each range spans ten variants, first to first + 9. If nothing matches, null is stored and
    // the next call searches again.
    record.OverrideData = config.GetRandomRoom(seed, true, 0, ROOM_MINIBOSS, data.Shape, first, first + 9, 1,
                                               kMaxDifficulty, data.Doors, -1);
    return record.OverrideData;
}

// Leaves the record with either no allowed door or exactly one, the door the player comes in by.
void Level::ChooseOffGridEntryDoor(RoomDescriptor& record)
{
    record.AllowedDoors = 0;
    const RoomConfig::Room* data = record.Data;
    const int32_t type = LayoutType(record);
    // For these rooms no entry door is chosen: AllowedDoors stays 0 and m_enterDoor is left alone.
    // A black market belongs here unless it is reached from a dungeon.
    const bool fromOutside =
        type == ROOM_ERROR || type == ROOM_DUNGEON || m_currentRoomIdx == RoomIndexSealedVault ||
        (type == ROOM_BLACK_MARKET && LayoutType(GetRoomByIdx(m_previousRoomIdx)) != ROOM_DUNGEON);
    if (fromOutside || data == nullptr)
        return;
    // A door the layout lacks is dropped, so that the search below picks one it has.
    if (!data->HasDoor(m_enterDoor))
        m_enterDoor = -1;
    if (m_enterDoor < 0)
    {
        // Starts at a random slot and goes once round all eight: from 6 it tries 6, 7, 0, 1 and so
        // on, and takes the first door the layout has.
        const int32_t start = static_cast<int32_t>(Random() & 7u);
        for (int32_t step = 0; step < kDoorSlots && m_enterDoor < 0; ++step)
            if (data->HasDoor((start + step) % kDoorSlots))
                m_enterDoor = (start + step) % kDoorSlots;
    }
    if (m_enterDoor < 0)
    {
        Log(LOG_ASSERT, "Level::load_room: could not choose a door from where to enter off grid room");
        return;
    }
    // A mask with a single bit: door 2 gives 1 << 2 = 4.
    record.AllowedDoors = static_cast<uint8_t>(1u << m_enterDoor);
}

void Level::WireDoors(const RoomDescriptor& record)
{
    const int32_t type = LayoutType(record);
    const int32_t idx = m_currentRoomIdx;
    // These off-grid rooms use a single door, the one at m_enterDoor, which is made to lead back
    // to the previous room.
    if (idx == -1 || idx == -3 || idx == -5 || idx == -6 || idx == -8 || idx == -9)
    {
        GridEntity_Door* door = m_enterDoor >= 0 ? m_room->GetDoor(m_enterDoor) : nullptr;
        if (door == nullptr)
            return;
        door->TargetRoomType = ROOM_DEFAULT;
        door->CurrentRoomType = type;
        // A variant already set is kept; only an unset door gets one here.
        if (door->GetDoorVariant() == GridEntity_Door::VARIANT_UNSET)
        {
            GridEntity_Door::eVariant variant = IsSecretType(type) ? GridEntity_Door::VARIANT_HIDDEN
                                                                   : GridEntity_Door::VARIANT_UNLOCKED;
            // The first match wins: under this challenge a door is locked even where an uncleared
            // miniboss room would otherwise have barred it.
            if (type != ROOM_SECRET && type != ROOM_SUPERSECRET && type != ROOM_CURSE &&
                CurrentStepFacts().Challenge == ChallengeEverythingLocked)
                variant = GridEntity_Door::VARIANT_LOCKED;
            else if ((type == ROOM_MINIBOSS || record.GetSurpriseMiniboss()) && !record.IsClear())
                variant = GridEntity_Door::VARIANT_BARS;
            else if (door->TargetRoomIndex == RoomIndexSealedVault)
                variant = GridEntity_Door::VARIANT_KEY_FAMILIAR_TARGET;
            door->SetDoorVariant(variant);
        }
        door->LoadSprite();
        door->PlayStateAnimation();
        door->TargetRoomIndex = m_previousRoomIdx;
        door->Slot = m_enterDoor;
        return;
    }
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        const int32_t target = record.DoorTargetGridIndex[slot];
        GridEntity_Door* door = m_room->GetDoor(slot);
        // Skips slots without a neighbour, those whose target cell holds no room, and those where
        // the built room has no door.
        if (target < 0 || GetGridSlot(target) < 0 || door == nullptr)
            continue;
        door->TargetRoomIndex = target;
        door->SetRoomTypes(type, LayoutType(GetRoomByIdx(target)));
        door->Slot = slot;
    }
}

// A cleared room entered again shows the exits its clear opened: quietly, and with the par
// times still counting. The wave modes bring back only the pale flesh door this way.
void Level::SpawnSpecialDoors(const RoomDescriptor&)
{
    if (Run::Facts().Difficulty < kFirstWaveDifficulty)
    {
        m_room->TryRestoreDevilRoomDoor();
        m_room->TrySpawnBossRushDoor(false);
        m_room->TrySpawnVoidDoor();
    }
    m_room->TrySpawnPaleFleshDoor(false, false);
}

// The order matters: the old room is saved while m_room still holds it, the indices change next,
// and the entry door must be known before load_room.
void Level::ChangeRoom(int32_t roomIdx)
{
    // A map cell outside every room (an L-shaped room's empty corner, a blank cell) has no
    // layout to build: the player stays where they are.
    if (roomIdx >= 0 && GetGridSlot(roomIdx) < 0)
    {
        Log(LOG_ERROR, "Level::ChangeRoom: no room at grid index %d\n", roomIdx);
        return;
    }
    if (m_room != nullptr)
        m_room->SaveState();
    Records().SaveChangedProgress();
    int32_t target = roomIdx;
    // Asking for the current room is only logged; the room is still loaded again, and
    // m_previousRoomIdx keeps its value.
    if (target == m_currentRoomIdx)
        Log(LOG_WARN, "[warn] ChangeRoom() called with current room index\n");
    else
    {
        // Going from one off-grid room to another keeps the old previous index, so the way back to
        // the map survives: from 84 to -1 and on to -2, it stays 84. Rooms -3 and -4 are
        // exceptions and do become the previous room.
        if (target >= 0 || m_currentRoomIdx >= 0 || m_currentRoomIdx == -4 || m_currentRoomIdx == kCustomRoom)
            m_previousRoomIdx = m_currentRoomIdx;
        m_currentRoomIdx = target;
    }
    // Only moves between two map cells can be redirected.
    if ((GetCurses() & kCurseMaze) != 0 && m_currentRoomIdx >= 0 && m_previousRoomIdx >= 0)
        target = MazeRedirect(target);
    // EntrySide may rewrite both room indices, so the previous room's type and the room to load
    // are read only after it.
    const int32_t side = EntrySide(target);
    m_enterDoor = get_target_slot(target, side);
    const int32_t previousType = LayoutType(GetRoomByIdx(m_previousRoomIdx));
    load_room();
    if (PlayerManager* players = Run::Players())
        players->TriggerNewRoom();
    if (m_currentRoomIdx >= 0 && m_room != nullptr)
        SettleEntryDoor(previousType);
    UpdateVisibility();
}

// Returns the side of the new room the player enters by: 0 left, 1 top, 2 right, 3 bottom. It also
// corrects the two room indices to the cells on either side of the door used.
int32_t Level::EntrySide(int32_t target)
{
    if (m_leaveDoor >= 0 && m_currentRoomIdx != m_previousRoomIdx)
    {
        // Slots 4 to 7 lie on the same sides as 0 to 3, and the entry is opposite the exit:
        // leaving by slot 0 gives side 2, by slot 5 side 3.
        const int32_t side = (m_leaveDoor % 4 + 2) % 4;
        if (m_previousRoomIdx < 0 || m_leaveDoor >= kDoorSlots)
            return side;
        const RoomDescriptor& previous = GetRoomByIdx(m_previousRoomIdx);
        const int32_t cell = previous.DoorTargetGridIndex[m_leaveDoor];
        if (previous.Data == nullptr || !previous.Data->HasDoor(m_leaveDoor) || cell < 0)
            return side;
        const bool allowed = (previous.AllowedDoors & (1u << m_leaveDoor)) != 0;
        static constexpr int32_t kStep[4] = {-1, -kGridSize, 1, kGridSize};
        // One step back from the cell behind the door gives the old room's cell at that door,
        // which matters for rooms of several cells. Leaving by slot 2 into cell 50 gives side 0
        // and a previous index of 49.
        m_previousRoomIdx = cell + kStep[side];
        if (m_currentRoomIdx >= 0 && allowed)
            m_currentRoomIdx = cell;
        return side;
    }
    if (target < 0)
        return static_cast<int32_t>(Random() & 3u);
    // Without a door, the direction of the move decides. Two columns to the right and one row down
    // gives side 0, the left; when both distances are equal, the rows decide.
    const int32_t rows = m_currentRoomIdx / kGridSize - m_previousRoomIdx / kGridSize;
    const int32_t columns = m_currentRoomIdx % kGridSize - m_previousRoomIdx % kGridSize;
    if (std::abs(columns) > std::abs(rows))
        return columns > 0 ? 0 : 2;
    return rows > 0 ? 1 : 3;
}

// Makes sure m_enterDoor names a real door if the room has one, then opens, shuts or unlocks that
// door to suit the way the player came.
void Level::SettleEntryDoor(int32_t previousType)
{
    GridEntity_Door* entry = m_enterDoor >= 0 && m_enterDoor < kDoorSlots ? m_room->GetDoor(m_enterDoor) : nullptr;
    if (entry == nullptr)
    {
        const int32_t start = static_cast<int32_t>(Random() & 7u);
        GridEntity_Door* other = nullptr;
        int32_t otherSlot = -1;
        for (int32_t step = 0; step < kDoorSlots && entry == nullptr; ++step)
        {
            const int32_t slot = (start + step) % kDoorSlots;
            // Moves with the search, so it already names the right slot when a door to an ordinary
            // room ends the loop.
            m_enterDoor = slot;
            GridEntity_Door* door = m_room->GetDoor(slot);
            if (door != nullptr && door->TargetRoomType == ROOM_DEFAULT)
                entry = door;
            else if (door != nullptr)
            {
                // Any other door is only a fallback, and the last one seen is used.
                other = door;
                otherSlot = slot;
            }
        }
        if (entry == nullptr && other == nullptr)
            return;
        if (entry == nullptr)
        {
            entry = other;
            m_enterDoor = otherSlot;
        }
    }
    const RoomDescriptor& record = GetRoomByIdx(m_currentRoomIdx);
    const bool returning = entry->TargetRoomIndex == m_previousRoomIdx;
    // Covers both directions: entering a secret room, and coming out of one through the door that
    // leads back to it.
    if (IsSecretType(m_room->GetType()) || (returning && IsSecretType(previousType)))
    {
        entry->TryBlowOpen(false);
        // While the room is not cleared, the opened door is shut again.
        if (!record.IsClear() && entry->GetState() != GridEntity_Door::STATE_CLOSED)
        {
            entry->SetState(GridEntity_Door::STATE_CLOSED);
            entry->PlayStateAnimation();
            if (IsSecretType(entry->CurrentRoomType) || IsSecretType(entry->TargetRoomType))
                entry->OpenAnimation = "Open";
        }
    }
    // The door a player returns through into a visited room must not stay locked behind them; bars
    // are left in place.
    if (record.VisitedCount > 0 && returning && entry->GetDoorVariant() != GridEntity_Door::VARIANT_BARS)
    {
        entry->SetDoorVariant(GridEntity_Door::VARIANT_UNLOCKED);
        entry->PlayStateAnimation();
    }
}

// Every custom room shares one record, so whatever the last one left there is reset before the new
// layout goes in.
void Level::EnterCustomRoom(const RoomConfig::Room* layout)
{
    if (layout == nullptr)
    {
        Log(LOG_ERROR, "Level::EnterCustomRoom: no layout\n");
        return;
    }
    RoomDescriptor& record = GetRoomByIdx(kCustomRoom);
    // Clearing the type is enough to mark a cell as empty.
    for (GridEntity::Desc& cell : record.SavedGrid)
        cell.Type = GridEntityType::Null;
    record.SetClear(false);
    record.VisitedCount = 0;
    record.SavedEntities.clear();
    record.PersistentEffects.clear();
    record.ConsumedSpawns.reset();
    record.AllowedDoors = static_cast<uint8_t>(layout->Doors);
    // The record keeps the pointer, so the layout has to outlive the stay in the room.
    record.Data = layout;
    record.SpawnSeed = Random();
    record.DecorationSeed = Random();
    record.AwardSeed = Random();
    record.ShopItemDiscountIdx = -1;
    record.ShopItemIdx = -1;
    // Comes last, so that the transition finds the record complete.
    FloorActions().StartRoomTransition(kCustomRoom, -1, 0);
}
