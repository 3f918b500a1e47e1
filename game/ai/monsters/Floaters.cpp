// Floating monsters and their orbiters: one bounces diagonally and bursts when it dies, one
// drifts toward the player and shoots, and the orbiter circles its parent (or the obstacle it
// appeared over) until that is gone, then flies on as a plain fly.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateFloat = 4;
constexpr float kPi = 3.14159265f;
constexpr float kFearReach = 120.0f;
// The burster's blast, and its chance of leaving a small worm.
constexpr float kBlastDamage = 40.0f;
constexpr uint32_t kWormChance = 3;

void Bounce(Entity_NPC& npc)
{
    npc.Friction *= 0.9f;
    npc.GetSprite().Play("Fly", false);
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    float push = npc.Variant == FloaterThird ? 0.4f : 0.45f;
    // Held by the player, the fly friend overrides the push of either kind above.
    if (FirstPlayer::HasCollectible(CollectibleFlyFriend))
        push = 0.25f;
    if (npc.Friction != 0.0f)
    {
        // Both axes get the same push in the direction they already move, so the path turns
        // diagonal, and the push follows when a component changes sign. A component of zero counts
        // as positive.
        npc.Velocity.X += (npc.Velocity.X < 0.0f ? -push : push) / npc.Friction;
        npc.Velocity.Y += (npc.Velocity.Y < 0.0f ? -push : push) / npc.Friction;
    }
    if (!IsFearedOrShrunk(npc) || npc.Friction == 0.0f)
        return;
    const Vector2 away = npc.Position - TargetPositionOf(npc);
    const float length = away.Length();
    // Full strength at 70 units or nearer, half at 95, nothing from 120 on.
    const float k = std::min(std::max((kFearReach - length) * 0.02f, 0.0f), 1.0f);
    npc.Velocity += (length > 0.0f ? away * (k / length) : away) / npc.Friction;
}

void BursterDies(Entity_NPC& npc)
{
    // The second variant fires shots without a blast. The rest explode, and the third adds shots
    // and sometimes a worm.
    if (npc.Variant == FloaterSecond)
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
        return;
    }
    Explode(npc.Position, kBlastDamage, 0, npc.BaseColor, &npc, 1.0f, true, false);
    if (npc.Variant != FloaterThird)
        return;
    npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
    if (Random() % kWormChance == 0)
    {
        if (Entity* worm = Spawn(NpcChargingWorm, FloaterSecond, npc.Position, Vector2(), &npc))
            worm->Update();
    }
}

// Decides for an orbiter without a parent whether the obstacle under its anchor is gone. With no
// grid, or an anchor outside it, the orbiter stays bound.
bool CellFreesOrbiter(const Vector2& anchor)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    const int32_t cell = grid->GetGridIndex(anchor);
    if (cell < 0)
        return false;
    // Tested before the lookups below, so they are not asked about a cell past the limit; such a
    // cell counts as empty.
    if (cell >= NPCAI_Pathfinder::kMaxCells)
        return true;
    const GridEntityType kind = grid->GetGridEntityType(cell);
    if (kind == GridEntityType::Null)
        return true;
    // A poop can still be listed in the cell after it has stopped blocking the way; then it counts
    // as gone too.
    return kind == GridEntityType::Poop && grid->GetGridCollision(cell) == GridCollisionClass::None;
}

// Takes back what set-up in AI_Type96 gave the orbiter: no grid collision, status immunity,
// invincibility and the narrower collision class. Protection added there has to be removed here as
// well. As an NpcFlyGuard it then belongs to AI_Type13.
void FreeOrbiter(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.Morph(NpcFlyGuard, 0, 0, -1);
    npc.ClearEntityFlags(EntityFlag::StatusImmune);
    npc.SetInvincible(false);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
}

} // namespace

void AI_Type25(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateFloat;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        const float angle = RandomFloat() * 2.0f * kPi;
        // Bounce works from the signs, so a start of (-0.42, 0.91) settles into a path toward
        // negative X and positive Y.
        npc.Velocity = Vector2(std::cos(angle), std::sin(angle));
        return;
    }
    Bounce(npc);
    if (npc.IsDead())
        BursterDies(npc);
}

