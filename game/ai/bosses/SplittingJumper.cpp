// A boss that wanders, jumps onto its target with a shockwave and a volley, spits, bursts creep
// about itself and (the laser form) fires paired beams. At two thirds and one third of its health
// it sheds a small bouncing piece of itself, and the ring form's skin darkens each time. The
// pieces are NPCs of its own type that live as long as it does.
#include <cmath>
#include <string>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SplittingBossIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// States run by RunState. Attacks start their animation when StateFrame is zero, and it is Wanders
// and the end of JumpsUp that zero it, so an attack that ends must go back to wandering or hand
// over with StateFrame cleared, or the next one would skip its start.
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateJumpUp = 6;
constexpr int32_t kStateComeDown = 7;
constexpr int32_t kStateSpit = 8;
constexpr int32_t kStateLasersDown = 9;
constexpr int32_t kStateLasersSideways = 10;
constexpr int32_t kStateCreepBurst = 13;
constexpr int32_t kModeEight = 8;
// In this mode the vector given to FireProjectiles is not a direction: X is the speed and Y the
// number of shots, so (10, 12) on landing asks for twelve and (10, 8) on spitting for eight.
constexpr int32_t kModeRing = 9;
constexpr int32_t kMaxPieces = 2;
constexpr int32_t kSheetLayer = 0;
constexpr int32_t kLaserTimeoutFrames = 40;
constexpr uint64_t kShotArcs = 0x2;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

// ShedPiece adds SplittingJumperPiece to its owner's variant, so anything from that value up
// counts as a piece. Owner variants have to stay below it. The exact comparisons in the next two
// tests therefore fail for pieces, which keeps them out of the owners' attacks.
bool IsPiece(const Entity_NPC& npc)
{
    return npc.Variant >= SplittingJumperPiece;
}

bool IsLaserForm(const Entity_NPC& npc)
{
    return npc.Variant == SplittingJumperLasers;
}

bool IsCreeping(const Entity_NPC& npc)
{
    return npc.Variant == SplittingJumperRings && npc.SubType == SplittingJumperCreeping;
}

// A challenge pairs the laser form with a twin in the boss room of the sixth floor; the twin, spawned
// by its own kind, brings none of its own.
void SpawnTwinForChallenge(Entity_NPC& npc)
{
    const StepFacts& facts = CurrentStepFacts();
    // The spawner test ends the chain: the twin runs this same set-up, and without it would spawn
    // a twin of its own, and so on without end.
    if (!IsLaserForm(npc) || facts.Challenge != ChallengeDisguisedItems || facts.Stage != StageSix ||
        facts.RoomType != RoomTypeBoss || npc.SpawnerType == npc.Type)
        return;
    Spawn(npc.Type, npc.Variant, npc.Position + RandomVector() * 40.0f, npc.Velocity, &npc, npc.SubType);
}

// Runs once, because it moves the state on from kStateInit, which AI_Type68 tests for.
void SetUp(Entity_NPC& npc)
{
    npc.State = kStateWander;
    if (IsPiece(npc))
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune);
        // Damage is not meant to end a piece; its end comes from the parent check in PieceBounces.
        npc.SetInvincible(true);
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    }
    SpawnTwinForChallenge(npc);
}

