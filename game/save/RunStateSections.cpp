/*
 * Lays out the sections of a run-state file field by field, with functions that serve both writing
 * and reading through one codec. A section passes its values in file order and stops at the first
 * failure, so a false result can leave a record partly filled. Fields that came with a later
 * version are guarded by the codec's version, which lets the same function handle the older
 * layouts. The header and the trailer are handled on the raw bytes instead, and the checksum
 * covers only what lies between them.
 */
#include "save/RunStateSections.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "System/Log.h"
#include "level/RoomDescriptor.h"
#include "player/PlayerRecord.h"
#include "save/RunStateCodec.h"
#include "save/SeedText.h"

namespace RunStateSections {

namespace {

constexpr size_t kTrailerSize = 4;
constexpr uint32_t kMaxFollowers = 10;
// Bytes of one kept entity in the file: at least this many follow for each counted one.
constexpr size_t kSavedEntityBytes = 71;
// Six 32-bit fields per entry.
constexpr size_t kHistoryEntryBytes = 24;
// Versions that changed a section.
constexpr uint32_t kCountedItemFlagsVersion = 55;
constexpr uint32_t kLargeItemTablesVersion = 53;
constexpr uint32_t kChargingKillsVersion = 56;
constexpr uint32_t kChargedItemsVersion = 57;
constexpr uint32_t kBonusFamiliarsVersion = 58;
constexpr uint32_t kEntityFlagVersion = 59;
constexpr uint32_t kSecondActiveVersion = 60;
constexpr uint32_t kRoomWordVersion = 61;
constexpr uint32_t kBoneHeartsVersion = 62;
constexpr uint32_t kRoomFlagWordVersion = 63;
constexpr uint32_t kCoPlayersVersion = 64;
constexpr uint32_t kTearStepsVersion = 65;
// Only the files this program wrote before it kept to version 65 hold these.
constexpr uint32_t kPlayerExtrasVersion = 66;

// Binds only to an int32_t, so a field whose type changes stops compiling here instead of silently
// changing its width in the file.
bool Int(RunStateCodec& codec, int32_t& value) { return codec.Value(value); }

// The length is not stored, so changing N moves everything that follows in the file.
template <typename T, size_t N>
bool Array(RunStateCodec& codec, std::array<T, N>& values)
{
    for (T& value : values)
        if (!codec.Value(value))
            return false;
    return true;
}

bool Vector2(RunStateCodec& codec, ZIRK::Math::Vector2& value)
{
    return codec.Value(value.X) && codec.Value(value.Y);
}

// A u32 count, then that many values of one width; a reader logs the count (countMessage)
// and, once the values are read, the field's own line (readMessage, when given).
template <typename T>
bool CountedVector(RunStateCodec& codec, std::vector<T>& values, const char* countMessage,
                   const char* readMessage = nullptr)
{
    uint32_t count = static_cast<uint32_t>(values.size());
    // With 100 bytes left and four-byte values, a count of 25 passes and 26 is refused before the
    // vector is sized. A writer always passes this check.
    if (!codec.Value(count) || !codec.CountFits(count, sizeof(T)))
        return false;
    if (codec.IsReading())
    {
        Log(LOG_INFO, countMessage, static_cast<int>(count));
        // Old content is replaced, so the shared loop below runs over exactly count values in both
        // directions.
        values.assign(count, T{});
    }
    for (T& value : values)
        if (!codec.Value(value))
            return false;
    if (codec.IsReading() && readMessage != nullptr)
        Log(LOG_INFO, "%s", readMessage);
    return true;
}

// The counted vectors of 32-bit words of the player record.
template <typename T>
bool CountedWords(RunStateCodec& codec, std::vector<T>& values, const char* readMessage)
{
    // CountedVector takes the stored width from T, so another element size would change the file
    // layout without this check.
    static_assert(sizeof(T) == 4);
    return CountedVector(codec, values, "READ32VEC size: %d\n", readMessage);
}

// Counted records: the count is checked against the bytes left before the list is sized. A
// refused count is logged with message (when given) and the file's name.
template <typename T, typename Each>
bool CountedRecords(RunStateCodec& codec, std::vector<T>& records, size_t recordBytes, Each each,
                    const char* message = nullptr, const char* fileName = "", const char* countMessage = nullptr)
{
    uint32_t count = static_cast<uint32_t>(records.size());
    if (!codec.Value(count))
        return false;
    // Logged before the count is judged, so a refused count still shows in the log.
    if (codec.IsReading() && countMessage != nullptr)
        Log(LOG_INFO, countMessage, static_cast<int>(count));
    // recordBytes may be a lower bound: a record that turns out longer still fails by itself when
    // the data runs out.
    if (!codec.CountFits(count, recordBytes))
    {
        if (message != nullptr)
            Log(LOG_WARN, message, static_cast<int>(count), fileName);
        return false;
    }
    if (codec.IsReading())
        records.assign(count, T{});
    for (T& record : records)
        if (!each(record))
            return false;
    return true;
}

bool GridCell(RunStateCodec& codec, GridEntity::Desc& cell)
{
    // The enum travels as an int32_t, so its own underlying type does not affect the file. When
    // writing, the assignment below puts the same value back.
    int32_t type = static_cast<int32_t>(cell.Type);
    const bool read = codec.Value(type) && codec.Value(cell.Variant) && codec.Value(cell.State) &&
                      codec.Value(cell.SpawnCount) && codec.Value(cell.SpawnSeed) && codec.Flag(cell.Initialized) &&
                      codec.Value(cell.VariableSeed) && codec.Value(cell.VarData);
    cell.Type = static_cast<GridEntityType>(type);
    return read;
}

// Each cell goes through a copy, so a room that never kept its cells gets none made by a
// write, nor by a read of empty ones.
bool SavedCells(RunStateCodec& codec, SavedGridCells& cells)
{
    // No count is stored: the number of cells is fixed by the class, and empty cells take their
    // place in the file too.
    for (size_t index = 0; index < SavedGridCells::size(); ++index)
    {
        GridEntity::Desc cell = std::as_const(cells)[index];
        if (!GridCell(codec, cell))
            return false;
        if (codec.IsReading())
            cells.Set(index, cell);
    }
    return true;
}

bool KeptEntity(RunStateCodec& codec, SavedEntity& entity)
{
    if (!(Int(codec, entity.Type) && Int(codec, entity.Variant) && Int(codec, entity.SubType) &&
          Int(codec, entity.ExtraValue) && Int(codec, entity.Charge) && Int(codec, entity.Price)))
        return false;
    // This flag makes an entry one byte longer from version 59 on, so the size used for the count
    // check is a minimum.
    if (codec.Version() >= kEntityFlagVersion && !codec.Flag(entity.AutoUpdatePrice))
        return false;
    return Int(codec, entity.ShopItemId) && codec.Flag(entity.Touched) && Vector2(codec, entity.Position) &&
           codec.Flag(entity.TheresOptionsPickup) && codec.Value(entity.InitSeed) && codec.Value(entity.DropSeed) &&
           codec.Value(entity.BombFlags) && Int(codec, entity.SpawnerType) && Int(codec, entity.SpawnerVariant) &&
           codec.Flag(entity.IsFetus) && codec.Value(entity.ExplosionDamage) && codec.Value(entity.RadiusMultiplier);
}

// Both of a room's entity lists, the kept entities and the persistent effects, use this layout. A
// refused count fails without a message.
bool KeptEntities(RunStateCodec& codec, std::vector<SavedEntity>& entities)
{
    return CountedRecords(codec, entities, kSavedEntityBytes,
                          [&](SavedEntity& entity) { return KeptEntity(codec, entity); });
}

// The cells whose layout spawn is spent, as ascending cell numbers.
bool SpentCells(RunStateCodec& codec, std::bitset<RoomDescriptor::kGridCells>& cells)
{
    // Only set cells are stored: cells 3 and 17 give the words 2, 3, 17, twelve bytes in all.
    uint32_t count = static_cast<uint32_t>(cells.count());
    if (!codec.Value(count) || !codec.CountFits(count, 4))
        return false;
    if (!codec.IsReading())
    {
        // Passing the loop counter by reference works only because this branch writes, and a
        // writing codec leaves the value alone.
        for (int32_t cell = 0; cell < RoomDescriptor::kGridCells; ++cell)
            if (cells.test(static_cast<size_t>(cell)) && !Int(codec, cell))
                return false;
        return true;
    }
    // Cells the record had set before the read must not survive it.
    cells.reset();
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t cell = 0;
        if (!Int(codec, cell))
            return false;
        // A bad number is dropped after its four bytes were consumed, so the next field still
        // starts at the right place. The range test must come before set, which throws for a
        // position past the end of the bitset. A repeated cell just sets the same bit again.
        if (cell >= 0 && cell < RoomDescriptor::kGridCells)
            cells.set(static_cast<size_t>(cell));
        else
            Log(LOG_WARN, "Run state: a room's spent cell %d is outside the room; ignored\n", cell);
    }
    return true;
}

// Files before the flag word kept each flag as its own byte, with the counters between them.
bool OldRoomFlags(RunStateCodec& codec, RoomDescriptor& room)
{
    // The copy is needed because the flag word is cleared and rebuilt in both directions: a writer
    // makes its bytes from the copy, a reader takes them from the file. After a write in this
    // layout, the room holds only flags that the layout has.
    const uint32_t written = room.Flags;
    room.Flags = 0;
    const auto bit = [&](uint32_t flag) {
        uint8_t byte = (written & flag) != 0 ? 1 : 0;
        if (!codec.Value(byte))
            return false;
        room.SetFlag(flag, byte != 0);
        return true;
    };
    // The clear count stands between the first flag byte and the next ones, so the flags cannot be
    // handled in one run.
    if (!bit(RoomDescriptor::kFlagClear) || !Int(codec, room.ClearCount))
        return false;
    if (!bit(RoomDescriptor::kFlagPressurePlatesTriggered) || !bit(RoomDescriptor::kFlagSacrificeDone) ||
        !bit(RoomDescriptor::kFlagChallengeDone) || !bit(RoomDescriptor::kFlagSurpriseMiniboss))
        return false;
    // Versions 61 and 62 carry this word here. For older ones the record keeps the value it had.
    if (codec.Version() >= kRoomWordVersion && !Int(codec, room.SurpriseMinibossVariant))
        return false;
    return bit(RoomDescriptor::kFlagHasWater);
}

// Co-player records go through GameState, which has one function per direction, so the codec's
// direction is tested here.
bool CoPlayerEntry(RunStateCodec& codec, CoPlayerRecord& record)
{
    return codec.IsReading() ? GameState::ReadCoPlayer(codec, record) : GameState::WriteCoPlayer(codec, record);
}

// Also the layout of the friend ball enemy, which is a single entry without a count.
bool Follower(RunStateCodec& codec, PlayerRecord::Follower& follower)
{
    return Int(codec, follower.Type) && Int(codec, follower.Variant) && Int(codec, follower.SubType) &&
           Int(codec, follower.ChampionColor) && codec.Value(follower.HitPoints) && codec.Value(follower.MaxHitPoints);
}

bool Followers(RunStateCodec& codec, std::vector<PlayerRecord::Follower>& followers)
{
    uint32_t count = static_cast<uint32_t>(followers.size());
    if (!codec.Value(count))
        return false;
    // More than the room keeps are not read; what follows is taken as the next field.
    count = std::min(count, kMaxFollowers);
    // The limit of ten above bounds this allocation, so the count needs no check against the bytes
    // left.
    if (codec.IsReading())
        followers.assign(count, PlayerRecord::Follower{});
    for (PlayerRecord::Follower& follower : followers)
        if (!Follower(codec, follower))
            return false;
    return true;
}

// The seed and seven words make up the 32 bytes by which PlayerCompanions checks the familiar
// count.
bool Familiar(RunStateCodec& codec, PlayerRecord::Familiar& familiar)
{
    return codec.Value(familiar.InitSeed) && Int(codec, familiar.Variant) && Int(codec, familiar.SubType) &&
           Int(codec, familiar.Coins) && Int(codec, familiar.Hearts) && Int(codec, familiar.Keys) &&
           Int(codec, familiar.State) && Int(codec, familiar.RoomClearCount);
}

bool PlayerHealthAndPocket(RunStateCodec& codec, PlayerRecord& p)
{
    // The && operator runs from left to right and stops at the first failure, so the order of the
    // operands is the order in the file. Regrouping them changes the format.
    if (!(Int(codec, p.PlayerType) && Int(codec, p.Hearts) && Int(codec, p.MaxHearts) && Int(codec, p.SoulHearts) &&
          codec.Value(p.BlackHearts) && Int(codec, p.EternalHearts) && Int(codec, p.JarHearts) &&
          Int(codec, p.JarFlies) && Int(codec, p.Coins) && Int(codec, p.Keys) && Int(codec, p.Bombs) &&
          codec.Value(p.GoldenKey) && codec.Value(p.GoldenBomb)))
        return false;
    if (codec.IsReading())
    {
        Log(LOG_INFO, "Player Type %u\n", static_cast<unsigned>(p.PlayerType));
        Log(LOG_INFO, "Num Bombs %d\n", p.Bombs);
    }
    if (!(Int(codec, p.Trinket20Hits) && codec.Value(p.DamagedInRoom) && Int(codec, p.Trinket97Hits)))
        return false;
    // This field stands between older ones, so the test has to stay at this spot: moved elsewhere,
    // it would shift the timer and pill color that follow.
    if (codec.Version() >= kBonusFamiliarsVersion && !Int(codec, p.BonusFamiliars))
        return false;
    if (!Int(codec, p.Trinket24Timer) || !Int(codec, p.LastPillColor))
        return false;
    // Files before version 62 end this part here, which counts as success, and the bone heart
    // fields keep what the record held.
    return codec.Version() < kBoneHeartsVersion || (codec.Value(p.BoneHeartMask) && Int(codec, p.BoneHearts));
}

bool PlayerStatsAndActives(RunStateCodec& codec, PlayerRecord& p)
{
    if (!Array(codec, p.StatWords) || !Array(codec, p.StatModifiers) || !Int(codec, p.HealingKills))
        return false;
    // A version 55 file goes straight from HealingKills to ActiveItem. Versions 56 to 59 add this
    // field, and from 60 on the secondary active item follows the charges as well.
    if (codec.Version() >= kChargingKillsVersion && !Int(codec, p.ChargingKills))
        return false;
    if (!(Int(codec, p.ActiveItem) && Int(codec, p.ActiveCharge) && Int(codec, p.BatteryCharge)))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "Active Item %d\n", p.ActiveItem);
    if (codec.Version() >= kSecondActiveVersion && !Array(codec, p.SecondaryActiveItem))
        return false;
    // B is stored before A. Both have the same type, so swapping them would still compile and
    // exchange the two scales unnoticed.
    if (!Vector2(codec, p.SpriteScale) || !Vector2(codec, p.SizeScaleB) || !Vector2(codec, p.SizeScaleA))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "Body Scale %f\n", static_cast<double>(p.SizeScaleA.X));
    // No count is stored, so exactly as many slots are read as the record has.
    for (PlayerRecord::PocketSlot& slot : p.Pockets)
    {
        if (!codec.Value(slot.IsCard) || !Int(codec, slot.Id))
            return false;
        if (codec.IsReading())
            Log(LOG_INFO, "Pocket %d value %d\n", static_cast<int>(slot.IsCard), slot.Id);
    }
    return Array(codec, p.FormCounters);
}

