#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// The familiar items the friends item lends one of for the room.
constexpr int32_t kLentFamiliars[] = {8,   73,  10,  57,  67,  88,  95,  99,  100, 112, 113, 128, 264, 265,
                                      266, 267, 268, 269, 270, 273, 275, 277, 279, 280, 318, 320, 207};
constexpr int32_t kFamiliarLimit = 60;
constexpr float kCompanionDamage = 100.0f;
constexpr uint32_t kCompanionHitFlags = 4;
constexpr int32_t kHitCountdown = 30;

void UseSummonedEffect(Entity_Player& player, const ActiveUse& use)
{
    PlayActiveSound(ActiveSoundSummon);
    if (Entity* effect =
            ActiveRoom().Spawn(EntEffect, ActiveEffectSummoned, player.Position, Vector2(), &player, 0, Random()))
        effect->Update();
    PlayPickupAnimation(player, use);
}

void LendFamiliar(Entity_Player& player, const ActiveUse& use)
{
    PlayActiveSound(ActiveSoundFriends, 0.7f);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    const int32_t id = kLentFamiliars[rng.RandomInt(static_cast<uint32_t>(std::size(kLentFamiliars)))];
    const uint32_t copies = id == ActiveRefTwoFliesA || id == ActiveRefTwoFliesB ? rng.RandomInt(2) + 1 : 1;
    for (uint32_t i = 0; i < copies; ++i)
        player.GetEffects().AddCollectibleEffect(id, true);
}

// Every familiar item held comes once more for the room, while the room has space for them.
void CopyHeldFamiliars(Entity_Player& player)
{
    const EntityList* list = ActiveRoom().RoomEntities();
    const ItemConfig* items = player.Items();
    if (list == nullptr || items == nullptr)
        return;
    int32_t count = list->CountByType(EntFamiliar, -1, -1);
    bool added = false;
    for (const auto& item : items->GetCollectibles())
    {
        if (item == nullptr || item->Type != ItemConfig::ITEM_FAMILIAR || player.GetCollectibleNum(item->ID) <= 0)
            continue;
        if (++count > kFamiliarLimit)
            break;
        player.GetEffects().AddCollectibleEffect(item->ID, true);
        added = true;
    }
    if (!added && count < kFamiliarLimit)
        player.GetEffects().AddCollectibleEffect(ActiveRefFallbackFamiliar, true);
}

// The companion is hurt when it is there; otherwise it comes.
void CallCompanion(Entity_Player& player)
{
    std::vector<Entity*> companions;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            if (entity->Type == ActiveNpcCompanion && entity->SubType == ActiveNpcCompanionKind && entity->HitPoints > 1.0f &&
                entity->GetFrameCount() > 1)
                companions.push_back(entity);
    for (Entity* companion : companions)
        companion->TakeDamage(kCompanionDamage, kCompanionHitFlags, EntityRef::FromEntity(&player), kHitCountdown);
    if (!companions.empty())
        return;
    const float angle = RandomFloat() * 6.2831853f;
    const Vector2 at = player.Position + Vector2(std::cos(angle), std::sin(angle)) * 0.5f;
    ActiveRoom().Spawn(ActiveNpcCompanion, 0, at, Vector2(), &player, ActiveNpcCompanionKind, Random());
}

// Effects of main players only; a baby gets no animation.
bool UseMainOnlySummon(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 123:
        LendFamiliar(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 145:
        player.AddBlueFlies(static_cast<int32_t>(player.GetCollectibleRNG(use.Id).RandomInt(3)) + 2, player.Position,
                            nullptr);
        PlayUseAnimation(player, use);
        return true;
    case 288:
        for (uint32_t i = (Random() & 3u) + 1; i > 0; --i)
            player.ThrowBlueSpider(player.Position, Vector2());
        PlayUseAnimation(player, use);
        return true;
    case 357:
        CopyHeldFamiliars(player);
        PlayUseAnimation(player, use);
        return true;
    case 434:
        if (player.JarFlies <= 0)
            return true;
        player.AddBlueFlies(player.JarFlies, player.Position, nullptr);
        player.JarFlies = 0;
        PlayPickupAnimation(player, use);
        return true;
    default:
        return false;
    }
}

} // namespace

bool UseSummoningItem(Entity_Player& player, ActiveUse& use)
{
    if (use.Id == 56)
    {
        UseSummonedEffect(player, use);
        return true;
    }
    if (use.Id == ActiveRefNeverCopied)
    {
        CallCompanion(player);
        PlayUseAnimation(player, use);
        return true;
    }
    if (!IsMainPlayer(player))
        return use.Id == 123 || use.Id == 145 || use.Id == 288 || use.Id == 357 || use.Id == 434;
    return UseMainOnlySummon(player, use);
}
