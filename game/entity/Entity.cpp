/*
 * Builds, resets and tears down the common part of an entity and gives it the figures of its
 * configuration. Init starts a new life in a reused pool slot: it stores the identity, lets
 * LoadConfig fill in size, mass, hit points and grid class, and then derives the starting state
 * from those. LoadConfig ends in ApplyConfig or, when no entry is found, in ApplyMissingConfig.
 * SetSize keeps the grid collision points and their bounding box in step, and the destructor
 * undoes the links other entities hold.
 */
#include "entity/Entity.h"

#include <algorithm>
#include <cmath>

#include "System/Log.h"
#include "core/Run.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// Shift triple (4, 3, 17) of the drop generator.
constexpr uint32_t kDropShiftIdx = 30;
constexpr float kMissingShadowSize = 1.0f / 64.0f;
constexpr float kDefaultStatusDamage = 2.0f;
constexpr float kDefaultSlowingFactor = 0.9f;
constexpr int32_t kStageHPCap = 10;
constexpr int32_t kLateStage = 4;
constexpr float kLateStageHPFactor = 0.8f;
constexpr float kMinStageHP = 0.001f;
// Room for the grid points and colours most entities use, so that reusing a pool slot
// does not allocate.
constexpr size_t kReservedGridPoints = 16;
constexpr size_t kReservedTimedColors = 8;
constexpr size_t kReservedDamageRecords = 16;
constexpr size_t kReservedBackReferences = 32;
// More sample points than this would only cost time; a larger configured count is cut.
constexpr int32_t kMaxGridCollisionPoints = 64;
constexpr float kTwoPi = 6.2831853f;

uint32_t g_destroyedEntities = 0;

// Adds a stage bonus to the base hit points, counting at most 10 stages and taking 80% of the
// bonus past stage 4. With BaseHP 10 and StageHP 2, stage 3 gives 10 + 2*3 = 16, stages 4 and 5
// both give 18, and stage 10 or later gives 10 + 2*10*0.8 = 26. A StageHP of 0.001 or less adds
// nothing.
float MaxHitPointsFor(const EntityConfig::Entity& config)
{
    float hitPoints = config.BaseHP;
    if (config.StageHP > kMinStageHP)
    {
        const int32_t stage = CurrentStepFacts().Stage;
        const float factor = stage > kLateStage ? kLateStageHPFactor : 1.0f;
        hitPoints += config.StageHP * static_cast<float>(std::min(stage, kStageHPCap)) * factor;
    }
    return hitPoints;
}

} // namespace

Entity::Entity()
{
    m_pendingDamage.reserve(kReservedDamageRecords);
    m_gridCollisionPoints.reserve(kReservedGridPoints);
    m_timedColors.reserve(kReservedTimedColors);
    m_backReferences.reserve(kReservedBackReferences);
}

// Slots elsewhere must not keep this address once the object is gone.
Entity::~Entity()
{
    // Inside a destructor this virtual call reaches Entity's own Remove, not a subclass override,
    // because the derived part is already gone.
    if (m_exists)
        Remove();
    DetachTrackedSlots();
    Run::ReleaseScriptData(m_scriptData);
    ++g_destroyedEntities;
}

uint32_t Entity::GetDestroyedCount()
{
    return g_destroyedEntities;
}

const Run::ScriptData& Entity::GetData()
{
    if (!Run::IsScriptDataLive(m_scriptData))
        m_scriptData = Run::NewScriptData();
    return m_scriptData;
}

