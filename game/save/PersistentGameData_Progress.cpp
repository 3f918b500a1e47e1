/*
 * Records what the player has done and turns it into achievements. Methods that change m_record
 * set Dirty where the change should be saved, then test the rule tables, and a rule that passes
 * calls UnlockAchievement. That call runs the challenge and collection checks again, so one unlock
 * can lead to others until nothing new passes. ReadOnly stops unlocks and counter changes. Nothing
 * here writes to storage; Dirty tells Save that there is something to keep.
 */
#include <algorithm>
#include <bit>
#include <iterator>

#include "System/Log.h"
#include "System/TrophyManager.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "save/PersistentGameData.h"
#include "save/ProgressRules.h"

namespace {

using namespace ProgressRules;

// The array is passed only for its length, so the bound follows the record's declaration. The sign
// is tested before the cast to an unsigned type.
template <typename T, size_t N>
bool InRange(int32_t index, const T (&)[N])
{
    return index >= 0 && static_cast<size_t>(index) < N;
}

void AnnounceUnlock(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->ShowAchievementPopup(id);
}

bool MenusShowing()
{
    return g_Manager != nullptr && g_Manager->GetState() == Manager::STATE_MENU;
}

} // namespace

// Looks only at this slot's record, and an id out of range reads as locked. The rules use this
// rather than IsAchievementUnlocked, so a run that unlocks everything does not count as progress.
bool PersistentGameData::Unlocked(int32_t id) const
{
    return InRange(id, m_record.Achievements) && m_record.Achievements[id] != 0;
}

// Returns true only for a new unlock. Id 0 is refused, so a table entry of 0 unlocks nothing.
bool PersistentGameData::UnlockAchievement(int32_t id)
{
    if (ReadOnly || id <= 0 || id >= kAchievementCount || Unlocked(id))
        return false;
    // The flag must be set before the checks below, which can call this method again. The Unlocked
    // test above then ends the recursion, since each nested unlock uses up one more id.
    m_record.Achievements[id] = 1;
    UnlockOnlineAchievement(id);
    AnnounceUnlock(id);
    Dirty = true;
    CheckChallengeUnlocks();
    CheckCollectionProgress();
    return true;
}

bool PersistentGameData::IsAchievementUnlocked(int32_t id) const
{
    return Unlocked(id) || (g_Manager != nullptr && g_Manager->RunUnlocksEverything());
}

// Writes the flags directly, with no popup, no rule pass and no change to Dirty.
void PersistentGameData::TakeOverPlatformAchievements()
{
    for (int32_t id = 1; id < kAchievementCount; ++id)
        if (ZIRK::System::g_TrophyManager.IsAchievementAchieved(id))
            m_record.Achievements[id] = 1;
    // Entry n - 1 of the table stands for a count of n. If the entry for 5 is unlocked while
    // counter 1 holds 2, the counter is raised to 5; a higher count is never lowered.
    for (int32_t n = 1; n <= static_cast<int32_t>(std::size(kWinCountAchievements)); ++n)
        if (Unlocked(kWinCountAchievements[n - 1]) && m_record.Counters[1] < static_cast<uint32_t>(n))
            m_record.Counters[1] = static_cast<uint32_t>(n);
}

void PersistentGameData::UnlockOnlineAchievement(int32_t id)
{
    if (g_Manager != nullptr && g_Manager->AreOnlineAchievementsBlocked())
        return;
    ZIRK::System::g_TrophyManager.UnlockAchievement(id);
}

// Sends each unlocked id again, including those reported before; UnlockOnlineAchievement still
// applies the block.
void PersistentGameData::MirrorAchievementsToOnlineServices() const
{
    for (int32_t id = 1; id < kAchievementCount; ++id)
        if (Unlocked(id))
            UnlockOnlineAchievement(id);
}

uint32_t PersistentGameData::GetEventCounter(int32_t counter) const
{
    return InRange(counter, m_record.Counters) ? m_record.Counters[counter] : 0;
}

