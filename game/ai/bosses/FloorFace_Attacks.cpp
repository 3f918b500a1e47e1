// The floor face's attacks: fly swarms, spit, the vanish with its wall volleys, the laser, the
// heads thrown from its mouth and the puffs along the walls.
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/WeightedOutcomePicker.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/FloorFace.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FloorFaceIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace FloorFace {

namespace {

// Runs the boss's attacks one update at a time, using the playing sprite animation as the phase: a
// routine tests which animation is running or finished, does that step's work and starts the next.
// State selects the behaviour, while StateFrame, I1 and I2 change meaning with the attack. I2, for
// example, is a formation seed, a count of repeats or the heads still to throw, and when an attack
// returns to idle it holds that attack's id. Shots and beams start from the nulls of the current
// frame, and a null that is absent skips its shot.
constexpr float kPi = 3.14159265f;
constexpr int32_t kSwarmCap = 20;
constexpr int32_t kRingGroupCap = 10;
constexpr int32_t kRingGroup = 1;
constexpr uint64_t kLobFlag = 0x20000000ull;
constexpr uint64_t kVolleyFlags = 0x48000000ull;
constexpr uint64_t kBit32 = 1ull << 32;

// I2 stops being the attack's own counter here and becomes the record of which attack just ended,
// so callers must be done with it first. StateFrame carries the pause into the idle state.
void BackToIdle(Entity_NPC& npc, int32_t attack, int32_t coolDown)
{
    npc.I2 = attack;
    npc.State = kStateIdle;
    npc.StateFrame = coolDown;
}

// --- Flies ------------------------------------------------------------------------------------

struct Formation
{
    // The defaults describe the ring around the boss; ChooseFormation changes only the radius for
    // it and overwrites every field for the other two outcomes.
    int32_t Group = kRingGroup;
    uint8_t ShapeA = 2;
    uint8_t ShapeB = 6;
    uint8_t Radius = 80;
    Vector2 Direction;
    uint8_t Homing = 0;
    bool Ring = true;
};

// Called on each update of the fly attack, yet it must keep giving the same answer so that flies
// released at different times join one group. It therefore seeds a local generator from I2 and
// leaves the global one alone. The id is the first draw, so it depends on the seed and not on the
// frame.
Formation ChooseFormation(Entity_NPC& npc)
{
    RNG rng;
    rng.SetSeed(static_cast<uint32_t>(npc.I2), kShiftIdx);
    uint32_t id = rng.Next();
    // The one value that would turn into -1 when cast to the signed group number becomes 0.
    if (id == 0xFFFFFFFFu)
        id = 0;
    WeightedOutcomePicker picker;
    // The ring is on offer only while its group has fewer than ten members; otherwise the two
    // moving formations share the draw evenly.
    if (npc.QueryNPCsGroup(kRingGroup).Count < static_cast<uint32_t>(kRingGroupCap))
        picker.AddOutcomeWeight(0, 100);
    picker.AddOutcomeWeight(1, 100);
    picker.AddOutcomeWeight(2, 100);
    // Odd frames skip ten draws, so one seed yields two sets of outcome and shapes, both under the
    // same id because that was drawn before the skip.
    const bool odd = (npc.GetFrameCount() & 1) != 0;
    if (odd)
        for (int32_t i = 0; i < 10; ++i)
            rng.Next();
    const int32_t f = picker.PickOutcome(rng);
    const Vector2 d = UnitOrZero(TargetPositionOf(npc) - npc.Position).Rotated(odd ? 20.0f : -20.0f) * 2.0f;
    const auto a = static_cast<uint8_t>(1u + rng.Next() % 6u);
    const auto b = static_cast<uint8_t>(1u + rng.Next() % 6u);
    Formation formation;
    if (f == 0)
    {
        // Clamped before narrowing to eight bits: a size of 30 gives 70, and a size of 300 stops
        // at 255 instead of wrapping round.
        formation.Radius = static_cast<uint8_t>(std::clamp(npc.Size + 40.0f, 0.0f, 255.0f));
        return formation;
    }
    formation.Ring = false;
    formation.Group = static_cast<int32_t>(id);
    formation.ShapeA = a;
    formation.ShapeB = b;
    formation.Radius = 80;
    formation.Direction = d;
    formation.Homing = f == 2 ? 1 : 0;
    return formation;
}

void ReleaseFly(Entity_NPC& npc, const Formation& formation)
{
    const float t = RandomFloat() * 2.0f * kPi;
    // Flies appear on a circle of radius 9.5 whose centre is 10 above the boss's position.
    const Vector2 at = npc.Position + Vector2(9.5f * std::cos(t), -10.0f + 9.5f * std::sin(t));
    auto* fly = Entity_NPC::From(Spawn(NpcWeavingFly, 0, at, Vector2(), &npc));
    if (fly == nullptr)
        return;
    fly->ClearEntityFlags(EntityFlag::Appearing);
    fly->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    fly->Velocity = BossHelpers::RandomUnit() * 30.0f;
    fly->SetParent(&npc);
    fly->Update();
    // A ring is centred on the boss itself, a moving formation on a point one boss size away along
    // its direction.
    const Vector2 centre =
        formation.Ring ? npc.Position : npc.Position + UnitOrZero(formation.Direction) * npc.Size;
    AI_Fly_Stage9Boss_SetGroup(*fly, formation.Group, centre.X, centre.Y, formation.Direction.X, formation.Direction.Y,
                               formation.Homing, formation.ShapeA, formation.ShapeB, formation.Radius);
}

// --- Vanish and volley ------------------------------------------------------------------------

const float kTurns[3][3] = {{-1.0471976f, 1.0471976f, 0.0f},
                            {-0.8377581f, 0.8377581f, 0.1396263f},
                            {-0.6108652f, 0.6108652f, -0.1396263f}};
// Indexed by the same step as the rows of kTurns, so the widest spread, 60 degrees, goes with the
// longest timeout.
const int32_t kTimeoutsEven[3] = {52, 40, 32};
const int32_t kTimeoutsOdd[3] = {80, 68, 56};

// Fires up to three shots towards the side in I1: nulls 0 and 1 send the outer pair, which changes
// behaviour after a timeout, and null 2 sends the middle one, which keeps its starting flags.
void FireSideVolley(Entity_NPC& npc)
{
    const int32_t side = npc.I1;
    const bool odd = (side & 1) != 0;
    // Moves on every seven frames, the same interval the caller fires at, so the volleys step
    // through the three rows of angles and timeouts.
    const int32_t m = npc.GetFrameCount() / 7 % 3;
    for (int32_t k = 0; k < 3; ++k)
    {
        Vector2 null;
        if (!NullAt(npc, k, null))
            continue;
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -3.0f;
        params.FallingAccelModifier = odd ? -0.122f : -0.14f;
        params.Scale = 1.5f;
        params.BulletFlags = kVolleyFlags;
        params.Color = ColorMod::FromRGB(0.0f, 0.0f, 0.0f);
        // Converts a null from sprite units to room units: (13, -13) becomes (20, 3).
        params.PositionOffset = Vector2(null.X / 0.65f, null.Y / 0.65f + 23.0f);
        params.DepthOffset = side == 1 ? 30.0f : 20.0f;
        if (k < 2)
        {
            params.BulletFlags |= (k == 0 ? 0x80000ull : 0x40000ull) | kBit32;
            params.ChangeFlags = kVolleyFlags | 0x400000ull;
            params.CurvingStrength = odd ? 0.0014f : 0.0026f;
            params.ChangeTimeout = odd ? kTimeoutsOdd[m] : kTimeoutsEven[m];
        }
        // Sides 0 to 3 point left, up, right and down: side 3 gives (3 - 2) * 90 = 90 degrees,
        // down the screen, and with m at 0 its outer shots leave at 30 and 150 degrees.
        const float angle = static_cast<float>(side - 2) * 0.5f * kPi + kTurns[m][k];
        npc.FireProjectiles(npc.Position, Vector2(std::cos(angle), std::sin(angle)) * 6.0f, 0, params);
    }
}

// --- Laser ------------------------------------------------------------------------------------

EntityList::EL EffectsOf(int32_t variant)
{
    // Finds effects of a variant across the whole room, whoever spawned them. Without a room list
    // the result is empty, so callers can loop over it unchecked.
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(EntEffect, variant, -1, false, false) : EntityList::EL();
}

// Shared by beams and marks, which SweepBeams later ends by calling Die on them.
Entity* SpawnFollower(Entity_NPC& npc, int32_t variant, const Vector2& at)
{
    Entity* effect = Spawn(EntEffect, variant, at, Vector2(), &npc);
    if (effect == nullptr)
        return nullptr;
    effect->SetTimeout(-1);
    effect->SetParent(&npc);
    return effect;
}

void OpenBeams(Entity_NPC& npc)
{
    BossHelpers::Restart(npc.GetSprite(), "LaserLoop");
    // A negative StateFrame is the delay before the marks appear: -10 to -19, counted up by
    // SweepBeams.
    npc.StateFrame = -10 - static_cast<int32_t>(Random() % 10u);
    for (int32_t k = 0; k < 2; ++k)
    {
        Vector2 null;
        if (!NullAt(npc, k, null))
            continue;
        if (Entity* beam = SpawnFollower(npc, EffectStillLoop, npc.Position))
        {
            beam->GetSprite().Offset = null;
            beam->DepthOffset = 1000.0f;
            beam->Update();
        }
    }
    Run::PlaySound(SoundFaceRoar, 1.0f, 2, false, 1.0f);
    Run::ShakeScreen(20);
}

// Puts one mark on either side of the line to the player, half the distance forward and half
// sideways. With the boss at (0, 0) and the player at (100, 0), they land at (50, 50) and (50,
// -50) before clamping into the room.
void PlaceMarks(Entity_NPC& npc)
{
    const Vector2 player = FirstPlayerPosition(npc.Position);
    const Vector2 to = player - npc.Position;
    const float l = to.Length();
    const Vector2 n = UnitOrZero(to);
    for (const Vector2 p : {Vector2(-n.Y, n.X), Vector2(n.Y, -n.X)})
    {
        const Vector2 at = BossHelpers::ClampIntoRoom(npc.Position + (p * 0.5f + n * 0.5f) * l, 0.0f);
        if (Entity* mark = SpawnFollower(npc, EffectHomingTrail, at))
            mark->Update();
    }
}

// The sign of StateFrame is the phase: negative counts up to placing the marks, positive counts
// down the sweep, and zero on entry means the sweep was never timed.
void SweepBeams(Entity_NPC& npc)
{
    Vector2 null;
    if (npc.IsFrame(30, 0) && NullAt(npc, 2, null))
    {
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -3.2f;
        params.FallingAccelModifier = -0.075f;
        params.Scale = 1.5f;
        params.DepthOffset = 60.0f;
        params.BulletFlags = 0x400000ull;
        params.PositionOffset = null;
        params.WiggleFrameOffset = static_cast<int32_t>(Random() % 15u);
        npc.FireProjectiles(npc.Position, Vector2(3.0f, 5.0f), 9, params);
    }
    const EntityList::EL beams = EffectsOf(EffectStillLoop);
    for (uint32_t i = 0; i < beams.Count; ++i)
    {
        Vector2 at;
        // The first beam in the list follows null 0 and any other follows null 1. A beam whose
        // null is absent from this frame keeps its last offset.
        if (NullAt(npc, i == 0 ? 0 : 1, at))
            beams.Data[i]->GetSprite().Offset = at;
    }
    if (npc.StateFrame > 0)
    {
        --npc.StateFrame;
        // The beams go ten updates before the marks, so the sweep ends with the marks alone.
        if (npc.StateFrame == 10)
            for (Entity* beam : beams)
                beam->Die();
        if (npc.StateFrame == 0)
        {
            for (Entity* mark : EffectsOf(EffectHomingTrail))
                mark->Die();
            BossHelpers::Restart(npc.GetSprite(), "LaserEnd");
        }
    }
    else if (npc.StateFrame < 0)
    {
        // The old value is compared, so this runs as the count reaches zero. If marks already
        // exist, StateFrame stays at zero and the next update takes the last branch.
        if (npc.StateFrame++ == -1 && EffectsOf(EffectHomingTrail).Count == 0)
        {
            // The sweep lasts 60 to 179 updates.
            npc.StateFrame = 60 + static_cast<int32_t>(Random() % 120u);
            PlaceMarks(npc);
        }
    }
    else
    {
        // Marks left from before kept the sweep from being timed: end it rather than loop for good.
        for (Entity* mark : EffectsOf(EffectHomingTrail))
            mark->Die();
        for (Entity* beam : beams)
            beam->Die();
        BossHelpers::Restart(npc.GetSprite(), "LaserEnd");
    }
}

// --- Open mouth -------------------------------------------------------------------------------

void ThrowHead(Entity_NPC& npc)
{
    const float u = RandomFloat();
    const Vector2 around = npc.Position + Vector2((8.0f * u - 3.0f) / 0.65f, 0.0f);
    const Vector2 at = ActiveRoom().FreePickupSpawnPosition(around, 0.0f, true);
    // This velocity towards the player lasts only through the head's first update; the one set
    // below replaces it.
    const Vector2 towards = UnitOrZero(FirstPlayerPosition(at) - at) * 3.0f;
    auto* head = Entity_NPC::From(Spawn(NpcHoleRiser, HoleRiserFromMouth, at, towards, &npc));
    if (head == nullptr)
        return;
    head->SetEntityCollisionClass(EntityCollisionClass::None);
    head->Update();
    const float v = RandomFloat();
    // The head is sent to a random point 64.62 below the boss, between about 26 to the left and 15
    // to the right.
    const Vector2 spot = npc.Position + Vector2((27.0f * v - 17.0f) / 0.65f, 64.62f);
    head->Velocity = UnitOrZero(spot - head->Position) * 7.0f;
}

// --- Puffs ------------------------------------------------------------------------------------

void Puff(Entity_NPC& npc)
{
    Run::PlaySound(SoundSpitCall, 1.0f, 20, false, 1.0f);
    const Vector2 tl = BossHelpers::RoomTopLeft();
    const Vector2 br = BossHelpers::RoomBottomRight();
    const uint32_t wall = Random() & 3u;
    Vector2 at;
    float from = 0.0f;
    switch (wall)
    {
    case 0: at = Vector2(tl.X, tl.Y + RandomFloat() * (br.Y - tl.Y)); from = -90.0f; break;
    case 1: at = Vector2(tl.X + RandomFloat() * (br.X - tl.X), tl.Y); from = 0.0f; break;
    case 2: at = Vector2(br.X, tl.Y + RandomFloat() * (br.Y - tl.Y)); from = 90.0f; break;
    default: at = Vector2(tl.X + RandomFloat() * (br.X - tl.X), br.Y); from = 180.0f; break;
    }
    // The half circle starting at the wall's angle faces into the room: the left wall covers -90
    // to 90 degrees, the top wall 0 to 180. The puff therefore moves up to 60 inward or along the
    // wall, not behind it.
    const float a = (from + RandomFloat() * 180.0f) * kPi / 180.0f;
    const float r = RandomFloat();
    Entity* puff = Spawn(EntEffect, EffectSplash, at + Vector2(std::cos(a), std::sin(a)) * (60.0f * r), Vector2(), &npc);
    if (puff != nullptr)
    {
        const float scale = 2.0f + RandomFloat();
        puff->GetSprite().Scale = Vector2(scale, scale);
        puff->Update();
    }
    Run::ShakeScreen(4);
}

} // namespace

// The formation is worked out on each call, but flies leave only during SpawnFlies, on about one
// update in three and while the chosen group is below its cap.
void Flies(Entity_NPC& npc)
{
    const Formation formation = ChooseFormation(npc);
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished("Tell1"))
        sprite.Play("SpawnFlies", false);
    else if (sprite.IsFinished(""))
    {
        sprite.Play("Idle", false);
        BackToIdle(npc, kStateFlies, 30);
    }
    else if (sprite.IsPlaying("SpawnFlies") && Random() % 3u == 0 &&
             npc.QueryNPCsGroup(formation.Group).Count < static_cast<uint32_t>(kSwarmCap))
    {
        Run::PlaySound(SoundHeadRelease, 1.0f, 30, false, 0.3f);
        // The cap was tested before the batch, so a group of 19 can grow to 23.
        const uint32_t n = 1u + (Random() & 3u);
        for (uint32_t i = 0; i < n; ++i)
            ReleaseFly(npc, formation);
    }
}

