#pragma once

#include <type_traits>

#include "entity/Entity.h"

// A tracked reference held by a script: it reads null once its entity leaves the room or its
// slot is reused. Its address is registered with the entity, so it never moves and
// unregisters when destroyed.
class LuaEntityRef
{
public:
    LuaEntityRef() = default;
    explicit LuaEntityRef(Entity* entity) { SetReference(entity); }
    ~LuaEntityRef() { SetReference(nullptr); }
    LuaEntityRef(const LuaEntityRef&) = delete;
    LuaEntityRef& operator=(const LuaEntityRef&) = delete;

    void SetReference(Entity* entity) { Entity::SetTracked(m_ref, entity); }
    Entity* GetRef() const { return m_ref.Get(); }

private:
    EntityHandle m_ref;
};

static_assert(!std::is_move_constructible_v<LuaEntityRef> && !std::is_move_assignable_v<LuaEntityRef>,
              "a registered slot must keep its address");
