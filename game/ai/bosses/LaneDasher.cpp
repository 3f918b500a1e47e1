// The lane dasher: a boss that walks, fires an arcing volley, burrows to scatter bombs over the
// room and dashes across it in lanes, leaving on one side and coming back on the other. Its
// sharing form passes its hurt on to its kind and sends copies through the lanes; the base form
// turns into a crying chaser below half health.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateWalk = 4;
// Burrow and Dash belong to the walking forms. The crying form uses Walk for its chase and Volley
// for its crying.
constexpr int32_t kStateBurrow = 6;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateDash = 9;
// Hurt passed on to the kind carries this flag, so that it is not passed on again.
constexpr uint32_t kHitShared = 0x100;
constexpr float kStartSpeedUp = 0.5f;
constexpr float kDashSpeed = 18.0f;
// How far beyond the room's edge a dash leaves before it comes back on the other side.
constexpr float kOffScreen = 200.0f;
// During a dash StateFrame counts the lanes still to run, starting from this number.
constexpr int32_t kDashLanes = 3;

// Measured once per update and handed to the states. D is the way from the boss to its target,
// taken before the boss is clamped or moved, and TL and BR are the room's corners.
struct Frame
{
    Vector2 D;
    Vector2 TL;
    Vector2 BR;
};

// SendCopy spawns its copies with the boss as spawner, so a spawner of the same type marks a copy.
bool IsCopy(const Entity_NPC& npc)
{
    return npc.SpawnerType == npc.Type;
}

// Gives the full amount of this frame's hurt to the others of its type, copies and boss alike.
// Without the flag test, two of them would hand the same hit back and forth without end.
void ShareHurt(Entity_NPC& npc)
{
    const float amount = npc.GetFrameDamage();
    if (amount <= 0.0f || (npc.GetPendingDamageFlags() & kHitShared) != 0)
        return;
    for (Entity* other : npc.QueryNPCsType(npc.Type, -1))
    {
        if (other != &npc && other->Exists())
            other->TakeDamage(amount, kHitShared, EntityRef(), 30);
    }
}

void BecomeCrying(Entity_NPC& npc)
{
    Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), &npc);
    // The new variant no longer matches the half-health test in AI_Type65, so the change happens
    // once.
    npc.Morph(npc.Type, LaneDasherCrying, npc.SubType, -1);
    npc.StateFrame = 0;
    npc.SpeedUp = kStartSpeedUp;
    npc.State = kStateVolley;
    Restart(npc.GetSprite(), "Cry");
}

// The crying form chases along the grid, faster the longer it goes unhurt.
void CryingChase(Entity_NPC& npc)
{
    npc.AnimWalkFrame("WalkHori", "WalkVert", 2.0f);
    // The speed-up climbs quickly and then levels off: 0.5 becomes 0.573 after one update, and the
    // value approaches about 2.12, where the gain and the factor of 0.955 cancel out.
    npc.SpeedUp = (npc.SpeedUp + 0.1f) * 0.955f;
    npc.Friction *= 1.0f + npc.SpeedUp * 0.1f;
    npc.Pathfinder.FindGridPath(npc.CalcTargetPosition(0.0f), npc.SpeedUp * 0.4f + 0.5f, kCellStanding, true);
    // For the first ten updates the mark follows the hit points; from then on it stays, and the
    // loss is measured from it.
    if (npc.StateFrame++ < 10)
        npc.V1.X = npc.HitPoints;
    // The faster the chase, the less hurt it takes to stop it. With a mark of 400 and a speed-up
    // of 2, crying starts below 325 hit points; at a speed-up of 1 it takes a drop below 320.
    if (npc.HitPoints + 85.0f - npc.SpeedUp * 5.0f < npc.V1.X)
    {
        npc.State = kStateVolley;
        npc.StateFrame = 0;
        Restart(npc.GetSprite(), "Cry");
    }
}

// Crying resets both the speed-up and the hit point mark, so the next chase starts slowly and
// counts only new hurt.
void Cry(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.V1.X = npc.HitPoints;
    npc.SpeedUp = kStartSpeedUp;
    if (npc.StateFrame == 3 && npc.SubType == ChargingBossAlternate)
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
        npc.PlaySound(SoundBossFling, 1.0f, 2, false, 1.0f);
    }
    if (npc.StateFrame >= 41)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
    }
}

void RunCryingForm(Entity_NPC& npc)
{
    // The change of form can come in the middle of a burrow, which switches collisions off;
    // without this line the crying form could not be touched.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    if (npc.State == kStateWalk)
        CryingChase(npc);
    else if (npc.State == kStateVolley)
        Cry(npc);
}

void StartDash(Entity_NPC& npc, const Vector2& d)
{
    npc.PlaySound(SoundBossDash, 1.0f, 2, false, 1.0f);
    npc.GetSprite().FlipX = d.X < 0.0f;
    Restart(npc.GetSprite(), "DashStart");
    // Dash compares against this point to find where the last lane ends.
    npc.TargetPosition = npc.Position;
    npc.State = kStateDash;
    npc.StateFrame = kDashLanes;
    // Gives the row band for the first copy; SendCopy moves on from there.
    npc.I2 = static_cast<int32_t>(Random() % 3);
}

