/*
 * Decides whether an entity lights the room and fills in that light. Choose sends effects and
 * tears to their own rules, gives beams nothing and hands the other types to ChooseNpc; two effect
 * variants go on to ChooseCampfire. A rule that gives light fills the caller's Light through Give
 * and returns true, while false leaves the Light untouched. The only state carried from one call
 * to the next is the caller's set of lit cells, so the order in which entities are asked decides
 * which flame of a cell gets the light.
 */
#include "room/RoomLightTable.h"

#include <algorithm>

#include "animation/AnmLayerFrame.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"

using ZIRK::Math::Vector2;

namespace {

// Plain tints: no colorize, no offset.
ColorMod Tint(float r, float g, float b, float a)
{
    return ColorMod(r, g, b, a, 0.0f, 0.0f, 0.0f);
}

// Always returns true, so a rule can end in "condition && Give(...)": when the condition fails,
// the light is not written and the rule answers false.
bool Give(RoomLightTable::Light& light, const ColorMod& color, float scale, const Vector2& position, float jitter)
{
    light.Color = color;
    light.Scale = scale;
    light.Position = position;
    light.Jitter = jitter;
    return true;
}

const ColorMod& SpriteColor(const Entity& entity)
{
    return entity.GetSprite().Color;
}

float SpriteScaleX(const Entity& entity)
{
    return entity.GetSpriteScale().X;
}

const AnmLayerFrame* FirstLayerFrame(const Entity& entity)
{
    return entity.GetSprite().MainAnimation.GetLayerFrame(0);
}

Vector2 WithOffset(const Entity& entity)
{
    return entity.Position + entity.PositionOffset;
}

// Flames stand on the floor; their light sits at their middle.
Vector2 Raised(const Entity& entity)
{
    return entity.Position - Vector2(0.0f, 15.0f);
}

bool IsGlowingNpc(const Entity& entity)
{
    const int32_t type = entity.Type;
    // The burning flag counts only for types within the NPC range; other burning entities need a
    // rule of their own.
    if (type >= EntNpcFirst && type <= EntNpcLast && entity.HasEntityFlags(EntityFlag::Burning))
        return true;
    if (type == NpcGlowingHopper)
        return true;
    // These types glow in their fiery variant only, unlike the hopper above, which glows in any
    // variant.
    return (type == NpcHeadWalker || type == NpcAttackingHeadWalker || type == NpcPuffWalker) &&
           entity.Variant == HeadWalkerFiery;
}

} // namespace

bool RoomLightTable::Choose(const Entity& entity, const Context& context, Light& light)
{
    switch (entity.Type)
    {
    case EntEffect: return ChooseEffect(entity, context, light);
    case EntTear: return ChooseTear(entity, context, light);
    // Not built yet: a beam's light along its length; beams keep no end point or samples yet,
    // so they give none.
    case EntLaser: return false;
    // Projectiles and bombs end up here too, beside the monsters.
    default: return ChooseNpc(entity, context, light);
    }
}

