// The moody blob: a boss whose mood follows its health. It sheds minions every 2 % of health it
// loses, answers every 10 % band with a dash or a spin that leave splats and pulse mines, farts
// at a player who hits it while it is nearly unhurt, and at a quarter of its health dies into the
// gassy sliding summoner (or, in its dark form, into two sliding blobs). The pulse mine waits for
// a player to come near, then pulses and bursts.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Math/Interpolation.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Runs two entities as state machines on State: AI_Type402 drives the blob and AI_Type295 the mine
// it drops. Each blob frame checks for death, reads health and minions into a Frame, sheds
// minions, then runs the current state. Idle leads to an attack, a roam or a fart, and these come
// back to Idle directly or through one another. Small counters live as bytes in I1 and I2, reached
// through Get and Set, while V2.X holds the travel speed. Dying ends in another entity type, after
// which the frame must stop.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateRoam = 4;
constexpr int32_t kStateDash = 8;
constexpr int32_t kStateFart = 9;
constexpr int32_t kStateSpinShot = 10;
constexpr int32_t kStateFastRoam = 11;
constexpr int32_t kStateDying = 16;
// The mine's states reuse the blob's numbers 3 and 8; they do not clash because each routine reads
// only its own entity's State.
constexpr int32_t kStateMineWait = 3;
constexpr int32_t kStateMinePulse = 8;
// The largest value a byte slot can hold, used in ShotIndex for "no burst running". A dash burst
// wants at most 7 shots and so counts to 21 at most, well short of it.
constexpr uint32_t kNoBurst = 255;
constexpr float kPi = 3.14159265f;
// The minion the blob absorbs while it spins.
constexpr int32_t kAbsorbedMinion = NpcDartingBlob;
// The pulse mine's burst: its shots leave no creep behind.
constexpr uint64_t kMineShotFlags = 0x80;

// The eight bytes of I1 and I2.
enum class Slot
{
    // Order matters: the first four slots are the bytes of I1 from the lowest up, the rest go into
    // I2. Moving an entry moves its stored byte.
    SplitSteps,
    BandSteps,
    Phase,
    ShotsWanted,
    ShotIndex,
    Repeats,
    LastAttack,
};

// Slot 5, Repeats, has index / 4 = 1 and index % 4 = 1, so it is read from bits 8 to 15 of I2. The
// word is made unsigned first so that the shift brings in no sign bits.
uint32_t Get(const Entity_NPC& npc, Slot slot)
{
    const int index = static_cast<int>(slot);
    const uint32_t word = static_cast<uint32_t>(index < 4 ? npc.I1 : npc.I2);
    return (word >> (8 * (index % 4))) & 0xffu;
}

// Clears the slot's byte and writes the low eight bits of the value, leaving the other three bytes
// alone. Values above 255 are cut, so a Bump at 255 wraps to 0.
void Set(Entity_NPC& npc, Slot slot, uint32_t value)
{
    const int index = static_cast<int>(slot);
    int32_t& word = index < 4 ? npc.I1 : npc.I2;
    const int shift = 8 * (index % 4);
    const uint32_t bits = (static_cast<uint32_t>(word) & ~(0xffu << shift)) | ((value & 0xffu) << shift);
    word = static_cast<int32_t>(bits);
}

void Bump(Entity_NPC& npc, Slot slot)
{
    Set(npc, slot, Get(npc, slot) + 1);
}

// What one frame of the blob reads from its health and kind.
struct Frame
{
    // Health at which the current 10 % band ends; Idle attacks once health is at or below it.
    float BandLow = 0.0f;
    // Place within the current band, 1 at its top and 0 at its bottom, not the share of all
    // health.
    float Mood = 0.0f;
    int32_t MinionType = NpcDartingBlob;
    int32_t Minions = 0;
    Entity* FirstMinion = nullptr;
    int32_t TrailEffect = EffectSlipperyCreep;
};

bool IsDark(const Entity_NPC& npc)
{
    return npc.SubType == MoodyBlobDark;
}

float BandWidth(const Entity_NPC& npc)
{
    return npc.MaxHitPoints / 10.0f;
}

// Lower edge of the band that is still unanswered. With 1000 maximum health and no steps counted
// it is 900, after one step 800.
float BandLowOf(const Entity_NPC& npc)
{
    return npc.MaxHitPoints - static_cast<float>(Get(npc, Slot::BandSteps) + 1) * BandWidth(npc);
}