void Entity::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    // The table belongs to the previous life; releasing it first keeps scripts from finding old
    // data on the new entity.
    Run::ReleaseScriptData(m_scriptData);
    Type = type;
    Variant = variant;
    SubType = subtype;
    InitSeed = seed;
    m_dropRNG.SetSeed(seed, kDropShiftIdx);
    m_sprite.Color = ColorMod();
    SplatColor = ColorMod();

    // Must follow the identity fields, which it looks the entry up by, and precede the lines that
    // copy m_baseFriction and MaxHitPoints into the live values.
    LoadConfig();

    ShadowOffset = Vector2();
    Friction = m_baseFriction;
    m_subclassCounter = 0;
    Index = 0;
    m_spawnFrame = CurrentStepFacts().FrameCount;
    HitPoints = MaxHitPoints;
    SpawnGridIndex = -1;
    PauseCountdown = 0;

    Velocity = Vector2();
    TargetPosition = Vector2();
    Position = Vector2();
    PositionOffset = Vector2();
    RenderZOffset = 0;
    DepthOffset = 0.0f;
    m_renderDepthMode = kDepthByPosition;

    Visible = true;
    m_exists = true;
    m_dead = false;
    m_aiFlag = false;
    m_imageBatch = false;
    m_entityCollisionClass = EntityCollisionClass::All;
    m_entityContact = false;
    m_collidesWithGrid = false;
    m_gridCollisionNormal = Vector2();
    m_gridHitVelocity = Vector2();

    BaseColor = ColorMod();
    // Copies BaseColor to the sprite, so BaseColor has to be reset first.
    ResetColor();

    m_damageCooldown = 0;
    m_damageCountdown = 0;
    ClearStatusCountdowns();
    m_statusEffectCooldown = 0;
    m_poisonDamage = kDefaultStatusDamage;
    m_burnDamage = kDefaultStatusDamage;
    m_slowingFactor = kDefaultSlowingFactor;
    m_entityFlags = 0;
    SpawnerType = 0;
    SpawnerVariant = 0;
    // The queue, its sum and its flags are reset together: SetPendingDamageAmount adjusts the sum
    // by differences, so a leftover sum would carry into HasMortalDamage.
    m_pendingDamage.clear();
    m_pendingDamageTotal = 0.0f;
    m_pendingDamageFlags = 0;
    m_invincible = false;
    m_interpolated = false;
    m_animationHold = 0;
    // Equal scales mean no size change is under way, which HasStatusToCount relies on to skip the
    // timers.
    m_sizeScale = 1.0f;
    m_targetSizeScale = 1.0f;

    // These go through ClearTrackedSlot because a slot's address is registered with the entity it
    // points at; overwriting the handle alone would leave that registration behind.
    ClearTrackedSlot(m_parent);
    ClearTrackedSlot(m_child);
    ClearTrackedSlot(m_target);
    ClearTrackedSlot(m_spawnerEntity);
    m_subclassA = 0;
    m_subclassB = 0;
    m_subclassVector = Vector2();
    m_subclassValue = 0;
    m_collisionIndex = -1;
}

void Entity::LoadConfig()
{
    EntityConfig* store = GetEntityConfig();
    // Sounds are requested from the subtype 0 entry, whatever SubType this entity has.
    if (store != nullptr)
        store->PreloadSounds(store->GetEntity(Type, Variant, 0));
    m_config = store != nullptr ? store->GetEntity(Type, Variant, SubType) : nullptr;
    if (m_config == nullptr)
    {
        ApplyMissingConfig();
        return;
    }
    ApplyConfig(*m_config);
}

void Entity::ApplyConfig(const EntityConfig::Entity& config)
{
    ShadowSize = config.ShadowSize;
    CollisionDamage = config.CollisionDamage;
    Mass = config.CollisionMass;
    MaxHitPoints = MaxHitPointsFor(config);
    // SetSize returns early when size and multipliers match, without comparing the point count.
    // Zeroing them makes a slot reused with the same non-zero radius rebuild its points instead of
    // keeping the previous life's.
    Size = 0.0f;
    SizeMulti = Vector2();
    SetSize(config.CollisionRadius, Vector2(config.CollisionRadiusXMulti, config.CollisionRadiusYMulti),
            config.NumGridCollisionPoints);
    m_baseFriction = config.Friction;
    // Runs after SetSize because an empty name is decided by whether there are points: none gives
    // Walls, one or more gives Ground.
    ApplyGridCollisionName(config);
}

