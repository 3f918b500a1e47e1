/*
 * Tests the size limit on Ogg Vorbis headers at its exact edge. Real headers are taken from a
 * fixture file, the comment header is replaced by a padded one, and the three are laid out on
 * pages again. The padding is adjusted until the headers end on the wanted byte, and the result
 * goes to OggHeaderCheck from memory: the limit itself must pass and one byte more must be refused
 * with a message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "CapturedLog.h"
#include "Sound/OggHeaderCheck.h"
#include "SoundTestSupport.h"

namespace {

using ZIRK::Sound::OggHeaderCheck;

// The first three packets of an Ogg file: a Vorbis file's headers.
std::vector<std::string> FirstThreePackets(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    file.copy(buffer, file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    std::vector<std::string> packets;
    ogg_page page;
    while (packets.size() < 3 && ogg_sync_pageout(&sync, &page) == 1)
    {
        // The stream can only be set up once a page is seen, since it accepts only pages bearing
        // its own serial number. The flag also guards the clean-up, so a file without pages never
        // clears an uninitialised stream.
        if (!started)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // A page can complete several packets, or none when a packet runs on into the next page.
        // The bytes are copied out because the packet points into storage owned by the stream.
        while (packets.size() < 3 && ogg_stream_packetout(&stream, &packet) == 1)
            packets.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

void AppendLittleEndian32(std::string& out, uint32_t value)
{
    // Lowest byte first: 1 becomes 01 00 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// A comment header with one comment of the given length.
std::string CommentHeader(uint32_t commentLength)
{
    // The packet is 20 bytes longer than its comment: 7 for this tag, 12 for the three numbers and
    // 1 for the closing framing bit.
    std::string packet("\x03vorbis", 7);
    AppendLittleEndian32(packet, 0); // no vendor
    AppendLittleEndian32(packet, 1);
    AppendLittleEndian32(packet, commentLength);
    packet.append("PAD=");
    // "PAD=" counts towards the stated length, so commentLength must be at least 4 or the
    // subtraction wraps.
    packet.append(commentLength - 4, 'x');
    packet.push_back('\x01');
    return packet;
}

// The identification header on its own page, the comment and setup headers on the pages after
// it, as an encoder lays them out; nothing follows the headers.
std::string PagedHeaders(const std::string& identification, const std::string& comment, const std::string& setup)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 4321);
    std::string bytes;
    const auto flush = [&] {
        ogg_page page;
        // Repeats because a comment of about a megabyte fills many pages.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
            bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
        }
    };
    int64_t number = 0;
    for (const std::string* data : {&identification, &comment, &setup})
    {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(data->data()));
        packet.bytes = static_cast<long>(data->size());
        packet.b_o_s = number == 0 ? 1 : 0;
        packet.packetno = number++;
        ogg_stream_packetin(&stream, &packet);
        // No flush after the comment lets the setup header follow on the comment's last page,
        // while the identification header keeps a page to itself.
        if (data != &comment)
            flush();
    }
    ogg_stream_clear(&stream);
    return bytes;
}

// Headers that end exactly size bytes into the file, made so by the length of their comment;
// empty when no comment length lands there.
std::string HeadersEndingAt(uint32_t size)
{
    const std::vector<std::string> packets = FirstThreePackets(SoundFixture("tone_short.ogg"));
    if (packets.size() != 3)
        return {};
    // Only a first guess, leaving 8192 bytes for everything but the comment; size must exceed that
    // by at least 4.
    uint32_t length = size - 8192;
    for (int tries = 0; tries < 64; ++tries)
    {
        const std::string bytes = PagedHeaders(packets[0], CommentHeader(length), packets[2]);
        if (bytes.size() == size)
            return bytes;
        // Corrects the length by the miss, which may be negative: adding -5 as an unsigned value
        // wraps round to subtracting 5. One correction may not suffice, because a longer comment
        // also needs more page header bytes. Those jumps can skip a size altogether, hence the
        // limit on tries.
        length += static_cast<uint32_t>(static_cast<int64_t>(size) - static_cast<int64_t>(bytes.size()));
    }
    return {};
}

TEST(SoundOggHeaderCheckTest, HeadersUpToOneMebibyteAreReadAndOneByteMoreIsRefused)
{
    struct Case
    {
        uint32_t size;
        bool accepted;
    };
    for (const Case& c : {Case{OggHeaderCheck::kMaxHeaderBytes, true}, Case{OggHeaderCheck::kMaxHeaderBytes + 1, false}})
    {
        SCOPED_TRACE(c.size);
        const std::string bytes = HeadersEndingAt(c.size);
        // Stops here if no length fitted, since an empty buffer would say nothing about the limit.
        ASSERT_EQ(bytes.size(), c.size) << "no comment length lands the headers' end there";
        CapturedLog log;
        EXPECT_EQ(OggHeaderCheck::CheckMemory(reinterpret_cast<const uint8_t*>(bytes.data()), c.size, "big.ogg"),
                  c.accepted);
        // The message must appear exactly when the headers are refused, so the accepted case also
        // checks its absence.
        EXPECT_EQ(log.Contains("Ogg file big.ogg is refused: its headers are larger than 1 MB."), !c.accepted)
            << log.Text();
    }
}

} // namespace
