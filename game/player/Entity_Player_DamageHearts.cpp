#include <algorithm>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "entity/WorldServices.h"
#include "player/Entity_Player.h"

namespace {

constexpr uint32_t kHitRedHearts = 1u << 5;
constexpr int32_t kBoneFragmentCount = 8;
constexpr float kBoneBreakVolume = 0.7f;

} // namespace

// Soul and black hearts pay first, then a bone heart breaks, then red hearts pay; an eternal
// heart soaks up what would empty the last of them.
void Entity_Player::LoseHearts(int32_t hearts, uint32_t flags)
{
    const PlayerHealth& health = Health;
    const bool redFirst = ((flags & kHitRedHearts) != 0 || HasTrinket(TrinketRedHeartsFirst)) &&
                          ((health.MaxHearts <= 0 && health.Hearts > 0) ||
                           (health.Hearts >= 2 && (hearts == 1 || health.Hearts > 2)));
    const int32_t soulHalves = SoulHalvesThatPay();
    if (soulHalves > 0 && !redFirst)
        return PayWithSoulHearts(std::min(hearts, soulHalves));
    const bool boneFull = health.Hearts >= health.MaxHearts + 2 * health.BoneHearts - 1;
    if (health.BoneHearts > 0 && !boneFull && !redFirst)
        return BreakBoneHeart(hearts, flags);
    PayWithRedHearts(hearts, flags);
}

// The soul halves above the highest bone heart: only those can pay before a bone heart breaks.
int32_t Entity_Player::SoulHalvesThatPay() const
{
    const int32_t soul = Health.SoulHearts;
    if (Health.BoneHearts <= 0)
        return soul;
    int32_t halves = 0;
    const int32_t top = (soul + 1) / 2 + Health.BoneHearts - 1;
    for (int32_t slot = top; slot >= 0 && !IsBoneHeart(slot); --slot)
        halves += slot == top && soul % 2 != 0 ? 1 : 2;
    return std::min(halves, soul);
}

void Entity_Player::PayWithSoulHearts(int32_t hearts)
{
    const int32_t soul = Health.SoulHearts;
    for (int32_t half = soul; half > soul - hearts; --half)
    {
        if (!IsBlackHeart(half))
            continue;
        RemoveBlackHeart(half);
        // Not built yet: the giant book and the blast on the room that a black heart gives.
    }
    if (Health.EternalHearts > 0 && Health.Hearts <= 0 && Health.BoneHearts <= 0 && soul - hearts <= 0)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
    }
    Health.SoulHearts -= hearts;
    Health.NormaliseBlackHearts();
}

void Entity_Player::BreakBoneHeart(int32_t hearts, uint32_t flags)
{
    if (Health.EternalHearts > 0 && Health.Hearts <= 0 && Health.SoulHearts <= 0 && Health.BoneHearts <= 1)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
        if (hearts == 0)
            return;
    }
    --Health.BoneHearts;
    Health.NormaliseBoneHearts(GetHeartLimit());
    if (PlayerType == PlayerTypeBoneHalf && (flags & kHitRedHearts) == 0)
        World().RecordRedHeartDamage();
    ActiveRoom().SpawnParticles(Position, EffectBoneFragment, kBoneFragmentCount, 2.0f + 3.0f * RandomFloat());
    Run::PlaySound(SoundBoneBreak, kBoneBreakVolume, 2, false, 1.0f + 0.2f * RandomFloat());
    // Not built yet: the ring of bone tears of the item that fires one.
}

void Entity_Player::PayWithRedHearts(int32_t hearts, uint32_t flags)
{
    const bool boneFull = Health.Hearts >= Health.MaxHearts + 2 * Health.BoneHearts - 1;
    if (Health.BoneHearts > 0 && boneFull)
        hearts = std::min(hearts, Health.Hearts % 2 != 0 ? 1 : 2);
    if (Health.EternalHearts > 0)
    {
        hearts = std::max(0, hearts - Health.EternalHearts);
        Health.EternalHearts = 0;
    }
    AddHearts(-hearts);
    if ((flags & kHitRedHearts) == 0 && hearts > 0 && Health.Hearts < Health.MaxHearts)
        World().RecordRedHeartDamage();
}
