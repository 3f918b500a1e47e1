#pragma once

#include <cstddef>
#include <cstdint>

#include "core/StepFacts.h"

class Entity_Player;

// What a weighted term counts of a collectible: the copies held, the room's temporary effect,
// or both.
enum class StatSource : uint8_t
{
    Count,
    Effect,
    Both,
};

// One item of a weighted sum.
struct StatTerm
{
    int32_t Id = 0;
    float Weight = 0.0f;
    StatSource Source = StatSource::Count;
};

// What one evaluation reads of a player's belongings and of the run, in the terms the stat
// rules are written in. It borrows the player for the one evaluation; ids outside a table
// count as not held.
class PlayerStatInputs
{
public:
    explicit PlayerStatInputs(const Entity_Player& player);

    // Collectibles: copies counted as the player counts them (active slots and loans too), and
    // those plus the room's temporary effect.
    int32_t Count(int32_t collectible) const;
    bool Has(int32_t collectible) const;
    int32_t EffectCount(int32_t collectible) const;
    bool HasEffect(int32_t collectible) const { return EffectCount(collectible) > 0; }
    int32_t Held(int32_t collectible) const { return Count(collectible) + EffectCount(collectible); }
    // Held, or the zodiac item currently copies it.
    bool Zodiac(int32_t collectible) const;
    bool Trinket(int32_t trinket) const;
    int32_t TrinketEffectCount(int32_t trinket) const;
    bool HasNullEffect(int32_t nullItem) const;
    int32_t PillUses(int32_t pillEffect) const;
    // A form counts once three of its items were taken.
    bool Form(int32_t form) const;
    // How many times the held trinkets act, for this player and for the first player.
    int32_t TrinketMultiplier() const { return m_trinketMultiplier; }
    int32_t FirstTrinketMultiplier() const { return m_firstTrinketMultiplier; }
    bool EmptyBattery() const;
    bool FullBattery() const;
    bool Weapon(int32_t type) const;
    bool IsBaby() const;
    bool IsMainPlayer() const { return !IsBaby(); }
    bool IsBabySkin(int32_t skin) const;
    bool FirstPlayerCanShoot() const { return m_firstCanShoot; }
    const StepFacts& Facts() const { return m_facts; }
    int32_t DailySpecialDate() const { return m_dailySpecialDate; }

    const ChallengeStatRules& Challenge() const { return m_facts.ChallengeRules; }

    template <size_t N>
    float Sum(const StatTerm (&terms)[N]) const
    {
        return SumTerms(terms, N);
    }

private:
    int32_t CountOf(const StatTerm& term) const;
    float SumTerms(const StatTerm* terms, size_t count) const;

    const Entity_Player& m_player;
    StepFacts m_facts;
    int32_t m_trinketMultiplier = 1;
    int32_t m_firstTrinketMultiplier = 1;
    int32_t m_dailySpecialDate = 0;
    bool m_firstCanShoot = true;
};
