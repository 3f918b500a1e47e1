#include "entity/Entity_NPC.h"

#include "Math/Random.h"
#include "System/Log.h"

namespace {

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
    SetEntityRef(nullptr);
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

Entity_NPC* Entity_NPC::GetParentNPC() const
{
    return AsNPC(GetParent(), "m_Parent invalid downcast\n");
}

Entity_NPC* Entity_NPC::GetChildNPC() const
{
    return AsNPC(GetChild(), "m_Child invalid downcast\n");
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
