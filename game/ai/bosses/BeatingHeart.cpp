// A heart held in place that beats ever faster as it weakens: it brings out monsters from a list
// that changes with its health, pulls back out of reach to rain shots, comes down again, fires
// rotating beams when nearly dead, and takes the whole room with it when it dies. A second picture
// of it, spawned at set-up, mirrors how it shows.
#include <algorithm>
#include <array>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Two layers of state: State says whether the heart beats or attacks, while I1 says how it shows
// and whether it is within reach. A retracted heart stays in the beat state even while it fires.
constexpr int32_t kStateBeat = 3;
constexpr int32_t kStateAttack = 8;
// Display modes (I1): beating at levels 1-3, coming down, retracted.
constexpr int32_t kModeComingDown = 4;
constexpr int32_t kModeRetracted = 5;
// Stands in AuxCounter only during set-up; later in the same call AI_Type78 replaces it with a
// phase from 1 to 3.
constexpr int32_t kSetUpPhase = 4;
// Budget held in V1.X that decides how long the heart stays down. Each beating call takes 1, and a
// call with damage takes 3 more: untouched it lasts 101 calls before going below zero, hurt in
// every call only 26.
constexpr float kExposure = 100.0f;
constexpr int32_t kDecisionCooldown = 75;
// ProjectileCooldown must fall below this before a retracted heart returns. After a decision has
// set it to 75, that takes 36 steps.
constexpr int32_t kComeDownCooldown = 40;
constexpr int32_t kComeDownFrames = 30;
constexpr int32_t kUntouchableFrames = 5;
// Counted in StateFrame; the beam attack may run longer, until its beams are gone.
constexpr int32_t kAttackFrames = 180;
constexpr float kPlayerRow = 370.0f;
// At or below this share of its health every decision is the beam attack.
constexpr float kLastStand = 0.2f;
constexpr int32_t kBeamAttack = 9;
constexpr int32_t kHiddenVolley = 8;
constexpr int32_t kListSlots = 8;
constexpr float kTwoPi = 6.2831855f;

using SummonList = std::array<int32_t, kListSlots>;

// Length is where AdvanceList wraps. CurrentEntry checks only against the size of the buffer, so a
// slot past Length would read as 0, an attack.
struct ListRef
{
    SummonList Slots;
    int32_t Length;
};

// The summon lists by variant and phase; an entry 0 is an attack instead of a summon. The slots
// past a list's length keep the buffer's first contents.
const ListRef kLists[2][3] = {
    {
        {{NpcTurningEye, NpcFanHeadShooter, NpcRegrowingWalker, 0, 0, 0, 0, 0}, 3},
        {{NpcSpittingBurrower, NpcCordedWalker, NpcRegrowingWalker, 0, 0, 0, 0, 0}, 3},
        {{NpcLobbingWanderer, 0, NpcBouncingVolleyFloater, 0, NpcRoamingHeart, 0, 0, 0}, 6},
    },
    {
        {{NpcTurningEye, NpcFanHeadShooter, NpcBurrowingBoss, NpcBouncingSplitterLarge, 0, 0, 0, 0}, 4},
        {{NpcShieldedCharger, NpcLobbingWanderer, NpcBouncingSplitterLarge, NpcSwallower, 0, 0, 0, 0}, 4},
        {{NpcSpittingBurrower, 0, NpcRegrowingWalker, 0, NpcBouncingVolleyFloater, 0, NpcRoamingHeart, 0}, 8},
    },
};

struct SummonRule
{
    int32_t PerSummon;
    int32_t HiddenCap;
    int32_t EnemyLimit;
};

// Unlisted monsters get the default, so a new list entry works without a rule. Entry 0 would get
// it too, which is why both callers deal with 0 before asking.
SummonRule RuleFor(int32_t entry)
{
    switch (entry)
    {
    case NpcRegrowingWalker:
    case NpcBuriedSprayer:
        return {3, 6, 3};
    case NpcRockSurprise:
        return {3, 5, 2};
    case NpcSwallower:
    case NpcBouncingSplitterLarge:
    case NpcBurrowingBoss:
        return {1, 1, 1};
    case NpcShieldedCharger:
        return {2, 4, 2};
    case NpcFastChargingWorm:
    case NpcSpittingBurrower:
    case NpcLeapingBurrower:
    case NpcFanHeadShooter:
        return {3, 6, 2};
    case NpcTurningEye:
        return {2, 4, 1};
    case NpcLobbingWanderer:
    case NpcBouncingVolleyFloater:
        return {4, 7, 3};
    case NpcRoamingHeart:
        return {4, 6, 4};
    case NpcCordedWalker:
        return {2, 4, 3};
    default:
        return {3, 6, 3};
    }
}

