/*
 * Opens chests and decides what comes out of them. TryOpenChest marks the chest open and hands
 * over to one of three fillers by variant; each makes its rolls in turn and stops at the first
 * that succeeds, and the plain and locked ones end in the shared FillGeneralContents. m_dropRNG
 * drives the contents, while a second stream derived from it picks launch directions. A filler may
 * morph the chest itself into a collectible, so code that runs after one must not assume that it
 * still deals with a chest.
 */
#include "pickups/Entity_Pickup.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "pickups/Entity_Pickup_Rules.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

constexpr uint32_t kDirectionShiftIdx = 4;
constexpr uint32_t kGambleShiftIdx = 7;
constexpr int32_t kLaunchTries = 10;
constexpr float kLaunchSpeed = 5.0f;
constexpr float kLaunchReach = 7.0f;
constexpr int32_t kLineCheckMode = 1;
constexpr int32_t kEventLockedChests = 198;
constexpr int32_t kPushedWaitFrames = 20;
constexpr float kPushReachSquared = 1600.0f;
constexpr int32_t kCloseAgainFrames = 60;
constexpr float kSmallerChestScale = 0.8f;
constexpr float kSpiderSpotStep = 70.0f;
constexpr float kSpiderHeight = -30.0f;

// Each call advances the stream, so adding, dropping or reordering a call changes what the same
// seed gives from there on.
bool OneIn(RNG& rng, uint32_t n)
{
    return rng.RandomInt(n) == 0;
}

// Two spiders leave the chest: one for a free spot halfway to what the first player's enemies
// aim at, the other for a spot near the chest.
void ThrowChestSpiders(Entity& chest, const Entity* first)
{
    const Entity* target = first != nullptr ? first->TargetStandIn() : nullptr;
    if (target == nullptr)
        target = first;
    // Without a player to aim at, the search for a free spot starts at the chest itself.
    const Vector2 halfway = target != nullptr ? (chest.Position + target->Position) * 0.5f : chest.Position;
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(halfway, kSpiderSpotStep, true);
    Entity_NPC::ThrowSpider(chest.Position, &chest, spot, false, kSpiderHeight);
    Entity_NPC::ThrowSpider(chest.Position, &chest, Vector2(), false, kSpiderHeight);
}

bool IsLineClear(const Vector2& from, const Vector2& to)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid == nullptr || grid->CheckLine(from, to, kLineCheckMode, 0, false, false);
}

} // namespace

// Draws up to ten directions and keeps the first whose path is clear for seven steps of travel: 35
// units at speed 5, or 70 in a challenge room, where the speed doubles. If all ten are blocked,
// the last one drawn is used anyway, so the caller still gets a launch.
Vector2 Entity_Pickup::LaunchVelocity(RNG& directions) const
{
    const float speed = kLaunchSpeed * (CurrentStepFacts().RoomType == ROOM_CHALLENGE ? 2.0f : 1.0f);
    Vector2 velocity;
    for (int32_t attempt = 0; attempt < kLaunchTries; ++attempt)
    {
        velocity = RandomVectorFromSeed(directions.Next()).Normalized() * speed;
        if (IsLineClear(Position, Position + velocity * kLaunchReach))
            break;
    }
    return velocity;
}

Entity* Entity_Pickup::ThrowPickup(RNG& directions, int32_t variant, float speedScale)
{
    const Vector2 velocity = LaunchVelocity(directions) * speedScale;
    return ActiveRoom().Spawn(EntPickup, variant, Position, velocity, nullptr, 0, m_dropRNG.Next());
}

