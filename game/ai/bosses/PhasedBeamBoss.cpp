// The phased beam boss: it fights in three phases. Anchored where it appeared, it answers the hurt
// it takes with aimed volleys and attacks in ring waves once hurt; in its second phase light beams
// fall and helpers come; in its third it moves, and its base form sweeps the room with lines of
// falling light while invisible, reappearing away from the players. Its second form summons flies
// and teleports next to its target; the last of those forms hands the fight to another boss.
#include "ai/bosses/PhasedBeamBoss.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace PhasedBeamBoss;

namespace {

// The most hurt that can be stored in V2.Y. AI_Vemor fills that store with the health lost, and
// Retaliate spends it on shots.
constexpr float kRageCap = 200.0f;
constexpr float kBeamClearance = 140.0f;
void SetPhase(Entity_NPC& npc, int32_t phase)
{
    SetByte(npc, 0, phase);
}

// Drops the smaller axis, leaving a horizontal or vertical vector. On a tie X is kept.
Vector2 LargerComponent(const Vector2& v)
{
    return std::abs(v.X) >= std::abs(v.Y) ? Vector2(v.X, 0.0f) : Vector2(0.0f, v.Y);
}

// Zeroes hits from light beams by the type and variant of their source, whoever spawned the beam,
// and leaves the frame's other hits as they are.
void IgnoreOwnBeams(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].Source.Type == EntEffect && hits[i].Source.Variant == EffectLightBeamHit)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// Writes State directly, so a phase change cuts short whatever the boss was doing.
void ChangePhases(Entity_NPC& npc)
{
    const float h = npc.HitPoints;
    const float hmax = npc.MaxHitPoints;
    if (Phase(npc) == 0 && h < (IsSecondForm(npc) ? 0.7f : 0.75f) * hmax)
    {
        SetPhase(npc, 1);
        npc.State = kStatePhaseChange;
        if (IsSecondForm(npc))
        {
            for (int i = 0; i < 2; ++i)
                if (Entity_NPC* fly = SpawnNpc(NpcCornFly, 0, npc.Position, &npc))
                    fly->SetParent(&npc);
        }
    }
    // Not an else: a drop from 80 % to 40 % in one frame passes through both blocks and ends in
    // phase 2. The second form still gets its two flies, but only the later animation plays.
    if (Phase(npc) == 1 && h < 0.5f * hmax)
    {
        SetPhase(npc, 2);
        npc.State = kStatePhaseChange;
    }
}

void Retaliate(Entity_NPC& npc)
{
    const int32_t phase = Phase(npc);
    const bool second = IsSecondForm(npc);
    // The second form halves the period and shoots slower. In whole numbers 20, 30 and 25 frames
    // become 10, 15 and 12, and speeds 8 and 6 become 6 and 4.5.
    int32_t period = phase == 0 ? 20 : (phase == 1 ? 30 : 25);
    float speed = phase == 1 ? 6.0f : 8.0f;
    if (second)
    {
        period /= 2;
        speed *= 0.75f;
    }
    // In the first two phases shots must be paid for with more than 10 of stored hurt. From the
    // third on the boss fires whenever it is idle, whatever the store holds.
    const bool answers = (npc.V2.Y > 10.0f && phase < 2) || (phase >= 2 && npc.State == kStateIdle);
    if (npc.GetFrameCount() % period != 0 || npc.State == kStateAttack || !answers)
        return;
    Entity_NPC::ProjectileParams params;
    params.FallingSpeedModifier = -0.1f;
    params.FallingAccelModifier = -0.1f;
    params.Variant = ProjectileTear;
    if (second && Random() % 10 == 0)
    {
        params.Variant = 0;
        params.BulletFlags |= kShotBig;
        params.Scale = 1.2f;
    }
    // More stored hurt means a larger volley. From 120 the base form fires two shots and pays 20,
    // then at 100 it fires one and pays 10.
    const int32_t n = npc.V2.Y > 150.0f ? 3 : (npc.V2.Y > 100.0f ? 2 : 1);
    for (int32_t i = 0; i < n; ++i)
    {
        Vector2 a = TargetPositionOf(npc) - npc.Position;
        // From the third phase the base form shoots along one axis only, apart from the small
        // scatter added below.
        if (!second && phase >= 2)
            a = LargerComponent(a);
        // An offset a tenth as long as the aim turns a shot by less than 6 degrees.
        const Vector2 u = UnitOrZero(a) + Direction(RandomFloat() * kTwoPi) * 0.1f;
        Vector2 v = UnitOrZero(u) * speed;
        if (phase >= 2)
            v += npc.Velocity * (second ? 0.6f : 0.3f);
        npc.FireProjectiles(npc.Position, v, 0, params);
    }
    // May go below zero in the third phase, where volleys need no store. AI_Vemor raises it back
    // to zero after the call.
    npc.V2.Y -= static_cast<float>(n) * (second ? 5.0f : 10.0f);
}