// A decrease stops at 0: a value of 3 with an amount of -5 becomes 0. An index out of range
// changes no counter, but the rules still run, as they do for an amount of 0, which callers use to
// start a rule pass.
void PersistentGameData::IncreaseEventCounter(int32_t counter, int32_t amount)
{
    if (ReadOnly)
        return;
    if (InRange(counter, m_record.Counters))
    {
        uint32_t& value = m_record.Counters[counter];
        // The negation is done in unsigned arithmetic, so the lowest int32_t gives 2147483648
        // instead of overflowing.
        const uint32_t magnitude = amount < 0 ? 0u - static_cast<uint32_t>(amount) : static_cast<uint32_t>(amount);
        value = amount < 0 ? (magnitude > value ? 0 : value - magnitude) : value + magnitude;
    }
    Dirty = true;
    RunCounterRules();
}

// Tests each rule against the stored totals, not against the last change, so it can be run at any
// time and catches up on progress that was loaded or imported. Rules already met cost only the
// early return in UnlockAchievement.
void PersistentGameData::RunCounterRules()
{
    const uint32_t* c = m_record.Counters;
    for (const CounterRule& rule : kCounterRules)
    {
        // A negative AlsoCounter means the rule has no second condition; it must be tested first,
        // as it would otherwise be used as an index.
        const bool also = rule.AlsoCounter < 0 || c[rule.AlsoCounter] >= rule.AlsoThreshold;
        if (c[rule.Counter] >= rule.Threshold && also && (!rule.MenuOnly || MenusShowing()))
            UnlockAchievement(rule.Achievement);
    }
    // A column passes when its counter in each of the listed rows is at least 2, the value
    // SetCompletionMark stores for a hard completion.
    for (int32_t column = 0; column < kColumnCount; ++column)
    {
        bool allHard = true;
        for (int32_t base : kHardCompletionBases)
            allHard = allHard && c[base + column] >= 2;
        if (allHard)
            UnlockAchievement(kHardColumnAchievements[column]);
    }
    bool sharedHard = true;
    for (int32_t counter : kHardSharedCounters)
        sharedHard = sharedHard && c[counter] >= 2;
    if (sharedHard)
        UnlockAchievement(AchievementHardShared);
    // The shared counter adds one mark and each column one more, whatever their values. With the
    // shared counter and three columns above 0, marks is 4, and each rule asking for 4 or fewer
    // passes.
    int32_t marks = c[kSpreadShared] > 0 ? 1 : 0;
    for (int32_t column = 0; column < kColumnCount; ++column)
        marks += c[kSpreadBase + column] > 0 ? 1 : 0;
    for (const SpreadRule& rule : kSpreadRules)
        if (marks >= rule.Marks)
            UnlockAchievement(rule.Achievement);
    bool allColumns = c[kAllColumnsShared] > 0;
    for (int32_t column = 0; column < kColumnCount; ++column)
        allColumns = allColumns && c[kAllColumnsBase + column] > 0;
    if (allColumns)
        UnlockAchievement(AchievementAllColumns);
}

// Player types from PlayerTypeBoneHalf to PlayerTypeLast share one counter per kind, found by the
// position of base in kCompletionBases. The others use base plus their column. A type outside the
// column table gives 0, which SetCompletionMark takes as no counter.
int32_t PersistentGameData::GetCompletionCounterIndex(int32_t base, int32_t playerType)
{
    if (playerType >= PlayerTypeBoneHalf && playerType <= PlayerTypeLast)
    {
        for (size_t kind = 0; kind < std::size(kCompletionBases); ++kind)
            if (kCompletionBases[kind] == base)
                return kSharedCompletionCounters[kind];
        Log(LOG_ASSERT, "Invalid player completion counter %d\n", base);
        return base;
    }
    if (!InRange(playerType, kCompletionColumns))
        return 0;
    return base + kCompletionColumns[playerType];
}

// A mark is 0 for none, 1 for completed and 2 for completed on hard. A first hard completion goes
// from 0 to 1 and then to 2, with a rule pass at each step; repeating either kind never goes past
// 2 or lowers a mark.
void PersistentGameData::SetCompletionMark(int32_t base, int32_t playerType, bool hard)
{
    if (playerType > PlayerTypeLast)
        return;
    const int32_t index = GetCompletionCounterIndex(base, playerType);
    if (index <= 0 || index >= kCounterCount)
        return;
    if (m_record.Counters[index] == 0)
        IncreaseEventCounter(index, 1);
    if (m_record.Counters[index] < 2 && hard)
        IncreaseEventCounter(index, 1);
}