// Health at which the next minions are due: 980 of 1000 at first, then 960, 940 and so on as
// SplitSteps grows.
float SplitLineOf(const Entity_NPC& npc)
{
    const float m = npc.MaxHitPoints;
    return m - static_cast<float>(Get(npc, Slot::SplitSteps) + 1) * m / 50.0f;
}

// Later tests win: slowed beats poisoned, and poisoned beats the blob's own kind.
int32_t TrailEffectOf(const Entity_NPC& npc)
{
    int32_t variant = IsDark(npc) ? static_cast<int32_t>(EffectBlackCreep) : static_cast<int32_t>(EffectSlipperyCreep);
    if (npc.HasEntityFlags(EntityFlag::Poisoned))
        variant = EffectGreenCreep;
    if (npc.HasEntityFlags(EntityFlag::Slowed))
        variant = EffectSlowCreep;
    return variant;
}

// Taken once per frame, before minions are shed. At 950 of 1000 health with no band answered, the
// band runs from 900 to 1000 and the mood is 0.5. FirstMinion is null when the room has none,
// which Steer checks.
Frame ReadFrame(const Entity_NPC& npc)
{
    Frame frame;
    frame.BandLow = BandLowOf(npc);
    const float low = frame.BandLow;
    // An empty band (no maximum health) reads as the angriest mood.
    const float mood = ZIRK::Math::InverseLerp(low, low + BandWidth(npc), npc.HitPoints);
    frame.Mood = std::isfinite(mood) ? mood : 0.0f;
    frame.MinionType = IsDark(npc) ? static_cast<int32_t>(NpcChargingWorm) : static_cast<int32_t>(NpcDartingBlob);
    const EntityList::EL minions = npc.QueryNPCsType(frame.MinionType, -1);
    frame.Minions = static_cast<int32_t>(minions.Count);
    frame.FirstMinion = minions.Get(0);
    frame.TrailEffect = TrailEffectOf(npc);
    return frame;
}

bool HasBossColor(const Entity_NPC& npc)
{
    return npc.GetBossColorIdx() >= 0;
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.6f, 0.4f, 0.0f);
    Set(npc, Slot::ShotIndex, kNoBurst);
    // Idle is neither attack, so the first spin chance is not halved.
    Set(npc, Slot::LastAttack, kStateIdle);
    npc.RenderZOffset = 2000;
}

// Starts the death at a quarter of maximum health or below, or when a hit has already killed the
// blob. CancelDeath keeps it in the room so that the Death animation can play and Die can choose
// the next form. The State test makes this happen once.
void EnterDeathIfDue(Entity_NPC& npc)
{
    if (npc.State == kStateDying || (npc.HitPoints > 0.25f * npc.MaxHitPoints && !npc.IsDead()))
        return;
    npc.CancelDeath();
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.State = kStateDying;
}

void ShedMinion(Entity_NPC& npc, int32_t type)
{
    const int32_t variant = type == NpcChargingWorm ? 0 : DartingBlobOrange;
    Entity_NPC* minion = SpawnNpc(type, variant, FreeSpotNear(npc.Position, npc.Size + 5.0f), &npc);
    if (minion == nullptr)
        return;
    minion->ClearEntityFlags(EntityFlag::Appearing);
    minion->Velocity = npc.Velocity;
    // The push is divided by the minion's friction, so a zero friction must be skipped. It points
    // away from the blob, with a small random part added.
    if (minion->Friction != 0.0f)
        minion->Velocity += (UnitOrZero(minion->Position - npc.Position) * 7.0f + RandomVector()) * (1.0f / minion->Friction);
    npc.PlaySound(SoundPoopBurst, 0.8f, 10, false, 1.0f);
}

// One 2 % step of lost health a frame is answered with minions, up to the room's cap.
void ShedMinions(Entity_NPC& npc, Frame& frame)
{
    if (npc.HitPoints > SplitLineOf(npc) || npc.State == kStateDying)
        return;
    const int32_t cap = IsDark(npc) ? 3 : 15;
    // The ordinary blob sheds five at a time above 95 % health, which covers the lines at 98 % and
    // 96 %; below that, and for the dark kind, it is one.
    const int batch = !IsDark(npc) && npc.HitPoints > 0.95f * npc.MaxHitPoints ? 5 : 1;
    for (int i = 0; i < batch && frame.Minions < cap; ++i, ++frame.Minions)
        ShedMinion(npc, frame.MinionType);
    // The step counts even when the cap stopped the minions, so none are owed later. A hit that
    // crosses five lines is worked off over five frames.
    Bump(npc, Slot::SplitSteps);
}

