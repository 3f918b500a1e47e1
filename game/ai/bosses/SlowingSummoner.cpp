// The slowing summoner: a boss that walks, summons minions, slows every player and throws minions
// in from the walls; at half health it splits into a body that walks and summons pairs of monsters
// and a part that dashes across the room in lanes for good.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// The variants share these numbers but not their meaning: kStateWalk is walking for the boss and
// the body, flying for a minion and dashing for the dasher, so a changed value has to be checked
// in every routine below.
constexpr int32_t kStateWait = 3;
constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateSplit = 6;
constexpr int32_t kStateAppear = 7;
constexpr int32_t kStateSlow = 8;
constexpr int32_t kStateSummon = 13;
constexpr int32_t kStateThrow = 14;
constexpr int32_t kSlowFrames = 160;
constexpr int32_t kGiantBookSlowing = 14;
constexpr float kDashSpeed = 18.0f;
constexpr float kOffScreen = 200.0f;

// Clamping the boss count at zero keeps a negative count from being added to the result.
int32_t NonBossEnemies(const Entity_NPC& npc)
{
    return AliveEnemies(npc) - std::max(ActiveRoom().RoomAliveBossCount(), 0);
}

// The parent link is more than bookkeeping: RunMinion kills a minion that has no parent, and
// RunDasher reads the parent's hit points. The result is null when the spawn fails, so callers
// have to test it.
Entity_NPC* SpawnChild(Entity_NPC& npc, int32_t variant, const Vector2& at)
{
    Entity_NPC* child = SpawnNpc(npc.Type, variant, at, &npc);
    if (child == nullptr)
        return nullptr;
    child->SetParent(&npc);
    child->ResetColor();
    return child;
}

// Only player 0 is looked at, and a missing player counts as not slowed.
bool FirstPlayerSlowed()
{
    const Entity* player = Run::Player(0);
    return player != nullptr && player->HasEntityFlags(EntityFlag::Slowed);
}

// The rolls are tried in order and the first that succeeds wins, so a later attack is only rolled
// for when the earlier ones were refused. With no success the function returns and the boss keeps
// walking.
void Walk(Entity_NPC& npc)
{
    npc.AnimWalkFrame("Walk", "Walk", 1.0f);
    npc.Pathfinder.MoveRandomlyBoss(false);
    // The enemy limit is redrawn on each successful roll and is 1 or 2: an empty room passes every
    // time, one enemy left passes half the time, and two or more block the summon.
    if (Random() % 90 == 0 && NonBossEnemies(npc) < 1 + static_cast<int32_t>(Random() & 1))
        npc.State = kStateSummon;
    else if (Random() % 180 == 0 && !FirstPlayerSlowed() && npc.SubType == 0)
        npc.State = kStateSlow;
    else if (Random() % 100 == 0 && NonBossEnemies(npc) < 4)
        npc.State = kStateThrow;
    else
        return;
    // The attacks act when StateFrame equals an exact number, so each has to start from zero; a
    // leftover count could skip the acting frame altogether.
    npc.StateFrame = 0;
}

void SummonMinions(Entity_NPC& npc)
{
    if (npc.SubType == ChargingBossAlternate)
    {
        // One random offset is used with both signs, which puts the two worms on opposite sides of
        // the boss, each 50 units away.
        const Vector2 r = RandomUnit() * 50.0f;
        SpawnNpc(NpcFastChargingWorm, 1, npc.Position + r, &npc);
        SpawnNpc(NpcFastChargingWorm, 1, npc.Position - r, &npc);
        return;
    }
    int32_t placed = 0;
    // Twenty tries bound the search, so a crowded room may yield one minion or none. Only a
    // successful spawn counts towards the two.
    for (int tries = 0; tries < 20 && placed < 2; ++tries)
    {
        const Vector2 p = FreeSpotNear(npc.Position, 250.0f + 100.0f * RandomFloat());
        // The distance test comes first, so nothing is spawned on a spot within 150 units of the
        // target.
        if ((TargetPositionOf(npc) - p).Length() > 150.0f && SpawnChild(npc, SlowingSummonerMinion, p) != nullptr)
            ++placed;
    }
}

void Summon(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack01", false);
    // The post-increment makes this test see the old count and the branch below the new one.
    // Counting from zero, the 20th call summons and the 49th returns to walking.
    if (npc.StateFrame++ == 19)
    {
        npc.PlaySound(SoundBossCry, 1.0f, 2, false, 1.0f);
        npc.PlaySound(SoundMonsterSummon, 1.2f, 2, false, 1.0f);
        SummonMinions(npc);
    }
    else if (npc.StateFrame > 48)
    {
        npc.State = kStateWalk;
    }
}

