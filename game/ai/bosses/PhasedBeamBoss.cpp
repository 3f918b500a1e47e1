// The phased beam boss: it fights in three phases. Anchored where it appeared, it answers the hurt
// it takes with aimed volleys and attacks in ring waves once hurt; in its second phase light beams
// fall and helpers come; in its third it moves, and its base form sweeps the room with lines of
// falling light while invisible, reappearing away from the players. Its second form summons flies
// and teleports next to its target; the last of those forms hands the fight to another boss.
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

namespace {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateTeleport = 6;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateSweep = 9;
constexpr int32_t kStatePhaseChange = 16;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kRageCap = 200.0f;
constexpr float kBeamClearance = 140.0f;
constexpr uint64_t kShotBig = 0x1;
constexpr uint64_t kShotCurveLeft = 0x40000;
constexpr uint64_t kShotCurveRight = 0x80000;
constexpr uint64_t kShotWiggle = 0x10000;
constexpr uint64_t kShotFastCurve = 0x42000;
constexpr int32_t kSweepFirst = 1000;
constexpr int32_t kSweepSecond = 2000;
constexpr int32_t kSweepEnd = 3000;
constexpr int32_t kPatternAfterSweep = 27;

// The three bytes of I2: the fight phase, the sweep offset and the attack timer.
int32_t Byte(const Entity_NPC& npc, int index)
{
    return (npc.I2 >> (8 * index)) & 0xff;
}

void SetByte(Entity_NPC& npc, int index, int32_t value)
{
    const int32_t shift = 8 * index;
    npc.I2 = (npc.I2 & ~(0xff << shift)) | ((std::clamp(value, 0, 255) & 0xff) << shift);
}

int32_t Phase(const Entity_NPC& npc)
{
    return Byte(npc, 0);
}

void SetPhase(Entity_NPC& npc, int32_t phase)
{
    SetByte(npc, 0, phase);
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

void PlayGlobal(const Entity_NPC& npc, int32_t sound, int32_t delay = 2)
{
    Run::PlaySound(sound, 1.0f, delay, false, ChampionPitch(npc));
}

// The frame of the main animation while it plays that animation.
bool AtFrame(const Entity_NPC& npc, const char* animation, int32_t frame)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.IsPlaying(animation) && sprite.GetFrame() == frame;
}

Vector2 LargerComponent(const Vector2& v)
{
    return std::abs(v.X) >= std::abs(v.Y) ? Vector2(v.X, 0.0f) : Vector2(0.0f, v.Y);
}

Vector2 Direction(float radians)
{
    return Vector2(std::cos(radians), std::sin(radians));
}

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
    int32_t period = phase == 0 ? 20 : (phase == 1 ? 30 : 25);
    float speed = phase == 1 ? 6.0f : 8.0f;
    if (second)
    {
        period /= 2;
        speed *= 0.75f;
    }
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
    const int32_t n = npc.V2.Y > 150.0f ? 3 : (npc.V2.Y > 100.0f ? 2 : 1);
    for (int32_t i = 0; i < n; ++i)
    {
        Vector2 a = TargetPositionOf(npc) - npc.Position;
        if (!second && phase >= 2)
            a = LargerComponent(a);
        const Vector2 u = UnitOrZero(a) + Direction(RandomFloat() * kTwoPi) * 0.1f;
        Vector2 v = UnitOrZero(u) * speed;
        if (phase >= 2)
            v += npc.Velocity * (second ? 0.6f : 0.3f);
        npc.FireProjectiles(npc.Position, v, 0, params);
    }
    npc.V2.Y -= static_cast<float>(n) * (second ? 5.0f : 10.0f);
}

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
    if (alive + k >= 10)
        k = 9 - alive;
    float angle = RandomFloat() * kTwoPi;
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
        npc.I1 = (npc.I1 + 1) % 2;
    }
    else
    {
        const int32_t waves = static_cast<int32_t>(Random() % 6);
        npc.I1 = static_cast<int32_t>(Random() % 5) + 5 * waves;
    }
    npc.V1.X = kPi * RandomFloat();
}

bool SweepDue(const Entity_NPC& npc)
{
    const float limits[5] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    const int32_t phase = Phase(npc);
    return phase >= 2 && phase <= 6 && npc.HitPoints < limits[phase - 2] * npc.MaxHitPoints;
}

// A unit vector along v turned to the nearest multiple of 45 degrees.
Vector2 SnappedTo45(const Vector2& v)
{
    const float steps = std::round(std::atan2(v.Y, v.X) / (kPi * 0.25f));
    return Direction(steps * kPi * 0.25f);
}

