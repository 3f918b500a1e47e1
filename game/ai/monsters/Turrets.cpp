// Fixed invulnerable turrets: they stay on their cell, mark it for the path finders, and fall
// silent when the fight is over: one sweeps a laser round itself, the eyed block shoots one way
// or in alternating rings until the plates are pressed.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Two independent routines share the helpers here. AI_Type201 advances an angle in V1.X, and Sweep
// derives the sprite frame and the direction of its child laser from it until no enemies are left.
// AI_Type202 moves a block between idle, shooting and closed; blocks that shoot rings use I1 as a
// wait and flip SubType after each volley, while the others read SubType as a facing. Both store
// their spot in TargetPosition at setup and steer back to it on each later call.
constexpr int32_t kStateStop = 3;
constexpr int32_t kStateSweep = 4;
// The same value as kStateStop, which is harmless because the two belong to different routines.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateShoot = 8;
constexpr int32_t kStateClosed = 16;
constexpr float kDegrees = 57.2957795f;
constexpr int32_t kRingsWait = 22;
constexpr int32_t kShotEvery = 20;
constexpr uint64_t kBlockFlags = 0x40000001;
// Sprite units to world units.
constexpr float kSpriteUnit = 0.65f;

const char* const kIdle[4] = {"IdleLeft", "IdleUp", "IdleRight", "IdleDown"};
const char* const kShoot[4] = {"ShootLeft", "ShootUp", "ShootRight", "ShootDown"};
const Vector2 kDirections[4] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};

void MakeInvulnerable(Entity_NPC& npc, uint64_t flags)
{
    npc.AddEntityFlags(flags);
    npc.SetInvincible(true);
    npc.SplatColor = ColorMod();
    npc.SplatColor.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
}

// Both must hold: no enemy left alive and no frames left on the held doors.
bool RoomIsQuiet(const Entity_NPC& npc)
{
    return npc.GetAliveEnemyCount() < 1 && RoomDoorsHeldFrames() < 1;
}

// Rewinds and starts the animation even if it is already the current one. When SetAnimation
// returns false nothing is rewound.
void Restart(ANM2& sprite, const char* name)
{
    if (!sprite.SetAnimation(name))
        return;
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
}

void Sweep(Entity_NPC& npc)
{
    // Two degrees per call, so a full turn takes 180 calls; the wrap keeps the angle from growing
    // without end.
    npc.V1.X += 2.0f;
    if (npc.V1.X > 360.0f)
        npc.V1.X -= 360.0f;
    const float a = npc.V1.X / kDegrees;
    // Halving the cosine bends the even turn into an oval one: 45 degrees becomes atan2(0.707,
    // 0.354) = 63.4, while 0 and 90 stay as they are.
    const float beam = std::atan2(std::sin(a), 0.5f * std::cos(a)) * kDegrees;
    ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.Data != nullptr)
    {
        const float frames = static_cast<float>(sprite.MainAnimation.GetFrameCount());
        // The frame follows the angle, not the clock. With 24 frames, for instance, an angle of 32
        // gives 47 / 360 * 24 = 3.1 and so frame 3.
        sprite.MainAnimation.SetFrame(std::trunc((npc.V1.X + 15.0f) / 360.0f * frames));
    }
    const int32_t frame = sprite.GetFrame();
    // A living laser is merely turned. Without one, a new one is tried with a chance of 1 in 3 per
    // call.
    if (Entity* laser = npc.GetChild())
    {
        SetLaserAngle(*laser, beam + 90.0f);
    }
    else if (Random() % 3 == 0)
    {
        // The muzzle moves in steps of 30 degrees, one per three sprite frames, round an oval 20
        // wide and 14 high. Frame 5 gives (5 + 1) / 3 = 2, so 60 + 90 = 150 degrees and an offset
        // of about (-17, 7).
        const float m = (30.0f * static_cast<float>((frame + 1) / 3) + 180.0f - 90.0f) / kDegrees;
        const Vector2 from = npc.Position + Vector2(20.0f * std::cos(m), 14.0f * std::sin(m));
        if (Entity* laser = ShootAngle(LaserLight, from, beam + 90.0f, 2, Vector2(0.0f, -20.0f), &npc))
        {
            // Storing the laser as child makes later calls turn it instead of firing another.
            npc.SetChild(laser);
            laser->SetGridCollisionClass(EntityGridCollisionClass::NoPits);
            laser->Update();
        }
    }
    if (npc.GetAliveEnemyCount() < 1)
    {
        npc.State = kStateStop;
        Run::PlaySound(SoundFlameBreath, 0.5f, 2, false, ChampionPitch(npc));
    }
}

