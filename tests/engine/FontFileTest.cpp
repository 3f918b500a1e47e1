/*
 * Feeds font descriptions built in memory to the FontFile reader and checks what it keeps, trims
 * or refuses. A builder assembles the bytes block by block, ReadBytes puts them in a stream and
 * parses them, and the tests inspect the resulting tables together with the captured log. Damage
 * to the block structure refuses the whole file and leaves the object empty, while a bad record or
 * page name costs only that entry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/BufferedStream.h"
#include "FontTestFixture.h"
#include "Graphics/FontFile.h"

namespace {

using ZIRK::Filesys::BufferedStream;
using ZIRK::Graphics::FontFile;
using namespace FontTestFixture;

// Parses from memory, so no test here needs a file on disk. Returns the reader's verdict; the name
// passed along is fixed.
bool ReadBytes(const std::string& bytes, FontFile& file)
{
    BufferedStream stream;
    FillStream(stream, bytes);
    return file.Read(stream, "fixture.fnt");
}

TEST(FontFileTest, ReadsEveryBlockOfAWellFormedFile)
{
    // Values are picked to expose a wrong field width or sign: x = 300 does not fit in one byte,
    // and the offsets -1 and -3 and the kerning amount -3 must come back negative. The block of
    // type 9 is unknown and has to be stepped over without disturbing the blocks after it.
    const std::string bytes = FntBuilder()
                                  .Info()
                                  .Common(19, 15, 2, 128, 64)
                                  .Pages({"face_0.png", "sub/face_1.png"})
                                  .Block(9, "ignored block")
                                  .Chars({{65, 1, 2, 9, 11, -1, 4, 10, 0, 15}, {0xE9, 300, 40, 7, 12, 2, -3, 8, 1, 4}})
                                  .Kerning({{0, 1, 2}, {1, 0, -3}})
                                  .Bytes();
    FontFile file;
    ASSERT_TRUE(ReadBytes(bytes, file));

    const uint8_t expectedInfo[16] = {16, 0, 0, 0, 100, 0, 1, 1, 2, 3, 4, 5, 6, 0, 'F', 'i'};
    EXPECT_EQ(0, std::memcmp(expectedInfo, file.GetInfo(), sizeof(expectedInfo)));
    EXPECT_EQ(19, file.GetCommon().lineHeight);
    EXPECT_EQ(15, file.GetCommon().base);
    EXPECT_EQ(128, file.GetCommon().textureWidth);
    EXPECT_EQ(64, file.GetCommon().textureHeight);
    EXPECT_EQ(1, file.GetCommon().alphaChannel);
    ASSERT_EQ(2u, file.GetPageCount());
    EXPECT_EQ("face_0.png", file.GetPageName(0));
    EXPECT_EQ("sub/face_1.png", file.GetPageName(1));

    ASSERT_EQ(2u, file.GetGlyphs().size());
    const auto& accented = file.GetGlyphs()[1];
    EXPECT_EQ(0xE9u, accented.id);
    EXPECT_EQ(300, accented.x);
    EXPECT_EQ(40, accented.y);
    EXPECT_EQ(7, accented.width);
    EXPECT_EQ(12, accented.height);
    EXPECT_EQ(2, accented.xOffset);
    EXPECT_EQ(-3, accented.yOffset);
    EXPECT_EQ(8, accented.xAdvance);
    EXPECT_EQ(1, accented.page);
    EXPECT_EQ(4, accented.channel);
    EXPECT_EQ(-1, file.GetGlyphs()[0].xOffset);
    EXPECT_TRUE(file.IsGlyphMappable(0));
    EXPECT_TRUE(file.IsGlyphMappable(1));
    // An index past the end of the table is answered with false, so callers may ask without
    // checking the range first.
    EXPECT_FALSE(file.IsGlyphMappable(2));

    ASSERT_EQ(2u, file.GetKerningPairs().size());
    // Kerning records name glyphs by their index in the chars block, here 1 and 0, not by
    // character code.
    EXPECT_EQ(1u, file.GetKerningPairs()[1].first);
    EXPECT_EQ(0u, file.GetKerningPairs()[1].second);
    EXPECT_EQ(-3, file.GetKerningPairs()[1].amount);
}

TEST(FontFileTest, RefusesAWrongSignatureOrVersionWithoutAMessage)
{
    const std::string cases[] = {"", "BM", "BMF", std::string("BMF\x02", 4), std::string("BMG\x03", 4),
                                 std::string("bmf\x03", 4)};
    CapturedLog log;
    for (const std::string& bytes : cases)
    {
        FontFile file;
        // Dropping the first four bytes removes the builder's own signature and version, so each
        // case supplies its own start. Entries shorter than four bytes are filled up by the block
        // data that follows, and the result is still no valid header.
        EXPECT_FALSE(ReadBytes(bytes + FntBuilder().Common(10, 8, 0).Bytes().substr(4), file)) << bytes.size();
    }
    // A file of another kind is turned away silently; messages are kept for files that carry the
    // right signature but are damaged inside.
    EXPECT_EQ("", log.Text());
}

// One malformed structure each: the file is refused or the bad record is
// left out, always with a message and never with a read outside the data.
TEST(FontFileTest, MalformedFilesAreRefusedOrTrimmed)
{
    const GlyphSpec glyphA = {65, 0, 0, 4, 4, 0, 0, 5};
    struct Case
    {
        const char* what;
        std::string bytes;
        // Whether Read succeeds. Accepted files may still have lost records or page names.
        bool accepted;
        // A part of the expected message. An empty text means that the case must log nothing at
        // all.
        const char* message;
        // One entry per glyph that stays in the table. A glyph with a bad id or page keeps its
        // place, so the indices used by kerning stay valid, but it is marked as not mappable.
        std::vector<bool> mappable;
        // The number of pages the font reports afterwards, which comes from the common block and
        // not from the count of names.
        uint32_t pageCount;
    };
    // Several rows sit right at a limit. A glyph record is 20 bytes, so a claim of 21 is one too
    // many. Id 0xFFFE is the last one accepted, and 0x10041 would turn into 65, the 'A' of glyphA,
    // if it were cut to 16 bits. With two pages, page 1 is valid and page 2 is not. For a second
    // chars block the first one wins, which leaves one glyph, and the four bytes after two whole
    // records are dropped without a message.
    const Case cases[] = {
        {"block longer than the file", FntBuilder().Common(10, 8, 1).RawBlock(4, FntBuilder::GlyphRecord(glyphA), 21).Bytes(),
         false, "claims 21 bytes but only 20 remain", {}, 0},
        {"size near 4 GB", FntBuilder().RawBlock(5, "", 0xFFFFFFF0u).Bytes(), false, "claims 4294967280 bytes", {}, 0},
        {"stray bytes after the last block", FntBuilder().Common(10, 8, 1).Append("\x04\x00").Bytes(), false,
         "ends inside a block header", {}, 0},
        {"character ids above 0xFFFE",
         FntBuilder().Common(10, 8, 1).Pages({"p.png"}).Chars({{0xFFFF, 0, 0, 1, 1, 0, 0, 1}, glyphA,
                                                                {0x10041, 0, 0, 1, 1, 0, 0, 1}, {0xFFFE, 0, 0, 1, 1, 0, 0, 1}}).Bytes(),
         true, "2 glyphs have character ids above 0xFFFE", {false, true, false, true}, 1},
        {"page out of range",
         FntBuilder().Common(10, 8, 2).Pages({"a.png", "b.png"}).Chars({{66, 0, 0, 1, 1, 0, 0, 1, 2}, glyphA,
                                                                      {67, 0, 0, 1, 1, 0, 0, 1, 1}}).Bytes(),
         true, "1 glyphs use a page the font does not have", {false, true, true}, 2},
        {"fewer names than pages", FntBuilder().Common(10, 8, 3).Pages({"a.png"}).Chars({glyphA}).Bytes(), true,
         "names 1 of its 3 pages", {true}, 3},
        {"no common block", FntBuilder().Pages({"a.png"}).Chars({glyphA}).Bytes(), true,
         "1 glyphs use a page the font does not have", {false}, 0},
        {"more pages than a glyph can name", FntBuilder().Common(10, 8, 300).Chars({glyphA}).Bytes(), true,
         "300 pages are more than a glyph can refer to; only 256 are used", {true}, 256},
        {"unterminated page name", FntBuilder().Common(10, 8, 2).Block(3, std::string("a.png\0b.pn", 10)).Bytes(), true,
         "page name 1 is not terminated", {}, 2},
        {"page name climbing out", FntBuilder().Common(10, 8, 2).Pages({"sub/a.png", "sub/../b.png"}).Bytes(), true,
         "page \"sub/../b.png\" lies outside the font's folder", {}, 2},
        {"absolute page name", FntBuilder().Common(10, 8, 1).Pages({"/etc/a.png"}).Bytes(), true,
         "page \"/etc/a.png\" lies outside", {}, 1},
        {"second chars block", FntBuilder().Common(10, 8, 1).Chars({glyphA}).Chars({glyphA, glyphA}).Bytes(), true,
         "a second chars block at byte", {true}, 1},
        {"partial glyph record", FntBuilder().Common(10, 8, 1).Pages({"a.png"}).Chars({glyphA, glyphA}, "tail").Bytes(), true, "",
         {true, true}, 1},
        {"empty info and common blocks", std::string("BMF\x03\x01\x00\x00\x00\x00\x02\x00\x00\x00\x00", 14), true, "",
         {}, 0},
        {"short common block", FntBuilder().Block(2, std::string("\x0a\x00\x08\x00", 4)).Chars({glyphA}).Bytes(), true,
         "1 glyphs use a page the font does not have", {false}, 0},
    };
    CapturedLog log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The log is shared by the whole loop, so its length is noted here and only the text added
        // after it is judged for this case.
        const size_t logged = log.Text().size();
        FontFile file;
        ASSERT_EQ(c.accepted, ReadBytes(c.bytes, file));
        const std::string messages = log.Text().substr(logged);
        if (c.message[0] != '\0')
            EXPECT_NE(std::string::npos, messages.find(c.message)) << messages;
        else
            EXPECT_EQ("", messages);
        // A refused file must expose neither glyphs nor pages, including those read before the
        // damage was found.
        if (!c.accepted)
        {
            EXPECT_TRUE(file.GetGlyphs().empty());
            EXPECT_EQ(0u, file.GetPageCount());
            continue;
        }
        ASSERT_EQ(c.mappable.size(), file.GetGlyphs().size());
        for (size_t i = 0; i < c.mappable.size(); ++i)
            EXPECT_EQ(c.mappable[i], file.IsGlyphMappable(static_cast<uint32_t>(i))) << "glyph " << i;
        EXPECT_EQ(c.pageCount, file.GetPageCount());
    }
}

TEST(FontFileTest, UnsafeAndMissingPageNamesLeaveEmptyPages)
{
    CapturedLog log;
    FontFile file;
    // Three pages but two names, the second climbing out of the folder with backslashes, which
    // must count as separators just like slashes. Rejected and absent names stay as empty entries,
    // so the page numbers stored in glyphs keep their meaning.
    ASSERT_TRUE(ReadBytes(FntBuilder().Common(10, 8, 3).Pages({"sub/a.png", "sub\\..\\b.png"}).Bytes(), file));
    ASSERT_EQ(3u, file.GetPageCount());
    EXPECT_EQ("sub/a.png", file.GetPageName(0));
    EXPECT_EQ("", file.GetPageName(1));
    EXPECT_EQ("", file.GetPageName(2));
}

TEST(FontFileTest, GlyphsBeyondTheIndexableCountAreSkipped)
{
    std::string records;
    const std::string record = FntBuilder::GlyphRecord({65, 0, 0, 1, 1, 0, 0, 1});
    // 65537 records are two more than can be indexed. The surplus at the end is dropped, and the
    // file is still accepted.
    for (uint32_t i = 0; i < 65537; ++i)
        records += record;
    CapturedLog log;
    FontFile file;
    ASSERT_TRUE(ReadBytes(FntBuilder().Common(10, 8, 1).Block(4, records).Bytes(), file));
    EXPECT_EQ(file.GetGlyphs().size(), 65535u);
    EXPECT_TRUE(log.Contains("only the first 65535 of 65537 glyphs can be indexed")) << log.Text();
}

TEST(FontFileTest, ARefusedReadForgetsAnEarlierFile)
{
    FontFile file;
    ASSERT_TRUE(ReadBytes(FntBuilder().Common(10, 8, 1).Pages({"a.png"}).Chars({{65, 0, 0, 1, 1, 0, 0, 1}}).Bytes(), file));
    CapturedLog log;
    // The second file has a sound common block with line height 12 before the block that claims 40
    // bytes and has none. Expecting 0 shows that neither the earlier file's 10 nor the half-read
    // 12 survives.
    ASSERT_FALSE(ReadBytes(FntBuilder().Common(12, 9, 1).RawBlock(4, "", 40).Bytes(), file));
    EXPECT_TRUE(file.GetGlyphs().empty());
    EXPECT_EQ(0u, file.GetPageCount());
    EXPECT_EQ(0, file.GetCommon().lineHeight);
}

} // namespace
