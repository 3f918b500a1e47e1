#include "entity/Entity.h"

#include <algorithm>
#include <cmath>

#include "System/Log.h"
#include "core/Run.h"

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
constexpr size_t kReservedTimedColors = 4;
constexpr size_t kReservedDamageRecords = 4;
constexpr size_t kReservedBackReferences = 8;
// More sample points than this would only cost time; a larger configured count is cut.
constexpr int32_t kMaxGridCollisionPoints = 64;
constexpr float kTwoPi = 6.2831853f;

float MaxHitPointsFor(const EntityConfig::Entity& config)
{
    float hitPoints = config.BaseHP;
    if (config.StageHP > kMinStageHP)
    {
        const int32_t stage = Run::Stage();
        const float factor = stage > kLateStage ? kLateStageHPFactor : 1.0f;
        hitPoints += config.StageHP * static_cast<float>(std::min(stage, kStageHPCap)) * factor;
    }
    return hitPoints;
}

} // namespace

Entity::Entity()
{
    m_PendingDamage.reserve(kReservedDamageRecords);
    m_GridCollisionPoints.reserve(kReservedGridPoints);
    m_TimedColors.reserve(kReservedTimedColors);
    m_BackReferences.reserve(kReservedBackReferences);
}

// Slots elsewhere must not keep this address once the object is gone.
Entity::~Entity()
{
    if (m_Exists)
        Remove();
    DetachTrackedSlots();
}

void Entity::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Type = type;
    Variant = variant;
    SubType = subtype;
    InitSeed = seed;
    m_DropRNG.SetSeed(seed, kDropShiftIdx);
    m_Sprite.Color = ColorMod();
    SplatColor = ColorMod();

    LoadConfig();

    ShadowOffset = Vector2();
    Friction = m_BaseFriction;
    m_SubclassCounter = 0;
    Index = 0;
    m_SpawnFrame = Run::FrameCount();
    HitPoints = MaxHitPoints;
    SpawnGridIndex = -1;

    Velocity = Vector2();
    TargetPosition = Vector2();
    Position = Vector2();
    PositionOffset = Vector2();
    RenderZOffset = 0;
    DepthOffset = 0.0f;
    m_RenderDepthMode = kDepthByPosition;

    Visible = true;
    m_Exists = true;
    m_Dead = false;
    m_AIFlag = false;
    m_ImageBatch = false;
    m_EntityCollisionClass = EntityCollisionClass::All;
    m_EntityContact = false;
    m_CollidesWithGrid = false;
    m_GridCollisionNormal = Vector2();
    m_GridHitVelocity = Vector2();

    BaseColor = ColorMod();
    ResetColor();

    m_DamageCooldown = 0;
    m_DamageCountdown = 0;
    ClearStatusCountdowns();
    m_StatusEffectCooldown = 0;
    m_PoisonDamage = kDefaultStatusDamage;
    m_BurnDamage = kDefaultStatusDamage;
    m_SlowingFactor = kDefaultSlowingFactor;
    m_EntityFlags = 0;
    SpawnerType = 0;
    SpawnerVariant = 0;
    m_PendingDamage.clear();
    m_PendingDamageTotal = 0.0f;
    m_PendingDamageFlags = 0;
    m_Invincible = false;
    m_Interpolated = false;
    m_AnimationHold = 0;
    m_SizeScale = 1.0f;
    m_TargetSizeScale = 1.0f;

    ClearTrackedSlot(m_Parent);
    ClearTrackedSlot(m_Child);
    ClearTrackedSlot(m_Target);
    ClearTrackedSlot(m_SpawnerEntity);
    m_SubclassA = 0;
    m_SubclassB = 0;
    m_SubclassVector = Vector2();
    m_SubclassValue = 0;
    m_CollisionIndex = -1;
}