// Uses up one health band and picks between spin and dash. The spin chance rises as health falls,
// from 30 % at full health to 67 % at a quarter, and is halved if the last attack was a spin.
// Repeats is drawn from repeatsFrom to repeatsFrom + repeatsSpread - 1, so Idle's 3 and 10 give 3
// to 12.
void ChooseAttack(Entity_NPC& npc, uint32_t repeatsFrom, uint32_t repeatsSpread)
{
    Bump(npc, Slot::BandSteps);
    int32_t spinChance = static_cast<int32_t>(80.0f - 50.0f * std::clamp(HealthFraction(npc), 0.0f, 1.0f));
    if (Get(npc, Slot::LastAttack) == static_cast<uint32_t>(kStateSpinShot))
        spinChance /= 2;
    // Phase 0 makes the chosen state run its opening step, whichever way the draw goes.
    Set(npc, Slot::Phase, 0);
    if (static_cast<int32_t>(Random() % 100) < spinChance)
    {
        npc.State = kStateSpinShot;
        Set(npc, Slot::LastAttack, kStateSpinShot);
        Set(npc, Slot::Repeats, repeatsFrom + Random() % repeatsSpread);
        npc.PlaySound(SoundBlobSpin, 1.0f, 2, false, 1.0f);
        return;
    }
    npc.State = kStateDash;
    Set(npc, Slot::LastAttack, kStateDash);
}

const char* IdleAnimation(float mood)
{
    if (mood >= 2.0f / 3.0f)
        return "Idle_Happy";
    return mood >= 1.0f / 3.0f ? "Idle_Upset" : "Idle_Angry";
}

void Idle(Entity_NPC& npc, const Frame& frame)
{
    npc.Friction *= 0.7f;
    npc.GetSprite().Play(IdleAnimation(frame.Mood), false);
    npc.RenderZOffset = 2000;
    // The first 31 idle frames after a reset of StateFrame only brake; decisions start after them.
    if (npc.StateFrame++ < 31)
        return;
    // The order is a priority: an unanswered band comes before a fart, and a fart before a roam. A
    // roam has one chance in four on each 30th frame, split evenly between fast and slow.
    if (npc.HitPoints <= frame.BandLow)
    {
        ChooseAttack(npc, 3, 10);
    }
    else if (npc.GetFrameDamage() > 0.0f && npc.HitPoints > 0.95f * npc.MaxHitPoints)
    {
        npc.State = kStateFart;
    }
    else if (npc.IsFrame(30, npc.Index) && (Random() & 3u) == 0)
    {
        npc.State = (Random() & 1u) == 0 ? kStateFastRoam : kStateRoam;
        Set(npc, Slot::Phase, 0);
    }
}

Vector2 ToTarget(Entity_NPC& npc)
{
    return UnitOrZero(TargetPositionOf(npc) - npc.Position);
}

// Ends the opening phase: StateFrame restarts so that Move can time the run, and a fresh room spot
// replaces whatever TargetPosition held.
void StartMoving(Entity_NPC& npc)
{
    npc.StateFrame = 0;
    Set(npc, Slot::Phase, 1);
    npc.TargetPosition = RandomRoomSpot(npc.Position, 0.0f);
    npc.PlaySound(SoundBlobSpin, 1.0f, 2, false, 1.0f);
}

// Before it moves: the roams start at once, the dash winds up first. True while it moves.
bool WindUp(Entity_NPC& npc)
{
    if (npc.State != kStateDash)
    {
        StartMoving(npc);
        return false;
    }
    ANM2& sprite = npc.GetSprite();
    sprite.Play("DashStart", false);
    npc.RenderZOffset = 1700;
    if (sprite.IsEventTriggered("Dash"))
    {
        npc.AddVelocity(ToTarget(npc) * 2.5f);
        npc.PlaySound(SoundSlideLunge, 1.0f, 30, false, 1.0f);
    }
    // Stays true after the event, so the blob already steers and leaves its trail during the rest
    // of DashStart.
    const bool moving = sprite.WasEventTriggered("Dash");
    if (sprite.IsFinished(""))
    {
        StartMoving(npc);
        // Clears a count left by an earlier state, so the dash itself begins without a burst.
        Set(npc, Slot::ShotIndex, kNoBurst);
    }
    return moving;
}

