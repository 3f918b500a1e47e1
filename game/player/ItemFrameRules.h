#pragma once

#include <cstdint>

class Entity;
class Entity_Player;
struct StepFacts;

// The per-frame item rules that act on the room around the player: marks and bombs from
// above, the rainbow of the music items, the spiders, poop and charms of held items.
// Entity_Player::UpdatePlayerEffects runs each in its place of the fixed order.
namespace ItemFrameRules {

// A poop may be laid on a cell that is empty, holds a decoration or a web, or lies off the grid.
bool CellTakesPoop(int32_t index);
void DropLandingMarks(Entity_Player& player);
void DropRainBombs(Entity_Player& player);
void StrikeFromTheSky(Entity_Player& player, const StepFacts& facts);
void PlayRainbow(Entity_Player& player);
void ConfuseWithDarkBody(Entity_Player& player);
void FeedChargeShield(Entity_Player& player);
void FlashGreyWait(Entity_Player& player, const StepFacts& facts);
void ReadFormBook(Entity_Player& player);
void LayLoosePoop(Entity_Player& player, const StepFacts& facts);
void DropTrinketMark(Entity_Player& player, const StepFacts& facts);
void ThrowNestSpiders(Entity_Player& player);
void ArmChargedShot(Entity_Player& player, const StepFacts& facts);
void CharmOrFrighten(Entity_Player& player);
void FreezeTouched(Entity_Player& player);
void KeepFormKnife(Entity_Player& player);
void SlowInSpotLight(Entity_Player& player);
void KeepRingLaser(Entity_Player& player);
void ChainFamiliarLasers(Entity_Player& player, const StepFacts& facts);
void SpawnShootingMark(Entity_Player& player);
// The ladder item's step of the player update, kept apart from the rules' pass.
void KeepLadder(Entity_Player& player);
// Entity_Player_FrameRulesPowder.cpp: the powder trail and the circles it closes.
void LayBlackPowder(Entity_Player& player);
// Entity_Player_FrameRulesBreath.cpp: the beam breathed while the pickup block runs, and the
// clouds of the grown form.
void BreatheMouthBeam(Entity_Player& player);
void PuffFormClouds(Entity_Player& player);
// ItemFrameRulesShots.cpp: an enemy shot the spot light reaches flies at half its speed from
// then on; once is enough.
void SlowShotOnce(Entity& entity);

} // namespace ItemFrameRules
