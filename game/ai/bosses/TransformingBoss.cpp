// A boss that first sits small and harmless, grinning whenever the player is hurt, and calls up
// three enemies; once they are beaten it changes into a giant that walks along the top of the room
// casting beams and lobbing shots. The blow that would kill the giant plays its death instead,
// and two hidden stompers take over: they pop up under the player in turn and stomp, and the
// fight ends when either dies. Blasts that no player side set off never hurt it.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The phases, kept in I1.
constexpr int32_t kPhaseSmall = 0;
constexpr int32_t kPhaseWaiting = 1;
constexpr int32_t kPhaseGiant = 2;
constexpr int32_t kPhaseDying = 3;
// Given by SetUp to the stompers, which are separate entities and do not pass through the phases
// before it.
constexpr int32_t kPhaseStomper = 4;

// State is a second level below the phase in I1. The giant and the stompers switch on it; the
// small form is left at kStateHidden and goes by I1 alone.
constexpr int32_t kStateHidden = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateStomp = 7;
constexpr int32_t kStateLobs = 8;
constexpr int32_t kStateSweep = 9;
constexpr int32_t kStateTurningBeams = 10;
constexpr int32_t kStateSideRings = 11;

// Path values written to the cell under the boss in its first two phases. Waiting sets the cell
// back to 0 when the giant starts to walk.
constexpr int32_t kCellSmallForm = 2000;
constexpr int32_t kCellWaiting = 1000;
// The room descriptor's flag that asks for the alternate boss music.
constexpr uint32_t kAlternateMusicFlag = 0x40;
constexpr uint32_t kBlastDamageFlags = 4;
constexpr float kStompersApart = 111.0f;
constexpr int32_t kRingMode = 9;

void GlobalSound(const Entity_NPC& npc, int32_t id, int32_t delay = 2)
{
    Run::PlaySound(id, 1.0f, delay, false, ChampionPitch(npc));
}

void NpcSound(const Entity_NPC& npc, int32_t id)
{
    npc.PlaySound(id, 1.0f, 2, false, 1.0f);
}

void Crossfade(int32_t track)
{
    if (Music* music = Run::RunningMusic())
        music->Crossfade(track);
}

// A player's hit points: its hearts of every kind, in halves.
int32_t HitPointsOf(const Entity& entity)
{
    const auto* player = entity.ToPlayer();
    if (player == nullptr)
        return static_cast<int32_t>(entity.HitPoints);
    const PlayerHealth& health = player->Health;
    // A bone heart counts as two whatever it holds: 4 hearts, 2 soul hearts, 1 eternal heart and 1
    // bone heart make 9.
    return health.Hearts + health.SoulHearts + health.EternalHearts + 2 * health.BoneHearts;
}

// Whether the first player lost hit points since the last frame; remembers them in V1.x.
bool PlayerWasHurt(Entity_NPC& npc)
{
    Entity* player = Run::FirstPlayerIfAny();
    if (player == nullptr)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return false;
    }
    const float now = static_cast<float>(HitPointsOf(*player));
    // True for a single call per loss: going from 6 to 5 reports once, and the next call compares
    // 5 with 5. Healing just raises the remembered value.
    const bool hurt = now < npc.V1.X;
    npc.V1.X = now;
    return hurt;
}

// The blow that would kill the giant starts its death instead.
void InterceptDeath(Entity_NPC& npc)
{
    npc.ClearPendingDamage();
    // Dying starts its cry and its animation at count 1, so the count has to begin again from 0
    // here.
    npc.StateFrame = 0;
    npc.HitPoints = 0.0f;
    npc.State = kStateWalk;
    npc.CancelDeath();
    npc.I1 = kPhaseDying;
    npc.RemoveStatusEffects();
}

// SpawnStompers adds the offset to the boss's own variant, so stompers of each boss variant stay
// distinct and are still recognised here.
bool IsStomper(const Entity_NPC& npc)
{
    return npc.Variant >= TransformingStomperOffset;
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateHidden;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (IsStomper(npc))
    {
        GlobalSound(npc, SoundStomperRise, 4);
        npc.I1 = kPhaseStomper;
        npc.StateFrame = 0;
        npc.Visible = false;
        npc.ShadowSize = 0.0f;
        return;
    }
    npc.ClearEntityFlags(EntityFlag::Appearing);
    // The small form has no health of its own; Change fills in the real values when it grows.
    npc.MaxHitPoints = npc.HitPoints = 0.0f;
    npc.ClearPendingDamage();
    npc.ShadowSize = 0.0f;
    npc.Position.Y += 80.0f;
    // Remembered after the shift of 80, because SmallForm and Waiting put the boss back on this
    // spot on each of their frames.
    npc.TargetPosition = npc.Position;
}

