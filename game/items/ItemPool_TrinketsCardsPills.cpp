// The item pools' trinkets, cards and pills: the trinket bag and its refills, the card draw by
// kind, and the pill colours dealt to effects at the start of a run.
#include "items/ItemPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/LuaCallbacks.h"
#include "items/ItemConfig.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "System/Log.h"

namespace {

// Generator shift indices, apart from the pools' own.
constexpr uint32_t kShiftCard = 35;
// Seeds the throwaway generator that rolls GetTrinket's retries.
constexpr uint32_t kShiftTrinketTries = 35;

// The lookup compares from alone, so a pair works one way: 6 becomes 7, but 7 stays 7.
struct PillPair
{
    int32_t from, to;
};
// No target is also a source, so the table's order does not matter and a second pass would change
// nothing. Sources must stay unique, since the lookup stops at the first match; targets may
// repeat, as 23 does.
constexpr PillPair kPillPairs[] = {
    {6, 7},   {17, 18}, {13, 14}, {11, 12}, {15, 16}, {25, 23}, {1, 2},
    {27, 36}, {29, 28}, {31, 19}, {37, 23}, {22, 24}, {39, 40}, {42, 41},
};

// Both ends are inclusive.
struct CardRange
{
    int32_t first, last;
};
constexpr CardRange kSpecialCards = {42, 54};
constexpr CardRange kRunes = {32, 41};
constexpr CardRange kPlayingCards = {23, 31};
constexpr CardRange kTarotCards = {1, 22};

} // namespace

// Rebuilds the bag so that an entry's index equals its trinket id, which RemoveTrinket relies on.
// m_trinketsRemaining must equal the number of entries both available and unlocked; whatever
// clears Available on such an entry has to lower it too.
void ItemPool::ResetTrinkets()
{
    m_trinketsRemaining = 0;
    for (size_t i = 0; i < m_trinketList.size(); ++i)
    {
        TrinketEntry& entry = m_trinketList[i];
        const ItemConfig::Item* trinket = Config().GetTrinket(static_cast<int32_t>(i));
        entry.ID = static_cast<int32_t>(i);
        entry.Available = trinket != nullptr;
        entry.Unlocked = trinket != nullptr && IsUnlocked(trinket->AchievementID);
        if (entry.Available && entry.Unlocked)
            ++m_trinketsRemaining;
    }
    if (m_trinketsRemaining == 0)
        Log(LOG_ASSERT, "[warn] trinket pool is empty from the start\n");
}

int32_t ItemPool::GetTrinket()
{
    // An exhausted bag is refilled here, so trinkets drawn or removed earlier can turn up again.
    if (m_trinketsRemaining <= 0)
        ResetTrinkets();
    const uint32_t n = static_cast<uint32_t>(m_trinketList.size());
    if (m_trinketRng.GetSeed() == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    // The trinket generator is stepped once here however many tries miss, because the retries roll
    // on a local generator seeded from this value.
    const uint32_t h = m_trinketRng.Next();
    const auto offered = [this](uint32_t i) { return m_trinketList[i].Available && m_trinketList[i].Unlocked; };
    RNG local;
    local.SetSeed(h, kShiftTrinketTries);
    int64_t taken = -1;
    uint32_t index = n > 0 ? h % n : 0;
    // With 10 entries there are five tries: the first tests h % 10, and each miss rolls the next
    // index.
    for (uint32_t tries = std::max(1u, n / 2); tries > 0 && taken < 0; --tries)
    {
        if (n > 0 && offered(index))
            taken = index;
        else
            index = n > 0 ? local.Next() % n : 0;
    }
    if (taken < 0)
    {
        Log(LOG_INFO, "GetTrinket: no tries left\n");
        // Walks the whole list once from the entry after start, so an offered trinket is found if
        // there is one. With n = 5 and start = 3 the order is 4, 0, 1, 2, 3.
        const uint32_t start = local.RandomInt(n);
        for (uint32_t k = 1; k <= n && taken < 0; ++k)
            if (offered((start + k) % n))
                taken = (start + k) % n;
    }
    int32_t trinket = 0;
    if (taken >= 0)
    {
        m_trinketList[static_cast<size_t>(taken)].Available = false;
        --m_trinketsRemaining;
        trinket = m_trinketList[static_cast<size_t>(taken)].ID;
    }
    // A mod's answer replaces the trinket; the one drawn stays out of the list.
    const int32_t replaced = LuaCallbacks::GetTrinket(trinket, m_trinketRng);
    return replaced != 0 ? replaced : trinket;
}

// Returns false for a trinket that is locked or already gone, so the remaining count is never
// lowered twice for one entry.
bool ItemPool::RemoveTrinket(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= m_trinketList.size())
    {
        Log(LOG_ASSERT, "[err] RemoveTrinket: trinket %d out of range\n", id);
        return false;
    }
    TrinketEntry& entry = m_trinketList[static_cast<size_t>(id)];
    if (!entry.Available || !entry.Unlocked)
        return false;
    entry.Available = false;
    --m_trinketsRemaining;
    return true;
}

