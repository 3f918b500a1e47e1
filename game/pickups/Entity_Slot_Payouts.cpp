/*
 * Carries out what a paid slot gives back: it draws prizes, throws pickups, spawns collectibles,
 * counts donations and breaks or retires the slot. RunPayout reseeds the throw generator and hands
 * control to the payout for the variant. Apart from the reels, these payouts wait for an animation
 * event, so they can be called repeatedly until it fires. Prize and ShellIndex must already be set
 * where a payout reads them. m_dropRNG decides prizes and spawn seeds while m_throwRng feeds
 * Launch, so changing the number or order of draws changes later results.
 */
#include "pickups/Entity_Slot.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/ids/EffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"
#include "items/ItemHistory.h"
#include "player/PlayerManager.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

constexpr int32_t kStateIdle = 1;
constexpr int32_t kStateBroken = 3;
constexpr int32_t kStateLeaving = 4;
constexpr uint32_t kThrowShiftIdx = 3;
constexpr int32_t kThrowTries = 10;
constexpr int32_t kLineCheckMode = 1;
constexpr int32_t kDoorSlots = 8;
constexpr int32_t kEnemyFly = 13;
constexpr int32_t kEventDonations = 20;
constexpr int32_t kEventWaveDonations = 115;
constexpr int32_t kStateDonationsDone = 17;
constexpr int32_t kStateDonationJammed = 18;
constexpr int32_t kStateWaveDonationJammed = 34;
constexpr int32_t kLevelBeggarPaid = 3;
constexpr int32_t kLevelDevilBeggarPaid = 4;
constexpr int32_t kDonationBreak = 1000;
// How rarely a fortune is the text of a seed.
constexpr float kSeedTextChance = 0.002f;

struct Threshold
{
    int32_t Count;
    int32_t Achievement;
};
constexpr Threshold kDonationThresholds[] = {{10, 134}, {20, 151}, {50, 135}, {100, 152}, {150, 136},
                                             {200, 153}, {400, 137}, {600, 154}, {900, 59}, {999, 138}};
// The order is free, as 999 ahead of 111 shows: the loop tests the whole table and does not stop
// at an entry not yet reached.
constexpr Threshold kWaveDonationThresholds[] = {{2, 242}, {14, 243}, {33, 244}, {68, 245}, {999, 275}, {111, 246},
                                                 {234, 247}, {439, 248}, {500, 341}, {666, 249}, {879, 250}};

bool InRunHistory(int32_t collectible)
{
    const ItemHistory* history = Pools().RunItemHistory();
    return history != nullptr && history->Contains(collectible);
}

bool IsLineClear(const Vector2& from, const Vector2& to)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid == nullptr || grid->CheckLine(from, to, kLineCheckMode, 0, false, false);
}

} // namespace

// Tries up to ten directions from the given generator. The added 3 pushes the throw toward greater
// Y, and the line is tested to a point seven velocities away. If none is clear, the last velocity
// tried is used, so the caller still gets a throw.
Vector2 Entity_Slot::Launch(RNG& directions) const
{
    Vector2 velocity;
    for (int32_t attempt = 0; attempt < kThrowTries; ++attempt)
    {
        const Vector2 d = RandomVectorFromSeed(directions.Next());
        velocity = Vector2(5.0f * d.X, d.Y + 3.0f);
        if (IsLineClear(Position, Position + velocity * 7.0f))
            break;
    }
    return velocity;
}

// Works like Launch but takes its directions from RandomVector, so it does not draw from
// m_throwRng.
Vector2 Entity_Slot::LaunchRandom() const
{
    Vector2 velocity;
    for (int32_t attempt = 0; attempt < kThrowTries; ++attempt)
    {
        const Vector2 d = RandomVector();
        velocity = Vector2(5.0f * d.X, d.Y + 3.0f);
        if (IsLineClear(Position, Position + velocity * 7.0f))
            break;
    }
    return velocity;
}

