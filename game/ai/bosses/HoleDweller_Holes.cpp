// The hole-dwelling boss's holes: the small ones swallow players and bombs and send out its
// hand (a slap, one big bomb, a fan of bombs), the big one lets the boss out elsewhere. Each
// shares its hit points with the boss.
#include "ai/bosses/HoleDweller.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "animation/AnmLayerState.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "entity/EntityList.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/ids/HoleDwellerIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace HoleDweller;

namespace {

// Counted from StateFrame 1, so the hole swallows for 30 updates and decides what to do on the
// 31st, or later if a player is still falling.
constexpr int32_t kSmallHoleOpenFrames = 30;
constexpr int32_t kBigHoleOpenFrames = 60;
constexpr int32_t kSlapHitCountdown = 30;
// The square of 70, compared with a squared length to avoid a square root.
constexpr float kSlamReachSquared = 4900.0f;
// Animation offsets are divided by this to get room units: an offset of 13 becomes 20.
constexpr float kNullToRoom = 0.65f;

void AllPlayersMayFallIn(Entity_NPC& hole)
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        if (auto* player = Entity_Player::From(Run::Player(i)))
            AI_HoleDweller_PlayerFallIn(*player, hole);
}

// The flipped and plain forms of an attack share a state. Other subtypes, such as the swallow-only
// one, get kStateAbove, which for a hole means lying open and swallowing.
int32_t StateOfSubType(int32_t subtype)
{
    if (subtype == HoleDwellerSlapFlipped || subtype == HoleDwellerSlap)
        return kStateSlap;
    if (subtype == HoleDwellerBigBombFlipped || subtype == HoleDwellerBigBomb)
        return kStateBigBomb;
    if (subtype == HoleDwellerFanFlipped || subtype == HoleDwellerFan)
        return kStateFan;
    return kStateAbove;
}

void SmallHoleSetUp(Entity_NPC& hole)
{
    hole.SetSize(hole.Size, Vector2(1.0f, 0.4f), static_cast<int32_t>(hole.GetGridCollisionPoints().size()));
    hole.SetCanShutDoors(false);
    // The hole can't be hurt until ReachOut brings the hand up and lifts this.
    hole.SetInvincible(true);
    hole.GetSprite().Play("SmallHoleOpen", true);
    hole.SetEntityCollisionClass(EntityCollisionClass::None);
    hole.GetSprite().SetFlipX((hole.SubType & 1) != 0);
    hole.State = StateOfSubType(hole.SubType);
    // HandSlap counts I2 down before the hand comes out, so about half the slapping holes strike
    // 30 updates later than the others.
    if ((Random() & 1u) != 0)
        hole.I2 = 30;
    hole.AddEntityFlags(EntityFlag::NoBloodSplat);
}

// Checked once, when a swallowing hole has opened. It needs the achievement, a chance of 8 in 100,
// a parent above 60 percent of its health and no living bomber in the room.
bool BomberMayComeOut(const Entity_NPC& hole)
{
    if (!Run::IsAchievementUnlocked(AchievementHoleDwellerBomber) || Random() % 100 >= 8)
        return false;
    const Entity* parent = hole.GetParent();
    if (parent == nullptr || HealthFraction(*parent) <= 0.6f)
        return false;
    for (Entity* bomber : QueryAll(NpcBombThrower, 0))
        if (bomber->Exists() && !bomber->IsDead())
            return false;
    return true;
}

void LetBomberOut(Entity_NPC& hole)
{
    auto* bomber = Entity_NPC::From(
        ActiveRoom().Spawn(NpcBombThrower, 0, hole.Position, Vector2(), hole.GetParent(), 0, Random()));
    if (bomber == nullptr)
        return;
    bomber->ClearEntityFlags(EntityFlag::Appearing);
    // The maximum is halved first and then copied, so the bomber starts at full health on the
    // smaller scale.
    bomber->MaxHitPoints *= 0.5f;
    bomber->HitPoints = bomber->MaxHitPoints;
    if (AnmLayerState* layer = bomber->GetSprite().GetLayerByName("Hole"))
        layer->Visible = false;
    bomber->State = 6;
    bomber->StateFrame = 1;
    bomber->Update();
}

