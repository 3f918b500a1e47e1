#pragma once

#include <cstdint>

#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "familiars/Entity_Familiar.h"

// A headless run with one player standing in a 15 by 9 room, and the familiars the tests
// spawn beside it.
class FamiliarWorld : public PlayWorld
{
public:
    Entity_Familiar* Spawn(int32_t variant, ZIRK::Math::Vector2 position = ZIRK::Math::Vector2(200.0f, 200.0f),
                           int32_t subtype = 0)
    {
        return Entity_Familiar::FromEntity(
            GetGame().Spawn(EntFamiliar, variant, position, ZIRK::Math::Vector2(), nullptr, subtype, ++m_seed));
    }
    Entity* SpawnEntity(int32_t type, int32_t variant, ZIRK::Math::Vector2 position)
    {
        return GetGame().Spawn(type, variant, position, ZIRK::Math::Vector2(), nullptr, 0, ++m_seed);
    }
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
            GetGame().Update();
    }

private:
    uint32_t m_seed = 500;
};
