// Two bosses with a weaker-looking second phase: a floater that dashes across the room and goes
// on headless and bleeding below a third of its health, and a walker that loses its head below
// half of it.
#include <algorithm>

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
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Both bosses use these numbers. For type 64 kStateDash is its shooting attack, with no dash in
// it, and kStateHeadless is unused there: that boss keeps its missing head in I1, so the same
// float, summon and shoot states serve with and without it.
constexpr int32_t kStateFloat = 4;
constexpr int32_t kStateDash = 8;
constexpr int32_t kStateHeadless = 9;
constexpr int32_t kStateSummon = 13;
// The smallest Y the floater may have; AI_Type63 enforces it at the start of each update.
constexpr float kTopLimit = 170.0f;
constexpr float kDashSpeed = 18.0f;
// How far past the wall the dash goes before it comes back in from the other side.
constexpr float kWrapOut = 200.0f;
constexpr float kWrapIn = 80.0f;
// The dash starts moving after this frame of AttackDashStart, before that animation has ended.
constexpr int32_t kDashWindUpFrames = 23;
constexpr int32_t kHeadlessRingShotCount = 10;
constexpr uint64_t kShotArcsAndHeavy = 0x6;
constexpr int32_t kHeadLayer = 1;

ColorMod FullTint(float r, float g, float b, float a)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    return color;
}

Entity_NPC::ProjectileParams ShotParams(float velocityMulti)
{
    Entity_NPC::ProjectileParams params;
    params.VelocityMulti = velocityMulti;
    return params;
}

void RingOfSix(Entity_NPC& npc, const Vector2& from, const Entity_NPC::ProjectileParams& params)
{
    npc.FireProjectiles(from, Vector2(8.0f, 6.0f), 9, params);
}

// Type 63.

void FloaterGoesHeadless(Entity_NPC& npc)
{
    // A one-way step: AI_Type63 skips it once this state is set, and FloaterBleeds does not leave
    // the state, so healing above a third does not bring the head back.
    npc.State = kStateHeadless;
    Spawn(EntEffect, EffectBloodBurst, npc.Position, Vector2(), &npc);
    npc.BloodExplode();
    npc.GetSprite().Play("HeadWalk", false);
}

void FloaterFloats(Entity_NPC& npc, const Vector2& d)
{
    npc.Pathfinder.MoveRandomlyBoss(false);
    npc.AnimWalkFrame("FullFloat", "FullFloat", 1.0f);
    // Rolled a frame at a time, 1 in 40. With three or more enemies alive the code falls through
    // to the dash test instead.
    if (Random() % 40 == 0 && AliveEnemies(npc) < 3)
    {
        npc.State = kStateSummon;
        Restart(npc.GetSprite(), "Attack1");
        npc.StateFrame = 0;
        return;
    }
    // The first form dashes when the target is within 20 units of its row. The second also passes
    // this test one time in four from any row, so with the 1 in 5 roll below it dashes from out of
    // row about once in 20 frames.
    const bool inRow = std::abs(d.Y) < 20.0f || (npc.SubType == BossFormSecond && Random() % 4 == 0);
    if (inRow && Random() % 5 == 0 && !npc.HasEntityFlags(kDisabled))
    {
        npc.PlaySound(SoundBossDash, 1.0f, 2, false, 1.0f);
        // The flip fixes the direction for the whole dash; FloaterDashes reads it back and does
        // not look at the target's side again.
        npc.GetSprite().FlipX = d.X < 0.0f;
        Restart(npc.GetSprite(), "AttackDashStart");
        // Remembers where the dash began, since it ends when the boss comes past this X again.
        npc.TargetPosition = npc.Position;
        npc.State = kStateDash;
        // During a dash StateFrame counts trips round the room, not frames.
        npc.StateFrame = 0;
    }
}

