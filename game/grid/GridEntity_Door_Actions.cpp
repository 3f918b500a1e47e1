/*
 * Carries out what happens to a door: requests to open, close, bar or lock it, payment at a lock,
 * and explosions. The methods write State and Variant in m_desc and then call PlayStateAnimation,
 * so the sprites follow the new values. Bars, locks and hidden doors are variants, while closed,
 * open, half unlocked and damaged are states, and a door can change one without the other. Destroy
 * leads into TryBlowOpen, which asks CanBlowOpen before it opens anything.
 */
#include <cmath>
#include <numbers>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "grid/GridEntity_Door.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kRubbleSpeed = 8.0f;
constexpr uint32_t kRubbleBase = 6;
constexpr uint32_t kRubbleExtra = 5;
constexpr float kSoundPitchSealedUnlock = 0.3f;

// Random() scaled into [0, 1).
float Unit()
{
    return static_cast<float>(static_cast<double>(Random()) * (1.0 / 4294967296.0));
}

} // namespace

void GridEntity_Door::Open()
{
    if (m_desc.State == STATE_OPEN || m_desc.Variant == VARIANT_HIDDEN)
        return;
    const bool challengeDoor = TargetRoomType == ROOM_CHALLENGE || CurrentRoomType == ROOM_CHALLENGE;
    if (challengeDoor)
    {
        // From outside, the floor or the collectible's effect must allow entry; from inside, the
        // door stays shut while the ambush runs. The variant isn't tested on this path.
        if (TargetRoomType == ROOM_CHALLENGE && !Floor().CanOpenChallengeRoom(TargetRoomIndex) &&
            !FirstPlayer::HasCollectibleEffect(CollectibleChallengeKey))
            return;
        if (CurrentRoomType == ROOM_CHALLENGE && Floor().IsAmbushActive())
            return;
    }
    else
    {
        // Both room types start at 0, so a door that hasn't been given its two rooms stays as it
        // is.
        if (CurrentRoomType == 0 || TargetRoomType == 0)
            return;
        const uint32_t variant = m_desc.Variant;
        // A plain lock opens without payment once the room behind it has been visited. Double
        // locks, cracked doors and key familiar targets are refused here.
        const bool opens = variant == VARIANT_BARS || variant == VARIANT_UNLOCKED ||
                           (variant == VARIANT_WAVE_BARS && !WaveExitStillBarred()) ||
                           (variant == VARIANT_LOCKED && Floor().RoomVisitedCount(TargetRoomIndex) > 0);
        if (!opens)
            return;
    }
    // The bars give way to a lock: the state isn't touched, so the door still has to go through
    // TryUnlock.
    if (m_desc.Variant == VARIANT_WAVE_BARS && IsWaveTreasureTarget())
        SetDoorVariant(VARIANT_LOCKED);
    else
    {
        m_desc.State = STATE_OPEN;
        SetDoorVariant(VARIANT_UNLOCKED);
    }
    PlayStateAnimation();
}

void GridEntity_Door::Close(bool force)
{
    if (m_desc.State == STATE_CLOSED && !force)
        return;
    m_desc.State = STATE_CLOSED;
    PlayStateAnimation();
    // A blast can leave another name in OpenAnimation, so closing a secret room door puts back
    // "Open" for the next opening.
    if (IsSecretRoomDoor())
        OpenAnimation = "Open";
}

void GridEntity_Door::Bar()
{
    m_desc.State = STATE_CLOSED;
    SetDoorVariant(VARIANT_BARS);
    // LoadSprite runs after the variant has become VARIANT_BARS, so it works from the new variant.
    if (!ExtraSprite.Loaded)
        LoadSprite();
    PlayStateAnimation();
}

void GridEntity_Door::SetLocked(bool locked)
{
    // Removing a lock must not lift bars. Locking a barred door does replace the bars, and in
    // either case the state stays as it was.
    if (m_desc.Variant == VARIANT_BARS && !locked)
        return;
    SetDoorVariant(locked ? VARIANT_LOCKED : VARIANT_UNLOCKED);
    PlayStateAnimation();
}