// Rolls for the volley, then the dash, then the burrow. A dash that is drawn while the boss is
// disabled still ends the update, so no burrow is tried in its place.
void Walk(Entity_NPC& npc, const Vector2& d)
{
    npc.Pathfinder.MoveRandomlyBoss(false);
    npc.AnimWalkFrame("Walk", "Walk", 2.0f);
    const float distance = d.Length();
    if (Random() % 90 == 0 && distance < 200.0f)
    {
        npc.State = kStateVolley;
        npc.StateFrame = 0;
        Restart(npc.GetSprite(), "Attack1");
        return;
    }
    const bool far = Random() % 200 == 0 && distance > 150.0f;
    const bool dash = far || (Random() % 30 == 0 && std::abs(d.Y) < 20.0f);
    if (dash)
    {
        if (!IsDisabled(npc))
            StartDash(npc, d);
        return;
    }
    if (Random() % 180 != 0 || IsDisabled(npc))
        return;
    npc.PlaySound(SoundBurrowGrowlFirst + static_cast<int32_t>(Random() & 3), 1.0f, 2, false, 1.0f);
    npc.State = kStateBurrow;
    npc.StateFrame = 0;
    Restart(npc.GetSprite(), "Attack2");
}

void Volley(Entity_NPC& npc)
{
    // The volley leaves on the update that finds the counter at 5; the others only wait, until it
    // passes 38.
    if (npc.StateFrame++ != 5)
    {
        if (npc.StateFrame > 38)
            npc.State = kStateWalk;
        return;
    }
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = -45.0f;
    params.FallingSpeedModifier = 7.0f;
    const bool sharing = npc.Variant == LaneDasherSharing;
    if (sharing)
    {
        params.BulletFlags |= 0x1;
        params.Scale = 1.5f;
    }
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), sharing ? 6 : 8, params);
    Run::PlaySound(SoundBossFling, 1.0f, 2, false, ChampionPitch(npc));
}

int32_t ScatterCount(const Entity_NPC& npc)
{
    if (npc.Variant == LaneDasherSharing)
        return 10;
    return npc.SubType == 0 ? 5 : 2;
}

void ScatterOne(Entity_NPC& npc)
{
    const Vector2 p = ActiveRoom().RoomRandomSpawnPosition();
    MarkCell(CellAt(p), kCellStanding);
    if (npc.Variant == LaneDasherSharing)
        Spawn(EntEffect, EffectLightBeamHit, p, Vector2(), &npc);
    else
        Spawn(EntBomb, npc.SubType == 0 ? BombDropped : BombChaser, p, Vector2(), &npc);
}

void Burrow(Entity_NPC& npc, const Frame& f)
{
    // k is the time since the first drop was due. For n = 5 the drops fall at StateFrame 32, 37,
    // 42, 47 and 52.
    const int32_t k = npc.StateFrame++ - 32;
    if (npc.StateFrame > 20)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.ShadowSize = 0.0f;
    }
    const int32_t n = ScatterCount(npc);
    // The test for k >= 0 is needed because earlier values such as -30 also divide by five and
    // give a quotient below n.
    if (k >= 0 && k % 5 == 0 && k / 5 < n)
        ScatterOne(npc);
    // The wait grows with the number of drops: the burrow ends when the counter passes 138 for
    // five drops and 163 for ten.
    if (npc.StateFrame <= n * 5 + 113)
        return;
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    const EntityConfig::Entity* config = npc.GetConfig();
    npc.ShadowSize = config != nullptr ? config->ShadowSize : 0.0f;
    npc.State = kStateDash;
    // The start must be stored before X is moved outside the room, so that the dash ends at the
    // column where the boss went under.
    npc.TargetPosition = npc.Position;
    // With no lanes to go, the dash that follows is a single run from the edge to that column.
    npc.StateFrame = 0;
    // The boss comes in from the side away from the target's half of the room, which leaves the
    // target the longer way to react.
    const bool fromRight = TargetPositionOf(npc).X <= 320.0f;
    npc.GetSprite().FlipX = fromRight;
    npc.Position.X = fromRight ? f.BR.X + kOffScreen : f.TL.X - kOffScreen;
}

bool InOpenArena()
{
    return ActiveRoom().RoomBossID() == BossWithoutWalls;
}

