// The head thrower: a walking boss that throws its own head at the player. The head rolls after
// the player and, where it stops, becomes a fallen body the boss later raises again or heals;
// one flavour makes spiders instead. While headless the boss wanders and spits single shots.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// These numbers go into the shared State field. The boss and its thrown head both use 3 and 4 with
// different meanings, which works because AI_Type405 splits the two by Variant before either State
// is read.
constexpr int32_t kStateHeadless = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateVolley = 8;
constexpr int32_t kStateThrow = 13;
constexpr int32_t kStateRevive = 14;
// The two body states belong to the NpcShadeHopper entities that heads turn into. The boss
// compares a body's State with 16 and writes 2 to it, but does not run the body.
constexpr int32_t kStateBodyDormant = 16;
constexpr int32_t kStateBodyRising = 2;
constexpr int32_t kStateHeadCoast = 3;
constexpr int32_t kStateHeadRoll = 4;
// Frames of too few active bodies before the boss throws or goes to raise one.
constexpr int32_t kPatienceFrames = 120;
constexpr float kNoDistance = 9999999.0f;
// Wider than the 70 units at which Walk starts a revive, so a dormant body picked as the goal is
// still in reach if boss or body shifts a little during the animation.
constexpr float kReviveReach = 100.0f;
constexpr uint64_t kStatusFlags = static_cast<uint64_t>(EntityFlag::Charmed) | kDisabled;
constexpr uint64_t kEvadeFlags = kFearOrShrink;

ColorMod HeadSplat()
{
    return ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.35f, 0.11f, 0.36f);
}

// This flavour gets a fixed allowance, throws without waiting, and fires neither volleys nor
// headless shots.
bool IsEager(const Entity_NPC& npc)
{
    return npc.SubType == HeadThrowerEager;
}

// Takes any Entity because it is asked of the boss and of its head. ThrowHead hands the boss's
// SubType to the head, so both give the same answer.
bool MakesSpiders(const Entity& entity)
{
    return entity.SubType == HeadThrowerSpiders;
}

// Caps on the boss's parts: Bodies limits the total it may own, Active limits how many of those
// may be up at once. A throw needs room under both.
struct Allowance
{
    int32_t Bodies = 0;
    int32_t Active = 0;
};

// The tests are cumulative, so their falling order matters: a later one overrides part of an
// earlier one. At half health the result goes {1, 1}, then Bodies 2, Active 2, Bodies 3, ending at
// three bodies with two active. At 0.3 it ends at {4, 2}.
Allowance AllowanceFor(const Entity_NPC& npc)
{
    if (IsEager(npc))
        return {4, 4};
    const float h = HealthFraction(npc);
    Allowance a;
    // At full health both caps stay 0, so no count can be below them: the patience counter is held
    // at 0 and the boss does not throw until it has been hurt.
    if (h < 1.0f)
        a = {1, 1};
    if (h < 0.75f)
        a.Bodies = 2;
    if (h < 0.6f)
        a.Active = 2;
    if (h < 0.55f)
        a.Bodies = 3;
    if (h < 0.35f)
        a.Bodies = 4;
    return a;
}

// What the boss knows of its heads and bodies this frame, and where it would walk to.
struct Census
{
    // Holds the revivable hoppers the query returned, whoever their parent is, while Heads and
    // Total count this boss's own children.
    EntityList::EL Bodies;
    int32_t Heads = 0;
    int32_t Total = 0;
    int32_t Active = 0;
    bool HasPoint = false;
    // Has a meaning only while HasPoint is true.
    Vector2 Point;
};

// Ownership is plain pointer equality on the parent. ThrowHead sets it on the head, and LeaveBody
// and LeaveSpiders pass it on to what the head leaves behind, so the parts stay countable after
// the head is gone.
bool IsChildOf(const Entity* entity, const Entity_NPC& npc)
{
    return entity->GetParent() == &npc;
}