void PersistentGameData::IncreaseLevelCounter(int32_t index)
{
    if (ReadOnly || !InRange(index, m_record.LevelCounters))
        return;
    ++m_record.LevelCounters[index];
    Dirty = true;
    for (const LevelRule& rule : kLevelRules)
        if (m_record.LevelCounters[rule.Index] >= rule.Threshold)
            UnlockAchievement(rule.Achievement);
}

// A challenge whose table entry is 0 has no achievement to unlock. An unlock made here starts a
// nested pass, so a challenge that depends on another is reached whatever their order in the
// table.
void PersistentGameData::CheckChallengeUnlocks()
{
    if (ReadOnly || g_Manager == nullptr)
        return;
    for (int32_t challenge = 1; challenge < kChallengeCount; ++challenge)
        if (kChallengeUnlocks[challenge] != 0 && g_Manager->ChallengePrerequisitesMet(challenge, *this))
            UnlockAchievement(kChallengeUnlocks[challenge]);
}

// Tallies the collectibles in one pass, then counts achievements only if a tally is full. Items in
// kAlwaysSeenCollectibles count as seen without being recorded, and complete takes them even above
// kCollectionCompleteLast. Excused items are those still unseen that may be missing for the first
// goal.
void PersistentGameData::CheckCollectionProgress()
{
    if (ReadOnly)
        return;
    auto listed = [](int32_t id, const auto& list) { return std::find(std::begin(list), std::end(list), id) != std::end(list); };
    int32_t seen = 0;
    int32_t complete = 0;
    int32_t excused = 0;
    for (int32_t id = 1; id <= kCollectionLast; ++id)
    {
        const bool counted = m_record.Collectibles[id] != 0 || listed(id, kAlwaysSeenCollectibles);
        seen += counted ? 1 : 0;
        complete += counted && (id <= kCollectionCompleteLast || listed(id, kAlwaysSeenCollectibles)) ? 1 : 0;
        excused += m_record.Collectibles[id] == 0 && listed(id, kExcusedCollectibles) ? 1 : 0;
    }
    if (complete + excused >= kCollectionCompleteLast)
    {
        int32_t unlocked = 0;
        for (int32_t id = 1; id <= 178; ++id)
            unlocked += Unlocked(id) ? 1 : 0;
        // Optional achievements that are still locked count as if unlocked. With 174 unlocked and
        // 3 optional ones locked the sum is 177, which passes the first test but not the second.
        int32_t optional = 0;
        for (int32_t id : kOptionalAchievements)
            optional += Unlocked(id) ? 0 : 1;
        if (unlocked + optional >= 177)
            UnlockAchievement(AchievementCollection);
        // Uses the tally taken before the unlock above; the nested pass that UnlockAchievement
        // starts counts afresh.
        if (unlocked >= 177 && excused == 0)
            UnlockAchievement(AchievementPerfectCollection);
    }
    if (seen >= kCollectionLast)
    {
        int32_t unlocked = 0;
        for (int32_t id = 1; id < kAchievementCount; ++id)
            unlocked += Unlocked(id) ? 1 : 0;
        if (unlocked >= 275)
            UnlockAchievement(AchievementMostUnlocked);
        if (unlocked >= 402)
            UnlockAchievement(AchievementComplete);
    }
}

void PersistentGameData::CompleteChallenge(int32_t challenge)
{
    if (ReadOnly || challenge < 0 || challenge >= kChallengeCount)
        return;
    m_record.Challenges[challenge] = 1;
    Dirty = true;
    UnlockAchievement(kChallengeCompletions[challenge]);
}

