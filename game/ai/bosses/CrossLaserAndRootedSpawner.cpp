// Two small bosses: a wanderer that fires four diagonal lasers or scatters bombs over the room
// and shrugs off what its own kind set off, and a boss rooted to one spot that sends minions and
// volleys the way the player stands.
#include <cmath>
#include <cstdio>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Two independent routines share these helpers and state numbers. The wanderer of type 52 picks
// one of two timed attacks at random and leaves it when StateFrame passes a limit; its counter
// advances at the end of AI_Type52 in whichever state it is. The rooted boss of type 36 goes by
// its animations instead: when an idle ends it chooses an attack number, keeps it in I1, and plays
// the matching animation while fixed frames release the summons or shots. Its counter is advanced
// inside the state functions, so the two clocks must not be treated alike.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateWander = 4;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateBombs = 9;
constexpr int32_t kAttackEnd = 45;
constexpr int32_t kLaserFrame = 20;
constexpr int32_t kBombCell = 900;

// --- The cross laser wanderer (type 52) ---

void WanderLook(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Below a speed of 1 the sprite is frozen on the first frame of the downward walk, so it does
    // not step on the spot.
    if (npc.Velocity.Length() < 1.0f)
    {
        if (sprite.SetAnimation("WalkDown"))
        {
            sprite.SetFrame(0.0f);
            sprite.MainAnimation.Playing = false;
        }
        return;
    }
    if (std::abs(npc.Velocity.X) > std::abs(npc.Velocity.Y))
    {
        sprite.Play("WalkHori", false);
        sprite.FlipX = npc.Velocity.X < 0.0f;
    }
    else
    {
        sprite.Play(npc.Velocity.Y > 0.0f ? "WalkDown" : "WalkUp", false);
    }
}

void Wander(Entity_NPC& npc)
{
    WanderLook(npc);
    npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
    // A chance of one in fifty per step, then an even choice between the two attacks.
    if (Random() % 50 != 0)
        return;
    // AI_Type52 increments the counter after this returns, so the attack's first step sees 1.
    npc.StateFrame = 0;
    if ((Random() & 1) != 0)
    {
        npc.State = kStateBombs;
        Restart(npc.GetSprite(), "Attack02");
    }
    else
    {
        npc.State = kStateAttack;
        Restart(npc.GetSprite(), "Attack01");
    }
}

void FireCross(Entity_NPC& npc)
{
    const ColorMod tint(225.0f / 255.0f, 130.0f / 255.0f, 120.0f / 255.0f, 1.0f, 210.0f / 255.0f, 60.0f / 255.0f,
                        180.0f / 255.0f);
    for (int32_t i = 0; i < 4; ++i)
    {
        // The angles are 45, 135, 225 and 315 degrees, the four diagonals.
        Entity_Laser* laser = ShootAngle(LaserCone, npc.Position + Vector2(0.0f, -10.0f), 90.0f * i + 45.0f, 17,
                                         Vector2(0.0f, -20.0f), &npc);
        if (laser == nullptr)
            continue;
        if (npc.Variant == BossFormSecond)
            laser->SetColor(tint, -1, 255, false, true);
        // The laser is updated at once, after the tint is set, instead of waiting for its own
        // turn.
        laser->Update();
    }
}