void CountParts(const Entity_NPC& npc, Census& census)
{
    census.Bodies = npc.QueryNPCsType(NpcShadeHopper, CellHopperRevivable);
    int32_t dormant = 0;
    for (Entity* body : census.Bodies)
    {
        census.Total += IsChildOf(body, npc) ? 1 : 0;
        const auto* bodyNpc = static_cast<const Entity_NPC*>(body);
        dormant += bodyNpc->State == kStateBodyDormant ? 1 : 0;
    }
    // The type query also finds bosses, this one included, so the Variant test keeps just the
    // heads. A rolling head is not part of Total; the boss cannot throw again meanwhile because it
    // stays headless until Heads is 0.
    for (Entity* other : npc.QueryNPCsType(NpcHeadThrower, -1))
        census.Heads += other->Variant == HeadThrowerHead && IsChildOf(other, npc) ? 1 : 0;
    // Living spiders fill the same allowance as bodies, and since they have no dormant state they
    // count as active.
    if (MakesSpiders(npc))
    {
        for (Entity* spider : npc.QueryNPCsType(NpcSpider, -1))
            census.Total += IsChildOf(spider, npc) ? 1 : 0;
    }
    census.Active = census.Total - dormant;
}

// A dormant body to raise once the boss has waited long enough, else a spot beside the nearest
// active body, on its far side from the player.
void ChoosePoint(const Entity_NPC& npc, const Vector2& target, const Allowance& allowed, Census& census)
{
    float best = kNoDistance;
    bool dormantTaken = false;
    for (Entity* body : census.Bodies)
    {
        const float d = (body->Position - npc.Position).Length();
        if (static_cast<const Entity_NPC*>(body)->State == kStateBodyDormant)
        {
            // The first dormant body that qualifies replaces an active one however near that is;
            // later dormant ones must be nearer. With an active body at 50 units and a dormant one
            // at 300, the boss goes for the dormant one, in whichever order the list gives them.
            if ((!dormantTaken || d < best) && npc.I1 >= kPatienceFrames && census.Active < allowed.Active)
            {
                census.Point = body->Position;
                census.HasPoint = dormantTaken = true;
                best = d;
            }
        }
        else if (d < best && !dormantTaken)
        {
            // With the player at (100, 200) and the body at (300, 200), the spot is (360, 200)
            // before clamping, which puts the body between the boss and the player. The distance
            // compared is to the body, not to this spot.
            census.Point = ClampIntoRoom(body->Position + UnitOrZero(body->Position - target) * 60.0f, 60.0f);
            census.HasPoint = true;
            best = d;
        }
    }
}

void PlayByVelocity(Entity_NPC& npc, const char* left, const char* right, const char* vertical)
{
    // The sideways animations need X to be strictly larger, so a tie or a standstill plays the
    // vertical one.
    const Vector2& v = npc.Velocity;
    const char* name = std::abs(v.X) > std::abs(v.Y) ? (v.X < 0.0f ? left : right) : vertical;
    npc.GetSprite().Play(name, false);
}

void Walk(Entity_NPC& npc, const Allowance& allowed, const Census& census, const Vector2& target, bool shotFlag)
{
    // The default goal is the target position. A census point replaces it unless the boss is
    // charmed or disabled.
    Vector2 goal = npc.CalcTargetPosition(0.0f);
    if (census.HasPoint && !npc.HasEntityFlags(kStatusFlags))
        goal = census.Point;
    npc.Pathfinder.ResetMovementTarget();
    npc.Pathfinder.FindGridPath(goal, 1.05f, kCellStanding, true);
    // Undoes the flip that the last volley may have left on the sprite; the walk has separate left
    // and right animations.
    npc.GetSprite().FlipX = false;
    if (npc.Velocity.Length() > 1.0f)
        PlayByVelocity(npc, "WalkLeft", "WalkRight", "WalkVert");
    else
        npc.GetSprite().Play("Idle", false);

    // The order sets the priority: throwing a new head, then raising or healing near the chosen
    // point, then the spider flavour's 1 in 100 chance a frame, then a volley. At half health,
    // with two bodies of which one is dormant, the boss still throws, since 2 < 3 and 1 < 2. With
    // three bodies, two of them dormant, it goes to raise one.
    const bool waited = npc.I1 >= kPatienceFrames;
    if ((waited || IsEager(npc)) && census.Total < allowed.Bodies && census.Active < allowed.Active)
    {
        npc.State = kStateThrow;
        npc.PlaySound(SoundHeadThrowCall, 1.0f, 2, false, 1.0f);
    }
    else if (waited && census.HasPoint && (census.Point - npc.Position).Length() < 70.0f)
        npc.State = kStateRevive;
    else if (MakesSpiders(npc) && Random() % 100 == 0)
        npc.State = kStateRevive;
    else if (npc.IsFrame(15, npc.Index) && Random() % 100 < 20 && shotFlag && npc.ProjectileCooldown <= 0 &&
             !IsEager(npc))
    {
        // The roll comes once in 15 frames with a 20 percent chance, so about 75 frames pass on
        // average once the other conditions hold.
        npc.State = kStateVolley;
        // The side is fixed on entry, and Volley reads the flip back to place the muzzle.
        npc.GetSprite().FlipX = target.X < npc.Position.X;
    }
}