bool PlayerItems(RunStateCodec& codec, PlayerRecord& p, const char* fileName)
{
    // Trinkets has a fixed length and no count, unlike the counted vectors around it.
    if (!CountedWords(codec, p.CollectibleCounts, "Collectible Vec Read\n") ||
        !CountedWords(codec, p.AbsorbedItems, "Void Vec Read\n") || !Array(codec, p.Trinkets) ||
        !CountedVector(codec, p.PermanentTrinkets, "SmelterSize %d\n"))
        return false;
    // A costume is two words, hence 8 bytes: with 80 bytes left, 10 costumes pass and 11 are
    // refused with a warning that names the file.
    if (!CountedRecords(
            codec, p.Costumes, 8,
            [&](PlayerRecord::Costume& costume) { return Int(codec, costume.Type) && Int(codec, costume.Id); },
            "[warn] Invalid costume count %d. Save file %s might be corrupt.\n", fileName, "CostumeSize %d\n"))
        return false;
    // A reader leaves these vectors as long as the file says, which may differ from the length
    // they had before.
    return CountedWords(codec, p.CollectibleSeeds, "Collectible Seeds\n") &&
           CountedWords(codec, p.TrinketSeeds, "Trinket Seeds\n") && CountedWords(codec, p.PillSeeds, "Pill Seeds\n") &&
           CountedWords(codec, p.CardSeeds, "Card Seeds\n") && CountedWords(codec, p.PillEffectUses, "Pill Effects\n");
}

