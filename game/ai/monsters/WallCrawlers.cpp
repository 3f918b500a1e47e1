// The wall crawlers: they cling to the nearest wall of the room and slide along it to keep level
// with the player (the patroller runs from end to end instead), and attack straight out of the
// wall: three shots, a laser, a fan of three, or a flame jet that burns while the player stands
// in front of it.
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/EffectIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

// Runs four kinds of wall-bound monster through one routine, AI_Type240, which dispatches on State
// to set-up, crawling or attacking. Set-up stores the nearest wall in I1, and the later steps read
// it to choose the slide axis, the muzzle, the shot direction and the flame's reach. Each crawl
// call pins the monster to its wall, picks a goal, sets the velocity and then animates. The burner
// works its flame inside the crawl through the phases in I2 and does not enter the attack state,
// while the other kinds count StateFrame down to an attack and crawl again once its animation
// ends.
constexpr int32_t kStateCrawl = 4;
constexpr int32_t kStateAttack = 8;
// The order of these four numbers matters: OnSideWall takes everything from kWallLeft up as a side
// wall, and WallIndex subtracts kWallTop to index the muzzle, velocity and angle tables.
constexpr int32_t kWallTop = 1;
constexpr int32_t kWallBottom = 2;
constexpr int32_t kWallLeft = 3;
constexpr int32_t kWallRight = 4;
// Flame phases of the burner.
constexpr int32_t kFlameIdle = 0;
constexpr int32_t kFlameStarting = 1;
constexpr int32_t kFlameBurning = 2;
constexpr int32_t kFlameStopping = 3;
// Length of one flame cycle: Burn reloads ProjectileCooldown with it, and PuffFlame works out each
// puff's distance from how far the count has dropped below it.
constexpr int32_t kFlameFrames = 120;
// Half the width of the flame's lane, since it is compared with the absolute side offset.
constexpr float kFlameBand = 25.0f;
constexpr float kRadians = 0.017453293f;
constexpr uint64_t kNoFlameHits = kFearOrShrink | static_cast<uint64_t>(EntityFlag::Charmed);

