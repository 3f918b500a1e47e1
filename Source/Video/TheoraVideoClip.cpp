/*
 * Plays one clip: load prepares the decoder, a ring of frame buffers and the sound, decodeAhead
 * fills the ring with RGB pictures stamped with their due times, and the owner takes them with
 * getNextFrame and popFrame. m_front and m_readyFrames describe the ring: decoding writes just
 * behind the last ready frame, showing or dropping moves the front. Sound packets met while
 * reading for pictures are decoded right after each frame and pushed to the audio interface.
 * Without a successful load there is no decoder and decodeAhead does nothing.
 */
#include "Video/TheoraVideoClip.h"

#include <libyuv/convert_argb.h>

#include "System/Log.h"
#include "Video/TheoraAudioInterface.h"
#include "Video/TheoraAudioInterfaceFactory.h"
#include "Video/TheoraDataSource.h"
#include "Video/TheoraVideoFrame.h"

namespace {

// Two frames let the owner tell a clip that is waiting from one that is playing.
constexpr int kMinQueuedFrames = 2;
// Sound is passed on in pieces of at most this many sample frames, so the scratch buffer needs
// 1024 * 2 = 2048 floats at most.
constexpr int kAudioChunkFrames = 1024;
constexpr int kMaxAudioChannels = 2;
constexpr int kMinAudioRate = 4000;
constexpr int kMaxAudioRate = 192000;

} // namespace

// A null source is accepted here and makes load fail. The ring never gets fewer than two slots: 0
// becomes 2, 16 stays 16.
TheoraVideoClip::TheoraVideoClip(TheoraDataSource* source, int precachedFrames)
    : m_source(source), m_name(source != nullptr ? source->repr() : std::string()), m_timer(&m_defaultTimer),
      m_capacity(precachedFrames > kMinQueuedFrames ? precachedFrames : kMinQueuedFrames)
{
}

TheoraVideoClip::~TheoraVideoClip()
{
    // Lets go of a timer set from outside before the audio object is torn down.
    m_timer = &m_defaultTimer;
    delete m_audio;
    delete[] m_audioScratch;
    if (m_audioDecoding)
    {
        // The block was set up on top of the DSP state, so it is cleared first.
        vorbis_block_clear(&m_audioBlock);
        vorbis_dsp_clear(&m_audioDsp);
    }
    th_decode_free(m_decoder);
    delete[] m_frames;
    // m_reader is destroyed after this body, but its destructor does not touch the source.
    delete m_source;
}

bool TheoraVideoClip::load(TheoraAudioInterfaceFactory* factory)
{
    // The order matters: CheckPicture reads what ReadHeaders parsed, and it limits the size before
    // the decoder and the frames are allocated.
    if (m_source == nullptr || !m_reader.ReadHeaders(m_source, m_name.c_str()) || !CheckPicture())
        return false;
    m_decoder = th_decode_alloc(&m_reader.GetVideoInfo(), m_reader.GetVideoSetup());
    if (m_decoder == nullptr)
    {
        Log(LOG_ERROR, "Video %s: the Theora decoder refused its headers.\n", m_name.c_str());
        return false;
    }
    // At the largest size a frame takes 1920 * 1080 * 3 = 6,220,800 bytes, so 16 of them need
    // about 100 MB.
    m_frames = new TheoraVideoFrame[m_capacity];
    for (int i = 0; i < m_capacity; ++i)
        m_frames[i].allocate(m_width, m_height);
    // Needs the decoder to interpret the granule position and m_fps from CheckPicture.
    ReadDuration();
    OpenAudio(factory);
    return true;
}

bool TheoraVideoClip::CheckPicture()
{
    const th_info& info = m_reader.GetVideoInfo();
    const bool knownFormat = info.pixel_fmt == TH_PF_420 || info.pixel_fmt == TH_PF_422 || info.pixel_fmt == TH_PF_444;
    // The visible picture must lie inside the coded frame, since ConvertPicture offsets its plane
    // pointers by pic_x and pic_y.
    const bool sized = info.pic_width > 0 && info.pic_height > 0 && info.pic_width <= kMaxWidth &&
                       info.pic_height <= kMaxHeight && info.pic_x + info.pic_width <= info.frame_width &&
                       info.pic_y + info.pic_height <= info.frame_height;
    if (!knownFormat || !sized || info.fps_numerator == 0 || info.fps_denominator == 0)
    {
        Log(LOG_ERROR, "Video %s: unsupported picture (%ux%u, format %d, %u/%u fps).\n", m_name.c_str(),
            info.pic_width, info.pic_height, static_cast<int>(info.pixel_fmt), info.fps_numerator,
            info.fps_denominator);
        return false;
    }
    m_width = static_cast<int>(info.pic_width);
    m_height = static_cast<int>(info.pic_height);
    // The rate is a fraction, for example 30000 / 1001 = 29.97; both parts were checked against
    // zero above, so later divisions by m_fps hold.
    m_fps = static_cast<float>(static_cast<double>(info.fps_numerator) / info.fps_denominator);
    return true;
}