void ThrowFromWalls(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack04", false);
    // The 18th call throws; every other call only checks for the end, which comes when the raised
    // count reaches 49.
    if (npc.StateFrame++ != 17)
    {
        if (npc.StateFrame > 48)
            npc.State = kStateWalk;
        return;
    }
    npc.PlaySound(SoundMonsterSummon, 1.5f, 2, false, 1.0f);
    npc.PlaySound(SoundBossSpit, 1.0f, 2, false, 1.0f);
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    const Vector2 target = TargetPositionOf(npc);
    // These are the points on the left, right, top and bottom walls that lie level with the boss
    // or straight above and below it.
    const Vector2 points[4] = {Vector2(tl.X, npc.Position.Y), Vector2(br.X, npc.Position.Y),
                               Vector2(npc.Position.X, tl.Y), Vector2(npc.Position.X, br.Y)};
    for (const Vector2& point : points)
    {
        // A wall point within 80 units of the target is left out, so no minion appears right on
        // top of it.
        if ((point - target).Length() <= 80.0f)
            continue;
        npc.PlaySound(SoundBossSpit, 1.0f, 2, false, 1.0f);
        // I1 = 1 marks a thrown minion: RunMinion then holds it still at the wall for a while, and
        // Fly aims it once instead of steering it each frame.
        if (Entity_NPC* minion = SpawnChild(npc, SlowingSummonerMinion, point))
            minion->I1 = 1;
    }
}

void SlowEveryone(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack02", false);
    // The slowing lands on the 22nd call and the boss walks again on the 53rd.
    if (npc.StateFrame++ != 21)
    {
        if (npc.StateFrame > 52)
            npc.State = kStateWalk;
        return;
    }
    ColorMod tint;
    tint.SetTint(1.0f, 1.0f, 1.3f, 1.0f);
    tint.SetOffset(40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        if (Entity* player = Run::Player(i))
        {
            player->AddSlowing(EntityRef::FromEntity(&npc), kSlowFrames, 0.9f, tint);
            Feedback().PlayGiantBook(kGiantBookSlowing, 3);
        }
    }
    // The room slowdown uses the same length as the slowing on the players, so change both through
    // kSlowFrames.
    ActiveRoom().RaiseRoomSlowDown(kSlowFrames);
}

// This runs each frame until the start animation has finished. Then the boss itself becomes the
// body and the dasher is spawned as its child, so the body is the parent whose health RunDasher
// follows.
void SplitApart(Entity_NPC& npc)
{
    npc.GetSprite().Play("DashStart", false);
    if (!npc.GetSprite().IsFinished(""))
        return;
    npc.PlaySound(SoundBossDash, 1.0f, 2, false, 1.0f);
    npc.PlaySound(SoundMonsterSummon, 1.5f, 2, false, 1.0f);
    npc.Morph(npc.Type, SlowingSummonerBody, npc.SubType, -1);
    // Going back to the initial state lets RunBody begin with its own appearing phase instead of
    // inheriting the split state, which it does not handle.
    npc.State = Entity_NPC::kStateInit;
    npc.GetSprite().Play("Appear", false);
    const bool left = npc.GetSprite().FlipX;
    // The part starts 15 units towards the side the boss faces and 8 units higher. The same facing
    // is copied to its sprite below, where it decides the dash direction.
    const Vector2 at(npc.Position.X + (left ? -15.0f : 15.0f), npc.Position.Y - 8.0f);
    Entity_NPC* part = SpawnChild(npc, SlowingSummonerDasher, at);
    if (part == nullptr)
        return;
    part->SetScale(npc.GetScale());
    part->ClearEntityFlags(EntityFlag::Appearing);
    part->GetSprite().FlipX = left;
    // Collisions stay off only until the dasher's first update, where RunDasher switches them on.
    part->SetEntityCollisionClass(EntityCollisionClass::None);
}

void RunBoss(Entity_NPC& npc, const Vector2& d)
{
    npc.Friction *= 0.8f;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWalk;
        return;
    }
    // This check runs before the state dispatch on each update, so dropping below half health
    // breaks off any attack in progress and keeps the boss in the split state until it has changed
    // form.
    if (HealthFraction(npc) < 0.5f)
    {
        const Vector2 tl = RoomTopLeft();
        // std::clamp requires its upper bound not to be below the lower one; the inner max
        // guarantees that even if the room's corners come out reversed.
        npc.Position.X = std::clamp(npc.Position.X, tl.X, std::max(tl.X, RoomBottomRight().X));
        npc.State = kStateSplit;
        npc.GetSprite().FlipX = d.X < 0.0f;
    }
    if (npc.State == kStateWalk)
        Walk(npc);
    else if (npc.State == kStateSummon)
        Summon(npc);
    else if (npc.State == kStateThrow)
        ThrowFromWalls(npc);
    else if (npc.State == kStateSlow)
        SlowEveryone(npc);
    else if (npc.State == kStateSplit)
        SplitApart(npc);
}

