#pragma once

#include <cstdint>

#include "Graphics/Color.h"
#include "entity/Entity.h"

// A floating text drawn over the room: variant 0 rises and fades (a message), variant 1
// wobbles and fades (a damage number, its value passed in TargetPosition.X before the first
// update).
class Entity_Text : public Entity
{
public:
    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void UpdateMovement() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // Texts take no part in collisions.
    bool HandleCollision(Entity* other, bool first) override;

    static constexpr uint32_t kTextSize = 256;

    // Updates since Init, and how many it lives before it removes itself.
    int32_t TextFrame = 0;
    int32_t TextLifetime = 0;
    char Text[kTextSize] = {};
    // The alpha fades.
    ZIRK::Graphics::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // The number's sideways sway; entities of odd and even index sway opposite ways.
    float WobbleOffset(float frame) const;
};
