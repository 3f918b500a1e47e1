// The form-changing boss. It wears the forms of bosses met earlier in the run for a few seconds
// at a time, each form driven by that boss's own routine, teleports near the players between
// attacks, and dies in a staged sequence of hallucination flashes and a scream.
#include "ai/bosses/Mirage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "Math/Interpolation.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/MirageParts.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MirageIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"

using ZIRK::Math::Vector2;
using namespace Mirage;

namespace {

constexpr int32_t kOwnFormState = 8;
constexpr int32_t kBracketCount = 6;
// Both tables are indexed by the result of HealthBracket and need one entry per bracket, 0 to 5. A
// nearly dead boss changes form after a second or two, a fully healthy one after six or more.
constexpr int32_t kFormSecondsMin[kBracketCount] = {1, 2, 3, 4, 5, 6};
constexpr int32_t kFormSecondsMax[kBracketCount] = {3, 5, 6, 7, 8, 10};
// Bounds the search in ChooseForm: if the run's record offers nothing but the form already worn,
// the draws stop here and that form is worn again.
constexpr uint32_t kFormCandidateDraws = 100;
constexpr uint32_t kOwnFormPercent = 10;
constexpr uint32_t kRageChanceStep = 10;
constexpr uint32_t kRageFramesOnRoll = 120;
constexpr float kDamageLimitSecondsAtDeath = 80.0f;
constexpr uint8_t kChoosePattern = 255;

// Base and spread give 300 to 899 frames, which must stay within the ten bits of
// kTeleportCountdown, at most 1023.
constexpr uint32_t kTeleportCountdownBase = 300;
constexpr uint32_t kTeleportCountdownSpread = 600;
constexpr uint32_t kOffScreenTeleportFrames = 30;
constexpr float kOffScreenProbe = 100.0f;
constexpr float kTeleportReach = 160.0f;
constexpr float kTeleportMargin = 160.0f;
// This is 160 squared, compared with a squared distance to spare the square root.
constexpr float kPlayerClearanceSquared = 25600.0f;
constexpr float kRetryRadius = 320.0f;
constexpr float kRetryRadiusStep = 40.0f;
constexpr int32_t kTeleportTries = 20;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

constexpr uint64_t kHiddenPartFlags =
    static_cast<uint64_t>(EntityFlag::NoBossHealthCount) | static_cast<uint64_t>(EntityFlag::NoKillNotify);
constexpr int32_t kCompanionHitCountdown = 30;
// Parent and Child links of a form's body are walked this far at most.
constexpr int32_t kLongestChain = 64;
constexpr size_t kAnimationNameCapacity = 64;

// The packed state word: only the low half is written, the upper half always stays 0.
struct StateBits
{
    uint32_t Shift;
    uint32_t Mask;
};
// The four fields fill the low 32 bits without overlap: 7 + 8 + 10 + 7. Widening one means moving
// those above it, and the values stored must fit their masks.
constexpr StateBits kRageChance{0, 0x7f};
constexpr StateBits kRageFrames{7, 0xff};
constexpr StateBits kTeleportCountdown{15, 0x3ff};
constexpr StateBits kFramesSinceTeleport{25, 0x7f};

uint32_t Read(const Entity_NPC& npc, StateBits field)
{
    return static_cast<uint32_t>(npc.MirageStateBits >> field.Shift) & field.Mask;
}

// The value is cut to its field, so an overflow wraps inside the field and cannot spill into a
// neighbour: 127 frames since the teleport plus one is stored as 0.
void Write(Entity_NPC& npc, StateBits field, uint32_t value)
{
    const uint64_t low = npc.MirageStateBits & 0xffffffffull;
    const uint64_t mask = static_cast<uint64_t>(field.Mask) << field.Shift;
    npc.MirageStateBits = (low & ~mask) | ((static_cast<uint64_t>(value & field.Mask)) << field.Shift);
}

// The form's routine must not see the boss's hits of this step; the queue is the entity's own,
// so the form frame lends it out through this view and takes it back.
struct DamageQueue : Entity
{
    // Naming the member through the derived class satisfies the access rules for a protected
    // member, and the resulting pointer works on any Entity. No DamageQueue object is created and
    // no cast is needed.
    static std::vector<DamageRecord>& Records(Entity& entity) { return entity.*(&DamageQueue::m_pendingDamage); }
    static float& Total(Entity& entity) { return entity.*(&DamageQueue::m_pendingDamageTotal); }
    static uint32_t& Flags(Entity& entity) { return entity.*(&DamageQueue::m_pendingDamageFlags); }
};

// Take and PutBack must be called as a pair on the same entity. There is no destructor to return
// the damage, so leaving between them would lose the hits.
struct SetAsideDamage
{
    std::vector<Entity::DamageRecord> Records;
    float Total = 0.0f;
    uint32_t Flags = 0;

