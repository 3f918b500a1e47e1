/*
 * Runs the shared per-frame cycle of an effect: frozen time, base update, following a parent, the
 * variant's own step, the timeout and the script callback. A table built at compile time maps each
 * variant number to a family, and UpdateVariant uses it to pick the step method. That method
 * returns false once the effect is gone, which stops the cycle at once. Movement and drawing are
 * separate entry points that add a few special cases per variant to the base class.
 */
#include "pickups/Entity_Effect.h"

#include <array>

#include "core/LuaCallbacks.h"
#include "core/WindowLayout.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPausedSlowdown = 0.6f;

// The initializer_list does not own its numbers, so rows must stay local to the function that
// reads them.
struct FamilyRow
{
    EffectFamily Family;
    std::initializer_list<int32_t> Variants;
};

// Which file runs which variant numbers.
constexpr std::array<EffectFamily, EffectLastVariant + 1> BuildFamilies()
{
    const FamilyRow rows[] = {
        {EffectFamily::Creep, {22, 23, 24, 25, 26, 32, 37, 44, 45, 46, 53, 54, 56, 78, 90, 92, 94}},
        {EffectFamily::Particle, {4, 5, 27, 35, 41, 58, 65, 66, 70, 75, 85, 86, 87, 95, 98, 99}},
        {EffectFamily::OneShot, {1,  2,  3,  6,  7,  8,  9,  11, 12, 13, 14,  15,  16,  17,  18,  20, 34,
                                 38, 40, 42, 43, 47, 48, 49, 50, 57, 59, 74, 77, 79, 80, 88, 89, 97, 100,
                                 102, 103, 109, 111, 115, 117}},
        {EffectFamily::Fire, {10, 19, 51, 52, 55, 71, 93, 96, 101, 105, 106, 110}},
        {EffectFamily::Stomp, {28, 29, 30, 31, 36, 61, 62, 67, 72, 73, 83, 91, 118}},
        {EffectFamily::Critter, {21, 33, 63, 64, 68, 69}},
        {EffectFamily::Exit, {39, 76, 82, 112, 116}},
        {EffectFamily::ItemEffect, {60, 81, 84, 104, 107, 113, 114}},
        {EffectFamily::Carrier, {108}},
    };
    // A number listed twice takes the family of the later row. One above EffectLastVariant breaks
    // the build, because the table is evaluated as a constant and cannot be written out of bounds.
    std::array<EffectFamily, EffectLastVariant + 1> families{};
    for (const FamilyRow& row : rows)
        for (const int32_t variant : row.Variants)
            families[static_cast<size_t>(variant)] = row.Family;
    return families;
}

constexpr std::array<EffectFamily, EffectLastVariant + 1> kFamilies = BuildFamilies();

// The pieces whose drawn height falls by half a speed on the half step.
bool FallsOnHalfStep(int32_t variant)
{
    switch (variant)
    {
    case EffectRockGib:
    case EffectGib:
    case EffectRubble:
    case EffectGibAlt:
    case EffectPoopGib:
    case EffectGibThird:
    case EffectGibFourth:
    case EffectGibFifth:
    case EffectGibSixth:
        return true;
    default:
        return false;
    }
}

bool RunsChainStep(int32_t variant)
{
    return variant == EffectGrowingCreep || variant == EffectSlowingCreep || variant == EffectSlowingCreepAlt ||
           variant == EffectBurningCreep || variant == EffectCreep;
}

} // namespace

EffectFamily Entity_Effect::FamilyOf(int32_t number)
{
    // The range check has to come before the lookup, since the table is indexed without one of its
    // own.
    if (number <= 0 || number > EffectLastVariant)
        return EffectFamily::None;
    return kFamilies[static_cast<size_t>(number)];
}

void Entity_Effect::Update()
{
    // A frozen step normally ends the update here, so the timeout does not run down during a
    // pause.
    if (PauseCountdown != 0 && StepWhilePaused())
        return;
    Entity::Update();
    // Adding the parent's velocity puts the effect where the parent is heading. The variant step
    // comes later and may still move it.
    if (IsFollowing)
        if (const Entity* parent = GetParent())
            Position = parent->Position + parent->Velocity + ParentOffset;
    HoldFrozenTime();
    if (!UpdateVariant())
        return;
    // Runs after the variant step, so a variant sees the death caused by its timeout only on the
    // next update.
    CountDownTimeout();
    m_pausePosition = Position;
    if (SpawnerType == EntFamiliar && SpawnerVariant == FamiliarCreepSpewer && RunsChainStep(Variant))
        RunChainStep();
    LuaCallbacks::PostEffectUpdate(this);
}

