/*
 * Chooses the room's music from its state and keeps a fire loop and an insect loop at volumes set
 * by what stands near the first player. UpdateAmbientSounds sums the target volumes over the
 * nearby entities, and SmoothLoop moves the stored volumes halfway there, starting or stopping the
 * loops on the way. The same call advances the hint cue, whose timer starts a sound, pans it
 * towards the start room and switches itself off when the sound has ended.
 */
#include "room/RoomSoundscape.h"

#include <algorithm>
#include <cmath>

#include "audio/SFXManager.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/FloorFaceIds.h"
#include "core/ids/SoundIds.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomMusic.h"
#include "entity/FirstPlayer.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kFlagAlternateBossMusic = 1u << 6;
constexpr float kAmbientReach = 450.0f;
constexpr float kFireLoudness = 0.6f;
constexpr float kInsectLoudness = 0.35f;
constexpr float kQuietInsectLoudness = 0.05f;
constexpr int32_t kInsectTypes[] = {13, 14, 18, 25, 61, 80, 96, 214, 222, 249, 256, 281, 296};
// Below this the loop is stopped rather than played softly.
constexpr float kAmbientSilence = 0.01f;
// Keeps the insects' pitch finite when one flies away faster than this.
constexpr float kPitchSpeedOffset = 100.0f;
constexpr float kMinPitchDenominator = 1.0f;
constexpr int32_t kHintStartFrame = 10;
constexpr float kHintPanFrames = 60.0f;
constexpr int32_t kFloorColumns = 13;

bool IsInsect(int32_t type)
{
    return std::find(std::begin(kInsectTypes), std::end(kInsectTypes), type) != std::end(kInsectTypes);
}

// Halves the distance to the target and keeps the loop playing at the new volume.
float SmoothLoop(SFXManager& sounds, int32_t id, float current, float target, float pitch)
{
    const float volume = current + (target - current) * 0.5f;
    // The volume is stored even while silent, so a faint source can still climb: a target of 0.015
    // gives 0.0075, not yet heard, then 0.01125, which starts the loop. From 0.6 towards 0 the
    // sixth frame reaches about 0.009 and stops it.
    if (volume <= kAmbientSilence)
    {
        if (sounds.IsPlaying(id))
            sounds.Stop(id);
    }
    else if (sounds.IsPlaying(id))
    {
        sounds.AdjustVolume(id, volume);
        sounds.AdjustPitch(id, pitch);
    }
    else
        Run::PlaySound(id, volume, 2, true, pitch);
    return volume;
}

} // namespace

RoomSoundscape::RoomSoundscape(Room& room)
    : m_room(room)
{
}

void RoomSoundscape::Silence()
{
    // Resets the stored values without a call to the sound manager; SmoothLoop brings a loop that
    // still plays into line, or stops it, on the next update.
    AmbientVolumeA = 0.0f;
    AmbientVolumeB = 0.0f;
    HintSoundTimer = -1;
}

void RoomSoundscape::PlayMusic()
{
    const StepFacts facts = CurrentStepFacts();
    Music* music = Run::RunningMusic();
    if (music == nullptr)
        return;
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    RoomMusic::Situation situation;
    situation.RoomType = m_room.Type;
    situation.BossID = m_room.BossID;
    situation.Clear = m_room.IsClear();
    situation.AlternateBossMusic = descriptor != nullptr && (descriptor->Flags & kFlagAlternateBossMusic) != 0;
    situation.FirstVisit = m_room.IsFirstVisit();
    situation.SurpriseMiniboss = descriptor != nullptr && descriptor->GetSurpriseMiniboss();
    situation.Stage = facts.Stage;
    situation.StageType = facts.StageType;
    const bool fastChallenge = facts.Challenge == ChallengeFastMusic;
    const bool slowItem = FirstPlayer::HasCollectibleEffect(CollectibleSlowTimeA) ||
                          FirstPlayer::HasCollectibleEffect(CollectibleSlowTimeB);
    RoomMusic::Apply(*music, RoomMusic::Choose(situation),
                     RoomMusic::PitchFactor(slowItem, fastChallenge, BrokenWatchState), fastChallenge);
}