// The fast roam doubled the playback speed, so it is put back before the next state. Three times
// in ten a fart follows; otherwise an attack is chosen, which counts a band even if health has not
// reached its edge.
void EndMove(Entity_NPC& npc)
{
    npc.GetSprite().PlaybackSpeed = 1.0f;
    if (Random() % 100 >= 70)
    {
        npc.State = kStateFart;
        Set(npc, Slot::Phase, 0);
        return;
    }
    ChooseAttack(npc, 2, 5);
}

void Move(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t frames = npc.StateFrame++;
    if (npc.State == kStateDash)
    {
        sprite.Play("Dashing", false);
        npc.RenderZOffset = 1700;
        if (frames >= 90)
            EndMove(npc);
        return;
    }
    sprite.Play("Spinning", false);
    npc.RenderZOffset = 2000;
    if (npc.State == kStateFastRoam)
        sprite.PlaybackSpeed = 2.0f;
    // The slow roam waits for its spin to come round to its first frame.
    if (frames >= 45 && (npc.State == kStateFastRoam || sprite.GetFrame() == 0))
        EndMove(npc);
}

ColorMod BossColor(const Entity_NPC& npc)
{
    return NpcColorTable::Boss(npc.GetBossColorIdx());
}

Entity_NPC::ProjectileParams BlobShot(const Entity_NPC& npc)
{
    Entity_NPC::ProjectileParams params;
    params.Variant = ProjectileSplatter;
    params.Scale = 1.1f;
    if (HasBossColor(npc))
        params.Color = BossColor(npc);
    return params;
}

// Shots come only in the dash, one every third frame. With three wanted they leave at counts 0, 3
// and 6, and the count of 8 closes the burst because 9 / 3 reaches 3. Each shot slows the travel
// by 5 %.
void Burst(Entity_NPC& npc)
{
    const uint32_t shot = Get(npc, Slot::ShotIndex);
    if (npc.State == kStateDash && shot != kNoBurst)
    {
        if (shot % 3 == 0)
        {
            const float r = RandomFloat();
            const Vector2 aim = ToTarget(npc) + RandomVector() * (r * 0.3f);
            npc.FireProjectiles(npc.Position, aim * 10.0f, 0, BlobShot(npc));
            npc.V2.X *= 0.95f;
        }
        Set(npc, Slot::ShotIndex, shot + 1);
        if ((shot + 1) / 3 >= Get(npc, Slot::ShotsWanted))
            Set(npc, Slot::ShotIndex, kNoBurst);
    }
    else if (npc.IsFrame(30, 0) && Random() % 5 == 0)
    {
        Set(npc, Slot::ShotsWanted, 3 + Random() % 5);
        Set(npc, Slot::ShotIndex, 0);
    }
}

// The distance is drawn evenly up to the blob's size, so mines fall under its body and more
// thickly toward the middle.
void DropMine(Entity_NPC& npc)
{
    const float angle = 2.0f * kPi * RandomFloat();
    const float reach = RandomFloat() * npc.Size;
    Entity_NPC* mine = SpawnNpc(NpcPulseMine, 0, npc.Position + Vector2(std::cos(angle), std::sin(angle)) * reach, &npc);
    if (mine != nullptr && HasBossColor(npc))
    {
        mine->BaseColor = BossColor(npc);
        mine->ResetColor();
    }
}

// Bends the velocity toward the first minion, or toward the random spot when there is none. Speed
// is drawn from 5 to 10, halved in the fast roam, and redrawn on every 60th frame or when it is
// zero. At rest with speed 8, the wanted velocity is 8 toward the goal, and a fifth of the gap,
// 1.6, is gained in this frame.
void Steer(Entity_NPC& npc, const Frame& frame)
{
    npc.Friction *= 0.88f;
    if ((npc.TargetPosition - npc.Position).Length() < npc.Size)
        npc.TargetPosition = RandomRoomSpot(npc.Position, 0.0f);
    const Vector2 goal = frame.FirstMinion != nullptr ? frame.FirstMinion->Position : npc.TargetPosition;
    if (npc.V2.X == 0.0f || npc.IsFrame(60, npc.Index))
        npc.V2.X = (5.0f + 5.0f * RandomFloat()) * (npc.State == kStateFastRoam ? 0.5f : 1.0f);
    const float speed = npc.V2.X;
    const Vector2 turn = (UnitOrZero(goal - npc.Position) + UnitOrZero(npc.Velocity)) * (0.15f * speed);
    const Vector2 wanted = UnitOrZero(npc.Velocity + turn) * speed;
    npc.Velocity += (wanted - npc.Velocity) * 0.2f;
}

