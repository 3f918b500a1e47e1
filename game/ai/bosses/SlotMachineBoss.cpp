// The slot-machine boss: it hangs above the room, drops in, places a turret in every door slot,
// walks about gathering the coins on the floor and, every half second, picks its next action by
// weighted chance. The coins it holds and the health it lost make it angrier, quicker and redder.
// On the harder difficulties its shell breaks at death and a second form fights on; otherwise it
// ends as a gilded body. The walk lives in SlotMachineBoss_Walk.cpp, the attack states in
// SlotMachineBoss_Attacks.cpp.
#include "ai/bosses/SlotMachineBoss.h"

#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/WeightedOutcomePicker.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "audio/SFXManager.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SlotMachineIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "pickups/Entity_Pickup.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace SlotMachineBoss;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kParticleDust = 95;
// CrushRocks leaves cells from this index on alone, on top of the width and height test in CellOf.
constexpr int32_t kMaxGridIndex = 448;
// HoldBody sets these again on each frame it runs. The second form must clear the same set when it
// gets up, or it would go on fighting with them.
constexpr uint64_t kDyingFlags = 0x44000001ull;
constexpr uint64_t kNoHealthBar = 0x800000000ull;
const Vector2 kBodyShape(2.0f, 1.0f);

bool HoldsAchievement()
{
    return Run::IsAchievementUnlocked(AchievementTougherSlotMachine);
}

// A whole of zero or less gives 0 instead of a division, which BaseRage then reads as all health
// lost.
float Ratio(float part, float whole)
{
    return whole > 0.0f ? std::clamp(part / whole, 0.0f, 1.0f) : 0.0f;
}

// A room without an entity list gives an empty result, so callers can count and loop without a
// check of their own.
EntityList::EL Query(int32_t type, int32_t variant)
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(type, variant, -1, true, false) : EntityList::EL();
}

// A base value in seconds: 65 for the first form and 45 for the second, or 85 and 60 with the
// achievement. SpendCoins doubles it in some states.
float BaseLimitOf(const Entity_NPC& npc)
{
    if (npc.Variant == 0)
        return HoldsAchievement() ? 85.0f : 65.0f;
    return HoldsAchievement() ? 60.0f : 45.0f;
}

// Takes one picture of the room at the start of the update. Whatever a state spawns or removes
// later in the same update does not change these counts.
SlotMachineFrame Survey(const Entity_NPC& npc)
{
    SlotMachineFrame frame;
    frame.Coins = Query(EntPickup, PickupCoin);
    frame.Prizes = Query(NpcSlotPrize, -1);
    frame.Walkers = Query(NpcTurretWalker, -1);
    frame.Hoppers = Query(NpcShootingHopper, -1);
    frame.Turrets = Query(NpcWallTurret, -1);
    // Two prizes weigh as much as one walker or hopper, and the division drops the remainder: 1
    // walker, 3 prizes and 1 hopper make 1 + 1 + 1 = 3.
    frame.Minions = static_cast<int32_t>(frame.Walkers.Count + frame.Prizes.Count / 2 + frame.Hoppers.Count);
    for (Entity* coin : frame.Coins)
        frame.CoinValue += CoinValueOf(coin);
    frame.BaseLimit = BaseLimitOf(npc);
    return frame;
}

float RageOf(const Entity_NPC& npc)
{
    const float rage = BaseRage(npc);
    if (npc.State == kStateGilded)
        return 0.0f;
    if (npc.State != kStateDying)
        return rage;
    const ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.Data == nullptr)
        return rage;
    // The red fades over the first 10 frames of the death animation: a rage of 0.8 shows as 0.4 at
    // frame 5 and as 0 from frame 10 on.
    return rage * (1.0f - std::clamp(static_cast<float>(sprite.GetFrame()) / 10.0f, 0.0f, 1.0f));
}

