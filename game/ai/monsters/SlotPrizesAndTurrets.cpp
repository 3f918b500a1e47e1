// What the slot-machine boss throws and opens: the prizes that spin up and then drift, fly to a
// turret, explode or fly home to pay the boss coins; the turrets set in the walls at the door
// slots, which let walkers out, fire across the room or open in pairs; the walkers themselves;
// and how the boss takes in coins.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SlotMachineIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Three room-bound routines that hand work to one another through State and the spare fields I1,
// I2 and V1. AI_Type293 takes a prize from appearing through spinning to its end; a key that
// reaches the turret with the same I1 sets that turret's State, and a heart pays the boss through
// AI_Type406_AddCoins. AI_Type294 places a turret at a door slot on its first call, then acts on
// whatever State it finds and goes back to closed by itself. A releasing turret spawns walkers,
// which AI_Type299 runs. I1 must hold the door slot, since aim, key and partner all depend on it.
constexpr float kTwoPi = 6.28318531f;
constexpr float kDegrees = 0.0174532925f;
constexpr int32_t kMaxCoins = 25;
constexpr int32_t kParticleDust = 95;

// Prize states.
constexpr int32_t kPrizeAppearing = 2;
constexpr int32_t kPrizeSpinning = 3;
constexpr int32_t kPrizeFlying = 4;
constexpr int32_t kPrizeCrumbling = 16;

// Turret states.
constexpr int32_t kTurretPlaced = 2;
constexpr int32_t kTurretClosed = 3;
constexpr int32_t kTurretFiring = 8;
constexpr int32_t kTurretOpening = 9;
constexpr int32_t kTurretCrossing = 10;
constexpr int32_t kTurretReleasing = 13;
constexpr int32_t kWalkersPerOpening = 8;
constexpr float kTurretInset = 23.076923f;
constexpr float kLineReach = 30.0f;

constexpr int32_t kWalkerWalking = 4;

// Indexed by the prize's Variant, as is kSpinning, so the order of names must follow the order of
// the SlotPrize kinds.
const char* const kAppear[] = {"AppearNeutral", "AppearKey", "AppearBomb", "AppearHeart"};
const char* const kSpinning[] = {"SpinningNeutral", "SpinningKey", "SpinningBomb", "SpinningHeart"};
const char* const kHeads[] = {"Head1", "Head2", "Head3", "Head4"};

// Counts every walker that ran its first frame, across rooms, to hand out the heads in turn.
uint32_t g_walkerHeads = 0;

bool HoldsAchievement()
{
    return Run::IsAchievementUnlocked(AchievementTougherSlotMachine);
}

// A whole of zero or less gives 0 instead of a division, and the clamp keeps overhealed or
// negative health within 0 to 1.
float Ratio(float part, float whole)
{
    return whole > 0.0f ? std::clamp(part / whole, 0.0f, 1.0f) : 0.0f;
}

// With no entity list the result is an empty list, so callers can loop over it without a check of
// their own.
EntityList::EL QueryRoom(int32_t type, bool cached)
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(type, -1, -1, cached, false) : EntityList::EL();
}

// The prizes' clock: quicker the more the bosses are hurt.
float SpeedFactor()
{
    // Health is summed over the living bosses, so several count as one pool. At full health the
    // factor is 1, at half health 0.5 + 0.5 * 0.5 = 0.75, and with the achievement that becomes
    // 0.675. Callers multiply waiting times by it, so a smaller factor means a shorter wait. With
    // no living boss the result is 1, without the achievement's cut.
    float maxHealth = 0.0f;
    float health = 0.0f;
    for (Entity* boss : QueryRoom(NpcSlotMachineBoss, false))
    {
        if (boss->MaxHitPoints > 0.0f && !boss->IsDead())
        {
            maxHealth += boss->MaxHitPoints;
            health += boss->HitPoints;
        }
    }
    if (!(maxHealth > 0.0f))
        return 1.0f;
    const float factor = 0.5f + 0.5f * Ratio(health, maxHealth);
    return HoldsAchievement() ? factor * 0.9f : factor;
}