Entity* Entity_Slot::ThrowWith(const Vector2& velocity, int32_t variant, int32_t subtype)
{
    return ActiveRoom().Spawn(EntPickup, variant, Position, velocity, nullptr, subtype, m_dropRNG.Next());
}

Entity* Entity_Slot::Throw(int32_t variant, int32_t subtype)
{
    return ThrowWith(Launch(m_throwRng), variant, subtype);
}

// Tries the spots 40 and 80 units below the slot and keeps the last one before a blocked cell.
// With the slot at Y 280, two open cells give Y 360 and a block in the second gives 320. A block
// in the first leads to a search for a free position starting from the slot itself.
Vector2 Entity_Slot::FindPrizePosition() const
{
    Vector2 p = Position;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    bool firstBlocked = false;
    for (int32_t i = 1; i <= 2 && grid != nullptr; ++i)
    {
        const Vector2 c(Position.X, Position.Y + 40.0f * static_cast<float>(i));
        // Cell 0 is centred at X 40 and Y 120, and the 0.5 rounds to the nearest cell: X 320 gives
        // 7.5, cut to column 7. Cells outside the grid are not looked up and count as open.
        const int32_t column = static_cast<int32_t>((c.X - 40.0f) / 40.0f + 0.5f);
        const int32_t row = static_cast<int32_t>((c.Y - 120.0f) / 40.0f + 0.5f);
        bool blocks = false;
        if (column >= 0 && row >= 0 && column < grid->GetWidth() && row < grid->GetHeight())
        {
            const int32_t index = grid->GetGridIndexAt(column, row);
            const GridEntity* cell = ActiveRoom().GridEntityInCell(index);
            blocks = cell != nullptr && grid->GetGridCollision(index) != GridCollisionClass::None;
        }
        if (blocks)
        {
            firstBlocked = i == 1;
            break;
        }
        p = c;
    }
    if (firstBlocked)
        p = ActiveRoom().FreePickupSpawnPosition(p, 0.0f, false);
    // The first door less than 50 units from the spot, 2500 being the square of that, sends the
    // prize to a free position; the remaining doors are then not checked.
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
        if (ActiveRoom().RoomHasDoor(slot) && (ActiveRoom().RoomDoorPosition(slot) - p).LengthSquared() < 2500.0f)
        {
            p = ActiveRoom().FreePickupSpawnPosition(p, 40.0f, false);
            break;
        }
    return p;
}

// This sets the leaving state itself, so a caller must not put State back to idle afterwards.
void Entity_Slot::LeaveWithCollectible(int32_t collectible)
{
    ActiveRoom().Spawn(EntPickup, PickupCollectible, FindPrizePosition(), Vector2(), nullptr, collectible,
                       m_dropRNG.Next());
    StartAnimation("Teleport");
    State = kStateLeaving;
}

// Position and m_dropRNG are read after Remove, so the slot object has to outlive that call. The
// overlay frame tells the sources apart: 3 for the reels, 2 for the blood machine, 1 for the
// fortune machine.
void Entity_Slot::TurnIntoCollectible(int32_t collectible, int32_t overlayFrame)
{
    Remove();
    ActiveRoom().Spawn(EntEffect, EffectExplosion, Position, Vector2(), nullptr, 0, Random());
    Entity* item =
        ActiveRoom().Spawn(EntPickup, PickupCollectible, Position, Vector2(), nullptr, collectible, m_dropRNG.Next());
    if (item == nullptr)
        return;
    if (item->GetSprite().SetOverlayAnimation("Alternates"))
        item->GetSprite().SetOverlayFrame("Alternates", static_cast<float>(overlayFrame));
    item->Update();
}

// Unlike TurnIntoCollectible, this leaves the slot in the room in its broken state.
void Entity_Slot::Explode()
{
    ActiveRoom().Spawn(EntEffect, EffectExplosion, Position, Vector2(), nullptr, 0, Random());
    DropLoot();
    State = kStateBroken;
    StartAnimation("Death");
}

