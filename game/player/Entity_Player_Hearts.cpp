#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/SaturatingAdd.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/FeedbackServices.h"
#include "items/ItemConfig.h"

const ItemConfig* Entity_Player::Items() const
{
    return m_itemConfig != nullptr ? m_itemConfig : Run::ItemConfiguration();
}

void Entity_Player::AddJarHearts(int32_t amount)
{
    Health.JarHearts = std::clamp(ZIRK::Math::SaturatingAdd(Health.JarHearts, amount), 0, PlayerHealth::kMaxJarHearts);
    Actives.RefreshRequested = true;
    Feedback().RequestHudRefresh();
}

void Entity_Player::AddJarFlies(int32_t amount)
{
    JarFlies = std::clamp(ZIRK::Math::SaturatingAdd(JarFlies, amount), 0, kMaxJarFlies);
    Actives.RefreshRequested = true;
    Feedback().RequestHudRefresh();
}

int32_t Entity_Player::GetExtraLives() const
{
    int32_t lives = PlayerType == PlayerTypeExtraLife ? 1 : 0;
    for (int32_t id : kExtraLifeCollectibles)
        lives += Inventory.CollectibleNum[id];
    return lives;
}

bool Entity_Player::CanPickupItem() const
{
    const std::string_view body = GetSprite().MainAnimation.GetName();
    if ((Look.ExtraAnimOnBody || Look.ExtraAnimOnCopy) && body != "Hit" && !Look.IsHoldingItem())
        return false;
    return !IsDead() && body != "Death" && PickupBlockTimer < 1;
}
