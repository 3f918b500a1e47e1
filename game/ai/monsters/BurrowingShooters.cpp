// The burrowing shooters: they dig in, travel unseen to a spot at a fair distance from the
// player, dig out there and attack once by kind (an aimed shot, four along the axes, a heavy lob
// with a shock ring, a fly called up, or a barrage of lobs round the player), then dig in again.
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Four NPC types run one cycle: dig in, search for a spot while hidden, surface and attack, then
// dig in again. TargetPosition is both the burrow and a flag: zero means no spot has been found
// yet, and any other value pulls the body towards it at the end of each update. The attack hangs
// on the dig-out animation's Shoot event, with the Barrage variant tested before the type. I1
// counts the barrage shots still to come and is zeroed on every way up, so a cut-off barrage does
// not carry over.
constexpr int32_t kStateUnder = 4;
constexpr int32_t kStateDigIn = 6;
constexpr int32_t kStateSurfaced = 8;
constexpr int32_t kBarrageFrames = 10;
constexpr int32_t kCrowdedRoom = 7;
constexpr uint32_t kFlyOdds = 75;
// The cross shooter's shots keep the burrow as their point.
constexpr uint64_t kShotKeepsPoint = 0x800;
constexpr float kRingRadius = 50.0f;
constexpr int32_t kRingFrames = 5;
// The heavy lob leaves higher than the other large lobs.
constexpr float kLobLift = 20.0f;

Vector2 Clamped(const Vector2& p, float margin)
{
    const RoomGrid* grid = Grid();
    // Without a grid the point comes back unchanged.
    return grid != nullptr ? grid->ClampPosition(p, margin, margin, margin, margin) : p;
}

void DigIn(Entity_NPC& npc)
{
    npc.GetSprite().Play("DigIn", false);
    if (!npc.GetSprite().IsFinished("DigIn"))
        return;
    // About to die of the damage pending: it comes back up instead of vanishing.
    if (npc.GetFrameDamage() > npc.HitPoints)
    {
        // This skips the hidden state entirely. TargetPosition is kept, so it digs out of the same
        // burrow, still visible and open to hits.
        npc.State = kStateSurfaced;
        npc.I1 = 0;
        return;
    }
    npc.State = kStateUnder;
    // Zero tells TravelUnder that the search is open, and it also stops the pull towards the old
    // burrow.
    npc.TargetPosition = Vector2();
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.Visible = false;
}

void TravelUnder(Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    if (grid != nullptr)
    {
        const Vector2 centre = (grid->GetTopLeftPos() + grid->GetBottomRightPos()) * 0.5f;
        // Candidates lie 60 to 310 from the middle of the room, before being clamped and moved to
        // a free place.
        const float r = 60.0f + 250.0f * RandomFloat();
        const Vector2 drawn = Clamped(centre + RandomVector() * r, 20.0f);
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(drawn, 0.0f, true);
        const float away = (spot - FirstPlayerPosition(spot)).LengthSquared();
        // The squared limits stand for distances of 100 and 1000 from the player. The coin toss
        // turns down half the good spots as well, which makes the time below ground vary. There is
        // one try per update, and without a grid it stays under.
        if ((Random() & 1) == 0 && away > 10000.0f && away < 1000000.0f)
        {
            npc.TargetPosition = spot;
            npc.Position = spot;
        }
    }
    if (npc.TargetPosition != Vector2())
    {
        npc.State = kStateSurfaced;
        npc.I1 = 0;
        // Shown only after the jump, so the move itself is not seen. Surface restores the
        // collision class on the next update.
        npc.Visible = true;
    }
}

void PuffDust(Entity_NPC& npc)
{
    const uint32_t seed = Random();
    const Vector2 velocity(0.0f, -2.0f * RandomFloat());
    Entity* dust = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, npc.Position, velocity, &npc, 1, seed);
    if (dust == nullptr)
        return;
    dust->PositionOffset = Vector2(0.0f, -30.0f);
    dust->GetSprite().Rotation = 360.0f * RandomFloat();
    const float s = 0.8f + 0.4f * RandomFloat();
    dust->GetSprite().Scale = Vector2(s, s);
    dust->RenderZOffset = 100;
}

void RainBarrage(Entity_NPC& npc)
{
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        npc.I1 = kBarrageFrames;
        npc.PlaySound(SoundSpitShot, 1.0f, 2, false, 1.0f);
    }
    if (npc.I1 <= 0)
        return;
    // The event sets 10 and the first shot leaves on the same update, so I1 runs from 9 to 0 over
    // ten updates with one shot each. The dust comes at 6 and at 0.
    npc.I1 -= 1;
    const float u = RandomFloat();
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 at = target != nullptr ? target->Position : npc.Position;
    const Vector2 lead = target != nullptr ? target->Velocity : Vector2();
    const float distance = (at - npc.Position).Length();
    const Vector2 e = RandomVector();
    // The lead grows with distance: at 200 the factor is 40, so a target moving at 2 is led by 80.
    // Clamping keeps a long lead inside the room; the scatter of up to 30 is added afterwards.
    const Vector2 aim = Clamped(at + lead * (0.2f * distance), 4.0f);
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = 25.0f * RandomFloat();
    params.FallingSpeedModifier = 8.0f * RandomFloat() - 56.0f;
    params.FallingAccelModifier = 1.5f;
    params.Scale = RandomFloat() + 0.5f;
    // The velocity is a fortieth of the offset, so farther points get faster shots: 200 away gives
    // 5.
    npc.FireProjectiles(npc.Position, (aim + e * (30.0f * u) - npc.Position) * 0.025f, 0, params);
    if (npc.I1 % 6 == 0)
        PuffDust(npc);
}