void Entity_Slot::RunPayout()
{
    // Directions restart from the current drop seed on each call, so the retries in Launch do not
    // shift the prize rolls in m_dropRNG.
    m_throwRng.SetSeed(m_dropRNG.GetSeed(), kThrowShiftIdx);
    switch (Variant)
    {
    case SlotReels: PayReels(); break;
    case SlotBloodDonation: PayBloodMachine(); break;
    case SlotFortune: PayFortuneMachine(); break;
    case SlotBeggar: PayBeggar(); break;
    case SlotDevilBeggar: PayDevilBeggar(); break;
    case SlotShellGame: PayShellGame(); break;
    case SlotKeyBeggar: PayKeyBeggar(); break;
    case SlotDonation: PayDonation(); break;
    case SlotBombBeggar: PayBombBeggar(); break;
    case SlotRestock: PayRestockCoin(); break;
    case SlotWaveDonation: PayWaveDonation(); break;
    default: Log(LOG_INFO, "Slot type %d is not implemented!\n", Variant); break;
    }
}

// Settles Prize and shows it on the reel layers; PayReels pays it later. The first roll covers 3
// to 23, or 3 to 17 with the boost, which leaves fewer losing values above 12.
void Entity_Slot::DrawReels()
{
    m_sprite.SetFrame("Prize", 0.0f);
    if (m_dropRNG.RandomInt(50) == 0)
    {
        Explode();
        return;
    }
    Entity_Player* first = FirstPlayer();
    Prize = 3 + static_cast<int32_t>(m_dropRNG.RandomInt(FirstHasCollectible(CollectibleLuckyPennyBoost) ? 15 : 21));
    // Nine in ten draws from 9 upward move up by one, so the collectible at 9 needs a rolled 9 and
    // the one-in-ten exception: 1/21 * 1/10, or 1 in 210 without the boost.
    if (Prize >= 9 && m_dropRNG.RandomInt(10) != 0)
        ++Prize;
    if (Prize == 7 && m_dropRNG.RandomInt(3) == 0)
        Prize = 10;
    if ((Prize == 5 || Prize == 6) && !FewerHeartsAllows(first))
        Prize = 10;
    // This comes after the other changes to Prize so that it can cancel a win already settled: on
    // hard, half the draws become 0.
    if (CurrentStepFacts().Difficulty == DifficultyHard && m_dropRNG.RandomInt(2) == 0)
        Prize = 0;
    int32_t frames[3];
    switch (Prize)
    {
    case 3: frames[0] = 0; break;
    case 4: frames[0] = 2; break;
    case 5: case 6: frames[0] = 6; break;
    case 7: frames[0] = 4; break;
    case 8: frames[0] = 5; break;
    case 9: frames[0] = 1; break;
    case 10: case 11: case 12: frames[0] = 3; break;
    default: frames[0] = -1; break;
    }
    if (frames[0] >= 0)
        frames[1] = frames[2] = frames[0];
    else
    {
        // A losing draw must not look like a win, so the frames are redrawn until the three are
        // not all alike.
        do
        {
            for (int32_t& frame : frames)
                frame = static_cast<int32_t>(m_dropRNG.Next() % 7);
        } while (frames[0] == frames[1] && frames[1] == frames[2]);
        Run::PlaySound(SoundCardDrop, 1.0f, 2, false, 1.0f);
    }
    for (int32_t reel = 0; reel < 3; ++reel)
        m_sprite.SetLayerFrame(reel + 1, frames[reel]);
}

