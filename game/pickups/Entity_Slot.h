#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A slot: a machine or beggar that takes coins.
class Entity_Slot : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;

    // 3 and 4 are a machine that is broken or has paid out for good.
    int32_t MachineState = 0;
    // What the machine has taken or paid so far; what each counts depends on the machine.
    int32_t Counter = 0;
    int32_t SecondCounter = 0;
};
