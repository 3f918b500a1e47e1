// The reader of the animation bundle. Every count and length in it is checked against the
// fixed tables and the data actually present: records beyond a limit are read past and
// skipped, and a record cut short ends the reading without touching the cache.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "animation/AnmBundleFormat.h"
#include "animation/AnmCache.h"
#include "animation/AnmFileData.h"
#include "animation/AnmLimits.h"
#include "core/ResourcePaths.h"

namespace {

using ZIRK::Filesys::StreamBase;

// Spritesheet paths of bundle records resolve into a buffer of this size.
constexpr size_t kBundlePathBuffer = 256;
// Frames are decoded in batches of this many, so the stack buffer stays the same size however long
// a track is.
constexpr uint32_t kFramesPerRead = 64;

// A record is read twice: at start to find its end, reading past its frames and reporting what
// it skips, and at its first use to bake it, quietly, as its messages were given.
struct RecordReading
{
    // Zero until read from the record itself; it comes first there, so the later messages can name
    // the record.
    uint32_t Key = 0;
    // When false, frame counts are still read and checked against the stream, but the frame
    // vectors stay empty.
    bool KeepFrames = true;
    bool Report = true;
    // Size and checksum of the anm2 text, read from the record and compared with a loose file
    // later.
    AnmBundleFormat::SourceStamp Source;
};

bool ReadBytes(StreamBase& stream, void* target, uint32_t size)
{
    // A size of zero succeeds without a read, so an empty string needs no check at the caller.
    return size == 0 || stream.Read(target, 1, size) == size;
}

bool ReadU8(StreamBase& stream, uint8_t& value)
{
    return ReadBytes(stream, &value, 1);
}

bool ReadU32(StreamBase& stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(stream, bytes, sizeof(bytes)))
        return false;
    value = AnmBundleFormat::GetU32(bytes);
    return true;
}

// Reads past size bytes; false when the stream ends first.
bool SkipBytes(StreamBase& stream, uint64_t size)
{
    uint8_t buffer[4096];
    while (size > 0)
    {
        // A skip of 10000 bytes goes as reads of 4096, 4096 and 1808.
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(size, sizeof(buffer)));
        if (!ReadBytes(stream, buffer, chunk))
            return false;
        size -= chunk;
    }
    return true;
}

int32_t ClampTick(int64_t tick)
{
    // The running tick is summed in 64 bits so that long delays cannot wrap it, and only the
    // stored value is limited to the int32 range.
    return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
}

// Decodes count records, filling StartFrame and EndFrame with running sums of Delay.
template <typename Frame, uint32_t RecordSize, void (*Decode)(const uint8_t*, Frame&)>
bool ReadFrameRecords(StreamBase& stream, Frame* frames, uint32_t count)
{
    uint8_t buffer[kFramesPerRead * RecordSize];
    int64_t tick = 0;
    for (uint32_t done = 0; done < count;)
    {
        const uint32_t batch = std::min(kFramesPerRead, count - done);
        if (!ReadBytes(stream, buffer, batch * RecordSize))
            return false;
        for (uint32_t i = 0; i < batch; ++i)
        {
            Frame& frame = frames[done + i];
            Decode(buffer + i * RecordSize, frame);
            // Delays of 3, 0 and 5 give the spans 0 to 3, 3 to 3 and 3 to 8: each frame starts
            // where the one before ended.
            frame.StartFrame = ClampTick(tick);
            tick += frame.Delay;
            frame.EndFrame = ClampTick(tick);
        }
        done += batch;
    }
    return true;
}

void ReportLimit(const RecordReading& reading, uint32_t limit, const char* what)
{
    if (reading.Report)
        Log(LOG_ASSERT, "AnmCache::PreloadBinary %x: more than %u %s, the rest skipped\n", reading.Key, limit, what);
}

void ReportInvalidId(const RecordReading& reading, const char* what, uint32_t id)
{
    if (reading.Report)
        Log(LOG_ASSERT, "AnmCache::PreloadBinary %x: invalid %s id %u, skipped\n", reading.Key, what, id);
}

void Report(const RecordReading& reading, const char* message)
{
    if (reading.Report)
        Log(LOG_ASSERT, "%s", message);
}

