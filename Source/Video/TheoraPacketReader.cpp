/*
 * Turns the bytes of a data source into Ogg pages and sorts them by serial number into one Theora
 * and one Vorbis stream. ReadHeaders must come first: it stores the source, adopts the streams and
 * consumes their header packets, so what is handed out later is picture and sound data. Asking for
 * a packet of one stream may feed pages to the other, where they wait until that stream is asked.
 */
#include "Video/TheoraPacketReader.h"

#include <cstring>

#include "System/Log.h"
#include "Video/TheoraDataSource.h"

namespace {

// Theora and Vorbis both start with three header packets: identification, comment and setup.
constexpr int kHeaderPackets = 3;

} // namespace

TheoraPacketReader::TheoraPacketReader()
{
    ogg_sync_init(&m_sync);
    th_info_init(&m_videoInfo);
    th_comment_init(&m_videoComment);
    vorbis_info_init(&m_audioInfo);
    vorbis_comment_init(&m_audioComment);
}

TheoraPacketReader::~TheoraPacketReader()
{
    // The stream states hold nothing until AdoptStream fills them, so the flags decide whether
    // they are cleared.
    if (m_hasVideo)
        ogg_stream_clear(&m_videoStream);
    if (m_hasAudio)
        ogg_stream_clear(&m_audioStream);
    th_setup_free(m_videoSetup);
    th_comment_clear(&m_videoComment);
    th_info_clear(&m_videoInfo);
    vorbis_comment_clear(&m_audioComment);
    vorbis_info_clear(&m_audioInfo);
    ogg_sync_clear(&m_sync);
}

bool TheoraPacketReader::ReadHeaders(TheoraDataSource* source, const char* name)
{
    // Only the pointer is kept, and every later read goes through it, so the source must stay
    // alive while packets are being read.
    m_source = source;
    ogg_page page;
    bool hasDataPage = false;
    if (!ReadStreamStarts(page, hasDataPage))
    {
        Log(LOG_ERROR, "Video %s has no Theora stream.\n", name);
        return false;
    }
    // The page that ended the search for stream starts is already out of m_sync; without feeding
    // it here its packets would be lost.
    if (hasDataPage)
        FeedPage(page);
    return ReadRemainingHeaders(name);
}

// The streams begin together at the front of the file, each with one page.
bool TheoraPacketReader::ReadStreamStarts(ogg_page& firstDataPage, bool& hasDataPage)
{
    ogg_page page;
    while (ReadPage(page))
    {
        if (!ogg_page_bos(&page))
        {
            // This copies pointers into the buffer of m_sync, not the bytes, so the page must be
            // fed before the next ReadPage call.
            firstDataPage = page;
            hasDataPage = true;
            break;
        }
        AdoptStream(page);
    }
    return m_hasVideo;
}

// Keeps the stream of a starting page when it is the first Theora or Vorbis one.
bool TheoraPacketReader::AdoptStream(ogg_page& page)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, ogg_page_serialno(&page));
    ogg_packet packet;
    // The packet is only peeked at, so both codecs can try it; it is taken out once one of them
    // accepts it.
    if (ogg_stream_pagein(&stream, &page) == 0 && ogg_stream_packetpeek(&stream, &packet) == 1)
    {
        if (!m_hasVideo && th_decode_headerin(&m_videoInfo, &m_videoComment, &m_videoSetup, &packet) > 0)
        {
            ogg_stream_packetout(&stream, &packet);
            // The struct copy hands the stream's heap buffers to the member, so the local one must
            // not be cleared on this path.
            m_videoStream = stream;
            m_hasVideo = true;
            m_videoHeaders = 1;
            return true;
        }
        if (!m_hasAudio && vorbis_synthesis_idheader(&packet) &&
            vorbis_synthesis_headerin(&m_audioInfo, &m_audioComment, &packet) == 0)
        {
            ogg_stream_packetout(&stream, &packet);
            m_audioStream = stream;
            m_hasAudio = true;
            m_audioHeaders = 1;
            return true;
        }
    }
    // Neither codec wanted the stream, or that kind was already found; its buffers are still owned
    // here.
    ogg_stream_clear(&stream);
    return false;
}

bool TheoraPacketReader::ReadRemainingHeaders(const char* name)
{
    ogg_page page;
    for (;;)
    {
        // Queued packets are tried before a new page is read, since the page fed by ReadHeaders
        // may already hold headers.
        if (!TakeVideoHeaders())
        {
            Log(LOG_ERROR, "Video %s has a broken Theora header.\n", name);
            return false;
        }
        if (!TakeAudioHeaders())
        {
            Log(LOG_WARN, "Video %s has a broken Vorbis header; it plays without sound.\n", name);
            DropAudio();
        }
        // With three video headers but two audio headers taken, the loop reads on; after DropAudio
        // only the video counts.
        const bool videoReady = m_videoHeaders == kHeaderPackets;
        const bool audioReady = !m_hasAudio || m_audioHeaders == kHeaderPackets;
        if (videoReady && audioReady)
            return true;
        if (!ReadPage(page))
        {
            Log(LOG_ERROR, "Video %s ends inside its headers.\n", name);
            return false;
        }
        FeedPage(page);
    }
}

