// The teleporting bomber: drifts about keeping away from players and bombs, vanishes and pops up
// elsewhere when crowded, lays and throws bombs, spits small chasers and opens holes in the floor.
// The holes swallow a player who walks over them; some suck players and shots towards them, some
// carry the swallowed player off to another spot.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateDrift = 3;
constexpr int32_t kStateTeleport = 6;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateBomb = 9;
constexpr int32_t kStateMegaBomb = 10;
constexpr int32_t kStateSummonNear = 13;
constexpr int32_t kStateSummonFar = 14;
constexpr int32_t kStateTeleportSeries = 16;
// Frames counted down in I1 after the last jump of a teleport; DriftState starts no new teleport
// until I1 is back at 0.
constexpr int32_t kTeleportCooldown = 75;
constexpr int32_t kTeleportDraws = 30;
constexpr int32_t kHoleLifetime = 240;
constexpr float kPi = 3.14159265f;
// Under one of these flags Drift drops its own wandering and avoidance and heads for whatever
// CalcTargetPosition returns.
constexpr uint64_t kSteeredFlags = static_cast<uint64_t>(EntityFlag::Charmed) |
                                   static_cast<uint64_t>(EntityFlag::Confused) | kFearOrShrink;

// A hole goes from appearing to open, then to holding if it catches a player, and ends in closing,
// which removes it. Appearing and open can also go straight to closing.
constexpr int32_t kHoleAppearing = 2;
constexpr int32_t kHoleOpen = 3;
constexpr int32_t kHoleClosing = 5;
constexpr int32_t kHoleHolding = 16;
// Applies to a hole whose StateFrame is 0, that is, one without a running lifetime, once the
// room's pressure plates are triggered.
constexpr int32_t kHoleCloseDelay = 5;
constexpr int32_t kPitNone = 0;
constexpr int32_t kPitInside = 2;
constexpr int32_t kPitJumpingOut = 3;
constexpr uint64_t kHoleFlags = static_cast<uint64_t>(EntityFlag::StatusImmune) |
                                static_cast<uint64_t>(EntityFlag::NotTargetable) |
                                static_cast<uint64_t>(EntityFlag::NoKnockback);

bool IsAway(const Vector2& from, const Vector2& to, float reach)
{
    return (to - from).Length() >= reach;
}

// Away from a point by (g - p) x (reach - d) x 0.03 / d within reach; nothing at distance 0.
Vector2 PushAway(const Vector2& g, const Vector2& p, float reach)
{
    const Vector2 d = g - p;
    const float length = d.Length();
    // At distance 0 the division below has no direction to work with, and beyond reach the factor
    // would turn negative and pull instead of push. With reach 190 and a distance of 90 the push
    // is 100 x 0.03 = 3 long.
    if (length <= 0.0f || length >= reach)
        return Vector2();
    return d * ((reach - length) * 0.03f / length);
}

bool AnyPlayerWithin(const Vector2& position, float reach)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player != nullptr && !IsAway(player->Position, position, reach))
            return true;
    }
    return false;
}

// Without an entity list this is an empty result, so callers can loop over it unchecked.
EntityList::EL Bombs()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(EntBomb, -1, -1, true, false) : EntityList::EL();
}

int32_t CountOf(int32_t type, int32_t variant, bool cached)
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? static_cast<int32_t>(list->QueryType(type, variant, -1, cached, false).Count) : 0;
}

// Looks at the first player alone. A missing player reads as not being in a pit, so it does not
// keep ChooseAttack from summoning.
int32_t FirstPlayerPitfall()
{
    const auto* player = Entity_Player::From(Run::Player(0));
    return player != nullptr ? player->GetPitFallState() : kPitNone;
}

