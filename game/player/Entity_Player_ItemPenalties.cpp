// The speed ramp's restart and what a victory lap takes from the first player.
#include "player/Entity_Player.h"

#include <algorithm>
#include <vector>

#include "Math/RNG.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "items/ItemConfig.h"

namespace {

// The generator of the lap's shuffle: the triple (4, 5, 15).
constexpr uint32_t kLapShuffleShift = 32;
constexpr int32_t kSecondLap = 2;
constexpr int32_t kThirdLap = 3;
constexpr int32_t kSecondLapHeartHalves = 6;

// The held collectibles, shuffled by the lap's seed; the first of them go.
void RemoveShuffledCollectibles(Entity_Player& player, uint32_t seed, bool threeQuarters)
{
    const ItemConfig* items = player.Items();
    const size_t known = std::min(items != nullptr ? items->GetCollectibles().size() : 0,
                                  static_cast<size_t>(PlayerInventory::kCollectibleCount));
    std::vector<int32_t> held;
    for (size_t id = 1; id < known; ++id)
        if (player.Inventory.CollectibleNum[id] > 0)
            held.push_back(static_cast<int32_t>(id));
    RNG rng;
    rng.SetSeed(seed, kLapShuffleShift);
    ShuffleInts(held.data(), held.data() + held.size(), rng);
    const size_t count = threeQuarters ? held.size() * 3 / 4 : (held.size() + 1) / 2;
    for (size_t i = 0; i < count; ++i)
        player.RemoveCollectible(held[i]);
}

} // namespace

void Entity_Player::RestartSpeedRampEffect()
{
    const bool held = Inventory.HasCollectible(CollectibleFrameSpeedRamp) || GetZodiacEffect() == CollectibleFrameSpeedRamp;
    if (!held || m_effects.HasCollectibleEffect(CollectibleFrameSpeedRamp))
        return;
    Stats.SpeedRamp = 0.0f;
    SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 255, false, true);
    m_effects.AddCollectibleEffect(CollectibleFrameSpeedRamp, true);
}

void Entity_Player::ApplyVictoryLapPenalty(uint32_t seed)
{
    const int32_t lap = Run::VictoryLap();
    if (lap == kSecondLap)
    {
        if (Health.MaxHearts > kSecondLapHeartHalves)
            Health.AddMaxHearts(kSecondLapHeartHalves - Health.MaxHearts, false);
        RemoveShuffledCollectibles(*this, seed, false);
        return;
    }
    if (lap < kThirdLap)
        return;
    Costumes.RemoveSkin();
    Health.MaxHearts = 0;
    Health.Hearts = 0;
    Health.SoulHearts = 1;
    Health.BlackHearts = 0;
    Health.BoneHeartMask = 0;
    Health.BoneHearts = 0;
    Health.EternalHearts = 0;
    PlayerType = PlayerTypeGhost;
    Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    EvaluateItems();
    CoOp.UpdateSkinSprite();
    UpdateCanShoot();
    if (lap > kThirdLap)
        RemoveShuffledCollectibles(*this, seed, true);
}