bool PlatesPressed()
{
    return ActiveRoom().RoomPressurePlatesTriggered();
}

bool ShootsRings(const Entity_NPC& npc)
{
    return npc.Variant == EyedBlockRingsQuiet || npc.Variant == EyedBlockRings;
}

// For blocks that shoot rings SubType picks one of two animation sets. It must be read before
// BlockShootsRings flips it if the name should match the volley just fired.
const char* RingsName(const Entity_NPC& npc, const char* first, const char* second)
{
    return npc.SubType == 0 ? first : second;
}

// Pressed plates close both ring variants; a quiet room closes EyedBlockRingsQuiet alone.
bool ClosesNow(const Entity_NPC& npc)
{
    return PlatesPressed() || (npc.Variant == EyedBlockRingsQuiet && RoomIsQuiet(npc));
}

// Out-of-range subtypes fall back to 0, facing left. The result indexes kIdle, kShoot and
// kDirections, so EyedBlockFacingCount must not exceed their four entries.
int32_t Direction(const Entity_NPC& npc)
{
    return npc.SubType >= 0 && npc.SubType < EyedBlockFacingCount ? npc.SubType : 0;
}

void SetUpBlock(Entity_NPC& npc)
{
    // The index has to be refreshed before it is read on the next line.
    npc.Pathfinder.UpdateGridIndex();
    npc.TargetPosition = CellCentre(npc.Pathfinder.GetGridIndex(), npc.Position);
    MakeInvulnerable(npc, kBlockFlags);
    // BlockShootsAhead uses this as the direction of its shots.
    npc.V1 = kDirections[Direction(npc)];
    npc.State = kStateIdle;
    if (ShootsRings(npc))
    {
        npc.I1 = kRingsWait;
        // A block set up when the fight is already over starts with its eyes shut and skips the
        // closing animation.
        if (ClosesNow(npc))
        {
            Restart(npc.GetSprite(), RingsName(npc, "ClosedEyes1", "ClosedEyes2"));
            npc.ClearEntityFlags(EntityFlag::Appearing);
            npc.State = kStateClosed;
        }
    }
    else if (PlatesPressed())
    {
        npc.GetSprite().Play("ClosedEyes", false);
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.State = kStateClosed;
    }
}

void BlockIdle(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (ShootsRings(npc))
    {
        sprite.Play(RingsName(npc, "Idle1", "Idle2"), false);
        // The wait applies before the first volley; BlockShootsRings leaves I1 at 0, so later
        // volleys follow after a single idle call.
        if (npc.I1 > 0)
        {
            --npc.I1;
            return;
        }
        npc.State = kStateShoot;
        Restart(sprite, RingsName(npc, "ShootAndRotate1", "ShootAndRotate2"));
        return;
    }
    if (sprite.IsFinished(""))
        sprite.Play(kIdle[Direction(npc)], false);
    // The plates aren't looked at here: an idle block starts its next shot and closes from there.
    if (npc.IsFrame(kShotEvery, 0))
    {
        npc.State = kStateShoot;
        sprite.Play(kShoot[Direction(npc)], false);
    }
}