// The room's walls, 5 units in from its bounds.
struct WallLines
{
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

WallLines Walls(const Entity_NPC& npc)
{
    // Without a grid all four lines pass through the monster itself, so pinning leaves it where it
    // is.
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return {npc.Position.X, npc.Position.X, npc.Position.Y, npc.Position.Y};
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 bottomRight = grid->GetBottomRightPos();
    return {topLeft.X + 5.0f, bottomRight.X - 5.0f, topLeft.Y + 5.0f, bottomRight.Y - 5.0f};
}

bool OnSideWall(const Entity_NPC& npc)
{
    return npc.I1 >= kWallLeft;
}

// Clings to the nearest wall: left, right, top, bottom, a later one winning only when nearer.
void SetUp(Entity_NPC& npc)
{
    const WallLines w = Walls(npc);
    const Vector2 p = npc.Position;
    const float distances[4] = {std::fabs(p.X - w.Left), std::fabs(w.Right - p.X), std::fabs(p.Y - w.Top),
                                std::fabs(w.Bottom - p.Y)};
    // Must stay in the same order as the distances above. With 30 to the left wall and 30 to the
    // top, the strict comparison below keeps the left one.
    const int32_t walls[4] = {kWallLeft, kWallRight, kWallTop, kWallBottom};
    float best = 10000.0f;
    for (int k = 0; k < 4; ++k)
    {
        if (distances[k] < best)
        {
            best = distances[k];
            npc.I1 = walls[k];
        }
    }
    ANM2& sprite = npc.GetSprite();
    if (OnSideWall(npc))
    {
        const bool left = npc.I1 == kWallLeft;
        npc.Position = Vector2(left ? w.Left : w.Right, p.Y);
        npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
        sprite.Rotation = left ? -90.0f : 90.0f;
        if (npc.Type != NpcWallCrawlerLaser)
            npc.PositionOffset = Vector2(0.0f, -25.0f);
        npc.SizeMulti.X = 1.8f;
        // V1 holds the signed slide speed on the wall's own axis. SlideAlong flips its sign to
        // turn round, so its size stays 5.
        npc.V1 = Vector2(0.0f, 5.0f);
    }
    else
    {
        const bool top = npc.I1 == kWallTop;
        npc.Position = Vector2(p.X, top ? w.Top : w.Bottom);
        npc.SetGridCollisionClass(EntityGridCollisionClass::WallsX);
        sprite.Rotation = top ? 0.0f : 180.0f;
        npc.PositionOffset = Vector2();
        npc.V1 = Vector2(5.0f, 0.0f);
    }
    npc.TargetPosition = npc.Position;
    sprite.Play("Walk", false);
    npc.State = kStateCrawl;
}

// Rewrites just the coordinate at right angles to the wall, leaving progress along it alone. It
// runs on each crawl call, so a push off the wall is undone before the next slide.
void PinToWall(Entity_NPC& npc, const WallLines& w)
{
    switch (npc.I1)
    {
    case kWallTop: npc.Position.Y = w.Top; break;
    case kWallBottom: npc.Position.Y = w.Bottom; break;
    case kWallLeft: npc.Position.X = w.Left; break;
    case kWallRight: npc.Position.X = w.Right; break;
    default: break;
    }
}

// A frightened crawler heads 50 units away from the player; otherwise at the player.
void ChooseGoal(Entity_NPC& npc, const Vector2& d)
{
    // d points from the player to the crawler, so adding it leads away: (6, 8) has length 10 and
    // is scaled by 5 to (30, 40). A zero d is added unscaled, which avoids a division by zero and
    // leaves the goal at the crawler's own position.
    if (npc.HasEntityFlags(kFearOrShrink))
        npc.TargetPosition = npc.Position + (d.LengthSquared() > 0.0f ? d * (50.0f / d.Length()) : d);
    else
        npc.TargetPosition = npc.CalcTargetPosition(0.0f);
}

// Along one axis of the wall: the patroller runs between the stretch's ends, the others head for
// the goal line and stop within 10 of it.
void SlideAlong(Entity_NPC& npc, float& position, float& direction, float& velocity, float low, float high, float goal)
{
    if (npc.Type == NpcWallPatroller)
    {
        if (position < low || position > high)
        {
            // Clamping onto the end matters as well as turning: a position equal to low or high no
            // longer counts as outside, so the direction is not flipped back on the next call.
            position = std::fmin(std::fmax(position, low), high);
            direction = -direction;
        }
        velocity = direction * 0.25f;
        return;
    }
    // Turns round when heading away from the goal: at 200 with the goal at 300, a direction of -5
    // becomes 5. This also happens within 10 of the goal, so a standing crawler can still change
    // its facing.
    if ((position > goal && direction > 0.0f) || (position < goal && direction < 0.0f))
        direction = -direction;
    // Within 10 nothing is written, and the zero velocity set at the top of AI_Type240 makes the
    // crawler stop. Farther off, the laser kind moves at 2.5 and the others at 5.
    if (std::fabs(position - goal) > 10.0f)
        velocity = npc.Type == NpcWallCrawlerLaser ? direction * 0.5f : direction;
}

// Shifts the goal line on side walls, where positive is down. The burner aims 15 below its goal
// and stops within 10 of that line, so it comes to rest 5 to 25 below the goal.
float SideGoalShift(const Entity_NPC& npc)
{
    switch (npc.Type)
    {
    case NpcWallCrawlerShots: return 5.0f;
    case NpcWallCrawlerLaser: return -10.0f;
    case NpcWallCrawlerFlame: return 15.0f;
    default: return 0.0f;
    }
}

void Slide(Entity_NPC& npc, const WallLines& w)
{
    ANM2& sprite = npc.GetSprite();
    if (!OnSideWall(npc))
    {
        // The ends are drawn in by the monster's size. They matter to the patroller alone, as the
        // other kinds follow the goal and ignore low and high.
        SlideAlong(npc, npc.Position.X, npc.V1.X, npc.Velocity.X, w.Left + npc.Size, w.Right - npc.Size,
                   npc.TargetPosition.X);
        // The sprite is turned by 180 degrees on the bottom wall, so the mirroring test is
        // reversed there. The side walls do the same with FlipY.
        sprite.FlipX = npc.I1 == kWallTop ? npc.V1.X > 0.0f : npc.V1.X < 0.0f;
        return;
    }
    SlideAlong(npc, npc.Position.Y, npc.V1.Y, npc.Velocity.Y, w.Top + npc.Size, w.Bottom - npc.Size,
               npc.TargetPosition.Y + SideGoalShift(npc));
    sprite.FlipY = npc.I1 == kWallLeft ? npc.V1.Y > 0.0f : npc.V1.Y < 0.0f;
}

// Greatest straight-line distance at which the flame hurts. The puffs are drawn farther out than
// this, so their length is no guide to the damage range.
float FlameReach(const Entity_NPC& npc)
{
    if (npc.I1 == kWallTop)
        return 80.0f;
    return npc.I1 == kWallBottom ? 60.0f : 70.0f;
}

// The player's offset across the flame's line.
float SideOffset(const Entity_NPC& npc, const Vector2& d)
{
    // The rotation set for the wall selects the axis: 0 at the top gives d.X, and -90 on the left
    // gives d.Y. On the bottom and right walls the sign is reversed, which does not matter because
    // the callers take the absolute value.
    const float rot = npc.GetSprite().Rotation * kRadians;
    return std::cos(rot) * d.X - std::sin(rot) * d.Y;
}

void PuffFlame(Entity_NPC& npc)
{
    // Puffs come on even counts near the start of a cycle. On the top or bottom wall these are
    // 120, 118, 116, 114 and 112, giving distances of 0, 40, 80, 120 and 160; a side wall adds 110
    // and 108, out to 240.
    const int32_t puffs = OnSideWall(npc) ? 14 : 10;
    if (npc.ProjectileCooldown <= kFlameFrames - puffs || npc.ProjectileCooldown % 2 != 0)
        return;
    // Adding 90 degrees to the sprite's rotation gives the way into the room: the top wall's 0
    // becomes (0, 1), which is down.
    const float rot = npc.GetSprite().Rotation * kRadians + 90.0f * kRadians;
    const Vector2 out(std::cos(rot), std::sin(rot));
    const float j = RandomFloat() - 0.5f;
    const float along = std::trunc(static_cast<float>(kFlameFrames - npc.ProjectileCooldown) / 2.0f) * 40.0f;
    const Vector2 at = npc.V2 + out * along + Vector2(-out.Y, out.X) * (20.0f * j);
    SpawnEffect(EffectSplash, at, &npc);
}

// Moves the flame on from its starting and stopping phases when their animations end, hurts the
// player, and runs the puff cycle. It must run before Animate and SwitchFlame, which act on the
// phase it leaves behind.
void Burn(Entity_NPC& npc, const Vector2& d, float q)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I2 == kFlameStarting && sprite.IsFinished("Attack"))
        npc.I2 = kFlameBurning;
    if (npc.I2 == kFlameStopping && sprite.IsFinished("PutAway"))
        npc.I2 = kFlameIdle;
    Entity* target = npc.GetPlayerTarget();
    if (!npc.HasEntityFlags(kNoFlameHits) && d.Length() < FlameReach(npc) && npc.I2 == kFlameBurning &&
        std::fabs(q) < kFlameBand && target != nullptr)
        target->TakeDamage(npc.CollisionDamage, 0, EntityRef::FromEntity(&npc), 30);
    if (npc.I2 == kFlameBurning && npc.ProjectileCooldown <= 0)
    {
        npc.ProjectileCooldown = kFlameFrames;
        // The puffs are laid out from this stored point, so the line stays straight while the
        // burner slides on.
        npc.V2 = npc.Position;
        npc.PlaySound(SoundWallCrawlerShot, 1.0f, 2, false, 1.0f);
    }
    // Comes before the countdown so that the count of 120 is seen and the first puff lands at
    // distance 0. Neither step checks the phase, so a line already begun is completed even if the
    // flame is being put away.
    PuffFlame(npc);
    if (npc.ProjectileCooldown > 0)
        --npc.ProjectileCooldown;
}

