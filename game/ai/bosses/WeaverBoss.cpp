// A hopping boss that keeps a swarm of weaving shooters circling it, holds one of them as its
// child, throws them, throws a ring of boomerangs and fires a large aimed shot. Damage fills a
// rage meter; crossing its health thresholds makes it flinch and shed splitters, and with a full
// meter late in the fight it rages, spraying marked shooters. At a fifth of its health it cannot
// die: it turns into the head of a three-part worm that takes the fight on.
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateFlinch = 5;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateAirFlinch = 7;
constexpr int32_t kStateThrow = 8;
constexpr int32_t kStateRing = 9;
constexpr int32_t kStateAimed = 10;
constexpr int32_t kStateRage = 13;
constexpr int32_t kStateBecomeWorm = 16;
// The worm head's first state: it charges along V1.
constexpr int32_t kWormCharge = 8;
// I2 holds how many thresholds have been passed and doubles as the index of the next one, so the
// shares must stay in falling order and the count must match the array.
constexpr int32_t kThresholdCount = 4;
constexpr float kThresholds[kThresholdCount] = {0.8f, 0.65f, 0.5f, 0.35f};
// Lies below the last threshold, so a single huge hit can pass all four flinches and start the
// worm change in the same tick.
constexpr float kWormShare = 0.2f;
// I1 is the rage meter. Three thresholds give only 270 points, so damage has to supply the rest
// before rage can start.
constexpr int32_t kRageFull = 301;
// The meter is set to this when rage begins, however far it had overshot. Rage drains 2 per tick,
// so the spraying lasts 200 ticks.
constexpr int32_t kRageStart = 400;
constexpr int32_t kRagePerThreshold = 90;
constexpr int32_t kMinionCap = 4;
constexpr float kPi = 3.14159265f;

void PlayGlobal(int32_t sound, float volume, float pitch = 1.0f)
{
    Run::PlaySound(sound, volume, 2, false, pitch);
}

// The blood burst every attack leaves, raised to the body's mouth.
void Blood(const Vector2& at, const Vector2& velocity, int32_t subtype, float rise = -16.0f)
{
    if (Entity* blood = Spawn(EntEffect, EffectBloodBurst, at, velocity, nullptr, subtype))
        blood->PositionOffset = Vector2(0.0f, rise);
}

void Poof(const Vector2& at)
{
    Spawn(EntEffect, EffectPoof, at, Vector2(), nullptr);
}

// The parent link is what IsMinionOf looks for, so a shooter counts toward the cap only once it is
// set. Returns null when the spawn gave no NPC.
Entity_NPC* SpawnMinion(Entity_NPC& boss, const Vector2& at, const Vector2& velocity)
{
    auto* minion = Entity_NPC::From(Spawn(NpcWeavingShooter, 0, at, velocity, &boss));
    if (minion == nullptr)
        return nullptr;
    minion->ClearEntityFlags(EntityFlag::Appearing);
    minion->SetParent(&boss);
    AI_Type308_SpreadSiblings(*minion);
    return minion;
}

// The red look of a minion let loose to die on its next touch.
void MarkLoose(Entity_NPC& minion)
{
    minion.DiesOnPlayerTouch = true;
    if (AnmLayerState* body = minion.GetSprite().GetLayer(0))
    {
        body->Color.SetTint(1.5f, 0.6f, 0.6f, 1.0f);
        body->Color.SetOffset(0.4f, 0.08f, 0.05f);
    }
    minion.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.3f, 0.2f), 15, 255, true, true);
}

// Accepts null. A shooter whose parent was cleared, or which belongs to another boss, does not
// count, and neither does a dead one.
bool IsMinionOf(const Entity* entity, const Entity_NPC& boss)
{
    return entity != nullptr && entity->GetParent() == &boss && !entity->IsDead();
}