void CrossAttack(Entity_NPC& npc)
{
    // The second form adds projectiles on the same frame as the lasers, from a point 20 below its
    // position.
    if (npc.Variant == BossFormSecond && npc.StateFrame == kLaserFrame)
        npc.FireProjectiles(npc.Position + Vector2(0.0f, 20.0f), Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
    // The sound comes 8 steps ahead of the lasers and warns of them.
    if (npc.StateFrame == 12)
        npc.PlaySound(SoundFlameStart, 1.0f, 2, false, 1.0f);
    if (npc.StateFrame == kLaserFrame)
    {
        FireCross(npc);
        return;
    }
    if (npc.StateFrame > kAttackEnd)
        npc.State = kStateWander;
}

// Variants other than these two get 0 bombs and merely wait out the attack.
int32_t BombsOf(const Entity_NPC& npc)
{
    if (npc.Variant == 0)
        return 4;
    return npc.Variant == BossFormSecond ? 2 : 0;
}

void ScatterBombs(Entity_NPC& npc)
{
    // Shifts the clock so that the first bomb falls on frame 6.
    const int32_t k = npc.StateFrame - 6;
    if (k == 1)
        npc.PlaySound(SoundBombScatter, 1.0f, 2, false, 1.0f);
    // Variant 0 drops on frames 6, 11, 16 and 21, the second form on 6 and 11. The test for k >= 0
    // matters: on frame 1, k is -5, which divides evenly by 5 and gives an index of -1, below the
    // count.
    if (k >= 0 && k % 5 == 0 && k / 5 < BombsOf(npc))
    {
        const Vector2 p = ActiveRoom().RoomRandomSpawnPosition();
        // The path value goes to the cell of the same random position that the bomb gets, so the
        // two must share p.
        ActiveRoom().SetGridPathAt(CellAt(p), kBombCell);
        const int32_t variant = npc.Variant == BossFormSecond ? BombChaser : BombDropped;
        ActiveRoom().Spawn(EntBomb, variant, p, Vector2(), &npc, 0, Random());
    }
    if (npc.StateFrame > kAttackEnd)
        npc.State = kStateWander;
}

// --- The rooted spawner (type 36) ---

constexpr int32_t kRootedAttack = 8;
constexpr float kCrowdRadius = 80.0f;
constexpr float kPlayerRow = 400.0f;

void BringPlayersBelow(Entity_NPC& npc)
{
    const StepFacts facts = CurrentStepFacts();
    // Players are moved only in a default room and when the boss has a valid spawn cell.
    if (facts.RoomType != ROOM_DEFAULT || npc.SpawnGridIndex < 0)
        return;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        auto* player = Entity_Player::From(Run::Player(i));
        if (player == nullptr)
            continue;
        Vector2 spot(npc.Position.X, kPlayerRow);
        // The first player lands exactly below the boss; the others are put on a circle of 20
        // units around that point so that they do not stack.
        if (i > 0)
        {
            const float a = RandomFloat() * 6.2831853f;
            spot += Vector2(20.0f * std::cos(a), 20.0f * std::sin(a));
        }
        player->CoOp.SetPositionWithFamiliars(spot);
    }
}

void SetUpRooted(Entity_NPC& npc)
{
    BringPlayersBelow(npc);
    npc.Position.Y += 25.0f;
    // The shifted position becomes the anchor that AI_Type36 steers back to on later steps.
    npc.TargetPosition = npc.Position;
    npc.State = kStateIdle;
}

// Its own minions make room around it.
void PushCrowd(Entity_NPC& npc)
{
    for (Entity* entity : npc.QueryNPCsSpawnerType(npc.Type, 0, false))
    {
        if (entity == &npc || entity->Type == NpcRegrowingAnchor)
            continue;
        const Vector2 away = entity->Position - npc.Position;
        const float d = away.Length();
        // The lower bound avoids dividing by a distance near 0. The push falls off linearly: at 30
        // units it is (80 - 30) * 0.03 = 1.5 long, before the division by the boss's friction, and
        // at 80 it is gone.
        if (d > 0.01f && d < kCrowdRadius)
            entity->Velocity += away * ((kCrowdRadius - d) * 0.03f / d) / npc.Friction;
    }
}

// The format must hold exactly one integer placeholder; a name longer than the buffer would be cut
// off, not overrun it.
void RestartNumbered(Entity_NPC& npc, const char* format, int32_t n)
{
    char name[24];
    std::snprintf(name, sizeof(name), format, n);
    Restart(npc.GetSprite(), name);
}

