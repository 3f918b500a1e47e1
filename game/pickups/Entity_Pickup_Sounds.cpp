/*
 * Chooses and plays the sound for a pickup that lands or is collected. Both methods switch on
 * Variant, and where the subtype matters a small helper maps it to a sound id. The ids end in
 * Play, which drops kNoSound, so a helper can answer "silent" without its caller testing for it.
 * Collectibles differ in that the room type decides their sound.
 */
#include "pickups/Entity_Pickup.h"

#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/SoundIds.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_Rules.h"

using namespace PickupRules;

namespace {

constexpr int32_t kNoSound = 0;
constexpr int32_t kItemFanfareDelay = 30;

void Play(int32_t sound, float volume = 1.0f, int32_t delay = 2)
{
    if (sound != kNoSound)
        Run::PlaySound(sound, volume, delay, false, 1.0f);
}

// A sticky coin sounds like a nickel. Subtypes not listed stay silent.
int32_t CoinDropSound(int32_t subtype)
{
    switch (subtype)
    {
    case CoinPenny: case CoinDoublePenny: case CoinLucky: return SoundPennyDrop;
    case CoinNickel: case CoinSticky: return SoundNickelDrop;
    case CoinDime: return SoundDimeDrop;
    default: return kNoSound;
    }
}

int32_t CoinCollectSound(int32_t subtype)
{
    switch (subtype)
    {
    case CoinPenny: case CoinDoublePenny: case CoinLucky: return SoundPennyCollect;
    case CoinNickel: case CoinSticky: return SoundNickelCollect;
    case CoinDime: return SoundDimeCollect;
    default: return kNoSound;
    }
}

// Hearts not listed fall back to the plain heart sound, where coins fall back to silence. A mixed
// heart is therefore listed to keep it silent here.
int32_t HeartCollectSound(int32_t subtype)
{
    switch (subtype)
    {
    case HeartSoul: case HeartHalfSoul: return SoundSoulCollect;
    case HeartEternal: return SoundEternalCollect;
    case HeartBlack: return SoundBlackCollect;
    case HeartGolden: return SoundGoldenHeartCollect;
    case HeartMixed: return kNoSound;
    case HeartBone: return SoundBoneCollect;
    default: return SoundHeartCollect;
    }
}

// Decides by the card's configured look, not its id. A look of 5 is not in the set and gets the
// card sound, as does a card without a record.
bool IsShellCard(int32_t card)
{
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Card* record = items != nullptr ? items->GetCard(card) : nullptr;
    if (record == nullptr)
        return false;
    const int32_t look = record->CardType;
    return look == 3 || look == 4 || look == 6 || look == 7;
}

void PlayCollectibleSound(int32_t collectible)
{
    // These three collectibles chime in any room, so they are handled before the room is looked
    // at. Their delay is 30 in place of the default 2.
    if (collectible == CollectibleFanfare || collectible == CollectibleAltRockSecondB ||
        collectible == CollectibleAltRockSecondA)
    {
        Play(SoundRewardChime, 1.0f, kItemFanfareDelay);
        return;
    }
    // The devil room plays at full volume and the others at half.
    switch (CurrentStepFacts().RoomType)
    {
    case ROOM_SHOP: Play(SoundItemCollectShop, 0.5f); break;
    case ROOM_TREASURE: case ROOM_LIBRARY: Play(SoundItemCollectTreasure, 0.5f); break;
    case ROOM_BOSS: case ROOM_MINIBOSS: Play(SoundItemCollectBoss, 0.5f); break;
    case ROOM_DEVIL: Play(SoundItemCollectDevil, 1.0f); break;
    default: Play(SoundItemCollectPlain, 0.5f); break;
    }
}

} // namespace

void Entity_Pickup::PlayDropSound()
{
    switch (Variant)
    {
    case PickupHeart:
        Play(SubType == HeartGolden ? SoundGoldenHeartDrop : SubType == HeartBone ? SoundBoneDrop : SoundHeartDrop);
        break;
    case PickupCoin: Play(CoinDropSound(SubType)); break;
    case PickupKey: Play(SoundKeyDrop); break;
    // A golden bomb borrows the golden heart's drop sound. The casts give both branches the same
    // integer type.
    case PickupBomb: Play(SubType == BombGolden ? static_cast<int32_t>(SoundGoldenHeartDrop) : static_cast<int32_t>(SoundBombDrop)); break;
    case PickupSack: case PickupPill: Play(SoundSackDrop); break;
    case PickupFixedCollectible: Play(SoundFixedDrop); break;
    case PickupCard: case PickupTrinket: Play(SoundCardDrop); break;
    default:
        // Chests span seven variants, so they are tested as a group here instead of being listed
        // as cases. Other variants land silently, collectibles among them.
        if (IsChest(Variant))
            Play(SoundChestDrop);
        break;
    }
}

void Entity_Pickup::PlayPickupSound()
{
    switch (Variant)
    {
    case PickupHeart: Play(HeartCollectSound(SubType)); break;
    case PickupCoin: Play(CoinCollectSound(SubType)); break;
    case PickupKey:
        // One, double and charged keys share a slightly quieter sound. A key subtype outside these
        // and the golden one makes none.
        if (SubType == KeyOne || SubType == KeyDouble || SubType == KeyCharged)
            Play(SoundKeyCollect, 0.85f);
        else if (SubType == KeyGolden)
            Play(SoundGoldenKeyCollect);
        break;
    case PickupBomb: Play(SubType == BombGolden ? SoundGoldenBombCollect : SoundBombCollect); break;
    case PickupSack: case PickupPill: case PickupTrinket: Play(SoundShellCollect); break;
    case PickupCollectible: PlayCollectibleSound(SubType); break;
    case PickupCard: Play(IsShellCard(SubType) ? SoundShellCollect : SoundCardCollect); break;
    default: break;
    }
}