// The query finds shooters of this type whoever owns them, so each one is checked against this
// boss. The held one keeps its parent and is counted too.
int32_t CountMinions(const Entity_NPC& boss)
{
    int32_t count = 0;
    for (Entity* entity : boss.QueryNPCsType(NpcWeavingShooter, -1))
        count += IsMinionOf(entity, boss) ? 1 : 0;
    return count;
}

// A splitter shed with blood where the boss is torn.
void ShedSplitter(Entity_NPC& boss, int32_t type, const Vector2& unit)
{
    const Vector2 at = boss.Position + unit * 40.0f;
    const Vector2 velocity = unit * (2.0f + 2.0f * RandomFloat());
    if (Entity* splitter = Spawn(type, 0, at, velocity, &boss, WeaverBossSpawnSubType))
    {
        splitter->ClearEntityFlags(EntityFlag::Appearing);
        splitter->AddEntityFlags(EntityFlag::NoBossHealthCount);
    }
    Blood(at, unit * 0.5f, BloodBurstLarge);
}

// True from the moment the animation passes its Jump event until it passes Land. The handlers use
// it to leave the speed alone in flight and brake hard on the ground.
bool IsAirborne(const Entity_NPC& boss)
{
    const ANM2& sprite = const_cast<Entity_NPC&>(boss).GetSprite();
    return sprite.WasEventTriggered("Jump") && !sprite.WasEventTriggered("Land");
}

// Handles one threshold: sheds two splitters, starts a flinch that throws the boss away from its
// target, and advances both I2 and the meter. Without a target the direction is zero, so there is
// no knockback.
void PassThreshold(Entity_NPC& boss)
{
    PlayGlobal(SoundLargeDeath, 0.8f);
    const Entity* target = boss.GetPlayerTarget();
    const Vector2 d = target != nullptr ? UnitOrZero(boss.Position - target->Position) : Vector2();
    // Each splitter leaves within 45 degrees of the line pointing away from the target.
    for (int32_t i = 0; i < 2; ++i)
        ShedSplitter(boss, NpcBouncingSplitterSmall, d.Rotated(RandomFloat() * 90.0f - 45.0f));
    // A boss hit in mid-jump gets the air version, with a weaker push of 6 against 20 on the
    // ground. If it is flinching already, neither branch runs, so a second threshold in the same
    // tick does not restart the animation or the push.
    if (boss.State == kStateJump && IsAirborne(boss))
    {
        boss.GetSprite().Play("AirFlinch", false);
        boss.State = kStateAirFlinch;
        boss.Velocity = d * 6.0f;
    }
    else if (boss.State != kStateFlinch && boss.State != kStateAirFlinch)
    {
        boss.GetSprite().Play("Flinch", false);
        boss.State = kStateFlinch;
        boss.Velocity = d * 20.0f;
    }
    boss.I2 += 1;
    boss.I1 += kRagePerThreshold;
}

void CrossThresholds(Entity_NPC& boss)
{
    const float damage = boss.GetFrameDamage();
    if (boss.FormType != 0 || !(damage > 0.0f) || boss.State == kStateRage)
        return;
    // The loop lets one hit pass several thresholds. With 1000 maximum health, I2 at 0, 700 health
    // and 100 damage, h is 600: that is below 800 and 650 but not 500, so two are passed, four
    // splitters appear and the meter gains 180.
    const float h = boss.HitPoints - damage;
    while (boss.I2 >= 0 && boss.I2 < kThresholdCount && h < kThresholds[boss.I2] * boss.MaxHitPoints)
        PassThreshold(boss);
}

// Draws by weight: m for throwing a minion, 100 for the ring and another 100 for the aimed shot
// once its cooldown is over. With no minions and no cooldown that is 300 to 100 to 100, so a throw
// comes up 60 percent of the time. At the cap m is 0 and no throw can be drawn. The sum is at
// least 100, so the modulo never divides by zero.
void ChooseAttack(Entity_NPC& boss)
{
    const int32_t minions = CountMinions(boss);
    const int32_t m = minions >= kMinionCap ? 0 : (boss.I1 > 150 || minions == 0 ? 300 : 100);
    const int32_t o = boss.ProjectileCooldown <= 0 ? 200 : 100;
    const int32_t r = static_cast<int32_t>(Random() % static_cast<uint32_t>(m + o));
    if (r < m)
    {
        boss.PlaySound(SoundAngryGrunt, 1.0f, 2, false, 1.0f);
        boss.State = kStateThrow;
    }
    else
    {
        // During the cooldown the total is m + 100, so r always stays below this limit and the
        // ring is chosen.
        boss.State = r < m + 100 ? kStateRing : kStateAimed;
    }
}