void ThrowHead(Entity_NPC& npc, bool edge)
{
    ANM2& sprite = npc.GetSprite();
    // The finished states count as started too, or the last frame of the throw would start it
    // over. The edge argument is worked out anew each frame but has a say only before the
    // animation begins.
    const bool started = sprite.IsPlaying("HeadThrowLeft") || sprite.IsFinished("HeadThrowLeft") ||
                         sprite.IsPlaying("HeadThrowRight") || sprite.IsFinished("HeadThrowRight");
    if (!started)
        sprite.Play(edge ? "HeadThrowLeft" : "HeadThrowRight", false);
    // Read from the running animation rather than from edge, which may have changed since the
    // throw began if the player crossed over.
    const float s = sprite.IsPlaying("HeadThrowLeft") ? -1.0f : 1.0f;
    if (sprite.IsEventTriggered("Spawn"))
    {
        Entity* head = Spawn(NpcHeadThrower, HeadThrowerHead, npc.Position + Vector2(57.0f * s, 0.0f),
                             Vector2(10.0f * s, 0.0f), &npc, npc.SubType);
        if (head != nullptr)
        {
            // The parent link makes the head count in Census.Heads, lets it pass its damage to the
            // boss and is later handed to the body or spiders. Without it the boss would take its
            // head for gone as soon as it is headless.
            head->SetParent(&npc);
            head->ClearEntityFlags(EntityFlag::Appearing);
            if (npc.GetBossColorIdx() >= 0)
                head->SetColor(npc.GetColor(), -1, 255, false, true);
        }
    }
    // A hit of -1 a frame: the damage queue refuses hits of 0 or less, so the health takes it.
    npc.HitPoints += 1.0f;
    if (!sprite.IsPlaying(""))
    {
        npc.State = kStateHeadless;
        // Gives 40 to 59 frames before the first headless shot.
        npc.ProjectileCooldown = 40 + static_cast<int32_t>(Random() % 20);
    }
}

void Headless(Entity_NPC& npc, const Census& census, const Vector2& target)
{
    // This state uses its own stronger damping; UpdateBody returns after it and skips the usual
    // 0.8.
    npc.Friction *= 0.75f;
    ANM2& sprite = npc.GetSprite();
    // The end of HeadPop is the sole way out of this state. The cooldown is cleared so that a
    // volley can be chosen straight away.
    if (sprite.IsFinished("HeadPop"))
    {
        npc.State = kStateWalk;
        npc.StateFrame = 0;
        npc.ProjectileCooldown = 0;
        return;
    }
    // Leaves before the walk animations below, which would otherwise replace HeadPop and keep it
    // from finishing.
    if (sprite.IsPlaying("HeadPop"))
        return;
    if (npc.HasEntityFlags(kEvadeFlags))
    {
        npc.Pathfinder.EvadeTarget(target);
        if (npc.Pathfinder.GetEvadeMovementCountdown() > 0)
            npc.Friction *= 0.8f;
    }
    else
    {
        npc.Pathfinder.MoveRandomly(false);
        npc.Velocity *= 1.1f;
    }
    PlayByVelocity(npc, "WalkNoHeadLeft", "WalkNoHeadRight", "WalkNoHeadVert");
    if (npc.ProjectileCooldown < 1 && !npc.HasEntityFlags(kDisabled) && !IsEager(npc))
    {
        // The shot follows the boss's own movement at speed 5 and is not aimed at the player. The
        // next one comes 40 to 59 frames later.
        npc.ProjectileCooldown = 40 + static_cast<int32_t>(Random() % 20);
        Entity_NPC::ProjectileParams params;
        params.FallingSpeedModifier = -5.0f;
        params.FallingAccelModifier = 0.3f;
        params.BulletFlags = 1;
        npc.FireProjectiles(npc.Position, UnitOrZero(npc.Velocity) * 5.0f, 0, params);
        npc.PlaySound(SoundChampionShot, 1.0f, 2, false, ChampionPitch(npc));
    }
    // Comes after the walk animation so that HeadPop is the last one played this frame. If no head
    // could be spawned, Heads is 0 already and the boss regrows its head at once.
    if (census.Heads == 0)
        sprite.Play("HeadPop", false);
}

