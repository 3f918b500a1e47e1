#pragma once

#include <cstdint>

#include "core/StepFacts.h"
#include "player/ItemRules.h"

class PlayerActiveItems;
class PlayerInventory;
class PlayerView;

// The player's own values that one evaluation reads beside its belongings, borrowed from the
// player for the evaluation, and what the first player lends every player: its trinkets' reach
// and whether it can shoot.
struct PlayerStatSubject
{
    const int32_t& PlayerType;
    const int32_t& BabySkin;
    const int32_t& ZodiacEffect;
    const int32_t& BonusFamiliars;
    // The weapon's charge in frames, and the frames of a full charge.
    const int32_t& ChargeTimer;
    const int32_t& ChargeTimerMax;
    const PlayerInventory& Inventory;
    const PlayerActiveItems& Actives;
    int32_t FirstTrinketMultiplier = 1;
    bool FirstCanShoot = true;
};

// What one evaluation reads of a player's belongings and of the run, in the terms the stat
// rules are written in. It borrows the player for the one evaluation; ids outside a table
// count as not held.
class PlayerStatInputs
{
public:
    PlayerStatInputs(const PlayerView& player, const PlayerStatSubject& subject);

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
    int32_t FirstTrinketMultiplier() const { return m_subject.FirstTrinketMultiplier; }
    bool EmptyBattery() const;
    bool FullBattery() const;
    bool Weapon(int32_t type) const;
    bool IsBaby() const;
    bool IsMainPlayer() const { return !IsBaby(); }
    bool IsBabySkin(int32_t skin) const;
    bool FirstPlayerCanShoot() const { return m_subject.FirstCanShoot; }
    const StepFacts& Facts() const { return m_facts; }
    const PlayerStatSubject& Subject() const { return m_subject; }
    int32_t PlayerType() const { return m_subject.PlayerType; }
    int32_t DailySpecialDate() const { return m_dailySpecialDate; }

    const ChallengeStatRules& Challenge() const { return m_facts.ChallengeRules; }

    // The steps of the item rules' rows that feed the sum, each times what its test counts,
    // added to the value one at a time in the rows' order; Sum starts from zero.
    void AddSteps(StatSum sum, float& value) const;
    float Sum(StatSum sum) const;
    // The bits of every row whose flag test holds.
    uint64_t ItemTearFlags() const;
    // How many times the row's item counts under the test; a trinket counts once when held.
    int32_t Copies(const ItemRule& rule, ItemTest test) const;
    // Every handler of the hook whose collectible the player has, in the families' order.
    void RunHooks(ItemHook hook, float& value) const;

private:

    const PlayerView& m_player;
    PlayerStatSubject m_subject;
    StepFacts m_facts;
    int32_t m_trinketMultiplier = 1;
    int32_t m_dailySpecialDate = 0;
};