// A double lock takes two paid calls: the first moves it to STATE_HALF_UNLOCKED and returns false,
// the second opens it. False therefore doesn't mean that nothing was spent. With force, the
// variant, the payment and the half step are all skipped.
bool GridEntity_Door::TryUnlock(bool force)
{
    const bool arcade = IsTargetRoomArcade();
    if (!force)
    {
        if (IsOpen() || (m_desc.Variant != VARIANT_LOCKED && m_desc.Variant != VARIANT_DOUBLE_LOCK))
            return false;
        // The first chain is still coming off.
        if (ExtraVisible && m_desc.State == STATE_HALF_UNLOCKED &&
            (ExtraSprite.IsPlaying("GoldenKeyOpenChain1") || ExtraSprite.IsPlaying("KeyOpenChain1")))
            return false;
        // Payment comes after the refusals above, so a refused call costs nothing.
        if (!PayForUnlock(arcade))
            return false;
        // PayForUnlock only looks at the coin count, so the coin is taken here; a key has already
        // been used up inside it.
        if (arcade)
            FirstPlayer::AddCoins(-1);
        if (m_desc.Variant == VARIANT_DOUBLE_LOCK && m_desc.State != STATE_HALF_UNLOCKED)
        {
            m_desc.State = STATE_HALF_UNLOCKED;
            PlayStateAnimation();
            return false;
        }
    }
    m_desc.State = STATE_OPEN;
    // The animation is started while the variant still names the lock, and only then is the lock
    // cleared.
    PlayStateAnimation();
    SetDoorVariant(VARIANT_UNLOCKED);
    if (IsSealedBossDoor())
        Run::PlaySound(SoundSealedDoorUnlock, 1.0f, 2, false, kSoundPitchSealedUnlock);
    else
        Run::PlaySound(SoundUnlock, 1.0f, 2, false, 1.0f);
    return true;
}

// The free ways come before TryUseKey, which spends a key when it succeeds; testing it earlier
// would waste keys on doors that need none.
bool GridEntity_Door::PayForUnlock(bool arcade) const
{
    if (arcade && FirstPlayer::Coins() >= 1)
        return true;
    if (!arcade && TargetRoomType == ROOM_SHOP && FirstPlayer::HasTrinket(TrinketShopKey))
        return true;
    if (IsSealedBossDoor())
        return true;
    return !arcade && FirstPlayer::TryUseKey();
}

// Only judges and changes nothing, so TryBlowOpen can still reveal a door that is refused here.
bool GridEntity_Door::CanBlowOpen() const
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t stage = facts.Stage;
    const bool clear = ActiveRoom().IsRoomClear();
    if ((stage == StageEleven || stage == StageTwelve) && !clear && facts.StageType != StageTypeAlternative)
        return false;
    if (TargetRoomType == 0 || IsOpen())
        return false;
    const uint32_t variant = m_desc.Variant;
    if (CurrentRoomType == ROOM_DEFAULT && TargetRoomType == ROOM_DEFAULT && variant != VARIANT_LOCKED &&
        variant != VARIANT_DOUBLE_LOCK && variant != VARIANT_BARS && variant != VARIANT_KEY_FAMILIAR_TARGET)
        return true;
    if (IsSecretRoomDoor())
    {
        // A held secret room door isn't refused outright: it falls through to the last line and
        // still yields if it is cracked.
        const bool held = IsRoomType(ROOM_BOSS) || (HasMinibossInRoom() && !clear) ||
                          (CurrentRoomType == ROOM_CHALLENGE && !ActiveRoom().IsRoomChallengeDone());
        if (!held)
            return true;
    }
    return variant == VARIANT_CRACKED;
}

bool GridEntity_Door::Destroy(bool)
{
    return TryBlowOpen(true);
}

