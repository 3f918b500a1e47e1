#include "entity/Entity_NPC.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "entity/CollisionGroup.h"

namespace {

constexpr int32_t kTypeSplitNPC = 406;
constexpr int32_t kTypeBouncer = 99;
constexpr int32_t kTypeBouncyA = 217;
constexpr int32_t kTypeBouncyB = 220;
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
    m_ChampionColor = -1;
    m_Scale = 1.0f;
    Entity::Init(type, variant, subtype, seed);
    AddEntityFlags(EntityFlag::Appearing);
    m_EntityRef = nullptr;
}

void Entity_NPC::LoadConfig()
{
    Entity::LoadConfig();
    m_CanShutDoors = m_Config != nullptr && m_Config->ShutDoors;
    m_IsBoss = m_Config != nullptr && m_Config->Boss;
}

void Entity_NPC::ClearReferences()
{
    SetEntityRef(nullptr);
    Entity::ClearReferences();
}

bool Entity_NPC::CanShutDoors() const
{
    return m_CanShutDoors && !HasEntityFlags(EntityFlag::Friendly);
}

bool Entity_NPC::HandleCollision(Entity*, bool)
{
    return false;
}

uint32_t Entity_NPC::GetCollisionGroups() const
{
    return Entity::GetCollisionGroups() | (Type == kTypeSplitNPC ? CollisionGroup::SplitNPCs : 0u);
}

float Entity_NPC::BounceOffWall(float dot)
{
    if (Type == kTypeBouncer)
    {
        Run::PlaySound(kBounceSound, std::min(-kBouncerVolume * dot, kMaxBounceVolume), 2, false, 1.0f);
        return kBouncerBoost;
    }
    return Type == kTypeBouncyA || Type == kTypeBouncyB ? kBouncyBoost : 1.0f;
}

Entity_NPC* Entity_NPC::GetParentNPC() const
{
    return AsNPC(m_Parent, "m_Parent invalid downcast\n");
}

Entity_NPC* Entity_NPC::GetChildNPC() const
{
    return AsNPC(m_Child, "m_Child invalid downcast\n");
}

void Entity_NPC::SetCanShutDoors(bool value)
{
    m_CanShutDoors = value && !HasEntityFlags(EntityFlag::Friendly);
}

void Entity_NPC::Morph(int32_t type, int32_t variant, int32_t subtype, int32_t championColor)
{
    Type = type;
    Variant = variant;
    SubType = subtype;
    m_ChampionColor = championColor;
}
