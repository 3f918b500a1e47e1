/*
 * Parses the start of an Ogg file with libogg and libvorbis until three header packets are
 * accepted or a reason to refuse turns up. The two entry points differ in how they supply bytes;
 * the shared parser asks for chunks as needed, cuts them into pages and passes the packets on to
 * libvorbis. A refusal is logged with the path and returned as false.
 */
#include "Sound/OggHeaderCheck.h"

#include <algorithm>
#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "Filesys/StreamBase.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

constexpr uint32_t kChunkBytes = 4096;
constexpr int kHeaderPackets = 3;

// The parser's state for one check; everything it holds is released at the end of the check.
class HeaderParser
{
public:
    HeaderParser()
    {
        ogg_sync_init(&m_sync);
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~HeaderParser()
    {
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
        if (m_streamStarted)
            ogg_stream_clear(&m_stream);
        ogg_sync_clear(&m_sync);
    }
    // The library states own heap memory, so a copy would free it twice.
    HeaderParser(const HeaderParser&) = delete;
    HeaderParser& operator=(const HeaderParser&) = delete;

    // Returns the reason the headers are refused, or null once all three are read.
    template <typename ReadChunk>
    const char* Run(ReadChunk readChunk)
    {
        uint32_t fed = 0;
        while (m_headers < kHeaderPackets)
        {
            ogg_page page;
            // Positive means a whole page, 0 that more bytes are needed, and negative that bytes
            // had to be skipped to find a page.
            const int paged = ogg_sync_pageout(&m_sync, &page);
            if (paged < 0)
                return "bytes that are not a whole Ogg page precede its headers";
            if (paged == 0)
            {
                // Counts bytes read, not header bytes alone. With full chunks of 4096, 256 of them
                // reach the limit and the next is not read.
                if (fed >= OggHeaderCheck::kMaxHeaderBytes)
                    return "its headers are larger than 1 MB";
                char* buffer = ogg_sync_buffer(&m_sync, kChunkBytes);
                // A failed buffer request counts as no data, so it ends the check as a refusal.
                const uint32_t got = buffer != nullptr ? readChunk(buffer, kChunkBytes) : 0;
                if (got == 0)
                    return "it ends inside its headers";
                ogg_sync_wrote(&m_sync, static_cast<long>(got));
                fed += got;
                continue;
            }
            if (const char* problem = TakePage(page))
                return problem;
        }
        return nullptr;
    }

private:
    // Null means no problem, not that a header was completed: a packet may continue on the next
    // page, and Run then fetches that one.
    const char* TakePage(ogg_page& page)
    {
        if (!m_streamStarted)
        {
            ogg_stream_init(&m_stream, ogg_page_serialno(&page));
            m_streamStarted = true;
        }
        else if (ogg_page_serialno(&page) != m_stream.serialno)
        {
            return "a page of another stream lies among its headers";
        }
        if (ogg_stream_pagein(&m_stream, &page) != 0)
            return "a header page is out of order";
        ogg_packet packet;
        // Stops at the third header so that an audio packet on the same page is not parsed as a
        // header.
        while (m_headers < kHeaderPackets)
        {
            const int got = ogg_stream_packetout(&m_stream, &packet);
            if (got == 0)
                break;
            // Negative marks a gap in the page sequence.
            if (got < 0)
                return "a header page is missing";
            // Each header builds on those before it, so the same info and comment are passed in
            // every time; libvorbis rejects headers out of order.
            if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) != 0)
                return "a Vorbis header is malformed";
            ++m_headers;
        }
        return nullptr;
    }

    ogg_sync_state m_sync;
    ogg_stream_state m_stream;
    vorbis_info m_info;
    vorbis_comment m_comment;
    // Until the first page gives a serial number m_stream is uninitialised, and the destructor
    // must not clear it.
    bool m_streamStarted = false;
    int m_headers = 0;
};

bool Report(const char* problem, const char* path)
{
    if (problem == nullptr)
        return true;
    Log(LOG_WARN, "Ogg file %s is refused: %s.\n", path, problem);
    return false;
}

} // namespace

bool OggHeaderCheck::CheckStream(ZIRK::Filesys::StreamBase& stream, const char* path)
{
    HeaderParser parser;
    return Report(parser.Run([&](char* buffer, uint32_t size) { return stream.Read(buffer, 1, size); }), path);
}

bool OggHeaderCheck::CheckMemory(const uint8_t* data, uint32_t size, const char* path)
{
    uint32_t offset = 0;
    HeaderParser parser;
    return Report(parser.Run([&](char* buffer, uint32_t wanted) {
                      // The offset never passes size, so the subtraction can't wrap: 5000 bytes
                      // are served as 4096, then 904, then 0, which the parser takes as the end.
                      const uint32_t got = std::min(wanted, size - offset);
                      if (got > 0)
                          std::memcpy(buffer, data + offset, got);
                      offset += got;
                      return got;
                  }),
                  path);
}

} // namespace ZIRK::Sound
