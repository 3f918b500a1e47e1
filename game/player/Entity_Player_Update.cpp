/*
 * Runs a player through one update: the base entity's update, the controller check, input,
 * movement and weapons while alive, then the living or the death branch, and last the trails,
 * flags and Lua callback. Updates flagged InterpolationUpdate fall between full steps and skip
 * work such as item effects, overlay sprites and trail points. The steps talk through members, so
 * their order matters: LastActionTriggers is cleared before the input steps and read after them,
 * and HeldItemWasVisible carries a value into the next update. HandleCollision stands apart and
 * deals the contact damage of the player's items.
 */
#include <algorithm>
#include <cmath>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/Entity_Player_EffectCalls.h"
#include "player/ItemFrameRules.h"
#include "player/PlayerManager.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kSlipperyFrames = 60;
constexpr int32_t kRedTintEffect = 411;
constexpr int32_t kRedTintSteps = 6;
constexpr float kRedTintStep = 0.125f;
constexpr int32_t kStillFramesBeforeHeavy = 60;
constexpr float kHeavyMass = 1000.0f;
constexpr int32_t kDebugFullCharge = 8;
constexpr float kCeilingY = 320.0f;
constexpr float kPoofLift = 10.0f;
// The cell ahead that the rock-breaking effects destroy.
constexpr int32_t kBreakEffects[] = {77, 93};
constexpr int32_t kSpeedRampEffect = 299;
constexpr float kBreakLookAhead = 40.0f;
constexpr int32_t kMaxGridIndex = 448;

// The stat timers, the cache bits each re-evaluates at its end.
constexpr uint32_t kStatTimerFlags[PlayerStats::kStatTimerCount] = {1, 2, 16, 12, 1024};
constexpr float kSizeTimerFactors[2] = {1.25f, 0.8f};

// m_pitFallState goes through these three in order and then back to 0, which means no fall.
constexpr int32_t kPitFalling = 1;
constexpr int32_t kPitInside = 2;
constexpr int32_t kPitJumping = 3;
constexpr int32_t kPitFrames = 39;
constexpr int32_t kPitFramesAlone = 119;
constexpr int32_t kJumpOutInvulnerability = 120;
constexpr uint32_t kPitDamageFlags = 0x80000;
constexpr int32_t kTeleportSound = 214;
constexpr int32_t kDeathSound = 217;
constexpr int32_t kDeathSoundFrame = 8;
// These player types die with LostDeath unless they die in a pit.
constexpr int32_t kLostTypes[] = {PlayerTypeGhost, PlayerTypeSoulHalf};

// Contact damage of the player's items.
constexpr float kDashDamage = 40.0f;
constexpr uint32_t kContactDamageFlags = 0x40;
constexpr int32_t kContactCountdown = 15;
constexpr int32_t kGoldFreezeFrames = 90;
constexpr int32_t kSpikyBabySkin = 12;
constexpr float kSpikyBabyDamage = 10.0f;
constexpr float kContactItemDamage = 3.5f;

// The value of LastActionTriggers while the player shoots.
constexpr int32_t kShootingTrigger = 4;
// The ring some daily runs put round a landing jump.
constexpr int32_t kLandingRingDate = 33;
constexpr float kLandingRingMaxRadius = 90.0f;
constexpr int32_t kLandingRingFrames = 10;
constexpr int32_t kWaveDifficulty = 2;

// How deep a stage lies counted in floors: the two alternative tenth floors share a depth, and
// the floors past them count as the tenth.
int32_t FloorsDeep(int32_t stage)
{
    // Stages 9 and 10 both give 9, stage 11 gives 10, and 12 and beyond stay at 10.
    if (stage > 11)
        return 10;
    return stage == 10 || stage == 11 ? stage - 1 : stage;
}

// Walk playback: slow below 2.3 units a frame, faster above 6.
constexpr float kSlowWalkEnd = 2.3f;
constexpr float kFastWalkStart = 6.0f;

// An exact comparison, which works for RecentMovementVector because UpdateLiving sets it to zero
// once it gets very short.
bool IsZero(const Vector2& v)
{
    return v.X == 0.0f && v.Y == 0.0f;
}