int32_t GridPoints(const Entity_NPC& npc)
{
    const EntityConfig::Entity* config = npc.GetConfig();
    return config != nullptr ? config->NumGridCollisionPoints : -1;
}

void ShapeBody(Entity_NPC& npc)
{
    npc.SetSize(npc.Size, kBodyShape, GridPoints(npc));
}

void PlaceTurrets(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    // Turrets already in the room are kept and no second set is added. A friendly boss places
    // none.
    if (npc.HasEntityFlags(EntityFlag::Friendly) || frame.Turrets.Count > 0)
        return;
    for (int32_t slot = 0; slot < RoomGrid::kDoorSlotCount; ++slot)
    {
        if (!RoomHasDoorSlot(slot))
            continue;
        auto* turret = Entity_NPC::From(
            ActiveRoom().Spawn(NpcWallTurret, 0, ActiveRoom().RoomDoorPosition(slot), Vector2(), &npc, 0, Random()));
        if (turret == nullptr)
            continue;
        // The slot must be stored before the Update below, which runs the turret's first step at
        // once.
        turret->I1 = slot;
        turret->Update();
    }
}

void SetUp(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    if (HoldsAchievement())
    {
        // Maximum and current health grow by the same factor, so the health ratio that BaseRage
        // uses stays as it was.
        npc.MaxHitPoints *= 1.15f;
        npc.HitPoints *= 1.15f;
    }
    ShapeBody(npc);
    npc.Pathfinder.SetCanCrushRocks(true);
    PlaceTurrets(npc, frame);
    npc.DamageLimitSeconds = frame.BaseLimit;
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.State = kStateHanging;
    npc.GetSprite().Play("Hanging", false);
}

bool BreaksFreeOnDifficulty()
{
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    return difficulty == 1 || difficulty == 3;
}

// Runs once per form, because AI_Type406 calls it only while the state is neither dying nor
// gilded. The dead boss is kept in the room, and what would hold the doors or still threaten the
// player is cleared away.
void StartDying(Entity_NPC& npc)
{
    npc.State = kStateDying;
    // HoldBody puts the body back on this point every frame, so it must be stored before DyingStep
    // runs later in the same update.
    npc.TargetPosition = npc.Position;
    // A counter of zero tells DyingStep to play the death sounds; HoldBody then raises it, so they
    // play once.
    npc.StateFrame = 0;
    npc.CancelDeath();
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr)
    {
        // A copy of the list: a kill may spawn drops.
        EntityList::EL all(EntityList::kRoomCapacity);
        all.CopyFrom(list->GetRoomList());
        for (Entity* entity : all)
        {
            // Passes over this boss, which must stay for its death animation, and any other of its
            // type.
            if (entity->Type == NpcSlotMachineBoss)
                continue;
            // The order of the cases matters: a turret that holds the doors shut is killed by the
            // second case, and only the others are put back to standing.
            if (entity->Type == EntProjectile)
                entity->Die();
            else if (entity->CanShutDoors())
                entity->Kill();
            else if (auto* turret = Entity_NPC::From(entity); turret != nullptr && turret->Type == NpcWallTurret)
                turret->State = kStateStanding;
        }
    }
    const EntityConfig::Entity* config = npc.GetConfig();
    // Each form is recorded under its own variant, so a fight through both forms records two
    // kills.
    if (config != nullptr && config->Bestiary)
        Records().RecordBestiaryKill(npc.Type, npc.Variant);
    // The body stays, so the room hears of the boss's end here: at the last form's death.
    if (npc.Variant == SlotMachineSecondForm || !BreaksFreeOnDifficulty())
        ActiveRoom().TriggerRoomBossDeath(&npc);
}

void ReadStomps(const Entity_NPC& npc, SlotMachineFrame& frame)
{
    const ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.Data == nullptr)
        return;
    // A plain Stomp event counts for both feet, while the numbered events mark one foot each.
    const bool both = sprite.IsEventTriggered("Stomp");
    frame.Stomp1 = both || sprite.IsEventTriggered("Stomp1");
    frame.Stomp2 = both || sprite.IsEventTriggered("Stomp2");
}

