// Lobbing walkers: two walkers that stop to lob shots in high arcs, unhurt by blasts the player
// did not cause. The chaser may rise again as the green wanderer; the wanderer by kind scatters a
// handful of shots, lobs one heavy shot, or throws a small walker through the air.
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Alternates each of two walkers between walking and attacking, after a first call that only sets
// up its state and splat colour. Walking moves the monster and rolls for an attack; the attack
// state plays an animation and releases its shot when a counter reaches a fixed value, then walks
// again once the animation is finished. The chaser counts in StateFrame, the wanderer in
// ProjectileCooldown, and both counters must be zero when an attack begins. Only the chaser's
// routine handles death, where it may turn into another monster.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateAttack = 8;
constexpr float kReviveHealthFloor = -25.0f;
constexpr uint32_t kReviveChancePercent = 15;
constexpr float kChaserReach = 130.0f;
constexpr int32_t kChaserLobFrame = 5;
constexpr int32_t kWandererShotFrame = 10;
constexpr float kFarAway = 230.0f;
constexpr int32_t kCrowdLimit = 8;
constexpr float kThrowLift = 30.0f;

void Sound(const Entity_NPC& npc, int32_t id, float volume, int32_t delay)
{
    Run::PlaySound(id, volume, delay, false, ChampionPitch(npc));
}

Entity* LobHeavyShot(Entity_NPC& npc, const Vector2& target, float accelDrop, float speedDrop)
{
    Entity* shot = npc.FireBossProjectiles(1, target, 10.0f, Entity_NPC::ProjectileParams());
    MakeLargeLob(shot, accelDrop, speedDrop);
    return shot;
}

// The chaser leaves small green splats as it goes.
void LeaveSplat(Entity_NPC& npc)
{
    if (Random() % 10 != 0)
        return;
    Entity* splat = Spawn(EntEffect, EffectBloodSplat, npc.Position + Vector2(0.0f, 1.0f), Vector2(), &npc);
    if (splat == nullptr)
        return;
    const float scale = RandomFloat() * 0.5f + 0.2f;
    splat->GetSprite().Scale = Vector2(scale, scale);
    splat->SetColor(ColorMod(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f), -1, 255, false, true);
    splat->Update();
}

// A killed chaser may get up again as the green wanderer, whole.
void MaybeRise(Entity_NPC& npc)
{
    // Rolls 0 to 14 out of 100 succeed, and only above -25 health. Unlike the leaper, the chaser
    // never switches its collisions off, so none are restored here.
    if (!(npc.HitPoints > kReviveHealthFloor) || Random() % 100 >= kReviveChancePercent)
        return;
    npc.Morph(NpcGreenWanderer, 0, 0, -1);
    npc.CancelDeath();
    npc.HitPoints = npc.MaxHitPoints;
    npc.ProjectileCooldown = static_cast<int32_t>(Random() % 20) + 20;
}

void ChaserWalks(Entity_NPC& npc)
{
    LeaveSplat(npc);
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (!npc.HasEntityFlags(kFearOrShrink))
    {
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), 0.6f, 0, true);
    }
    else
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    if (npc.Pathfinder.HasDirectPath() && Random() % 3 == 0)
        Sound(npc, SoundWalkerGrowl, 1.0f, 40);
    npc.GetSprite().FlipX = npc.Velocity.X < 0.0f;
    if (Random() % 60 != 0 || npc.HasEntityFlags(kDisabled))
        return;
    if ((TargetPositionOf(npc) - npc.Position).Length() < kChaserReach)
    {
        // The lob waits for an exact count, so a value left from the last attack would make it
        // miss its frame.
        npc.StateFrame = 0;
        npc.State = kStateAttack;
        StartAnimation(npc, "Attack");
    }
}

void ChaserLobs(Entity_NPC& npc)
{
    // Counting starts at 0 and rises at the end of each call, so the sixth attacking call fires,
    // once per attack. The player's position is read at that moment, not when the attack began.
    if (npc.StateFrame == kChaserLobFrame)
    {
        Sound(npc, SoundHeavyShot, 0.7f, 2);
        LobHeavyShot(npc, TargetPositionOf(npc), 0.6f, 3.0f);
    }
    npc.Friction *= 0.7f;
    if (npc.GetSprite().IsFinished(""))
    {
        npc.State = kStateWalk;
        npc.GetSprite().Play("Idle", false);
    }
    ++npc.StateFrame;
}