// Decrements a countdown above 0; true on the frame it reaches 0.
bool CountDown(int32_t& value)
{
    // A value at 0 or below is left alone and reports false, so whatever hangs on the end happens
    // once per countdown.
    if (value <= 0)
        return false;
    return --value == 0;
}

// A diagonal with equal parts counts as vertical. A zero vector would come out as up, so
// UpdateWalkAnimation deals with standing still before calling this.
const char* WalkName(const Vector2& v, bool holding)
{
    if (std::fabs(v.X) > std::fabs(v.Y))
    {
        if (v.X > 0.0f)
            return holding ? "PickupWalkRight" : "WalkRight";
        return holding ? "PickupWalkLeft" : "WalkLeft";
    }
    if (v.Y > 0.0f)
        return holding ? "PickupWalkDown" : "WalkDown";
    return holding ? "PickupWalkUp" : "WalkUp";
}

// The distance between the two pointers is the index, which holds only when the track belongs to
// this same sprite; -1 stands for no animation.
int32_t AnimationIndex(const ANM2& sprite, const Animation& track)
{
    if (track.Data == nullptr || sprite.Animations == nullptr)
        return -1;
    return static_cast<int32_t>(track.Data - sprite.Animations);
}

// The jump carries the player to its landing point, faster as its time runs out; one date
// lands it with a ring.
void GlideToJumpLanding(Entity_Player& player)
{
    const TemporaryEffect* jump = player.GetEffects().GetCollectibleEffect(CollectibleJumpFlight);
    const int32_t span = jump != nullptr && jump->Item != nullptr ? jump->Item->MaxCooldown : 0;
    // A MaxCooldown of 2 would make the divisor below zero.
    if (jump == nullptr || span == 2)
        return;
    // An in-between update counts as half a frame further along.
    const float between = player.HasEntityFlags(EntityFlag::InterpolationUpdate) ? 0.5f : 0.0f;
    // f runs from 0 to 1 over the jump, and its square is the share of the remaining distance
    // covered now. With a MaxCooldown of 22, a cooldown of 21 gives 0, 11 gives 0.5 and so a
    // quarter of the way, and 1 gives the whole way, which puts the player exactly on the target.
    const float f = 1.0f - ((static_cast<float>(jump->Cooldown) - between) - 1.0f) / static_cast<float>(span - 2);
    player.Position = player.Position + (player.TargetPosition - player.Position) * (f * f);
    // Without this the player's own speed would be added to the glide.
    player.Velocity = Vector2();
    if (jump->Cooldown != 1 || RunState().DailySpecialDate() != kLandingRingDate)
        return;
    if (Entity* ring = ActiveRoom().Spawn(EntEffect, EffectCrackRing, player.Position, Vector2(), &player, 0, Random()))
    {
        ring->SetParent(&player);
        PlayerEffectCalls::SetEffectRadii(*ring, player.Size, kLandingRingMaxRadius);
        ring->SetTimeout(kLandingRingFrames);
    }
}

// The aura of the room ends one step once any player shoots.
void EndRoomAuraOnShot(Entity_Player& player)
{
    if (!player.GetEffects().HasCollectibleEffect(CollectibleRoomAura))
        return;
    // Any player's shot ends the aura, not just its holder's. A player who has yet to update in
    // this step still shows the triggers of its last update.
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* other = Run::Player(i);
        if (other != nullptr && other->IsPlayer() &&
            (static_cast<const Entity_Player*>(other)->LastActionTriggers & kShootingTrigger) != 0)
        {
            player.GetEffects().RemoveCollectibleEffect(CollectibleRoomAura);
            return;
        }
    }
}

} // namespace

