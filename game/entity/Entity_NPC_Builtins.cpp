#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"
#include "entity/WorldServices.h"

using ZIRK::Math::Vector2;

namespace {

// Shift triple (5, 9, 7) of the seeded draws of the scenery kinds.
constexpr uint32_t kSceneryShiftIdx = 35;
constexpr uint32_t kDamageExplosion = 1u << 2;
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateSpiderFlight = 6;
constexpr int32_t kStateBurning = 8;
constexpr int32_t kStateBlown = 16;
// The barrel's blast: an explosion that also counts as the barrel's own kind of hit.
constexpr float kBarrelBlastDamage = 60.0f;
constexpr float kBarrelBlastRadius = 75.0f;
constexpr uint32_t kBarrelBlastFlags = 0x1004;
constexpr int32_t kBarrelDebris = 27;
constexpr int32_t kGridPathFire = 950;
constexpr int32_t kGridPathEmbers = 900;
constexpr int32_t kFireShotCooldown = 84;
constexpr int32_t kSoundFireOut = 261;
constexpr int32_t kShopTrinkets[6] = {1, 24, 49, 50, 51, 52};
constexpr const char* kFireBurning[3] = {"Flickering", "Flickering2", "Flickering3"};
constexpr const char* kFireGoingOut[3] = {"Dissapear", "Dissapear2", "Dissapear3"};
constexpr const char* kFireOut[3] = {"NoFire", "NoFire2", "NoFire3"};
constexpr uint64_t kShotSpectral = 1ull << 15;
constexpr uint64_t kShotSpecial = 1ull << 0;

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * 6.2831855f;
    return Vector2(std::cos(angle), std::sin(angle));
}

int32_t FireLook(int32_t subtype)
{
    return subtype >= 0 && subtype < 3 ? subtype : 0;
}

void SetFireLayerScale(ANM2& sprite, float ratio)
{
    if (AnmLayerState* layer = sprite.GetLayer(1))
        layer->Scale = Vector2(ratio, ratio);
    else
        Log(LOG_ERROR, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 1);
}

} // namespace

Entity_NPC* Entity_NPC::ThrowSpider(const Vector2& position, Entity* spawner, const Vector2& target, bool big,
                                   float yOffset)
{
    Vector2 landing = target;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (landing == Vector2() && grid != nullptr)
        landing = grid->FindFreeTilePosition(position, 100.0f);
    if (grid != nullptr)
        ActiveRoom().SetGridPathAt(grid->GetGridIndex(landing), kGridPathEmbers);
    Entity* entity = World().Spawn(big ? NpcIds::TypeBigSpider : NpcIds::TypeSpider, 0, position, Vector2(), spawner, 0,
                                Random());
    auto* spider = dynamic_cast<Entity_NPC*>(entity);
    if (spider == nullptr)
        return nullptr;
    spider->State = kStateSpiderFlight;
    spider->TargetPosition = landing;
    spider->Velocity = (landing - spider->Position) * 0.04f;
    spider->V1 = spider->Velocity;
    spider->V2.Y = -8.0f;
    spider->PositionOffset.Y = yOffset;
    spider->m_entityCollisionClass = EntityCollisionClass::None;
    return spider;
}

void Entity_NPC::UpdateShopkeeper()
{
    if (State == kStateInit)
    {
        ClearEntityFlags(EntityFlag::Appearing);
        AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable);
        m_entityCollisionClass = EntityCollisionClass::PlayerOnly;
        m_gridCollisionClass = EntityGridCollisionClass::None;
        SubType = static_cast<int32_t>(InitSeed % 9 + 1);
        char name[32];
        if (Variant == 1 || Variant == 4)
            std::snprintf(name, sizeof(name), "Guy%d", SubType);
        else if (Variant == 2)
            std::snprintf(name, sizeof(name), "Idle");
        else
            std::snprintf(name, sizeof(name), "Shopkeeper %d", SubType);
        m_sprite.Play(name, true);
        SplatColor = ColorMod(0.2f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f);
        TargetPosition = Position;
        State = kStateIdle;
    }
    Position = TargetPosition;
    Friction *= 0.8f;
    if (!m_dead)
        return;

    RNG rng;
    rng.SetSeed(InitSeed, kSceneryShiftIdx);
    const uint32_t first = rng.Next();
    const uint32_t second = rng.Next();
    const uint32_t third = rng.Next();
    const uint32_t fourth = rng.Next();
    const auto drop = [&](int32_t variant, int32_t subtype, const Vector2& velocity) {
        World().Spawn(EntPickup, variant, Position, velocity, this, subtype, rng.Next());
    };
    if (Variant == 3 || Variant == 4)
    {
        if ((first & 0x7f) == 0 && ActiveRoom().RoomType() != 5)
        {
            if (Entity* keeper = World().Spawn(NpcIds::TypeAngryKeeper, 0, Position, Vector2(), this, 0, rng.Next()))
                keeper->Update();
            World().StartKeeperFight();
            return;
        }
        if ((second & 0x1f) != 0)
        {
            if (third % 3 != 0)
                drop(20, 2, Vector2());
            return;
        }
        for (int tries = 0; tries < 3; ++tries)
        {
            const int32_t trinket = kShopTrinkets[rng.Next() % 6];
            if (World().RemoveTrinketFromPool(trinket))
            {
                drop(350, trinket, Vector2());
                return;
            }
        }
        return;
    }
    if (first % 100 == 0 && World().RemoveCollectibleFromPool(64))
        drop(100, 64, Vector2());
    else if (second % 100 == 0 && World().RemoveCollectibleFromPool(429))
        drop(100, 429, Vector2());
    else if (third % 100 == 0 && Run::IsAchievementUnlocked(364) && World().RemoveCollectibleFromPool(521))
        drop(100, 521, Vector2());
    else if (fourth % 3 == 1)
    {
        ThrowSpider(Position, this, Vector2(), false, -30.0f);
        const RoomGrid* grid = ActiveRoom().CurrentGrid();
        const Vector2 near = grid != nullptr ? grid->FindFreeTilePosition(Position + RandomUnit() * 100.0f, 100.0f)
                                             : Position;
        ThrowSpider(Position, this, near, false, -30.0f);
    }
    else if (fourth % 3 == 2)
    {
        const Vector2 apart = RandomUnit() * 2.0f;
        drop(20, 0, apart);
        drop(20, 0, apart * -1.0f);
    }
}