void Entity_Slot::PayReels()
{
    // Pays nothing unless the Prize animation is up. After an explosion in DrawReels, which starts
    // Death, there is no prize to pay.
    if (m_sprite.MainAnimation.GetName() != "Prize")
        return;
    Entity_Player* first = FirstPlayer();
    const auto win = [] { Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f); };
    switch (Prize)
    {
    case 3:
        if (m_dropRNG.RandomInt(3) == 0)
        {
            if (first != nullptr)
                first->Look.AnimateHappy();
        }
        else
        {
            ActiveRoom().Spawn(kEnemyFly, 0, Position, Launch(m_throwRng), nullptr, 0, m_dropRNG.Next());
            if (first != nullptr)
                first->Look.AnimateSad();
        }
        break;
    case 4: win(); Throw(PickupBomb); break;
    case 5: case 6: win(); Throw(PickupHeart); break;
    case 7: win(); Throw(PickupKey); break;
    case 8: win(); Throw(PickupPill); break;
    case 9:
        win();
        TurnIntoCollectible(CollectibleDiceShard, 3);
        break;
    case 10: case 11: case 12:
    {
        win();
        // The roll gives 0, 1 or 2 and the 0 is raised to 1, so one coin comes two times in three
        // and two coins once in three.
        const int32_t coins = std::max(static_cast<int32_t>(m_dropRNG.RandomInt(3)), 1);
        for (int32_t i = 0; i < coins; ++i)
            Throw(PickupCoin);
        break;
    }
    default:
        break;
    }
    if (State != kStateBroken)
        State = kStateIdle;
}

// Starts the Prize animation if it is not up yet and returns true when the event of the same name
// fires. Payouts that open with this check draw no random numbers while they wait.
bool Entity_Slot::OnPrizeEvent()
{
    if (m_sprite.MainAnimation.GetName() != "Prize")
        m_sprite.Play("Prize", true);
    return m_sprite.Loaded && m_sprite.IsEventTriggered("Prize");
}

void Entity_Slot::PayBloodMachine()
{
    if (!OnPrizeEvent())
        return;
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    if (m_dropRNG.RandomInt(100) == 0)
    {
        if (Pools().RemoveTrinketFromPool(TrinketHeartBonus))
            ActiveRoom().Spawn(EntPickup, PickupTrinket, Position, Launch(m_throwRng), nullptr, TrinketHeartBonus, Random());
        return;
    }
    if (m_dropRNG.RandomInt(15) == 0)
    {
        int32_t id = CollectibleBloodPrizeB;
        // CollectibleBloodPrizeA needs its achievement, plus either a won flip or the other prize
        // already being in the run's history. The flip is drawn first, so m_dropRNG advances
        // whether or not the achievement is unlocked.
        if ((m_dropRNG.RandomInt(2) == 0 || InRunHistory(CollectibleBloodPrizeB)) &&
            Run::IsAchievementUnlocked(AchievementBloodPrize))
            id = CollectibleBloodPrizeA;
        TurnIntoCollectible(id, 2);
        return;
    }
    Run::PlaySound(SoundBloodCoins, 0.9f, 2, false, 1.0f);
    const bool hard = CurrentStepFacts().Difficulty == DifficultyHard;
    // On hard, 0 and 1 both end as one coin; otherwise 0, 1 and 2 become 1, 1 and 2. The extra
    // coin is added after the raise, so it is not swallowed by it.
    int32_t coins = std::max(static_cast<int32_t>(m_dropRNG.RandomInt(hard ? 2 : 3)), 1);
    if (FirstHasCollectible(CollectibleExtraCoinDonation))
        ++coins;
    for (int32_t i = 0; i < coins; ++i)
        Throw(PickupCoin);
}

void Entity_Slot::PayFortuneMachine()
{
    if (!OnPrizeEvent())
        return;
    // p is the chance of getting a text instead of a prize. Off hard the boost brings it to 0.65 *
    // 0.46 = 0.299. The seed text takes the lowest slice of the same roll, below 0.002.
    float p = CurrentStepFacts().Difficulty == DifficultyHard ? 0.85f : 0.65f;
    if (FirstHasCollectible(CollectibleLuckyPennyBoost))
        p *= 0.46f;
    const float r = m_dropRNG.RandomFloat();
    if (r < p)
    {
        if (r < kSeedTextChance)
            Feedback().ShowRandomSeedText(m_dropRNG);
        else
            Feedback().ShowFortune();
        return;
    }
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    // The rolls are chained, so a prize needs the ones before it to miss. Off hard and without the
    // boost, the collectible comes at 0.35 * 0.95 / 30, about 1.1 percent of payouts.
    if (m_dropRNG.RandomInt(20) == 0)
        Explode();
    else if (m_dropRNG.RandomInt(30) == 0)
        TurnIntoCollectible(CollectibleFortunePrize, 1);
    else if (m_dropRNG.RandomInt(3) == 0)
        Throw(PickupCard);
    else if (m_dropRNG.RandomInt(3) == 0 && FewerHeartsAllows(FirstPlayer()))
        Throw(PickupHeart, HeartSoul);
    else
        Throw(PickupTrinket);
}