bool PlayerCompanions(RunStateCodec& codec, PlayerRecord& p, const char* fileName)
{
    if (!(codec.Value(p.BabyRngSeed) && Int(codec, p.BabyChoiceCount) && Array(codec, p.BabyChoices) &&
          Int(codec, p.Collectible157Hits) && Int(codec, p.TotalDamageTaken) && Follower(codec, p.FriendBallEnemy) &&
          Followers(codec, p.Followers)))
        return false;
    // An item is five words, hence 20 bytes. Before version 57 there is no such list in the file,
    // not even a count, and the record's own list is left alone.
    if (codec.Version() >= kChargedItemsVersion &&
        !CountedRecords(codec, p.ChargedItems, 20, [&](PlayerRecord::ChargedItem& item) {
            return Int(codec, item.Type) && Int(codec, item.Variant) && Int(codec, item.SubType) &&
                   Int(codec, item.Charge) && Int(codec, item.Seed);
        }))
        return false;
    if (!(Array(codec, p.ItemStateWords) && Array(codec, p.StatMultipliers) && Int(codec, p.GoldenHearts) &&
          Int(codec, p.GoldenHeartsShown) && codec.Value(p.ActiveDamageBonus)))
        return false;
    return CountedRecords(
        codec, p.Familiars, 32, [&](PlayerRecord::Familiar& familiar) { return Familiar(codec, familiar); },
        "[warn] Invalid familiar count %d. Save file %s might be corrupt.\n", fileName, "Familiar Count %d");
}

