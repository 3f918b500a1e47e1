#include "System/Log.h"
#include "items/ItemConfig.h"
#include "save/GameState.h"
#include "save/RunStateCodec.h"
#include "save/RunStateSections.h"

namespace {

namespace Sections = RunStateSections;

constexpr size_t kTrailerSize = 4;
constexpr uint32_t kModdingFlagVersion = 61;

bool Fields(RunStateCodec& codec, GameState& s, const char* fileName, int32_t currentFrame)
{
    if (!codec.Value(s.AchievementBlock) || !codec.Value(s.Difficulty))
        return false;
    if (codec.Version() >= kModdingFlagVersion && !codec.Value(s.ModsEnabled))
        return false;
    if (!Sections::History(codec, s.History, fileName, currentFrame))
        return false;
    const bool player = codec.IsReading() ? s.ReadPlayer(codec, fileName) : s.WritePlayer(codec);
    return player && Sections::PlayerTimersAndControllers(codec, s.Player, s.PlayerExtra) &&
           Sections::StartSeed(codec, s.RunSeeds);
}

void Refill(PlayerRecord& player, const ItemConfig* items)
{
    player.Hearts = player.MaxHearts;
    const ItemConfig::Item* active = items != nullptr && player.ActiveItem != 0 ? items->GetCollectible(player.ActiveItem)
                                                                               : nullptr;
    if (active != nullptr)
        player.ActiveCharge = active->MaxCharges;
}

} // namespace

std::vector<uint8_t> GameState::WriteRerun(uint32_t version)
{
    RunStateCodec codec(version);
    Fields(codec, *this, "", 0);
    std::vector<uint8_t> file;
    Sections::WriteHeader(file, version);
    file.insert(file.end(), codec.Output().begin(), codec.Output().end());
    ChecksumValue = codec.Checksum();
    Sections::AppendTrailer(file, ChecksumValue);
    return file;
}

bool GameState::ReadRerun(const uint8_t* data, size_t size, const char* fileName, int32_t currentFrame,
                          const ItemConfig* items)
{
    const uint32_t version = Sections::ParseHeaderVersion(data, size);
    if (version < Sections::kOldestVersion || (version > kVersion && version != kOwnLaterVersion))
    {
        Log(LOG_WARN, "[warn] GameState Rerun header is incorrect (%u != %u).\n", version, kVersion);
        return false;
    }
    Version = version;
    if (!Sections::ChecksumMatches(data, size, ChecksumValue))
    {
        Log(LOG_WARN, "[warn] GameState File %s: Checksum invalid!\n", fileName);
        return false;
    }
    RunStateCodec codec(data + Sections::kHeaderSize, size - Sections::kHeaderSize - kTrailerSize, version);
    IsRerun = 1;
    if (!Fields(codec, *this, fileName, currentFrame))
    {
        Log(LOG_WARN, "[warn] Save file %s might be corrupt: it ends inside a field.\n", fileName);
        return false;
    }
    Refill(Player, items);
    return true;
}
