/*
 * Encodes RGB pictures and float sound into one Ogg file held in memory. The constructor sets up
 * the codecs and collects the header pages; AddFrame and AddSound then feed packets into two Ogg
 * streams, and Finish closes both and merges their pages by time behind the headers. Pictures run
 * one call late: AddFrame encodes the previous picture and keeps the new one in m_planes, so that
 * Finish can mark the last as the end. Sound and pictures may be added in any order before Finish,
 * which yields a file once.
 */
#include "VideoEncoder.h"

#include <cstdio>
#include <cstring>

#include <libyuv/convert.h>
#include <vorbis/vorbisenc.h>

namespace {

constexpr int kBlock = 16;
constexpr float kSoundQuality = 0.1f;
// Small pages keep sound and pictures close together in the file.
constexpr int kPageFill = 1024;

// Theora codes frames in whole 16-pixel blocks: 100 becomes 112, while 96 stays 96.
int RoundUp(int value)
{
    return (value + kBlock - 1) / kBlock * kBlock;
}

// Copies the page at once, because its pointers lead into the stream's own memory, which later
// calls on that stream reuse.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Forces out pages that are not full yet, so headers don't share a page with the data after them.
void FlushPages(std::string& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);
}

} // namespace

VideoEncoder::VideoEncoder(const VideoSpec& spec) : m_spec(spec)
{
    th_info_init(&m_videoInfo);
    m_videoInfo.frame_width = static_cast<ogg_uint32_t>(RoundUp(spec.width));
    m_videoInfo.frame_height = static_cast<ogg_uint32_t>(RoundUp(spec.height));
    // The true size goes into the file as well, so a player can crop the padding.
    m_videoInfo.pic_width = static_cast<ogg_uint32_t>(spec.width);
    m_videoInfo.pic_height = static_cast<ogg_uint32_t>(spec.height);
    m_videoInfo.fps_numerator = static_cast<ogg_uint32_t>(spec.framesPerSecond);
    m_videoInfo.fps_denominator = 1;
    m_videoInfo.aspect_numerator = 1;
    m_videoInfo.aspect_denominator = 1;
    m_videoInfo.pixel_fmt = TH_PF_420;
    m_videoInfo.quality = spec.quality;
    m_encoder = th_encode_alloc(&m_videoInfo);
    // This return and the one for sound leave m_ready false, so the other methods refuse to work.
    if (m_encoder == nullptr)
        return;
    // Serial numbers tell the streams apart within the file, so the sound needs a different one.
    ogg_stream_init(&m_videoStream, 1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    std::string laterHeaders;
    bool first = true;
    while (th_encode_flushheader(m_encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&m_videoStream, &packet);
        // The first video header goes straight to m_headers. The rest wait in laterHeaders until
        // the sound's first page is in place.
        FlushPages(first ? m_headers : laterHeaders, m_videoStream);
        first = false;
    }
    th_comment_clear(&comment);
    if (spec.channels > 0)
    {
        vorbis_info_init(&m_soundInfo);
        if (vorbis_encode_init_vbr(&m_soundInfo, spec.channels, spec.sampleRate, kSoundQuality) != 0)
            return;
        vorbis_analysis_init(&m_soundDsp, &m_soundInfo);
        vorbis_block_init(&m_soundDsp, &m_soundBlock);
        ogg_stream_init(&m_soundStream, 2);
        vorbis_comment soundComment;
        vorbis_comment_init(&soundComment);
        ogg_packet id, comments, books;
        vorbis_analysis_headerout(&m_soundDsp, &soundComment, &id, &comments, &books);
        ogg_stream_packetin(&m_soundStream, &id);
        // Every stream's first page comes before any other page.
        FlushPages(m_headers, m_soundStream);
        ogg_stream_packetin(&m_soundStream, &comments);
        ogg_stream_packetin(&m_soundStream, &books);
        FlushPages(laterHeaders, m_soundStream);
        vorbis_comment_clear(&soundComment);
        m_hasSound = true;
    }
    m_headers += laterHeaders;
    const size_t lumaSize = m_videoInfo.frame_width * m_videoInfo.frame_height;
    // One full-size plane and two of a quarter each: 160 x 96 takes 15360 + 7680 = 23040 bytes.
    // Zeroing gives the padding outside the picture a defined value.
    m_planes = new uint8_t[lumaSize + lumaSize / 2]();
    m_ready = true;
}

VideoEncoder::~VideoEncoder()
{
    // m_hasSound is set after all the sound state is initialised, so it guards the four calls. The
    // info goes last because the DSP state refers to it.
    if (m_hasSound)
    {
        ogg_stream_clear(&m_soundStream);
        vorbis_block_clear(&m_soundBlock);
        vorbis_dsp_clear(&m_soundDsp);
        vorbis_info_clear(&m_soundInfo);
    }
    if (m_encoder != nullptr)
    {
        ogg_stream_clear(&m_videoStream);
        th_encode_free(m_encoder);
    }
    th_info_clear(&m_videoInfo);
    delete[] m_planes;
}

bool VideoEncoder::AddFrame(const uint8_t* rgb)
{
    if (!m_ready)
        return false;
    // There is one picture buffer, so the held picture must be encoded before the new one
    // overwrites it.
    if (m_holding && !EncodeHeld(false))
        return false;
    const int stride = static_cast<int>(m_videoInfo.frame_width);
    const int rows = static_cast<int>(m_videoInfo.frame_height);
    uint8_t* luma = m_planes;
    uint8_t* blue = luma + stride * rows;
    uint8_t* red = blue + (stride / 2) * (rows / 2);
    // RAW is libyuv's name for bytes in the order R, G, B. Source rows are packed, while the
    // target rows use the padded stride.
    libyuv::RAWToI420(rgb, m_spec.width * 3, luma, stride, blue, stride / 2, red, stride / 2, m_spec.width,
                      m_spec.height);
    m_holding = true;
    return true;
}

bool VideoEncoder::EncodeHeld(bool last)
{
    const int stride = static_cast<int>(m_videoInfo.frame_width);
    const int rows = static_cast<int>(m_videoInfo.frame_height);
    th_ycbcr_buffer planes;
    planes[0] = {stride, rows, stride, m_planes};
    planes[1] = {stride / 2, rows / 2, stride / 2, m_planes + stride * rows};
    planes[2] = {stride / 2, rows / 2, stride / 2, m_planes + stride * rows + (stride / 2) * (rows / 2)};
    if (th_encode_ycbcr_in(m_encoder, planes) != 0)
        return false;
    ogg_packet packet;
    // The last flag makes Theora mark the end of the stream on its final packet.
    while (th_encode_packetout(m_encoder, last ? 1 : 0, &packet) > 0)
        ogg_stream_packetin(&m_videoStream, &packet);
    m_holding = false;
    return true;
}

bool VideoEncoder::AddSound(const float* samples, int frames)
{
    if (!m_ready || !m_hasSound)
        return false;
    // libvorbis wants one array per channel, so the samples are split up: in stereo, frame 3 of
    // channel 1 comes from samples[7].
    float** buffer = vorbis_analysis_buffer(&m_soundDsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < m_spec.channels; ++c)
            buffer[c][i] = samples[i * m_spec.channels + c];
    // A count of 0 tells libvorbis that the sound has ended, which Finish uses on purpose, so
    // frames should be above 0 here.
    vorbis_analysis_wrote(&m_soundDsp, frames);
    DrainSound();
    return true;
}

void VideoEncoder::DrainSound()
{
    // Blocks come out once enough samples have gathered; the remainder waits for more sound or for
    // the end mark.
    while (vorbis_analysis_blockout(&m_soundDsp, &m_soundBlock) == 1)
    {
        vorbis_analysis(&m_soundBlock, nullptr);
        vorbis_bitrate_addblock(&m_soundBlock);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&m_soundDsp, &packet))
            ogg_stream_packetin(&m_soundStream, &packet);
    }
}