void SpendCoins(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    // In these three states the base limit doubles, for example from 65 to 130, and no coin is
    // lost. In the others the boss loses one held coin every 30 frames until I2 reaches 0.
    if (npc.State == kStateSlotMachine || npc.State == kStateGuard || npc.State == kStateSpinLong)
        npc.DamageLimitSeconds = 2.0f * frame.BaseLimit;
    else if (npc.I2 > 0 && npc.IsFrame(30, npc.Index))
        npc.I2 -= 1;
}

void ShowRage(Entity_NPC& npc, float rage)
{
    ColorMod color;
    color.SetColorize(1.0f, 0.2f, 0.2f, rage);
    npc.SetColor(color, 1, 0, false, true);
}

void Hang(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    Feedback().FocusCamera(npc.Position - Vector2(0.0f, 100.0f));
    npc.Friction = 0.01f;
    // Nothing can touch the boss while it hangs and drops; the end of the Appearing animation
    // turns collisions back on.
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Tear"))
    {
        Run::ShakeScreen(15);
        npc.PlaySound(SoundReelRoar, 1.0f, 2, false, 1.0f);
    }
    if (frame.Stomp1 || frame.Stomp2)
    {
        Run::ShakeScreen(15);
        PlayStomp(npc);
    }
    // The counter is raised only after this test, so the drop begins on the frame that finds it at
    // 61.
    if (sprite.IsPlaying("Hanging") && npc.StateFrame > 60)
        sprite.Play("Appearing", false);
    npc.StateFrame += 1;
    if (sprite.IsFinished("Appearing"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.State = kStateWalking;
        npc.StateFrame = 0;
    }
}

// Plays the death and, on the Disappear event, swaps the body's presence for a burst of dust, a
// coin and a golden room. DyingStep runs after it in the same update and has the last word on
// collision and state.
void Die(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Death", false);
    sprite.SetPlaybackSpeed(1.0f);
    AI_Type406_Sparkle(npc);
    // Where a second form follows, DyingStep replaces this state through BreakFree before the
    // update ends, so the first form is not left gilded.
    if (sprite.IsFinished(""))
        npc.State = kStateGilded;
    if (!sprite.IsEventTriggered("Disappear"))
        return;
    Run::PlaySound(SoundReelDeathC, 1.0f, 2, false, 1.0f);
    Run::PlaySound(SoundPrizeCrumble, 1.0f, 2, false, 1.0f);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.ShadowSize = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        const float u = RandomFloat();
        ActiveRoom().SpawnParticles(npc.Position + RandomVector() * (2.0f * npc.Size * u), kParticleDust, 4, 10.0f);
    }
    ActiveRoom().Spawn(EntPickup, PickupCoin, npc.Position, Vector2(0.0f, -3.0f), &npc, 1, Random());
    FloorChanges().TurnRoomGold();
}

void StandGilded(Entity_NPC& npc)
{
    npc.GetSprite().Play("Final", false);
    // The body stays in the room for good, so it must stop holding the doors shut.
    npc.SetCanShutDoors(false);
    AI_Type406_Sparkle(npc);
}

// The body that stays: invincible, unhurt and still, with no health bar.
void HoldBody(Entity_NPC& npc)
{
    // Needs TargetPosition to have been set by StartDying. DyingStep calls this on every frame of
    // the death, and SecondFormStep while the new form breaks free.
    npc.CancelDeath();
    npc.RemoveStatusEffects();
    npc.AddEntityFlags(kDyingFlags);
    // Full health also takes the lost-health share out of BaseRage, so from the next frame on only
    // the coins held, I2 / 25, feed the red tint.
    npc.HitPoints = npc.MaxHitPoints;
    npc.SetInvincible(true);
    npc.CollisionDamage = 0.0f;
    ShapeBody(npc);
    npc.Velocity = Vector2();
    npc.Position = npc.TargetPosition;
    npc.StateFrame += 1;
    npc.Friction *= 0.01f;
}

