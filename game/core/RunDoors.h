#pragma once

#include <cstdint>

#include "Math/Vector2.h"

// What the doors ask of the running game and of its first player. Implemented by the app;
// without a game each answers neutrally (0, false, nothing done).
namespace Run {

// The floor and the current room.
// The floor's effective curse bits.
uint32_t Curses();
int32_t CurrentRoomIndex();
bool RoomHasSurpriseMiniboss();
// The descriptor's flag of a cleared challenge.
bool IsRoomChallengeDone();
bool IsAmbushActive();
// How often the room of that floor index was entered.
int32_t RoomVisitedCount(int32_t roomIndex);
bool IsRoomIndexClear(int32_t roomIndex);
int32_t GreedTreasureRoomIndex();
int32_t GreedModeWave();
bool LevelHasBossChallenge();
bool CanOpenChallengeRoom(int32_t roomIndex);
void UncoverHiddenDoor(int32_t roomIndex, int32_t slot);
void UpdateLevelVisibility();
void SetLeaveDoor(int32_t slot);
int32_t EnterDoor();
int32_t DungeonReturnRoomIndex();
// Starts the room change of the game's one transition.
void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type);

// Feedback.
void IncreaseEventCounter(int32_t counter, int32_t amount);
// Crossfades to the music and queues what was queued (or, with nothing queued, playing) to
// follow it.
void CrossfadeMusicKeepingQueue(int32_t music);
void SpawnParticles(const ZIRK::Math::Vector2& position, int32_t effectVariant, int32_t count, float speed);

// The first player.
bool PlayerHasGoldenKey();
int32_t PlayerCoins();
void PlayerAddCoins(int32_t amount);
// True when the player pays a key (or holds the golden key).
bool PlayerTryUseKey();
bool PlayerHasCollectible(int32_t collectible);
bool PlayerHasTrinket(int32_t trinket);
bool PlayerHasCollectibleEffect(int32_t collectible);
int32_t PlayerItemState();
// -1 none, 0 left, 1 up, 2 right, 3 down.
int32_t PlayerMovementDirection();

} // namespace Run
