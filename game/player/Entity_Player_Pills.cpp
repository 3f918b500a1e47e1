/*
 * Carries out the use of a pill, from naming it to reporting it to scripts. UsePill picks the
 * effect's generator, shows a name, counts the use, and then finds the effect's row, whose
 * function does the work and whose voice the announcer may speak. An effect without a row still
 * gets its name shown and its script callback. SharePillStatsWithCoopBabies passes the use counts
 * and pending cache flags on, so the babies evaluate the same pills.
 */
#include "player/Entity_Player.h"

#include <array>
#include <string>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "items/ItemConfig.h"
#include "player/PillEffects.h"

namespace PillEffects {
namespace {

// Indexed by effect; the voice and its delay in frames.
const std::array<Row, PillEffectBuiltEnd> kRows = {{
    {Fart, 328, 0},
    {Hurt, 329, 60},
    {SoulHearts, 330, 70},
    {SwapKeysBombs, 332, 70},
    {BombShower, 339, 30},
    {FullHealth, 340, 70},
    {ContainersDown, 342, 55},
    {ContainersUp, 343, 70},
    {OddLook, 345, 50},
    {Spores, 357, 60},
    {FlyFriend, 356, 45},
    {RangeDown, 359, 60},
    {RangeUp, 360, 70},
    {SpeedDown, 363, 60},
    {SpeedUp, 364, 70},
    {TearsDown, 367, 60},
    {TearsUp, 368, 70},
    {LuckDown, 351, 60},
    {LuckUp, 352, 70},
    {RandomRoom, 369, 60},
    {Charge, 324, 50},
    {HeartSpill, 344, 0},
    {Daze, 353, 0},
    {RevealFloor, 362, 60},
    {Charm, 355, 40},
    {LostCurse, 326, 70},
    {Cloud, 350, 0},
    {SlantLook, 358, 60},
    {Ward, 406, 45},
    {Dizzy, 399, 40},
    {DungTrail, 409, 80},
    {DarkLook, 412, 60},
    {Grow, 405, 1},
    {Shrink, 411, 1},
    {SpidersFromPoop, 402, 30},
    {SpiderSwarm, 403, 5},
    {Rampage, 407, 5},
    {Blur, 410, 30},
    {FlySwarm, 452, 30},
    {SlipperyRing, 443, 30},
    {SlowRing, 444, 30},
    {SlowTime, 454, 30},
    {FastTime, 453, 30},
    {ActiveEcho, 451, 30},
    {HeavyTear, 448, 70},
    {ActiveStar, 446, 30},
    {RepeatPill, 445, 60},
}};

} // namespace

// Spaces survive, so the word lengths still show: "Bad Gas" becomes two random words of three
// letters. The draws do not touch the pill's own generator.
std::string Garble(const std::string& text)
{
    std::string garbled = text;
    for (char& c : garbled)
        if (c != ' ')
            c = static_cast<char>('a' + RandomInt(26));
    return garbled;
}

// Returns null for a number outside the table, so callers must test the result.
const Row* RowOf(int32_t effect)
{
    if (effect < 0 || effect >= PillEffectBuiltEnd)
        return nullptr;
    // The effect number is the position, so the rows must stay in the order of those numbers; a
    // moved row would run another pill's function.
    return &kRows[static_cast<size_t>(effect)];
}

} // namespace PillEffects