bool Entity_Pickup::TryOpenChest()
{
    if (SubType == ChestOpened)
        return false;
    // Set before anything is thrown out, so that a second touch stops at the check above.
    SubType = ChestOpened;
    m_sprite.Play("Open", true);
    Run::PlaySound(SoundChestOpen, 1.0f, 2, false, 1.0f);
    const bool locked = Variant == PickupLockedChest || Variant == PickupCountingChest;
    if (locked)
    {
        Run::PlaySound(SoundUnlock, 1.0f, 2, false, 1.0f);
        // Counted before the roll below, so an opening that gives nothing counts too.
        Records().IncreaseEventCounter(kEventLockedChests, 1);
    }
    const int32_t stage = CurrentStepFacts().Stage;
    // On this stage chests and broken machines give collectibles.
    if (Variant == PickupCountingChest && stage != StageEleven && (m_dropRNG.Next() & 3u) == 0)
    {
        // One opening in four of a counting chest gives nothing, and with the countdown at 0 it is
        // not set to close again.
        CloseCountdown = 0;
        return true;
    }
    RNG directions;
    // Launch directions get their own stream because LaunchVelocity draws a varying number of
    // times. Drawing from m_dropRNG there would let the walls around the chest change its
    // contents.
    directions.SetSeed(m_dropRNG.GetSeed(), kDirectionShiftIdx);
    switch (Variant)
    {
    case PickupEternalChest:
        FillEternalChest(directions);
        break;
    case PickupChest: case PickupSpikedChest: case PickupHiddenChest:
        FillPlainChest(directions);
        break;
    default:
        FillLockedChest(directions);
        break;
    }
    // Variant is read again after filling: a chest that has become a collectible no longer matches
    // and gets no countdown.
    if (Variant == PickupCountingChest)
        CloseCountdown = kCloseAgainFrames;
    return true;
}

void Entity_Pickup::PushFirstPlayerAway()
{
    Entity* first = Run::Player(0);
    if (first != nullptr)
    {
        const Vector2 difference = Position - first->Position;
        const float distanceSquared = difference.LengthSquared();
        if (distanceSquared < kPushReachSquared)
        {
            const float distance = std::sqrt(distanceSquared);
            // A player standing exactly on the pickup has distance 0; the check avoids dividing by
            // it, and the zero vector then gives no push.
            const Vector2 unit = distance > 0.0f ? difference / distance : difference;
            // The push grows as the player gets closer and fades to nothing at 40 units. At
            // distance 10 it is (40 - 10) * 0.4 = 12 away from the pickup, and halving the sum
            // leaves a player who stood still with speed 6.
            first->Velocity = (first->Velocity - unit * (40.0f - distance) * 0.4f) * 0.5f;
        }
    }
    // Set even when nobody was near enough to be pushed, so the new collectible cannot be taken in
    // the moment it appears.
    Wait = kPushedWaitFrames;
}

void Entity_Pickup::TurnIntoChestCollectible(int32_t pool, int32_t overlayFrame)
{
    TargetPosition = Position;
    Morph(EntPickup, PickupCollectible, Pools().TakeCollectibleFromPool(pool, m_dropRNG.Next()), false);
    if (m_sprite.SetOverlayAnimation("Alternates"))
        m_sprite.SetOverlayFrame("Alternates", static_cast<float>(overlayFrame));
    PushFirstPlayerAway();
}

void Entity_Pickup::FillEternalChest(RNG& directions)
{
    Entity_Player* first = FirstPlayer();
    // Each roll is made only if those before it failed, so the real odds shrink down the list: 10%
    // a collectible, 5% the special room, 17% spiders, about 14% a bomb, about 11% blue flies or
    // spiders, and about 44% for the three-way choice at the end. Moving a block changes the odds
    // of those after it.
    if (m_dropRNG.Next() % 10 == 0)
    {
        TurnIntoChestCollectible(PoolRedChest, 5);
        return;
    }
    if (m_dropRNG.Next() % 18 == 0)
    {
        FloorChanges().PrepareDevilAngelRoom();
        // In room -1 already, the chest starts no transition and gives nothing.
        if (Floor().CurrentRoomIndex() != -1)
        {
            Floor().SetLeaveDoor(-1);
            FloorActions().StartRoomTransition(-1, -1, 3);
        }
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        ThrowChestSpiders(*this, first);
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(Position, 20.0f, true);
        ActiveRoom().Spawn(EntBomb, 4, spot, Vector2(), nullptr, 0, m_dropRNG.Next());
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        if (first != nullptr)
        {
            if (OneIn(m_dropRNG, 2))
                first->AddBlueFlies(3, Position, nullptr);
            else
                for (int32_t i = 0; i < 3; ++i)
                    first->ThrowBlueSpiderFrom(Position);
        }
        return;
    }
    int32_t choice = static_cast<int32_t>(m_dropRNG.RandomInt(3));
    // When hearts are refused, the choice moves to the bombs or the pills with equal odds, so the
    // chest does not come up empty.
    if (choice == 0 && !FewerHeartsAllows(first))
        choice = 1 + static_cast<int32_t>(m_dropRNG.RandomInt(2));
    if (choice == 0)
    {
        int32_t count = 1 + static_cast<int32_t>(m_dropRNG.RandomInt(2));
        // The second heart has to pass the check on its own.
        if (count == 2 && !FewerHeartsAllows(first))
            count = 1;
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector2 velocity = LaunchVelocity(directions);
            ActiveRoom().Spawn(EntPickup, PickupHeart, Position, velocity, nullptr, HeartSoul, m_dropRNG.Next());
        }
    }
    else if (choice == 1)
    {
        ActiveRoom().Spawn(EntPickup, PickupBomb, Position + Vector2(10, 0), Vector2(), nullptr, BombTroll, Random());
        ActiveRoom().Spawn(EntPickup, PickupBomb, Position + Vector2(-10, 0), Vector2(), nullptr, BombTroll, Random());
    }
    else
        for (int32_t i = 0; i < 2; ++i)
            ThrowPickup(directions, PickupPill, 1.0f);
}

