/*
 * Turns one start seed into the stage and player seeds of a run, and keeps the set of special
 * effects that typed codes switch on. InitFromStartSeed feeds the start seed to Generator and
 * draws the other seeds from it in a fixed order, so it has to run before the seed getters are of
 * use. The effect methods work on a bitset indexed by effect id and consult one shared table of
 * exclusions and flags. Codes are recognised by their SHA-1 digest, and an id of 0 stands for no
 * code.
 */
#include "save/Seeds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "Math/Random.h"
#include "System/Log.h"
#include "System/Sha1.h"
#include "app/Manager.h"
#include "core/ids/SeedEffectIds.h"
#include "save/SeedText.h"
#include "save/SeedValues.h"

namespace {

// Rows of the xorshift triple table: (3, 23, 25) derives, (5, 9, 7) advances a stage seed.
constexpr uint32_t kDeriveShiftRow = 27;
constexpr uint32_t kStageShiftRow = 35;

using EffectSet = std::bitset<Seeds::kEffectCount>;

struct SeedTables
{
    std::array<EffectSet, Seeds::kEffectCount> SeedIncompatibilities;
    EffectSet FlaggedSeedEffects;
};

constexpr int32_t kExclusiveGroup[] = {1, 2, 41, 42, 43, 44};
constexpr std::pair<int32_t, int32_t> kExcludedPairs[] = {
    {3, 14},  {3, 37},  {3, 53},  {4, 15},  {14, 35}, {14, 36}, {14, 37}, {14, 46}, {14, 53}, {14, 54},
    {21, 17}, {21, 19}, {19, 20}, {25, 32}, {35, 36}, {37, 46}, {37, 53}, {47, 48}, {56, 63}, {57, 64},
    {58, 65}, {59, 66}, {60, 67}, {61, 68}, {70, 56}, {70, 57}, {70, 58}, {70, 59}, {70, 60}, {70, 61},
    {70, 62}, {70, 63}, {70, 64}, {70, 65}, {70, 66}, {70, 67}, {70, 68}, {74, 75},
};
constexpr int32_t kFlaggedEffects[] = {11, 13, 16, 17, 18, 19, 20, 21, 24, 25, 32, 33,
                                       38, 55, 57, 63, 64, 65, 66, 67, 68, 70, 73};

SeedTables BuildTables()
{
    SeedTables tables;
    // Sets the bit in both rows, so a lookup by either id finds the exclusion: the pair {3, 14}
    // marks 14 in row 3 and 3 in row 14.
    auto exclude = [&tables](int32_t a, int32_t b) {
        tables.SeedIncompatibilities[static_cast<size_t>(a)].set(static_cast<size_t>(b));
        tables.SeedIncompatibilities[static_cast<size_t>(b)].set(static_cast<size_t>(a));
    };
    for (int32_t a : kExclusiveGroup)
        for (int32_t b : kExclusiveGroup)
            if (a != b)
                exclude(a, b);
    for (const auto& [a, b] : kExcludedPairs)
        exclude(a, b);
    for (int32_t id : kFlaggedEffects)
        tables.FlaggedSeedEffects.set(static_cast<size_t>(id));
    return tables;
}

const SeedTables& Tables()
{
    static const SeedTables tables = BuildTables();
    return tables;
}

bool IsEffectId(int32_t id)
{
    return id >= 0 && id < Seeds::kEffectCount;
}

// One xorshift step: right, left, right. Each shift can be undone, so a nonzero value never
// becomes 0, while 0 stays 0. With (5, 9, 7), 1 stays 1, then becomes 513, then 517.
uint32_t Step(uint32_t x, const RNG::ShiftTriple& t)
{
    x ^= x >> t.a;
    x ^= x << t.b;
    x ^= x >> t.c;
    return x;
}

bool UsesDefaultLanguage()
{
    return g_Manager == nullptr || g_Manager->GetOptions().Language.empty();
}

} // namespace

Seeds::Seeds() = default;

void Seeds::CheckStartSeed() const
{
    if (StartSeed == 0)
        Log(LOG_ASSERT, "Error: Game Start Seed was not set.\n");
}

uint32_t Seeds::InitFromStartSeed(uint32_t seed)
{
    StartSeed = seed;
    if (StartSeed == 0)
    {
        // 0 marks a seed that was not set, and an xorshift generator cannot leave 0, so a random
        // draw of 0 is replaced by 1.
        StartSeed = Random();
        if (StartSeed == 0)
            StartSeed = 1;
    }
    Generator.SetSeed(StartSeed, kDeriveShiftRow);
    // The draw order is part of what a seed means: stages 0 to 12, then the player. Another draw
    // in between, or another stage count, would change the values after it for a known start seed.
    for (uint32_t& stageSeed : StageSeeds)
        stageSeed = GetNextSeed();
    PlayerInitSeed = GetNextSeed();
    return PlayerInitSeed;
}

void Seeds::SetStartSeed(std::string_view text)
{
    InitFromStartSeed(String2Seed(text));
}

void Seeds::Restart(bool forceNew)
{
    InitFromStartSeed(CustomRun && !forceNew ? StartSeed : 0);
}

// The derived stage and player seeds and the generator keep their old values until the next
// InitFromStartSeed.
void Seeds::Reset()
{
    StartSeed = 0;
    CustomRun = false;
    m_effects.reset();
}