void Idle(Entity_NPC& boss)
{
    boss.GetSprite().Play("Idle", false);
    boss.Friction *= 0.5f;
    // The rolls are tried in order, so rage is offered before an ordinary attack and a jump comes
    // last. Rage needs a full meter and at least three thresholds passed.
    if (boss.I1 >= kRageFull && boss.I2 >= 3 && Random() % 5 == 0)
    {
        Restart(boss.GetSprite(), "RageBegin");
        boss.State = kStateRage;
        // Rage reads StateFrame as its phase, and 0 means the wind-up.
        boss.StateFrame = 0;
        boss.I1 = kRageStart;
    }
    else if (Random() % 12 == 0)
    {
        ChooseAttack(boss);
    }
    else if (Random() % 10 == 0)
    {
        boss.State = kStateJump;
        // The jump picks one of two animations, so it is started here and Jump never plays one.
        // The attack handlers start their own.
        boss.GetSprite().Play((Random() & 1u) == 0 ? "Jump2" : "Jump", false);
    }
}

void BackToIdleWhenDone(Entity_NPC& boss)
{
    if (boss.GetSprite().IsFinished(""))
        boss.State = kStateIdle;
}

// Aims at the held minion if there is one, otherwise at the target. Beyond 100 units the boss
// comes in at a slant of 45 degrees to either side, unless a point 128 units along that line is
// outside the room or there is no grid; then it goes straight.
Vector2 JumpDirection(Entity_NPC& boss)
{
    if (const Entity* held = boss.GetChild())
        return UnitOrZero(held->Position - boss.Position);
    const Vector2 e = boss.CalcTargetPosition(0.0f) - boss.Position;
    const Vector2 d = UnitOrZero(e);
    if (!(e.Length() > 100.0f))
        return d;
    const Vector2 turned = d.Rotated((Random() & 1u) == 0 ? 45.0f : -45.0f);
    const RoomGrid* grid = Grid();
    return grid != nullptr && grid->IsPositionInRoom(boss.Position + turned * 128.0f, 0.0f) ? turned : d;
}

void Jump(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    if (sprite.IsEventTriggered("Jump"))
    {
        // TargetPosition stores the launch velocity, not a place. The facing test below reads it
        // on later ticks.
        boss.TargetPosition = JumpDirection(boss) * 6.0f;
        boss.Velocity = boss.TargetPosition;
    }
    if (sprite.IsEventTriggered("Land"))
        PlayGlobal(SoundBossLand, 0.7f);
    if (IsAirborne(boss))
        sprite.FlipX = boss.TargetPosition.X > 0.0f;
    else
        boss.Friction *= 0.5f;
    BackToIdleWhenDone(boss);
}

void AirFlinch(Entity_NPC& boss)
{
    if (boss.GetSprite().IsEventTriggered("Land"))
        PlayGlobal(SoundBossLand, 0.7f);
    if (!IsAirborne(boss))
        boss.Friction *= 0.5f;
    BackToIdleWhenDone(boss);
}

void Flinch(Entity_NPC& boss)
{
    boss.Friction *= 0.8f;
    BackToIdleWhenDone(boss);
}

