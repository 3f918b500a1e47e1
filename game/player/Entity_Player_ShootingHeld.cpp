/*
 * Handles the items a player holds up and then uses by aiming or shooting, such as thrown bombs,
 * the breathed beam and the hook. UpdateHeldItemState picks the action from Actives.ItemState, and
 * the helpers above it spawn the entity, discharge the item and set ActiveItemTimer.
 * CountDownHeldItem runs earlier in each shooting update: it blocks input while that timer is
 * positive and, when the timer runs out, takes away the effect, the costume and the held state. A
 * timer of -1 marks a running dash and is not counted.
 */
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/ChallengeEnemyLists.h"
#include "entity/EntityFlag.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/AimAxis.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

// The throw of a held bomb: a heavy tear that bursts where it lands.
constexpr float kBombThrowSpeed = 14.0f;
constexpr float kBombThrowDamage = 50.0f;
constexpr float kBombThrowHeight = -33.0f;
constexpr float kBombThrowFall = 1.2f;
constexpr float kBombThrowFallSpread = 0.2f;
constexpr float kFlameThrowSpeed = 14.0f;
constexpr float kFlameDamage = 23.0f;
constexpr int32_t kFlameFrames = 60;
constexpr float kBallThrowSpeed = 15.0f;
constexpr float kVortexThrowSpeed = 34.0f;
constexpr float kHookThrowSpeed = 15.0f;
constexpr int32_t kHeldBeamFrames = 30;
constexpr int32_t kHeldBeamTimeout = 15;
constexpr float kHeldBeamDepthFront = 3000.0f;
constexpr float kHeldBeamDepthBack = -50.0f;
constexpr int32_t kHookFrames = 30;
constexpr int32_t kHookHeadFrames = 15;
constexpr int32_t kDashFrames = 180;
// Short wait after a throw, during which CountDownHeldItem blocks input so that a button still
// held does not throw again.
constexpr int32_t kThrowEndFrames = 5;
// The heart spent into the big tear: its speed, size and damage.
constexpr float kHeartTearSpeed = 10.0f;
constexpr float kHeartTearScale = 5.0f;
constexpr float kHeartTearDamageScale = 10.0f;
constexpr float kHeartTearDamageBonus = 10.0f;
constexpr float kHeartTearRecoil = -0.5f;

bool IsZero(const Vector2& v)
{
    return v.X == 0.0f && v.Y == 0.0f;
}

// A thrown entity belongs to the player and moves at once.
Entity* Throw(Entity_Player& player, int32_t type, int32_t variant, const Vector2& velocity, int32_t subtype)
{
    // The spawn can give null, which is passed on; callers test the result before using it.
    Entity* thrown = ActiveRoom().Spawn(type, variant, player.Position, velocity, &player, subtype, Random());
    if (thrown != nullptr)
        thrown->SetParent(&player);
    return thrown;
}

void ThrowBomb(Entity_Player& player, const Vector2& velocity)
{
    auto* tear = Entity_Tear::From(Throw(player, EntTear, TearExplosive, velocity, 0));
    if (tear == nullptr)
        return;
    // Picks one of the two eyes at random for the hit parameters.
    const int32_t eye = Random() % 2 == 0 ? -1 : 1;
    const PlayerWeapons::TearParams params = player.Weapons.GetTearHitParams(WeaponTypeBombs, 1.0f, eye);
    // Joins the flags of the player's bombs with those of the tear, so items for either one affect
    // the throw, and adds two fixed bits.
    tear->SetTearFlags(player.Weapons.GetBombFlags() | params.TearFlags | TearFlagBit(TearFlagPoison) |
                       TearFlagBit(TearFlagDetonate));
    // Replaces the tear's own damage: a player damage of 3.5 gives 53.5.
    tear->SetCollisionDamage(player.Stats.Damage + kBombThrowDamage);
    tear->FallingSpeed = kBombThrowFall + kBombThrowFallSpread * RandomFloat();
    tear->SetHeight(kBombThrowHeight);
    tear->Update();
}

