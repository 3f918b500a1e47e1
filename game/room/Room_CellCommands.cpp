// The room's commands on its cells: grid entities removed and grown back, the crawl space or
// trapdoor an item opens, the ladder over a gap, and where its special rocks stand.
#include "room/Room.h"

#include "Math/RNG.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/FloorServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/RandomFreeDirection.h"

using ZIRK::Math::Vector2;

namespace {

// The floor's flag that a crawl space was revealed.
constexpr int32_t kStateFlagCrawlSpace = 13;
constexpr int32_t kDoorSlots = 8;
constexpr uint32_t kMarkerShiftIdx = 5;
constexpr float kMarkerThrowSpeed = 4.0f;
constexpr int32_t kLastTrapdoorStage = 8;
constexpr int32_t kWaveDifficulty = 2;
constexpr int32_t kLastWaveTrapdoorStage = 6;
constexpr float kDoorKeepOut = 70.0f;
constexpr int32_t kKeepOutMoves = 20;
// OpenMarker indexes this list with RandomInt(3), so the list and that bound must change together.
constexpr int32_t kChestsOfMarker[] = {PickupChest, PickupLockedChest, PickupEternalChest};

// A crawl-space marker opened: it throws out a chest drawn from its own seed.
void OpenMarker(Room& room, Entity_Effect& marker, const Entity& player)
{
    // Leaving state 0 keeps the marker from being opened a second time.
    marker.State = 1;
    RNG rng;
    rng.SetSeed(marker.InitSeed, kMarkerShiftIdx);
    // Direction, seed and kind come from one generator in this order, so swapping the draws would
    // change the chest a marker gives. The free direction is measured from the marker, but the
    // chest starts at the player.
    const Vector2 direction = RandomFreeDirection(marker.Position, false, &rng);
    const uint32_t seed = rng.Next();
    const int32_t variant = kChestsOfMarker[rng.RandomInt(3)];
    room.Spawn(EntPickup, variant, player.Position, direction * kMarkerThrowSpeed, nullptr, 0, seed);
}

// The markers in their first state on the player's cell open (or only change state for the
// item that cannot open them yet); true when there was one.
bool OpenMarkersUnderPlayer(Room& room, const Entity& player, int32_t item)
{
    EntityList* list = room.GetEntities();
    if (list == nullptr)
        return false;
    const int32_t cell = room.GetGridIndex(player.Position);
    const bool stateOnly = item == CollectibleMerged && !Run::IsAchievementUnlocked(AchievementDigSpotFirst);
    bool found = false;
    const auto& entities = list->GetRoomList();
    // Fixed before the loop, so chests that OpenMarker adds to the room are not visited.
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* marker = Entity_Effect::From(entities.Data[i]);
        if (marker == nullptr || marker->Variant != EffectDigSpot || marker->State != 0 ||
            room.GetGridIndex(marker->Position) != cell)
            continue;
        found = true;
        // State 2 also takes the marker out of state 0. It still counts as found, so the caller
        // makes no trapdoor.
        if (stateOnly)
            marker->State = 2;
        else
            OpenMarker(room, *marker, player);
    }
    return found;
}

// The limits stack: stage 7 passes on an ordinary difficulty but fails from difficulty 2 up, and
// stage 8 passes only off the alternate path.
bool CanMakeTrapdoor(const Room& room)
{
    const StepFacts facts = Run::Facts();
    if (facts.Stage > kLastTrapdoorStage)
        return false;
    if (facts.Stage == kLastTrapdoorStage && RunState().CurrentRunContext().AltPath)
        return false;
    if (facts.Difficulty >= kWaveDifficulty && facts.Stage > kLastWaveTrapdoorStage)
        return false;
    return room.GetType() != ROOM_DUNGEON && room.GetType() != ROOM_BLACK_MARKET;
}

// The player's place, moved off a door's passage when one is near.
Vector2 TrapdoorPosition(const Room& room, const Vector2& start)
{
    // The first door found too close settles the answer; later slots are not checked against the
    // moved position.
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        if (room.GetDoor(slot) == nullptr)
            continue;
        const Vector2 door = room.GetDoorSlotPosition(slot);
        // Squared lengths are compared: 50 units away is 2500 against 4900, so the spot is moved.
        if ((start - door).LengthSquared() >= kDoorKeepOut * kDoorKeepOut)
            continue;
        Vector2 position = start;
        // Each search starts from the last spot found. After 20 moves that spot stands, even if it
        // is still near the door.
        for (int32_t move = 0; move < kKeepOutMoves && (position - door).LengthSquared() < kDoorKeepOut * kDoorKeepOut;
             ++move)
            position = room.FreePickupSpawnPosition(position, 20.0f, false);
        return position;
    }
    return start;
}

} // namespace

void Room::RemoveGridEntityLater(int32_t cell, int32_t pathValue)
{
    RemoveGridEntity(cell, pathValue, false);
}

bool Room::RespawnRedPoopAt(int32_t cell)
{
    GridEntity* grid = GetGridEntity(cell);
    // The type test must come before the cast below, which checks nothing itself.
    if (grid == nullptr || grid->GetType() != GridEntityType::Poop)
        return false;
    static_cast<GridEntity_Poop*>(grid)->RespawnRedPoop();
    return true;
}

// Markers come first: when one is found the call succeeds without making a trapdoor, even where
// one would be allowed. False means nothing was opened or made.
bool Room::OpenCrawlSpaceOrTrapdoor(Entity* player, int32_t item)
{
    auto* owner = Entity_Player::From(player);
    if (owner == nullptr)
        return false;
    if (OpenMarkersUnderPlayer(*this, *owner, item))
        return true;
    if (!CanMakeTrapdoor(*this))
        return false;
    const int32_t cell = GetGridIndex(TrapdoorPosition(*this, owner->Position));
    // Clears what stood in the cell before the new grid entity is spawned there.
    DestroyGrid(cell, false);
    RemoveGridEntity(cell, 0, false);
    // Held by reference, so the draws advance the player's stored generator, the same one
    // whichever item was used. One draw in ten gives stairs.
    RNG& rng = owner->GetCollectibleRNG(CollectibleCardRoomShift);
    const GridEntityType type = rng.RandomInt(10) == 0 ? GridEntityType::Stairs : GridEntityType::TrapDoor;
    return SpawnGridEntity(cell, type, 0, rng.Next(), 0);
}

Vector2 Room::RoomRandomSpawnPosition() const
{
    return GetRandomSpawnPosition();
}

void Room::PlaceLadder(const Vector2& position, const Vector2& velocity, Entity* ladder)
{
    TryPlaceLadder(position, velocity, ladder);
}

int32_t Room::TintedRockIdx() const
{
    return GetTintedRockIdx();
}

int32_t Room::DungeonRockIdx() const
{
    // Once the floor's flag is set the answer is -1, whatever GetDungeonRockIdx would say.
    return Floor().LevelStateFlag(kStateFlagCrawlSpace) ? -1 : GetDungeonRockIdx();
}
