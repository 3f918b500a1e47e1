/*
 * Runs a club's swing from start to finish. The held club plays the animation and, every second
 * tick while copies remain, spawns a sweep, a knife of subtype KnifeSwing that does the hitting.
 * During its hit frames a sweep tests grid cells and entities around a point ahead of it, and
 * HitIndices stops it from hitting the same enemy twice. A hit is reported back through SwingHit
 * on the held club, which EndSwing reads to keep or clear the player's focus charge.
 */
#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "animation/AnmFrame.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

// The arc a swing knife sweeps: the heavy club pushes less, reaches farther and hits softer.
struct SwingArc
{
    float Force;
    float Reach;
    float Radius;
    float DamageFactor;
};
constexpr SwingArc kClubArc{18.0f, 28.0f, 30.0f, 3.0f};
constexpr SwingArc kHeavyClubArc{9.0f, 40.0f, 45.0f, 1.5f};
constexpr int32_t kHeavyClub = 2;
// The frames of the sweep animation during which it hits.
constexpr int32_t kFirstHitFrame = 2;
constexpr int32_t kLastHitFrame = 7;
constexpr int32_t kHeldOpenFrame = 4;
constexpr int32_t kHeldOpenFrames = 30;
constexpr float kCellSize = 40.0f;
constexpr int32_t kHitCountdown = 30;
constexpr uint32_t kFlyDamage = 0x4000;
constexpr int32_t kFlyCap = 30;
constexpr int32_t kFlyForm = 0;
// Fire places of these variants and below break at one swing.
constexpr int32_t kLastBreakableShield = 1;
constexpr int32_t kSwingSound = 252;
constexpr int32_t kHitSound = 77;
// Pickups a swing knocks into the owner's hands.
constexpr int32_t kCollectedPickups[] = {10, 20, 30, 40, 50, 51, 52, 53, 54, 60, 69, 70, 90, 300, 350, 360};

Vector2 Heading(float degrees)
{
    return Vector2::FromAngle(degrees);
}

Vector2 Unit(const Vector2& v)
{
    return v.LengthSquared() > 0.0f ? v.Normalized() : v;
}

bool Contains(const auto& list, int32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Gives null for a null entity as well as for one that is not a player, so callers need a single
// check.
Entity* AsPlayer(Entity* entity)
{
    return entity != nullptr && entity->Type == EntPlayer ? entity : nullptr;
}

} // namespace

// Starts a swing and alternates between the two animations, so repeated swings go back and forth.
// SpawnSwingCopy also calls it on a fresh sweep, which needs its parent set beforehand to be
// placed.
void Entity_Knife::Swing()
{
    const bool first = m_sprite.MainAnimation.GetName() == "Swing";
    m_sprite.Play(first ? "Swing2" : "Swing", true);
    m_sprite.SetFrame(0.0f);
    Entity* parent = GetParent();
    // With another kind of parent the knife keeps its position, anchor and rotation.
    if (parent != nullptr && (parent->Type == EntPlayer || parent->Type == EntFamiliar))
    {
        Position = parent->Position + Heading(CurrentAngle) * 5.0f;
        Anchor = parent->Position;
        m_sprite.SetRotation(NormalizeAngle((Position - parent->Position).GetAngleDegrees() - 90.0f));
    }
    SwingHit = false;
    IsSwinging = true;
    ReadyToThrow = true;
    // A new swing may hit what the last one hit.
    HitIndices.Clear();
}

void Entity_Knife::UpdateSwing()
{
    // In-between steps are skipped, or the tick and the copies would advance too fast.
    if (IsInterpolated())
        return;
    Entity* owner = GetOwnerPlayer();
    if (SubType == KnifeSwing)
        UpdateSwingKnife();
    else
    {
        if (SwingCopies > 0)
        {
            // Starting at tick 0 with three copies, sweeps appear at ticks 0, 2 and 4.
            // SpawnSwingCopy lowers the counter, which ends the series.
            if (SwingTick % 2 == 0)
                SpawnSwingCopy();
            ++SwingTick;
        }
        EndSwing(owner);
    }
    if (m_sprite.IsFinished(""))
        IsSwinging = false;
}