void Entity_NPC::SetFireplaceOut()
{
    if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        ActiveRoom().SetGridPathAt(grid->GetGridIndex(Position), kGridPathEmbers);
    State = kStateIdle;
    m_entityCollisionClass = EntityCollisionClass::None;
    m_gridCollisionClass = EntityGridCollisionClass::None;
    m_sprite.Play(kFireOut[FireLook(SubType)], true);
    RenderZOffset = -1000;
}

void Entity_NPC::UpdateFireplace()
{
    if (State == kStateInit)
    {
        ClearEntityFlags(EntityFlag::Appearing);
        AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable | EntityFlag::NoBloodSplat |
                       EntityFlag::NoKillNotify | EntityFlag::NoDamageFlash | EntityFlag::NoCollisionPush);
        if (!ActiveRoom().IsRoomInitialized())
        {
            RNG rng;
            rng.SetSeed(InitSeed, kSceneryShiftIdx);
            if (Variant == 2 && rng.Next() % 100 == 0)
                Morph(Type, 3, SubType, -1);
            SubType = static_cast<int32_t>(rng.Next() % 3);
        }
        TargetPosition = Position;
        ProjectileCooldown = static_cast<int32_t>(Random() % 30) + 60;
        if (HitPoints > 1.5f)
        {
            if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
                ActiveRoom().SetGridPathAt(grid->GetGridIndex(Position), kGridPathFire);
            State = kStateBurning;
            m_sprite.Play(kFireBurning[FireLook(SubType)], true);
            SetFireLayerScale(m_sprite, MaxHitPoints > 0.0f ? HitPoints / MaxHitPoints : 0.0f);
        }
        else
        {
            SetFireplaceOut();
        }
    }
    Velocity = TargetPosition - Position;

    const bool killed = m_dead;
    if (!m_pendingDamage.empty() || killed)
    {
        const bool explosion = (m_pendingDamageFlags & kDamageExplosion) != 0;
        const bool tearsDouse = Variant == 0 || Variant == 1;
        if (State == kStateBurning && tearsDouse)
        {
            for (const DamageRecord& record : m_pendingDamage)
            {
                float loss = 0.0f;
                if (record.Amount > 10.0f)
                    loss = Random() % 3 == 0 ? 3.0f : 2.0f;
                else if (record.Amount > 0.0f)
                    loss = Random() % 3 != 0 ? 1.0f : 2.0f;
                HitPoints = std::max(HitPoints - loss, 1.0f);
            }
            SetFireLayerScale(m_sprite, MaxHitPoints > 0.0f ? HitPoints / MaxHitPoints : 0.0f);
        }
        const bool goesOut = tearsDouse ? (HitPoints < 1.5f || killed || explosion) : (killed || explosion);
        if (State == kStateBurning && goesOut)
        {
            HitPoints = 1.0f;
            SetFireplaceOut();
            PlaySound(kSoundFireOut, 0.85f, 2, false, 1.0f);
            m_sprite.Play(kFireGoingOut[FireLook(SubType)], true);
            if (tearsDouse && m_dropRNG.RandomFloat() < 0.1f)
                World().Spawn(EntPickup, m_dropRNG.RandomFloat() < 0.25f ? 10 : 20, Position, Vector2(), this, 0,
                           m_dropRNG.Next());
            if (!tearsDouse)
            {
                World().Spawn(EntEffect, NpcIds::EffectPoof, Position, Vector2(), this, 0, Random());
                if (m_dropRNG.RandomInt(4) == 0)
                    World().Spawn(EntPickup, 10, Position, Vector2(), this, 3, m_dropRNG.Next());
            }
        }
        if (killed)
        {
            m_dead = false;
            HitPoints = 1.0f;
        }
        m_pendingDamage.clear();
        m_pendingDamageTotal = 0.0f;
        m_pendingDamageFlags = 0;
    }

    if ((Variant == 1 || Variant == 3) && State == kStateBurning)
    {
        Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
        if (ProjectileCooldown == 0 && Random() % 5 == 0 && player != nullptr)
        {
            const Vector2 muzzle = Position + Vector2(0.0f, -15.0f);
            const Vector2 toward = player->Position - muzzle;
            const Vector2 from = muzzle + toward.Normalized() * 25.0f;
            const RoomGrid* grid = ActiveRoom().CurrentGrid();
            if (toward.Length() < 160.0f && (grid == nullptr || grid->CheckLine(from, player->Position, 3, 0)) &&
                Random() % 15 == 0)
            {
                ProjectileParams params;
                params.BulletFlags = kShotSpectral | (Variant == 3 ? kShotSpecial : 0);
                params.Scale = Variant == 3 ? 1.5f : 1.0f;
                FireProjectiles(from, (player->Position - from).Normalized() * 5.0f, 0, params);
                ProjectileCooldown = kFireShotCooldown;
            }
        }
        else if (ProjectileCooldown > 0)
        {
            --ProjectileCooldown;
        }
    }
    if (State == kStateBurning && Random() % 7 == 0)
    {
        const Vector2 at(Position.X + RandomFloat() * 16.0f - 8.0f,
                         Position.Y - 15.0f - HitPoints * 15.0f / 6.0f - RandomFloat() * 15.0f);
        const Vector2 rise(RandomFloat() * 0.4f - 0.2f, -0.8f - RandomFloat() * 1.6f);
        if (Entity* ember = World().Spawn(EntEffect, NpcIds::EffectEmber, at, rise, this, 0, Random()))
        {
            if (Variant == 1)
                ember->SetColor(ColorMod(1.0f, 0.5f, 0.3f, 1.0f, 0, 0, 0), -1, 255, false, false);
            else if (Variant == 2)
                ember->SetColor(ColorMod(0.1f, 0.2f, 1.0f, 1.0f, 0, 0, 0), -1, 255, false, false);
            else if (Variant == 3)
                ember->SetColor(ColorMod(1.0f, 0.1f, 1.0f, 1.0f, 0, 0, 0), -1, 255, false, false);
        }
    }
    if (State == kStateIdle)
    {
        const RoomGrid* grid = ActiveRoom().CurrentGrid();
        if (grid != nullptr && grid->GetGridCollisionAtPos(Position) != GridCollisionClass::None)
            Remove();
    }
}

