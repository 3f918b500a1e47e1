/*
 * Gives a sampled beam its further beams once its path is final: two parallel or four fanned ones
 * where it crosses certain familiars, or else one bounce at its end. FinishSampledBeam tries both
 * splits and bounces only when neither happened. The children sit in handle slots of their parent
 * beam; a pass moves and turns a live child and fills an empty slot with a new one. The two
 * Touched marks are handed down, so a beam that came from one kind of split can't split that way
 * again.
 */
#include <algorithm>
#include <cmath>

#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTwinGap = 5.0f;
constexpr int32_t kProbeCount = 60;
constexpr float kProbeReach = 20.0f;
// In this form the peeling boss's beams bounce softer the nearer their end lies.
constexpr int32_t kSoftBounceParentForm = 2;
constexpr float kSoftBounceReach = 250.0f;
constexpr float kLeastBounceDistance = 10.0f;
constexpr float kColorSplitAngles[4] = {-30.0f, -10.0f, 10.0f, 30.0f};

// The index is the child's slot and also its place in kColorSplitAngles, so 1 is the child turned
// by -10 degrees. Index 0 takes the default branch, a plain ColorMod().
ColorMod ColorSplitColour(int32_t index)
{
    switch (index)
    {
    case 1:
        return ColorMod(1.0f, 2.0f, 1.0f, 1.0f, 100.0f / 255.0f, 200.0f / 255.0f, 0.0f);
    case 2:
        return ColorMod(1.0f, 2.0f, 1.0f, 1.0f, -200.0f / 255.0f, 200.0f / 255.0f, 100.0f / 255.0f);
    case 3:
        return ColorMod(1.0f, 1.0f, 2.0f, 1.0f, -200.0f / 255.0f, 100.0f / 255.0f, 200.0f / 255.0f);
    default:
        return ColorMod();
    }
}

// Whether a probe's cell class turns a beam of the grid class back.
bool Reflects(GridCollisionClass cell, EntityGridCollisionClass beam)
{
    // The tests go by the enums' numeric values, so renumbering either enum changes what reflects.
    // A beam of class 3, for example, is turned back by cells 4 and 5 but not by 2 or 3.
    const int32_t c = static_cast<int32_t>(cell);
    const int32_t g = static_cast<int32_t>(beam);
    if (c == 1)
        return g == 5;
    if (c == 2 || c == 3)
        return g >= 4 && g <= 6;
    if (c == 4 || c == 5)
        return g >= 3 && g <= 6;
    return false;
}

} // namespace

void Entity_Laser::Remove()
{
    Entity::Remove();
    RemoveChildren(TwinSplitLasers, 2);
    RemoveChildren(ColorSplitLasers, 4);
    RemoveChildren(&BounceLaser, 1);
}

void Entity_Laser::RemoveChildren(EntityHandle* slots, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (Entity* child = slots[i].Get())
            child->Remove();
        slots[i] = EntityHandle();
    }
}

void Entity_Laser::FinishSampledBeam()
{
    // A familiar's beam never splits at a familiar of the other kind than its own.
    const bool player = SpawnerType == EntPlayer;
    const bool familiar = SpawnerType == EntFamiliar;
    bool split = false;
    if ((player || (familiar && SpawnerVariant != FamiliarPrism)) && !MultidimensionalTouched)
        split = SplitTwoWay();
    // SplitFourWay stands left of the ||, so it runs even after a two-way split. The other order
    // would skip it and leave its four children as they were on the last pass.
    if ((player || (familiar && SpawnerVariant != FamiliarTearDoubler)) && !ColorSplitTouched)
        split = SplitFourWay() || split;
    if (!split && HasTearFlag(TearFlags, TearFlagGridRebound))
        Bounce();
    PlaceImpactEffect();
    ThrowSparks();
}