void Entity_Slot::PayBeggar()
{
    if (!OnPrizeEvent())
        return;
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    // Half the payouts throw a pickup, an eighth give a collectible from 22 to 26, an eighth a
    // card and a quarter a pool collectible. The beggar therefore leaves on three payouts in
    // eight.
    if (m_dropRNG.RandomInt(2) == 0)
    {
        const Vector2 velocity = Launch(m_throwRng);
        int32_t variant = PickupBomb;
        // With hearts allowed the split is even: 1/3 heart, then half of the remaining 2/3 each
        // for key and bomb. When hearts are refused, their share goes to those two.
        if (m_dropRNG.RandomInt(3) == 0 && FewerHeartsAllows(FirstPlayer()))
            variant = PickupHeart;
        else if (m_dropRNG.RandomInt(2) == 0)
            variant = PickupKey;
        ThrowWith(velocity, variant);
    }
    else if (m_dropRNG.RandomInt(2) == 0)
    {
        if (m_dropRNG.RandomInt(2) == 0)
        {
            LeaveWithCollectible(22 + static_cast<int32_t>(m_dropRNG.RandomInt(5)));
            Floor().SetLevelStateFlag(kLevelBeggarPaid, true);
        }
        else
            Throw(PickupCard);
    }
    else
    {
        // The value is dropped, but the draw still advances m_dropRNG. Without it the same seed
        // would feed other numbers to the pool and to later rolls.
        const uint32_t seed = m_dropRNG.Next();
        (void)seed;
        LeaveWithCollectible(Pools().TakeCollectibleFromPool(PoolBeggar, m_dropRNG.Next()));
        Floor().SetLevelStateFlag(kLevelBeggarPaid, true);
    }
}

void Entity_Slot::PayDevilBeggar()
{
    if (!OnPrizeEvent())
        return;
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    const Vector2 velocity = Launch(m_throwRng);
    // Half the payouts are a pill or a card and an eighth a trinket. The other three eighths give
    // a pool collectible and send the beggar away.
    if (m_dropRNG.RandomInt(2) == 0)
        ThrowWith(velocity, m_dropRNG.RandomInt(2) == 0 ? PickupPill : PickupCard);
    else if (m_dropRNG.RandomInt(4) == 0)
        Throw(PickupTrinket);
    else
    {
        LeaveWithCollectible(Pools().TakeCollectibleFromPool(PoolDevilBeggar, m_dropRNG.Next()));
        Floor().SetLevelStateFlag(kLevelDevilBeggarPaid, true);
    }
}

