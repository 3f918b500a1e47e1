/*
 * Checks how Options loads, repairs and saves options.ini, and how it reads the separate switches
 * in config.ini. Most tests write a file into a temporary save folder, call Load, and compare the
 * fields, the log or the bytes that Save writes back. Loading also reaches outside the object: it
 * sets the language folder in the global file manager and can switch the music off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Sound/SoundSourceBase.h"
#include "TempDir.h"
#include "app/Options.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

namespace {

// The exact bytes Save must produce for default settings: key order, four decimals for fractions,
// CRLF line ends and a closing blank line all count. LoadWith also uses it as its base, so a
// changed default must be changed here too.
const std::string kDefaultFile =
    "[Options]\r\nLanguage=\r\nMusicVolume=0.3000\r\nSFXVolume=0.3000\r\nMapOpacity=0.3000\r\nFullscreen=0\r\n"
    "Filter=0\r\nExposure=1.0000\r\nGamma=1.2000\r\nControllerHotplug=1\r\nPopUps=1\r\nCameraStyle=1\r\n"
    "ShowRecentItems=0\r\nHudOffset=0.0000\r\nTryImportSave=0\r\nFoundHUD=0\r\nEnableMods=1\r\nRumbleEnabled=1\r\n"
    "ChargeBars=0\r\nMaxScale=99\r\nMaxRenderScale=2\r\nVSync=1\r\nPauseOnFocusLost=1\r\nCloudSaves=1\r\n"
    "MouseControl=0\r\nBossHpOnBottom=1\r\nAnnouncerVoiceMode=0\r\nConsoleFont=0\r\nFadedConsoleDisplay=0\r\n"
    "SaveCommandHistory=1\r\nWindowWidth=960\r\nWindowHeight=540\r\nWindowPosX=8\r\nWindowPosY=32\r\n\r\n";

// Options is built on references to the music and sound managers, so m_music and m_sfx must stay
// declared before m_options.
class OptionsTest : public ::testing::Test
{
protected:
    // Both managers are global, so a read-only flag or a language folder left by one test would
    // otherwise reach the next.
    void TearDown() override
    {
        ZIRK::Filesys::g_SaveDataManager.SetWritable(true);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    std::string Path() const { return m_save / "options.ini"; }
    std::string Saved() const { return m_save.ReadFile("options.ini"); }
    // Loads a file holding the default text with one line replaced or added.
    void LoadWith(const std::string& line)
    {
        // The extra line goes after the full default text, so a key may appear twice and the later
        // one must win: SFXVolume=-1 ends as 0.0, not as the earlier 0.3.
        m_save.WriteFile("options.ini", kDefaultFile + line + "\r\n");
        m_options.Load(Path().c_str());
    }

    CapturedLog m_log;
    TempDir m_save;
    Music m_music;
    SFXManager m_sfx;
    Options m_options{m_music, m_sfx};
};

TEST_F(OptionsTest, MissingFileIsWrittenWithTheDefaults)
{
    m_options.Load(Path().c_str());
    EXPECT_EQ(Saved(), kDefaultFile);
    EXPECT_TRUE(m_log.Contains("No options at " + Path() + ", writing the defaults"));
}

TEST_F(OptionsTest, WrittenFileReadsBackByteForByte)
{
    // Apart from ControllerHotplug, each value differs from its default, so a key that Load skips
    // or Save drops shows up in the comparison.
    const std::string file =
        "[Options]\r\nLanguage=fr\r\nMusicVolume=0.5500\r\nSFXVolume=0.1250\r\nMapOpacity=1.0000\r\nFullscreen=1\r\n"
        "Filter=1\r\nExposure=1.5000\r\nGamma=0.8000\r\nControllerHotplug=1\r\nPopUps=0\r\nCameraStyle=2\r\n"
        "ShowRecentItems=1\r\nHudOffset=0.4000\r\nTryImportSave=1\r\nFoundHUD=1\r\nEnableMods=0\r\n"
        "RumbleEnabled=0\r\nChargeBars=1\r\nMaxScale=3\r\nMaxRenderScale=1\r\nVSync=0\r\nPauseOnFocusLost=0\r\n"
        "CloudSaves=0\r\nMouseControl=1\r\nBossHpOnBottom=0\r\nAnnouncerVoiceMode=2\r\nConsoleFont=1\r\n"
        "FadedConsoleDisplay=1\r\nSaveCommandHistory=0\r\nWindowWidth=1280\r\nWindowHeight=720\r\n"
        "WindowPosX=100\r\nWindowPosY=200\r\n\r\n";
    m_save.WriteFile("options.ini", file);
    m_options.Load(Path().c_str());
    EXPECT_EQ(m_options.Language, "fr");
    EXPECT_STREQ(ZIRK::Filesys::g_FileManager.GetLanguageRoot(), "resources.fr/");
    EXPECT_FLOAT_EQ(m_options.MusicVolume, 0.55f);
    EXPECT_EQ(m_options.CameraStyle, 2);
    EXPECT_EQ(m_options.WindowWidth, 1280);
    EXPECT_EQ(m_options.Fullscreen, 1);

    // With the source file gone, a match can only come from what Save writes.
    std::filesystem::remove(Path());
    ASSERT_TRUE(m_options.Save());
    EXPECT_EQ(Saved(), file);
}

TEST_F(OptionsTest, OutOfRangeValuesAreReplaced)
{
    struct Case
    {
        const char* line;
        std::function<bool(const Options&)> holds;
    };
    // Out of range values are treated in two ways. Volumes and HudOffset are clamped, so 7 becomes
    // 1 and -1 becomes 0, while the other numbers, and any nan or inf, go back to the default. One
    // bad window coordinate resets the pair to 8, 32, and 65535 is still accepted.
    const Case cases[] = {
        {"WindowPosX=-20", [](const Options& o) { return o.WindowPosX == 8 && o.WindowPosY == 32; }},
        {"WindowPosY=70000", [](const Options& o) { return o.WindowPosX == 8 && o.WindowPosY == 32; }},
        {"WindowPosX=65535", [](const Options& o) { return o.WindowPosX == 65535; }},
        {"MusicVolume=7", [](const Options& o) { return o.MusicVolume == 1.0f; }},
        {"SFXVolume=-1", [](const Options& o) { return o.SFXVolume == 0.0f; }},
        {"MusicVolume=nan", [](const Options& o) { return o.MusicVolume == 0.3f; }},
        {"MapOpacity=inf", [](const Options& o) { return o.MapOpacity == 0.3f; }},
        {"Gamma=0", [](const Options& o) { return o.Gamma == 1.2f; }},
        {"Exposure=-2", [](const Options& o) { return o.Exposure == 1.0f; }},
        {"HudOffset=3", [](const Options& o) { return o.HudOffset == 1.0f; }},
        {"WindowWidth=0", [](const Options& o) { return o.WindowWidth == 960; }},
        {"WindowHeight=99999", [](const Options& o) { return o.WindowHeight == 540; }},
        {"Language=kr", [](const Options& o) { return o.Language == "kr"; }},
        {"Language=../../etc", [](const Options& o) { return o.Language.empty(); }},
    };
    for (const Case& c : cases)
    {
        LoadWith(c.line);
        EXPECT_TRUE(c.holds(m_options)) << c.line;
    }
    // This looks at the folder left by the last case, so the rejected language must stay at the
    // end of the table, after the accepted one.
    EXPECT_EQ(ZIRK::Filesys::g_FileManager.GetLanguageRoot(), nullptr);
}

TEST_F(OptionsTest, ADamagedValueFallsBackToItsDefaultAndIsNamedInTheLog)
{
    struct Case
    {
        const char* line;
        const char* said;
        std::function<bool(const Options&)> holds;
    };
    // The message gives the key, the text as found in the file and the default in short form, 0.3
    // rather than 0.3000.
    const Case cases[] = {
        {"MusicVolume=loud", "The value of MusicVolume (loud) cannot be used; it stays 0.3",
         [](const Options& o) { return o.MusicVolume == 0.3f; }},
        {"MaxScale=--", "The value of MaxScale (--) cannot be used; it stays 99",
         [](const Options& o) { return o.MaxScale == 99; }},
        {"MapOpacity=inf", "The value of MapOpacity (inf) cannot be used; it stays 0.3",
         [](const Options& o) { return o.MapOpacity == 0.3f; }},
        {"WindowWidth=0", "The value of WindowWidth (0) cannot be used; it stays 960",
         [](const Options& o) { return o.WindowWidth == 960; }},
    };
    for (const Case& c : cases)
    {
        LoadWith(c.line);
        EXPECT_TRUE(c.holds(m_options)) << c.line;
        EXPECT_TRUE(m_log.Contains(c.said)) << c.line << "\n" << m_log.Text();
    }
    EXPECT_FALSE(m_log.Contains("The value of SFXVolume")) << "a good value is not named";
}

TEST_F(OptionsTest, GarbledFileGivesDefaultsAndIsKeptAside)
{
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    const std::string junk("\x01\x7f\xff\x00garbage\x00\xfe", 14);
    // The second content is 65537 bytes, one more than 64 KiB. Its pass also shows that an older
    // .bad file is replaced, since the name is already taken by then.
    for (const std::string& contents : {junk, std::string(64 * 1024 + 1, 'x')})
    {
        m_save.WriteFile("options.ini", contents);
        m_options.Load(Path().c_str());
        EXPECT_EQ(m_options.MusicVolume, 0.3f);
        EXPECT_EQ(Saved(), kDefaultFile);
        EXPECT_EQ(m_save.ReadFile("options.ini.bad"), contents);
    }
    EXPECT_TRUE(m_log.Contains("options.ini holds no options; it is kept as .bad and the defaults are used"));
}

TEST_F(OptionsTest, MutedMusicIsWrittenAsSilentAndStaysOff)
{
    LoadWith("MusicVolume=0.6000");
    EXPECT_TRUE(m_music.IsEnabled());
    m_music.Disable();
    EXPECT_EQ(m_options.GetMusicVolume(), 0.0f);
    ASSERT_TRUE(m_options.Save());
    // The leading line break ties the match to the start of a line, so the whole key is compared.
    EXPECT_NE(Saved().find("\r\nMusicVolume=0.0000\r\n"), std::string::npos);

    // Music is switched on again first, so that only the zero volume in the file can turn it off
    // during Load.
    m_music.Enable();
    m_options.Load(Path().c_str());
    EXPECT_FALSE(m_music.IsEnabled());
    EXPECT_EQ(m_options.MusicVolume, 0.0f);
}

TEST_F(OptionsTest, BrightnessAndContrastAreReadButNeverWritten)
{
    // The embedded line break makes LoadWith add two keys at once.
    LoadWith("Brightness=0.2500\r\nContrast=1.5");
    EXPECT_FLOAT_EQ(m_options.Brightness, 0.25f);
    EXPECT_FLOAT_EQ(m_options.Contrast, 1.5f);
    ASSERT_TRUE(m_options.Save());
    EXPECT_EQ(Saved(), kDefaultFile);
}

TEST_F(OptionsTest, TheScriptMemoryLimitIsReadInMebibytesWithinItsRangeAndNeverWritten)
{
    struct Case
    {
        const char* line;
        int limit;
    };
    // The accepted range is 1 to 4096. The same Options object serves all cases, so the 0 after
    // 4096 shows that a bad value gives the default 256 and not the limit loaded before it.
    const Case cases[] = {
        {"", 256}, {"LuaMemoryLimit=512", 512}, {"LuaMemoryLimit=1", 1}, {"LuaMemoryLimit=4096", 4096},
        {"LuaMemoryLimit=0", 256}, {"LuaMemoryLimit=4097", 256}, {"LuaMemoryLimit=-3", 256},
    };
    for (const Case& c : cases)
    {
        LoadWith(c.line);
        EXPECT_EQ(m_options.LuaMemoryLimit, c.limit) << c.line;
        ASSERT_TRUE(m_options.Save());
        EXPECT_EQ(Saved(), kDefaultFile) << c.line;
    }
}

TEST_F(OptionsTest, UnwritableFolderIsLoggedAndNothingIsWritten)
{
    // The first Load creates the file while writing is still allowed. It is then removed, so that
    // its absence later proves Save wrote nothing.
    m_options.Load(Path().c_str());
    std::filesystem::remove(Path());
    ZIRK::Filesys::g_SaveDataManager.SetWritable(false);
    EXPECT_FALSE(m_options.Save());
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(m_log.Contains("[WARN] - [warn] could not opn " + Path() + " for writing. options will not be saved.\n"));
}

TEST_F(OptionsTest, ConfigSwitchesDefaultToOn)
{
    TempDir resources;
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.Path().c_str());
    // Set to 0 beforehand, so the 1 after LoadConfig must come from the default for an absent
    // config.ini.
    m_options.EnableBloom = 0;
    m_options.LoadConfig();
    EXPECT_EQ(m_options.EnableBloom, 1);
    EXPECT_EQ(m_options.EnableInterpolation, 1);

    // Both 0 and false switch a setting off, and the keys left out stay at 1.
    resources.WriteFile("config.ini", "EnableBloom=0\nEnableInterpolation=false\nEnableFilter=0\n");
    m_options.LoadConfig();
    EXPECT_EQ(m_options.EnableBloom, 0);
    EXPECT_EQ(m_options.EnableInterpolation, 0);
    EXPECT_EQ(m_options.EnableFilter, 0);
    EXPECT_EQ(m_options.EnableColorCorrection, 1);
    EXPECT_EQ(m_options.EnableWaterSurface, 1);
}

TEST(OptionsRefreshTest, VerticalSyncOnlyNearMultiplesOfSixtyHertz)
{
    // A rate may be one off a multiple: 59 and 61 pass beside 60, and 120 is twice 60. 144 is 24
    // away from 120 and fails. A rate of 0 also passes.
    for (int hz : {0, 59, 60, 61, 120})
        EXPECT_TRUE(Options::IsRefreshRateSyncable(hz)) << hz;
    for (int hz : {50, 75, 90, 144, 165})
        EXPECT_FALSE(Options::IsRefreshRateSyncable(hz)) << hz;
}

} // namespace