void BreakFree(Entity_NPC& npc)
{
    // Read before Morph, so nothing that happens on becoming the second form can change the
    // answer. A first meeting gets the long animation.
    const bool first = Records().BestiaryEncounters(NpcSlotMachineBoss, SlotMachineSecondForm) == 0;
    npc.Velocity = Vector2();
    npc.Morph(NpcSlotMachineBoss, SlotMachineSecondForm, 0, -1);
    // Set after Morph so that this state stands whatever the change of form leaves behind.
    // RunState has no case for it; SecondFormStep carries it out.
    npc.State = kStateBreakFree;
    npc.StateFrame = 0;
    npc.AddEntityFlags(EntityFlag::BossDeathHandled);
    if (first)
    {
        Log(LOG_INFO, "First second-form encounter\n");
        npc.GetSprite().Play("BreakFreeLong", false);
    }
    else
    {
        npc.GetSprite().Play("BreakFreeShort", false);
    }
}

void DyingStep(Entity_NPC& npc)
{
    if (npc.StateFrame == 0)
    {
        Run::PlaySound(SoundReelDeathA, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundReelDeathB, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundReelDeathC, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundReelRoar, 1.0f, 2, false, 0.6f);
    }
    // Undoes the None that Die sets on the Disappear event, so the first form stays solid. The
    // second form keeps None and can be walked through.
    if (npc.Variant == 0)
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    HoldBody(npc);
    npc.AddEntityFlags(kNoHealthBar);
    npc.AddEntityFlags(EntityFlag::BossDeathHandled);
    // This must be tested after Die has run, as the animation that ends is the death Die plays. On
    // other difficulties the first form simply goes on as the gilded body.
    if (npc.Variant == 0 && npc.GetSprite().IsFinished("") && BreaksFreeOnDifficulty())
        BreakFree(npc);
}

// Runs on each frame of the second form, in every state, for the sparkles and debris. The part
// after the state check only concerns the rise from the shell.
void SecondFormStep(Entity_NPC& npc)
{
    AI_Type406_Sparkle(npc);
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("StartGibs"))
    {
        AI_Type406_SpriteDebris(npc, 7);
        Run::PlaySound(SoundReelRubble, 1.0f, 2, false, 0.5f);
        Run::PlaySound(SoundReelDeathB, 1.0f, 2, false, 1.0f);
    }
    if (sprite.IsEventTriggered("BreakGibs"))
    {
        AI_Type406_SpriteDebris(npc, 60);
        Run::PlaySound(SoundPrizeCrumble, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundReelRoar, 1.0f, 2, false, 0.5f);
        AI_Type406_StompImpact(npc, npc.Position + Vector2(0.0f, 60.0f));
    }
    if (npc.State != kStateBreakFree)
        return;
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    HoldBody(npc);
    if (!sprite.IsFinished(""))
        return;
    // HoldBody has just set the dying flags again on this very frame, so clearing them has to come
    // after it.
    npc.ClearEntityFlags(kDyingFlags | kGuardFlag | kNoHealthBar);
    npc.HitPoints = npc.MaxHitPoints;
    npc.SetInvincible(false);
    npc.State = kStateStanding;
    npc.StateFrame = 0;
    // A boss again: the room counts it and waits for its death.
    npc.ClearEntityFlags(EntityFlag::BossDeathHandled);
    const EntityConfig::Entity* config = npc.GetConfig();
    // HoldBody zeroed the contact damage, so it is taken from the configuration again; without one
    // the boss does no contact damage.
    npc.CollisionDamage = config != nullptr ? config->CollisionDamage : 0.0f;
}