void SwallowHole(Entity_NPC& hole, bool falling)
{
    ANM2& sprite = hole.GetSprite();
    hole.DepthOffset = -100.0f;
    // Once the closing animation has replaced SmallHoleOpen, the hole takes nothing more in and is
    // removed when it ends.
    if (!CurrentIs(sprite, "SmallHoleOpen"))
    {
        hole.SetEntityCollisionClass(EntityCollisionClass::None);
        if (sprite.IsFinished(""))
            hole.Remove();
        return;
    }
    if (hole.StateFrame == 0)
    {
        if (!sprite.IsFinished(""))
            return;
        hole.CollisionDamage = 1.0f;
        hole.StateFrame = 1;
        hole.SetEntityCollisionClass(EntityCollisionClass::Enemies);
        if (BomberMayComeOut(hole))
            LetBomberOut(hole);
        return;
    }
    AllPlayersMayFallIn(hole);
    hole.I1 += AI_HoleDweller_SwallowBombs(hole);
    if (hole.StateFrame++ <= kSmallHoleOpenFrames || falling)
        return;
    // One bomb makes the hole throw a big bomb back, two or more a fan, and none closes it. The
    // animation is left on SmallHoleOpen when it throws, so HandThrow at StateFrame 0 finds it
    // finished and brings out the hand.
    if (hole.I1 == 1)
        hole.State = kStateBigBomb;
    else if (hole.I1 >= 2)
        hole.State = kStateFan;
    else
        sprite.Play("SmallHoleClose", true);
    hole.StateFrame = 0;
    hole.I1 = 0;
}

// The shared start of the slap and both throws. From here the hand can be hit, and through the
// shared hit points so can the boss. StateFrame 1 marks the hand as out.
void ReachOut(Entity_NPC& hole, const char* animation)
{
    hole.CollisionDamage = 1.0f;
    hole.SetInvincible(false);
    hole.SetEntityCollisionClass(EntityCollisionClass::All);
    hole.GetSprite().Play(animation, true);
    hole.StateFrame = 1;
}

Vector2 SlamPoint(const Entity_NPC& hole)
{
    const ANM2& sprite = hole.GetSprite();
    if (sprite.MainAnimation.Data == nullptr)
        return hole.Position;
    const AnmFrame* null = sprite.MainAnimation.GetNullFrame("Slam");
    if (null == nullptr)
        return hole.Position;
    Vector2 offset(null->XPosition, null->YPosition);
    // A flipped sprite mirrors the hand, so the sideways offset must be mirrored too or the slam
    // would land on the wrong side.
    if (sprite.GetFlipX())
        offset.X = -offset.X;
    return hole.Position + offset / kNullToRoom;
}

// Players within 70 of the slam point take 1 damage and are pushed away from that point, not from
// the hole.
void Slam(Entity_NPC& hole)
{
    const Vector2 at = SlamPoint(hole);
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr || (player->Position - at).LengthSquared() >= kSlamReachSquared)
            continue;
        player->TakeDamage(1.0f, 0, EntityRef::FromEntity(&hole), kSlapHitCountdown);
        player->AddVelocity(UnitOrZero(player->Position - at) * 5.0f);
    }
    PlayNpcSound(hole, SoundHoleDwellerSlam, 1.0f, 2, 1.0f);
}

void HandSlap(Entity_NPC& hole)
{
    ANM2& sprite = hole.GetSprite();
    hole.DepthOffset = 0.0f;
    if (hole.StateFrame == 0)
    {
        // I2 is counted only after the opening animation has ended, because the first test cuts
        // the second short. From 30 it returns 31 times, from 0 once.
        if (!sprite.IsFinished("") || hole.I2-- >= 0)
            return;
        ReachOut(hole, "HandSlap");
        hole.SetTarget(RandomPlayer());
        return;
    }
    const Entity* target = hole.GetTarget();
    // StateFrame 1 means the hand stands still and 2 that it chases at speed 3. The Move and Stop
    // events below switch between them and so take effect on the next update. The target is picked
    // once, but its position is read afresh each time.
    if (hole.StateFrame == 2 && target != nullptr)
        hole.Velocity = UnitOrZero(target->Position - hole.Position) * 3.0f;
    else
        hole.Velocity *= 0.0f;
    if (sprite.IsEventTriggered("Move"))
        hole.StateFrame = 2;
    if (sprite.IsEventTriggered("Stop"))
        hole.StateFrame = 1;
    if (sprite.IsEventTriggered("Slam"))
        Slam(hole);
    if (sprite.IsFinished(""))
        hole.Remove();
}