void Entity_Knife::EndSwing(Entity* owner)
{
    Entity* player = AsPlayer(owner);
    // Only the player's active weapon settles the charge, and not before its animation is over;
    // other knives leave charge and SwingHit alone.
    if (player == nullptr || !m_sprite.IsFinished("") || player->GetActiveWeaponEntity() != this)
        return;
    // A swing that hit nothing spends the focus the earlier hits built.
    if (!SwingHit)
        player->ClearDeadEyeCharge();
    SwingHit = false;
}

// Spawns one sweep at the holder and gives it this knife's look, flags and damage. The counter at
// the end goes down even if there is no holder or the spawn fails, so the series always comes to
// an end.
void Entity_Knife::SpawnSwingCopy()
{
    Entity* holder = GetParent();
    // When this knife hangs on another knife, that knife's parent is the real holder.
    if (holder != nullptr && holder->Type == EntKnife)
        holder = holder->GetParent();
    // Successive sweeps alternate, and the first matches the held club. If the club plays Swing,
    // tick 0 gives Swing and tick 2 gives Swing2; if it plays Swing2, the order is reversed.
    const bool alternate = ((SwingTick / 2) % 2 == 1) != (m_sprite.MainAnimation.GetName() == "Swing2");
    if (holder != nullptr)
    {
        float offset = 4.0f;
        // A tear height above -23.75 adds nothing: -20 gives an offset of 4, while -30.75 gives 7
        // more, so 11.
        if (const Entity* player = AsPlayer(holder))
            offset = std::max(-23.75f - player->ShotStatsNow().TearHeight, 0.0f) + 4.0f;
        auto* sweep = Entity_Knife::From(
            ActiveRoom().Spawn(EntKnife, Variant, holder->Position, Vector2(), this, KnifeSwing, Random()));
        if (sweep != nullptr)
        {
            sweep->SetParent(holder);
            if (SwingTick == 0)
            {
                sweep->TargetPosition = Vector2(offset, 0.0f);
                sweep->Rotation = Rotation + RotationOffset;
            }
            else
            {
                // Later sweeps reach farther and scatter a little, each with its own whoosh.
                sweep->TargetPosition = Vector2(m_sprite.Scale.X * 5.0f * SwingTick + offset, 0.0f);
                sweep->Rotation = Rotation + RotationOffset + RandomFloat() * 30.0f - 15.0f;
                Run::PlaySound(kSwingSound, 1.0f, 1, false, RandomFloat() * 0.2f + 0.9f);
            }
            sweep->PositionOffset = PositionOffset;
            sweep->SetColor(m_sprite.Color, -1, 255, false, true);
            sweep->GetSprite().Scale = m_sprite.Scale;
            sweep->TearFlags = TearFlags;
            sweep->SetCollisionDamage(CollisionDamage);
            sweep->Swing();
            // Swing chooses an animation from the sweep's own last one, so the choice made above
            // has to be set again after it.
            sweep->GetSprite().Play(alternate ? "Swing2" : "Swing", true);
            sweep->GetSprite().SetFrame(0.0f);
            sweep->Update();
            Entity* owner = GetOwnerPlayer();
            if (owner != nullptr && owner->HoldsCollectible(CollectibleLaserA))
            {
                const SwingArc& arc = Variant == kHeavyClub ? kHeavyClubArc : kClubArc;
                SpawnSwingLaser(*sweep, *owner, arc.Radius, arc.Reach);
            }
            SpawnSwingEyeShot(*sweep, *holder);
        }
    }
    --SwingCopies;
}