void FloaterSummons(Entity_NPC& npc)
{
    // StateFrame goes up by one a call, so the attack happens once, 25 frames in. The boss floats
    // again from frame 36.
    if (npc.StateFrame == 25)
    {
        npc.PlaySound(SoundBossCry, 1.0f, 2, false, 1.0f);
        // The second form fires a ring where the first calls in a fly.
        if (npc.SubType == BossFormSecond)
        {
            RingOfSix(npc, npc.Position, Entity_NPC::ProjectileParams());
        }
        else
        {
            npc.PlaySound(SoundMonsterSummon, 0.8f, 2, false, 1.0f);
            Spawn(NpcAttackingFly, 0, npc.Position + RandomUnit() * 50.0f, Vector2(), &npc);
        }
    }
    else if (npc.StateFrame > 35)
    {
        npc.State = kStateFloat;
    }
    ++npc.StateFrame;
}

void FloaterDashes(Entity_NPC& npc, const Vector2& d)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsFinished(""))
        sprite.Play("AttackDash", false);
    const bool pastWindUp = sprite.IsPlaying("AttackDashStart") && sprite.GetFrame() > kDashWindUpFrames;
    if (sprite.IsPlaying("AttackDash") || pastWindUp)
    {
        // Set anew each frame, so the damping in AI_Type63 does not slow the dash.
        npc.Velocity.X = sprite.FlipX ? -kDashSpeed : kDashSpeed;
        if (npc.SubType == BossFormSecond)
        {
            // The second form drifts towards the target's row while dashing. The push grows with
            // the distance and is capped at 0.4 beyond 40 units: a target 20 below gives f = -0.2
            // and adds 0.2, one 100 below adds 0.4. Both are divided by Friction, so 0.4 becomes
            // 0.5 at a friction of 0.8.
            const float f = d.Y / -100.0f;
            if (f > 0.4f)
                npc.Velocity.Y -= 0.4f / npc.Friction;
            else if (f < -0.4f)
                npc.Velocity.Y += 0.4f / npc.Friction;
            else
                npc.Velocity.Y -= f / npc.Friction;
        }
    }
    const Vector2 topLeft = RoomTopLeft();
    const Vector2 bottomRight = RoomBottomRight();
    // With walls at x 60 and 580, a dash to the right runs on to 780 and comes back in from -20.
    // The velocity is kept, so the boss goes on in the same direction.
    if (npc.Velocity.X > 0.0f && npc.Position.X > bottomRight.X + kWrapOut)
    {
        npc.Position.X = topLeft.X - kWrapIn;
        ++npc.StateFrame;
    }
    else if (npc.Velocity.X < 0.0f && npc.Position.X < topLeft.X - kWrapOut)
    {
        npc.Position.X = bottomRight.X + kWrapIn;
        ++npc.StateFrame;
    }
    const bool backPastStart = (npc.Velocity.X < 0.0f && npc.Position.X < npc.TargetPosition.X) ||
                               (npc.Velocity.X > 0.0f && npc.Position.X > npc.TargetPosition.X);
    // Needs one trip round first. Without the count the test would hold as soon as the boss had
    // moved from its starting point, and the dash would end at once.
    if (npc.StateFrame >= 1 && backPastStart)
        npc.State = kStateFloat;
}

