// The floor face: a large face on the floor of its room that turns concave (sinking, invincible)
// at each fifth of its health, vanishes and shows itself at the walls, and fights with fly swarms,
// spit, lasers, thrown heads and programmed volleys. Its blobs heal it when it pops out.
#include "ai/bosses/FloorFace.h"

#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/WeightedOutcomePicker.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/FloorFaceVolleys.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FloorFaceIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace FloorFace;

namespace {

// A place above the room's top: its depth key lies below every entity's in the room.
constexpr float kFlatDepth = -100.0f;
constexpr int32_t kConcaveZ = 8000;
// Beyond this distance to the nearest player GrowImpatient builds up the wish to chase.
constexpr float kImpatientReach = 400.0f;
// In roaming attacks I2 holds two things: its low four bits count the moves left, and the whole
// value seeds the volleys.
constexpr int32_t kMovesMask = 15;
// The lower edge of each bracket from 0 to 3. Bracket 4 has none, so it must not be used as an
// index here.
const float kThresholds[4] = {80.0f, 60.0f, 40.0f, 20.0f};

// What the frame counts of the room once per update (the room's query results are views that
// the next query replaces, so only the counts are kept).
struct Frame
{
    // More than two heads rule out the open mouth, and fewer than three end the creep. Ten blobs
    // stop new ones from being dropped.
    uint32_t Heads = 0;
    uint32_t Blobs = 0;
};

// The sunken face lies flat in the floor: its depth key stays below that of anything standing in
// the room, wherever it moves; the raised face sorts by its place.
void SetConcave(Entity_NPC& npc, bool concave)
{
    npc.SetInvincible(concave);
    npc.RenderZOffset = concave ? kConcaveZ : 0;
    // The offset cancels the face's own Y: at Y 300 it is -400, which makes the key -100. It goes
    // stale when the face moves, so UpdateForm sets it again on every update in a concave state.
    npc.DepthOffset = concave ? kFlatDepth - npc.Position.Y : 0.0f;
}

void SetUp(Entity_NPC& npc)
{
    npc.Position.Y = std::max(npc.Position.Y, 260.0f);
    npc.TargetPosition = npc.Position;
    npc.StateFrame = 0;
    // I1 is the side the face shows: 0 left, 1 up, 2 right, 3 down. The animation name tables use
    // the same order.
    npc.I1 = 3;
    npc.State = kStateAppear;
    npc.GetSprite().Play("Appear", false);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    SetConcave(npc, true);
    Run::PlaySound(SoundFaceRise, 1.0f, 2, false, 1.0f);
    npc.DamageLimitSeconds = 160.0f;
}

// Holds the camera on the face until the animation ends. The state is then Idle, and UpdateForm
// raises the face in the same update.
void Appear(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Appear", false);
    Feedback().FocusCamera(npc.Position);
    if (sprite.IsFinished("Appear"))
    {
        npc.State = kStateIdle;
        sprite.Play("Idle", false);
    }
}

void Die(Entity_NPC& npc)
{
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    npc.RemoveStatusEffects();
    Run::ShakeScreen(20);
    for (const int32_t id : {SoundFaceRise, SoundFaceRoar, SoundFaceGroan})
        Run::PlaySound(id, 1.0f, 60, false, 0.8f + 0.4f * Fraction());
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // Shots and whatever keeps the doors shut end with the face. The face itself and entities
    // already dead are passed over.
    for (Entity* entity : list->GetUpdateList())
    {
        if (entity == &npc || entity->IsDead())
            continue;
        if (entity->Type == EntProjectile)
            entity->Die();
        else if (entity->CanShutDoors())
            entity->Kill();
    }
}

void ReadRoom(Entity_NPC& npc, Frame& frame)
{
    frame.Heads = npc.QueryNPCsType(NpcHoleRiser, -1).Count;
    frame.Blobs = npc.QueryNPCsType(NpcAnchoredBlob, -1).Count;
}

// Shots above the face inside its outline draw in front of it.
void DrawShotsInFront(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* shot : list->GetRoomList())
    {
        // Only shots with a smaller Y than the face would sort behind it; the others need no help.
        if (shot->Type != EntProjectile || !(shot->Position.Y < npc.Position.Y))
            continue;
        const Vector2 p = shot->Position + shot->PositionOffset;
        const bool inside = p.X >= npc.Position.X - 120.0f && p.X <= npc.Position.X + 138.46f &&
                            p.Y >= npc.Position.Y - 146.15f && p.Y <= npc.Position.Y + 69.23f;
        // Lifts the key to 20 past the face's Y: with the face at 300 and a shot at 250 the offset
        // is 70, giving 320. A shot above the face that leaves the outline goes back to 0.
        shot->DepthOffset = inside ? npc.Position.Y - shot->Position.Y + 20.0f : 0.0f;
    }
}