// The second roll can replace the first. Above 70 % health three in four are guard flies and one
// in four splits. Below it three in four are attacking flies, and the remaining quarter is shared
// out as before.
int32_t SummonType(const Entity_NPC& npc, int32_t& subtype)
{
    int32_t type = NpcFlyGuard;
    subtype = 1;
    if ((Random() & 3) == 0)
        type = NpcSplittingFly;
    if (npc.HitPoints < 0.7f * npc.MaxHitPoints && (Random() & 3) != 0)
    {
        type = NpcAttackingFly;
        subtype = 2;
    }
    return type;
}

void SummonFlies(Entity_NPC& npc)
{
    if (!IsSecondForm(npc) || !npc.IsFrame(30, 0) || (Random() & 7) != 0)
        return;
    const int32_t alive = AliveEnemies(npc);
    if (alive >= 9 || !(npc.HitPoints < 0.9f * npc.MaxHitPoints))
        return;
    int32_t k = 2 + static_cast<int32_t>(Random() & 3);
    // Keeps the total at nine: with 7 alive and 5 rolled, k becomes 2. The check above leaves at
    // most 8 alive, so k stays at least 1 and the division in the loop header is defined.
    if (alive + k >= 10)
        k = 9 - alive;
    float angle = RandomFloat() * kTwoPi;
    // The angle advances in the loop header, so a failed spawn leaves a gap in the ring instead of
    // shifting the flies after it.
    for (int32_t i = 0; i < k; ++i, angle += kTwoPi / static_cast<float>(k))
    {
        int32_t subtype = 1;
        const int32_t type = SummonType(npc, subtype);
        const Vector2 direction = Direction(angle);
        auto* fly = Entity_NPC::From(
            Spawn(type, 0, npc.Position + direction * 15.0f, direction * 3.0f, &npc, subtype));
        if (fly == nullptr)
            continue;
        fly->ClearEntityFlags(EntityFlag::Appearing);
        fly->DiesOnPlayerTouch = true;
    }
}

// Tries up to 20 random spots for one more than 140 from the nearest player and gives up without a
// beam if none fits. With no player the first spot is taken.
void DropLightBeam(Entity_NPC& npc)
{
    for (int tries = 0; tries < 20; ++tries)
    {
        const Vector2 p = ActiveRoom().RoomRandomSpawnPosition();
        const Entity* player = NearestPlayer(p);
        if (player != nullptr && (player->Position - p).Length() <= kBeamClearance)
            continue;
        MarkCell(CellAt(p), kCellStanding);
        Spawn(EntEffect, EffectLightBeamHit, p, Vector2(), &npc);
        return;
    }
}

void SecondPhaseExtras(Entity_NPC& npc)
{
    if (Phase(npc) != 1)
        return;
    // The variant is tested first, so only the base form runs the cooldown here. Once it has run
    // out, the rolls repeat each frame until one of them succeeds and sets it again.
    if (npc.Variant == PhasedBeamBaseForm && npc.ProjectileCooldown-- < 0)
    {
        if (Random() % 10 == 0)
        {
            npc.StateFrame = 10;
            npc.ProjectileCooldown = 40;
        }
        else if (Random() % 10 == 0 && AliveEnemies(npc) < 2)
        {
            npc.ProjectileCooldown = 120;
            for (int i = 0; i < 2; ++i)
                SpawnNpc(NpcTeleportingChaser, 1, FreeSpotNear(npc.Position, 100.0f), &npc);
        }
    }
    // The value tested by the modulo is already lowered, so a start of 10 gives two beams, at 5
    // and at 0.
    if (npc.StateFrame-- > 0 && npc.StateFrame % 5 == 0)
        DropLightBeam(npc);
}

