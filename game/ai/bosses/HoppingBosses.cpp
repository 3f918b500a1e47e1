// Bosses that stand and taunt with an attack, hop from cell to cell, or jump high and land with a
// shockwave: one bursts shots, the other fires a laser and lets flies out, or lobs a big shot
// and lets hoppers out.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// These are the states of AI_Type20. Choose is the hub: a finished taunt, hop or jump falls back
// to it, and a jump passes through TakeOff before Airborne.
constexpr int32_t kStateChoose = 3;
constexpr int32_t kStateHop = 4;
constexpr int32_t kStateTakeOff = 6;
constexpr int32_t kStateAirborne = 7;
constexpr int32_t kStateTaunt = 8;
// The choices must stay 0, 1 and 2, because DrawChoice takes them straight from a remainder by
// three and moves from one to another with the same remainder.
constexpr int32_t kChoiceHop = 0;
constexpr int32_t kChoiceTaunt = 1;
constexpr int32_t kChoiceJump = 2;
// This is a third value of I1, beside the 0 and 1 that tell the first leap of a double jump from
// the second.
constexpr int32_t kLandingOpeningDrop = 2;
constexpr int32_t kFastWatch = 2;
// Hop speeds the animation up by this factor and HopStep divides its push by it, because more than
// one step can then run in a single update.
constexpr float kFastWatchSpeed = 1.43f;
constexpr int32_t kTwinTries = 20;
// The floor on which the boss drops in from above instead of appearing.
constexpr int32_t kDropStage = 7;
constexpr uint32_t kFlyPartition = 8;
constexpr uint64_t kHeavyArcFlags = 0xa;

// Snaps a position to the nearest cell centre; cells are 40 units wide and the first centre lies
// at (40, 120). Adding 0.5 before the cast does the rounding: (130, 175) gives 2.75 and 1.875, so
// column 2, row 1 and the centre (120, 160). Without a grid the position comes back unchanged.
Vector2 CentreOfCellAt(const Vector2& position)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return position;
    const int32_t column = static_cast<int32_t>((position.X - 40.0f) / 40.0f + 0.5f);
    const int32_t row = static_cast<int32_t>((position.Y - 120.0f) / 40.0f + 0.5f);
    const int32_t index = column >= 0 && column < grid->GetWidth() && row >= 0 && row < grid->GetHeight()
                              ? column + row * grid->GetWidth()
                              : -1;
    return Vector2(static_cast<float>(index % grid->GetWidth()) * 40.0f + 40.0f,
                   static_cast<float>(index / grid->GetWidth()) * 40.0f + 120.0f);
}

bool FreeAt(const Vector2& position)
{
    return CollisionAt(position) == 0;
}

// The result stays at 1e9 when there is no player, which lets BringTwin accept its first spot.
float NearestPlayerDistance(const Vector2& point)
{
    float best = 1e9f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        if (const Entity* player = Run::Player(i))
            best = std::min(best, (player->Position - point).Length());
    }
    return best;
}

// Looks for a spot at twice the boss's size in a random direction and stops at the first one more
// than 80 units from the players. If all tries fail, the last spot is used anyway, so a twin is
// asked for in any case.
void BringTwin(Entity_NPC& npc)
{
    Vector2 spot = npc.Position;
    for (int32_t i = 0; i < kTwinTries; ++i)
    {
        spot = npc.Position + RandomUnit() * (2.0f * npc.Size);
        if (NearestPlayerDistance(spot) > 80.0f)
            break;
    }
    ActiveRoom().Spawn(npc.Type, npc.Variant, spot, npc.Velocity, &npc, npc.SubType, Random());
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateChoose;
    npc.I1 = 0;
    // The twin has the same type and subtype and also runs SetUp. The test on SpawnerType keeps it
    // from bringing a twin of its own, which would go on without end.
    if (npc.Type == NpcHoppingBoss && npc.SubType == BossFormSecond && npc.SpawnerType != NpcHoppingBoss)
        BringTwin(npc);
    if (npc.Type == NpcLaserHopperBoss && npc.Variant == BossFormSecond)
        npc.SplatColor = ColorMod(0.02f, 0.05f, 0.05f, 1.0f, 0.0f, 0.0f, 0.0f);
    const StepFacts facts = CurrentStepFacts();
    // On the drop floor this replaces the Choose state set above, so the boss's first act is a
    // landing. The sprite has to be put into the falling animation here because TakeOff, which
    // normally does it, is skipped.
    if (facts.Stage == kDropStage && facts.StageType == StageTypeAlternative)
    {
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.State = kStateAirborne;
        npc.I1 = kLandingOpeningDrop;
        npc.GetSprite().Play("JumpDown", false);
    }
}

