/*
 * Renders one subtitle through the headless graphics manager and reads the resulting quads back
 * from its batches, so position and colour are checked without a window. CuePart makes the cue
 * current and draws it, DrawnCueQuads flattens the batches into a list, and the test walks that
 * list draw by draw. The order of the quads matters, because a white copy must come after the
 * shadows it covers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "Graphics/Batch.h"
#include "RequireContent.h"
#include "cutscene/PartBase.h"

namespace {

using namespace ZIRK::Graphics;

// A part that only shows its cue, from frame 0.
class CuePart : public Cutscene::PartBase
{
public:
    void Start() override
    {
        // Restarting comes first, then the advance to frame 0 makes a cue that begins there the
        // shown one; Render draws only the subtitle.
        RestartSubtitles();
        AdvanceSubtitles(0);
    }
    void Render(const ZIRK::Math::Vector2&) override { RenderSubtitle(); }
    bool IsFinished() const override { return false; }
};

struct CueQuad
{
    float Left;
    float Top;
    bool White;
};

// The top-left corner and the colour of every quad the headless manager keeps, in draw order.
std::vector<CueQuad> DrawnCueQuads()
{
    constexpr uint32_t kFloatsPerVertex = 9; // position 3, colour 4, texture coordinate 2
    std::vector<CueQuad> quads;
    for (size_t image = 0; image < g_ImageManager.GetDrawListSize(); ++image)
    {
        const ImageBase& page = *g_ImageManager.GetDrawListImage(image);
        for (size_t b = 0; b < page.GetOpaqueBatchCount(); ++b)
        {
            const Batch& batch = *page.GetOpaqueBatch(b);
            EXPECT_EQ(batch.Vertices.GetElementSize(), kFloatsPerVertex * sizeof(float));
            // Four vertices make a quad, and the bound first + 3 leaves out an incomplete group at
            // the end.
            for (uint32_t first = 0; first + 3 < batch.Vertices.GetCount(); first += 4)
            {
                // The first vertex stands for the whole quad: floats 0 and 1 are its left and top,
                // and float 3 is the first colour component, enough to tell white from black.
                const auto* corner = reinterpret_cast<const float*>(batch.Vertices.At(first));
                quads.push_back({corner[0], corner[1], corner[3] == 1.0f});
            }
        }
    }
    return quads;
}

class SubtitleDrawTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    void TearDown() override
    {
        // The file manager is global, so the resource root set by the test is cleared before the
        // base fixture is torn down.
        ZIRK::Filesys::g_FileManager.Clear();
        GraphicsTest::HeadlessGraphicsTest::TearDown();
    }
};

// Each line is drawn white over eight black copies, one pixel off in every direction, centred
// on the screen and 18 pixels above the bottom.
TEST_F(SubtitleDrawTest, ALineIsWhiteOverABlackCopyOnePixelOffEachWay)
{
    const std::string resources = BuildDir() + "/resources/";
    SKIP_UNLESS_BUILT(std::filesystem::exists(resources + "font/mplus_12b.fnt"), "the fonts are not built");
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.c_str());
    Cutscene::Subtitle cue;
    cue.endFrame = 10;
    cue.lines[0] = u"Vault";
    cue.lineCount = 1;
    CuePart part;
    part.SetSubtitles({cue});
    part.Start();
    ASSERT_NE(part.GetShownSubtitle(), nullptr);
    g_GraphicsManager.BeginFrame();
    part.Render(ZIRK::Math::Vector2());

    const std::vector<CueQuad> quads = DrawnCueQuads();
    // Per row of shadows, the black copies then the white line: 3, 2 and 3 copies.
    const int copies[] = {3, 2, 3};
    // Eleven draws make up the line: eight black ones and a white one after each of the three
    // rows. Each draw adds one quad per glyph, so quads[n * glyphs] is the first glyph of draw n.
    const size_t glyphs = quads.size() / 11;
    ASSERT_EQ(quads.size(), glyphs * 11);
    ASSERT_GT(glyphs, 0u);
    // Draws 0 to 2 are the upper shadows, which makes draw 3 the first white line and the
    // reference for all offsets.
    const CueQuad& line = quads[3 * glyphs];
    ASSERT_TRUE(line.White);
    EXPECT_FLOAT_EQ(line.Left, 222.0f) << "centred on 480";
    EXPECT_FLOAT_EQ(line.Top, 237.0f) << "one line above the bottom of 270";
    size_t draw = 0;
    for (int row = -1; row <= 1; ++row)
    {
        for (int copy = 0; copy < copies[row + 1]; ++copy, ++draw)
        {
            // A row of three copies gives columns -1, 0 and 1; the middle row of two gives -1 and
            // 1, skipping the centre where the white line itself goes.
            const int column = copies[row + 1] == 2 ? copy * 2 - 1 : copy - 1;
            const CueQuad& shadow = quads[draw * glyphs];
            SCOPED_TRACE(testing::Message() << "copy at " << column << "," << row);
            EXPECT_FALSE(shadow.White);
            EXPECT_FLOAT_EQ(shadow.Left, line.Left + static_cast<float>(column));
            EXPECT_FLOAT_EQ(shadow.Top, line.Top + static_cast<float>(row));
        }
        // The inner loop leaves draw on the white line of this row, which is draw 3, 6 or 10; the
        // increment below moves on to the next row's shadows.
        EXPECT_TRUE(quads[draw * glyphs].White);
        EXPECT_FLOAT_EQ(quads[draw * glyphs].Left, line.Left);
        ++draw;
    }
}

} // namespace
