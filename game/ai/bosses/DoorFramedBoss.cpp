// A boss made of several NPCs of one type in a one-screen room: the parts placed in the four
// doorways look out of them (an eye, a grabbing arm, a belly that lets monsters out), and the one
// placed elsewhere becomes the foot that stomps where the player stands. Every part keeps the
// foot's health, so the boss falls as one.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The foot moves between Idle and Stomp, a door part between Idle and Eye, Arm or Fat. AI_Type45
// puts either back to Idle once its animation has finished.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateStomp = 7;
constexpr int32_t kStateEye = 8;
constexpr int32_t kStateArm = 9;
constexpr int32_t kStateFat = 10;
// Compared with a squared length, so a part belongs to a doorway when it stands less than 50 units
// from the door point.
constexpr float kDoorReachSquared = 2500.0f;
constexpr float kDoorInset = 15.0f;
constexpr float kDoorWatch = 70.0f;
// The first frames of the room: the foot stomps on its own spot and the doors keep still.
constexpr int32_t kOpeningFrames = 60;
constexpr int32_t kEyeVolleyFrames = 120;
// SetUp gives this flag to every part, and FootDies takes it off the foot alone.
constexpr uint64_t kStompFlag = static_cast<uint64_t>(EntityFlag::NoKillNotify);
constexpr uint32_t kBlastFlags = 4;

// Left, top, right, bottom. The order matters: SettleInDoorway turns the index into the part's
// rotation and its inward direction.
const Vector2 kDoorPoints[4] = {{40.0f, 280.0f}, {320.0f, 120.0f}, {600.0f, 280.0f}, {320.0f, 440.0f}};
const Vector2 kPlayerSpot{320.0f, 370.0f};

// What the belly lets out, by the part's kind; the first kind's 25 comes as the drifting
// shooter's second look.
constexpr int32_t kOtherSpawns[5] = {NpcSpider, NpcBigSpider, NpcLooseCrawler, NpcShootingHopper,
                                     NpcHopper};
// LetMonsterOut draws from this with % 12 and also uses the index for its sound, so length and
// order both count.
constexpr int32_t kPlainSpawns[12] = {NpcHeadWalker,      NpcBleedingWanderer, NpcShakingSpitter, NpcAttackingFly,
                                      NpcRingHopper,      NpcFleeingBurster,   NpcFlyGuard,         NpcWorm,
                                      NpcChargingWorm,    NpcRegrowingWalker,  NpcBouncingBurster, NpcDriftingShooter};

bool IsFoot(const Entity_NPC& npc)
{
    return npc.Variant == DoorFramedFoot;
}

int32_t RoomFrames()
{
    return ActiveRoom().RoomFrameCount();
}

// The threshold is redrawn on every call, from 10 to 29: damage of 10 or less never cries, 20
// cries about half the time, 30 always does.
void CryWhenHurt(Entity_NPC& npc)
{
    const float threshold = 10.0f + static_cast<float>(Random() % 20);
    if (npc.GetFrameDamage() > threshold)
        npc.PlaySound(SoundDoorBossPain, 1.0f, 25 + static_cast<int32_t>(Random() % 30), false, 1.0f);
}

// The part takes its doorway's look: turned to face in, set a little inside the wall.
bool SettleInDoorway(Entity_NPC& npc)
{
    for (int i = 0; i < 4; ++i)
    {
        if ((npc.Position - kDoorPoints[i]).LengthSquared() >= kDoorReachSquared)
            continue;
        // The part sits at the wall, so the grid must not push it out.
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        npc.GetSprite().Rotation = 90.0f * static_cast<float>(i) - 90.0f;
        // Quarter turns point from each door into the room. The left door (0) moves from (40, 280)
        // to (55, 280), and the top one (1) from (320, 120) to (320, 135).
        const float angle = 1.5707964f * static_cast<float>(i);
        npc.Position = kDoorPoints[i] + Vector2(std::cos(angle), std::sin(angle)) * kDoorInset;
        return true;
    }
    return false;
}