// Picks the next action and stores it in I2, so that the next draw can tell a repeat.
int32_t DrawChoice(Entity_NPC& npc)
{
    int32_t e = 0;
    if (npc.Type == NpcLaserHopperBoss && npc.Variant == 0)
    {
        const float dy = std::abs(npc.Position.Y - TargetPositionOf(npc).Y);
        // The nearer the boss is to the target's row, the likelier the laser. With a height
        // difference of 45, a draw of 0.6 gives a limit of 50 and a taunt, while 0.4 gives a limit
        // of 40 and a jump or hop.
        if (dy < 20.0f + 50.0f * RandomFloat())
            e = kChoiceTaunt;
        else
            e = Random() % 2 == 0 ? kChoiceJump : kChoiceHop;
    }
    else
    {
        e = static_cast<int32_t>(Random() % 3);
        // This form does not jump; its jumps count as taunts, which makes taunts about twice as
        // frequent as hops.
        if (npc.Type == NpcHoppingBoss && npc.SubType == BossFormThird && e == kChoiceJump)
            e = kChoiceTaunt;
    }
    // Adding 1 or 2 modulo three lands on a different choice whatever the first was: 2 becomes 0
    // or 1. This comes after the row test, so even a boss level with its target seldom fires twice
    // running.
    if (npc.Type == NpcLaserHopperBoss && e == npc.I2 && RandomFloat() < 0.9f)
        e = (e + 1 + static_cast<int32_t>(Random() & 1)) % 3;
    npc.I2 = e;
    return e;
}

void Choose(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.SetAnimation("Walk") && sprite.GetAnimationData("Walk") != nullptr)
    {
        sprite.SetFrame(0.0f);
        sprite.MainAnimation.Playing = false;
    }
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    const int32_t e = DrawChoice(npc);
    if (e == kChoiceJump)
    {
        npc.State = kStateTakeOff;
        npc.PlaySound(SoundBossLeap, 1.0f, 2, false, ChampionPitch(npc));
        MakeCurrent(sprite, "JumpUp");
    }
    else if (e == kChoiceTaunt)
    {
        npc.State = kStateTaunt;
        MakeCurrent(sprite, "Taunt");
        sprite.FlipX = npc.Position.X < TargetPositionOf(npc).X;
    }
    else
    {
        npc.State = kStateHop;
        npc.PlaySound(SoundBossLeap, 0.5f, 2, false, ChampionPitch(npc));
        MakeCurrent(sprite, "Walk");
    }
    // AI_Type20 raises the counter after the state has run, so the chosen state starts with a
    // StateFrame of 1.
    npc.StateFrame = 0;
}