void MoveInThirdPhase(Entity_NPC& npc)
{
    const bool second = IsSecondForm(npc);
    if (npc.GetFrameCount() % 15 == 0)
    {
        if (npc.Variant == PhasedBeamBaseForm)
            npc.V1.Y = 120.0f + 80.0f * RandomFloat();
        else if (npc.Variant == PhasedBeamSecondForm)
            npc.V1.Y = 0.0f;
    }
    const Vector2 target = TargetPositionOf(npc);
    Vector2 a = npc.Position - target;
    if (!second)
        a = LargerComponent(a);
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

void Idle(Entity_NPC& npc)
{
    const char* idles[3] = {"1Idle", "2Idle", "3Idle"};
    npc.GetSprite().Play(idles[std::min(Phase(npc), 2)], false);
    int32_t timer = AttackTimer(npc);
    if (timer > 0)
        SetAttackTimer(npc, --timer);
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

void EndAttack(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    int32_t timer = 15 + static_cast<int32_t>(Random() % 90);
    if (npc.Variant == PhasedBeamLastForm)
        timer /= 3;
    SetAttackTimer(npc, timer);
}

void Ring(Entity_NPC& npc, Entity_NPC::ProjectileParams& params, float speed, float count)
{
    npc.FireProjectiles(npc.Position, Vector2(speed, count), 9, params);
}

void SecondPhaseRing(Entity_NPC& npc)
{
    npc.GetSprite().Play("2Attack", false);
    if (AtFrame(npc, "2Attack", 6))
    {
        PlayGlobal(npc, SoundRewardItems);
        PlayGlobal(npc, SoundChampionShot);
        Entity_NPC::ProjectileParams params;
        params.CircleAngle = npc.V1.X;
        params.Scale = 1.5f;
        if (npc.Variant == PhasedBeamBaseForm)
        {
            params.Variant = ProjectileTear;
            if (npc.I1 == 0)
            {
                params.BulletFlags |= kShotWiggle;
                Ring(npc, params, 7.0f, 4.0f);
            }
            else
            {
                Ring(npc, params, 10.0f, 8.0f);
            }
        }
        else
        {
            params.BulletFlags |= kShotBig;
            if (npc.I1 == 0)
                Ring(npc, params, 10.0f, 4.0f);
            else
                Ring(npc, params, 8.0f, 8.0f);
        }
    }
    if (npc.GetSprite().IsFinished(""))
        EndAttack(npc);
}

void BaseWave(Entity_NPC& npc, int32_t j)
{
    Entity_NPC::ProjectileParams params;
    params.CircleAngle = npc.V1.X;
    params.Variant = ProjectileTear;
    params.FallingSpeedModifier = -0.1f;
    params.FallingAccelModifier = -0.06f;
    params.CurvingStrength = 0.002f;
    switch (npc.I1 % 5)
    {
    case 0:
    case 1:
    {
        const bool leftFirst = npc.I1 % 5 == 0;
        params.BulletFlags = leftFirst ? kShotCurveLeft : kShotCurveRight;
        Ring(npc, params, 7.0f, 10.0f);
        params.BulletFlags = leftFirst ? kShotCurveRight : kShotCurveLeft;
        params.CurvingStrength = 0.015f;
        params.FallingAccelModifier = 0.15f;
        Ring(npc, params, 11.0f, 10.0f);
        break;
    }
    case 2:
        Ring(npc, params, 7.0f, 10.0f);
        break;
    case 3:
        if (j % 2 == 0)
            params.CircleAngle += kPi / 8.0f;
        Ring(npc, params, 7.0f, 8.0f);
        break;
    default:
        params.BulletFlags = kShotFastCurve;
        params.CurvingStrength = 0.009f;
        Ring(npc, params, 12.0f, 8.0f);
        break;
    }
}

void SecondFormWave(Entity_NPC& npc)
{
    const int32_t m = 6 + static_cast<int32_t>(std::floor(npc.V1.X)) % 4;
    const bool last = npc.Variant == PhasedBeamLastForm;
    float angle = npc.V1.X;
    for (int32_t i = 0; i < m; ++i)
    {
        angle += kTwoPi / static_cast<float>(m);
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -0.1f;
        params.FallingAccelModifier = last ? -0.15f : -0.05f;
        if (npc.HitPoints < 0.9f * npc.MaxHitPoints)
        {
            params.BulletFlags |= kShotCurveRight;
            params.CurvingStrength = last ? 0.0035f : 0.007f;
        }
        if (npc.I1 < 3 && Random() % 5 == 0)
        {
            params.BulletFlags |= kShotBig;
            params.Scale = 1.5f;
        }
        else
        {
            params.Variant = ProjectileTear;
        }
        npc.FireProjectiles(Vector2(npc.Position.X, npc.Position.Y + 20.0f), Direction(angle) * 7.0f, 0, params);
    }
}

void Waves(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t phase = Phase(npc);
    const int32_t timer = AttackTimer(npc);
    if (phase == 0)
    {
        sprite.Play("1Attack", false);
    }
    else
    {
        if (timer == 0)
            sprite.Play("3FBAttack4Start", false);
        if (AtFrame(npc, "3FBAttack4Start", 17))
            PlayGlobal(npc, SoundItemCollectBoss);
        if (sprite.IsFinished("3FBAttack4Start"))
            sprite.Play("3FBAttack4Loop", false);
    }
    const bool ended = sprite.IsFinished("3FBAttack4End");
    const float f = std::clamp(static_cast<float>(npc.I1) / 25.0f, 0.0f, 1.0f);
    const int32_t interval = static_cast<int32_t>(std::floor(3.0f + 3.0f * f));
    const int32_t count = npc.I1 / 5 + 3;
    const int32_t base = phase == 0 ? 3 : 19;
    const int32_t k = timer - base;
    const int32_t j = k / interval;
    if (timer > base && k % interval == 0 && j < count)
    {
        PlayGlobal(npc, SoundRewardAmbush);
        PlayGlobal(npc, SoundChampionShot);
        if (IsSecondForm(npc))
            SecondFormWave(npc);
        else
            BaseWave(npc, j);
        if (phase == 0)
            Restart(sprite, "1Attack");
        else if (j == count - 1)
            sprite.Play("3FBAttack4End", false);
    }
    SetAttackTimer(npc, timer + 1);
    if (phase == 0 ? sprite.IsFinished("") : ended)
        EndAttack(npc);
}

void Attack(Entity_NPC& npc)
{
    if (Phase(npc) == 1)
        SecondPhaseRing(npc);
    else
        Waves(npc);
}

void Vanish(Entity_NPC& npc)
{
    npc.Visible = false;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.Position = Vector2();
    npc.Velocity = Vector2();
}

void LayBeamLine(Entity_NPC& npc)
{
    const bool second = npc.I1 >= kSweepSecond;
    const int32_t k = npc.I1 - (second ? kSweepSecond : kSweepFirst);
    if (k % 8 != 0)
    {
        ++npc.I1;
        return;
    }
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    const Vector2 start = second ? Vector2(br.X - 10.0f, tl.Y + 10.0f) : Vector2(tl.X + 10.0f, tl.Y + 10.0f);
    const Vector2 step = second ? Vector2(-75.0f, 0.0f) : Vector2(75.0f, 0.0f);
    const Vector2 along = second ? Vector2(60.0f, 60.0f) : Vector2(-60.0f, 60.0f);
    const float j = static_cast<float>(k / 8);
    const Vector2 shift = UnitOrZero(along) * (static_cast<float>(Byte(npc, 1)) / 255.0f * j) * 75.0f * std::sqrt(2.0f);
    const RoomGrid* grid = Grid();
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* config = store != nullptr ? store->GetEntity(EntEffect, EffectLightBeamHit, 0) : nullptr;
    if (config == nullptr && store != nullptr)
        config = store->GetEntity(EntEffect, 0, 0);
    bool any = false;
    for (int i = -10; i <= 9; ++i)
    {
        const Vector2 p = start + step * j + along * static_cast<float>(i) + shift;
        if (grid == nullptr || !grid->IsPositionInRoom(p, 10.0f))
            continue;
        any = true;
        Entity* beam = Spawn(EntEffect, EffectLightBeamHit, p, Vector2(), &npc);
        if (beam != nullptr && config != nullptr)
            beam->SetSize(10.0f, Vector2(config->CollisionRadiusXMulti, config->CollisionRadiusYMulti),
                          config->NumGridCollisionPoints);
    }
    npc.I1 = any ? npc.I1 + 1 : 1;
}

bool PlayerWithin(const Vector2& position, float radius)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player != nullptr && (player->Position - position).Length() < radius)
            return true;
    }
    return false;
}