void Fly(Entity_NPC& npc, const Vector2& d)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Throw", false);
    if (npc.I1 == 1)
    {
        if (npc.StateFrame > 180)
        {
            npc.Remove();
            return;
        }
        // A zero V1 means no direction has been chosen yet. A thrown minion takes its aim here
        // once, while the other kind is re-aimed at the target on every update.
        if (npc.V1 == Vector2())
            npc.V1 = UnitOrZero(d) * 0.75f;
    }
    else
    {
        npc.V1 = UnitOrZero(d) * 0.5f;
    }
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    else
    {
        if (IsFearedOrShrunk(npc))
            npc.V1 = npc.V1 * -1.0f;
        // Dividing by friction makes up for the damping: at a friction of 0.975 a push of 0.75
        // adds about 0.77. The test avoids dividing by zero.
        if (npc.Friction != 0.0f)
            npc.Velocity += npc.V1 * (1.0f / npc.Friction);
    }
    // The clamped position is the nearest point inside the room, so this measures how far outside
    // the minion is and removes it beyond 250 units.
    if ((npc.Position - ClampIntoRoom(npc.Position, 0.0f)).Length() > 250.0f)
        npc.Remove();
}

void RunMinion(Entity_NPC& npc, const Vector2& d)
{
    if (npc.GetParent() == nullptr)
    {
        npc.Kill();
        return;
    }
    npc.Friction *= 0.975f;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateWait;
        npc.GetSprite().FlipX = d.X < 0.0f;
        npc.HitPoints = 15.0f;
        npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        // The wait shrinks with distance: 300 units from the target gives 80 - 30 = 50 frames, and
        // from 800 units on the minion leaves on its first waiting update. Only thrown minions use
        // it; the others reset it to zero.
        npc.StateFrame = 80 - static_cast<int32_t>(std::floor(d.Length() * 0.1f));
        return;
    }
    if (npc.State == kStateWait)
    {
        if (npc.I1 == 1)
        {
            npc.Velocity = Vector2();
            npc.GetSprite().SetFrame("Throw", 0.0f);
            if (--npc.StateFrame < 1)
                npc.State = kStateWalk;
        }
        else
        {
            npc.StateFrame = 0;
            npc.State = kStateWalk;
        }
    }
    // This is a separate test rather than an else, so a minion whose wait has just ended already
    // flies in the same update.
    if (npc.State == kStateWalk)
        Fly(npc, d);
}

// Moves the dasher down by 0.3 of the height, or back up once it would come too near the bottom.
// With the top at 0 and the bottom at 300 the step is 90: from 100 it goes to 190, then 280
// exceeds 260 and 270 is taken off, giving 10, then 100 again. So three lanes repeat.
void ChangeLane(Entity_NPC& npc)
{
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    const float h = ActiveRoom().RoomBossID() == BossWithoutWalls ? br.Y - 320.0f : br.Y - tl.Y;
    npc.Position.Y += h * 0.3f;
    if (npc.Position.Y > br.Y - 40.0f)
        npc.Position.Y -= 3.0f * h * 0.3f;
}

void DashForGood(Entity_NPC& npc)
{
    const Vector2 tl = RoomTopLeft();
    const Vector2 br = RoomBottomRight();
    bool wrapped = false;
    const bool left = npc.GetSprite().FlipX;
    if (!left && npc.Position.X > br.X + kOffScreen)
    {
        npc.Position.X = tl.X - kOffScreen;
        wrapped = true;
    }
    else if (left && npc.Position.X < tl.X - kOffScreen)
    {
        npc.Position.X = br.X + kOffScreen;
        wrapped = true;
    }
    // This pair ignores the facing, so a dasher pushed out backwards is brought round too. The
    // comparisons are strict, so a position just set to exactly the limit above is not sent back.
    if (npc.Position.X > br.X + kOffScreen)
    {
        npc.Position.X = tl.X - kOffScreen;
        wrapped = true;
    }
    else if (npc.Position.X < tl.X - kOffScreen)
    {
        npc.Position.X = br.X + kOffScreen;
        wrapped = true;
    }
    if (wrapped)
        ChangeLane(npc);
}