// Each attack hangs on one exact StateFrame. The counter grows by one per update in this state, so
// the attack comes once per taunt.
void Taunt(Entity_NPC& npc)
{
    if (npc.Type == NpcHoppingBoss && npc.StateFrame == 24)
    {
        npc.PlaySound(SoundBossBurst, 1.0f, 2, false, ChampionPitch(npc));
        npc.FireBossProjectiles(13, TargetPositionOf(npc), 0.0f, Entity_NPC::ProjectileParams());
    }
    else if (npc.Type == NpcLaserHopperBoss && npc.Variant == 0 && npc.StateFrame == 20)
    {
        // Choose set FlipX when the target was to the right, and the beam goes the way the sprite
        // faces, even if the target has since moved to the other side.
        const float angle = npc.GetSprite().FlipX ? 0.0f : 180.0f;
        if (Entity* laser = ShootAngle(LaserBeam, npc.Position, angle, 30, Vector2(0.0f, -20.0f), &npc))
        {
            laser->DepthOffset = 3000.0f;
            laser->Update();
        }
    }
    else if (npc.Type == NpcLaserHopperBoss && npc.Variant == BossFormSecond && npc.StateFrame == 29)
    {
        Entity* shot = npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams());
        if (auto* projectile = Entity_Projectile::From(shot))
        {
            projectile->FallingAccel = -0.3f;
            projectile->ProjectileFlags |= kHeavyArcFlags;
            projectile->Scale = 1.6f;
            // Both the scaling and the offset lower the speed: a shot that starts at 5 ends at 3.5
            // - 13 = -9.5.
            projectile->FallingSpeed = projectile->FallingSpeed * 0.7f - 13.0f;
            ColorMod grey;
            grey.SetColorize(0.5f, 0.5f, 0.5f, 1.0f);
            projectile->SetColor(grey, -1, 255, false, false);
        }
    }
    if (npc.StateFrame > (npc.Type == NpcHoppingBoss ? 67 : 74))
    {
        npc.StateFrame = 0;
        npc.State = kStateChoose;
    }
}

// One movement step of a hop; the hop runs as many as the animation advanced.
void HopStep(Entity_NPC& npc, const Vector2& t, bool fast)
{
    // A zero TargetPosition means that no landing cell is chosen yet. Once chosen, the cell is
    // kept for the whole hop, so the boss does not follow a target that moves on. While the target
    // stands on a blocked cell, the test is repeated at each step and the boss only brakes.
    if (npc.TargetPosition == Vector2() && FreeAt(t))
        npc.TargetPosition = CentreOfCellAt(t);
    if (npc.TargetPosition == Vector2())
    {
        npc.Friction *= 0.8f;
    }
    else
    {
        // Frames 8 to 23 are the time off the ground, during which the boss does not collide with
        // other entities.
        const bool airborne = npc.StateFrame >= 8 && npc.StateFrame <= 23;
        npc.SetEntityCollisionClass(airborne ? EntityCollisionClass::None : EntityCollisionClass::All);
        if (npc.GetSprite().GetFrame() == 23)
            npc.PlaySound(SoundBossLand, 0.5f, 2, false, ChampionPitch(npc));
        if (npc.StateFrame < 24)
        {
            const Vector2 d = npc.TargetPosition - npc.Position;
            // The tiny substitute length avoids a division by zero when the boss is already on the
            // cell; the push is then zero because d is zero.
            const float length = d.Length() == 0.0f ? 0.001f : d.Length();
            // Dividing by the length makes the push 1.2 at any distance. For d = (30, 40) the
            // length is 50, k is 0.024 and the push is (0.72, 0.96).
            float k = 1.2f / length;
            if (npc.Type == NpcLaserHopperBoss && npc.SubType == BossFormSecond)
                k *= 1.5f;
            npc.Velocity += d * k / npc.Friction / (fast ? kFastWatchSpeed : 1.0f);
            npc.Friction *= 0.9f;
            npc.GetSprite().FlipX = npc.Velocity.X > 0.0f;
        }
        else if (npc.StateFrame <= 44)
        {
            npc.Friction *= 0.8f;
        }
        else
        {
            // Reached at frame 45. Clearing the cell makes a following hop aim afresh at where the
            // target is by then.
            npc.TargetPosition = Vector2();
            npc.StateFrame = 0;
            if (Random() % 2 == 0)
            {
                npc.State = kStateChoose;
            }
            else
            {
                npc.PlaySound(SoundBossLeap, 0.4f, 2, false, ChampionPitch(npc));
                Restart(npc.GetSprite(), "Walk");
            }
        }
    }
    ++npc.StateFrame;
}