void StartAttack(Entity_NPC& npc)
{
    npc.State = kStateAttack;
    npc.ProjectileCooldown = 40;
    SetAttackTimer(npc, 0);
    if (Phase(npc) == 1)
    {
        // The second phase simply alternates between 0 and 1.
        npc.I1 = (npc.I1 + 1) % 2;
    }
    else
    {
        const int32_t waves = static_cast<int32_t>(Random() % 6);
        // Packs two rolls into one number: 3 with 4 waves is stored as 23, and 23 % 5 and 23 / 5
        // give them back.
        npc.I1 = static_cast<int32_t>(Random() % 5) + 5 * waves;
    }
    npc.V1.X = kPi * RandomFloat();
}

// Idle raises the phase with each sweep, so phases 2 to 6 stand for one threshold each and no
// sweep repeats. The third phase begins below 50 %, so the first sweep is due as soon as the base
// form is idle at that health. After the fifth the phase is 7, which is why other code tests for 2
// or more.
bool SweepDue(const Entity_NPC& npc)
{
    const float limits[5] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    const int32_t phase = Phase(npc);
    return phase >= 2 && phase <= 6 && npc.HitPoints < limits[phase - 2] * npc.MaxHitPoints;
}

// A unit vector along v turned to the nearest multiple of 45 degrees.
Vector2 SnappedTo45(const Vector2& v)
{
    // 50 degrees is 1.11 steps and becomes 45; 70 degrees is 1.56 steps and becomes 90.
    const float steps = std::round(std::atan2(v.Y, v.X) / (kPi * 0.25f));
    return Direction(steps * kPi * 0.25f);
}

void MoveInThirdPhase(Entity_NPC& npc)
{
    const bool second = IsSecondForm(npc);
    if (npc.GetFrameCount() % 15 == 0)
    {
        // V1.Y is the distance to keep from the target. The base form picks a new one between 120
        // and 200 every 15 frames, while the second form closes right in.
        if (npc.Variant == PhasedBeamBaseForm)
            npc.V1.Y = 120.0f + 80.0f * RandomFloat();
        else if (npc.Variant == PhasedBeamSecondForm)
            npc.V1.Y = 0.0f;
    }
    const Vector2 target = TargetPositionOf(npc);
    Vector2 a = npc.Position - target;
    if (!second)
        a = LargerComponent(a);
    // The goal lies on the boss's own side of the target. A base form 100 to the right and 30
    // below drops the 30 and heads for a point level with the target, V1.Y to its right.
    const Vector2 g = target + UnitOrZero(a) * npc.V1.Y - npc.Position;
    if (IsFearedOrShrunk(npc))
    {
        if (second)
            npc.Friction = 0.6f;
        npc.Pathfinder.EvadeTarget(target);
    }
    else if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        if (second)
            npc.Friction = 0.6f;
        for (int i = 0; i < (second ? 1 : 3); ++i)
            npc.Pathfinder.MoveRandomly(false);
    }
    else if (g.Length() > 32.0f && npc.Friction != 0.0f)
    {
        npc.Velocity += SnappedTo45(g) * ((second ? 1.3f * 0.175f : 1.3f) / npc.Friction);
    }
}

// The checks run in rising order of priority: each may overwrite the State and I1 set by the one
// before, so a due sweep wins over an attack started on the same frame.
void Idle(Entity_NPC& npc)
{
    const char* idles[3] = {"1Idle", "2Idle", "3Idle"};
    npc.GetSprite().Play(idles[std::min(Phase(npc), 2)], false);
    int32_t timer = AttackTimer(npc);
    if (timer > 0)
        SetAttackTimer(npc, --timer);
    // An unhurt boss does not attack: the timer waits at zero until the first health is lost.
    if (timer == 0 && npc.HitPoints < npc.MaxHitPoints)
        StartAttack(npc);
    if (IsSecondForm(npc) && Phase(npc) >= 2 && npc.GetFrameCount() % 100 == 0 && (Random() & 1) == 0)
    {
        npc.State = kStateTeleport;
        npc.I1 = 0;
    }
    if (npc.Variant == PhasedBeamBaseForm && SweepDue(npc))
    {
        SetPhase(npc, Phase(npc) + 1);
        npc.State = kStateSweep;
        npc.I1 = 0;
    }
    if (Phase(npc) >= 2)
        MoveInThirdPhase(npc);
}