bool IsKind(const Entity_NPC& npc)
{
    return npc.Variant >= SlotPrizeNeutral && npc.Variant <= SlotPrizeHeart;
}

void SetUpPrize(Entity_NPC& npc)
{
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.State = kPrizeAppearing;
    npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.GetSprite().SetOffset(Vector2(5.0f, -3.0f));
    if (HoldsAchievement())
    {
        // Both values grow by the same share, so the health ratio stays as it was. The neutral
        // prize loses a fixed share of MaxHitPoints per call, so the larger pool helps it against
        // damage but does not lengthen its drift.
        npc.MaxHitPoints *= 1.15f;
        npc.HitPoints *= 1.15f;
    }
}

void Appear(Entity_NPC& npc)
{
    // Guards the name tables below: a Variant outside the four kinds would index past their ends.
    // Such a prize stays in the appearing state.
    if (!IsKind(npc))
        return;
    ANM2& sprite = npc.GetSprite();
    sprite.Play(kAppear[npc.Variant], false);
    if (!sprite.IsFinished(""))
        return;
    npc.State = kPrizeSpinning;
    npc.StateFrame = 0;
    // Collisions were switched off at set-up and come back only now, so the prize cannot be
    // touched while it is still appearing.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    sprite.Play(kSpinning[npc.Variant], false);
}

void DriftInCircles(Entity_NPC& npc)
{
    npc.Friction *= 0.9f;
    // Drains the whole pool in about 330 calls if nothing else hurts the prize. Die then leads to
    // Crumble at the end of the same AI_Type293 call.
    npc.HitPoints -= npc.MaxHitPoints / 330.0f;
    if (npc.HitPoints < 0.0f)
        npc.Die();
    // Runs from 4 at full health down to 2 at none, and scales the playback, the circling and the
    // random push together, so the prize slows as it wears out.
    const float k = 2.0f + 2.0f * Ratio(npc.HitPoints, npc.MaxHitPoints);
    // The cast drops the fraction: just under full health the clock moves 3 per call, and below
    // half health it moves 2.
    npc.StateFrame += static_cast<int32_t>(k);
    npc.GetSprite().SetPlaybackSpeed(k);
    // A full circle takes 240 clock steps, so 80 calls at a step of 3 or 120 at a step of 2. The
    // Index term sets neighbours apart: 8989 leaves 109 after whole circles of 240, about 164
    // degrees between one index and the next. Even indices circle the other way.
    const uint32_t clock = static_cast<uint32_t>(npc.Index) * 8989u + static_cast<uint32_t>(npc.StateFrame);
    float angle = kTwoPi * static_cast<float>(clock) / 240.0f;
    if (npc.Index % 2 == 0)
        angle = -angle;
    npc.AddVelocity(Vector2(std::cos(angle), std::sin(angle)) * (0.12f * k));
    if (npc.IsFrame(120, npc.Index))
        npc.V1 = RandomVector();
    npc.AddVelocity(npc.V1 * (0.1f * k));
    if (npc.CollidesWithGrid())
        npc.AddVelocity(npc.GetGridCollisionNormal() * (-9.0f * RandomFloat()));
}

void StartFlying(Entity_NPC& npc, const char* change)
{
    npc.State = kPrizeFlying;
    npc.GetSprite().Play(change, false);
    Run::PlaySound(SoundPrizeChange, 0.7f, 2, false, 1.0f);
}

void DropBombCoins(Entity_NPC& npc, uint32_t coins)
{
    for (uint32_t i = 0; i < coins; ++i)
    {
        Entity* coin = ActiveRoom().Spawn(EntPickup, PickupCoin, npc.Position, Vector2(), nullptr, 0, Random());
        if (coin == nullptr)
            continue;
        const float angle = RandomFloat() * kTwoPi;
        coin->Velocity = Vector2(std::cos(angle), std::sin(angle)) * 2.0f;
    }
}