// Appends without clearing, so the caller supplies an empty list or accepts a mix.
void ItemPool::AddCardCandidates(int32_t first, int32_t last, std::vector<int32_t>& candidates) const
{
    for (int32_t id = first; id <= last; ++id)
    {
        const ItemConfig::Card* card = Config().GetCard(id);
        if (card != nullptr && IsUnlocked(card->AchievementID) && IsAllowedInRun(card->WaveModeAllowed))
            candidates.push_back(id);
    }
}

// Works from the seed alone and leaves the pools' own generators untouched, so before the mods
// answer, the same seed and flags repeat the pick while the unlocks and run mode stay the same.
int32_t ItemPool::GetCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const
{
    RNG rng = SeededRng(seed, kShiftCard);
    CardRange range = kTarotCards;
    // Each test rolls before it looks at its flag, so a roll is spent even when the flag refuses
    // it; swapping the operands would change the cards a seed gives. With playing and runes set
    // and onlyRunes clear, the chances are about 4% special, 9.6% runes, 17.3% playing cards and
    // 69.1% tarot.
    if (rng.Next() % 25 == 0 && !onlyRunes)
        range = kSpecialCards;
    else if ((rng.Next() % 10 == 0 && runes) || onlyRunes)
        range = kRunes;
    else if (rng.Next() % 5 == 0 && playing)
        range = kPlayingCards;
    std::vector<int32_t> candidates;
    AddCardCandidates(range.first, range.last, candidates);
    // When the chosen range has nothing usable, any usable card will do, even if onlyRunes was
    // asked for. Id 0 is skipped because it is the answer for no card.
    if (candidates.empty())
        AddCardCandidates(1, static_cast<int32_t>(Config().GetCards().size()) - 1, candidates);
    if (candidates.empty())
    {
        Log(LOG_ASSERT, "No unlocked cards/runes to pick from!\n");
        return 0;
    }
    const int32_t card = candidates[rng.Next() % candidates.size()];
    // The mods see the pick's own generator and may answer any card, 0 included.
    return LuaCallbacks::GetCard(rng, card, playing, runes, onlyRunes);
}

// The colour comes straight from the seed, with no generator involved: seed 0 gives colour 1, and
// seed kPillColourCount wraps round to 1 again. A mod's 0 keeps that colour.
int32_t ItemPool::GetPill(uint32_t seed)
{
    const int32_t colour = static_cast<int32_t>(seed % kPillColourCount) + 1;
    const int32_t replaced = LuaCallbacks::GetPill(seed);
    return replaced != 0 ? replaced : colour;
}

// Colour 0 passes the range check and reads the -1 that DealPillColours puts there.
int32_t ItemPool::GetDealtPillEffect(int32_t colour) const
{
    if (colour < 0 || colour > kPillColourCount)
    {
        Log(LOG_ASSERT, "[err] pill colour %d out of range\n", colour);
        return -1;
    }
    return m_pillEffects[static_cast<size_t>(colour)];
}