void BlockShootsRings(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // The volley leaves on the animation's own event, so changing the animation changes the
    // timing.
    if (sprite.IsEventTriggered("Shoot"))
    {
        Run::PlaySound(SoundRingShot, 1.0f, 0, false, ChampionPitch(npc));
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), npc.SubType == 0 ? 6 : 7,
                            Entity_NPC::ProjectileParams());
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateIdle;
        // Alternates between the two sets, and with them between the two ring patterns chosen
        // above.
        npc.SubType = npc.SubType == 0 ? 1 : 0;
        npc.I1 = 0;
    }
    // Placed after the return to idle so that closing wins when both happen in one call.
    if (ClosesNow(npc))
    {
        Restart(sprite, RingsName(npc, "CloseEyes1", "CloseEyes2"));
        npc.State = kStateClosed;
    }
}

void BlockShootsAhead(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
    {
        Entity_NPC::ProjectileParams params;
        params.HeightModifier = 13.0f;
        params.FallingSpeedModifier = -4.0f;
        params.FallingAccelModifier = -0.05f;
        params.VelocityMulti = 1.07f;
        const AnmFrame* muzzle = sprite.GetCurrentNullFrame("Bullet");
        // The null frame "Bullet" marks the muzzle in sprite units: an XPosition of 6.5 becomes
        // 6.5 / 0.65 = 10 in the world. Without that frame the shot starts at the block's centre.
        const Vector2 offset = muzzle != nullptr ? Vector2(muzzle->XPosition, muzzle->YPosition) / kSpriteUnit : Vector2();
        npc.FireProjectiles(npc.Position + offset, npc.V1 * 7.0f, 0, params);
        npc.PlaySound(SoundRingShot, 1.0f, 2, false, 1.0f);
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateIdle;
        sprite.Play(kIdle[Direction(npc)], false);
    }
    // Tested last, so it overrides the return to idle and cuts a shot short.
    if (PlatesPressed())
    {
        sprite.Play("CloseEyes", false);
        npc.State = kStateClosed;
    }
}

} // namespace

void AI_Type201(Entity_NPC& npc)
{
    const int32_t cell = CellAt(npc.Position);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.TargetPosition = npc.Position;
        MakeInvulnerable(npc, static_cast<uint64_t>(EntityFlag::StatusImmune));
        npc.V1.X = 0.0f;
        npc.State = kStateSweep;
        Restart(npc.GetSprite(), "Rotate");
        MarkCell(cell, kCellBlocked);
        return;
    }
    // The cell was marked blocked once, at setup, so death has to lift that mark.
    if (npc.IsDead())
        MarkCell(cell, kCellStanding);
    npc.Friction *= 0.8f;
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.State == kStateSweep)
    {
        Sweep(npc);
    }
    else if (npc.State == kStateStop && npc.GetSprite().MainAnimation.Data != nullptr &&
             npc.GetSprite().GetFrame() == 0)
    {
        npc.GetSprite().MainAnimation.Playing = false;
    }
}

void AI_Type202(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpBlock(npc);
        return;
    }
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateIdle)
        BlockIdle(npc);
    else if (npc.State == kStateShoot && ShootsRings(npc))
        BlockShootsRings(npc);
    else if (npc.State == kStateShoot)
        BlockShootsAhead(npc);
    else if (npc.State == kStateClosed && sprite.IsFinished(""))
    {
        if (ShootsRings(npc))
            Restart(sprite, RingsName(npc, "ClosedEyes1", "ClosedEyes2"));
        else
            sprite.Play("ClosedEyes", false);
    }
    if (npc.IsDead())
        MarkLayoutSpawnSpent(npc);
    npc.Velocity = npc.TargetPosition - npc.Position;
    // Renewed on each call after setup, so path finders see a solid cell until the block dies and
    // an ordinary one from then on.
    MarkCell(CellAt(npc.Position), npc.IsDead() ? kCellStanding : kCellSolid);
}

namespace {

// Runs during static initialisation; if the first Register returns false, the second is not
// called.
[[maybe_unused]] const bool kRegistered =
    NpcRoutineTable::Register(NpcSweepingTurret, &AI_Type201) && NpcRoutineTable::Register(NpcEyedBlock, &AI_Type202);

} // namespace
