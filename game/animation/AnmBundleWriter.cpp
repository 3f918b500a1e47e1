/*
 * Serialises parsed animation files into bundle records. Each public call clears m_buffer, builds
 * its bytes there and hands them to the stream in one write, so a record with a text that does not
 * fit is dropped before any of it is written. Lists start with a 32-bit count and texts with a
 * 16-bit length, and frames have a fixed size, so a reader needs no separators. The file count is
 * written on its own and not compared with the files that follow; the caller has to write exactly
 * that many.
 */
#include "animation/AnmBundleWriter.h"

#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "animation/AnmBundleFormat.h"
#include "animation/AnmFileData.h"

namespace {

void PutU8(std::vector<uint8_t>& buffer, uint8_t value)
{
    buffer.push_back(value);
}

void PutU32(std::vector<uint8_t>& buffer, uint32_t value)
{
    const size_t at = buffer.size();
    // Growing can move the buffer, so the address is taken only afterwards.
    buffer.resize(at + 4);
    AnmBundleFormat::PutU32(buffer.data() + at, value);
}

// False when the text does not fit the 16-bit length.
bool PutString(std::vector<uint8_t>& buffer, const std::string& text)
{
    // 65535 bytes still fit, 65536 do not. On failure nothing is appended, which leaves the record
    // without this field and unfit to be written.
    if (text.size() > AnmBundleFormat::kMaxStringLength)
    {
        Log(LOG_ERROR, "AnmBundleWriter: text longer than %u bytes: %.64s\n", AnmBundleFormat::kMaxStringLength, text.c_str());
        return false;
    }
    const size_t at = buffer.size();
    buffer.resize(at + 2);
    AnmBundleFormat::PutU16(buffer.data() + at, static_cast<uint16_t>(text.size()));
    // No terminator follows; the length alone ends the text.
    buffer.insert(buffer.end(), text.begin(), text.end());
    return true;
}

// recordSize must be the size that encode writes, as the space is reserved once and filled by
// index. Three layer frames take 4 + 3 * 78 = 238 bytes.
template <typename Frame>
void PutFrames(std::vector<uint8_t>& buffer, const std::vector<Frame>& frames, uint32_t recordSize,
               void (*encode)(const Frame&, uint8_t*))
{
    PutU32(buffer, static_cast<uint32_t>(frames.size()));
    const size_t at = buffer.size();
    buffer.resize(at + frames.size() * recordSize);
    for (size_t i = 0; i < frames.size(); ++i)
        encode(frames[i], buffer.data() + at + i * recordSize);
}

template <typename Frame>
void PutTracks(std::vector<uint8_t>& buffer, const std::vector<AnmFileData::Track<Frame>>& tracks, uint32_t recordSize,
               void (*encode)(const Frame&, uint8_t*))
{
    PutU32(buffer, static_cast<uint32_t>(tracks.size()));
    for (const AnmFileData::Track<Frame>& track : tracks)
    {
        PutU32(buffer, static_cast<uint32_t>(track.Id));
        PutU8(buffer, track.Visible ? 1 : 0);
        PutFrames(buffer, track.Frames, recordSize, encode);
    }
}

bool PutNamedList(std::vector<uint8_t>& buffer, const std::vector<std::string>& names)
{
    PutU32(buffer, static_cast<uint32_t>(names.size()));
    bool fits = true;
    for (size_t i = 0; i < names.size(); ++i)
    {
        PutU32(buffer, static_cast<uint32_t>(i));
        // PutString stands before fits so that it still runs after a failure and each text that is
        // too long gets logged.
        fits = PutString(buffer, names[i]) && fits;
    }
    return fits;
}

} // namespace

bool AnmBundleWriter::WriteFileCount(uint32_t count)
{
    m_buffer.clear();
    PutU32(m_buffer, count);
    return Flush();
}

bool AnmBundleWriter::WriteFile(uint32_t key, const std::string& path, const AnmFileData& data,
                                const AnmBundleFormat::SourceStamp& source)
{
    m_buffer.clear();
    bool fits = true;
    PutU32(m_buffer, key);
    fits = PutString(m_buffer, path) && fits;
    PutU32(m_buffer, source.Size);
    PutU32(m_buffer, source.Checksum);
    fits = PutNamedList(m_buffer, data.SpritesheetPaths) && fits;

    // Layers are written out here because the spritesheet id sits between the index and the name,
    // which PutNamedList has no place for.
    PutU32(m_buffer, static_cast<uint32_t>(data.Layers.size()));
    for (size_t i = 0; i < data.Layers.size(); ++i)
    {
        PutU32(m_buffer, static_cast<uint32_t>(i));
        PutU32(m_buffer, static_cast<uint32_t>(data.Layers[i].SpritesheetId));
        fits = PutString(m_buffer, data.Layers[i].Name) && fits;
    }
    fits = PutNamedList(m_buffer, data.NullNames) && fits;
    fits = PutNamedList(m_buffer, data.EventNames) && fits;
    fits = PutString(m_buffer, data.DefaultAnimation) && fits;

    PutU32(m_buffer, static_cast<uint32_t>(data.Animations.size()));
    for (const AnmFileData::AnimationRecord& animation : data.Animations)
    {
        fits = PutString(m_buffer, animation.Name) && fits;
        PutU32(m_buffer, static_cast<uint32_t>(animation.FrameNum));
        PutU8(m_buffer, animation.Loop ? 1 : 0);
        // The root track is a bare frame list; layer and null tracks add an id and a visible byte
        // before theirs.
        PutFrames(m_buffer, animation.RootFrames, AnmBundleFormat::kFrameRecordSize, AnmBundleFormat::EncodeFrame);
        PutTracks(m_buffer, animation.LayerTracks, AnmBundleFormat::kLayerFrameRecordSize, AnmBundleFormat::EncodeLayerFrame);
        PutTracks(m_buffer, animation.NullTracks, AnmBundleFormat::kFrameRecordSize, AnmBundleFormat::EncodeFrame);
        PutU32(m_buffer, static_cast<uint32_t>(animation.Triggers.size()));
        for (const AnmTrigger& trigger : animation.Triggers)
        {
            PutU32(m_buffer, static_cast<uint32_t>(trigger.EventId));
            PutU32(m_buffer, static_cast<uint32_t>(trigger.AtFrame));
        }
    }
    // When a text did not fit, Flush is skipped and the stream stays as it was before the call.
    return fits && Flush();
}

bool AnmBundleWriter::Flush()
{
    const uint32_t size = static_cast<uint32_t>(m_buffer.size());
    // With an element size of 1 the result counts bytes, so a partial write is reported as a
    // failure too.
    return m_stream.Write(m_buffer.data(), 1, size) == size;
}
