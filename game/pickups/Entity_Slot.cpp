/*
 * Runs a paid machine or figure as a state machine driven by State and Timer. Init picks the shape
 * by variant and starts it idle. Update then handles reappearing, holds the slot in place, counts
 * Timer down, calls RunPayout once a payment is due, and plays the waiting, broken or leaving
 * animation. The order inside Update matters: Timer drops before the payout test, so a payment can
 * be answered in the update in which Timer reaches zero. UseCount and RestockCount travel through
 * the room save, while State is not written there.
 */
#include "pickups/Entity_Slot.h"

#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EffectIds.h"
#include "core/ids/PickupIds.h"
#include "entity/CollisionGroup.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStateAppearing = 0;
constexpr int32_t kStateIdle = 1;
constexpr int32_t kStatePaid = 2;
constexpr int32_t kStateBroken = 3;
constexpr int32_t kStateLeaving = 4;
constexpr int32_t kStateShellChosen = 5;
constexpr int32_t kEventDonations = 20;
constexpr int32_t kEventWaveDonations = 115;
// From here on the numbers are indexes for GameStateFlag, not values of State, although they share
// the prefix.
constexpr int32_t kStateDonationsDone = 17;
constexpr int32_t kStateDonationJammed = 18;
constexpr int32_t kStateWaveDonationJammed = 34;
constexpr uint64_t kSlotEntityFlag = 0x4000000;
constexpr uint64_t kRestartFlag = 0x4;
constexpr int32_t kAppearFrames = 3;
constexpr int32_t kPoofFigure = 2;
constexpr int32_t kPoofMachine = 3;
constexpr const char* kJamAnimations[] = {"CoinJam", "CoinJam2", "CoinJam3", "CoinJam4"};

// The shell game is not counted here, unlike in the helper of the same name in
// Entity_Slot_Breaking.cpp. Init gives it its own offset, and its payout does not wait on the
// PayPrize animation.
bool IsFigure(int32_t variant)
{
    return variant == SlotBeggar || variant == SlotDevilBeggar || variant == SlotKeyBeggar || variant == SlotBombBeggar;
}

} // namespace

uint32_t Entity_Slot::GetCollisionGroups() const
{
    return CollisionGroup::PickupsAndSlots;
}

// Answers yes whatever the state; broken and leaving slots are turned down later, when
// WriteSavedFields returns false.
bool Entity_Slot::IsSavedWithRoom(bool) const
{
    return true;
}

bool Entity_Slot::WriteSavedFields(SavedEntity& record)
{
    if ((State == kStateBroken || State == kStateLeaving) && Variant != SlotKeptWhenBroken)
        return false;
    record.ExtraValue = UseCount;
    if (Variant == SlotWithTwoCounters)
        record.Charge = RestockCount;
    return true;
}

// Has to run after Init, which sets both counters to zero and would wipe the restored values.
void Entity_Slot::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    UseCount = record.ExtraValue;
    if (record.Variant == SlotWithTwoCounters)
        RestockCount = record.Charge;
}

const char* Entity_Slot::RandomJamAnimation()
{
    return kJamAnimations[RandomInt(3)];
}

// Shows the last three digits only: 1234 puts 2, 3 and 4 on layers 1 to 3, and 7 gives 0, 0 and 7.
void Entity_Slot::ShowCounter(int32_t value)
{
    if (m_sprite.MainAnimation.Data == nullptr)
        return;
    m_sprite.SetLayerFrame(1, value / 100 % 10);
    m_sprite.SetLayerFrame(2, value / 10 % 10);
    m_sprite.SetLayerFrame(3, value % 10);
}

void Entity_Slot::StartAnimation(const char* name)
{
    if (m_sprite.SetAnimation(name))
        m_sprite.Play(name, true);
}