void TickBomb(Entity_NPC& npc, float speed)
{
    ANM2& sprite = npc.GetSprite();
    // The pulse may start only from frame 6 of the spin or from the idle picture. Once PulseBomb
    // plays neither holds, so the pulse is not started over.
    const bool ready = (sprite.GetFrame() == 6 && sprite.IsPlaying("SpinningBomb")) || sprite.IsPlaying("IdleBomb");
    if (static_cast<float>(npc.GetFrameCount()) > 60.0f * speed && ready)
    {
        sprite.Play("PulseBomb", false);
        // The factor shortens waits, so playback takes its inverse: at 0.75 the pulse runs about
        // 1.33 times as fast.
        sprite.SetPlaybackSpeed(1.0f / speed);
    }
    npc.Friction *= 0.8f;
    if (!sprite.IsFinished("PulseBomb"))
        return;
    Explode(npc.Position, 40.0f, 0, ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.25f, 0.0f), &npc, 1.8f, true, false);
    // The low random bit gives the coin-bearing kind one coin half the time and none otherwise;
    // other bombs drop nothing.
    const uint32_t coins = npc.SubType == SlotPrizeBombWithCoin ? (Random() & 1u) : 0u;
    ActiveRoom().SpawnParticles(npc.Position, kParticleDust, 6, 10.0f);
    DropBombCoins(npc, coins);
    npc.Remove();
}

void Spin(Entity_NPC& npc, float speed)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.Variant)
    {
    case SlotPrizeNeutral:
        DriftInCircles(npc);
        break;
    case SlotPrizeKey:
        // The wait shrinks with the bosses' health: 225 frames at full, about 169 at half. The key
        // may change from whatever frame it shows, while the heart below also waits for frame 6 of
        // its spin.
        if (static_cast<float>(npc.GetFrameCount()) > 225.0f * speed)
            StartFlying(npc, "KeyChange");
        npc.Friction *= 0.8f;
        break;
    case SlotPrizeBomb:
        TickBomb(npc, speed);
        break;
    case SlotPrizeHeart:
        if (static_cast<float>(npc.GetFrameCount()) > 150.0f * speed && sprite.GetFrame() == 6 &&
            sprite.IsPlaying("SpinningHeart"))
            StartFlying(npc, "HeartChange");
        npc.Friction *= 0.8f;
        break;
    default:
        break;
    }
}

// The last turret of the room's list that carries the key's slot.
Entity_NPC* TurretForKey(const Entity_NPC& key)
{
    Entity_NPC* found = nullptr;
    for (Entity* entity : QueryRoom(NpcWallTurret, false))
    {
        auto* turret = Entity_NPC::From(entity);
        // Keeps looping after a match, so when two turrets share a slot the later one in the list
        // wins. AI_Type294_FindOpposite returns the first match instead.
        if (turret != nullptr && turret->I1 == key.I1)
            found = turret;
    }
    return found;
}

void FlyToTurret(Entity_NPC& npc)
{
    Entity_NPC* turret = TurretForKey(npc);
    if (turret == nullptr)
    {
        npc.Remove();
        return;
    }
    const Vector2 to = turret->Position - npc.Position;
    npc.Velocity += UnitOrZero(to) * 2.0f;
    // Arrival is judged by the next step: a key moving 12 per frame with 10 left to go would
    // overshoot, so it counts as there. Setting the turret's State is all the key does; the turret
    // opens and releases walkers on its own calls.
    if (npc.Velocity.Length() > to.Length())
    {
        turret->State = kTurretReleasing;
        Run::PlaySound(SoundTurretUnlocked, 1.0f, 2, false, 1.0f);
        npc.Remove();
    }
}

void FlyToBoss(Entity_NPC& npc)
{
    auto* boss = Entity_NPC::From(QueryRoom(NpcSlotMachineBoss, false).FindNearest(nullptr, npc.Position.X, npc.Position.Y));
    if (boss == nullptr)
    {
        npc.Remove();
        return;
    }
    const Vector2 to = boss->Position - npc.Position;
    // Adds 2 to the flight, then turns the whole speed towards the boss, so the heart cannot swing
    // round it as the key can round a turret. From a velocity of (3, 0) with the boss along +Y,
    // the sum (3, 2) has length 3.6 and the new velocity is (0, 3.6). The pull is zero when the
    // heart stands on the boss, and then the division must be skipped.
    const Vector2 w = UnitOrZero(to) * 2.0f;
    npc.Velocity += w;
    const float pull = w.Length();
    if (pull > 0.0f)
        npc.Velocity = w * (npc.Velocity.Length() / pull);
    if (npc.Velocity.Length() > to.Length())
    {
        AI_Type406_AddCoins(*boss, 3);
        Run::PlaySound(SoundPrizePaid, 1.0f, 2, false, 1.0f);
        npc.Remove();
    }
}