bool MayShoot(Entity_NPC& npc, const Vector2& aim)
{
    if (IsFearedOrShrunk(npc) || npc.HasEntityFlags(EntityFlag::Confused))
        return false;
    const RoomGrid* grid = Grid();
    // The line is tested to the aimed point, which leads the target, not to the target itself.
    // With no grid there is nothing to test and the shot is allowed.
    return grid == nullptr || grid->CheckLine(npc.Position, aim, 3, 0);
}

void CallFly(Entity_NPC& npc)
{
    if (Random() % 100 >= kFlyOdds)
        return;
    if (Entity* fly = Spawn(NpcHomingFly, 0, npc.Position, Vector2(), &npc))
        fly->ClearEntityFlags(EntityFlag::Appearing);
}

void ShootOnce(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsEventTriggered("Shoot"))
        return;
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 at = target != nullptr ? target->Position : npc.Position;
    // Aims ten updates ahead of the target's movement. The lob below uses the unled position
    // instead, and the cross needs this point only for the line test.
    const Vector2 aim = Clamped(target != nullptr ? at + target->Velocity * 10.0f : at, 20.0f);
    // A refused shot is lost for this surfacing unless the event comes again.
    if (!MayShoot(npc, aim))
        return;
    npc.PlaySound(SoundSpitShot, 1.0f, 2, false, 1.0f);
    if (npc.Type == NpcBurrowingCrossShooter)
    {
        Entity_NPC::ProjectileParams params;
        params.BulletFlags |= kShotKeepsPoint;
        params.TargetPosition = npc.Position;
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 5.0f), 6, params);
        return;
    }
    if (npc.Type == NpcBurrowingLobber)
    {
        Entity* lob = npc.FireBossProjectiles(1, at, 10.0f, Entity_NPC::ProjectileParams());
        MakeLargeLob(lob);
        if (auto* projectile = Entity_Projectile::From(lob))
            projectile->Height -= kLobLift;
        return;
    }
    if (npc.Type == NpcBurrowingFlyCaller)
    {
        if (!Feedback().IsOnCameraScreen(npc.Position))
            return;
        // Below seven enemies the caller tries for a fly, with a 75 in 100 chance, and does
        // nothing more even if the roll fails. From seven on it falls through to the plain aimed
        // shot.
        if (npc.GetAliveEnemyCount() < kCrowdedRoom)
        {
            CallFly(npc);
            return;
        }
    }
    npc.FireProjectiles(npc.Position, UnitOrZero(aim - npc.Position) * 10.0f, 0, Entity_NPC::ProjectileParams());
}

void ShockRing(Entity_NPC& npc)
{
    auto* ring = Entity_Effect::From(Spawn(EntEffect, EffectCrackRing, npc.Position, Vector2(), &npc));
    if (ring != nullptr)
    {
        ring->SetParent(&npc);
        // The ring goes from the body's own size out to 50, and its timeout is 5.
        ring->SetRadii(npc.Size, kRingRadius);
        ring->SetTimeout(kRingFrames);
    }
    npc.PlaySound(SoundGroundShock, 1.0f, 2, false, 1.0f);
}

void Surface(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("DigOut", false);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.Variant == BurrowingShooterBarrage)
        RainBarrage(npc);
    else
        ShootOnce(npc);
    if (npc.Type == NpcBurrowingLobber && sprite.GetFrame() == 0)
        ShockRing(npc);
    // The barrage is advanced only from this state, so whatever is left of it when the animation
    // ends is dropped.
    if (sprite.IsFinished("DigOut"))
        npc.State = kStateDigIn;
}

} // namespace

void AI_Type244(Entity_NPC& npc)
{
    // Checked first, so a dying shooter stops dead and neither attacks nor changes state.
    if (npc.IsDead())
    {
        npc.Velocity = Vector2();
        return;
    }
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateDigIn;
        // Holds the shooter in place during its first dig, since the pull below works from this
        // point.
        npc.TargetPosition = npc.Position;
        npc.ApplyStageSkin();
        return;
    }
    if (npc.State == kStateDigIn)
        DigIn(npc);
    else if (npc.State == kStateUnder)
        TravelUnder(npc);
    else if (npc.State == kStateSurfaced)
        Surface(npc);
    // The whole offset becomes the velocity, so a shooter knocked off its burrow is drawn back.
    // While it searches below, the target is zero and the velocity is left alone.
    if (npc.TargetPosition != Vector2())
        npc.Velocity = npc.TargetPosition - npc.Position;
    npc.Friction *= 0.8f;
}

namespace {

// One routine serves all four types and tells them apart by Type and Variant as it runs.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBurrowingShooter, &AI_Type244) &&
                                          NpcRoutineTable::Register(NpcBurrowingCrossShooter, &AI_Type244) &&
                                          NpcRoutineTable::Register(NpcBurrowingLobber, &AI_Type244) &&
                                          NpcRoutineTable::Register(NpcBurrowingFlyCaller, &AI_Type244);

} // namespace
