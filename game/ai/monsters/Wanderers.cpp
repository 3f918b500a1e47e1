// Wandering and evading walkers: one wanders and bleeds or spits as it goes, one runs from the
// player and may burst, one runs and lets small monsters out of its head.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Drives three families of walking monster, each with its own routine whose first call just sets
// up the walking state. AI_Type11 wanders, or flees when frightened, and by type adds shots,
// stains and spiders; one of its types may come back to life as another. AI_Type16 runs away, or
// in one variant chases, and ends in a blast, a bomb or a swarm. AI_Type22 runs away and, while
// evading, counts ProjectileCooldown down to the release of a small monster. The death of a
// monster in the last two families can also set others loose through ReleaseFlies.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateBurst = 5;
constexpr int32_t kStateRelease = 8;
constexpr float kTwoPi = 6.2831853f;
// A reviving spitter whose hit points have fallen to this or below stays dead.
constexpr float kOverkillLimit = -25.0f;
constexpr uint32_t kBurstChance = 300;
constexpr float kReleaseReach = 300.0f;
constexpr uint32_t kBlastHitFlags = 4;

void Walk(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
}

void FleeOrWander(Entity_NPC& npc)
{
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        // This comes on top of the 0.75 already applied in AI_Type11, so a monster in active
        // flight has its Friction multiplied by 0.6 in all.
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            npc.Friction *= 0.8f;
        return;
    }
    npc.Pathfinder.MoveRandomly(false);
}

ColorMod GreenLobColor()
{
    ColorMod color;
    color.SetColorize(0.4f, 2.0f, 0.5f, 1.0f);
    return color;
}

void SpitWhileWalking(Entity_NPC& npc)
{
    npc.GetSprite().PlayOverlay("Blood", false);
    // The speed test also guarantees a direction for the shot, which is fired along the normalised
    // velocity. While the monster stands or is disabled the count keeps falling below zero, so it
    // spits as soon as it can again.
    if (npc.ProjectileCooldown < 1 && !IsDisabled(npc) && npc.Velocity.Length() > 0.0f)
    {
        const bool green = npc.Type == NpcGreenWanderer;
        // Waits 60 to 89 calls for the green kind and 40 to 59 for the other.
        npc.ProjectileCooldown = green ? 60 + static_cast<int32_t>(Random() % 30) : 40 + static_cast<int32_t>(Random() % 20);
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -5.0f;
        params.FallingAccelModifier = 0.3f;
        if (green)
        {
            params.BulletFlags |= 0x2;
            params.Color = GreenLobColor();
        }
        npc.FireProjectiles(npc.Position, npc.Velocity.Normalized() * 5.0f, 0, params);
        Run::PlaySound(SoundChampionShot, 1.0f, 2, false, ChampionPitch(npc));
        return;
    }
    --npc.ProjectileCooldown;
}

void LobWhileWalking(Entity_NPC& npc)
{
    // Being disabled takes this branch too, so the count may go below zero. Once it has run out, a
    // monster that is merely standing still leaves it unchanged and lobs on its first moving call.
    if (npc.ProjectileCooldown > 0 || IsDisabled(npc))
    {
        --npc.ProjectileCooldown;
        return;
    }
    if (!(npc.Velocity.Length() > 0.0f))
        return;
    npc.ProjectileCooldown = 30 + static_cast<int32_t>(Random() % 30);
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = -15.0f;
    params.FallingSpeedModifier = 5.0f;
    params.PositionOffset = Vector2(0.0f, 5.0f);
    // Three to five shots.
    npc.FireBossProjectiles(3 + static_cast<int32_t>(Random() % 3), Vector2(), 10.0f, params);
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
}

void LeaveStains(Entity_NPC& npc)
{
    if (!npc.IsFrame(10, 0))
        return;
    if (npc.Type == NpcCreepWanderer)
    {
        SpawnEffect(EffectSplash, npc.Position, &npc, 0, 0.2f + 0.3f * RandomFloat());
        return;
    }
    // This kind gets two splats at a time, since it goes on to the smaller one below as well.
    if (npc.Type == NpcRevivingSpitter)
        npc.MakeSplat(0.4f + 0.4f * RandomFloat());
    Entity* stain = npc.MakeSplat(0.2f + 0.3f * RandomFloat());
    if (npc.Type == NpcGreenWanderer && stain != nullptr)
    {
        stain->SetColor(ColorMod::FromRGBOffset(0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f), -1, 255, false, true);
    }
}