// Runs HopStep until StateFrame catches up with the animation, at least once per update. With
// StateFrame at 10 and the animation at 12, the steps for 10 and 11 run and the counter reaches
// 12.
void Hop(Entity_NPC& npc, const Vector2& t)
{
    const bool fast = CurrentStepFacts().RoomWatchState == kFastWatch;
    if (fast)
        npc.GetSprite().SetPlaybackSpeed(kFastWatchSpeed);
    do
    {
        HopStep(npc, t, fast);
    } while (npc.State == kStateHop && npc.StateFrame < npc.GetSprite().GetFrame());
    // HopStep has already counted its steps, and AI_Type20 adds one more after the switch; this
    // takes that one back.
    --npc.StateFrame;
}

void TakeOff(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.StateFrame <= 10)
        return;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.StateFrame = 0;
    npc.State = kStateAirborne;
    // Airborne reads a zero TargetPosition as "choose a landing", so a cell left from before must
    // not survive the take-off.
    npc.TargetPosition = Vector2();
    MakeCurrent(npc.GetSprite(), "JumpDown");
}

// Counts the living enemies again before the second hopper, so that the first one counts towards
// the limit of three. The sound is louder when there is room for both.
void ReleaseHoppers(Entity_NPC& npc)
{
    if (AliveEnemies(npc) >= 3)
        return;
    if (Entity* first = Spawn(NpcRingHopper, 1, npc.Position, Vector2(5.0f, 0.0f), &npc))
        first->HitPoints -= 5.0f;
    if (AliveEnemies(npc) < 3)
    {
        npc.PlaySound(SoundMonsterSummon, 1.5f, 2, false, 1.0f);
        if (Entity* second = Spawn(NpcRingHopper, 1, npc.Position, Vector2(-5.0f, 0.0f), &npc))
            second->HitPoints -= 5.0f;
        return;
    }
    npc.PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
}

void ReleaseFlies(Entity_NPC& npc)
{
    // The limit is tested once for the whole batch: with four enemies alive, four more flies can
    // still come.
    if (AliveEnemies(npc) >= 5)
        return;
    const int32_t n = npc.SubType == BossFormSecond ? 2 : 4;
    npc.PlaySound(SoundMonsterSummon, n == 2 ? 1.0f : 1.5f, 2, false, 1.0f);
    // A batch of two uses the first two entries and flies out to the right and left.
    const Vector2 velocities[4] = {{5.0f, 0.0f}, {-5.0f, 0.0f}, {0.0f, 5.0f}, {0.0f, -5.0f}};
    for (int32_t i = 0; i < n; ++i)
    {
        auto* fly = Entity_NPC::From(
            Spawn(NpcSpittingFly, 0, npc.Position + RandomUnit() * npc.Size, velocities[i], &npc));
        if (fly != nullptr)
            fly->DiesOnPlayerTouch = true;
    }
}

void Land(Entity_NPC& npc)
{
    npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
    ActiveRoom().StartRoomShockwave(npc.Position, 0.035f, 10, 0.025f);
    if (npc.Type == NpcHoppingBoss)
    {
        npc.FireBossProjectiles(18, Vector2(), 0.0f, Entity_NPC::ProjectileParams());
        return;
    }
    // A jump of this boss has two landings. The first, with I1 at 0, leaves creep or fires shots,
    // and the second lets monsters out. The opening drop has I1 at 2 and so lets monsters out too.
    if (npc.I1 == 0)
    {
        if (npc.Variant == BossFormSecond)
        {
            if (Entity* creep = SpawnEffect(EffectBlackCreep, npc.Position, &npc, 0, 3.0f))
                creep->SetParent(&npc);
            return;
        }
        Entity_NPC::ProjectileParams params;
        params.Scale = 1.4f;
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
        return;
    }
    if (npc.Variant == BossFormSecond)
        ReleaseHoppers(npc);
    else
        ReleaseFlies(npc);
}