void FloaterBleeds(Entity_NPC& npc, const Vector2& d)
{
    // Replaces the WallsY class that AI_Type63 sets at the start of each update, so it has to be
    // repeated here each frame.
    npc.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    npc.MakeSplat(0.6f + 0.6f * RandomFloat());
    const Entity_NPC::ProjectileParams params = ShotParams(1.3f);
    const Vector2 target = TargetPositionOf(npc);
    if (npc.SubType == BossFormSecond)
    {
        // The cooldown is tested and lowered on one frame in seven. It is set to 8 and drops to 7
        // in the same pass, so at least 56 frames lie between two attacks.
        if (npc.IsFrame(7, npc.Index))
        {
            const RoomGrid* grid = Grid();
            // With no grid the line of sight counts as clear.
            const bool clear = grid == nullptr || grid->CheckLine(npc.Position, target, 3, 0);
            if (npc.ProjectileCooldown <= 0 && d.Length() < 300.0f && clear)
            {
                npc.ProjectileCooldown = 8;
                // The shot follows the animation: the delay starts at 19, is lowered in this same
                // update, and the ring leaves 18 frames later.
                npc.ProjectileDelay = 19;
                Restart(npc.GetSprite(), "HeadAttack");
            }
            if (npc.ProjectileCooldown > 0)
                --npc.ProjectileCooldown;
        }
        if (npc.ProjectileDelay > 0)
            --npc.ProjectileDelay;
        if (npc.ProjectileDelay == 0)
        {
            npc.PlaySound(SoundBossSpit, 1.0f, 2, false, 1.0f);
            // Moves the delay off 0, or the ring would be fired again on the next frame.
            npc.ProjectileDelay = -1;
            npc.FireBossProjectiles(kHeadlessRingShotCount, target, 0.0f, Entity_NPC::ProjectileParams());
        }
    }
    else
    {
        Entity_NPC::ShotSettings settings;
        settings.Cooldown = 8;
        settings.Delay = 19;
        settings.Mode = 2;
        settings.Params = params;
        // A true result starts the attack animation; the sound waits for the frame on which the
        // delay stands at 0.
        if (npc.FireProjectilesAtTarget(settings, 300.0f))
            Restart(npc.GetSprite(), "HeadAttack");
        else if (npc.ProjectileDelay == 0)
            npc.PlaySound(SoundBossSpit, 1.0f, 2, false, 1.0f);
    }
    if (npc.GetSprite().IsFinished(""))
        npc.GetSprite().Play("HeadWalk", false);
    // The headless floater goes after the target only when its cooldown has run out, so it drifts
    // for a while after an attack. At a friction of 0.8 the push is 0.625 a frame.
    if (npc.ProjectileCooldown <= 0)
        npc.Velocity += UnitOrZero(d) * (0.5f / npc.Friction);
}

// Type 64.

void ColourLikeTheBoss(Entity* effect, const Entity_NPC& npc)
{
    // Accepts null so that LoseHead can pass on a failed spawn without a test of its own.
    if (effect != nullptr)
        effect->SetColor(npc.SplatColor, -1, 255, false, true);
}

void TrailSplats(Entity_NPC& npc)
{
    // This trail belongs to the first form, one splat in three frames.
    if (npc.SubType != 0 || !npc.IsFrame(3, 0))
        return;
    Entity* splat = Spawn(EntEffect, EffectBloodSplat, npc.Position + RandomUnit() * 20.0f, Vector2(), &npc);
    if (splat == nullptr)
        return;
    // Gives a scale between 0.4 and 0.9.
    const float s = 0.4f + 0.5f * RandomFloat();
    splat->GetSprite().Scale = Vector2(s, s);
    ColourLikeTheBoss(splat, npc);
    splat->Update();
}

void LoseHead(Entity_NPC& npc)
{
    // I1 is the mark for a lost head. AI_Type64 calls this only while it is 0, so the head comes
    // off once and stays off after healing.
    npc.I1 = 1;
    AnmLayerState* head = npc.GetSprite().GetLayer(kHeadLayer);
    // The burst appears where the head layer is drawn. If the sprite has no such layer it appears
    // at the boss's own position.
    const Vector2 offset = head != nullptr ? head->Offset : Vector2();
    Entity* burst = Spawn(EntEffect, EffectExplosion, npc.Position + offset, Vector2(), &npc);
    npc.BloodExplode();
    if (head != nullptr)
        head->Visible = false;
    ColourLikeTheBoss(burst, npc);
    // Headless walking uses another movement routine, so the old path target is dropped here.
    npc.ResetPathFinderTarget();
}

void LayCreep(Entity_NPC& npc)
{
    if (!npc.IsFrame(7, 0))
        return;
    Entity* creep = Spawn(EntEffect, npc.SubType == 0 ? EffectGreenCreep : EffectDarkCreep, npc.Position, Vector2(), &npc);
    if (creep == nullptr)
        return;
    creep->GetSprite().Scale = Vector2(2.0f, 2.0f);
    creep->Update();
}