void CallHelpers(Entity_NPC& npc)
{
    const Vector2 spots[3] = {Vector2(0.0f, 30.0f), Vector2(50.0f, 30.0f), Vector2(-50.0f, 30.0f)};
    for (int32_t i = 0; i < 3; ++i)
    {
        // The middle spot gets the NpcLeapingLaserBoss, the two beside it an NpcFastChargingWorm
        // of variant 1.
        const int32_t type = i == 0 ? static_cast<int32_t>(NpcLeapingLaserBoss) : static_cast<int32_t>(NpcFastChargingWorm);
        if (Entity_NPC* helper = SpawnNpc(type, i == 0 ? 0 : 1, npc.Position + spots[i], &npc))
            helper->Update();
    }
    Crossfade(ActiveRoom().RoomHasDescriptorFlags(kAlternateMusicFlag) ? MusicSmallFormSummonsAlternate
                                                                       : MusicSmallFormSummons);
}

void SmallForm(Entity_NPC& npc, int32_t cell, bool happy)
{
    ++npc.StateFrame;
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    MarkCell(cell, kCellSmallForm);
    if (npc.StateFrame == 2)
        GlobalSound(npc, SoundSmallFormGiggle);
    // Reached on call 131. StateFrame goes back to 0 because Waiting uses it for its own
    // countdown.
    if (npc.StateFrame > 130)
    {
        NpcSound(npc, SoundSmallFormCall);
        NpcSound(npc, SoundSmallFormSummon);
        npc.StateFrame = 0;
        npc.I1 = kPhaseWaiting;
        CallHelpers(npc);
    }
    ANM2& sprite = npc.GetSprite();
    // A hurt player interrupts whatever is playing. The idle animation waits for the current one
    // to end, so the grin, which is asked for on a single frame, still plays through.
    if (happy)
        sprite.Play("SmallHappy", false);
    else if (sprite.IsFinished(""))
        sprite.Play("SmallIdle", false);
    // Undoes any movement since the last frame, so the small form cannot be pushed off its place.
    npc.Position = npc.TargetPosition;
    npc.AddEntityFlags(EntityFlag::NoCollisionPush);
}

// Called at count 25 of Waiting, 30 frames before the phase changes, so the animation has time to
// run. Without a config entry the boss gets 0 hit points and no shadow.
void Change(Entity_NPC& npc)
{
    const EntityConfig::Entity* config = npc.GetConfig();
    npc.MaxHitPoints = npc.HitPoints = config != nullptr ? config->BaseHP : 0.0f;
    NpcSound(npc, SoundGiantChange);
    Restart(npc.GetSprite(), "Change");
    npc.ShadowSize = config != nullptr ? config->ShadowSize : 0.0f;
    Crossfade(MusicTransformedBoss);
}

void Waiting(Entity_NPC& npc, int32_t cell)
{
    MarkCell(cell, kCellWaiting);
    // The countdown runs only while a single boss is left alive in the room, and it pauses,
    // without starting over, if the count changes again.
    if (ActiveRoom().RoomAliveBossCount() == 1)
    {
        ++npc.StateFrame;
        if (npc.StateFrame == 42)
            NpcSound(npc, SoundSmallFormCall);
        if (npc.StateFrame == 25)
            Change(npc);
        // The steps come at 25 for the change, 42 for the call and 55 for the giant taking over.
        if (npc.StateFrame > 54)
        {
            npc.I1 = kPhaseGiant;
            npc.State = kStateWalk;
            npc.StateFrame = 0;
            // Clears the path value that MarkCell wrote, since the giant leaves this cell.
            ActiveRoom().SetGridPathAt(cell, 0);
            npc.ClearEntityFlags(EntityFlag::NoCollisionPush);
        }
    }
    npc.Position = npc.TargetPosition;
}

// Filled by AimAt: t is the target's position and tv twice its velocity, so 5 x tv leads the
// target by ten frames of movement.
struct Aim
{
    Vector2 t;
    Vector2 tv;
};

