#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct z_stream_s;

namespace ZIRK::Graphics {

// A copy of an image's RGBA texels kept deflated in memory. Rows go in band by band, so the
// work can be spread over frames; they come out whole. A room's picture of flat colours and
// doubled pixels keeps about a tenth of its size.
class ParkedTexels
{
public:
    ParkedTexels();
    ~ParkedTexels();
    ParkedTexels(ParkedTexels&& other) noexcept;
    ParkedTexels& operator=(ParkedTexels&& other) noexcept;
    ParkedTexels(const ParkedTexels&) = delete;
    ParkedTexels& operator=(const ParkedTexels&) = delete;

    // Starts a copy of width x height texels, forgetting any earlier one. False when the
    // size is empty or the compressor cannot start.
    bool Begin(uint32_t width, uint32_t height);
    // Takes the next rows, width x 4 bytes each, top row first. False (and the copy is
    // forgotten) past the last row or when the compressor fails.
    bool AddRows(const uint8_t* rows, uint32_t count);
    bool IsComplete() const { return m_complete; }
    bool IsStarted() const { return m_stream != nullptr || m_complete; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetRowsAdded() const { return m_rowsAdded; }
    size_t GetStoredBytes() const { return m_deflated.size(); }
    // Writes the rows of a complete copy, row y at out + y x stride. False when the copy is
    // not complete or does not inflate to its size.
    bool Inflate(uint8_t* out, size_t stride) const;
    void Clear();

private:
    struct StreamEnd
    {
        void operator()(z_stream_s* stream) const;
    };

    bool Deflate(const uint8_t* input, size_t size, bool last);

    std::unique_ptr<z_stream_s, StreamEnd> m_stream;
    std::vector<uint8_t> m_deflated;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_rowsAdded = 0;
    bool m_complete = false;
};

} // namespace ZIRK::Graphics
