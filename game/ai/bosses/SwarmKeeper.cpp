// A boss that drifts diagonally and rebounds from the walls, keeps a group of flies about itself
// and clouds of flies' specks, and flings them all away with a ring of shots.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Drives a flying boss that keeps moving in every state while a 40-update count paces its attacks.
// Each update clamps it to the room, turns a touched wall into a new direction, then runs the
// state's step. While drifting, Choose draws an attack by form and by how many flies and enemies
// are about, and the attack acts once at a fixed StateFrame. The flies of attack one are tied to
// the boss through GroupIdx, which lets Choose count them and attack three find and release them.
constexpr int32_t kStateDrift = 4;
constexpr int32_t kStateAttackThree = 8;
constexpr int32_t kStateAttackOne = 13;
constexpr int32_t kStateAttackTwo = 14;
constexpr int32_t kStateFrames = 40;
constexpr int32_t kCloudCap = 25;
constexpr float kTopMargin = 40.0f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kFlingPush = 18.0f;
constexpr float kCloudPush = 3.0f;

bool IsVariantOneSubTypeTwo(const Entity_NPC& npc)
{
    return npc.Variant == BossFormSecond && npc.SubType == BossFormThird;
}

float DriftOf(const Entity_NPC& npc)
{
    if (npc.Variant != BossFormSecond)
        return 0.4f;
    if (npc.SubType == BossFormThird)
        return 1.1f;
    return npc.SubType == BossFormSecond ? 0.5f : 0.8f;
}

// Finds these specks in the whole room, whoever spawned them. Without an entity list it gives an
// empty result, so callers can count or loop with no check.
EntityList::EL Clouds()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(EntEffect, EffectAmbientFly, -1, false, false) : EntityList::EL();
}

void KeepInside(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    // The clamp puts the boss exactly on an edge, which is what makes the equality tests below
    // work; the top margin must be the same in both places. The sign of the velocity set here is
    // what Drift reads in the same update.
    npc.Position = grid->ClampPosition(npc.Position, 0.0f, kTopMargin, 0.0f, 0.0f);
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 bottomRight = grid->GetBottomRightPos();
    if (npc.Position.X == bottomRight.X)
        npc.Velocity.X = -1.0f;
    if (npc.Position.X == topLeft.X)
        npc.Velocity.X = 1.0f;
    if (npc.Position.Y == bottomRight.Y)
        npc.Velocity.Y = -1.0f;
    if (npc.Position.Y == topLeft.Y + kTopMargin)
        npc.Velocity.Y = 1.0f;
}

void Drift(Entity_NPC& npc)
{
    const bool slowSubType = npc.Variant == 0 && npc.SubType == BossFormThird;
    if (npc.HasEntityFlags(EntityFlag::Confused) && !npc.HasEntityFlags(EntityFlag::Charmed))
    {
        npc.Friction *= slowSubType ? 0.8f * 0.9f : 0.8f;
        npc.Pathfinder.MoveRandomly(false);
        return;
    }
    const float t = DriftOf(npc);
    const float sx = npc.Velocity.X > 0.0f ? 1.0f : -1.0f;
    // Speeds from 0 up to 0.1 count as upward, so a boss at rest sets off up and to the left.
    const float sy = npc.Velocity.Y >= 0.1f ? 1.0f : -1.0f;
    npc.Friction *= 0.8f;
    // Friction was cut just before, and dividing by it strengthens the push: 0.4 at a friction of
    // 0.8 adds 0.5. The slow form's extra 0.9 comes afterwards, so its push does not make up for
    // it.
    npc.Velocity += Vector2(sx * t, sy * t) / npc.Friction;
    if (slowSubType)
        npc.Friction *= 0.9f;
    if (!IsFearedOrShrunk(npc) || npc.Friction == 0.0f)
        return;
    const Vector2 d = npc.Position - TargetPositionOf(npc);
    // The push away from the target is full within 130 units, half at 155 and gone at 180.
    const float s = std::fmin(std::fmax((180.0f - d.Length()) * 0.02f, 0.0f), 1.0f);
    npc.Velocity += UnitOrZero(d) * s / npc.Friction;
}

void StartAttack(Entity_NPC& npc, int32_t state, const char* animation)
{
    npc.State = state;
    MakeCurrent(npc.GetSprite(), animation);
}