int32_t DirectionalAttack(Entity_NPC& npc, const Vector2& target)
{
    const float dx = npc.Position.X - target.X;
    const float dy = npc.Position.Y - target.Y;
    // A player above is answered sideways too, since there is no upward volley. A player 100 above
    // and 10 to the right gives dx = -10 and so attack 5; attack 2 needs a player mainly below.
    const bool sideways = std::abs(dx) > std::abs(dy) || dy > 0.0f;
    if (sideways)
        return dx > 0.0f ? 4 : 5;
    return 2;
}

int32_t ChooseRootedAttack(Entity_NPC& npc)
{
    const int32_t alive = AliveEnemies(npc);
    const Vector2 target = TargetPositionOf(npc);
    // Two rolls in three lead to an aimed volley, if the player is lower than Y 200, fewer than 8
    // enemies live and this is not the second form. Otherwise the choice falls through to the
    // summons.
    if (Random() % 3 != 0 && target.Y > 200.0f && alive < 8 && npc.SubType != BossFormSecond)
        return DirectionalAttack(npc, target);
    // With 14 or more enemies alive it returns 0, and RootedIdle plays another idle instead of
    // attacking.
    if (alive > 13)
        return 0;
    // The numbers are those RootedSummon answers to; 2, 4 and 5 belong to RootedVolley.
    static constexpr int32_t kSummons[3] = {3, 1, 6};
    return kSummons[Random() % 3];
}

void RootedIdle(Entity_NPC& npc)
{
    if (npc.StateFrame == 0)
    {
        const Entity* first = Run::Player(0);
        int32_t n = 0;
        // V1.X remembers the lowest hit points seen of the first player. If it holds 6 and the
        // player has 4, the boss plays Idle2 and stores 4; healing does not raise it, so a later
        // drop from 6 to 5 goes unnoticed.
        if (first != nullptr && npc.V1.X > first->HitPoints)
        {
            npc.V1.X = first->HitPoints;
            n = 2;
        }
        else
        {
            n = (Random() & 1) != 0 ? 3 : 1;
        }
        RestartNumbered(npc, "Idle%d", n);
        ++npc.StateFrame;
        return;
    }
    if (!npc.GetSprite().IsFinished(""))
        return;
    const int32_t f = ChooseRootedAttack(npc);
    // A counter of 0 serves both outcomes: it starts a new idle when nothing was chosen, and it
    // starts the attack's clock.
    npc.StateFrame = 0;
    if (f <= 0)
        return;
    npc.State = kRootedAttack;
    RestartNumbered(npc, "Attack%d", f);
    npc.I1 = f;
}

void SpawnPair(Entity_NPC& npc, int32_t type, const Vector2& offset, const Vector2& velocity, bool flies)
{
    // Only the X offset is mirrored; both minions get the same velocity.
    for (const float side : {1.0f, -1.0f})
    {
        Entity* minion = ActiveRoom().Spawn(type, 0, npc.Position + Vector2(offset.X * side, offset.Y), velocity, &npc, 0,
                                            Random());
        auto* fly = Entity_NPC::From(minion);
        if (!flies || fly == nullptr)
            continue;
        // Applies to the fly guards and not to the anchors, which are spawned with flies set to
        // false.
        fly->DiesOnPlayerTouch = true;
        fly->HitPoints -= 2.0f;
    }
}

// Gives -15 to 15 for a random value from 0 to 1.
float HalfSpread()
{
    return 30.0f * RandomFloat() - 15.0f;
}

