#include "entity/Entity_NPC.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "entity/CollisionGroup.h"

namespace {

constexpr float kBouncerBoost = 1.4f;
constexpr float kBouncyBoost = 1.2f;
constexpr int kBounceSound = 28;
constexpr float kBouncerVolume = 0.05f;
constexpr float kMaxBounceVolume = 1.2f;

Entity_NPC* AsNPC(Entity* entity, const char* message)
{
    if (entity == nullptr)
        return nullptr;
    Entity_NPC* npc = dynamic_cast<Entity_NPC*>(entity);
    if (npc == nullptr)
        Log(LOG_ASSERT, "%s", message);
    return npc;
}

} // namespace

Entity_NPC::ProjectileParams::ProjectileParams()
    : CircleAngle(RandomFloat() * 3.1415927f)
{
}

void Entity_NPC::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    m_championColor = -1;
    m_scale = 1.0f;
    Entity::Init(type, variant, subtype, seed);
    AddEntityFlags(EntityFlag::Appearing);
    SetEntityRef(nullptr);
}

void Entity_NPC::LoadConfig()
{
    Entity::LoadConfig();
    m_canShutDoors = m_config != nullptr && m_config->ShutDoors;
    m_isBoss = m_config != nullptr && m_config->Boss;
}

void Entity_NPC::ClearReferences()
{
    SetEntityRef(nullptr);
    Entity::ClearReferences();
}

bool Entity_NPC::CanShutDoors() const
{
    return m_canShutDoors && !HasEntityFlags(EntityFlag::Friendly);
}

bool Entity_NPC::HandleCollision(Entity*, bool)
{
    return false;
}

uint32_t Entity_NPC::GetCollisionGroups() const
{
    return Entity::GetCollisionGroups() | (Type == NpcSplit ? CollisionGroup::SplitNPCs : 0u);
}

float Entity_NPC::BounceOffWall(float dot)
{
    if (Type == NpcBouncer)
    {
        Run::PlaySound(kBounceSound, std::min(-kBouncerVolume * dot, kMaxBounceVolume), 2, false, 1.0f);
        return kBouncerBoost;
    }
    return Type == NpcBouncyA || Type == NpcBouncyB ? kBouncyBoost : 1.0f;
}

bool Entity_NPC::IgnoresStatusTickFrom(const EntityRef& source) const
{
    return Type == NpcTickImmune && source.Type != EntPlayer;
}

ColorMod Entity_NPC::GetDamageFlashColor() const
{
    if (Type == NpcDimFlash)
        return ColorMod(0.5f, 0.5f, 0.33f, 1.0f, 100.0f / 255.0f, 0.0f, 0.0f);
    return Entity::GetDamageFlashColor();
}

bool Entity_NPC::BurstsHeavily() const
{
    return IsHeavyNpcType(Type);
}

bool Entity_NPC::BurstsAsLargeBoss() const
{
    return !IsPlainLargeBossType(Type);
}

bool Entity_NPC::TakeMidasTouch()
{
    if (Type != NpcGoldenStatue)
        return false;
    Variant = GoldenStatueGold;
    return true;
}

Entity_NPC* Entity_NPC::GetParentNPC() const
{
    return AsNPC(GetParent(), "m_parent invalid downcast\n");
}

Entity_NPC* Entity_NPC::GetChildNPC() const
{
    return AsNPC(GetChild(), "m_child invalid downcast\n");
}

void Entity_NPC::SetCanShutDoors(bool value)
{
    m_canShutDoors = value && !HasEntityFlags(EntityFlag::Friendly);
}

void Entity_NPC::Morph(int32_t type, int32_t variant, int32_t subtype, int32_t championColor)
{
    Type = type;
    Variant = variant;
    SubType = subtype;
    m_championColor = championColor;
}