void TrailAndMines(Entity_NPC& npc, const Frame& frame)
{
    if (npc.State != kStateDash && npc.State != kStateFastRoam)
        return;
    if (npc.IsFrame(8, npc.Index))
        SpawnEffect(frame.TrailEffect, npc.Position, &npc, 0, 3.0f);
    if (npc.IsFrame(20, npc.Index) && Random() % 100 < 60)
        DropMine(npc);
}

void HitWall(Entity_NPC& npc)
{
    npc.TargetPosition = RandomRoomSpot(npc.Position, 0.0f);
    npc.PlaySound(SoundBloodSpurt, 1.0f, 2, false, 1.0f);
    Run::ShakeScreen(4);
    SplatOnWall(npc, 1.6f, 2.0f);
}

void Travel(Entity_NPC& npc, const Frame& frame)
{
    bool moving = true;
    if (Get(npc, Slot::Phase) == 0)
        moving = WindUp(npc);
    else
        Move(npc);
    // State is read again because Move may have ended the run through EndMove, and a spin or a
    // fart must not start a burst.
    if (npc.State == kStateRoam || npc.State == kStateFastRoam || npc.State == kStateDash)
        Burst(npc);
    // While winding up, the blob only brakes: no steering, trail or wall hit.
    if (!moving)
    {
        npc.Friction *= 0.7f;
        return;
    }
    Steer(npc, frame);
    TrailAndMines(npc, frame);
    if (npc.CollidesWithGrid())
        HitWall(npc);
}

// Skipped bands are not answered: the band count catches up with the health.
void SkipPassedBands(Entity_NPC& npc)
{
    const float width = BandWidth(npc);
    if (width <= 0.0f)
        return;
    float low = BandLowOf(npc);
    while (npc.HitPoints <= low && Get(npc, Slot::BandSteps) < 10)
    {
        Bump(npc, Slot::BandSteps);
        low -= width;
    }
}

void Fart(Entity_NPC& npc)
{
    npc.Friction *= 0.7f;
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Fart", false);
    npc.RenderZOffset = 1700;
    if (sprite.IsEventTriggered("Fart"))
    {
        ActiveRoom().ButterBeanFart(npc.Position, 160.0f, &npc, true);
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        {
            Entity* player = Run::Player(i);
            // Damage reaches 120 units, less than the 160 passed to the fart itself.
            if (player != nullptr && (player->Position - npc.Position).Length() < 120.0f)
                player->TakeDamage(1.0f, 0, EntityRef::FromEntity(&npc), 30);
        }
    }
    if (!sprite.IsFinished(""))
        return;
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    Set(npc, Slot::Phase, 0);
    // After a fart the bands lost meanwhile are dropped. SpinShot returns to Idle without this, so
    // there they are answered one attack at a time.
    SkipPassedBands(npc);
}

// Spreads the wanted shots over twelve steps of 30 degrees. With three wanted the spacing is 4, so
// steps 0, 4 and 8 fire; with five it is 2.4, so 0, 3, 5, 8 and 10 do. Step 0 flies along positive
// Y and step 3 along positive X, starting from that side of the body. The minimum of 1 keeps a
// stored zero out of the division.
void FireSpinShot(Entity_NPC& npc)
{
    const uint32_t k = Get(npc, Slot::ShotIndex);
    const float wanted = static_cast<float>(std::max(Get(npc, Slot::ShotsWanted), 1u));
    if (std::fmod(static_cast<float>(k), 12.0f / wanted) < 1.0f)
    {
        const float turn = 2.0f * kPi * static_cast<float>(k) / 12.0f;
        const float b = -turn;
        Entity_NPC::ProjectileParams params = BlobShot(npc);
        params.HeightModifier = -35.0f;
        params.FallingSpeedModifier = 4.0f;
        npc.FireProjectiles(npc.Position + Vector2(std::sin(turn) * npc.Size, 0.0f),
                            Vector2(-10.0f * std::sin(b), 10.0f * std::cos(b)), 0, params);
    }
    // Collision goes off even on a step that fires nothing; LandBetweenShots takes this as the
    // sign that a landing is due.
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    Set(npc, Slot::ShotIndex, k + 1);
}