// Runs before the state can change in an update, so a laser cut short by a health threshold loses
// its beams on the next one.
void EndBeams(const Entity_NPC& npc)
{
    if (npc.State == kStateLaser && !npc.IsDead())
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* beam : list->QueryType(EntEffect, EffectStillLoop, -1, false, false))
        beam->Kill();
}

bool IsConcaveState(int32_t state)
{
    return state == kStateConcave || state == kStateCreep || state == kStateRoam || state == kStateChase;
}

// While "Appear" or "BecomeConvex" plays, the form is left as it is. The face thus stays
// invincible until the "PopOut" event raises it or the animation ends.
void UpdateForm(Entity_NPC& npc)
{
    if (IsConcaveState(npc.State))
        SetConcave(npc, true);
    else if (npc.State != kStateAppear && !npc.GetSprite().IsPlaying("BecomeConvex"))
        SetConcave(npc, false);
}

void PushAway(Entity& entity, const Vector2& d, float strength)
{
    if (entity.Friction != 0.0f)
        entity.Velocity += d * (strength / entity.Friction);
}

void PopOut(Entity_NPC& npc)
{
    SetConcave(npc, false);
    Run::PlaySound(SoundSkinPull, 1.0f, 2, false, 1.0f);
    Run::ShakeScreen(15);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(npc.Position, npc.Size, 0xFFFFFFFFu))
    {
        if (entity == &npc)
            continue;
        const Vector2 d = UnitOrZero(entity->Position - npc.Position);
        // Dead blobs are left out, so that none heals the face twice.
        if (entity->Type == NpcAnchoredBlob && !entity->IsDead())
        {
            entity->Kill();
            // A blob with 10 maximum health gives back 20, capped at the face's own maximum.
            npc.HitPoints = std::min(npc.MaxHitPoints, npc.HitPoints + 2.0f * entity->MaxHitPoints);
        }
        else if (entity->Type == EntPlayer)
            PushAway(*entity, d, 20.0f);
        else if (entity->Type == NpcHoleRiser)
            PushAway(*entity, d, 3.0f);
    }
}

// Events are read before RunState, which may switch to another animation.
void HandleEvents(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("PopOut"))
        PopOut(npc);
    if (sprite.IsEventTriggered("SkinPull"))
    {
        Run::PlaySound(SoundSkinPull, 1.0f, 2, false, 1.0f);
        Run::ShakeScreen(15);
    }
}

void GrowImpatient(Entity_NPC& npc)
{
    const Entity* nearest = NearestPlayer(npc.Position);
    // Impatience grows by 1 in 30 updates, so it takes about 360 far from every player to pass the
    // 12 that ChooseAttack looks for. Near a player it fades by one percent per update.
    if (nearest != nullptr && (nearest->Position - npc.Position).Length() > kImpatientReach)
        npc.V1.X += 1.0f / 30.0f;
    else
        npc.V1.X *= 0.99f;
}

// Counts this update's damage as already taken, so callers react to a hit before it shows in the
// health.
float PercentAfterHits(const Entity_NPC& npc)
{
    if (!(npc.MaxHitPoints > 0.0f))
        return 0.0f;
    return (npc.HitPoints - npc.GetFrameDamage()) / npc.MaxHitPoints * 100.0f;
}

// Sinks the face, whatever it is doing, when pending hits reach the lower edge of its bracket.
// With 62% health and hits worth 3%, bracket 1 ends at 60 and 59 triggers it. A face healed above
// an edge can cross it again.
void CheckThreshold(Entity_NPC& npc)
{
    const int32_t bracket = Bracket(HealthPercent(npc));
    if (bracket >= 4 || PercentAfterHits(npc) > kThresholds[bracket])
        return;
    npc.State = kStateConcave;
    npc.GetSprite().Play("TurnConcave", false);
    Run::PlaySound(SoundFaceGroan, 1.0f, 2, false, 1.0f);
}

// Walks towards TargetPosition at no more than 2 units per update, slowing only for the last step.
// States move the face by changing that target.
void Move(Entity_NPC& npc)
{
    npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.Velocity.Length() > 2.0f)
        npc.Velocity = UnitOrZero(npc.Velocity) * 2.0f;
}