    void Take(Entity& entity)
    {
        // Swapping with the empty vector moves the records out and leaves the entity an empty
        // queue.
        Records.swap(DamageQueue::Records(entity));
        Total = std::exchange(DamageQueue::Total(entity), 0.0f);
        Flags = std::exchange(DamageQueue::Flags(entity), 0u);
    }
    void PutBack(Entity& entity)
    {
        // The boss's own records go back in. Whatever was queued on the entity in the meantime
        // lands in Records and is dropped, and the total and flags are overwritten to match.
        DamageQueue::Records(entity).swap(Records);
        Records.clear();
        DamageQueue::Total(entity) = Total;
        DamageQueue::Flags(entity) = Flags;
    }
};

// Without an entity list the result is empty, so callers can loop over it unchecked.
EntityList::EL QueryAll(int32_t type, int32_t variant)
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(type, variant, -1, false, false) : EntityList::EL();
}

void LoadFormSpriteOfKind(int32_t type, int32_t variant, bool reloadConfig)
{
    for (Entity* other : QueryAll(type, variant))
        AI_Mirage_LoadFormSprite(other->GetSprite(), other->Type, other->Variant, reloadConfig);
}

// Visits the children first, then the parents, stopping at the end of the chain or on coming back
// to the boss. The step limit ends a loop that does not pass through the boss. A part reachable
// both ways is visited twice, so the visitor must bear being repeated.
template <typename Visit>
void ForEachLinked(Entity_NPC& npc, Visit&& visit)
{
    int32_t steps = 0;
    for (Entity* part = npc.GetChild(); part != nullptr && part != &npc && steps < kLongestChain;
         part = part->GetChild(), ++steps)
        visit(*part);
    steps = 0;
    for (Entity* part = npc.GetParent(); part != nullptr && part != &npc && steps < kLongestChain;
         part = part->GetParent(), ++steps)
        visit(*part);
}

// 0 below a fifth of full health, one more per fifth, 5 only at full health. Without a
// maximum the fraction means nothing; the shortest forms are the safe answer.
int32_t HealthBracket(const Entity_NPC& npc)
{
    const float fraction = ZIRK::Math::InverseLerp(0.0f, npc.MaxHitPoints, npc.HitPoints);
    // The negated comparison also catches a fraction that is not a number, which a plain "less
    // than zero" would let through to the cast.
    if (npc.MaxHitPoints == 0.0f || !(fraction >= 0.0f))
        return 0;
    // 250 of 1000 health gives 5 x 0.25 = 1.25, so bracket 1. The cap at 1 keeps health above the
    // maximum from indexing past the tables.
    return static_cast<int32_t>(5.0f * std::min(fraction, 1.0f));
}

uint16_t FormDuration(int32_t bracket)
{
    const int32_t low = kFormSecondsMin[bracket];
    const float seconds = static_cast<float>(low) + static_cast<float>(kFormSecondsMax[bracket] - low) * RandomFloat();
    // Seconds are cut to a whole number before they become frames: in bracket 0 a draw of 0.7
    // gives 1 + 2 x 0.7 = 2.4, so the form lasts 2 seconds.
    return static_cast<uint16_t>(static_cast<int32_t>(seconds) * kFramesPerSecond);
}

uint8_t DrawAttackCount()
{
    return static_cast<uint8_t>(2 + Random() % 3);
}

uint32_t DrawTeleportCountdown()
{
    return kTeleportCountdownBase + Random() % kTeleportCountdownSpread;
}

// --- First frame ----------------------------------------------------------------------------