// Returns the slot's child brought up to date, or null if none could be made. Reach, homing type,
// grid class and the Touched marks are copied only when the child is made.
Entity_Laser* Entity_Laser::RefreshChild(EntityHandle& slot, const Vector2& at, float angle, const ColorMod& colour,
                                         bool twin)
{
    auto* child = Entity_Laser::From(slot.Get());
    if (child == nullptr)
    {
        child = ShootAngle(Variant, at, angle, Timeout, PositionOffset, GetParent());
        if (child == nullptr)
            return nullptr;
        child->DisableFollowParent = true;
        child->SetColor(colour, -1, 255, false, true);
        child->SetTearFlags(TearFlags & ~TearFlagBit(TearFlagLinkNearestTear));
        child->m_maxDistance = m_maxDistance;
        child->BlackHpDropChance = BlackHpDropChance;
        child->SetCollisionDamage(CollisionDamage);
        child->DepthOffset = DepthOffset;
        child->m_gridCollisionClass = m_gridCollisionClass;
        child->m_homingType = m_homingType;
        // Has to be set before the Update below: MaySampleAfterParent goes by the spawner type
        // here, as the child's parent is a beam and not the player.
        child->SpawnerType = SpawnerType;
        child->TargetPosition = TargetPosition;
        child->SetDropSeed(GetDropSeed());
        child->SetParent(this);
        child->Timeout = Timeout;
        child->OneHit = OneHit;
        child->Shrink = Shrink;
        child->Visible = Visible;
        // A twin may still split four ways and a coloured child two ways, but neither repeats its
        // own kind, which keeps the chain of children finite.
        child->MultidimensionalTouched = twin || MultidimensionalTouched;
        child->ColorSplitTouched = !twin || ColorSplitTouched;
        slot = EntityHandle(child);
        // Comes last so that the child's first update sets itself up from the values copied above.
        child->Update();
        return child;
    }
    child->SetColor(colour, -1, 255, false, true);
    child->SetTearFlags(TearFlags);
    child->SetCollisionDamage(CollisionDamage);
    // Keeps the old angle before it is overwritten, so the child's RebuildPath can notice the turn
    // and drop a stale path.
    child->LastAngleDegrees = child->AngleDegrees;
    // The light variant jitters around StartAngleDegrees, so setting AngleDegrees alone would let
    // it swing back to its old direction.
    child->StartAngleDegrees = angle;
    child->AngleDegrees = angle;
    child->m_sprite.SetRotation(angle - 90.0f);
    child->Position = at;
    child->Timeout = Timeout;
    child->Shrink = Shrink;
    child->Visible = Visible;
    return child;
}

void Entity_Laser::DropImpactAfterSplit()
{
    if (Entity* bounce = BounceLaser.Get())
        bounce->Remove();
    BounceLaser = EntityHandle();
    Entity* impact = GetChild();
    if (impact != nullptr && impact->Type == EntEffect && impact->Variant == EffectAttachedLoopAlt &&
        impact->SubType == ImpactBounce)
    {
        impact->Remove();
        SpawnImpactEffect(true);
    }
}

bool Entity_Laser::SplitTwoWay()
{
    Vector2 crossing;
    Vector2 u;
    if (!m_path.FindFamiliarCrossing(crossing, u, FamiliarTearDoubler))
    {
        RemoveChildren(TwinSplitLasers, 2);
        Entity* impact = GetChild();
        if (impact == nullptr)
            SpawnImpactEffect(false);
        else if (BounceLaser.Get() != nullptr && impact->Type == EntEffect && impact->Variant == EffectAttachedLoopAlt &&
                 impact->SubType != ImpactBounce && Variant == LaserWideBeam)
        {
            impact->Remove();
            SpawnImpactEffect(false);
        }
        return false;
    }
    const float angle = std::atan2(u.Y, u.X) * 180.0f / 3.14159265f;
    // At right angles to the beam: for u = (1, 0) it is (0, -1), so the children start 5 units to
    // either side and run parallel.
    const Vector2 side(u.Y, -u.X);
    RefreshChild(TwinSplitLasers[0], crossing + side * kTwinGap, angle, m_sprite.Color, true);
    RefreshChild(TwinSplitLasers[1], crossing - side * kTwinGap, angle, m_sprite.Color, true);
    DropImpactAfterSplit();
    return true;
}

