#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "ChildRun.h"
#include "Video/TheoraMemoryDataSource.h"
#include "Video/TheoraPacketReader.h"
#include "VideoPictures.h"

namespace {

// Reads the headers and then every video packet in a child process; its exit code is the count of
// packets, or 255 when the headers were refused.
std::optional<int> VideoPacketsReadWithin(const std::string& bytes, std::chrono::seconds limit)
{
    return ExitCodeWithin(limit, [&] {
        TheoraMemoryDataSource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "clip.ogv");
        TheoraPacketReader reader;
        if (!reader.ReadHeaders(&source, "clip.ogv"))
            return 255;
        int packets = 0;
        ogg_packet packet;
        while (packets < 254 && reader.NextVideoPacket(packet))
            ++packets;
        return packets;
    });
}

TEST(VideoPacketReaderTest, ReadingEndsAtTheClipsLastByteWithEveryFramesPacket)
{
    const std::string good = EncodeDescentVideo();
    const struct
    {
        const char* name;
        std::string bytes;
        int exitCode;
    } cases[] = {
        {"whole", good, 45},
        {"cut in the headers", good.substr(0, 120), 255},
        {"empty", "", 255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Milliseconds of work; the limit catches a read that waits for bytes it never asks for.
        const std::optional<int> exitCode = VideoPacketsReadWithin(c.bytes, std::chrono::seconds(20));
        if (!exitCode)
        {
            StopTheRunAfterThisTest();
            FAIL() << "the read did not end";
        }
        EXPECT_EQ(*exitCode, c.exitCode);
    }
}

} // namespace