void RoomSoundscape::UpdateAmbientSounds()
{
    SFXManager* sounds = GetSoundEffects();
    const Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    if (sounds == nullptr || player == nullptr)
        return;
    float fire = 0.0f;
    float insects = 0.0f;
    float pitch = 0.0f;
    // While the run is paused both targets stay 0, so the loops fade out over a few frames instead
    // of cutting off.
    if (!Run::IsPaused())
    {
        int32_t count = 0;
        float pitchSum = 0.0f;
        const Vector2 at = player->Position;
        for (Entity* entity :
             m_room.GetEntities()->QueryRadius(at, kAmbientReach, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        {
            if (entity->IsDead())
                continue;
            const Vector2 toEntity = entity->Position - at;
            const float distance = toEntity.Length();
            // Squared falloff: 1 at the player, a quarter at 225 units, 0 at 450. A fire at 225
            // adds 0.25 * 0.6 = 0.15, and several sources add up without a cap.
            const float near = (1.0f - distance / kAmbientReach) * (1.0f - distance / kAmbientReach);
            if (entity->Type == NpcFireplace)
                fire += near * kFireLoudness;
            else if (IsInsect(entity->Type))
            {
                ++count;
                insects += near * (entity->Type == NpcWeavingFly ? kQuietInsectLoudness : kInsectLoudness);
                const Vector2 unit = distance > 0.0f ? toEntity * (1.0f / distance) : toEntity;
                // A Doppler shift with 100 in place of the speed of sound. The unit vector points
                // from the player to the insect, so a player closing in at 5 gives 105 / 100 =
                // 1.05 and an insect leaving at 5 gives 100 / 105, about 0.95. An insect rushing
                // in at 100 or more would bring the divisor to zero or below, which the floor of 1
                // prevents.
                const float denominator =
                    std::max(entity->Velocity.Dot(unit) + kPitchSpeedOffset, kMinPitchDenominator);
                pitchSum += (player->Velocity.Dot(unit) + kPitchSpeedOffset) / denominator;
            }
        }
        const float g = static_cast<float>(CurrentStepFacts().FrameCount);
        // Three sines out of step add a wobble of at most 0.06 around the average pitch, or around
        // 1 with no insect near.
        pitch = (count > 0 ? pitchSum / static_cast<float>(count) : 1.0f) +
                0.02f * (std::sin(g / 53.0f) + std::sin(g / 61.0f) + std::sin(g / 23.0f));
    }
    AmbientVolumeA = SmoothLoop(*sounds, SoundFireCrackle, AmbientVolumeA, fire, 1.0f);
    AmbientVolumeB = SmoothLoop(*sounds, SoundInsectBuzz, AmbientVolumeB, insects, pitch);
    UpdateHintCue(*sounds);
}

void RoomSoundscape::UpdateHintCue(SFXManager& sounds)
{
    if (HintSoundTimer < 0)
        return;
    ++HintSoundTimer;
    if (HintSoundTimer == kHintStartFrame)
    {
        sounds.Play(SoundHintCue, 1.0f, 2, false, 1.0f);
        return;
    }
    const Level* level = Running().CurrentLevel();
    // In a room with a negative index the function leaves before the check for the sound's end, so
    // the timer counts on and the pan stays until the player is back on the floor grid.
    if (HintSoundTimer < kHintStartFrame || level == nullptr || level->GetCurrentRoomIndex() < 0)
        return;
    if (!sounds.IsPlaying(SoundHintCue))
    {
        HintSoundTimer = -1;
        return;
    }
    const int32_t here = level->GetCurrentRoomIndex();
    const int32_t start = level->GetStartingRoomIndex();
    const Vector2 toStart(static_cast<float>(start % kFloorColumns - here % kFloorColumns),
                          static_cast<float>(start / kFloorColumns - here / kFloorColumns));
    const float length = toStart.Length();
    const float x = length > 0.0f ? toStart.X / length : 0.0f;
    // The pan grows to its full value over 60 frames. With the start three columns right and four
    // rows up, the length is 5 and x is 0.6; at timer 40 the slide is 30 / 60 = 0.5 and the pan
    // 0.3.
    const float slide = std::min(std::max(static_cast<float>(HintSoundTimer - kHintStartFrame) / kHintPanFrames, 0.0f),
                                 1.0f);
    sounds.SetPan(SoundHintCue, slide * x);
}
