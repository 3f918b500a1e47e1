#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Sound/OpenedFile.h"

struct stb_vorbis;

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// An Ogg Vorbis file being decoded from an engine stream, with the decoder's
// fixed work buffer. Also the record of a file queued on an Ogg stream.
class OggDecoder : public OpenedFile
{
public:
    static constexpr uint32_t kWorkBufferSize = 307200;

    OggDecoder() = default;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;
    ~OggDecoder() override;

    // Opens path through the resource files; false with the reason logged.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_decoder != nullptr; }

    // Interleaved 16-bit values at the file's channel count; samples per channel, 0 at the end.
    int Decode(int16_t* out, int values);
    void Rewind();
    // Logs when the file ended before its last page; call once decoding returned 0.
    void ReportEarlyEnd() const;

    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    const std::string& GetPath() const { return m_path; }

private:
    bool StartDecoder();

    ZIRK::Filesys::StreamBase* m_file = nullptr;
    std::FILE* m_handle = nullptr;
    stb_vorbis* m_decoder = nullptr;
    char* m_workBuffer = nullptr;
    std::string m_path;
    int m_channels = 0;
    int m_sampleRate = 0;
    uint32_t m_expectedSamples = 0;
    uint64_t m_decodedSamples = 0;
};

} // namespace ZIRK::Sound