// A piece bounces diagonally; its angle turns a little each time a velocity component turns positive.
void PieceBounces(Entity_NPC& npc)
{
    npc.GetSprite().Play("Walk", false);
    const Entity* parent = npc.GetParent();
    // Kill does not leave the routine, so the rest of this update still runs. A piece whose parent
    // was not set also ends here.
    if (parent == nullptr || parent->IsDead())
        npc.Kill();
    if ((Random() & 3u) == 0)
        npc.MakeSplat(0.3f + 0.3f * RandomFloat());
    // Chosen so that at 45 degrees both components of the push come to 0.45, since 0.636 times
    // 0.707 is 0.45.
    const float s = 0.45f * std::sqrt(2.0f);
    // V1 holds the velocity left by the previous update, so this catches the one update in which a
    // component goes from zero or below to above zero. The new I2 lies between -15 and 15 degrees.
    if ((npc.Velocity.X > 0.0f && npc.V1.X <= 0.0f) || (npc.Velocity.Y > 0.0f && npc.V1.Y <= 0.0f))
        npc.I2 = static_cast<int32_t>(Random() % 31u) - 15;
    // Gives 30 to 60 degrees. With I2 at 15 the angle is 60, and the push becomes about 0.32
    // across and 0.55 down or up.
    const float a = static_cast<float>(npc.I2) * kPi / 180.0f + kPi / 4.0f;
    // The push follows the sign the velocity has now, so after a bounce it drives the piece the
    // new way. A component of exactly zero is pushed toward the negative side.
    const float dx = npc.Velocity.X > 0.0f ? std::cos(a) * s : -std::cos(a) * s;
    const float dy = npc.Velocity.Y > 0.0f ? std::sin(a) * s : -std::sin(a) * s;
    npc.Friction *= 0.9f;
    // Dividing makes the push grow as Friction falls: 0.45 becomes 0.5 at a Friction of 0.9. At
    // zero the push is left out, as the division would have no finite result.
    if (npc.Friction != 0.0f)
        npc.Velocity += Vector2(dx, dy) / npc.Friction;
    // Has to stay last, since the sign test of the next update compares against this value.
    npc.V1 = npc.Velocity;
}

// The heavy green lob of the laser forms that fire boss projectiles.
void MakeHeavyLob(Entity* shot)
{
    auto* projectile = Entity_Projectile::From(shot);
    if (projectile == nullptr)
        return;
    projectile->ProjectileFlags |= kShotArcs;
    projectile->FallingAccel -= 0.3f;
    projectile->Scale = 1.6f;
    // The subtraction outweighs the scaled start value: a FallingSpeed of 5 becomes -9.5.
    projectile->FallingSpeed = projectile->FallingSpeed * 0.7f - 13.0f;
    projectile->SetColor(ColorMod::FromRGB(0.4f, 2.0f, 0.5f), -1, 255, false, true);
}

// Fires the lobs one at a time so that each can be reshaped by MakeHeavyLob. With firstAimed set,
// the first takes the player's position; the others, and the first too when there is no player
// target, go out with the default vector.
void FireLobs(Entity_NPC& npc, int32_t count, bool firstAimed)
{
    for (int32_t i = 0; i < count; ++i)
    {
        Vector2 target;
        const Entity* aimed = i == 0 && firstAimed ? npc.GetPlayerTarget() : nullptr;
        if (aimed != nullptr)
            target = aimed->Position;
        MakeHeavyLob(npc.FireBossProjectiles(1, target, 10.0f, Entity_NPC::ProjectileParams()));
    }
}

// The yellow shots of the ring forms.
Entity_NPC::ProjectileParams YellowShots()
{
    Entity_NPC::ProjectileParams params;
    params.Color.SetColorize(1.2f, 1.2f, 0.2f, 1.0f);
    params.Color.SetOffset(60.0f / 255.0f, 60.0f / 255.0f, 0.0f);
    return params;
}

// Scales a random direction by a random part of the reach. Points gather toward the centre this
// way, as equal steps of distance cover less area close in than far out.
Vector2 WithinReach(const Vector2& position, float reach)
{
    return position + RandomVector() * (reach * RandomFloat());
}

// Picks the next attack by overwriting State, so the later tests win: lasers down over lasers
// sideways, those over spit and creep burst, and those over the jump. When no test holds, it goes
// on wandering.
void Wanders(Entity_NPC& npc, const Vector2& aim, const Vector2& lead)
{
    npc.Pathfinder.MoveRandomlyBoss(false);
    npc.GetSprite().Play("Walk", false);
    npc.StateFrame = 0;
    // The creeping form skips the choice on about a third of its updates, so it attacks less often
    // than the others.
    if (IsCreeping(npc) && Random() % 3 == 0)
        return;
    if (Random() % 23 == 0)
        npc.State = kStateJumpUp;
    if (Random() % 20 == 0)
        npc.State = (Random() & 1u) == 0 ? kStateSpit : kStateCreepBurst;
    if (!IsLaserForm(npc))
        return;
    // AI_Type68 passes twice the target's velocity as lead, so this looks ten updates ahead. For a
    // target standing at Y 200 the beams are chosen while the boss is between 200 and 240.
    if (std::fabs(npc.Position.Y - aim.Y - 20.0f - 5.0f * lead.Y) < 20.0f)
        npc.State = kStateLasersSideways;
    // These beams go downward, so the target must also be below the boss. The band is twice as
    // wide as the sideways one, 40 to either side.
    if (std::fabs(npc.Position.X - aim.X - 5.0f * lead.X) < 40.0f && aim.Y > npc.Position.Y)
        npc.State = kStateLasersDown;
}