void TheoraVideoClip::ReadDuration()
{
    const int64_t granule = m_reader.ScanLastVideoGranule();
    if (granule < 0)
        return;
    // The granule position gives the index of the last frame, counted from 0, so one is added:
    // index 299 at 30 fps means 300 frames and 10 seconds.
    const int64_t frames = th_granule_frame(m_decoder, granule) + 1;
    if (frames > 0)
        m_duration = static_cast<float>(static_cast<double>(frames) / m_fps);
}

// Each early return leaves m_audioDecoding false: the clip still plays, and DecodeAudio throws its
// sound packets away.
void TheoraVideoClip::OpenAudio(TheoraAudioInterfaceFactory* factory)
{
    if (!m_reader.HasAudio() || factory == nullptr)
        return;
    vorbis_info& info = m_reader.GetAudioInfo();
    if (info.channels < 1 || info.channels > kMaxAudioChannels || info.rate < kMinAudioRate ||
        info.rate > kMaxAudioRate)
    {
        Log(LOG_WARN, "Video %s: %d channels at %ld Hz cannot be played; it plays without sound.\n",
            m_name.c_str(), info.channels, info.rate);
        return;
    }
    if (vorbis_synthesis_init(&m_audioDsp, &info) != 0)
        return;
    vorbis_block_init(&m_audioDsp, &m_audioBlock);
    // Set only after both Vorbis states exist, because the destructor clears them on this flag.
    m_audioDecoding = true;
    m_audioScratch = new float[kAudioChunkFrames * kMaxAudioChannels];
    m_audio = factory->createInstance(this, info.channels, static_cast<int>(info.rate));
}

void TheoraVideoClip::setTimer(TheoraTimer* timer)
{
    m_timer = timer != nullptr ? timer : &m_defaultTimer;
}

TheoraVideoFrame& TheoraVideoClip::FrameAt(int offset) const
{
    // Wraps around the ring: with capacity 16 and front 14, offset 3 is slot 1. Offset
    // m_readyFrames is the first free slot while the ring is not full.
    return m_frames[(m_front + offset) % m_capacity];
}

TheoraVideoFrame* TheoraVideoClip::getNextFrame()
{
    if (m_readyFrames == 0)
        return nullptr;
    const float now = m_timer->getTime();
    // A frame is dropped only when its successor is due as well, so one always remains. With
    // frames at 0, 0.04, 0.08 and 0.12 and the clock at 0.09, two are dropped and the one at 0.08
    // is returned.
    while (m_readyFrames >= 2 && FrameAt(1).getTimeToDisplay() <= now)
    {
        m_front = (m_front + 1) % m_capacity;
        --m_readyFrames;
        ++m_droppedFrames;
    }
    TheoraVideoFrame& front = FrameAt(0);
    // The frame stays in the queue, and its buffer is not overwritten, until popFrame or a later
    // call moves the front past it.
    return front.getTimeToDisplay() <= now ? &front : nullptr;
}

void TheoraVideoClip::popFrame()
{
    if (m_readyFrames == 0)
        return;
    m_front = (m_front + 1) % m_capacity;
    --m_readyFrames;
    ++m_displayedFrames;
}

void TheoraVideoClip::update(float timeDelta)
{
    // Stops the clock when decoding has fallen behind, so it does not run past frames that do not
    // exist yet. A newly loaded clip has an empty queue too, so its first update pauses it unless
    // decodeAhead ran before.
    if (m_readyFrames == 0 && !m_endOfFile && !m_timer->isPaused())
        m_timer->pause();
    // A paused clock stands still, also the one the sound drives.
    if (!m_timer->isPaused())
        m_timer->update(timeDelta);
}

void TheoraVideoClip::decodeAhead()
{
    while (m_decoder != nullptr && !m_endOfFile && m_readyFrames < m_capacity)
    {
        if (!DecodeFrame())
            break;
    }
}