// Reads a run of count frame records into frames (up to the frame limit), or past them
// when frames is null or the reading keeps no frames.
template <typename Frame>
bool ReadTrackFrames(StreamBase& stream, uint32_t count, std::vector<Frame>* frames, uint32_t recordSize,
                     bool (*read)(StreamBase&, Frame*, uint32_t), const RecordReading& reading, const char* what)
{
    // Stays 0 for a dropped track, so the last skip passes its whole run.
    uint32_t kept = 0;
    if (frames != nullptr)
    {
        kept = std::min(count, AnmLimits::kFrames);
        if (reading.KeepFrames)
            frames->resize(kept);
        // Both ways move the stream by the same number of bytes, so the start pass finds the same
        // record end that baking later reads up to.
        const bool whole = reading.KeepFrames ? read(stream, frames->data(), kept)
                                              : SkipBytes(stream, static_cast<uint64_t>(kept) * recordSize);
        if (!whole)
            return false;
        if (count > kept)
            ReportLimit(reading, AnmLimits::kFrames, what);
    }
    // The product is taken in 64 bits because count comes straight from the data and may be near
    // the uint32 limit; with nothing left over the skip is zero bytes and succeeds.
    return SkipBytes(stream, static_cast<uint64_t>(count - kept) * recordSize);
}

// A name's index is its position in the list, not its stored id; an id out of order is only
// reported. Names past the limit are still read, since the next field starts after them.
bool ReadNamedList(StreamBase& stream, const RecordReading& reading, uint32_t limit, const char* orderMessage, const char* what,
                   std::vector<std::string>& names)
{
    uint32_t count = 0;
    if (!ReadU32(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        std::string name;
        if (!ReadU32(stream, id) || !AnmCache::ReadString(stream, name))
            return false;
        if (i >= limit)
        {
            // Reports at the first surplus entry only. With a limit of 4 and 7 entries, i = 4
            // reports and 5 and 6 pass in silence.
            if (i == limit)
                ReportLimit(reading, limit, what);
            continue;
        }
        if (id != i)
            Report(reading, orderMessage);
        names.push_back(std::move(name));
    }
    return true;
}

// Must follow the spritesheet list, whose size decides which sheet ids are valid. A layer with an
// invalid one is kept with the SpritesheetId it was constructed with, so the positions of later
// layers do not shift.
bool ReadLayers(StreamBase& stream, const RecordReading& reading, AnmFileData& data)
{
    uint32_t count = 0;
    if (!ReadU32(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        uint32_t sheetId = 0;
        AnmFileData::LayerRecord layer;
        if (!ReadU32(stream, id) || !ReadU32(stream, sheetId) || !AnmCache::ReadString(stream, layer.Name))
            return false;
        if (i >= AnmLimits::kLayers)
        {
            if (i == AnmLimits::kLayers)
                ReportLimit(reading, AnmLimits::kLayers, "layers");
            continue;
        }
        if (id != i)
            Report(reading, "AnmCache::PreloadBinary Layer IDs not in order!\n");
        layer.Id = static_cast<int32_t>(id);
        if (sheetId < data.SpritesheetPaths.size())
            layer.SpritesheetId = static_cast<int32_t>(sheetId);
        else
            Report(reading, "AnmCache::PreloadBinary Invalid SpritesheetID!\n");
        data.Layers.push_back(std::move(layer));
    }
    return true;
}

// Reads the tracks of one kind; a track beyond the limit or of an unknown id is read past.
template <typename Frame>
bool ReadTracks(StreamBase& stream, const RecordReading& reading, size_t idCount, uint32_t limit, uint32_t recordSize,
                bool (*read)(StreamBase&, Frame*, uint32_t), const char* trackWhat, const char* idWhat,
                const char* frameWhat, std::vector<AnmFileData::Track<Frame>>& tracks)
{
    uint32_t count = 0;
    if (!ReadU32(stream, count))
        return false;
    // Unknown ids make the loop index useless for telling the first surplus track, so a flag keeps
    // the report to one.
    bool reported = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        uint8_t visible = 0;
        uint32_t frameCount = 0;
        if (!ReadU32(stream, id) || !ReadU8(stream, visible) || !ReadU32(stream, frameCount))
            return false;
        AnmFileData::Track<Frame>* track = nullptr;
        // The limit counts kept tracks, so one with an unknown id takes no place. With a limit of
        // 2 and ids valid, unknown, valid, valid, the fourth is the first to be dropped for the
        // limit.
        if (tracks.size() == limit)
        {
            if (!reported)
                ReportLimit(reading, limit, trackWhat);
            reported = true;
        }
        else if (id >= idCount)
        {
            ReportInvalidId(reading, idWhat, id);
        }
        else
        {
            track = &tracks.emplace_back();
            track->Id = static_cast<int32_t>(id);
            track->Visible = visible != 0;
        }
        // Runs for a dropped track too: its frames lie before the next track's header, which would
        // otherwise be read out of frame bytes. The pointer into tracks holds, as nothing is added
        // until the next round.
        if (!ReadTrackFrames(stream, frameCount, track != nullptr ? &track->Frames : nullptr, recordSize, read, reading, frameWhat))
            return false;
    }
    return true;
}

bool ReadTriggers(StreamBase& stream, const RecordReading& reading, size_t eventCount, std::vector<AnmTrigger>& triggers)
{
    uint32_t count = 0;
    if (!ReadU32(stream, count))
        return false;
    bool reported = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t eventId = 0;
        uint32_t atFrame = 0;
        if (!ReadU32(stream, eventId) || !ReadU32(stream, atFrame))
            return false;
        // Both fields are already read here, so a skipped trigger leaves the stream at the next
        // one.
        if (triggers.size() == AnmLimits::kTriggers)
        {
            if (!reported)
                ReportLimit(reading, AnmLimits::kTriggers, "triggers");
            reported = true;
        }
        else if (eventId >= eventCount)
        {
            ReportInvalidId(reading, "event", eventId);
        }
        else
        {
            triggers.push_back(AnmTrigger{static_cast<int32_t>(eventId), static_cast<int32_t>(atFrame)});
        }
    }
    return true;
}

