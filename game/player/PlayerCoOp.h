#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "entity/EntityHandle.h"

class Entity;
class PlayerView;

// A player's part in co-op play: the skin a co-op baby wears and what it gives, the linked second
// player of the two linked player types with the body it leaves, and the body's sheets for the
// player type or the baby skin.
class PlayerCoOp
{
public:
    // Co-op babies of this skin or above wear a basic baby chosen by the subtype.
    static constexpr int32_t kBasicBabySkin = 59;
    static constexpr int32_t kRandomBabySkin = 25;
    // What BabySkin holds: no skin, a baby record's index, or the basic baby of the subtype.
    enum eBabySubType : int32_t
    {
        BABY_NONE = -1,
        BABY_BASIC = 59,
    };

    explicit PlayerCoOp(PlayerView& owner);

    // Baby skins (PlayerCoOp_Babies.cpp). The skin's per-frame gifts.
    void UpdateBabySkinEffects();
    // A dying baby's gift by its skin, left before it goes.
    void TriggerBabyDeath();
    void ApplyBabyJoinBonus();
    void ApplyBabyLeavePenalty();
    // The tether from the child, at position, to this baby.
    void SpawnTether(Entity& child, const ZIRK::Math::Vector2& position);
    // Timed boosts of 150 frames at least, granted by some skins to every player.
    void StartDamageBoost();
    void StartFireDelayBoost();
    void StartSpeedBoost();
    void StartShotBoost();
    void StartLuckBoost();
    // The pull of the skin that draws shots and monsters in: at most 0.9 before friction,
    // nothing from 300 units on.
    static ZIRK::Math::Vector2 PullToward(const ZIRK::Math::Vector2& center, const ZIRK::Math::Vector2& from);

    // The body's sheets (PlayerCoOp_Skins.cpp): the type's sheets and costumes, a baby's for its skin.
    void UpdateSkinSprite();
    // The body's sheets take the skin colours the worn costumes ask for, where the type has them.
    void ApplySkinColors(int32_t headColor, int32_t bodyColor);
    void InitBabySkin();
    // A random baby shows the random skin until it has flickered into the one it drew.
    void DressNewBaby();
    // On a new floor a random baby flickers into a newly drawn skin.
    void RerollRandomBaby();
    void UpdateRandomBabyLook();
    // A baby a random co-op baby wears: one of the unlocked ones, drawn from a generator of the
    // seed, a copy of the player manager's baby generator, which stays where it is.
    static int32_t SelectBabySubType(uint32_t babySeed);

    // The linked second player (PlayerCoOp.cpp, _Swap.cpp): made by the first, never in the list.
    bool IsSubPlayer() const;
    void MarkSubPlayer() { m_isSubPlayer = true; }
    void InitSubPlayer();
    // The body that stands where the inactive twin is.
    void SpawnLinkedBody();
    // True when the player and its second player changed places.
    bool SwapWithSubPlayer();
    // Moves the player and the familiars that keep to it.
    void SetPositionWithFamiliars(const ZIRK::Math::Vector2& position);
    // The arrival animation of a joining or revived co-op player still plays.
    bool IsAppearing() const;

    int32_t BabySkin = -1;
    bool RandomBaby = false;
    int32_t SkinColorHead = -1;
    int32_t SkinColorBody = -1;
    // The frames left of the shrinking (0) and the growing (1) size gifts.
    int32_t SizeTimers[2] = {};
    // Tracked references, emptied with the player's.
    EntityHandle BabyFamiliar;
    EntityHandle LinkedBody;

private:
    void StartStatBoost(int32_t timer, uint32_t cacheFlags);
    void GrantFirstPlayerEffect(int32_t collectible);
    void UpdateOtherSkinEffect();
    void PlayDripping();
    void UpdateSizeGift(int32_t timer);
    void PullNearbyEnemies();
    void DropBabyBomb();
    void HurtNearbyEnemies();
    void KeepBlueFly();
    void SpawnDeathPickup(int32_t variant, int32_t subtype, bool onFreeTile, Entity* spawner);
    void RemoveBabyFamiliar(bool withChild);
    void DressBody(const std::string& sheet);
    void ExchangeWithTwin(PlayerView& twin);
    void StepIntoBody(Entity& body);
    void CrushUnder(const Entity& body);
    void FollowNewHealth(bool lowHealthBefore);
    void FollowNewHealthCrowns();

    PlayerView& m_owner;
    bool m_isSubPlayer = false;
};