void Entity_Player::Update()
{
    const StepFacts facts = CurrentStepFacts();
    Entity::Update();
    const bool inBetween = HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (!inBetween && Look.ExtraAnimSprite.Loaded)
        Look.ExtraAnimSprite.Update();
    // CheckController may already have taken this player out of the run, so nothing further is
    // done with it.
    if (!CheckController())
        return;
    UpdateExtraAnimationFlags();
    UpdatePitfall();
    UpdateColorEffects();
    if (facts.HasSeedEffect(SeedSlipperyFloor))
        AddEntityFlags(EntityFlag::SlipperyGround);
    // The flag is cleared at the end of each full step, while SlipperyFrames remembers it: it is
    // set to 60 on slippery ground and then drops by one an update, so the sliding walk playback
    // lasts a while after the ground ends.
    if (HasEntityFlags(EntityFlag::SlipperyGround))
        SlipperyFrames = kSlipperyFrames;
    else
        SlipperyFrames = std::max(SlipperyFrames - 1, 0);
    // UpdateActionTriggers only adds bits, so the old ones have to go first. A dead player keeps 0
    // and does not count as shooting.
    LastActionTriggers = 0;

    if (!IsDead())
    {
        CoOp.UpdateRandomBabyLook();
        UpdatePlayerMovement();
        TryPlaceBomb();
        UpdateActiveItemInput();
        TryUsePocketItem();
        UpdateShooting();
        TryDropItems();
        Weapons.UpdateGuideBeam();
        // Comes after movement and shooting, since it reads the directions of both.
        UpdateActionTriggers();
        if (!inBetween)
        {
            UpdateTemporaryEffects();
            UpdatePlayerEffects();
        }
    }
    if (!inBetween)
        UpdateOverlaySprites();
    UpdateScales();
    // Asked anew, so a player who died in the steps above goes to UpdateDeath in this same update.
    if (!IsDead())
        UpdateLiving();
    else
        UpdateDeath();
    UpdateFootprints();
    if (Variant == PlayerCoopBaby)
    {
        // A baby is held inside the room's grid with its own size as the margin on all four sides.
        if (const RoomGrid* grid = facts.Grid)
            Position = grid->ClampPosition(Position, Size, Size, Size, Size);
        UpdateBabySkinEffects();
    }
    UpdatePendingSound();
    // Comes after the item input, so a charge spent in this update is full again by its end.
    if (facts.HasDebugFlag(kDebugFullCharge) && GetActiveItem() != 0 && m_itemConfig != nullptr)
        if (const ItemConfig::Item* item = m_itemConfig->GetCollectible(GetActiveItem()))
            Actives.ActiveCharge = item->MaxCharges;
    ApplySeedColors();
    ApplySeedHazards();
    UpdateLowHealthFloors();
    // Each flag ends in its own kind of update: InGravity in the in-between ones, SlipperyGround
    // in the full ones. Whatever sets them has to do so again for the effect to last.
    if (inBetween)
        ClearEntityFlags(EntityFlag::InGravity);
    else
        ClearEntityFlags(EntityFlag::SlipperyGround);
    // Kept for the next update, where UpdateLiving compares it to notice the held item going out
    // of sight. It has to come after UpdateLiving, or there would be no difference to see.
    HeldItemWasVisible = Look.IsHeldItemVisible();
    if (!inBetween && !IsDead())
    {
        // One point for each full step of a living player, with the animations stored as indices
        // and frames so that a replay can show the same pose.
        RoomTrail.AddPoint({Position, Velocity, AnimationIndex(m_sprite, m_sprite.MainAnimation),
                            m_sprite.GetFrame(), AnimationIndex(m_sprite, m_sprite.OverlayAnimation),
                            m_sprite.GetOverlayFrame()});
        if (KeptTrail.GetCount() > 0 && Run::HasHallucination())
            KeptTrail.AdvanceReplay();
    }
    LuaCallbacks::PostPlayerUpdate(this);
}

void Entity_Player::UpdateLowHealthFloors()
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.Difficulty >= kWaveDifficulty)
        return;
    const int32_t stage = facts.Stage;
    // With at least 2 soul and red hearts together the present stage becomes the new starting
    // point, and the count of floors begins again from it.
    if (Health.SoulHearts + Health.Hearts >= 2)
    {
        RunState().SetLastStageWithHealth(stage);
        return;
    }
    // The player has to be three floors deeper than that stage: from stage 3, stage 5 gives 2 and
    // is not enough, stage 6 gives 3 and unlocks. Going from 9 to 10 adds nothing, as both lie
    // equally deep.
    if (FloorsDeep(stage) - FloorsDeep(RunState().LastStageWithHealth()) > 2)
        Run::UnlockAchievement(AchievementLowHealth);
}

