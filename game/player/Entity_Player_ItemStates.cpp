// The counters and small state machines of single items: the stat aura, the two costume
// growers, the dead-eye charge, the zodiac loan, the dollar bill, the random stat step, the
// poop aura and the missed-tear penalty.
#include "player/Entity_Player.h"

#include <algorithm>
#include <array>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPurityStates = 4;
constexpr const char* kPuritySheets[kPurityStates] = {
    "gfx/characters/costumes/PurityGlow_red.png",
    "gfx/characters/costumes/PurityGlow_blue.png",
    "gfx/characters/costumes/PurityGlow_yellow.png",
    "gfx/characters/costumes/PurityGlow_orange.png",
};
constexpr int32_t kConceptionStages = 3;
constexpr const char* kSheets413[kConceptionStages] = {
    "gfx/characters/costumes/costume_413_collectible413_stage1.png",
    "gfx/characters/costumes/costume_413_collectible413_stage2.png",
    "gfx/characters/costumes/costume_413_collectible413_stage3.png",
};
constexpr const char* kSheets412[kConceptionStages] = {
    "gfx/characters/costumes/costume_412_collectible412_stage1.png",
    "gfx/characters/costumes/costume_412_collectible412_stage2.png",
    "gfx/characters/costumes/costume_412_collectible412_stage3.png",
};
// Hearts picked up per stage of the heart grower, and the count that wraps with a reward.
constexpr int32_t kHeartsPerStage = 5;
constexpr int32_t kHeartsWrap = 15;
// Bits 6 to 10 of the fourth state word: the familiars the heart grower granted.
constexpr int32_t kHeartFamiliarFirstBit = 6;
constexpr int32_t kHeartFamiliarBits = 5;
constexpr float kHeartDropRadius = 40.0f;

constexpr std::array<int32_t, 12> kZodiacItems = {300, 299, 318, 301, 302, 303, 304, 305, 306, 307, 308, 309};
constexpr std::array<int32_t, 18> kDollarBillItems = {1,   2,   3,   5,   6,   46,  53,  110, 115,
                                                      143, 150, 201, 261, 257, 259, 317, 237, 245};
constexpr int32_t kDollarBillFrames = 180;

constexpr int32_t kDeadEyeMaxCharge = 8;
constexpr int32_t kDeadEyeCertainWeapon = 10;
constexpr uint32_t kAllStatFlags = 0x41f;
constexpr int32_t kPoopAuraFrames = 4;
constexpr uint32_t kMissedTearDamageFlags = 0x2000;
constexpr int32_t kMissedTearCountdown = 30;

// The 412 counter's level boundaries; the stage counts up from each.
int32_t StageWithin(int32_t count)
{
    if (count < 15)
        return count / 5;
    if (count < 30)
        return (count - 15) / 5;
    if (count < 60)
        return (count - 30) / 10;
    if (count < 90)
        return (count - 60) / 10;
    if (count < 99)
        return (count - 90) / 3;
    return 0;
}

int32_t DeadEyeClearChance(int32_t misses, bool certain)
{
    if (certain)
        return 100;
    if (misses <= 1)
        return 20;
    return misses == 2 ? 33 : 50;
}

} // namespace

void Entity_Player::UpdatePurityState()
{
    const int32_t state = Stats.ItemStateWords[0];
    if (state < 0 || state >= kPurityStates)
    {
        // The costume keeps the sheet it shows.
        Log(LOG_ASSERT, "[err] Purity has a wrong state!\n");
        return;
    }
    if (const ItemConfig* items = Items())
        Costumes.ReplaceSprite(items->GetNullItem(NullItemPurityGlow), kPuritySheets[state]);
}

void Entity_Player::UpdateConceptionState(bool is412)
{
    const ItemConfig* items = Items();
    if (items == nullptr)
        return;
    int32_t index = 0;
    const ItemConfig::Item* item = nullptr;
    const char* sheet = nullptr;
    if (is412)
    {
        index = GetCollectible412Stage();
        item = items->GetCollectible(CollectibleConceptionA);
        sheet = kSheets412[index];
    }
    else
    {
        if (Stats.ItemStateWords[1] >= kHeartsWrap || Stats.ItemStateWords[1] < 0)
        {
            Log(LOG_ASSERT, "[err] Collectible413 has a wrong state!\n");
            return;
        }
        index = Stats.ItemStateWords[1] / kHeartsPerStage;
        item = items->GetCollectible(CollectibleConceptionB);
        sheet = kSheets413[index];
    }
    if (item != nullptr)
        Costumes.ReplaceSprite(item, Costumes.GetSpritePath(sheet, CoOp.SkinColorBody, nullptr, nullptr));
}