void ChooseVolley(Entity_NPC& npc)
{
    // The roll is 1 to 3, shifted by health. Above two thirds it becomes 0 to 2: Shooting1 twice
    // in three, Shooting5 not at all. Below one third it becomes 2 to 4: Shooting5 twice in three,
    // Shooting1 not at all. In between the three are equally likely.
    int32_t k = static_cast<int32_t>(Random() % 3) + 1;
    if (npc.HitPoints > npc.MaxHitPoints * (2.0f / 3.0f))
        --k;
    if (npc.HitPoints < npc.MaxHitPoints * (1.0f / 3.0f))
        ++k;
    ANM2& sprite = npc.GetSprite();
    if (k <= 1)
    {
        sprite.Play("Shooting1", false);
        npc.PlaySound(SoundShortVolleyCall, 1.0f, 2, false, 1.0f);
    }
    else if (k == 2)
    {
        sprite.Play("Shooting3", false);
        npc.PlaySound(SoundMiddleVolleyCall, 1.0f, 2, false, 1.0f);
    }
    else
    {
        sprite.Play("Shooting5", false);
        npc.PlaySound(SoundLongVolleyCall, 1.0f, 2, false, 1.0f);
    }
}

void Volley(Entity_NPC& npc, const Vector2& target)
{
    ANM2& sprite = npc.GetSprite();
    // Finished animations are included, so the closing frame does not draw a second volley.
    const bool chosen = sprite.IsPlaying("Shooting1") || sprite.IsPlaying("Shooting3") || sprite.IsPlaying("Shooting5") ||
                        sprite.IsFinished("Shooting1") || sprite.IsFinished("Shooting3") || sprite.IsFinished("Shooting5");
    if (!chosen)
        ChooseVolley(npc);
    // The number of shots comes from the Shoot events in the chosen animation, and each one is
    // aimed anew at where the player stands then.
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
        Entity_NPC::ProjectileParams params;
        params.BulletFlags = 1;
        const Vector2 muzzle(sprite.FlipX ? -16.0f : 16.0f, 0.0f);
        npc.FireProjectiles(npc.Position + muzzle, UnitOrZero(target - npc.Position) * 7.0f, 0, params);
    }
    if (sprite.IsFinished(""))
    {
        // Walk picks no new volley until this has run down, one a frame in UpdateBody.
        npc.ProjectileCooldown = 90;
        npc.State = kStateWalk;
    }
}

// The one player a shot is aimed at: any of the run's players, drawn at random.
Vector2 RandomPlayerPosition(const Vector2& fallback)
{
    const int32_t players = Run::NumPlayers();
    // Also keeps the modulo below from dividing by zero.
    if (players < 1)
        return fallback;
    const Entity* player = Run::Player(static_cast<int32_t>(Random() % static_cast<uint32_t>(players)));
    return player != nullptr ? player->Position : fallback;
}

void RaiseBodies(Entity_NPC& npc, const Census& census)
{
    for (Entity* body : census.Bodies)
    {
        // Acts on all bodies within reach, not just the one the boss walked to.
        if ((body->Position - npc.Position).Length() >= kReviveReach)
            continue;
        auto* bodyNpc = static_cast<Entity_NPC*>(body);
        // Dormant bodies are raised and the others healed by a quarter of their maximum, up to
        // that maximum: 35 of 40 becomes 40, not 45.
        if (bodyNpc->State == kStateBodyDormant)
            bodyNpc->State = kStateBodyRising;
        else
            body->HitPoints = std::min(body->HitPoints + body->MaxHitPoints * 0.25f, body->MaxHitPoints);
    }
}

