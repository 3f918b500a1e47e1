// The screaming flyer: a boss that walks, fires a beam to one of four sides, throws spiders, flies
// up and lands with a blast and a shockwave, and screams the room dark. Below 30% of its health
// its attacks come twice as often; its own kind's landing blasts leave it unhurt.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Walk is the hub: it chooses each of the other states, and each returns to it when its animation
// ends.
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateFly = 6;
constexpr int32_t kStateBeam = 8;
constexpr int32_t kStateSpiders = 13;
constexpr int32_t kStateScream = 16;
constexpr uint32_t kHitExplosion = 0x4;
constexpr float kLandingDamage = 50.0f;

// What one beam direction needs. The order of the table must match the numbers BeamSideToward
// returns, since Walk stores that number in I1 and Beam uses it as the index.
struct BeamSide
{
    const char* Animation;
    float Angle;
    Vector2 Offset;
};

// Left, up, right and down.
const BeamSide kBeamSides[4] = {
    {"Attack2Left", 180.0f, Vector2(-30.0f, 0.0f)},
    {"Attack2Up", 270.0f, Vector2(0.0f, -10.0f)},
    {"Attack2Right", 0.0f, Vector2(30.0f, 0.0f)},
    {"Attack2Down", 90.0f, Vector2(0.0f, 10.0f)},
};

void IgnoreOwnKindsBlasts(Entity_NPC& npc)
{
    // The flags for the whole frame are tested first, so hits are examined one by one just when an
    // explosion is among them.
    if (!(npc.GetFrameDamage() > 0.0f) || (npc.GetPendingDamageFlags() & kHitExplosion) == 0)
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // Land passes the boss as the source of its blast, so comparing types covers its own
        // landing as well as another's.
        if (hits[i].Source.Type == npc.Type)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

int32_t BeamSideToward(const Vector2& d)
{
    // Ties go to the horizontal: (-50, 50) gives 0, left. A zero offset gives 2, right.
    if (std::abs(d.Y) <= std::abs(d.X))
        return d.X < 0.0f ? 0 : 2;
    return d.Y >= 0.0f ? 3 : 1;
}

void PlayGlobal(const Entity_NPC& npc, int32_t sound)
{
    Run::PlaySound(sound, 1.0f, 2, false, ChampionPitch(npc));
}

void Walk(Entity_NPC& npc, const Vector2& d)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Walk", false);
    npc.Pathfinder.MoveRandomlyBoss(false);
    // The interval between attack chances, in frames. Below 30% health it falls from 30 to 15, and
    // the scream's interval, twice as long, from 60 to 30.
    const int32_t p = HealthFraction(npc) < 0.3f ? 15 : 30;
    // The scream is held back while the room is still dark. Fear or shrinking brings it on at
    // once; otherwise it comes three times in four on its own interval.
    const bool lit = !(Feedback().DarknessModifier() > 0.0f);
    if (lit && (npc.HasEntityFlags(kFearOrShrink) || (npc.IsFrame(2 * p, npc.Index) && (Random() & 3) <= 2)))
    {
        npc.State = kStateScream;
        npc.StateFrame = 0;
        return;
    }
    // The three attacks below share this moment and are tried in order, each with a 1 in 3 chance.
    // If all are allowed, the beam gets 1/3, the spiders 2/9 and the flight 4/27, and the walk
    // goes on in the remaining 8/27.
    const bool pth = npc.IsFrame(p, npc.Index);
    if (ActiveRoom().IsOnRoomScreen(npc.Position) && pth && Random() % 3 == 0)
    {
        npc.State = kStateBeam;
        npc.StateFrame = 0;
        PlayGlobal(npc, SoundBeamAttackCall);
        // The side is fixed here, so the beam does not follow a player who moves during the
        // animation.
        npc.I1 = BeamSideToward(d);
        return;
    }
    if (AliveEnemies(npc) < 3 && pth && Random() % 3 == 0)
    {
        PlayGlobal(npc, SoundScreechStart);
        npc.State = kStateSpiders;
        return;
    }
    if (pth && Random() % 3 == 0)
    {
        npc.State = kStateFly;
        // Started here and not in Fly, because Fly tells its phases apart by the animation. With
        // Walk still playing it would skip the ascent and its wait.
        npc.GetSprite().Play("FlyUp", false);
        npc.StateFrame = 0;
        PlayGlobal(npc, SoundWingLift);
    }
}

void BackToWalkWhenDone(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.State = kStateWalk;
    npc.StateFrame = 0;
}