void StartFight(Entity_NPC& npc, int32_t bracket)
{
    npc.SetInvincible(true);
    npc.GetSprite().Play("Idle", false);
    // The first frame only sets up the fight; the change phase makes the next frame pick the first
    // form. Type 0 means that no form is worn yet.
    npc.MiragePhase = kPhaseChangeForm;
    npc.FormType = 0;
    npc.FormVariant = 0;
    npc.FormTimer = FormDuration(bracket);
    npc.OwnAttackState.fill(0);
    npc.OwnAttackState[0] = kChoosePattern;
    npc.FormAttacksLeft = DrawAttackCount();
    npc.State = kOwnFormState;
    Write(npc, kTeleportCountdown, DrawTeleportCountdown());
}

// --- Form change ----------------------------------------------------------------------------

// One change in ten goes back to the own form; the others draw bosses the run met until one
// differs from the form worn. An empty list yields type 0, and the own form is kept.
void ChooseForm(Entity_NPC& npc)
{
    // The search starts from the own form, so a roll below 10 skips the loop and keeps it.
    // Otherwise drawing goes on while the result is the own form or the exact type and variant
    // worn now; another variant of the same type counts as different.
    const uint32_t roll = Random() % 100;
    int32_t type = NpcMirage;
    int32_t variant = 0;
    for (uint32_t draws = 0; draws < kFormCandidateDraws && roll >= kOwnFormPercent &&
                             (type == NpcMirage || (type == npc.FormType && variant == npc.FormVariant));
         ++draws)
        Records().RandomEncounteredBoss(type, variant);
    if (type == 0)
    {
        Log(LOG_ASSERT, "No form for Mirage");
        type = NpcMirage;
        variant = 0;
    }
    npc.FormType = type;
    npc.FormVariant = variant;
}

void RollRage(Entity_NPC& npc)
{
    // The roll runs from 0 to 99, so a chance of 0 cannot hit and a chance of 100 must. Each miss
    // adds 10 points and a hit resets the chance to 0, so the change right after a hit brings no
    // new rage, and a run of misses ends at the eleventh roll at the latest.
    const uint32_t roll = Random() % 100;
    const uint32_t chance = Read(npc, kRageChance);
    if (roll < chance)
    {
        Write(npc, kRageFrames, kRageFramesOnRoll);
        Write(npc, kRageChance, 0);
    }
    else
    {
        Write(npc, kRageChance, chance + kRageChanceStep);
    }
}

// Runs before ReInit, which initialises the boss with the variant settled here. Two forms have one
// fixed variant; the transformer is switched to its other variant half the time.
void ApplyVariantRules(Entity_NPC& npc)
{
    if (npc.FormType == MirageFormWallFace)
        npc.FormVariant = 0;
    else if (npc.FormType == MirageFormDoorFramedBoss)
        npc.FormVariant = MirageFormDoorFramedVariant;
    else if (npc.FormType == MirageFormTransformer && Random() % 2 == 0)
        npc.FormVariant = MirageFormTransformerVariant;
}

// PrepareForm calls this while Type still holds the form, so the step belongs to the form's
// routine and not to AI_Mirage.
void RunOnce(Entity_NPC& npc)
{
    npc.UpdateAI();
}

// The routine's first step may move the target; the form must not.
void RunKeepingTargetInPlace(Entity_NPC& npc)
{
    Entity* target = npc.GetPlayerTarget();
    const Vector2 kept = target != nullptr ? target->Position : Vector2();
    if (npc.Type == MirageFormAnchoredBoss || npc.Type == MirageFormHeartBoss)
        RunOnce(npc);
    if (target != nullptr)
        target->Position = kept;
}

void PrepareLinkedBody(Entity_NPC& npc, float savedMaxHitPoints)
{
    // The step comes first because the linked parts may not exist until the form's routine has
    // run. Only then can they be reskinned, made invincible and given the boss's own maximum
    // health.
    RunOnce(npc);
    ForEachLinked(npc, [savedMaxHitPoints](Entity& part) {
        AI_Mirage_LoadFormSprite(part.GetSprite(), part.Type, part.Variant, true);
        part.AddEntityFlags(kHiddenPartFlags);
        part.HitPoints = savedMaxHitPoints;
        part.MaxHitPoints = savedMaxHitPoints;
        part.SetInvincible(true);
    });
    if (npc.Type == MirageFormSegmentedBoss)
        npc.State = Entity_NPC::kStateAppear;
}

