// A heavy boss that sits and, by weights that depend on how far its target is, sucks the room
// toward itself and then vomits shots, jumps onto its target with a landing shockwave, or farts
// out monsters or a shower of shots. The patterned form shrugs off creep, fires rings and drops
// heaps; the spider form never sucks, cracks the floor as it lands and calls up more monsters.
#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Runs the boss as a state machine in which sprite animations time the work: sucking leads to
// vomiting, a jump leads to a landing, and vomiting, landing and farting all return to idle, where
// the next attack is drawn. AI_Type264 is the entry point and calls one state routine per update,
// with named animation events opening and closing the windows in which shots, pulls and sounds
// happen. SubType picks the variations inside those routines. The jump and the landing share I1 as
// their phase, while I2 counts dropped heaps for the whole fight.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateLand = 7;
constexpr int32_t kStateVomit = 8;
constexpr int32_t kStateFart = 10;
constexpr int32_t kStateSuck = 16;
// The jump's phases: plain, allowed to land early, past its animation, landing early.
constexpr int32_t kJumpPlain = 0;
constexpr int32_t kJumpMayLandEarly = 1;
// The order of the values matters: Jump treats anything below this one as still playing the jump
// animation.
constexpr int32_t kJumpAnimationDone = 2;
constexpr int32_t kJumpEarlyLanding = 3;
constexpr int32_t kMostHeaps = 8;
constexpr uint32_t kCreepDamage = 0x200;
constexpr uint64_t kShotSpin = 0x200000;
constexpr int32_t kRingMode = 9;
constexpr float kSuckReach = 600.0f;
constexpr float kSuckPull = 0.9f;

void GlobalSound(const Entity_NPC& npc, int32_t id)
{
    Run::PlaySound(id, 1.0f, 2, false, ChampionPitch(npc));
}

bool Event(Entity_NPC& npc, const char* name)
{
    return npc.GetSprite().IsEventTriggered(name);
}

// Stays true after the event has passed, where Event marks the moment itself. Two of these calls,
// one negated, make a window between two events.
bool After(Entity_NPC& npc, const char* name)
{
    return npc.GetSprite().WasEventTriggered(name);
}

bool Finished(Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

Entity* TargetOf(Entity_NPC& npc)
{
    return npc.GetPlayerTarget();
}

// Without a target the boss's own position is returned, so the distance is zero: ChooseAttack then
// uses its close-range weights, and aimed shots get no push in any direction.
Vector2 TargetPositionNow(Entity_NPC& npc)
{
    Entity* target = TargetOf(npc);
    return target != nullptr ? target->Position : npc.Position;
}

Vector2 TargetVelocity(Entity_NPC& npc)
{
    Entity* target = TargetOf(npc);
    return target != nullptr ? target->Velocity : Vector2();
}

void BackToIdle(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
}

// The patterned form hides its spots (layers 2 to 7).
void HideSpots(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    for (int32_t layer = 2; layer <= 7; ++layer)
    {
        AnmLayerState* state = sprite.GetLayer(layer);
        if (state == nullptr)
        {
            // A missing layer is logged and skipped, so the remaining ones are still hidden.
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), layer);
            continue;
        }
        state->Visible = false;
    }
}

// Runs once, on the initial update. This is the only place I2 is cleared, which makes the heap
// limit hold for the whole fight.
void SetUp(Entity_NPC& npc)
{
    npc.ShadowOffset.Y = 5.0f;
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    npc.I2 = 0;
    if (npc.SubType == GorgingFormPatterned)
        HideSpots(npc);
}