// Recomputed from health in each call of AI_Type78, so it can change in the middle of an attack or
// a descent.
int32_t Phase(const Entity_NPC& npc)
{
    return npc.AuxCounter;
}

const ListRef& CurrentList(const Entity_NPC& npc)
{
    const int32_t row = npc.Variant == BeatingHeartSecondList ? 1 : 0;
    // Keeps the set-up value 4 from indexing past the three lists of a row.
    const int32_t phase = std::clamp(Phase(npc), 1, 3);
    return kLists[row][phase - 1];
}

// ProjectileDelay serves as the cursor into the summon list. A bad value is logged and set back to
// the first entry instead of reading outside the array.
int32_t CurrentEntry(Entity_NPC& npc)
{
    if (npc.ProjectileDelay < 0 || npc.ProjectileDelay >= kListSlots)
    {
        Log(LOG_ASSERT, "Type78: summon index %d out of range\n", npc.ProjectileDelay);
        npc.ProjectileDelay = 0;
    }
    return CurrentList(npc).Slots[static_cast<size_t>(npc.ProjectileDelay)];
}

void AdvanceList(Entity_NPC& npc)
{
    if (++npc.ProjectileDelay >= CurrentList(npc).Length)
        npc.ProjectileDelay = 0;
}

// The large splitter stands in the second row for both phase 1 and phase 2, and comes as variant 0
// in the first and variant 1 in the second.
int32_t SummonVariant(int32_t entry, int32_t phase)
{
    return entry == NpcBouncingBurster || entry == NpcRockSurprise || (entry == NpcBouncingSplitterLarge && phase == 2)
               ? 1
               : 0;
}

// The phase by health: 1 from 0.6833 of it, 2 from 0.35, 3 below.
int32_t PhaseFor(float fraction)
{
    if (fraction >= 0.6833f)
        return 1;
    return fraction >= 0.35f ? 2 : 3;
}

void CryInPain(Entity_NPC& npc)
{
    // The threshold is rolled anew in every call, from 10 to 29. Damage of 20 in one frame
    // therefore gets past it half the time, and damage of 30 every time.
    const float r = 10.0f + static_cast<float>(Random() % 20);
    if (npc.GetFrameDamage() > r)
        npc.PlaySound(SoundHeartPain, 1.0f, 25 + static_cast<int32_t>(Random() % 30), false, 1.0f);
}

void PlacePlayersBelow(const Entity_NPC& npc)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        auto* player = Entity_Player::From(Run::Player(i));
        if (player == nullptr)
            continue;
        // The first player stands exactly under the heart; the others are put on a circle of
        // radius 20 around that spot at random angles, so that they don't all share one point.
        Vector2 spot(npc.Position.X, kPlayerRow);
        if (i > 0)
        {
            const float angle = RandomFloat() * kTwoPi;
            spot += Vector2(std::cos(angle), std::sin(angle)) * 20.0f;
        }
        player->CoOp.SetPositionWithFamiliars(spot);
    }
}

void SetUp(Entity_NPC& npc)
{
    if (npc.SpawnGridIndex >= 0)
        PlacePlayersBelow(npc);
    // The hold point: AI_Type78 steers back to it in every call.
    npc.TargetPosition = npc.Position;
    // I2 remembers the phase of the last decision. As -1 equals no phase, it means that none has
    // been made yet.
    npc.I2 = -1;
    npc.AuxCounter = kSetUpPhase;
    npc.I1 = 1;
    npc.ProjectileDelay = 0;
    npc.V1.X = kExposure;
    npc.ProjectileCooldown = 0;
    npc.StateFrame = 0;
    npc.State = kStateBeat;
    // The companion has the same type, so it enters through AI_Type78 and is told apart by its
    // variant. Its parent must be set before the Update, because a companion without one kills
    // itself.
    if (Entity_NPC* companion = SpawnNpc(npc.Type, BeatingHeartCompanion, npc.Position + Vector2(0.0f, 1.0f), &npc))
    {
        companion->SetParent(&npc);
        npc.SetChild(companion);
        companion->Update();
    }
}