void Entity_Player::TriggerHeartPickedUp()
{
    if (!Inventory.HasCollectible(CollectibleConceptionB))
        return;
    int32_t& hearts = Stats.ItemStateWords[1];
    const int32_t oldStage = hearts / kHeartsPerStage;
    if (++hearts == kHeartsWrap)
    {
        const uint32_t k = GetCollectibleRNG(CollectibleConceptionB).Next() % kHeartFamiliarBits;
        for (uint32_t i = 0; i < static_cast<uint32_t>(kHeartFamiliarBits); ++i)
        {
            const uint32_t bit = 1u << ((k + i) % kHeartFamiliarBits + kHeartFamiliarFirstBit);
            const uint32_t bits = static_cast<uint32_t>(Stats.ItemStateWords[3]);
            if ((bits & bit) != 0)
                continue;
            Stats.ItemStateWords[3] = static_cast<int32_t>(bits | bit);
            Stats.CacheFlags |= CacheFamiliars;
            EvaluateItems();
            break;
        }
        const uint32_t seed = Random();
        const Vector2 at = ActiveRoom().FreePickupSpawnPosition(Position, kHeartDropRadius, false);
        ActiveRoom().Spawn(EntPickup, PickupHeart, at, Vector2(), this, HeartSoul, seed);
        hearts = 0;
    }
    if (hearts / kHeartsPerStage != oldStage)
        UpdateConceptionState(false);
}

int32_t Entity_Player::GetCollectible412Level() const
{
    const int32_t count = Stats.ItemStateWords[2];
    if (count < 15)
        return 0;
    if (count < 30)
        return 1;
    if (count < 60)
        return 2;
    return count < 90 ? 3 : 4;
}

int32_t Entity_Player::GetCollectible412Stage() const
{
    return StageWithin(Stats.ItemStateWords[2]);
}

int32_t Entity_Player::GetZodiacEffect() const
{
    if (!Inventory.HasCollectible(CollectibleZodiac))
        return 0;
    uint32_t s = Floor().CurrentStageSeed();
    if (s == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    s ^= s >> 2;
    s ^= s << 7;
    s ^= s >> 9;
    return kZodiacItems[s % kZodiacItems.size()];
}

void Entity_Player::AddDeadEyeCharge()
{
    if (Stats.DeadEyeCharge < kDeadEyeMaxCharge)
    {
        ++Stats.DeadEyeCharge;
        Stats.CacheFlags |= CacheDamage;
        EvaluateItems();
    }
    DeadEyeMisses = 0;
}

void Entity_Player::ClearDeadEyeCharge()
{
    if (Stats.DeadEyeCharge == 0)
        return;
    ++DeadEyeMisses;
    const int32_t chance = DeadEyeClearChance(DeadEyeMisses, Weapons.WeaponTypes[kDeadEyeCertainWeapon]);
    if (static_cast<int32_t>(Random() % 100) >= chance)
        return;
    Stats.DeadEyeCharge = 0;
    DeadEyeMisses = 0;
    Stats.CacheFlags |= CacheDamage;
    EvaluateItems();
}

void Entity_Player::AddDollarBillEffect()
{
    const int32_t id = kDollarBillItems[Random() % kDollarBillItems.size()];
    const ItemConfig* items = Items();
    TemporaryEffect effect;
    effect.Item = items != nullptr ? items->GetCollectible(id) : nullptr;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = id;
    effect.Cooldown = kDollarBillFrames;
    m_effects.AddEffect(effect, false);
    EvaluateItems();
}

void Entity_Player::SetLadderEntity(Entity* ladder)
{
    SetTracked(LadderEntity, ladder);
}

void Entity_Player::AddRandomStatStep(RNG& rng)
{
    ++Stats.StatSteps[rng.Next() % PlayerStats::kStatCount];
    Stats.CacheFlags |= kAllStatFlags;
    EvaluateItems();
    Run::PlaySound(SoundRewardItems, 1.0f, 2, false, 1.0f);
    Look.PlayExtraAnimation("Happy");
}

void Entity_Player::RefreshPoopBoost()
{
    const int32_t old = Stats.ItemTimerD;
    Stats.ItemTimerD = std::min(old + kPoopAuraFrames, kPoopAuraFrames);
    if ((Stats.ItemTimerD > 0) != (old > 0))
    {
        Stats.CacheFlags |= CacheFireDelay;
        EvaluateItems();
    }
}

void Entity_Player::TriggerTearMissed()
{
    if (CurrentStepFacts().Challenge == ChallengeWithoutGuns)
        TakeDamage(1.0f, kMissedTearDamageFlags, EntityRef(), kMissedTearCountdown);
}
