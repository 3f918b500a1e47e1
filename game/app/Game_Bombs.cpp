#include "app/Game.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "room/GameEffectMath.h"
#include "core/RoomType.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/PickupIds.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kBombDamageFlags = 4;

bool IsWhite(const ColorMod& color)
{
    return color.Tint[0] == 1.0f && color.Tint[1] == 1.0f && color.Tint[2] == 1.0f && color.Tint[3] == 1.0f;
}

} // namespace

void Game::BombExplosionEffects(const Vector2& position, float damage, uint64_t tearFlags, const ColorMod& color,
                                Entity* source, float radiusMultiplier, bool lineCheck, bool damageSource)
{
    const float radius = GameEffectMath::ExplosionRadius(damage) * radiusMultiplier;
    BombDamage(position, damage, radius, lineCheck, source, tearFlags, kBombDamageFlags, damageSource);
    const Vector2 scale(radiusMultiplier, radiusMultiplier);
    if (Entity* crater = Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random()))
    {
        crater->GetSprite().Scale = scale;
        // The crater comes back when the room is entered again.
        Room* room = GetRoom();
        if (RoomDescriptor* descriptor = room != nullptr ? room->GetDescriptor() : nullptr)
        {
            SavedEntity record;
            record.Type = EntEffect;
            record.Variant = EffectCrater;
            record.Position = position;
            record.InitSeed = crater->InitSeed;
            descriptor->SavedEntities.push_back(record);
        }
    }
    if (Entity* blast = Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random()))
    {
        ColorMod blastColor = color;
        if (HasTearFlag(tearFlags, TearFlagPoison) && IsWhite(color))
            blastColor.SetTint(0.4f, 0.97f, 0.5f, 1.0f);
        if (HasTearFlag(tearFlags, TearFlagPoopBurst))
        {
            blastColor.Reset();
            blastColor.SetTint(0.443f, 0.290f, 0.0667f, 1.0f);
        }
        blast->SetColor(blastColor, -1, 255, false, true);
        blast->GetSprite().Scale = scale;
    }
    BombTearflagEffects(position, radius, tearFlags, source);
}

void Game::BombDamage(const Vector2& position, float damage, float radius, bool lineCheck, Entity* source,
                      uint64_t tearFlags, uint32_t damageFlags, bool damageSource)
{
    if (Room* room = GetRoom())
        room->Blast(position, damage, radius, lineCheck, source, tearFlags, damageFlags, damageSource);
}

