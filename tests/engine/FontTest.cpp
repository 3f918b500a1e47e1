#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "FontTestFixture.h"
#include "Graphics/Font.h"
#include "GraphicsTestSupport.h"
#include "TempDir.h"

namespace {

using ZIRK::Filesys::g_FileManager;
using ZIRK::Graphics::Font;
using ZIRK::Graphics::g_ImageManager;
using namespace FontTestFixture;

// Page images go to a headless image manager: they are read but never drawn.
class FontTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    void SetUp() override
    {
        g_FileManager.Clear();
        GraphicsTest::HeadlessGraphicsTest::SetUp();
    }
    void TearDown() override
    {
        GraphicsTest::HeadlessGraphicsTest::TearDown();
        g_FileManager.Clear();
    }

    // Writes bytes as name in the temporary folder and loads it.
    bool LoadBytes(Font& font, const std::string& name, const std::string& bytes)
    {
        m_dir.WriteFile(name, bytes);
        return font.Load((m_dir / name).c_str());
    }

    TempDir m_dir;
};

TEST_F(FontTest, MeasuresTextWithKerningByGlyphIndex)
{
    Font font;
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_EQ(18, font.GetLineHeight());
    EXPECT_EQ(14, font.GetBaselineHeight());

    struct Case
    {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 10},
        {"AB", 21},
        {"VW", 24},  // the pair (5, 7) narrows by 2
        {"WV", 26},  // the other order is not kerned
        {"AVW", 31},
        {"AxV", 19}, // a missing character is not the previous glyph
        {"\xE9", 9}, // bytes above 127 are unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.width, font.GetStringWidth(c.text)) << c.text;
    EXPECT_EQ(font.GetCharacterWidth('\xE9'), font.GetStringWidth("\xE9"));
    EXPECT_EQ(12, font.GetCharacterWidth(u'V'));
    EXPECT_EQ(0, font.GetCharacterWidth('x'));

    EXPECT_EQ(19, font.GetStringWidthUTF8("\xC3\xA9" "A"));
    EXPECT_EQ(10, font.GetStringWidthUTF8("A\xC0\x80" "B")) << "text after an illegal sequence is dropped";
    EXPECT_EQ(26, font.GetStringWidthUtf16(u"\u4E00A"));
    EXPECT_EQ(19, font.GetStringWidthUtf16(u"A\u00FFV"));
}

TEST_F(FontTest, MissingCharactersFallBackToTheMissingGlyph)
{
    Font font;
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    EXPECT_EQ(0, font.GetStringWidthUtf16(u"\uFFFF"));

    font.SetMissingCharacter(u'?');
    EXPECT_EQ(7, font.GetCharacterWidth('x'));
    EXPECT_EQ(29, font.GetStringWidth("AxV")) << "no kerning pair with the stand-in glyph";
    // U+FFFF is never a glyph: it takes the stand-in, and the stand-in's code (63)
    // must not be taken for a glyph index: the font has only ten glyphs.
    EXPECT_EQ(7, font.GetCharacterWidth(char16_t(0xFFFF)));
    EXPECT_EQ(7 + 10, font.GetStringWidthUtf16(u"\uFFFFA"));

    font.SetMissingCharacter(u'Z');
    EXPECT_EQ(0, font.GetCharacterWidth('x')) << "a stand-in the font lacks draws nothing";
    font.SetMissingCharacter(char16_t(0xFFFF));
    EXPECT_EQ(0, font.GetCharacterWidth('x'));
    font.SetMissingCharacter(0);
    EXPECT_EQ(0, font.GetCharacterWidth('x'));
}

