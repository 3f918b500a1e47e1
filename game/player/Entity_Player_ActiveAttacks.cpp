#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBookDamage = 40.0f;
constexpr float kSlowingDamage = 10.0f;
constexpr float kSlowValue = 0.9f;
constexpr float kRoomWipeDamage = 9999999.0f;
constexpr float kSelfHurtDamage = 2.0f;
constexpr uint32_t kSelfHurtFlags = 0x20;
constexpr int32_t kHitCountdown = 30;
constexpr float kRingTearSpeed = 10.0f;
constexpr int32_t kRingTears = 8;
constexpr float kFartRadius = 85.0f;
constexpr uint64_t kKillJarMark = 1ull << 28;
constexpr uint32_t kBleedHeartPercent = 15;

// The room's entities before the use changes them.
std::vector<Entity*> RoomEntities()
{
    std::vector<Entity*> entities;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            entities.push_back(entity);
    return entities;
}

int32_t CooldownOf(const Entity_Player& player, int32_t id)
{
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    return item != nullptr ? item->MaxCooldown : 0;
}

EntityRef Source(const Entity_Player& player)
{
    return EntityRef::FromEntity(&player);
}

void UseBanishingBook(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundChime);
    for (Entity* entity : RoomEntities())
    {
        if (entity->IsDead())
            continue;
        if (entity->Type == ActiveNpcBookBane)
        {
            player.Kill();
            return;
        }
        if (entity->Type == ActiveNpcBookFoeA || entity->Type == ActiveNpcBookFoeB)
        {
            entity->Kill();
            Run::UnlockAchievement(ActiveAchievementBookFoe);
            return;
        }
    }
}

void UseRoomBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    const bool mark = player.HasCollectible(ActiveRefKillJar);
    for (Entity* entity : RoomEntities())
    {
        if (!entity->IsEnemy() || entity->HasEntityFlags(EntityFlag::NotTargetable))
            continue;
        entity->TakeDamage(kBookDamage, 0, Source(player), kHitCountdown);
        if (mark)
            entity->AddEntityFlags(kKillJarMark);
    }
}

void UseSlowingBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    const int32_t duration = CooldownOf(player, ActiveRefSlowingItem);
    const ColorMod tint(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    for (Entity* entity : RoomEntities())
    {
        if (!entity->IsVulnerableEnemy() || entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        entity->AddSlowing(Source(player), duration, kSlowValue, tint);
        entity->TakeDamage(kSlowingDamage, 0, Source(player), kHitCountdown);
    }
}

bool UseCoinBlast(Entity_Player& player)
{
    if (player.GetNumCoins() < 1)
        return false;
    PlayActiveSound(ActiveSoundCoinSlam);
    player.AddCoins(-1);
    Run::ShakeScreen(15);
    for (Entity* entity : RoomEntities())
        if (entity->IsVulnerableEnemy())
            entity->TakeDamage(2.0f * player.Stats.Damage, 0, Source(player), kHitCountdown);
    return true;
}

void UseRoomWipe(Entity_Player& player, const ActiveUse& use)
{
    if (player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    // Not built yet: the item timer that keeps the room's enemies from coming back and the
    // blood from the walls.
    for (Entity* entity : RoomEntities())
        if (entity->IsActiveEnemy(false))
            entity->TakeDamage(kRoomWipeDamage, 0, Source(player), kHitCountdown);
    Run::ShakeScreen(30);
}

void UseBleedingBlast(Entity_Player& player, const ActiveUse& use)
{
    bool hit = false;
    for (Entity* entity : RoomEntities())
        if (entity->IsVulnerableEnemy())
        {
            entity->TakeDamage(player.Stats.Damage + entity->MaxHitPoints / 10.0f, 0, EntityRef(), kHitCountdown);
            hit = true;
        }
    if (hit && player.GetCollectibleRNG(use.Id).RandomInt(100) < kBleedHeartPercent)
    {
        const bool noContainers = player.Health.MaxHearts == 0 && player.Health.BoneHearts == 0;
        if (Entity* heart = SpawnPickup(player, PickupHeart, noContainers ? 8 : 2, FreeSpot(player), Random()))
            heart->Update();
    }
}

void UseTearRing(Entity_Player& player)
{
    for (int32_t i = 0; i < kRingTears; ++i)
    {
        const float angle = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
        player.FireTear(player.Position, Vector2(std::cos(angle), std::sin(angle)) * kRingTearSpeed, true, true,
                        false);
    }
}

void UseSelfHurtBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    player.ResetDamageCooldown();
    player.TakeDamage(kSelfHurtDamage, kSelfHurtFlags, EntityRef(), kHitCountdown);
    player.UseActiveItem(ActiveBookUseItem, false, true, false, true);
    Run::ShakeScreen(8);
}

// Effects only main players have; false for ids of other families.
bool UseMainOnlyAttack(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 41:
        for (Entity* entity : RoomEntities())
            if (entity->IsVulnerableEnemy())
                entity->AddFear(Source(player), CooldownOf(player, ActiveRefFreezeItem));
        break;
    case 171:
        UseSlowingBlast(player);
        break;
    case 186:
        UseSelfHurtBlast(player);
        break;
    case 295:
        if (!UseCoinBlast(player))
            return true;
        break;
    case 475:
        UseRoomWipe(player, use);
        break;
    default:
        return false;
    }
    PlayUseAnimation(player, use);
    return true;
}

} // namespace

bool UseAttackItem(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 33:
        UseBanishingBook(player);
        break;
    case 35:
        if (IsMainPlayer(player) || use.AllowNonMain)
            UseRoomBlast(player);
        break;
    case 39:
        for (Entity* entity : RoomEntities())
            if (entity->IsVulnerableEnemy())
                entity->AddFreeze(Source(player), CooldownOf(player, ActiveRefFreezeItem));
        break;
    case 111:
        ActiveRoom().FartFrom(player.Position, kFartRadius, &player);
        return true;
    case 323:
        UseTearRing(player);
        break;
    case 507:
        UseBleedingBlast(player, use);
        break;
    case 41:
    case 171:
    case 186:
    case 295:
    case 475:
        if (IsMainPlayer(player))
            return UseMainOnlyAttack(player, use);
        break;
    default:
        return false;
    }
    PlayUseAnimation(player, use);
    return true;
}
