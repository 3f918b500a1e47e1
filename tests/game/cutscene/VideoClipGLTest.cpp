/*
 * Plays a small generated video through VideoClip on a real GL context and reads the texture back
 * to see which frame arrived. The player's clock is moved by hand with update, so the frame due is
 * fixed by the numbers passed in and not by real time. Each test opens the clip, starts its timer,
 * advances the clock and draws, and Draw is what brings the due frame into the texture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../engine/GraphicsTestSupport.h"
#include "TempDir.h"
#include "Video/TheoraVideoClip.h"
#include "Video/TheoraVideoManager.h"
#include "VideoPictures.h"
#include "cutscene/VideoClip.h"

namespace {

using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;

class VideoClipGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GLGraphicsTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is tested here before
        // going on.
        if (IsSkipped())
            return;
        VideoSpec spec;
        spec.width = 32;
        spec.height = 32;
        spec.framesPerSecond = 15;
        // Eight frames at 15 a second last a little over half a second, and all of them fit in the
        // 16 precached frames set below.
        m_dir.WriteFile("clip.ogv", EncodePatternVideo(spec, 8, 0.0f));
        // As the video service sets the player up at start.
        g_TheoraVideoManager.setDefaultNumPrecachedFrames(16);
    }
    void TearDown() override
    {
        // The clip is closed while the graphics set up by the base fixture still exist.
        m_clip.Close();
        GLGraphicsTest::TearDown();
    }
    std::vector<uint8_t> ReadBack()
    {
        std::vector<uint8_t> texels(32 * 32 * 4);
        EXPECT_TRUE(m_clip.GetImage()->GetTexelRegion(0, 0, 32, 32, texels.data()));
        return texels;
    }

    // Members are destroyed in reverse order, so the clip goes before the directory that holds its
    // file.
    TempDir m_dir;
    VideoClip m_clip;
};

TEST_F(VideoClipGLTest, TheFrameDueOnTheClockReachesTheTexture)
{
    ASSERT_TRUE(m_clip.Open((m_dir / "clip.ogv").c_str()));
    ASSERT_TRUE(m_clip.GetImage());
    TheoraVideoClip* clip = m_clip.GetClip();
    ASSERT_NE(clip, nullptr);

    // Before the first frame is decoded the texture is the cleared, transparent one.
    m_clip.Draw({0.0f, 0.0f});
    // The index picks the fourth byte, alpha, of the texel at 16,16 in rows of 32 texels with four
    // bytes each.
    EXPECT_EQ(ReadBack()[(16 * 32 + 16) * 4 + 3], 0);

    // A little past frame 3's time: frames 0 to 2 are overtaken and frame 3 is uploaded.
    g_TheoraVideoManager.update(0.0f);
    clip->getTimer()->play();
    // 0.21 s at 15 frames a second is 3.15 frames, so frame 3 is due and frame 4 is not.
    g_TheoraVideoManager.update(0.21f);
    m_clip.Draw({0.0f, 0.0f});
    EXPECT_EQ(clip->getNumDisplayedFrames(), 1);
    EXPECT_EQ(clip->getNumDroppedFrames(), 3);
    uint8_t colour[3];
    PatternColour(3, colour);
    const std::vector<uint8_t> texels = ReadBack();
    // The samples cover the centre and points two texels in from the edges; the tolerance of 8
    // allows for lossy video coding and colour conversion.
    for (int y : {2, 16, 29})
        for (int x : {2, 16, 29})
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(texels[static_cast<size_t>((y * 32 + x) * 4 + c)], colour[c], 8)
                    << "texel " << x << "," << y << " channel " << c;

    // Between new frames the last one stays.
    m_clip.Draw({0.0f, 0.0f});
    EXPECT_EQ(ReadBack(), texels);
}

TEST_F(VideoClipGLTest, TheFrameGoesToThePictureWhateverTextureWasBoundBefore)
{
    ASSERT_TRUE(m_clip.Open((m_dir / "clip.ogv").c_str()));
    ASSERT_TRUE(m_clip.GetImage());
    // Another image drawn last leaves its texture bound, as the frame's other draws do.
    const ZIRK::Graphics::ProceduralImageHandle other = g_ImageManager.CreateProceduralImage(
        32, 32, "other", ZIRK::Graphics::Color(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(other);
    std::vector<uint8_t> before(32 * 32 * 4);
    // The other image is copied before the video is drawn; comparing it afterwards reveals a frame
    // uploaded into the wrong texture.
    ASSERT_TRUE(other->GetTexelRegion(0, 0, 32, 32, before.data()));
    other->RenderAt({0.0f, 0.0f}, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
    g_GraphicsManager.Present();

    g_TheoraVideoManager.update(0.0f);
    m_clip.GetClip()->getTimer()->play();
    // 0.01 s is well inside the first frame's 1/15 s, so frame 0 is the one expected.
    g_TheoraVideoManager.update(0.01f);
    m_clip.Draw({0.0f, 0.0f});

    uint8_t colour[3];
    PatternColour(0, colour);
    const std::vector<uint8_t> texels = ReadBack();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(texels[static_cast<size_t>((16 * 32 + 16) * 4 + c)], colour[c], 8) << "channel " << c;
    std::vector<uint8_t> after(32 * 32 * 4);
    ASSERT_TRUE(other->GetTexelRegion(0, 0, 32, 32, after.data()));
    EXPECT_EQ(after, before);
}

} // namespace