// Without a target the bomber's own position is returned. Directions computed from it are then
// zero and the distance is 0, so ChooseAttack would pick the near summon and a thrown bomb would
// get no speed.
Vector2 TargetOf(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

// A wall push that only ever leans along one axis: the smaller one, doubled.
Vector2 WallPush(const Entity_NPC& npc)
{
    // Zero while the bomber is inside the 100 margin. Near a corner, w = (30, -50) becomes (60,
    // 0), and a tie goes to Y. Near a single wall the one component stays as it is, undoubled.
    Vector2 w = ClampIntoRoom(npc.Position, 100.0f) - npc.Position;
    if (w.X != 0.0f && w.Y != 0.0f)
    {
        if (std::abs(w.X) < std::abs(w.Y))
            w = Vector2(w.X * 2.0f, 0.0f);
        else
            w = Vector2(0.0f, w.Y * 2.0f);
    }
    return w;
}

// Drifts toward its wander point kept away from the players and the bombs; true when crowded.
bool Drift(Entity_NPC& npc)
{
    // V1 is the wander offset from the current position and StateFrame its age while drifting. The
    // count is raised right after a redraw, so one offset serves 51 calls in a row before the next
    // is drawn.
    if (npc.V1 == Vector2() || npc.StateFrame > 50)
    {
        npc.V1 = RandomUnit() * (RandomFloat() * 1.2f);
        npc.StateFrame = 0;
    }
    ++npc.StateFrame;
    // The pushes add up on g, so each one is measured from the point the earlier ones have already
    // moved. Crowding is measured from the real position instead, so a push cannot hide that
    // someone is close.
    Vector2 g = npc.Position + npc.V1;
    bool crowded = AnyPlayerWithin(npc.Position, 120.0f);
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        if (const Entity* player = Run::Player(i))
            g += PushAway(g, player->Position, 190.0f);
    }
    for (Entity* bomb : Bombs())
    {
        g += PushAway(g, bomb->Position, 130.0f);
        crowded = crowded || !IsAway(bomb->Position, npc.Position, 120.0f);
    }
    const Vector2 a = ClampIntoRoom(g, npc.Size);
    // The wall push counts for 3 percent: 40 units too close to one wall adds 1.2 towards the
    // middle, on top of the clamp.
    const Vector2 destination = npc.HasEntityFlags(kSteeredFlags) ? npc.CalcTargetPosition(0.0f) : a + WallPush(npc) * 0.03f;
    Vector2 step = destination - npc.Position;
    // Caps the speed gained per frame at 0.8 however far the destination lies, so a strong push
    // changes the direction of the drift more than its pace.
    if (step.Length() > 0.8f)
        step = UnitOrZero(step) * 0.8f;
    npc.AddVelocity(step);
    return crowded;
}

// StateFrame has to restart with the state because its meaning changes: Teleport takes 0 as still
// vanishing, Drift as a fresh wander offset, and the holes use it as remaining lifetime.
void Enter(Entity_NPC& npc, int32_t state)
{
    npc.State = state;
    npc.StateFrame = 0;
}

// I2 holds the jumps still to make, 1 for a plain teleport. The state may be overwritten with the
// series afterwards because Enter has already cleared StateFrame, which both states need at 0.
void StartTeleport(Entity_NPC& npc)
{
    Enter(npc, kStateTeleport);
    npc.I2 = 1;
    // With 200 maximum hit points, anything below 60 makes a series as likely as a single jump;
    // above that it is one in five.
    const uint32_t odds = npc.HitPoints < 0.3f * npc.MaxHitPoints ? 50u : 20u;
    if (Random() % 100 < odds)
    {
        // The remainder is 0 to 2, so a series has 3, 4 or 5 jumps.
        npc.I2 = 3 + static_cast<int32_t>(Random() % 3);
        npc.State = kStateTeleportSeries;
    }
}