void Entity_Slot::PayShellGame()
{
    const char* names[] = {"Shell1Prize", "Shell2Prize", "Shell3Prize"};
    const char* name = names[std::clamp<int32_t>(ShellIndex, 0, 2)];
    if (m_sprite.MainAnimation.GetName() != name)
        m_sprite.Play(name, true);
    // s is -1, 0 or 1 for shells 0, 1 and 2. It sets the spawn point 37 units to that side and
    // also pushes what comes out the same way.
    const float s = static_cast<float>(ShellIndex - 1);
    const Vector2 shell(Position.X + 37.0f * s, Position.Y + 5.0f);
    if (m_sprite.IsEventTriggered("Prize"))
    {
        Entity_Player* first = FirstPlayer();
        // The boost rolls on its own generator, so holding it does not shift m_dropRNG. It lifts
        // the win chance from 1/3 to 1/3 + 2/3 * 1/3 = 5/9.
        const bool lucky = first != nullptr && first->Inventory.HasCollectible(CollectibleLuckyPennyBoost) &&
                           first->GetCollectibleRNG(CollectibleLuckyPennyBoost).RandomInt(3) == 0;
        if (m_dropRNG.RandomInt(3) != 0 && !lucky)
        {
            Run::PlaySound(SoundSlotLoss, 1.0f, 2, false, 1.0f);
            const Vector2 d = RandomVector();
            ActiveRoom().Spawn(NpcFlyGuard, 0, shell, Vector2(2.0f * d.X + 4.0f * s, 2.0f * d.Y + 4.0f), nullptr, 0,
                               m_dropRNG.Next());
        }
        else
        {
            Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
            if (Prize == PickupCollectible)
            {
                ActiveRoom().Spawn(EntPickup, PickupCollectible, FindPrizePosition(), Vector2(), nullptr,
                                   CollectibleFlyFriend, m_dropRNG.Next());
                StartAnimation("Teleport");
                State = kStateLeaving;
                // Returning here skips the finished check below, which could put State back to
                // idle and cancel the departure.
                return;
            }
            // Coins come as 2 or 3. For other prizes 0, 1 and 2 all end as 2, yet the roll still
            // advances m_dropRNG.
            const int32_t count = Prize == PickupCoin ? 2 + static_cast<int32_t>(m_dropRNG.RandomInt(2))
                                                      : std::max(static_cast<int32_t>(m_dropRNG.RandomInt(3)), 2);
            for (int32_t i = 0; i < count; ++i)
            {
                Vector2 velocity;
                for (int32_t attempt = 0; attempt < kThrowTries; ++attempt)
                {
                    const Vector2 d = RandomVector();
                    velocity = Vector2(2.0f * d.X + 4.0f * s, 2.0f * d.Y + 4.0f);
                    if (IsLineClear(shell, Vector2(Position.X + 7.0f * velocity.X, Position.Y + 7.0f * velocity.Y)))
                        break;
                }
                ActiveRoom().Spawn(EntPickup, Prize, shell, velocity, nullptr, 0, m_dropRNG.Next());
            }
        }
    }
    if (m_sprite.IsFinished(name))
    {
        State = kStateIdle;
        m_sprite.Play("Idle", true);
    }
}

void Entity_Slot::PayKeyBeggar()
{
    if (!OnPrizeEvent())
        return;
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    // One payout in eight sends the beggar away. Half of those try for the trinket; if the flip
    // fails or the pool no longer has it, a pool collectible is given instead.
    if (m_dropRNG.RandomInt(8) == 0)
    {
        const Vector2 velocity = Launch(m_throwRng);
        if (m_dropRNG.RandomInt(2) == 0 && Pools().RemoveTrinketFromPool(TrinketChestKey))
            ActiveRoom().Spawn(EntPickup, PickupTrinket, Position, velocity, this, TrinketChestKey, m_dropRNG.Next());
        else
        {
            const uint32_t seed = m_dropRNG.Next();
            const int32_t id = Pools().TakeCollectibleFromPool(PoolKeyBeggar, m_dropRNG.Next());
            const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(Position + Vector2(0, 80), 0.0f, false);
            ActiveRoom().Spawn(EntPickup, PickupCollectible, spot, Vector2(), nullptr, id, seed);
        }
        StartAnimation("Teleport");
        State = kStateLeaving;
        return;
    }
    const Vector2 velocity = Launch(m_throwRng);
    const uint32_t seed = m_dropRNG.Next();
    constexpr int32_t kChests[] = {PickupChest, PickupLockedChest, PickupEternalChest};
    ActiveRoom().Spawn(EntPickup, kChests[m_dropRNG.RandomInt(3)], Position, velocity * 5.0f, nullptr, 0, seed);
}