bool RoomLightTable::ChooseEffect(const Entity& entity, const Context& context, Light& light)
{
    const float sx = SpriteScaleX(entity);
    const int32_t age = entity.GetFrameCount();
    switch (entity.Variant)
    {
    case EffectExplosion:
    {
        // The flash lasts for ages 0 to 6. This test also keeps fade at 1 or below, so the alpha
        // cannot turn negative.
        if (age >= 7)
            return false;
        const float fade = static_cast<float>(age) / 6.0f;
        const float lift = 50.0f / 255.0f;
        // The alpha falls slowly at first and then faster: age 0 gives 1, age 3 gives 1 - 0.25 =
        // 0.75, and age 6 gives 0.
        return Give(light, ColorMod(1.0f, 1.0f, 1.0f, 1.0f - fade * fade, lift, lift, lift), 1.5f, entity.Position,
                    0.0f);
    }
    case EffectDriftingMote:
        // The sprite's scale drives both strength and size: at 0.5 the mote has alpha 0.5 and
        // light scale 0.25. The stage changes only the colour.
        if (context.Stage == StageEleven && context.StageType == 0)
            return Give(light, Tint(1.0f, 0.5f, 0.5f, sx), 0.5f * sx, WithOffset(entity), 0.0f);
        return Give(light, Tint(0.4f, 0.6f, 1.0f, sx), 0.5f * sx, WithOffset(entity), 0.0f);
    case EffectFireworks:
        return entity.SubType != 0 && Give(light, SpriteColor(entity), 0.5f * sx, WithOffset(entity), 0.0f);
    case EffectWhitePoopGlow:
    {
        // Without a frame to read the flicker from, the flash gives no light.
        const AnmLayerFrame* frame = FirstLayerFrame(entity);
        // The null test must come first, since Give's arguments read the frame. The frame's alpha
        // is amplified, so 0.1 becomes 0.64.
        return frame != nullptr &&
               Give(light, Tint(0.4f, 0.7f, 1.0f, 6.4f * frame->Color.Tint[3]), 1.0f, WithOffset(entity), 2.0f);
    }
    case EffectFlyingDroplet:
        // A dead droplet still gives light, at a quarter of the alpha.
        return Give(light, Tint(1.0f, 0.5f, 0.5f, entity.IsDead() ? 0.25f : 1.0f) * SpriteColor(entity), 0.3f,
                    entity.Position, 0.0f);
    case EffectFire:
    case EffectDousableFire:
        return Give(light, Tint(1.0f, 0.5f, 0.2f, 1.0f), 1.0f, Raised(entity), 2.0f);
    case EffectBlueFire:
        // Unlike the two fires above, this one takes its alpha from the sprite, so its light fades
        // together with it.
        return Give(light, Tint(0.2f, 0.5f, 1.0f, SpriteColor(entity).Tint[3]), 1.0f, Raised(entity), 2.0f);
    case EffectSplash:
    case EffectGreenCreep:
        return ChooseCampfire(entity, context, light);
    case EffectTearOrb:
        return Give(light, Tint(1.0f, 0.5f, 0.5f, 1.0f) * SpriteColor(entity), sx, WithOffset(entity), 0.0f);
    case EffectBeamSwirl:
    case EffectLaserCross:
    {
        const AnmLayerFrame* frame = FirstLayerFrame(entity);
        // A missing frame counts as scale 1 here, so the light stays, while the white poop glow
        // above gives none in that case.
        const float frameScale = frame != nullptr ? frame->XScale : 1.0f;
        return Give(light, Tint(1.0f, 0.5f, 0.5f, 1.0f) * SpriteColor(entity), sx * frameScale, WithOffset(entity),
                    0.0f);
    }
    case EffectStartRoomSecret:
        return Give(light, Tint(1.0f, 1.0f, 1.0f, 1.0f), 4.0f, WithOffset(entity), 0.0f);
    default:
        return false;
    }
}

bool RoomLightTable::ChooseCampfire(const Entity& entity, const Context& context, Light& light)
{
    // These small flames count only where the light map is strong; at exactly 0.5 they still give
    // nothing.
    if (context.LightingAlpha <= 0.5f)
        return false;
    // One light a cell: a crowd of small flames would burn the map white.
    const int cell = context.Grid != nullptr ? context.Grid->GetGridIndex(entity.Position) : -1;
    // The range test keeps the index inside the bitset, whose test and set throw beyond its size.
    // Without a grid, without a set or off the grid, the flame skips the one-per-cell rule and is
    // lit anyway.
    if (context.LitCells != nullptr && cell >= 0 && cell < RoomGrid::kMaxGridSize)
    {
        if (context.LitCells->test(cell))
            return false;
        // The first flame asked claims the cell, however faint its own light is, and later ones in
        // the same cell are refused until the set is emptied.
        context.LitCells->set(cell);
    }
    const int32_t age = entity.GetFrameCount();
    float alpha = SpriteColor(entity).Tint[3];
    // Fades in over the first ten frames: at age 4 the sprite's alpha is multiplied by 0.4, and
    // from age 10 on it is used as it is.
    if (age < 10)
        alpha *= static_cast<float>(age) / 10.0f;
    // A size of 40 at sprite scale 1 gives 0.8; a size of 13 would give 0.26 and is held at 0.5.
    const float scale = std::max(0.5f, entity.Size * SpriteScaleX(entity) * 0.02f);
    return Give(light, Tint(0.5f, 0.5f, 0.5f, alpha), scale, entity.Position, 0.0f);
}