void Revive(Entity_NPC& npc, const Census& census)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Tessary", false);
    if (sprite.IsEventTriggered("Revive"))
    {
        npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        npc.PlaySound(SoundLongVolleyCall, 1.0f, 2, false, 1.0f);
        // The spider flavour fires three shots at one player here, since it has no bodies to
        // raise.
        if (MakesSpiders(npc))
            npc.FireBossProjectiles(3, RandomPlayerPosition(npc.Position), 10.0f, Entity_NPC::ProjectileParams());
        else
            RaiseBodies(npc, census);
        // The boss gains a twentieth of its own maximum as well, 30 for a maximum of 600.
        npc.HitPoints += npc.MaxHitPoints * 0.05f;
    }
    if (sprite.IsFinished("Tessary"))
    {
        // Restarts the patience count, so another raise has to wait 120 frames again.
        npc.I1 = 0;
        npc.State = kStateWalk;
    }
}

// Against the right wall, or with the player to its left and room to throw that way: the head
// goes left.
bool ThrowsLeft(const Entity_NPC& npc, const Vector2& target)
{
    // In a room reaching from x 60 to 580, a boss at 540 throws left whatever the player does, and
    // one at 100 throws right even with the player on its left.
    return npc.Position.X > RoomBottomRight().X - 80.0f ||
           (target.X < npc.Position.X && npc.Position.X >= RoomTopLeft().X + 80.0f);
}

void UpdateBody(Entity_NPC& npc)
{
    const Entity* player = npc.GetPlayerTarget();
    // With no player the boss targets its own position, which makes the aiming offset zero instead
    // of reading a null pointer.
    const Vector2 target = player != nullptr ? player->Position : npc.Position;
    const bool edge = ThrowsLeft(npc, target);
    const bool shotFlag = std::abs(target.X) > std::abs(target.Y);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        npc.I1 = 0;
        npc.SplatColor = HeadSplat();
        return;
    }
    // The census is rebuilt from the room each frame, so no list of children has to be kept when
    // one dies. The counts must come before ChoosePoint, which reads Active.
    const Allowance allowed = AllowanceFor(npc);
    Census census;
    CountParts(npc, census);
    ChoosePoint(npc, target, allowed, census);
    // I1 counts frames in a row with too few active bodies, in whichever state the boss is, and
    // drops to 0 once there are enough. ChoosePoint has already run, so a dormant body becomes a
    // goal one frame after the count reaches 120.
    npc.I1 = census.Active < allowed.Active ? npc.I1 + 1 : 0;
    if (npc.ProjectileCooldown > 0)
        --npc.ProjectileCooldown;

    switch (npc.State)
    {
    case kStateWalk:
        Walk(npc, allowed, census, target, shotFlag);
        break;
    case kStateThrow:
        ThrowHead(npc, edge);
        break;
    case kStateHeadless:
        Headless(npc, census, target);
        return;
    case kStateVolley:
        Volley(npc, target);
        break;
    case kStateRevive:
        Revive(npc, census);
        break;
    default:
        return;
    }
    npc.Friction *= 0.8f;
}

void PassDamageToParent(Entity_NPC& head)
{
    Entity* parent = head.GetParent();
    // A head without a parent, or one spawned by NpcOrbitBouncer, keeps its damage to itself.
    if (parent == nullptr || head.SpawnerType == NpcOrbitBouncer)
        return;
    // The pending hits are read and not cleared, so the head suffers them as well as the boss.
    for (const Entity::DamageRecord& hit : head.GetPendingDamage())
        parent->TakeDamage(hit.Amount, hit.Flags, hit.Source, 30);
}

