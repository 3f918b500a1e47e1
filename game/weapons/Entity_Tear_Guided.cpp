/*
 * Steers a guided tear through a step and keeps its child tears circling it. UpdateGuided applies
 * friction and, at the fire-delay rhythm, takes damage, flags and look from the player; it then
 * arranges the child chain and pulls the tear toward that player, or copies the look of a parent
 * tear. MoveGuidedHalfStep does the moving separately and reads ParentOffset, which OrbitParent
 * turns and stores. Two SubType bits select fast motion and circling.
 */
#include <algorithm>
#include <cmath>

#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TrinketIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Tear.h"
#include "weapons/Entity_Tear_Outside.h"
#include "weapons/Entity_Tear_Variants.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kCircleParentBit = 1;
constexpr int32_t kFastModeBit = 2;
// Bounds the walks along GetChild links, so a loop that does not lead back to this tear still
// ends.
constexpr int32_t kMaxChainLength = 128;
constexpr float kGrowthReach = 700.0f;
constexpr float kDwindleReach = 900.0f;
constexpr float kChildGrowFrames = 50.0f;
constexpr float kMinScale = 0.01f;

Entity* FirstPlayer()
{
    return Run::FirstPlayerIfAny();
}

// An angle in degrees brought into [-180, 180].
float WrapDegrees(float angle)
{
    // fmod keeps the sign and leaves less than one turn, so a single correction below is enough:
    // 5090 becomes 50, and -270 becomes 90.
    if (angle > 360.0f || angle < -360.0f)
        angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

// x' = x cos - y sin, y' = y cos + x sin.
Vector2 Turned(const Vector2& v, float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector2(v.X * c - v.Y * s, v.Y * c + v.X * s);
}

// Gives 0 up to speed 10 and 1 from speed 10 + span; speed 15 with a span of 10 gives 0.5.
float SpeedShare(float speed, float span)
{
    return std::clamp((speed - 10.0f) / span, 0.0f, 1.0f);
}

} // namespace

// Returns false once the tear has removed itself for lack of a parent; a caller should not go on
// updating it then.
bool Entity_Tear::UpdateGuided()
{
    const bool fast = (SubType & kFastModeBit) != 0;
    Friction *= fast ? 0.98f : 0.7f;
    Entity* first = FirstPlayer();
    if (HasTearFlag(TearFlagOrientByRotation) && !(first != nullptr && first->HoldsTrinket(TrinketTurnedTears)))
    {
        SizeMulti = Vector2(1.0f, 1.0f);
        TearFlags &= ~TearFlagBit(TearFlagOrientByRotation);
    }
    // The factor runs from 0.9 at speed 10 or less to 2.0 at speed 20; speed 15 gives 1.45.
    if (fast)
        m_sizeFactor *= SpeedShare(Velocity.Length(), 10.0f) * 1.1f + 0.9f;

    const int32_t fireDelay = first != nullptr ? first->ShotStatsNow().MaxFireDelay : 1;
    if (IsFrame(std::max(fireDelay, 1), 0))
    {
        // HandleCollision ignores entities already in this list for a guided tear, so emptying it
        // lets the tear damage the same enemy again once per fire delay.
        HitIndices.Clear();
        HurtGridAt(Position, CollisionDamage > 10.0f ? 2 : 1);
        if (Entity* player = GetParentPlayer())
            RefreshGuided(player);
    }

    // A parent removed in this step counts as gone, before the list empties the reference.
    Entity* parent = GetParent();
    if (parent != nullptr && !parent->Exists())
        parent = nullptr;
    if (Entity* player = GetParentPlayer())
    {
        SteerChildChain();
        KeepNearPlayer(player);
        if (!TearOutside::HasTearChainWeapon(*player))
        {
            Entity* child = GetChild();
            for (int32_t i = 0; i < kMaxChainLength && child != nullptr && child != this; ++i)
            {
                // The next link is read before Remove, so the walk does not depend on the child
                // after its removal.
                Entity* next = child->GetChild();
                child->Remove();
                child = next;
            }
        }
    }
    else if (parent != nullptr && parent->Type == EntTear)
        FollowParentTear(*parent);

    const bool sideways = GetTearVariantTraits(Variant).Animation == TearAnimation::Sideways ||
                          Variant == TearBloodStreak || Variant == TearBloodStreakLarge;
    if (sideways || HasTearFlag(TearFlagOrientByRotation))
        m_sprite.SetRotation(Rotation);
    if ((SubType & kCircleParentBit) != 0 && parent != nullptr)
        OrbitParent(*parent);
    if (parent == nullptr)
    {
        Remove();
        return false;
    }
    return true;
}