int32_t ItemPool::GetPillEffect(int32_t colour) const
{
    // On this date each colour has the same effect, and neither the hearts nor the mods are
    // consulted.
    if (m_input.DailySpecialDate == DateOnePillEffect)
        return DatePillEffect;
    const int32_t effect = AdjustedPillEffect(GetDealtPillEffect(colour));
    // A mod answers any effect but -1, 0 included.
    const int32_t replaced = LuaCallbacks::GetPillEffect(effect, colour);
    return replaced != -1 ? replaced : effect;
}

// Works on the effect as it is read and stores nothing, so the same colour can answer differently
// as the player's hearts change.
int32_t ItemPool::AdjustedPillEffect(int32_t effect) const
{
    // The swap comes before the heart checks so that they also cover an effect that arrived
    // through a pair.
    if (m_input.PillPairs)
    {
        const auto* pair = std::find_if(std::begin(kPillPairs), std::end(kPillPairs),
                                        [effect](const PillPair& p) { return p.from == effect; });
        if (pair != std::end(kPillPairs))
            effect = pair->to;
    }
    if (effect == PillHealthDown && m_input.RedAndSoulHearts <= 2)
        return PillHealthDownMild;
    // A soul-only player is judged by soul hearts, the others by heart containers; at 2 or fewer
    // the loss turns into a gain.
    const bool soulOnly = m_input.PlayerType == PlayerTypeSoulOnly;
    if (effect == PillContainersDown &&
        ((!soulOnly && m_input.HeartContainers <= 2) || (soulOnly && m_input.SoulHearts <= 2)))
        return PillContainersUp;
    return effect;
}

void ItemPool::IdentifyPill(int32_t colour)
{
    if (colour >= 0 && colour <= kPillColourCount)
        m_pillsIdentified[static_cast<size_t>(colour)] = true;
}

bool ItemPool::IsPillIdentified(int32_t colour) const
{
    return colour >= 0 && colour <= kPillColourCount && m_pillsIdentified[static_cast<size_t>(colour)];
}

// An effect already dealt keeps its colour and costs no roll. Otherwise a random colour is
// overwritten, and the effect it had leaves the deal.
int32_t ItemPool::ForceAddPillEffect(int32_t effect)
{
    for (int32_t colour = 1; colour <= kPillColourCount; ++colour)
        if (m_pillEffects[static_cast<size_t>(colour)] == effect)
            return colour;
    if (m_poolRng.GetSeed() == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    const int32_t colour = 1 + static_cast<int32_t>(m_poolRng.Next() % kPillColourCount);
    m_pillEffects[static_cast<size_t>(colour)] = effect;
    return colour;
}

// Both shuffles and the draws below share the pool generator, so their order and number decide
// which deal a seed produces, as well as what later users of that generator get.
void ItemPool::DealPillColours()
{
    m_pillsIdentified.fill(false);
    std::array<int32_t, kPillColourCount> colours{};
    for (int32_t i = 0; i < kPillColourCount; ++i)
        colours[static_cast<size_t>(i)] = i + 1;
    ShuffleInts(colours.data(), colours.data() + colours.size(), m_poolRng);
    std::vector<int32_t> candidates;
    for (const auto& effect : Config().GetPillEffects())
        if (effect != nullptr && IsUnlocked(effect->AchievementID) && IsAllowedInRun(effect->WaveModeAllowed))
            candidates.push_back(effect->ID);
    ShuffleInts(candidates.data(), candidates.data() + candidates.size(), m_poolRng);
    // Fewer effects than colours leaves the last colours without one.
    for (int32_t colour : colours)
    {
        int32_t effect = -1;
        if (!candidates.empty())
        {
            // Drawing and erasing keeps a list entry from being dealt to two colours. With three
            // effects fewer than colours, the last three colours of the shuffled order get -1.
            const size_t k = m_poolRng.Next() % candidates.size();
            effect = candidates[k];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }
        m_pillEffects[static_cast<size_t>(colour)] = effect;
    }
    // The deal covers colours from 1 up, so slot 0 has to be set to no effect separately.
    m_pillEffects[0] = -1;
}