void Fly(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    ANM2& sprite = npc.GetSprite();
    const bool key = npc.Variant == SlotPrizeKey;
    // Two phases told apart by the animation alone. While the change plays the prize is braked to
    // a near stop; when it ends the velocity is cleared, so the move starts from rest, and the
    // Move name then picks the destination in later calls.
    if (sprite.IsPlaying(key ? "KeyChange" : "HeartChange") || sprite.IsFinished(""))
    {
        npc.Friction *= 0.1f;
        if (sprite.IsFinished(""))
        {
            npc.Velocity = Vector2();
            sprite.Play(key ? "KeyMove" : "HeartMove", false);
        }
    }
    else if (sprite.IsPlaying("KeyMove"))
    {
        FlyToTurret(npc);
    }
    else if (sprite.IsPlaying("HeartMove"))
    {
        FlyToBoss(npc);
    }
}

// A prize never dies the ordinary way: it crumbles and then goes.
void Crumble(Entity_NPC& npc)
{
    Run::PlaySound(SoundPrizeCrumble, 1.0f, 30, false, 1.2f + 0.3f * RandomFloat());
    // Death has to be called off before anything else, because the prize must stay in the room
    // until the Crumble animation ends and AI_Type293 removes it. Collisions and status effects go
    // at the same time, so nothing acts on the remains.
    npc.CancelDeath();
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.RemoveStatusEffects();
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    ActiveRoom().SpawnParticles(npc.Position, kParticleDust, 6, 5.0f);
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Crumble", false);
    sprite.SetPlaybackSpeed(1.0f);
    npc.State = kPrizeCrumbling;
    DrawFlat(npc, false);
    npc.ShadowSize = 0.0f;
}

} // namespace

void AI_Type293(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpPrize(npc);
        return;
    }
    const float speed = SpeedFactor();
    switch (npc.State)
    {
    case kPrizeAppearing:
        Appear(npc);
        break;
    case kPrizeSpinning:
        Spin(npc, speed);
        break;
    case kPrizeFlying:
        Fly(npc);
        break;
    case kPrizeCrumbling:
        npc.Friction *= 0.1f;
        if (npc.GetSprite().IsFinished(""))
            npc.Remove();
        break;
    default:
        break;
    }
    // Tested after the state switch, so a drift that ran out in this call crumbles at once. The
    // Exists test keeps out prizes that have already left the room.
    if (npc.IsDead() && npc.Exists())
        Crumble(npc);
}

void AI_Type406_AddCoins(Entity_NPC& npc, int32_t coins)
{
    // I2 is the boss's purse and stops at 25, but coins above that still heal. A paid heart brings
    // 3 coins, which heal 0.375 percent of full health.
    npc.I2 = std::min(npc.I2 + coins, kMaxCoins);
    npc.HitPoints = std::min(npc.HitPoints + 0.00125f * npc.MaxHitPoints * static_cast<float>(coins), npc.MaxHitPoints);
    // The flash grows with the payment: one coin tints at a third of full strength for 4 frames,
    // three coins at full strength for 12, and larger sums stop at 15 frames.
    const float a = std::min(static_cast<float>(coins) / 3.0f, 1.0f);
    npc.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, a, 0.84f * a, 0.0f), std::min(4 * coins, 15), 255, true, true);
}

void AI_Type406_CollectCoin(Entity_NPC& npc, Entity& touched)
{
    const auto* coin = touched.ToPickup();
    if (coin == nullptr)
        return;
    AI_Type406_AddCoins(npc, coin->GetCoinValue());
    // Drops the old target, since the coin the boss was heading for may be the one it has just
    // taken.
    npc.Pathfinder.ResetMovementTarget();
}

