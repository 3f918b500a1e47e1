#include "Input/Manager.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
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

// The items behind a player's bomb effects, and the tear-flag bit each gives the bomb.
constexpr int32_t kHomingBombItem = 125;
constexpr int32_t kHomingTearsItem = 182;
constexpr int32_t kTearBombsItem = 52;
constexpr int32_t kHomingPartnerItem = 3;
constexpr int32_t kPoisonBombItem = 140;
constexpr int32_t kPoopBombItem = 209;
constexpr int32_t kFireBombItem = 256;
constexpr int32_t kTenWayBombItem = 220;
constexpr int32_t kLuckyBombItem = 432;
constexpr int32_t kPullBombItem = 315;
constexpr int32_t kScatterBombItem = 366;
constexpr int32_t kStickyBombItem = 367;
constexpr int32_t kBigBombItem = 106;
constexpr int32_t kQuickBombItem = 517;

struct BombFlagItem
{
    int32_t Item;
    int32_t Bit;
};

constexpr BombFlagItem kBombFlagItems[] = {{kPoisonBombItem, 4},  {kPoopBombItem, 29},     {kFireBombItem, 22},
                                           {kTenWayBombItem, 28}, {kLuckyBombItem, 30},    {kPullBombItem, 23},
                                           {kScatterBombItem, 34}, {kStickyBombItem, 35}};

// Later lines win: the variant each bomb item or flag bit gives after the poison choice.
struct BombVariantItem
{
    int32_t Item;
    int32_t Bit;
    int32_t Variant;
};

constexpr BombVariantItem kBombVariantChain[] = {{kHomingBombItem, 2, BombBurning},
                                                 {kPoopBombItem, 29, BombPoop},
                                                 {kFireBombItem, 22, BombGlowing},
                                                 {kTenWayBombItem, 28, BombTenWay},
                                                 {kLuckyBombItem, 30, BombLucky}};

constexpr bool HasBit(uint64_t flags, int32_t bit)
{
    return (flags & (1ull << bit)) != 0;
}

} // namespace

uint64_t Entity_Player::GetBombFlags() const
{
    uint64_t flags = 0;
    const bool homingPair = HasCollectible(kHomingPartnerItem) || m_effects.HasCollectibleEffect(kHomingPartnerItem);
    if (HasCollectible(kHomingBombItem) || HasCollectible(kHomingTearsItem) ||
        (HasCollectible(kTearBombsItem) && homingPair))
        flags |= 1ull << 2;
    for (const BombFlagItem& item : kBombFlagItems)
        if (HasCollectible(item.Item))
            flags |= 1ull << item.Bit;
    return flags;
}

int32_t Entity_Player::GetBombVariant(uint64_t flags, bool forceSmall) const
{
    int32_t variant = BombPlain;
    if ((HasCollectible(kBigBombItem) || HasBit(flags, 9)) && !forceSmall)
        variant = BombBig;
    if (HasCollectible(kPoisonBombItem) || HasBit(flags, 4))
    {
        if (variant == BombBig && !forceSmall)
            return BombPoisonBig;
        variant = BombPoison;
    }
    else if (variant == BombBig)
        return BombBig;
    for (const BombVariantItem& item : kBombVariantChain)
        if (HasCollectible(item.Item) || HasBit(flags, item.Bit))
            variant = item.Variant;
    return variant;
}

void Entity_Player::TryPlaceBomb()
{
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
    LastActionTriggers |= 1;
    // A co-op baby pays from the first player's pocket.
    Entity_Player* payer = this;
    if (Variant == PlayerCoopBaby)
        if (auto* first = dynamic_cast<Entity_Player*>(Run::FirstPlayerIfAny()))
            payer = first;
    const bool golden = payer->Pocket.HasGoldenBomb();
    if ((payer->Pocket.GetNumBombs() <= 0 && !golden) || BombCooldown > 0)
        return;
    BombCooldown = HasCollectible(kQuickBombItem) ? 0 : kBombCooldownFrames;
    const int32_t variant = GetBombVariant(0, false);
    Entity* spawned = ActiveRoom().Spawn(EntBomb, variant, Position, Velocity * 0.1f, this, 0, Random());
    if (auto* bomb = dynamic_cast<Entity_Bomb*>(spawned))
        bomb->TearFlags = GetBombFlags();
    if (!golden)
        payer->Pocket.AddBombs(-1);
    Run::PlaySound(kBombPlaceSound, 1.0f, 4, false, 1.0f);
}
