#pragma once

#include "entity/Entity.h"

// A tracked pointer held by a script: it reads null once its entity leaves the room. Its
// address is registered with the entity, so it never moves and unregisters when destroyed.
class LuaEntityRef
{
public:
    LuaEntityRef() = default;
    explicit LuaEntityRef(Entity* entity) { SetReference(entity); }
    ~LuaEntityRef() { SetReference(nullptr); }
    LuaEntityRef(const LuaEntityRef&) = delete;
    LuaEntityRef& operator=(const LuaEntityRef&) = delete;

    void SetReference(Entity* entity) { Entity::SetTracked(m_Ref, entity); }
    Entity* GetRef() const { return m_Ref; }

private:
    Entity* m_Ref = nullptr;
};
