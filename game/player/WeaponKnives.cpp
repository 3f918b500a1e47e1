/*
 * Takes a knife through charging, throwing and aiming, or, with the steering item, pushes a free
 * one about. Fire first matches the extra knives to the items and makes the main knife if none is
 * tracked; otherwise it dresses them all, counts the charge or throws, and aims last. The handles
 * in player.Weapons carry the knives from step to step, while the charge is read from the player
 * and written to the step. FireSteered replaces this whole path and keeps a child chain behind the
 * main knife.
 */
#include "player/WeaponKnives.h"

#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "player/AimAxis.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

// The extra knives of the back-shot and four-way items sit at these angles from the main one.
constexpr float kExtraKnifeAngles[PlayerWeapons::kExtraKnifeCount] = {180.0f, 90.0f, -90.0f};
constexpr int32_t kMaxTrailingKnives = 16;

// Succeeds once in d draws. Luck shrinks d down to 1, a floor that also keeps the modulo from
// dividing by zero. With start 2 and factor 0.5, luck 0 gives one in two, luck 2 certainty and
// luck -2 one in three.
bool LuckChance(int32_t start, float factor, float luck)
{
    const int32_t d = std::max(1, start - static_cast<int32_t>(factor * luck));
    return Random() % static_cast<uint32_t>(d) == 0;
}

// Shortened to unit length when longer, kept when shorter: a light push steers lightly.
Vector2 SteeringInput(const Vector2& aim)
{
    return aim.Length() > 1.0f ? aim.Normalized() : aim;
}

void DressKnife(const Entity_Player& player, Entity_Knife& knife, uint64_t extraFlags)
{
    knife.SetColor(player.Stats.TearColor, -1, 255, false, true);
    knife.TearFlags = player.Stats.TearFlags | extraFlags;
    knife.SetCollisionDamage(player.Stats.Damage);
}

void RemoveTracked(EntityHandle& handle)
{
    if (Entity* entity = handle.Get())
        entity->Remove();
    Entity::SetTracked(handle, nullptr);
}

} // namespace

float WeaponKnives::ThrowRange(float tearHeight, bool longRange)
{
    // Range comes from a negative tear height: -20 gives 200, and -40 gives 400, cut to 300
    // without the range item. The 0.1 floor keeps a zero or positive height from giving a range of
    // zero or less.
    const float range = std::min(-10.0f * tearHeight, longRange ? 100000.0f : 300.0f);
    return std::max(range, 0.1f);
}

bool WeaponKnives::ThrowsExtras(const Entity_Player& player)
{
    // A failed draw here falls through to the four-way draw, so a player with both items gets two
    // chances.
    if (player.Inventory.HasCollectible(CollectibleTurretBackShot) && LuckChance(2, 0.5f, player.Stats.Luck))
        return true;
    return player.Inventory.HasCollectible(CollectibleTurretFourWay) && LuckChance(8, 1.0f, player.Stats.Luck);
}

void WeaponKnives::Fire(Entity_Player& player, WeaponStep& step)
{
    if (player.Inventory.HasCollectible(CollectibleTearChain))
    {
        FireSteered(player, step);
        return;
    }
    KeepExtraKnives(player);
    auto* knife = Entity_Knife::From(player.Weapons.WeaponEntity.Get());
    if (knife == nullptr)
    {
        // Another kind of entity in the slot has to go first, or it would stay in the room after
        // the handle moves to the knife.
        RemoveTracked(player.Weapons.WeaponEntity);
        knife = player.Weapons.FireKnife(&player, 0.0f, true, KnifeHeld);
        Entity::SetTracked(player.Weapons.WeaponEntity, knife);
        if (knife != nullptr)
            knife->Update();
        return;
    }
    Vector2 offset(0.0f, -10.0f);
    if (player.Stats.CanFly)
        offset += player.GetFlyingOffset() / 0.65f;
    Entity_Knife* held[kHeldKnifeCount] = {};
    HeldKnives(player, *knife, held);
    for (Entity_Knife* each : held)
        if (each != nullptr)
        {
            DressKnife(player, *each, 0);
            each->PositionOffset = offset;
        }
    // Holding the shot charges only a knife that is not flying. The else branch also needs a knife
    // that is not flying, so there shooting has stopped: that is the release, and it throws if a
    // charge was built.
    if (step.Shooting && !knife->IsFlying())
    {
        // Interpolation updates add nothing, or the charge would build faster whenever they run.
        if (!player.HasEntityFlags(EntityFlag::InterpolationUpdate))
            step.Charge = player.Weapons.WeaponCharge + 1;
    }
    else if (!knife->IsFlying() && player.Weapons.WeaponCharge > 0)
        Throw(player, *knife, step);
    // Comes after the throw: Aim returns early for a knife in flight and so leaves the volley
    // offset that Throw gave it, unless the guide beam item is held.
    Aim(player, *knife, step.Aim);
    const bool leaving = knife->IsFlying() && knife->KnifeDistance < 25.0f && knife->KnifeVelocity > 0.0f;
    player.Weapons.HeadFrameDelay = leaving ? 15 : 7;
}

