/*
 * Pays for sacrifices on a spike cell, with a reward that depends on how many the cell has already
 * counted. Grant draws one value from the cell's generator to seed a separate one, and the rewards
 * draw from that. However many values a reward uses, the cell's own sequence therefore moves on by
 * one step per sacrifice. Pickups and angels appear at a free position near one fixed spot.
 */
#include "grid/SacrificeReward.h"

#include "Math/RNG.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "grid/GridFirstPlayer.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kRewardShift = 2;
constexpr int32_t kFlagBombsRefill = 16;
constexpr int32_t kAngelPool = 4;
constexpr int32_t kBombRainFrames = 35;
constexpr int32_t kTransitionTeleport = 2;
constexpr int32_t kAngelA = 271;
constexpr int32_t kAngelB = 272;
constexpr const char* kBlessed = "You Feel Blessed!";

enum Pickup : int32_t
{
    kHeart = 10,
    kCoin = 20,
    kBomb = 40,
    kChest = 50,
    kCollectible = 100,
};

const Vector2 kRewardSpot(320.0f, 340.0f);

Entity* SpawnAtRewardSpot(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    const Vector2 position = ActiveRoom().FreePickupSpawnPosition(kRewardSpot, 0.0f, false);
    return ActiveRoom().Spawn(type, variant, position, Vector2(), nullptr, subtype, seed);
}

void SpawnPickups(int32_t count, int32_t variant, int32_t subtype, RNG& rng)
{
    // Each pickup draws its own seed and looks for a free position anew.
    for (int32_t i = 0; i < count; ++i)
        SpawnAtRewardSpot(EntPickup, variant, subtype, rng.Next());
}

void Bless(float chance)
{
    FloorChanges().AddAngelRoomChance(chance);
    Feedback().ShowHudText(kBlessed);
}

void ReleaseAngel(int32_t type, RNG& rng)
{
    // The angel gets one update at once, provided the spawn gave an entity.
    if (Entity* angel = SpawnAtRewardSpot(type, 0, 0, rng.Next()))
        angel->Update();
}

void PayFirstSacrifices(RNG& rng)
{
    const Entity_Player* player = GridFirstPlayer();
    // With the flag set and no bombs left the bomb is certain; otherwise a coin comes half of the
    // time.
    if (Floor().LevelStateFlag(kFlagBombsRefill) && player != nullptr && player->GetNumBombs() <= 0)
    {
        // One value is dropped, so the bomb's seed is the generator's second.
        rng.Next();
        SpawnPickups(1, kBomb, 1, rng);
    }
    else if (rng.RandomInt(2) == 0)
    {
        SpawnPickups(1, kCoin, 1, rng);
    }
}

void PayCollectible(RNG& rng)
{
    // The pickup's seed is drawn before the pool's; swapping the two would change which
    // collectible a cell pays.
    const uint32_t seed = rng.Next();
    const int32_t collectible = Pools().TakeCollectibleFromPool(kAngelPool, rng.Next());
    SpawnAtRewardSpot(EntPickup, kCollectible, collectible, seed);
}

void LeaveTheFloor()
{
    FloorActions().StartStageTransition(false, kTransitionTeleport);
    if (Entity_Player* player = GridFirstPlayer())
        player->Look.PlayExtraAnimation("TeleportUp");
    Run::PlaySound(SoundTeleportUp, 1.0f, 2, false, 1.0f);
}

void Pay(int32_t sacrifice, RNG& rng)
{
    // The count starts at zero, so case 2 is the third sacrifice, and the twelfth and later ones
    // reach the default, which leaves the floor half of the time.
    switch (sacrifice)
    {
    case 0:
    case 1:
        PayFirstSacrifices(rng);
        return;
    case 2:
        if (rng.RandomInt(2) == 0)
            Bless(0.15f);
        return;
    case 3:
        if (rng.RandomInt(2) == 0)
            SpawnPickups(1, kChest, 0, rng);
        return;
    case 4:
        if (rng.RandomInt(2) == 0)
            Bless(0.5f);
        else
            SpawnPickups(3, kCoin, 1, rng);
        return;
    case 5:
        if (rng.RandomInt(3) == 0)
            FloorActions().TeleportToAngelRoom();
        else
            SpawnPickups(1, kChest, 0, rng);
        return;
    case 6:
        if (rng.RandomInt(3) == 0)
            PayCollectible(rng);
        else
            SpawnPickups(1, kHeart, 3, rng);
        return;
    case 7:
        ActiveRoom().StartRoomBombRain(kBombRainFrames);
        return;
    case 8:
        ReleaseAngel(kAngelA, rng);
        return;
    case 9:
        if (rng.RandomInt(2) == 0)
            SpawnPickups(7, kHeart, 3, rng);
        else
            SpawnPickups(30, kCoin, 1, rng);
        return;
    case 10:
        ReleaseAngel(kAngelB, rng);
        return;
    default:
        if (rng.RandomInt(2) == 0)
            LeaveTheFloor();
        return;
    }
}

} // namespace

void SacrificeReward::Grant(GridEntity& spikes)
{
    RNG reward;
    reward.SetSeed(spikes.GetRNG().Next(), kRewardShift);
    GridEntity::Desc& desc = spikes.GetSaveState();
    const int32_t sacrifice = desc.VarData;
    // Counted before paying, so the sacrifice is already recorded when a reward starts a teleport
    // or a stage transition.
    desc.VarData = sacrifice + 1;
    Pay(sacrifice, reward);
    // Saves the generator as it stands after the draw above, so the next sacrifice continues from
    // there.
    desc.VariableSeed = spikes.GetRNG().GetSeed();
}