bool PlayerOthers(RunStateCodec& codec, PlayerRecord& p, const char* fileName)
{
    // Older files hold nothing of this part, so it succeeds without consuming a byte and the
    // caller goes on with what follows the player.
    if (codec.Version() < kCoPlayersVersion)
        return true;
    // The count is a single byte here, not the four bytes of the other lists, so the format has
    // room for up to 255 co-players.
    uint8_t count = static_cast<uint8_t>(p.CoPlayers.size());
    if (!codec.Value(count) || !codec.CountFits(count, 24))
    {
        // Reached both when the count byte is missing and when the count does not fit. In the
        // first case the message shows the size the record had, since a failed read leaves the
        // value as it was.
        Log(LOG_WARN, "[warn] Invalid co-player count %d. Save file %s might be corrupt.\n", static_cast<int>(count),
            fileName);
        return false;
    }
    if (codec.IsReading())
        p.CoPlayers.assign(count, CoPlayerRecord{});
    for (CoPlayerRecord& record : p.CoPlayers)
        if (!CoPlayerEntry(codec, record))
            return false;
    // The sub-player's record follows only when its flag is not 0. Otherwise nothing is stored for
    // it and a reader leaves p.SubPlayer as it was.
    if (!codec.Value(p.HasSubPlayer) || (p.HasSubPlayer != 0 && !CoPlayerEntry(codec, p.SubPlayer)))
        return false;
    // Version 64 ends after the sub-player, and version 65 appends this value.
    return codec.Version() < kTearStepsVersion || codec.Value(p.BonusTearSteps);
}

} // namespace