// Does the hitting for one sweep. It runs for each step of the animation, and a target that enters
// the circle late in the sweep is still caught.
void Entity_Knife::UpdateSwingKnife()
{
    Entity* owner = GetOwnerPlayer();
    // With this flag the sweep is held at frame 4 until it is 30 frames old. That frame lies
    // within the hit frames, so the sweep keeps testing for targets all that time.
    if (HasTearFlag(TearFlags, TearFlagPauseAndRelaunch) && m_sprite.GetFrame() > kHeldOpenFrame &&
        GetFrameCount() < kHeldOpenFrames)
        m_sprite.SetFrame(static_cast<float>(kHeldOpenFrame));
    const int32_t frame = m_sprite.GetFrame();
    if (frame < kFirstHitFrame || frame > kLastHitFrame)
        return;
    const SwingArc& arc = Variant == kHeavyClub ? kHeavyClubArc : kClubArc;
    const float s = m_sprite.Scale.Y;
    // A knife damage of 4 becomes 12 with the normal arc and 6 with the heavy one.
    const float damage = CollisionDamage * arc.DamageFactor;
    const Vector2 origin = owner != nullptr ? owner->Position : Position;
    // At scale 1 the normal arc tests a circle of radius 30 whose centre lies 28 units ahead of
    // the sweep.
    const Vector2 hit = Position + Heading(CurrentAngle) * arc.Reach * s;
    bool struck = SwingHitsGrid(hit, arc.Radius * s);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr)
    {
        const Entity* player = AsPlayer(owner);
        uint32_t partitions = EntityPartition::TearOrKnife | EntityPartition::BombOrEnemy | EntityPartition::PickupOrSlot;
        // Enemy shots are included only in frames 2 to 4, the early part of the sweep.
        if (player != nullptr && player->HoldsCollectible(CollectibleTearsHitShots) && frame < 5)
            partitions |= static_cast<uint32_t>(EntityPartition::EnemyProjectile);
        for (Entity* entity : list->QueryRadius(hit, arc.Radius * s, partitions))
            if (entity != this && entity->Exists() && entity->Size != 0.0f &&
                entity->GetEntityCollisionClass() != EntityCollisionClass::None)
                struck = SwingHitsEntity(*entity, owner, origin, hit, damage, arc.Force) || struck;
    }
    Entity* player = AsPlayer(owner);
    if (!struck || player == nullptr || !player->HoldsCollectible(CollectibleFocusCharge))
        return;
    auto* held = Entity_Knife::From(player->GetActiveWeaponEntity());
    // The charge is kept on the held club, not on the sweep, so the sweeps of one swing share it.
    if (held == nullptr || !held->IsClub() || held->SubType != KnifeHeld)
        return;
    // Several hits in one swing add a single charge.
    if (!held->SwingHit)
        player->AddDeadEyeCharge();
    held->SwingHit = true;
}

// Damages the grid entities near the hit point and tells whether at least one took it. A point
// outside the grid hits nothing.
bool Entity_Knife::SwingHitsGrid(const Vector2& hit, float radius) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr || grid->GetGridIndex(hit) < 0)
        return false;
    const int32_t index = grid->GetGridIndex(hit);
    const int32_t column = index % grid->GetWidth();
    const int32_t row = index / grid->GetWidth();
    // The number of cells to look at on each side: a radius of 30 gives 1, so a block of 3 by 3,
    // and 45 gives 2, so 5 by 5.
    const int32_t reach = static_cast<int32_t>(std::ceil(radius / kCellSize));
    // Half a cell is added because the distance is measured to cell centres; a radius of 30
    // reaches centres up to 50 away.
    const float reachSquared = (radius + 20.0f) * (radius + 20.0f);
    bool struck = false;
    for (int32_t y = row - reach; y <= row + reach; ++y)
        for (int32_t x = column - reach; x <= column + reach; ++x)
        {
            const int32_t cell = grid->GetGridIndexAt(x, y);
            // The block can extend past the room, where the index is negative.
            if (cell < 0 || !grid->HasGridEntity(cell))
                continue;
            // Column 1, row 1 has its centre at (80,160).
            const Vector2 centre(static_cast<float>(x) * kCellSize + 40.0f, static_cast<float>(y) * kCellSize + 120.0f);
            if (centre.DistanceSquared(hit) <= reachSquared && ActiveRoom().HurtGridInCell(cell, 1))
                struck = true;
        }
    return struck;
}

// Asks and records in one step, so it belongs last in a condition: an entity that fails an earlier
// test is not marked as hit.
bool Entity_Knife::HitOnce(const Entity& entity)
{
    if (std::find(HitIndices.begin(), HitIndices.end(), entity.Index) != HitIndices.end())
        return false;
    HitIndices.Append(entity.Index);
    return true;
}