// Rebuilds variant, damage, colour and flags from the player's present stats. Damage starts afresh
// from params, so the multipliers below do not pile up from one refresh to the next.
void Entity_Tear::RefreshGuided(Entity* player)
{
    const TearOutside::TearParams params = TearOutside::GetTearHitParams(*player, WeaponTypeGuidedTear, 1.0f);
    const bool sticky = player->HoldsCollectible(CollectibleStickyExplosive);
    const bool clinging = player->HoldsCollectible(CollectibleClingingTears);
    // While stuck to a target the tear just regains its sticking flags and keeps its damage and
    // look; going on would reset StickTimer.
    if (GetStickTarget() != nullptr && (sticky || clinging))
    {
        if (sticky)
            TearFlags |= TearFlagBit(TearFlagStickAndDetonate);
        if (clinging)
            TearFlags |= TearFlagBit(TearFlagClingAndRepeat);
        return;
    }
    StickTimer = 0;
    if (params.TearVariant != Variant)
    {
        Variant = params.TearVariant;
        if (!GetTearVariantTraits(Variant).KeepsSpriteWhenGuided)
        {
            LoadConfig();
            // Set after LoadConfig, so that None holds whatever class that call leaves behind.
            m_gridCollisionClass = EntityGridCollisionClass::None;
            LoadConfigSprite();
            m_sprite.Play(m_sprite.GetDefaultAnimation(), true);
            AnimationKey = -1;
            ResetSpriteScale();
        }
    }
    float damage = params.TearDamage;
    uint64_t flags = params.TearFlags;
    if ((SubType & kFastModeBit) != 0)
    {
        const float speed = Velocity.Length();
        // At speed 15 the shares are 0.5 and 1, so the result is 3.5 times the damage plus 6; from
        // speed 20 it is 6 times plus 6.
        if (speed > 10.0f)
            damage = damage * (1.0f + 5.0f * SpeedShare(speed, 10.0f)) + 6.0f * SpeedShare(speed, 5.0f);
        flags |= TearFlagBit(TearFlagPassObstacles);
    }
    CollisionDamage = damage;
    SetColor(params.TearColor, -1, 255, false, true);
    SetTearFlags((flags | TearFlagBit(TearFlagGuided)) & ~TearFlagBit(TearFlagGridRebound));
    const float distance = Position.Distance(player->Position);
    // These tests read the flags just set above, not those of the last refresh. Growth gives 1.5
    // times the damage at distance 350 and at most 2 times from 700 on.
    if (HasTearFlag(TearFlagGrowInFlight))
        CollisionDamage *= std::clamp(distance, 1.0f, kGrowthReach) / kGrowthReach + 1.0f;
    // The distance is capped at 700 but divided by 900, so the factor stays above zero: 0.5 at 450
    // and about 0.22 from 700 on.
    if (HasTearFlag(TearFlagDwindle))
        CollisionDamage *= 1.0f - std::clamp(distance, 0.0f, kGrowthReach) / kDwindleReach;
}

// Spaces the children evenly on a ring around this tear and copies its combat state to them. The
// chain is gathered first because the spacing depends on its length.
void Entity_Tear::SteerChildChain()
{
    Entity* chain[kMaxChainLength];
    int32_t count = 0;
    for (Entity* child = GetChild(); child != nullptr && child != this && count < kMaxChainLength;
         child = child->GetChild())
        chain[count++] = child;
    const float age = static_cast<float>(GetFrameCount());
    for (int32_t i = 0; i < count; ++i)
    {
        Entity* child = chain[i];
        child->Velocity = Velocity;
        // Four children stand 90 degrees apart, and the ring turns 5 degrees a frame, a full turn
        // in 72 frames.
        const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(count) + age * 5.0f;
        float radius = Size * 2.0f;
        const float childAge = static_cast<float>(child->GetFrameCount());
        // A new child moves outward from the centre: at 25 frames old it is at half the radius, at
        // 50 at the whole.
        if (childAge < kChildGrowFrames)
            radius *= childAge / kChildGrowFrames;
        if (child->Friction != 0.0f)
            child->Velocity += (Position + Vector2::FromAngle(angle) * radius - child->Position) / child->Friction;
        auto* tear = Entity_Tear::From(child);
        if (tear == nullptr)
            continue;
        tear->BaseScale = tear->Scale = std::max(Scale * 0.5f, kMinScale);
        tear->ResetSpriteScale();
        CopyColorTo(*tear);
        tear->SetTearFlags(TearFlags & ~TearFlagBit(TearFlagDetonate));
        tear->m_gridCollisionClass = EntityGridCollisionClass::None;
        tear->SetCollisionDamage(CollisionDamage);
        // A quarter turn past the ring angle points the child along the circle; the wrap is needed
        // since the angle grows with age.
        tear->Rotation = WrapDegrees(angle + 90.0f);
    }
}

