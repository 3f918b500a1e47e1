#pragma once

#include <cstdint>

class Entity_Player;
class PlayerStatInputs;

// The steps of the item evaluation, in the order it runs them. Each rebuilds its statistics
// from the inputs and lets the mods adjust them before its closing rules.
namespace PlayerStatSteps {

// Every statistic whose cache flag is pending, in a fixed order, then the flags are cleared.
void EvaluatePending(Entity_Player& player);

// Weapon kinds (Entity_Player_Evaluate.cpp); the held weapon entities go when they change.
void Weapon(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate_FireDelay.cpp.
void FireDelay(Entity_Player& player, const PlayerStatInputs& in);
void ShotSpeed(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate_Damage.cpp.
void Damage(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate_Range.cpp.
void Range(Entity_Player& player, const PlayerStatInputs& in);
void Speed(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate_TearFlags.cpp.
void TearFlags(Entity_Player& player, const PlayerStatInputs& in);
void Colors(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate.cpp.
void Flying(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate_Familiars.cpp.
void Familiars(Entity_Player& player, const PlayerStatInputs& in);
// Entity_Player_Evaluate.cpp.
void Luck(Entity_Player& player, const PlayerStatInputs& in);
// Damage, fire delay, range and speed replaced by their common average.
void Balance(Entity_Player& player);
void ClampAll(Entity_Player& player);

// Toward zero, saturating at the int32 limits; NaN gives 0.
int32_t TruncateToInt(float value);

} // namespace PlayerStatSteps