// Handles one entity in the circle by its type. True means that an enemy or a fire place took the
// hit, which is what builds focus; bombs, shots, tears and pickups are moved but give false.
bool Entity_Knife::SwingHitsEntity(Entity& entity, Entity* owner, const Vector2& origin, const Vector2& hit,
                                   float damage, float force)
{
    const Entity* player = AsPlayer(owner);
    const EntityRef source = EntityRef::FromEntity(GetParent());
    if (entity.IsEnemy() && !entity.HasEntityFlags(EntityFlag::Friendly))
    {
        // Recorded before the tests below, so an enemy that refuses the damage is not tried again
        // in this swing.
        if (!HitOnce(entity))
            return false;
        if (entity.Type == NpcFireplace && entity.Variant <= kLastBreakableShield)
        {
            // One hit point against 1000 damage makes the break independent of the health that was
            // left.
            entity.HitPoints = 1.0f;
            entity.TakeDamage(1000.0f, 0, source, kHitCountdown);
            return true;
        }
        if (entity.Type == NpcShopkeeper || entity.IsDead())
            return false;
        if (!entity.HasEntityFlags(EntityFlag::NoKnockback))
            entity.AddVelocity(Unit(entity.Position - origin) * force * 50.0f / (entity.Mass + 50.0f));
        uint32_t flags = 0;
        if (entity.IsVulnerableEnemy() && player != nullptr && player->BlueFlyCount() < kFlyCap)
        {
            // The form gives the flag on every such hit, the item on one in six on average.
            if (player->HasPlayerForm(kFlyForm))
                flags = kFlyDamage;
            else if (player->HoldsCollectible(CollectibleFlyTears) && Random() % 6 == 0)
                flags = kFlyDamage;
        }
        if (!entity.TakeDamage(damage, flags, source, kHitCountdown))
            return false;
        if (entity.IsVulnerableEnemy())
        {
            Run::PlaySound(kHitSound, 1.0f, 10, false, 1.5f);
            Entity_Tear::ApplyTearFlagEffects(&entity, TearFlags, this, damage);
        }
        // The effects start from the hit point, and the target's size brings them back to its near
        // side.
        SpawnHitEffects(hit, entity.Position, damage, flags, false, entity.Size);
        return true;
    }
    if (entity.Type == EntBomb)
    {
        const auto* bomb = entity.ToBomb();
        // The owner's own fetus bomb is left alone while it is still in the air, which a negative
        // vertical offset shows.
        const bool ownFlying = bomb != nullptr && owner != nullptr && bomb->GetParent() == owner && bomb->IsFetus &&
                               bomb->PositionOffset.Y < 0.0f;
        if (!ownFlying && HitOnce(entity))
            entity.AddVelocity(Unit(entity.Position - origin) * force);
        return false;
    }
    if (entity.Type == EntProjectile)
    {
        // No entry in the hit list is made here; a dead projectile is left alone.
        if (owner != nullptr && !entity.IsDead())
            entity.BatBackAsTear(*owner, Unit(entity.Position - origin) * force);
        return false;
    }
    if (entity.Type == EntTear && owner != nullptr && entity.GetParent() == owner)
    {
        const auto* tear = entity.ToTear();
        if (tear != nullptr && HasTearFlag(tear->TearFlags, TearFlagGuided) && HitOnce(entity))
            entity.Velocity = Unit(entity.Position - Position) * force * 1.25f;
        return false;
    }
    if (entity.Type == EntPickup && entity.Variant != PickupCollectible && entity.Variant != PickupShopItem &&
        !entity.IsDead() && !entity.HasEntityFlags(EntityFlag::NoKnockback) && HitOnce(entity))
    {
        entity.AddVelocity(Unit(entity.Position - Position) * force);
        if (owner != nullptr && Contains(kCollectedPickups, entity.Variant))
        {
            // Both sides get the collision, as if the owner had touched the pickup.
            owner->HandleCollision(&entity, true);
            entity.HandleCollision(owner, false);
        }
    }
    return false;
}

// Works out how far down the sprite's tip lies after rotation and stores that as the tip offset.
// Without a null frame the last offset stays.
void Entity_Knife::UpdateTipOffset()
{
    const AnmFrame* tip = m_sprite.GetCurrentNullFrame(0);
    if (tip == nullptr)
        return;
    const float r = m_sprite.GetRotation() * 3.14159265f / 180.0f;
    // This is the vertical part of the rotated point: (0,20) gives 20 at rotation 0 and 0 at 90
    // degrees, while (10,0) gives 10 at 90 degrees.
    SetTipOffset(tip->YPosition * std::cos(r) + tip->XPosition * std::sin(r));
}