void PrepareForm(Entity_NPC& npc, float savedMaxHitPoints)
{
    // A form's first routine step may spawn parts with their usual look, so the branches below run
    // that step first and reskin afterwards. States set by hand also follow the step, or the
    // routine could overwrite them.
    const int32_t type = npc.Type;
    if (type == MirageFormTransformer && npc.FormVariant != MirageFormTransformerVariant)
    {
        npc.I1 = 2;
        npc.State = 4;
    }
    RunKeepingTargetInPlace(npc);
    if (type == MirageFormDoorFramedBoss)
    {
        npc.PlaySound(SoundMirageDoorFrameRise, 1.0f, 45, false, 1.0f);
        npc.AddEntityFlags(EntityFlag::NoKillNotify);
        npc.TargetPosition = npc.Position;
        npc.State = 3;
        npc.SubType = 2;
    }
    if (type == MirageFormBodyAndHead)
    {
        RunOnce(npc);
        LoadFormSpriteOfKind(MirageFormBodyAndHead, MirageFormBodyAndHeadPart, true);
        if (Entity* child = npc.GetChild())
            AI_Mirage_LoadFormSprite(child->GetSprite(), child->Type, child->Variant, true);
    }
    if (type == MirageFormFloorFace)
    {
        // The step goes first so that its own choice of state and animation is replaced by state 3
        // and "Idle".
        RunOnce(npc);
        npc.State = 3;
        npc.GetSprite().Play("Idle", false);
    }
    if ((type == MirageFormPairedBoss && npc.Variant == MirageFormPairedBossSecond) || type == MirageFormLaserTwins)
    {
        RunOnce(npc);
        LoadFormSpriteOfKind(npc.Type, npc.Variant, true);
    }
    // The entity reference is what CompanionOf reads. Storing the child there makes the second
    // twin the companion, so PassOnCompanion relays its damage and runs its attacks.
    if (type == MirageFormLaserTwins)
        npc.SetEntityRef(npc.GetChild());
    if (type == MirageFormRootedTwin ||
        (type == MirageFormSwarmSplitter && npc.Variant == MirageFormSwarmSplitterBody))
        RunOnce(npc);
    if (type == MirageFormMaskedDasher)
    {
        RunOnce(npc);
        ForEachLinked(npc, [](Entity& part) {
            AI_Mirage_LoadFormSprite(part.GetSprite(), part.Type, part.Variant, true);
        });
    }
    // The heart boss has already taken one step in RunKeepingTargetInPlace, so it takes a second
    // one here.
    if (type == MirageFormSegmentedBoss || type == MirageFormBurrowingWorm || type == MirageFormHeartBoss)
        PrepareLinkedBody(npc, savedMaxHitPoints);
}

int32_t FormChangeEffectSize(const Entity& npc)
{
    // A wide shadow alone is enough for the largest effect. Otherwise a size below 13 gives 1, 13
    // up to 18 gives 2, and 18 or more gives 3.
    if (npc.Size >= 18.0f || npc.ShadowSize > 30.0f)
        return 3;
    return npc.Size < 13.0f ? 1 : 2;
}

void SpawnFormChangeEffect(Entity_NPC& npc)
{
    Entity* effect = ActiveRoom().Spawn(EntEffect, EffectMirageFormChange, npc.Position, Vector2(), &npc,
                                        FormChangeEffectSize(npc), Random());
    if (effect == nullptr)
        return;
    effect->PositionOffset = npc.PositionOffset;
    effect->DepthOffset = npc.PositionOffset.Y + 1.0f;
}

