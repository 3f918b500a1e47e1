/*
 * Checks the placeholder card's grey pulse and text wrapping, and that the fonts named by the
 * scenes load. The font tests point the global file manager at the built resources, are skipped
 * when those are absent, and clear the manager at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/Font.h"
#include "RequireContent.h"
#include "cutscene/TemporaryPart.h"

namespace {

TEST(TemporaryPartTest, TheCardPulsesBetweenTwoGreys)
{
    // The grey climbs by 1/300 a frame from 0.4 to 0.5 at frame 30, then falls back by frame 60.
    // Frame 31 is the first on the way down, hence 29/300 above 0.4.
    const struct
    {
        int frame;
        float grey;
    } cases[] = {{0, 0.4f}, {15, 0.45f}, {30, 0.5f}, {31, 29.0f / 300.0f + 0.4f}, {45, 0.45f}, {60, 0.4f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Cutscene::TemporaryPart::PulseGrey(c.frame), c.grey) << c.frame;
}

TEST(TemporaryPartTest, LongTextIsWrappedAtSpacesWithinTheWidth)
{
    const std::string resources = BuildDir() + "/resources/";
    SKIP_UNLESS_BUILT(std::filesystem::exists(resources + "font/terminus.fnt"), "the fonts are not built");
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.c_str());
    const std::string text = "Beyond the last door the vault waits, sealed since before the lanterns were lit.";
    Cutscene::TemporaryPart part("Vault", text);
    part.Load();
    ZIRK::Graphics::Font font;
    ASSERT_TRUE(font.Load("font/terminus.fnt"));
    // The limit is the full text's width divided by 2.5, so no wrapping that respects it can need
    // fewer than three lines.
    const float width = static_cast<float>(font.GetStringWidth(text.c_str())) / 2.5f;

    const std::vector<std::string> lines = part.WrapText(width);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_LE(static_cast<float>(font.GetStringWidth(lines[i].c_str())), width) << lines[i];
        // Each break leaves its space at the end of the upper line, and that space counts towards
        // the width checked above. This is why joining the lines gives back the exact text.
        EXPECT_EQ(lines[i].back() == ' ', i + 1 < lines.size()) << "every word but the last keeps its space";
        joined += lines[i];
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(part.WrapText(10000.0f), std::vector<std::string>{text}) << "a short text stays one line";
    ZIRK::Filesys::g_FileManager.Clear();
}

} // namespace

TEST(TemporaryPartTest, EveryFontTheScenesNameIsBundled)
{
    const std::string resources = BuildDir() + "/resources/";
    SKIP_UNLESS_BUILT(std::filesystem::exists(resources + "font/terminus.fnt"), "the fonts are not built");
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.c_str());
    // As the scenes name them; resource paths are found in lower case.
    for (const char* path : {"font/MPlus_12b.fnt", "font/KR_Font14.fnt", "font/Upheaval.fnt",
                             "font/KettlebyFont20Bold.fnt", "font/terminus.fnt"})
    {
        ZIRK::Graphics::Font font;
        EXPECT_TRUE(font.Load(path)) << path;
        // A positive width shows that the font has usable glyphs, beyond the load having
        // succeeded.
        EXPECT_GT(font.GetStringWidth("Vault"), 0) << path;
    }
    ZIRK::Filesys::g_FileManager.Clear();
}
