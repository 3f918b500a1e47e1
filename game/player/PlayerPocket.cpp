/*
 * Keeps the carried counts, which change through capped adds or by spending a key.
 */
#include "player/PlayerPocket.h"

#include <algorithm>

#include "Math/SaturatingAdd.h"

void PlayerPocket::Clear()
{
    *this = PlayerPocket();
}

void PlayerPocket::SetStartingCounts(int32_t keys, int32_t coins, int32_t bombs)
{
    m_keys = keys;
    m_coins = coins;
    m_bombs = bombs;
}

void PlayerPocket::AddKeys(int32_t amount)
{
    // Saturating before the clamp keeps a huge amount from wrapping round: 98 keys plus 5 gives
    // 99, and 2 minus 5 gives 0.
    m_keys = std::clamp(ZIRK::Math::SaturatingAdd(m_keys, amount), 0, kMaxKeys);
}

void PlayerPocket::AddCoins(int32_t amount)
{
    m_coins = std::clamp(ZIRK::Math::SaturatingAdd(m_coins, amount), 0, kMaxCoins);
}

void PlayerPocket::AddBombs(int32_t amount)
{
    m_bombs = std::clamp(ZIRK::Math::SaturatingAdd(m_bombs, amount), 0, kMaxBombs);
}

bool PlayerPocket::TryUseKey()
{
    // Tested before the count, so the golden key works even with 0 keys.
    if (m_goldenKey)
        return true;
    if (m_keys < 1)
        return false;
    --m_keys;
    return true;
}
