// Slow shooters that leave offspring: a wanderer that wiggles, spits a cross and bursts into two
// when it dies (its dark kind throws out helpers instead and pushes them off); a crawling head with a tail that creeps at its target and spits; and a spitter
// that idles, spits, lets a gnat out and slides at its target.
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Runs three kinds of monster, with State choosing the action and StateFrame timing the shots
// within it. AI_Type57 serves both wanderers, which move at random, attack by chance and leave two
// offspring at death. AI_Type90 has no real change of state: the crawler shoots when it can and
// otherwise creeps, and its animation tells the two apart. AI_Type99 goes from idle to one action
// and back, and slides after a few actions or when weak. I1, I2, ProjectileCooldown and
// TargetPosition mean different things from one routine to another, so a helper must stay with its
// own monster.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateWander = 4;
constexpr int32_t kStatePose = 6;
// Shares the value 8 with kStateAttack. They do not clash because the spitter alone slides and the
// wanderers alone use the attack state.
constexpr int32_t kStateSlide = 8;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateSpit = 9;
constexpr int32_t kStateGnat = 10;
constexpr float kPi = 3.14159265f;
// The head looks come from the NPC's own seed with the shift triple (5, 9, 7).
constexpr uint32_t kHeadLookShiftIdx = 35;
constexpr int32_t kHeadLooks = 4;
constexpr int32_t kSplitTries = 20;
// The helpers of the dark wanderer stay clear of it up to this distance.
constexpr float kHelperPushReach = 150.0f;
constexpr float kSplitClearance = 80.0f;

void PlayWithChampionPitch(const Entity_NPC& npc, int32_t id, float volume)
{
    Run::PlaySound(id, volume, 2, false, ChampionPitch(npc));
}

bool IsDarkWanderer(const Entity_NPC& npc)
{
    return npc.Type == NpcDarkSplittingWanderer;
}

// Two of the offspring, on either side of the parent along a random direction.
void BurstInTwo(Entity_NPC& npc)
{
    const float angle = RandomFloat() * 2.0f * kPi;
    const Vector2 v = Vector2(std::cos(angle), std::sin(angle)) * 10.0f;
    // Variant picks the offspring of the ordinary wanderer; the dark kind overrides that choice
    // whatever its Variant.
    int32_t type = npc.Variant == 0 ? NpcLineCharger : NpcWallRoller;
    if (IsDarkWanderer(npc))
        type = NpcBouncyB;
    Spawn(type, 0, npc.Position + v, Vector2(), &npc);
    Spawn(type, 0, npc.Position - v, Vector2(), &npc);
}

void Wander(Entity_NPC& npc)
{
    if (IsFearedOrShrunk(npc))
    {
        npc.Pathfinder.EvadeTarget(TargetPositionOf(npc));
        npc.Friction *= 0.8f;
    }
    else
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    // An attack starts with a chance of 1 in 30 per call, and not in a room that already holds
    // eight live enemies. StateFrame goes back to 0 because SpitCross times its shot by it,
    // starting with the next call.
    if (Random() % 30 == 0 && npc.GetAliveEnemyCount() < 8 && !IsDisabled(npc))
    {
        npc.State = kStateAttack;
        npc.StateFrame = 0;
    }
    npc.GetSprite().Play("Wiggle", false);
}

void FireCross(Entity_NPC& npc, bool boneShots)
{
    Entity_NPC::ProjectileParams params;
    params.Scale = 1.4f;
    if (boneShots)
        params.Variant = ProjectileBone;
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
}

// Every helper in the room is pushed off the dark wanderer, harder the closer it stands.
void PushHelpersAway(Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    const EntityList::EL helpers = list->QueryType(NpcBouncyA, -1, -1, false, false);
    for (Entity* helper : helpers)
    {
        const Vector2 e = helper->Position - npc.Position;
        const float length = e.Length();
        // The push falls off in a straight line: at distance 50 it is (150 - 50) * 0.1 = 10, at
        // 150 or more it is 0. Dividing by the helper's Friction makes up for its damping, so 10
        // becomes 12.5 at a Friction of 0.8. Zero length or zero Friction must be skipped, as both
        // are divisors.
        if (length > 0.0f && helper->Friction != 0.0f)
            helper->Velocity += e / length * std::max(0.0f, kHelperPushReach - length) * 0.1f / helper->Friction;
    }
}

