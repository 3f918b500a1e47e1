// The laser casters: winged floaters that drift about their target and choose between a
// shielded spread shot, charged lasers and (the second kind) a prayer that calls helpers; and the
// turning eye, fixed to its cell, which turns towards its target at a limited rate (faster when
// the target is near) and fires a laser along its facing when nearly aimed and in view.
#include <algorithm>
#include <cmath>
#include <string>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateOpening = 3;
constexpr int32_t kStateTurning = 4;
constexpr int32_t kStateFiring = 8;
constexpr float kDegrees = 57.2957795f;
constexpr uint64_t kNoFireFlag = 0x200;
constexpr uint64_t kNoFireAnyFlags = 0x1000800;
// Sprite units to world units.
constexpr float kSpriteUnit = 0.65f;

// Brings an angle into -180 to 180: 270 becomes -90 and -190 becomes 170. fmod keeps the sign,
// hence the two corrections.
float WrapDegrees(float angle)
{
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

void SetUpEye(Entity_NPC& npc, int32_t cell)
{
    // Remembers the eye's home, to which AI_Type60 pulls it back on each later frame.
    npc.TargetPosition = npc.Position;
    npc.State = kStateOpening;
    // V1.X holds the facing in degrees, where 0 points right.
    npc.V1.X = 0.0f;
    ANM2& sprite = npc.GetSprite();
    if (npc.Variant == TurningEyeBall)
    {
        if (sprite.SetAnimation("Rotate"))
        {
            // The eyeball's animation is stopped because its frames are views of the facing,
            // picked by ShowFacing, and not a sequence in time.
            sprite.MainAnimation.SetFrame(0.0f);
            sprite.MainAnimation.Playing = false;
        }
    }
    else if (sprite.SetAnimation("Eye Open"))
    {
        sprite.MainAnimation.Restart();
        sprite.MainAnimation.Playing = true;
    }
    npc.RenderZOffset = -3000;
    // A negative cell means there is none under the eye, and nothing to clear.
    if (cell >= 0)
        ActiveRoom().DestroyGridAt(cell, false);
}

bool MayFire(Entity_NPC& npc)
{
    // Rolled on each frame the eye is nearly aimed, so a shot comes after about ten such frames on
    // average.
    return Random() % 10 == 0 && !npc.HasEntityFlags(kNoFireFlag) && (npc.GetEntityFlags() & kNoFireAnyFlags) == 0 &&
           Feedback().IsOnCameraScreen(npc.Position);
}

// Moves the pupil, or picks the eyeball's frame, to show the facing.
void ShowFacing(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.Variant == TurningEyeBall)
    {
        // Maps the facing to a frame: facing 0 gives f = 105, and with 24 frames 285 / 360 * 24
        // picks frame 19.
        const float f = WrapDegrees(npc.V1.X + 105.0f);
        if (sprite.MainAnimation.Data != nullptr)
        {
            const float frames = static_cast<float>(sprite.MainAnimation.GetFrameCount());
            sprite.MainAnimation.SetFrame(std::trunc((f + 180.0f) / 360.0f * frames));
        }
        return;
    }
    const float a = npc.V1.X / kDegrees;
    // Slides the pupil on a circle of radius 6. A sprite without this layer is logged and the eye
    // works on.
    if (AnmLayerState* pupil = sprite.GetLayer(1))
        pupil->Offset = Vector2(std::cos(a), std::sin(a)) * 6.0f;
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 1);
}

void Turn(Entity_NPC& npc)
{
    // Points from the target to the eye, which is why 180 degrees are added to the angle below.
    const Vector2 d = npc.Position - npc.CalcTargetPosition(0.0f);
    const Entity* target = npc.GetPlayerTarget();
    // Taking off the target's velocity aims at where it will be in two frames.
    Vector2 e = d - (target != nullptr ? target->Velocity * 2.0f : Vector2());
    // Keeps e from being the zero vector, which has no direction.
    if (e.Y == 0.0f)
        e.Y = 0.001f;
    // The turn limit in degrees per frame shrinks with distance: variant 0 at 330 units gets 6 - 1
    // = 5, and from 1980 units on it gets 0. The floor of zero also keeps the clamp's bounds in
    // order.
    const float m = std::max(0.0f, static_cast<float>(npc.Variant + 1) * 3.0f + 3.0f - d.Length() / 330.0f);
    // The angle still to turn, by the shorter way. With facing 0 and a target straight to the
    // right, atan2 gives about 180, the sum is about 360 and wraps to about 0.
    const float wanted = WrapDegrees(std::atan2(e.Y, e.X) * kDegrees - npc.V1.X + 180.0f);
    const float turn = std::clamp(wanted, -m, m);
    // Nearly aimed means less than half a frame's turn: under 2.5 degrees when the limit is 5. At
    // a limit of 0 this fails, so an eye too far away to turn does not fire.
    if (std::fabs(turn) < m * 0.5f && MayFire(npc))
    {
        npc.State = kStateFiring;
        npc.StateFrame = 0;
    }
    // The last turn is still made when firing begins. After that the facing stands still, since
    // Fire leaves it alone, and a target can step out of line.
    npc.V1.X += turn;
    ShowFacing(npc);
}

