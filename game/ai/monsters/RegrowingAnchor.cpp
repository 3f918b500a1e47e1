// The regrowing anchored shooter: pinned where it appeared, it shrinks when hurt and grows back,
// and at full health it shakes or attacks: arcing shots, one heavy lob, or a thrown spider.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateRest = 3;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateShake = 9;
constexpr float kStartHitPoints = 7.0f;
constexpr float kCrowdReach = 20.0f;
constexpr int32_t kShrinkFrames = 13;
// The attack leaves on the frame its counter passes this.
constexpr int32_t kFireFrame = 10;
constexpr float kShakeReach = 230.0f;
constexpr int32_t kCrowdedRoom = 7;

// Prepares a new anchor. It starts at 7 health, so with a higher maximum it first has to grow
// before it can attack. One made by the boss kills other anchors of its type within 20 units; the
// query can return the newcomer itself, hence the identity test.
void SetUp(Entity_NPC& npc)
{
    npc.HitPoints = kStartHitPoints;
    if (npc.SpawnerType == NpcAnchoredSpawnerBoss)
    {
        for (Entity* other : npc.QueryNPCsType(NpcRegrowingAnchor, -1))
        {
            if (other != &npc && (other->Position - npc.Position).Length() < kCrowdReach)
                other->Kill();
        }
    }
    // V1.X is the growth rate and TargetPosition the spot the anchor is pinned to; AI_Type30 pulls
    // it back there every frame.
    npc.V1.X = 0.0f;
    npc.TargetPosition = npc.Position;
    npc.State = kStateRest;
    if (npc.Variant == RegrowingAnchorLobber)
    {
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetTint(0.2f, 1.0f, 0.2f, 1.0f);
        npc.SplatColor.SetOffset(0.0f, 0.5f, 0.0f);
    }
    else if (npc.Variant == RegrowingAnchorThrower)
    {
        npc.SplatColor = ColorMod();
        npc.SplatColor.SetTint(0.0f, 0.0f, 0.0f, 1.0f);
        npc.SplatColor.SetOffset(1.0f, 1.0f, 1.0f);
    }
}

void Regrow(Entity_NPC& npc)
{
    npc.ProjectileCooldown = 0;
    npc.HitPoints = std::min(npc.HitPoints + 1.2f * npc.V1.X, npc.MaxHitPoints);
    npc.V1.X += npc.SpawnerType == NpcAnchoredSpawnerBoss ? 0.01f : 0.02f;
    if (npc.Variant == RegrowingAnchorThrower)
        npc.V1.X *= 0.8f;
    npc.V1.X *= 0.9f;
    // A maximum of zero or less counts as empty, and negative health is held at zero. Half health
    // gives 13 - 6 = frame 7, full health frame 0 and none frame 13.
    const float fraction = npc.MaxHitPoints > 0.0f ? std::max(npc.HitPoints / npc.MaxHitPoints, 0.0f) : 0.0f;
    const float frame = static_cast<float>(kShrinkFrames - static_cast<int32_t>(kShrinkFrames * fraction));
    npc.GetSprite().SetFrame("Shrink", frame);
    // Falling below full health breaks off an attack or a shake, since this sets the state back on
    // every frame of growth.
    npc.State = kStateRest;
}