bool Entity_Player::CheckController()
{
    // A missing device is let pass while a stage transition runs.
    if (ZIRK::Input::g_InputManager.FindDevice(ControllerIndex) != nullptr || Run::IsStageTransitionRunning())
        return true;
    Log(LOG_INFO, "Controller %d has disconnected.\n", ControllerIndex);
    // A player of variant 0 stays in the run and the game pauses; others are removed and leave a
    // poof.
    if (Variant == 0)
    {
        Feedback().OpenPauseScreen();
        return false;
    }
    if (PlayerManager* players = Run::Players())
        players->RemovePlayer(this);
    // Position is read after the removal, so the object has to outlive RemovePlayer.
    ActiveRoom().Spawn(EntEffect, EffectPoof, Position - Vector2(0.0f, kPoofLift), Vector2(), nullptr, 0, Random());
    return false;
}

void Entity_Player::UpdateExtraAnimationFlags()
{
    if (m_sprite.IsFinished(""))
        Look.ExtraAnimOnBody = false;
    // A finished LiftItem is left as it is, since the reset would also wipe the sprite of the item
    // being held up.
    if (Look.ExtraAnimSprite.IsFinished("") && !Look.ExtraAnimSprite.IsFinished("LiftItem"))
    {
        Look.ExtraAnimOnCopy = false;
        Look.ExtraAnimSprite.Reset();
        Look.HeldItemSprite.Reset();
    }
}

void Entity_Player::UpdateColorEffects()
{
    if (Inventory.HasCollectible(CollectiblePoisonAura))
    {
        ColorMod green;
        green.SetColorize(0.0f, 1.0f, 0.0f, 0.5f);
        SetColor(green, 1, 5, false, true);
    }
    // The larger of the two counts sets the tint; they are not added up, and six steps are the
    // most.
    const int32_t hits = std::min(std::max(Collectible157Hits, m_effects.GetCollectibleEffectNum(kRedTintEffect)),
                                  kRedTintSteps);
    if (hits <= 0 || HasEntityFlags(EntityFlag::InterpolationUpdate))
        return;
    // Green and blue lose an eighth per step: 2 hits leave 0.75, and the limit of 6 leaves 0.25,
    // so the player never turns fully red.
    const float fade = 1.0f - kRedTintStep * static_cast<float>(hits);
    ColorMod red = ColorMod::FromRGB(1.0f, fade, fade);
    // Combined with the computed colour, so the tint joins the colour the player already has
    // instead of replacing it.
    red.Combine(ComputeColor());
    SetColor(red, 1, 1, false, true);
}

void Entity_Player::UpdateActionTriggers()
{
    // Stopped time runs again once the player shoots.
    if (Variant == PlayerMain && m_effects.HasCollectibleEffect(CollectibleStopTime) &&
        (Weapons.FireDirection != -1 || (LastActionTriggers & 4) != 0))
        m_effects.RemoveCollectibleEffect(CollectibleStopTime);
    // Bit 2 stands for moving and bit 4 for shooting. Below, any bit at all ends standing still,
    // even one added by an earlier step of this update.
    if (MovementDirection != -1)
        LastActionTriggers |= 2;
    if (Weapons.FireDirection != -1)
        LastActionTriggers |= 4;
    if (!Inventory.HasCollectible(CollectibleHeavyStill) || LastActionTriggers != 0)
    {
        StillFrames = 0;
        // The exact mass of 1000 doubles as the mark of the heavy state, so the costume and the
        // mass are undone once. Without a config the mass stays as it is.
        if (Mass == kHeavyMass)
        {
            Costumes.TryRemoveNull(NullItemHeavy);
            Mass = GetConfig() != nullptr ? GetConfig()->CollisionMass : Mass;
        }
        return;
    }
    // The old value is compared, so 61 still updates in a row return here and the 62nd makes the
    // player heavy.
    if (StillFrames++ <= kStillFramesBeforeHeavy)
        return;
    // Only the change to heavy brings the costume and the poof; later still updates skip this.
    if (Mass != kHeavyMass)
    {
        Costumes.AddNull(NullItemHeavy);
        Mass = kHeavyMass;
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), nullptr, PoofMedium,
                                              Random()))
        {
            poof->Position = Position - Vector2(0.0f, kPoofLift);
            poof->DepthOffset = Position.Y + 1.0f;
            poof->Update();
        }
    }
    // Outside the mass check, so the white is renewed on each update the baby stays heavy.
    if (Variant == PlayerCoopBaby)
    {
        ColorMod white;
        white.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
        SetColor(white, 2, 0, false, true);
    }
}