namespace {

int32_t OppositeSlot(int32_t slot)
{
    // Slots pair off as 0 with 2, 1 with 3, 4 with 6 and 5 with 7. A slot outside the table gives
    // -1.
    constexpr int32_t kOpposite[] = {2, 3, 0, 1, 6, 7, 4, 5};
    return slot >= 0 && slot < RoomGrid::kDoorSlotCount ? kOpposite[slot] : -1;
}

// The nearest allowed door slot that no turret holds yet; false when none is free.
bool FindFreeSlot(const Entity_NPC& npc, const EntityList::EL& turrets, int32_t& slot, Vector2& place)
{
    bool found = false;
    for (int32_t s = 0; s < RoomGrid::kDoorSlotCount; ++s)
    {
        if (!RoomHasDoorSlot(s))
            continue;
        const Vector2 p = ActiveRoom().RoomDoorPosition(s);
        // The first free slot is taken without a comparison, because place holds nothing useful
        // until found is set. Later ones must be strictly nearer, so on a tie the lower slot
        // stays.
        if (found && !((p - npc.Position).Length() < (place - npc.Position).Length()))
            continue;
        // A turret standing by a free slot takes it rather than counting itself in the way.
        const bool held = std::any_of(turrets.begin(), turrets.end(), [&p, &npc](const Entity* other) {
            return other != &npc && (other->Position - p).Length() < 80.0f;
        });
        if (held)
            continue;
        found = true;
        slot = s;
        place = p;
    }
    return found;
}

void PlaceTurret(Entity_NPC& npc, const EntityList::EL& turrets)
{
    int32_t slot = 0;
    Vector2 place;
    if (FindFreeSlot(npc, turrets, slot, place))
    {
        // With no free slot the turret keeps the I1 and position it came with, and the steps below
        // still apply to them.
        npc.I1 = slot;
        npc.Position = place;
    }
    // Slots follow one another in quarter turns: 0 points along +X, 1 along +Y, 2 along -X and 3
    // along -Y, and 4 to 7 repeat this. The inset, the sprite's turn and the later laser all use
    // this direction.
    const float angle = static_cast<float>(npc.I1) * 90.0f;
    npc.GetSprite().Rotation = angle - 90.0f;
    npc.Position += Vector2(std::cos(angle * kDegrees), std::sin(angle * kDegrees)) * kTurretInset;
    // Stored after the inset, because AI_Type294 puts the turret back on this point at the end of
    // its later calls.
    npc.TargetPosition = npc.Position;
    npc.State = kTurretPlaced;
    npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.SetInvincible(true);
    DrawFlat(npc, true);
}

// Opens as the key, the slam and the crossing do it; StateFrame starts at start.
void OpenTurret(Entity_NPC& npc, int32_t start)
{
    ANM2& sprite = npc.GetSprite();
    // Only the first call of an opening passes here, so the sound plays once and StateFrame is not
    // reset while the callers count. When Open ends, Opened starts within the same call and the
    // caller can begin counting at once.
    if (!sprite.IsPlaying("Open") && !sprite.IsPlaying("Opened"))
    {
        sprite.Play("Open", false);
        npc.StateFrame = start;
        Run::PlaySound(SoundTurretOpen, 0.5f, 20, false, 1.0f);
    }
    if (sprite.IsFinished("Open"))
        sprite.Play("Opened", false);
}

void FireTurretLaser(Entity_NPC& npc, const EntityList::EL& bosses)
{
    const RoomGrid* grid = Grid();
    // Without a grid the beam starts at the turret itself.
    const Vector2 start = grid != nullptr ? grid->ClampPosition(npc.Position, -10.0f, -10.0f, -10.0f, -10.0f) : npc.Position;
    Entity_Laser* laser = ShootAngle(LaserBurstBeam, start, static_cast<float>(npc.I1) * 90.0f, 15, Vector2(0.0f, -5.0f), &npc);
    if (laser == nullptr)
        return;
    laser->GetSprite().SetColor(ColorMod(0.8f, 0.5f, 0.15f, 1.0f, 0.6f, 0.3f, 0.1f));
    Entity* boss = bosses.Get(0);
    // Ownership goes to the first boss in the list, so the beam counts as the boss's; the turret
    // stays the owner only when there is no boss. This and the colour are set before the first
    // Update.
    laser->SetSpawnerEntity(boss != nullptr ? boss : &npc);
    laser->Update();
}

void ReleaseWalkers(Entity_NPC& npc)
{
    OpenTurret(npc, 0);
    if (!npc.GetSprite().IsPlaying("Opened"))
        return;
    npc.StateFrame += 1;
    // Counting starts once the turret is fully open: walkers come at counts 10, 20 and so on up to
    // 80, eight in all, and at 81 the turret closes.
    if (npc.StateFrame % 10 == 0 && npc.StateFrame <= 10 * kWalkersPerOpening)
    {
        if (Entity* walker = ActiveRoom().Spawn(NpcTurretWalker, 0, npc.Position, Vector2(), nullptr, 0, Random()))
            walker->Update();
    }
    if (npc.StateFrame > 10 * kWalkersPerOpening)
        npc.State = kTurretClosed;
}

void OpenForSlam(Entity_NPC& npc, const EntityList::EL& bosses)
{
    OpenTurret(npc, 0);
    if (!npc.GetSprite().IsPlaying("Opened"))
        return;
    npc.StateFrame += 1;
    // Firing and opening share this timing; only the firing state shoots, at count 15. Both close
    // at count 37.
    if (npc.State == kTurretFiring && npc.StateFrame == 15)
        FireTurretLaser(npc, bosses);
    if (npc.StateFrame > 36)
        npc.State = kTurretClosed;
}

bool LinedUp(const Entity_NPC& npc, const Vector2& target)
{
    // Even slots fire along X, so the target is in line when its Y is within 30 of the turret's;
    // odd slots fire along Y and compare X.
    if (npc.I1 % 2 == 0)
        return std::fabs(target.Y - npc.Position.Y) < kLineReach;
    return std::fabs(target.X - npc.Position.X) < kLineReach;
}

void WatchCrossing(Entity_NPC& npc, const EntityList::EL& turrets, const EntityList::EL& bosses)
{
    // A start of -1 marks a turret that is open but waiting: the count below does not move until a
    // lined-up target sets it to 0.
    OpenTurret(npc, -1);
    if (npc.GetSprite().IsPlaying("Opened"))
    {
        const Entity* target = npc.GetPlayerTarget();
        const Vector2 at = target != nullptr ? target->Position : npc.Position;
        Entity_NPC* partner = AI_Type294_FindOpposite(&npc, turrets);
        // Of the pair, the one farther from the target gets I2 = 0 and fires, while the nearer
        // gets I2 = 1 and merely opens. A turret without a partner takes the far role itself, and
        // near stays null.
        Entity_NPC* far = &npc;
        Entity_NPC* near = partner;
        if (partner != nullptr && (partner->Position - at).Length() > (npc.Position - at).Length())
        {
            far = partner;
            near = &npc;
        }
        if (target != nullptr && LinedUp(npc, at))
        {
            far->StateFrame = 0;
            far->I2 = 0;
            if (near != nullptr)
            {
                near->StateFrame = 0;
                near->I2 = 1;
            }
        }
    }
    if (npc.StateFrame < 0)
        return;
    npc.StateFrame += 1;
    // The shot comes at count 5, after the target was seen in line; both kinds close at count 27.
    if (npc.StateFrame == 5 && npc.I2 == 0)
        FireTurretLaser(npc, bosses);
    if (npc.StateFrame > 26)
        npc.State = kTurretClosed;
}

void KeepClosed(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Other routines close a turret just by setting State: the next call finds an open picture
    // here and plays the closing animation and its sound once.
    if (!sprite.IsPlaying("Close") && !sprite.IsPlaying("Closed"))
    {
        sprite.Play("Close", false);
        Run::PlaySound(SoundTurretClose, 0.5f, 20, false, 1.0f);
    }
    if (sprite.IsFinished("Close"))
        sprite.Play("Closed", false);
}

} // namespace

