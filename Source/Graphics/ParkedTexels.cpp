/*
 * Compresses an image's rows into one zlib stream held in memory and expands them again on
 * request. Begin opens the stream, AddRows feeds it through Deflate until the last row closes it,
 * and Inflate works only after that. The compressor state exists just between Begin and the last
 * row, so a null stream means either nothing started or everything finished.
 */
#include "Graphics/ParkedTexels.h"

#include <zlib.h>

#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

// The fastest level: a band of a screen picture deflates in well under a millisecond.
constexpr int kLevel = 1;
constexpr size_t kOutputStep = 64 * 1024;

} // namespace

void ParkedTexels::StreamEnd::operator()(z_stream_s* stream) const
{
    deflateEnd(stream);
    delete stream;
}

ParkedTexels::ParkedTexels() = default;
ParkedTexels::~ParkedTexels() = default;
ParkedTexels::ParkedTexels(ParkedTexels&& other) noexcept = default;
ParkedTexels& ParkedTexels::operator=(ParkedTexels&& other) noexcept = default;

void ParkedTexels::Clear()
{
    m_stream.reset();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_deflated);
    m_width = 0;
    m_height = 0;
    m_rowsAdded = 0;
    m_complete = false;
}

bool ParkedTexels::Begin(uint32_t width, uint32_t height)
{
    Clear();
    if (width == 0 || height == 0)
        return false;
    // The parentheses zero the struct, and zlib takes null allocator fields as a request for its
    // own allocator.
    auto* stream = new z_stream_s();
    if (deflateInit(stream, kLevel) != Z_OK)
    {
        // A plain delete, since deflateEnd belongs to a stream that deflateInit accepted; m_stream
        // takes over only after that.
        delete stream;
        Log(LOG_ERROR, "Texels could not be kept: the compressor did not start\n");
        return false;
    }
    m_stream.reset(stream);
    m_width = width;
    m_height = height;
    return true;
}

bool ParkedTexels::AddRows(const uint8_t* rows, uint32_t count)
{
    // Subtracting cannot wrap because m_rowsAdded never passes m_height, while adding count first
    // could. With 96 of 100 rows in, a count of 5 exceeds 4 and is refused.
    if (m_stream == nullptr || rows == nullptr || count > m_height - m_rowsAdded)
    {
        Log(LOG_ASSERT, "Texel rows %u to %u given to a copy of %u rows\n", m_rowsAdded, m_rowsAdded + count,
            m_height);
        Clear();
        return false;
    }
    m_rowsAdded += count;
    const bool last = m_rowsAdded == m_height;
    if (!Deflate(rows, static_cast<size_t>(count) * m_width * 4, last))
    {
        Log(LOG_ERROR, "Texels could not be kept: the compressor failed\n");
        Clear();
        return false;
    }
    if (last)
    {
        m_stream.reset();
        m_deflated.shrink_to_fit();
        m_complete = true;
    }
    return true;
}

bool ParkedTexels::Deflate(const uint8_t* input, size_t size, bool last)
{
    z_stream_s& stream = *m_stream;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(size);
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    for (;;)
    {
        const size_t used = m_deflated.size();
        m_deflated.resize(used + kOutputStep);
        // Set anew on each turn because the resize may have moved the buffer.
        stream.next_out = m_deflated.data() + used;
        stream.avail_out = static_cast<uInt>(kOutputStep);
        const int result = deflate(&stream, flush);
        // Cuts the buffer back to what was written: 1000 bytes used and 60000 of the 65536 left
        // over gives 6536.
        m_deflated.resize(used + kOutputStep - stream.avail_out);
        if (result == Z_STREAM_END)
            return true;
        if (result != Z_OK)
            return false;
        // Output room left over means all the input went in; the rest waits for later rows.
        if (!last && stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

bool ParkedTexels::Inflate(uint8_t* out, size_t stride) const
{
    if (!m_complete || out == nullptr || stride < static_cast<size_t>(m_width) * 4)
        return false;
    z_stream_s stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(m_deflated.data());
    stream.avail_in = static_cast<uInt>(m_deflated.size());
    int result = Z_OK;
    for (uint32_t row = 0; row < m_height && result == Z_OK; ++row)
    {
        stream.next_out = out + row * stride;
        stream.avail_out = m_width * 4;
        while (stream.avail_out > 0 && result == Z_OK)
            result = inflate(&stream, Z_NO_FLUSH);
        if (stream.avail_out > 0)
            result = Z_DATA_ERROR;
        else if (result == Z_STREAM_END && row + 1 < m_height)
            result = Z_DATA_ERROR;
        else if (result == Z_STREAM_END)
            result = Z_OK;
    }
    // The last row can fill before zlib has read the stream's checksum, so one more call must
    // report the end. With no output room left, surplus data fails here too.
    const bool ended = result == Z_OK && inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&stream);
    return ended;
}

} // namespace ZIRK::Graphics
