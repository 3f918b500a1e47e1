// The monster spawner: a fixed spot on the floor that brings out one to five monsters of the
// floor it is on, one at a time, black at first and fading to their own colour, and keeps no
// more than three of them about. Its own generator decides the count, the monsters and their
// seeds, so a spawner's seed gives the same monsters in the same order.
#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/StepFacts.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStateWaiting = 3;
constexpr int32_t kStateBringingOut = 8;
constexpr int32_t kMonstersAboutLimit = 3;
constexpr int32_t kTableRowCount = 6;
constexpr int32_t kTableRowEntries = 7;
constexpr int32_t kBlackFadeFrames = 50;
constexpr int32_t kBlackFadePriority = 20;

struct Monster
{
    int32_t Type;
    int32_t Variant;
};

// Seven equally likely monsters per row; the rows follow the floors down.
constexpr Monster kTable[kTableRowCount][kTableRowEntries] = {
    {{10, 0}, {217, 0}, {85, 0}, {244, 0}, {16, 0}, {29, 0}, {18, 0}},
    {{25, 0}, {61, 0}, {26, 0}, {234, 0}, {258, 0}, {208, 1}, {23, 0}},
    {{24, 0}, {41, 0}, {34, 0}, {227, 0}, {212, 0}, {229, 0}, {32, 0}},
    {{32, 0}, {15, 0}, {58, 0}, {56, 0}, {59, 0}, {55, 0}, {204, 0}},
    {{38, 0}, {55, 2}, {86, 0}, {90, 0}, {260, 10}, {219, 0}, {86, 0}},
    {{259, 0}, {252, 0}, {225, 0}, {55, 1}, {278, 0}, {258, 0}, {55, 1}},
};

// The rows of stages 1 to 10, outside and inside the wave modes; a deeper stage takes the last.
constexpr int32_t kLastTabledStage = 10;
constexpr int32_t kDeepRow = 4;
constexpr int32_t kRowByStage[kLastTabledStage + 1] = {kDeepRow, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
constexpr int32_t kWaveRowByStage[kLastTabledStage + 1] = {kDeepRow, 0, 1, 2, 3, 5, 4, 4, 4, 4, 4};

// On the twelfth stage the room's own stage stands in.
int32_t StageOfRoom(int32_t roomStage)
{
    if (roomStage >= 1 && roomStage <= 3)
        return 1;
    if (roomStage >= 4 && roomStage <= 6)
        return 3;
    if (roomStage >= 7 && roomStage <= 9)
        return 5;
    if (roomStage >= 10 && roomStage <= 12)
        return 7;
    return roomStage == 15 ? 10 : 1;
}

// Spawners do not work on these stages: they leave at once.
bool LeavesOnStage(int32_t stage)
{
    return stage == StageNine || (stage > StageTen && stage != StageTwelve);
}

int32_t CountMonstersAbout(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    int32_t count = 0;
    for (const Entity* entity : list->GetUpdateList())
    {
        if (entity->Exists() && entity->Type >= NpcRoutineTable::kFirstType &&
            entity->Type <= NpcRoutineTable::kLastType && entity->GetSpawnerEntity() == &npc)
            count += 1;
    }
    return count;
}

void Wait(Entity_NPC& npc)
{
    if (npc.I2 > 0)
    {
        npc.I2 -= 1;
        return;
    }
    if (CountMonstersAbout(npc) < kMonstersAboutLimit)
    {
        npc.State = kStateBringingOut;
        npc.I2 = 90 + static_cast<int32_t>(Random() % 60);
    }
    else
    {
        npc.I2 = 60 + static_cast<int32_t>(Random() % 30);
    }
    npc.I2 -= 1;
}

// A monster of a kind that may be a champion is one exactly when its spawner is.
void PassOnChampionState(const Entity_NPC& npc, Entity& monster)
{
    auto* brought = monster.ToNPC();
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* record =
        store != nullptr ? store->GetEntity(monster.Type, monster.Variant, 0) : nullptr;
    if (brought != nullptr && record != nullptr && record->Champion)
        brought->TakeChampionState(npc.IsChampion(), npc.GetChampionColorIdx());
}

void SetUpMonster(Entity_NPC& npc, Entity& monster)
{
    PassOnChampionState(npc, monster);
    monster.LoadConfig();
    monster.HitPoints = std::min(monster.HitPoints, monster.MaxHitPoints);
    monster.SetColor(ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f), kBlackFadeFrames, kBlackFadePriority, true,
                     true);
    monster.SetSpawnerEntity(&npc);
    if (npc.HasEntityFlags(EntityFlag::Charmed))
        monster.AddCharmed(-1);
    monster.Update();
}

void BringOut(Entity_NPC& npc)
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t row = AI_Type306_TableRow(facts.Stage, facts.Difficulty, ActiveRoom().RoomLayoutStage());
    RNG& rng = npc.GetDropRNG();
    const Monster& pick = kTable[row][rng.RandomInt(static_cast<uint32_t>(kTableRowEntries))];
    const uint32_t seed = rng.Next();
    if (Entity* monster = ActiveRoom().Spawn(pick.Type, pick.Variant, npc.Position, Vector2(), &npc, 0, seed))
        SetUpMonster(npc, *monster);
    npc.PlaySound(SoundSpawnerBringsOut, 1.0f, 2, false, 1.0f);
    npc.I1 -= 1;
    ActiveRoom().StartRoomShockwave(npc.Position + npc.PositionOffset, 0.03f, 10, 0.015f);
    npc.State = kStateWaiting;
    if (npc.I2 > 0)
        npc.I2 -= 1;
}

} // namespace

int32_t AI_Type306_TableRow(int32_t stage, int32_t difficulty, int32_t roomStage)
{
    const int32_t s = stage == StageTwelve ? StageOfRoom(roomStage) : stage;
    if (s < 1 || s > kLastTabledStage)
        return kDeepRow;
    const bool waves = difficulty == 2 || difficulty == 3;
    return waves ? kWaveRowByStage[s] : kRowByStage[s];
}

void AI_Type306(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWaiting;
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.TargetPosition = npc.Position;
        npc.PositionOffset = Vector2(0.0f, -30.0f);
        npc.RenderZOffset = -10;
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 156.0f / 255.0f, 110.0f / 255.0f, 187.0f / 255.0f);
        npc.I1 = 1 + static_cast<int32_t>(npc.GetDropRNG().Next() % 5);
        npc.I2 = 0;
        return;
    }
    if (LeavesOnStage(CurrentStepFacts().Stage))
        npc.Remove();
    npc.GetSprite().Play("Idle", false);
    if (npc.State == kStateWaiting)
        Wait(npc);
    else if (npc.State == kStateBringingOut)
        BringOut(npc);
    if (npc.I1 < 1)
        npc.Remove();
    npc.Position = npc.TargetPosition;
    npc.Friction *= 0.7f;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMonsterSpawner, &AI_Type306);

} // namespace