// Id 0 records nothing but still tests the sets, which CheckAfterLoad relies on. The collection
// check runs only on a first sighting, the set rules on each accepted call.
void PersistentGameData::AddCollectibleSeen(int32_t collectible)
{
    if (ReadOnly || collectible >= kCollectibleCount || collectible < 0)
        return;
    if (collectible > 0 && m_record.Collectibles[collectible] == 0)
    {
        m_record.Collectibles[collectible] = 1;
        Dirty = true;
        CheckCollectionProgress();
    }
    for (const SetRule& rule : kCollectibleSets)
    {
        bool all = true;
        for (int32_t i = 0; i < rule.Count; ++i)
            all = all && m_record.Collectibles[rule.Ids[i]] != 0;
        if (all)
            UnlockAchievement(rule.Achievement);
    }
}

void PersistentGameData::AddMiniBoss(int32_t id)
{
    if (ReadOnly || id >= kMiniBossCount)
        return;
    if (id < 0)
    {
        Log(LOG_WARN, "[warn] AddMiniBoss: invalid miniboss id %d\n", id);
        return;
    }
    m_record.MiniBosses[id] = 1;
    Dirty = true;
    Log(LOG_INFO, "MiniBoss %d added to SaveState\n", id);
    // Only entries equal to 1 are counted, and id 0 is a miniboss like the others.
    if (std::count(std::begin(m_record.MiniBosses), std::end(m_record.MiniBosses), 1) == kMiniBossCount)
        UnlockAchievement(AchievementAllMiniBosses);
}

void PersistentGameData::AddBoss(int32_t id)
{
    if (ReadOnly || id < 0 || id >= kBossCount)
        return;
    m_record.Bosses[id] = 1;
    Dirty = true;
    Log(LOG_INFO, "Boss %d added to SaveState\n", id);
    for (const SetRule& rule : kBossSets)
    {
        bool all = true;
        for (int32_t i = 0; i < rule.Count; ++i)
            all = all && m_record.Bosses[rule.Ids[i]] != 0;
        if (all)
            UnlockAchievement(rule.Achievement);
    }
}

// Kinds are numbered from 1 and the maps from 0. The first use of a key creates its entry at 0
// before raising it.
void PersistentGameData::AddBestiary(BestiaryKind kind, uint32_t key)
{
    if (!ReadOnly)
        ++m_record.Bestiary[kind - 1][key];
}

uint32_t PersistentGameData::GetBestiary(BestiaryKind kind, uint32_t key) const
{
    const BestiaryMap& map = m_record.Bestiary[kind - 1];
    // Looks the key up without creating it: an added entry would raise the map's size, which
    // CheckBestiaryComplete takes as the number of kinds met.
    const auto found = map.find(key);
    return found != map.end() ? found->second : 0;
}

void PersistentGameData::AddBestiaryEncounter(uint32_t key)
{
    if (ReadOnly)
        return;
    AddBestiary(BESTIARY_ENCOUNTERS, key);
    CheckBestiaryComplete();
}

void PersistentGameData::CheckBestiaryComplete()
{
    // The number of kinds is asked for until it is not 0, then kept.
    if (m_bestiaryKinds == 0 && GetEntityConfig() != nullptr)
        m_bestiaryKinds = GetEntityConfig()->CountBestiaryKinds();
    // With no listed kind (no store yet) there is nothing to complete.
    if (m_bestiaryKinds != 0 && m_record.Bestiary[BESTIARY_ENCOUNTERS - 1].size() >= m_bestiaryKinds)
        UnlockAchievement(AchievementBestiary);
}
void PersistentGameData::AddBestiaryKill(uint32_t key)
{
    AddBestiary(BESTIARY_KILLS, key);
}
void PersistentGameData::AddBestiaryHit(uint32_t key)
{
    AddBestiary(BESTIARY_HITS, key);
}
void PersistentGameData::AddBestiaryDeath(uint32_t key)
{
    AddBestiary(BESTIARY_DEATHS, key);
}
uint32_t PersistentGameData::GetBestiaryEncounters(uint32_t key) const
{
    return GetBestiary(BESTIARY_ENCOUNTERS, key);
}
uint32_t PersistentGameData::GetBestiaryKills(uint32_t key) const
{
    return GetBestiary(BESTIARY_KILLS, key);
}
uint32_t PersistentGameData::GetBestiaryHits(uint32_t key) const
{
    return GetBestiary(BESTIARY_HITS, key);
}
uint32_t PersistentGameData::GetBestiaryDeaths(uint32_t key) const
{
    return GetBestiary(BESTIARY_DEATHS, key);
}