// Starts the state's animation on its first frame and counts the frame; true once it has finished.
bool AdvanceAttack(Entity_NPC& npc, const char* animation)
{
    // Restarting before the finished check matters: the previous animation may already have ended
    // and would otherwise end this attack at once.
    if (npc.StateFrame == 0)
        Restart(npc.GetSprite(), animation);
    // Counted before the callers test it, so they see 1 in the first update and a test for 38
    // means the 38th. Anything meant for frame zero has to come before the call.
    ++npc.StateFrame;
    return npc.GetSprite().IsFinished("");
}

void JumpsUp(Entity_NPC& npc, const Vector2& aim)
{
    if (npc.StateFrame == 0)
        npc.PlaySound(SoundJumperGurgle, 1.0f, 2, false, 1.0f);
    if (AdvanceAttack(npc, "JumpUp"))
    {
        // The zero makes ComesDown start its own animation, and it also sends this update out at
        // the check below.
        npc.StateFrame = 0;
        npc.State = kStateComeDown;
    }
    if (npc.StateFrame <= 29)
        return;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    // Takes aim once, at about a thirtieth of the distance per update: 300 units give 9.9. Later
    // moves of the target are not followed. AI_Type68 stops its damping while the collision class
    // is None, so this speed carries the leap.
    if (npc.StateFrame == 30)
        npc.Velocity = (aim - npc.Position) * 0.033f;
}

void Lands(Entity_NPC& npc)
{
    ActiveRoom().StartRoomShockwave(npc.Position, 0.035f, 10, 0.025f);
    npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
    if (!IsLaserForm(npc))
    {
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 12.0f), kModeRing, YellowShots());
        return;
    }
    for (int i = 0; i < 10; ++i)
        SpawnEffect(EffectRedHostileCreep, WithinReach(npc.Position, 100.0f), &npc, 0, 2.0f);
    if (npc.SubType == 0)
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), kModeEight, Entity_NPC::ProjectileParams());
    else
        FireLobs(npc, 3, true);
}

// Brings back the collisions that JumpsUp turned off. "JumpDown" has to last until frame 28; if it
// finished sooner, the state would change with the collision class still None and Lands would not
// run.
void ComesDown(Entity_NPC& npc)
{
    if (AdvanceAttack(npc, "JumpDown"))
        npc.State = kStateWander;
    if (npc.StateFrame > 27)
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.StateFrame == 28)
        Lands(npc);
}

void Spits(Entity_NPC& npc)
{
    if (npc.StateFrame == 0)
        npc.PlaySound(SoundJumperGurgle, 1.0f, 2, false, 1.0f);
    if (AdvanceAttack(npc, "Attack01"))
        npc.State = kStateWander;
    if (npc.StateFrame != 38)
        return;
    npc.PlaySound(SoundBossLand, 0.8f, 2, false, 1.0f);
    if (!IsLaserForm(npc))
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 8.0f), kModeRing, YellowShots());
    else if (npc.SubType == 0)
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), kModeEight, Entity_NPC::ProjectileParams());
    else
        FireLobs(npc, 2, false);
}

void FireLaserPair(Entity_NPC& npc, const Vector2 (&from)[2], const float (&angles)[2], const Vector2& offset)
{
    for (int i = 0; i < 2; ++i)
    {
        Entity_Laser* laser = ShootAngle(LaserBeam, npc.Position + from[i], angles[i], kLaserTimeoutFrames, offset, &npc);
        if (laser == nullptr)
            continue;
        laser->DepthOffset = 3000.0f;
        // Runs the beam once right away, after its depth is set, instead of leaving its first
        // update for later.
        laser->Update();
    }
}