void ThrowFlame(Entity_Player& player, const Vector2& velocity)
{
    // The active item decides the colour, and any other item throws nothing. The damage is fixed
    // and does not grow with the player's stats.
    const int32_t item = player.GetActiveItem();
    if (item != HeldItemBlueFlame && item != HeldItemOrangeFlame)
        return;
    Entity* flame = Throw(player, EntEffect, item == HeldItemBlueFlame ? EffectBlueFlame : EffectOrangeFlame,
                          velocity, 0);
    if (flame == nullptr)
        return;
    if (item == HeldItemBlueFlame)
        flame->SetTimeout(kFlameFrames);
    flame->SetCollisionDamage(kFlameDamage);
    flame->Update();
}

// The big tear takes all but one heart of the kind the player has first.
void SpendHeartsIntoTear(Entity_Player& player)
{
    PlayerHealth& health = player.Health;
    if (health.MaxHearts > 0)
    {
        // MaxHearts is left alone, so the containers stay, empty. With MaxHearts 6, Hearts 4 and
        // SoulHearts 3, one player type keeps Hearts at 2 and the others at 1, and SoulHearts
        // drops to 0.
        health.Hearts = player.PlayerType == HeldPlayerTypeTwoHearts ? 2 : 1;
        health.SoulHearts = 0;
        health.BlackHearts = 0;
        health.BoneHearts = 0;
        health.BoneHeartMask = 0;
    }
    else if (health.BoneHearts > 0)
    {
        // Count and mask are cleared together before one slot is added back, so the new slot does
        // not mix with old bits.
        health.Hearts = 0;
        health.SoulHearts = 0;
        health.BlackHearts = 0;
        health.BoneHearts = 0;
        health.BoneHeartMask = 0;
        health.AddBoneHeartSlots(1, player.Health.GetHeartLimit());
    }
    else
    {
        // A count of 5 becomes 1, and 0 stays 0. The black hearts are then brought in line with
        // the smaller count.
        if (health.SoulHearts > 0)
            health.SoulHearts = 1;
        health.NormaliseBlackHearts();
        return;
    }
    health.NormaliseBoneHearts(player.Health.GetHeartLimit());
}

// The hearts are spent and the player is pushed back even if no tear comes out. With an aim of (1,
// 0) and no inherited movement the push is (10, 0) and the recoil (-5, 0). ShotSpeed scales the
// tear but not the recoil.
void ThrowHeartTear(Entity_Player& player, const Vector2& aim)
{
    const Vector2 push = aim * kHeartTearSpeed + player.Weapons.GetTearMovementInheritance(aim);
    if (Entity_Tear* tear = player.Weapons.FireTear(player.Position, push * player.Stats.ShotSpeed, false, false, true))
    {
        tear->SetScale(tear->Scale * kHeartTearScale);
        // A tear damage of 3.5 becomes 3.5 * 10 + 10, which is 45.
        tear->SetCollisionDamage(tear->CollisionDamage * kHeartTearDamageScale + kHeartTearDamageBonus);
        tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagPassObstacles) | TearFlagBit(TearFlagPassEnemies));
    }
    SpendHeartsIntoTear(player);
    player.Velocity = player.Velocity + push * kHeartTearRecoil;
}

// The friends' challenge puts a fresh enemy in the ball before each throw, at half its health;
// an empty list keeps what the ball held.
void RefillFriendsBall(Entity_Player& player)
{
    RNG& rng = player.GetCollectibleRNG(CollectibleFriendsCharge);
    // The same generator picks the list and then the enemy, so an added or moved call changes what
    // comes out for a given state.
    const int32_t list = static_cast<int32_t>(rng.RandomInt(ChallengeEnemyLists::kLists));
    ChallengeEnemyLists::Record drawn;
    if (!ChallengeEnemies().Draw(list, rng, drawn))
        return;
    Entity_Player::FriendBallRecord& held = player.FriendBallEnemy;
    held.Type = drawn.Type;
    held.Variant = drawn.Variant;
    held.SubType = drawn.SubType;
    held.MaxHitPoints = drawn.Value;
    held.HitPoints = drawn.Value / 2.0f;
}