// Needs the layer, null and event lists in data already, as their sizes bound the ids used by
// tracks and triggers. The animation is added only once all of it has been read.
bool ReadAnimation(StreamBase& stream, const RecordReading& reading, AnmFileData& data)
{
    AnmFileData::AnimationRecord animation;
    uint32_t frameNum = 0;
    uint8_t loop = 0;
    uint32_t rootCount = 0;
    if (!AnmCache::ReadString(stream, animation.Name) || !ReadU32(stream, frameNum) || !ReadU8(stream, loop) ||
        !ReadU32(stream, rootCount))
        return false;
    animation.FrameNum = static_cast<int32_t>(frameNum);
    animation.Loop = loop != 0;
    if (!ReadTrackFrames(stream, rootCount, &animation.RootFrames, AnmBundleFormat::kFrameRecordSize,
                         AnmCache::ReadNullFrames, reading, "root frames"))
        return false;
    if (!ReadTracks(stream, reading, data.Layers.size(), AnmLimits::kLayerTracks, AnmBundleFormat::kLayerFrameRecordSize,
                    AnmCache::ReadLayerFrames, "layer tracks", "layer", "frames in a layer track", animation.LayerTracks))
        return false;
    if (!ReadTracks(stream, reading, data.NullNames.size(), AnmLimits::kNullTracks, AnmBundleFormat::kFrameRecordSize,
                    AnmCache::ReadNullFrames, "null tracks", "null", "frames in a null track", animation.NullTracks))
        return false;
    if (!ReadTriggers(stream, reading, data.EventNames.size(), animation.Triggers))
        return false;
    data.Animations.push_back(std::move(animation));
    return true;
}

// Reads the fields in the order they are stored; a later one is found only by reading those before
// it, since strings and lists vary in length. On false, data may be partly filled, and the callers
// here drop it.
bool ReadFileRecord(StreamBase& stream, AnmFileData& data, RecordReading& reading, std::string& path)
{
    if (!ReadU32(stream, reading.Key) || !AnmCache::ReadString(stream, path) || !ReadU32(stream, reading.Source.Size) ||
        !ReadU32(stream, reading.Source.Checksum))
        return false;
    if (!ReadNamedList(stream, reading, AnmLimits::kSpritesheets, "AnmCache::PreloadBinary Spritesheet IDs not in order!\n",
                       "spritesheets", data.SpritesheetPaths) ||
        !ReadLayers(stream, reading, data) ||
        !ReadNamedList(stream, reading, AnmLimits::kNulls, "AnmCache::PreloadBinary Null IDs not in order!\n", "nulls",
                       data.NullNames) ||
        !ReadNamedList(stream, reading, AnmLimits::kEvents, "AnmCache::PreloadBinary Event IDs not in order!\n", "events",
                       data.EventNames) ||
        !AnmCache::ReadString(stream, data.DefaultAnimation))
        return false;
    uint32_t animationCount = 0;
    if (!ReadU32(stream, animationCount))
        return false;
    for (uint32_t i = 0; i < animationCount; ++i)
    {
        if (!ReadAnimation(stream, reading, data))
            return false;
    }
    return true;
}