bool TheoraPacketReader::TakeVideoHeaders()
{
    ogg_packet packet;
    while (m_videoHeaders < kHeaderPackets)
    {
        const int got = ogg_stream_packetpeek(&m_videoStream, &packet);
        // No whole packet is queued yet, which is not an error: the caller feeds another page and
        // calls again.
        if (got == 0)
            return true;
        // A result of 0 means picture data came before the third header, so it counts as broken
        // too.
        if (got < 0 || th_decode_headerin(&m_videoInfo, &m_videoComment, &m_videoSetup, &packet) <= 0)
            return false;
        ogg_stream_packetout(&m_videoStream, &packet);
        ++m_videoHeaders;
    }
    return true;
}

bool TheoraPacketReader::TakeAudioHeaders()
{
    ogg_packet packet;
    while (m_hasAudio && m_audioHeaders < kHeaderPackets)
    {
        const int got = ogg_stream_packetpeek(&m_audioStream, &packet);
        if (got == 0)
            return true;
        if (got < 0 || vorbis_synthesis_headerin(&m_audioInfo, &m_audioComment, &packet) != 0)
            return false;
        ogg_stream_packetout(&m_audioStream, &packet);
        ++m_audioHeaders;
    }
    return true;
}

void TheoraPacketReader::DropAudio()
{
    if (!m_hasAudio)
        return;
    ogg_stream_clear(&m_audioStream);
    m_hasAudio = false;
    // Later pages of this stream now match no serial in FeedPage and are ignored.
    m_audioHeaders = 0;
}

bool TheoraPacketReader::ReadPage(ogg_page& page)
{
    for (;;)
    {
        // Gives 1 for a whole page, 0 when more bytes are needed and a negative value after
        // skipping bytes to find a page again.
        const int got = ogg_sync_pageout(&m_sync, &page);
        if (got == 1)
            return true;
        if (got < 0)
            continue; // bytes that were no page were skipped
        char* buffer = ogg_sync_buffer(&m_sync, kReadChunk);
        const int read = buffer != nullptr ? m_source->read(buffer, kReadChunk) : 0;
        if (read <= 0)
            return false;
        // Tells the sync state how much of the offered 4096 bytes was really filled; a short read
        // of 100 adds just 100.
        ogg_sync_wrote(&m_sync, read);
    }
}

void TheoraPacketReader::FeedPage(ogg_page& page)
{
    const int serial = ogg_page_serialno(&page);
    // Pages of other streams, such as a second sound track, fall through both tests and are
    // dropped.
    if (m_hasVideo && serial == m_videoStream.serialno)
        ogg_stream_pagein(&m_videoStream, &page);
    else if (m_hasAudio && serial == m_audioStream.serialno)
        ogg_stream_pagein(&m_audioStream, &page);
}

// Drains the packets already queued before touching the file. A packet can span several pages, so
// the loop may feed more than one page before it succeeds.
bool TheoraPacketReader::NextPacket(ogg_stream_state& stream, ogg_packet& packet, bool readMore)
{
    ogg_page page;
    for (;;)
    {
        const int got = ogg_stream_packetout(&stream, &packet);
        if (got == 1)
            return true;
        if (got < 0)
        {
            m_lostData = true; // carry on with the next whole packet
            continue;
        }
        // Without readMore a caller gets just what earlier page reads left in the stream, so false
        // may mean "nothing yet" and not the end of the file.
        if (!readMore || !ReadPage(page))
            return false;
        FeedPage(page);
    }
}

bool TheoraPacketReader::NextVideoPacket(ogg_packet& packet)
{
    if (!m_hasVideo || !NextPacket(m_videoStream, packet, true))
        return false;
    // The flag goes up when the packet marked as the stream's last is handed out, before the
    // caller has decoded it.
    if (packet.e_o_s)
        m_videoComplete = true;
    return true;
}

bool TheoraPacketReader::NextAudioPacket(ogg_packet& packet, bool readMore)
{
    return m_hasAudio && NextPacket(m_audioStream, packet, readMore);
}

int64_t TheoraPacketReader::ScanLastVideoGranule()
{
    if (!m_hasVideo)
        return -1;
    // The scan has a sync state of its own, because m_sync may hold bytes that are read but not
    // yet split into pages. They still join up with the file once the source is back at this
    // position.
    const uint64_t position = m_source->tell();
    m_source->seek(0);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    int64_t last = -1;
    ogg_page page;
    for (;;)
    {
        const int got = ogg_sync_pageout(&sync, &page);
        if (got == 1)
        {
            // A page on which no packet ends carries -1, so the highest value is kept: 120, -1,
            // 180 gives 180.
            if (ogg_page_serialno(&page) == m_videoStream.serialno && ogg_page_granulepos(&page) > last)
                last = ogg_page_granulepos(&page);
            continue;
        }
        if (got < 0)
            continue;
        char* buffer = ogg_sync_buffer(&sync, kReadChunk);
        const int read = buffer != nullptr ? m_source->read(buffer, kReadChunk) : 0;
        if (read <= 0)
            break;
        ogg_sync_wrote(&sync, read);
    }
    ogg_sync_clear(&sync);
    m_source->seek(position);
    return last;
}