// Packs the knives without gaps, so an index here is not the slot number of an extra knife. The
// array has room for the main knife and three extras; more slots would need a larger
// kHeldKnifeCount.
void WeaponKnives::HeldKnives(Entity_Player& player, Entity_Knife& main, Entity_Knife* (&knives)[kHeldKnifeCount])
{
    int32_t count = 0;
    knives[count++] = &main;
    for (EntityHandle& handle : player.Weapons.WeaponEntityExtras)
        if (auto* extra = Entity_Knife::From(handle.Get()))
            knives[count++] = extra;
}

int32_t WeaponKnives::ExtraKnivesKept(const Entity_Player& player)
{
    return player.Inventory.HasCollectible(CollectibleTurretFourWay)   ? PlayerWeapons::kExtraKnifeCount
           : player.Inventory.HasCollectible(CollectibleTurretBackShot) ? 1
                                                  : 0;
}

void WeaponKnives::KeepExtraKnives(Entity_Player& player)
{
    const int32_t kept = ExtraKnivesKept(player);
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
    {
        EntityHandle& handle = player.Weapons.WeaponEntityExtras[i];
        // Slot order matters: the back-shot item keeps only slot 0, the knife at 180 degrees, and
        // losing an item empties the slots past the kept count.
        if (i >= kept)
        {
            RemoveTracked(handle);
            continue;
        }
        if (handle.Get() != nullptr)
            continue;
        if (Entity_Knife* knife = player.Weapons.FireKnife(&player, 0.0f, true, KnifeHeld))
        {
            knife->Rotation = kExtraKnifeAngles[i];
            Entity::SetTracked(handle, knife);
            knife->Update();
        }
    }
}

void WeaponKnives::Throw(Entity_Player& player, Entity_Knife& knife, WeaponStep& step)
{
    // A full charge takes four fire delays: at a delay of 10, a charge of 20 throws at 0.5 and one
    // above 40 counts as 40. A delay of zero throws at full strength instead of dividing by zero.
    const int32_t full = 4 * player.Stats.MaxFireDelay;
    const int32_t charge = std::min(player.Weapons.WeaponCharge, full);
    const float fraction = full > 0 ? static_cast<float>(charge) / static_cast<float>(full) : 1.0f;
    const float range = ThrowRange(player.Stats.TearHeight, player.Inventory.HasCollectible(CollectibleLongReach));
    knife.Shoot(fraction, range);
    const MultiShotParams& volley = step.Volley;
    for (int32_t i = 0; i < volley.NumTears; ++i)
    {
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
            i, WeaponTypeKnife, Vector2(1.0f, 0.0f), player.Stats.ShotSpeed, volley);
        const float angle = pv.Velocity.GetAngleDegrees();
        // The middle entry is the main knife itself, turned by its offset, and the others are
        // copies fired from it: of three tears, entry 1 is the main knife. The volley is laid out
        // along (1, 0), so its angles are relative to the knife.
        if (i == volley.NumTears / 2)
            knife.RotationOffset = NormalizeAngle(angle);
        else if (Entity_Knife* copy = player.Weapons.FireKnife(&knife, angle, false, KnifeHeld))
            copy->Update();
    }
    if (ThrowsExtras(player))
        for (EntityHandle& handle : player.Weapons.WeaponEntityExtras)
            if (auto* extra = Entity_Knife::From(handle.Get()))
                ThrowExtra(player, *extra, fraction, range);
    step.Charge = 0;
}

void WeaponKnives::ThrowExtra(Entity_Player& player, Entity_Knife& extra, float fraction, float range)
{
    extra.Shoot(fraction, range);
    auto copy = [&](float offset) {
        if (Entity_Knife* knife = player.Weapons.FireKnife(&extra, offset, false, KnifeHeld))
            knife->Update();
    };
    if (player.Inventory.HasCollectible(CollectibleQuadShot))
    {
        // With the 5 degrees set on the extra knife itself, this makes an even fan at -15, -5, 5
        // and 15.
        for (float offset : {15.0f, -15.0f, -5.0f})
            copy(offset);
        extra.RotationOffset = 5.0f;
    }
    else if (player.Inventory.HasCollectible(CollectibleTripleShot) || player.PlayerType == PlayerTypeUnlucky)
        for (float offset : {-8.0f, 8.0f})
            copy(offset);
}

