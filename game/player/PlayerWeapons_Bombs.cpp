/*
 * Works out, from the items the player holds, which effect bits a bomb carries and which bomb
 * variant goes with them. The flag method builds a 64-bit mask from the inventory. The variant
 * method takes such a mask but also asks the inventory itself, so an item counts even when its bit
 * is absent from the mask. Both methods are const and change no state.
 */
#include "Input/Manager.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "player/PlayerActiveItems.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"
#include "player/PlayerWeapons.h"
#include "player/TemporaryEffects.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

struct BombFlagItem
{
    int32_t Item;
    int32_t Bit;
};

// The bits that also appear in the variant chain below must keep the same numbers there, since
// both tables speak of the same mask.
constexpr BombFlagItem kBombFlagItems[] = {{CollectibleMinibossAChampion, 4},  {CollectiblePoopBomb, 29},     {CollectibleFireProof, 22},
                                           {CollectibleTenWayBomb, 28}, {CollectibleLuckyBomb, 30},    {CollectiblePullingShots, 23},
                                           {CollectibleScatterBomb, 34}, {CollectibleStickyBomb, 35}};

// Later lines win: the variant each bomb item or flag bit gives after the poison choice.
struct BombVariantItem
{
    int32_t Item;
    int32_t Bit;
    int32_t Variant;
};

constexpr BombVariantItem kBombVariantChain[] = {{CollectibleHomingBomb, 2, BombBurning},
                                                 {CollectiblePoopBomb, 29, BombPoop},
                                                 {CollectibleFireProof, 22, BombGlowing},
                                                 {CollectibleTenWayBomb, 28, BombTenWay},
                                                 {CollectibleLuckyBomb, 30, BombLucky}};

constexpr bool HasBit(uint64_t flags, int32_t bit)
{
    return (flags & (1ull << bit)) != 0;
}

} // namespace

uint64_t PlayerWeapons::GetBombFlags() const
{
    uint64_t flags = 0;
    const bool homingPair = m_inventory.HasCollectible(CollectibleHomingPartner) || m_effects.HasCollectibleEffect(CollectibleHomingPartner);
    // Bit 2 is kept out of the table because two items give it alone, while a third needs a
    // partner that is held or active as a temporary effect.
    if (m_inventory.HasCollectible(CollectibleHomingBomb) || m_inventory.HasCollectible(CollectibleHomingTears) ||
        (m_inventory.HasCollectible(CollectibleFewerScatterShots) && homingPair))
        flags |= 1ull << 2;
    for (const BombFlagItem& item : kBombFlagItems)
        if (m_inventory.HasCollectible(item.Item))
            flags |= 1ull << item.Bit;
    return flags;
}

// A big bomb never reaches the chain: it returns as plain big or poison big, so a bit such as 29
// does not alter its variant. With forceSmall the big choice is skipped, so bits 9 and 4 together
// give BombPoison, which the chain may still replace.
int32_t PlayerWeapons::GetBombVariant(uint64_t flags, bool forceSmall) const
{
    int32_t variant = BombNormal;
    if ((m_inventory.HasCollectible(CollectibleBiggerBlasts) || HasBit(flags, 9)) && !forceSmall)
        variant = BombBig;
    if (m_inventory.HasCollectible(CollectibleMinibossAChampion) || HasBit(flags, 4))
    {
        if (variant == BombBig && !forceSmall)
            return BombPoisonBig;
        variant = BombPoison;
    }
    else if (variant == BombBig)
        return BombBig;
    // There is no early exit, so with bits 2 and 28 set the variant is first BombBurning and ends
    // as BombTenWay.
    for (const BombVariantItem& item : kBombVariantChain)
        if (m_inventory.HasCollectible(item.Item) || HasBit(flags, item.Bit))
            variant = item.Variant;
    return variant;
}
