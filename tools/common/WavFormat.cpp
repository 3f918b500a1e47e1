/*
 * Packs the format fields in file order, deriving the two size fields from the others.
 */
#include "WavFormat.h"

#include "LittleEndian.h"

std::string WavPcmFormat(uint16_t channels, uint32_t rate, uint16_t bitsPerSample)
{
    constexpr uint16_t kPcm = 1;
    // Stereo at 16 bits gives 4 bytes a frame.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    std::string body;
    AppendU16(body, kPcm);
    AppendU16(body, channels);
    AppendU32(body, rate);
    AppendU32(body, rate * blockAlign);
    AppendU16(body, blockAlign);
    AppendU16(body, bitsPerSample);
    return body;
}