void ThrowBall(Entity_Player& player, const Vector2& aim)
{
    const bool friendsCharge = CurrentStepFacts().Challenge == ChallengeFriendsCharge;
    // Must come before the throw, so that the ball leaves with the newly drawn enemy on record.
    if (friendsCharge)
        RefillFriendsBall(player);
    // Subtype 1 stands for a ball with something recorded in it; the challenge uses it for each
    // throw.
    const int32_t subtype = friendsCharge || player.FriendBallEnemy.Type != 0 ? 1 : 0;
    const Vector2 velocity = aim * kBallThrowSpeed + player.Weapons.GetTearMovementInheritance(aim);
    if (Entity* ball = Throw(player, EntEffect, EffectCaptureBall, velocity, subtype))
        ball->Update();
}

void ThrowVortex(Entity_Player& player, const Vector2& velocity)
{
    if (Entity* vortex = Throw(player, EntEffect, EffectVortex, velocity, 0))
        vortex->Update();
}

void BreatheBeam(Entity_Player& player, const Vector2& d)
{
    // The positive timer makes CountDownHeldItem block the next updates, so one aim gives one
    // beam.
    player.Actives.ActiveItemTimer = kHeldBeamFrames;
    Run::PlaySound(HeldSoundBreath, 1.0f, 2, false, 1.0f);
    Entity_Laser* beam = Entity_Laser::ShootAngle(LaserBurstBeam, player.Position, d.GetAngleDegrees(),
                                                  kHeldBeamTimeout, player.Weapons.GetLaserOffset(MuzzleSpotHeldBeam, d),
                                                  &player);
    if (beam != nullptr)
    {
        beam->SetParent(&player);
        beam->SetCollisionDamage(2.0f * player.Stats.Damage);
        // Decides whether the beam is drawn over or under the player: a d.Y of 0 or 1 gives the
        // front depth, and -1, aiming up, the back one.
        beam->DepthOffset = d.Y > -0.5f ? kHeldBeamDepthFront : kHeldBeamDepthBack;
        beam->Update();
    }
    player.Actives.DischargeActiveItem(player);
    player.Weapons.HeadFrameDelay = kHeldBeamFrames;
}

void StartDash(Entity_Player& player)
{
    // CountDownHeldItem ignores values of 0 and below, so it does not end the dash.
    // UpdateHeldItemState tests for -1 to avoid a second start.
    player.Actives.ActiveItemTimer = -1;
    player.Actives.DischargeActiveItem(player);
    player.Weapons.HeadFrameDelay = 1;
    if (player.GetActiveItem() == HeldItemDashShoes || player.HasAbsorbed181())
        player.GetEffects().AddCollectibleEffect(HeldEffectDashShield, true);
    player.DashTimer = kDashFrames;
}

void ThrowHook(Entity_Player& player, const Vector2& velocity)
{
    player.Actives.ActiveItemTimer = kHookFrames;
    if (Entity* hook = Throw(player, EntEffect, EffectHook, velocity, 0))
    {
        // TearHeight is negative in normal use, so the product is a positive number of frames: -24
        // gives 18. Range therefore sets how long the hook flies.
        hook->SetTimeout(static_cast<int32_t>(std::floor(-0.75f * player.Stats.TearHeight)));
        hook->SetCollisionDamage(2.0f * player.Stats.Damage);
        hook->Update();
    }
    player.Weapons.HeadFrameDelay = kHookHeadFrames;
    player.Actives.DischargeActiveItem(player);
    player.Look.HeldItemSprite.Reset();
    if (const ItemConfig* items = player.Items())
        player.Costumes.Remove(items->GetNullItem(HeldNullHookCostume));
}

void WaitForFirstPlayer(Entity_Player& player)
{
    // The co-op baby stays in this state until its own timer is at 0 and the first player no
    // longer holds an item.
    if (player.Variant != PlayerCoopBaby || player.Actives.ActiveItemTimer != 0 || FirstPlayer::ItemState() != 0)
        return;
    player.ResetItemState();
    player.Actives.ActiveUsedFlag = false;
}

} // namespace