Entity_NPC* AI_Type294_FindOpposite(const Entity_NPC* npc, const EntityList::EL& turrets)
{
    if (npc == nullptr)
        return nullptr;
    const int32_t wanted = OppositeSlot(npc->I1);
    for (Entity* entity : turrets)
    {
        auto* turret = Entity_NPC::From(entity);
        if (turret != nullptr && turret->I1 == wanted)
            return turret;
    }
    return nullptr;
}

void AI_Type294(Entity_NPC& npc)
{
    const EntityList::EL bosses = QueryRoom(NpcSlotMachineBoss, false);
    const EntityList::EL turrets = QueryRoom(NpcWallTurret, true);
    if (npc.State == Entity_NPC::kStateInit)
    {
        PlaceTurret(npc, turrets);
        return;
    }
    if (npc.State == kTurretPlaced)
    {
        // Showing Closed straight away keeps KeepClosed from playing the closing animation and
        // sound for a turret that was never open.
        npc.GetSprite().Play("Closed", false);
        npc.State = kTurretClosed;
    }
    if (npc.GetSprite().IsFinished("Close"))
        npc.GetSprite().Play("Closed", false);
    switch (npc.State)
    {
    case kTurretClosed:
        KeepClosed(npc);
        break;
    case kTurretReleasing:
        ReleaseWalkers(npc);
        break;
    case kTurretFiring:
    case kTurretOpening:
        OpenForSlam(npc, bosses);
        break;
    case kTurretCrossing:
        WatchCrossing(npc, turrets, bosses);
        break;
    default:
        break;
    }
    // Undoes any push or drift from this frame, so the turret stays at the point PlaceTurret
    // stored.
    npc.Velocity = Vector2();
    npc.Position = npc.TargetPosition;
}