// I2 keeps the last attack after State has gone back to walking; WantsSweep and Walk read it to
// make some repeats rarer and one follow-up possible.
void StartSweep(Entity_NPC& npc)
{
    NpcSound(npc, SoundGiantBeamCharge);
    npc.StateFrame = 0;
    npc.State = kStateSweep;
    npc.I2 = kStateSweep;
}

// Whether the walk turns into the beam sweep: the target is about to cross in front of it, or
// stands right under it after the turning beams.
bool WantsSweep(Entity_NPC& npc, float dx, float dl, float dy)
{
    // Opposite signs mean the target is on one side now and will be on the other. With the boss at
    // X 300, the target at 280 and tv 2, dx is -20 and dl is 30. Right after a sweep only one draw
    // in ten lets another through.
    if (dx * dl < 0.0f && dy > -70.0f && !(npc.I2 == kStateSweep && Random() % 10 != 0))
        return true;
    return npc.I2 == kStateTurningBeams && std::fabs(dx) < 40.0f && Random() % 3 == 0;
}

// Picks one thing per frame in a fixed order: sweep, a random shot attack, moving closer, turning
// beams. If none applies, with the target nearly below, the giant just coasts. The velocity is
// limited to the room at the end in each case.
void Walk(Entity_NPC& npc, const Aim& aim)
{
    npc.GetSprite().Play("Walk", false);
    // 305 less the 60 subtracted for dy is 245, the height Giant also enforces, so the walk never
    // aims above that line.
    const float ty = std::max(aim.t.Y * 0.93f, 305.0f);
    const float dx = aim.t.X - npc.Position.X;
    const float dl = aim.t.X + 25.0f * aim.tv.X - npc.Position.X;
    const float dy = ty - npc.Position.Y - 60.0f;
    if (WantsSweep(npc, dx, dl, dy))
    {
        StartSweep(npc);
    }
    else if (Random() % 15 == 0 || (Random() % 3 == 0 && npc.I2 != kStateLobs && npc.I2 != kStateSideRings))
    {
        // The random attacks come with one draw in fifteen, or one in three when the last attack
        // was neither of the two. Lobs then take three draws in ten and side rings the rest.
        npc.StateFrame = 0;
        npc.State = npc.I2 = Random() % 10 < 3 ? kStateLobs : kStateSideRings;
    }
    else if (std::fabs(dx) > 100.0f || dy < 0.0f)
    {
        // Each axis is capped before scaling: 200 units to the side still gives 15 x 0.1 = 1.5 per
        // frame, divided by Friction.
        if (npc.Friction != 0.0f)
            npc.Velocity += Vector2(std::clamp(dx, -15.0f, 15.0f), std::clamp(dy, -7.0f, 7.0f)) * 0.1f / npc.Friction;
    }
    else if (std::fabs(dx) > 40.0f && std::fabs(dl) < 200.0f && dy >= 0.0f)
    {
        // Reached when the target is more than 40 but at most 100 to the side, the band the two
        // beams close in on.
        NpcSound(npc, SoundGiantBeamCharge);
        npc.StateFrame = 0;
        npc.State = npc.I2 = kStateTurningBeams;
    }
    const RoomGrid* grid = Grid();
    // Clamps the place the step would lead to and turns it back into a velocity, so the giant
    // slides along the limit instead of stopping dead.
    if (grid != nullptr)
        npc.Velocity = grid->ClampPosition(npc.Position + npc.Velocity, 120.0f, 0.0f, 120.0f, 0.0f) - npc.Position;
}

void Lob(Entity_NPC& npc, const Vector2& a, bool first)
{
    NpcSound(npc, SoundGiantLob);
    Entity_NPC::ProjectileParams params;
    params.Scale = 1.4f;
    params.Spread = 1.15f;
    params.FallingAccelModifier = -0.07f;
    if (first)
    {
        params.HeightModifier = -40.0f;
        params.FallingSpeedModifier = 5.5f;
    }
    // The speed is 8.5 for a target more than 300 away and 6.97 for a nearer one.
    const float speed = 0.85f * (a.Length() > 300.0f ? 10.0f : 8.2f);
    npc.FireProjectiles(npc.Position, UnitOrZero(a) * speed, first ? 5 : 4, params);
}

