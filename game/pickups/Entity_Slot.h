#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A slot: a machine or beggar that takes coins.
class Entity_Slot : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    // A broken or paid-out machine is not kept, unless its kind stays.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // 3 and 4 are a machine that is broken or has paid out for good.
    int32_t MachineState = 0;
    // What the machine has taken or paid so far; what each counts depends on the machine.
    int32_t Counter = 0;
    int32_t SecondCounter = 0;
};