void ChooseLanding(Entity_NPC& npc, const Vector2& t)
{
    Vector2 p = t;
    const Entity* first = Run::Player(0);
    // The opening drop lands behind the first player's movement. With sizes of 30 and 10 and a
    // player running right, the point lies 45 units left of the target.
    if (npc.I1 == kLandingOpeningDrop && first != nullptr)
        p = t - UnitOrZero(first->Velocity) * (npc.Size + first->Size + 5.0f);
    if (!FreeAt(p))
        return;
    npc.TargetPosition = CentreOfCellAt(p);
    // No leap has carried the boss here, so it is placed on its landing cell at once.
    if (npc.I1 == kLandingOpeningDrop)
        npc.Position = npc.TargetPosition;
}

// Steers towards the landing cell up to frame 31, then brakes, collides again from frame 33, lands
// at 34 and rests until 73. Without a free landing cell it brakes in place, but the frames run on
// and the landing still happens.
void Airborne(Entity_NPC& npc, const Vector2& t)
{
    if (npc.TargetPosition == Vector2())
        ChooseLanding(npc, t);
    if (npc.TargetPosition != Vector2() && npc.StateFrame < 32)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        const Vector2 d = npc.TargetPosition - npc.Position;
        // The push has a part that grows with distance and a fixed part: at 100 units it is 0.6 +
        // 0.3 = 0.9 before the division by Friction.
        npc.Velocity += (d * 0.006f + UnitOrZero(d) * 0.3f) / npc.Friction;
    }
    else
    {
        npc.Friction *= 0.8f;
    }
    if (npc.StateFrame > 73)
    {
        npc.TargetPosition = Vector2();
        if (npc.I1 == kLandingOpeningDrop)
            npc.I1 = 0;
        // I1 decides whether another leap follows. A normal double jump goes from 0 to 1 and back
        // to 0. After the opening drop, 2 becomes 0 and then 1, so the laser hopper leaps once
        // more while the other boss goes on to choose.
        if (npc.Type == NpcLaserHopperBoss)
            npc.I1 = npc.I1 == 0 ? 1 : 0;
        npc.StateFrame = 0;
        if (npc.I1 != 0)
        {
            npc.State = kStateTakeOff;
            MakeCurrent(npc.GetSprite(), "JumpUp");
        }
        else
        {
            npc.State = kStateChoose;
        }
        return;
    }
    if (npc.StateFrame >= 33)
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    if (npc.StateFrame == 34)
        Land(npc);
}

// Strikes one frame before Airborne calls Land, so the flies which that landing lets out are not
// hit by it.
void CrushFliesOnLanding(Entity_NPC& npc)
{
    const bool landing = (npc.State == kStateAirborne && npc.StateFrame == 33) ||
                         (npc.State == kStateHop && npc.StateFrame == 23);
    EntityList* list = ActiveRoom().RoomEntities();
    if (!landing || list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(npc.Position, 70.0f, kFlyPartition))
    {
        if (entity->Type == NpcSpittingFly && entity->Variant == 0)
            entity->TakeDamage(30.0f, 0, EntityRef::FromEntity(&npc), 30);
    }
}

} // namespace

// Shared by both boss types, which the state functions tell apart by Type, Variant and SubType.
// The fly check has to come before the switch, because it reads the state and frame that the
// switch may change.
void AI_Type20(Entity_NPC& npc)
{
    npc.Friction *= 0.9f;
    const Vector2 t = npc.CalcTargetPosition(0.0f);
    if (npc.Type == NpcLaserHopperBoss && npc.Variant == 0)
        CrushFliesOnLanding(npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        SetUp(npc);
        break;
    case kStateChoose:
        Choose(npc);
        break;
    case kStateTaunt:
        Taunt(npc);
        break;
    case kStateHop:
        Hop(npc, t);
        break;
    case kStateTakeOff:
        TakeOff(npc);
        break;
    case kStateAirborne:
        Airborne(npc, t);
        break;
    default:
        break;
    }
    ++npc.StateFrame;
}

namespace {

// The && means that the second type is registered only if the first registration succeeded.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcHoppingBoss, &AI_Type20) &&
                                          NpcRoutineTable::Register(NpcLaserHopperBoss, &AI_Type20);

} // namespace