void PersistentGameData::AddSpecialSeed(int32_t id)
{
    if (ReadOnly || id < 0 || id >= kSpecialSeedCount)
        return;
    m_record.SpecialSeeds[id] = 1;
    // Entry 0 is cleared on each call, so id 0 is accepted but never stays set or adds to
    // CountSpecialSeeds.
    m_record.SpecialSeeds[0] = 0;
    Dirty = true;
    Log(LOG_INFO, "Seed %d added to SaveState\n", id);
}

int32_t PersistentGameData::CountSpecialSeeds() const
{
    return static_cast<int32_t>(std::count(std::begin(m_record.SpecialSeeds), std::end(m_record.SpecialSeeds), 1));
}

// The new mask replaces the old one. Only its low 18 bits count toward the achievement, so 0x40007
// is stored whole but counts as 3.
void PersistentGameData::SetWinStreakCharacters(uint32_t mask)
{
    m_record.Counters[kStreakCounter] = mask;
    Dirty = true;
    if (std::popcount(mask & 0x3FFFFu) >= kStreakCharacters)
        UnlockAchievement(AchievementSpecialRock);
}

void PersistentGameData::CountCutsceneWatched(int32_t cutscene)
{
    if (cutscene < 0 || cutscene >= kCutsceneCount)
        return;
    ++m_record.Cutscenes[cutscene];
    // Entry 2 also rises for a cutscene other than 1, serving as a common tally.
    if (cutscene != 1)
        ++m_record.Cutscenes[2];
    Dirty = true;
}

// Works out from achievements and counters which cutscenes must have been seen. It only raises
// entries from 0 to 1, so real watch counts stay, and it leaves Dirty to the caller.
void PersistentGameData::MarkCutscenesSeen()
{
    auto see = [this](int32_t cutscene) {
        if (m_record.Cutscenes[cutscene] < 1)
            m_record.Cutscenes[cutscene] = 1;
    };
    if (Unlocked(4))
    {
        see(3);
        see(2);
    }
    // Count n stands for cutscene 3 + n: a counter of 4 marks cutscenes 4 to 7.
    for (uint32_t n = 1; n <= 11; ++n)
        if (m_record.Counters[1] >= n)
        {
            see(static_cast<int32_t>(3 + n));
            see(2);
        }
    for (const CutsceneRule& rule : kCutsceneRules)
        if (m_record.Counters[rule.Counter] > 0)
        {
            see(rule.Cutscene);
            see(2);
        }
}

// Runs the rules over loaded progress, so that achievements whose conditions were already met are
// granted. Popups are off meanwhile, and the option must be put back on the way out.
void PersistentGameData::CheckAfterLoad()
{
    const bool popUps = g_Manager != nullptr && g_Manager->GetOptions().PopUps != 0;
    if (g_Manager != nullptr)
        g_Manager->GetOptions().PopUps = 0;
    IncreaseEventCounter(0, 0);
    if (!ReadOnly)
        AddCollectibleSeen(0);
    bool lastColumn = false;
    for (int32_t counter : kLastColumnCounters)
        lastColumn = lastColumn || m_record.Counters[counter] > 0;
    if (lastColumn)
        UnlockAchievement(AchievementFinalPath);
    // Only the last three digits of the counter matter: 2750 gives 750 and passes, 3200 gives 200
    // and does not.
    if (m_record.Counters[115] % 1000 >= 500 || Unlocked(249))
        UnlockAchievement(AchievementHardWave);
    for (const FlagRule& rule : kAfterLoadCounterRules)
        if (m_record.Counters[rule.Condition] > 0)
            UnlockAchievement(rule.Achievement);
    // Runs after the counter rules, so it sees what they unlocked. The table is walked once, so an
    // entry that depends on another must come after it to pass in the same run.
    for (const FlagRule& rule : kAfterLoadAchievementRules)
        if (Unlocked(rule.Condition))
            UnlockAchievement(rule.Achievement);
    if (g_Manager != nullptr)
        g_Manager->GetOptions().PopUps = popUps ? 1 : 0;
}
