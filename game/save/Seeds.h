#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "Math/RNG.h"

// Everything a run's reproducible randomness follows from: the start seed the player sees as
// "XXXX XXXX", the stage and player seeds derived from it, and the active special seeds.
class Seeds
{
public:
    static constexpr int32_t kEffectCount = 77;
    static constexpr int32_t kStageCount = 13;
    static constexpr size_t kTextLength = 9;

    Seeds();

    // Derives every stage seed and the player seed; 0 draws a random start seed.
    uint32_t InitFromStartSeed(uint32_t seed);
    // An invalid text starts a random run; CustomRun is left as it is.
    void SetStartSeed(std::string_view text);
    // A custom run repeats its seed unless forceNew; any other run draws a new one.
    void Restart(bool forceNew);
    void Reset();
    void ClearStartSeed() { StartSeed = 0; }
    bool IsInitialized() const { return StartSeed != 0; }
    bool IsCustomRun() const { return CustomRun; }
    uint32_t GetStartSeed() const;
    std::string GetStartSeedString() const;
    uint32_t GetNextSeed();
    // 0 for a stage outside 0..12.
    uint32_t GetStageSeed(int32_t stage) const;
    uint32_t GetPlayerInitSeed() const;
    // A stage outside 0..12 is ignored.
    void ForgetStageSeed(int32_t stage);

    // Ids outside 0..76 are never active and cannot be added.
    void AddSeedEffect(int32_t id);
    void RemoveSeedEffect(int32_t id);
    bool HasSeedEffect(int32_t id) const
    {
        return id >= 0 && id < kEffectCount && m_effects.test(static_cast<size_t>(id));
    }
    bool HasAnySeedEffect() const { return m_effects.any(); }
    int32_t CountSeedEffects() const { return static_cast<int32_t>(m_effects.count()); }
    void ClearSeedEffects() { m_effects.reset(); }

    static void InitSeedInfo();
    // The special seed of a typed code (padded or cut to nine characters), 0 when none.
    static int32_t GetSeedEffect(std::string_view text);
    static int32_t GetSeedEffect(std::string_view text, bool defaultLanguage);
    static bool IsSpecialSeed(std::string_view text) { return GetSeedEffect(text) != 0; }
    // Ids outside 0..76 exclude nothing and are not flagged.
    static bool IsSeedComboBanned(int32_t a, int32_t b);
    static bool IsFlaggedSeedEffect(int32_t id);
    static int32_t CountUnlockedSeedEffects();
    bool CanAddSeedEffect(int32_t id) const;
    void RemoveBlockingSeedEffects(int32_t id);
    bool HasFlaggedSeedEffect() const;
    bool HasSeedEffectText(std::string_view text) const;
    bool CanAddSeedEffectText(std::string_view text) const;
    bool AddSeedEffectText(std::string_view text);
    void RemoveSeedEffectText(std::string_view text);

    static std::string Seed2String(uint32_t seed);
    // 0 when the text is not a valid seed.
    static uint32_t String2Seed(std::string_view text);
    static bool IsStringValidSeed(std::string_view text) { return String2Seed(text) != 0; }

    bool CustomRun = false;
    uint32_t StartSeed = 0;
    RNG Generator;
    uint32_t StageSeeds[kStageCount] = {};
    uint32_t PlayerInitSeed = 0;

private:
    void CheckStartSeed() const;

    std::bitset<kEffectCount> m_effects;
};