void Entity::LoadConfig()
{
    EntityConfig* store = GetEntityConfig();
    if (store != nullptr)
        store->PreloadSounds(store->GetEntity(Type, Variant, 0));
    m_Config = store != nullptr ? store->GetEntity(Type, Variant, SubType) : nullptr;
    if (m_Config == nullptr)
    {
        ApplyMissingConfig();
        return;
    }
    ApplyConfig(*m_Config);
}

void Entity::ApplyConfig(const EntityConfig::Entity& config)
{
    ShadowSize = config.ShadowSize;
    CollisionDamage = config.CollisionDamage;
    Mass = config.CollisionMass;
    MaxHitPoints = MaxHitPointsFor(config);
    Size = 0.0f;
    SizeMulti = Vector2();
    SetSize(config.CollisionRadius, Vector2(config.CollisionRadiusXMulti, config.CollisionRadiusYMulti),
            config.NumGridCollisionPoints);
    m_BaseFriction = config.Friction;
    ApplyGridCollisionName(config);
}

void Entity::ApplyGridCollisionName(const EntityConfig::Entity& config)
{
    const std::string& name = config.GridCollision;
    if (name == "none")
        m_GridCollisionClass = EntityGridCollisionClass::None;
    else if (name == "walls")
        m_GridCollisionClass = EntityGridCollisionClass::Walls;
    else if (name == "ground")
        m_GridCollisionClass = EntityGridCollisionClass::Ground;
    else if (name.empty())
        m_GridCollisionClass =
            m_GridCollisionPoints.empty() ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Ground;
    else
        Log(LOG_ASSERT, "Invalid grid collision class for entity config %d.%d.%d", Type, Variant, SubType);
}

void Entity::ApplyMissingConfig()
{
    Size = 1.0f;
    SizeMulti = Vector2(1.0f, 1.0f);
    ShadowSize = kMissingShadowSize;
    CollisionDamage = 0.0f;
    MaxHitPoints = 0.0f;
    Mass = 0.0f;
    m_GridCollisionPoints.clear();
    m_GridCollisionClass = EntityGridCollisionClass::Walls;
    m_BaseFriction = 1.0f;
    Log(LOG_INFO, "config for entity %d.%d is missing\n", Type, Variant);
}

void Entity::SetSize(float size, const Vector2& multi, int32_t points)
{
    Vector2 wantedMulti = multi;
    int32_t wantedPoints = points;
    if (multi.X == -1.0f && multi.Y == -1.0f)
    {
        wantedMulti = m_Config != nullptr
                          ? Vector2(m_Config->CollisionRadiusXMulti, m_Config->CollisionRadiusYMulti)
                          : SizeMulti;
    }
    if (points == -1)
    {
        wantedPoints = m_Config != nullptr ? m_Config->NumGridCollisionPoints
                                           : static_cast<int32_t>(m_GridCollisionPoints.size());
    }
    if (size == Size && wantedMulti.X == SizeMulti.X && wantedMulti.Y == SizeMulti.Y)
        return;

    Size = size;
    SizeMulti = wantedMulti;
    m_GridCollisionPoints.clear();
    if (wantedPoints > kMaxGridCollisionPoints)
    {
        Log(LOG_ASSERT, "Entity %d.%d.%d asks for %d grid collision points; using %d\n", Type, Variant, SubType,
            wantedPoints, kMaxGridCollisionPoints);
        wantedPoints = kMaxGridCollisionPoints;
    }
    // Even indices first, so that a partial walk of the list samples the whole outline.
    for (int32_t first = 0; first < 2; ++first)
    {
        for (int32_t i = first; i < wantedPoints; i += 2)
        {
            const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(wantedPoints);
            m_GridCollisionPoints.push_back(
                Vector2(std::cos(angle) * Size * SizeMulti.X, std::sin(angle) * Size * SizeMulti.Y));
        }
    }
}

void Entity::ResetColor()
{
    m_Sprite.Color = BaseColor;
}

void Entity::SetCollisionDamage(float damage)
{
    CollisionDamage = damage;
}

bool Entity::CanShutDoors() const
{
    return false;
}

bool Entity::IsBoss() const
{
    return false;
}