void RunDasher(Entity_NPC& npc)
{
    if (const Entity* parent = npc.GetParent())
    {
        // The dasher loses one hit point per update while the body has less than 40 more than it.
        // With the body at 100 and the dasher at 70 it drains to 60 and stops, so hurting the body
        // wears down the dasher as well.
        if (parent->HitPoints < npc.HitPoints + 40.0f)
            npc.HitPoints -= 1.0f;
    }
    npc.Friction *= 0.8f;
    // The horizontal speed is overwritten after the friction on every update, so the damping has
    // no lasting effect on it.
    npc.Velocity.X = npc.GetSprite().FlipX ? -kDashSpeed : kDashSpeed;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        // Only the Y walls are kept, because the dash has to run 200 units past the side walls
        // before it wraps.
        npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
        npc.State = kStateWalk;
        npc.GetSprite().Play("Dash", false);
        return;
    }
    if (npc.HasEntityFlags(EntityFlag::Confused))
    {
        npc.Pathfinder.MoveRandomly(false);
    }
    else if (IsFearedOrShrunk(npc))
    {
        const Vector2 a = npc.Position - TargetPositionOf(npc);
        // The push fades with distance: none from 200 units on, 1.5 at 150, and the cap of 1.6
        // from about 147 units inwards.
        const float push = std::clamp((200.0f - a.Length()) * 0.03f, 0.0f, 1.6f);
        npc.AddVelocity(UnitOrZero(a) * push);
    }
    if (npc.State == kStateWalk)
        DashForGood(npc);
}

void SummonPair(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack", false);
    // The pair appears on the 16th call, and walking resumes on the 42nd.
    if (npc.StateFrame++ != 15)
    {
        if (npc.StateFrame > 41)
            npc.State = kStateWalk;
        return;
    }
    npc.PlaySound(SoundMonsterSummon, 1.2f, 2, false, 1.0f);
    npc.PlaySound(SoundBossCry, 1.0f, 2, false, 1.0f);
    const Vector2 r = RandomUnit() * 10.0f;
    const int32_t type = npc.SubType == ChargingBossAlternate ? NpcDriftingShooter : NpcShieldedCharger;
    const int32_t variant = npc.SubType == ChargingBossAlternate ? 1 : 0;
    SpawnNpc(type, variant, npc.Position + r, &npc);
    SpawnNpc(type, variant, npc.Position - r, &npc);
}

void RunBody(Entity_NPC& npc)
{
    npc.Friction *= 0.8f;
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateAppear;
        npc.StateFrame = 0;
        return;
    }
    if (npc.State == kStateAppear)
    {
        // StateFrame serves as a one-time flag here, so the animation is started once and not on
        // each update.
        if (npc.StateFrame == 0)
        {
            npc.GetSprite().Play("Appear", false);
            ++npc.StateFrame;
        }
        if (npc.GetSprite().IsFinished(""))
            npc.State = kStateWalk;
    }
    else if (npc.State == kStateWalk)
    {
        npc.AnimWalkFrame("Walk", "Walk", 1.0f);
        npc.Pathfinder.MoveRandomlyBoss(false);
        if (Random() % 90 == 0 && NonBossEnemies(npc) < 2)
        {
            npc.State = kStateSummon;
            npc.StateFrame = 0;
        }
    }
    else if (npc.State == kStateSummon)
    {
        SummonPair(npc);
    }
}

} // namespace

void AI_Type66(Entity_NPC& npc)
{
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    // This has to come before the dispatch: the routines leave the initial state on their first
    // run, and the minion and the dasher then replace the grid collision class set here with their
    // own.
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
        npc.SplatColor.SetTint(0.15f, 0.0f, 0.0f, 1.0f);
        npc.SplatColor.SetColorize(0.0f, 0.0f, 0.0f, 0.0f);
        npc.SplatColor.SetOffset(0.1f, 0.1f, 0.1f);
    }
    if (npc.Variant == SlowingSummonerMinion)
        RunMinion(npc, d);
    else if (npc.Variant == SlowingSummonerDasher)
        RunDasher(npc);
    else if (npc.Variant == SlowingSummonerBody)
        RunBody(npc);
    else
        RunBoss(npc, d);
    KeepBelowArenaTop(npc);
}

namespace {

// The initialiser registers the routine during static initialisation; nothing reads the constant,
// hence the attribute.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSlowingSummonerBoss, &AI_Type66);

} // namespace