// Expects a draw from 0 to 10: seven of the eleven values give a drift fly, one an attacking fly,
// and 8 to 10 a fly guard.
int32_t FlyTypeFromDraw(uint32_t draw)
{
    if (draw <= 6)
        return NpcDriftFly;
    return draw == 7 ? static_cast<int32_t>(NpcAttackingFly) : static_cast<int32_t>(NpcFlyGuard);
}

// Scatters count monsters at random angles around the dying one. minDistance is a floor under the
// random distance: with 2, a draw of 0.1 would give 0.6 and is raised to 2. A count of zero or
// less spawns nothing.
void ReleaseFlies(Entity_NPC& npc, int32_t count, float minDistance, bool smallWorms)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const float angle = RandomFloat() * kTwoPi;
        const float distance = std::max(6.0f * RandomFloat(), minDistance);
        const Vector2 at = npc.Position + Vector2(std::cos(angle), std::sin(angle)) * distance;
        const int32_t type = smallWorms ? static_cast<int32_t>(NpcChargingWorm) : FlyTypeFromDraw(Random() % 11);
        Entity* fly = Spawn(type, smallWorms ? WandererSecond : 0, at, Vector2(), &npc);
        if (fly != nullptr)
            fly->ClearEntityFlags(EntityFlag::Appearing);
    }
}

// The blast shared by two endings: the finished Explode overlay adds a volley, while the death of
// the chasing variant does without. It does not kill the monster itself; the caller sees to that.
void Burst(Entity_NPC& npc, bool withVolley)
{
    ActiveRoom().BombDamageFrom(npc.Position, 40.0f, 60.0f, &npc, kBlastHitFlags);
    Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), nullptr);
    Spawn(EntEffect, EffectCrater, npc.Position, Vector2(), nullptr);
    if (withVolley)
        npc.FireProjectiles(npc.Position, Vector2(7.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
}

void BursterWalks(Entity_NPC& npc, const Vector2& goal)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.Variant == WandererThird)
    {
        npc.Pathfinder.FindGridPath(goal, 1.2f, 0, true);
        // Looks at the distance on one frame in five. Killing itself is all the chaser does here:
        // the blast comes from BursterDies once IsDead holds.
        if (npc.IsFrame(5, 0) && (TargetPositionOf(npc) - npc.Position).Length() < 40.0f)
            npc.Kill();
        npc.Friction *= 0.9f;
    }
    else
    {
        npc.Pathfinder.EvadeTarget(goal);
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0 && npc.GetFrameCount() > 10)
            npc.PlaySound(SoundScaredWhimper, 1.0f, 45 + static_cast<int32_t>(Random() % 100), false, 1.0f);
        npc.Friction *= 0.8f;
    }
    Walk(npc);
    const bool scared = npc.Pathfinder.GetEvadeMovementCountdown() >= 1 && npc.Variant != WandererThird;
    const char* overlay = scared ? "WalkOpenEye" : "Walk";
    // The overlay follows the legs: it plays while the walk animation runs and is held on its
    // first frame when the monster stands.
    if (sprite.MainAnimation.Playing)
        sprite.PlayOverlay(overlay, false);
    else
        sprite.SetOverlayFrame(overlay, 0.0f);
    // Needs contact with the grid, and then passes about once in 300 calls, so a burster pressed
    // against a wall goes off sooner than one in the open. The chasing variant is excluded.
    if (npc.CollidesWithGrid() && Random() % kBurstChance == 0 && npc.Variant != WandererThird)
    {
        sprite.PlayOverlay("Explode", false);
        npc.State = kStateBurst;
    }
}

void BursterDies(Entity_NPC& npc)
{
    if (npc.Variant == WandererThird)
    {
        Burst(npc, false);
    }
    else if (npc.Variant == WandererSecond)
    {
        npc.FireProjectiles(npc.Position, Vector2(7.0f, 0.0f), 7, Entity_NPC::ProjectileParams());
        Spawn(EntBomb, BombDropped, npc.Position, Vector2(), &npc);
    }
    else if (npc.HitPoints > -10.0f)
    {
        ReleaseFlies(npc, 4, 0.0f, false);
    }
}

