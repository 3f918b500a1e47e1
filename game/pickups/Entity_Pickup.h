#pragma once

#include <cstdint>

#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "entity/Entity.h"

class Entity_Player;

// A pickup: something a player collects or buys (hearts, coins, keys, bombs, chests, sacks,
// pills, cards, trinkets, collectibles, beds and the two ending objects).
class Entity_Pickup : public Entity
{
public:
    Entity_Pickup* ToPickup() override { return this; }
    const Entity_Pickup* ToPickup() const override { return this; }
    // The entity as this kind, null for null or another kind.
    static Entity_Pickup* From(Entity* entity) { return entity != nullptr ? entity->ToPickup() : nullptr; }
    static const Entity_Pickup* From(const Entity* entity) { return entity != nullptr ? entity->ToPickup() : nullptr; }

    Entity_Pickup();
    ~Entity_Pickup() override;

    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // Only explosions do anything; always false.
    bool TakeDamage(float damage, uint32_t flags, EntityRef source, int32_t countdown) override;
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    bool LeavesBloodSplat() const override { return false; }
    void StoreItemCharge(int32_t charge) override { Charge = charge; }
    void BlockPlayerTouch(int32_t frames) override { Wait = frames; }
    // One word serves both: the ending sequence runs only for the big chest and the ending object.
    void SetPickupState(int32_t state) override { EndSequenceState = state; }
    // Empty containers and collectibles on their way out are not kept.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Stores the price and rebuilds the tag and the shop look.
    void SetPrice(int32_t price);
    // Turns the pickup into another in place, keeping where it is, how it moves and whether a
    // player held it; a kept price on subtype 0 re-rolls the shop slot.
    void Morph(int32_t type, int32_t variant, int32_t subtype, bool keepPrice);
    // A penny just starting to appear skips to the fast appearance.
    void AppearFast();
    // Opens a closed chest and throws out what it holds; false when it was open already.
    bool TryOpenChest();
    void PlayDropSound();
    void PlayPickupSound();
    bool CanReroll() const;
    bool IsFreeRerollablePickup() const override;
    bool IsShopItem() const { return Price != 0; }
    int32_t GetCoinValue() const;
    // Half hearts (or hearts) a heart of subtype index + 1 is worth; index 0..10.
    static int32_t GetHeartPickupValue(int32_t index);
    // The pull of a magnet or a coin-drawing trinket.
    void UpdateAttraction();

    // The price tag drawn under shop items; empty when the pickup is free.
    ANM2 PriceSprite;
    int32_t Charge = 0;
    // A player already held this collectible once.
    bool Touched = false;
    // One of a choice of collectibles: taking one removes the others.
    bool TheresOptionsPickup = false;
    // 0 free; above 0 coins; -1 and -2 heart containers; -3 soul hearts; -1000 given away.
    int32_t Price = 0;
    // The shop keeps its price in step with the room's price.
    bool AutoUpdatePrice = true;
    // The shop slot it was stocked from, 0..7; -1 outside shops.
    int32_t ShopItemId = -1;
    // Frames until it disappears; -1 for never.
    int32_t Timeout = -1;
    // Frames during which a player cannot collect it.
    int32_t Wait = 0;
    // Frames until an opened chest that may close closes again.
    int32_t CloseCountdown = 0;
    // Frames during which player contact is ignored; each contact re-arms it.
    int32_t TouchCooldown = 0;
    // 0 idle; 1 push away from a door next frame; 2 take the new place as home.
    int32_t PushFromDoorState = 0;
    // The floor colour the camouflaged look moves towards.
    ColorMod CamouflageColor;
    // The step of the ending sequence of the big chest and the ending object.
    int32_t EndSequenceState = 0;
    // A locked chest's count of openings still to come; it is kept while above 0 though empty.
    int32_t ChestCounter = 0;
    // A rerolling familiar handled it already, so no familiar handles it again.
    bool FamiliarRerolled = false;

private:
    // Init by topic.
    int32_t ChooseRandomVariant(int32_t subtypeClass, float roll) const;
    void ExchangePillsAndCards(RNG& rng, int32_t& variant, int32_t& subtype) const;
    void ChooseSubType(RNG& rng, int32_t& variant, int32_t& subtype);
    void ChooseHeartSubType(RNG& rng, int32_t& subtype) const;
    void ApplyHeartRoomRules(int32_t& subtype) const;
    void ChooseCoinSubType(RNG& rng, int32_t& subtype) const;
    void ChooseChestVariant(RNG& rng, int32_t& variant, int32_t& subtype) const;
    void ChooseCollectible(RNG& rng, int32_t& subtype);
    void ChooseShopItem(RNG& rng, int32_t& variant, int32_t& subtype);
    void ApplyPlayerUpgrades(int32_t& variant, int32_t& subtype) const;
    void LoadPickupSprite();
    void PlayFirstAnimation();

    // Update by topic.
    bool UpdateBeforeBase();
    void UpdateAfterBase();
    void UpdateAnimationEnd();
    void UpdatePushFromDoor();
    void UpdateBigChestSequence();
    void EndBigChestRun(const Entity_Player& first) const;
    void UpdateTrophySequence();
    bool IsHeartTakeableByFirstPlayer() const;

    // Collecting by topic.
    bool CollectByPlayer(Entity_Player& player, bool& ambush);
    bool CollectHeart(Entity_Player& player);
    bool ShareRedHearts(Entity_Player& toucher, int32_t halves);
    void CollectCoin(Entity_Player& player);
    void SpillSack();
    bool CollectByFamiliar(Entity& familiar);
    bool TakeCollectible(Entity_Player& player);
    void VanishOtherOptions();
    void FinishTaken(Entity_Player* player, int32_t paidPrice);
    void PayPrice(Entity_Player& player, int32_t price);
    bool CanPay(const Entity_Player& player) const;
    bool ResultNotTaken(const Entity* other, bool taken, bool stopped);

    // Chest contents by topic.
    ZIRK::Math::Vector2 LaunchVelocity(RNG& directions) const;
    Entity* ThrowPickup(RNG& directions, int32_t variant, float speedScale);
    void TurnIntoChestCollectible(int32_t pool, int32_t overlayFrame);
    void FillEternalChest(RNG& directions);
    void FillPlainChest(RNG& directions);
    void FillLockedChest(RNG& directions);
    void FillGeneralContents(RNG& directions, int32_t count, bool lockedRows);
    bool SpawnSmallerChest(RNG& directions, int32_t variant, bool launched);
    void PushFirstPlayerAway();

    // Shop: the price the room asks for this kind in the current discount slot.
    int32_t CurrentShopPrice() const;

    // The first player's sprite scale as the ending sequence found it.
    ZIRK::Math::Vector2 m_endSequenceScale;
};

// False for the big chest, the ending object and the bed.
bool IsRerollablePickupVariant(int32_t variant);
// Halves a price, rounding up below 6; prices under 1 are unchanged.
int32_t HalvePrice(int32_t price);