void Lobs(Entity_NPC& npc, const Aim& aim)
{
    ++npc.StateFrame;
    if (npc.StateFrame == 1)
        Restart(npc.GetSprite(), "Attack01");
    const Vector2 a = aim.t + aim.tv * 5.0f - npc.Position;
    // Against a target within 300 the attack repeats in two of three cases. Going back to 12
    // brings the lob at 15 round again three frames later without the opening step at 1, and the
    // animation is moved forward to match.
    if (npc.StateFrame == 56)
    {
        if (a.Length() < 300.0f && Random() % 3 != 0)
        {
            npc.StateFrame = 12;
            Restart(npc.GetSprite(), "Attack01");
            npc.GetSprite().MainAnimation.SetFrame(10.0f);
        }
        else
        {
            npc.State = kStateWalk;
        }
    }
    if (npc.StateFrame == 15 || npc.StateFrame == 36)
        Lob(npc, a, npc.StateFrame == 15);
}

// The giant shakes from side to side while its beams or rings last.
void Shake(Entity_NPC& npc, int32_t from, int32_t to, float step)
{
    // Odd counts move right and even ones left. The attacks shift the giant left by 5 beforehand
    // to offset this.
    if (npc.StateFrame >= from && npc.StateFrame <= to)
        npc.Position.X += (npc.StateFrame & 1) != 0 ? step : -step;
}

Entity_Laser* Beam(Entity_NPC& npc, const Vector2& from, float angle, int32_t timeout)
{
    Entity_Laser* laser = ShootAngle(1, from, angle, timeout, Vector2(), &npc);
    if (laser != nullptr)
        laser->DepthOffset = 3000.0f;
    return laser;
}

void Sweep(Entity_NPC& npc)
{
    ++npc.StateFrame;
    if (npc.StateFrame == 1)
        Restart(npc.GetSprite(), "Attack02");
    if (npc.StateFrame == 20)
    {
        if (Entity_Laser* laser = Beam(npc, npc.Position + Vector2(0.0f, -60.0f), 90.0f, 16))
        {
            laser->GetSprite().Scale = Vector2(1.2f, 1.0f);
            laser->Update();
        }
        // Half a shake step to the left, so the 10 wide swings that start on the next frame fall
        // evenly on both sides of where it stood.
        npc.Position.X -= 5.0f;
    }
    Shake(npc, 21, 45, 10.0f);
    if (npc.StateFrame > 59)
        npc.State = kStateWalk;
}

void TurningBeams(Entity_NPC& npc)
{
    ++npc.StateFrame;
    if (npc.StateFrame == 1)
        Restart(npc.GetSprite(), "Attack03");
    if (npc.StateFrame == 18)
    {
        for (const float side : {-1.0f, 1.0f})
        {
            // The left beam starts at 120 degrees and the right one at 60, each 30 off straight
            // down, and both turn inwards by 1.5 degrees per frame.
            if (Entity_Laser* laser = Beam(npc, npc.Position + Vector2(100.0f * side, -60.0f), 90.0f - 30.0f * side, 14))
            {
                laser->SetActiveRotation(0, 40.0f * side, 1.5f * side, false);
                laser->Update();
            }
            // Twice 2.5 makes up one shake step of 5. Counts 19 to 45 hold 14 moves right and 13
            // left, so apart from its own speed the giant ends where it began. The second beam's
            // origin already includes the first shift.
            npc.Position.X -= 2.5f;
        }
    }
    Shake(npc, 19, 45, 5.0f);
    if (npc.StateFrame > 51)
        npc.State = kStateWalk;
}

void SideRings(Entity_NPC& npc)
{
    ++npc.StateFrame;
    if (npc.StateFrame == 1)
        Restart(npc.GetSprite(), "Attack03");
    if (npc.StateFrame == 18)
    {
        NpcSound(npc, SoundGiantLob);
        for (const float side : {-1.0f, 1.0f})
        {
            // Each ring keeps only the shots that face away from the boss.
            Entity_NPC::ProjectileParams params;
            params.Scale = 1.4f;
            params.HeightModifier = -40.0f;
            params.FallingSpeedModifier = 2.5f;
            params.DotProductLimit = -0.38f;
            params.FireDirectionLimit = Vector2(side, 0.0f);
            npc.FireProjectiles(npc.Position + Vector2(100.0f * side, 0.0f), Vector2(7.5f, 14.0f), kRingMode, params);
            npc.Position.X -= 2.5f;
        }
    }
    Shake(npc, 19, 45, 5.0f);
    if (npc.StateFrame > 51)
        npc.State = kStateWalk;
}