Vector2 RoomCentre(const Entity_NPC& npc)
{
    const RoomGrid* grid = Grid();
    return grid != nullptr ? grid->GetCenterPos() : npc.Position;
}

// Back from a vanish the face shows itself from below; in the second fifth it walks down to the
// room's centre line, otherwise it wiggles.
void SettleIdleAnimation(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.GetName() == VanishOf(npc.I1))
    {
        if (sprite.IsFinished(VanishOf(npc.I1)))
        {
            npc.I1 = 3;
            sprite.Play("FaceAppearDown", false);
        }
    }
    else if (sprite.IsFinished(""))
    {
        const bool walk = Bracket(HealthPercent(npc)) == 1 && RoomCentre(npc).Y > npc.TargetPosition.Y;
        sprite.Play(walk ? "Moving" : "Wiggle", false);
    }
    // The target moves 2 units per update, the same as the top speed in Move, so the body keeps up
    // with it.
    if (sprite.IsPlaying("Moving"))
    {
        npc.TargetPosition.Y += 2.0f;
        if (npc.TargetPosition.Y >= RoomCentre(npc).Y)
            sprite.Play("Wiggle", false);
    }
}

// Picks by weight among the attacks that the health bracket allows, and makes a repeat less
// likely. In bracket 1 after flies the weights are 200 for wall volleys against 50 for more flies,
// so flies return one time in five.
int32_t ChooseAttack(const Entity_NPC& npc, int32_t heads)
{
    const int32_t b = Bracket(HealthPercent(npc));
    // While the face idles, I2 names the last attack; StartAttack then reuses it.
    const int32_t last = npc.I2;
    WeightedOutcomePicker picker;
    if (b <= 2)
        picker.AddOutcomeWeight(kStateWallVolleys,
                                last == kStateWallVolleys || last == kStateRoam || last == kStateChase ? 25 : 200);
    if (b >= 1 && b <= 3)
        picker.AddOutcomeWeight(kStateFlies, last == kStateFlies ? 50 : 200);
    if (b >= 2)
    {
        if (last != kStateVanish)
            picker.AddOutcomeWeight(kStateVanish, 200);
        const bool justMouthed = last == kStateOpenMouth || last == kStateCreep || last == kStateRoam || last == kStateChase;
        if (!justMouthed && heads <= 2)
            picker.AddOutcomeWeight(kStateOpenMouth, 100);
    }
    if (b >= 3)
    {
        picker.AddOutcomeWeight(kStateRoam, last == kStateRoam || last == kStateChase ? 25 : 100);
        // So heavy that an impatient face chases almost every time, whatever else is on offer.
        if (npc.V1.X > 12.0f)
            picker.AddOutcomeWeight(kStateChase, 666666);
        picker.AddOutcomeWeight(kStateSpit, last == kStateSpit ? 25 : 100);
    }
    // The extra 2000 makes the laser the likely answer after a player's touch has ended the
    // concave form, since TouchedByPlayer leaves that state in I2.
    if (b >= 4)
        picker.AddOutcomeWeight(kStateLaser, (last == kStateLaser ? 50 : 250) + (last == kStateConcave ? 2000 : 0));
    RNG rng;
    rng.SetSeed(Random() | 1u, kShiftIdx);
    return picker.PickOutcome(rng);
}

Vector2 RoamSpot(const Entity_NPC& npc)
{
    return BossHelpers::RandomRoomSpot(npc.Position, npc.Size * 1.3f);
}