// Driven by the animation's own "Heartbeat" event, so thump, shake and shockwave stay in step with
// the picture. The animation data is checked first, before the event is asked for.
void Heartbeat(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    if (sprite.GetAnimationData(sprite.MainAnimation.GetName()) == nullptr || !sprite.IsEventTriggered("Heartbeat"))
        return;
    const bool hidden = npc.I1 == kModeRetracted;
    // A heart that is hidden or on its way down beats at the slowest level whatever its phase.
    const int32_t level = npc.I1 == kModeComingDown || hidden ? 1 : Phase(npc);
    float strength = 0.01f;
    float timeStep = 0.1f;
    int32_t lifeSpan = 5;
    struct Beat
    {
        int32_t Shake;
        float TimeStep;
        int32_t LifeSpan;
        float Pitch;
        int32_t Sound;
    };
    static constexpr Beat kBeats[3] = {{3, 0.02f, 48, 0.1f, SoundHeartbeatSlow},
                                       {3, 0.025f, 30, 0.15f, SoundHeartbeatMiddle},
                                       {4, 0.03f, 12, 0.2f, SoundHeartbeatFast}};
    const Beat& beat = kBeats[std::clamp(level, 1, 3) - 1];
    // Out of reach the heart keeps the short default wave and doesn't shake the screen; within
    // reach the table takes over, with waves that step faster and live shorter as the phase rises.
    if (!hidden)
    {
        Run::ShakeScreen(beat.Shake);
        timeStep = beat.TimeStep;
        lifeSpan = beat.LifeSpan;
        strength = 0.008f;
    }
    npc.PlaySound(SoundHeartThump, 0.5f, 2, false, beat.Pitch);
    npc.PlaySound(beat.Sound, 1.0f, 2, false, 1.0f);
    ActiveRoom().StartRoomShockwave(npc.Position, strength, lifeSpan, timeStep);
}

// Refills the exposure budget and restarts StateFrame, which times both the descent and its
// untouchable start. Moving the list on here means that the entry called while hidden gives way to
// the next.
void ComeDown(Entity_NPC& npc)
{
    npc.PlaySound(SoundHeartComeDown, 1.0f, 2, false, 1.0f);
    npc.PlaySound(SoundHeartRumble, 1.0f, 45, false, 1.0f);
    npc.V1.X = kExposure;
    npc.I1 = kModeComingDown;
    npc.StateFrame = 0;
    Run::ShakeScreen(15);
    ActiveRoom().StartRoomShockwave(npc.Position, 0.01f, 100, 0.015f);
    AdvanceList(npc);
}

void TryComingDown(Entity_NPC& npc)
{
    // The last decision fell in phase 2 and health has since dropped to phase 3 while the heart
    // was retracted: it then returns at once, without waiting for the cooldown.
    const bool lateReturn = Phase(npc) == 3 && npc.I2 == 2 && npc.I1 == kModeRetracted;
    if (npc.ProjectileCooldown < kComeDownCooldown || lateReturn)
        ComeDown(npc);
}

// Steps the display mode while no attack runs: beating until the exposure is spent, then
// retracted, then coming down, which ends in an attack.
void Beat(Entity_NPC& npc)
{
    const int32_t phase = Phase(npc);
    if (npc.I1 >= 1 && npc.I1 <= 3)
    {
        npc.I1 = phase;
        npc.StateFrame = 0;
        npc.V1.X -= 1.0f;
        // In phase 3 the budget may run below zero without effect: the heart no longer retracts.
        if (npc.V1.X < 0.0f && phase != 3)
        {
            npc.PlaySound(SoundHeartRetract, 1.0f, 2, false, 1.0f);
            // The mode has to be set before the choice, since AI_Type78_ChooseAttack reads it to
            // pick the hidden volley and to leave State alone.
            npc.I1 = kModeRetracted;
            npc.StateFrame = 0;
            AI_Type78_ChooseAttack(npc);
        }
        return;
    }
    if (npc.I1 == kModeComingDown && npc.StateFrame > kComeDownFrames)
    {
        // The mode is still "coming down" here, so a full attack is chosen; Attack then sets the
        // mode back to the phase and the heart beats in the open again.
        AI_Type78_ChooseAttack(npc);
        return;
    }
    if (npc.I1 == kModeRetracted || (npc.I1 == kModeComingDown && phase == 3))
        TryComingDown(npc);
}