// Tries the choices in order and makes a fresh draw at each step, so a failed roll falls through
// to the next. It can end without a choice: a BombThrowerNoBombs with two or more chasers out that
// misses the 20 percent roll keeps drifting.
void ChooseAttack(Entity_NPC& npc)
{
    const int32_t chasers = CountOf(NpcBombThrower, BombThrowerChaser, true);
    const int32_t holes = CountOf(NpcSwallowingHole, -1, false);
    // Together with the 20 percent roll that follows, having no chasers out leads to a shot in
    // about 60 + 40 x 0.2 = 68 percent of cases, before the other choices are looked at.
    if (chasers == 0 && Random() % 100 < 60)
    {
        Enter(npc, kStateShoot);
        return;
    }
    // Holes are rarer the more there are: 50 percent with none out, 10 percent with one, and none
    // are summoned from two up. The two special subtypes skip holes, and BombThrowerThrows also
    // gets no mega bomb.
    if (chasers <= 2 && Random() % 100 < 20)
        Enter(npc, kStateShoot);
    else if (npc.SubType == BombThrowerNoBombs && chasers < 2)
        Enter(npc, kStateShoot);
    else if (((holes == 0 && Random() % 100 < 50) || (holes == 1 && Random() % 100 < 10)) && FirstPlayerPitfall() == kPitNone &&
             npc.SubType != BombThrowerThrows && npc.SubType != BombThrowerNoBombs)
        Enter(npc, IsAway(TargetOf(npc), npc.Position, 140.0f) ? kStateSummonFar : kStateSummonNear);
    else if (npc.SubType != BombThrowerNoBombs)
        Enter(npc, Random() % 100 < 75 || npc.SubType == BombThrowerThrows ? kStateBomb : kStateMegaBomb);
}

void DriftState(Entity_NPC& npc)
{
    if (AnmLayerState* hole = npc.GetSprite().GetLayerByName("Hole"))
        hole->Visible = true;
    npc.GetSprite().Play("Idle", false);
    const bool crowded = Drift(npc);
    // Being crowded triggers the escape on any frame, while the unprompted one is rolled on the
    // 15-frame beat. The cooldown in I1 blocks both.
    if ((crowded || (npc.IsFrame(15, npc.Index) && Random() % 100 < 15)) && npc.I1 < 1)
        StartTeleport(npc);
    // The state is checked again because StartTeleport may just have changed it; an attack chosen
    // now would overwrite the teleport before it began.
    if (npc.State == kStateDrift && npc.IsFrame(15, npc.Index) && Random() % 100 < 25)
        ChooseAttack(npc);
}

// A random free spot at least 160 from the old one and 120 from every player; the last of 30
// draws when none is.
Vector2 DrawLanding(const Vector2& from)
{
    const RoomGrid* grid = Grid();
    Vector2 spot = from;
    for (int32_t draw = 0; draw < kTeleportDraws; ++draw)
    {
        // Without a grid each draw starts from the old spot. The caller gets the last draw even if
        // it failed the distance tests, so it must not count on them.
        spot = FreeSpotNear(grid != nullptr ? grid->GetRandomPosition(0.0f) : from, 0.0f);
        if (IsAway(spot, from, 160.0f) && !AnyPlayerWithin(spot, 120.0f))
            break;
    }
    return spot;
}

Entity* SpawnSeeded(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity, Entity* spawner,
                    int32_t subtype, uint32_t seed)
{
    return ActiveRoom().Spawn(type, variant, position, velocity, spawner, subtype, seed);
}

