/*
 * Encodes samples or song data and writes them to disk as WAV, Ogg Vorbis or Org files. The three
 * writers share one file wrapper, which closes the file on every return path and remembers the
 * first failed write. WAV and Org contents are built in memory and written in one go, while Ogg
 * data passes in chunks through the encoder, then the packet stream, then the pages that reach the
 * file.
 */
#include "SoundWriters.h"

#include <cmath>
#include <cstdio>

#include <vorbis/vorbisenc.h>

#include "LittleEndian.h"
#include "WavFormat.h"

namespace {

// Owns the file handle, so it cannot be copied. IsOpen has to be checked before the first write,
// because Bytes does not test for a null handle itself.
class Output
{
public:
    explicit Output(const std::string& path) : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (m_file == nullptr)
            std::fprintf(stderr, "makesounds: cannot write %s\n", path.c_str());
    }
    ~Output()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    bool Bytes(const void* data, size_t size)
    {
        // Once a write has failed, later ones are skipped and keep returning false.
        m_ok = m_ok && std::fwrite(data, 1, size, m_file) == size;
        return m_ok;
    }
    bool Bytes(const std::string& bytes) { return Bytes(bytes.data(), bytes.size()); }
    bool Finish()
    {
        // fwrite may only have filled a buffer, so a full disk can first show up at this flush.
        m_ok = m_ok && std::fflush(m_file) == 0;
        return m_ok;
    }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

float Clamp(float value)
{
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

// Without flush only pages that have filled up are written; with it, waiting packets are forced
// out on a page that is not full.
bool WriteOggPages(Output& out, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        if (!out.Bytes(page.header, static_cast<size_t>(page.header_len)) ||
            !out.Bytes(page.body, static_cast<size_t>(page.body_len)))
            return false;
    }
    return true;
}

// Moves every block the encoder has ready through analysis and bitrate management into the stream.
// It returns false only when the file cannot be written.
bool DrainEncoder(Output& out, vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream)
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
        {
            ogg_stream_packetin(&stream, &packet);
            if (!WriteOggPages(out, stream, false))
                return false;
        }
    }
    return true;
}

} // namespace

bool WriteWav(const std::string& path, const Pcm& pcm, int bitsPerSample)
{
    Output out(path);
    if (!out.IsOpen())
        return false;
    // samples holds all channels interleaved, so its size needs no channel factor: 100 samples of
    // 16 bits take 200 bytes.
    const uint32_t dataSize = static_cast<uint32_t>(pcm.samples.size()) * static_cast<uint32_t>(bitsPerSample / 8);
    const std::string format = WavPcmFormat(static_cast<uint16_t>(pcm.channels), static_cast<uint32_t>(pcm.rate),
                                            static_cast<uint16_t>(bitsPerSample));
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes. The 36 is the "WAVE" tag, the format chunk
    // with 16 bytes of content and the data chunk's header: 4 + 24 + 8.
    AppendU32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    AppendU32(bytes, static_cast<uint32_t>(format.size()));
    bytes += format;
    bytes += "data";
    AppendU32(bytes, dataSize);
    for (float sample : pcm.samples)
    {
        // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255. 16-bit
        // samples are signed around 0.
        if (bitsPerSample == 8)
            AppendU8(bytes, static_cast<uint8_t>(std::lround(Clamp(sample) * 127.0f) + 128));
        else
            AppendU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(Clamp(sample) * 32767.0f))));
    }
    return out.Bytes(bytes) && out.Finish();
}

bool WriteOgg(const std::string& path, const Pcm& pcm, float quality)
{
    Output out(path);
    if (!out.IsOpen())
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0)
    {
        std::fprintf(stderr, "makesounds: the Vorbis encoder refused %s\n", path.c_str());
        // Only info has been set up by now, so it is all there is to clear.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial keeps the files identical from build to build.
    ogg_stream_init(&stream, 0x5A4B);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis requires the audio to start on a fresh page, so the headers are flushed out first.
    bool ok = WriteOggPages(out, stream, true);

    const size_t frames = pcm.Frames();
    const size_t chunk = 4096;
    for (size_t start = 0; ok && start < frames; start += chunk)
    {
        const size_t count = frames - start < chunk ? frames - start : chunk;
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        // The encoder wants one array per channel. In stereo, frame 10 of channel 1 is read from
        // sample 21.
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                buffer[c][i] = pcm.samples[(start + i) * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        ok = DrainEncoder(out, dsp, block, stream);
    }
    // A count of 0 tells the encoder that the input has ended; it then releases its last blocks
    // and marks the final packet.
    vorbis_analysis_wrote(&dsp, 0);
    ok = ok && DrainEncoder(out, dsp, block, stream) && WriteOggPages(out, stream, true);

    // Reached after a failed write too, since the loop stops on ok instead of returning. info goes
    // last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok && out.Finish();
}

bool WriteOrg(const std::string& path, const OrgSongData& song)
{
    Output out(path);
    return out.IsOpen() && out.Bytes(OrgSongBytes(song)) && out.Finish();
}