void ThrowMinion(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    boss.Friction *= 0.5f;
    sprite.Play("Attack1", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        PlayGlobal(SoundMonsterSummon, 1.0f);
        // FlipX set means the boss faces right. The minion then appears 20 units behind it, at X
        // -20, and flies across the body with an X speed of +10.
        const float side = sprite.FlipX ? -1.0f : 1.0f;
        const Vector2 at = boss.Position + Vector2(20.0f * side, -4.0f);
        const Vector2 velocity(-10.0f * side, -4.0f);
        SpawnMinion(boss, at, velocity);
        Poof(at);
        Blood(at, velocity * 0.3f, BloodBurstMedium);
    }
    BackToIdleWhenDone(boss);
}

void ThrowRing(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    boss.Friction *= 0.5f;
    sprite.Play("Attack2", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        PlayGlobal(SoundHeavyShot, 0.8f);
        // Eight throws, 45 degrees apart. The same vector serves as start offset and velocity, and
        // its wider X radius makes the ring an ellipse: k = 1 gives about (15.8, 11.3).
        for (int32_t k = 0; k < 8; ++k)
        {
            const float a = 0.25f * kPi * static_cast<float>(k);
            const Vector2 v(22.4f * std::cos(a), 16.0f * std::sin(a));
            auto* thrown = Entity_NPC::From(
                Spawn(NpcAxisLaserShooter, AxisMoverSpat, boss.Position + v, v, &boss, AxisThrownByWeaverBoss));
            if (thrown == nullptr)
                continue;
            thrown->State = Entity_NPC::kStateInit;
            thrown->SetParent(&boss);
            // Runs the new entity's first step at once, so the blood below uses the position and
            // velocity that step leaves.
            thrown->Update();
            Blood(thrown->Position, thrown->Velocity * 0.3f, BloodBurstMedium);
            Blood(thrown->Position, thrown->Velocity * 0.5f, BloodBurstSmall);
            Blood(thrown->Position, thrown->Velocity * 0.6f, BloodBurstTiny);
        }
    }
    BackToIdleWhenDone(boss);
}

// Where the target will be: ahead along its motion the farther it stands, held in the room.
Vector2 PredictTarget(Entity_NPC& boss)
{
    const Entity* target = boss.GetPlayerTarget();
    if (target == nullptr)
        return boss.Position;
    const float distance = (target->Position - boss.Position).Length();
    // The lead grows with distance: at 200 units it is 20 ticks of the target's velocity, at 50
    // units only 5.
    const Vector2 ahead = target->Position + target->Velocity * 0.1f * distance;
    const RoomGrid* grid = Grid();
    return grid != nullptr ? grid->ClampPosition(ahead, 4.0f, 4.0f, 4.0f, 4.0f) : ahead;
}

// Gives the shot angle in degrees, held within 45 degrees of the side the boss faces.
float AimedAngle(const Vector2& muzzle, const Vector2& predicted, bool right)
{
    const float base = right ? 0.0f : 180.0f;
    float turn = (predicted - muzzle).GetAngleDegrees() - base;
    // Wraps the difference into -180 to 180 before clamping. Facing left with the target at -170,
    // the raw turn is -350; this makes it 10, and the result is 190, the same direction. Without
    // the wrap it would clamp to the wrong edge.
    turn = std::fmod(turn + 540.0f, 360.0f) - 180.0f;
    return std::clamp(turn, -45.0f, 45.0f) + base;
}

void FireAimed(Entity_NPC& boss)
{
    PlayGlobal(SoundSpitShot, 1.0f, 0.8f);
    PlayGlobal(SoundFlameBreath, 0.8f);
    const bool right = boss.GetSprite().FlipX;
    const Vector2 muzzle = boss.Position + Vector2(right ? 40.0f : -40.0f, 3.0f);
    const Vector2 velocity = Vector2::FromAngle(AimedAngle(muzzle, PredictTarget(boss), right)) * 10.0f;
    Entity_NPC::ProjectileParams params;
    params.BulletFlags |= ProjectileFlag(ProjectileDeathCreepRed) | ProjectileFlag(ProjectileCreepTrail);
    params.Scale = 2.0f;
    boss.FireProjectiles(muzzle, velocity, 0, params);
    Blood(muzzle, velocity, BloodBurstSmall, -10.0f);
    // Gives 90 to 149 ticks, counted down in AfterState. Until it reaches zero, ChooseAttack
    // cannot pick this shot again.
    boss.ProjectileCooldown = static_cast<int32_t>(Random() % 60) + 90;
}