void Choose(Entity_NPC& npc)
{
    const int32_t g = static_cast<int32_t>(npc.QueryNPCsGroup(npc.Index).Count);
    const int32_t a = AliveEnemies(npc);
    const bool v1s2 = IsVariantOneSubTypeTwo(npc);
    if (Random() % 40 == 0 && g + a < 9 && !v1s2)
        StartAttack(npc, kStateAttackOne, "Attack01");
    else if (Random() % 70 == 0 && a - g < 10 && !v1s2)
        StartAttack(npc, kStateAttackTwo, "Attack02");
    else if (Random() % 45 == 0 && g > 4 && a - g < 5 && !(npc.Variant == 0 && npc.SubType == BossFormSecond))
        StartAttack(npc, kStateAttackThree, "Attack03");
    else if (Random() % 70 == 0 && (npc.Variant == BossFormSecond || (npc.Variant == 0 && npc.SubType == BossFormSecond)))
        StartAttack(npc, kStateAttackThree, "Attack03");
    else if (v1s2 && Random() % 20 == 0)
        StartAttack(npc, kStateAttackThree, "Attack03");
    else
        npc.GetSprite().Play("Walk", false);
    // Zeroed on each drifting update, so the count in AI_Type67 can reach 40 only during an
    // attack, and each attack starts its count afresh.
    npc.StateFrame = 0;
}

void GroupFly(Entity_NPC& npc, const Vector2& at)
{
    auto* fly = Entity_NPC::From(Spawn(NpcFlyGuard, 0, at, Vector2(), &npc));
    if (fly == nullptr)
        return;
    // This ties the fly to the boss: QueryNPCsGroup finds it by this index until AttackThree sets
    // it to -1.
    fly->GroupIdx = npc.Index;
    fly->SetParent(&npc);
    fly->ClearEntityFlags(EntityFlag::Appearing);
    fly->DiesOnPlayerTouch = true;
}

void SpawnCloud(Entity_NPC& npc)
{
    // The cap is checked before the batch, so 24 specks can still grow to 29.
    if (Clouds().Count >= kCloudCap)
        return;
    const uint32_t count = 1 + Random() % 5;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float r = RandomFloat();
        const float alpha = RandomFloat() * kTwoPi;
        const Vector2 at(npc.Position.X + 40.0f * r * std::cos(alpha), npc.Position.Y + 20.0f + 40.0f * r * std::sin(alpha));
        Entity* speck = Spawn(EntEffect, EffectAmbientFly, at, RandomUnit(), &npc);
        if (speck == nullptr)
            continue;
        speck->SetParent(&npc);
        speck->ClearEntityFlags(EntityFlag::Appearing);
        speck->Update();
    }
}

void AttackOne(Entity_NPC& npc)
{
    npc.PlaySound(SoundBossGurgle, 1.0f, 2, false, ChampionPitch(npc));
    for (const float rotation : {90.0f, -90.0f})
    {
        Entity* puff = Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), &npc);
        if (puff == nullptr)
            continue;
        puff->GetSprite().Rotation = rotation;
        ColorMod dark;
        dark.SetTint(0.0f, 0.0f, 0.0f, 0.5f);
        puff->SetColor(dark, -1, 255, false, false);
        puff->PositionOffset = Vector2(0.0f, -40.0f);
        puff->Update();
    }
    const Vector2 below(npc.Position.X, npc.Position.Y + 20.0f);
    if (npc.Variant == BossFormSecond && npc.SubType == BossFormSecond)
    {
        Spawn(NpcBouncingBurster, 0, below, Vector2(), &npc);
    }
    else
    {
        GroupFly(npc, below);
        GroupFly(npc, below + Vector2(10.0f, 0.0f));
        if (npc.Variant == 0)
            GroupFly(npc, below - Vector2(10.0f, 0.0f));
        if (npc.Variant == BossFormSecond)
        {
            const Vector2 middle = (npc.Position + TargetPositionOf(npc)) * 0.5f;
            Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(middle, 70.0f), false, -30.0f);
        }
    }
    SpawnCloud(npc);
}