void Entity::ApplyGridCollisionName(const EntityConfig::Entity& config)
{
    const std::string& name = config.GridCollision;
    if (name == "none")
        m_gridCollisionClass = EntityGridCollisionClass::None;
    else if (name == "walls")
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
    else if (name == "ground")
        m_gridCollisionClass = EntityGridCollisionClass::Ground;
    else if (name.empty())
        m_gridCollisionClass =
            m_gridCollisionPoints.empty() ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Ground;
    else
        Log(LOG_ASSERT, "Invalid grid collision class for entity config %d.%d.%d", Type, Variant, SubType);
}

void Entity::ApplyMissingConfig()
{
    Size = 1.0f;
    SizeMulti = Vector2(1.0f, 1.0f);
    ShadowSize = kMissingShadowSize;
    CollisionDamage = 0.0f;
    // Init copies this into HitPoints, so any positive queued damage then counts as mortal.
    MaxHitPoints = 0.0f;
    Mass = 0.0f;
    m_gridCollisionPoints.clear();
    m_gridCollisionClass = EntityGridCollisionClass::Walls;
    m_baseFriction = 1.0f;
    Log(LOG_INFO, "config for entity %d.%d is missing\n", Type, Variant);
}

void Entity::SetSize(float size, const Vector2& multi, int32_t points)
{
    Vector2 wantedMulti = multi;
    int32_t wantedPoints = points;
    // Both parts must be -1 to ask for the configured multipliers; a single -1 is used as given.
    // Without a configuration the current ones stay.
    if (multi.X == -1.0f && multi.Y == -1.0f)
    {
        wantedMulti = m_config != nullptr
                          ? Vector2(m_config->CollisionRadiusXMulti, m_config->CollisionRadiusYMulti)
                          : SizeMulti;
    }
    if (points == -1)
    {
        wantedPoints = m_config != nullptr ? m_config->NumGridCollisionPoints
                                           : static_cast<int32_t>(m_gridCollisionPoints.size());
    }
    if (size == Size && wantedMulti.X == SizeMulti.X && wantedMulti.Y == SizeMulti.Y)
        return;

    Size = size;
    SizeMulti = wantedMulti;
    m_gridCollisionPoints.clear();
    if (wantedPoints > kMaxGridCollisionPoints)
    {
        Log(LOG_ASSERT, "Entity %d.%d.%d asks for %d grid collision points; using %d\n", Type, Variant, SubType,
            wantedPoints, kMaxGridCollisionPoints);
        wantedPoints = kMaxGridCollisionPoints;
    }
    // Even indices first, so that a partial walk of the list samples the whole outline.
    for (int32_t first = 0; first < 2; ++first)
    {
        // With 8 points the order is 0, 2, 4, 6, 1, 3, 5, 7. A count of zero or less adds none.
        for (int32_t i = first; i < wantedPoints; i += 2)
        {
            // Point 2 of 8 lies at a quarter turn; with Size 10 and multipliers (1, 0.5) it lands
            // at about (0, 5).
            const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(wantedPoints);
            m_gridCollisionPoints.push_back(
                Vector2(std::cos(angle) * Size * SizeMulti.X, std::sin(angle) * Size * SizeMulti.Y));
        }
    }
    // The box grows from a real point, so it encloses just the points and need not include the
    // entity's centre.
    m_gridPointsLow = m_gridCollisionPoints.empty() ? Vector2() : m_gridCollisionPoints.front();
    m_gridPointsHigh = m_gridPointsLow;
    for (const Vector2& point : m_gridCollisionPoints)
    {
        m_gridPointsLow = Vector2(std::min(m_gridPointsLow.X, point.X), std::min(m_gridPointsLow.Y, point.Y));
        m_gridPointsHigh = Vector2(std::max(m_gridPointsHigh.X, point.X), std::max(m_gridPointsHigh.Y, point.Y));
    }
}

void Entity::ResetColor()
{
    m_sprite.Color = BaseColor;
}

void Entity::SetCollisionDamage(float damage)
{
    CollisionDamage = damage;
}

// The answer for kinds that do not override it, as with IsBoss below.
bool Entity::CanShutDoors() const
{
    return false;
}

bool Entity::IsBoss() const
{
    return false;
}
