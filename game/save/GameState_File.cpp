#include <algorithm>
#include <array>

#include "System/Log.h"
#include "save/GameState.h"
#include "save/RunStateCodec.h"
#include "save/RunStateSections.h"

namespace {

namespace Sections = RunStateSections;

constexpr uint32_t kMaxRoomCount = 127;
constexpr int32_t kGridRoomSlots = 128;
constexpr size_t kTrailerSize = 4;
constexpr uint32_t kReservedRunWordVersion = 64;
constexpr uint32_t kRunTimeVersion = 52;

// A flag list stored with its count; a reader keeps at most capacity flags and steps over the rest.
template <size_t N>
bool CountedFlags(RunStateCodec& codec, int32_t& count, std::array<uint8_t, N>& flags)
{
    uint16_t stored = static_cast<uint16_t>(codec.IsReading() ? 0 : N);
    if (!codec.Value(stored))
        return false;
    for (uint16_t i = 0; i < stored; ++i)
    {
        uint8_t flag = i < N ? flags[i] : 0;
        if (!codec.Value(flag))
            return false;
        if (i < N)
            flags[i] = flag != 0 ? 1 : 0;
    }
    count = std::min<int32_t>(stored, static_cast<int32_t>(N));
    return true;
}

bool RunFields(RunStateCodec& codec, GameState& s, const char* fileName, int32_t currentFrame)
{
    bool customRun = s.RunSeeds.CustomRun != 0;
    if (!(codec.Value(s.Challenge) && codec.Value(s.IsRerun) && codec.Flag(customRun) &&
          codec.Value(s.AchievementBlock) && codec.Value(s.Difficulty) &&
          CountedFlags(codec, s.StateFlagCount, s.StateFlags)))
        return false;
    s.RunSeeds.CustomRun = customRun ? 1 : 0;
    if (!(codec.Value(s.LastDevilRoomStage) && codec.Value(s.TreasureRoomsVisited) &&
          codec.Value(s.StagesWithoutHeartsPicked) && codec.Value(s.StagesWithoutDamage) &&
          codec.Value(s.DevilRoomDeals)))
        return false;
    if (codec.Version() >= kReservedRunWordVersion && !codec.Value(s.RoomLayoutValue))
        return false;
    if (!(codec.Value(s.WaveDonationModifier) && codec.Value(s.AngelDonationModifier) &&
          codec.Value(s.BossRushParTime) && codec.Value(s.StageNineParTime) && codec.Value(s.FrameCount)))
        return false;
    if (codec.Version() >= kRunTimeVersion && !codec.Value(s.RunTime))
        return false;
    if (!Sections::History(codec, s.History, fileName, currentFrame))
        return false;
    if (!(codec.Value(s.FloorNameValue) && codec.Value(s.VictoryLap) && codec.Value(s.LastLevelWithoutHalfHp) &&
          codec.Value(s.AmbushActive) && codec.Value(s.AmbushWave)))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "Victory Lap %d\n", s.VictoryLap);
    for (int32_t& word : s.ScoreSheetState)
        if (!codec.Value(word))
            return false;
    return true;
}

bool FloorFields(RunStateCodec& codec, GameState& s)
{
    FloorRecord& f = s.Floor;
    if (!(codec.Value(f.Stage) && codec.Value(f.StageType) && codec.Value(f.StartingRoomIndex) &&
          codec.Value(f.LastBossRoomListIndex) && codec.Value(f.Curses) && codec.Value(f.DungeonPlacementSeed) &&
          codec.Value(f.DevilAngelRngState) && codec.Value(f.AngelRoomChance) && codec.Value(f.HeartPicked) &&
          codec.Value(f.DevilRoomDisabled) && codec.Value(f.CanSeeEverything) && codec.Value(f.HasBossChallenge) &&
          CountedFlags(codec, f.StateFlagCount, f.StateFlags) && codec.Value(f.WaveModeWave)))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "CurrentStage %u\n", static_cast<unsigned>(f.Stage));
    for (uint32_t& seed : f.WaveWaveSeeds)
        if (!codec.Value(seed))
            return false;
    if (!(codec.Value(f.SpecialTreasureRoomIndex) && codec.Value(f.WaveModeWaveSaved) &&
          codec.Value(f.WaveWaveRewardLevel)))
        return false;
    for (int32_t& word : s.NightmareValues)
        if (!codec.Value(word))
            return false;
    return true;
}

bool RoomRecords(RunStateCodec& codec, GameState& s, const char* fileName)
{
    FloorRecord& f = s.Floor;
    uint32_t count = static_cast<uint32_t>(f.RoomCount);
    if (!codec.Value(count))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "Room count %u\n", count);
    if (count > kMaxRoomCount)
    {
        Log(LOG_WARN, "[warn] Invalid room count %d. Save file %s might be corrupt.\n", static_cast<int>(count),
            fileName);
        return false;
    }
    f.RoomCount = static_cast<int32_t>(count);
    const auto room = [&](int32_t slot) {
        return codec.IsReading() ? s.ReadRoom(slot, codec, fileName) : s.WriteRoom(slot, codec);
    };
    for (int32_t slot = 0; slot < static_cast<int32_t>(count); ++slot)
        if (!room(slot))
            return false;
    for (int32_t slot = kGridRoomSlots; slot < GameState::kRoomSlots; ++slot)
        if (!room(slot))
            return false;
    for (int32_t& cell : f.Grid)
        if (!codec.Value(cell))
            return false;
    if (!(codec.Value(f.CurrentRoomIndex) && codec.Value(f.PreviousRoomIndex) &&
          codec.Value(f.DungeonReturnPosition.X) && codec.Value(f.DungeonReturnPosition.Y) &&
          codec.Value(f.DungeonReturnRoomIndex) && codec.Value(f.EnterDoor)))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "CurrentRoomIndex = %d\n", f.CurrentRoomIndex);
    return true;
}