void Entity_Slot::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    // The swap comes before Entity::Init so that the base class, the config lookup and the variant
    // tests below all see the new kind.
    if ((difficulty == 2 || difficulty == 3) && variant == SlotBloodDonation)
        variant = SlotDevilBeggar;
    Entity::Init(type, variant, subtype, seed);
    if (m_config != nullptr && !m_config->Anm2Path.empty())
    {
        m_sprite.Load(m_config->Anm2Path, true);
        m_sprite.Play(m_sprite.GetDefaultAnimation(), true);
    }
    // A zero vector means "no home position yet"; Update fills it from Position in its first pass
    // beyond the appearing state.
    TargetPosition = Vector2();
    PositionOffset = Vector2();
    SizeMulti = Vector2(1.0f, 1.0f);
    UseCount = 0;
    RestockCount = 0;
    TouchTimer = 0;
    TouchStreak = 0;
    Prize = 0;
    ShellIndex = 0;
    State = kStateIdle;
    PrizeSprite.Reset();
    const bool machine = variant == SlotReels || variant == SlotBloodDonation || variant == SlotFortune ||
                         variant == SlotDonation || variant == SlotRestock || variant == SlotWaveDonation;
    if (machine)
    {
        PositionOffset = Vector2(variant == SlotBloodDonation ? -5.0f : 0.0f, -8.0f);
        SizeMulti = Vector2(1.5f, 0.75f);
    }
    else if (IsFigure(variant))
        PositionOffset = Vector2(0.0f, 8.0f);
    else if (variant == SlotShellGame)
    {
        PositionOffset = Vector2(0.0f, -8.0f);
        SizeMulti = Vector2(3.0f, 0.75f);
        // Copied after the load above, so the prize symbols use the same animation data but play
        // on their own.
        PrizeSprite = m_sprite;
    }
    else if (variant == SlotCostume)
    {
        SizeMulti = Vector2(1.5f, 0.75f);
        if (ActiveRoom().IsRoomFirstVisit())
        {
            m_sprite.Play("Appear", true);
            // Hidden for now; Update shows it again once the frame count is above 1.
            Visible = false;
        }
        else
            m_sprite.Play("Idle", true);
    }
    if (variant == SlotDonation || variant == SlotWaveDonation)
    {
        // The Prize frame must be set before ShowCounter, which writes its digits into the layers
        // of the current animation.
        m_sprite.SetFrame("Prize", 0.0f);
        ShowCounter(Records().EventCounter(variant == SlotDonation ? kEventDonations : kEventWaveDonations));
        if (variant == SlotDonation)
            AddEntityFlags(kSlotEntityFlag);
        // Remove does not end Init, so the remaining setup still runs on a removed slot.
        if ((variant == SlotDonation && RunState().GameStateFlag(kStateDonationsDone)) || RunState().IsModifiedRun())
            Remove();
        // A jam is remembered in the run state, so a donation machine created later in the run
        // starts out jammed, with the broken state and a jam animation.
        const int32_t jammed = variant == SlotDonation ? kStateDonationJammed : kStateWaveDonationJammed;
        if (RunState().GameStateFlag(jammed))
        {
            StartAnimation(RandomJamAnimation());
            State = kStateBroken;
        }
    }
    if (variant == SlotRestock)
        AddEntityFlags(kSlotEntityFlag);
    m_gridCollisionClass = EntityGridCollisionClass::None;
    Timer = 0;
}