// Takes in minions whose centre lies within 1.1 times the blob's size and adds their health to its
// own. Health may climb back over lines already counted, but the counts stay, so the same loss
// does not shed minions twice.
void AbsorbMinions(Entity_NPC& npc)
{
    const float reach = 1.1f * npc.Size;
    const EntityList::EL minions = npc.QueryNPCsType(kAbsorbedMinion, -1);
    for (uint32_t i = 0; i < minions.Count; ++i)
    {
        Entity* minion = minions.Get(i);
        if (minion == nullptr || minion->IsDead() || (minion->Position - npc.Position).Length() > reach)
            continue;
        npc.HitPoints += minion->HitPoints;
        minion->Kill();
    }
}

void LandBetweenShots(Entity_NPC& npc, const Frame& frame)
{
    // Turning collision back on below makes the landing happen once per shot event.
    if (npc.GetEntityCollisionClass() != EntityCollisionClass::None)
        return;
    npc.PlaySound(SoundBloodSpurt, 1.0f, 2, false, 1.0f);
    SpawnEffect(frame.TrailEffect, npc.Position, &npc, 0, 3.0f);
    AbsorbMinions(npc);
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    // Here TargetPosition holds a direction of length 1 for the next hop, not a spot in the room.
    npc.TargetPosition = RandomUnit();
}

void SpinShot(Entity_NPC& npc, const Frame& frame)
{
    npc.Friction *= 0.7f;
    ANM2& sprite = npc.GetSprite();
    sprite.Play("SpinStart", false);
    npc.RenderZOffset = 2000;
    if (Get(npc, Slot::Phase) == 0)
    {
        // Zero or negative while health is at or below its maximum, so subtracting it adds shots:
        // 3 to 5 at full health, 6 to 8 at half.
        const int32_t lost = static_cast<int32_t>((HealthFraction(npc) - 1.0f) * 6.0f);
        Set(npc, Slot::ShotIndex, Random() % 12);
        Set(npc, Slot::ShotsWanted, static_cast<uint32_t>(static_cast<int32_t>(Random() % 3) + 3 - lost));
        Set(npc, Slot::Phase, 1);
    }
    if (sprite.IsEventTriggered("Shoot"))
    {
        if (npc.CollidesWithGrid())
        {
            const Vector2 n = npc.GetGridCollisionNormal();
            // Mirrors the heading at the wall: a heading of (1, 0) against a normal of (-1, 0)
            // becomes (-1, 0).
            npc.TargetPosition = npc.TargetPosition - n * (2.0f * npc.TargetPosition.Dot(n));
        }
        if (npc.Friction != 0.0f)
            npc.Velocity += npc.TargetPosition * (2.5f / npc.Friction);
        FireSpinShot(npc);
    }
    else
    {
        LandBetweenShots(npc, frame);
    }
    if (!sprite.IsFinished(""))
        return;
    // Repeats counts the extra spins, so a value of 3 plays four in all. Phase 0 draws a new start
    // step and shot count for each.
    if (Get(npc, Slot::Repeats) > 0)
    {
        Set(npc, Slot::Repeats, Get(npc, Slot::Repeats) - 1);
        Restart(sprite, "SpinStart");
        Set(npc, Slot::Phase, 0);
        return;
    }
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    Set(npc, Slot::Phase, 0);
}

void SplitIntoSlidingBlobs(Entity_NPC& npc)
{
    for (const float y : {0.0f, 10.0f})
        SpawnNpc(NpcSlidingBlob, SlidingBlobDark, npc.Position + Vector2(0.0f, y), &npc);
    npc.Kill();
}