// The bombs of the thrower kind: burning, orange, and hurting on touch.
void MakeThrownBomb(Entity* bomb)
{
    // Lets callers hand over a spawn result without checking it first.
    if (bomb == nullptr)
        return;
    if (auto* asBomb = Entity_Bomb::From(bomb))
        asBomb->SetFlags(1ull << TearFlagFire);
    bomb->SetColor(ColorMod(1.0f, 0.5f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 255, false, true);
    bomb->SetCollisionDamage(1.0f);
}

// Runs once per frame in two halves told apart by StateFrame: at 0 the bomber vanishes and is
// moved, at 1 it comes back. The count is not raised per frame here; it is set by hand at the end
// of each half.
void Teleport(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.StateFrame == 0)
    {
        sprite.Play("Teleport", false);
        if (sprite.WasEventTriggered("CollisionOff"))
            npc.SetEntityCollisionClass(EntityCollisionClass::None);
        if (!sprite.IsFinished("Teleport"))
            return;
        // The bomb of a series is left where the bomber vanished, so it has to be spawned before
        // Position is changed below.
        if (npc.State == kStateTeleportSeries && npc.SubType != BombThrowerNoBombs)
            Spawn(EntBomb, BombDropped, npc.Position, Vector2(), &npc, 1);
        npc.StateFrame = 1;
        npc.Velocity = Vector2();
        // I2 is 1 on a single teleport and on the last jump of a series, so a series of three
        // sounds away, away, pop.
        npc.PlaySound(npc.I2 == 1 ? SoundWarpPop : SoundWarpAway, 1.0f, 2, false, 1.0f);
        npc.Position = DrawLanding(npc.Position);
        return;
    }
    sprite.Play("Return", false);
    if (sprite.WasEventTriggered("CollisionOn"))
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (!sprite.IsFinished("Return"))
        return;
    // A series of three goes 3, 2, 1, 0. Above 0 the cleared StateFrame makes the next call start
    // vanishing again; at 0 the bomber drifts on and the cooldown begins.
    --npc.I2;
    npc.StateFrame = 0;
    if (npc.I2 < 1)
    {
        npc.State = kStateDrift;
        npc.I1 = kTeleportCooldown;
    }
}

// Acts on the frame of the animation's event and does nothing on the others; UpdateBomber leaves
// the state when the animation is over.
void Shoot(Entity_NPC& npc)
{
    npc.GetSprite().Play("Shoot", false);
    if (!npc.GetSprite().IsEventTriggered("Shoot"))
        return;
    npc.PlaySound(SoundChaserSpit, 1.0f, 2, false, 1.0f);
    // This subtype throws a bomb at the target instead of spitting a chaser, starting 5 units
    // ahead at speed 15, and returns before the recoil.
    if (npc.SubType == BombThrowerThrows)
    {
        const Vector2 d = UnitOrZero(TargetOf(npc) - npc.Position);
        MakeThrownBomb(Spawn(EntBomb, BombDropped, npc.Position + d * 5.0f, d * 15.0f, &npc));
        return;
    }
    if (Entity* chaser = Spawn(NpcBombThrower, BombThrowerChaser, npc.Position, Vector2(0.0f, 4.0f), &npc))
        chaser->ClearEntityFlags(EntityFlag::Appearing);
    // Recoil: the bomber is knocked upwards as the chaser leaves downwards.
    npc.AddVelocity(Vector2(0.0f, -3.5f));
}

void LayBomb(Entity_NPC& npc)
{
    const bool mega = npc.State == kStateMegaBomb;
    const int32_t variant = mega ? BombChaser : BombDropped;
    ANM2& sprite = npc.GetSprite();
    sprite.Play(mega ? "MegaBomb" : "Bomb", false);
    const bool thrower = npc.SubType == BombThrowerThrows;
    // One bomb per attack. On the event it lands near the target; if the bomber dies before the
    // event it falls at the bomber's feet instead. Because the second case asks whether the event
    // has already passed, a bomber killed later in the animation drops no second bomb.
    if (sprite.IsEventTriggered("Bomb"))
    {
        npc.PlaySound(SoundWarpPop, 1.0f, 2, false, 1.0f);
        Entity* bomb = SpawnSeeded(EntBomb, variant, FreeSpotNear(TargetOf(npc), 40.0f), Vector2(), &npc, 1, 1);
        if (thrower)
            MakeThrownBomb(bomb);
    }
    else if (npc.IsDead() && !sprite.WasEventTriggered("Bomb"))
    {
        Entity* bomb = Spawn(EntBomb, variant, npc.Position + Vector2(0.0f, 5.0f), Vector2(0.0f, 3.0f), &npc);
        if (thrower)
            MakeThrownBomb(bomb);
    }
}

// One draw decides: 0 to 9 gives five holes, 10 to 49 three and 50 to 99 one, so 10, 40 and 50
// percent.
int32_t HolesForFarSummon()
{
    const uint32_t r = Random() % 100;
    if (r <= 9)
        return 5;
    return r < 50 ? 3 : 1;
}