Vector2 PupilOffset(Entity_NPC& npc)
{
    const AnmLayerState* pupil = npc.GetSprite().GetLayer(1);
    return pupil != nullptr ? pupil->Offset : Vector2();
}

void FireAlongFacing(Entity_NPC& npc)
{
    Entity_Laser* laser = nullptr;
    if (npc.Variant == TurningEyeBall)
    {
        // The marker is in sprite units, so an offset of 13 becomes 20 in the world. Without the
        // marker the beam starts from the eye's centre.
        const AnmFrame* null = npc.GetSprite().GetCurrentNullFrame("PupilPos");
        const Vector2 pupil = null != nullptr ? Vector2(null->XPosition, null->YPosition) / kSpriteUnit : Vector2();
        laser = ShootAngle(LaserBeam, npc.Position + pupil + Vector2(0.0f, 20.0f), npc.V1.X, 8, Vector2(0.0f, -20.0f),
                           &npc);
    }
    else
    {
        // The pupil sits 6 units out, so the beam starts 15 units from the centre along the
        // facing.
        laser = ShootAngle(LaserLight, npc.Position + PupilOffset(npc) * 2.5f, npc.V1.X, 3, Vector2(), &npc);
    }
    if (laser == nullptr)
        return;
    laser->DepthOffset = 3000.0f;
    // Gives the beam its first step now, after its depth has been set.
    laser->Update();
}

void Fire(Entity_NPC& npc)
{
    const bool ball = npc.Variant == TurningEyeBall;
    // The count starts at 0 and is raised at the end, so equality holds once per attack: the
    // eyeball fires on its ninth call and turns again after its twenty-eighth.
    if (npc.StateFrame == (ball ? 8 : 9))
        FireAlongFacing(npc);
    if (npc.StateFrame == (ball ? 27 : 23))
        npc.State = kStateTurning;
    ++npc.StateFrame;
}

} // namespace

void AI_Type60(Entity_NPC& npc)
{
    const int32_t cell = CellAt(npc.Position);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpEye(npc, cell);
        return;
    }
    npc.Friction *= 0.8f;
    // Overwrites the velocity with the whole way home, so a knock of 5 units is answered by a
    // speed of 5 back and pushes do not add up.
    npc.Velocity = npc.TargetPosition - npc.Position;
    MarkCell(cell, kCellStanding);
    if (npc.State == kStateTurning)
    {
        Turn(npc);
    }
    else if (npc.State == kStateFiring)
    {
        Fire(npc);
    }
    else if (npc.State == kStateOpening && npc.GetSprite().IsFinished(""))
    {
        npc.State = kStateTurning;
        // The eyeball must stay on "Rotate", whose frames ShowFacing picks.
        if (npc.Variant != TurningEyeBall)
            npc.GetSprite().Play("Eye Opened", false);
    }
}

