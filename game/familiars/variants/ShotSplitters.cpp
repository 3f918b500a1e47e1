/*
 * Finds shots near two familiars and multiplies them. Each handler moves its familiar first,
 * gathers the matching shots into fixed arrays, and only then spawns copies. Marks on the shots
 * carry the state between updates: the gathering filters refuse marked shots, so a result is not
 * split again by the same familiar. Tears and bombs are replaced by their copies, as are lasers,
 * while a guided tear, a knife and a doubled tear stay in play.
 */
#include <algorithm>

#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

// The familiars that split the player's own shots as they pass: the doubler trails its player
// and turns each tear into a faster pair, the prism circles it and fans tears, fired bombs,
// lasers and knives out into four coloured copies.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDoublerDelayFrames = 60;
constexpr float kDoublerSpeedUp = 1.333f;
constexpr float kDoublerLift = 1.5f;
constexpr float kDoublerHalfGap = 5.0f;
// Twice the half gap, because the copy is placed from the original after that has already been
// shifted aside.
constexpr float kDoublerGap = 10.0f;
constexpr float kPrismReach = 25.0f;
constexpr float kKnifeLift = -10.0f;
constexpr float kKnifePathSpread = 50.0f;
// The shots one pass handles; more within reach in one step wait for the next.
constexpr int32_t kSplitCapacity = 32;
// Sizes both the fan table and the laser colours, which FanLaser reads with one index, so a new
// copy needs a row in each.
constexpr int32_t kFanCount = 4;

// One row of the prism's fan per copy.
struct FanRow
{
    float Turn;
    float TearTint[3];
    int32_t Offset[3];
    float KnifeTurn;
    Vector2 GuidedPush;
    float LaserTurn;
};
// Tears and bombs turn by the first number, from 30 down to -30 degrees in steps of 20. Knives and
// lasers use the same angles with the opposite sign.
constexpr FanRow kFan[kFanCount] = {
    {30.0f, {1.0f, 0.1f, 0.1f}, {100, -100, -100}, -30.0f, Vector2(0.0f, 10.0f), -30.0f},
    {10.0f, {1.0f, 1.0f, 0.1f}, {100, 100, -100}, -10.0f, Vector2(0.0f, -10.0f), -10.0f},
    {-10.0f, {0.1f, 1.0f, 0.1f}, {-100, 100, -100}, 10.0f, Vector2(10.0f, 0.0f), 10.0f},
    {-30.0f, {0.1f, 0.1f, 1.0f}, {-100, -100, 100}, 30.0f, Vector2(-10.0f, 0.0f), 30.0f},
};
// The lasers' colours: the first copy keeps the beam's own.
const ColorMod kLaserColors[kFanCount] = {
    ColorMod(),
    ColorMod::FromRGBAByteOffset(1.0f, 2.0f, 1.0f, 1.0f, 100, 200, 0),
    ColorMod::FromRGBAByteOffset(1.0f, 2.0f, 1.0f, 1.0f, -200, 200, 100),
    ColorMod::FromRGBAByteOffset(1.0f, 1.0f, 2.0f, 1.0f, -200, 100, 200),
};

// The one place where copies are coloured, so every kind gets the same settings and differs only
// in its colour.
void Paint(Entity& shot, const ColorMod& colour)
{
    shot.SetColor(colour, -1, 255, false, true);
}

// Bombs and knives are coloured by these byte offsets with the multipliers left at 1, whereas
// tears use TearTint as a multiplier.
ColorMod FanOffset(const FanRow& row)
{
    return ColorMod::FromRGBAByteOffset(1.0f, 1.0f, 1.0f, 1.0f, row.Offset[0], row.Offset[1], row.Offset[2]);
}

// The shots in reach are gathered first: the copies join the room's lists being walked.
template <class Shot, class Accepts>
int32_t Gather(const EntityList::EL& entities, int32_t type, Shot** shots, const Accepts& accepts)
{
    int32_t count = 0;
    for (Entity* entity : entities)
    {
        if (entity->Type != type)
            continue;
        auto* shot = dynamic_cast<Shot*>(entity);
        if (shot != nullptr && !shot->IsDead() && accepts(*shot))
            shots[count++] = shot;
        // Checked right after each append, so at most 32 entries are written. The array passed in
        // must hold kSplitCapacity pointers.
        if (count == kSplitCapacity)
            break;
    }
    return count;
}