void WeaponKnives::Aim(Entity_Player& player, Entity_Knife& knife, const Vector2& aim)
{
    const bool quickAim = player.Inventory.HasCollectible(CollectibleGuideBeam);
    // A knife in flight keeps its heading, except with the guide beam item, which goes on turning
    // it but limits the aim to one axis.
    if (knife.IsFlying() && !quickAim)
        return;
    Vector2 a = aim;
    // Without aim input there is no angle to take, so the knife follows the head.
    if (a.X == 0.0f && a.Y == 0.0f)
        a = DirectionToVector(player.Weapons.HeadDirection);
    if (quickAim)
        a = MajorAxisWithSign(a);
    const float angle = a.GetAngleDegrees();
    knife.Rotation = angle;
    knife.RotationOffset = 0.0f;
    for (int32_t i = 0; i < PlayerWeapons::kExtraKnifeCount; ++i)
        if (auto* extra = Entity_Knife::From(player.Weapons.WeaponEntityExtras[i].Get()))
        {
            extra->Rotation = NormalizeAngle(angle + kExtraKnifeAngles[i]);
            extra->RotationOffset = 0.0f;
        }
}

void WeaponKnives::FireSteered(Entity_Player& player, WeaponStep& step)
{
    const uint64_t free = TearFlagBit(TearFlagGuided);
    auto* knife = Entity_Knife::From(player.Weapons.WeaponEntity.Get());
    if (knife == nullptr)
    {
        RemoveTracked(player.Weapons.WeaponEntity);
        // The free kind of knife flies by its own velocity; a path knife without a path would
        // be dropped on its first update.
        knife = player.Weapons.FireKnife(&player, 0.0f, false, KnifeHeld);
        Entity::SetTracked(player.Weapons.WeaponEntity, knife);
        if (knife == nullptr)
            return;
        // Dressed before its first update, so that update already sees the guided flag. The call
        // further down repeats this on each step to follow the player's stats.
        DressKnife(player, *knife, free);
        knife->Update();
    }
    for (EntityHandle& handle : player.Weapons.WeaponEntityExtras)
        RemoveTracked(handle);
    DressKnife(player, *knife, free);
    if (ActiveRoom().RoomFrameCount() == 0)
        knife->Position = player.Position;
    if (step.Shooting && knife->Friction != 0.0f)
        knife->Velocity += SteeringInput(step.Aim) * (player.Stats.ShotSpeed * 1.25f / knife->Friction);
    KeepTrailingKnives(player, *knife, step.Volley.NumTears);
}

// Brings the chain to one knife fewer than the volley, at most 16: four tears want three trailing
// knives, one tear wants none. The links are read into an array, changed there and written back in
// order.
void WeaponKnives::KeepTrailingKnives(Entity_Player& player, Entity_Knife& knife, int32_t numTears)
{
    Entity_Knife* chain[kMaxTrailingKnives] = {};
    int32_t count = 0;
    for (Entity* link = knife.GetChild(); link != nullptr && link->Type == EntKnife && count < kMaxTrailingKnives;
         link = link->GetChild())
        chain[count++] = static_cast<Entity_Knife*>(link);
    const int32_t wanted = std::min(std::max(numTears - 1, 0), kMaxTrailingKnives);
    while (count < wanted)
    {
        Entity_Knife* trailing = player.Weapons.FireKnife(&knife, 0.0f, false, KnifeHeld);
        // Without this exit a failing spawn would keep count below wanted and the loop would not
        // end.
        if (trailing == nullptr)
            break;
        DressKnife(player, *trailing, TearFlagBit(TearFlagGuided));
        chain[count++] = trailing;
    }
    while (count > wanted)
        chain[--count]->Remove();
    // Relinking after both loops leaves no child pointer to a removed knife and ends the chain
    // with null.
    knife.SetChild(count > 0 ? chain[0] : nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        chain[i]->SetChild(i + 1 < count ? chain[i + 1] : nullptr);
        // New knives get their first update only now, when their place in the chain is set.
        if (chain[i]->GetFrameCount() == 0)
            chain[i]->Update();
    }
}

void FireKnifeBlock(Entity_Player& player, WeaponStep& step)
{
    WeaponKnives::Fire(player, step);
}