// Makes this part the foot and adopts every other part of its type that has no parent yet. All of
// them start at full health, because StepDoorPart pulls the foot and its parts down to the lowest
// value among them.
void BecomeFoot(Entity_NPC& npc)
{
    npc.Morph(npc.Type, DoorFramedFoot, npc.SubType, -1);
    npc.HitPoints = npc.MaxHitPoints;
    npc.I1 = 0;
    // On the foot this counts the eyes opened by the door parts, not a delay of its own.
    npc.ProjectileDelay = 0;
    const EntityList::EL parts = npc.QueryNPCsType(npc.Type, -1);
    int32_t order = 0;
    for (Entity* entity : parts)
    {
        auto* part = Entity_NPC::From(entity);
        if (part == nullptr || part == &npc || part->GetParent() != nullptr)
            continue;
        // The parts take the foot's SubType, so that the whole boss follows one set of rules.
        part->Morph(part->Type, part->Variant, npc.SubType, -1);
        part->HitPoints = part->MaxHitPoints;
        part->SetParent(&npc);
        part->I1 = ++order;
    }
}

void PlacePlayers()
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        auto* player = Entity_Player::From(Run::Player(i));
        if (player == nullptr)
            continue;
        Vector2 spot = kPlayerSpot;
        if (i > 0)
        {
            const float angle = RandomFloat() * 6.2831853f;
            spot += Vector2(std::cos(angle), std::sin(angle)) * 20.0f;
        }
        player->CoOp.SetPositionWithFamiliars(spot);
    }
}

// A part in a doorway never becomes the foot. It waits to be adopted, and AI_Type45 kills it on
// its next update if it still has no living foot.
void SetUp(Entity_NPC& npc)
{
    npc.PlaySound(SoundDoorBossGroan, 1.0f, 45, false, 1.0f);
    npc.AddEntityFlags(kStompFlag);
    const bool inDoorway = SettleInDoorway(npc);
    // AI_Type45 puts the part back on this spot every update, so it must be stored after the
    // doorway has shifted the position.
    npc.TargetPosition = npc.Position;
    if (npc.GetParent() == nullptr && !inDoorway)
        BecomeFoot(npc);
    npc.ShadowSize = 0.0f;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (!inDoorway)
    {
        PlacePlayers();
        npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    }
    npc.State = kStateIdle;
}

bool NearAnyDoor(const Vector2& position)
{
    for (const Vector2& door : kDoorPoints)
    {
        // The first player's starting spot (320, 370) is exactly 70 units from the bottom door, so
        // the strict comparison leaves it open to a stomp.
        if ((position - door).Length() < kDoorWatch)
            return true;
    }
    return false;
}

// Runs on every update, but acts only when the foot is idle and its cool-down is over. It then
// either stomps or just groans and waits 30 frames.
void DecideStomp(Entity_NPC& npc)
{
    const bool opening = RoomFrames() < kOpeningFrames;
    // Chances per update: 1 in 15 for the stomper, 1 in 40 otherwise. The opening frames need no
    // luck.
    const uint32_t odds = npc.SubType == DoorFramedStomper ? 15 : 40;
    if (npc.ProjectileCooldown != 0 || npc.State != kStateIdle || !(Random() % odds == 0 || opening))
        return;
    const bool loud = Random() % 3 == 0 || npc.SubType == DoorFramedStomper || opening;
    const Vector2 target = TargetPositionOf(npc);
    if (NearAnyDoor(target) || !loud)
    {
        npc.PlaySound(SoundDoorBossGroan, 1.0f, 45 + static_cast<int32_t>(Random() % 120), false, 1.0f);
        npc.ProjectileCooldown = 30;
        return;
    }
    npc.PlaySound(SoundStompWarning, 1.0f, 2, false, 1.0f);
    npc.TargetPosition = opening ? npc.Position : target;
    // The foot jumps at once, as the pinning to TargetPosition in AI_Type45 has already run for
    // this update.
    npc.Position = npc.TargetPosition;
    MakeCurrent(npc.GetSprite(), "Stomp");
    npc.State = kStateStomp;
    npc.StateFrame = 0;
    npc.ProjectileCooldown = 80;
    // The stomper skips ten frames of the wind-up; StateFrame skips them too, so the shadow stays
    // in step. Clearing the eye count lets a door open its eye again, since StepDoorPart never
    // lowers it for the stomper.
    if (npc.SubType == DoorFramedStomper)
    {
        npc.GetSprite().SetFrame(10.0f);
        npc.StateFrame = 10;
        npc.ProjectileCooldown = 50;
        npc.ProjectileDelay = 0;
    }
}