void AimedShot(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    boss.Friction *= 0.5f;
    sprite.Play("Attack3", false);
    // The side is chosen only while the animation is on its first frame. The aim is predicted
    // again at the Shoot event, but AimedAngle keeps it on the side chosen here.
    if (std::floor(sprite.GetFramePosition()) == 0.0f)
        sprite.FlipX = PredictTarget(boss).X > boss.Position.X;
    if (sprite.IsEventTriggered("Shoot"))
        FireAimed(boss);
    BackToIdleWhenDone(boss);
}

// Cuts the link from both ends. With its parent cleared, the minion no longer counts toward the
// cap.
void ReleaseHeld(Entity_NPC& boss)
{
    if (auto* held = Entity_NPC::From(boss.GetChild()))
    {
        held->SetParent(nullptr);
        MarkLoose(*held);
    }
    boss.SetChild(nullptr);
}

// Sends a shooter out within 90 degrees of the target's direction at half its usual health. It
// gets no parent, so these shooters neither fill the cap nor can be taken in hand.
void SprayLooseMinion(Entity_NPC& boss)
{
    PlayGlobal(SoundMonsterSummon, 1.0f);
    const Vector2 d =
        UnitOrZero(boss.CalcTargetPosition(0.0f) - boss.Position).Rotated(RandomFloat() * 180.0f - 90.0f);
    const Vector2 at = boss.Position + d * 20.0f;
    const Vector2 velocity = d * (5.0f + 5.0f * RandomFloat());
    auto* minion = Entity_NPC::From(Spawn(NpcWeavingShooter, 0, at, velocity, &boss));
    if (minion != nullptr)
    {
        minion->ClearEntityFlags(EntityFlag::Appearing);
        minion->MaxHitPoints *= 0.5f;
        minion->HitPoints = minion->MaxHitPoints;
        MarkLoose(*minion);
    }
    Poof(at);
    Blood(at, velocity * 0.3f, BloodBurstMedium);
}

// StateFrame is the phase: 0 waits for the Shoot event of the wind-up, positive values count the
// spraying ticks, and -1 plays the ending before idling. AfterState leaves the meter alone during
// rage, so only the drain here changes it.
void Rage(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    boss.Friction *= 0.8f;
    if (boss.StateFrame == 0)
    {
        if (!sprite.IsEventTriggered("Shoot"))
            return;
        boss.PlaySound(SoundAngryGrunt, 1.0f, 2, false, 1.0f);
        boss.StateFrame = 1;
        sprite.FlipX = boss.CalcTargetPosition(0.0f).X > boss.Position.X;
        ReleaseHeld(boss);
    }
    else if (boss.StateFrame > 0)
    {
        if (sprite.IsFinished(""))
            sprite.Play("RageLoop", false);
        // Over the 200 ticks this comes up 25 times, and half of those spawn a shooter, so about
        // twelve per rage.
        if (boss.StateFrame % 8 == 0 && (Random() & 1u) == 0)
            SprayLooseMinion(boss);
        boss.StateFrame += 1;
        boss.I1 -= 2;
        if (boss.I1 <= 0)
        {
            boss.I1 = 0;
            boss.StateFrame = -1;
            sprite.Play("RageEnd", false);
        }
    }
    else
    {
        BackToIdleWhenDone(boss);
    }
}

// Sheds one medium and two small splitters in random directions, then lets go of the held minion.
// The child slot must be free because the worm's first segment goes there next.
void BurstApart(Entity_NPC& boss)
{
    PlayGlobal(SoundBossLargeDeath, 1.0f);
    Spawn(EntEffect, EffectLargeBloodBurst, boss.Position, Vector2(), &boss);
    for (int32_t k = 0; k < 3; ++k)
    {
        const Vector2 unit = Vector2::FromAngle(RandomFloat() * 360.0f);
        ShedSplitter(boss, k == 0 ? NpcBouncingSplitterMedium : NpcBouncingSplitterSmall, unit);
    }
    if (Entity* held = boss.GetChild())
        held->SetParent(nullptr);
    boss.SetChild(nullptr);
    SpawnMinion(boss, boss.Position, Vector2());
}