// The rest of stream in memory, so each record's bytes can be kept without seeking back, which
// an archived file does by reading from its start again.
void ReadRest(StreamBase& stream, ZIRK::Filesys::BufferedStream& rest)
{
    const uint32_t length = stream.GetLength();
    const uint32_t position = stream.Tell();
    rest.Open(length > position ? length - position : 0);
    uint8_t buffer[16384];
    for (uint32_t got = stream.Read(buffer, 1, sizeof(buffer)); got > 0; got = stream.Read(buffer, 1, sizeof(buffer)))
        rest.Write(buffer, 1, got);
    rest.Seek(0, SEEK_SET);
}

} // namespace

bool AnmCache::ReadString(StreamBase& stream, std::string& text)
{
    uint8_t lengthBytes[2];
    if (!ReadBytes(stream, lengthBytes, sizeof(lengthBytes)))
        return false;
    // A two-byte length caps the allocation at 65535 characters even in damaged data. On a failed
    // read text keeps the new length, so callers must not use it.
    text.resize(AnmBundleFormat::GetU16(lengthBytes));
    return ReadBytes(stream, text.data(), static_cast<uint32_t>(text.size()));
}

bool AnmCache::ReadNullFrames(StreamBase& stream, AnmFrame* frames, uint32_t count)
{
    return ReadFrameRecords<AnmFrame, AnmBundleFormat::kFrameRecordSize, AnmBundleFormat::DecodeFrame>(stream, frames, count);
}

bool AnmCache::ReadLayerFrames(StreamBase& stream, AnmLayerFrame* frames, uint32_t count)
{
    return ReadFrameRecords<AnmLayerFrame, AnmBundleFormat::kLayerFrameRecordSize, AnmBundleFormat::DecodeLayerFrame>(
        stream, frames, count);
}

void AnmCache::PreloadBinary(const std::string& path)
{
    ReadBundle(std::unique_ptr<StreamBase>(OpenResource(path)), path);
}

// Entries are baked at their first use, from their record read again: most animations of the
// bundle never play in a run, and a copy of their records held 1.3 MiB.
void AnmCache::ReadBundle(std::unique_ptr<StreamBase> source, const std::string& path)
{
    if (source == nullptr)
        return;
    // Positions in the memory copy count from here. With the source at 16 and a record at 4 in the
    // copy, the stored Offset is 20.
    const uint32_t base = source->Tell();
    ZIRK::Filesys::BufferedStream stream;
    ReadRest(*source, stream);
    uint32_t fileCount = 0;
    if (!ReadU32(stream, fileCount))
    {
        Log(LOG_ASSERT, "AnmCache::PreloadBinary %s is truncated\n", path.c_str());
        return;
    }
    // The source stays open in this list for later reads, and entries refer to it by index. It is
    // added only after the count was read, so a bundle cut short there leaves nothing behind.
    const uint32_t sourceIndex = static_cast<uint32_t>(m_bundleSources.size());
    m_bundleSources.push_back(std::move(source));
    for (uint32_t i = 0; i < fileCount; ++i)
    {
        const uint32_t start = stream.Tell();
        // Filled only to check the record and find its end; it is dropped at the end of the round.
        AnmFileData data;
        RecordReading reading{.Key = 0, .KeepFrames = false, .Report = true, .Source = {}};
        std::string recordPath;
        if (!ReadFileRecord(stream, data, reading, recordPath))
        {
            Log(LOG_ASSERT, "AnmCache::PreloadBinary %s is truncated\n", path.c_str());
            return;
        }
        // The entry is touched only once its record has read whole. Entries from earlier rounds
        // stay when a later record is cut short.
        AnmCacheEntry& entry = PrepareEntry(reading.Key);
        entry.FromBundle = true;
        entry.BundleRecord = {
            .Source = sourceIndex, .Offset = base + start, .Size = stream.Tell() - start, .Loose = reading.Source};
    }
}