bool SeedsAndBosses(RunStateCodec& codec, GameState& s)
{
    if (!Sections::StartSeed(codec, s.RunSeeds))
        return false;
    for (int32_t id = 0; id < GameState::kSeedEffectCount; ++id)
    {
        bool active = s.RunSeeds.Effects.test(static_cast<size_t>(id));
        if (!codec.Flag(active))
            return false;
        s.RunSeeds.Effects.set(static_cast<size_t>(id), active);
    }
    uint32_t count = static_cast<uint32_t>(s.EncounteredBosses.size());
    if (!(codec.Value(s.PlayerManagerSeed) && codec.Value(s.FortunesSeed) && codec.Value(s.LastLevelWithDamage) &&
          codec.Value(count) && codec.CountFits(count, 8)))
        return false;
    if (codec.IsReading())
        s.EncounteredBosses.assign(count, GameState::EncounteredBoss{});
    for (GameState::EncounteredBoss& boss : s.EncounteredBosses)
        if (!codec.Value(boss.Type) || !codec.Value(boss.Variant))
            return false;
    return true;
}

// Fields 2 to 50 of the file, in order.
bool Fields(RunStateCodec& codec, GameState& s, const char* fileName, int32_t currentFrame)
{
    if (!RunFields(codec, s, fileName, currentFrame) || !FloorFields(codec, s) || !RoomRecords(codec, s, fileName))
        return false;
    int32_t startPlayerType = s.playerType;
    if (!codec.Value(startPlayerType) || !codec.Value(s.ModsEnabled))
        return false;
    s.playerType = startPlayerType;
    if (codec.IsReading())
        Log(LOG_INFO, "Modding enabled: %d\n", s.ModsEnabled != 0 ? 1 : 0);
    // Room for the familiars' and the room rules' own records, which follow the player's.
    const bool player = codec.IsReading() ? s.ReadPlayer(codec, fileName) : s.WritePlayer(codec);
    return player && Sections::PlayerTimersAndControllers(codec, s.Player, s.PlayerExtra) &&
           Sections::ItemPools(codec, s.ItemPools) && SeedsAndBosses(codec, s);
}

} // namespace

std::vector<uint8_t> GameState::Write(uint32_t version)
{
    RunStateCodec codec(version);
    Fields(codec, *this, "", 0);
    std::vector<uint8_t> file;
    file.reserve(codec.Output().size() + Sections::kHeaderSize + kTrailerSize);
    Sections::WriteHeader(file, version);
    file.insert(file.end(), codec.Output().begin(), codec.Output().end());
    ChecksumValue = codec.Checksum();
    Sections::AppendTrailer(file, ChecksumValue);
    return file;
}

// The checksum is worked out first but compared last: a count the rest of the file cannot
// hold is refused with its own message, and only a file whose fields all read comes to the
// trailer.
bool GameState::Read(const uint8_t* data, size_t size, const char* fileName, int32_t currentFrame)
{
    const uint32_t version = Sections::ParseHeaderVersion(data, size);
    if (version < Sections::kOldestVersion || (version > kVersion && version != kOwnLaterVersion))
    {
        Log(LOG_WARN, "[warn] GameState header is incorrect (%u != %u).\n", version, kVersion);
        return false;
    }
    Log(LOG_INFO, "GameState Version Loaded: %u\n", version);
    Version = version;
    if (size < Sections::kHeaderSize + kTrailerSize)
    {
        Log(LOG_WARN, "[warn] Bad Gamestate Offset! Gamestate corrupted or has new data!\n");
        return false;
    }
    const bool checksumMatches = Sections::ChecksumMatches(data, size, ChecksumValue);
    RunStateCodec codec(data + Sections::kHeaderSize, size - Sections::kHeaderSize - kTrailerSize, version);
    if (!Fields(codec, *this, fileName, currentFrame))
    {
        Log(LOG_WARN, "[warn] Save file %s might be corrupt: it ends inside a field.\n", fileName);
        return false;
    }
    if (!checksumMatches || !codec.AtEnd())
    {
        Log(LOG_WARN, "[warn] Bad Gamestate Offset! Gamestate corrupted or has new data!\n");
        return false;
    }
    return true;
}

bool GameState::WriteRoom(int32_t index, RunStateCodec& codec)
{
    return Sections::Room(codec, Floor.Rooms[static_cast<size_t>(index)], Floor.LayoutKeys[static_cast<size_t>(index)]);
}

bool GameState::ReadRoom(int32_t index, RunStateCodec& codec, const char* fileName)
{
    if (Sections::Room(codec, Floor.Rooms[static_cast<size_t>(index)], Floor.LayoutKeys[static_cast<size_t>(index)]))
        return true;
    Log(LOG_WARN, "[warn] Could not read room #%d. Save file %s might be corrupt.\n", index, fileName);
    return false;
}

bool GameState::WritePlayer(RunStateCodec& codec)
{
    return Sections::Player(codec, Player, "");
}

bool GameState::ReadPlayer(RunStateCodec& codec, const char* fileName)
{
    return Sections::Player(codec, Player, fileName);
}

bool GameState::WriteCoPlayer(RunStateCodec& codec, CoPlayerRecord& record)
{
    return Sections::CoPlayer(codec, record);
}

bool GameState::ReadCoPlayer(RunStateCodec& codec, CoPlayerRecord& record)
{
    return Sections::CoPlayer(codec, record);
}