void Spit(Entity_NPC& npc)
{
    static const Vector2 kVelocities[3] = {Vector2(-1.0f, -1.5f), Vector2(1.0f, -1.5f), Vector2(0.0f, 1.0f)};
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
    {
        sprite.Play("Idle", false);
        BackToIdle(npc, kStateSpit, 60);
        return;
    }
    if (sprite.GetFrame() != 10)
        return;
    for (int32_t k = 0; k < 3; ++k)
    {
        Vector2 null;
        if (!NullAt(npc, k, null))
            continue;
        Entity_NPC::ProjectileParams params;
        // The null's vertical part goes into the height and its horizontal part into the position,
        // so the shot's ground position stays level with the boss.
        params.HeightModifier = null.Y / 0.65f + 23.0f;
        params.FallingSpeedModifier = 3.2f;
        params.FallingAccelModifier = -0.2f;
        params.Scale = 3.0f;
        params.DepthOffset = 20.0f;
        params.BulletFlags = kLobFlag;
        npc.FireProjectiles(Vector2(npc.Position.X + null.X / 0.65f, npc.Position.Y), kVelocities[k], 0, params);
    }
}

// Cycles through attack loop, vanish and appear. I1 names the side and so the animations being
// tested, which is why it changes only once the vanish has finished. I2 counts the further
// appearances.
void VanishAndVolley(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying(AttackLoopOf(npc.I1)))
    {
        if (npc.IsFrame(7, 0))
            FireSideVolley(npc);
        // StateFrame drops on each update of the loop, and the update that finds it at 1 ends the
        // loop.
        if (npc.StateFrame-- > 1)
            return;
        BossHelpers::Restart(sprite, VanishOf(npc.I1));
        if (npc.I2 >= 1)
            --npc.I2;
        else
            BackToIdle(npc, kStateVanish, 30);
        return;
    }
    if (sprite.IsFinished(VanishOf(npc.I1)))
    {
        // While repeats remain the side is random; the last appearance turns towards the player.
        npc.I1 = npc.I2 != 0 ? static_cast<int32_t>(Random() & 3u)
                             : SideTowards(npc.Position, FirstPlayerPosition(npc.Position));
        BossHelpers::Restart(sprite, AppearOf(npc.I1));
    }
    else if (sprite.IsFinished(AppearOf(npc.I1)))
    {
        BossHelpers::Restart(sprite, AttackLoopOf(npc.I1));
        npc.StateFrame = 60 + static_cast<int32_t>(Random() % 120u);
    }
}