bool Entity_Pickup::SpawnSmallerChest(RNG& directions, int32_t variant, bool launched)
{
    const Vector2 velocity = launched ? LaunchVelocity(directions) : Vector2();
    const Vector2 position = launched ? Position : Position + Vector2(0, 10);
    Entity* chest = ActiveRoom().Spawn(EntPickup, variant, position, velocity, nullptr, 0, m_dropRNG.Next());
    // The scale is relative to this chest, so a chest out of a smaller chest shrinks again: 0.8,
    // then 0.64.
    if (chest != nullptr)
        chest->GetSprite().SetScale(GetSprite().GetScale() * kSmallerChestScale);
    return true;
}

void Entity_Pickup::FillPlainChest(RNG& directions)
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.Stage == StageEleven)
    {
        TurnIntoChestCollectible(PoolChestTreasure, facts.StageType == 0 ? 5 : 4);
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        ThrowPickup(directions, OneIn(m_dropRNG, 2) ? PickupTrinket : PickupPill, 0.4f);
        return;
    }
    const bool dateChest = RunState().DailySpecialDate() == kDateStickyNickels;
    // GetSeed only looks at the state that RandomFloat has just left and draws nothing. On the
    // special date an even state is enough, which raises the chance from 1 in 100 to about one
    // half.
    if (m_dropRNG.RandomFloat() < 0.01f || (dateChest && m_dropRNG.GetSeed() % 2 == 0))
    {
        SpawnSmallerChest(directions, PickupChest, false);
        return;
    }
    if (m_dropRNG.RandomFloat() < 0.01f || (dateChest && m_dropRNG.GetSeed() % 2 == 0))
    {
        SpawnSmallerChest(directions, PickupLockedChest, false);
        return;
    }
    // The roll gives 0 to 3 and is lifted to at least 2, so three chests in four get 2 passes and
    // the fourth gets 3.
    FillGeneralContents(directions, std::max(2, static_cast<int32_t>(m_dropRNG.RandomInt(4))), false);
}

void Entity_Pickup::FillLockedChest(RNG& directions)
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.Stage == StageEleven)
    {
        TurnIntoChestCollectible(PoolChestTreasure, facts.StageType == 0 ? 5 : 4);
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        const bool wave = IsWaveDifficulty(facts.Difficulty);
        const int32_t frame = Variant == PickupLockedChest ? 4 : Variant == PickupBombChest ? 6 : 8;
        TurnIntoChestCollectible(wave ? PoolWaveLockedChest : PoolLockedChest, frame);
        return;
    }
    if (OneIn(m_dropRNG, 5))
    {
        ThrowPickup(directions, OneIn(m_dropRNG, 2) ? PickupTrinket : PickupCard, 0.4f);
        return;
    }
    // The roll gives 0 to 6, so 2 passes come up three times in seven, and 3, 4, 5 and 6 once in
    // seven each.
    FillGeneralContents(directions, std::max(2, static_cast<int32_t>(m_dropRNG.RandomInt(7))), true);
}

