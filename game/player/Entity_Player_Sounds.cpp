/*
 * Picks the pitch of the player's voice, loads sounds before a room needs them, and holds back one
 * sound to be played later. The preload walks constant tables and checks each row against the
 * player's weapons and collectibles, then adds the sounds of the active item and of a pill in the
 * first pocket slot. The delayed sound lives in a single set of Pending fields, so there is no
 * queue behind it.
 */
#include <algorithm>

#include "audio/SFXManager.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/WeaponIds.h"
#include "player/Entity_Player.h"

namespace {

constexpr int32_t kLowVoiceForm = 11;
constexpr int32_t kFormThreshold = 3;

// The sounds a room may need from the player's weapons and items, preloaded on entry in
// this order: a row applies for its weapon kind, or for either of its items (-1 always).
struct PreloadRow
{
    // A Weapon of 0 hands the decision to Items, and a 0 in Sounds is padding that PreloadSounds
    // skips.
    int32_t Weapon;
    int32_t Items[2];
    int32_t Sounds[3];
};

constexpr PreloadRow kPreloadRows[] = {
    {WeaponTypeTears, {0, 0}, {258, 150, 0}}, {WeaponTypeTechLaser, {0, 0}, {133, 0, 0}},
    {WeaponTypeBloodBeam, {0, 0}, {7, 0, 0}}, {0, {155, 0}, {237, 0, 0}},
    {0, {-1, 0}, {55, 0, 0}},                 {0, {49, 0}, {5, 0, 0}},
};
constexpr PreloadRow kPreloadLateRows[] = {
    {0, {36, 0}, {37, 0, 0}}, {0, {45, 62}, {157, 0, 0}}, {0, {83, 0}, {119, 0, 0}}};
constexpr int32_t kActiveSounds[] = {171, 218};
constexpr int32_t kBatterySound = 170;
constexpr int32_t kPillSounds[] = {132, 268, 267};

void PreloadSounds(SFXManager& sounds, const int32_t (&ids)[3])
{
    for (int32_t id : ids)
        if (id != 0)
            sounds.Preload(id);
}

} // namespace

float Entity_Player::GetVoicePitch() const
{
    auto uses = [this](int32_t effect) {
        // The table can be shorter than the effect's id, in which case the effect counts as
        // unused.
        const auto& table = Inventory.PillEffectUses;
        return effect < static_cast<int32_t>(table.size()) ? table[effect] : 0;
    };
    float pitch = Variant == PlayerCoopBaby ? 1.5f : 1.0f;
    // Three pitch-down uses and one pitch-up take 1.0 to 0.8. The high voice bonus comes after
    // this clamp, so a full 2.0 can end at 2.2 unless the form below clamps it again.
    pitch = std::clamp(pitch - 0.1f * static_cast<float>(uses(PillEffectPitchDown)) +
                           0.1f * static_cast<float>(uses(PillEffectPitchUp)),
                       0.5f, 2.0f);
    if (Inventory.HasCollectible(CollectibleHighVoice))
        pitch += 0.2f;
    if (Inventory.PlayerFormCounters[kLowVoiceForm] >= kFormThreshold)
        pitch = std::clamp(pitch - 0.2f, 0.5f, 2.0f);
    return pitch;
}

void Entity_Player::PreloadItemSounds()
{
    SFXManager* sounds = GetSoundEffects();
    if (sounds == nullptr)
        return;
    auto applies = [this](const PreloadRow& row) {
        if (row.Weapon != 0)
            return HasWeaponType(row.Weapon);
        return row.Items[0] < 0 || Inventory.HasCollectible(row.Items[0]) || (row.Items[1] > 0 && Inventory.HasCollectible(row.Items[1]));
    };
    for (const PreloadRow& row : kPreloadRows)
        if (applies(row))
            PreloadSounds(*sounds, row.Sounds);
    if (GetActiveItem() != 0)
    {
        for (int32_t id : kActiveSounds)
            sounds->Preload(id);
        if (Inventory.HasCollectible(CollectibleBattery) || Inventory.HasTrinket(TrinketChargeBoost))
            sounds->Preload(kBatterySound);
    }
    for (const PreloadRow& row : kPreloadLateRows)
        if (applies(row))
            PreloadSounds(*sounds, row.Sounds);
    const PocketItem first = Pocket.GetPocketItem(0);
    if (!first.IsCard && first.Id != 0)
        for (int32_t id : kPillSounds)
            sounds->Preload(id);
}

void Entity_Player::QueueDelayedSound(int32_t sound, int32_t delay, float volume, int32_t frameDelay)
{
    // The slot holds one sound, so one still waiting is played right now instead of being lost.
    // With no delay left it is simply overwritten.
    if (PendingSound != 0 && PendingSoundDelay > 0)
        Run::PlaySound(PendingSound, PendingSoundVolume, PendingSoundFrameDelay, false, 1.0f);
    PendingSound = sound;
    PendingSoundDelay = delay;
    PendingSoundVolume = volume;
    PendingSoundFrameDelay = frameDelay;
}
