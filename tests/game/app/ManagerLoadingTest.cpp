/*
 * Checks which loading picture the Manager draws, and also that it notices a gamepad and loads its
 * fonts. The picture tests write small images into the working folder, have LoadLoadingImage pick
 * among them, then step Update and draw into an emptied list to see what was queued. Pictures are
 * told apart by their width, or by being the same image object as before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../../engine/ImageDecoderTestSupport.h"
#include "BuildDir.h"
#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "ManagerTestSupport.h"

namespace {

using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;

// A Manager on the headless graphics manager, so images keep their texels in memory and
// drawing only fills the frame's draw list.
class ManagerLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        // Must come before Start, which loads the fonts.
        InstallBundledFontAs("terminus");
        m_manager = &m_fixture.Start();
    }

    // The font the build generates, under one of the names the content asks for (resource
    // paths are looked up in lower case).
    void InstallBundledFontAs(const std::string& name)
    {
        // Only the .fnt file takes the wanted name; its page image keeps the name it was generated
        // with. A second font therefore finds the image already there, and without skip_existing
        // the copy would throw.
        const std::string generated = BuildDir() + "/resources/fonts/dejavusans12";
        std::filesystem::create_directories(m_fixture.m_work / "resources/font");
        std::filesystem::copy_file(generated + ".fnt", m_fixture.m_work / ("resources/font/" + name + ".fnt"));
        std::filesystem::copy_file(generated + "_0.png", m_fixture.m_work / "resources/font/dejavusans12_0.png",
                                   std::filesystem::copy_options::skip_existing);
    }
    void TearDown() override
    {
        m_fixture.Stop();
        g_ImageManager.ClearDrawList();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    // Writes an opaque white picture four pixels high. Four bytes for each pixel make 256 bytes at
    // a width of 16.
    void WriteImage(const std::string& name, uint32_t width)
    {
        ImageDecoderTestSupport::PngDescription png;
        png.width = width;
        png.height = 4;
        png.pixels.assign(width * 4 * 4, 0xFF);
        const std::vector<uint8_t> bytes = ImageDecoderTestSupport::WritePng(png);
        m_fixture.WriteResource("resources/gfx/ui/loadimages/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // The image drawn on the current pass, or null.
    ZIRK::Graphics::ImageBase* Drawn(float alpha = 1.0f)
    {
        // Emptied first, so what is counted below was drawn by this call. Two or more queued
        // images give null, just as none does.
        g_ImageManager.ClearDrawList();
        m_manager->RenderLoadingImage(alpha);
        return g_ImageManager.GetDrawListSize() == 1 ? g_ImageManager.GetDrawListImage(0) : nullptr;
    }
    // Does nothing once the counter has reached frame, so a test must ask for its frames in rising
    // order.
    void AdvanceTo(int frame)
    {
        while (m_manager->GetFrameCounter() < frame)
            m_manager->Update();
    }

    ManagerFixture m_fixture;
    Manager* m_manager = nullptr;
};

TEST_F(ManagerLoadingTest, PairAlternatesEveryEightPasses)
{
    WriteImage("loadimages-002.png", 16);
    WriteImage("loadimages-002_2.png", 24);
    m_manager->LoadLoadingImage(57);

    ZIRK::Graphics::ImageBase* first = Drawn();
    ASSERT_NE(first, nullptr) << "57 wraps around to the pair numbered 2";
    EXPECT_EQ(first->GetWidth(), 16u);
    // Pass 8 opens the second picture's turn, and pass 16 goes back to the first.
    AdvanceTo(8);
    ASSERT_NE(Drawn(), nullptr);
    EXPECT_EQ(Drawn()->GetWidth(), 24u);
    AdvanceTo(16);
    EXPECT_EQ(Drawn(), first);
}

TEST_F(ManagerLoadingTest, MissingSecondPictureShowsTheFirstThroughout)
{
    WriteImage("wavemode/loadimages-g001.png", 16);
    // Set before loading, as the difficulty decides which folder the picture is taken from.
    m_manager->SetLoadingDifficulty(2);
    m_manager->LoadLoadingImage(20);
    ZIRK::Graphics::ImageBase* first = Drawn();
    ASSERT_NE(first, nullptr) << "wave picture 20 wraps around to 1";
    // Pass 9 falls in the second picture's turn, where a pair would have switched.
    AdvanceTo(9);
    EXPECT_EQ(Drawn(), first);

    // Without any picture nothing is drawn.
    m_manager->SetLoadingDifficulty(0);
    // No picture was written for this difficulty, and the wave picture loaded before must not
    // linger.
    m_manager->LoadLoadingImage(5);
    EXPECT_EQ(Drawn(), nullptr);
}

TEST_F(ManagerLoadingTest, FirstGamepadDrivesTheMenus)
{
    EXPECT_FALSE(m_manager->AnyControllerConnected()) << "the keyboard is not a controller";
    m_fixture.m_platform.PlugStandardPad();
    // Detection runs between two updates on the test's thread, so the pad is known without
    // waiting.
    ZIRK::Input::g_InputManager.Update();
    ZIRK::Input::g_InputManager.RunDetection();
    ZIRK::Input::g_InputManager.Update();
    ASSERT_TRUE(m_manager->AnyControllerConnected());
    EXPECT_GT(m_manager->GetActiveControllerIndex(), 0);
}

TEST_F(ManagerLoadingTest, FontsLoadWithTheContentAndTheConsoleFontSurvivesAReload)
{
    EXPECT_TRUE(m_manager->GetFont(Manager::FONT_TERMINUS).IsLoaded());
    EXPECT_FALSE(m_manager->GetFont(Manager::FONT_UPHEAVAL).IsLoaded()) << "not bundled under that name";

    // Added after the start, so only the reload can find it.
    InstallBundledFontAs("upheaval");
    m_manager->ReloadContent();
    EXPECT_TRUE(m_manager->GetFont(Manager::FONT_TERMINUS).IsLoaded());
    EXPECT_TRUE(m_manager->GetFont(Manager::FONT_UPHEAVAL).IsLoaded());
    EXPECT_GT(m_manager->GetFont(Manager::FONT_UPHEAVAL).GetStringWidth("Harrowdeep"), 0);
}

} // namespace
