/*
 * Carries out the cards numbered 1 to 22 through UseTarotCard, which returns true for these and
 * false for other numbers. Many entries are a single call into CardEffects, to teleport, lend a
 * collectible or spawn something near the player; the longer ones have local helpers. The rng
 * passed in feeds the rolls and the spawn seeds in a fixed sequence, so moving a draw changes the
 * results that follow it.
 */
#include "player/Entity_Player.h"

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "player/CardEffects.h"

using ZIRK::Math::Vector2;

namespace {

using namespace CardEffects;

constexpr float kJudgementDamage = 100.0f;
constexpr int32_t kJudgementDamageCountdown = 30;
constexpr float kStrengthScale = 1.25f;
constexpr float kSlotSoundVolume = 1.2f;

// The seer's target: the enemy with the most hit points, vulnerable ones first; the player
// when the room has none or its boss is the spared one.
Entity* SeerTarget(Entity_Player& player)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr || ActiveRoom().RoomBossID() == BossCardSpared)
        return &player;
    const auto& entities = list->GetRoomList();
    // The loop below starts at index 1, so a list with a single entry holds no candidate.
    if (entities.Count < 2)
        return &player;
    Entity* best = nullptr;
    bool vulnerableChosen = false;
    // Starting at zero rules out entities without hit points, and the strict comparison keeps the
    // earlier of two equals.
    float bestHitPoints = 0.0f;
    for (uint32_t i = 1; i < entities.Count; ++i)
    {
        Entity* entity = entities.Data[i];
        if (entity == nullptr || entity->IsDead())
            continue;
        const bool vulnerable = entity->IsVulnerableEnemy();
        // Once a vulnerable enemy has been chosen, enemies that are not vulnerable no longer
        // qualify, whatever their hit points. NpcCardSkipped is passed over unless it is
        // vulnerable.
        const bool qualifies = vulnerable || (entity->IsEnemy() && entity->Type != NpcCardSkipped && !vulnerableChosen);
        if (!qualifies || entity->HitPoints <= bestHitPoints)
            continue;
        best = entity;
        bestHitPoints = entity->HitPoints;
        vulnerableChosen = vulnerableChosen || vulnerable;
    }
    return best != nullptr ? best : &player;
}

void StrikeWithSeer(Entity_Player& player)
{
    // SeerTarget does not return null; its fallback is the player, who then becomes the target of
    // the strike.
    Entity* target = SeerTarget(player);
    Entity* strike =
        ActiveRoom().Spawn(EntEffect, EffectCardStrike, target->Position, Vector2(), &player, 0, Random());
    if (strike == nullptr)
        return;
    strike->SetTarget(target);
    // The target must be set before this first update, which runs right after the spawn.
    strike->Update();
}

void LendStrength(Entity_Player& player)
{
    player.GetEffects().AddCollectibleEffect(CollectibleCardStrength, true);
    // Multiplies the current scale, so two uses without a reset in between give 1.25 * 1.25 =
    // 1.5625.
    player.MultiplySpriteScale(kStrengthScale);
    if (player.Health.GetEffectiveMaxHearts() < player.Health.GetHeartLimit())
    {
        // Counted only together with the AddMaxHearts call, so a player already at the heart limit
        // gets no temporary container recorded.
        ++player.Health.TemporaryHeartContainers;
        player.Health.AddMaxHearts(2, false);
    }
    // Comes after the maximum is raised, so the two hearts can fill the new container. The
    // challenge skips just this healing.
    if (CurrentStepFacts().Challenge != ChallengeNoHeartCards)
        player.Health.AddHearts(2);
}

void WeighScales(Entity_Player& player, RNG& rng)
{
    // The trinket RNG is drawn only when the trinket is held. Without it the card gives one heart;
    // with it, one use in five still gives the heart and the other four give a bomb, a key and a
    // coin.
    if (!player.Inventory.HasTrinket(TrinketScalesSpread) || player.GetTrinketRNG(TrinketScalesSpread).RandomInt(5) == 0)
    {
        SpawnPickupNear(player, PickupHeart, 0, rng.Next());
        return;
    }
    for (int32_t variant : {PickupBomb, PickupKey, PickupCoin})
        SpawnPickupNear(player, variant, 0, rng.Next());
}