void ChangeForm(Entity_NPC& npc, int32_t bracket)
{
    // Clearing up comes first, while FormType, FormVariant and the companion reference still
    // describe the old form; ChooseForm and ReInit replace them.
    AI_Mirage_RemoveFormLeftovers(npc.FormType, npc.FormVariant, npc, CompanionOf(npc));
    if (npc.FormType == MirageFormSwarmSplitter && npc.FormVariant == MirageFormSwarmSplitterBody)
    {
        if (Entity* child = npc.GetChild())
            child->Remove();
    }
    ChooseForm(npc);
    RollRage(npc);
    ApplyVariantRules(npc);

    // ReInit sets the entity up as the form's own kind, so the boss's type, variant and health are
    // saved here and restored at the end. Health thus carries over from form to form.
    const int32_t ownType = npc.Type;
    const int32_t ownVariant = npc.Variant;
    const float ownHitPoints = npc.HitPoints;
    const float ownMaxHitPoints = npc.MaxHitPoints;
    npc.Type = npc.FormType;
    npc.Variant = npc.FormVariant;
    Log(LOG_INFO, "Changed Mirage form to %d:%u.\n", npc.FormType, static_cast<uint32_t>(npc.FormVariant));
    ReInit(npc, npc.Type, npc.Variant);
    // The form is read back from the entity, so FormType records the kind that Init settled on,
    // even if it differs from the one asked for.
    npc.FormType = npc.Type;
    npc.FormVariant = npc.Variant;
    npc.State = 0;
    npc.FormTimer = FormDuration(bracket);
    npc.FormAttacksLeft = DrawAttackCount();

    AI_Mirage_LoadFormSprite(npc.GetSprite(), npc.Type, npc.Variant, true);
    AI_Mirage_SpawnFormParts(npc, ownMaxHitPoints);
    AI_Mirage_SpawnCompanion(npc);
    npc.MiragePhase = kPhaseInForm;
    npc.StateFrame = 0;
    // This must run before the own type is restored, since PrepareForm tests npc.Type and steps
    // the routine of the form. It receives the saved maximum health, because the entity now holds
    // the form's.
    PrepareForm(npc, ownMaxHitPoints);

    npc.Type = ownType;
    npc.Variant = ownVariant;
    npc.HitPoints = ownHitPoints;
    npc.MaxHitPoints = ownMaxHitPoints;
    Write(npc, kFramesSinceTeleport, 0);
    SpawnFormChangeEffect(npc);
}

// --- Form frame -----------------------------------------------------------------------------

void HoldOwnForm(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished("Blink"))
        sprite.Play("Idle", false);
    npc.Velocity = Vector2();
    // The probes are the corners of a square 200 wide around the boss. If one of them is on screen
    // the countdown is left alone; otherwise it is cut to 30 frames, and a shorter one is kept.
    const Vector2 probes[] = {Vector2(-kOffScreenProbe, -kOffScreenProbe), Vector2(kOffScreenProbe, -kOffScreenProbe),
                              Vector2(-kOffScreenProbe, kOffScreenProbe), Vector2(kOffScreenProbe, kOffScreenProbe)};
    for (const Vector2& probe : probes)
    {
        if (Feedback().IsOnCameraScreen(npc.Position + probe))
            return;
    }
    Write(npc, kTeleportCountdown, std::min(Read(npc, kTeleportCountdown), kOffScreenTeleportFrames));
}

// The form's routine runs on the boss's health as it was; its hits of this step stay queued.
void RunFormRoutine(Entity_NPC& npc)
{
    SetAsideDamage damage;
    damage.Take(npc);
    const float hitPoints = npc.HitPoints;
    const float maxHitPoints = npc.MaxHitPoints;
    AI_Mirage_FormAttacks(npc);
    // Health the routine gained, lost or reset is put back, so within this step a form can neither
    // heal the boss nor hurt it directly.
    npc.HitPoints = hitPoints;
    npc.MaxHitPoints = maxHitPoints;
    damage.PutBack(npc);
}

bool HoleDwellerOpensHoles(const Entity_NPC& npc)
{
    return npc.Type == MirageFormHoleDweller && npc.State == 4 && npc.StateFrame == 0 && npc.GetSprite().IsFinished("");
}

void ReskinStompers(const Entity_NPC& npc)
{
    for (Entity* other : QueryAll(MirageFormStomper, npc.Variant))
    {
        ANM2& sprite = other->GetSprite();
        // Only a stomper on frame 0 of its animation is reskinned, so restarting that animation
        // below does not cut one short.
        if (other == &npc || !sprite.Loaded || sprite.MainAnimation.Data == nullptr || sprite.GetFrame() != 0)
            continue;
        // The name is copied out because it belongs to the animation data that loading the sprite
        // may replace. Names longer than 63 characters are cut, leaving room for the closing zero.
        std::array<char, kAnimationNameCapacity> name{};
        const std::string_view current = sprite.MainAnimation.GetName();
        const size_t length = std::min(current.size(), name.size() - 1);
        std::copy_n(current.data(), length, name.data());
        AI_Mirage_LoadFormSprite(sprite, MirageFormStomper, npc.Variant, true);
        sprite.Play(std::string_view(name.data(), length), false);
        other->SetInvincible(true);
    }
}