// The near summon opens a single plain hole under the bomber. The far one sends carrying holes
// sliding outwards in an even ring, the first of them towards the target.
void Summon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Summon", false);
    if (!sprite.IsEventTriggered("Summon"))
        return;
    npc.PlaySound(SoundWarpAway, 1.0f, 2, false, 1.0f);
    const bool far = npc.State == kStateSummonFar;
    const int32_t count = far ? HolesForFarSummon() : 1;
    const Vector2 toTarget = TargetOf(npc) - npc.Position;
    const float aim = std::atan2(toTarget.Y, toTarget.X) * 180.0f / kPi;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* hole = Entity_NPC::From(
            Spawn(NpcSwallowingHole, far ? HoleCarrying : HolePlain, npc.Position, Vector2(), &npc));
        if (hole == nullptr)
            continue;
        // Has to be set before the hole's routine first runs, since CountDownLifetime takes 0 as
        // having no time limit and would then wait for the pressure plates.
        hole->StateFrame = kHoleLifetime;
        if (far)
        {
            // Three holes with the target at 30 degrees leave at 30, 150 and 270 degrees. They
            // slide at 8.75 per frame and close when they hit the grid.
            const float a = (static_cast<float>(i) / static_cast<float>(count) * 360.0f + aim) * kPi / 180.0f;
            hole->Velocity = Vector2(std::cos(a), std::sin(a)) * 8.75f;
            hole->ClearEntityFlags(EntityFlag::Appearing);
        }
        hole->Update();
    }
}

void UpdateBomber(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateDrift;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.I1 = 0;
        return;
    }
    // Runs in all states, so time spent on an attack counts towards the cooldown as well.
    if (npc.I1 > 0)
        --npc.I1;
    npc.Friction *= 0.8f;
    // Drifting and teleporting return directly because they choose their own next state. The
    // attacks break out to the shared end below.
    switch (npc.State)
    {
    case kStateDrift:
        DriftState(npc);
        return;
    case kStateTeleport:
    case kStateTeleportSeries:
        Teleport(npc);
        return;
    case kStateShoot:
        Shoot(npc);
        break;
    case kStateBomb:
    case kStateMegaBomb:
        LayBomb(npc);
        break;
    case kStateSummonNear:
    case kStateSummonFar:
        Summon(npc);
        break;
    default:
        return;
    }
    // Teleport must not reach this check: between its two halves its animation is finished too,
    // and the bomber would be sent back to drifting in the middle of a jump.
    if (npc.GetSprite().IsFinished(""))
        Enter(npc, kStateDrift);
}

// Pushes a chaser off another entity within 100 by strength.
void SpreadFrom(Entity_NPC& npc, const Entity& other, float strength)
{
    const Vector2 d = npc.Position - other.Position;
    const float length = d.Length();
    // The lists the callers loop over include the chaser itself, which is skipped here. A shared
    // position has no direction to push in, and both length and Friction are divisors below.
    if (&other == &npc || length <= 0.0f || length >= 100.0f || npc.Friction == 0.0f)
        return;
    // The push is (100 - distance) x strength / Friction: at 50 units from a bomb, with strength
    // 0.01 and Friction 0.8, the velocity gains 0.625.
    npc.Velocity += d * ((100.0f - length) / length * strength / npc.Friction);
}

void LeaveTrail(Entity_NPC& npc)
{
    const float speed = npc.Velocity.Length();
    // Friction is a divisor in the loop, so 0 is replaced by 1 and the trail still appears.
    const float friction = npc.Friction != 0.0f ? npc.Friction : 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const Vector2 push = RandomUnit() * (RandomFloat() * speed * 0.4f / friction);
        Entity* trail = Spawn(EntEffect, EffectBombTrail, npc.Position, npc.Velocity * -0.5f + push, &npc);
        if (trail == nullptr)
            continue;
        // The same lift UpdateChaser gives the chaser itself, so the trail comes out at its height
        // and not on the floor.
        trail->PositionOffset = Vector2(0.0f, -20.0f);
        trail->GetSprite().SetScale(Vector2(npc.GetScale(), npc.GetScale()));
    }
}

