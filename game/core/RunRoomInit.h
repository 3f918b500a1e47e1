#pragma once

#include <cstdint>
#include <string>

// What building a room asks of the running game beyond the other run headers. Without a game
// each answers neutrally (switch on, counters 0, nothing shown or collected).
namespace RunRoomInit {

// The "config.ini" switch of the water surface.
bool WaterSurfaceEnabled();
// Counts a shop entered for the first time; the run's count afterwards.
int32_t AddShopVisit();
// Counts a treasure room entered for the first time.
void AddTreasureRoomVisit();
// The item pools' per-room blacklist starts empty in every room.
void ResetRoomBlacklist();
// Whether the collectible was taken out of the item pools.
bool IsCollectibleTaken(int32_t id);
// The HUD's item banner: a title and a second line.
void ShowItemText(const std::string& title, const std::string& subtitle);
// The item pool a room of that type draws from for the seed; -1 for none, 0 without a game.
int32_t PoolForRoom(int32_t roomType, uint32_t seed);
// Collects the script state fully and logs how much memory it keeps.
void CollectScriptGarbage();

} // namespace RunRoomInit