// From here I2 no longer names the last attack but serves the new one, as a seed or a counter.
// UpdateVolleys and TouchedByPlayer write a state back when they end an attack.
void StartAttack(Entity_NPC& npc, int32_t attack)
{
    ANM2& sprite = npc.GetSprite();
    npc.State = attack;
    switch (attack)
    {
    case kStateFlies:
        BossHelpers::Restart(sprite, "Tell1");
        npc.I2 = static_cast<int32_t>(Random() | 1u);
        break;
    case kStateRoam:
    case kStateChase:
        BossHelpers::Restart(sprite, "TurnConcave");
        npc.TargetPosition = RoamSpot(npc);
        // Clears the low five bits, sets 16 and adds 0 to 2 further moves. With the spot chosen
        // above, a roam visits one to three places.
        npc.I2 = static_cast<int32_t>((Random() & ~31u) + 16u + Random() % 3u);
        Run::PlaySound(SoundHiddenShot, 1.0f, 2, false, 1.0f);
        break;
    case kStateSpit:
        BossHelpers::Restart(sprite, "Spit");
        Run::PlaySound(SoundWalkerGrowl, 1.0f, 2, false, 1.0f);
        break;
    case kStateVanish:
        BossHelpers::Restart(sprite, VanishOf(npc.I1));
        Run::PlaySound(SoundFaceRise, 0.5f, 2, false, 0.8f + 0.4f * RandomFloat());
        npc.I2 = static_cast<int32_t>(1u + Random() % 3u);
        break;
    case kStateWallVolleys:
        BossHelpers::Restart(sprite, VanishOf(npc.I1));
        npc.I2 = static_cast<int32_t>(Random() | 1u);
        Run::PlaySound(SoundWindUp, 0.5f, 2, false, 0.8f + 0.4f * RandomFloat());
        break;
    case kStateLaser: BossHelpers::Restart(sprite, "LaserStart"); break;
    case kStateOpenMouth: BossHelpers::Restart(sprite, "OpenMouth"); break;
    default: BossHelpers::Restart(sprite, "Puffed"); break;
    }
}

void Idle(Entity_NPC& npc, const Frame& frame)
{
    // In Idle, StateFrame counts down the pause before the next attack.
    if (npc.StateFrame > 0)
        --npc.StateFrame;
    SettleIdleAnimation(npc);
    const ANM2& sprite = npc.GetSprite();
    // An attack can start only on the first frame of "Wiggle", so the face gets one chance per
    // loop.
    if (!sprite.IsPlaying("Wiggle") || sprite.GetFrame() != 0)
        return;
    // Below half its health the face no longer waits out its cool-down, nor hesitates.
    if (npc.StateFrame != 0 && !(PercentAfterHits(npc) < 50.0f))
        return;
    // At half health or more, the face lets every second chance on average go by.
    if (!(HealthPercent(npc) < 50.0f) && (Random() & 1u) != 0)
        return;
    const int32_t attack = ChooseAttack(npc, static_cast<int32_t>(frame.Heads));
    if (attack != 0)
        StartAttack(npc, attack);
}

// Stopping the target where the face stands keeps it from sliding on, and 30 sets the pause that
// Idle counts down.
void LeaveConcave(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 30;
    npc.TargetPosition = npc.Position;
}

void TurnConvex(Entity_NPC& npc)
{
    npc.GetSprite().Play("BecomeConvex", false);
}

void DropBlob(Entity_NPC& npc, const Frame& frame)
{
    // One draw in eight, taken every tenth frame, makes about one blob in 80 updates, and only
    // while the face is really moving.
    if (!npc.IsFrame(10, 0) || (Random() & 7u) != 0)
        return;
    if (!(npc.Velocity.Length() > 0.5f) || frame.Blobs >= 10)
        return;
    const float turn = RandomFloat() * 90.0f - 45.0f;
    // Within 45 degrees either side of straight back, and 30 units beyond the face's size, so the
    // blob starts clear of it.
    const Vector2 behind = npc.Position - UnitOrZero(npc.Velocity).Rotated(turn) * (npc.Size + 30.0f);
    Spawn(EntEffect, EffectPoof, behind, Vector2(), nullptr, 3);
    npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
    SpawnNpc(NpcAnchoredBlob, 0, behind, &npc);
}

// Uses up one move of a roaming attack, or ends it when none is left.
void NextMove(Entity_NPC& npc)
{
    const auto i2 = static_cast<uint32_t>(npc.I2);
    const uint32_t moves = i2 & kMovesMask;
    if (moves != 0)
    {
        // Fresh high bits give the next leg another seed, while the low four carry the count less
        // one. Keeping bit 16 set means the seed is not zero even when no moves are left.
        npc.I2 = static_cast<int32_t>(((Random() & ~static_cast<uint32_t>(kMovesMask)) | 16u) | (moves - 1u));
        npc.TargetPosition = RoamSpot(npc);
        return;
    }
    npc.TargetPosition = npc.Position;
    TurnConvex(npc);
    npc.State = kStateIdle;
    npc.StateFrame = 30;
}

