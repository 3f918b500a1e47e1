#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class Entity_Knife;
class Entity_Player;
struct WeaponStep;

// The weapon step's ways into the kind blocks that keep their own classes (WeaponKnives.cpp,
// WeaponBombs.cpp), so that the player reaches them without including them.
void FireKnifeBlock(Entity_Player& player, WeaponStep& step);
void FireBombBlock(Entity_Player& player, WeaponStep& step);

// The swinging knife's charge items (WeaponSwingCharge.cpp): they hold the swing back for the
// release, show the charge while the input is held, and add to the swing they release.
struct ChargedSwing
{
    float DamageFactor = 1.0f;
    int32_t Repeats = 1;
};
bool HoldsSwingChargeItems(const Entity_Player& player);
void PutAwaySwingChargeCostumes(Entity_Player& player);
bool SwingChargeReleases(const Entity_Player& player, bool shooting);
// One step of the input held: the charge grows to its full and shows.
void ChargeSwingingKnife(Entity_Player& player, Entity_Knife& knife, WeaponStep& step, const ZIRK::Math::Vector2& aim,
                         float scale);
// With extras, the laser blasts go out along the extra knives too.
ChargedSwing StartChargedSwing(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                               const ZIRK::Math::Vector2& aim, bool extras);
void EndChargedSwing(Entity_Player& player, Entity_Knife& knife, WeaponStep& step);

// The charge items' head looks, named for the direction; the tears weapon shows them too.
enum class ChargeLook
{
    Charge,
    ChargeFull,
    Charging,
    Charged,
};
void ShowChargeLook(Entity_Player& player, int32_t item, ChargeLook look, const ZIRK::Math::Vector2& aim,
                    int32_t frame, bool restart);
// The frame of the charging look: eighteen frames over the charge to full.
int32_t ChargeLookFrame(int32_t charge, int32_t full);

// The extra swinging knives of the back-shot and four-way items (WeaponSwingExtras.cpp).
void RemoveExtraSwingingKnives(Entity_Player& player);
void KeepExtraSwingingKnives(Entity_Player& player, int32_t variant);
void AimExtraSwingingKnives(Entity_Player& player, float aimAngle);
void DressExtraSwingingKnives(Entity_Player& player, float scale);
void PlaceExtraSwingingKnives(Entity_Player& player, const ZIRK::Math::Vector2& offset);
void DisarmExtraSwingingKnives(Entity_Player& player);
float SwingingKnifeThrowFraction(int32_t charge, int32_t maxFireDelay);
float SwingingKnifeThrowRange(float tearHeight, bool longRange);
void ThrowArmedExtraSwingingKnives(Entity_Player& player, float fraction, float range);
// The luck draw that lets the extra knives swing along.
bool ExtraSwingingKnivesDrawn(const Entity_Player& player);
void SwingExtraSwingingKnives(Entity_Player& player, float aimAngle, float damageFactor, int16_t repeats, bool armed);

// The seeker's mark, steered while a seeker waits in the hands (WeaponSwingSeeker.cpp).
void SteerSwingSeekerMark(Entity_Player& player, const WeaponStep& step);

// The bomb or seeker held for the next swing to hurl (WeaponSwingHeld.cpp).
bool HoldsSwingThrowable(const Entity_Player& player);
void PickUpSwingThrowable(Entity_Player& player, bool charged);
void CarrySwingThrowable(Entity_Player& player);
void HurlSwingThrowable(Entity_Player& player, const Entity_Knife& knife, const WeaponStep& step,
                        const ZIRK::Math::Vector2& aim);
