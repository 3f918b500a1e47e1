#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "entity/Entity.h"
#include "items/ItemConfig.h"

class PlayerActiveItems;
class PlayerCoOp;
class PlayerCostumes;
class PlayerHealth;
class PlayerInventory;
class PlayerLook;
class PlayerPocket;
class PlayerStats;
class PlayerWeapons;
class TemporaryEffects;
struct PlayerStatSubject;

// What the player's components see of the player that holds them: the entity, its belongings
// and the few things they tell it. The player implements it, so a component never needs the
// player's own class; ToPlayer() hands the player on to callbacks and item effects as it is.
class PlayerView : public Entity
{
public:
    virtual const ItemConfig* Items() const = 0;
    virtual int32_t GetCollectibleNum(int32_t id) const = 0;
    virtual bool HasWeaponType(int32_t type) const = 0;
    virtual RNG& GetCollectibleRNG(int32_t id) = 0;
    virtual RNG& GetTrinketRNG(int32_t id) = 0;
    virtual PlayerInventory& GetInventory() = 0;
    virtual const PlayerInventory& GetInventory() const = 0;
    virtual const PlayerActiveItems& GetActives() const = 0;
    virtual PlayerStats& GetStats() = 0;
    virtual PlayerCostumes& GetCostumes() = 0;
    virtual PlayerWeapons& GetWeapons() = 0;
    // The trinket held above the head, about to be added; 0 for none.
    virtual int32_t QueuedTrinket() const = 0;
    // Adds the item held above the head; false when nothing was queued.
    virtual bool FlushQueueItem() = 0;
    // The co-op babies that mirror this player's items: none unless it is the first player.
    virtual std::vector<PlayerView*> MirroringCoopBabies() const = 0;
    virtual TemporaryEffects& GetEffects() = 0;
    virtual const TemporaryEffects& GetEffects() const = 0;
    virtual int32_t GetPlayerType() const = 0;
    virtual bool HasPermanentTrinket(int32_t id) const = 0;
    virtual bool CanFly() const = 0;
    virtual const ZIRK::Math::Vector2& GetPlayerSpriteScale() const = 0;
    // The hearts of the linked second player that some types hand hearts on to; null without one.
    virtual PlayerHealth* SubPlayerHealth() const = 0;

    // Answers the flags now pending.
    virtual uint32_t AddCacheFlags(uint32_t flags) = 0;
    // Every statistic whose cache flag is pending, rebuilt.
    virtual void EvaluateItems() = 0;
    virtual void AddCostume(const ItemConfig::Item* item, bool itemStateOnly) = 0;
    // The body's sheets take the skin colours the worn costumes ask for, where the type has them.
    virtual void ApplySkinColors(int32_t headColor, int32_t bodyColor) = 0;
    virtual void TriggerEffectRemoved(const ItemConfig::Item* item, int32_t count) = 0;
    // Takes off the costumes worn only while an item is held up and ends the held state.
    virtual void ResetItemState() = 0;
    // The item's costume comes off unless an effect or, with keepIfHeld, the item keeps it.
    virtual void TryRemoveCollectibleCostume(int32_t id, bool keepIfHeld) = 0;
    // The trinket's costume comes off unless the trinket is permanent.
    virtual void TryRemoveTrinketCostume(int32_t id) = 0;
    // Keeps the first targetCount familiars of the variant in the room, removes the rest and
    // spawns the missing ones, seeded from rng.
    virtual void CheckFamiliar(int32_t variant, int32_t targetCount, RNG& rng) = 0;
    virtual void RemoveWeaponEntities() = 0;
    // What a hit that takes a black heart or breaks a bone heart does beyond the hearts.
    virtual void AnswerBlackHeartPaid() = 0;
    virtual void AnswerBoneHeartBroken() = 0;
    // A sound played after delay frames, not again within frameDelay frames.
    virtual void QueueDelayedSound(int32_t sound, int32_t delay, float volume, int32_t frameDelay) = 0;
    virtual void CheckTearRateAchievement() const = 0;
    // What the shooting reads of the player's input, body and items.
    virtual bool AreControlsEnabled() const = 0;
    virtual int32_t GetControllerIndex() const = 0;
    virtual ZIRK::Math::Vector2 GetShootingJoystick() = 0;
    virtual void SetLastMoveDirection(const ZIRK::Math::Vector2& direction) = 0;
    virtual const ZIRK::Math::Vector2& GetMovementVector() const = 0;
    virtual int32_t GetMovementDirection() const = 0;
    virtual const ZIRK::Math::Vector2& GetVelocityBeforeUpdate() const = 0;
    virtual ZIRK::Math::Vector2 GetFlyingOffset() const = 0;
    virtual bool CanShoot() const = 0;
    // A picked-up item is still being taken in, which holds the shots back.
    virtual bool IsPickupBlockingShots() const = 0;
    // The slanted look of a pill turns the shots by 45 degrees.
    virtual bool AreShotsSlanted() const = 0;
    virtual int32_t GetNumBlueSpiders() const = 0;
    // The player's own values one evaluation of its items reads, its baby skin and zodiac loan
    // among them.
    virtual PlayerStatSubject StatSubject() const = 0;
    // The held item's countdown; true while it still blocks the shooting.
    virtual bool CountDownHeldItem(bool frozen) = 0;
    // The held item thrown or fired with the shooting input, in place of the weapon.
    virtual void UpdateHeldItemState(const ZIRK::Math::Vector2& aim, bool shootPressed) = 0;
    // A pill left statistics pending: every co-op baby takes this player's pill counts and
    // flags, then all re-evaluate.
    virtual void SharePillStatsWithCoopBabies() = 0;

    // PlayerLook: how the player looks, and the item tables set on the player alone (null
    // without), which the pictures held up read.
    virtual PlayerLook& GetLook() = 0;
    virtual const ItemConfig* OwnItems() const = 0;
    // The charge bar of the weapon, which the head shows: its value and its full value.
    virtual int32_t ChargeBarValue() const = 0;
    virtual int32_t ChargeBarMax() const = 0;

    // PlayerCoOp: the player's co-op part, and what the baby skins and the linked second player
    // read and change on the player.
    virtual PlayerCoOp& GetCoOp() = 0;
    virtual PlayerHealth& GetHealth() = 0;
    virtual PlayerPocket& GetPocket() = 0;
    // The seed of the player manager's baby generator; the default seed without a manager.
    virtual uint32_t BabyGeneratorSeed() const = 0;
    virtual void SetPlayerType(int32_t type) = 0;
    virtual void SetPlayerName(const std::string& name) = 0;
    // The linked second player: made when linked and none is there yet, else let go.
    virtual void LinkSubPlayer(bool linked) = 0;
    virtual PlayerView* SubPlayerView() const = 0;
    // The frames before the drop action acts again.
    virtual int32_t& DropCooldownFrames() = 0;
    virtual bool WasDamagedInRoom() const = 0;
    virtual void MultiplySpriteScale(float factor) = 0;
    virtual ColorMod ComputeColor() const = 0;
    virtual void UpdatePurityState() = 0;
    // What the baby skins fire: the flags of the player's bombs, the damage of a plain tear hit
    // with its displacement, and a tear of the fire flags from the position.
    virtual uint64_t BombFlags() const = 0;
    virtual float TearHitDamage(int32_t tearDisplacement) = 0;
    virtual void FireTearFrom(const ZIRK::Math::Vector2& at, int32_t flags, const ZIRK::Math::Vector2& velocity) = 0;
    // The eye that fires next and the weapon's charge trade places with the other player's.
    virtual void SwapWeaponStateWith(PlayerView& other) = 0;
};