void WearOtherForm(Entity_NPC& npc)
{
    // Both values are taken before the routine runs, because it may change the state, the frame
    // and I1 that the checks below depend on.
    const bool opensHoles = HoleDwellerOpensHoles(npc);
    const int32_t i1 = npc.I1;
    RunFormRoutine(npc);
    if (npc.Type == MirageFormHoleDweller && opensHoles)
        LoadFormSpriteOfKind(MirageFormHoleDweller, MirageFormHoleDwellerHole, false);
    // Damage hurries the teleport by half its amount in frames: 25 damage takes 12 off the
    // countdown. The comparison stops it at 0, as the unsigned subtraction would otherwise wrap to
    // a huge number.
    const auto pull = static_cast<uint32_t>(npc.GetFrameDamage() * 0.5f);
    const uint32_t countdown = Read(npc, kTeleportCountdown);
    Write(npc, kTeleportCountdown, countdown > pull ? countdown - pull : 0);
    // A form's routine may turn the entity into another kind or variant. The record follows it
    // here, before UpdateForm restores the own type and the change would be lost.
    if (npc.Type != npc.FormType || npc.Variant != npc.FormVariant)
    {
        npc.FormType = npc.Type;
        npc.FormVariant = npc.Variant;
        AI_Mirage_LoadFormSprite(npc.GetSprite(), npc.Type, npc.Variant, false);
    }
    if (npc.I1 > i1)
    {
        for (Entity* part : QueryAll(npc.Type, npc.Variant + MirageFormPartVariantStep))
        {
            AI_Mirage_LoadFormSprite(npc.GetSprite(), npc.Type, npc.Variant, false);
            AI_Mirage_LoadFormSprite(part->GetSprite(), npc.Type, npc.Variant + MirageFormPartVariantStep, true);
        }
    }
    if (npc.Type == MirageFormSplitterTwin && npc.Variant == MirageFormSplitterTwinSecond && npc.IsFrame(8, 0) &&
        npc.State == 9 && npc.StateFrame == 2 && npc.SpawnerType != MirageFormSplitterTwin)
        LoadFormSpriteOfKind(MirageFormSplitterTwin, MirageFormSplitterTwinSecond, true);
    if (npc.Type == MirageFormStomper)
        ReskinStompers(npc);
}

// For these forms UpdateForm neither counts down nor teleports, so the remaining countdown carries
// over to the next form that can move.
bool NeverTeleports(int32_t formType)
{
    constexpr int32_t kStill[] = {MirageFormAnchoredBoss,   MirageFormDoorFramedBoss, MirageFormHeartBoss,
                                  MirageFormBeamBoss,       MirageFormRootedBoss,     MirageFormRootedTwin,
                                  MirageFormWallFace,       MirageFormAnchoredShooter, MirageFormSwarmSplitter,
                                  MirageFormFadingSummoner};
    return std::find(std::begin(kStill), std::end(kStill), formType) != std::end(kStill);
}

bool StartsAttack(const Entity_NPC& npc)
{
    constexpr int32_t kAttackStates[] = {6, 7, 8, 9, 10, 11, 13, 14, 15, 16};
    // Testing for frame 1 counts an attack as it begins and not on all the frames it lasts.
    // UpdateForm takes one off FormAttacksLeft for it, and at 0 AI_Mirage changes form.
    return npc.StateFrame == 1 &&
           std::find(std::begin(kAttackStates), std::end(kAttackStates), npc.State) != std::end(kAttackStates);
}

void PassOnCompanion(Entity_NPC& npc)
{
    Entity_NPC* companion = CompanionOf(npc);
    if (companion == nullptr || companion->IsDead())
        return;
    // Damage done to the companion this frame is dealt to the boss as well, so hitting either one
    // wears down the boss.
    npc.TakeDamage(companion->GetFrameDamage(), companion->GetPendingDamageFlags(), EntityRef(),
                   kCompanionHitCountdown);
    AI_Mirage_FormAttacks(*companion);
    AI_Mirage_FirePatterns(*companion);
}

float TeleportPitch(const Entity_NPC& npc)
{
    if (npc.GetChampionColorIdx() == MirageChampionHighPitch)
        return 1.5f;
    return npc.GetChampionColorIdx() == MirageChampionLowPitch ? 0.5f : 1.0f;
}

bool NearAnyPlayer(const Vector2& spot)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player != nullptr && spot.DistanceSquared(player->Position) < kPlayerClearanceSquared)
            return true;
    }
    return false;
}