// Variant 4 one time in ten, the glowing kind (with its bomb flag) two in ten, else the dropped kind.
void ThrowBomb(Entity_NPC& hole, const Vector2& at, const Vector2& velocity)
{
    const uint32_t roll = Random() % 100;
    const int32_t variant = roll < 10 ? BombChaser : (roll < 30 ? BombGlowing : BombDropped);
    // The same roll picks the variant and the flag, so rolls 10 to 29 get both. The 1 is 64 bits
    // wide so that a shift past bit 31 stays valid.
    const uint64_t flags = roll >= 10 && roll < 30 ? 1ull << TearFlagFire : 0ull;
    Entity* bomb = ActiveRoom().Spawn(EntBomb, variant, at, velocity, &hole, 0, Random());
    if (bomb == nullptr)
        return;
    bomb->ClearEntityFlags(EntityFlag::Appearing);
    if (auto* asBomb = Entity_Bomb::From(bomb))
        asBomb->SetFlags(flags);
}

// With no player to aim at the velocity is zero, and the bomb is simply put down at the hole.
Vector2 AimAtNearest(const Entity_NPC& hole, float speed)
{
    const Entity* player = NearestPlayer(hole.Position);
    return player != nullptr ? UnitOrZero(player->Position - hole.Position) * speed : Vector2();
}