namespace {

constexpr int32_t kAnnouncerHalf = 0;
constexpr int32_t kAnnouncerNever = 1;
// The frames before the same line may play again: long when it plays one time in two.
constexpr int32_t kVoiceFrameDelayRare = 900;
constexpr int32_t kVoiceFrameDelay = 2;
constexpr uint32_t kEchoAchievementUses = 4;
constexpr int32_t kPulseFrames = 30;

// The announcer: at once or after a delay, always, never or one time in two.
void PlayPillVoice(Entity_Player& player, const PillEffects::Row& row)
{
    // Modes other than the two named ones play every time.
    const int32_t mode = Feedback().AnnouncerVoiceMode();
    if (mode == kAnnouncerNever)
        return;
    if (mode == kAnnouncerHalf && (Random() & 1u) != 0)
        return;
    const int32_t frameDelay = mode == kAnnouncerHalf ? kVoiceFrameDelayRare : kVoiceFrameDelay;
    if (row.VoiceDelay == 0)
        Run::PlaySound(row.Voice, 1.0f, frameDelay, false, 1.0f);
    else
        player.QueueDelayedSound(row.Voice, row.VoiceDelay, 1.0f, frameDelay);
}

// The name shown: hidden by one seed, garbled by another, another effect's in one challenge.
std::string PillNameShown(const ItemConfig* items, int32_t effect, RNG& rng)
{
    const StepFacts facts = Run::Facts();
    int32_t named = effect;
    // Only the name changes, not the effect carried out. The draw uses up one number of the pill's
    // generator, and it comes before the hidden-name return so that hiding names does not shift
    // the sequence.
    if (facts.Challenge == ChallengeDisguisedItems)
        named = static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(PillEffectBuiltEnd));
    if (facts.HasSeedEffect(SeedHiddenPocketNames))
        return "???";
    const ItemConfig::PillEffect* record = items != nullptr ? items->GetPillEffect(named) : nullptr;
    const std::string name = record != nullptr ? record->Name : std::string();
    return facts.HasSeedEffect(SeedGarbledNames) ? PillEffects::Garble(name) : name;
}

} // namespace

void Entity_Player::UsePill(int32_t pillEffect, int32_t pillColor, uint32_t useFlags)
{
    Feedback().StartScreenPulse(kPulseFrames, kPulseFrames, 1.0f);
    Pools().IdentifyPill(pillColor);
    // An effect without a generator logs and draws from a spare one.
    RNG& rng = GetPillRNG(pillEffect);
    Feedback().ShowItemText(PillNameShown(Items(), pillEffect, rng), std::string());
    // Counted before the effect runs, so code reading the counts during it finds this use
    // included.
    if (pillEffect >= 0 && static_cast<size_t>(pillEffect) < Inventory.PillEffectUses.size())
        ++Inventory.PillEffectUses[static_cast<size_t>(pillEffect)];
    CheckTearRateAchievement();
    // Tested on each pill, whatever its effect: the fifth echo unlocks the achievement, and later
    // pills ask for it again.
    if (Inventory.PillEffectUses.size() > PillEffectEcho &&
        Inventory.PillEffectUses[PillEffectEcho] > static_cast<int32_t>(kEchoAchievementUses))
        Run::UnlockAchievement(AchievementEchoPills);

    if (const PillEffects::Row* row = PillEffects::RowOf(pillEffect))
    {
        // The use carries a pointer to the generator and the animation choice, so each effect
        // function draws from the same sequence as the name and can respect the flag.
        const PillEffects::PillUse use{pillEffect, pillColor, &rng, (useFlags & kPillNoAnimation) == 0};
        row->Carry(*this, use);
        if ((useFlags & kPillNoAnnouncer) == 0)
            PlayPillVoice(*this, *row);
    }
    // This compares with the configured list, not with the table of rows, so an effect that is
    // configured but has no row is not logged. Without a configuration every effect is.
    const size_t configured = Items() != nullptr ? Items()->GetPillEffects().size() : 0;
    if (pillEffect < 0 || static_cast<size_t>(pillEffect) >= configured)
        Log(LOG_INFO, "Pill %d Effect Not Implemented!\n", pillEffect);
    LuaCallbacks::PostUsePillEffect(pillEffect);
    // Written after the effect has run, so this call has not yet replaced the previous colour
    // while the effect works. Colour 0 leaves the old value in place.
    if (pillColor != 0)
        Inventory.LastPillColor = pillColor;
}

void Entity_Player::SharePillStatsWithCoopBabies()
{
    // With no flag pending nothing is shared, not even the use counts.
    if (Stats.CacheFlags == 0)
        return;
    for (Entity_Player* baby : CoopBabies())
    {
        // Counts and flags must both be in place before the baby evaluates, or it would work from
        // its old ones.
        baby->Inventory.PillEffectUses = Inventory.PillEffectUses;
        baby->Stats.CacheFlags = Stats.CacheFlags;
        baby->EvaluateItems();
    }
    // The player evaluates last, so the flags are still pending while the loop copies them.
    EvaluateItems();
}
