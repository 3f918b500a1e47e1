/*
 * Fires two of the player's weapons: a burst released after a full charge, and a tear that stays
 * out and is steered by the aim. The burst passes its charge on through the WeaponStep, while the
 * steered tear is held in WeaponEntity between calls. Once that tear exists, a call pushes it and
 * then brings its chain, satellites and side shots up to date. Chain and satellite tears copy
 * damage, flags and colour from the leader when they are made, so later changes to the leader are
 * not copied here.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/AimAxis.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBurstSize = 12;
constexpr int32_t kSpearBurstSize = 7;
constexpr int32_t kSpearBeamBurstSize = 5;
constexpr int32_t kBombBurstSize = 5;
constexpr int32_t kSatelliteCount = 5;
// Limits both the fixed array and the walk along the child links, so even a chain that loops back
// on itself cannot hang the game.
constexpr int32_t kMaxChain = 32;
constexpr float kGuidedHeight = -40.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kTwoPi = 2.0f * 3.14159265f;

Vector2 Turned(const Vector2& v, float degrees)
{
    const float a = degrees * kDegreesToRadians;
    return Vector2(v.X * std::cos(a) - v.Y * std::sin(a), v.X * std::sin(a) + v.Y * std::cos(a));
}

// A short aim keeps its length, so a light push steers gently, while a longer one is cut to length
// 1.
Vector2 Steering(const Vector2& aim)
{
    return aim.LengthSquared() > 1.0f ? aim.Normalized() : aim;
}

// Gives a one in d chance, with d held at 1 or more so that the modulo cannot divide by zero. With
// start 8 and factor 1, luck 0 gives one in 8, luck 7 makes it certain and luck -1 gives one in 9.
bool LuckChance(int32_t start, float factor, float luck)
{
    const int32_t d = std::max(1, start - static_cast<int32_t>(factor * luck));
    return Random() % static_cast<uint32_t>(d) == 0;
}

// Tears made around a guided tear fly high, share its damage, flags and colour, and ignore the
// grid: the guided tear leads them.
void DressAround(Entity_Tear& tear, Entity_Tear& guided, float scale)
{
    tear.SetParent(&guided);
    tear.Height = kGuidedHeight;
    tear.PositionOffset.Y = tear.FallingAcceleration <= 0.001f ? -35.0f : kGuidedHeight;
    tear.SetCollisionDamage(guided.CollisionDamage);
    tear.BaseDamage = guided.CollisionDamage;
    tear.SetTearFlags(guided.TearFlags & ~TearFlagBit(TearFlagDetonate));
    tear.SetColor(guided.GetColor(), -1, 255, false, true);
    // The size is relative to the leader: 0.5 beside a leader of scale 1.96 gives 0.98. BaseScale
    // copies the result, so it must be set after Scale.
    tear.Scale = std::max(scale * guided.Scale, 0.01f);
    tear.BaseScale = tear.Scale;
    tear.ResetSpriteScale();
    tear.SetGridCollisionClass(EntityGridCollisionClass::None);
}

// The last check wins, so the bomb item gives 5 whatever the spear gave. This is the base size,
// before FireChargedBurst adds the volley's extra shots.
int32_t ChargedBurstSize(PlayerView& player)
{
    int32_t n = kBurstSize;
    if (player.GetInventory().HasCollectible(CollectibleSpear))
        n = player.GetInventory().HasCollectible(CollectibleBeam) ? kSpearBeamBurstSize : kSpearBurstSize;
    if (player.GetInventory().HasCollectible(CollectibleFewerScatterShots))
        n = kBombBurstSize;
    return n;
}

} // namespace

// WeaponCharge is read as the old charge and step.Charge takes the new one. Holding fire counts up
// until MaxFireDelay is reached, and the burst goes off on release.
void PlayerWeapons::FireChargedBurst(WeaponStep& step)
{
    const int32_t maxDelay = m_stats.MaxFireDelay;
    Vector2 d = MajorAxisWithSign(m_owner.LastMoveDirection());
    if (m_inventory.HasCollectible(CollectibleFreeAim))
        d = m_owner.LastMoveDirection().LengthSquared() > 0.0f ? m_owner.LastMoveDirection().Normalized() : m_owner.LastMoveDirection();
    if (step.Shooting)
    {
        if (WeaponCharge < maxDelay)
        {
            // Updates flagged as interpolation add nothing; counting them too would fill the
            // charge in less time than MaxFireDelay sets.
            if (!m_owner.HasEntityFlags(EntityFlag::InterpolationUpdate))
                step.Charge = WeaponCharge + 1;
        }
        else
            PulseBabyFiringColor();
        HeadFrameDelay = 1;
        return;
    }
    // Let go before the charge is full: nothing fires and the charge is lost.
    if (WeaponCharge < maxDelay)
    {
        step.Charge = 0;
        return;
    }
    // A negative number is subtracted, so the delay grows with maxDelay: 30 gives 7 + 13 = 20,
    // while 10 gives 7 + 4 = 11, which is also the minimum.
    HeadFrameDelay = std::max(7 - static_cast<int32_t>(-0.45f * static_cast<float>(maxDelay)), 11);
    // Shot speed is left out here because it is applied where the shots are made; adding it here
    // as well would count it twice.
    Vector2 v = d * 10.0f + GetTearMovementInheritance(d);
    if (m_inventory.HasCollectible(CollectibleExplodingTears))
        v = v * (0.7f + 0.2f * RandomFloat());
    const bool bombs = m_inventory.HasCollectible(CollectibleFewerScatterShots);
    // Bombs give null, which makes the loop below skip the changes to fall and size that apply to
    // tears.
    const auto shoot = [&](const Vector2& velocity, bool burst) -> Entity_Tear* {
        if (bombs)
        {
            FireBomb(m_owner.Position, velocity);
            return nullptr;
        }
        return FireTear(m_owner.Position, velocity, true, !burst, burst);
    };
    bool backward = false;
    bool sideways = false;
    // The four-way roll is reached when the back shot item is missing or its roll fails, so at
    // most one of the two items adds shots to a burst.
    if (m_inventory.HasCollectible(CollectibleTurretBackShot) && LuckChance(2, 0.5f, m_stats.Luck))
        backward = true;
    else if (m_inventory.HasCollectible(CollectibleTurretFourWay) && LuckChance(8, 1.0f, m_stats.Luck))
        backward = sideways = true;
    if (backward)
        shoot(v * -m_stats.ShotSpeed, false);
    if (sideways)
    {
        shoot(Vector2(-v.Y, v.X) * m_stats.ShotSpeed, false);
        shoot(Vector2(v.Y, -v.X) * m_stats.ShotSpeed, false);
    }
    const int32_t n = ChargedBurstSize(m_owner);
    const MultiShotParams& volley = step.Volley;
    const int32_t groups = std::max(volley.NumGroups, 1);
    // The base size grows by a fifth for each of NumTears, with the extra rounded down, and is
    // then split over the groups, rounded up. Size 12 with NumTears 1 gives 12 + 2 = 14; three
    // groups then get 5 each, 15 in total.
    const int32_t perGroup = static_cast<int32_t>(
        std::ceil(static_cast<float>(n + static_cast<int32_t>(static_cast<float>(n) / 5.0f * volley.NumTears)) /
                  static_cast<float>(groups)));
    for (int32_t g = 0; g < groups; ++g)
    {
        // Groups fan out evenly from minus to plus the spread angle: three groups at 20 degrees
        // take -20, 0 and 20. A single group goes straight ahead, which also avoids a division by
        // zero.
        const float angle = groups == 1 ? 0.0f
                                        : -volley.GroupSpreadAngle +
                                              2.0f * volley.GroupSpreadAngle * static_cast<float>(g) / (groups - 1);
        const Vector2 vg = Turned(v, angle);
        for (int32_t k = 0; k < perGroup; ++k)
        {
            const float r = RandomFloat();
            const float b = kTwoPi * RandomFloat();
            // The random push of up to 3.5 is added after shot speed, so the scatter is as wide
            // for slow shots as for fast ones.
            Entity_Tear* tear = shoot(vg * m_stats.ShotSpeed + Vector2(std::cos(b), std::sin(b)) * (3.5f * r), true);
            if (tear == nullptr)
                continue;
            // Exploding and bouncing tears keep their own fall. The others get between -10 and 5
            // on top of the falling speed stat, so they come down at different distances.
            if (!m_inventory.HasCollectible(CollectibleExplodingTears) && !HasTearFlag(tear->TearFlags, TearFlagBounceOffFloor))
            {
                tear->FallingAcceleration = m_stats.TearFallingAcceleration + 0.5f;
                tear->FallingSpeed = m_stats.TearFallingSpeed - 15.0f * RandomFloat() + 5.0f;
            }
            // The factor is about 0.9 or 1.3 with equal odds, plus up to 0.05, so a burst mixes
            // small and large tears.
            const float grow = 0.9f + 0.4f * static_cast<float>(Random() % 2) + 0.05f * RandomFloat();
            tear->Scale = std::max(grow * tear->Scale, 0.01f);
            tear->BaseScale = tear->Scale;
            tear->ResetSpriteScale();
        }
    }
    step.Charge = 0;
}

// Returns null if the spawn fails, otherwise a tear that has had one update with its final values.
// Damage 4 gives a scale of 0.16 + 1.5 + 0.3 = 1.96.
Entity_Tear* PlayerWeapons::SpawnGuidedTear(int32_t subtype, uint64_t extraFlags)
{
    const TearParams q = GetTearHitParams(WeaponTypeGuidedTear, 1.0f, EyeSide);
    auto* tear = Entity_Tear::From(
        ActiveRoom().Spawn(EntTear, q.TearVariant, m_owner.Position + Vector2(0.0f, 5.0f), Vector2(), &m_owner, subtype, Random()));
    if (tear == nullptr)
        return nullptr;
    tear->SetParent(&m_owner);
    tear->Height = kGuidedHeight;
    tear->PositionOffset.Y = tear->FallingAcceleration <= 0.001f ? -35.0f : kGuidedHeight;
    tear->SetCollisionDamage(q.TearDamage);
    tear->BaseDamage = q.TearDamage;
    tear->SetTearFlags(q.TearFlags | extraFlags);
    tear->SetColor(q.TearColor, -1, 255, false, true);
    // A big tear: the more damage, the bigger.
    tear->Scale = std::max(0.04f * q.TearDamage + 1.5f + 0.15f * std::sqrt(q.TearDamage), 0.01f);
    tear->BaseScale = tear->Scale;
    tear->ResetSpriteScale();
    tear->Update();
    return tear;
}

void PlayerWeapons::FireGuidedTear(WeaponStep& step)
{
    auto* guided = Entity_Tear::From(WeaponEntity.Get());
    if (guided == nullptr)
    {
        // The tracked entity may be something other than a tear, such as another weapon's object;
        // it is removed before its place is taken.
        if (Entity* held = WeaponEntity.Get())
            held->Remove();
        guided = SpawnGuidedTear(0, TearFlagBit(TearFlagGuided));
        // Steering starts with the next call. If the spawn failed, null is stored and the next
        // call tries again.
        Entity::SetTracked(WeaponEntity, guided);
        return;
    }
    if (step.Shooting)
    {
        Vector2 d = Steering(step.Aim);
        if (m_inventory.HasCollectible(CollectibleTwoWay) && !m_inventory.HasCollectible(CollectibleDoubleShot))
            d = Turned(d, 45.0f);
        // Steering is skipped at zero friction, since the division would give an endless or
        // undefined velocity.
        if (guided->Friction != 0.0f)
            guided->Velocity += d * m_stats.ShotSpeed / guided->Friction;
    }
    // The upkeep from here on also runs while the player is not shooting, because the tear stays
    // out.
    KeepGuidedChain(*guided, step.Volley.NumTears);
    if (m_inventory.HasCollectible(CollectibleScatterFew))
        KeepGuidedSatellites(*guided);
    SprayFromGuided(*guided);
}

// The chain is a list linked through GetChild. It is read into an array, grown or cut to numTears
// - 1 and linked again: with numTears 3 and one link present, one tear is added. Added tears have
// the leader as parent, while the child links hold the order.
void PlayerWeapons::KeepGuidedChain(Entity_Tear& guided, int32_t numTears)
{
    std::array<Entity_Tear*, kMaxChain> chain{};
    int32_t count = 0;
    // The type check makes the cast below valid and ends the walk at a child that is not a tear.
    for (Entity* link = guided.GetChild(); link != nullptr && link->Type == EntTear && count < kMaxChain;
         link = link->GetChild())
        chain[count++] = static_cast<Entity_Tear*>(link);
    const int32_t wanted = std::min(std::max(numTears - 1, 0), kMaxChain);
    if (count < wanted)
    {
        const TearParams q = GetTearHitParams(WeaponTypeGuidedTear, 1.0f, EyeSide);
        while (count < wanted)
        {
            auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, q.TearVariant, m_owner.Position + Vector2(0.0f, 5.0f),
                                                                       Vector2(), &m_owner, 0, Random()));
            // A shorter chain is still linked up, and the next call finds the count too low and
            // tries again.
            if (tear == nullptr)
                break;
            DressAround(*tear, guided, 0.5f);
            chain[count++] = tear;
        }
    }
    // Cutting from the tail keeps the front links. The relinking must follow, as it drops the
    // pointers to the removed tears.
    while (count > wanted)
        chain[--count]->Remove();
    guided.SetChild(count > 0 ? chain[0] : nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        chain[i]->SetChild(i + 1 < count ? chain[i + 1] : nullptr);
        // A new tear gets its first update after the links are set, so that update sees the right
        // child.
        if (chain[i]->GetFrameCount() == 0)
            chain[i]->Update();
    }
}

// Satellites come as a set: one survivor is enough to hold back a new batch, so lost ones are not
// replaced one by one.
void PlayerWeapons::KeepGuidedSatellites(Entity_Tear& guided)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // Subtype and parent together pick out this leader's own satellites. The search is over before
    // spawning starts, so the list is not changed during the walk.
    for (Entity* entity : list->GetRoomList())
        if (entity->Type == EntTear && entity->SubType == TearSubTypeSatellite && entity->GetParent() == &guided &&
            entity->Exists())
            return;
    const TearParams q = GetTearHitParams(WeaponTypeGuidedTear, 1.0f, EyeSide);
    for (int32_t i = 0; i < kSatelliteCount; ++i)
    {
        const float r = 5.0f + 20.0f * RandomFloat();
        const float b = kTwoPi * RandomFloat();
        const Vector2 offset(r * std::cos(b), r * std::sin(b));
        auto* tear = Entity_Tear::From(
            ActiveRoom().Spawn(EntTear, q.TearVariant, m_owner.Position + offset, Vector2(), &m_owner, TearSubTypeSatellite, Random()));
        if (tear == nullptr)
            continue;
        // The spawn point is measured from the player but the parent is the leader, so the offset
        // is stored on the tear as well.
        tear->SetParentOffset(offset);
        DressAround(*tear, guided, 0.5f + 0.75f * RandomFloat());
    }
}

// The two item rolls are separate, so both can fire in the same call, unlike in the charged burst.
// The interval is held at 1 or more even if MaxFireDelay drops to 0 or below.
void PlayerWeapons::SprayFromGuided(Entity_Tear& guided)
{
    const int32_t every = std::max(m_stats.MaxFireDelay, 1);
    if (!m_owner.IsFrame(every, 0))
        return;
    const float speed = 10.0f * m_stats.ShotSpeed;
    // The chance is one in 100 less 5 per point of luck: luck 10 gives one in 50, and by luck 20
    // it is certain.
    if (m_inventory.HasCollectible(CollectibleTurretFourWay) &&
        Random() % static_cast<uint32_t>(std::max(1, static_cast<int32_t>(std::max(1.0f, 100.0f - 5.0f * m_stats.Luck)))) == 0)
        for (const Vector2& v : {Vector2(speed, 0), Vector2(-speed, 0), Vector2(0, speed), Vector2(0, -speed)})
            FireTear(guided.Position, v, true, false, true);
    // The odds start at one in 50 and are certain by luck 10, where 50 - 50 = 0 is raised to 1.
    // The shot leaves in a random direction.
    if (m_inventory.HasCollectible(CollectibleTurretBackShot) &&
        Random() % static_cast<uint32_t>(std::max(1, static_cast<int32_t>(std::max(1.0f, 50.0f - 5.0f * m_stats.Luck)))) == 0)
    {
        const float b = kTwoPi * RandomFloat();
        FireTear(guided.Position, Vector2(std::cos(b), std::sin(b)) * speed, true, false, true);
    }
}