void DressSegment(Entity_NPC& segment, int32_t index, float z, float shadow, float maxHitPoints)
{
    segment.I1 = index;
    segment.RenderZOffset = static_cast<int32_t>(z);
    segment.ShadowSize = shadow;
    segment.AddEntityFlags(EntityFlag::NoBossHealthCount);
    segment.MaxHitPoints = maxHitPoints;
    segment.HitPoints = maxHitPoints;
}

// Copies the head's type, variant and subtype, so it must be called after the morph; before it,
// this would spawn another boss.
Entity_NPC* SpawnSegment(Entity_NPC& head)
{
    auto* segment = Entity_NPC::From(
        Spawn(head.Type, head.Variant, head.Position, Vector2(), &head, head.SubType));
    if (segment != nullptr)
        segment->ClearEntityFlags(EntityFlag::Appearing);
    return segment;
}

// Turns this same entity into the worm's head and hangs two segments behind it. Maximum health is
// saved before the morph and put back after it, so the head starts with a fifth of the boss's own
// maximum: 200 out of 1000.
void BecomeWormHead(Entity_NPC& boss)
{
    boss.RemoveStatusEffects();
    const float maxHitPoints = boss.MaxHitPoints;
    boss.Morph(NpcSwallower, 0, WeaverBossSpawnSubType, -1);
    boss.MaxHitPoints = maxHitPoints;
    boss.SpawnerType = NpcWeaverBoss;
    // Undoes the None that AfterState set for the death animation.
    boss.SetEntityCollisionClass(EntityCollisionClass::All);
    boss.HitPoints = kWormShare * maxHitPoints;
    Entity_NPC* first = SpawnSegment(boss);
    Entity_NPC* second = SpawnSegment(boss);
    boss.ClearEntityFlags(EntityFlag::NoKillNotify);
    boss.I1 = 0;
    boss.RenderZOffset = 1500;
    // Links the chain in both directions, head to first to second. I1 numbers the parts 0, 1 and
    // 2, and the draw offsets fall from 1500 through 500 to -500 along the body.
    if (first != nullptr)
    {
        boss.SetChild(first);
        first->SetParent(&boss);
        DressSegment(*first, 1, 500.0f, 0.34f, maxHitPoints);
    }
    if (first != nullptr && second != nullptr)
    {
        first->SetChild(second);
        second->SetParent(first);
        DressSegment(*second, 2, -500.0f, 0.26f, maxHitPoints);
    }
    boss.PlaySound(SoundCrawlerDash, 1.0f, 2, false, 1.0f);
    const Entity* target = boss.GetPlayerTarget();
    boss.V1 = SnapToMajorAxis(target != nullptr ? target->Position - boss.Position : Vector2());
    boss.StateFrame = 0;
    boss.State = kWormCharge;
    boss.ResetPathFinderTarget();
}

// True on the frame the boss became the worm: the rest of the frame is the worm's.
bool BecomeWorm(Entity_NPC& boss)
{
    ANM2& sprite = boss.GetSprite();
    boss.Friction *= 0.5f;
    sprite.Play("Death", false);
    if (!sprite.IsFinished("Death"))
        return false;
    BurstApart(boss);
    BecomeWormHead(boss);
    return true;
}

bool IsDoorShutter(const Entity* entity)
{
    const auto* npc = Entity_NPC::From(entity);
    return npc != nullptr && !npc->IsDead() && npc->Type >= EntNpcFirst && npc->Type <= EntNpcLast &&
           npc->Type != NpcWeaverBoss && npc->Type != NpcWeavingShooter && npc->CanShutDoors();
}