bool RoomLightTable::ChooseTear(const Entity& entity, const Context& context, Light& light)
{
    if (entity.Variant == TearYellowGlow)
        return Give(light, Tint(1.0f, 1.0f, 0.4f, 1.0f), 0.4f, WithOffset(entity), 0.0f);
    if (entity.Variant == TearGreenGlow)
        return Give(light, Tint(0.2f, 1.0f, 0.2f, 1.0f), 0.4f, WithOffset(entity), 0.0f);
    // The two glowing variants above shine whatever TearsGlow says; the other tears need it and
    // take their sprite's colour.
    return context.TearsGlow && Give(light, SpriteColor(entity), 0.4f, WithOffset(entity), 0.0f);
}

bool RoomLightTable::ChooseNpc(const Entity& entity, const Context& context, Light& light)
{
    // Asked before the switch, so a glowing monster gets this light whatever the switch holds for
    // its type.
    if (IsGlowingNpc(entity))
        return Give(light, Tint(1.0f, 1.0f, 0.7f, 1.0f), 1.0f, Raised(entity), 3.0f);
    switch (entity.Type)
    {
    case NpcFireplace:
    {
        // A fire at 1 hit point or less gives no light.
        if (entity.HitPoints <= 1.0f)
            return false;
        // A fire without a maximum counts as unhurt.
        const float lost = entity.MaxHitPoints > 0.0f ? 1.0f - entity.HitPoints / entity.MaxHitPoints : 0.0f;
        // Damage dims and shrinks the fire: with 5 of 10 hit points left, lost is 0.5, the alpha
        // 0.75 and the scale 1.1. The variant changes only the colour.
        const ColorMod color = entity.Variant == FireplaceRed ? Tint(1.0f, 0.2f, 0.2f, 1.0f - lost / 2.0f)
                                                   : Tint(1.0f, 1.0f, 0.7f, 1.0f - lost / 2.0f);
        return Give(light, color, 1.2f - 0.2f * lost, entity.Position, 3.0f);
    }
    case EntProjectile:
        if (entity.Variant == ProjectileGlowing)
            return Give(light, Tint(1.0f, 0.1f, 1.0f, 1.0f), 1.0f, entity.Position, 3.0f);
        // Ordinary projectiles get a small, faint light, and only where the map darkens the room
        // by more than half.
        return context.LightingAlpha > 0.5f &&
               Give(light, Tint(1.0f, 1.0f, 1.0f, 0.4f), 0.1f, WithOffset(entity), 0.0f);
    case NpcPinnedLaserBoss:
        return Give(light, Tint(1.0f, 0.3f, 0.1f, 1.0f), 2.0f, Raised(entity), 1.0f);
    case EntBomb:
        return entity.Variant == BombGlowing && Give(light, Tint(1.0f, 0.3f, 0.1f, 1.0f), 0.75f, Raised(entity), 2.0f);
    case NpcSplittingSwarmBoss:
        return entity.Variant == SwarmBossBody && Give(light, Tint(1.0f, 0.1f, 1.0f, 1.0f), 1.5f, Raised(entity), 1.0f);
    case NpcSpider:
        // A spider shines only while the room's boss is this one; elsewhere it gives no light.
        return context.BossID == BossEmber &&
               Give(light, Tint(0.6f, 0.2f, 0.2f, 1.0f), 0.3f, entity.Position, 0.0f);
    default:
        return false;
    }
}