void Stomp(Entity_NPC& npc)
{
    const float base = npc.GetConfig() != nullptr ? npc.GetConfig()->ShadowSize : 0.0f;
    // The shadow shrinks from 1.33 to 0.83 of its configured size over 30 frames and then holds.
    npc.ShadowSize = (1.33f - static_cast<float>(std::min(npc.StateFrame, 30)) * 0.5f / 30.0f) * base;
    const int32_t frame = npc.GetSprite().GetFrame();
    // The foot can touch and be touched only while it is down, on frames 27 to 61.
    npc.SetEntityCollisionClass(frame >= 27 && frame <= 61 ? EntityCollisionClass::All : EntityCollisionClass::None);
    if (frame == 28)
    {
        npc.PlaySound(SoundGroundShock, 1.0f, 2, false, 1.0f);
        ActiveRoom().BombDamageFrom(npc.Position, 300.0f, 50.0f, &npc, kBlastFlags);
        ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
    }
    ++npc.StateFrame;
    // Cuts ten frames from the time on the ground. Both of the stomper's jumps miss frame 28, so
    // the blast still happens.
    if (npc.SubType == DoorFramedStomper && frame == 40)
    {
        npc.GetSprite().SetFrame(50.0f);
        npc.StateFrame += 10;
    }
}

// The foot's death takes down what holds the doors shut with it.
void FootDies(Entity_NPC& npc)
{
    npc.PlaySound(SoundBossDeathRoar, 1.0f, 2, false, 1.0f);
    if (EntityList* list = ActiveRoom().RoomEntities())
    {
        for (Entity* entity : list->GetUpdateList())
        {
            if (entity->CanShutDoors())
                entity->TakeDamage(100.0f, 0, EntityRef(), 30);
        }
    }
    ActiveRoom().EmitBloodFromWalls(20, 6);
    npc.ClearEntityFlags(kStompFlag);
}

// Deciding comes first, so a stomp chosen now takes effect in the same update. Outside a stomp the
// foot has neither shadow nor collision.
void StepFoot(Entity_NPC& npc)
{
    DecideStomp(npc);
    if (npc.State == kStateStomp)
    {
        Stomp(npc);
    }
    else
    {
        npc.ShadowSize = 0.0f;
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
    }
    if (npc.IsDead())
        FootDies(npc);
}

bool TargetWithinReach(Entity_NPC& npc)
{
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    const float distance = d.Length();
    // The reach is 35 units, or 40 close to an axis: an offset of (38, 10) is within reach, (27,
    // 27) is not, though it is nearer.
    return distance < 35.0f || (distance < 40.0f && (std::abs(d.X) < 20.0f || std::abs(d.Y) < 20.0f));
}

// The foot's cool-down is shared by the whole boss: an arm sets it to 80, which holds back stomps,
// bellies and other arms meanwhile. The arm may also break into an open eye or belly.
bool TryArm(Entity_NPC& npc, Entity_NPC& foot)
{
    if (!npc.IsFrame(4, npc.Index) || !TargetWithinReach(npc) || npc.State == kStateArm || foot.ProjectileCooldown != 0 ||
        Random() % 15 != 0 || RoomFrames() <= kOpeningFrames)
        return false;
    foot.ProjectileCooldown = 80;
    MakeCurrent(npc.GetSprite(), "ArmOpen");
    npc.State = kStateArm;
    return true;
}

bool TryEye(Entity_NPC& npc, Entity_NPC& foot)
{
    if (Random() % 100 != 0 || npc.State != kStateIdle)
        return false;
    const bool stomper = npc.SubType == DoorFramedStomper;
    // Normally two eyes may be open at once. The stomper gets one per stomp, and that eye then
    // delays the next stomp by 100 frames.
    if (!((foot.ProjectileDelay < 2 && !stomper) || (foot.ProjectileDelay < 1 && stomper && foot.ProjectileCooldown == 0)))
        return false;
    MakeCurrent(npc.GetSprite(), "Eye");
    ++foot.ProjectileDelay;
    npc.State = kStateEye;
    if (stomper)
        foot.ProjectileCooldown = 100;
    return true;
}

void TryFat(Entity_NPC& npc, const Entity_NPC& foot)
{
    const int alive = AliveEnemies(npc);
    // With six or seven enemies alive the chance is 1 in 50 per update; below six a second draw of
    // 1 in 4 is added.
    if (!((alive < 8 && Random() % 50 == 0) || (alive < 6 && (Random() & 3) == 0)))
        return;
    if (npc.ProjectileCooldown > 0 || foot.ProjectileCooldown != 0 || RoomFrames() <= kOpeningFrames ||
        npc.SubType == DoorFramedStomper)
        return;
    npc.GetSprite().Play((Random() & 1) == 0 ? "Fat01" : "Fat02", false);
    npc.State = kStateFat;
}