void WriteHeader(std::vector<uint8_t>& out, uint32_t version)
{
    // One byte longer than the header, because snprintf ends its text with a zero that is not
    // copied out. Version 66 gives VEMORNG_GSR0066, and bytes left over up to kHeaderSize stay
    // zero.
    char header[kHeaderSize + 1] = {};
    std::snprintf(header, sizeof(header), "VEMORNG_GSR%04u", static_cast<unsigned>(version));
    out.insert(out.end(), header, header + kHeaderSize);
}

// Returns 0 for data that is not such a header, so 0 can never be a real version.
uint32_t ParseHeaderVersion(const uint8_t* data, size_t size)
{
    constexpr char kPrefix[] = "VEMORNG_GSR";
    // The literal's closing zero is not part of the prefix.
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    // The size is tested before memcmp, which would otherwise read past the end of a short file.
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, kPrefix, kPrefixLength) != 0)
        return 0;
    uint32_t version = 0;
    // Stops at the first character that is not a digit or at the end of the header: 0066 runs
    // through 0, 0, 6 and 66. Without a digit after the prefix the result is 0.
    for (size_t i = kPrefixLength; i < kHeaderSize && data[i] >= '0' && data[i] <= '9'; ++i)
    {
        version = version * 10 + static_cast<uint32_t>(data[i] - '0');
        // Before another digit is added the value is at most 99999, so it stays below a million
        // and cannot wrap.
        if (version > 99999)
            return 0;
    }
    return version;
}