bool AnmCache::ReadBundleRecord(const AnmCacheEntry::BundlePlace& place, ZIRK::Filesys::BufferedStream& record)
{
    if (place.Source >= m_bundleSources.size() || !record.Open(place.Size))
        return false;
    StreamBase& source = *m_bundleSources[place.Source];
    // The offset passes through a signed type, so the position is checked afterwards as well as
    // the result of the seek.
    if (source.Seek(static_cast<int32_t>(place.Offset), SEEK_SET) != 0 || source.Tell() != place.Offset)
        return false;
    uint8_t buffer[4096];
    for (uint32_t left = place.Size; left > 0;)
    {
        const uint32_t chunk = std::min<uint32_t>(left, sizeof(buffer));
        if (!ReadBytes(source, buffer, chunk))
            return false;
        record.Write(buffer, 1, chunk);
        left -= chunk;
    }
    record.Seek(0, SEEK_SET);
    return true;
}

void AnmCache::BakeBundleRecord(AnmCacheEntry& entry)
{
    // The record is forgotten before it is read, so a failed bake is not tried again, and a second
    // call finds Size 0 and adds nothing to the filled entry.
    const AnmCacheEntry::BundlePlace place = std::exchange(entry.BundleRecord, AnmCacheEntry::BundlePlace());
    AnmFileData data;
    std::string recordPath;
    uint32_t key = 0;
    if (!ReadRecordData(place, data, recordPath, key))
        return;
    AnmFrameScratch scratch;
    // The path stored in the record is the base its relative spritesheet paths resolve against.
    FillEntry(entry, data, recordPath, RootRule::KeepPositions, kBundlePathBuffer, key, scratch);
}

bool AnmCache::ReadRecordData(const AnmCacheEntry::BundlePlace& place, AnmFileData& data, std::string& recordPath,
                              uint32_t& key)
{
    // Size 0 means no record or one already baked, which is no error and is not logged.
    if (place.Size == 0)
        return false;
    ZIRK::Filesys::BufferedStream stream;
    if (!ReadBundleRecord(place, stream))
    {
        Log(LOG_ERROR, "AnmCache: the animation bundle could not be read again at %u; an animation stays empty\n",
            place.Offset);
        return false;
    }
    RecordReading reading{.Key = 0, .KeepFrames = true, .Report = false, .Source = {}};
    // The bytes read whole at start: only a bundle changed on disk since, or a broken rule of
    // the cache, fails here.
    if (!ReadFileRecord(stream, data, reading, recordPath))
    {
        Log(LOG_ASSERT, "AnmCache: a kept bundle record of %x no longer reads\n", reading.Key);
        return false;
    }
    key = reading.Key;
    return true;
}

// Stands in for parsing a loose anm2 file when the bundle holds a record made from text of the
// same size and checksum. False leaves the entry as it was.
bool AnmCache::TakeRecordForLooseFile(AnmCacheEntry& entry, const std::string& path, uint32_t key)
{
    // A baked record reads as none, and no text has the stamp of an unknown source.
    const AnmCacheEntry::BundlePlace place = entry.BundleRecord;
    if (ResourcePaths::Resolve(path) != path || !LooseFileMatches(path, place.Loose))
        return false;
    AnmFileData data;
    std::string recordPath;
    uint32_t recordKey = 0;
    if (!ReadRecordData(place, data, recordPath, recordKey))
        return false;
    // Baked by the anm2 route, so positions scale with the root and FromBundle ends up false, just
    // as if the text had been parsed.
    FillFromAnm2(data, path, key);
    return true;
}

bool AnmCache::LooseFileMatches(const std::string& path, const AnmBundleFormat::SourceStamp& stamp)
{
    const std::unique_ptr<StreamBase> stream(OpenResource(path));
    // The length is compared first, so a file of another size is never read.
    if (stream == nullptr || stream->GetLength() != stamp.Size)
        return false;
    std::vector<uint8_t> text(stamp.Size);
    return stream->Read(text.data(), 1, stamp.Size) == stamp.Size &&
           AnmBundleFormat::StampOf(text.data(), text.size()) == stamp;
}