bool BurnerMidSwitch(const Entity_NPC& npc)
{
    return npc.Type == NpcWallCrawlerFlame && (npc.I2 == kFlameStarting || npc.I2 == kFlameStopping);
}

void Animate(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const bool burning = npc.Type == NpcWallCrawlerFlame && npc.I2 == kFlameBurning;
    // Attack and PutAway must play to their ends, because Burn waits for them to finish before it
    // changes the phase. Starting a walk animation here would cut them off.
    if (BurnerMidSwitch(npc))
        return;
    if (npc.Velocity.LengthSquared() > 0.0001f)
        sprite.Play(burning ? "AttackLoopWalk" : "Walk", false);
    else if (burning)
        sprite.Play("AttackLoopIdle", false);
    else
        sprite.SetFrame("Walk", 0.0f);
}

// Lights or puts out the flame by side offset alone, whatever the distance. It acts from the idle
// and burning phases, so a player who steps aside while the flame is starting sees it put away
// after it has reached burning.
void SwitchFlame(Entity_NPC& npc, float q)
{
    if (std::fabs(q) < kFlameBand && npc.I2 == kFlameIdle)
    {
        npc.PlaySound(SoundFlameStart, 1.0f, 2, false, 1.0f);
        npc.GetSprite().Play("Attack", false);
        npc.I2 = kFlameStarting;
    }
    else if (!(std::fabs(q) < kFlameBand) && npc.I2 == kFlameBurning)
    {
        npc.GetSprite().Play("PutAway", false);
        npc.I2 = kFlameStopping;
    }
}