namespace {

void SetUpWalker(Entity_NPC& npc)
{
    // Heads go round in order: the first walker gets Head1, the fourth Head4, the fifth Head1
    // again. The counter may wrap without breaking the order, since its range divides evenly by 4.
    const char* head = kHeads[g_walkerHeads % 4u];
    g_walkerHeads += 1;
    ANM2& sprite = npc.GetSprite();
    // Walkers present from the room's first frame hold a still walking picture and keep the
    // Appearing flag. Those released later drop it and can collide at once.
    if (ActiveRoom().RoomFrameCount() == 0)
    {
        sprite.SetAnimation("WalkVert");
        sprite.SetFrame("WalkVert", 0.0f);
        sprite.Stop();
        sprite.PlayOverlay(head, false);
    }
    else
    {
        sprite.PlayOverlay(head, false);
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    }
    npc.State = kWalkerWalking;
}

void Walk(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 0.1f);
    if (!IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), 0.6f, kCellStanding, true);
    }
    else
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    // With a direct path the chance is 1 in 30 per call; without one no random number is drawn.
    if (npc.Pathfinder.HasDirectPath() && Random() % 30 == 0)
        Run::PlaySound(SoundTurretWalkerGrowl, 1.0f, 120, false, ChampionPitch(npc));
}

} // namespace

void AI_Type299(Entity_NPC& npc)
{
    // Walkers are not hurt by what other walkers spawned.
    if (npc.GetFrameDamage() > 0.0f)
        CancelHitsFromOwnKind(npc);
    // Set-up does not return, so a new walker takes its first step in the same call.
    if (npc.State == Entity_NPC::kStateInit)
        SetUpWalker(npc);
    if (npc.State == kWalkerWalking)
        Walk(npc);
}

void AI_Type299_ResetHeads()
{
    // The next walker to be set up gets Head1 again.
    g_walkerHeads = 0;
}

namespace {

// Runs during static initialisation, which ties the routines to their types without an explicit
// call. The chain stops at the first Register that returns false.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSlotPrize, &AI_Type293) &&
                                          NpcRoutineTable::Register(NpcWallTurret, &AI_Type294) &&
                                          NpcRoutineTable::Register(NpcTurretWalker, &AI_Type299);

} // namespace
