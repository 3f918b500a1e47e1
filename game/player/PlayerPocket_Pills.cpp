/*
 * Carries out a pill effect. UsePill identifies the colour and shows a name before it counts the
 * use, so both happen even for an effect with no row in the table. The row then applies the
 * effect, followed by its voice line, and the mods are told near the end.
 */
#include "player/PlayerPocket.h"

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
#include "player/PlayerInventory.h"
#include "player/PlayerView.h"

namespace {

constexpr int32_t kAnnouncerHalf = 0;
constexpr int32_t kAnnouncerNever = 1;
// The frames before the same line may play again: long when it plays one time in two.
constexpr int32_t kVoiceFrameDelayRare = 900;
constexpr int32_t kVoiceFrameDelay = 2;
constexpr uint32_t kEchoAchievementUses = 4;
constexpr int32_t kPulseFrames = 30;

// The announcer: at once or after a delay, always, never or one time in two.
void PlayPillVoice(PlayerView& player, const PillEffects::Row& row)
{
    const int32_t mode = Feedback().AnnouncerVoiceMode();
    if (mode == kAnnouncerNever)
        return;
    // An odd draw drops the line; the other modes make no draw.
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
    if (facts.Challenge == ChallengeDisguisedItems)
        named = static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(PillEffectBuiltEnd));
    if (facts.HasSeedEffect(SeedHiddenPocketNames))
        return "???";
    // Without an item configuration or a record for the effect, the name is left empty.
    const ItemConfig::PillEffect* record = items != nullptr ? items->GetPillEffect(named) : nullptr;
    const std::string name = record != nullptr ? record->Name : std::string();
    return facts.HasSeedEffect(SeedGarbledNames) ? PillEffects::Garble(name) : name;
}

} // namespace

void PlayerPocket::UsePill(PlayerView& player, int32_t pillEffect, int32_t pillColor, uint32_t useFlags)
{
    Feedback().StartScreenPulse(kPulseFrames, kPulseFrames, 1.0f);
    Pools().IdentifyPill(pillColor);
    // An effect without a generator logs and draws from a spare one.
    PlayerInventory& inventory = player.GetInventory();
    // Held by reference and shared: a name draw in the challenge moves the same generator that the
    // effect receives below.
    RNG& rng = inventory.GetPillRNG(pillEffect);
    Feedback().ShowItemText(PillNameShown(player.Items(), pillEffect, rng), std::string());
    // An effect outside the table is not counted, which keeps the index in range.
    if (pillEffect >= 0 && static_cast<size_t>(pillEffect) < inventory.PillEffectUses.size())
        ++inventory.PillEffectUses[static_cast<size_t>(pillEffect)];
    player.CheckTearRateAchievement();
    // The use was counted just above, so the fifth echo pill is the first to pass: 5 > 4. The size
    // test guards the index when the table is shorter.
    if (inventory.PillEffectUses.size() > PillEffectEcho &&
        inventory.PillEffectUses[PillEffectEcho] > static_cast<int32_t>(kEchoAchievementUses))
        Run::UnlockAchievement(AchievementEchoPills);

    if (const PillEffects::Row* row = PillEffects::RowOf(pillEffect))
    {
        // The animation is on unless its flag is set; the announcer flag is tested separately, so
        // either can be turned off alone.
        const PillEffects::PillUse use{pillEffect, pillColor, &rng, (useFlags & kPillNoAnimation) == 0};
        row->Carry(*player.ToPlayer(), use);
        if ((useFlags & kPillNoAnnouncer) == 0)
            PlayPillVoice(player, *row);
    }
    // With no item configuration the count is 0, so any effect number is logged, even one that was
    // just carried out.
    const size_t configured = player.Items() != nullptr ? player.Items()->GetPillEffects().size() : 0;
    if (pillEffect < 0 || static_cast<size_t>(pillEffect) >= configured)
        Log(LOG_INFO, "Pill %d Effect Not Implemented!\n", pillEffect);
    LuaCallbacks::PostUsePillEffect(pillEffect);
    // Colour 0 stands for no pill, so such a use leaves the last colour as it was.
    if (pillColor != 0)
        inventory.LastPillColor = pillColor;
}
