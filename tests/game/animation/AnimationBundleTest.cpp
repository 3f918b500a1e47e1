/*
 * Tests the binary bundle that packs many animation files, from the writer to the cache. The main
 * path turns XML text into AnmFileData with ReadText, serialises it with WriteBundle, passes the
 * bytes to g_AnmCache through ReadBundleBytes and inspects the entry found there. Records that
 * need odd ids are put together byte by byte instead. The cache and its log are shared state:
 * tests that load repeatedly call Shutdown in between, while log messages add up across those
 * loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationTestSupport.h"
#include "TempDir.h"
#include "animation/AnmBundleFormat.h"
#include "animation/AnmLimits.h"

namespace {

using namespace anm2;

const char* const kBasicPath = "gfx/monsters/basic.anm2";

// Hand-made bundle bytes, for records the writer never produces.
struct BundleBytes
{
    void U8(uint8_t value) { data.push_back(static_cast<char>(value)); }
    // Writes the lowest byte first: 0x01020304 becomes 04 03 02 01.
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    // Writes a 16-bit length, low byte first, then the text without a terminator. The length holds
    // at most 65535, so longer texts must not be passed.
    void Str(const std::string& text)
    {
        U8(static_cast<uint8_t>(text.size()));
        U8(static_cast<uint8_t>(text.size() >> 8));
        data += text;
    }
    std::string data;
};

class AnimationBundleTest : public AnimationTest
{
protected:
    // Looks a record up by the hash of its path, the key it was bundled under. Null means that no
    // such record was loaded.
    const AnmCacheEntry* BundleEntry(const std::string& path) const
    {
        return g_AnmCache.FindEntryByKey(ZIRK::Filesys::HashPathDjb2(path.c_str()));
    }
};

TEST_F(AnimationBundleTest, BundleAndAnm2FileGiveIdenticalFrames)
{
    const std::string text = FixtureText("basic.anm2");
    ASSERT_FALSE(text.empty());
    TempDir resources;
    resources.WriteFile(kBasicPath, text);
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.Path().c_str());

    g_AnmCache.ParseAnm2(kBasicPath, 0);
    const AnmCacheEntry* fromFile = g_AnmCache.FindEntry(kBasicPath);
    ASSERT_NE(fromFile, nullptr);
    // The dump is kept as text because the entry must not be used once Shutdown has emptied the
    // cache.
    const std::string fileDump = DescribeEntry(*fromFile);
    g_AnmCache.Shutdown();

    ReadBundleBytes(WriteBundle({{kBasicPath, ReadText(kBasicPath, text)}}));
    const AnmCacheEntry* fromBundle = BundleEntry(kBasicPath);
    ASSERT_NE(fromBundle, nullptr);
    EXPECT_TRUE(fromBundle->FromBundle);
    EXPECT_EQ(DescribeEntry(*fromBundle), fileDump);

    // Loaded expanded: four interpolated ticks, then the two-tick frame.
    ASSERT_EQ(fromBundle->Animations.size(), 2u);
    EXPECT_EQ(fromBundle->Animations[0].LayerAnimations[0].FrameCount, 5u);
    EXPECT_EQ(fromBundle->Layers[0].SpritesheetPath, "gfx/sheets/a.png");
    EXPECT_EQ(LogText(), "");
}

TEST_F(AnimationBundleTest, OnlyTheAnm2ReaderScalesPositionsByTheRoot)
{
    // The root's scale of 200 percent is a factor of 2, so the file reader turns position 3 into 3
    // * 2 = 6. From a bundle the position stays 3, while the layer's scale still comes out as 2.
    const std::string text = Document(Content(1, {}, {}),
                                      AnimationXml("a", 1, false, Frame("XScale=\"200\""), LayerTrack(0, LayerFrame("XPosition=\"3\""))));
    ParseText("scaled.anm2", text);
    EXPECT_FLOAT_EQ(g_AnmCache.FindEntry("scaled.anm2")->Animations[0].LayerAnimations[0].Frames[0].XPosition, 6);
    // Both loads use the same path, so the first entry has to go before the bundle's can be
    // checked.
    g_AnmCache.Shutdown();
    ReadBundleBytes(WriteBundle({{"scaled.anm2", ReadText("scaled.anm2", text)}}));
    const AnmLayerFrame& frame = BundleEntry("scaled.anm2")->Animations[0].LayerAnimations[0].Frames[0];
    EXPECT_FLOAT_EQ(frame.XPosition, 3);
    EXPECT_FLOAT_EQ(frame.XScale, 2);
}

TEST_F(AnimationBundleTest, EmptyOrMissingBundleLoadsNothingSilently)
{
    // Four zero bytes are a record count of 0, which makes a complete bundle with nothing in it.
    ReadBundleBytes(std::string(4, '\0'));
    TempDir empty;
    ZIRK::Filesys::g_FileManager.SetResourceRoot(empty.Path().c_str());
    g_AnmCache.PreloadBinary("animations.b");
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 0u);
    EXPECT_EQ(LogText(), "");
}

TEST_F(AnimationBundleTest, PreloadReadsTheBundleThroughTheFileManager)
{
    TempDir resources;
    AnmFileData data = ReadText("gfx/x/y.anm2", Document(Content(1, {}, {}), AnimationXml("a", 1, false, Frame(), "")));
    // The sheet path is relative to the animation's folder: gfx/x/ joined with ../b.png gives
    // gfx/b.png.
    data.SpritesheetPaths[0] = "../b.png";
    // An empty name must still take its place in the list, since dropping it would shift the names
    // after it.
    data.NullNames.push_back("");
    resources.WriteFile("animations.b", WriteBundle({{"gfx/x/y.anm2", data}}));
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.Path().c_str());
    g_AnmCache.PreloadBinary("animations.b");
    const AnmCacheEntry* entry = BundleEntry("gfx/x/y.anm2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Layers[0].SpritesheetPath, "gfx/b.png");
    ASSERT_EQ(entry->NullNames.size(), 1u);
    EXPECT_EQ(entry->NullNames[0], "");
}

TEST_F(AnimationBundleTest, IdsOutOfOrderAreReportedPerRecord)
{
    // In the second row ids 1 and 0 both differ from their positions, giving two messages. In the
    // third, sheet 1 lies past the only sheet, so each of the three layers is reported.
    const struct
    {
        uint32_t ids[3];
        uint32_t sheet;
        int layerMessages;
        int sheetMessages;
    } cases[] = {{{0, 1, 2}, 0, 0, 0}, {{1, 0, 2}, 0, 2, 0}, {{0, 1, 2}, 1, 0, 3}};
    for (const auto& c : cases)
    {
        g_AnmCache.Shutdown();
        BundleBytes bytes;
        // One record with key 77. The key is not the hash of the path, so the entry is looked up
        // by 77 below.
        bytes.U32(1);
        bytes.U32(77);
        bytes.Str("a.anm2");
        // No source stamp.
        bytes.U32(0);
        bytes.U32(0);
        bytes.U32(1);
        // The only sheet has id 5 at position 0, which causes the one order message of each round.
        // Layers refer to it by position, so sheet 0 is valid.
        bytes.U32(5);
        bytes.Str("s.png");
        bytes.U32(3);
        for (uint32_t id : c.ids)
        {
            bytes.U32(id);
            bytes.U32(c.sheet);
            bytes.Str("layer");
        }
        // Two empty lists, an empty text and a count of 0 complete the record; if they were left
        // out, it would be truncated.
        for (int list = 0; list < 2; ++list)
            bytes.U32(0);
        bytes.Str("");
        bytes.U32(0);
        // The log keeps the messages of earlier rounds, so only the increase is compared.
        const int layerBefore = CountInLog("AnmCache::PreloadBinary Layer IDs not in order!\n");
        const int sheetBefore = CountInLog("AnmCache::PreloadBinary Invalid SpritesheetID!\n");
        const int orderBefore = CountInLog("AnmCache::PreloadBinary Spritesheet IDs not in order!\n");
        ReadBundleBytes(bytes.data);
        EXPECT_EQ(CountInLog("AnmCache::PreloadBinary Layer IDs not in order!\n") - layerBefore, c.layerMessages);
        EXPECT_EQ(CountInLog("AnmCache::PreloadBinary Invalid SpritesheetID!\n") - sheetBefore, c.sheetMessages);
        EXPECT_EQ(CountInLog("AnmCache::PreloadBinary Spritesheet IDs not in order!\n") - orderBefore, 1);
        const AnmCacheEntry* entry = g_AnmCache.FindEntryByKey(77);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->Layers.size(), 3u);
        EXPECT_EQ(entry->Layers[0].Id, static_cast<int32_t>(c.ids[0])) << "layer ids are kept as read";
        // A layer whose sheet is invalid is kept, but with an empty path.
        EXPECT_EQ(entry->Layers[0].SpritesheetPath, c.sheet == 0 ? "s.png" : "");
    }
}

TEST_F(AnimationBundleTest, CountsBeyondTheTablesAreSkipped)
{
    AnmFileData data;
    // Seventy of each is 6 past the limit of 64 and well past the 16 allowed for events.
    for (int i = 0; i < 70; ++i)
    {
        data.SpritesheetPaths.push_back("s.png");
        data.Layers.push_back({i, 0, "l" + std::to_string(i)});
        data.NullNames.push_back("n");
        data.EventNames.push_back("e");
    }
    AnmFileData::AnimationRecord& animation = data.Animations.emplace_back();
    animation.Name = "a";
    animation.RootFrames.resize(5001);
    for (AnmFrame& frame : animation.RootFrames)
        frame.Delay = 1;
    for (int i = 0; i < 66; ++i)
    {
        AnmFileData::Track<AnmLayerFrame>& track = animation.LayerTracks.emplace_back();
        // The track with id 99 is dropped before counting, which leaves 65 for 64 places. The next
        // one, with 5001 frames, therefore becomes the first track kept, and its frames are cut to
        // 5000.
        track.Id = i == 0 ? 99 : i % 64;
        track.Frames.resize(i == 1 ? 5001 : 1);
        for (AnmLayerFrame& frame : track.Frames)
            frame.Delay = 1;
        // Id 70 is refused. The other 65 tracks share id 0 and are still kept up to the limit, so
        // duplicates are not merged.
        animation.NullTracks.push_back({i == 0 ? 70 : 0, true, {AnmFrame()}});
    }
    // Event ids run from 0 to 15, so the trigger with 16 is dropped; of the 129 left, 128 are
    // kept.
    for (int i = 0; i < 130; ++i)
        animation.Triggers.push_back({i == 0 ? 16 : 1, i});
    // A record after the oversized one is still read.
    AnmFileData small = ReadText("b.anm2", Document(Content(1, {}, {}), AnimationXml("b", 1, false, Frame(), "")));
    ReadBundleBytes(WriteBundle({{"big.anm2", data}, {"b.anm2", small}}));

    const AnmCacheEntry* entry = BundleEntry("big.anm2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Layers.size(), 64u);
    EXPECT_EQ(entry->NullNames.size(), 64u);
    EXPECT_EQ(entry->EventNames.size(), 16u);
    const AnimationData& read = entry->Animations.at(0);
    EXPECT_EQ(read.LayerAnimationCount, 64u);
    EXPECT_EQ(read.LayerAnimations[0].FrameCount, 5000u);
    EXPECT_EQ(read.NullAnimationCount, 64u);
    EXPECT_EQ(read.TriggerCount, 128u);
    for (uint32_t i = 0; i < read.TriggerCount; ++i)
        EXPECT_LT(read.Triggers[i].EventId, 16);
    // Each limit is reported once, however many items exceed it: six layers too many give a single
    // message.
    for (const char* message : {"more than 64 spritesheets", "more than 64 layers", "more than 64 nulls", "more than 16 events",
                                "more than 5000 root frames", "more than 5000 frames in a layer track",
                                "more than 64 layer tracks", "more than 64 null tracks", "more than 128 triggers",
                                "invalid layer id 99", "invalid null id 70", "invalid event id 16"})
        EXPECT_EQ(CountInLog(message), 1) << message;
    EXPECT_NE(BundleEntry("b.anm2"), nullptr);
}

TEST_F(AnimationBundleTest, TruncatedBundleKeepsOnlyWholeRecords)
{
    const std::string text = FixtureText("basic.anm2");
    const std::string bundle = WriteBundle({{"one.anm2", ReadText("one.anm2", text)}, {"two.anm2", ReadText("two.anm2", text)}});
    // A bundle of the first record alone has the same length as the larger bundle up to the end of
    // that record, since the count in front takes four bytes in both.
    const size_t firstRecordEnd = WriteBundle({{"one.anm2", ReadText("one.anm2", text)}}).size();

    // Cuts the bundle at every length short of the whole. The first record must appear as soon as
    // its last byte is present; the second is never complete and must never appear.
    for (size_t length = 0; length < bundle.size(); ++length)
    {
        g_AnmCache.Shutdown();
        ReadBundleBytes(bundle.substr(0, length));
        EXPECT_EQ(g_AnmCache.GetEntryCount(), length >= firstRecordEnd ? 1u : 0u) << length;
        EXPECT_EQ(BundleEntry("two.anm2"), nullptr);
    }
    // Every cut gives one message, length 0 included: no bytes at all is a truncated bundle,
    // unlike a count of 0.
    EXPECT_EQ(CountInLog("AnmCache::PreloadBinary animations.b is truncated\n"), static_cast<int>(bundle.size()));
}

TEST_F(AnimationBundleTest, WriterRefusesTextsTooLongForTheFormat)
{
    AnmFileData data;
    // Texts are stored with a 16-bit length.
    data.DefaultAnimation.assign(0x10000, 'x');
    ZIRK::Filesys::BufferedStream stream;
    stream.Open(1024);
    AnmBundleWriter writer(stream);
    EXPECT_FALSE(writer.WriteFile(1, "long.anm2", data));
    // The refusal has to come before the first byte is written, or part of a record would be left
    // in the stream.
    EXPECT_EQ(stream.GetLength(), 0u);
}

// A record writes whole or not at all: a text of 0xFFFF bytes fits its 16-bit length wherever it
// stands, one byte more is refused in the file's own path as in its names.
TEST_F(AnimationBundleTest, WriterRefusesARecordWithAnyTextPastSixteenBits)
{
    enum Field { Path, Sheet, Layer, Animation };
    const struct
    {
        Field Where;
        size_t Length;
        bool Writes;
    } cases[] = {{Path, 0xFFFF, true}, {Path, 0x10000, false}, {Sheet, 0x10000, false},
                 {Layer, 0xFFFF, true}, {Layer, 0x10000, false}, {Animation, 0x10000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "field " << c.Where << " length " << c.Length);
        const std::string text(c.Length, 'x');
        AnmFileData data;
        // Only the field under test gets the long text, so a refusal can come from no other field.
        data.SpritesheetPaths.push_back(c.Where == Sheet ? text : "sheet.png");
        data.Layers.emplace_back();
        data.Layers.back().Name = c.Where == Layer ? text : "body";
        data.Animations.emplace_back();
        data.Animations.back().Name = c.Where == Animation ? text : "Idle";
        ZIRK::Filesys::BufferedStream stream;
        // This size is no upper limit: the records with a text of 65535 bytes must still be
        // written whole.
        stream.Open(1024);
        AnmBundleWriter writer(stream);
        EXPECT_EQ(writer.WriteFile(1, c.Where == Path ? text : "short.anm2", data), c.Writes);
        // A written record is longer than the text it contains, because lengths and counts are
        // stored with it.
        EXPECT_EQ(stream.GetLength() > c.Length, c.Writes);
    }
}

} // namespace