void DoubleTear(Entity_Tear& tear)
{
    // The doubler's filter tests this mark. Without it the tear would be sped up and doubled again
    // on each update it spent in reach.
    tear.MultidimensionalTouched = true;
    // For a tear still waiting, the speed-up goes to the velocity it will continue with, not to
    // its present one.
    Vector2& velocity = tear.WaitFrames > 0 ? tear.ContinueVelocity : tear.Velocity;
    // A copy by value, since velocity is a reference that the next line overwrites.
    const Vector2 course = velocity;
    velocity = course * kDoublerSpeedUp;
    tear.SetHeight(tear.Height * kDoublerLift);
    const Vector2 across = course.Normalized().Rotated(90.0f);
    // The pair ends up centred on the old path: the tear moves 5 units to one side, and the copy
    // goes 10 back across from there, which is 5 units to the other side.
    tear.Position = tear.Position - across * kDoublerHalfGap;
    // Done before SpawnCopy, so the copy is made from the tear as already changed. The three
    // variants named here keep their look.
    if (tear.Variant != DoublerKeptTearA && tear.Variant != DoublerKeptTearB && tear.Variant != DoublerKeptTearC)
        tear.ChangeVariant(DoublerTearResult);
    Entity_Tear* copy = tear.SpawnCopy(tear.GetParent());
    if (copy == nullptr)
        return;
    copy->SetParent(tear.GetParent());
    copy->Position = tear.Position + across * kDoublerGap;
    copy->Update();
}

void TearDoubler(Entity_Familiar& familiar)
{
    familiar.MoveDelayed(kDoublerDelayFrames);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    Entity_Tear* tears[kSplitCapacity];
    // The reach is the familiar's own Size here, unlike the prism's fixed 25 units.
    const int32_t count =
        Gather(list->QueryRadius(familiar.Position, familiar.Size, static_cast<uint32_t>(EntityPartition::TearOrKnife)),
               EntTear, tears, [](const Entity_Tear& tear) {
                   return tear.Variant != DoublerSkippedTear && !tear.MultidimensionalTouched;
               });
    for (int32_t i = 0; i < count; ++i)
        DoubleTear(*tears[i]);
}

bool WithinPrism(const Entity_Familiar& prism, const Entity& shot)
{
    // Compares squares to spare the root: the limit is 625, and a shot exactly 25 units away is
    // still outside.
    return shot.Position.DistanceSquared(prism.Position) < kPrismReach * kPrismReach;
}

void CopyTearInto(const Entity_Tear& tear, Entity_Tear& copy)
{
    copy.SetHeight(tear.Height);
    copy.FallingSpeed = tear.FallingSpeed;
    copy.FallingAcceleration = tear.FallingAcceleration;
    copy.HomingFriction = tear.HomingFriction;
    copy.SetScale(tear.Scale);
    copy.BaseScale = tear.BaseScale;
    // Guidance stays with the original, which remains in play; the copies fly on by themselves.
    copy.SetTearFlags(tear.TearFlags & ~TearFlagBit(TearFlagGuided));
    copy.WaitFrames = tear.WaitFrames;
    copy.TearIndex = tear.TearIndex;
    copy.SetCollisionDamage(tear.CollisionDamage);
    copy.Rotation = tear.Rotation;
    copy.KnockbackMultiplier = tear.KnockbackMultiplier;
    copy.SetDeadEyeIntensity(tear.DeadEyeIntensity);
    copy.MultidimensionalTouched = tear.MultidimensionalTouched;
    copy.CanTriggerStreakEnd = false;
    // The prism's filter looks for this mark. The copies start within its reach, so without it
    // four tears would become sixteen on the next update.
    copy.FamiliarCopied = true;
    copy.SetParent(tear.GetParent());
    copy.SetSpawnerEntity(tear.GetSpawnerEntity());
}