// True when the frozen step ends here: only a death during it lets the variant react.
bool Entity_Effect::StepWhilePaused()
{
    // A zero vector means no position has been saved yet. Each completed normal update refreshes
    // the saved one.
    if (m_pausePosition == Vector2())
        m_pausePosition = Position;
    // Only positive counts run down; a negative one holds the freeze until it is changed from
    // elsewhere.
    if (PauseCountdown > 0)
        --PauseCountdown;
    Position = m_pausePosition;
    // A speed of 10 drops to 6, 3.6 and 2.16 over three frozen steps.
    Velocity *= kPausedSlowdown;
    const bool wasDead = m_dead;
    // The flag is remembered so that an effect which already had it keeps it after the frozen
    // step.
    const bool hadNoSpriteUpdate = HasEntityFlags(EntityFlag::NoSpriteUpdate);
    AddEntityFlags(EntityFlag::NoSpriteUpdate);
    Entity::Update();
    if (!hadNoSpriteUpdate)
        ClearEntityFlags(EntityFlag::NoSpriteUpdate);
    // When death falls in this step, Update carries on and runs the base update a second time in
    // the same frame. An effect that was already dead stays frozen.
    return m_dead == wasDead;
}

bool Entity_Effect::UpdateVariant()
{
    switch (FamilyOf(Variant))
    {
    case EffectFamily::Creep:
        return UpdateCreep();
    case EffectFamily::Particle:
        return UpdateParticle();
    case EffectFamily::OneShot:
        return UpdateOneShot();
    case EffectFamily::Fire:
        return UpdateFire();
    case EffectFamily::Stomp:
        return UpdateStomp();
    case EffectFamily::Critter:
        return UpdateCritter();
    case EffectFamily::Exit:
        return UpdateExit();
    case EffectFamily::ItemEffect:
        return UpdateItemEffect();
    case EffectFamily::Carrier:
        return UpdateCarrier();
    default:
        return true;
    }
}

// Turns the sprite along Rotation and ends with the animation; false once removed.
bool Entity_Effect::RunDefaultBehaviour()
{
    m_sprite.Rotation = m_sprite.FlipX ? Rotation : -Rotation;
    if (m_sprite.IsFinished(""))
    {
        Remove();
        return false;
    }
    return true;
}

void Entity_Effect::CountDownTimeout()
{
    // Zero or less means no time limit, so such effects never die here.
    if (m_timeout <= 0)
        return;
    --m_timeout;
    if (m_timeout == 0)
        Die();
}

void Entity_Effect::UpdateMovement()
{
    if (PauseCountdown != 0)
        return;
    Entity::UpdateMovement();
    if (FallsOnHalfStep(Variant) || (Variant == EffectThrownBomb && State > 0))
        PositionOffset.Y += FallingSpeed * 0.5f;
    if (Variant == EffectTargetMarker && SubType == 0)
        Position = ClampIntoRoom(Position, 0.0f);
    // Height is derived from the timeout instead of being summed up: 3 gives -350 and 0 gives -50,
    // so the bomb drops 100 per count.
    if (Variant == EffectFallingBomb)
        PositionOffset.Y = static_cast<float>(-m_timeout) * 100.0f - 50.0f;
}

void Entity_Effect::Render(const Vector2& offset)
{
    if (!Visible)
        return;
    if (m_drawsSprite)
        Entity::Render(offset);
    else
        m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    if (Variant == EffectCarrier && State == 2 && GetChild() != nullptr && CarrySprite.Loaded)
        if (const AnmFrame* carry = m_sprite.GetCurrentNullFrame("CarryPos"))
            CarrySprite.Render(m_lastRenderPosition + Vector2(carry->XPosition, carry->YPosition));
    LuaCallbacks::PostEffectRender(this, offset);
}

Vector2 Entity_Effect::ClampIntoRoom(const Vector2& point, float margin) const
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid != nullptr ? grid->ClampPosition(point, margin, margin, margin, margin) : point;
}