// Works on damage that is still pending: hits with the creep flag stay in the list with their
// amount set to zero, so the indices remain valid during the loop.
void IgnoreCreep(Entity_NPC& npc)
{
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if ((hits[i].Flags & kCreepDamage) != 0)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// The landing spot is fixed here and not updated in flight. It leads the target by ten updates of
// movement: a target moving at 4 is met 40 further on.
void StartJump(Entity_NPC& npc)
{
    npc.State = kStateJump;
    npc.TargetPosition = npc.CalcTargetPosition(0.0f) + TargetVelocity(npc) * 10.0f;
    npc.V1.X = 0.0f;
    // Half of the jumps may land early; the others start as plain ones.
    npc.I1 = static_cast<int32_t>(Random() & 1);
}

// The draw's range is the three weights plus fart and suck again, so a share of draws does nothing.
void ChooseAttack(Entity_NPC& npc)
{
    const float distance = (TargetPositionNow(npc) - npc.Position).Length();
    const uint32_t suck = npc.SubType == GorgingFormSpiders ? 0u : 30u;
    const uint32_t fart = distance < 120.0f ? 50u : 30u;
    const uint32_t jump = distance > 240.0f ? 40u : 20u;
    const uint32_t s = suck;
    const uint32_t f = s + fart;
    const uint32_t j = f + jump;
    // Close to the target the bounds are 30, 80 and 100 and the total is 210, so 30 draws suck, 50
    // fart, 20 jump and 110 do nothing. Beyond 240 they are 30, 60 and 100 out of 190. An empty
    // draw leaves the boss idle with its wait already served, so it can try again on the next
    // update.
    const uint32_t total = j + f + s;
    const uint32_t r = total != 0 ? Random() % total : 0u;
    if (r < s)
    {
        npc.State = kStateSuck;
    }
    else if (r < f)
    {
        npc.State = kStateFart;
        GlobalSound(npc, SoundGorgerFart);
    }
    else if (r < j)
    {
        StartJump(npc);
    }
}

void Idle(Entity_NPC& npc)
{
    npc.GetSprite().Play("Idle", false);
    // The old value is compared, so the first 31 updates only wait.
    if (npc.StateFrame++ <= 30)
        return;
    // A chance of 1 in 15 per update. Damage taken this frame adds a second draw of 1 in 5, which
    // raises the chance to about 1 in 4.
    if (Random() % 15 == 0 || (npc.GetFrameDamage() > 0.0f && Random() % 5 == 0))
        ChooseAttack(npc);
}

// Dead entities and fireplaces stay put, as does any type outside the four named kinds and the NPC
// range.
bool IsPulled(const Entity& entity)
{
    if (entity.IsDead())
        return false;
    const int32_t type = entity.Type;
    if (type == EntPlayer || type == EntTear || type == EntProjectile || type == EntPickup)
        return true;
    return type >= EntNpcFirst && type <= EntNpcLast && type != NpcFireplace;
}

void Pull(const Entity_NPC& npc, Entity& entity)
{
    // The friction test also guards the division below.
    if (!IsPulled(entity) || entity.Friction == 0.0f)
        return;
    const Vector2 towards = npc.Position - entity.Position;
    // The pull fades evenly with distance: 0.9 at the boss, 0.45 at 300, nothing from 600 on. The
    // clamp keeps farther entities from being pushed away.
    const float s = std::clamp((kSuckReach - towards.Length()) * kSuckPull / kSuckReach, 0.0f, kSuckPull);
    // Dividing by friction makes up for entities that are slowed more: at a friction of 0.5 the
    // added velocity doubles.
    entity.Velocity += UnitOrZero(towards) * s / entity.Friction;
}

// The players are reached through the run, the rest through the room's list.
void PullRoomIn(Entity_NPC& npc)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        if (Entity* player = Run::Player(i))
            Pull(npc, *player);
    }
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetUpdateList())
    {
        // Players were handled in the first loop and would be pulled twice if the list did not
        // skip them.
        if (entity != nullptr && entity->Type != EntPlayer)
            Pull(npc, *entity);
    }
}

void Suck(Entity_NPC& npc)
{
    npc.GetSprite().Play("Sucking", false);
    // Pulls on each update between the two events, not just once.
    if (After(npc, "StartSucking") && !After(npc, "EndSucking"))
        PullRoomIn(npc);
    if (Finished(npc))
        npc.State = kStateVomit;
}

void SpinningRing(Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = -50.0f;
    params.FallingSpeedModifier = -2.0f;
    params.Scale = 1.5f;
    params.BulletFlags |= kShotSpin;
    // The start angle follows the frame count, so a ring fired three frames after another is
    // turned by 0.15.
    params.CircleAngle = 0.05f * static_cast<float>(npc.GetFrameCount());
    params.Variant = ProjectileBone;
    npc.FireProjectiles(npc.Position, Vector2(5.0f, 4.0f), kRingMode, params);
}