// The dark wanderer throws out two helpers while the room is quiet (six times in seven), else
// spits bone shots.
void ThrowHelpersOrSpit(Entity_NPC& npc)
{
    // With six or more live enemies the throw is ruled out and bone shots are certain. Wander
    // allows attacks below eight, so in a room with six or seven the dark wanderer still attacks
    // but adds no helpers.
    if (npc.GetAliveEnemyCount() < 6 && Random() % 7 != 0)
    {
        const Vector2 u = RandomVector() * 30.0f;
        for (const Vector2& at : {npc.Position + u, npc.Position - u})
        {
            if (Entity* helper = Spawn(NpcBouncyA, 0, at, Vector2(), &npc))
                helper->ClearEntityFlags(EntityFlag::Appearing);
        }
    }
    else
    {
        FireCross(npc, true);
    }
    // Comes after the throw, so helpers that have just appeared are pushed outwards too.
    PushHelpersAway(npc);
}

void SpitCross(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack", false);
    // StateFrame is raised at the end of the call, so it equals 26 in one call per attack and the
    // shot cannot repeat. The Attack animation has to last that long, since its end sends the
    // wanderer back to roaming.
    if (npc.StateFrame == 26)
    {
        PlayWithChampionPitch(npc, SoundSummonCall, 0.8f);
        if (IsDarkWanderer(npc))
            ThrowHelpersOrSpit(npc);
        else
            FireCross(npc, false);
    }
    if (npc.GetSprite().IsFinished(""))
        npc.State = kStateWander;
    npc.StateFrame += 1;
}