void Entity_Player::UpdateOverlaySprites()
{
    ANM2* overlays[] = {&Look.HeldItemSprite, &Look.GlowCrownSprite, &Look.DarkCrownSprite, &Weapons.ChargeBarSprite, &Weapons.MawChargeBarSprite};
    for (ANM2* sprite : overlays)
        if (sprite->Loaded)
            sprite->Update();
}

void Entity_Player::UpdateScales()
{
    // The crowns take the scale as it stands before it is worked out anew below.
    Look.GlowCrownSprite.Scale = m_sprite.Scale;
    Look.DarkCrownSprite.Scale = m_sprite.Scale;
    if (Variant != 0)
        return;
    Vector2 scale = m_spriteScale;
    // While an extra animation plays, its ItemWalk null frame stretches the whole sprite.
    if (Look.ExtraAnimSprite.Loaded && Look.ExtraAnimSprite.MainAnimation.Playing)
        if (const AnmFrame* walk = Look.ExtraAnimSprite.GetCurrentNullFrame("ItemWalk"))
            scale = Vector2(scale.X * walk->XScale, scale.Y * walk->YScale);
    m_sprite.Scale = scale;
    Vector2 bodyLayerScale = SizeScaleA;
    if (Inventory.HasCollectible(CollectibleHeartsDamage))
    {
        // Counts the empty hearts, two units to a heart: MaxHearts 6, one bone heart and Hearts 4
        // give (6 + 2 - 4) / 2 = 2. Each one makes the body layers a tenth larger, here 1.2 times,
        // and the sine adds a pulse of 5 percent either way.
        const int32_t missing = (Health.MaxHearts + 2 * Health.BoneHearts - Health.Hearts) / 2;
        const float frame = static_cast<float>(Run::ManagerFrameCount());
        bodyLayerScale = bodyLayerScale * (1.0f + 0.1f * static_cast<float>(missing)) *
                         (1.0f + 0.05f * std::sin(0.2f * frame));
    }
    // The slot indexes both the sprite's layers and the costume map, so the smaller count limits
    // the loop.
    const int32_t layers = std::min(static_cast<int32_t>(m_sprite.LayerStates.size()), kLayerSlots);
    for (int32_t slot = 0; slot < layers; ++slot)
        m_sprite.LayerStates[slot].Scale = Costumes.LayerMap[slot].BodyLayer ? bodyLayerScale : SizeScaleB;
    Costumes.UpdateLooks(!HasEntityFlags(EntityFlag::InterpolationUpdate));
}

void Entity_Player::UpdateCountdowns()
{
    // The damage cooldown is the entity's own, counted down by the base update.
    int32_t* plain[] = {&ControlsCooldown, &Weapons.ShootingCooldown, &Actives.ItemHoldCooldown, &DashTimer,
                        &Costumes.AnimTimer, &Inventory.Trinket24Timer, &Inventory.Trinket19Timer};
    // Nothing happens when one of these ends; other code just looks at whether the value is above
    // 0.
    for (int32_t* value : plain)
        CountDown(*value);
    for (int32_t i = 0; i < PlayerStats::kStatTimerCount; ++i)
        if (CountDown(Stats.StatTimers[i]))
        {
            // When a timer ends, the stats it touched are marked and worked out at once. Two
            // timers ending together evaluate twice.
            Stats.CacheFlags |= kStatTimerFlags[i];
            EvaluateItems();
        }
    for (int32_t i = 0; i < 2; ++i)
        if (CountDown(CoOp.SizeTimers[i]))
            MultiplySpriteScale(kSizeTimerFactors[i]);
}

void Entity_Player::UpdateHeldItem()
{
    if (!Look.IsHoldingItem())
        return;
    // The extra animation's first null frame drives the held item: its scale is multiplied by the
    // player's own, and its visibility is copied to each layer. Without such a frame the item
    // keeps its last look.
    const AnmFrame* held = Look.ExtraAnimSprite.GetCurrentNullFrame(0);
    if (held == nullptr)
        return;
    for (AnmLayerState& layer : Look.HeldItemSprite.LayerStates)
    {
        layer.Scale = Vector2(m_sprite.Scale.X * held->XScale, m_sprite.Scale.Y * held->YScale);
        layer.Visible = held->Visible;
    }
}