void FanTear(const Entity_Familiar& prism, Entity_Tear& tear)
{
    const bool guided = tear.HasTearFlag(TearFlagGuided);
    // A guided tear stays in play and is copied once per fire delay of the player.
    if (guided)
    {
        const Entity* player = prism.GetPlayer();
        // Without this wait a guided tear, which is never removed here, would shed four copies on
        // every update it spent near the prism. Without a player there is no delay to read, so
        // nothing is copied.
        if (player == nullptr || !tear.IsFrame(player->ShotStatsNow().MaxFireDelay, tear.Index))
            return;
    }
    for (const FanRow& row : kFan)
    {
        auto* copy = Entity_Tear::From(ActiveRoom().Spawn(tear.Type, tear.Variant, tear.Position, tear.Velocity,
                                                                    tear.GetSpawnerEntity(), tear.SubType,
                                                                    tear.InitSeed));
        // A failed spawn costs only its own row; the other copies are still made and an unguided
        // original is still removed.
        if (copy == nullptr)
            continue;
        CopyTearInto(tear, *copy);
        // Guided copies are pushed 10 units along one axis each, down, up, right and left, so they
        // scatter even from a tear at rest, which a rotation could not do. Others keep their speed
        // and only turn.
        copy->Velocity = guided ? copy->Velocity + row.GuidedPush : copy->Velocity.Rotated(row.Turn);
        Paint(*copy, ColorMod::FromRGB(row.TearTint[0], row.TearTint[1], row.TearTint[2]));
        copy->Update();
    }
    // Removed only after the copies read it: its slot may be the next one drawn.
    if (!guided)
        tear.Remove();
}

void FanBomb(Entity_Bomb& bomb)
{
    for (const FanRow& row : kFan)
    {
        auto* copy = Entity_Bomb::From(ActiveRoom().Spawn(bomb.Type, bomb.Variant, bomb.Position, bomb.Velocity,
                                                                    bomb.GetSpawnerEntity(), bomb.SubType,
                                                                    bomb.InitSeed));
        if (copy == nullptr)
            continue;
        copy->IsFetus = bomb.IsFetus;
        // Keeps the prism from fanning the copy again, since IsFetus is carried over and would
        // otherwise let it through the filter.
        copy->IsCopy = true;
        copy->SetFlags(bomb.Flags);
        copy->ExplosionDamage = bomb.ExplosionDamage;
        copy->RadiusMultiplier = bomb.RadiusMultiplier;
        // The remaining countdown is carried over, so splitting does not restart the fuse.
        copy->SetExplosionCountdown(bomb.GetExplosionCountdown());
        copy->Velocity = copy->Velocity.Rotated(row.Turn);
        Paint(*copy, FanOffset(row));
    }
    bomb.Remove();
}

void CopyLaserInto(const Entity_Laser& laser, Entity_Laser& copy, Entity* player)
{
    copy.PositionOffset = laser.PositionOffset;
    copy.Radius = laser.Radius;
    copy.SetTearFlags(laser.TearFlags);
    copy.SetMaxDistance(laser.GetMaxDistance());
    copy.BlackHpDropChance = laser.BlackHpDropChance;
    copy.SetCollisionDamage(laser.CollisionDamage);
    copy.DepthOffset = laser.DepthOffset;
    copy.SetDropSeed(laser.InitSeed);
    copy.SetGridCollisionClass(laser.GetGridCollisionClass());
    copy.SetHomingType(laser.GetHomingType());
    copy.SpawnerType = laser.SpawnerType;
    copy.TargetPosition = laser.TargetPosition;
    copy.MultidimensionalTouched = laser.MultidimensionalTouched;
    copy.Timeout = laser.Timeout;
    copy.OneHit = laser.OneHit;
    copy.Shrink = laser.Shrink;
    copy.Visible = laser.Visible;
    // The player becomes the parent just below, so following is switched off to leave the copy on
    // its own turned course.
    copy.DisableFollowParent = true;
    copy.SetSpawnerEntity(player);
    copy.SetParent(player);
    // Plays the part for lasers that FamiliarCopied plays for tears: the filter in Prism skips
    // whatever carries it.
    copy.ColorSplitTouched = true;
}