std::string VideoEncoder::Finish()
{
    // Returns nothing if no picture was added. Encoding the held picture clears m_holding, so a
    // second call also returns an empty string.
    if (!m_ready || !m_holding || !EncodeHeld(true))
        return std::string();
    if (m_hasSound)
    {
        vorbis_analysis_wrote(&m_soundDsp, 0);
        DrainSound();
    }
    return m_headers + Interleave();
}

// Takes pages from both streams in the order of their end times, as a player reads them.
std::string VideoEncoder::Interleave()
{
    std::string out;
    ogg_page videoPage;
    ogg_page soundPage;
    bool hasVideo = ogg_stream_flush_fill(&m_videoStream, &videoPage, kPageFill) != 0;
    bool hasSound = m_hasSound && ogg_stream_flush_fill(&m_soundStream, &soundPage, kPageFill) != 0;
    while (hasVideo || hasSound)
    {
        const double videoTime = hasVideo ? th_granule_time(m_encoder, ogg_page_granulepos(&videoPage)) : 0.0;
        const double soundTime = hasSound ? vorbis_granule_time(&m_soundDsp, ogg_page_granulepos(&soundPage)) : 0.0;
        // Equal times put the picture first. A page on which no packet ends has the time -1 and so
        // goes out without waiting.
        if (hasVideo && (!hasSound || videoTime <= soundTime))
        {
            AppendPage(out, videoPage);
            hasVideo = ogg_stream_flush_fill(&m_videoStream, &videoPage, kPageFill) != 0;
        }
        else
        {
            AppendPage(out, soundPage);
            hasSound = ogg_stream_flush_fill(&m_soundStream, &soundPage, kPageFill) != 0;
        }
    }
    return out;
}

bool WriteVideoFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that it runs in any case and reports late write errors. Empty bytes
    // count as failure, which catches a failed Finish.
    return std::fclose(file) == 0 && written && !bytes.empty();
}
