/*
 * Decides from the plate's spawn seed what a reward plate gives and brings it into the room.
 * Reward seeds one generator and hands it on by reference, so PayItems or StartAmbush and their
 * helpers go on drawing from the same stream; adding, removing or moving a draw changes what a
 * given seed pays. For an ambush the current floor is turned into one monster kind, and the
 * monsters come in around doors away from the players. The position helpers ask the active room
 * and its grid for places.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "grid/GridEntity_PressurePlate.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kRewardShift = 35;
constexpr int32_t kAmbushRunning = 4;
constexpr int32_t kPoopPathLimit = 900;
// The square of 80, since it is compared with squared distances.
constexpr float kDoorClearanceSquared = 6400.0f;
constexpr float kSpread = 20.0f;
constexpr float kTwoPi = 6.28318530718f;
// One over 2 to the 32nd: scales a 32-bit random number to the range from 0 to 1.
constexpr float kUnit = 1.0f / 4294967296.0f;

struct Monster
{
    int32_t Type;
    int32_t Variant;
};

// Monster lists of the ambush, drawn by index.
constexpr Monster kEarly[] = {{18, 0}, {222, 0}, {256, 0}, {12, 0}, {23, 0}, {85, 0}};
constexpr Monster kGrotto[] = {{23, 0}, {25, 0}, {22, 0}, {205, 0}, {26, 0}, {234, 0}};
constexpr Monster kShale[] = {{38, 0}, {24, 0}, {227, 0}, {41, 0}, {209, 0}, {237, 0}};
constexpr Monster kFlesh[] = {{57, 0}, {223, 0}, {56, 0}, {213, 0}, {216, 0}};
constexpr Monster kPaleFlesh[] = {{23, 1}, {257, 1}};
constexpr Monster kDarkRoom[] = {{404, 0}, {50, 0}, {405, 0}};
constexpr Monster kHoly[] = {{20, 0}, {79, 0}, {67, 0}};
constexpr Monster kDarkEnd[] = {{404, 0}, {252, 0}};
constexpr Monster kHolyEnd[] = {{20, 0}, {51, 1}};
constexpr Monster kAltLate[] = {{20, 0}, {51, 1}, {404, 0}, {252, 0}};

// The list's length is deduced from the array, so a new entry takes part without further changes,
// though it also shifts what existing seeds draw.
template <size_t N>
Monster Draw(const Monster (&list)[N], RNG& rng)
{
    return list[rng.RandomInt(N)];
}

Monster DrawByStage(int32_t stage, int32_t stageType, RNG& rng)
{
    switch (stage)
    {
    case 1:
    case 2:
        return Draw(kEarly, rng);
    case 3:
    case 4:
        return Draw(kGrotto, rng);
    case 5:
    case 6:
        return Draw(kShale, rng);
    case 7:
    case 8:
        return Draw(kFlesh, rng);
    case 9:
        return Draw(kPaleFlesh, rng);
    case 10:
        return stageType == 0 ? Draw(kDarkRoom, rng) : Draw(kHoly, rng);
    case 11:
        return stageType == 0 ? Draw(kDarkEnd, rng) : Draw(kHolyEnd, rng);
    default:
        return Monster{0, 0};
    }
}

// The last floor borrows the list of the floor its backdrop belongs to.
Monster DrawByBackdrop(int32_t backdrop, RNG& rng)
{
    if (backdrop >= 1 && backdrop <= 3)
        return DrawByStage(1, 0, rng);
    if (backdrop >= 4 && backdrop <= 6)
        return DrawByStage(3, 0, rng);
    if (backdrop >= 7 && backdrop <= 9)
        return DrawByStage(5, 0, rng);
    if (backdrop >= 10 && backdrop <= 12)
        return DrawByStage(7, 0, rng);
    switch (backdrop)
    {
    case 13:
        return DrawByStage(9, 0, rng);
    case 14:
        return DrawByStage(10, 0, rng);
    case 15:
        return DrawByStage(10, 1, rng);
    case 17:
        return DrawByStage(11, 1, rng);
    default:
        return DrawByStage(11, 0, rng);
    }
}

Monster DrawAltStage(int32_t stage, RNG& rng)
{
    switch (stage)
    {
    case 1:
    case 2:
    case 3:
    case 4:
        // Floors 1 to 4 borrow the lists of ordinary stages 1, 3, 5 and 7: floor 3 gives 3 * 2 - 1
        // = 5 and so draws from kShale.
        return DrawByStage(stage * 2 - 1, 0, rng);
    case 5:
        return Draw(kDarkRoom, rng);
    case 6:
        return Draw(kAltLate, rng);
    case 7:
        return Monster{102, 0};
    default:
        return Monster{0, 0};
    }
}

Monster DrawAmbushMonster(RNG& rng)
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t stage = facts.Stage;
    const int32_t stageType = facts.StageType;
    // Tested before the stage number, because alternative floors read that number by another
    // table: stage 5 there means kDarkRoom, not kShale.
    if (stageType == StageTypeAlternative)
        return DrawAltStage(stage, rng);
    if (stage == 12)
        return DrawByBackdrop(ActiveRoom().CurrentBackdropType(), rng);
    return DrawByStage(stage, stageType, rng);
}

Vector2 FreePickupPosition(const Vector2& from)
{
    return ActiveRoom().FreePickupSpawnPosition(from, 0.0f, true);
}

void SpawnPickup(int32_t variant, int32_t subtype, const Vector2& position, uint32_t seed)
{
    ActiveRoom().Spawn(EntPickup, variant, position, Vector2(), nullptr, subtype, seed);
}

void SpawnPickupsAround(const Vector2& centre, int32_t count, int32_t variant, RNG& rng)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 position = FreePickupPosition(centre);
        SpawnPickup(variant, 0, position, rng.Next());
    }
}

// A slot needs room beside it on both axes, else it goes near the room's centre.
Vector2 SlotPosition(const Vector2& position)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return position;
    const auto free = [grid](const Vector2& at) { return grid->GetGridCollisionAtPos(at) == GridCollisionClass::None; };
    // One free side per axis is enough: open on the left and above passes, open on the left and
    // right but blocked above and below does not.
    const bool across = free(position + Vector2(40.0f, 0.0f)) || free(position - Vector2(40.0f, 0.0f));
    const bool along = free(position + Vector2(0.0f, 40.0f)) || free(position - Vector2(0.0f, 40.0f));
    return across && along ? position : FreePickupPosition(grid->GetCenterPos());
}

int32_t CellOf(const Vector2& position)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid != nullptr ? grid->GetGridIndex(position) : -1;
}

// Returns -1 when no player is found. StartAmbush asks for more than 6400, so then no door
// qualifies and the ambush falls back to the room's centre.
float NearestPlayerDistanceSquared(const Vector2& position)
{
    float nearest = -1.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        const float distance = player != nullptr ? player->Position.DistanceSquared(position) : -1.0f;
        if (distance >= 0.0f && (nearest < 0.0f || distance < nearest))
            nearest = distance;
    }
    return nearest;
}

int32_t AliveEnemies()
{
    const EntityList* entities = ActiveRoom().RoomEntities();
    return entities != nullptr ? std::max(0, entities->GetAliveEnemiesCount()) : 0;
}

} // namespace

void GridEntity_PressurePlate::Reward()
{
    RNG rng;
    rng.SetSeed(m_desc.SpawnSeed, kRewardShift);
    if (rng.Next() % 2 == 0)
        PayItems(rng);
    else
        StartAmbush(rng);
}

void GridEntity_PressurePlate::PayItems(RNG& rng)
{
    Run::PlaySound(SoundRewardItems, 1.0f, 2, false, 1.0f);
    const Vector2 centre = GetPosition();
    const Vector2 spot = FreePickupPosition(centre);
    // One draw from 0 to 99 picks the prize through rising limits, so a branch's chance is the gap
    // to the limit before it: 47 fails pick < 30 and passes pick < 50, a branch worth 20 in 100,
    // and gives one or two pickups of variant 10.
    const uint32_t pick = rng.Next() % 100;
    if (pick < 5)
    {
        ActiveRoom().SpawnGridEntityAt(CellOf(spot), GridEntityType::TrapDoor, 0, rng.Next(), 0);
    }
    else if (pick < 10)
    {
        const uint32_t seed = rng.Next();
        const RoomGrid* grid = CurrentStepFacts().Grid;
        const int32_t cell = CellOf(spot);
        // A cell with a higher path value gets nothing, so this branch can pay with the sound
        // alone.
        if (grid != nullptr && grid->GetGridPath(cell) <= kPoopPathLimit)
            ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, 3, seed, 0);
    }
    else if (pick == 10)
    {
        ActiveRoom().SpawnGridEntityAt(CellOf(spot), GridEntityType::Poop, 0, rng.Next(), 0);
    }
    else if (pick == 11)
    {
        SpawnPickup(100, 0, spot, rng.Next());
    }
    else if (pick < 30)
    {
        SpawnPickupsAround(centre, 1 + static_cast<int32_t>(rng.RandomInt(3)), 20, rng);
    }
    else if (pick < 50)
    {
        SpawnPickupsAround(centre, 1 + static_cast<int32_t>(rng.RandomInt(2)), 10, rng);
    }
    else if (pick < 70)
    {
        SpawnPickupsAround(centre, 1 + static_cast<int32_t>(rng.RandomInt(2)), 40, rng);
    }
    else if (pick < 80)
    {
        constexpr int32_t kVariants[] = {50, 60, 51, 360};
        // Drawn in its own statement, because C++ leaves the order of argument evaluation open;
        // two draws inside one call could swap and change the reward for a seed.
        const uint32_t seed = rng.Next();
        SpawnPickup(kVariants[rng.RandomInt(4)], 0, spot, seed);
    }
    else if (pick < 85)
    {
        const uint32_t seed = rng.Next();
        const int32_t variant = rng.RandomInt(2) != 0 ? 3 : 1;
        ActiveRoom().Spawn(EntSlot, variant, SlotPosition(spot), Vector2(), nullptr, 0, seed);
    }
    else if (pick < 90)
    {
        ActiveRoom().Spawn(EntSlot, 8, SlotPosition(spot), Vector2(), nullptr, 0, rng.Next());
    }
    else
    {
        ActiveRoom().Spawn(EntBomb, 3, spot, Vector2(), nullptr, 0, rng.Next());
    }
}

void GridEntity_PressurePlate::StartAmbush(RNG& rng)
{
    if (m_desc.State != kAmbushRunning)
        Run::PlaySound(SoundRewardAmbush, 1.0f, 2, false, 1.0f);
    const int32_t before = AliveEnemies();
    const int32_t count = 2 + static_cast<int32_t>(rng.Next() % 3);
    const Monster monster = DrawAmbushMonster(rng);

    Vector2 points[RoomGrid::kDoorSlotCount];
    int32_t pointCount = 0;
    for (int32_t slot = 0; slot < RoomGrid::kDoorSlotCount; ++slot)
    {
        const Vector2 door = ActiveRoom().RoomDoorPosition(slot);
        if (ActiveRoom().RoomHasDoor(slot) && NearestPlayerDistanceSquared(door) > kDoorClearanceSquared)
            points[pointCount++] = door;
    }
    // At least one point must exist, since the loop below takes k modulo pointCount.
    if (pointCount == 0)
    {
        const RoomGrid* grid = CurrentStepFacts().Grid;
        points[pointCount++] = grid != nullptr ? grid->GetCenterPos() : GetPosition();
    }
    const int32_t start = static_cast<int32_t>(rng.Next() & 3);
    // Walks the points in a ring from a drawn start: start 3, count 3 and two points give k = 3,
    // 4, 5 and so points 1, 0, 1.
    for (int32_t k = start; k < start + count; ++k)
    {
        const Vector2 base = ActiveRoom().FreePickupSpawnPosition(points[k % pointCount], 0.0f, false);
        // The scatter of up to 20 units comes from Random(), not from rng, so it takes no draws
        // from the reward's stream.
        const float reach = static_cast<float>(Random()) * kUnit;
        const uint32_t seed = rng.Next();
        const float angle = static_cast<float>(Random()) * kUnit * kTwoPi;
        const Vector2 position = base + Vector2(std::cos(angle), std::sin(angle)) * reach * kSpread;
        // A floor outside the tables names no monster.
        if (monster.Type != 0)
            ActiveRoom().Spawn(monster.Type, monster.Variant, position, Vector2(), nullptr, 0, seed);
    }
    // Counted again because the loop may have added nothing. A room that already held living
    // enemies skips this block, so its doors and clear flag are left alone here.
    if (before == 0 && AliveEnemies() > 0)
    {
        ActiveRoom().CloseRoomDoors();
        // Must be asked before the flag is cleared below; afterwards the answer would be no and
        // SetRoomNoReward would not be reached.
        if (ActiveRoom().IsRoomClear())
            ActiveRoom().SetRoomNoReward();
        ActiveRoom().SetRoomClear(false);
    }
    if (!ActiveRoom().IsRoomClear())
        m_desc.State = kAmbushRunning;
}