bool WandererMayAttack(Entity_NPC& npc, float dist)
{
    if (Random() % 50 != 0 || npc.HasEntityFlags(kDisabled))
        return false;
    // From 230 units on, three of four successful rolls are dropped, which turns 1 in 50 into 1 in
    // 200 per call.
    if (dist >= kFarAway && (Random() & 3) != 0)
        return false;
    if (npc.Variant != LobbingWandererThrower)
        return true;
    const int32_t alive = npc.GetAliveEnemyCount();
    // The more enemies live, the rarer the throw: with four alive it is one in four, and from
    // eight on there is none. The clamp matters because a negative count cast to unsigned would
    // become a huge bound.
    return alive < kCrowdLimit && RandomInt(static_cast<uint32_t>(alive < 0 ? 0 : alive)) == 0;
}

void WandererWalks(Entity_NPC& npc, float dist)
{
    if (!npc.HasEntityFlags(kFearOrShrink))
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    else
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (WandererMayAttack(npc, dist))
        npc.State = kStateAttack;
    // Comes after the state change, so the first attacking call starts from 0; it also clears the
    // -50 or -100 left by the last attack.
    npc.ProjectileCooldown = 0;
}

void ThrowWalker(Entity_NPC& npc, const Vector2& target, bool near)
{
    const Vector2 from = near ? (npc.Position + target) * 0.5f : npc.Position;
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(from, near ? 70.0f : 100.0f, false);
    if (Entity_NPC* walker = SpawnNpc(NpcSpider, 0, spot, &npc))
        ThrowIntoArc(*walker, npc.Position, spot, kThrowLift);
    // Keeps one attack to one throw: the counter would need 110 more steps to reach 10 again, and
    // a finished animation returns to walking, which resets it.
    npc.ProjectileCooldown = -100;
}

void WandererShoots(Entity_NPC& npc, float dist)
{
    const Vector2 target = TargetPositionOf(npc);
    // The limit is redrawn for each shot between 230 and 250, so the change of behaviour has no
    // sharp edge. Those spawned by the anchored boss never count as near.
    const bool near = dist < 250.0f - 20.0f * RandomFloat() && npc.SpawnerType != NpcAnchoredSpawnerBoss;
    if (npc.Variant == LobbingWandererHeavy)
    {
        Sound(npc, SoundHeavyShot, 0.7f, 2);
        npc.ProjectileCooldown = -50;
        Entity* shot = LobHeavyShot(npc, near ? Vector2() : target, 0.3f, 13.0f);
        // A near shot is rescaled to between 0.6 and 1.6 of its speed, so its range varies.
        if (shot != nullptr && near)
            shot->Velocity *= RandomFloat() + 0.6f;
    }
    else if (npc.Variant == LobbingWandererThrower)
    {
        Sound(npc, SoundChip, 1.0f, 2);
        ThrowWalker(npc, target, near);
    }
    else
    {
        Sound(npc, SoundChampionShot, 1.0f, 2);
        npc.FireBossProjectiles(3 + static_cast<int32_t>(Random() & 1), near ? target : Vector2(), 10.0f,
                                Entity_NPC::ProjectileParams());
    }
}

void WandererAttacks(Entity_NPC& npc, float dist)
{
    npc.GetSprite().Play("Shoot", false);
    if (npc.ProjectileCooldown++ == kWandererShotFrame)
        WandererShoots(npc, dist);
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateWalk;
}

} // namespace

void AI_Type87(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.SplatColor = ColorMod(0.5f, 0.5f, 0.5f, 1.0f, -0.19607843f, 0.50980395f, 0.19607843f);
        return;
    }
    if (npc.IsDead())
    {
        MaybeRise(npc);
        return;
    }
    // Done before either state acts, so the protection holds while walking and attacking alike.
    CancelOutsideBlasts(npc);
    if (npc.State == kStateWalk)
        ChaserWalks(npc);
    else if (npc.State == kStateAttack)
        ChaserLobs(npc);
}

void AI_Type88(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        if (npc.Variant == LobbingWandererHeavy)
            npc.SplatColor = ColorMod(0.2f, 1.0f, 0.2f, 1.0f, 0.0f, 0.5f, 0.0f);
        else if (npc.Variant == LobbingWandererThrower)
            npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    CancelOutsideBlasts(npc);
    // Applies in both states; a fleeing wanderer is scaled by 0.8 on top, 0.6 in all.
    npc.Friction *= 0.75f;
    const float dist = (TargetPositionOf(npc) - npc.Position).Length();
    if (npc.State == kStateWalk)
        WandererWalks(npc, dist);
    else if (npc.State == kStateAttack)
        WandererAttacks(npc, dist);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLobbingChaser, &AI_Type87) &&
                                          NpcRoutineTable::Register(NpcLobbingWanderer, &AI_Type88);

} // namespace