void Entity_Player::UpdateWalkAnimation()
{
    const Vector2& v = RecentMovementVector;
    const bool holding = Look.IsHeldItemVisible();
    if (Variant != 0)
        return;
    // Someone who can fly keeps the downward animation running while still; a walker freezes on
    // its first frame.
    if (IsZero(v))
    {
        const char* name = holding ? "PickupWalkDown" : "WalkDown";
        if (Stats.CanFly)
            m_sprite.Play(name, false);
        else
            m_sprite.SetFrame(name, 0.0f);
        Costumes.StandStill();
        return;
    }
    const char* walk = WalkName(v, holding);
    m_sprite.Play(walk, false);
    // The costumes get the same animation name, so they stay in step with the body.
    Costumes.FollowWalk(walk, holding);
}

void Entity_Player::UpdateWalkPlaybackSpeed()
{
    // Costumes and body share one speed in every branch, or their frames would drift apart.
    if (!m_sprite.MainAnimation.Playing)
    {
        m_sprite.PlaybackSpeed = 1.0f;
        Costumes.SetWalkSpeed(1.0f);
        return;
    }
    const float speed = Velocity.Length();
    // Speeds from 2.3 to 6 play at 1. Slower ones fall to 0.5 at a speed of 1 or less, and faster
    // ones climb to 2 at a speed of 10; a speed of 8 gives 1 + 2 * 0.25 = 1.5.
    float playback = 1.0f;
    if (SlipperyFrames > 0)
    {
        const Vector2& v = RecentMovementVector;
        // Measures how far the slide agrees with the steering. Steering (1, 0) while moving at (1,
        // 0) gives 1 and a playback of 1; sliding back at (-3, 0) gives 0 and a playback of 3, so
        // the legs race when the player works against the slide.
        const float along = std::clamp((Velocity.X * v.X + Velocity.Y * v.Y + 3.0f) * 0.25f, 0.0f, 1.0f);
        playback = std::clamp(v.Length() * (3.0f - 2.0f * along), 0.5f, 4.0f);
    }
    else if (speed < kSlowWalkEnd)
        playback = 0.5f + 0.5f * std::clamp((speed - 1.0f) / 1.3f, 0.0f, 1.0f);
    else if (speed > kFastWalkStart)
        playback = 1.0f + std::clamp((speed - kFastWalkStart) * 0.25f, 0.0f, 1.0f);
    m_sprite.PlaybackSpeed = playback;
    Costumes.SetWalkSpeed(playback);
}

void Entity_Player::UpdateLadder()
{
    ItemFrameRules::KeepLadder(*this);
}

