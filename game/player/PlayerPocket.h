#pragma once

#include <cstdint>

// The keys, coins and bombs a player carries, with the golden key and bomb. Each count has its
// one home here, so the starting state, the doors and the floor hooks see the same value.
class PlayerPocket
{
public:
    static constexpr int32_t kMaxKeys = 99;
    static constexpr int32_t kMaxCoins = 99;
    static constexpr int32_t kMaxBombs = 99;

    // Empties the pocket, golden key and bomb included.
    void Clear();
    // The counts a player type starts with, taken as they are: no caps, no item reactions.
    void SetStartingCounts(int32_t keys, int32_t coins, int32_t bombs);

    int32_t GetNumKeys() const { return m_keys; }
    void AddKeys(int32_t amount);
    int32_t GetNumCoins() const { return m_coins; }
    void AddCoins(int32_t amount);
    int32_t GetNumBombs() const { return m_bombs; }
    void AddBombs(int32_t amount);

    bool HasGoldenKey() const { return m_goldenKey; }
    void AddGoldenKey() { m_goldenKey = true; }
    void RemoveGoldenKey() { m_goldenKey = false; }
    bool HasGoldenBomb() const { return m_goldenBomb; }
    void AddGoldenBomb() { m_goldenBomb = true; }
    void RemoveGoldenBomb() { m_goldenBomb = false; }

    // True when a key is spent; the golden key opens without spending.
    bool TryUseKey();

private:
    int32_t m_keys = 0;
    int32_t m_coins = 0;
    int32_t m_bombs = 0;
    bool m_goldenKey = false;
    bool m_goldenBomb = false;
};