// Subtype 0 homes in on its target while keeping off other chasers and bombs. The other subtypes
// hold their direction and fly at a fixed speed.
void UpdateChaser(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f);
        npc.PositionOffset = Vector2(0.0f, -20.0f);
        npc.State = kStateDrift;
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        return;
    }
    ++npc.StateFrame;
    npc.Mass = 8.0f;
    if (npc.SubType == 0)
    {
        npc.Friction *= 0.8f;
        npc.Velocity = npc.Velocity / 0.85f;
        // Acceleration grows with scale, so a chaser of scale 2 gains 1 per frame where a normal
        // one gains 0.5.
        npc.AddVelocity(UnitOrZero(npc.CalcTargetPosition(0.0f) - npc.Position) * (0.5f * npc.GetScale()));
        for (Entity* other : npc.QueryNPCsType(NpcBombThrower, BombThrowerChaser))
            SpreadFrom(npc, *other, 0.003f);
        // Bombs push more than three times as hard as fellow chasers at the same distance.
        for (Entity* bomb : Bombs())
            SpreadFrom(npc, *bomb, 0.01f);
    }
    else
    {
        npc.Friction = 1.0f;
        // Normalised anew on each call, so nothing can slow it for long. A chaser with zero
        // velocity stays put, as there is no direction to keep.
        npc.Velocity = UnitOrZero(npc.Velocity) * 10.0f;
    }
    LeaveTrail(npc);
}

} // namespace

// Bomber and chasers share one entity type; any variant other than BombThrowerChaser runs as the
// bomber.
void AI_Type404(Entity_NPC& npc)
{
    if (npc.Variant == BombThrowerChaser)
        UpdateChaser(npc);
    else
        UpdateBomber(npc);
}

namespace {

// --- The holes -------------------------------------------------------------------------------

void SetUpHole(Entity_NPC& hole)
{
    hole.State = kHoleAppearing;
    // Stays off until the appear animation has finished, when AI_Type291 switches to the enemies
    // class.
    hole.SetEntityCollisionClass(EntityCollisionClass::None);
    hole.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    hole.RenderZOffset = 3100;
    // Half the size along Y makes the hole an ellipse twice as wide as it is high, which
    // IsOverHole reads back through SizeMulti.
    hole.SetSize(hole.Size, Vector2(1.0f, 0.5f), static_cast<int32_t>(hole.GetGridCollisionPoints().size()));
    hole.AddEntityFlags(static_cast<EntityFlag>(kHoleFlags));
    // Two clamps because the margins differ: the full size for X and half of it for Y, matching
    // the flattened shape.
    const Vector2 inner = ClampIntoRoom(hole.Position, hole.Size);
    const Vector2 innerY = ClampIntoRoom(hole.Position, hole.Size * 0.5f);
    hole.Position = Vector2(inner.X, innerY.Y);
    // The strength of the pull in Suck; OpenHole lowers it to 0.55 for a hole that began as
    // HoleRiser.
    hole.V1.X = 1.0f;
}

void MarkHoleCell(const Entity_NPC& hole)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return;
    // Column 0 is centred on X 40 and row 0 on Y 120, with cells 40 wide. A hole at (200, 240)
    // gives 4.5 and 3.5, cut to column 4 and row 3, which is cell 49 in a grid 15 wide.
    const int32_t column = static_cast<int32_t>((hole.Position.X - 40.0f) / 40.0f + 0.5f);
    const int32_t row = static_cast<int32_t>((hole.Position.Y - 120.0f) / 40.0f + 0.5f);
    // Without the column test a hole past the right edge would mark a cell at the start of the
    // next row.
    if (column < 0 || row < 0 || column >= grid->GetWidth() || row >= grid->GetHeight())
        return;
    MarkCell(column + row * grid->GetWidth(), kCellStanding);
}