void RootedVolley(Entity_NPC& npc)
{
    const Entity_NPC::ProjectileParams params;
    // Attack 2 fires downwards, 4 to the left and 5 to the right, matching the sides
    // DirectionalAttack returns. Summon numbers fall to the default and fire nothing.
    switch (npc.I1)
    {
    case 2:
        if (npc.StateFrame == 15)
        {
            npc.PlaySound(SoundFanSplashB, 1.0f, 2, false, 1.0f);
            const Vector2 from = npc.Position + Vector2(HalfSpread(), -20.0f);
            npc.FireProjectiles(from, Vector2(3.0f * RandomFloat() - 1.5f, 10.0f), 5, params);
        }
        break;
    case 4:
        if (npc.StateFrame == 15)
        {
            npc.PlaySound(SoundFanSplashA, 1.0f, 2, false, 1.0f);
            const Vector2 from = npc.Position + Vector2(13.0f, -18.0f - HalfSpread());
            npc.FireProjectiles(from, Vector2(-10.0f, 3.0f * RandomFloat() - 0.5f), 5, params);
        }
        break;
    case 5:
        if (npc.StateFrame == 16)
        {
            npc.PlaySound(SoundFanSplashA, 1.0f, 2, false, 1.0f);
            const Vector2 from = npc.Position + Vector2(-13.0f, -18.0f - HalfSpread());
            npc.FireProjectiles(from, Vector2(10.0f, 3.0f * RandomFloat() - 0.5f), 5, params);
        }
        break;
    default:
        break;
    }
}

void RootedSummon(Entity_NPC& npc)
{
    // Each summon is tied to one exact frame, and the counter rises by one per step, so it happens
    // once per attack.
    if (npc.I1 == 3 && npc.StateFrame == 9)
    {
        Run::PlaySound(SoundMonsterSummon, 0.7f, 2, false, 1.0f);
        Run::PlaySound(SoundSpawnerCall, 1.0f, 2, false, 1.0f);
        ActiveRoom().Spawn(NpcAttackingFly, 0, npc.Position + Vector2(60.0f, -25.0f), Vector2(10.0f, 0.0f), &npc, 0,
                           Random());
    }
    else if (npc.I1 == 1 && npc.StateFrame == 16)
    {
        Run::PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundFlameStart, 1.0f, 2, false, 1.0f);
        SpawnPair(npc, NpcFlyGuard, Vector2(40.0f, -65.0f), Vector2(0.0f, -20.0f), true);
    }
    else if (npc.I1 == 6 && npc.StateFrame == 16)
    {
        Run::PlaySound(SoundMonsterSummon, 1.2f, 2, false, 1.0f);
        SpawnPair(npc, NpcRegrowingAnchor, Vector2(42.0f, 45.0f), Vector2(), false);
    }
}

void RootedAttack(Entity_NPC& npc)
{
    // The end of the animation is tested before the frame counts, so an animation must last past
    // its release frame for the summon or volley to come.
    if (npc.GetSprite().IsFinished(""))
    {
        npc.StateFrame = 0;
        npc.State = kStateIdle;
        return;
    }
    ++npc.StateFrame;
    RootedSummon(npc);
    RootedVolley(npc);
}

} // namespace

void AI_Type52(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWander;
        npc.SplatColor = ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.2f, 0.2f);
        return;
    }
    // Runs before the state code in every state once set-up is done.
    CancelHitsFromOwnKind(npc);
    npc.Friction *= 0.75f;
    switch (npc.State)
    {
    case kStateWander:
        Wander(npc);
        break;
    case kStateAttack:
        CrossAttack(npc);
        break;
    case kStateBombs:
        ScatterBombs(npc);
        break;
    default:
        break;
    }
    ++npc.StateFrame;
}

void AI_Type36(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpRooted(npc);
        return;
    }
    // Overwrites the velocity with the whole way back to the anchor, so earlier pushes do not
    // build up and the boss returns to its spot.
    npc.Velocity = npc.TargetPosition - npc.Position;
    npc.Friction *= 0.8f;
    PushCrowd(npc);
    if (npc.State == kStateIdle)
        RootedIdle(npc);
    else if (npc.State == kRootedAttack)
        RootedAttack(npc);
}

namespace {

// The second registration is attempted only if the first returns true.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcCrossLaserBoss, &AI_Type52) &&
                                          NpcRoutineTable::Register(NpcAnchoredSpawnerBoss, &AI_Type36);

} // namespace