void ShedderShoots(Entity_NPC& npc)
{
    Run::PlaySound(SoundBossSpit, 1.0f, 2, false, ChampionPitch(npc));
    if (npc.SubType == 0)
    {
        Entity* shot = npc.FireBossProjectiles(1, TargetPositionOf(npc), 10.0f, Entity_NPC::ProjectileParams());
        // Covers a shot that could not be made; the changes below need a real projectile.
        if (auto* projectile = Entity_Projectile::From(shot))
        {
            projectile->ProjectileFlags |= kShotArcsAndHeavy;
            projectile->Scale = 1.6f;
            projectile->FallingAccel -= 0.3f;
            // A falling speed of 0 becomes -13 and one of 10 becomes -6, so the shot's starting
            // value still counts, but less.
            projectile->FallingSpeed = projectile->FallingSpeed * 0.7f - 13.0f;
            projectile->SetColor(FullTint(0.4f, 2.0f, 0.5f, 1.0f), -1, 255, false, true);
        }
        return;
    }
    Entity_NPC::ProjectileParams params;
    params.Color = ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f);
    params.Color.SetColorize(3.0f, 3.0f, 3.0f, 1.0f);
    // The ring starts 30 units above the boss's position.
    RingOfSix(npc, npc.Position + Vector2(0.0f, -30.0f), params);
}

void ShedderChoosesAttack(Entity_NPC& npc, const Vector2& d, const char* summon, const char* shot, bool face)
{
    // A winning summon roll ends the choice for this frame even when four or more enemies stop the
    // summon, so no shot is rolled after it.
    if (Random() % 40 == 0)
    {
        if (AliveEnemies(npc) < 4)
        {
            npc.State = kStateSummon;
            npc.StateFrame = 0;
            Restart(npc.GetSprite(), summon);
        }
        return;
    }
    // One chance in 20 a frame, with the target closer than 230 units.
    if (Random() % 20 == 0 && d.Length() < 230.0f)
    {
        npc.State = kStateDash;
        // Only the boss with its head turns to the target here; the headless one keeps the side it
        // had.
        if (face)
            npc.GetSprite().FlipX = d.X < 0.0f;
        // The attack timings in ShedderRunsState count from this zero.
        npc.StateFrame = 0;
        Restart(npc.GetSprite(), shot);
    }
}

void ShedderSummonsWithHead(Entity_NPC& npc)
{
    Run::PlaySound(SoundBossCry, 1.0f, 2, false, 1.0f);
    Run::PlaySound(SoundMonsterSummon, 1.2f, 2, false, 1.0f);
    const Vector2 r = RandomUnit() * 10.0f;
    if (npc.SubType == 0)
    {
        // The kind is drawn once, so both worms are alike. They stand on opposite sides of the
        // boss, 10 units out.
        const int32_t type = (Random() & 1) != 0 ? static_cast<int32_t>(NpcShootingWorm) : static_cast<int32_t>(NpcChargingWorm);
        Spawn(type, 0, npc.Position + r, Vector2(), &npc);
        Spawn(type, 0, npc.Position - r, Vector2(), &npc);
        return;
    }
    Spawn(NpcHopper, 1, npc.Position + r, Vector2(), &npc);
}

void ShedderSummonsHeadless(Entity_NPC& npc, int32_t frameBefore)
{
    // The two forms read different counters: frameBefore is the value before this update's
    // increment and StateFrame the one after. The flies come when the old value is 25, the spider
    // when the new one is 19, an old value of 18.
    if (npc.SubType == 0 && frameBefore == 25)
    {
        npc.PlaySound(SoundHeadRelease, 1.0f, 2, false, 1.0f);
        // About 40 units to the side the boss faces, with a random shift of 10. The second fly
        // gets the mirrored spot, so the pair flanks the boss.
        const Vector2 o = Vector2(npc.GetSprite().FlipX ? -40.0f : 40.0f, 0.0f) + RandomUnit() * 10.0f;
        for (const Vector2& at : {npc.Position + o, npc.Position - o})
        {
            if (auto* fly = Entity_NPC::From(Spawn(NpcFlyGuard, 0, at, Vector2(), &npc)))
            {
                fly->DiesOnPlayerTouch = true;
                // Cleared so that the flies do not go through an appearing phase first.
                fly->ClearEntityFlags(EntityFlag::Appearing);
            }
        }
    }
    else if (npc.SubType == BossFormSecond && npc.StateFrame == 19)
    {
        npc.PlaySound(SoundHeadRelease, 1.0f, 2, false, 1.0f);
        Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(npc.Position, 70.0f), false, -30.0f);
    }
}

