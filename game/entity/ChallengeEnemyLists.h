#pragma once

#include <array>
#include <cstdint>

class RNG;

// The program's two lists of enemy records the friends' challenge draws from: a thrown ball is
// refilled from either one, and an empty ball that lands lets one out. They live as long as the
// program and start empty: nothing in the bundled content fills them, so until something does,
// a ball in that challenge holds and releases nothing.
class ChallengeEnemyLists
{
public:
    static constexpr int32_t kLists = 2;
    static constexpr int32_t kCapacity = 64;

    struct Record
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        // Hit points: the entity configuration's when it has one.
        float Value = 0.0f;
    };

    // False, with a logged error, for a list out of range or a full list.
    bool Add(int32_t list, const Record& record);
    void Clear();
    int32_t Count(int32_t list) const;

    // One record of the list drawn with the generator (one draw), its placeholder kind resolved
    // and its kind and value taken from the entity configuration when that has the kind; false,
    // with nothing drawn, when the list is empty or out of range.
    bool Draw(int32_t list, RNG& rng, Record& drawn) const;

private:
    std::array<std::array<Record, kCapacity>, kLists> m_records{};
    std::array<int32_t, kLists> m_counts{};
};

// The program's lists.
ChallengeEnemyLists& ChallengeEnemies();