// Near the target, along its way; a spot within reach of a player moves around the first player on
// a widening circle at quarter turns. After the last try the boss stays.
void Teleport(Entity_NPC& npc)
{
    Entity* target = npc.GetPlayerTarget();
    if (target != nullptr)
    {
        // The boss lands 160 to 320 units ahead of a moving target. A standing target has no
        // direction to normalise, so a random one is drawn.
        const float reach = kTeleportReach + kTeleportReach * RandomFloat();
        const Vector2 direction =
            target->Velocity == Vector2() ? BossHelpers::RandomUnit() : target->Velocity.Normalized();
        // Pulling the spot inside the room can bring it back next to a player, which is why it is
        // tested only after the clamp.
        Vector2 spot = BossHelpers::ClampIntoRoom(target->Position + direction * reach, kTeleportMargin);
        const float startDegrees = 360.0f * RandomFloat();
        int32_t tries = 0;
        bool clear = false;
        while (tries < kTeleportTries)
        {
            if (!NearAnyPlayer(spot))
            {
                clear = true;
                break;
            }
            // With a start of 30 degrees the tries go to 30, 120, 210 and 300 at radii 320, 360,
            // 400 and 440, then back to 30 at 480.
            const float angle = (startDegrees + 90.0f * static_cast<float>(tries % 4)) * kDegreesToRadians;
            const float radius = kRetryRadius + kRetryRadiusStep * static_cast<float>(tries);
            const Entity* first = Run::Player(0);
            const Vector2 centre = first != nullptr ? first->Position : target->Position;
            spot = BossHelpers::ClampIntoRoom(centre + Vector2(std::cos(angle), std::sin(angle)) * radius,
                                              kTeleportMargin);
            ++tries;
        }
        Log(LOG_INFO, "??? teleport: %d tries\n", tries);
        // Only a spot that passed the distance test is used. The spot computed after the twentieth
        // failure is dropped and the boss keeps its place.
        if (clear)
        {
            npc.Position = spot;
            npc.PlaySound(SoundMirageTeleport, 1.0f, 2, false, TeleportPitch(npc));
            // The first three entries survive the teleport; the rest start again from 0.
            std::fill(npc.OwnAttackState.begin() + 3, npc.OwnAttackState.end(), uint8_t{0});
            Write(npc, kFramesSinceTeleport, 0);
        }
    }
    // Drawn again even when no spot was found or there was no target, so a failed teleport waits
    // another 300 to 899 frames and is not retried at once.
    Write(npc, kTeleportCountdown, DrawTeleportCountdown());
}

void UpdateForm(Entity_NPC& npc)
{
    const int32_t ownType = npc.Type;
    const int32_t ownVariant = npc.Variant;
    // The entity poses as its form only while the routine and the patterns run. The own type must
    // be back before the function ends, or the next frame would not reach AI_Mirage.
    npc.Type = npc.FormType;
    npc.Variant = npc.FormVariant;
    if (npc.FormType == NpcMirage)
        HoldOwnForm(npc);
    else
        WearOtherForm(npc);
    AI_Mirage_FirePatterns(npc);
    npc.Type = ownType;
    npc.Variant = ownVariant;

    const bool raging = Read(npc, kRageFrames) != 0;
    // The colour is set on every frame, so the red tint goes away by itself once the rage frames
    // reach 0.
    npc.SetColor(raging ? ColorMod::FromRGB(1.0f, 0.7f, 0.7f) : ColorMod::FromRGB(1.0f, 1.0f, 1.0f), -1, 255, false,
                 true);
    // Counted before the teleport below, which sets the field back to 0 when the boss moves.
    Write(npc, kFramesSinceTeleport, Read(npc, kFramesSinceTeleport) + 1);
    if (!NeverTeleports(npc.FormType))
    {
        uint32_t countdown = Read(npc, kTeleportCountdown);
        // The teleport comes on the frame the countdown reaches 0, including when damage in
        // WearOtherForm has already pulled it there.
        if (countdown > 0)
            Write(npc, kTeleportCountdown, --countdown);
        if (countdown == 0)
            Teleport(npc);
    }
    if (StartsAttack(npc) && npc.FormAttacksLeft > 0)
        --npc.FormAttacksLeft;
    PassOnCompanion(npc);
}

} // namespace