void Entity_Slot::PayBombBeggar()
{
    if (!OnPrizeEvent())
        return;
    Run::PlaySound(SoundSlotWin, 1.0f, 2, false, 1.0f);
    if (Prize == 1)
    {
        Throw(PickupBomb);
        Throw(PickupBomb);
    }
    else if (Prize == 2)
        Throw(PickupBomb);
    else if (Prize == 3)
        LeaveWithCollectible(Pools().TakeCollectibleFromPool(PoolBombBeggar, m_dropRNG.Next()));
}

// The loot is 15 dimes with directions from LaunchRandom, and DropLoot is not called. The count
// passed in has no effect.
void Entity_Slot::DonationExplosion(int32_t)
{
    ActiveRoom().Spawn(EntEffect, EffectExplosion, Position, Vector2(), nullptr, 0, Random());
    StartAnimation("Death");
    State = kStateBroken;
    for (int32_t i = 0; i < 15; ++i)
        ThrowWith(LaunchRandom(), PickupCoin, CoinDime);
}

void Entity_Slot::PayDonation()
{
    if (!m_sprite.OverlayAnimation.IsEventTriggered("CoinInsert"))
        return;
    // Set early so that an explosion or a jam further down can still overwrite it with the broken
    // state.
    State = kStateIdle;
    const int32_t c = Records().EventCounter(kEventDonations);
    Records().IncreaseEventCounter(kEventDonations, 1);
    // c is read before the increase, so n is the number of the coin just given, from 1 to 1000: c
    // 998 gives 999, c 999 gives 1000, and c 1000 starts over at 1.
    const int32_t n = c % kDonationBreak + 1;
    m_sprite.SetFrame("Prize", 0.0f);
    if (m_sprite.Loaded)
        ShowCounter(n);
    PlayerManager* players = Run::Players();
    const int32_t count = players != nullptr ? players->GetNumPlayers() : 0;
    if (m_dropRNG.RandomInt(50) == 0)
        for (int32_t i = 0; i < count; ++i)
            PickupPlayerCalls::DonateLuck(*players->GetPlayerAt(i), 1);
    Entity_Player* first = FirstPlayer();
    if (first != nullptr && first->Inventory.HasTrinket(TrinketDonationGifts) && m_dropRNG.RandomInt(3) == 0)
    {
        const int32_t k = first->GetActiveItem(0) == CollectibleBatteryPack ? 2 : 1;
        // One roll settles the gift for the whole party: below 0.4 coins, below 0.8 hearts, below
        // 0.95 luck. From 0.95 up the players get nothing directly and a beggar is spawned near
        // the machine.
        const float r = m_dropRNG.RandomFloat();
        for (int32_t i = 0; i < count && r < 0.95f; ++i)
        {
            Entity_Player& player = *players->GetPlayerAt(i);
            if (r < 0.4f)
                player.AddCoins(k);
            else if (r < 0.8f)
                player.Health.AddHearts(2 * k);
            else
                PickupPlayerCalls::DonateLuck(player, k);
        }
        if (r >= 0.95f)
            ActiveRoom().Spawn(EntSlot, SlotBeggar, ActiveRoom().FreePickupSpawnPosition(Position + Vector2(0, 40), 0.0f, false),
                               Vector2(), this, 0, m_dropRNG.Next());
    }
    // Entries already passed are unlocked again on later coins, so UnlockAchievement has to bear
    // repeated calls.
    for (const Threshold& threshold : kDonationThresholds)
        if (n >= threshold.Count)
            Run::UnlockAchievement(threshold.Achievement);
    if (n >= kDonationBreak)
    {
        DonationExplosion(n);
        RunState().SetGameStateFlag(kStateDonationsDone);
    }
    // Coin 999 sets a fixed wait and clears the streak just before the coin that blows up the
    // machine. Otherwise the wait shrinks as the streak grows: 15 at 0, 9 at 60, and 0 from 150
    // on. HandleCollision takes no coin while Timer is above 0.
    if (n == 999)
    {
        Timer = 20;
        TouchStreak = 0;
    }
    else
        Timer = static_cast<int16_t>(std::max(15 - TouchStreak / 10, 0));
    Run::PlaySound(SoundSlotStart, 1.0f, 2, false, 1.0f);
    if (State != kStateBroken && m_dropRNG.RandomInt(20) == 0)
    {
        StartAnimation(RandomJamAnimation());
        RunState().SetGameStateFlag(kStateDonationJammed);
        State = kStateBroken;
    }
}

