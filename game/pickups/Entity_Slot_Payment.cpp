/*
 * Turns a player's touch on a slot into a payment and starts the slot's answer. HandleCollision
 * decides whether the slot can accept one, TakePayment charges for it, and AnswerPayment picks the
 * animation and moves State on. Coins, keys and bombs come from the first player, while the blood
 * variants hurt whichever player touched. Prize and ShellIndex are settled here and stay on the
 * entity for the payout to read, so payment has to come first.
 */
#include "core/Difficulty.h"
#include "pickups/Entity_Slot.h"

#include "core/ids/ChallengeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/RunRecordServices.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"

using namespace PickupRules;

namespace {

constexpr int32_t kStateIdle = 1;
constexpr int32_t kStatePaid = 2;
constexpr int32_t kStateBroken = 3;
constexpr int32_t kStateShellChosen = 5;
constexpr uint32_t kPaidDamageFlags = 0x20;
constexpr uint32_t kPaidDamageFlagsFear = 0x820;
constexpr int32_t kPaidDamageCountdown = 30;
constexpr int32_t kEventBloodDonations = 17;
constexpr int32_t kEventShellGames = 14;
constexpr int16_t kTouchFrames = 4;
constexpr float kShellSide = 20.0f;

bool PaysWithCoin(int32_t variant)
{
    return variant == SlotReels || variant == SlotFortune || variant == SlotBeggar || variant == SlotDonation ||
           variant == SlotRestock || variant == SlotWaveDonation;
}

bool IsFigure(int32_t variant)
{
    return variant == SlotBeggar || variant == SlotDevilBeggar || variant == SlotKeyBeggar || variant == SlotBombBeggar;
}

} // namespace

bool Entity_Slot::HandleCollision(Entity* other, bool)
{
    auto* player = Entity_Player::From(other);
    if (player != nullptr && Variant != SlotCostume)
    {
        // Paying needs an idle slot whose Timer has run down, and a figure must also have its
        // animation looping or finished. The shell game gets through while paid as well, because
        // its second touch picks a shell.
        const bool ready = (State == kStateIdle && Timer <= 0 &&
                            (!IsFigure(Variant) || m_sprite.MainAnimation.IsLooping() ||
                             m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))) ||
                           (State == kStatePaid && Variant == SlotShellGame);
        // A co-op player still arriving cannot pay in blood.
        if (ready && (Variant == SlotBloodDonation || Variant == SlotDevilBeggar) && player->IsP2Appearing())
            return false;
        if (ready && TakePayment(*player))
            AnswerPayment(*player);
    }
    if (Variant == SlotCostume && player != nullptr && player->Variant == 0 && State != kStateBroken)
        ShuffleCostumes(*player);
    if (player != nullptr && player->Variant == 0 && State != kStateBroken)
        TouchTimer = kTouchFrames;
    return other->Type == NpcCoinEater;
}

// False when the first player cannot pay.
bool Entity_Slot::TakePayment(Entity_Player& player)
{
    Entity_Player* first = FirstPlayer();
    if (first == nullptr)
        return false;
    // The shell game costs a coin for the shuffle but nothing for the pick that follows, since
    // State is paid by then.
    const bool coin = PaysWithCoin(Variant) || (Variant == SlotShellGame && State != kStatePaid);
    if ((coin && first->GetNumCoins() < 1) || (Variant == SlotKeyBeggar && first->GetNumKeys() < 1) ||
        (Variant == SlotBombBeggar && first->GetNumBombs() < 1))
        return false;
    if (coin && State == kStateIdle)
        first->AddCoins(-1);
    else if (Variant == SlotBloodDonation || Variant == SlotDevilBeggar)
    {
        const uint32_t flags =
            CurrentStepFacts().Challenge == ChallengeFear ? kPaidDamageFlagsFear : kPaidDamageFlags;
        // The machine answers whatever the player's damage answers.
        player.TakeDamage(1.0f, flags, EntityRef::FromEntity(this), kPaidDamageCountdown);
        if (Variant == SlotBloodDonation)
            Records().IncreaseEventCounter(kEventBloodDonations, 1);
    }
    else if (Variant == SlotKeyBeggar)
        first->AddKeys(-1);
    else if (Variant == SlotBombBeggar)
        PickupPlayerCalls::AddBombs(*first, -1);
    return true;
}

