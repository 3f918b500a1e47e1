#pragma once

#include <cstdint>

#include "entity/Entity.h"

// A beam.
class Entity_Laser : public Entity
{
public:
    bool HandleCollision(Entity* other, bool first) override;
    // A beam keeps its own course: the grid does not stop it.
    void UpdateGridCollision() override {}
    // Not built yet: a beam's light along its length; beams keep no end point or samples yet,
    // so they give none.
    bool GiveLight(const EntityLight::Facts&, EntityLight&) const override { return false; }

    void SetHomingType(int32_t type) { m_homingType = type; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }
    int32_t GetHomingType() const { return m_homingType; }
    float GetMaxDistance() const { return m_maxDistance; }

    uint64_t TearFlags = 0;

private:
    int32_t m_homingType = 0;
    float m_maxDistance = 0.0f;
};