void ShowWhetherReachable(Entity_NPC& npc)
{
    // StateFrame restarts at 0 with the descent, so its values 0 to 5 are still out of reach.
    // Collision and shadow follow the same flag, and without a config there is no shadow either.
    const bool away = npc.I1 == kModeRetracted || (npc.I1 == kModeComingDown && npc.StateFrame <= kUntouchableFrames);
    npc.SetEntityCollisionClass(away ? EntityCollisionClass::None : EntityCollisionClass::All);
    const EntityConfig::Entity* config = npc.GetConfig();
    npc.ShadowSize = away || config == nullptr ? 0.0f : config->ShadowSize;
}

void SpawnMonster(Entity_NPC& npc, int32_t entry, const Vector2& at)
{
    Spawn(entry, SummonVariant(entry, Phase(npc)), at, Vector2(), &npc);
}

void SummonWhileHidden(Entity_NPC& npc, int32_t entry)
{
    if (entry == 0)
    {
        npc.V2.X += 1.0f;
        return;
    }
    const SummonRule rule = RuleFor(entry);
    // For the turning eye the rule is {2, 4, 1}: at most two enemies may be alive (2 - 2 is below
    // 1). If the open summon left V2.X at 2, two more can come before the cap of 4. One call adds
    // one monster at most.
    if (AliveEnemies(npc) - 2 >= rule.EnemyLimit || npc.V2.X >= static_cast<float>(rule.HiddenCap))
        return;
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    // A random point 30 below the top edge and at least 30 in from either side: with a room from X
    // 60 to 580, X falls between 90 and 550. The room then looks for a free place near it.
    const Vector2 near(topLeft.X + 30.0f + RandomFloat() * (bottomRight.X - topLeft.X - 60.0f), topLeft.Y + 30.0f);
    SpawnMonster(npc, entry, ActiveRoom().FreePickupSpawnPosition(near, 0.0f, false));
    npc.V2.X += 1.0f;
}

void SummonInTheOpen(Entity_NPC& npc, int32_t entry)
{
    const bool farOut = entry == NpcSwingingAnchor || (entry == NpcTurningEye && ActiveRoom().RoomFrameCount() < 100);
    const float d = farOut ? 180.0f : 40.0f;
    npc.PlaySound(SoundHeartSummon, 1.0f + 0.1f * static_cast<float>(Phase(npc)), 2, false, 1.0f);
    // Three come out on one spot 80 below the heart, whatever PerSummon says, and V2.X keeps its
    // earlier count.
    if (entry == NpcSwallower)
    {
        for (int32_t i = 0; i < 3; ++i)
            SpawnMonster(npc, entry, npc.Position + Vector2(0.0f, 2.0f * d));
        return;
    }
    const int32_t n = RuleFor(entry).PerSummon;
    // The open summon starts the count afresh; what SummonWhileHidden adds later goes on top.
    npc.V2.X = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        Vector2 offset(0.0f, d);
        if (n > 1)
        {
            // Spreads the monsters over a flattened half circle below the heart. With n = 3 and d
            // = 40 the offsets are (40, 0), (0, 32) and (-40, 0). A single monster goes straight
            // down instead, as n - 1 would be a division by zero.
            const float a = 3.1415927f * static_cast<float>(i) / static_cast<float>(n - 1);
            offset = Vector2(d * std::cos(a), 0.8f * d * std::sin(a));
        }
        SpawnMonster(npc, entry, npc.Position + offset);
        npc.V2.X += 1.0f;
    }
}

void Decide(Entity_NPC& npc, int32_t entry)
{
    // Entry 0 and low health both lead to an attack; otherwise the heart summons.
    if (entry != 0 && HealthFraction(npc) > kLastStand)
    {
        SummonInTheOpen(npc, entry);
        npc.ProjectileCooldown = kDecisionCooldown;
        // In phases 1 and 2 the cursor stays after a summon, so SummonWhileHidden goes on with the
        // same monster until ComeDown moves the list.
        if (Phase(npc) == 3)
            AdvanceList(npc);
    }
    else
    {
        AI_Type78_ChooseAttack(npc);
        npc.ProjectileCooldown = kDecisionCooldown;
        AdvanceList(npc);
    }
    npc.I2 = Phase(npc);
}

