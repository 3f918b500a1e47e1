/*
 * Works out which bomb the player's items give and places it when the bomb button is pressed.
 * TryPlaceBomb checks cooldown, controls, button and stock in that order, spawns the bomb with the
 * variant from GetBombVariant, and then sets the flags from GetBombFlags on it. Items and flag
 * bits are two ways to ask for the same effect, so both tables have to agree on the bit numbers.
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
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBombAction = 8;
constexpr int32_t kBombPlaceSound = 40;
constexpr int32_t kBombCooldownFrames = 30;

struct BombFlagItem
{
    int32_t Item;
    int32_t Bit;
};

// Bits 22, 28, 29 and 30 appear again in kBombVariantChain with the same items; change them in
// both places.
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
    // The 64-bit constant is needed because bits 34 and 35 are in use, and shifting a 32-bit one
    // that far is undefined.
    return (flags & (1ull << bit)) != 0;
}

} // namespace

uint64_t Entity_Player::GetBombFlags() const
{
    uint64_t flags = 0;
    const bool homingPair = Inventory.HasCollectible(CollectibleHomingPartner) || m_effects.HasCollectibleEffect(CollectibleHomingPartner);
    // Three separate ways lead to bit 2, the last of which needs two items together, where the
    // partner may also be a temporary effect.
    if (Inventory.HasCollectible(CollectibleHomingBomb) || Inventory.HasCollectible(CollectibleHomingTears) ||
        (Inventory.HasCollectible(CollectibleFewerScatterShots) && homingPair))
        flags |= 1ull << 2;
    for (const BombFlagItem& item : kBombFlagItems)
        if (Inventory.HasCollectible(item.Item))
            flags |= 1ull << item.Bit;
    return flags;
}

// Size comes first, then poison, then the chain. A big bomb returns before the chain, so items
// there do not change it. Otherwise the last match wins: with both CollectibleHomingBomb and
// CollectibleLuckyBomb the variant goes from BombBurning to BombLucky. With forceSmall the big
// variants cannot come out.
int32_t Entity_Player::GetBombVariant(uint64_t flags, bool forceSmall) const
{
    int32_t variant = BombNormal;
    if ((Inventory.HasCollectible(CollectibleBiggerBlasts) || HasBit(flags, 9)) && !forceSmall)
        variant = BombBig;
    if (Inventory.HasCollectible(CollectibleMinibossAChampion) || HasBit(flags, 4))
    {
        if (variant == BombBig && !forceSmall)
            return BombPoisonBig;
        variant = BombPoison;
    }
    else if (variant == BombBig)
        return BombBig;
    for (const BombVariantItem& item : kBombVariantChain)
        if (Inventory.HasCollectible(item.Item) || HasBit(flags, item.Bit))
            variant = item.Variant;
    return variant;
}

void Entity_Player::TryPlaceBomb()
{
    // While the cooldown counts down the button is not read, so a press then is lost and not saved
    // up. A cooldown of 30 uses up 30 such calls. An interpolation update passes through without
    // counting and is stopped by the second cooldown test below.
    if (BombCooldown > 0 && !HasEntityFlags(EntityFlag::InterpolationUpdate))
    {
        --BombCooldown;
        return;
    }
    if (!AreControlsEnabled())
        return;
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(this, LuaCallbacks::kHookActionTriggered, kBombAction);
    if (!(answer ? *answer : ZIRK::Input::g_InputManager.IsActionTriggered(kBombAction, ControllerIndex)))
        return;
    // Recorded before the stock is checked, so a press with no bombs left still counts as a
    // trigger.
    LastActionTriggers |= 1;
    // A co-op baby pays from the first player's pocket.
    Entity_Player* payer = this;
    // Only the stock comes from the first player; position, items and cooldown remain the baby's.
    // Without a first player the baby pays for itself.
    if (Variant == PlayerCoopBaby)
        if (auto* first = Entity_Player::From(Run::FirstPlayerIfAny()))
            payer = first;
    // Read once before the spawn, so the test for stock and the payment below agree. A golden bomb
    // allows placing with a count of 0 and leaves the count alone.
    const bool golden = payer->Pocket.HasGoldenBomb();
    if ((payer->Pocket.GetNumBombs() <= 0 && !golden) || BombCooldown > 0)
        return;
    BombCooldown = Inventory.HasCollectible(CollectibleBombLayers) ? 0 : kBombCooldownFrames;
    // No flags are passed, so here the variant follows from the items alone.
    const int32_t variant = GetBombVariant(0, false);
    Entity* spawned = ActiveRoom().Spawn(EntBomb, variant, Position, Velocity * 0.1f, this, 0, Random());
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(GetBombFlags());
    if (!golden)
        payer->Pocket.AddBombs(-1);
    Run::PlaySound(kBombPlaceSound, 1.0f, 4, false, 1.0f);
}