void Entity_Tear::KeepNearPlayer(Entity* player)
{
    const Vector2 q = player->Position - Position;
    // Fast tears are pulled in from beyond 40 units and slowed further inside that range.
    if ((SubType & kFastModeBit) != 0)
    {
        if (q.LengthSquared() > 1600.0f)
        {
            if (Friction != 0.0f)
                Velocity += q.Normalized() * 0.1f / Friction;
        }
        else
            Friction *= 0.9f;
        return;
    }
    EntityList* list = ActiveRoom().RoomEntities();
    const int32_t alive = list != nullptr ? list->GetAliveEnemiesCount() : 0;
    // Plain tears drift back just when no enemies are counted and the player is over 100 units
    // away, so steering is left alone in a fight.
    if (alive == 0 && q.LengthSquared() > 10000.0f && Friction != 0.0f)
        Velocity += q.Normalized() * 0.2f / Friction;
}

void Entity_Tear::FollowParentTear(const Entity& parent)
{
    if (parent.Variant == Variant)
        return;
    Variant = parent.Variant;
    if (GetTearVariantTraits(Variant).KeepsSpriteWhenGuided)
        return;
    LoadConfig();
    LoadConfigSprite();
    m_sprite.Play(m_sprite.GetDefaultAnimation(), true);
    AnimationKey = -1;
    ResetSpriteScale();
}

void Entity_Tear::OrbitParent(const Entity& parent)
{
    const float age = static_cast<float>(GetFrameCount());
    if (ParentOffset.Length() > 0.0f)
    {
        // The length swings between 0.5 and 1.5 times the stored offset, with Index shifting the
        // phase. ParentOffset itself is not scaled, so the wobble does not build up.
        const float wobble = std::sin((static_cast<float>(Index) * 50.0f + age) * 0.08f) * 0.5f + 1.0f;
        Position = parent.Position + ParentOffset * wobble;
    }
    else
        Position = parent.Position;
    const uint32_t index = static_cast<uint32_t>(Index);
    // The turn is -4.0 to -3.1 degrees depending on the last digit of the index, so neighbouring
    // tears drift apart.
    ParentOffset = Turned(ParentOffset, static_cast<float>(index % 10) * 0.1f - 4.0f);
}

void Entity_Tear::KeepInsideRoom()
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid != nullptr)
        Position = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Entity_Tear::MoveGuidedHalfStep()
{
    const bool fast = (SubType & kFastModeBit) != 0;
    if (fast && HasEntityFlags(EntityFlag::SkipNextMovement))
    {
        // The flag is used up here, so it suppresses a single half step.
        ClearEntityFlags(EntityFlag::SkipNextMovement);
        return;
    }
    m_prevPosition = Position;
    const float pace = ActiveRoom().RoomHasSlowDown() ? 0.375f : 0.5f;
    if (fast)
    {
        Position += Velocity * Friction * pace;
        m_interpolated = true;
    }
    else
        Position += Velocity * pace;
    Entity* parent = GetParent();
    // This runs before the circling code below, which may overwrite the clamped position.
    if (GetParentPlayer() != nullptr && !HasTearFlag(TearFlagWrapAround))
        KeepInsideRoom();
    if (parent != nullptr && parent->Type == EntTear && (SubType & kCircleParentBit) != 0)
    {
        // Works on a turned copy. OrbitParent has already turned the stored offset on by 4 degrees
        // for index 0, so 2 degrees back lands midway.
        const Vector2 r = Turned(ParentOffset, static_cast<float>(static_cast<uint32_t>(Index) % 10) * 0.05f + 2.0f);
        const float age = static_cast<float>(GetFrameCount());
        const float wobble = std::sin((age + 0.5f + static_cast<float>(Index) * 50.0f) * 0.08f) * 0.5f + 1.0f;
        Position = parent->Position + r.Resized(r.Length() * wobble);
    }
    if (HasTearFlag(TearFlagBounceOffFloor))
    {
        const float k = 3.14159265f / static_cast<float>(GetPulsePeriodBase());
        // The added 0.5 samples between two frames; fabs keeps the height between zero and Height,
        // touching zero once per period.
        PositionOffset.Y = std::fabs(std::sin((static_cast<float>(GetFrameCount()) + 0.5f) * k)) * Height;
    }
}
