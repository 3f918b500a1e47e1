#include "animation/AnmLayerState.h"
#include "core/ids/FamiliarIds.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"

// The rager: it follows its player and flies into a rage at enemies that come near the player,
// but never strays past its leash from the player.
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRager = 79;
constexpr float kRange = 180.0f;
constexpr float kPoweredRange = 225.0f;
constexpr float kLeash = 150.0f;
constexpr float kPoweredLeash = 187.5f;
constexpr int32_t kRageFrames = 15;
constexpr float kLeashPull = 0.9f;
constexpr float kRageDamping = 0.9f;

// Enemies count by their distance to the player, not to the rager.
void PickTargetNearPlayer(Entity_Familiar& rager, const Entity& player, float range)
{
    const Vector2 own = rager.Position;
    rager.Position = player.Position;
    rager.PickEnemyTarget(range, 1);
    rager.Position = own;
}

void Rage(Entity_Familiar& rager, const Entity& player, const Entity& target, float range, float leash)
{
    rager.FireCooldown = kRageFrames;
    const Vector2 toPlayer = player.Position - rager.Position;
    if (toPlayer.Length() > leash)
    {
        const Vector2 u = toPlayer.Normalized();
        rager.Velocity += (player.Position - u * leash - rager.Position) * kLeashPull;
        const float speed = rager.Velocity.Length();
        const float away = speed > 0.0f ? rager.Velocity.Dot(Vector2() - u) / speed : 0.0f;
        if (away >= 0.0f)
            rager.Velocity += u * away;
        if (target.Position.Distance(player.Position) > range)
            rager.SetTarget(nullptr);
    }
    else
        rager.Velocity += (target.Position - rager.Position).Normalized();
    rager.Velocity *= kRageDamping;
}

// Plays the next pose once the current one is done; a change of mood shows at once.
void ShowMood(Entity_Familiar& rager, bool wasRaging)
{
    ANM2& sprite = rager.GetSprite();
    const bool raging = rager.FireCooldown >= 1;
    if (raging != wasRaging)
        sprite.Play(raging ? "Rage" : "RageEnd", true);
    else if (sprite.IsFinished(""))
        sprite.Play(raging ? "FloatDownRage" : "FloatDown", true);
}

void Rager(Entity_Familiar& rager)
{
    const Entity* player = rager.GetPlayer();
    if (player == nullptr)
        return;
    const bool wasRaging = rager.FireCooldown >= 1;
    const bool power = player->HoldsCollectible(CollectibleFamiliarPower);
    const float range = power ? kPoweredRange : kRange;
    PickTargetNearPlayer(rager, *player, range);
    if (const Entity* target = rager.GetTarget())
        Rage(rager, *player, *target, range, power ? kPoweredLeash : kLeash);
    else
    {
        if (rager.FireCooldown > 0)
            --rager.FireCooldown;
        rager.FollowParent();
    }
    ShowMood(rager, wasRaging);
    const Entity* target = rager.GetTarget();
    if (AnmLayerState* layer = rager.GetSprite().GetLayer(0); layer != nullptr && target != nullptr)
        layer->FlipX = target->Position.X < rager.Position.X;
}

[[maybe_unused]] const bool kRegistered = FamiliarVariantTable::Register(kRager, &Rager);

} // namespace