void Giant(Entity_NPC& npc, const Aim& aim)
{
    npc.RenderZOffset = 0;
    // Set again on each frame of the phase, which replaces the classes the small form had.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsX);
    npc.Position.Y = std::max(npc.Position.Y, 245.0f);
    switch (npc.State)
    {
    case kStateWalk:
        Walk(npc, aim);
        break;
    case kStateLobs:
        Lobs(npc, aim);
        break;
    case kStateSweep:
        Sweep(npc);
        break;
    case kStateTurningBeams:
        TurningBeams(npc);
        break;
    case kStateSideRings:
        SideRings(npc);
        break;
    default:
        break;
    }
}

// Called before the giant is removed, because the stompers take their variant from it and it is
// passed along as their spawner.
void SpawnStompers(Entity_NPC& npc)
{
    const int32_t variant = npc.Variant + TransformingStomperOffset;
    Entity_NPC* first = SpawnNpc(NpcTransformingBoss, variant, Vector2(), &npc);
    Entity_NPC* second = SpawnNpc(NpcTransformingBoss, variant, Vector2(), &npc);
    if (first != nullptr && second != nullptr)
    {
        // The link runs one way: the second stomper has a parent, the first a child. Hidden, PopUp
        // and StomperLinks look at both ends, so either one finds its partner.
        second->SetParent(first);
        first->SetChild(second);
    }
    for (Entity_NPC* stomper : {first, second})
    {
        if (stomper == nullptr)
            continue;
        // They start hidden at once, without an appear sequence of their own.
        stomper->ClearEntityFlags(EntityFlag::Appearing);
        stomper->State = 0;
        stomper->Update();
    }
}

void Dying(Entity_NPC& npc)
{
    ++npc.StateFrame;
    // The giant can neither touch nor be hurt while its death plays, and it is removed only after
    // the stompers exist.
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetInvincible(true);
    if (npc.StateFrame == 1)
    {
        GlobalSound(npc, SoundGiantDeathCry);
        Restart(npc.GetSprite(), "Death");
    }
    if (npc.StateFrame == 83)
        NpcSound(npc, SoundGiantDeathThud);
    if (npc.GetSprite().IsFinished(""))
    {
        SpawnStompers(npc);
        npc.Remove();
    }
}

// The partner counts as ready once its stomp is more than 20 frames along. StateFrame is not
// cleared when it hides, so it stays ready afterwards, but a partner that has never stomped is
// still at 0 and not ready.
bool PartnerReady(const Entity_NPC* partner)
{
    return partner == nullptr || partner->StateFrame > 20;
}

// Pops up never closer than 111 to a partner, unless they stand on the very same spot.
void KeepApartFrom(Entity_NPC& npc, const Entity* other)
{
    if (other == nullptr)
        return;
    const float d = (other->Position - npc.Position).Length();
    // Moves straight away from the partner by the missing distance: at 50 apart it moves 61 and
    // ends up 111 away. At 0 the division would have no direction.
    if (d < kStompersApart && d > 0.0f)
        npc.Position = npc.Position - (other->Position - npc.Position) * (kStompersApart - d) / d;
}

void PopUp(Entity_NPC& npc, const Aim& aim)
{
    npc.State = kStateStomp;
    npc.StateFrame = 0;
    Restart(npc.GetSprite(), "Stomp");
    npc.Visible = true;
    // Takes the spot where the target stands at this moment. The blast follows at count 26, which
    // is the time the player has to get away.
    npc.Position = aim.t;
    KeepApartFrom(npc, npc.GetParent());
    KeepApartFrom(npc, npc.GetChild());
}

void Hidden(Entity_NPC& npc, const Aim& aim)
{
    npc.Visible = false;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    // One chance in nine per frame, which makes the wait uneven, about nine frames on average once
    // the partner allows it.
    if (Random() % 9 != 0)
        return;
    const Entity_NPC* parent = npc.GetParent() != nullptr ? npc.GetParentNPC() : nullptr;
    const Entity_NPC* child = npc.GetChild() != nullptr ? npc.GetChildNPC() : nullptr;
    // A stomper with a parent may make its first stomp at once because its own count is 0. Its
    // partner has to wait for a child past count 20, so the child opens the fight and the two do
    // not come down together.
    if ((parent == nullptr || npc.StateFrame == 0 || parent->StateFrame > 20) && PartnerReady(child))
        PopUp(npc, aim);
}