int32_t HeadLook(const Entity_NPC& npc)
{
    if (npc.InitSeed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    RNG rng;
    // Seeding from InitSeed makes the look repeatable: the same seed gives the same head, without
    // drawing from the shared random numbers. The result lies between 0 and 3.
    rng.SetSeed(npc.InitSeed, kHeadLookShiftIdx);
    return static_cast<int32_t>(rng.Next() % kHeadLooks);
}

void PlayRestarted(Entity_NPC& npc, const char* name)
{
    ANM2& sprite = npc.GetSprite();
    // An unknown name leaves the current animation running. Otherwise playback begins at the start
    // even if that animation was already showing, which repeated attacks and slide laps need.
    if (!sprite.SetAnimation(name))
        return;
    sprite.MainAnimation.Restart();
    sprite.MainAnimation.Playing = true;
}

// Both tables are indexed by the same look, so entry n here and in kAttackHeadNames must show the
// same head.
const char* const kHeadNames[kHeadLooks] = {"Head01", "Head02", "Head03", "Head04"};
const char* const kAttackHeadNames[kHeadLooks] = {"AttackHead01", "AttackHead02", "AttackHead03", "AttackHead04"};

int32_t LookOf(const Entity_NPC& npc)
{
    // I1 is a general field, so a value outside the tables falls back to the first head instead of
    // reading past their ends.
    return npc.I1 >= 0 && npc.I1 < kHeadLooks ? npc.I1 : 0;
}

void SetUpCrawler(Entity_NPC& npc)
{
    npc.State = kStateWander;
    if (Entity* tail = Spawn(NpcCornFly, 0, npc.Position, Vector2(), &npc))
        tail->SetParent(&npc);
    npc.SplatColor = ColorMod(0.4f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f);
    npc.I1 = HeadLook(npc);
    PlayRestarted(npc, kHeadNames[npc.I1]);
}

// The spitter's copy stands where no player is within reach, after at most twenty tries.
void SplitAtSetUp(Entity_NPC& npc)
{
    Vector2 spot = npc.Position;
    for (int32_t tries = 0; tries < kSplitTries; ++tries)
    {
        const float angle = RandomFloat() * 2.0f * kPi;
        // The distance is twice the spitter's Size, so a Size of 20 puts the copy 40 away. If no
        // try finds a clear spot, the last one is used as it is.
        spot = npc.Position + Vector2(std::cos(angle), std::sin(angle)) * npc.Size * 2.0f;
        const Entity* player = NearestPlayer(spot);
        if (player == nullptr || (player->Position - spot).Length() > kSplitClearance)
            break;
    }
    Spawn(npc.Type, npc.Variant, spot, npc.Velocity, &npc, npc.SubType);
}

void StartSlide(Entity_NPC& npc)
{
    npc.State = kStateSlide;
    // I2 is the phase of the slide: 0 while starting, 1 while sliding, 2 while ending. I1 counts
    // the laps of phase 1.
    npc.I2 = 0;
    npc.ProjectileCooldown = 0;
    npc.Friction *= 0.7f;
    npc.GetSprite().Play("Attack03Start", false);
    const float length = npc.SubType == SlidingSpitterSplits ? 2.8f : 4.0f;
    // Here TargetPosition holds a push and not a place: a direction fixed at the start with length
    // 4, or 2.8 for the splitting kind. Slide adds it on its starting calls, so the target can
    // step aside.
    npc.TargetPosition = UnitOrZero(TargetPositionOf(npc) - npc.Position) * length;
    npc.I1 = 0;
}

void ChooseAction(Entity_NPC& npc)
{
    npc.ProjectileCooldown += 1;
    // Two chosen actions raise the count to 2, and the third visit slides. Below 100 hit points
    // the slide comes on the first visit. A disabled spitter does not start one and goes on to the
    // other choices.
    if ((npc.ProjectileCooldown > 2 || npc.HitPoints < 100.0f) && !IsDisabled(npc))
    {
        StartSlide(npc);
        return;
    }
    npc.StateFrame = 0;
    // The splitting kind has no other action: it stays idle, counting once per call, until the
    // slide is due.
    if (npc.SubType == SlidingSpitterSplits)
        return;
    int32_t choices[3];
    uint32_t count = 0;
    // Posing is always on the list, so count is at least 1 and the draw has something to pick
    // from. Spitting and the gnat join only when the kind and the room allow them.
    choices[count++] = kStatePose;
    if (npc.SubType != SlidingSpitterNoSpit)
        choices[count++] = kStateSpit;
    if (npc.GetAliveEnemyCount() < 6)
        choices[count++] = kStateGnat;
    npc.State = choices[RandomInt(count)];
}

void Slide(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Being disabled counts as the end of an animation, so the phases run out one per call and the
    // slide is cut short.
    if (sprite.IsFinished("") || IsDisabled(npc))
    {
        if (npc.I2 == 0)
        {
            npc.I2 = 1;
        }
        else if (npc.I2 == 1)
        {
            npc.I1 += 1;
            // A lap is followed by another while the speed is above 2, up to nine laps; the tenth
            // count ends the slide even if it is still fast.
            if (npc.Velocity.LengthSquared() <= 4.0f || npc.I1 > 9)
            {
                npc.I2 = 2;
                sprite.Play("Attack03End", false);
            }
            else
            {
                PlayRestarted(npc, "Slide");
            }
        }
        else
        {
            npc.State = kStateIdle;
        }
    }
    // Pushes only during the starting phase; from phase 1 on the spitter coasts on the speed it
    // has gained. The division by Friction makes up for the damping just applied.
    if (npc.I2 == 0 && npc.State == kStateSlide)
    {
        npc.Friction *= 0.8f;
        if (npc.Friction != 0.0f)
            npc.Velocity += npc.TargetPosition / npc.Friction;
    }
}

void Spit(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack02", false);
    // StateFrame was set to 0 when the action was chosen and rises by one per call, so the warning
    // sound comes at 7 and the shots at 18, once each.
    if (npc.StateFrame == 7)
        npc.PlaySound(SoundSealedDoorUnlock, 1.0f, 2, false, 1.0f);
    if (npc.StateFrame != 18)
        return;
    npc.PlaySound(SoundSummonCall, 1.0f, 2, false, 1.0f);
    npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
    npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, Entity_NPC::ProjectileParams());
}

void LetGnatOut(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack01", false);
    if (npc.StateFrame != 13)
        return;
    npc.PlaySound(SoundMonsterSummon, 1.1f, 2, false, 1.0f);
    // The kind that cannot spit lets out variant 1, the others variant 0, up and to the left of
    // the body.
    const int32_t variant = npc.SubType == SlidingSpitterNoSpit ? 1 : 0;
    Spawn(NpcAttackingFly, variant, npc.Position - Vector2(30.0f, 30.0f), Vector2(0.0f, -10.0f), &npc);
}

} // namespace

void AI_Type57(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWander;
        if (IsDarkWanderer(npc))
            npc.SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.25490198f, 0.16078432f, 0.13725491f);
        return;
    }
    npc.Friction *= 0.8f;
    if (npc.State == kStateWander)
        Wander(npc);
    else if (npc.State == kStateAttack)
        SpitCross(npc);
    if (IsDarkWanderer(npc) && Random() % 10 == 0)
    {
        if (Entity* splat = npc.MakeSplat(RandomFloat() + 0.2f))
            splat->SetColor(npc.SplatColor, -1, 255, false, true);
    }
    // Checked last, on the call in which the wanderer is found dead, so the offspring appear
    // around its final position.
    if (npc.IsDead())
        BurstInTwo(npc);
}