uint32_t Seeds::GetStartSeed() const
{
    CheckStartSeed();
    return StartSeed;
}

std::string Seeds::GetStartSeedString() const
{
    CheckStartSeed();
    return Seed2String(StartSeed);
}

uint32_t Seeds::GetNextSeed()
{
    if (Generator.GetSeed() == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    return Generator.Next();
}

uint32_t Seeds::GetStageSeed(int32_t stage) const
{
    CheckStartSeed();
    if (stage < 0 || stage >= kStageCount)
    {
        Log(LOG_ERROR, "Stage %d has no seed\n", stage);
        return 0;
    }
    return StageSeeds[stage];
}

uint32_t Seeds::GetPlayerInitSeed() const
{
    CheckStartSeed();
    return PlayerInitSeed;
}

void Seeds::ForgetStageSeed(int32_t stage)
{
    if (stage < 0 || stage >= kStageCount)
    {
        Log(LOG_ERROR, "Stage %d has no seed\n", stage);
        return;
    }
    if (StageSeeds[stage] == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    // Only this stage moves on. The new value follows from the old one alone, so the same number
    // of calls after the same start seed gives the same stage seed.
    StageSeeds[stage] = Step(StageSeeds[stage], *RNG::GetShiftTriple(kStageShiftRow));
}

void Seeds::AddSeedEffect(int32_t id)
{
    if (IsEffectId(id))
        m_effects.set(static_cast<size_t>(id));
}

void Seeds::RemoveSeedEffect(int32_t id)
{
    if (IsEffectId(id))
        m_effects.reset(static_cast<size_t>(id));
}

void Seeds::InitSeedInfo()
{
    Tables();
}

int32_t Seeds::GetSeedEffect(std::string_view text)
{
    return GetSeedEffect(text, UsesDefaultLanguage());
}

int32_t Seeds::GetSeedEffect(std::string_view text, bool defaultLanguage)
{
    // Shorter text is padded with spaces and longer text is cut, so that exactly nine bytes are
    // hashed. Letter case and inner spaces count.
    char padded[kTextLength];
    std::memset(padded, ' ', kTextLength);
    std::memcpy(padded, text.data(), std::min(text.size(), kTextLength));
    uint8_t digest[kSha1DigestSize];
    ComputeSha1(digest, padded, kTextLength);
    for (const SeedValues::SpecialCode& code : SeedValues::kSpecialCodes)
    {
        if (code.Id == SeedGarbledNames && !defaultLanguage)
            continue;
        if (std::memcmp(code.Digest, digest, kSha1DigestSize) == 0)
            return code.Id;
    }
    return 0;
}

bool Seeds::IsSeedComboBanned(int32_t a, int32_t b)
{
    return IsEffectId(a) && IsEffectId(b) &&
           Tables().SeedIncompatibilities[static_cast<size_t>(a)].test(static_cast<size_t>(b));
}

bool Seeds::IsFlaggedSeedEffect(int32_t id)
{
    return IsEffectId(id) && Tables().FlaggedSeedEffects.test(static_cast<size_t>(id));
}

int32_t Seeds::CountUnlockedSeedEffects()
{
    return g_Manager != nullptr ? g_Manager->GetPersistentGameData().CountSpecialSeeds() : 0;
}

// With 14 active, 3 is refused, and RemoveBlockingSeedEffects(3) would clear 14, 37 and 53 to make
// room. AddSeedEffect itself checks no exclusions.
bool Seeds::CanAddSeedEffect(int32_t id) const
{
    if (!IsEffectId(id) || HasSeedEffect(id))
        return false;
    return (m_effects & Tables().SeedIncompatibilities[static_cast<size_t>(id)]).none();
}

void Seeds::RemoveBlockingSeedEffects(int32_t id)
{
    if (IsEffectId(id))
        m_effects &= ~Tables().SeedIncompatibilities[static_cast<size_t>(id)];
}

bool Seeds::HasFlaggedSeedEffect() const
{
    return (m_effects & Tables().FlaggedSeedEffects).any();
}

bool Seeds::HasSeedEffectText(std::string_view text) const
{
    const int32_t id = GetSeedEffect(text);
    return id != 0 && HasSeedEffect(id);
}

bool Seeds::CanAddSeedEffectText(std::string_view text) const
{
    const int32_t id = GetSeedEffect(text);
    return id != 0 && CanAddSeedEffect(id);
}

// True means that the code was known, not that the effect is new or free of conflicts.
bool Seeds::AddSeedEffectText(std::string_view text)
{
    const int32_t id = GetSeedEffect(text);
    if (id == 0)
        return false;
    AddSeedEffect(id);
    return true;
}

void Seeds::RemoveSeedEffectText(std::string_view text)
{
    const int32_t id = GetSeedEffect(text);
    // Effect 0 is a legal index, so an unknown code has to be stopped here or it would clear bit
    // 0.
    if (id != 0)
        RemoveSeedEffect(id);
}

std::string Seeds::Seed2String(uint32_t seed)
{
    return SeedText::Encode(seed);
}

uint32_t Seeds::String2Seed(std::string_view text)
{
    return SeedText::Decode(text);
}