// Called when the cooldown has run out, and sets a new one on each path. A refusal costs little, 3
// when the target is too far or the monster is disabled and 7 when the line check fails, so it
// soon tries again; a release costs 75, or 130 to 149 for the spider kind.
void TryRelease(Entity_NPC& npc)
{
    const Vector2 target = TargetPositionOf(npc);
    const float distance = (target - npc.Position).Length();
    const RoomGrid* grid = Grid();
    if (distance >= kReleaseReach || IsDisabled(npc))
    {
        npc.ProjectileCooldown = 3;
        return;
    }
    if (grid != nullptr && !grid->CheckLine(target, npc.Position, 2, 0))
    {
        npc.ProjectileCooldown = 7;
        return;
    }
    const bool spiders = npc.Type == NpcSpiderReleaser;
    npc.PlaySound(spiders ? SoundHeadReleaseLarge : SoundHeadRelease, 1.0f, 2, false, 1.0f);
    npc.ProjectileCooldown = spiders ? 130 + static_cast<int32_t>(Random() % 20) : 75;
    ANM2& sprite = npc.GetSprite();
    if (sprite.SetOverlayAnimation("HeadAttack"))
    {
        sprite.OverlayAnimation.Restart();
        sprite.OverlayAnimation.Playing = true;
    }
    // AI_Type22 neither steers nor plays the walk in this state, and goes back to walking when the
    // overlay has finished.
    npc.State = kStateRelease;
    sprite.FlipX = target.X < npc.Position.X;
    const bool worm = npc.Type == NpcFleeingSpawner && npc.Variant == WandererSecond;
    // The second variant of the fleeing spawner lets out a worm, the spider releaser a spider, and
    // the rest a fly guard.
    const int32_t type =
        worm ? static_cast<int32_t>(NpcChargingWorm) : static_cast<int32_t>(spiders ? NpcSpider : NpcFlyGuard);
    if (auto* minion = Entity_NPC::From(Spawn(type, worm ? WandererSecond : 0, npc.Position, Vector2(), &npc)))
    {
        minion->DiesOnPlayerTouch = true;
        minion->ClearEntityFlags(EntityFlag::Appearing);
    }
}

void SpawnerDies(Entity_NPC& npc)
{
    const float alive = static_cast<float>(npc.GetAliveEnemyCount());
    // The more enemies are alive, the fewer come out: 4 with none, 4 / 2 = 2 with five, and 0.8
    // rounded up to 1 with twenty.
    int32_t count = static_cast<int32_t>(std::ceil(4.0f / (1.0f + 0.2f * alive)));
    const bool worms = npc.Type == NpcFleeingSpawner && npc.Variant == WandererSecond;
    // Caps the worms at a random 0 to 2, so there may be none.
    if (worms)
        count = std::min(count, static_cast<int32_t>(Random() % 3));
    if (npc.Type == NpcSpiderReleaser)
    {
        // For this kind count is just a gate: one monster comes out, a hopper or a big spider with
        // even odds, however large count is.
        if (count >= 1)
        {
            const bool hopper = Random() % 2 == 0;
            Spawn(hopper ? static_cast<int32_t>(NpcHopper) : static_cast<int32_t>(NpcBigSpider), hopper ? WandererSecond : 0, npc.Position, Vector2(), &npc);
        }
        return;
    }
    ReleaseFlies(npc, count, 2.0f, worms);
}

} // namespace

void AI_Type11(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        if (npc.Type == NpcGreenWanderer)
            npc.SplatColor = ColorMod::FromRGBOffset(0.5f, 0.5f, 0.5f, -50.0f / 255.0f, 130.0f / 255.0f, 50.0f / 255.0f);
        npc.ProjectileCooldown = 20 + static_cast<int32_t>(Random() % 20);
        return;
    }
    if (npc.Type == NpcRevivingSpitter && npc.IsDead())
    {
        // Half of the deaths above the overkill limit turn into a creep wanderer. The hit points
        // are refilled after the morph, so they take the maximum as it stands then. Either way the
        // call ends here, and a dead monster neither walks nor spits.
        if (npc.HitPoints > kOverkillLimit && Random() % 2 == 0)
        {
            npc.Morph(NpcCreepWanderer, 0, 0, -1);
            npc.CancelDeath();
            npc.HitPoints = npc.MaxHitPoints;
        }
        return;
    }
    if (npc.Type == NpcGreenWanderer)
        CancelOutsideBlasts(npc);
    Walk(npc);
    if ((npc.Type == NpcBleedingWanderer && npc.Variant == 0) || npc.Type == NpcGreenWanderer)
        SpitWhileWalking(npc);
    if (npc.Type == NpcRevivingSpitter)
        LobWhileWalking(npc);
    npc.Friction *= 0.75f;
    FleeOrWander(npc);
    LeaveStains(npc);
    const float pitch = ChampionPitch(npc);
    // The period is drawn anew on each call, so it is not fixed for a given monster. With five or
    // more enemies alive no spider is thrown.
    if (npc.Type == NpcSpiderWanderer && npc.IsFrame(Random() % 2 == 0 ? 90 : 180, npc.Index) &&
        npc.GetAliveEnemyCount() < 5)
    {
        Entity_NPC::ThrowSpider(npc.Position, &npc, Vector2(), false, -30.0f);
        Run::PlaySound(SoundChip, 0.5f, 2, false, pitch);
    }
    if ((npc.Type == NpcRevivingSpitter || npc.Type == NpcCreepWanderer) && npc.IsFrame(50, npc.Index) &&
        Random() % 2 == 0)
        Run::PlaySound(SoundMonsterMoan, 0.7f, 2, false, pitch);
}