// Reappears at a random spot of the room away from the players: the tries made.
int32_t ReappearAwayFromPlayers(Entity_NPC& npc)
{
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    int32_t tries = 0;
    do
    {
        const float y = tl.Y + (br.Y - tl.Y) * RandomFloat();
        const float x = tl.X + (br.X - tl.X) * RandomFloat();
        npc.Position = Vector2(x, y);
        ++tries;
    } while (tries < 20 && PlayerWithin(npc.Position, 100.0f));
    return tries;
}

void Sweep(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("3FBAttack3", false);
        if (AtFrame(npc, "3FBAttack3", 19))
            PlayGlobal(npc, SoundTeleportUp);
        if (!sprite.IsFinished(""))
            return;
        npc.I1 = (Random() & 1) != 0 ? kSweepSecond : kSweepFirst;
        SetByte(npc, 1, static_cast<int32_t>(Random() & 0xff));
        Vanish(npc);
        return;
    }
    if (npc.I1 >= kSweepFirst && npc.I1 < kSweepEnd)
    {
        LayBeamLine(npc);
        return;
    }
    sprite.Play("3Appear", false);
    if (AtFrame(npc, "3Appear", 0))
    {
        npc.Visible = true;
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        Log(LOG_INFO, "Vemor teleport: %d tries\n", ReappearAwayFromPlayers(npc));
        PlayGlobal(npc, SoundTeleportDown);
    }
    if (sprite.IsFinished(""))
    {
        npc.I1 = kPatternAfterSweep;
        npc.State = kStateAttack;
        SetAttackTimer(npc, 0);
    }
}