void AttackTwo(Entity_NPC& npc)
{
    npc.PlaySound(SoundBossRoar, 1.0f, 2, false, ChampionPitch(npc));
    if (npc.Variant == BossFormSecond)
    {
        npc.FireBossProjectiles(10, TargetPositionOf(npc), 0.0f, Entity_NPC::ProjectileParams());
        return;
    }
    static constexpr int32_t kKinds[3] = {NpcFlyGuard, NpcSplittingFly, NpcSpittingFly};
    // A subtype outside the table falls back to the first kind. The fly is given no GroupIdx here,
    // unlike those of GroupFly, so it is not tied to the boss's group.
    const int32_t kind = kKinds[npc.SubType >= 0 && npc.SubType <= BossFormThird ? npc.SubType : 0];
    auto* fly = Entity_NPC::From(Spawn(kind, 0, Vector2(npc.Position.X, npc.Position.Y + 20.0f), Vector2(), &npc));
    if (fly == nullptr)
        return;
    fly->ClearEntityFlags(EntityFlag::Appearing);
    fly->DiesOnPlayerTouch = true;
    if (npc.SubType == 0)
    {
        fly->SetScale(fly->GetScale() * 1.25f);
        // Current and maximum hit points grow together, so 10 of 10 becomes 18 of 18.
        fly->HitPoints *= 1.8f;
        fly->MaxHitPoints *= 1.8f;
    }
}

void AttackThree(Entity_NPC& npc)
{
    npc.PlaySound(SoundBossFling, 1.0f, 2, false, ChampionPitch(npc));
    for (Entity* member : npc.QueryNPCsGroup(npc.Index))
    {
        auto* fly = Entity_NPC::From(member);
        if (fly == nullptr)
            continue;
        // Cut loose, the flies leave the group, so the count in Choose drops and attack one can
        // become possible again.
        fly->SetParent(nullptr);
        fly->GroupIdx = -1;
        const Vector2 away = fly->Position - npc.Position;
        // A fly almost on top of the boss has no usable direction to normalize, so it is released
        // without a push.
        if (away.Length() > 0.1f)
            fly->AddVelocity(away.Normalized() * kFlingPush);
    }
    for (Entity* speck : Clouds())
    {
        const Vector2 away = speck->Position - npc.Position;
        if (away.Length() > 0.1f && speck->Friction != 0.0f)
            speck->Velocity += away.Normalized() * kCloudPush / speck->Friction;
    }
    if (npc.Variant == BossFormSecond)
        npc.FireProjectiles(Vector2(npc.Position.X, npc.Position.Y - 40.0f), Vector2(8.0f, 8.0f), 9, Entity_NPC::ProjectileParams());
    else if (npc.SubType == BossFormSecond)
        npc.FireProjectiles(npc.Position, Vector2(7.0f, 8.0f), 9, Entity_NPC::ProjectileParams());
}

void LeaveCloud(Entity_NPC& npc)
{
    uint32_t spawned = 0;
    uint32_t bound = 0;
    do
    {
        const float r = RandomFloat();
        const float alpha = RandomFloat() * kTwoPi;
        Spawn(EntEffect, EffectAmbientFly, npc.Position + Vector2(std::cos(alpha), std::sin(alpha)) * (50.0f * r), Vector2(), &npc);
        ++spawned;
        // The limit is drawn anew after each speck, from 5 to 14, so at least 5 are tried and the
        // loop ends by the 14th. At 5 it stops one time in ten, at 6 two in ten.
        bound = 5 + Random() % 10;
    } while (spawned < bound);
}

} // namespace

void AI_Type67(Entity_NPC& npc)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    KeepInside(npc);
    Drift(npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        npc.State = kStateDrift;
        break;
    case kStateDrift:
        Choose(npc);
        break;
    case kStateAttackOne:
        if (npc.StateFrame == 20)
            AttackOne(npc);
        break;
    case kStateAttackTwo:
        if (npc.StateFrame == 18)
            AttackTwo(npc);
        break;
    case kStateAttackThree:
        if (npc.StateFrame == 17)
            AttackThree(npc);
        break;
    default:
        break;
    }
    // The attacks act at counts of 20, 18 and 17, well short of 40, so each gets its moment before
    // the boss drifts again.
    if (++npc.StateFrame == kStateFrames)
        npc.State = kStateDrift;
    if (npc.IsDead())
        LeaveCloud(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSwarmKeeperBoss, &AI_Type67);

} // namespace