void Judge(Entity_Player& player)
{
    // A missing entity list skips just the damage; the healing, the map and the picture still
    // follow.
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        const auto& entities = list->GetRoomList();
        for (uint32_t i = 0; i < entities.Count; ++i)
            if (Entity* entity = entities.Data[i]; entity != nullptr && entity->IsVulnerableEnemy())
                entity->TakeDamage(kJudgementDamage, 0, EntityRef::FromEntity(&player), kJudgementDamageCountdown);
    }
    player.Health.SetFullHearts();
    FloorChanges().ShowLevelMap();
    Feedback().PlayGiantBook(5, 0);
}

int32_t DrawVerdictSlot(RNG& rng)
{
    // The rolls run one after another, so later chances apply to what is left: 1/3 devil beggar,
    // 2/3 * 1/50 or about 1.3% key beggar, nearly the same for the bomb beggar, and about 64% for
    // the plain beggar.
    if (rng.RandomInt(3) == 0)
        return SlotCardDevilBeggar;
    if (rng.RandomInt(50) == 0)
        return SlotCardKeyBeggar;
    if (rng.RandomInt(50) == 0)
        return SlotCardBombBeggar;
    return SlotCardBeggar;
}

} // namespace

bool CardEffects::UseTarotCard(Entity_Player& player, int32_t card, RNG& rng)
{
    switch (card)
    {
    case 1:
        Floor().SetLeaveDoor(-1);
        FloorActions().StartRoomTransition(Floor().StartingRoomIndex(), -1, 3);
        return true;
    case 2:
        // Checked before the collectible is lent, so the achievement depends on the tear flags the
        // player already had.
        if ((player.Stats.TearFlags & TearFlagBit(TearFlagSeekTarget)) != 0)
            Run::UnlockAchievement(AchievementPiercingMagician);
        LendCollectible(player, CollectibleCardMagician);
        return true;
    case 3: StrikeWithSeer(player); return true;
    case 4: LendCollectible(player, CollectibleCardEmpress); return true;
    case 5: TeleportToRoomType(RoomTypeCardBoss, rng); return true;
    case 6: case 7:
        // Both cards give two hearts and differ only in subtype: 3 for card 6, 1 for card 7.
        for (int32_t i = 0; i < 2; ++i)
            SpawnPickupNear(player, PickupHeart, card == 6 ? 3 : 1, rng.Next());
        return true;
    case 8: LendCollectible(player, CollectibleCardChariot); return true;
    case 9: WeighScales(player, rng); return true;
    case 10: TeleportToRoomType(RoomTypeCardShop, rng); return true;
    case 11:
        Run::PlaySound(SoundCardSlot, kSlotSoundVolume, 2, false, 1.0f);
        // Two rolls in three give the slot machine, the third the fortune slot.
        SpawnSlotNear(player, rng.RandomInt(3) != 0 ? SlotCardSlotMachine : SlotCardFortune, rng);
        return true;
    case 12: LendStrength(player); return true;
    case 13: LendCollectible(player, CollectibleCardHermit); return true;
    case 14:
        Feedback().PlayGiantBook(12, 0);
        Run::PlaySound(SoundCardBook, 1.0f, 2, false, 1.0f);
        UseItem(player, CollectibleCardBook);
        Records().IncreaseEventCounter(EventBookCardUses, 1);
        return true;
    case 15:
        Run::PlaySound(SoundCardSlot, kSlotSoundVolume, 2, false, 1.0f);
        SpawnSlotNear(player, SlotCardBloodDonation, rng);
        return true;
    case 16:
        Run::PlaySound(SoundCardDevil, 1.0f, 2, false, 1.0f);
        Feedback().PlayGiantBook(34, 3);
        LendCollectible(player, CollectibleCardDevil);
        return true;
    case 17: LendCollectible(player, CollectibleCardLovers); return true;
    case 18: TeleportToRoomType(RoomTypeCardTreasure, rng); return true;
    case 19: TeleportToRoomType(RoomTypeCardSecret, rng); return true;
    case 20: Judge(player); return true;
    // The slot type is drawn before SpawnSlotNear takes its spawn seed from the same rng.
    case 21: SpawnSlotNear(player, DrawVerdictSlot(rng), rng); return true;
    case 22: FloorChanges().ShowLevelMap(); return true;
    default: return false;
    }
}
