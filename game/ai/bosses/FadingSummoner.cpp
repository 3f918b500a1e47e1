// The fading summoner: calls up minions, fades out of sight and glides back to the middle of the
// room while it cannot be hit, then fades in to call more or to fire four turning lasers. Its
// second form calls other minions and, instead of the lasers, a pair of bouncing drifters.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/ColorMod.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateLasers = 8;
constexpr int32_t kStateSummon = 13;
constexpr int32_t kStateSummonPair = 14;
constexpr int32_t kStateFade = 16;

// The sub-phases of the fade (I1 in State 16) and of the lasers (I1 in State 8).
constexpr int32_t kFadeOut = 0;
constexpr int32_t kFaded = 1;
constexpr int32_t kGlide = 2;
constexpr int32_t kFadeIn = 3;
constexpr int32_t kBlastStart = 0;
constexpr int32_t kBlasting = 1;
constexpr int32_t kBlastEnd = 2;

constexpr float kPi = 3.14159265f;
constexpr float kSummonRadius = 70.0f;
// Touched while faded, it calls one more only while it keeps fewer than this.
constexpr int32_t kTouchSummonLimit = 4;

// The L-shaped rooms glide to a cell in their wide part instead of the middle.
struct ShapeGoal
{
    int32_t Shape;
    int32_t Cell;
};
constexpr ShapeGoal kLShapeGoals[] = {{11, 132}, {12, 119}, {9, 328}, {10, 315}};

// What the routine counts before it acts: its group of minions, and the room's unfriendly
// bouncing drifters.
struct Counts
{
    int32_t Minions = 0;
    int32_t Drifters = 0;
};

Counts CountHelpers(const Entity_NPC& npc)
{
    Counts counts;
    counts.Minions = static_cast<int32_t>(npc.QueryNPCsGroup(npc.Index).Count);
    if (EntityList* list = ActiveRoom().RoomEntities())
        counts.Drifters = static_cast<int32_t>(list->QueryType(NpcBouncingDrifter, -1, -1, false, true).Count);
    return counts;
}

bool IsCurrent(const ANM2& sprite, const char* name)
{
    return sprite.IsPlaying(name) || sprite.IsFinished(name);
}

void Enter(Entity_NPC& npc, int32_t state)
{
    npc.State = state;
    npc.StateFrame = 0;
    npc.I1 = 0;
}

void NextPhase(Entity_NPC& npc, int32_t phase)
{
    npc.StateFrame = 0;
    npc.I1 = phase;
}

// One NPC 70 units away at a random angle, the boss its spawner.
Entity* SpawnAround(Entity_NPC& npc, int32_t type, int32_t variant)
{
    const float a = 2.0f * kPi * RandomFloat();
    return Spawn(type, variant, npc.Position + Vector2(std::cos(a), std::sin(a)) * kSummonRadius, Vector2(), &npc);
}

// Plays the call when the summon starts and the summon animation; true on its "Summon" event.
bool PlaySummon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (!IsCurrent(sprite, "Summon"))
        npc.PlaySound(SoundFadingSummonerCall, 1.0f, 2, false, 1.0f);
    sprite.Play("Summon", false);
    return sprite.IsEventTriggered("Summon");
}

void SummonMinion(Entity_NPC& npc, const Counts& counts)
{
    const int32_t limit = npc.HitPoints < 0.25f * npc.MaxHitPoints ? 2 : 1;
    if (PlaySummon(npc) && (counts.Minions < limit || npc.I2 != 0))
    {
        npc.I2 = 0;
        const int32_t type = npc.SubType == FadingSummonerSecondForm ? NpcAxisTripleSpitter : NpcAxisSpitter;
        if (auto* minion = Entity_NPC::From(SpawnAround(npc, type, 0)))
            minion->GroupIdx = npc.Index;
    }
    if (npc.GetSprite().IsFinished(""))
        Enter(npc, kStateFade);
}

void SummonPair(Entity_NPC& npc)
{
    if (PlaySummon(npc))
    {
        SpawnAround(npc, NpcBouncingDrifter, BouncingDrifterLasting);
        SpawnAround(npc, NpcBouncingDrifter, BouncingDrifterLasting);
    }
    if (npc.GetSprite().IsFinished(""))
        Enter(npc, kStateFade);
}

// The middle of the room, or the wide part's cell of an L-shaped room; the boss's own spot
// without a room.
Vector2 GlideGoal(const Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return npc.Position;
    const int32_t width = grid->GetWidth();
    for (const ShapeGoal& goal : kLShapeGoals)
    {
        if (goal.Shape == grid->GetShape() && width > 0)
            return Vector2(static_cast<float>(goal.Cell % width) * 40.0f + 40.0f,
                           static_cast<float>(goal.Cell / width) * 40.0f + 120.0f);
    }
    return grid->GetCenterPos();
}

bool IsTouchedByNearestPlayer(const Entity_NPC& npc)
{
    const Entity* player = NearestPlayer(npc.Position);
    return player != nullptr && (player->Position - npc.Position).Length() < player->Size + npc.Size;
}