// Returns true while input must stay blocked. A timer of 5 blocks four updates, with 4, 3, 2 and 1
// left, and the fifth cleans up and returns false, so that update may act again. When frozen the
// timer keeps its value but still blocks.
bool Entity_Player::CountDownHeldItem(bool frozen)
{
    PlayerActiveItems& actives = Actives;
    if (actives.ActiveItemTimer <= 0)
        return false;
    if (!frozen)
        --actives.ActiveItemTimer;
    if (actives.ActiveItemTimer > 0)
        return true;
    // For the breath the state number itself serves as the item id. The id is worked out before
    // ResetItemState, which comes last.
    const int32_t item = actives.ItemState == HeldStateBreath ? static_cast<int32_t>(HeldStateBreath) : GetActiveItem();
    m_effects.RemoveCollectibleEffect(item);
    Costumes.TryRemoveCollectible(item, false);
    ResetItemState();
    return false;
}

// Common end of the press-driven throws. The state stays set until CountDownHeldItem has used up
// the timer.
void Entity_Player::EndHeldThrow()
{
    Actives.ActiveItemTimer = kThrowEndFrames;
    Actives.DischargeActiveItem(*this);
    Weapons.HeadFrameDelay = 1;
    Look.StartExtraAnimation("HideItem");
}

// Breath, dash and hook start on a non-zero aim, while the five throws need the press. Neither
// starts during an interpolation update, which would otherwise repeat the action.
void Entity_Player::UpdateHeldItemState(const Vector2& aim, bool shootPressed)
{
    const int32_t state = Actives.ItemState;
    const bool free = !HasEntityFlags(EntityFlag::InterpolationUpdate);
    const bool aiming = !IsZero(aim) && free;
    const bool throwing = shootPressed && free;
    const Vector2 d = MajorAxisWithSign(aim);
    const Vector2 carry = VelocityBeforeUpdate;
    switch (state)
    {
    case HeldStateMark:
        // The weapon types are cleared first so that FireWeapon works for the mark and not for the
        // usual weapon. The hiding animation plays only if that call ended the state.
        Weapons.ClearWeaponTypes();
        Weapons.FireWeapon(aim, true);
        if (Actives.ItemState == 0)
            Look.StartExtraAnimation("HideItem");
        return;
    case HeldStateCoopWait:
        WaitForFirstPlayer(*this);
        return;
    case HeldStateBreath:
        if (aiming)
            BreatheBeam(*this, d);
        return;
    case HeldStateDash:
        // Once the dash runs, a held aim does not start it again.
        if (aiming && Actives.ActiveItemTimer != -1)
            StartDash(*this);
        return;
    case HeldStateHook:
        if (aiming)
            ThrowHook(*this, d * kHookThrowSpeed + carry);
        return;
    case HeldStateBomb:
    case HeldStateFlame:
    case HeldStateHeart:
    case HeldStateBall:
    case HeldStateVortex:
        // Only these states reach the shared code below; the others end their action themselves
        // and must not run EndHeldThrow as well.
        break;
    default:
        Log(LOG_INFO, "No Such State %d\n", state);
        return;
    }
    if (!throwing)
        return;
    // Bomb, flame and vortex go along the larger axis and take on the player's earlier velocity.
    // Heart and ball get the unsnapped aim and work out the inherited movement themselves.
    if (state == HeldStateBomb)
        ThrowBomb(*this, d * kBombThrowSpeed + carry);
    else if (state == HeldStateFlame)
        ThrowFlame(*this, d * kFlameThrowSpeed + carry);
    else if (state == HeldStateHeart)
        ThrowHeartTear(*this, aim);
    else if (state == HeldStateBall)
        ThrowBall(*this, aim);
    else
        ThrowVortex(*this, d * kVortexThrowSpeed + carry);
    EndHeldThrow();
}