// The cell of a point as the boss rounds it; -1 outside the grid.
int32_t CellOf(const RoomGrid& grid, const Vector2& q)
{
    // Cells are 40 wide with the first center at X 40, Y 120, and a point goes to the nearest
    // center: X 95 gives 1.875 and column 1, X 105 gives 2.125 and column 2.
    const int32_t column = static_cast<int32_t>(std::trunc((q.X - 40.0f) / 40.0f + 0.5f));
    const int32_t row = static_cast<int32_t>(std::trunc((q.Y - 120.0f) / 40.0f + 0.5f));
    if (column < 0 || row < 0 || column >= grid.GetWidth() || row >= grid.GetHeight())
        return -1;
    return column + row * grid.GetWidth();
}

void CrushRocks(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    for (const Vector2& o : npc.GetGridCollisionPoints())
    {
        // The points are stretched by a tenth, so an offset of 50 probes at 55 and a rock breaks
        // just before the body's edge reaches it.
        const Vector2 q = npc.Position + o * 1.1f;
        const int32_t cell = CellOf(*grid, q);
        if (cell < 0 || cell >= kMaxGridIndex)
            continue;
        const GridCollisionClass under = grid->GetGridCollisionAtPos(q);
        if (under != GridCollisionClass::Object && under != GridCollisionClass::Solid)
            continue;
        // The order matters: DestroyGridAt comes last, so it is tried only on a solid grid entity,
        // and a failed attempt builds no bridge.
        if (ActiveRoom().GridTypeInCell(cell) == GridEntityType::Null ||
            ActiveRoom().GridCollisionInCell(cell) != GridCollisionClass::Solid || !ActiveRoom().DestroyGridAt(cell, false))
            continue;
        const Vector2 c = grid->GetGridPosition(cell);
        const Vector2 a = SnapToMajorAxis(c - npc.Position);
        // The cell one step of 40 behind the broken rock, on the axis leading away from the boss,
        // is where the bridge goes, provided it lies inside the grid.
        const int32_t beyond = CellOf(*grid, c + a * 40.0f);
        if (beyond >= 0 && beyond < kMaxGridIndex)
            ActiveRoom().MakeBridgeAt(beyond);
    }
}

Vector2 RandomOffset(float radius)
{
    // The distance is drawn evenly between 0 and the radius, so points crowd toward the middle
    // instead of filling the disc evenly.
    const float u = RandomFloat();
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle)) * (radius * u);
}

void StompFoot(Entity_NPC& npc, const AnmFrame& null)
{
    Vector2 o(null.XPosition, null.YPosition);
    // The animation stores foot positions for the unflipped sprite, so a flipped one needs X
    // mirrored.
    if (npc.GetSprite().FlipX)
        o.X = -o.X;
    // Undoes the 0.65 scale between room distance and sprite offset that AI_Type406_Sparkle
    // applies: an offset of 13 becomes 20.
    const Vector2 w = o / 0.65f + RandomOffset(15.0f);
    ActiveRoom().Spawn(EntEffect, EffectHazeDecal, npc.Position + o, Vector2(), nullptr, 0, Random());
    if (npc.Variant == SlotMachineSecondForm)
        ActiveRoom().SpawnParticles(npc.Position + o, kParticleDust, 10, 8.0f);
    for (int i = 0; i < 16; ++i)
    {
        Vector2 r = RandomOffset(3.0f);
        // Keeps Y from being negative, so the rubble starts level with the boss or below and flies
        // downward on the screen.
        r.Y = std::fabs(r.Y);
        Entity* rubble = ActiveRoom().Spawn(EntEffect, EffectSparkle, Vector2(npc.Position.X + r.X + w.X, npc.Position.Y + r.Y),
                                            r + npc.Velocity * 0.5f, nullptr, 0, Random());
        if (rubble == nullptr)
            continue;
        rubble->Update();
        rubble->RenderZOffset = 1000;
        // The foot's height goes into the sprite offset alone, so the rubble is drawn at the foot
        // while its entity stays on the boss's ground line.
        rubble->GetSprite().SetOffset(Vector2(0.0f, o.Y));
        rubble->SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 30.0f / 255.0f, 15.0f / 255.0f, 5.0f / 255.0f), -1, 255, false, true);
    }
    if ((Random() & 1u) == 0u)
    {
        // Seed and angle are drawn in statements of their own because C++ does not fix the order
        // in which function arguments are evaluated.
        const uint32_t seed = Random();
        const float b = RandomFloat() * kTwoPi;
        if (Entity* chip = ActiveRoom().Spawn(EntEffect, EffectRockGib, npc.Position + w,
                                              Vector2(std::cos(b), std::sin(b)) + npc.Velocity + Vector2(0.0f, 2.0f), nullptr, 0, seed))
            chip->Update();
    }
}