// The copies belong to the player, not to the prism.
void FanLaser(const Entity_Familiar& prism, Entity_Laser& laser)
{
    Entity* player = prism.GetPlayer();
    for (int32_t j = 0; j < kFanCount; ++j)
    {
        // Each copy draws a new seed for itself, while its drop seed is taken from the original in
        // CopyLaserInto.
        auto* copy = Entity_Laser::From(ActiveRoom().Spawn(laser.Type, laser.Variant, laser.Position,
                                                                     laser.Velocity, player, laser.SubType, Random()));
        if (copy == nullptr)
            continue;
        CopyLaserInto(laser, *copy, player);
        copy->Velocity = copy->Velocity.Rotated(kFan[j].LaserTurn);
        Paint(*copy, kLaserColors[j]);
        copy->Update();
    }
    laser.Remove();
}

void FanKnife(Entity_Knife& knife)
{
    const Entity* owner = knife.GetOwnerPlayer();
    for (const FanRow& row : kFan)
    {
        // Spawned with no velocity, because InitPath below gives the knife its course.
        auto* copy = Entity_Knife::From(
            ActiveRoom().Spawn(EntKnife, knife.Variant, knife.Position, Vector2(), &knife, KnifeLoose, Random()));
        if (copy == nullptr)
            continue;
        copy->PositionOffset = Vector2(0.0f, kKnifeLift);
        copy->CollisionDamage = knife.CollisionDamage;
        // The copies hang on the original knife, which is therefore marked at the end and not
        // removed.
        copy->SetParent(&knife);
        copy->TearFlags = knife.TearFlags;
        copy->IsSplit = true;
        // The last argument falls between -25 and 25, so the four paths vary a little from throw
        // to throw.
        copy->InitPath(Vector2::FromAngle(knife.Rotation + row.KnifeTurn), owner,
                       kKnifePathSpread * RandomFloat() - kKnifePathSpread * 0.5f);
        Paint(*copy, FanOffset(row));
        copy->Update();
    }
    // Both the original and its copies carry the mark, so none of them passes the filter on the
    // next update.
    knife.IsSplit = true;
}

void Prism(Entity_Familiar& prism)
{
    // Moves first, so that reach is measured from where the prism stands after this step.
    prism.Orbit();
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // The players' own knives live in the list that stays with them; every entity is updated.
    const EntityList::EL& room = list->GetUpdateList();
    // All four kinds are gathered before the first is fanned, because fanning spawns and removes
    // entities in the very list being read.
    Entity_Tear* tears[kSplitCapacity];
    const int32_t tearCount = Gather(room, EntTear, tears, [&](const Entity_Tear& tear) {
        return !tear.FamiliarCopied && WithinPrism(prism, tear);
    });
    Entity_Bomb* bombs[kSplitCapacity];
    const int32_t bombCount = Gather(room, EntBomb, bombs, [&](const Entity_Bomb& bomb) {
        // Only bombs with IsFetus set are fanned; others pass through unchanged.
        return !bomb.IsCopy && bomb.IsFetus && WithinPrism(prism, bomb);
    });
    Entity_Laser* lasers[kSplitCapacity];
    const int32_t laserCount = Gather(room, EntLaser, lasers, [&](const Entity_Laser& laser) {
        // A ring's reach grows with its size: it must come within half its radius of the prism, so
        // a radius of 80 gives 40 units.
        const float reach = laser.Radius * 0.5f;
        return laser.SubType == LaserSubTypeFlyingRing && !laser.ColorSplitTouched &&
               laser.Position.DistanceSquared(prism.Position) < reach * reach;
    });
    Entity_Knife* knives[kSplitCapacity];
    const int32_t knifeCount = Gather(room, EntKnife, knives, [&](const Entity_Knife& knife) {
        return knife.IsFlying() && !knife.IsSplit && WithinPrism(prism, knife);
    });
    for (int32_t i = 0; i < tearCount; ++i)
        FanTear(prism, *tears[i]);
    for (int32_t i = 0; i < bombCount; ++i)
        FanBomb(*bombs[i]);
    for (int32_t i = 0; i < laserCount; ++i)
        FanLaser(prism, *lasers[i]);
    for (int32_t i = 0; i < knifeCount; ++i)
        FanKnife(*knives[i]);
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarTearDoubler, &TearDoubler);
    // Register is called before ok is tested, so the prism is registered even if the doubler
    // failed.
    ok = FamiliarVariantTable::Register(FamiliarPrism, &Prism) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