// Adds one picture and the sound found on the way to it. It must be called with a free slot, as
// decodeAhead ensures; on a full ring the write would land on the front frame.
bool TheoraVideoClip::DecodeFrame()
{
    ogg_packet packet;
    if (!m_reader.NextVideoPacket(packet))
    {
        m_endOfFile = true;
        if (!m_reader.IsVideoComplete() || m_reader.HasLostData())
            Log(LOG_ERROR, "Video %s is cut short or damaged; it ends after %d frames.\n", m_name.c_str(),
                m_decodedFrames);
        // The search for another picture has fed the rest of the file, so this takes out the sound
        // lying after the last frame.
        DecodeAudio(true);
        return false;
    }
    ogg_int64_t granule = 0;
    const int result = th_decode_packetin(m_decoder, &packet, &granule);
    // Only negative results are errors. A repeated picture gives a positive one and still gets its
    // own slot and due time.
    if (result < 0)
    {
        EndAtBrokenFrame(result);
        return false;
    }
    TheoraVideoFrame& frame = FrameAt(m_readyFrames);
    ConvertPicture(frame);
    // The time comes from the frame number and is not summed up, so rounding does not build up:
    // frame 45 at 30 fps is due at 1.5 seconds.
    frame.stamp(m_decodedFrames, static_cast<float>(m_decodedFrames / static_cast<double>(m_fps)));
    ++m_decodedFrames;
    ++m_readyFrames;
    DecodeAudio(false);
    return true;
}

void TheoraVideoClip::EndAtBrokenFrame(int result)
{
    Log(LOG_ERROR, "Video %s: frame %d cannot be decoded (%d); the clip ends there.\n", m_name.c_str(),
        m_decodedFrames, result);
    // Stops further decoding, but frames already queued are still shown; isDone turns true once
    // they are gone.
    m_endOfFile = true;
}

// Crops the visible picture out of the decoder's planes and converts it straight into the frame's
// packed buffer. The planes belong to the decoder, so this runs before the next packet goes in.
void TheoraVideoClip::ConvertPicture(TheoraVideoFrame& frame)
{
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(m_decoder, planes);
    const th_info& info = m_reader.GetVideoInfo();
    const int x = static_cast<int>(info.pic_x);
    const int y = static_cast<int>(info.pic_y);
    const bool halfWidth = info.pixel_fmt != TH_PF_444;
    const bool halfHeight = info.pixel_fmt == TH_PF_420;
    // Colour planes may be smaller than the brightness plane, so the crop offset shrinks with
    // them: 16, 8 becomes 8, 4 in 4:2:0, 8, 8 in 4:2:2 and stays 16, 8 in 4:4:4.
    const int cx = halfWidth ? x / 2 : x;
    const int cy = halfHeight ? y / 2 : y;
    const uint8_t* luma = planes[0].data + static_cast<ptrdiff_t>(y) * planes[0].stride + x;
    const uint8_t* blue = planes[1].data + static_cast<ptrdiff_t>(cy) * planes[1].stride + cx;
    const uint8_t* red = planes[2].data + static_cast<ptrdiff_t>(cy) * planes[2].stride + cx;
    uint8_t* out = frame.getBuffer();
    const int outStride = m_width * 3;
    // "RAW" in the conversion library's names is R, G, B in memory, as the texture upload wants.
    if (info.pixel_fmt == TH_PF_420)
        libyuv::I420ToRAW(luma, planes[0].stride, blue, planes[1].stride, red, planes[2].stride, out, outStride,
                          m_width, m_height);
    else if (info.pixel_fmt == TH_PF_422)
        libyuv::I422ToRAW(luma, planes[0].stride, blue, planes[1].stride, red, planes[2].stride, out, outStride,
                          m_width, m_height);
    else
        libyuv::I444ToRAW(luma, planes[0].stride, blue, planes[1].stride, red, planes[2].stride, out, outStride,
                          m_width, m_height);
}

void TheoraVideoClip::DecodeAudio(bool readMore)
{
    ogg_packet packet;
    while (m_reader.NextAudioPacket(packet, readMore))
    {
        if (!m_audioDecoding)
            continue; // nobody listens: the packets are only taken out of the way
        // A packet that cannot be decoded is left out, and the sound goes on with the next one.
        if (vorbis_synthesis(&m_audioBlock, &packet) == 0)
            vorbis_synthesis_blockin(&m_audioDsp, &m_audioBlock);
        PassAudio();
    }
}

void TheoraVideoClip::PassAudio()
{
    const int channels = m_reader.GetAudioInfo().channels;
    float** pcm = nullptr;
    int frames = 0;
    // Large blocks go out in several rounds: 1500 pending sample frames are passed on as 1024 and
    // then 476.
    while ((frames = vorbis_synthesis_pcmout(&m_audioDsp, &pcm)) > 0)
    {
        const int take = frames < kAudioChunkFrames ? frames : kAudioChunkFrames;
        // Vorbis gives one array per channel; the output is interleaved, so stereo becomes left 0,
        // right 0, left 1, right 1.
        for (int i = 0; i < take; ++i)
            for (int c = 0; c < channels; ++c)
                m_audioScratch[i * channels + c] = pcm[c][i];
        if (m_audio != nullptr)
            m_audio->insertData(m_audioScratch, take * channels);
        // Marks the samples as used even when there is no audio interface; otherwise pcmout would
        // return them again and the loop would not end.
        vorbis_synthesis_read(&m_audioDsp, take);
    }
}
