#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"

// The type of the monster the familiars meet: the first of the monsters.
constexpr int32_t kEnemyType = EntNpcFirst;

// A headless run with one player standing in a 15 by 9 room, and the familiars the tests
// spawn beside it.
class FamiliarWorld : public FloorWorld
{
public:
    // The run around the room: its spawns, players, clock and challenge.
    FloorWorld& GetFloor() { return *this; }
    Entity_Familiar* Spawn(int32_t variant, ZIRK::Math::Vector2 position = ZIRK::Math::Vector2(200.0f, 200.0f),
                           int32_t subtype = 0)
    {
        return Entity_Familiar::FromEntity(
            FloorWorld::Spawn(EntFamiliar, variant, position, ZIRK::Math::Vector2(), nullptr, subtype, ++m_seed));
    }
    // A familiar held still where it was put, as though it had settled there.
    Entity_Familiar* SpawnStill(int32_t variant, const ZIRK::Math::Vector2& position)
    {
        Entity_Familiar* familiar = Spawn(variant, position);
        if (familiar != nullptr)
        {
            familiar->Position = position;
            familiar->Velocity = ZIRK::Math::Vector2();
        }
        return familiar;
    }
    Entity* SpawnEntity(int32_t type, int32_t variant, ZIRK::Math::Vector2 position)
    {
        return FloorWorld::Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, 0, ++m_seed);
    }
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
            Update();
    }

private:
    uint32_t m_seed = 500;
};

// Runs the variant's own routine once, outside the step.
inline void RunRoutine(Entity_Familiar& familiar)
{
    FamiliarVariantTable::Routine routine = FamiliarVariantTable::Find(familiar.Variant);
    ASSERT_NE(routine, nullptr) << "variant " << familiar.Variant;
    routine(familiar);
}