int32_t StateAfterFade(const Entity_NPC& npc, const Counts& counts)
{
    if (npc.I2 != 0 && counts.Minions < kTouchSummonLimit)
        return kStateSummon;
    if (npc.SubType != FadingSummonerSecondForm)
    {
        npc.PlaySound(SoundFadingSummonerHum, 1.0f, 2, false, 1.0f);
        return kStateLasers;
    }
    return counts.Drifters != 0 ? kStateIdle : kStateSummonPair;
}

void Glide(Entity_NPC& npc)
{
    npc.GetSprite().Play("Faded", false);
    const Vector2 toGoal = GlideGoal(npc) - npc.Position;
    npc.AddVelocity(UnitOrZero(toGoal) * 1.2f);
    const float speed = npc.Velocity.Length();
    if (speed > 3.2f)
        npc.Velocity = npc.Velocity * (3.2f / speed);
    if (npc.StateFrame > 120 || toGoal.Length() < 45.0f)
    {
        NextPhase(npc, kFadeIn);
        npc.SetInvincible(false);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    }
}

void Fade(Entity_NPC& npc, const Counts& counts)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case kFadeOut:
        sprite.Play("FadeOut", false);
        if (!sprite.IsFinished(""))
            return;
        NextPhase(npc, kFaded);
        npc.SetInvincible(true);
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.I2 = 0;
        return;
    case kFaded:
        sprite.Play("Faded", false);
        npc.I2 = IsTouchedByNearestPlayer(npc) ? 1 : 0;
        if (counts.Minions == 0 || npc.I2 != 0)
            NextPhase(npc, kGlide);
        return;
    case kGlide:
        Glide(npc);
        return;
    default:
        sprite.Play("FadeIn", false);
        if (sprite.IsFinished(""))
            Enter(npc, StateAfterFade(npc, counts));
        return;
    }
}

// The spin and the delay of new lasers: their own draw, or those of the first turning laser of
// another enemy, so that they sweep together.
void ChooseSpin(const Entity_NPC& npc, int32_t minions, int32_t& delay, float& spin)
{
    delay = 15 + static_cast<int32_t>(Random() % 30);
    spin = (0.25f * static_cast<float>(minions) + 1.0f) * (Random() % 2 == 1 ? 2.0f : -2.0f);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryType(EntLaser, -1, -1, false, false))
    {
        const auto* laser = Entity_Laser::From(entity);
        if (laser == nullptr || !laser->IsActiveRotating || laser->RotationSpd == 0.0f)
            continue;
        const Entity* parent = laser->GetParent();
        if (parent == nullptr || parent == &npc || !parent->IsEnemy())
            continue;
        spin = laser->RotationSpd;
        delay = 5 + static_cast<int32_t>(Random() % 10);
        return;
    }
}

// Four lasers at 120-degree steps from a line away from the target, give or take 30 degrees.
void FireLasers(Entity_NPC& npc, int32_t minions)
{
    int32_t delay = 0;
    float spin = 0.0f;
    ChooseSpin(npc, minions, delay, spin);
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 d = target != nullptr ? target->Position - npc.Position : Vector2();
    const float away = std::atan2(d.Y, d.X) * 180.0f / kPi + 180.0f + (60.0f * RandomFloat() - 30.0f);
    for (int32_t i = 0; i < 4; ++i)
    {
        Entity_Laser* laser = ShootAngle(LaserBeam, npc.Position + Vector2(0.0f, -30.0f),
                                         away + 120.0f * static_cast<float>(i), 120, Vector2(), &npc);
        if (laser == nullptr)
            continue;
        laser->SetActiveRotation(delay, 1800.0f, spin, false);
        laser->Update();
    }
}

void Lasers(Entity_NPC& npc, const Counts& counts)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case kBlastStart:
        sprite.Play("BlastStart", false);
        if (sprite.IsEventTriggered("Blast"))
            FireLasers(npc, counts.Minions);
        if (sprite.IsFinished(""))
            NextPhase(npc, kBlasting);
        return;
    case kBlasting:
        npc.Friction *= 0.9f;
        sprite.Play("Blasting", false);
        if (npc.StateFrame >= 121)
            NextPhase(npc, kBlastEnd);
        return;
    default:
        sprite.Play("BlastEnd", false);
        if (sprite.IsFinished(""))
            Enter(npc, kStateIdle);
        return;
    }
}

void Idle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    if (npc.StateFrame > 150)
    {
        npc.StateFrame = 0;
        npc.State = kStateSummon;
    }
}

void Move(Entity_NPC& npc)
{
    if (npc.State == kStateLasers || (npc.State == kStateFade && npc.I1 == kFadeIn))
        npc.Friction *= 0.7f;
    else
        npc.Pathfinder.MoveRandomlyBoss(false);
    npc.Friction *= 0.9f;
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateSummon;
    npc.StateFrame = 0;
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.3f, 0.8f, 0.8f, 0.8f);
}

} // namespace

void AI_Type403(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    ++npc.StateFrame;
    const Counts counts = CountHelpers(npc);
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc);
        break;
    case kStateSummon:
        SummonMinion(npc, counts);
        break;
    case kStateSummonPair:
        SummonPair(npc);
        break;
    case kStateFade:
        Fade(npc, counts);
        break;
    case kStateLasers:
        Lasers(npc, counts);
        break;
    default:
        break;
    }
    Move(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcFadingSummoner, &AI_Type403);

} // namespace