// LaserStart leads to the beams and LaserLoop, which SweepBeams runs until it starts LaserEnd.
void Laser(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying("LaserStart"))
    {
        if (sprite.GetFrame() == 3)
        {
            Run::ShakeScreen(10);
            Run::PlaySound(SoundFaceLaserCharge, 1.0f, 30, false, 1.0f);
        }
        return;
    }
    if (sprite.IsFinished("LaserStart"))
        OpenBeams(npc);
    else if (sprite.IsPlaying("LaserLoop"))
        SweepBeams(npc);
    else if (sprite.IsFinished("LaserEnd"))
    {
        // Does not use BackToIdle: SweepBeams leaves StateFrame at zero, so idle starts without a
        // pause.
        npc.I2 = kStateLaser;
        npc.State = kStateIdle;
    }
}

void OpenMouth(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying("OpenMouth") && sprite.IsEventTriggered("SkinPull"))
        Run::PlaySound(SoundFaceRoar, 1.0f, 2, false, 1.0f);
    if (sprite.IsFinished("OpenMouth"))
    {
        sprite.Play("OpenMouthLoop", false);
        // From here I2 is the number of heads to throw, 12 to 27.
        npc.I2 = 12 + static_cast<int32_t>(Random() & 15u);
    }
    else if (sprite.IsPlaying("OpenMouthLoop"))
    {
        if ((Random() & 3u) == 0)
        {
            ThrowHead(npc);
            // Counts down even when no head could be spawned, so the mouth still closes in the
            // end.
            --npc.I2;
        }
        if (npc.I2 < 1)
            sprite.Play("CloseMouth", false);
    }
    else if (sprite.IsFinished("CloseMouth"))
    {
        npc.State = kStateCreep;
        BossHelpers::Restart(sprite, "TurnConcave");
        npc.TargetPosition = BossHelpers::RandomRoomSpot(npc.Position, npc.Size * 1.3f);
        // Setting the lowest bit keeps I2 from being zero.
        npc.I2 = static_cast<int32_t>(Random() | 1u);
    }
}

void Puffed(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
    {
        BackToIdle(npc, kStatePuffed, 30);
        return;
    }
    const int32_t f = sprite.GetFrame();
    // Up to one puff per update over 17 animation frames.
    if (f >= 4 && f <= 20)
        Puff(npc);
}

} // namespace FloorFace
