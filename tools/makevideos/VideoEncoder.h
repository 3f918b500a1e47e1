#pragma once

#include <cstdint>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/codec.h>

// What a video holds: its picture size, frame rate and, with channels above 0, sound.
struct VideoSpec
{
    int width = 32;
    int height = 32;
    int framesPerSecond = 15;
    int channels = 0;
    int sampleRate = 22050;
    // Theora's quality, 0 .. 63.
    int quality = 40;
};

// Encodes generated pictures and sound into an Ogg file with a Theora stream and,
// when asked, a Vorbis stream, their pages interleaved by time.
class VideoEncoder
{
public:
    explicit VideoEncoder(const VideoSpec& spec);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool IsReady() const { return m_ready; }
    // rgb: width x height pixels, three bytes each, rows packed. The last frame is
    // held back so the stream's end can be marked on it.
    bool AddFrame(const uint8_t* rgb);
    // Interleaved samples in -1 .. 1.
    bool AddSound(const float* samples, int frames);
    // The whole file; empty when encoding failed.
    std::string Finish();

private:
    bool EncodeHeld(bool last);
    void DrainSound();
    std::string Interleave();

    VideoSpec m_spec;
    bool m_ready = false;
    th_enc_ctx* m_encoder = nullptr;
    th_info m_videoInfo;
    ogg_stream_state m_videoStream;
    vorbis_info m_soundInfo;
    vorbis_dsp_state m_soundDsp;
    vorbis_block m_soundBlock;
    ogg_stream_state m_soundStream;
    bool m_hasSound = false;
    std::string m_headers;
    uint8_t* m_planes = nullptr;
    bool m_holding = false;
};

// Writes bytes to a file; false when it cannot.
bool WriteVideoFile(const std::string& path, const std::string& bytes);