bool IsOverHole(const Entity_NPC& hole, const Entity& player)
{
    const float rx = hole.Size * hole.SizeMulti.X;
    const float ry = hole.Size * hole.SizeMulti.Y;
    if (rx <= 0.0f || ry <= 0.0f)
        return false;
    const Vector2 d = player.Position - hole.Position;
    // An ellipse test. With radii 20 and 10, an offset of (10, 5) gives 0.25 + 0.25 and is inside,
    // while (0, 10) gives exactly 1 and is not.
    return (d.X * d.X) / (rx * rx) + (d.Y * d.Y) / (ry * ry) < 1.0f;
}

// Players whose grid collision is none or covers walls alone pass over the hole.
bool CanFallIn(const Entity& player)
{
    const auto grid = player.GetGridCollisionClass();
    return grid != EntityGridCollisionClass::None && grid != EntityGridCollisionClass::WallsX &&
           grid != EntityGridCollisionClass::WallsY && grid != EntityGridCollisionClass::Walls;
}

// A hole takes one player at most, the lowest index first, and returns. The pit state test leaves
// out players who are already falling, for example into another hole.
void SwallowPlayers(Entity_NPC& hole)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        auto* player = Entity_Player::From(Run::Player(i));
        if (player == nullptr || !IsOverHole(hole, *player) || !CanFallIn(*player) ||
            player->GetPitFallState() != kPitNone)
            continue;
        player->AnimatePitfallIn();
        Enter(hole, kHoleHolding);
        // The parent link is how Hold finds the swallowed player on later frames.
        hole.SetParent(player);
        return;
    }
}

bool IsPulled(const Entity& entity)
{
    return entity.Type == EntPlayer || entity.Type == EntTear || entity.Type == EntProjectile;
}

// Called for the sucking variant in whatever state the hole is, so the pull goes on while it holds
// a player or closes.
void Suck(Entity_NPC& hole)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetUpdateList())
    {
        if (!IsPulled(*entity) || entity->Friction == 0.0f)
            continue;
        const float s = hole.V1.X * (entity->Type == EntPlayer ? 0.6f : 0.9f);
        const Vector2 toHole = hole.Position - entity->Position;
        // Fades evenly from s at the centre to 0 at 300 units. At strength 1 a player 150 away
        // gets 0.3 and a shot 0.45, before the division by Friction.
        const float f = std::clamp((300.0f - toHole.Length()) * s / 300.0f, 0.0f, s);
        entity->Velocity += UnitOrZero(toHole) * (f / entity->Friction);
    }
}

void CountDownLifetime(Entity_NPC& hole)
{
    // Ends a sliding hole at the first wall or obstacle, whatever lifetime is left.
    if (hole.CollidesWithGrid())
    {
        Enter(hole, kHoleClosing);
        return;
    }
    // A positive StateFrame is the time left. At 0 the hole stays open without limit until the
    // pressure plates are triggered, which starts the short closing delay.
    if (hole.StateFrame > 0)
    {
        if (--hole.StateFrame == 0)
            hole.State = kHoleClosing;
        return;
    }
    if (ActiveRoom().RoomPressurePlatesTriggered())
        hole.StateFrame = kHoleCloseDelay;
}

void OpenHole(Entity_NPC& hole)
{
    ANM2& sprite = hole.GetSprite();
    if (hole.Variant == HoleRiser)
    {
        sprite.Play("Idle", false);
        Spawn(NpcHoleRiser, 0, hole.Position, Vector2(), &hole);
        // Changing the variant keeps the spawn from repeating on the next frame. It also lets the
        // hole swallow and pull from now on, as AI_Type291 keeps HoleRiser from swallowing.
        hole.Variant = HoleSucking;
        hole.V1.X = 0.55f;
        return;
    }
    sprite.Play(hole.Variant == HoleSucking ? "Suction" : "Idle", false);
}