namespace Mirage {

EntityList::EL UpdateList()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? EntityList::EL(list->GetUpdateList()) : EntityList::EL();
}

Entity_NPC* CompanionOf(const Entity_NPC& npc)
{
    return Entity_NPC::From(npc.GetEntityRef());
}

void ReInit(Entity_NPC& npc, int32_t type, int32_t variant)
{
    // The position is held inside the room by the size the entity has before Init, then put back
    // afterwards so that a form change happens on the spot. The appearing flag is cleared so that
    // the new form does not start out as appearing.
    const Vector2 at = BossHelpers::ClampIntoRoom(npc.Position, npc.Size);
    npc.ClearReferences();
    npc.Init(type, variant, 0, Random());
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.Position = at;
}

} // namespace Mirage

void AI_Mirage_RemoveFormLeftovers(int32_t formType, int32_t formVariant, Entity_NPC& mirage, Entity* companion)
{
    const bool hasCompanion = companion != nullptr;
    // The companion's type and variant are copied first, since the loop may remove the companion
    // itself. Everything of that kind goes, while the first test takes only bosses and spares the
    // Mirage.
    const int32_t companionType = hasCompanion ? companion->Type : 0;
    const int32_t companionVariant = hasCompanion ? companion->Variant : 0;
    for (Entity* other : UpdateList())
    {
        if (other != &mirage && other->IsBoss() && other->Type == formType && other->Variant == formVariant)
            other->Remove();
        else if (hasCompanion && other->Type == companionType && other->Variant == companionVariant)
            other->Remove();
    }
    if (formType == MirageFormBodyAndHead)
    {
        for (Entity* part : QueryAll(MirageFormBodyAndHead, MirageFormBodyAndHeadPart))
            part->Remove();
    }
    if (formType == MirageFormFloorFace)
    {
        for (Entity* effect : QueryAll(EntEffect, MirageLeftoverFloorFaceEffect))
            effect->Remove();
    }
    for (Entity* laser : QueryAll(EntLaser, -1))
    {
        // Lasers spawned by a player stay; all others go, whichever enemy cast them.
        if (laser->SpawnerType != EntPlayer)
            laser->Remove();
    }
    for (Entity* fly : QueryAll(MirageLeftoverCornFly, 0))
        fly->Remove();
}

void AI_Mirage_Enrage(Entity_NPC& npc)
{
    npc.SaturateStateField();
}

void AI_Mirage(Entity_NPC& npc)
{
    const int32_t bracket = HealthBracket(npc);
    // Death is tested before the phase, so it interrupts a form at any point. The two dying phases
    // return early, and no form logic runs during them.
    if (npc.IsDead())
    {
        StartDying(npc);
        return;
    }
    switch (npc.MiragePhase)
    {
    case kPhaseFlashes:
        UpdateFlashes(npc);
        return;
    case kPhaseScream:
        UpdateScream(npc);
        return;
    case kPhaseStart:
        StartFight(npc, bracket);
        return;
    default:
        break;
    }
    if (npc.MiragePhase == kPhaseInForm)
    {
        if (npc.FormTimer > 0)
            --npc.FormTimer;
        // A form ends when its time is up or its attacks are spent, whichever comes first. The
        // change itself follows further down on the same frame.
        if (npc.FormTimer == 0 || npc.FormAttacksLeft == 0)
        {
            npc.MiragePhase = kPhaseChangeForm;
            npc.StateFrame = 0;
        }
    }
    // The limit grows as health falls: 0 at full health, 80 x 0.75 = 60 at a quarter. It is 0 in
    // the own form and when there is no maximum to divide by.
    npc.DamageLimitSeconds = npc.FormType == NpcMirage || npc.MaxHitPoints == 0.0f
                                 ? 0.0f
                                 : kDamageLimitSecondsAtDeath * (1.0f - npc.HitPoints / npc.MaxHitPoints);
    // ChangeForm already sets the in-form phase, but the else keeps UpdateForm for the next frame,
    // so a new form is set up on one frame and acts on the next.
    if (npc.MiragePhase == kPhaseChangeForm)
        ChangeForm(npc, bracket);
    else if (npc.MiragePhase == kPhaseInForm)
        UpdateForm(npc);
}

namespace {

// Registers only the boss's own type. Forms run through the routines of the types they borrow.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMirage, &AI_Mirage);

} // namespace