void ShedderRunsState(Entity_NPC& npc, const Vector2& d)
{
    // Read anew each frame, so an attack under way when the head is lost goes on with the headless
    // timings. A shot state at frame 15 has already missed the headless firing frame 9 and ends
    // without a shot.
    const bool headless = npc.I1 != 0;
    if (npc.State == kStateFloat)
    {
        if (headless)
        {
            npc.Pathfinder.MoveRandomlyBoss(false);
            ShedderChoosesAttack(npc, d, "HeadlessAttack2", "HeadlessAttack1", false);
        }
        else
        {
            npc.Pathfinder.MoveRandomlyAxisAligned(1.0f, false);
            npc.AnimWalkFrame("Walk", "Walk", 3.0f);
            ShedderChoosesAttack(npc, d, "Attack2", "Attack1", true);
        }
        return;
    }
    // The old value is kept because the firing frames are compared with it, while the end of a
    // state is tested on the new one.
    const int32_t before = npc.StateFrame++;
    if (npc.State == kStateSummon)
    {
        if (headless)
            ShedderSummonsHeadless(npc, before);
        else if (before == 25)
            ShedderSummonsWithHead(npc);
        if (before != 25 && npc.StateFrame > 57)
            npc.State = kStateFloat;
        return;
    }
    if (npc.State == kStateDash)
    {
        // With the head the shot comes at 22 and the state ends when StateFrame reaches 41;
        // headless it comes at 9 and ends at 30.
        const int32_t fireAt = headless ? 9 : 22;
        if (before == fireAt)
            ShedderShoots(npc);
        else if (npc.StateFrame > (headless ? 29 : 40))
            npc.State = kStateFloat;
    }
}

} // namespace

void AI_Type63(Entity_NPC& npc)
{
    // Set again each update because FloaterBleeds changes it to Walls. The dash needs this class
    // to leave through the side walls.
    npc.SetGridCollisionClass(EntityGridCollisionClass::WallsY);
    npc.Position.Y = std::max(npc.Position.Y, kTopLimit);
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateFloat;
        return;
    }
    npc.Friction *= 0.8f;
    const Vector2 d = TargetPositionOf(npc) - npc.Position;
    // The maximum is tested first to avoid dividing by zero. This stands before the clamp and the
    // switch, so a boss hurt in the middle of a dash leaves the dash state, is brought back into
    // the room and bleeds in the same update.
    if (npc.MaxHitPoints > 0.0f && npc.HitPoints / npc.MaxHitPoints < 0.33f && npc.State != kStateHeadless)
        FloaterGoesHeadless(npc);
    // The dash runs up to 200 units past the walls, so clamping has to stop while it lasts or the
    // boss would not reach the far side.
    if (npc.State != kStateDash)
    {
        if (const RoomGrid* grid = Grid())
            npc.Position = grid->ClampPosition(npc.Position, npc.Size, npc.Size, npc.Size, npc.Size);
    }
    switch (npc.State)
    {
    case kStateFloat:
        FloaterFloats(npc, d);
        break;
    case kStateSummon:
        FloaterSummons(npc);
        break;
    case kStateDash:
        FloaterDashes(npc, d);
        break;
    case kStateHeadless:
        FloaterBleeds(npc, d);
        break;
    default:
        break;
    }
}

void AI_Type64(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateFloat;
        npc.SplatColor = ColorMod(0.5f, 0.5f, 0.5f, 1.0f, -50.0f / 255.0f, 130.0f / 255.0f, 50.0f / 255.0f);
        return;
    }
    npc.Friction *= 0.8f;
    TrailSplats(npc);
    // Comes before ShedderRunsState, so the boss acts headless in the very update in which it
    // falls below half health.
    if (npc.I1 == 0 && npc.MaxHitPoints > 0.0f && npc.HitPoints / npc.MaxHitPoints < 0.5f)
        LoseHead(npc);
    LayCreep(npc);
    ShedderRunsState(npc, TargetPositionOf(npc) - npc.Position);
}

namespace {

// The second registration runs only if the first returns true, because of the short-circuit.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcHeadlessFloaterBoss, &AI_Type63) &&
                                          NpcRoutineTable::Register(NpcHeadShedderBoss, &AI_Type64);

} // namespace