bool OwnBeamsRemain(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    for (Entity* entity : list->GetUpdateList())
    {
        // Beams are matched by the type of their spawner, not by this very heart, so those of
        // another heart in the room count as well.
        if (entity->Type == EntLaser && entity->Variant == LaserBeam && entity->Exists() &&
            entity->SpawnerType == npc.Type)
            return true;
    }
    return false;
}

void Attack(Entity_NPC& npc)
{
    // V1.Y holds the attack number as a float; the values are small whole numbers, so the
    // conversion loses nothing.
    const int32_t kind = static_cast<int32_t>(npc.V1.Y);
    AI_Type78_FirePattern(npc, kind, npc.StateFrame);
    npc.I1 = Phase(npc);
    // Other attacks end once StateFrame passes 180. The beams can outlive that, and going back to
    // beating early could start a new attack over them.
    if (npc.StateFrame > kAttackFrames && !(kind == kBeamAttack && OwnBeamsRemain(npc)))
    {
        npc.State = kStateBeat;
        npc.StateFrame = 0;
    }
}

void Animate(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    switch (npc.I1)
    {
    case 1:
        sprite.Play("Heartbeat1", false);
        break;
    case 2:
        sprite.Play("Heartbeat2", false);
        break;
    case 3:
        sprite.Play("Heartbeat3", false);
        break;
    case kModeComingDown:
        sprite.Play("HeartComedown", false);
        break;
    case kModeRetracted:
        // The retracting animation plays through once, then the hidden beat takes over. The second
        // test holds it there, since the first is no longer met once the animation has changed.
        if (sprite.IsFinished("HeartRetracted") || sprite.IsPlaying("HeartHidingHeartbeat"))
            sprite.Play("HeartHidingHeartbeat", false);
        else
            sprite.Play("HeartRetracted", false);
        break;
    default:
        break;
    }
}

void Dies(Entity_NPC& npc)
{
    npc.PlaySound(SoundHeartDeath, 1.0f, 2, false, 1.0f);
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        for (Entity* entity : list->GetUpdateList())
        {
            // Takes along whatever still keeps the doors shut, apart from the heart itself, which
            // is already dying.
            if (entity != &npc && !entity->IsDead() && entity->CanShutDoors())
                entity->Kill();
        }
    }
    // Killed through the child reference, so its end doesn't depend on the door test above.
    if (Entity* companion = npc.GetChild())
        companion->Kill();
    ActiveRoom().EmitBloodFromWalls(30, 7);
}

} // namespace

// Stores the attack number in V1.Y: 0 to 3 in phase 1, 2 to 7 in phase 2, 0 to 7 in phase 3. In
// phase 2, for example, the roll is 2 + Random() % 6. StateFrame restarts because the patterns use
// it as their clock.
void AI_Type78_ChooseAttack(Entity_NPC& npc)
{
    int32_t lo = kHiddenVolley;
    int32_t hi = kHiddenVolley;
    // A retracted heart gets the hidden volley and stays in the beat state, so Beat can still
    // bring it down while AI_Type78 fires the pattern.
    if (npc.I1 != kModeRetracted)
    {
        npc.State = kStateAttack;
        const int32_t phase = Phase(npc);
        lo = phase == 2 ? 2 : 0;
        hi = phase == 1 ? 3 : 7;
    }
    npc.V1.Y = static_cast<float>(lo + static_cast<int32_t>(Random() % static_cast<uint32_t>(hi - lo + 1)));
    npc.StateFrame = 0;
    // Checked last so that it overrides the roll.
    if (HealthFraction(npc) <= kLastStand)
        npc.V1.Y = static_cast<float>(kBeamAttack);
}