void Entity_Player::UpdateLiving()
{
    const StepFacts facts = CurrentStepFacts();
    if (Variant == PlayerMain)
    {
        GlideToJumpLanding(*this);
        EndRoomAuraOnShot(*this);
    }
    UpdateLadder();
    UpdateCountdowns();
    UpdateHeldItem();
    const bool inBetween = HasEntityFlags(EntityFlag::InterpolationUpdate);
    if (!inBetween && (Look.IsExtraAnimationFinished() || Look.IsHoldingItem()))
    {
        // The queued item is settled when the held item has just gone out of sight or the extra
        // animation is over.
        if ((HeldItemWasVisible && !Look.IsHeldItemVisible()) || Look.IsExtraAnimationFinished())
            if (FlushQueueItem() && Health.MaxHearts <= 0 && Health.SoulHearts <= 0 && Health.BoneHearts <= 0)
            {
                // Settling an item can leave the player with no heart containers, soul hearts or
                // bone hearts, which is death. The source is emptied first so that the death is
                // not put down to an earlier attacker.
                LastDamageSource = EntityRef();
                Kill();
            }
        UpdateWalkAnimation();
        UpdateWalkPlaybackSpeed();
    }
    // A waiting animation starts once the current one is over. The queue is cleared after the
    // call, because the call is given the name from it.
    if (!Look.QueuedExtraAnim.empty() && Look.IsExtraAnimationFinished())
    {
        Look.PlayExtraAnimation(Look.QueuedExtraAnim);
        Look.QueuedExtraAnim.clear();
    }
    const bool breaksAhead = m_effects.HasCollectibleEffect(kBreakEffects[0]) ||
                             m_effects.HasCollectibleEffect(kBreakEffects[1]) ||
                             m_effects.GetCollectibleEffectCooldown(kSpeedRampEffect) != 0;
    if (breaksAhead && !IsZero(Velocity))
    {
        // A point 40 units ahead whatever the speed; the check for zero velocity keeps the
        // division valid.
        const Vector2 ahead = Position + Velocity * (kBreakLookAhead / Velocity.Length());
        // Cells are 40 units wide and the first one is centred on (40, 120); adding 0.5 rounds to
        // the nearest. For a point at (130, 200) this gives column 2 and row 2, and in a grid 15
        // wide index 2 + 2 * 15 = 32.
        const int32_t column = static_cast<int32_t>((ahead.X - 40.0f) / 40.0f + 0.5f);
        const int32_t row = static_cast<int32_t>((ahead.Y - 120.0f) / 40.0f + 0.5f);
        const RoomGrid* grid = facts.Grid;
        const int32_t index = grid != nullptr ? column + row * grid->GetWidth() : -1;
        if (index >= 0 && index < kMaxGridIndex)
            ActiveRoom().DestroyGridAt(index, true);
    }
    // The square root softens the effect: a slowing factor of 0.25 multiplies the friction by 0.5.
    if (HasEntityFlags(EntityFlag::Slowed))
        Friction *= std::sqrt(GetSlowingFactor());
    if (facts.RoomBossID == BossWithoutWalls && Position.Y < kCeilingY)
        Position.Y = kCeilingY;
    if (!IsZero(RecentMovementVector))
    {
        // The remembered direction fades by speed: at 1 or less it is halved each update, at 1.5
        // it keeps three quarters, and at 2 or more it does not fade.
        RecentMovementVector = RecentMovementVector * (std::clamp(Velocity.Length(), 1.0f, 2.0f) * 0.5f);
        const float lengthSquared =
            RecentMovementVector.X * RecentMovementVector.X + RecentMovementVector.Y * RecentMovementVector.Y;
        // Below a length of 0.1 it becomes exactly zero, which is what makes UpdateWalkAnimation
        // show the player standing.
        if (lengthSquared < 0.01f)
            RecentMovementVector = Vector2();
    }
    UpdateTeleport();
}

void Entity_Player::UpdateDeath()
{
    // A death in a pit wins over the special animation of the lost types.
    const char* name = m_pitFallState != 0 ? "HoleDeath" : "Death";
    for (int32_t lost : kLostTypes)
        if (PlayerType == lost && m_pitFallState == 0)
            name = "LostDeath";
    // True only until the death animation has begun, so the steps inside run once per death.
    if (!m_sprite.IsPlaying(name) && !m_sprite.IsFinished(name))
    {
        // A player who was hidden is shown again for the animation.
        Visible = true;
        Look.PlayExtraAnimation(name);
        // The saved run goes as soon as the animation starts, and only for a main player who will
        // not revive, outside daily runs.
        if (!WillPlayerRevive() && Variant == PlayerMain && !Run::IsDailyRun())
            RunState().DiscardSavedRun();
    }
    Velocity = Vector2();
    if (m_sprite.IsPlaying(name) && m_sprite.GetFrame() == kDeathSoundFrame)
        Run::PlaySound(kDeathSound, 1.0f, 2, false, 1.0f);
    if (m_sprite.IsFinished(name))
    {
        Visible = false;
        FinishDeath();
    }
}

void Entity_Player::UpdatePendingSound()
{
    // The delay runs only while a sound is pending. It has to be set to at least 1, since a
    // countdown already at 0 never reports its end and the sound would stay pending.
    if (PendingSound == 0 || !CountDown(PendingSoundDelay))
        return;
    Run::PlaySound(PendingSound, PendingSoundVolume, 2, false, 1.0f);
    PendingSound = 0;
}