void FootEffects(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    const ANM2& sprite = npc.GetSprite();
    // The animation data must exist before its name is read below.
    if (!(frame.Stomp1 || frame.Stomp2) || sprite.MainAnimation.Data == nullptr)
        return;
    const std::string& name = sprite.MainAnimation.Data->Name;
    const int32_t f = sprite.GetFrame();
    // The stomp marks were read before the state ran, but name and frame are read after it. If the
    // animation has changed and lacks this foot, the null result skips the effect.
    const AnmFrame* foot1 = sprite.GetNullFrame(name, "Foot1", f);
    const AnmFrame* foot2 = sprite.GetNullFrame(name, "Foot2", f);
    if (frame.Stomp1 && foot1 != nullptr)
        StompFoot(npc, *foot1);
    if (frame.Stomp2 && foot2 != nullptr)
        StompFoot(npc, *foot2);
}

void AmbientSounds(const Entity_NPC& npc)
{
    SFXManager* sounds = GetSoundEffects();
    if (sounds == nullptr)
        return;
    if (sounds->IsPlaying(SoundReelSpinLoop) && npc.State != kStateSpinOnce && npc.State != kStateSpinLong)
        sounds->SetAmbientSound(SoundReelSpinLoop, sounds->GetAmbientSoundVolume(SoundReelSpinLoop) - 0.15f, 1.0f);
    if (npc.State != kStateSlotMachine)
    {
        // Stopped on each frame outside the slot-machine state, so the loops end however that
        // state was left, death included.
        sounds->Stop(SoundReelReelLoop);
        sounds->Stop(SoundReelWinLoop);
    }
}

void RunState(Entity_NPC& npc, const SlotMachineFrame& frame)
{
    switch (npc.State)
    {
    case kStateHanging:
        Hang(npc, frame);
        break;
    case kStateStanding:
    case kStateWalking:
    case kStateDash:
        Walk(npc, frame);
        break;
    case kStateDying:
        Die(npc);
        break;
    case kStateGilded:
        StandGilded(npc);
        break;
    case kStateJump:
        Jump(npc);
        break;
    case kStateSlotMachine:
        SlotMachine(npc, frame);
        break;
    case kStateTantrum:
        Tantrum(npc, frame);
        break;
    case kStateWindUp:
        WindUp(npc);
        break;
    case kStateGuard:
        Guard(npc, frame);
        break;
    case kStateSpinOnce:
    case kStateSpinLong:
        Spin(npc, frame);
        break;
    case kStateShoot:
        Shoot(npc);
        break;
    case kStateSmash:
    case kStateTripleSmash:
        Smash(npc);
        break;
    // The break-free state lands here on purpose of the flow in AI_Type406, where SecondFormStep
    // handles it.
    default:
        break;
    }
}

// A point of the box standing on the boss, and whether the sprite is opaque there.
bool OpaquePoint(Entity_NPC& npc, Vector2& p)
{
    const float u = RandomFloat();
    const float v = RandomFloat();
    // The box is 125 wide, centered on the boss, and reaches 187.5 up from its position: u = 0.9
    // and v = 0.5 give the offset (50, -93.75). The point is written even when the function
    // returns false.
    p = npc.Position + Vector2((u - 0.5f) * 125.0f, (v - 1.0f) * 187.5f);
    const Vector2 at = WorldToScreenPoint(npc.Position, false);
    const Vector2 point = WorldToScreenPoint(p, false);
    return npc.GetSprite().GetTexel(point, at, 0.9f).A >= 1.0f;
}

} // namespace