// False once the player is missing, dead, out of the pit or jumping out, which is when Hold may
// let the hole close.
bool PlayerHeld(const Entity_Player* player)
{
    return player != nullptr && !player->IsDead() && player->GetPitFallState() != kPitNone &&
           player->GetPitFallState() != kPitJumpingOut;
}

// The carrying hole sinks with its player and comes up again somewhere else of the room.
void Carry(Entity_NPC& hole, Entity_Player* player)
{
    ANM2& sprite = hole.GetSprite();
    // Waits until the fall is complete, so the hole does not sink while the player is still
    // dropping in.
    if (sprite.IsPlaying("Idle") && player != nullptr && player->GetPitFallState() == kPitInside)
        sprite.Play("Disappear", false);
    if (sprite.IsFinished("Disappear") && player != nullptr && !player->IsDead())
    {
        const RoomGrid* grid = Grid();
        const Vector2 spot = FreeSpotNear(grid != nullptr ? grid->GetRandomPosition(0.0f) : hole.Position, 0.0f);
        hole.Position = ClampIntoRoom(spot, hole.Size);
        // Hole and player are moved together, otherwise Hold would drag the player across the room
        // to the new spot. Starting Appear ends the finished Disappear, so this happens once per
        // trip.
        player->Position = hole.Position;
        hole.Velocity = Vector2();
        sprite.Play("Appear", false);
    }
}

void Hold(Entity_NPC& hole)
{
    hole.Friction *= 0.8f;
    auto* player = Entity_Player::From(hole.GetParent());
    if (hole.Variant == HoleCarrying)
        Carry(hole, player);
    if (PlayerHeld(player))
    {
        // Covers a tenth of the remaining distance per frame: 50 units off centre gives a speed of
        // 5.
        player->Velocity = (hole.Position - player->Position) * 0.1f;
        return;
    }
    // With the player gone, other variants close at once. A carrying hole first finishes coming
    // up, unless it touches the grid.
    if (hole.Variant != HoleCarrying || hole.GetSprite().IsFinished("Appear") || hole.CollidesWithGrid())
        Enter(hole, kHoleClosing);
}

void Close(Entity_NPC& hole)
{
    hole.Friction *= 0.8f;
    ANM2& sprite = hole.GetSprite();
    // Both tests are needed: restarting a finished animation would keep the hole from ever
    // reaching its removal.
    if (!sprite.IsPlaying("Disappear") && !sprite.IsFinished("Disappear"))
        sprite.Play("Disappear", false);
    if (sprite.IsFinished("Disappear"))
        hole.Remove();
}

} // namespace

void AI_Type291(Entity_NPC& hole)
{
    if (hole.State == Entity_NPC::kStateInit)
        SetUpHole(hole);
    MarkHoleCell(hole);
    if (hole.State == kHoleAppearing)
    {
        hole.GetSprite().Play("Appear", false);
        if (hole.GetSprite().IsFinished("Appear"))
        {
            hole.State = kHoleOpen;
            hole.SetEntityCollisionClass(EntityCollisionClass::Enemies);
        }
    }
    else if (hole.State == kHoleOpen)
    {
        OpenHole(hole);
    }
    const bool open = hole.State == kHoleAppearing || hole.State == kHoleOpen;
    if (open && hole.Variant != HoleRiser)
        SwallowPlayers(hole);
    if (hole.Variant == HoleSucking)
        Suck(hole);
    // The state is read again instead of reusing open, because SwallowPlayers may just have moved
    // the hole to holding. Counting down then could close it on the player it has caught.
    if (hole.State == kHoleAppearing || hole.State == kHoleOpen)
        CountDownLifetime(hole);
    if (hole.State == kHoleHolding)
        Hold(hole);
    else if (hole.State == kHoleClosing)
        Close(hole);
}

namespace {

// Initialising this constant enters both routines in the table at program start. The second is
// registered only if the first call returns true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcBombThrower, &AI_Type404) &&
                                          NpcRoutineTable::Register(NpcSwallowingHole, &AI_Type291);

} // namespace
