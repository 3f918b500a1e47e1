// The two-form boss in the top wall of its arena: it waits for the arena's intro, shows itself,
// drifts along its row after the player, hides at three health marks while waves of earlier
// bosses come at the player, and when it dies turns into its second form, which fights with
// volleys only. The choice of attack is in WallBossAttacks.cpp, the volleys in
// WallBossVolleys.cpp, the hands in WallBossHands.cpp.
#include "ai/bosses/WallBoss.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/ANM2.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WallBossIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;
using namespace WallBoss;

namespace {

// Runs the body of the boss for one update. RunWallBoss sends the body variant to UpdateBody and
// the other variants to the hands' routine. UpdateBody finds the hands and the other enemies,
// keeps them in a Found, and hands that to the routine of the current state, after which Steer
// sets the movement. Deaths and hit point marks are dealt with before RunState, because both
// change State and the new state has to run in the same update. Between updates the phase, the
// step and the regrowth counts sit in the bytes of I1, the last attack in I2 and the one before it
// in V2.X.
constexpr uint64_t kKeepsBody = static_cast<uint64_t>(EntityFlag::NoKillNotify);
// A missing hand gains one count on each frame that divides by kRegrowEvery and is due at 30
// counts, which is 871 to 900 frames after it was lost.
constexpr int32_t kRegrowCounts = 30;
constexpr int32_t kRegrowEvery = 30;
constexpr float kWakeLine = 540.0f;

bool IsFirstForm(const Entity_NPC& npc)
{
    return npc.Type == NpcWallBoss;
}

Entity_NPC* FirstOf(const EntityList::EL& found)
{
    return found.Count > 0 ? Entity_NPC::From(found.Get(0)) : nullptr;
}

Entity_NPC* FindHand(const Entity_NPC& npc, int32_t variant)
{
    return FirstOf(npc.QueryNPCsType(NpcWallBoss, variant));
}

Entity_Player* FirstPlayer()
{
    return Entity_Player::From(Run::FirstPlayerIfAny());
}

// The frame count of the current animation and its current frame, -1 without animation data.
void CurrentFrames(const ANM2& sprite, int32_t& count, int32_t& frame)
{
    count = sprite.MainAnimation.GetFrameCount();
    frame = sprite.MainAnimation.Data != nullptr ? sprite.GetFrame() : -1;
}

// Expects t in 0..1, which both callers ensure by clamping. The slope is zero at both ends, so a
// glide starts and stops softly: 0.25 gives 0.156, 0.5 gives 0.5.
float Smoothstep(float t)
{
    return (3.0f - 2.0f * t) * t * t;
}

void SetUp(Entity_NPC& npc)
{
    npc.AddEntityFlags(kKeepsBody);
    npc.PositionOffset = Vector2(0.0f, 39.0f);
    npc.Position = RestPosition();
    npc.TargetPosition = RestPosition();
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.StateFrame = 1;
    // One write clears the phase, the step and both regrowth counts, since all four are bytes of
    // I1.
    npc.I1 = 0;
    npc.I2 = kCodeNone;
    // With both remembered attacks at kCodeNone the first choice leans heavily to the volleys and
    // leaves the beam out, see VolleyWeight and BeamWeight.
    SetAttackBefore(npc, kCodeNone);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.State = kStateAppear;
    npc.Visible = false;
}

// Returns the hand if it is there, and otherwise counts up to its return. The count is cleared
// only when a later update finds the hand, so a spawn that yields nothing is tried again on the
// next update.
Entity_NPC* RegrowHand(Entity_NPC& npc, Entity_NPC* hand, int32_t variant, int32_t byte)
{
    if (hand != nullptr)
    {
        SetByte(npc, byte, 0);
        return hand;
    }
    if (CurrentStepFacts().FrameCount % kRegrowEvery == 0)
        SetByte(npc, byte, Byte(npc, byte) + 1);
    if (Byte(npc, byte) < kRegrowCounts)
        return nullptr;
    const Vector2 offset(variant == WallBossLeftHand ? -120.0f : 120.0f, 100.0f);
    Entity_NPC* grown = CharacterHelpers::SpawnNpc(NpcWallBoss, variant, npc.Position + offset, &npc);
    if (grown != nullptr)
        grown->Update();
    return grown;
}

// Turns a death into kStateDeath: CancelDeath keeps the entity going so that Die can play the
// animation out. This happens once for each form.
void StartDeath(Entity_NPC& npc, Found& found)
{
    for (Entity_NPC* hand : {found.Left, found.Right})
        if (hand != nullptr)
            hand->Kill();
    // The killed hands must not reach CheckPhase or the state routines, which write to any hand
    // that is not null.
    found.Left = found.Right = nullptr;
    npc.State = kStateDeath;
    // Die measures its glide to the centre from TargetPosition, so the spot of death is stored
    // there.
    npc.TargetPosition = npc.Position;
    npc.CancelDeath();
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* shot : list->QueryRadius(npc.Position, 1000.0f, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
            shot->Die();
    const EntityConfig::Entity* config = npc.GetConfig();
    if (config != nullptr && config->Bestiary)
        Records().RecordBestiaryKill(npc.Type, npc.Variant);
}

// Door-shutting enemies other than the boss's own; each costs the summon weight 4 (the small
// crawlers 1).
void CountOtherEnemies(Found& found)
{
    // The weight starts at 8 and cannot end below 0: one boss and two crawlers leave 8 - 4 - 2 =
    // 2, two bosses leave nothing, and then no summon can be drawn.
    int32_t weight = 8;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr)
    {
        for (Entity* entity : list->GetUpdateList())
        {
            if (entity->Type < EntNpcFirst || entity->Type >= EntEffect || !entity->CanShutDoors())
                continue;
            if (entity->Type == NpcWallBoss || entity->Type == NpcWallBossSecondForm)
                continue;
            ++found.OtherEnemies;
            weight -= entity->Type == NpcSegmentedCrawler ? 1 : 4;
        }
    }
    found.SummonWeight = std::max(weight, 0);
}

// Sends the first form into hiding when its hit points fall below the mark of its phase. The phase
// rises only when Hide ends, so each mark works once, and at phase 3 there are none left.
void CheckPhase(Entity_NPC& npc, const Found& found)
{
    static constexpr float kBelow[3] = {0.8f, 0.6f, 0.4f};
    static constexpr float kSetTo[3] = {0.75f, 0.5f, 0.25f};
    const int32_t phase = Phase(npc);
    if (!IsFirstForm(npc) || npc.State == kStateHide || phase < 0 || phase > 2)
        return;
    const float m = npc.MaxHitPoints;
    if (!(npc.HitPoints < kBelow[phase] * m))
        return;
    // The hit points are set, not just capped. With a maximum of 1000 in phase 0, a fall to 790
    // gives 750, and so does a fall to 100, so one heavy blow cannot skip a hide. 750 is still
    // above the next mark of 600.
    npc.HitPoints = kSetTo[phase] * m;
    npc.State = kStateHide;
    npc.StateFrame = 0;
    SetStep(npc, 0);
    npc.PlaySound(SoundWallBossCry, 1.0f, 120, false, 1.0f);
    npc.PlaySound(SoundWallBossRoar, 1.0f, 120, false, 1.0f);
    for (Entity_NPC* hand : {found.Left, found.Right})
    {
        if (hand != nullptr)
        {
            hand->State = kStateHide;
            hand->StateFrame = 0;
        }
    }
}

void GlideFromCentre(Entity_NPC& npc)
{
    int32_t n = 0;
    int32_t f = -1;
    CurrentFrames(npc.GetSprite(), n, f);
    // The glide fills the last 15 frames of the animation: with 40 frames, t is 0 up to frame 25
    // and about 0.47 at frame 32.
    const float t = std::clamp(static_cast<float>(f - (n - 15)) / 15.0f, 0.0f, 1.0f);
    const Vector2 way = npc.TargetPosition - CentrePosition();
    npc.Position = CentrePosition() + way * Smoothstep(t);
    // The derivative of Smoothstep is 6t(1 - t); divided by 15 frames it gives the speed that
    // matches the positions set above, highest halfway and zero at the ends.
    npc.Velocity = way / 15.0f * (-6.0f * t * (t - 1.0f));
    if (f < n - 15)
    {
        Run::ShakeScreen(5);
        Feedback().FocusCamera(CentrePosition());
    }
}

void ShowBody(Entity_NPC& npc)
{
    if (Entity_Player* player = FirstPlayer())
        player->ControlsEnabled = true;
    npc.GetSprite().Play("Appear", false);
    npc.Visible = true;
    npc.PlaySound(SoundWallBossShow, 1.0f, 2, false, 1.0f);
}

// The arena's backdrop plays its intro while the player is held; a backdrop without one lets
// the body show itself at once.
void RunBackdropIntro(Entity_NPC& npc)
{
    ANM2* backdrop = ActiveRoom().RoomBackdropSprite();
    if (backdrop == nullptr || backdrop->GetAnimationData("Intro") == nullptr)
    {
        // The test on Visible makes this happen once, as ShowBody sets it.
        if (!npc.Visible)
            ShowBody(npc);
        return;
    }
    Entity_Player* player = FirstPlayer();
    if (backdrop->IsFinished("Intro"))
    {
        // Leaving "Intro" makes the IsFinished test fail from the next update on, so ShowBody runs
        // only once here. It also gives back the controls that the branch below takes away.
        backdrop->Play("Idle2", false);
        ShowBody(npc);
    }
    else if (backdrop->IsPlaying("Intro"))
    {
        Run::ShakeScreen(8);
        if (player != nullptr)
            player->ControlsEnabled = false;
    }
    else if (backdrop->IsFinished("Idle1") && player != nullptr && player->Position.Y < kWakeLine)
    {
        backdrop->Play("Intro", false);
        npc.PlaySound(SoundWallBossIntro, 1.0f, 2, false, 1.0f);
        Feedback().CrossfadeMusicKeepingQueue(MusicWallBoss);
    }
}

void Appear(Entity_NPC& npc)
{
    // The body can be neither hurt nor touched until "Appear" has finished. For the second form
    // this carries on what Die had already set.
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (!IsFirstForm(npc))
        GlideFromCentre(npc);
    RunBackdropIntro(npc);
    ANM2& sprite = npc.GetSprite();
    if (IsFirstForm(npc) && sprite.IsPlaying("Appear"))
        Feedback().FocusCamera(CentrePosition());
    if (sprite.IsFinished("Appear"))
    {
        npc.State = kStateIdle;
        npc.SetInvincible(false);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    }
}

void PlayIdle(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The draw is made only on frame 0 of "Idle", so about once a loop: one chance in ten, and one
    // in two below half the hit points.
    const uint32_t k = npc.HitPoints < 0.5f * npc.MaxHitPoints ? 2u : 10u;
    if (sprite.IsPlaying("Idle") && sprite.MainAnimation.Data != nullptr && sprite.GetFrame() == 0 &&
        Random() % k == 0 && IsFirstForm(npc))
        sprite.Play("NoseBlow", false);
    // Without this return the Play calls below would cut the animation off.
    if (sprite.IsPlaying("NoseBlow"))
        return;
    if (IsFirstForm(npc))
        sprite.Play("Idle", false);
    else if (npc.HitPoints > 2.0f / 3.0f * npc.MaxHitPoints)
        sprite.Play("Idle1", false);
    else if (npc.HitPoints > 1.0f / 3.0f * npc.MaxHitPoints)
        sprite.Play("Idle2", false);
    else
        sprite.Play("Idle3", false);
}

// Called on each update of the death, so enemies that turn up while it plays are killed too. The
// boss's own types are spared, which keeps the body from killing itself.
void KillOthersNear(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* other : list->QueryRadius(npc.Position, 1000.0f, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        if (other->Type != NpcWallBoss && other->Type != NpcWallBossSecondForm)
            other->Kill();
}

// Plays the death; the first form comes back as the second. True when the update ends here.
bool Die(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Death", false);
    const float f = sprite.MainAnimation.Data != nullptr ? static_cast<float>(sprite.GetFrame()) : -1.0f;
    // This glide takes the first 15 frames, the reverse of GlideFromCentre: frame 0 is at
    // TargetPosition, and from frame 15 on the body stays at the centre.
    const float t = std::clamp(f / 15.0f, 0.0f, 1.0f);
    npc.PlaySound(SoundWallBossGroan, 1.0f, 100, false, 0.5f);
    Run::ShakeScreen(5);
    Feedback().FocusCamera(CentrePosition());
    KillOthersNear(npc);
    const Vector2 way = CentrePosition() - npc.TargetPosition;
    npc.Position = npc.TargetPosition + way * Smoothstep(t);
    npc.Velocity = way / 15.0f * (-6.0f * t * (t - 1.0f));
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.RemoveStatusEffects();
    if (!sprite.IsFinished("Death"))
        return false;
    if (!IsFirstForm(npc))
    {
        npc.Die();
        npc.FinishDeath();
        return true;
    }
    npc.Velocity = Vector2();
    npc.Morph(NpcWallBossSecondForm, npc.Variant, 0, -1);
    npc.ClearEntityFlags(EntityFlag::StatusImmune);
    // Read after Morph, so the refill uses the maximum that holds once the type has changed.
    npc.HitPoints = npc.MaxHitPoints;
    // The second form goes through Appear as well, where GlideFromCentre brings it from the centre
    // to TargetPosition. It stays invincible until that ends.
    npc.State = kStateAppear;
    npc.GetSprite().Play("Appear", false);
    npc.PlaySound(SoundWallBossShow, 1.0f, 2, false, 0.8f);
    return true;
}

void RunState(Entity_NPC& npc, const Found& found)
{
    switch (npc.State)
    {
    case kStateAppear: Appear(npc); break;
    case kStateIdle:
        PlayIdle(npc);
        ChooseAttack(npc, found);
        break;
    case kStateBeam: ChargeBeam(npc); break;
    case kStateVolleys: Volleys(npc); break;
    case kStateHide: Hide(npc, found); break;
    case kStateSummon: Summon(npc); break;
    case kStateHeadSmash: HeadSmash(npc); break;
    default: break;
    }
}

// Along its row after the first player, never off it.
void Steer(Entity_NPC& npc)
{
    if (CurrentStepFacts().FrameCount % 60 == 0)
    {
        const Vector2 player = CharacterHelpers::FirstPlayerPosition(npc.Position);
        // Up to 90 to either side of the player, kept within 220..420: a player at 300 with a draw
        // of 0.25 gives 255, a player at 500 with a draw of 0.5 gives 420.
        const float x = std::clamp(player.X + (RandomFloat() * 180.0f - 90.0f), 220.0f, 420.0f);
        npc.TargetPosition = Vector2(x, RestPosition().Y);
    }
    if (npc.State == kStateHide)
        npc.TargetPosition = RestPosition();
    npc.Friction *= 0.8f;
    if (npc.TargetPosition == Vector2() || npc.State == kStateDeath || npc.State == kStateAppear)
        return;
    const Vector2 to = npc.TargetPosition - npc.Position;
    // Within 20 of the target no push is added, which keeps the body from trembling around it.
    if (to.Length() > 20.0f)
    {
        Vector2 d = to;
        if (d.Length() > 1.2f)
            d = d * (1.2f / d.Length());
        // Moves the velocity a tenth of the way to the wanted step, which is divided by Friction
        // to make up for the damping. With Friction 0.8 and a step of 1.2 the aim is 1.5, and a
        // resting body gets 0.15. The test guards the division.
        if (npc.Friction != 0.0f)
            npc.Velocity = npc.Velocity + (d / npc.Friction - npc.Velocity) * 0.1f;
    }
    npc.Position.Y = npc.TargetPosition.Y;
}

void UpdateBody(Entity_NPC& npc)
{
    if (npc.State == kStateSetUp)
        SetUp(npc);
    Found found;
    found.Left = FindHand(npc, WallBossLeftHand);
    found.Right = FindHand(npc, WallBossRightHand);
    // The second form and a dying body get no new hands.
    if (IsFirstForm(npc) && !npc.IsDead() && npc.State != kStateDeath)
    {
        found.Left = RegrowHand(npc, found.Left, WallBossLeftHand, 2);
        found.Right = RegrowHand(npc, found.Right, WallBossRightHand, 3);
    }
    if (npc.IsDead())
        StartDeath(npc, found);
    CountOtherEnemies(found);
    CheckPhase(npc, found);
    RunState(npc, found);
    // True means the entity has either ended or just become the second form, and Steer must not
    // move it in this update.
    if (npc.State == kStateDeath && Die(npc))
        return;
    Steer(npc);
}

void RunWallBoss(Entity_NPC& npc)
{
    if (npc.Variant == WallBossBody)
        AI_Type274(npc);
    else
        AI_Type274_Variants1Up(npc);
}

} // namespace

namespace WallBoss {

int32_t Byte(const Entity_NPC& npc, int32_t index)
{
    return static_cast<int32_t>((static_cast<uint32_t>(npc.I1) >> (8 * index)) & 0xffu);
}

// Replaces eight bits and leaves the other three bytes alone: value 5 at index 2 sets bits 16 to
// 23 to 0x05. Only the low eight bits of the value are kept, so 256 would be stored as 0.
void SetByte(Entity_NPC& npc, int32_t index, int32_t value)
{
    const uint32_t shift = 8u * static_cast<uint32_t>(index);
    const uint32_t cleared = static_cast<uint32_t>(npc.I1) & ~(0xffu << shift);
    npc.I1 = static_cast<int32_t>(cleared | ((static_cast<uint32_t>(value) & 0xffu) << shift));
}

// V2.X holds the bits of an integer, not a usable float; kCodeNone, for one, reads as NaN. Go
// through this pair and never calculate with the field.
int32_t AttackBefore(const Entity_NPC& npc)
{
    return std::bit_cast<int32_t>(npc.V2.X);
}

void SetAttackBefore(Entity_NPC& npc, int32_t code)
{
    npc.V2.X = std::bit_cast<float>(code);
}

} // namespace WallBoss

void AI_Type274(Entity_NPC& npc)
{
    UpdateBody(npc);
}

namespace {

// Both forms share one routine, so the change of type in Die needs no other hand-over. The second
// registration is tried only if the first returns true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWallBoss, &RunWallBoss) &&
                                          NpcRoutineTable::Register(NpcWallBossSecondForm, &RunWallBoss);

} // namespace