void AI_Type16(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        return;
    }
    const Vector2 goal = npc.CalcTargetPosition(0.0f);
    if (npc.State == kStateWalk)
    {
        BursterWalks(npc, goal);
    }
    else if (npc.State == kStateBurst)
    {
        // A burster that is about to go off no longer steers; it slows down until the overlay
        // ends.
        npc.Friction *= 0.8f;
        if (npc.GetSprite().IsOverlayFinished(""))
        {
            Burst(npc, true);
            npc.Kill();
            // Leaves before the death check, so BursterDies does not add its own release to this
            // blast in the same call.
            return;
        }
    }
    // Reached from either state, so a burster killed during its Explode overlay gets the ordinary
    // death of its variant.
    if (npc.IsDead())
        BursterDies(npc);
}

void AI_Type22(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.ProjectileCooldown = 0;
        return;
    }
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateWalk)
    {
        npc.Pathfinder.EvadeTarget(npc.CalcTargetPosition(0.0f));
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            Run::PlaySound(SoundScaredWhimper, 1.0f, 45 + static_cast<int32_t>(Random() % 100), false, ChampionPitch(npc));
        Walk(npc);
        if (sprite.MainAnimation.Playing)
            sprite.PlayOverlay("HeadWalk", false);
        else
            sprite.SetOverlayFrame("HeadWalk", 0.0f);
        npc.Friction *= npc.Type == NpcFleeingSpawner && npc.Variant == WandererSecond ? 0.76f : 0.8f;
    }
    else if (sprite.IsOverlayFinished(""))
    {
        npc.State = kStateWalk;
    }
    // Crowding puts the release off. The threshold is redrawn between 4 and 8 on each call: with
    // five enemies alive two draws in five add 20 to 69 to the wait, and with eight or more every
    // draw does.
    if (npc.ProjectileCooldown <= 1 && npc.GetAliveEnemyCount() >= 4 + static_cast<int32_t>(Random() % 5))
        npc.ProjectileCooldown += 20 + static_cast<int32_t>(Random() % 50);
    // The count falls only while the monster is evading, because the left test shields the
    // decrement. The old value is compared, so a wait of 3 passes on the fourth such call, and
    // TryRelease then overwrites the -1 left behind.
    if (npc.Pathfinder.GetEvadeMovementCountdown() > 0 && npc.ProjectileCooldown-- < 1)
        TryRelease(npc);
    // At -20 hit points or below nothing comes out.
    if (npc.IsDead() && npc.HitPoints > -20.0f)
        SpawnerDies(npc);
}

namespace {

// Ties each type to its family's routine. A type must be listed here and also be handled by the
// type tests inside that routine, which otherwise give it just the common behaviour.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcBleedingWanderer, &AI_Type11) && NpcRoutineTable::Register(NpcRevivingSpitter, &AI_Type11) &&
    NpcRoutineTable::Register(NpcCreepWanderer, &AI_Type11) && NpcRoutineTable::Register(NpcGreenWanderer, &AI_Type11) &&
    NpcRoutineTable::Register(NpcSpiderWanderer, &AI_Type11) && NpcRoutineTable::Register(NpcFleeingBurster, &AI_Type16) &&
    NpcRoutineTable::Register(NpcFleeingSpawner, &AI_Type22) && NpcRoutineTable::Register(NpcSpiderReleaser, &AI_Type22);

} // namespace