// Glyph ids 0xFFFF and above are in the fixture; neither may reach the map or
// change what stands in for missing characters.
TEST_F(FontTest, OutOfRangeCharacterIdsDoNotTouchTheMissingCharacter)
{
    Font font;
    font.SetMissingCharacter(u'?');
    CapturedLog log;
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    EXPECT_TRUE(log.Contains("2 glyphs have character ids above 0xFFFE")) << log.Text();
    EXPECT_EQ(7, font.GetCharacterWidth('x'));
    EXPECT_EQ(7, font.GetCharacterWidth(char16_t(0xFFFF)));
}

// Dozens of fonts are made at start and most are never loaded: the character map
// comes with the load and goes with the unload.
TEST_F(FontTest, AFontNeverLoadedHoldsNoCharacterMapAndMeasuresNothing)
{
    EXPECT_LT(sizeof(Font), 1024u);
    Font font;
    font.SetMissingCharacter(u'?');
    EXPECT_EQ(0, font.GetCharacterWidth('x'));
    EXPECT_EQ(0, font.GetStringWidthUtf16(u"A\uFFFF"));
}

TEST_F(FontTest, ReloadingForgetsTheOldGlyphsButKeepsTheMissingCharacter)
{
    Font font;
    font.SetMissingCharacter(u'Z');
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    ASSERT_TRUE(LoadBytes(font, "small.fnt",
                          FntBuilder().Common(9, 7, 1).Pages({"small_0.png"}).Chars({{'Z', 0, 0, 4, 4, 0, 0, 5}}).Bytes()));
    EXPECT_EQ(9, font.GetLineHeight());
    EXPECT_EQ(5, font.GetCharacterWidth('A')) << "'A' of the first font is gone; 'Z' stands in";
    EXPECT_EQ(10, font.GetStringWidth("VW"));

    font.Unload();
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(0, font.GetStringWidth("Z"));
    EXPECT_EQ(0, font.GetLineHeight());
}

TEST_F(FontTest, RefusedFilesLeaveTheFontEmpty)
{
    Font font;
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    std::string wrongVersion = FixtureFont();
    wrongVersion[3] = 2;
    const std::pair<const char*, std::string> cases[] = {
        {"version.fnt", wrongVersion},
        {"truncated.fnt", FixtureFont().substr(0, FixtureFont().size() - 3)},
    };
    for (const auto& [name, bytes] : cases)
    {
        EXPECT_FALSE(LoadBytes(font, name, bytes)) << name;
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_EQ(0, font.GetStringWidth("AB"));
    }
    EXPECT_FALSE(font.Load((m_dir / "absent.fnt").c_str()));
}

TEST_F(FontTest, Utf8TextIsCutAtTheConversionBuffer)
{
    Font font;
    ASSERT_TRUE(LoadBytes(font, "fixture.fnt", FixtureFont()));
    // The conversion buffer holds 512 units; "A" is 10 wide.
    const std::string text(612, 'A');
    EXPECT_EQ(5120, font.GetStringWidthUTF8(text.c_str()));
    EXPECT_EQ(6120, font.GetStringWidth(text.c_str()));
}

TEST_F(FontTest, TheBundledFontLoadsWithKerning)
{
    Font font;
    ASSERT_TRUE(font.Load((BuildDir() + "/resources/fonts/dejavusans12.fnt").c_str()));
    ASSERT_EQ(1u, font.GetPageCount());
    EXPECT_TRUE(g_ImageManager.FindImage((BuildDir() + "/resources/fonts/dejavusans12_0.png").c_str()));
    EXPECT_GT(font.GetLineHeight(), 0);
    EXPECT_GT(font.GetCharacterWidth('W'), font.GetCharacterWidth('i'));
    EXPECT_EQ(font.GetStringWidth("To"), font.GetCharacterWidth('T') + font.GetCharacterWidth('o') - 1);
    EXPECT_EQ(font.GetStringWidth("oT"), font.GetCharacterWidth('T') + font.GetCharacterWidth('o'));
    EXPECT_EQ(font.GetStringWidthUTF8("caf\xC3\xA9"), font.GetStringWidth("caf\xE9"));
}

} // namespace