Vector2 TeleportGoal(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 at = target != nullptr ? target->Position : npc.Position;
    const Vector2 moving = target != nullptr ? target->Velocity : Vector2();
    const Vector2 u = moving == Vector2() ? RandomUnit() : UnitOrZero(moving);
    return ClampIntoRoom(at + u * std::max(npc.V1.Y, 151.0f), npc.Size);
}

void TeleportNearTarget(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play("3FBAttack3", false);
        if (AtFrame(npc, "3FBAttack3", 19))
            npc.PlaySound(SoundTeleportUp, 1.0f, 2, false, 1.0f);
        if (sprite.IsFinished(""))
            npc.I1 = 1;
        return;
    }
    sprite.Play("3Appear", false);
    if (sprite.GetFrame() == 0)
    {
        Vector2 goal = TeleportGoal(npc);
        const Vector2 at = TargetPositionOf(npc);
        const float a0 = 360.0f * RandomFloat();
        int32_t tries = 1;
        for (int32_t n = 0; n < 20 && PlayerWithin(goal, 150.0f); ++n)
        {
            const float degrees = static_cast<float>(n % 4) * 90.0f + a0;
            goal = ClampIntoRoom(at + Direction(degrees * kPi / 180.0f) * (151.0f + 12.5f * static_cast<float>(n)),
                                 npc.Size);
            tries = std::min(n + 2, 20);
        }
        Log(LOG_INFO, "??? teleport: %d tries\n", tries);
        npc.Position = goal;
        PlayGlobal(npc, SoundTeleportDown);
    }
    if (sprite.IsFinished(""))
    {
        npc.I1 = 0;
        npc.State = kStateIdle;
    }
}

void HandOverTheFight(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    const Vector2 p(grid != nullptr ? grid->GetCenterPos().X : (RoomTopLeft().X + RoomBottomRight().X) * 0.5f,
                    RoomTopLeft().Y + 60.0f);
    npc.MaxHitPoints = 0.0f;
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        list->ForgetBossHealthPeak();
        for (Entity* shot : list->QueryRadius(npc.Position, 1000.0f, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
            shot->Die();
    }
    if (Entity_NPC* next = SpawnNpc(NpcDarkBoss, 0, p, &npc))
    {
        next->ClearEntityFlags(EntityFlag::Appearing);
        next->Update();
    }
    if (Music* music = Run::RunningMusic())
        music->Crossfade(MusicDarkBoss);
}

void SetUp(Entity_NPC& npc)
{
    npc.TargetPosition = npc.Position;
    SetPhase(npc, 0);
    npc.StateFrame = 0;
    npc.State = kStateIdle;
    SetAttackTimer(npc, 60 + static_cast<int32_t>(Random() % 60));
    if (npc.Variant == PhasedBeamLastForm)
        npc.DamageLimitSeconds = 20.0f;
}

} // namespace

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
    ChangePhases(npc);
    if (Phase(npc) < 2)
    {
        npc.Velocity = npc.TargetPosition - npc.Position;
        npc.Friction *= 0.6f;
    }
    else
    {
        npc.Friction *= 0.9f;
    }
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
    npc.V2.X = npc.HitPoints;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcFlyHost, &AI_Vemor);

} // namespace