bool MayAttack(Entity_NPC& npc)
{
    // Confusion lets roughly one attempt in a hundred through.
    if (npc.HasEntityFlags(EntityFlag::Confused) && Random() % 100 != 0)
        return false;
    if (npc.HasEntityFlags(kFearOrShrink))
        return false;
    return npc.Type == NpcWallPatroller || Feedback().IsOnCameraScreen(npc.Position);
}

void CountDownToAttack(Entity_NPC& npc)
{
    // Tested before the decrement: a fresh 15 reaches -1 after sixteen crawl calls and comes due
    // on the seventeenth. If MayAttack refuses, the count stays negative and each later crawl call
    // tries again.
    const bool due = npc.StateFrame < 0;
    --npc.StateFrame;
    if (!due || !MayAttack(npc))
        return;
    npc.State = kStateAttack;
    npc.GetSprite().Play("Attack", false);
    npc.StateFrame = 15 + static_cast<int32_t>(Random() % 45);
}

void Crawl(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.Data == nullptr)
        sprite.Play("Walk", false);
    const WallLines w = Walls(npc);
    // Taken before pinning, and pointing from the player to the crawler. ChooseGoal, SideOffset
    // and Burn share this one value.
    const Vector2 d = npc.Position - TargetPositionOf(npc);
    PinToWall(npc, w);
    ChooseGoal(npc, d);
    // Has to come before Animate, which chooses between walking and standing from the velocity set
    // here.
    Slide(npc, w);
    float q = 0.0f;
    if (npc.Type == NpcWallCrawlerFlame)
    {
        q = SideOffset(npc, d);
        Burn(npc, d, q);
    }
    Animate(npc);
    if (npc.Type == NpcWallCrawlerFlame)
        SwitchFlame(npc, q);
    else
        CountDownToAttack(npc);
}

// The muzzle by wall (top, bottom, left, right) and kind, and the shot's way out of the wall.
const Vector2 kPatrolMuzzles[4] = {{0.0f, 4.0f}, {0.0f, -12.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}};
const Vector2 kShotMuzzles[4] = {{0.0f, 4.0f}, {0.0f, -12.0f}, {0.0f, -5.0f}, {4.0f, -5.0f}};
const Vector2 kShotVelocities[4] = {{0.0f, 8.0f}, {0.0f, -8.0f}, {8.0f, 0.0f}, {-8.0f, 0.0f}};
const float kLaserAngles[4] = {90.0f, -90.0f, 0.0f, 180.0f};