void FiresLasers(Entity_NPC& npc, bool down)
{
    if (AdvanceAttack(npc, down ? "AttackAlt01" : "AttackAlt02"))
        npc.State = kStateWander;
    if (npc.StateFrame != 10)
        return;
    // The pairs match by index. Both downward beams point at 90 degrees from 15 units either side
    // of the middle, while the sideways ones point at 180 on the left and 0 on the right.
    if (down)
        FireLaserPair(npc, {Vector2(-15.0f, -40.0f), Vector2(15.0f, -40.0f)}, {90.0f, 90.0f}, Vector2(0.0f, -25.0f));
    else
        FireLaserPair(npc, {Vector2(-20.0f, -15.0f), Vector2(20.0f, -15.0f)}, {180.0f, 0.0f}, Vector2(0.0f, -60.0f));
}

void BurstsCreep(Entity_NPC& npc)
{
    if (AdvanceAttack(npc, "Attack02"))
        npc.State = kStateWander;
    if (npc.StateFrame == 10)
        npc.PlaySound(SoundJumperSpew, 1.0f, 2, false, 1.0f);
    // Lets frames 31 to 39 through, which gives nine puddles, one per update. The worms below are
    // tied to frame 31 so that they come once per burst.
    if (npc.StateFrame < 31 || npc.StateFrame > 39)
        return;
    if (IsLaserForm(npc) && npc.SubType == SplittingJumperCreeping && npc.StateFrame == 31)
    {
        for (int i = 0; i < 2; ++i)
            Spawn(NpcChargingWorm, 0, ActiveRoom().FreePickupSpawnPosition(npc.Position, 50.0f, false), Vector2(), &npc);
    }
    if (IsLaserForm(npc))
        SpawnEffect(EffectRedHostileCreep, WithinReach(npc.Position, 100.0f), &npc, 0, 2.6f);
    else
        SpawnEffect(EffectYellowHostileCreep, WithinReach(npc.Position, 100.0f), &npc, 0, 2.0f);
}

void RunState(Entity_NPC& npc, const Vector2& aim, const Vector2& lead)
{
    switch (npc.State)
    {
    case kStateWander:
        Wanders(npc, aim, lead);
        break;
    case kStateJumpUp:
        JumpsUp(npc, aim);
        break;
    case kStateComeDown:
        ComesDown(npc);
        break;
    case kStateSpit:
        Spits(npc);
        break;
    case kStateLasersDown:
    case kStateLasersSideways:
        // Wanders returns before its beam tests for the other forms, so they do not come here by
        // that way.
        if (IsLaserForm(npc))
            FiresLasers(npc, npc.State == kStateLasersDown);
        break;
    case kStateCreepBurst:
        BurstsCreep(npc);
        break;
    default:
        break;
    }
}

void LeavesSplat(Entity_NPC& npc)
{
    Entity* splat = npc.MakeSplat(0.2f + 0.5f * RandomFloat());
    if (splat == nullptr)
        return;
    const float b = kTwoPi * RandomFloat();
    // Puts the splat on a circle of radius 2 whose centre is 8 units below the boss's position.
    splat->Position = npc.Position + Vector2(2.0f * std::cos(b), 2.0f * std::sin(b) + 8.0f);
    if (npc.Variant == SplittingJumperRings)
        splat->SetColor(ColorMod(0.0f, 0.0f, 0.0f, 0.7f, 200.0f / 255.0f, 200.0f / 255.0f, 0.0f), -1, 255, false, true);
}