// The new maximum is worked out from the old one before Morph changes the entity: 1000 gives 200,
// which is also its starting health. The init state lets the new type's routine set itself up.
void BecomeSlidingSummoner(Entity_NPC& npc)
{
    const float maximum = npc.MaxHitPoints * 0.2f;
    npc.Morph(NpcSlidingSummonerBoss, SlidingSummonerGassy, 0, -1);
    npc.CancelDeath();
    npc.HitPoints = maximum;
    npc.MaxHitPoints = maximum;
    if (EntityList* list = ActiveRoom().RoomEntities())
        list->ForgetBossHealthPeak();
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.State = Entity_NPC::kStateInit;
}

// True when the blob is gone into its next form: nothing more of this frame is its own.
bool Die(Entity_NPC& npc)
{
    npc.Friction *= 0.7f;
    npc.GetSprite().Play("Death", false);
    if (!npc.GetSprite().IsFinished(""))
        return false;
    npc.BloodExplode();
    if (IsDark(npc))
        SplitIntoSlidingBlobs(npc);
    else
        BecomeSlidingSummoner(npc);
    return true;
}

// On every third frame, and only while moving faster than 1, leaves a half-transparent splat in
// the blob's own splat colour.
void LeaveSplats(Entity_NPC& npc)
{
    if (!npc.IsFrame(3, npc.Index) || npc.Velocity.Length() <= 1.0f)
        return;
    if (Entity* splat = npc.MakeSplat(0.6f + RandomFloat()))
    {
        ColorMod color = npc.SplatColor;
        color.SetA(0.5f);
        splat->SetColor(color, -1, 255, false, true);
    }
}

bool RunState(Entity_NPC& npc, Frame& frame)
{
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc, frame);
        break;
    case kStateRoam:
    case kStateFastRoam:
    case kStateDash:
        Travel(npc, frame);
        break;
    case kStateFart:
        Fart(npc);
        break;
    case kStateSpinShot:
        SpinShot(npc, frame);
        break;
    case kStateDying:
        return Die(npc);
    default:
        break;
    }
    return false;
}

// Reached when the pulse has played out and also when the mine is destroyed early, so shooting it
// sets it off too.
void Explode(Entity_NPC& npc)
{
    npc.Kill();
    ActiveRoom().FartFrom(npc.Position, 85.0f, &npc);
    ActiveRoom().BombDamageFrom(npc.Position, 40.0f, npc.Size, &npc, 0);
    Entity_NPC::ProjectileParams params;
    params.BulletFlags |= kMineShotFlags;
    params.Variant = ProjectileSplatter;
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
}

} // namespace

void AI_Type402(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    // Death is tested first so that a blob entering it sheds no more minions, and ReadFrame comes
    // before ShedMinions, which needs the minion count.
    EnterDeathIfDue(npc);
    Frame frame = ReadFrame(npc);
    ShedMinions(npc, frame);
    if (npc.GetSprite().IsEventTriggered("Splat"))
        npc.PlaySound(SoundBloodSpurt, 1.0f, 2, false, 1.0f);
    // The blob has been killed or is now another type, so its splats and V1 must not be touched.
    if (RunState(npc, frame))
        return;
    LeaveSplats(npc);
    npc.V1 = npc.Velocity;
}

void AI_Type295(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NoBloodSplat | EntityFlag::SpikeImmune);
        npc.State = kStateMineWait;
        return;
    }
    ANM2& sprite = npc.GetSprite();
    if (npc.State == kStateMineWait)
    {
        if ((npc.CalcTargetPosition(0.0f) - npc.Position).Length() < 60.0f)
        {
            // A near player makes the pulse begin at frame 50, a shorter warning than the full one
            // that starts by itself after 180 waiting frames. SetFrame has to follow Play, which
            // selects the animation.
            sprite.Play("Pulse", false);
            if (sprite.Loaded)
                sprite.SetFrame(50.0f);
            npc.State = kStateMinePulse;
        }
        if (++npc.StateFrame > 180)
            npc.State = kStateMinePulse;
    }
    // Not an else branch: a mine that has just left its wait goes on here in the same frame.
    if (npc.State == kStateMinePulse || npc.IsDead())
    {
        sprite.Play("Pulse", false);
        if (sprite.IsFinished("") || npc.IsDead())
            Explode(npc);
    }
    npc.Friction *= 0.1f;
}

namespace {
// Registration happens as this constant is initialised at program start. The mine's routine is
// registered only if the blob's call returned true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcMoodyBlobBoss, &AI_Type402) &&
                                          NpcRoutineTable::Register(NpcPulseMine, &AI_Type295);
} // namespace