// One shot of the spray, which widens over the animation.
void SprayShot(Entity_NPC& npc)
{
    // Rises from 0 at animation frame 10 to 1 at frame 25, so the random spread grows from 1 to 3
    // times its base. Frame 16 gives 0.4 and a spread of 1.8.
    const float f = std::clamp((static_cast<float>(npc.GetSprite().GetFrame()) - 10.0f) / 15.0f, 0.0f, 1.0f);
    const float k = 2.0f * f + 1.0f;
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = -300.0f;
    params.FallingSpeedModifier = -40.0f;
    params.FallingAccelModifier = 2.0f;
    params.Scale = 0.5f + RandomFloat();
    params.Variant = ProjectileBone;
    const Vector2 spread = RandomUnit() * k;
    const Vector2 d = TargetPositionNow(npc) - npc.Position;
    // The aimed part is a fortieth of the distance, so a target 200 away gives a speed of 5. Part
    // of the target's own velocity is added to lead it.
    const Vector2 velocity = spread * RandomFloat() + d * 0.025f + TargetVelocity(npc) * 0.6f;
    npc.FireProjectiles(npc.Position, velocity, 0, params);
}

void Vomit(Entity_NPC& npc)
{
    npc.GetSprite().Play("Puking", false);
    if (Event(npc, "Shoot"))
        GlobalSound(npc, SoundGorgerPuke);
    if (After(npc, "Shoot") && !After(npc, "StopShooting"))
    {
        if (npc.SubType != GorgingFormPatterned)
            SprayShot(npc);
        else if (npc.IsFrame(3, npc.Index))
            SpinningRing(npc);
    }
    if (Finished(npc))
        BackToIdle(npc);
}

// I1 moves from plain or may-land-early to animation done or early landing. Landing needs a phase
// other than plain, and either the early landing or a position within about 1.4 of the target.
void Jump(Entity_NPC& npc)
{
    if (npc.I1 < kJumpAnimationDone)
    {
        npc.GetSprite().Play("Jumping", false);
        if (Event(npc, "EarlyTransition") && npc.I1 == kJumpMayLandEarly)
            npc.I1 = kJumpEarlyLanding;
        else if (Finished(npc))
            npc.I1 = kJumpAnimationDone;
    }
    if (npc.I1 != kJumpPlain &&
        ((npc.TargetPosition - npc.Position).LengthSquared() < 2.0f || npc.I1 == kJumpEarlyLanding))
        npc.State = kStateLand;
    if (Event(npc, "Jump"))
        GlobalSound(npc, SoundGorgerJump);
    // A plain jump stays on the ground until the Jump event; the other phases move at once.
    if (npc.I1 != kJumpPlain || After(npc, "Jump"))
    {
        npc.V1.X = std::min(npc.V1.X + 0.02f, 1.0f);
        // Velocity is a growing share of the remaining distance, so the boss eases in and slows as
        // it closes. On the fifth moving update the share is 0.1, which gives 20 with 200 left to
        // go.
        npc.Velocity = (npc.TargetPosition - npc.Position) * npc.V1.X;
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        // Runs even on the update that switches to landing, so Land finds the class at None and
        // knows the boss has yet to touch down.
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    }
}

// A landing on a rock or pit moves the boss to the nearest free tile.
void LandOnFreeTile(Entity_NPC& npc)
{
    // Without a grid the boss stays where it is, but collision is restored either way.
    const RoomGrid* grid = Grid();
    if (grid != nullptr && grid->GetGridCollisionAtPos(npc.Position) != GridCollisionClass::None)
        npc.Position = grid->FindFreeTilePosition(npc.Position, 80.0f);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
}

void CrackFloor(Entity_NPC& npc)
{
    const int32_t n = 3 + static_cast<int32_t>(Random() & 1);
    for (int32_t i = 0; i < n; ++i)
    {
        if (Entity* crack = Spawn(EntEffect, EffectCrackLine, npc.Position, Vector2(), &npc))
        {
            crack->SetParent(&npc);
            // Spreads the cracks evenly: three at 0, 120 and 240 degrees, or four a quarter turn
            // apart.
            crack->SetRotation(360.0f * static_cast<float>(i) / static_cast<float>(n));
        }
    }
}

void Splash(Entity_NPC& npc)
{
    for (int32_t i = 0; i < 5; ++i)
    {
        const Vector2 at = npc.Position + RandomUnit() * 75.0f * RandomFloat();
        if (Entity* splash = Spawn(EntEffect, EffectSplash, at, Vector2(), &npc))
            splash->GetSprite().Scale = Vector2(2.0f, 2.0f);
    }
}

void Landed(Entity_NPC& npc)
{
    if (npc.SubType == GorgingFormPatterned)
    {
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 6.0f), kRingMode, Entity_NPC::ProjectileParams());
        npc.MakeSplat(3.0f);
    }
    else if (npc.SubType == GorgingFormSpiders && npc.I1 != kJumpEarlyLanding)
    {
        CrackFloor(npc);
    }
    else
    {
        Splash(npc);
    }
    Run::ShakeScreen(10);
    GlobalSound(npc, SoundGorgerLand);
    GlobalSound(npc, SoundGorgerJump);
    ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
}

