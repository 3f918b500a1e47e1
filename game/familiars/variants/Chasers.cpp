/*
 * Steers four familiar variants that go after enemies, three by floating and one by stomping. The
 * floating ones share Flyer, which adds a unit pull toward the target, or toward a distant player
 * when there is none, and then damps the velocity. Stomper alternates between chasing and a
 * cooldown spent near the player. RegisterAll enters the update functions in FamiliarVariantTable
 * during static initialization.
 */
#include <cmath>

#include "Math/Random.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kFlyerRange = 100.0f;
constexpr int32_t kTargetInterval = 13;
// Squared to match DistanceSquared: 80 * 80.
constexpr float kPlayerReachSquared = 6400.0f;
constexpr float kFlyerDamping = 0.9f;
constexpr float kStomperRange = 365.0f;
constexpr float kStompReach = 30.0f;
constexpr int32_t kStompFirstFrame = 10;
constexpr int32_t kStompLastFrame = 31;
constexpr int32_t kStompCooldown = 100;
constexpr int32_t kStompRestCooldown = 99;

// Pulls toward the player once it is farther than 80 units.
void KeepNearPlayer(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    if (player != nullptr && familiar.Position.DistanceSquared(player->Position) > kPlayerReachSquared)
        familiar.Velocity += (player->Position - familiar.Position).Normalized();
}

// Flies after an enemy within 100, or back to its player.
void Flyer(Entity_Familiar& familiar, const char* animation)
{
    familiar.PickEnemyTarget(kFlyerRange, kTargetInterval);
    if (const Entity* target = familiar.GetTarget())
        familiar.Velocity += (target->Position - familiar.Position).Normalized();
    else
        KeepNearPlayer(familiar);
    // A null animation leaves the choice to the target found above.
    if (animation == nullptr)
        animation = familiar.GetTarget() != nullptr ? "FloatChase" : "Float";
    familiar.GetSprite().Play(animation, false);
    familiar.GetSprite().FlipX = familiar.Velocity.X > 0.0f;
    // Under a steady unit pull the speed settles at 9, since (9 + 1) * 0.9 = 9.
    familiar.Velocity *= kFlyerDamping;
}

void PlainFlyer(Entity_Familiar& familiar)
{
    Flyer(familiar, "Flying");
}

void GhostFlyer(Entity_Familiar& familiar)
{
    Flyer(familiar, "FlyingTransparent");
}

// Shows more of itself while it chases.
void FadingChaser(Entity_Familiar& familiar)
{
    Flyer(familiar, nullptr);
    // Written straight into the sprite. Each call closes 15% of the gap: with a target, 0.5
    // becomes 0.575.
    float& alpha = familiar.GetSprite().Color.Tint[3];
    alpha += ((familiar.GetTarget() != nullptr ? 1.0f : 0.5f) - alpha) * 0.15f;
}

// Leads its target and stomps it; it touches enemies only on the stomp's frames.
void Stomper(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    bool chasing = false;
    if (familiar.FireCooldown == 0)
    {
        familiar.PickEnemyTarget(kStomperRange, kTargetInterval);
        if (const Entity* target = familiar.GetTarget())
        {
            chasing = true;
            // Besides the unit pull, five times the velocity difference drives it to match the
            // target's motion; with equal velocities only the pull is left.
            familiar.Velocity += (target->Position - familiar.Position).Normalized() +
                                 (target->Velocity - familiar.Velocity) * 5.0f;
            if (familiar.Position.Distance(target->Position) < kStompReach && sprite.IsPlaying("Idle"))
            {
                sprite.Play((Random() & 1) != 0 ? "StompLeg" : "StompArm", false);
                sprite.FlipX = (Random() & 1) != 0;
            }
        }
    }
    if (!chasing || (familiar.FireCooldown > 0 && familiar.FireCooldown < kStompRestCooldown))
        KeepNearPlayer(familiar);
    if (sprite.IsFinished(""))
        sprite.Play("Idle", false);
    // Counts down before the frame test, which sets it back to 100 on frames 10 to 31, so the wait
    // for the next chase runs from the last of those frames.
    if (familiar.FireCooldown > 0)
        --familiar.FireCooldown;
    const int32_t frame = sprite.GetFrame();
    if (frame >= kStompFirstFrame && frame <= kStompLastFrame)
    {
        familiar.SetEntityCollisionClass(EntityCollisionClass::Enemies);
        familiar.Velocity *= 0.5f;
        familiar.FireCooldown = kStompCooldown;
    }
    else
    {
        familiar.SetEntityCollisionClass(EntityCollisionClass::None);
        familiar.Velocity *= kFlyerDamping;
    }
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(14, &PlainFlyer);
    // Register stands left of && so that an earlier failure does not keep it from running.
    ok = FamiliarVariantTable::Register(15, &GhostFlyer) && ok;
    ok = FamiliarVariantTable::Register(63, &FadingChaser) && ok;
    ok = FamiliarVariantTable::Register(16, &Stomper) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