namespace {

// Speed and number of shots travel as the two parts of one vector, while the starting angle goes
// into the caller's params, which are changed in place.
void Ring(Entity_NPC& npc, const Vector2& from, float speed, int32_t count, float angle,
          Entity_NPC::ProjectileParams& params)
{
    params.CircleAngle = angle;
    npc.FireProjectiles(from, Vector2(speed, static_cast<float>(count)), 9, params);
}

void SpinningBeams(Entity_NPC& npc)
{
    // Delay, direction and turns are rolled once for all four beams, so they start together and
    // stay at right angles to each other. They begin on the diagonals (-135, -45, 45 and 135
    // degrees) and are given 180 to 720 degrees to turn.
    const int32_t delay = 15 + static_cast<int32_t>(Random() % 30);
    const float sign = (Random() & 1) != 0 ? 1.0f : -1.0f;
    const float turns = static_cast<float>(1 + (Random() & 3));
    for (int32_t i = 0; i < 4; ++i)
    {
        const float angle = 90.0f * static_cast<float>(i) - 135.0f;
        Entity_Laser* laser = ShootAngle(LaserBeam, npc.Position + Vector2(0.0f, -30.0f), angle, 90, Vector2(), &npc);
        if (laser == nullptr)
            continue;
        laser->SetActiveRotation(delay, sign * 180.0f * turns, sign * 2.0f, true);
        laser->Update();
    }
}

bool HeartbeatNow(const Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    return sprite.GetAnimationData(sprite.MainAnimation.GetName()) != nullptr && sprite.IsEventTriggered("Heartbeat");
}

} // namespace

// Called once per frame for a running attack. Frame is the attack's StateFrame starting at 0, and
// each pattern derives its rhythm and angle from that alone, so nothing has to be stored between
// calls.
void AI_Type78_FirePattern(Entity_NPC& npc, int32_t kind, int32_t frame)
{
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = 5.0f;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    params.Scale = 1.5f;
    params.BulletFlags |= ProjectileFlag(ProjectileHitsEnemies);
    const Vector2 aimAt = UnitOrZero(TargetPositionOf(npc) - npc.Position);
    const float aim = std::atan2(aimAt.Y, aimAt.X);
    const float f = static_cast<float>(frame);
    // One full turn in 180 frames: frame 90 gives half a turn.
    const float spin = f / 6.0f / 30.0f * kTwoPi;
    const int32_t ringCount = Phase(npc) == 3 ? 4 : 10;
    switch (kind)
    {
    case 0:
    {
        // The gap between shots shrinks from 6 frames to 5 at frame 90 and to 3 from frame 180 on.
        // The clamp keeps it from reaching 0, which the modulo below could not take.
        const int32_t k = static_cast<int32_t>(std::round(6.0f - 3.0f * std::clamp(f / 180.0f, 0.0f, 1.0f)));
        // The angle grows with the square of time, so the spiral winds up: at frame 100, t is
        // about 199, already more than a full turn of 180.
        const float t = (f * f - f) * 0.01f + f;
        if (frame % k == 0)
            Ring(npc, npc.Position, 3.0f, 2, t / 6.0f / 30.0f * kTwoPi, params);
        break;
    }
    case 1:
        // The cosine rocks the ring up to 20 degrees to either side instead of turning it.
        if (frame % 18 == 0)
            Ring(npc, npc.Position, 3.0f, 8, std::cos(spin) * 10.0f / 6.0f / 30.0f * kTwoPi, params);
        break;
    case 2:
    case 3:
        if (kind == 3)
            params.BulletFlags |= ProjectileFlag(ProjectilePulseAlongPath);
        if (HeartbeatNow(npc))
            Ring(npc, npc.Position, 5.0f, ringCount, spin, params);
        break;
    case 4:
        params.BulletFlags |= ProjectileFlag(ProjectilePulseAlongPath);
        if (frame % 6 == 0)
            Ring(npc, npc.Position, 3.0f, 3, spin, params);
        break;
    case 5:
        params.BulletFlags |= ProjectileFlag(ProjectilePulseAlongPath);
        // Three shots swing up to 120 degrees either way, and one full swing takes 200 frames.
        if (frame % 4 == 0)
            Ring(npc, npc.Position, 3.5f, 3, std::cos(f * 0.9424779f / 30.0f) * kTwoPi / 3.0f, params);
        break;
    case 6:
        // A single aimed shot each time, whose speed climbs from 8 to 15 over the first 60 frames.
        if (frame % 4 == 0)
            Ring(npc, npc.Position, 8.0f + 7.0f * std::clamp(static_cast<float>(npc.StateFrame) / 60.0f, 0.0f, 1.0f), 1,
                 aim, params);
        break;
    case 7:
        if (frame % 4 == 0)
            Ring(npc, npc.Position, 6.0f, 5, -aim, params);
        break;
    case kHiddenVolley:
        // The shots start near the top edge of the room rather than at the heart, so the ring's
        // allowed direction is set to point down into the room.
        params.FireDirectionLimit = Vector2(0.0f, 1.0f);
        params.DotProductLimit = 0.0f;
        if (HeartbeatNow(npc))
            Ring(npc, Vector2(npc.Position.X, RoomTopLeft().Y + 20.0f), 5.0f, Phase(npc) == 3 ? 4 : 8, spin, params);
        break;
    case kBeamAttack:
        // An exact frame, so the four beams are created once per attack.
        if (frame == 2)
            SpinningBeams(npc);
        break;
    default:
        break;
    }
}