// Counts living NPCs that can hold the doors shut, leaving out this boss type and its shooters. A
// room without an entity list counts as empty.
int32_t CountOtherFighters()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    int32_t count = 0;
    for (Entity* entity : list->GetRoomList())
        count += IsDoorShutter(entity) ? 1 : 0;
    return count;
}

// Now and then, with its hands free, the boss takes one of its orbiters in hand; with other
// fighters about it rarely does.
void MaybeTakeMinion(Entity_NPC& boss)
{
    // Tried every 15 frames at even odds and only with no child held. With two or more other
    // fighters, just one in a hundred of those tries goes on.
    if (!boss.IsFrame(15, 0) || boss.GetChild() != nullptr || (Random() & 1u) != 0)
        return;
    if (CountOtherFighters() >= 2 && Random() % 100 != 0)
        return;
    const int32_t count = CountMinions(boss);
    if (count <= 0)
        return;
    int32_t pick = static_cast<int32_t>(Random() % static_cast<uint32_t>(count));
    for (Entity* entity : boss.QueryNPCsType(NpcWeavingShooter, -1))
    {
        // The parent test comes first, so pick drops only for the boss's own minions. It uses the
        // same filter as CountMinions, so the draw always falls on one of them: with three minions
        // and pick at 2, two are passed over and the third is taken.
        if (!IsMinionOf(entity, boss) || pick-- > 0)
            continue;
        boss.SetChild(entity);
        if (auto* minion = Entity_NPC::From(entity))
            AI_Type308_SpreadSiblings(*minion);
        return;
    }
}

void AfterState(Entity_NPC& boss)
{
    if (boss.ProjectileCooldown > 0)
        boss.ProjectileCooldown -= 1;
    if (boss.State != kStateRage)
    {
        const float damage = boss.GetFrameDamage();
        // Each threshold passed makes damage fill the meter faster. At I2 = 2 the factor is 2.2,
        // so 10 damage adds 22. The meter also leaks 1 per tick, so slow damage builds little
        // rage.
        if (damage > 0.0f)
            boss.I1 += static_cast<int32_t>((0.6f * static_cast<float>(boss.I2) + 1.0f) * damage);
        if (boss.I1 > 0)
            boss.I1 -= 1;
        MaybeTakeMinion(boss);
    }
    // Health is pinned at exactly the worm share, so this test stays true and sets the state again
    // on every tick until the death animation ends. Collision is off meanwhile, and a death in the
    // same tick is cancelled.
    if (boss.FormType == 0 && (boss.IsDead() || boss.HitPoints <= kWormShare * boss.MaxHitPoints))
    {
        boss.CancelDeath();
        boss.SetEntityCollisionClass(EntityCollisionClass::None);
        boss.HitPoints = kWormShare * boss.MaxHitPoints;
        boss.State = kStateBecomeWorm;
    }
}

} // namespace

void AI_Type413(Entity_NPC& npc)
{
    // Comes before the switch so that a flinch started by this tick's damage is also handled in
    // this tick.
    CrossThresholds(npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        npc.State = kStateIdle;
        npc.I1 = 0;
        npc.I2 = 0;
        break;
    case kStateIdle: Idle(npc); break;
    case kStateFlinch: Flinch(npc); break;
    case kStateJump: Jump(npc); break;
    case kStateAirFlinch: AirFlinch(npc); break;
    case kStateThrow: ThrowMinion(npc); break;
    case kStateRing: ThrowRing(npc); break;
    case kStateAimed: AimedShot(npc); break;
    case kStateRage: Rage(npc); break;
    case kStateBecomeWorm:
        // Must skip AfterState. The new head has exactly a fifth of its health, so the test there
        // could turn its collision off again and overwrite the charge state.
        if (BecomeWorm(npc))
            return;
        break;
    default: break;
    }
    AfterState(npc);
}

namespace {

// Ties the routine to the boss's type during static initialisation; nothing reads the flag itself.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcWeaverBoss, &AI_Type413);

} // namespace