bool ChecksumMatches(const uint8_t* data, size_t size, uint32_t& checksum)
{
    // The sizes are unsigned, so without this test the subtraction below would wrap for a short
    // file. A file of just a header and a trailer passes and is checked as an empty body.
    if (size < kHeaderSize + kTrailerSize)
        return false;
    // Mode and start value have to equal those of the codec's own running checksum, or files
    // written through a codec would not match here.
    SaveChecksum running(SaveChecksum::MODE_TABLE_CRC, kSaveChecksumStart);
    running.Update(data + kHeaderSize, size - kHeaderSize - kTrailerSize);
    // Set before the comparison, so the caller has the computed value after a mismatch too. For a
    // file that is too short it is left untouched.
    checksum = running.GetValue();
    const uint8_t* trailer = data + size - kTrailerSize;
    const uint32_t stored = static_cast<uint32_t>(trailer[0]) | (static_cast<uint32_t>(trailer[1]) << 8) |
                            (static_cast<uint32_t>(trailer[2]) << 16) | (static_cast<uint32_t>(trailer[3]) << 24);
    // Applying the same mask a second time undoes the XOR made by AppendTrailer.
    return (stored ^ kChecksumMask) == checksum;
}

// Goes straight into the vector and not through the codec, as the trailer must not count towards
// the checksum it stores.
void AppendTrailer(std::vector<uint8_t>& out, uint32_t checksum)
{
    const uint32_t trailer = checksum ^ kChecksumMask;
    // Lowest byte first, the order in which ChecksumMatches puts them together: 0x11223344 is
    // stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(trailer >> (8 * i)));
}