namespace SlotMachineBoss {

int32_t CoinValueOf(const Entity* entity)
{
    const auto* coin = Entity_Pickup::From(entity);
    return coin != nullptr ? coin->GetCoinValue() : 0;
}

// Scales each axis by the body's shape, so that points at the same result lie on one ellipse. With
// a shape of (2, 1) a point 40 to the side counts as 20. An axis with a zero factor is ignored.
float EllipseDistance(const Entity_NPC& npc, const Vector2& point)
{
    const float x = npc.SizeMulti.X != 0.0f ? (point.X - npc.Position.X) / npc.SizeMulti.X : 0.0f;
    const float y = npc.SizeMulti.Y != 0.0f ? (point.Y - npc.Position.Y) / npc.SizeMulti.Y : 0.0f;
    return Vector2(x, y).Length();
}

float BaseRage(const Entity_NPC& npc)
{
    // Lost health adds up to 15 points and each held coin one, out of 25. Half health and 5 coins
    // give (5 + 7.5) / 25 = 0.5; health alone reaches at most 0.6.
    const float lost = 15.0f - 15.0f * Ratio(npc.HitPoints, npc.MaxHitPoints);
    return std::clamp((static_cast<float>(npc.I2) + lost) / 25.0f, 0.0f, 1.0f);
}

void Shockwave(const Vector2& position)
{
    ActiveRoom().StartRoomShockwave(position, 0.025f, 25, 0.025f);
}

void PlayStomp(const Entity_NPC& npc)
{
    npc.PlaySound(SoundReelStomp, 1.0f, 2, false, 0.9f + 0.2f * RandomFloat());
}

} // namespace SlotMachineBoss

void AI_Type406(Entity_NPC& npc)
{
    if (npc.Variant == SlotMachineSecondForm && npc.GetFrameDamage() > 0.0f)
        AI_Type406_SpriteDebris(npc, static_cast<int32_t>(std::ceil(std::clamp(npc.GetFrameDamage() / 100.0f, 0.0f, 1.0f) * 10.0f)));
    // Comes before the setup check because SetUp already needs the base limit and the turret list.
    SlotMachineFrame frame = Survey(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc, frame);
        return;
    }
    if (npc.IsDead() && npc.State != kStateDying && npc.State != kStateGilded)
        StartDying(npc);
    // Events are read before RunState, which may start another animation and so lose them.
    ReadStomps(npc, frame);
    SpendCoins(npc, frame);
    // Worked out after SpendCoins has changed I2 and before RunState hands the frame to the
    // states.
    frame.Rage = RageOf(npc);
    ShowRage(npc, frame.Rage);
    RunState(npc, frame);
    if (npc.Variant == SlotMachineSecondForm)
        SecondFormStep(npc);
    // The state is read again after RunState, so the frame on which Die turns to gilded still gets
    // its DyingStep.
    if (npc.State == kStateDying || npc.State == kStateGilded)
        DyingStep(npc);
    CrushRocks(npc);
    FootEffects(npc, frame);
    AmbientSounds(npc);
}

// Makes one try per call: if the random point falls on a transparent part of the sprite, no
// sparkle appears on that frame.
void AI_Type406_Sparkle(Entity_NPC& npc)
{
    Vector2 p;
    if (!OpaquePoint(npc, p))
        return;
    Entity* sparkle = ActiveRoom().Spawn(EntEffect, EffectBling, npc.Position, Vector2(), nullptr, 0, Random());
    if (sparkle == nullptr)
        return;
    sparkle->RenderZOffset = 1000;
    // The sparkle's entity stays at the boss's position and only its picture is moved, by 0.65 of
    // the room distance: 50 becomes 32.5.
    sparkle->GetSprite().SetOffset((p - npc.Position) * 0.65f);
}