// Turns the wall number into a table index, so kWallRight, 4, gives 3. Anything outside the four
// walls falls back to 0, the top, which keeps the table reads in range.
int32_t WallIndex(const Entity_NPC& npc)
{
    return npc.I1 >= kWallTop && npc.I1 <= kWallRight ? npc.I1 - kWallTop : 0;
}

void FireOutOfWall(Entity_NPC& npc, const Vector2& muzzle, int32_t mode)
{
    Vector2 origin = npc.Position + muzzle;
    // Holds the shot's origin within the room by a margin of 5 on each side. Without a grid the
    // plain muzzle position is used.
    if (const RoomGrid* grid = Grid())
        origin = grid->ClampPosition(origin, 5.0f, 5.0f, 5.0f, 5.0f);
    npc.FireProjectiles(origin, kShotVelocities[WallIndex(npc)], mode, Entity_NPC::ProjectileParams());
}

void ShootLaserOutOfWall(Entity_NPC& npc)
{
    Entity_Laser* laser =
        ShootAngle(LaserBeam, npc.Position + npc.PositionOffset, kLaserAngles[WallIndex(npc)], 45, Vector2(), &npc);
    if (laser != nullptr)
    {
        // Set before the extra Update, so that the laser's first update already sees the new
        // depth.
        laser->DepthOffset = 1000.0f;
        laser->Update();
    }
    npc.PlaySound(SoundWallCrawlerShot, 1.0f, 2, false, 1.0f);
}

void Attack(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t frame = sprite.GetFrame();
    const int32_t wall = WallIndex(npc);
    if (npc.Type == NpcWallCrawlerShots && (frame == 10 || frame == 13 || frame == 16))
    {
        FireOutOfWall(npc, kShotMuzzles[wall], 0);
        if (frame == 10)
            npc.PlaySound(SoundWallCrawlerShot, 1.0f, 2, false, 1.0f);
    }
    else if (npc.Type == NpcWallCrawlerLaser && frame == 16)
    {
        ShootLaserOutOfWall(npc);
    }
    else if (npc.Type == NpcWallPatroller && frame == 10)
    {
        FireOutOfWall(npc, kPatrolMuzzles[wall], 2);
        npc.PlaySound(SoundWallCrawlerShot, 1.0f, 2, false, 1.0f);
    }
    // A coin is tossed on each attack call, not once per attack, so the patroller's direction when
    // it crawls on is random.
    if (npc.Type == NpcWallPatroller && (Random() & 1) == 0)
    {
        if (OnSideWall(npc))
            npc.V1.Y = -npc.V1.Y;
        else
            npc.V1.X = -npc.V1.X;
    }
    if (sprite.IsFinished(""))
        npc.State = kStateCrawl;
}

} // namespace

void AI_Type240(Entity_NPC& npc)
{
    // SlideAlong may leave the velocity unwritten and Attack does not set it, so this reset is
    // what makes a crawler stand at its goal and hold still while attacking.
    npc.Velocity = Vector2();
    if (npc.State == Entity_NPC::kStateInit)
        SetUp(npc);
    else if (npc.State == kStateCrawl)
        Crawl(npc);
    else if (npc.State == kStateAttack)
        Attack(npc);
}

namespace {

// Registration happens during static initialisation. The && chain stops at the first Register that
// returns false, leaving the kinds after it unregistered.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWallCrawlerShots, &AI_Type240) &&
                                          NpcRoutineTable::Register(NpcWallCrawlerLaser, &AI_Type240) &&
                                          NpcRoutineTable::Register(NpcWallPatroller, &AI_Type240) &&
                                          NpcRoutineTable::Register(NpcWallCrawlerFlame, &AI_Type240);

} // namespace