void AI_Type90(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        SetUpCrawler(npc);
    if (const RoomGrid* grid = Grid())
        npc.Position = grid->ClampPosition(npc.Position, 0.0f, 30.0f, 0.0f, 10.0f);
    if (Random() % 10 == 0)
        npc.MakeSplat(RandomFloat() * 0.5f + 0.4f);
    const Vector2 d = npc.CalcTargetPosition(10.0f) - npc.Position;
    Entity_NPC::ShotSettings settings;
    settings.Cooldown = 6 + static_cast<int32_t>(Random() & 1u);
    settings.Delay = 7;
    settings.Mode = 2;
    settings.Params.HeightModifier = -20.0f;
    settings.Params.FallingSpeedModifier = 2.0f;
    if (npc.ProjectileDelay == 0)
        PlayWithChampionPitch(npc, SoundChampionShot, 1.0f);
    ANM2& sprite = npc.GetSprite();
    if (npc.FireProjectilesAtTarget(settings, 260.0f))
    {
        PlayRestarted(npc, kAttackHeadNames[LookOf(npc)]);
        sprite.FlipX = d.X < 0.0f;
    }
    else
    {
        if (sprite.IsFinished(""))
            PlayRestarted(npc, kHeadNames[LookOf(npc)]);
        const float length = d.Length();
        // Creeping needs the plain head, so the crawler does not drive itself forward while an
        // attack head plays.
        if (sprite.IsPlaying(kHeadNames[LookOf(npc)]) && std::fabs(npc.Friction) > 0.01f)
        {
            // Scales the pull to 0.13 at whatever distance: for d = (3, 4) the length is 5, s is
            // 0.026 and the pull is (0.078, 0.104). Within 0.1 of the target it is zero, which
            // avoids dividing by almost nothing.
            const float s = length > 0.1f ? 0.13f / length : 0.0f;
            npc.Velocity += d * s / npc.Friction;
        }
    }
    npc.Friction *= 0.93f;
}

void AI_Type99(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateIdle;
        npc.StateFrame = 0;
        // The copy is spawned by a parent of its own type, so this test fails for it and it does
        // not split again; without it the copies would go on multiplying.
        if (npc.SubType == SlidingSpitterSplits && npc.SpawnerType != npc.Type)
            SplitAtSetUp(npc);
        return;
    }
    if (npc.IsDead())
        PlayWithChampionPitch(npc, SoundSlidingSpitterDeath, 1.2f);
    npc.StateFrame += 1;
    if (npc.StateFrame > 10 && npc.IsFrame(5, npc.Index))
        npc.MakeSplat(2.0f * RandomFloat() + 0.4f);
    // A slide is damped far less, by 0.97 on some frames instead of 0.8 on each, so that its speed
    // carries over several laps.
    if (npc.State != kStateSlide)
        npc.Friction *= 0.8f;
    else if (npc.IsFrame(5, 0))
        npc.Friction *= 0.97f;
    // A state chosen in idle starts its pose in the same frame.
    if (npc.State == kStateIdle)
        ChooseAction(npc);
    if (npc.State == kStatePose)
        npc.GetSprite().Play("Idle", false);
    else if (npc.State == kStateSlide)
        Slide(npc);
    else if (npc.State == kStateSpit)
        Spit(npc);
    else if (npc.State == kStateGnat)
        LetGnatOut(npc);
    // Sliding is missing here because Slide plays several animations in a row and goes back to
    // idle by itself.
    if ((npc.State == kStatePose || npc.State == kStateSpit || npc.State == kStateGnat) &&
        npc.GetSprite().IsFinished(""))
        npc.State = kStateIdle;
}

namespace {

// Both wanderers share one routine, which tells them apart by Type through IsDarkWanderer.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSplittingWanderer, &AI_Type57) &&
                                          NpcRoutineTable::Register(NpcDarkSplittingWanderer, &AI_Type57) &&
                                          NpcRoutineTable::Register(NpcTailedWanderer, &AI_Type90) &&
                                          NpcRoutineTable::Register(NpcSlidingSpitter, &AI_Type99);

} // namespace