void Entity_Slot::Update()
{
    if (Variant == SlotCostume && GetFrameCount() > 1)
    {
        Visible = true;
        if (m_sprite.IsEventTriggered("Ground"))
            Run::PlaySound(SoundChestDrop, 1.0f, 2, false, 1.0f);
    }
    if (HasEntityFlags(kRestartFlag))
    {
        State = kStateAppearing;
        Timer = 0;
        ClearEntityFlags(kRestartFlag);
        if (Variant == SlotWaveDonation)
        {
            m_sprite.Play("Appear", true);
            Visible = true;
        }
    }
    // This branch returns before Entity::Update, which is why the sprite is advanced by hand here.
    if (State == kStateAppearing)
    {
        if (m_sprite.IsPlaying("Appear") || m_sprite.IsFinished("Appear"))
        {
            if (m_sprite.Loaded)
            {
                m_sprite.MainAnimation.Update();
                m_sprite.OverlayAnimation.Update();
            }
            if (m_sprite.IsFinished("Appear"))
            {
                State = kStateIdle;
                if (m_sprite.SetAnimation("Prize"))
                {
                    m_sprite.SetFrame(0.0f);
                    m_sprite.Stop();
                }
                ShowCounter(Records().EventCounter(kEventWaveDonations));
            }
        }
        else
        {
            // Without an Appear animation the slot sends out one poof at Timer 0 and turns visible
            // and idle on the third update. Timer stays at 3 and runs down over the next updates.
            if (Timer == 0)
                ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), nullptr,
                                   IsFigure(Variant) ? kPoofFigure : kPoofMachine, Random());
            if (++Timer >= kAppearFrames)
            {
                Visible = true;
                State = kStateIdle;
            }
        }
        return;
    }
    if (TargetPosition == Vector2())
    {
        TargetPosition = Position;
        Velocity = Vector2();
    }
    // The velocity equals the distance back to the home position, which undoes any push. Broken
    // slots are let go, except the three kinds named here.
    if (State != kStateBroken || Variant == SlotShellGame || Variant == SlotDonation || Variant == SlotWaveDonation)
        Velocity = TargetPosition - Position;
    Friction *= 0.8f;
    if (State == kStateBroken)
        m_gridCollisionClass = EntityGridCollisionClass::Ground;
    // TakeDamage starts WiggleEnd on an explosion, and its end triggers the restock here. Restock
    // may break the machine, so State is checked before going back to Idle.
    if (Variant == SlotRestock && m_sprite.IsFinished("WiggleEnd"))
    {
        Restock();
        if (State != kStateBroken)
            m_sprite.Play("Idle", true);
    }
    // Reels stop in two steps: Timer reaching zero starts WiggleEnd, and the result is drawn when
    // that animation has finished.
    if (Timer > 0 && --Timer == 0 && State == kStatePaid && Variant == SlotReels)
        m_sprite.Play("WiggleEnd", true);
    if (Variant == SlotReels && Timer == 0 && m_sprite.IsFinished("WiggleEnd"))
        DrawReels();

    // A figure finishes its PayPrize animation before the payout runs.
    const bool figureWaits = IsFigure(Variant) && m_sprite.IsPlaying("PayPrize") &&
                             !m_sprite.IsFinished(m_sprite.MainAnimation.GetName());
    // The shell game pays from the shell-chosen state alone; being paid merely starts its shuffle
    // phase, so it is kept out of the first condition.
    const bool payout = (State == kStatePaid && Timer == 0 && !figureWaits && Variant != SlotShellGame) ||
                        (State == kStateShellChosen && Variant == SlotShellGame);
    if (payout)
    {
        // Called on each update while the condition holds, not once per payment, so the payout
        // code has to cope with repeated calls.
        RunPayout();
        if (State == kStatePaid && m_sprite.IsFinished(m_sprite.MainAnimation.GetName()) && Variant != SlotReels &&
            Variant != SlotDonation && Variant != SlotRestock && Variant != SlotWaveDonation)
        {
            State = kStateIdle;
            m_sprite.Play("Idle", true);
        }
    }
    else
    {
        const bool reelKind = Variant == SlotReels || Variant == SlotBloodDonation || Variant == SlotFortune;
        // Timer is still running here, so the machine wiggles after its pay animation until the
        // payout is due.
        if (State == kStatePaid && reelKind && m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
            m_sprite.Play("Wiggle", true);
        else if (State == kStateBroken && reelKind &&
                 (m_sprite.MainAnimation.IsLooping() || m_sprite.IsFinished(m_sprite.MainAnimation.GetName())))
            m_sprite.Play("Broken", false);
        else if (State == kStateLeaving)
        {
            // Collisions go off at once, so a leaving slot cannot be touched while its last
            // animation plays.
            m_entityCollisionClass = EntityCollisionClass::None;
            if (m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
            {
                Remove();
                return;
            }
        }
    }
    if (Variant == SlotShellGame && m_sprite.IsPlaying("PayShuffle") && m_sprite.IsEventTriggered("Shuffle"))
    {
        const float pitch = 1.0f + 0.1f * RandomFloat();
        Run::PlaySound(SoundShellCollect, 0.5f + 0.1f * RandomFloat(), 2, false, pitch);
    }
    // A touch that renews TouchTimer before it runs out keeps the streak growing; a single update
    // at zero clears it.
    if (TouchTimer > 0)
    {
        ++TouchStreak;
        --TouchTimer;
    }
    else
        TouchStreak = 0;
    Entity::Update();
    // PrizeSprite belongs to this class and not to the base, so it needs its own advance.
    if (PrizeSprite.Loaded)
    {
        PrizeSprite.MainAnimation.Update();
        PrizeSprite.OverlayAnimation.Update();
    }
}

// The symbols are drawn after the base sprite and so lie on top of it, and only while their
// animation is playing.
void Entity_Slot::Render(const Vector2& offset)
{
    Entity::Render(offset);
    if (Variant == SlotShellGame && PrizeSprite.Loaded && PrizeSprite.MainAnimation.Data != nullptr &&
        PrizeSprite.MainAnimation.Playing)
        PrizeSprite.Render(m_lastRenderPosition, Vector2(), Vector2());
}