void Stomp(Entity_NPC& npc, const Aim& aim)
{
    ++npc.StateFrame;
    // Half of the stomps bring a worm, unless four or more enemies are alive already.
    if (npc.StateFrame == 1 && AliveEnemies(npc) < 4 && (Random() & 1) == 0)
        SpawnNpc(NpcFastChargingWorm, 1, ActiveRoom().FreePickupSpawnPosition(aim.t, 200.0f, true), &npc);
    // The stomper can be touched from count 28 to 74 only, so the blast at 26 goes off just before
    // it becomes solid.
    const bool solid = npc.StateFrame >= 28 && npc.StateFrame <= 74;
    npc.SetEntityCollisionClass(solid ? EntityCollisionClass::All : EntityCollisionClass::None);
    if (npc.StateFrame == 26)
    {
        NpcSound(npc, SoundStomperStomp);
        ActiveRoom().BombDamageFrom(npc.Position, 300.0f, 70.0f, &npc, kBlastDamageFlags);
        ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
    }
    if (npc.GetSprite().IsFinished(""))
    {
        npc.Visible = false;
        // StateFrame keeps its last value here; the partner's readiness test relies on it.
        npc.State = kStateHidden;
    }
}

// The partners share the lower health; the death of either ends the fight.
void StomperLinks(Entity_NPC& npc)
{
    // The stomper with the parent evens out both: 300 and 260 become 260 for each. Stomper returns
    // early for a hidden one, so this waits until it is up.
    if (Entity* parent = npc.GetParent())
        npc.HitPoints = parent->HitPoints = std::min(npc.HitPoints, parent->HitPoints);
    if (!npc.IsDead())
        return;
    // Only one of the two links is set, so whichever stomper dies takes the other with it.
    if (Entity* child = npc.GetChild())
        child->Kill();
    if (Entity* parent = npc.GetParent())
        parent->Kill();
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetUpdateList())
    {
        // Other enemies that keep the doors shut, such as worms called by the stomps, take 100
        // damage so that they do not hold up the end of the fight.
        if (entity != &npc && entity->CanShutDoors())
            entity->TakeDamage(100.0f, 0, EntityRef(), 30);
    }
}

void Stomper(Entity_NPC& npc, const Aim& aim)
{
    if (npc.State == kStateHidden)
    {
        Hidden(npc, aim);
        return;
    }
    if (npc.State == kStateStomp)
        Stomp(npc, aim);
    StomperLinks(npc);
}

Aim AimAt(Entity_NPC& npc)
{
    Entity* target = npc.GetPlayerTarget();
    // Without a target the boss aims at its own position at rest, so the offsets used for steering
    // come out as 0 sideways.
    if (target == nullptr)
        return Aim{npc.Position, Vector2()};
    return Aim{target->Position, target->Velocity * 2.0f};
}

} // namespace

void AI_Type84(Entity_NPC& npc)
{
    // Has to come before the death check below, or a blast that is about to be cancelled could
    // start the giant's death.
    if (npc.GetFrameDamage() > 0.0f)
        CancelOutsideBlasts(npc);
    // Limited to the giant, so the stompers really die. With 10 hit points and 12 pending damage
    // the result is -2 and the death is taken over before the damage lands.
    if (npc.I1 == kPhaseGiant && npc.HitPoints - npc.GetFrameDamage() < 0.0f)
        InterceptDeath(npc);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    // Called in each phase though only the small form uses the answer, which keeps the remembered
    // hit points current.
    const bool happy = PlayerWasHurt(npc);
    npc.Friction *= 0.8f;
    const int32_t cell = CellAt(npc.Position + npc.PositionOffset);
    const Aim aim = AimAt(npc);
    switch (npc.I1)
    {
    case kPhaseSmall:
        SmallForm(npc, cell, happy);
        break;
    case kPhaseWaiting:
        Waiting(npc, cell);
        break;
    case kPhaseGiant:
        Giant(npc, aim);
        break;
    case kPhaseDying:
        Dying(npc);
        break;
    case kPhaseStomper:
        Stomper(npc, aim);
        break;
    default:
        break;
    }
}

namespace {

// Initialising this constant enters the routine in the table at program start; nothing reads the
// value.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcTransformingBoss, &AI_Type84);

} // namespace
