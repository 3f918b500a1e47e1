#include <algorithm>

#include "player/Entity_Player.h"

namespace {

// The pocket's limits for keys and coins.
constexpr int32_t kMaxKeys = 99;
constexpr int32_t kMaxCoins = 99;

} // namespace

void Entity_Player::AddKeys(int32_t amount)
{
    m_keys = std::clamp(m_keys + amount, 0, kMaxKeys);
}

void Entity_Player::AddCoins(int32_t amount)
{
    m_coins = std::clamp(m_coins + amount, 0, kMaxCoins);
}

bool Entity_Player::TryUseKey()
{
    if (m_goldenKey)
        return true;
    if (m_keys < 1)
        return false;
    --m_keys;
    return true;
}