// True means the blast was accepted, not that the door is open: with a miniboss about, it may end
// up barred instead.
bool GridEntity_Door::TryBlowOpen(bool fromExplosion)
{
    const bool hidden = m_desc.Variant == VARIANT_HIDDEN;
    if (hidden && IsSecretType(TargetRoomType) && Floor().RoomVisitedCount(TargetRoomIndex) == 0)
        Feedback().CrossfadeMusicKeepingQueue(MusicSecretJingle);
    // The floor learns of the door before CanBlowOpen is asked, so even a refused blast uncovers
    // it.
    if (hidden || m_desc.Variant == VARIANT_UNSET)
        Floor().UncoverHiddenDoor(Floor().CurrentRoomIndex(), Slot);
    if (!CanBlowOpen())
    {
        if (hidden || m_desc.Variant == VARIANT_UNSET)
        {
            // The state is left alone, but both variants chosen here are ones that Open accepts
            // later.
            SetDoorVariant(HasMinibossInRoom() ? VARIANT_BARS : VARIANT_UNLOCKED);
            if (fromExplosion)
                SpawnDust();
            PlayStateAnimation();
        }
        return false;
    }
    if (CurrentRoomType == ROOM_DEFAULT && TargetRoomType == ROOM_DEFAULT && m_desc.Variant != VARIANT_CRACKED)
    {
        OpenAnimation = "Break";
        if (fromExplosion)
        {
            SpawnRubble(EffectRubble);
            SpawnDust();
        }
    }
    else if (IsSecretRoomDoor())
    {
        OpenAnimation = "Opened";
        if (fromExplosion)
        {
            SpawnRubble(EffectRockGib);
            SpawnDust();
        }
    }
    if (m_desc.Variant == VARIANT_CRACKED)
    {
        SpawnRubble(EffectRubble);
        // A cracked door takes two blasts: the first turns STATE_CLOSED into STATE_DAMAGED and
        // returns false, the second finds it damaged and goes on to open it.
        if (m_desc.State == STATE_CLOSED)
        {
            m_desc.State = STATE_DAMAGED;
            PlayStateAnimation();
            return false;
        }
    }
    if (m_desc.Variant != VARIANT_LOCKED)
    {
        if ((hidden && CurrentRoomType == ROOM_MINIBOSS) || ActiveRoom().RoomHasSurpriseMiniboss())
            SetDoorVariant(VARIANT_BARS);
        else
        {
            SetDoorVariant(VARIANT_UNLOCKED);
            Busted = true;
            m_desc.State = STATE_OPEN;
        }
    }
    PlayStateAnimation();
    Floor().UpdateLevelVisibility();
    if (fromExplosion)
        Records().IncreaseEventCounter(EventDoorsBlown, 1);
    return true;
}

void GridEntity_Door::SpawnRubble(int32_t effectVariant)
{
    // Gives 6 to 10 pieces: a draw of 13 leaves 3 after the modulo, so 9 are spawned.
    const int32_t count = static_cast<int32_t>(kRubbleBase + Random() % kRubbleExtra);
    ActiveRoom().SpawnParticles(GetCellCentre(), effectVariant, count, kRubbleSpeed);
}

void GridEntity_Door::SpawnDust()
{
    const Vector2 d = DirectionToVector(Direction);
    const Vector2 centre = GetCellCentre();
    // The two low bits add 0 to 3, for 3 to 6 clouds.
    const uint32_t clouds = 3 + (Random() & 3);
    for (uint32_t i = 0; i < clouds; ++i)
    {
        const float a = Unit() * 5.0f - 2.5f;
        const float b = Unit() * 5.0f;
        const float r = Unit() * 20.0f;
        const uint32_t seed = Random();
        const float angle = Unit() * 2.0f * std::numbers::pi_v<float>;
        const Vector2 position = centre + Vector2(std::cos(angle), std::sin(angle)) * r;
        // Clouds move against the door's direction at up to 5 and drift sideways by up to 2.5.
        // With d = (0, -1), b = 3 and a = 1 the velocity is (1, 3).
        const Vector2 velocity = d * -b + Vector2(-d.Y, d.X) * a;
        Entity* cloud = ActiveRoom().Spawn(EntEffect, EffectRockChip, position, velocity, nullptr, 0, seed);
        // Spin and life are drawn before the null check, so a failed spawn uses up as many random
        // numbers as a successful one.
        float spin = Unit() * 10.0f + 2.0f;
        const uint32_t life = Random() % 15 + 15;
        if (cloud == nullptr)
            continue;
        // The cross product tells on which side of the door's axis the cloud lies, and the two
        // sides turn opposite ways. With d = (0, -1), a cloud 5 to the right gives 5 and keeps its
        // spin; 5 to the left gives -5 and flips it.
        if (d.X * (position.Y - centre.Y) - d.Y * (position.X - centre.X) < 0.0f)
            spin = -spin;
        cloud->SetRotation(spin);
        cloud->SetTimeout(static_cast<int32_t>(life));
        cloud->Update();
    }
}
