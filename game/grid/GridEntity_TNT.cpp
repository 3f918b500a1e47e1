/*
 * Wears a barrel down through its states and blows it up after a short fuse. Hurt adds to the
 * state, Update shows the picture for it, and at kBlown UpdateFuse counts down until Explode deals
 * the blast, throws debris and may drop a trinket. Destroy with immediate set skips fuse and blast
 * and leaves just the debris. FrameCnt carries the fuse, and -1 means that no blast is to come.
 */
#include "grid/GridEntity_TNT.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityConfig.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBlown = 4;
constexpr int32_t kFuse = 3;
constexpr int32_t kPathIntact = 1300;
constexpr int32_t kPathBlown = 900;
constexpr float kExplosionDamage = 60.0f;
constexpr float kExplosionRadius = 75.0f;
constexpr uint32_t kExplosionFlags = 0x1004;
constexpr uint32_t kTrinketShift = 1;
constexpr int32_t kTrinketThrowTries = 10;

// The debris' sounds are loaded before the first blast needs them.
void PreloadDebrisSounds()
{
    EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return;
    if (const EntityConfig::Entity* record = config->GetEntity(EntEffect, EffectRubble, 0))
        config->PreloadSounds(record);
}

void SpawnDebris(const Vector2& position, int32_t count, float speed)
{
    ActiveRoom().SpawnParticles(position, EffectRubble, count, speed);
}

} // namespace

void GridEntity_TNT::LoadGraphics()
{
    SetCellPath(kPathIntact);
    m_sprite.Load("gfx/grid/grid_tnt.anm2", true);
    PreloadDebrisSounds();
    m_sprite.Play("Idle", true);
    FrameCnt = m_desc.State < kBlown ? kFuse : -1;
    // An intact barrel blocks from its first frame, before its first update.
    SetCollisionClass(m_desc.State < kBlown ? GridCollisionClass::Object : GridCollisionClass::None);
}

bool GridEntity_TNT::Hurt(int32_t damage)
{
    // One hit in three is raised by a point, up to 4: 2 becomes 3, and 10 becomes 4. The raise
    // comes before the test for zero, so a hit of 0 can still count as 1.
    if (Random() % 3 == 0)
        damage = std::min(damage, kBlown - 1) + 1;
    if (damage <= 0 || m_desc.State >= kBlown)
        return false;
    // Added in 64 bits so that a huge damage value can't overflow before the sum is capped at 4.
    m_desc.State = static_cast<int32_t>(std::min<int64_t>(int64_t{m_desc.State} + damage, kBlown));
    return true;
}

bool GridEntity_TNT::Destroy(bool immediate)
{
    // A damage of 4 reaches kBlown from state 0 in one go, which lights the fuse rather than
    // exploding here.
    if (!immediate)
        return Hurt(kBlown);
    if (m_desc.State >= kBlown)
        return false;
    SetCollisionClass(GridCollisionClass::None);
    m_sprite.Play("Blown", false);
    const float speed = RandomFloat() * 4.0f + 2.0f;
    SpawnDebris(GetPosition(), 2 + static_cast<int32_t>(Random() % 3), speed);
    SetCellPath(kPathBlown);
    m_desc.State = kBlown;
    FrameCnt = -1;
    return true;
}

void GridEntity_TNT::Update()
{
    SetCollisionClass(m_desc.State < kBlown ? GridCollisionClass::Object : GridCollisionClass::None);
    switch (m_desc.State)
    {
    case 0:
    case 1:
        m_sprite.Play("Idle", false);
        break;
    case 2:
        m_sprite.Play("IdleMedium", false);
        break;
    case 3:
        m_sprite.Play("ReadyToExplode", false);
        break;
    default:
        UpdateFuse();
        break;
    }
    m_sprite.Update();
}

void GridEntity_TNT::UpdateFuse()
{
    if (m_sprite.IsPlaying("Blown"))
    {
        if (FrameCnt > 0)
            m_sprite.Play("ReadyToExplode", false);
        return;
    }
    --FrameCnt;
    if (FrameCnt > 0)
    {
        m_sprite.Play("ReadyToExplode", false);
        return;
    }
    m_sprite.Play("Blown", false);
    // FrameCnt goes from 3 to 2, 1 and 0, so the blast comes on the third fuse update. Later
    // passes count below 0, and a barrel loaded as blown starts at -1, so neither meets this test.
    if (FrameCnt == 0)
        Explode();
}

void GridEntity_TNT::Explode()
{
    const Vector2 position = GetPosition();
    ActiveRoom().Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random());
    ActiveRoom().Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random());
    ActiveRoom().BombDamage(position, kExplosionDamage, kExplosionRadius, false, 0, kExplosionFlags);

    const int32_t count = 2 + static_cast<int32_t>(Random() % 3);
    SpawnDebris(position, count, RandomFloat() * 4.0f + 2.0f);
    DropTrinket(position);
    SetCellPath(kPathBlown);
}

// One barrel in a hundred leaves a trinket, while the pool still holds one of the two.
void GridEntity_TNT::DropTrinket(const Vector2& position)
{
    RNG rng;
    rng.SetSeed(m_desc.SpawnSeed, kTrinketShift);
    if (rng.RandomInt(100) != 0)
        return;
    int32_t trinket = 0;
    // A draw of 0 tries the first trinket and, if the pool can't give it, the second. A draw of 1
    // tries the second alone.
    if (rng.RandomInt(2) == 0 && Pools().RemoveTrinketFromPool(TrinketBarrelDrop))
        trinket = TrinketBarrelDrop;
    else if (Pools().RemoveTrinketFromPool(TrinketTintedBombs))
        trinket = TrinketTintedBombs;
    if (trinket == 0)
        return;
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    Vector2 velocity;
    for (int32_t attempt = 0; attempt < kTrinketThrowTries; ++attempt)
    {
        const Vector2 direction = RandomVector();
        // For a unit direction X lies between -5 and 5 and Y between 2 and 4, so the throw heads
        // toward positive Y. The last try is kept even if its line is blocked.
        velocity = Vector2(5.0f * direction.X, direction.Y + 3.0f);
        if (grid == nullptr || grid->CheckLine(position, position + velocity * 7.0f, 1, 0))
            break;
    }
    ActiveRoom().Spawn(EntPickup, PickupTrinket, position, velocity, nullptr, trinket, Random());
}
