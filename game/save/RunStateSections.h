#pragma once

#include <cstdint>
#include <vector>

#include "items/ItemPoolState.h"
#include "items/ItemHistory.h"
#include "save/GameState.h"

class RoomDescriptor;
class RunStateCodec;
struct CoPlayerRecord;
struct PlayerRecord;

// The sections the run-state file and the rerun file share, each written and read by one
// function through the codec. A read that runs out of bytes or meets a count the rest of the
// file cannot hold answers false; fileName only names the file in the messages.
namespace RunStateSections {

constexpr size_t kHeaderSize = 16;
constexpr uint32_t kOldestVersion = 51;
// Folded into the trailer so that a checksum of zeros never matches an empty payload.
constexpr uint32_t kChecksumMask = 0x3C9A61E5u;

// "VEMORNG_GSR0065" and its NUL, with the version written.
void WriteHeader(std::vector<uint8_t>& out, uint32_t version);
// The version the header names, 0 when it names none.
uint32_t ParseHeaderVersion(const uint8_t* data, size_t size);
// The trailer's checksum when the file has one, and whether it matches the payload.
bool ChecksumMatches(const uint8_t* data, size_t size, uint32_t& checksum);
void AppendTrailer(std::vector<uint8_t>& out, uint32_t checksum);

bool History(RunStateCodec& codec, std::vector<ItemHistoryEntry>& history, const char* fileName,
             int32_t currentFrame);
bool Room(RunStateCodec& codec, RoomDescriptor& room, RoomLayoutKey& key);
bool Player(RunStateCodec& codec, PlayerRecord& player, const char* fileName);
bool CoPlayer(RunStateCodec& codec, CoPlayerRecord& record);
// The main player's item timers and one controller per co-op player of the record, which is
// read before them.
bool PlayerTimersAndControllers(RunStateCodec& codec, const PlayerRecord& player, GameState::PlayerExtras& extras);
bool ItemPools(RunStateCodec& codec, ItemPoolState& pools);
// The nine characters of the start seed. Only the start seed is kept: a continued run derives
// its stage seeds and generators from it again (an unreadable text leaves 0, a random run).
bool StartSeed(RunStateCodec& codec, GameState::SeedsRecord& seeds);

} // namespace RunStateSections