void AI_Type26(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateFloat;
        if (npc.Variant == FloaterThird)
        {
            // The orbiter needs this link: AI_Type96 takes its centre from the parent and sets it
            // free when the parent dies.
            if (Entity* orbiter = SpawnNpc(NpcCornFly, 0, npc.Position, &npc))
                orbiter->SetParent(&npc);
        }
        return;
    }
    if (const RoomGrid* grid = Grid())
        npc.Position = grid->ClampPosition(npc.Position, 0.0f, 30.0f, 0.0f, 10.0f);
    if (Random() % 10 == 0)
        npc.MakeSplat(0.4f + 0.5f * RandomFloat());
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    ANM2& sprite = npc.GetSprite();
    bool shot = false;
    if (npc.Variant == 0 || npc.Variant == FloaterThird)
    {
        Entity_NPC::ShotSettings settings;
        settings.Cooldown = 4;
        settings.Delay = 7;
        if (npc.Variant == FloaterThird)
        {
            settings.Params.BulletFlags |= 0x1;
            settings.Params.Scale = 1.5f;
        }
        // The shot is tried first, and the animation changes only if one was fired.
        if (npc.FireProjectilesAtTarget(settings, 200.0f) && sprite.SetAnimation("Shoot"))
        {
            sprite.MainAnimation.Restart();
            sprite.MainAnimation.Playing = true;
            sprite.FlipX = d.X < 0.0f;
            shot = true;
        }
    }
    // On the frame a shot starts, the sound, the return to Idle and the drift are left out.
    if (!shot)
    {
        if ((npc.Variant == 0 || npc.Variant == FloaterSecond) && ShotLeavesThisFrame(npc))
            Run::PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(npc));
        if (sprite.IsFinished(""))
            sprite.Play("Idle", false);
        // The drift depends on the Idle animation, so no push is added while the monster shoots.
        // The second variant gets three times the push, 0.39 against 0.13.
        const float length = d.Length();
        // On its goal point the drifter has no way to go: it only slows.
        if (sprite.IsPlaying("Idle") && length > 0.0f)
            npc.AddVelocity(d * ((npc.Variant == FloaterSecond ? 0.39f : 0.13f) / length));
    }
    npc.Friction *= 0.93f;
    if (npc.Variant == FloaterSecond && npc.IsDead())
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
        Run::PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(npc));
    }
}

void AI_Type96(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune);
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        npc.SetInvincible(true);
        npc.State = kStateFloat;
        // Not a timer here: the value stays as drawn, setting the starting place on the ellipse
        // and, by being odd or even, the direction of travel.
        npc.StateFrame = static_cast<int32_t>(Random() % 10);
        npc.TargetPosition = npc.Position;
        npc.ClearEntityFlags(EntityFlag::Appearing);
        return;
    }
    npc.GetSprite().Play("Fly", false);
    const Entity* parent = npc.GetParent();
    // Without a parent the anchor's cell decides. If the parent link turns null later,
    // TargetPosition still holds the parent's last place, and that cell is tested.
    const bool freed = parent != nullptr ? parent->IsDead() : CellFreesOrbiter(npc.TargetPosition);
    if (parent != nullptr)
        npc.TargetPosition = parent->Position;
    if (freed)
    {
        FreeOrbiter(npc);
        return;
    }
    const bool wide = parent == nullptr || parent->Type == NpcTailedWanderer;
    // A full turn takes 100 frames at 0.02 and 50 at 0.04.
    const float rate = wide ? 0.02f : 0.04f;
    const float radiusX = wide ? 60.0f : 25.0f;
    const float radiusY = wide ? 50.0f : 20.0f;
    const float phase = static_cast<float>(npc.StateFrame);
    // A StateFrame of 3 adds 3 * pi / 10, or 54 degrees. The common frame count keeps orbiters
    // with the same rate and direction at a fixed spacing.
    float angle = static_cast<float>(CurrentStepFacts().FrameCount) * rate * kPi + phase * kPi / 10.0f;
    if (npc.StateFrame % 2 == 0)
        angle = -angle;
    const float growFrames = parent != nullptr && parent->Type == NpcTailedWanderer ? 30.0f : 90.0f;
    // The ellipse opens from nothing: at frame 45 of 90 the wide one reaches 30 units across and
    // 25 down from its centre.
    const float grown = std::min(static_cast<float>(npc.GetFrameCount()), growFrames) / growFrames;
    const float follow = parent != nullptr && parent->Type == NpcFlyHost ? 1.0f : 0.5f;
    // The position is set directly rather than through Velocity. A follow of 1 puts the orbiter
    // right on its point; 0.5 closes half the gap per call, so it trails a moving parent.
    npc.Position.X += (npc.TargetPosition.X + std::cos(angle) * radiusX * grown - npc.Position.X) * follow;
    npc.Position.Y += (npc.TargetPosition.Y + std::sin(angle) * radiusY * grown - npc.Position.Y) * follow;
    npc.Friction *= 0.9f;
}

namespace {

[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcBouncingBurster, &AI_Type25) && NpcRoutineTable::Register(NpcDriftingShooter, &AI_Type26) &&
    NpcRoutineTable::Register(NpcCornFly, &AI_Type96);

} // namespace