void Roll(Entity_NPC& head)
{
    // t runs from 0 at I1 - 75 to 1 at I1 - 15, taking the speed from 10 down to 2. With I1 at 90
    // the head slows from frame 15, rolls at 6 on frame 45 and at 2 from frame 75. With I1 at 60
    // it is already slowing when it starts.
    const float t = std::clamp(static_cast<float>(head.StateFrame - (head.I1 - 75)) / 60.0f, 0.0f, 1.0f);
    const float speed = 10.0f - 8.0f * t;
    // Two equal pushes, one towards the target and one along the present course, are added to the
    // velocity; the second softens the turn. The sum is then brought to the wanted speed.
    Vector2 v = head.Velocity +
                (UnitOrZero(head.CalcTargetPosition(0.0f) - head.Position) + UnitOrZero(head.Velocity)) * (0.15f * speed);
    if (v != Vector2())
        v = UnitOrZero(v) * speed;
    // Closes a fifth of the gap a frame, so the head swings round in a curve.
    head.Velocity += (v - head.Velocity) * 0.2f;
    static const char* const kRolls[4] = {"RollLeft", "RollUp", "RollRight", "RollDown"};
    // The table order must match the direction numbers, 0 for left to 3 for down. The mask keeps
    // the index in range: -1 becomes 3.
    head.GetSprite().Play(kRolls[head.GetVelocityDirection() & 3], false);
    // From here the head is no longer steered and just loses speed until UpdateHead ends it.
    if (head.StateFrame > head.I1 - 15)
        head.State = kStateHeadCoast;
}

void LeaveSpiders(Entity_NPC& head)
{
    const int32_t count = 1 + static_cast<int32_t>(Random() & 1u);
    for (int32_t i = 0; i < count; ++i)
    {
        // The boss becomes the parent, not the head, which is about to be removed.
        if (Entity* spider = Spawn(NpcSpider, 0, head.Position, Vector2(), &head))
            spider->SetParent(head.GetParent());
    }
}

void LeaveBody(Entity_NPC& head)
{
    Entity* body = Spawn(NpcShadeHopper, CellHopperRevivable, head.Position, head.Velocity, &head);
    if (body == nullptr)
        return;
    body->SetColor(head.GetColor(), -1, 255, false, true);
    Entity* parent = head.GetParent();
    body->SetParent(parent);
    // A head that ran its full time leaves a body with half to full health: at 40 percent left,
    // 0.5 + 0.5 * 0.4 gives 70 percent.
    if (!head.IsDead())
    {
        body->HitPoints = body->MaxHitPoints * (0.5f + 0.5f * std::clamp(HealthFraction(head), 0.0f, 1.0f));
        return;
    }
    // A head killed after its boss has gone leaves nothing behind.
    if (parent == nullptr)
    {
        body->Remove();
        return;
    }
    SpawnEffect(EffectPoof, head.Position, &head);
    // The body of a killed head gets one update with Appearing cleared and then dies on the spot,
    // so the boss finds it already down.
    body->ClearEntityFlags(EntityFlag::Appearing);
    body->Update();
    body->Die();
}

void UpdateHead(Entity_NPC& head)
{
    if (head.State == Entity_NPC::kStateInit)
    {
        head.State = kStateHeadRoll;
        head.StateFrame = 0;
        // For a head, I1 is its rolling time, 60 to about 105 frames, not a patience count.
        head.I1 = 60 + static_cast<int32_t>(45.0f * RandomFloat());
        head.SplatColor = HeadSplat();
        return;
    }
    // Runs before the death check below, so the hit that kills the head reaches the boss too.
    PassDamageToParent(head);
    ++head.StateFrame;
    // A charmed head has its clock held at 0, so it rolls on until it is killed or the charm ends.
    if (head.HasEntityFlags(EntityFlag::Charmed))
    {
        head.StateFrame = 0;
        head.State = kStateHeadRoll;
    }
    if (head.State == kStateHeadRoll)
        Roll(head);
    if ((head.State == kStateHeadCoast && head.StateFrame > head.I1) || head.IsDead())
    {
        if (MakesSpiders(head))
            LeaveSpiders(head);
        else
            LeaveBody(head);
        head.Remove();
        return;
    }
    // Ties the spin to the speed: 5 units a frame plays at normal rate, 10 or more at double.
    head.GetSprite().SetPlaybackSpeed(2.0f * std::clamp(head.Velocity.Length() / 10.0f, 0.0f, 1.0f));
    head.Friction *= 0.8f;
}

} // namespace

void AI_Type405(Entity_NPC& npc)
{
    if (npc.Variant == HeadThrowerHead)
        UpdateHead(npc);
    else
        UpdateBody(npc);
}

namespace {

// Registers the routine during static initialization; the variable exists for that side effect and
// its value is not read.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcHeadThrower, &AI_Type405);

} // namespace
