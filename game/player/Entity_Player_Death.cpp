#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

constexpr uint32_t kChanceRevivalDivisor = 5;
constexpr int32_t kBabyArrivalCooldown = 150;

// The value the generator draws next, the stored one left where it is.
uint32_t NextOf(const RNG& generator)
{
    RNG copy = generator;
    return copy.Next();
}

} // namespace

bool Entity_Player::WillPlayerRevive()
{
    return ComebackOrder(Run::IsAchievementUnlocked(AchievementDarkRevival) || DarkRevivalUnlocksNow()) != 0;
}

// The death unlocks the dark-room trinket's achievement before the comebacks are tried, so a
// question asked earlier counts it as unlocked already.
bool Entity_Player::DarkRevivalUnlocksNow() const
{
    return Inventory.HasTrinket(TrinketDarkRoomRevival) && ActiveRoom().RoomType() == RoomTypeDarkRevival &&
           Run::CanUnlockAchievement(AchievementDarkRevival);
}

// The comebacks of the chance items draw the next value of their generator; FinishDeath
// advances them once it is done, so the question and the comeback read one value.
int32_t Entity_Player::ComebackOrder(bool darkRevivalUnlocked)
{
    if (Variant != PlayerMain)
        return 0;
    if (Inventory.HasCollectible(CollectibleSpareLife))
        return 1;
    if (PlayerType == PlayerTypeExtraLife || Inventory.HasCollectible(CollectibleRiseAgain))
        return 2;
    if (Inventory.HasCollectible(CollectibleManyLives))
        return 3;
    if (Inventory.HasCollectible(CollectibleCoinFlipLife) && NextOf(GetCollectibleRNG(CollectibleCoinFlipLife)) % 2 != 0)
        return 4;
    if (Inventory.HasCollectible(CollectibleSoulRevival))
        return 5;
    if (Inventory.HasTrinket(TrinketChanceRevival) &&
        NextOf(GetTrinketRNG(TrinketChanceRevival)) % kChanceRevivalDivisor == 0)
        return 6;
    if (Inventory.HasCollectible(CollectibleDarkRevival))
        return 7;
    if (Inventory.HasTrinket(TrinketDarkRoomRevival) && darkRevivalUnlocked)
        return 8;
    return 0;
}

void Entity_Player::Revive()
{
    if (!IsDead())
        return;
    m_dead = false;
    m_damageCooldown = 1;
    if (Health.MaxHearts > 0)
    {
        Health.Hearts = 1;
        Health.SoulHearts = 0;
    }
    else if (Health.BoneHearts <= 0)
    {
        Health.Hearts = 0;
        Health.SoulHearts = 1;
    }
    if (Variant != PlayerCoopBaby)
        return;
    Look.PlayExtraAnimation("Appear");
    if (PlayerManager* players = Run::Players())
        Position = players->FindCoPlayerSpawnPosition(Position.X, Position.Y);
    m_damageCooldown = kBabyArrivalCooldown;
}