// True when a player's touch ended the concave form.
bool TouchedByPlayer(Entity_NPC& npc, bool turning)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const Entity* player = Run::Player(i);
        if (player == nullptr || !((player->Position - npc.Position).Length() < 0.75f * npc.Size + player->Size))
            continue;
        // A touch while the face is still sinking does not count; otherwise a player standing on
        // it would undo the turn at once.
        if (turning)
            return false;
        TurnConvex(npc);
        // Must come before LeaveConcave, which overwrites the state that ChooseAttack needs to
        // know.
        npc.I2 = npc.State;
        LeaveConcave(npc);
        return true;
    }
    return false;
}

int32_t ProjectilesInRoom()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    int32_t count = 0;
    for (Entity* entity : list->GetRoomList())
        count += entity->Type == EntProjectile && !entity->IsDead() ? 1 : 0;
    return count;
}

// Runs after RunState for the four sunken states and decides when each of them ends. A player's
// touch comes before all else.
void ConcaveTail(Entity_NPC& npc, const Frame& frame)
{
    const bool turning = npc.GetSprite().IsPlaying("TurnConcave");
    if (TouchedByPlayer(npc, turning))
        return;
    if (npc.State == kStateConcave)
    {
        // The fewer shots in flight, the sooner it rises: with none it does so at once, with five
        // about every second update would do it, and with ten or more it stays down.
        if (ProjectilesInRoom() - static_cast<int32_t>(Random() % 10u) < 1 && !turning)
        {
            TurnConvex(npc);
            LeaveConcave(npc);
        }
        return;
    }
    DropBlob(npc, frame);
    const bool arrived = (npc.TargetPosition - npc.Position).Length() <= 10.0f;
    if (npc.State == kStateChase)
    {
        // The target is taken anew on every update, so the chase follows the player. Clearing the
        // impatience keeps one long wait from causing several chases.
        npc.TargetPosition = npc.CalcTargetPosition(0.0f);
        npc.V1.X = 0.0f;
    }
    else if (npc.State == kStateCreep && (arrived || frame.Heads < 3))
    {
        TurnConvex(npc);
        LeaveConcave(npc);
        return;
    }
    if ((npc.State == kStateRoam && arrived) || (npc.State == kStateChase && npc.StateFrame >= 241))
        NextMove(npc);
    else if (!turning)
        npc.GetSprite().Play(npc.State == kStateCreep ? "MovingConcave" : "MovingConcaveEyesOpen", false);
}

// Appear and the plain concave state have no case here: AI_Type407 runs the first directly, and
// ConcaveTail the second.
void RunState(Entity_NPC& npc, const Frame& frame)
{
    switch (npc.State)
    {
    case kStateIdle: Idle(npc, frame); break;
    case kStateWallVolleys:
    case kStateCreep:
    case kStateRoam:
    case kStateChase: UpdateVolleys(npc); break;
    case kStateFlies: Flies(npc); break;
    case kStateSpit: Spit(npc); break;
    case kStateLaser: Laser(npc); break;
    case kStateOpenMouth: OpenMouth(npc); break;
    case kStateVanish: VanishAndVolley(npc); break;
    case kStatePuffed: Puffed(npc); break;
    default: break;
    }
}

bool InRoom(const Vector2& point, float margin)
{
    const RoomGrid* grid = Grid();
    // Without a grid every point counts as inside.
    return grid == nullptr || grid->IsPositionInRoom(point, margin);
}

// The routine's own storage of the programs, rebuilt on every update that uses them.
FloorFaceVolleys g_volleys;

} // namespace