void Beam(Entity_NPC& npc)
{
    ++npc.StateFrame;
    // The mask keeps the index between 0 and 3 whatever I1 holds.
    const BeamSide& side = kBeamSides[static_cast<uint32_t>(npc.I1) & 3u];
    npc.GetSprite().Play(side.Animation, false);
    if (npc.GetSprite().IsEventTriggered("Shoot"))
    {
        Entity_Laser* laser =
            ShootAngle(1, npc.Position + side.Offset, side.Angle, 10, Vector2(0.0f, -50.0f), &npc);
        if (laser != nullptr)
        {
            laser->SetHomingType(2);
            // A zero Y offset marks the left and right beams, the two that get the depth offset.
            if (side.Offset.Y == 0.0f)
                laser->DepthOffset = -10.0f;
            laser->Update();
        }
    }
    BackToWalkWhenDone(npc);
}

void ThrowSpider(Entity_NPC& npc)
{
    // The free spot is where the spider should come down; the arc itself starts at the boss.
    const Vector2 p = FreeSpotNear(npc.Position, 100.0f);
    Entity_NPC* spider = SpawnNpc(NpcSpider, 0, p, &npc);
    if (spider != nullptr)
        ThrowIntoArc(*spider, npc.Position, p, 10.0f);
}

void Spiders(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Attack1", false);
    if (sprite.IsEventTriggered("Skin Pull"))
        PlayGlobal(npc, SoundSkinPull);
    if (sprite.IsEventTriggered("Shoot"))
    {
        PlayGlobal(npc, SoundMonsterSummon);
        // Tops the room up to four living enemies: with two alive it throws two, with four or more
        // none. The count is taken once, before the first throw.
        const int32_t alive = AliveEnemies(npc);
        for (int32_t i = alive; i < 4; ++i)
            ThrowSpider(npc);
    }
    BackToWalkWhenDone(npc);
}

void Land(Entity_NPC& npc)
{
    // Fly switched these collisions off on the way up, and this is where they come back.
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (auto* ring = Entity_Effect::From(Spawn(EntEffect, EffectCrackRing, npc.Position, Vector2(), &npc)))
    {
        ring->SetTimeout(20);
        ring->SetRadii(npc.Size, npc.Size + 75.0f);
        ring->SetParent(&npc);
    }
    Run::ShakeScreen(15);
    npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
    // The boss goes in as the source with the explosion flag, the two things IgnoreOwnKindsBlasts
    // looks for when it cancels the damage.
    ActiveRoom().BombDamageFrom(npc.Position, kLandingDamage, npc.Size, &npc, kHitExplosion);
    ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
}

// Has two halves, told apart by the animation: the ascent, which covers both playing FlyUp and
// waiting after it, and the descent.
void Fly(Entity_NPC& npc, const Vector2& e)
{
    ++npc.StateFrame;
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying("FlyUp") || sprite.IsFinished("FlyUp"))
    {
        // From the Fly event on, each call pushes the boss towards its target and keeps it out of
        // collisions, also while it waits in the air.
        if (sprite.WasEventTriggered("Fly"))
        {
            npc.Velocity += UnitOrZero(e) * 1.3f;
            npc.SetEntityCollisionClass(EntityCollisionClass::None);
        }
        if (sprite.IsFinished("FlyUp"))
        {
            npc.PlaySound(SoundScreechStart, 0.8f, 60, false, 1.0f);
            // StateFrame was zeroed when the flight began, so the descent starts no sooner than 76
            // calls later, however short the ascent is.
            if (npc.StateFrame > 75)
                sprite.Play("FlyDown", false);
        }
        return;
    }
    if (sprite.IsEventTriggered("Land"))
        Land(npc);
    BackToWalkWhenDone(npc);
}

void Scream(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Scream", false);
    if (npc.GetSprite().IsEventTriggered("Scream"))
        npc.PlaySound(SoundChargeBellow, 1.0f, 2, false, 1.0f);
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.State = kStateWalk;
    npc.StateFrame = 0;
    // The room goes dark when the animation ends, not at the scream itself. Walk then checks the
    // darkness before it allows another.
    Feedback().Darken(1.0f, 180);
}

} // namespace

void AI_Type268(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
        return;
    }
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    const Vector2 e = npc.CalcTargetPosition(0.0f) - npc.Position;
    // Assigned, not multiplied, so it starts from the same value on each call.
    npc.Friction = 0.85f;
    IgnoreOwnKindsBlasts(npc);
    if (npc.State == kStateWalk)
        Walk(npc, d);
    else if (npc.State == kStateBeam)
        Beam(npc);
    else if (npc.State == kStateSpiders)
        Spiders(npc);
    else if (npc.State == kStateFly)
        Fly(npc, e);
    else if (npc.State == kStateScream)
        Scream(npc);
    // Runs after the state code, so it also corrects a position that the state has just changed.
    KeepBelowArenaTop(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcScreamingFlyerBoss, &AI_Type268);

} // namespace
