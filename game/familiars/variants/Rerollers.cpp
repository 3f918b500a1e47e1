/*
 * Drives one wandering familiar along two paths. The registered handler moves it and, while the
 * room is uncleared, now and then rerolls or copies the pickups around it. TouchAsReroller deals
 * with contact and reports whether this variant claimed the touch, so it returns false only for
 * other variants. Both paths leave pickups and enemies alone once the room is clear, and both show
 * the same pose when they act.
 */
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "pickups/Entity_Pickup.h"

// The rerolling wanderer: it wanders diagonally, now and then turns the pickups it passes
// into others (or copies them), and meddles with the enemies it touches.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kRerollingWanderer = 93;
constexpr int32_t kPickupInterval = 15;
// Rolled only on frames that pass the interval test, so with 15 and one in ten a pass over the
// pickups comes about once in 150 frames.
constexpr uint32_t kHandleOneIn = 10;
constexpr uint32_t kCopyOneIn = 10;
constexpr float kCopySpread = 40.0f;
constexpr int32_t kTouchWindow = 7;
constexpr uint32_t kTouchOneIn = 10;
constexpr uint32_t kRerollEnemyOneIn = 30;
constexpr int32_t kTouchHitCountdown = 30;
constexpr float kWanderSpeed = 1.0f;

// Chests are handled only while closed.
bool IsClosedWhereItMatters(const Entity_Pickup& pickup)
{
    const bool chest = pickup.Variant == PickupChest || pickup.Variant == PickupBombChest ||
                       pickup.Variant == PickupLockedChest || pickup.Variant == PickupEternalChest;
    return !chest || pickup.SubType == ChestClosed;
}

bool IsRerollable(const Entity_Pickup& pickup)
{
    return pickup.Exists() && !pickup.IsDead() && pickup.Variant != PickupCollectible &&
           IsRerollablePickupVariant(pickup.Variant) && !pickup.FamiliarRerolled && IsClosedWhereItMatters(pickup);
}

// Most pickups become another in place; one in ten stays and gains a copy beside it.
void Reroll(Entity_Familiar& familiar, Entity_Pickup& pickup)
{
    if (Random() % kCopyOneIn != 0)
    {
        pickup.Morph(EntPickup, 0, 0, true);
        // Both outcomes set this mark and IsRerollable refuses it, so a later pass cannot reroll
        // the same pickup or its copy again.
        pickup.FamiliarRerolled = true;
        return;
    }
    // Marked before the spawn is tried, so a failed copy still uses up the pickup's turn.
    pickup.FamiliarRerolled = true;
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(pickup.Position, kCopySpread, false);
    auto* copy = Entity_Pickup::From(
        ActiveRoom().Spawn(EntPickup, pickup.Variant, spot, Vector2(), &familiar, 0, Random()));
    if (copy == nullptr)
        return;
    copy->FamiliarRerolled = true;
    copy->Update();
}

void RerollPickupsAround(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    bool handled = false;
    for (Entity* entity : list->QueryRadius(familiar.Position, familiar.Size,
                                            static_cast<uint32_t>(EntityPartition::PickupOrSlot)))
    {
        auto* pickup = entity->Type == EntPickup ? Entity_Pickup::From(entity) : nullptr;
        if (pickup == nullptr || !IsRerollable(*pickup))
            continue;
        Reroll(familiar, *pickup);
        handled = true;
    }
    if (handled)
        familiar.GetSprite().Play("Collide", true);
}

void RerollingWanderer(Entity_Familiar& familiar)
{
    if (familiar.IsFrame(kPickupInterval, familiar.Index) && !ActiveRoom().IsRoomClear() &&
        Random() % kHandleOneIn == 0)
        RerollPickupsAround(familiar);
    if (familiar.GetSprite().IsFinished(""))
        familiar.GetSprite().Play("Float", false);
    familiar.MoveDiagonally(kWanderSpeed);
}

bool RegisterAll()
{
    return FamiliarVariantTable::Register(kRerollingWanderer, &RerollingWanderer);
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace

bool Entity_Familiar::TouchAsReroller(Entity& other)
{
    if (Variant != kRerollingWanderer)
        return false;
    if (ActiveRoom().IsRoomClear())
        return true;
    if (IsFrame(kTouchWindow, Index))
        HitSet.Clear();
    if (HitSet.Contains(other.Index))
        return true;
    // Entered before the roll, so a touch that comes to nothing also counts and lasting contact
    // does not roll again until the set is cleared.
    HitSet.Insert(other.Index);
    if (Random() % kTouchOneIn != 0 || !other.IsVulnerableEnemy())
        return true;
    // The low bit picks damage or a status evenly. One time in 30 a non-boss gets kind 2 instead,
    // which makes a reroll about one in 300 counted touches; a boss skips that roll and stays at 0
    // or 1.
    uint32_t kind = Random() & 1u;
    if (!other.IsBoss() && Random() % kRerollEnemyOneIn == 0)
        kind = 2;
    if (kind == 0)
        other.TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), kTouchHitCountdown);
    else if (kind == 1)
        GiveRandomStatus(other);
    else
        ActiveRoom().RerollEnemy(&other);
    m_sprite.Play("Collide", true);
    return true;
}