void Entity_NPC::UpdateBarrel()
{
    if (State == kStateInit)
    {
        AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable | EntityFlag::NoBloodSplat |
                       EntityFlag::NoKillNotify | EntityFlag::SpikeImmune | EntityFlag::NoDamageFlash);
        ClearEntityFlags(EntityFlag::Appearing);
        RenderZOffset = 100;
        State = HitPoints > 1.0f ? kStateIdle : kStateBlown;
    }
    if (!m_pendingDamage.empty())
    {
        float loss = Random() % 3 != 0 ? 1.0f : 2.0f;
        if ((m_pendingDamageFlags & kDamageExplosion) != 0)
            loss = 4.0f;
        HitPoints = HitPoints - loss > 1.0f ? HitPoints - loss : 1.0f;
        m_pendingDamage.clear();
        m_pendingDamageTotal = 0.0f;
        m_pendingDamageFlags = 0;
    }
    if ((m_dead || HitPoints <= 1.0f) && State != kStateBlown)
    {
        World().Spawn(EntEffect, NpcIds::EffectExplosion, Position, Vector2(), this, 0, Random());
        World().Spawn(EntEffect, NpcIds::EffectCrater, Position, Vector2(), this, 0, Random());
        World().BombDamageFrom(Position, kBarrelBlastDamage, kBarrelBlastRadius, this, kBarrelBlastFlags);
        World().SpawnParticles(Position, kBarrelDebris, static_cast<int32_t>(Random() % 3 + 2), RandomFloat() * 4.0f + 2.0f);
        if (m_dropRNG.Next() % 100 == 0)
        {
            const bool even = m_dropRNG.Next() % 2 == 0;
            if (even && World().RemoveTrinketFromPool(50))
                World().Spawn(EntPickup, 350, Position, RandomUnit() * 3.0f, this, 50, Random());
            else if (World().RemoveTrinketFromPool(41))
                World().Spawn(EntPickup, 350, Position, RandomUnit() * 3.0f, this, 41, Random());
        }
        m_dead = false;
        State = kStateBlown;
        HitPoints = 0.5f;
    }
    if (State == kStateIdle)
    {
        if (HitPoints > 3.0f)
            m_sprite.Play("Idle", false);
        else if (HitPoints > 2.0f)
            m_sprite.Play("IdleMedium", false);
        else
            m_sprite.Play("ReadyToExplode", false);
        Friction *= 0.8f;
        if (I1 >= -3)
            --I1;
    }
    else if (State == kStateBlown)
    {
        m_entityCollisionClass = EntityCollisionClass::None;
        m_sprite.Play("Blown", false);
        Friction *= 0.3f;
    }
}
