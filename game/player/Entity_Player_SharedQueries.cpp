/*
 * Answers questions about the player from its own fields, the run, the save counters and the
 * player records, and removes the entities it holds handles to. UpdateCanShoot stores its answer
 * in CanShootFlag, which CanShoot and UpdateShooting read later, so a change of challenge, date,
 * variant or player type shows only after it has run again.
 */
#include <cmath>

#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// Player types past the last built-in one always break the donation machine.
constexpr float kAlwaysBreakingChance = 99.9f;
// The save's count of coins given to the wave-mode donation machine.
constexpr int32_t kWaveDonationCounter = 159;
constexpr int32_t kWaveHardDifficulty = 3;
constexpr int32_t kNoShootingDateA = 1;
constexpr int32_t kNoShootingDateB = 9;
constexpr int32_t kMuteBabySkin = 26;
// The square of 200 units, compared with a squared length so that far points need no square root.
constexpr float kSpotLightReachSq = 40000.0f;
constexpr float kSpotLightHalfAngle = 20.0f;
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

float Entity_Player::GetWaveDonationBreakChance() const
{
    return WaveDonationBreakChance(PlayerType, Records().EventCounter(kWaveDonationCounter),
                                   CurrentStepFacts().Difficulty);
}

// The chance grows exponentially with the coins and is rounded by adding 0.5 before the floor. For
// 100 coins, exp(2.3) - 1 is about 8.97 and a fifth of it 1.79, so the result is 2, or 1 at the
// hard difficulty. The inner cap of 100 keeps the result at 20 or less.
float Entity_Player::WaveDonationBreakChance(int32_t playerType, int32_t coinsGiven, int32_t difficulty)
{
    if (playerType > PlayerTypeLast)
        return kAlwaysBreakingChance;
    const float given = static_cast<float>(coinsGiven);
    float chance = std::floor(std::min(std::exp(0.023f * given) - 1.0f, 100.0f) * 0.2f + 0.5f);
    if (difficulty == kWaveHardDifficulty)
        chance = std::min(chance, 1.0f);
    return chance;
}

// Starts from true, and each later rule can only clear the flag. The player record is joined with
// an and, so it can forbid shooting but not give back what a challenge or date took away. Variants
// other than PlayerMain return before the record is looked at.
void Entity_Player::UpdateCanShoot()
{
    CanShootFlag = true;
    const StepFacts facts = CurrentStepFacts();
    if (Variant == PlayerMain && facts.Challenge != 0 && facts.ChallengeRules.NoShooting)
        CanShootFlag = false;
    else if (const int32_t date = RunState().DailySpecialDate(); date == kNoShootingDateA || date == kNoShootingDateB)
        CanShootFlag = false;
    if (Variant == PlayerCoopBaby && CoOp.BabySkin == kMuteBabySkin)
        CanShootFlag = false;
    if (Variant != PlayerMain)
        return;
    const EntityConfig* store = GetEntityConfig();
    if (store == nullptr || PlayerType < 0 || static_cast<size_t>(PlayerType) >= store->Players.size())
    {
        // The log comes from the lookup; a player without a record keeps what the run says.
        PlayerConfig::GetPlayer(PlayerType);
        return;
    }
    CanShootFlag = CanShootFlag && store->Players[static_cast<size_t>(PlayerType)].CanShoot;
}

bool Entity_Player::IsPosInSpotLight(const Vector2& position) const
{
    const Vector2 delta = position - Position;
    const float lengthSq = delta.X * delta.X + delta.Y * delta.Y;
    if (lengthSq >= kSpotLightReachSq)
        return false;
    // At the player's own position the vector stays zero, which gives a cosine of 0 and an angle
    // of 90 degrees, so that point counts as unlit.
    const Vector2 unit = lengthSq > 0.0f ? delta * (1.0f / std::sqrt(lengthSq)) : delta;
    const float facing = SmoothBodyRotation / kDegreesPerRadian;
    // Rounding can push the product slightly past 1, where acos gives NaN, hence the clamp. Facing
    // along X, a point at (100, 30) is about 16.7 degrees off and lit; (100, 40) is about 21.8
    // degrees off and is not.
    const float cosine = std::clamp(unit.X * std::cos(facing) + unit.Y * std::sin(facing), -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian < kSpotLightHalfAngle;
}

bool Entity_Player::CanTurnHead() const
{
    const Entity* weapon = Weapons.WeaponEntity.Get();
    return !(Weapons.WeaponTypes[WeaponTypeKnife] && weapon != nullptr && weapon->SubType == KnifeLoose);
}

void Entity_Player::RemoveOwnedEntities()
{
    EntityHandle* removedFirst[] = {&Weapons.WeaponEntity,          &ActiveWeaponEntity,    &Weapons.HeldTechLaser,
                                    &Weapons.AimOrbiterA,           &Weapons.AimOrbiterB,           &Weapons.TractorBeam,
                                    &ItemLaser,             &Weapons.WeaponEntityExtras[0], &Weapons.WeaponEntityExtras[1],
                                    &Weapons.WeaponEntityExtras[2], &CoOp.BabyFamiliar};
    for (EntityHandle* handle : removedFirst)
        RemoveTracked(*handle);
    TargetTrapDoor = nullptr;
    EntityHandle* removedLast[] = {&TargetMarkers[0], &TargetMarkers[1], &TargetMarkers[2], &MouthBeam,
                                   &FormKnife};
    for (EntityHandle* handle : removedLast)
        RemoveTracked(*handle);
}

// Empties the handle after removing its entity, so a second call finds nothing and does nothing.
void Entity_Player::RemoveTracked(EntityHandle& handle)
{
    Entity* entity = handle.Get();
    if (entity == nullptr)
        return;
    entity->Remove();
    SetTracked(handle, nullptr);
}