void SendCopy(Entity_NPC& npc, const Frame& f)
{
    npc.PlaySound(SoundBossDash, 0.6f, 2, false, 1.0f);
    // The copy enters on the side the boss is running from, so both move the same way.
    const float x = npc.Velocity.X <= 0.0f ? f.BR.X + kOffScreen : f.TL.X - kOffScreen;
    const float h = (f.BR.Y - f.TL.Y) * 0.5f;
    // I2 steps through three overlapping bands. In a room from 140 to 420, h is 140, and the
    // middle band starts at 140 + 40 + 70 = 250.
    float y = RandomFloat() * h + f.TL.Y + 40.0f + static_cast<float>(npc.I2 % 3) * h * 0.5f;
    ++npc.I2;
    // This arena uses its own range instead, from 360 down to 40 units above the bottom edge.
    if (InOpenArena())
        y = RandomFloat() * (f.BR.Y - 320.0f - 80.0f) + 360.0f;
    auto* copy = Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant, Vector2(x, y), Vector2(), &npc,
                                                              0, Random()));
    if (copy == nullptr)
        return;
    // The state must be set before Update; in the initial state the copy would start walking
    // instead of dashing.
    copy->State = npc.State;
    copy->StateFrame = kDashLanes;
    copy->GetSprite().FlipX = npc.GetSprite().FlipX;
    copy->SetParent(&npc);
    copy->AddEntityFlags(EntityFlag::NoBossHealthCount);
    copy->HitPoints = npc.HitPoints;
    copy->SetGridCollisionClass(EntityGridCollisionClass::None);
    copy->Update();
}

// Moves the dash on; true when it wrapped round to the other side (a lane change).
bool DashAcross(Entity_NPC& npc, const Frame& f)
{
    if (!npc.GetSprite().FlipX)
    {
        npc.Velocity.X = kDashSpeed;
        if (npc.Position.X <= f.BR.X + kOffScreen)
            return false;
        npc.Position.X = f.TL.X - kOffScreen;
        return true;
    }
    npc.Velocity.X = -kDashSpeed;
    if (npc.Position.X >= f.TL.X - kOffScreen)
        return false;
    npc.Position.X = f.BR.X + kOffScreen;
    return true;
}

void Dash(Entity_NPC& npc, const Frame& f)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    // Copies are sent only while two lanes remain, after the first wrap. A copy sends none itself,
    // which keeps their number bounded.
    if (npc.Variant == LaneDasherSharing && npc.IsFrame(8, 0) && !IsCopy(npc) && npc.StateFrame == 2)
        SendCopy(npc, f);
    const bool laneChange = DashAcross(npc, f);
    if (laneChange)
    {
        npc.I1 = 1;
        // A copy runs a single lane and is removed where the boss would wrap; the return keeps the
        // rest of the step from working on it.
        if (IsCopy(npc) && npc.Variant == LaneDasherSharing)
        {
            npc.Remove();
            return;
        }
    }
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
        sprite.Play("Dash", false);
    // DashAcross has already set the full speed; clearing it here holds the boss still until the
    // wind-up animation is over.
    if (!sprite.IsPlaying("Dash"))
        npc.Velocity.X = 0.0f;
    const float h = InOpenArena() ? f.BR.Y - 320.0f : f.BR.Y - f.TL.Y;
    // Each wrap uses up one lane and shifts the run down by 0.3 of the height, or back up to the
    // top of the cycle when that is too low.
    if (laneChange && npc.StateFrame >= 1)
    {
        npc.Position.Y += h * 0.3f;
        if (npc.Position.Y > f.BR.Y - 40.0f)
            npc.Position.Y -= h * 0.3f * 3.0f;
        --npc.StateFrame;
    }
    const bool passed = sprite.FlipX ? npc.Position.X < npc.TargetPosition.X : npc.Position.X > npc.TargetPosition.X;
    if (npc.StateFrame < 1 && passed)
        npc.State = kStateWalk;
    // A wrap sets I1 and the bomb clears it, so there is at most one bomb for each wrap.
    if (npc.Variant == LaneDasherBase && npc.SubType == ChargingBossAlternate && npc.I1 == 1 && npc.IsFrame(40, 0))
    {
        Spawn(EntBomb, BombDropped, npc.Position, Vector2(), &npc);
        npc.I1 = 0;
    }
}

void RunWalkingForm(Entity_NPC& npc, const Frame& f)
{
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    if (npc.State == kStateWalk)
        Walk(npc, f.D);
    else if (npc.State == kStateVolley)
        Volley(npc);
    else if (npc.State == kStateBurrow)
        Burrow(npc, f);
    else if (npc.State == kStateDash)
        Dash(npc, f);
}

} // namespace

void AI_Type65(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.I1 = 0;
        npc.StateFrame = 0;
        npc.SpeedUp = kStartSpeedUp;
        return;
    }
    // The change of form comes before the dispatch below, which picks the state functions by
    // Variant.
    if (npc.Variant == LaneDasherBase && HealthFraction(npc) < 0.5f)
        BecomeCrying(npc);
    else if (npc.Variant == LaneDasherSharing)
        ShareHurt(npc);
    const Frame f{TargetPositionOf(npc) - npc.Position, RoomTopLeft(), RoomBottomRight()};
    // A dash has to run 200 units past the edges, so it is left out. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    if (npc.State != kStateDash)
        npc.Position.X = std::clamp(npc.Position.X, f.TL.X, std::max(f.TL.X, f.BR.X));
    if (npc.Variant == LaneDasherCrying)
        RunCryingForm(npc);
    else
        RunWalkingForm(npc, f);
    KeepBelowArenaTop(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLaneDasherBoss, &AI_Type65);

} // namespace
