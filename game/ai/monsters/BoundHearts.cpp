// Hearts that keep away from their target and burst out shots when it comes close, and the plain
// bodies bound to them: a body finds a free heart (or grows one beside it) and then moves like
// the masked dasher. A heart dropped by the chained boss hurts the chain when it dies.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateEvade = 4;
constexpr int32_t kStateBurst = 8;
constexpr float kBurstReach = 100.0f;
constexpr int32_t kHeartBurstFrame = 13;
constexpr int32_t kBeatingBurstFrame = 19;
constexpr float kTwoPi = 6.2831853f;
// What the chain loses when one of its dropped hearts dies.
constexpr float kChainWound = 40.0f;
constexpr int32_t kChainWoundCountdown = 30;

bool IsBeating(const Entity_NPC& npc)
{
    return npc.Type == NpcMaskHeart;
}

void Link(Entity_NPC& heart, Entity_NPC& body)
{
    heart.SetChild(&body);
    body.SetParent(&heart);
}

// The first NPC of the type, in list order, whose link of the given side is still open.
Entity_NPC* FirstUnbound(const Entity_NPC& npc, int32_t type, bool wantsParent)
{
    const EntityList::EL found = npc.QueryNPCsType(type, -1);
    for (Entity* entity : found)
    {
        auto* other = Entity_NPC::From(entity);
        if (other == nullptr || other == &npc)
            continue;
        if ((wantsParent ? other->GetParent() : other->GetChild()) == nullptr)
            return other;
    }
    return nullptr;
}

void SetUpHeart(Entity_NPC& npc)
{
    if (!IsBeating(npc) && npc.GetChild() == nullptr)
    {
        if (Entity_NPC* body = FirstUnbound(npc, NpcHeartBody, true))
            Link(npc, *body);
    }
    npc.State = kStateEvade;
}

void Evade(Entity_NPC& npc)
{
    if (IsBeating(npc))
        npc.GetSprite().Play("HeartBeat", false);
    else
        npc.GetSprite().SetFrame("Heart", 0.0f);
    const Entity* target = npc.GetPlayerTarget();
    npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
    npc.Friction *= 0.8f;
    if (target == nullptr || !npc.IsFrame(3, 0) || npc.HasEntityFlags(kDisabled))
        return;
    if ((target->Position - npc.Position).Length() < kBurstReach)
    {
        npc.State = kStateBurst;
        npc.StateFrame = 0;
    }
}

void PlayBurstSound(const Entity_NPC& npc, int32_t id, float volume)
{
    Run::PlaySound(id, volume, 2, false, ChampionPitch(npc));
}

// The beating heart's burst leaves two splats: one on it, one a little below and around it.
void SplatAround(Entity_NPC& npc)
{
    npc.MakeSplat(RandomFloat() + 0.6f);
    if (Entity* splat = npc.MakeSplat(RandomFloat() * 0.5f + 0.6f))
    {
        const float a = RandomFloat() * kTwoPi;
        const float b = RandomFloat() * kTwoPi;
        splat->Position = npc.Position + Vector2(10.0f * std::cos(a), 10.0f * std::sin(b) + 12.0f);
    }
}

void BeatingBurst(Entity_NPC& npc)
{
    PlayBurstSound(npc, SoundChampionShot, 1.0f);
    if (npc.SubType == MaskHeartHomingCross)
    {
        Entity_NPC::ProjectileParams params;
        params.BulletFlags = 1ull << ProjectileHomeOnPlayer;
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 6, params);
    }
    else
    {
        npc.FireProjectiles(npc.Position, Vector2(12.0f, 0.0f), 8, Entity_NPC::ProjectileParams());
    }
    SplatAround(npc);
}

void Burst(Entity_NPC& npc)
{
    npc.Friction *= 0.7f;
    npc.GetSprite().Play("HeartAttack", false);
    if (IsBeating(npc) && npc.StateFrame == kBeatingBurstFrame)
        BeatingBurst(npc);
    if (!IsBeating(npc) && npc.StateFrame == kHeartBurstFrame)
    {
        PlayBurstSound(npc, SoundChampionShot, 1.0f);
        npc.FireProjectiles(npc.Position, Vector2(12.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
    }
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateEvade;
    npc.StateFrame += 1;
}

// A heart the chained boss dropped wounds the chain as it dies.
void WoundChainOnDeath(Entity_NPC& npc)
{
    Entity* chain = npc.GetParent();
    if (!npc.IsDead() || npc.SpawnerType != NpcSwallower || chain == nullptr)
        return;
    PlayBurstSound(npc, SoundSlidingSpitterDeath, 0.5f);
    chain->TakeDamage(kChainWound, 0, EntityRef::FromEntity(&npc), kChainWoundCountdown);
}

void SetUpBody(Entity_NPC& npc)
{
    if (npc.GetParent() == nullptr)
    {
        if (Entity_NPC* heart = FirstUnbound(npc, NpcRoamingHeart, false))
            Link(*heart, npc);
    }
    if (npc.GetParent() == nullptr)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(npc.Position, 40.0f, false);
        if (Entity_NPC* heart = SpawnNpc(NpcRoamingHeart, 0, spot, &npc))
        {
            Link(*heart, npc);
            heart->Update();
        }
    }
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    npc.State = kStateEvade;
    npc.SetInvincible(true);
}

} // namespace

void AI_Type92(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpHeart(npc);
        return;
    }
    if (npc.State == kStateEvade)
        Evade(npc);
    else if (npc.State == kStateBurst)
        Burst(npc);
    WoundChainOnDeath(npc);
}

void AI_Type93(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        SetUpBody(npc);
    else
        AI_Type97(npc);
}

namespace {

[[maybe_unused]] const bool kHeartRegistered = NpcRoutineTable::Register(NpcRoamingHeart, &AI_Type92);
[[maybe_unused]] const bool kBodyRegistered = NpcRoutineTable::Register(NpcHeartBody, &AI_Type93);

} // namespace