void AI_Type406_SpriteDebris(Entity_NPC& npc, int32_t tries)
{
    for (int32_t i = 0; i < tries; ++i)
    {
        Vector2 p;
        // Tries that miss the sprite give nothing, so the count is an upper limit. The dust keeps
        // the point's X but starts on the boss's ground line.
        if (OpaquePoint(npc, p))
            ActiveRoom().SpawnParticles(Vector2(p.X, npc.Position.Y), kParticleDust, 7, 12.0f);
    }
}

namespace {

// A turret and the one facing it open together: the chosen one fires, the other only opens.
void OpenPair(const EntityList::EL& turrets, int32_t firing, int32_t opening, bool force)
{
    const uint32_t count = turrets.Count;
    if (count == 0)
        return;
    auto* chosen = Entity_NPC::From(turrets.Get(Random() % count));
    if (chosen == nullptr)
        return;
    Entity_NPC* opposite = AI_Type294_FindOpposite(chosen, turrets);
    // Without force a turret that is already busy is left to finish. With force it is interrupted,
    // and its counter is zeroed so that the new action starts from the beginning.
    if (force || chosen->State == kStateStanding)
    {
        chosen->State = firing;
        if (force)
            chosen->StateFrame = 0;
    }
    if (opposite != nullptr && (force || opposite->State == kStateStanding))
    {
        opposite->State = opening;
        if (force)
            opposite->StateFrame = 0;
    }
}

void OpenTurrets(const Entity_NPC& npc)
{
    const EntityList::EL turrets = Query(NpcWallTurret, -1);
    const uint32_t count = turrets.Count;
    constexpr int32_t kFires = 8;
    constexpr int32_t kOpens = 9;
    if (npc.State == kStateSmash || npc.State == kStateBreakFree)
    {
        WeightedOutcomePicker picker;
        // The larger volley has 70 chances in 170, about 41%, and is ruled out while the second
        // form breaks free.
        picker.AddOutcomeWeight(0, 100);
        picker.AddOutcomeWeight(1, 70);
        RNG rng;
        // Setting the lowest bit keeps the seed from being zero.
        rng.SetSeed(Random() | 1u, kPickShiftIdx);
        const bool all = picker.PickOutcome(rng) == 1 && npc.State != kStateBreakFree;
        Run::ShakeScreen(all ? 18 : 13);
        // Leaves after the screen shake but before the modulo below, which must not divide by
        // zero.
        if (count == 0)
            return;
        const uint32_t picks = all ? count : 1 + Random() % count;
        // Each pick draws from all turrets anew, so one may come up twice; no longer standing, it
        // is then left as it is.
        for (uint32_t i = 0; i < picks; ++i)
            OpenPair(turrets, kFires, kOpens, false);
    }
    else if (npc.State == kStateTripleSmash)
    {
        Run::ShakeScreen(10);
        OpenPair(turrets, kFires, kOpens, true);
    }
}

} // namespace

// The boss's current state decides what the turrets do: a smash or the break-free opens one or
// more pairs, a triple smash forces one, and other states leave them alone.
void AI_Type406_StompImpact(Entity_NPC& npc, const Vector2& position)
{
    AI_Type406_SpriteDebris(npc, 30);
    Run::PlaySound(SoundReelRubble, 1.0f, 2, false, 1.0f);
    Run::PlaySound(SoundReelStomp, 1.0f, 2, false, 0.9f + 0.2f * RandomFloat());
    Shockwave(position);
    Explode(position, 60.0f, 0, ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.25f, 0.0f), &npc, 1.8f, true, false);
    ActiveRoom().SpawnParticles(position, kParticleDust, 15, 5.0f);
    OpenTurrets(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSlotMachineBoss, &AI_Type406);

} // namespace