void Land(Entity_NPC& npc)
{
    npc.GetSprite().Play("Landing", false);
    // The class left by Jump serves as a one-time flag: LandOnFreeTile sets it to Ground, so later
    // updates skip this.
    if (npc.GetGridCollisionClass() == EntityGridCollisionClass::None)
        LandOnFreeTile(npc);
    if (Event(npc, "Landed"))
        Landed(npc);
    if (Finished(npc))
        BackToIdle(npc);
}

void ShotShower(Entity_NPC& npc)
{
    Vector2 t = TargetPositionNow(npc);
    // Keeps the aim point at least 80 above the boss: with the boss at Y 320, a target at Y 300 is
    // aimed at as if at 240.
    t.Y = std::min(t.Y, npc.Position.Y - 80.0f);
    Entity_NPC::ProjectileParams params;
    // One random scale is drawn for the whole shower, not one per shot.
    params.Scale = 0.5f + RandomFloat();
    params.Variant = ProjectileBone;
    npc.FireBossProjectiles(30, t, 15.0f, params);
}

// The patterned form drops a heap beside itself, at most eight in a fight; false when it may not.
bool DropHeap(Entity_NPC& npc)
{
    // The limit is tested before the coin toss, so a full count uses no random draw.
    if (npc.I2 >= kMostHeaps || (Random() & 1) != 0)
        return false;
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    const int32_t cell = grid->GetGridIndex(FreeSpotNear(npc.Position, 60.0f));
    const GridEntityType there = ActiveRoom().GridTypeInCell(cell);
    // Only an empty cell, a decoration or a web may be replaced.
    const bool open = there == GridEntityType::Null || there == GridEntityType::Decoration || there == GridEntityType::Web;
    if (!open || ActiveRoom().RoomType() == RoomTypeWithoutClamp)
        return false;
    ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, 1, npc.GetDropRNG().Next(), 0);
    // Counts only heaps that were placed, so refused attempts do not use up the limit.
    ++npc.I2;
    return true;
}

// Returns false when enough enemies are alive or the coin toss fails, and Fart then fires shots
// instead. The limit is tested before the call, so three more can arrive with seven already alive.
bool CallBlobs(Entity_NPC& npc)
{
    const bool spiders = npc.SubType == GorgingFormSpiders;
    if (AliveEnemies(npc) >= (spiders ? 8 : 4) || (Random() & 1) != 0)
        return false;
    const int32_t n = spiders ? 3 : 1 + static_cast<int32_t>(Random() & 1);
    for (int32_t i = 0; i < n; ++i)
        SpawnNpc(NpcDartingBlob, 0, FreeSpotNear(npc.Position, 60.0f), &npc);
    return true;
}

void HurtPlayersNear(Entity_NPC& npc)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player != nullptr && (player->Position - npc.Position).Length() < 100.0f)
            player->TakeDamage(1.0f, 0, EntityRef::FromEntity(&npc), 30);
    }
}

// The event does the work once: a heap or blobs by form, the shower only if that was refused, and
// in either case damage to players closer than 100.
void Fart(Entity_NPC& npc)
{
    npc.GetSprite().Play("Fart", false);
    if (Event(npc, "Fart"))
    {
        Spawn(EntEffect, EffectFart, npc.Position, Vector2(), &npc);
        const bool done = npc.SubType == GorgingFormPatterned ? DropHeap(npc) : CallBlobs(npc);
        if (!done)
            ShotShower(npc);
        HurtPlayersNear(npc);
    }
    if (Finished(npc))
        BackToIdle(npc);
}

} // namespace

void AI_Type264(Entity_NPC& npc)
{
    // Setup takes the whole first update; no state routine runs and friction is left alone.
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    if (npc.SubType == GorgingFormPatterned)
        IgnoreCreep(npc);
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc);
        break;
    case kStateSuck:
        Suck(npc);
        break;
    case kStateVomit:
        Vomit(npc);
        break;
    case kStateJump:
        Jump(npc);
        break;
    case kStateLand:
        Land(npc);
        break;
    case kStateFart:
        Fart(npc);
        break;
    default:
        break;
    }
    // Applied after the state routine on each update past setup, even when State matches no case.
    npc.Friction *= 0.5f;
}

namespace {

// Initialising this constant is what ties the routine to the boss's type. Nothing reads its value,
// hence the attribute.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcGorgingBoss, &AI_Type264);

} // namespace