void Entity_Slot::PayWaveDonation()
{
    if (!m_sprite.OverlayAnimation.IsEventTriggered("CoinInsert"))
        return;
    State = kStateIdle;
    const int32_t c = Records().EventCounter(kEventWaveDonations);
    Records().IncreaseEventCounter(kEventWaveDonations, 1);
    const int32_t n = c % kDonationBreak + 1;
    m_sprite.SetFrame("Prize", 0.0f);
    ShowCounter(n);
    for (const Threshold& threshold : kWaveDonationThresholds)
        if (n >= threshold.Count)
        {
            // Asked before the unlock, because the fireworks belong to the coin that first earns
            // the achievement and later coins pass the same threshold again.
            const bool fresh = Run::CanUnlockAchievement(threshold.Achievement);
            Run::UnlockAchievement(threshold.Achievement);
            if (fresh && threshold.Achievement == AchievementWaveFireworks)
                if (Entity* fireworks =
                        ActiveRoom().Spawn(EntEffect, EffectFireworks, Position, Vector2(), this, 0, Random()))
                {
                    fireworks->SetTimeout(450);
                    fireworks->PositionOffset = Vector2(0, -80);
                    fireworks->Update();
                }
        }
    if (n >= kDonationBreak)
    {
        Run::UnlockAchievement(AchievementWaveBreak);
        DonationExplosion(n);
    }
    if (n == 999)
    {
        Timer = 20;
        TouchStreak = 0;
    }
    else
        Timer = static_cast<int16_t>(std::max(15 - TouchStreak / 10, 0));
    Run::PlaySound(SoundSlotStart, 1.0f, 2, false, 1.0f);
    const Entity_Player* first = FirstPlayer();
    // The chance is in percent, hence the roll times 100: a chance of 5 jams the machine when the
    // roll is below 0.05. Without a first player it is 0 and no jam follows.
    const float chance = first != nullptr ? first->GetWaveDonationBreakChance() : 0.0f;
    if (State != kStateBroken && chance > m_dropRNG.RandomFloat() * 100.0f)
    {
        StartAnimation(RandomJamAnimation());
        RunState().SetGameStateFlag(kStateWaveDonationJammed);
        State = kStateBroken;
    }
}

void Entity_Slot::PayRestockCoin()
{
    if (!m_sprite.OverlayAnimation.IsEventTriggered("CoinInsert"))
        return;
    State = kStateIdle;
    bool success = false;
    // UseCount holds the failed coins since the last restock and raises the odds: 1/4, then 1/3,
    // then 1/2, then 3/4 from the third failure on.
    switch (UseCount)
    {
    case 0: success = m_dropRNG.RandomInt(4) == 0; break;
    case 1: success = m_dropRNG.RandomInt(3) == 0; break;
    case 2: success = m_dropRNG.RandomInt(2) == 0; break;
    default: success = m_dropRNG.RandomInt(4) != 0; break;
    }
    if (success)
        Restock();
    else
        ++UseCount;
    Timer = 15;
    Run::PlaySound(SoundSlotStart, 1.0f, 2, false, 1.0f);
}

// Every ware of the room comes back; the machine counts its restocks and may break.
void Entity_Slot::Restock()
{
    ActiveRoom().RestockRoomShop();
    UseCount = 0;
    ++RestockCount;
    // Counts 1 to 4 cannot break the machine; from 5 on, each restock has an even chance to.
    // PayRestockCoin sets State to idle before calling this, so the broken state remains.
    if (RestockCount > 4 && m_dropRNG.RandomInt(2) == 0)
    {
        ActiveRoom().Spawn(EntEffect, EffectExplosion, Position, Vector2(), nullptr, 0, Random());
        DropLoot();
        State = kStateBroken;
        StartAnimation("Death");
    }
}