// The shedding phase: 1 below two thirds of its health, 2 below one third; the laser form and
// the form that sheds at once are in the last phase from the start.
int32_t SheddingPhase(const Entity_NPC& npc)
{
    if (IsLaserForm(npc) || npc.SubType == SplittingJumperShedAtOnce)
        return kMaxPieces;
    // The cast drops the fraction: at 0.7 of its health this gives 2 - 2 = 0, at 0.5 it gives 1
    // and at 0.3 it gives 2. Full health gives -1, which sheds nothing; a health below zero could
    // give 3, hence the cap.
    const int32_t p = 2 - static_cast<int32_t>(3.0f * HealthFraction(npc));
    return p < kMaxPieces ? p : kMaxPieces;
}

// The ring form's skin for the phase: the file's sheet with "_b" or "_c" before its ".png".
void DarkenSkin(Entity_NPC& npc, int32_t phase)
{
    ANM2& sprite = npc.GetSprite();
    AnmLayerState* layer = sprite.GetLayer(kSheetLayer);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), kSheetLayer);
        return;
    }
    const std::string& path = layer->GetFileSpritesheetPath();
    // The length is tested first because size() is unsigned, and taking 4 from a shorter path
    // would wrap round to a huge position.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
    {
        Log(LOG_ERROR, "%s: layer %d's sheet %s is no .png, it keeps its look\n", sprite.Filename.c_str(), kSheetLayer,
            path.c_str());
        return;
    }
    sprite.ReplaceSpritesheet(kSheetLayer, path.substr(0, path.size() - 4) + (phase == 1 ? "_b.png" : "_c.png"));
    sprite.LoadGraphics();
}

// A piece wears its owner's boss colour as its own base colour.
void WearBossColor(Entity_NPC& piece, int32_t bossColor)
{
    // An index outside the table, such as a negative one, leaves the piece with the colour it has.
    if (bossColor < 0 || bossColor >= NpcColorTable::kBossRows)
        return;
    piece.BaseColor = NpcColorTable::Boss(bossColor);
    piece.ResetColor();
}

void ShedPiece(Entity_NPC& npc)
{
    Run::PlaySound(SoundPieceShed, 1.0f, 2, false, ChampionPitch(npc));
    // Counted before the spawn, so a failed spawn uses up its turn. The loop in ShedPieces runs on
    // this count and would not end if failures went uncounted.
    ++npc.I1;
    const float c = kTwoPi * RandomFloat();
    Entity_NPC* piece = SpawnNpc(npc.Type, npc.Variant + SplittingJumperPiece,
                                 npc.Position + Vector2(std::cos(c), std::sin(c)) * 30.0f, &npc);
    if (piece == nullptr)
        return;
    WearBossColor(*piece, npc.GetBossColorIdx());
    // Without a parent the piece would be killed in PieceBounces.
    piece->SetParent(&npc);
}

// I1 is the number shed so far and does not go down, so healing above a threshold and falling
// below it again sheds nothing new. A fall from above two thirds to below one third in one step
// gives phase 2 at once: the skin goes straight to "_c" and both pieces come in the same call.
void ShedPieces(Entity_NPC& npc)
{
    const int32_t p = SheddingPhase(npc);
    if (npc.I1 >= p)
        return;
    if (npc.Variant == SplittingJumperRings && npc.SubType != SplittingJumperShedAtOnce && p >= 1)
        DarkenSkin(npc, p);
    while (npc.I1 < p)
        ShedPiece(npc);
}

} // namespace

void AI_Type68(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    const Vector2 aim = npc.CalcTargetPosition(0.0f);
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 lead = target != nullptr ? target->Velocity * 2.0f : Vector2();
    // Pieces leave here, before the attacks and ShedPieces, so they do not shed pieces in turn.
    if (IsPiece(npc))
    {
        PieceBounces(npc);
        return;
    }
    // Skipped in the air, where damping would stop the leap short of its aim.
    if (npc.GetEntityCollisionClass() != EntityCollisionClass::None)
        npc.Friction *= IsCreeping(npc) ? 0.8f : 0.6f;
    if (IsCreeping(npc) && ActiveRoom().RoomFrameCount() % 13 == 0)
        SpawnEffect(EffectYellowHostileCreep, npc.Position, &npc, 0, 1.6f);
    RunState(npc, aim, lead);
    LeavesSplat(npc);
    ShedPieces(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSplittingJumperBoss, &AI_Type68);

} // namespace