void Entity_Pickup::FillGeneralContents(RNG& directions, int32_t count, bool lockedRows)
{
    Entity_Player* first = FirstPlayer();
    // Both the bonus pickup and the extra pass below depend on this roll, which succeeds two times
    // in three.
    if (m_dropRNG.RandomInt(3) != 0)
    {
        const Vector2 velocity = LaunchVelocity(directions);
        struct Bonus
        {
            int32_t Trinket;
            int32_t Variant;
        };
        constexpr Bonus kBonuses[] = {{TrinketCardBonus, PickupCard}, {TrinketPillBonus, PickupPill},
                                      {TrinketBombBonus, PickupBomb}, {TrinketHeartBonus, PickupHeart},
                                      {TrinketKeyBonus, PickupKey}};
        // At most one bonus is thrown. The table order is the precedence, and a trinket that fails
        // its own one-in-two roll passes the chance on to the next.
        for (const Bonus& bonus : kBonuses)
        {
            if (first == nullptr || !first->Inventory.HasTrinket(bonus.Trinket))
                continue;
            RNG& trinketRng = first->GetTrinketRNG(bonus.Trinket);
            if (trinketRng.RandomInt(2) != 0)
                continue;
            if (bonus.Variant == PickupHeart && !FewerHeartsAllows(first))
                continue;
            ActiveRoom().Spawn(EntPickup, bonus.Variant, Position, velocity, nullptr, 0, trinketRng.Next());
            break;
        }
        if (first != nullptr && first->Inventory.HasTrinket(TrinketExtraLoot))
            ++count;
    }
    // Doubling comes after the extra pass, so 3 passes with the extra one become 8, not 7.
    if (FirstHasCollectible(CollectibleMoreChestItems))
        count *= 2;
    if (FirstHasTrinket(TrinketChestsGamble))
    {
        RNG gamble;
        gamble.SetSeed(m_dropRNG.GetSeed(), kGambleShiftIdx);
        // The gamble either doubles the passes or sets -1, which skips the loop and marks the loss
        // for the end of the method. The loop cannot produce -1 itself, as it lowers the count
        // only while the count is at least 1. A bonus already thrown is kept.
        count = gamble.RandomInt(2) == 0 ? count * 2 : -1;
    }
    const bool dateChest = RunState().DailySpecialDate() == kDateStickyNickels;
    for (int32_t pass = 0; pass < count; ++pass)
    {
        const float r = m_dropRNG.RandomFloat();
        if (r < 0.35f)
        {
            const int32_t coins = 1 + static_cast<int32_t>(m_dropRNG.RandomInt(3));
            for (int32_t i = 0; i < coins; ++i)
                ThrowPickup(directions, PickupCoin, 1.0f);
            continue;
        }
        // When hearts are refused, the roll falls through to the key row, which then covers
        // everything from 0.35 to 0.7.
        if (r < 0.55f && FewerHeartsAllows(first))
        {
            ThrowPickup(directions, PickupHeart, 1.0f);
            // Half of the hearts cost a further pass: with 2 passes, a heart on the first can end
            // the loop.
            if (OneIn(m_dropRNG, 2))
                --count;
            continue;
        }
        if (r < 0.7f)
        {
            ThrowPickup(directions, PickupKey, 1.0f);
            continue;
        }
        // A smaller chest ends the contents. Outside the special date it can only come on the
        // first pass, so it is never added to other loot from this loop.
        if (lockedRows && ((r < 0.71f && pass == 0) || (dateChest && m_dropRNG.GetSeed() % 2 == 0)))
        {
            SpawnSmallerChest(directions, PickupChest, true);
            break;
        }
        if (lockedRows && r < 0.72f && pass == 0)
        {
            SpawnSmallerChest(directions, PickupLockedChest, true);
            break;
        }
        ThrowPickup(directions, PickupBomb, 1.0f);
    }
    if (count != -1 || first == nullptr)
        return;
    // The vector points from the player to the chest, so the fly appears 20 units beyond the chest
    // and moves off on the far side.
    const Vector2 away = (Position - first->Position).Resized(20.0f);
    if (Entity* npc = ActiveRoom().Spawn(NpcFlyGuard, 0, Position + away, away, nullptr, 0, Random()))
        npc->Update();
    PushFirstPlayerAway();
}