void Entity_Slot::StartShuffle()
{
    RNG& rng = m_dropRNG;
    constexpr int32_t kShellPrizes[] = {PickupHeart, PickupCoin, PickupKey, PickupBomb};
    Prize = kShellPrizes[rng.RandomInt(4)];
    // One time in 13 the prize becomes a collectible, unless the first player already holds it;
    // PayShellGame reads this value as CollectibleFlyFriend.
    if (rng.RandomInt(13) == 0 && !FirstHasCollectible(CollectibleFlyFriend))
        Prize = PickupCollectible;
    // Index 0 is the heart, so 1 + RandomInt(3) rerolls among coin, key and bomb when hearts are
    // refused.
    if (Prize == PickupHeart && !FewerHeartsAllows(FirstPlayer()))
        Prize = kShellPrizes[1 + rng.RandomInt(3)];
    StartAnimation("PayShuffle");
    if (PrizeSprite.SetAnimation("Prizes"))
        PrizeSprite.Play("Prizes", true);
    const int32_t shown[] = {PickupCollectible, PickupBomb, PickupHeart, PickupKey, PickupCoin};
    // Layer 5 shows whatever the prize is. It must be tested first, because shown has five entries
    // and shown[5] would read past them.
    for (int32_t layer = 0; layer < 6; ++layer)
        if (AnmLayerState* state = PrizeSprite.GetLayer(layer))
            state->Visible = layer == 5 || shown[layer] == Prize;
    State = kStatePaid;
    Records().IncreaseEventCounter(kEventShellGames, 1);
    Run::PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
}

void Entity_Slot::AnswerPayment(Entity_Player& player)
{
    switch (Variant)
    {
    case SlotReels: case SlotBloodDonation: case SlotFortune:
        Run::PlaySound(SoundSlotStart, 1.0f, 2, false, 1.0f);
        State = kStatePaid;
        Timer = 30;
        StartAnimation("Initiate");
        break;
    case SlotBeggar: case SlotDevilBeggar: case SlotKeyBeggar:
    {
        if (Variant == SlotBeggar)
            Run::PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
        else if (Variant == SlotDevilBeggar)
            Run::PlaySound(SoundBeggarBlood, 1.0f, 2, false, 1.0f);
        else
            Run::PlaySound(SoundKeyDrop, 2.0f, 2, false, 1.0f);
        ++UseCount;
        // The sum runs from 0 to 7 and is rolled anew on each payment, so a UseCount of 8 beats
        // even the highest threshold. On hard the floor of 5 means that UseCount must reach at
        // least 6.
        int32_t threshold = static_cast<int32_t>(m_dropRNG.RandomInt(4) + m_dropRNG.RandomInt(4) + m_dropRNG.RandomInt(2));
        if (CurrentStepFacts().Difficulty == DifficultyHard && threshold < 5)
            threshold = 5;
        if (UseCount > threshold)
        {
            // The count restarts at 2 or 3, one more with the boost, so the next prize can take
            // fewer payments than the first.
            UseCount = 2 + static_cast<int32_t>(m_dropRNG.RandomInt(2)) +
                       (FirstHasCollectible(CollectibleLuckyPennyBoost) ? 1 : 0);
            State = kStatePaid;
            StartAnimation("PayPrize");
        }
        else
            StartAnimation("PayNothing");
        break;
    }
    case SlotBombBeggar:
    {
        Run::PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
        const uint32_t roll = m_dropRNG.RandomInt(100);
        // Rolls 0 to 24 give 1, 25 to 34 give 2, 35 to 39 give 3, and the other 60 in 100 give 0.
        // PayBombBeggar turns these into two bombs, one bomb or a collectible.
        Prize = roll < 25 ? 1 : roll < 35 ? 2 : roll < 40 ? 3 : 0;
        if (Prize == 0)
            StartAnimation("PayNothing");
        else
        {
            State = kStatePaid;
            StartAnimation("PayPrize");
        }
        break;
    }
    case SlotShellGame:
        if (State == kStateIdle)
            StartShuffle();
        else if (m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
        {
            // The player's place picks the shell: with the slot at X 320, X 295 gives 0, X 330
            // gives 1 and X 345 gives 2. Touches before the shuffle animation ends do nothing.
            ShellIndex = player.Position.X < Position.X - kShellSide ? 0 : player.Position.X > Position.X + kShellSide ? 2 : 1;
            State = kStateShellChosen;
        }
        break;
    case SlotDonation: case SlotWaveDonation:
    {
        // A TouchStreak of 60 still plays the first animation, 61 the second and 121 the third.
        // The payout waits for a CoinInsert event on this overlay, not on the main animation.
        const char* insert = TouchStreak > 120 ? "CoinInsert3" : TouchStreak > 60 ? "CoinInsert2" : "CoinInsert";
        m_sprite.PlayOverlay(insert, true);
        State = kStatePaid;
        break;
    }
    case SlotRestock:
        m_sprite.PlayOverlay("CoinInsert", true);
        State = kStatePaid;
        break;
    default:
        break;
    }
}