bool Entity_Laser::SplitFourWay()
{
    Vector2 crossing;
    Vector2 u;
    if (!m_path.FindFamiliarCrossing(crossing, u, FamiliarPrism))
    {
        RemoveChildren(ColorSplitLasers, 4);
        return false;
    }
    // For a beam at 90 degrees the children leave at 60, 80, 100 and 120.
    const float angle = std::atan2(u.Y, u.X) * 180.0f / 3.14159265f;
    for (int32_t i = 0; i < 4; ++i)
        RefreshChild(ColorSplitLasers[i], crossing, angle + kColorSplitAngles[i], ColorSplitColour(i), false);
    DropImpactAfterSplit();
    return true;
}

void Entity_Laser::Bounce()
{
    const HomingLaser::SampleList& samples = m_path.Samples;
    const int32_t n = samples.Size();
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (n < 2 || grid == nullptr)
        return;
    const Vector2 last = samples[n - 1];
    const Vector2 p0 = grid->ClampPosition(last, 0.0f, 0.0f, 0.0f, 0.0f) + PositionOffset * 0.4f;
    // Sums the probes that meet a reflecting cell, so it points into the wall. The sign does not
    // matter, as the normal enters the reflection twice.
    Vector2 normal;
    for (int32_t i = 0; i < kProbeCount; ++i)
    {
        const Vector2 probe = Vector2::FromAngle(static_cast<float>(i) * 360.0f / kProbeCount) * kProbeReach;
        if (Reflects(grid->GetGridCollisionAtPos(p0 + probe), m_gridCollisionClass))
            normal += probe;
    }
    if (normal.LengthSquared() > 0.0f)
        normal = normal.Normalized();
    const Vector2 d = last - samples[n - 2];
    float k = 2.0f;
    // With k = 2 the beam is fully mirrored; with k = 1 it only loses the part of d that runs into
    // the wall. An end 50 units away gives 1 + 50 / 250 = 1.2.
    if (const Entity* parent = GetParent();
        parent != nullptr && parent->Type == NpcPeelingBoss && parent->SubType == kSoftBounceParentForm)
        k = 1.0f + std::min(Position.Distance(last), kSoftBounceReach) / kSoftBounceReach;
    // For d = (10, 5) and normal (1, 0), k = 2 gives (-10, 5) and k = 1.2 gives (-2, 5).
    const Vector2 r = d - normal * (k * d.Dot(normal));
    const float angle = std::atan2(r.Y, r.X) * 180.0f / 3.14159265f;
    auto* bounce = Entity_Laser::From(BounceLaser.Get());
    bool made = false;
    if (bounce == nullptr)
    {
        // Open floor all round: nothing to bounce off.
        if (normal.LengthSquared() == 0.0f)
            return;
        bounce = ShootAngle(Variant, last, angle, Timeout, PositionOffset, GetParent());
        if (bounce == nullptr)
            return;
        bounce->SetParent(this);
        bounce->MultidimensionalTouched = MultidimensionalTouched;
        bounce->ColorSplitTouched = ColorSplitTouched;
        bounce->SpawnerType = SpawnerType;
        BounceLaser = EntityHandle(bounce);
        made = true;
    }
    // Without the rebound flag the child does not bounce in its own pass, so the chain ends after
    // one.
    bounce->SetTearFlags(TearFlags & ~TearFlagBit(TearFlagGridRebound));
    bounce->SetCollisionDamage(CollisionDamage * 0.5f);
    bounce->DepthOffset = DepthOffset;
    bounce->Timeout = Timeout;
    bounce->DisableFollowParent = true;
    bounce->Position = last;
    bounce->LastAngleDegrees = bounce->AngleDegrees;
    bounce->StartAngleDegrees = angle;
    bounce->AngleDegrees = angle;
    bounce->m_sprite.SetRotation(angle - 90.0f);
    bounce->m_gridCollisionClass = m_gridCollisionClass;
    bounce->SetEntityCollisionClass(GetEntityCollisionClass());
    bounce->SetColor(m_sprite.Color, -1, 255, false, true);
    bounce->OneHit = OneHit;
    bounce->Shrink = Shrink;
    bounce->Visible = Visible;
    // The child gets the reach left over: 300 with the end 180 from the start leaves 120. The
    // floor of 10 keeps a used-up reach from becoming 0, which would mean no limit.
    bounce->m_maxDistance =
        m_maxDistance > 0.0f ? std::max(m_maxDistance - last.Distance(samples[0]), kLeastBounceDistance) : 0.0f;
    if (made)
        bounce->Update();
}
