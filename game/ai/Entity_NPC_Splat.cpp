// The stain the routines leave under an NPC; it lives beside the routines that call it.
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

Entity* Entity_NPC::MakeSplat(float size)
{
    const uint32_t seed = Random();
    Entity* stain = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, Position, Vector2(), this, 0, seed);
    if (stain == nullptr)
        return nullptr;
    stain->GetSprite().Scale = Vector2(size, size);
    // Its first update picks the stain's look from the scale before it is first drawn.
    stain->Update();
    return stain;
}
