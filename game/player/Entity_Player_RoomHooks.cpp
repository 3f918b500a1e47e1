#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/HoldingsIds.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"
#include "entity/WorldServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDoorSlots = 8;
// Each later door of the room replaces the chosen one unless a draw is a multiple of this.
constexpr uint32_t kKeepEarlierDoor = 7;
constexpr float kCellSize = 40.0f;
// One cell into the room from the door of each side: left, up, right, down.
const Vector2 kIntoRoom[] = {{kCellSize, 0.0f}, {0.0f, kCellSize}, {-kCellSize, 0.0f}, {0.0f, -kCellSize}};

const Vector2 kWaveStart{320.0f, 280.0f};
const Vector2 kFirstStageStart{320.0f, 380.0f};
constexpr int32_t kWaveDifficulty = 2;
constexpr int32_t kLowerStartChallenge = 31;
constexpr int32_t kLowerStartStage = 11;
constexpr float kLowerStartDrop = 100.0f;
constexpr uint32_t kDamageCacheFlag = 1;

// Shift rows of the floor reseeding: the running seed's step and the generators' own.
constexpr uint32_t kFloorSeedStepShift = 2;
constexpr uint32_t kFloorGeneratorShift = 12;
constexpr int32_t kFloorCollectibles[] = {44, 324, 316};
constexpr int32_t kFloorTrinket = 43;
constexpr int32_t kFloorPillEffect = 19;

// The next seed of the floor's chain, and a generator on it.
void Reseed(RNG& generator, uint32_t& seed)
{
    RNG step;
    step.SetSeed(seed, kFloorSeedStepShift);
    seed = step.Next();
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    generator.SetSeed(seed, kFloorGeneratorShift);
}

bool IsClearStartCell(const RoomGrid& grid, int32_t index)
{
    return grid.IsFreeCell(index) && ActiveRoom().GridEntityInCell(index) == nullptr;
}

// The start spot of a floor is fixed, but the start room's layout or its decorations may fill
// that cell; the player then stands in the nearest cell that holds nothing.
Vector2 ClearStartPosition(const Vector2& position)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return position;
    const int32_t start = grid->GetGridIndex(position);
    if (start < 0 || IsClearStartCell(*grid, start))
        return position;
    Vector2 best = position;
    float bestSquared = -1.0f;
    for (int32_t index = 0; index < grid->GetSize(); ++index)
    {
        if (!IsClearStartCell(*grid, index))
            continue;
        const Vector2 centre = grid->GetGridPosition(index);
        const float squared = centre.DistanceSquared(position);
        if (bestSquared < 0.0f || squared < bestSquared)
        {
            best = centre;
            bestSquared = squared;
        }
    }
    return best;
}

} // namespace

void Entity_Player::TriggerNewStage()
{
    const StepFacts facts = CurrentStepFacts();
    TargetTrapDoor = nullptr;
    PendingSound = 0;
    PendingSoundDelay = 0;
    if (Variant == 0)
    {
        if (facts.Difficulty >= kWaveDifficulty)
            Position = kWaveStart;
        else if (facts.Stage == 1)
            Position = kFirstStageStart;
        else if (const RoomGrid* grid = facts.Grid)
        {
            Position = grid->GetCenterPos();
            if (facts.Challenge == kLowerStartChallenge && facts.Stage == kLowerStartStage)
                Position.Y += kLowerStartDrop;
        }
        Position = ClearStartPosition(Position);
    }
    if (!StartingStateDone)
        return;
    // Not built yet: the map items and the floor's item effects; they come with the items.
    RoomStateWord = 0;
    RerollRandomBaby();
    TurnEternalHeartIntoContainer();
    if (SubPlayer != nullptr)
        SubPlayer->TurnEternalHeartIntoContainer();
    uint32_t seed = World().FloorDungeonPlacementSeed();
    for (int32_t collectible : kFloorCollectibles)
        Reseed(GetCollectibleRNG(collectible), seed);
    Reseed(GetTrinketRNG(kFloorTrinket), seed);
    Reseed(GetPillRNG(kFloorPillEffect), seed);
    Stats.CacheFlags |= kDamageCacheFlag;
    Pocket.RemoveGoldenKey();
    Pocket.RemoveGoldenBomb();
    Collectible157Hits = 0;
    EvaluateItems();
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerNewStage);
}

// An eternal half heart left at the floor's end becomes a filled heart container.
void Entity_Player::TurnEternalHeartIntoContainer()
{
    if (Health.EternalHearts <= 0)
        return;
    Health.EternalHearts = 0;
    World().ReplayItemOverlay();
    AddMaxHearts(2, false);
    if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        AddHearts(2);
}

void Entity_Player::TriggerRoomExit(bool keepRoomFlag)
{
    if (!keepRoomFlag)
        ShieldStoppedHit = false;
    DamagedInRoom = false;
    // Not built yet: the item effects of leaving a room; the longest room path is kept.
    if (RoomTrail.GetLength() > KeptTrail.GetLength())
        KeptTrail = RoomTrail;
}

void Entity_Player::TriggerRoomClear()
{
    ChargeActiveForClearedRoom();
    // Not built yet: the healing trinket.
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerRoomClear);
}

int32_t Entity_Player::ChooseEntryDoor() const
{
    int32_t door = World().EnterDoor();
    if (door != -1)
        return door;
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
        if (ActiveRoom().RoomHasDoor(slot) && (door < 0 || Random() % kKeepEarlierDoor != 0))
            door = slot;
    return door >= 0 ? door : static_cast<int32_t>(Random() & 7u);
}

Vector2 Entity_Player::EntryPosition(int32_t door) const
{
    const Vector2 entering = World().EnterPosition();
    if (entering.X != 0.0f || entering.Y != 0.0f)
        return entering;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return Position;
    const int32_t cell =
        RoomGrid::GetDoorGridIndex(door, grid->GetWidth(), grid->GetHeight(), grid->GetShape());
    const Vector2 centre = grid->GetGridPosition(cell);
    return centre + kIntoRoom[static_cast<uint32_t>(door) % 4];
}

void Entity_Player::TriggerRoomLoad()
{
    if (!StartingStateDone)
        return;
    Position = EntryPosition(ChooseEntryDoor());
    Velocity = Vector2();
    Health.TemporaryHeartContainers = 0;
    // Not built yet: the wave wave's reset, the trinkets' and collectibles' room effects, the
    // low-health stain, the knives' reset, the poop under the player and the followers brought
    // along; they come with the items and weapons.
    Entity_Familiar::PlaceAllInRoom(this);
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerRoomLoad);
    if (Variant == PlayerCoopBaby)
        BabyShieldReady = true;
    if (Variant == 0 && ActiveRoom().IsRoomFirstVisit())
        ++RoomCounter;
    RoomTrail.Clear();
    KeptTrail.RewindReplay();
}

void Entity_Player::TriggerNewRoom()
{
    // Not built yet: the item effects of a room entered for the first time.
}