void LetMonsterOut(Entity_NPC& npc)
{
    const Vector2 centre = (RoomTopLeft() + RoomBottomRight()) * 0.5f;
    // Points outward from the room's centre. Subtracting it below puts the monster 18 units
    // further into the room than the part.
    const Vector2 v = UnitOrZero(npc.Position - centre) * 18.0f;
    int32_t type = 0;
    int32_t variant = 0;
    if (npc.SubType == DoorFramedOtherSpawns)
    {
        type = kOtherSpawns[Random() % 5];
        variant = type == NpcHopper ? CellHopperRanging : 0;
    }
    else
    {
        const uint32_t k = Random() % 12;
        type = kPlainSpawns[k];
        if (type == NpcBouncingBurster)
        {
            type = NpcDriftingShooter;
            variant = 1;
        }
        npc.PlaySound(SoundMonsterSummon, 0.8f + 0.05f * static_cast<float>(k), 2, false, 1.0f);
    }
    Spawn(type, variant, npc.Position - v, Vector2(), &npc);
    // This is the part's own cool-down: the other doorways may still let monsters out.
    npc.ProjectileCooldown = 100;
}

void ShootFromEye(Entity_NPC& npc)
{
    const Vector2 aim = UnitOrZero(TargetPositionOf(npc) - npc.Position);
    npc.FireProjectiles(npc.Position + aim * 10.0f, aim * 10.0f, 2, Entity_NPC::ProjectileParams());
}

void StepDoorPart(Entity_NPC& npc, Entity_NPC& foot, int32_t stateBefore)
{
    // Both end up with the lower health. If the foot has 200 and this part 180, the foot drops to
    // 180, and the other parts copy that when they update.
    if (foot.HitPoints > npc.HitPoints)
        foot.HitPoints = npc.HitPoints;
    else
        npc.HitPoints = foot.HitPoints;
    if (npc.IsDead())
        foot.Kill();
    if (npc.State == kStateArm && npc.GetSprite().GetFrame() == 5)
        npc.PlaySound(SoundBossLand, 1.5f, 2, false, 1.0f);
    // At most one new action starts per update, with the arm tried first and the belly last.
    if (!TryArm(npc, foot) && !TryEye(npc, foot))
        TryFat(npc, foot);
    npc.SetEntityCollisionClass(npc.State == kStateIdle ? EntityCollisionClass::None : EntityCollisionClass::All);
    if (npc.State == kStateFat && npc.GetSprite().GetFrame() == 7)
        LetMonsterOut(npc);
    if (npc.State == kStateEye && npc.SubType == DoorFramedStomper && RoomFrames() > kEyeVolleyFrames &&
        npc.GetSprite().GetFrame() == 5)
        ShootFromEye(npc);
    // An eye that gave way to idle, the arm or the belly frees its place in the foot's count.
    if (stateBefore == kStateEye && npc.State != kStateEye && npc.SubType != DoorFramedStomper)
        --foot.ProjectileDelay;
}

void EndFrame(Entity_NPC& npc)
{
    if (npc.ProjectileCooldown > 0)
        --npc.ProjectileCooldown;
    npc.Friction *= 0.8f;
    if (!(npc.GetFrameDamage() > 0.0f))
        return;
    // Hits from the boss's own type are set to zero, so that the foot's blast does not hurt the
    // boss.
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].Source.Type == npc.Type)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

} // namespace

void AI_Type45(Entity_NPC& npc)
{
    CryWhenHurt(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    // Kept from before the finished animation resets the state, so StepDoorPart can tell that an
    // eye has just closed.
    const int32_t stateBefore = npc.State;
    Entity_NPC* foot = IsFoot(npc) ? nullptr : npc.GetParentNPC();
    // The foot's death spreads through this check: each door part dies on its own next update.
    if (!IsFoot(npc) && (foot == nullptr || foot->IsDead()))
    {
        npc.Kill();
        EndFrame(npc);
        return;
    }
    npc.Position = npc.TargetPosition;
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateIdle;
    // Door parts without a foot have already returned, so a null here means that this part is the
    // foot itself.
    if (foot == nullptr)
        StepFoot(npc);
    else
        StepDoorPart(npc, *foot, stateBefore);
    EndFrame(npc);
}

namespace {

// Only the side effect of the initialiser matters: it enters the routine in the table during
// static initialisation.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcDoorFramedBoss, &AI_Type45);

} // namespace