bool Entity_Player::HandleCollision(Entity* other, bool first)
{
    // An answer of 0 leaves the collision to the code below; any other ends it here without
    // damage, a positive one as true and a negative one as false.
    const int answer = LuaCallbacks::PrePlayerCollision(this, other, first);
    if (answer != 0)
        return answer > 0;
    if (other == nullptr || !other->IsVulnerableEnemy())
        return false;
    const EntityRef self = EntityRef::FromEntity(this);
    // The dash replaces the other contact effects and is the one case below that returns true.
    if (Actives.ItemState == CollectibleWalksThroughDoors && Actives.ActiveItemTimer != 0)
    {
        other->TakeDamage(kDashDamage, kContactDamageFlags, self, kContactCountdown);
        return true;
    }
    // The sources add up to a single hit: 12 coins, the spiky baby and the black tear make 12 + 10
    // + 3.5 = 25.5.
    float damage = 0.0f;
    if (Inventory.HasCollectible(CollectibleBetterPoop))
    {
        other->AddGoldFreeze(self, kGoldFreezeFrames);
        // With no coins this adds nothing, but the enemy has been frozen all the same.
        damage = static_cast<float>(Pocket.GetNumCoins());
    }
    if (Variant == PlayerCoopBaby && CoOp.BabySkin == kSpikyBabySkin)
        damage += kSpikyBabyDamage;
    if (Inventory.HasCollectible(CollectibleBlackTear))
        damage += kContactItemDamage;
    if (damage > 0.0f)
        other->TakeDamage(damage, kContactDamageFlags, self, kContactCountdown);
    return false;
}

void Entity_Player::UpdatePitfall()
{
    if (m_pitFallState == 0 || IsDead())
        return;
    // The stages are separate checks, so the update that ends the fall also counts the first frame
    // inside the pit.
    if (m_pitFallState == kPitFalling && m_sprite.IsFinished("FallIn"))
    {
        m_pitFallState = kPitInside;
        TakeDamage(1.0f, kPitDamageFlags, EntityRef(), 30);
    }
    if (m_pitFallState == kPitInside)
    {
        ++m_pitFallFrames;
        // From the 40th frame a movement key gets the player out; on the 120th it happens without
        // one.
        if ((m_pitFallFrames > kPitFrames && IsMovementPressed()) || m_pitFallFrames > kPitFramesAlone)
        {
            m_pitFallState = kPitJumping;
            Look.PlayExtraAnimation("JumpOut");
            m_damageCooldown = kJumpOutInvulnerability;
        }
    }
    if (m_pitFallState == kPitJumping && m_sprite.IsFinished(""))
    {
        Look.ExtraAnimOnBody = false;
        // The frame count goes back to 0, or the next fall would start partway through its wait.
        // Controls and full collision come back only here, once the jump is over.
        m_pitFallFrames = 0;
        m_pitFallState = 0;
        ControlsEnabled = true;
        SetEntityCollisionClass(EntityCollisionClass::All);
        return;
    }
    // UpdateExtraAnimationFlags runs just before this in Update and may have cleared the flag, so
    // it is set again on each update of the fall.
    Look.ExtraAnimOnBody = true;
}

bool Entity_Player::IsMovementPressed()
{
    for (int action = 0; action < 4; ++action)
    {
        // Lua may answer for each direction: true counts as pressed, false rules that direction
        // out without asking the device, and no answer leaves it to the device.
        if (const std::optional<bool> answer = LuaCallbacks::PreActionHookB(this, 0, action))
        {
            if (*answer)
                return true;
            continue;
        }
        if (ZIRK::Input::g_InputManager.IsActionPressed(action, ControllerIndex))
            return true;
    }
    return false;
}

void Entity_Player::UpdateTeleport()
{
    // Acts only on the update in which the timer runs out, giving back controls, collision and
    // visibility together as the arrival animation starts.
    if (!CountDown(TeleportTimer))
        return;
    Run::PlaySound(kTeleportSound, 1.0f, 2, false, 1.0f);
    ControlsEnabled = true;
    SetEntityCollisionClass(EntityCollisionClass::All);
    Look.PlayExtraAnimation("TeleportDown");
    Visible = true;
}

void Entity_Player::UpdateShooting()
{
    Weapons.UpdateShooting();
}