namespace FloorFace {

// Each edge belongs to the lower bracket: exactly 80 gives 1 and exactly 20 gives 4.
// CheckThreshold relies on this, so that landing right on an edge does not trigger the same
// threshold twice.
int32_t Bracket(float percent)
{
    if (percent > 80.0f)
        return 0;
    if (percent > 60.0f)
        return 1;
    if (percent > 40.0f)
        return 2;
    return percent > 20.0f ? 3 : 4;
}

float HealthPercent(const Entity_NPC& npc)
{
    return BossHelpers::HealthFraction(npc) * 100.0f;
}

const char* AppearOf(int32_t side)
{
    static const char* const kNames[] = {"FaceAppearLeft", "FaceAppearUp", "FaceAppearRight", "FaceAppearDown"};
    // The mask keeps any value inside the four names.
    return kNames[side & 3];
}

const char* VanishOf(int32_t side)
{
    static const char* const kNames[] = {"FaceVanishFromLeft", "FaceVanishFromUp", "FaceVanishFromRight",
                                         "FaceVanishFromDown"};
    return kNames[side & 3];
}

const char* AttackLoopOf(int32_t side)
{
    static const char* const kNames[] = {"AttackLoopLeft", "AttackLoopUp", "AttackLoopRight", "AttackLoopDown"};
    return kNames[side & 3];
}

// The longer axis decides: (-50, 20) gives left, 0. Equal lengths go to the vertical, so (30, 30)
// gives down, 3, and so does no distance at all.
int32_t SideTowards(const Vector2& from, const Vector2& to)
{
    const Vector2 d = to - from;
    if (std::fabs(d.Y) < std::fabs(d.X))
        return d.X < 0.0f ? 0 : 2;
    return d.Y < 0.0f ? 1 : 3;
}

// When the animation has no such null frame the position is left untouched, so callers must check
// the result first.
bool NullAt(const Entity_NPC& npc, int32_t k, Vector2& position)
{
    const AnmFrame* null = npc.GetSprite().MainAnimation.GetNullFrame(k);
    if (null == nullptr)
        return false;
    position = Vector2(null->XPosition, null->YPosition);
    return true;
}

float Fraction()
{
    // Divides by 2 to the 32nd in double, so half the range gives 0.5. The very largest draws can
    // round up to 1 as a float.
    return static_cast<float>(static_cast<double>(Random()) * (1.0 / 4294967296.0));
}

// Rebuilds the volley programs from I2 and the current place, target and health, then fires if the
// right loop is playing. For wall volleys it also steps the face through vanish, appear and attack
// loop.
void UpdateVolleys(Entity_NPC& npc)
{
    FloorFaceVolleys::Inputs inputs;
    inputs.Seed = static_cast<uint32_t>(npc.I2);
    inputs.Bracket = Bracket(HealthPercent(npc));
    inputs.Frame = npc.StateFrame;
    inputs.Position = npc.Position;
    inputs.Size = npc.Size;
    inputs.Target = TargetPositionOf(npc);
    for (int32_t e = 0; e < FloorFaceVolleys::kEmitters; ++e)
        inputs.HasNull[static_cast<size_t>(e)] = NullAt(npc, e, inputs.Null[static_cast<size_t>(e)]);
    inputs.RingAngle = RandomFloat() * 3.1415927f;
    inputs.InRoom = &InRoom;
    g_volleys.Build(inputs);
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying(AttackLoopOf(npc.I1)) || sprite.IsPlaying("MovingConcaveEyesOpen"))
    {
        g_volleys.Fire(npc, inputs, npc.I1);
        // Time advances only while the loop plays. Wall volleys start it at 0, so they fire for
        // 151 updates before the face vanishes.
        const int32_t before = npc.StateFrame++;
        if (npc.State == kStateWallVolleys && before >= 150)
        {
            BossHelpers::Restart(sprite, VanishOf(npc.I1));
            // Replaces the seed with the attack's name for the next choice. SettleIdleAnimation
            // then brings the vanished face back.
            npc.I2 = kStateWallVolleys;
            npc.State = kStateIdle;
            npc.StateFrame = 30;
        }
        return;
    }
    if (npc.State != kStateWallVolleys)
        return;
    if (sprite.IsFinished(VanishOf(npc.I1)))
    {
        // The side is chosen while the face is out of sight, so it reappears facing where the
        // target is now.
        npc.I1 = SideTowards(npc.Position, TargetPositionOf(npc));
        BossHelpers::Restart(sprite, AppearOf(npc.I1));
    }
    else if (sprite.IsFinished(AppearOf(npc.I1)))
    {
        BossHelpers::Restart(sprite, AttackLoopOf(npc.I1));
        npc.StateFrame = 0;
    }
}

} // namespace FloorFace

// The order matters: UpdateForm comes before HandleEvents so that "PopOut" has the last word on
// the form, and CheckThreshold before RunState so that a crossed threshold stops an attack before
// it acts again.
void AI_Type407(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    if (npc.State == kStateAppear)
        Appear(npc);
    if (npc.IsDead())
        Die(npc);
    Frame frame;
    ReadRoom(npc, frame);
    DrawShotsInFront(npc);
    EndBeams(npc);
    UpdateForm(npc);
    HandleEvents(npc);
    GrowImpatient(npc);
    CheckThreshold(npc);
    Move(npc);
    RunState(npc, frame);
    // Tests the state as RunState left it, so a roam or chase begun in this update is handled at
    // once.
    if (IsConcaveState(npc.State))
        ConcaveTail(npc, frame);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcDarkBoss, &AI_Type407);

} // namespace
