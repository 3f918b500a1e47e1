/*
 * Carries familiars through the events of a run: a cleared room, a new stage, a hurt player and a
 * newly loaded room. A cleared room raises RoomClearCount, then the variant's own rule has the
 * first say, and only if it declines does the payout table lead to PayOut. A hurt player puts some
 * variants into a changed SubType or State, and the room load puts them back, so a value set in
 * one handler needs its reset in the other. ThrowBlueSpider stands apart and builds a thrown
 * spider for its callers.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/TrinketIds.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// What a familiar drops for cleared rooms: the pickup and the share of rooms that pay, the
// second share while the first player holds the power item. A subtype of -1 is drawn.
struct Payout
{
    int32_t Variant;
    int32_t PickupVariant;
    int32_t PickupSubType;
    float Chance;
    float PowerChance;
};
constexpr Payout kPayouts[] = {
    {20, PickupBomb, 0, 0.35f, 0.42f}, {21, PickupCoin, 0, 0.5f, 0.57f},   {22, PickupHeart, 2, 0.35f, 0.42f},
    {23, PickupHeart, 3, 0.18f, 0.22f}, {57, -1, -1, 0.18f, 0.22f},       {112, 70, 0, 0.35f, 0.42f},
    {114, 69, 0, 0.18f, 0.22f}, {91, PickupCard, DropCardOnPay, 0.18f, 0.22f},
};
// The random kind of variant 57: its pickup variant and how many subtypes it draws from.
struct KindRow
{
    int32_t PickupVariant;
    int32_t SubTypes;
};
constexpr KindRow kRandomKinds[] = {{PickupHeart, 6}, {PickupCoin, 4}, {30, 3}, {PickupBomb, 2}};
constexpr int32_t kHeartPayer = 22;
constexpr int32_t kHeartPaySound = 219;
constexpr int32_t kCountWrap = 1024;
constexpr uint32_t kPayoutShiftIdx = 39;
// Room-load resets of single variants.
constexpr int32_t kStillOnEntry[] = {17, 46, 47, 58, 71, 72, 93, 96};
constexpr int32_t kTrailRestart[] = {98, 99, 101, 106};
constexpr int32_t kDroppers[] = {25, 100};
// Walkers that set off on entering a room: toward a point of the room, or a free place.
constexpr int32_t kRoomWalkers[] = {66, 67};
constexpr int32_t kPathWanderers[] = {94, 113};
constexpr int32_t kWalkFramesSpread = 60;
constexpr int32_t kWalkFramesLeast = 70;
constexpr float kSpiderThrowShare = 0.04f;
constexpr float kSpiderLaunchSpeed = -8.0f;
constexpr float kSpiderLandingStep = 80.0f;
constexpr float kSpiderSpread = 20.0f;

template <size_t N>
bool Contains(const int32_t (&list)[N], int32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

const Payout* FindPayout(int32_t variant)
{
    for (const Payout& payout : kPayouts)
        if (payout.Variant == variant)
            return &payout;
    return nullptr;
}

} // namespace

void Entity_Familiar::TriggerRoomClear()
{
    // Counted before any rule runs, so the first cleared room is judged as count 1, not 0.
    ++RoomClearCount;
    const Entity* first = Run::Player(0);
    const bool power = first != nullptr && first->HoldsCollectible(CollectibleFamiliarPower);
    if (PayOutByOwnRule(power))
        return;
    const Payout* payout = FindPayout(Variant);
    if (payout == nullptr)
        return;
    int32_t pickupVariant = payout->PickupVariant;
    int32_t pickupSubType = payout->PickupSubType;
    if (pickupVariant < 0)
    {
        // RandomInt(n) yields 0 to n - 1, so the added 1 below gives subtypes 1 to SubTypes, for
        // example 1 to 6 for hearts.
        const KindRow& kind = kRandomKinds[m_dropRNG.RandomInt(std::size(kRandomKinds))];
        pickupVariant = kind.PickupVariant;
        pickupSubType = static_cast<int32_t>(m_dropRNG.RandomInt(static_cast<uint32_t>(kind.SubTypes))) + 1;
    }
    PayOut(pickupVariant, pickupSubType, power ? payout->PowerChance : payout->Chance);
}

void Entity_Familiar::PayOut(int32_t variant, int32_t subtype, float chance)
{
    const int32_t count = RoomClearCount % kCountWrap;
    if (chance <= 0.0f)
        return;
    // No dice here: a room pays when count times chance passes the next whole number. At 0.35,
    // count 2 gives 0.7 and count 3 gives 1.05, so count 2 pays, then 5 (1.75 to 2.1) and 8 (2.8
    // to 3.15). A chance of 1 skips this test, which suits callers that have already made their
    // own draw.
    const float now = std::trunc(static_cast<float>(count) * chance);
    if (chance < 1.0f && std::trunc(static_cast<float>(count + 1) * chance) <= now)
        return;
    // One heart in five gets through. A refused one is not made up for in the next room, since the
    // count has moved on.
    if (variant == PickupHeart && PlayerHoldsTrinket(TrinketFewerHearts) && Random() % 5 != 0)
        return;
    // The card is drawn only once the room is known to pay, so the card payer leaves m_dropRNG
    // alone in the other rooms.
    if (subtype == DropCardOnPay)
        subtype = Pools().DrawCard(m_dropRNG.Next(), false, true, true);
    const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false);
    RNG seeds;
    seeds.SetSeed(m_dropRNG.Next(), kPayoutShiftIdx);
    ActiveRoom().Spawn(EntPickup, variant, spot, Vector2(), this, subtype, seeds.Next());
    if (m_sprite.SetAnimation("Spawn"))
        m_sprite.Play("Spawn", true);
    if (Variant == kHeartPayer)
        Run::PlaySound(kHeartPaySound, 1.0f, 2, false, 1.0f);
}

void Entity_Familiar::TriggerNewStage()
{
    if (Variant == FamiliarDrifter)
        SubType = static_cast<int32_t>(static_cast<uint32_t>(SubType) >> 1);
    else if (Variant == FamiliarSeededShooter)
        SubType = 0;
    PlaceBesidePlayer();
}

void Entity_Familiar::OnPlayerDamaged()
{
    // The test for 0 lets the drop happen once until TriggerRoomLoad resets SubType. The dropped
    // subtype also makes FindLeader pass over this familiar, so the chain closes up without it.
    if (Contains(kDroppers, Variant) && SubType == 0)
    {
        m_sprite.Play("Drop", false);
        SubType = FamiliarDroppedSubType;
    }
    else if (Variant == FamiliarLayerZeroCharger)
        SubType = 1;
    else if (Variant == FamiliarHatchingEgg && State == 0)
    {
        m_sprite.Play("Crack", false);
        State = 1;
    }
    else if (Variant == FamiliarPoopLayer && State == 0)
        ChoosePoopSpot();
}

// The three groups of tests are independent, so one variant may match in more than one.
// ResetOnRoomLoad is reached only by variants that the last group does not name.
void Entity_Familiar::TriggerRoomLoad()
{
    if (Contains(kDroppers, Variant))
    {
        SubType = 0;
        Visible = true;
        m_sprite.Play("Idle", false);
    }
    else if (Variant == FamiliarLayerZeroCharger || Variant == FamiliarHidingBouncer)
    {
        SubType = 0;
        FireCooldown = 0;
    }
    else if (Variant == FamiliarAllySpider)
        TargetPosition = Vector2();
    else if (Contains(kRoomWalkers, Variant) || Contains(kPathWanderers, Variant))
        StartWalkingIntoRoom();
    if (Contains(kStillOnEntry, Variant))
        Velocity = Vector2();
    if (Contains(kTrailRestart, Variant))
    {
        // A negative index makes MoveDelayed fill its whole trail with the leader's current
        // position. Without it the familiar would be drawn toward places recorded in the previous
        // room.
        DelayedTrailIndex = -1;
        Velocity = Vector2();
    }
    else if (Variant == FamiliarExplodingThrower)
        FireCooldown = 60;
    else if (Variant == FamiliarAnchoredBlocker)
        TargetPosition = Vector2();
    else
        ResetOnRoomLoad();
}

void Entity_Familiar::StartWalkingIntoRoom()
{
    SubType = 1;
    PathFinder.ResetMovementTarget();
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (Contains(kRoomWalkers, Variant))
    {
        if (grid != nullptr)
        {
            const Vector2 topLeft = grid->GetTopLeftPos();
            const Vector2 size = grid->GetBottomRightPos() - topLeft;
            // Drawn into a variable first because C++ leaves the evaluation order of constructor
            // arguments open. This way the first draw is the X share and the second the Y share.
            const float across = RandomFloat();
            TargetPosition = topLeft + Vector2(across * size.X, RandomFloat() * size.Y);
        }
        HitPoints = MaxHitPoints;
    }
    else if (grid != nullptr)
        TargetPosition = grid->GetRandomPosition(0.0f);
    // Gives 70 to 129 frames.
    Timer = static_cast<int32_t>(Random() % kWalkFramesSpread) + kWalkFramesLeast;
}

// A zero target asks for a landing place to be picked near the start, with up to 20 units of
// scatter; any other target is used as given. The result is null when no familiar could be
// spawned, so callers must allow for that.
Entity_Familiar* Entity_Familiar::ThrowBlueSpider(Entity* player, const Vector2& position, const Vector2& target)
{
    Vector2 landing = target;
    if (landing == Vector2())
    {
        const float reach = RandomFloat();
        const float angle = RandomFloat() * 2.0f * std::numbers::pi_v<float>;
        landing = ActiveRoom().FreePickupSpawnPosition(position, kSpiderLandingStep, true) +
                  Vector2(std::cos(angle), std::sin(angle)) * reach * kSpiderSpread;
    }
    // The velocity is 4 percent of the way to the landing place: 100 units off gives a speed of 4.
    const Vector2 velocity = (landing - position) * kSpiderThrowShare;
    Entity_Familiar* spider =
        FromEntity(ActiveRoom().Spawn(EntFamiliar, FamiliarAllySpider, position, velocity, player, 0, Random()));
    if (spider == nullptr)
        return nullptr;
    spider->ClearEntityFlags(EntityFlag::Appearing);
    // The orbit fields do not describe an orbit for this spider. OrbitSpeed holds the launch speed
    // and OrbitDistance the velocity of the throw.
    spider->OrbitSpeed = kSpiderLaunchSpeed;
    spider->TargetPosition = landing;
    spider->OrbitDistance = velocity;
    return spider;
}
