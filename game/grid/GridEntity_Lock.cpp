/*
 * Runs a block that opens for a key. Update watches the distance to the first player and calls
 * TryOpen, which spends the key, starts the breaking animation and rolls the drop. The state turns
 * to broken at once, but the cell stays solid until a later Update sees the animation finished.
 */
#include "grid/GridEntity_Lock.h"

#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "grid/GridFirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kIntact = 0;
constexpr int32_t kBroken = 1;
constexpr int32_t kPathIntact = 4000;
constexpr float kTouchDistanceSquared = 961.0f;
constexpr uint32_t kDropShift = 1;

} // namespace

void GridEntity_Lock::LoadGraphics()
{
    m_sprite.Load("gfx/grid/grid_locks.anm2", true);
    if (m_desc.State != kIntact)
    {
        // A lock that was already broken shows its remains and is passable from the start, without
        // playing the animation again.
        m_sprite.SetFrame("Broken", 0.0f);
        SetCollisionClass(GridCollisionClass::None);
        return;
    }
    m_sprite.SetFrame("Idle", 0.0f);
    SetCollisionClass(GridCollisionClass::Wall);
    SetCellPath(kPathIntact);
}

void GridEntity_Lock::Update()
{
    if (m_sprite.IsFinished("Breaking"))
    {
        SetCollisionClass(GridCollisionClass::None);
        SetCellPath(0);
    }
    const Entity_Player* player = GridFirstPlayer();
    // The limit is 31 units squared, so no root is needed.
    if (m_desc.State == kIntact && player != nullptr &&
        player->Position.DistanceSquared(GetPosition()) < kTouchDistanceSquared)
        TryOpen();
    m_sprite.Update();
}

void GridEntity_Lock::TryOpen()
{
    Entity_Player* player = GridFirstPlayer();
    // TryUseKey stands last because it spends the key; the cheaper refusals must come first.
    if (m_desc.State != kIntact || m_sprite.IsPlaying("Breaking") || player == nullptr || !player->TryUseKey())
        return;
    Run::PlaySound(SoundUnlock, 1.0f, 2, false, 1.0f);
    Run::PlaySound(SoundLockBreak, 1.0f, 2, false, 1.0f);
    m_sprite.Play("Breaking", true);
    m_desc.State = kBroken;
    DropPickup();
}

void GridEntity_Lock::DropPickup()
{
    RNG rng;
    // Seeding from the lock's own SpawnSeed makes the roll repeatable for the same lock.
    rng.SetSeed(m_desc.SpawnSeed, kDropShift);
    if (rng.RandomFloat() >= 0.1f)
        return;
    int32_t variant = PickupCoin;
    if (rng.RandomFloat() < 0.25f)
    {
        Entity_Player* player = GridFirstPlayer();
        // The trinket turns most heart drops into coins.
        const bool coins = player != nullptr && player->Inventory.HasTrinket(TrinketFewerHearts) &&
                           player->GetTrinketRNG(TrinketFewerHearts).RandomInt(5) != 0;
        // With the trinket, four heart drops in five become coins.
        variant = coins ? PickupCoin : PickupHeart;
    }
    ActiveRoom().Spawn(EntPickup, variant, GetPosition(), Vector2(), nullptr, 0, rng.Next());
}