bool History(RunStateCodec& codec, std::vector<ItemHistoryEntry>& history, const char* fileName, int32_t currentFrame)
{
    uint32_t count = static_cast<uint32_t>(history.size());
    if (!codec.Value(count))
        return false;
    if (codec.IsReading())
        Log(LOG_INFO, "History Size %u\n", count);
    // With 240 bytes left, 10 entries pass and 11 are refused before the list is sized.
    if (!codec.CountFits(count, kHistoryEntryBytes))
    {
        Log(LOG_WARN, "[warn] Invalid history count %d. Save file %s might be corrupt.\n", static_cast<int>(count),
            fileName);
        return false;
    }
    if (codec.IsReading())
        history.assign(count, ItemHistoryEntry{});
    for (ItemHistoryEntry& entry : history)
    {
        if (!(Int(codec, entry.ItemID) && Int(codec, entry.LevelStage) && Int(codec, entry.StageType) &&
              Int(codec, entry.RoomType) && Int(codec, entry.ItemPoolType) && Int(codec, entry.Time)))
            return false;
        // A negative time means that the entry has none. Only a reader replaces it, while a writer
        // stores it as it is.
        if (codec.IsReading() && entry.Time < 0)
            entry.Time = currentFrame;
    }
    return true;
}

bool Room(RunStateCodec& codec, RoomDescriptor& room, RoomLayoutKey& key)
{
    // The doors take four bytes in the file but one in the record, so they go through a wider
    // copy. Only the low byte is kept: 0x105 would be read as 0x05.
    uint32_t doors = room.AllowedDoors;
    if (!(Int(codec, key.StageID) && Int(codec, key.Type) && Int(codec, key.Variant) && Int(codec, room.GridIndex) &&
          Int(codec, room.SafeGridIndex) && Int(codec, room.ListIndex) && codec.Value(doors) &&
          Array(codec, room.DoorTargetGridIndex) && codec.Value(room.DisplayFlags) && Int(codec, room.VisitedCount)))
        return false;
    room.AllowedDoors = static_cast<uint8_t>(doors);
    // From version 63 on the flags are one word with the two counters after it. Before that they
    // are single bytes mixed with the counters, so the two layouts cannot share code.
    const bool flags = codec.Version() >= kRoomFlagWordVersion
                           ? codec.Value(room.Flags) && Int(codec, room.ClearCount) &&
                                 Int(codec, room.SurpriseMinibossVariant)
                           : OldRoomFlags(codec, room);
    if (!flags || !(Int(codec, room.PitsCount) && codec.Value(room.DecorationSeed) && codec.Value(room.SpawnSeed) &&
                    codec.Value(room.AwardSeed)))
        return false;
    if (!SavedCells(codec, room.SavedGrid))
        return false;
    // The two entity lists have the same format and type, with the spent cells between them.
    // Exchanging the lists would compile and read without an error but fill the wrong ones.
    return KeptEntities(codec, room.SavedEntities) && SpentCells(codec, room.ConsumedSpawns) &&
           KeptEntities(codec, room.PersistentEffects) && Int(codec, room.ShopItemDiscountIdx) &&
           Int(codec, room.ShopItemIdx) && Array(codec, room.RoomState);
}

bool Player(RunStateCodec& codec, PlayerRecord& player, const char* fileName)
{
    // The five parts form one continuous record without markers or lengths, so a part starts where
    // the one before it stopped and their order is fixed.
    return PlayerHealthAndPocket(codec, player) && PlayerStatsAndActives(codec, player) &&
           PlayerItems(codec, player, fileName) && PlayerCompanions(codec, player, fileName) &&
           PlayerOthers(codec, player, fileName);
}

bool CoPlayer(RunStateCodec& codec, CoPlayerRecord& record)
{
    // The stored widths come from the record's own field types, so changing the type of a field
    // here changes the file.
    return codec.Value(record.Type) && codec.Value(record.Hearts) && codec.Value(record.MaxHearts) &&
           codec.Value(record.SoulHearts) && codec.Value(record.EternalHearts) && codec.Value(record.GoldenHearts) &&
           codec.Value(record.GoldenHeartsShown) && codec.Value(record.BoneHearts) &&
           codec.Value(record.BlackHearts) && codec.Value(record.BoneHeartMask);
}