void ChangePhaseAnimation(Entity_NPC& npc)
{
    if (Phase(npc) == 1)
    {
        npc.GetSprite().Play("1StandUp", false);
        if (AtFrame(npc, "1StandUp", 20))
            PlayGlobal(npc, SoundSoulCollect);
    }
    else
    {
        npc.GetSprite().Play("2Evolve", false);
        if (AtFrame(npc, "2Evolve", 17))
            npc.PlaySound(SoundEvolve, 1.0f, 2, false, 1.0f);
    }
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateIdle;
}

void SetUp(Entity_NPC& npc)
{
    // The anchor that AI_Vemor pulls the boss back to during the first two phases.
    npc.TargetPosition = npc.Position;
    SetPhase(npc, 0);
    npc.StateFrame = 0;
    npc.State = kStateIdle;
    SetAttackTimer(npc, 60 + static_cast<int32_t>(Random() % 60));
    if (npc.Variant == PhasedBeamLastForm)
        npc.DamageLimitSeconds = 20.0f;
}

} // namespace

namespace PhasedBeamBoss {

// I2 is four small counters in one integer: byte 0 holds the phase and byte 2 the attack timer.
int32_t Byte(const Entity_NPC& npc, int index)
{
    return (npc.I2 >> (8 * index)) & 0xff;
}

void SetByte(Entity_NPC& npc, int index, int32_t value)
{
    const int32_t shift = 8 * index;
    // Clears the one byte and writes the new value, leaving its neighbours alone. Values are
    // limited to 0 to 255, so a timer of 300 frames would be stored as 255.
    npc.I2 = (npc.I2 & ~(0xff << shift)) | ((std::clamp(value, 0, 255) & 0xff) << shift);
}

int32_t Phase(const Entity_NPC& npc)
{
    return Byte(npc, 0);
}

int32_t AttackTimer(const Entity_NPC& npc)
{
    return Byte(npc, 2);
}

void SetAttackTimer(Entity_NPC& npc, int32_t frames)
{
    SetByte(npc, 2, frames);
}

bool IsSecondForm(const Entity_NPC& npc)
{
    return npc.Variant == PhasedBeamSecondForm || npc.Variant == PhasedBeamLastForm;
}

void PlayGlobal(const Entity_NPC& npc, int32_t sound, int32_t delay)
{
    Run::PlaySound(sound, 1.0f, delay, false, ChampionPitch(npc));
}

bool AtFrame(const Entity_NPC& npc, const char* animation, int32_t frame)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.IsPlaying(animation) && sprite.GetFrame() == frame;
}

Vector2 Direction(float radians)
{
    return Vector2(std::cos(radians), std::sin(radians));
}

} // namespace PhasedBeamBoss

void AI_Vemor(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    if (Phase(npc) == 0 && Random() % 20 == 0)
        PlayGlobal(npc, SoundScaredWhimper, 45 + static_cast<int32_t>(Random() % 100));
    IgnoreOwnBeams(npc);
    // Runs ahead of the state step below, so a phase change plays its animation from this same
    // frame.
    ChangePhases(npc);
    if (Phase(npc) < 2)
    {
        // Sets the velocity to the whole way back to the anchor, so a knocked boss returns instead
        // of drifting off.
        npc.Velocity = npc.TargetPosition - npc.Position;
        npc.Friction *= 0.6f;
    }
    else
    {
        npc.Friction *= 0.9f;
    }
    // V2.X is the health at the end of the last frame, so the difference is the hurt taken since:
    // falling from 300 to 280 stores 20. Healing adds nothing.
    if (npc.HitPoints < npc.V2.X)
        npc.V2.Y = std::min(npc.V2.Y + (npc.V2.X - npc.HitPoints), kRageCap);
    Retaliate(npc);
    npc.V2.Y = std::max(npc.V2.Y, 0.0f);
    SummonFlies(npc);
    SecondPhaseExtras(npc);
    if (npc.State == kStateIdle)
        Idle(npc);
    else if (npc.State == kStatePhaseChange)
        ChangePhaseAnimation(npc);
    else if (npc.State == kStateAttack)
        Attack(npc);
    else if (npc.State == kStateSweep)
        Sweep(npc);
    else if (npc.State == kStateTeleport)
        TeleportNearTarget(npc);
    if (npc.IsDead() && npc.Variant == PhasedBeamLastForm)
        HandOverTheFight(npc);
    // Must come after the comparison above and on every frame, or the same loss would be stored
    // again.
    npc.V2.X = npc.HitPoints;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcFlyHost, &AI_Vemor);

} // namespace