void Fire(Entity_NPC& npc)
{
    const Vector2 target = TargetPositionOf(npc);
    // The limit is drawn anew between 230 and 250, so the edge of "near" is not sharp. Anchors
    // made by the boss count as far at any distance.
    const bool near = (target - npc.Position).Length() < 250.0f - 20.0f * RandomFloat() &&
                      npc.SpawnerType != NpcAnchoredSpawnerBoss;
    const float pitch = ChampionPitch(npc);
    if (npc.Variant == 0)
    {
        Run::PlaySound(SoundChampionShot, 1.0f, 2, false, pitch);
        npc.FireBossProjectiles(3 + static_cast<int32_t>(Random() & 1), near ? target : Vector2(), 10.0f,
                                Entity_NPC::ProjectileParams());
    }
    else if (npc.Variant == RegrowingAnchorLobber)
    {
        Run::PlaySound(SoundHeavyShot, 0.7f, 2, false, pitch);
        // The caller has already stepped the counter past the firing frame, so this value stands.
        // It needs 60 more steps to reach that frame again, and returning to rest sets it to 0
        // anyway.
        npc.ProjectileCooldown = -50;
        Entity* shot = npc.FireBossProjectiles(1, near ? Vector2() : target, 10.0f, Entity_NPC::ProjectileParams());
        MakeLargeLob(shot);
        // A near lob is scaled by a random 0.6 to 1.6, so its landing place varies.
        if (shot != nullptr && near)
            shot->Velocity *= 0.6f + RandomFloat();
    }
    else if (npc.Variant == RegrowingAnchorThrower)
    {
        Run::PlaySound(SoundChip, 1.0f, 2, false, pitch);
        // For a near target the search for a free landing spot starts halfway to it, otherwise at
        // the anchor itself with a wider step.
        const Vector2 from = near ? (npc.Position + target) * 0.5f : npc.Position;
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(from, near ? 70.0f : 100.0f, false);
        if (Entity_NPC* spider = SpawnNpc(NpcSpider, 0, spot, &npc))
            ThrowIntoArc(*spider, npc.Position, spot, 10.0f);
        npc.ProjectileCooldown = -100;
    }
}

void AtFullHealth(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // A disabled anchor at rest skips this block and drops through to the shake at the bottom, so
    // it does not roll for an attack.
    if (npc.State == kStateRest && !IsDisabled(npc))
    {
        // On one frame in fifty the anchor does something. From 230 units away it shakes three
        // times in four; a thrower also shakes if more than seven enemies are alive, and half the
        // time otherwise. In the remaining cases it attacks.
        if (Random() % 50 == 0)
        {
            const float distance = (TargetPositionOf(npc) - npc.Position).Length();
            const bool far = distance >= kShakeReach && Random() % 4 != 0;
            const bool crowded = npc.Variant == RegrowingAnchorThrower &&
                                 (npc.GetAliveEnemyCount() > kCrowdedRoom || Random() % 2 != 0);
            npc.State = far || crowded ? kStateShake : kStateAttack;
        }
        // The counter is cleared while resting so that each attack counts up to its firing frame
        // from zero.
        if (npc.State == kStateRest)
        {
            sprite.SetFrame("Shrink", 0.0f);
            npc.ProjectileCooldown = 0;
        }
        return;
    }
    if (npc.State == kStateAttack)
    {
        sprite.Play("Shoot", false);
        // The old value is compared, so after a rest the shot leaves on the eleventh frame of the
        // attack.
        if (npc.ProjectileCooldown++ == kFireFrame)
            Fire(npc);
        if (sprite.IsFinished("Shoot"))
            npc.State = kStateRest;
        return;
    }
    sprite.Play("Shake", false);
    if (sprite.IsFinished("Shake"))
        npc.State = kStateRest;
}

} // namespace

void AI_Type30(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    npc.Friction *= 0.8f;
    // A hit that still counts after CancelOutsideBlasts resets the growth rate. This comes before
    // Regrow, so steady fire keeps the anchor small.
    if (npc.GetFrameDamage() > 0.0f && CancelOutsideBlasts(npc) > 0.0f)
        npc.V1.X = 0.0f;
    if (npc.HitPoints < npc.MaxHitPoints)
        Regrow(npc);
    else
        AtFullHealth(npc);
    // Overwrites whatever velocity the anchor was given with the step back to its pin, so pushes
    // do not add up.
    npc.Velocity = npc.TargetPosition - npc.Position;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcRegrowingAnchor, &AI_Type30);

} // namespace