bool PlayerTimersAndControllers(RunStateCodec& codec, const PlayerRecord& player, GameState::PlayerExtras& extras)
{
    if (codec.Version() < kPlayerExtrasVersion)
        return true;
    if (!Int(codec, extras.ItemTimerA) || !Int(codec, extras.ItemTimerB))
        return false;
    // The number of controllers is not stored but taken from the player's co-players, so the
    // player has to be read before this section.
    const size_t coPlayers = player.CoPlayers.size();
    // Sized up front, since the loop below assigns by index. Entries not reached after a failure
    // stay at -1.
    if (codec.IsReading())
        extras.CoPlayerControllers.assign(coPlayers, -1);
    for (size_t i = 0; i < coPlayers; ++i)
    {
        // A record filled without its controllers writes them as unknown.
        int32_t controller = i < extras.CoPlayerControllers.size() ? extras.CoPlayerControllers[i] : -1;
        if (!Int(codec, controller))
            return false;
        if (codec.IsReading())
            extras.CoPlayerControllers[i] = controller;
    }
    return true;
}

bool ItemPools(RunStateCodec& codec, ItemPoolState& pools)
{
    // Only the number of weights in a pool is stored. The number of pools is the size of
    // PoolWeights.
    for (std::vector<float>& weights : pools.PoolWeights)
        if (!CountedVector(codec, weights, "READFVEC size: %d\n"))
            return false;
    if (!(Array(codec, pools.BibleUpgrades) && codec.Value(pools.StartSeed) && Int(codec, pools.LastPool) &&
          codec.Value(pools.PoolRngSeed) && codec.Value(pools.TrinketRngSeed) && codec.Value(pools.SpecialFactor)))
        return false;
    // Before version 55 the sizes of the two flag tables are not in the file but follow from its
    // version: 511 and 120 entries up to version 52, 553 and 129 in versions 53 and 54.
    const bool large = codec.Version() >= kLargeItemTablesVersion;
    const auto flags = [&](std::vector<bool>& values, uint32_t oldCount) {
        uint32_t count = static_cast<uint32_t>(values.size());
        if (codec.Version() >= kCountedItemFlagsVersion && !codec.Value(count))
            return false;
        if (codec.Version() < kCountedItemFlagsVersion)
            count = oldCount;
        if (!codec.CountFits(count, 1))
            return false;
        if (codec.IsReading())
            values.assign(count, false);
        // The loop goes by the vector's size and not by count, so writing a version before 55
        // needs vectors of exactly the fixed sizes.
        for (size_t i = 0; i < values.size(); ++i)
        {
            // A vector of bool gives out proxies and not references to bool, so Flag works on a
            // copy that is stored back.
            bool value = values[i];
            if (!codec.Flag(value))
                return false;
            values[i] = value;
        }
        return true;
    };
    if (!flags(pools.Removed, large ? 553 : 511) || !flags(pools.TrinketsAvailable, large ? 129 : 120))
        return false;
    // Versions before 55 have one more word after the tables. It is read and dropped, or written
    // as 0, so that the pill effects start at the right place.
    uint32_t ignored = 0;
    if (codec.Version() < kCountedItemFlagsVersion && !codec.Value(ignored))
        return false;
    if (!Array(codec, pools.PillEffects))
        return false;
    for (bool& identified : pools.PillsIdentified)
        if (!codec.Flag(identified))
            return false;
    return true;
}

bool StartSeed(RunStateCodec& codec, GameState::SeedsRecord& seeds)
{
    // The seed is stored as text in a field of fixed length, and the zeros set here pad a shorter
    // text.
    uint8_t text[SeedText::kLength] = {};
    if (!codec.IsReading())
    {
        const std::string written = SeedText::Encode(seeds.StartSeed);
        // Copies no more than the field holds, whatever length the encoded text has.
        std::memcpy(text, written.data(), std::min(written.size(), sizeof(text)));
        return codec.Bytes(text, sizeof(text));
    }
    if (!codec.Bytes(text, sizeof(text)))
        return false;
    const char* characters = reinterpret_cast<const char*>(text);
    // A text that fills the whole field has no closing zero, so strnlen limits the search to the
    // field.
    seeds.StartSeed = SeedText::Decode(std::string_view(characters, strnlen(characters, sizeof(text))));
    return true;
}

} // namespace RunStateSections