void AI_Type78_Companion(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable | EntityFlag::NoKillNotify);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.State = kStateBeat;
    }
    // The parent is looked up anew in each call; when it is gone the companion goes too.
    const auto* heart = Entity_NPC::From(npc.GetParent());
    if (heart == nullptr)
    {
        npc.Kill();
        return;
    }
    // Height is fixed in the room and doesn't follow the heart; X stays where it was spawned.
    npc.Position.Y = 255.0f;
    static constexpr const char* kShows[5] = {"Heartbeat1", "Heartbeat2", "Heartbeat3", "HeartSummon", "HeartRetracted"};
    // The display mode minus one is the index, so mode 4 shows "HeartSummon" while the heart
    // itself plays "HeartComedown". The range test guards the array.
    if (heart->I1 >= 1 && heart->I1 <= kModeRetracted)
        npc.GetSprite().Play(kShows[heart->I1 - 1], false);
}

// The order matters: the phase is refreshed before the list is read, the display mode settled
// before reach and hidden fire depend on it, and a new decision made before the attack step, so an
// attack chosen in this call runs its frame 0 at once.
void AI_Type78(Entity_NPC& npc)
{
    if (npc.Variant == BeatingHeartCompanion)
    {
        AI_Type78_Companion(npc);
        return;
    }
    CryInPain(npc);
    if (npc.State == Entity_NPC::kStateInit)
        SetUp(npc);
    npc.Friction *= 0.8f;
    // Set to the whole distance back to the hold point, so any push is answered straight away.
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.GetFrameDamage() > 0.0f)
        npc.V1.X -= 3.0f;
    if (Phase(npc) == 3)
        npc.MakeSplat(0.2f + 0.5f * RandomFloat());
    npc.AuxCounter = PhaseFor(HealthFraction(npc));
    // A decision is due and the phase has changed since the last one, so the new phase's list
    // starts from its first entry.
    if (npc.State == kStateBeat && npc.ProjectileCooldown < 0 && npc.I2 != Phase(npc))
        npc.ProjectileDelay = 0;
    Heartbeat(npc);
    // Read before Beat, which may move the cursor on in ComeDown; the rest of this call still
    // works with the old entry.
    const int32_t entry = CurrentEntry(npc);
    if (npc.State == kStateBeat)
        Beat(npc);
    ShowWhetherReachable(npc);
    if (npc.I1 == kModeRetracted)
    {
        AI_Type78_FirePattern(npc, static_cast<int32_t>(npc.V1.Y), npc.StateFrame);
        SummonWhileHidden(npc, entry);
    }
    // The cooldown stands still during attacks and while three or more enemies live, so clearing
    // the room brings the next decision sooner. In phase 3 an attack entry counts down regardless.
    if ((AliveEnemies(npc) < 3 && npc.State != kStateAttack) || (Phase(npc) == 3 && entry == 0))
        --npc.ProjectileCooldown;
    if (npc.State == kStateBeat && npc.ProjectileCooldown < 0)
        Decide(npc, entry);
    if (npc.State == kStateAttack)
        Attack(npc);
    Animate(npc);
    if (npc.IsDead())
        Dies(npc);
    // The one place where the clock advances: a StateFrame set to 0 during this call is read as 1
    // in the next.
    ++npc.StateFrame;
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBeatingHeart, &AI_Type78);

} // namespace