// Plain rotation: (1, 0) turned by 90 degrees becomes (0, 1), which is clockwise on screen as Y
// grows downwards.
Vector2 Turned(const Vector2& v, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Vector2(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

void ThrowOne(Entity_NPC& hole)
{
    const Vector2 v = AimAtNearest(hole, 15.0f);
    // The start is flattened like the hole: aimed right, the bomb appears 75 away, aimed down only
    // 45.
    ThrowBomb(hole, Vector2(hole.Position.X + 5.0f * v.X, hole.Position.Y + 3.0f * v.Y), v);
}

void ThrowFan(Entity_NPC& hole)
{
    // Usually three bombs leave at 80 degrees to either side of the aim and along it. One time in
    // ten five leave 72 degrees apart, in a full circle.
    static constexpr float kThree[] = {-80.0f, 0.0f, 80.0f};
    static constexpr float kFive[] = {0.0f, -72.0f, -144.0f, -216.0f, -288.0f};
    const Vector2 v = AimAtNearest(hole, 12.0f);
    const Vector2 centre(hole.Position.X + 3.0f * v.X, hole.Position.Y + v.Y);
    const Vector2 o = v * 2.5f;
    const bool five = Random() % 100 < 10;
    const float* angles = five ? kFive : kThree;
    const int32_t count = five ? 5 : 3;
    // Offset and velocity turn by the same angle, so each bomb flies outward from the centre.
    // Aimed right, v is (12, 0), the centre lies 36 to the right and the middle bomb starts 30
    // beyond it.
    for (int32_t i = 0; i < count; ++i)
        ThrowBomb(hole, centre + Turned(o, angles[i]), Turned(v, angles[i]));
}

// Serves both throwing states, whether the hole was created with one or swallowed its way into it.
// The hole is removed when the throwing animation ends.
void HandThrow(Entity_NPC& hole)
{
    ANM2& sprite = hole.GetSprite();
    const bool fan = hole.State == kStateFan;
    hole.DepthOffset = 0.0f;
    if (hole.StateFrame == 0)
    {
        if (sprite.IsFinished(""))
            ReachOut(hole, fan ? "HandBombs" : "HandBigBomb");
        return;
    }
    if (sprite.IsEventTriggered("Shoot"))
    {
        if (fan)
            ThrowFan(hole);
        else
            ThrowOne(hole);
        PlayNpcSound(hole, SoundHoleDwellerThrow, 1.0f, 2, 1.0f);
    }
    if (sprite.IsFinished(""))
        hole.Remove();
}

void BigHoleSetUp(Entity_NPC& hole)
{
    hole.GetSprite().Play("BigHoleOpen", true);
    hole.State = kStateAbove;
    hole.SetCanShutDoors(false);
    hole.SetInvincible(true);
    hole.CollisionDamage = 0.0f;
    hole.SetSize(hole.Size, Vector2(1.0f, 0.4f), static_cast<int32_t>(hole.GetGridCollisionPoints().size()));
    hole.SetEntityCollisionClass(EntityCollisionClass::Enemies);
    hole.DepthOffset = -100.0f;
    hole.AddEntityFlags(EntityFlag::NoBloodSplat);
}

// What the big hole swallowed comes out as a small hole of the body's: a bomb thrower for two
// or more bombs, a slapper for one.
void LeaveSmallHole(Entity_NPC& hole)
{
    const int32_t subtype = hole.I1 >= 2 ? HoleDwellerBigBombFlipped : HoleDwellerSlap;
    Entity* parent = hole.GetParent();
    // Nothing is left behind when no bomb was swallowed or the parent is gone.
    if (hole.I1 >= 1 && parent != nullptr)
    {
        const RoomGrid* grid = Grid();
        const Vector2 spot = grid != nullptr ? grid->GetRandomPosition(0.0f) : hole.Position;
        if (Entity* small = ActiveRoom().Spawn(NpcHoleDweller, HoleDwellerSmallHole, spot, Vector2(), &hole, subtype, Random()))
        {
            small->ClearEntityFlags(EntityFlag::Appearing);
            small->MaxHitPoints = parent->MaxHitPoints;
            small->HitPoints = parent->HitPoints;
            // The new hole must belong to the body, not to this big hole, which is removed just
            // below; its copied hit points keep it level with the body.
            small->SetParent(parent);
        }
    }
    hole.I1 = 0;
    hole.Remove();
}

} // namespace

namespace HoleDweller {

bool ShareWithParent(Entity_NPC& hole)
{
    Entity* parent = hole.GetParent();
    if (parent == nullptr)
    {
        hole.Remove();
        return false;
    }
    // A hand at 80 and a body at 100 both end at 80, so damage to a hole reaches the body here.
    const float lower = std::min(hole.HitPoints, parent->HitPoints);
    hole.HitPoints = lower;
    parent->HitPoints = lower;
    // Checking that the parent is still alive stops a hole killed by the body's death from killing
    // the body again.
    if (hole.IsDead() && !parent->IsDead())
        parent->Kill();
    return true;
}

void UpdateSmallHole(Entity_NPC& hole, bool falling)
{
    switch (hole.State)
    {
    case kStateSetUp:
        SmallHoleSetUp(hole);
        break;
    case kStateAbove:
        SwallowHole(hole, falling);
        break;
    case kStateSlap:
        HandSlap(hole);
        break;
    case kStateBigBomb:
    case kStateFan:
        HandThrow(hole);
        break;
    default:
        break;
    }
}

// Waits at StateFrame 0 until the hole is open, swallows players and bombs for at least 60
// updates, then closes, and at the end of the closing animation hands its bomb count to
// LeaveSmallHole.
void UpdateBigHole(Entity_NPC& hole, bool falling)
{
    if (hole.State == kStateSetUp)
    {
        BigHoleSetUp(hole);
        return;
    }
    hole.DepthOffset = -100.0f;
    if (hole.State != kStateAbove)
        return;
    ANM2& sprite = hole.GetSprite();
    if (hole.StateFrame == 0)
    {
        if (sprite.IsFinished(""))
            hole.StateFrame = 1;
        return;
    }
    if (!CurrentIs(sprite, "BigHoleOpen"))
    {
        if (sprite.IsFinished(""))
            LeaveSmallHole(hole);
        return;
    }
    AllPlayersMayFallIn(hole);
    hole.I1 += AI_HoleDweller_SwallowBombs(hole);
    // StateFrame advances even while a player is falling, so the hole closes on the first update
    // after the fall if its 60 are already over.
    if (hole.StateFrame++ > kBigHoleOpenFrames && !falling)
        sprite.Play("BigHoleClose", false);
}

} // namespace HoleDweller