namespace {

// These values overlap the eye's states with other meanings; each routine reads them for its own
// kinds alone.
constexpr int32_t kStateFloat = 4;
constexpr int32_t kStateSpreadShot = 8;
constexpr int32_t kStateLaser = 9;
constexpr int32_t kStateCrossLaser = 10;
constexpr int32_t kStatePrayer = 13;
// Float picks by index, so the order matters: 1 and 2 are the lasers, and the prayer comes last so
// that a draw out of three leaves it out.
constexpr int32_t kAttackStates[] = {kStateSpreadShot, kStateLaser, kStateCrossLaser, kStatePrayer};
constexpr int32_t kChooseEvery = 30;
constexpr int32_t kChargeFrames = 25;
constexpr int32_t kLaserFrames = 50;
// The warden prays and calls helpers only while fewer enemies than this are alive.
constexpr int32_t kPrayerCrowd = 3;
constexpr float kTopMargin = 30.0f;
// In the open arena the floaters keep below these heights.
constexpr float kArenaHighest = 350.0f;
// Above 350 the first kind stops climbing over its target; 320 is the hard limit that AI_Type271
// enforces.
constexpr float kArenaCeiling = 320.0f;
constexpr int32_t kLaserTimeout = 30;

bool IsWarden(const Entity_NPC& npc)
{
    return npc.Type == NpcAngelBossB;
}

bool InOpenArena()
{
    return ActiveRoom().RoomBossID() == BossWithoutWalls;
}

Vector2 FloaterTarget(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    // Without a target this gives the floater's own place, so directions worked out from it come
    // to zero.
    return target != nullptr ? target->Position : npc.Position;
}

// The dark kind wears the sheets with "Black" before the extension.
void WearDarkSheets(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    for (AnmLayerState& layer : sprite.LayerStates)
    {
        const std::string& path = layer.SpritesheetPath;
        // The length is tested before the ending is compared, since size() - 4 would wrap round on
        // a shorter path.
        if (path.find("Angel") == std::string::npos || path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
            continue;
        // "Angel.png" becomes "AngelBlack.png". path refers to this same field, so it reads as the
        // new name afterwards.
        layer.SpritesheetPath = path.substr(0, path.size() - 4) + "Black.png";
        // Marks the layer as not loaded, so that LoadGraphics fetches the new sheet.
        layer.GraphicsLoaded = false;
    }
    sprite.LoadGraphics();
}

bool NearTopEdge(const Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    return grid != nullptr && npc.Position.Y - grid->GetTopLeftPos().Y < kTopMargin;
}

// Drifts about the target: sideways targets are circled rather than met; the first kind rises
// over a target beside it.
void Float(Entity_NPC& npc)
{
    npc.GetSprite().Play("Float", false);
    Vector2 d = FloaterTarget(npc) - npc.Position;
    if (std::fabs(d.X) > std::fabs(d.Y))
    {
        // Mirrors the height: a target at (100, 50) is approached along (100, -60), which leads
        // past it on the other side.
        d.Y = -1.2f * d.Y;
        if (!IsWarden(npc))
        {
            const bool held = NearTopEdge(npc) || (InOpenArena() && npc.Position.Y < kArenaHighest);
            // Uses the mirrored vector's length: (100, -60) gives about -117, a climb steeper than
            // 45 degrees. Near the top it moves level instead.
            d.Y = held ? 0.0f : -d.Length();
        }
    }
    npc.Velocity += UnitOrZero(d) * (IsWarden(npc) ? 1.65f : 1.5f);
    // Rolls on each thirtieth frame and attacks one time in three, about every 90 frames on
    // average.
    if (npc.StateFrame % kChooseEvery != 0 || Random() % 3 != 0)
        return;
    const uint32_t n = IsWarden(npc) && npc.GetAliveEnemyCount() < kPrayerCrowd ? 4u : 3u;
    uint32_t k = Random() % n;
    // The first kind's lasers go straight or slantwise down, so for a target above it the spread
    // shot is taken instead.
    if (!IsWarden(npc) && (k == 1 || k == 2) && FloaterTarget(npc).Y < npc.Position.Y)
        k = 0;
    npc.State = kAttackStates[k];
    // The attacks share I1 as their phase and StateFrame as their clock, so both must start from
    // zero.
    npc.I1 = 0;
    npc.StateFrame = 0;
}

// Raises the shield first; true once it is up.
bool ShieldUp(Entity_NPC& npc)
{
    // I1 remembers that the shield is up, so later calls go on with the attack without starting
    // the animation again.
    if (npc.I1 == 0)
    {
        npc.GetSprite().Play("Shield", false);
        if (!npc.GetSprite().IsFinished("Shield"))
            return false;
        npc.I1 = 1;
    }
    return true;
}

void BackToFloat(Entity_NPC& npc)
{
    npc.I1 = 0;
    npc.StateFrame = 0;
    npc.State = kStateFloat;
}

void SpreadShot(Entity_NPC& npc)
{
    if (!ShieldUp(npc))
        return;
    ANM2& sprite = npc.GetSprite();
    sprite.Play("SpreadShot", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        Entity_NPC::ProjectileParams params;
        params.HeightModifier = -17.0f;
        params.FallingSpeedModifier = 1.3f;
        // The warden passes fixed numbers wherever the target is; the first kind aims at it with a
        // speed of 8.
        if (IsWarden(npc))
            npc.FireProjectiles(npc.Position, Vector2(10.0f, 12.0f), 9, params);
        else
            npc.FireProjectiles(npc.Position, UnitOrZero(FloaterTarget(npc) - npc.Position) * 8.0f, 5, params);
    }
    if (sprite.IsFinished("SpreadShot"))
        BackToFloat(npc);
}

void CastLaser(Entity_NPC& npc, const Vector2& from, float angle)
{
    Entity_Laser* laser = ShootAngle(LaserThinPath, from, angle, kLaserTimeout,
                                     Vector2(0.0f, -50.0f), &npc);
    if (laser == nullptr)
        return;
    // Set before the first update, so that step too runs without grid collision.
    laser->SetGridCollisionClass(EntityGridCollisionClass::None);
    laser->Update();
}

void CastLasers(Entity_NPC& npc)
{
    const bool cross = npc.State == kStateCrossLaser;
    if (!IsWarden(npc))
    {
        const Vector2 from(npc.Position.X, npc.Position.Y + 5.0f);
        if (cross)
        {
            // Y grows downwards, so 45 and 135 are the two downward diagonals and 90 is straight
            // down.
            CastLaser(npc, from, 45.0f);
            CastLaser(npc, from, 135.0f);
        }
        else
        {
            CastLaser(npc, from, 90.0f);
        }
        return;
    }
    for (int k = 0; k < 4; ++k)
    {
        // Four beams a quarter turn apart, at 0, 90, 180 and 270 or, for the cross, 45 degrees
        // further. Each starts 7 units out in its own direction.
        const float angle = (cross ? 45.0f : 0.0f) + 90.0f * static_cast<float>(k);
        const float a = angle / kDegrees;
        CastLaser(npc, npc.Position + Vector2(std::cos(a), std::sin(a)) * 7.0f, angle);
    }
}

void Lasers(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 == 0)
    {
        sprite.Play(IsWarden(npc) && npc.State == kStateCrossLaser ? "Charging2" : "Charging", false);
        // The clock was zeroed by Float and is raised before this runs, so charging takes 25 calls
        // and the next one begins the shot.
        if (npc.StateFrame <= kChargeFrames)
            return;
        npc.I1 = 1;
        npc.StateFrame = 0;
    }
    sprite.Play("LaserShot", false);
    if (sprite.IsEventTriggered("Shoot"))
        CastLasers(npc);
    // StateFrame is not reset here, unlike in BackToFloat: it goes on from 51, so the next chance
    // to attack comes at 60, nine frames later.
    if (npc.StateFrame > kLaserFrames)
    {
        npc.I1 = 0;
        npc.State = kStateFloat;
    }
}

void Pray(Entity_NPC& npc)
{
    if (npc.I1 == 0)
    {
        if (!ShieldUp(npc))
            return;
        // Happens once, on the call that finishes the shield; from then on I1 is 1 and the clock
        // runs.
        npc.StateFrame = 0;
    }
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Pray", false);
    // True at counts 0 and 10, so a prayer calls at most two helpers. The crowd is counted again
    // each time, and with three enemies alive none comes.
    if (npc.StateFrame % 10 == 0 && npc.StateFrame < 20 && npc.GetAliveEnemyCount() < kPrayerCrowd)
    {
        npc.PlaySound(SoundMonsterSummon, 1.5f, 2, false, 1.0f);
        Spawn(NpcTeleportingChaser, ChaserReappearsNear, npc.Position, Vector2(), &npc);
    }
    if (sprite.IsFinished("Pray"))
        BackToFloat(npc);
}

} // namespace

void AI_Type271(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateFloat;
        npc.StateFrame = 0;
        if (npc.Variant == AngelBossVariantDark)
            WearDarkSheets(npc);
        return;
    }
    // Raised before the state routines, so the first attack frame after a choice sees 1.
    npc.StateFrame += 1;
    // Assigned, not multiplied, so slowing from earlier frames does not build up.
    npc.Friction = 0.8f;
    if (npc.State == kStateFloat)
        Float(npc);
    else if (npc.State == kStateSpreadShot)
        SpreadShot(npc);
    else if (npc.State == kStateLaser || npc.State == kStateCrossLaser)
        Lasers(npc);
    else if (npc.State == kStatePrayer)
        Pray(npc);
    // Comes after the state routines, so it holds during attacks too, and for both kinds.
    if (InOpenArena() && npc.Position.Y < kArenaCeiling)
        npc.Position.Y = kArenaCeiling;
}

namespace {

// Both floaters share one routine, which tells them apart by type.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcTurningEye, &AI_Type60) &&
                                          NpcRoutineTable::Register(NpcAngelBossA, &AI_Type271) &&
                                          NpcRoutineTable::Register(NpcAngelBossB, &AI_Type271);

} // namespace
