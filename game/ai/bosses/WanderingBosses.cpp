// Two small bosses: one wanders along the grid and attacks by variant (aimed shots, spiders or a
// charging worm; heavy lobs or a row of creep along the floor), one chases the player, leading
// its steps while the way is clear.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateWander = 4;
constexpr int32_t kStateAttackOne = 8;
constexpr int32_t kStateAttackTwo = 9;
// StateFrame counts up from the start of an attack. Attacks that fire once act on exactly frame 5,
// and the boss goes back to wandering at frame 30.
constexpr int32_t kAttackFrame = 5;
constexpr int32_t kAttackFrames = 30;
constexpr int32_t kWormCharging = 8;

// Asked on each wandering tick. One roll in fifty passes, and a feared or shrunk boss must also
// win a one in ten roll, which brings it down to about one in five hundred. A confused boss does
// not attack.
bool MayStartAttack(const Entity_NPC& npc)
{
    if (Random() % 50 != 0 || npc.HasEntityFlags(EntityFlag::Confused))
        return false;
    return !IsFearedOrShrunk(npc) || Random() % 10 == 0;
}

// Resets the count that the attack routines time themselves by. The attack itself begins on the
// next tick, because AI_Type46 runs one state branch per tick; its closing increment makes that
// first attack frame 1.
void StartAttack(Entity_NPC& npc, const Vector2& p)
{
    npc.StateFrame = 0;
    npc.GetSprite().FlipX = p.X < 0.0f;
    MakeCurrent(npc.GetSprite(), "Attack");
    // The first attack needs a coin flip and fewer than four living enemies, so a crowd pushes the
    // boss to the second. The third form also takes the first attack when the target is more than
    // 60 units above or below, whatever the roll, because its creep stays on the boss's own row.
    const bool first = (Random() % 2 == 0 && AliveEnemies(npc) < 4) ||
                       (std::abs(p.Y) > 60.0f && npc.Variant == BossFormThird);
    npc.State = first ? kStateAttackOne : kStateAttackTwo;
}

void AttackOne(Entity_NPC& npc)
{
    // The test is for equality, so the attack fires once although the state lasts until frame 30.
    if (npc.StateFrame != kAttackFrame)
        return;
    if (npc.Variant == BossFormThird)
    {
        npc.PlaySound(SoundHeavyShot, 0.7f, 2, false, 1.0f);
        Entity_NPC::ProjectileParams params;
        params.BulletFlags |= 0x1;
        params.Scale = 1.2f;
        npc.FireBossProjectiles(3, TargetPositionOf(npc), 10.0f, params);
        return;
    }
    if (npc.Variant == BossFormSecond)
    {
        const Vector2 middle = (npc.Position + TargetPositionOf(npc)) * 0.5f;
        for (int i = 0; i < 2; ++i)
            Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(middle, 70.0f), false, -30.0f);
        return;
    }
    npc.PlaySound(SoundMonsterSummon, 0.8f, 2, false, 1.0f);
    npc.PlaySound(SoundBossGurgle, 1.0f, 2, false, 1.0f);
    const float side = npc.GetSprite().FlipX ? -1.0f : 1.0f;
    // The worm is put straight into its charge, heading the way the boss faces. Both fields are
    // set only if the spawn gave an NPC.
    if (auto* worm = Entity_NPC::From(Spawn(NpcChargingWorm, 0, npc.Position + Vector2(30.0f * side, 0.0f), Vector2(), &npc)))
    {
        worm->State = kWormCharging;
        worm->V1 = Vector2(side, 0.0f);
    }
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
}

void AttackTwo(Entity_NPC& npc, const Vector2& p)
{
    if (npc.Variant != BossFormThird)
    {
        if (npc.StateFrame != kAttackFrame)
            return;
        npc.PlaySound(SoundHeavyShot, 0.7f, 2, false, 1.0f);
        const int shots = npc.Variant == BossFormSecond ? 2 : 1;
        for (int i = 0; i < shots; ++i)
        {
            Entity* lob = npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams());
            MakeLargeLob(lob);
            if (lob != nullptr)
                lob->SetParent(&npc);
        }
        return;
    }
    // Frames 6 to 14 each lay one patch, nine in all. There k runs from 1 to 9, so the row starts
    // 25 units from the boss and ends 225 units away.
    if (npc.StateFrame <= 5 || npc.StateFrame >= 15)
        return;
    const float s = p.X < 0.0f ? -1.0f : 1.0f;
    const float k = static_cast<float>(npc.StateFrame - 5);
    Entity* creep = Spawn(EntEffect, EffectGreenCreep, Vector2(npc.Position.X + 25.0f * s * k, npc.Position.Y), Vector2(), &npc);
    if (creep == nullptr)
        return;
    const float scale = 1.6f + 0.07f * s * k;
    creep->GetSprite().Scale = Vector2(scale, scale);
    creep->Update();
}

} // namespace

void AI_Type46(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWander;
        npc.SplatColor.SetTint(0.0f, 1.0f, 0.0f, 1.0f);
        npc.SplatColor.SetOffset(0.0f, 0.3f, 0.0f);
        return;
    }
    npc.Friction *= 0.75f;
    const Vector2 p = TargetPositionOf(npc) - npc.Position;
    if (npc.State == kStateWander)
    {
        npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
        npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
        if (MayStartAttack(npc))
            StartAttack(npc, p);
    }
    else if (npc.State == kStateAttackOne)
    {
        AttackOne(npc);
    }
    else if (npc.State == kStateAttackTwo)
    {
        AttackTwo(npc, p);
    }
    // Both attacks share this exit, so neither attack routine has to change State itself.
    if ((npc.State == kStateAttackOne || npc.State == kStateAttackTwo) && npc.StateFrame >= kAttackFrames)
        npc.State = kStateWander;
    ++npc.StateFrame;
}

// Keeps no state between ticks: each call picks the goal afresh and either pushes straight at it
// or follows a grid path.
void AI_Type47(Entity_NPC& npc)
{
    npc.Friction *= 0.95f;
    if (npc.Variant == BossFormSecond && npc.IsFrame(7, 0))
        SpawnEffect(EffectSplash, npc.Position, &npc);
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    const Vector2 goal = npc.CalcTargetPosition(0.0f);
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 lead = target != nullptr ? target->Velocity * 10.0f : Vector2();
    const Vector2 v = goal + lead - npc.Position;
    // The line is checked to the goal itself, not to the point led by ten ticks of the target's
    // velocity. With no grid the way counts as clear. Dividing by Friction makes up for the
    // damping above: at a Friction of 0.95 the push is about 0.68.
    const RoomGrid* grid = Grid();
    if (grid == nullptr || grid->CheckLine(npc.Position, goal, 0, 0))
        npc.Velocity += UnitOrZero(v) * (0.65f / npc.Friction);
    else
        npc.Pathfinder.FindGridPath(goal, 0.996f, kCellStanding, true);
}

namespace {

// Runs during static initialisation. The second routine is registered only if the first
// registration returned true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWanderingAttackerBoss, &AI_Type46) &&
                                          NpcRoutineTable::Register(NpcChaserBoss, &AI_Type47);

} // namespace
