/*
 * Works the options menu by key presses and checks the values, fonts, sounds and saved file that
 * result. OnRow opens the options screen and moves the cursor to the wanted row, and Values gives
 * the manager's own options, which tests also set directly to choose a starting point. The keys
 * then act on the row under the cursor, so a test that continues on another row has to move there
 * first.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ui/MenuHost.h"

namespace {

// Menu rows, in order: Controls, SFX, Music, MapOpacity, Fullscreen, Filter, Gamma, Popups,
// Language, ActiveCam, ExtraHUD, HUDOffset, FoundHUD, ChargeBars.
constexpr int kSfxRow = 1;
// Each row constant is also the number of Down presses from the first row, so a change in the row
// order must be followed here.
constexpr int kMusicRow = 2;
constexpr int kGammaRow = 6;
constexpr int kLanguageRow = 8;
constexpr int kCameraRow = 9;

class OptionsMenuTest : public MenuTest
{
protected:
    // Reaches the row from the game menu, as a player would, by pressing Down once for each row
    // above it. This relies on the cursor starting at row 0 and no row being skipped.
    OptionsMenu& OnRow(int row)
    {
        MenuManager& menus = Open(MENU_GAME);
        menus.SetScreen(MENU_OPTIONS);
        for (int i = 0; i < row; ++i)
            Press(GLFW_KEY_DOWN);
        return menus.Options;
    }
    Options& Values() { return m_manager->GetOptions(); }
};

// The language row switches between the default language and "jp": the menus load the fonts
// of that language only, and the texts come from its own folder, the key where it has none.
TEST_F(OptionsMenuTest, TheLanguageRowSwitchesFontsAndTextsBothWays)
{
    // Written before the switch so that the texts are there when the language is loaded. It holds
    // one key, which leaves "Kills" to show the fallback to the key itself.
    m_fixture.m_work.WriteFile("resources.jp/translationstrings.ini", "Hits=Treffer\n");
    OptionsMenu& options = OnRow(kLanguageRow);
    // Guards the row number: on another row, Enter would change a different option.
    ASSERT_STREQ(OptionsMenu::RowLabel(options.GetRow(options.GetCursor())), "Language");
    MenuManager& menus = *g_MenuManager;
    ASSERT_TRUE(menus.Font12.IsLoaded());
    EXPECT_FALSE(menus.FontJp12.IsLoaded()) << "no other language's font before the switch";
    char text[64];

    Press(GLFW_KEY_ENTER);
    EXPECT_EQ(Values().GetLanguage(), "jp");
    EXPECT_TRUE(menus.FontJp10.IsLoaded());
    EXPECT_TRUE(menus.FontJp12.IsLoaded());
    EXPECT_FALSE(menus.FontKr12.IsLoaded());
    EXPECT_FALSE(menus.FontKr14.IsLoaded());
    EXPECT_EQ(&menus.LanguageFont(), &menus.FontJp12);
    EXPECT_STREQ(g_MenuHost->Translate("Hits", text, sizeof(text)), "Treffer");
    EXPECT_STREQ(g_MenuHost->Translate("Kills", text, sizeof(text)), "Kills");
    // Draws once with the newly loaded fonts. There is no check on the result, so this just has to
    // run through.
    menus.Render();

    // The row has two values, so Right goes from "jp" back to the default instead of on to a
    // third.
    Press(GLFW_KEY_RIGHT);
    EXPECT_EQ(Values().GetLanguage(), "") << "either side switches back";
    EXPECT_FALSE(menus.FontJp10.IsLoaded());
    EXPECT_FALSE(menus.FontJp12.IsLoaded());
    EXPECT_EQ(&menus.LanguageFont(), &menus.Font12);
    EXPECT_STREQ(g_MenuHost->Translate("Hits", text, sizeof(text)), "Hits") << "no text of the old language stays";
}

// Every language code is kept as given and brings its own menu fonts, Korean too; a code that
// is no plain folder name falls back to the default language with a warning.
TEST_F(OptionsMenuTest, EachLanguageCodeIsKeptAndLoadsItsFonts)
{
    struct Case
    {
        const char* Code;
        // What the options should hold afterwards, which differs from the given code when that is
        // refused, as with "../kr".
        const char* Stored;
        bool Japanese;
        bool Korean;
    };
    const Case cases[] = {
        {"jp", "jp", true, false}, {"kr", "kr", false, true}, {"fr", "fr", false, false},
        {"", "", false, false},    {"../kr", "", false, false},
    };
    MenuManager& menus = Open(MENU_GAME);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Code);
        Values().SetLanguage(c.Code);
        // The fonts are checked after this reload, which follows the new code in the options.
        menus.ReloadForLanguage();
        EXPECT_EQ(Values().GetLanguage(), c.Stored);
        EXPECT_EQ(menus.FontJp10.IsLoaded(), c.Japanese);
        EXPECT_EQ(menus.FontJp12.IsLoaded(), c.Japanese);
        EXPECT_EQ(menus.FontKr12.IsLoaded(), c.Korean);
        EXPECT_EQ(menus.FontKr14.IsLoaded(), c.Korean);
        // Korean uses the larger of its two fonts as the language font. French has no fonts of its
        // own here and shares the default one.
        EXPECT_EQ(&menus.LanguageFont(), c.Japanese ? &menus.FontJp12 : c.Korean ? &menus.FontKr14 : &menus.Font12);
    }
    EXPECT_TRUE(m_fixture.log.Contains("Ignoring the language code \"../kr\""));
    EXPECT_FALSE(m_fixture.log.Contains("Ignoring the language code \"kr\""));
    // The code outlives the options file.
    Values().SetLanguage("kr");
    ASSERT_TRUE(Values().Save());
    // Cleared in memory after saving, so the "kr" found below can only come from the file.
    Values().SetLanguage("");
    // A copy, so that the path given to Load does not point into the object being loaded.
    const std::string path = Values().FilePath;
    Values().Load(path.c_str());
    EXPECT_EQ(Values().GetLanguage(), "kr");
}

TEST_F(OptionsMenuTest, MenuListsFourteenRowsAndWrapsUpToTheLast)
{
    OptionsMenu& options = OnRow(0);
    ASSERT_EQ(options.GetRowCount(), 14);
    EXPECT_STREQ(OptionsMenu::RowLabel(options.GetRow(13)), "ChargeBars");
    Press(GLFW_KEY_UP);
    EXPECT_EQ(options.GetCursor(), 13);
    // The wrap also scrolls the page to its end, 90 points past its resting place at -1080.
    EXPECT_EQ(g_MenuManager->GetScreenPosition(MENU_OPTIONS).Y, -1170.0f);
}

// A held side key acts at once, then from the 50th frame every tenth, every second on gamma.
TEST_F(OptionsMenuTest, HeldRightRepeatsFasterOnGamma)
{
    OptionsMenu& options = OnRow(kGammaRow);
    ASSERT_STREQ(OptionsMenu::RowLabel(options.GetRow(options.GetCursor())), "Gamma");
    Values().Gamma = 1.0f;
    // Frames 0 to 48 end before the repeat begins, so just the first press counts: one step of
    // 0.01.
    Hold(GLFW_KEY_RIGHT, 49);
    EXPECT_NEAR(Values().Gamma, 1.01f, 1e-4f);
    // Put back so that the next hold is counted from 1: four steps in 55 frames give 1.04.
    Values().Gamma = 1.0f;
    Hold(GLFW_KEY_RIGHT, 55);
    EXPECT_NEAR(Values().Gamma, 1.04f, 1e-4f) << "frames 0, 50, 52 and 54";

    // Five presses lead from the gamma row, 6, up to the sound row, 1, which repeats at the slower
    // pace.
    Press(GLFW_KEY_UP);
    Press(GLFW_KEY_UP);
    Press(GLFW_KEY_UP);
    Press(GLFW_KEY_UP);
    Press(GLFW_KEY_UP);
    ASSERT_EQ(options.GetCursor(), kSfxRow);
    Values().SFXVolume = 0.0f;
    // Frame 60 is the last of these 61 frames and brings the third step of 0.1. One frame less
    // would give 0.2.
    Hold(GLFW_KEY_RIGHT, 61);
    EXPECT_NEAR(Values().SFXVolume, 0.3f, 1e-4f) << "frames 0, 50 and 60";
}

TEST_F(OptionsMenuTest, VolumesStopAtTheirEndsAndStillPlayTheSample)
{
    OnRow(kSfxRow);
    Values().SFXVolume = 1.0f;
    Press(GLFW_KEY_RIGHT);
    EXPECT_FLOAT_EQ(Values().SFXVolume, 1.0f);
    // The sample is played although the volume was already at its top and did not change.
    EXPECT_TRUE(Played(237));

    Press(GLFW_KEY_DOWN);
    Values().SetMusicVolume(0.1f);
    Press(GLFW_KEY_LEFT);
    EXPECT_FLOAT_EQ(Values().GetMusicVolume(), 0.0f);
    // Music at zero volume is switched off, and the first step up switches it on again.
    EXPECT_FALSE(m_manager->GetMusic().IsEnabled());
    Press(GLFW_KEY_RIGHT);
    EXPECT_NEAR(Values().GetMusicVolume(), 0.1f, 1e-5f);
    EXPECT_TRUE(m_manager->GetMusic().IsEnabled());
}

TEST_F(OptionsMenuTest, CameraStyleCyclesWithEitherSideOrConfirm)
{
    OnRow(kCameraRow);
    Values().CameraStyle = 1;
    // There are two styles, so Left and Right do the same: each goes from 1 to 2 and from 2 back
    // to 1.
    const struct
    {
        int key;
        int style;
    } steps[] = {{GLFW_KEY_RIGHT, 2}, {GLFW_KEY_RIGHT, 1}, {GLFW_KEY_LEFT, 2}, {GLFW_KEY_LEFT, 1},
                 {GLFW_KEY_ENTER, 2}, {GLFW_KEY_ENTER, 1}};
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(Values().CameraStyle, step.style);
    }
}

TEST_F(OptionsMenuTest, ConfirmOnAVolumeKeepsItAndPlaysTheSample)
{
    OnRow(kSfxRow);
    Values().SFXVolume = 0.4f;
    Press(GLFW_KEY_ENTER);
    // A side key would have moved the volume by 0.1, but Confirm just lets the player hear it.
    EXPECT_FLOAT_EQ(Values().SFXVolume, 0.4f);
    EXPECT_TRUE(Played(237));
}

// On the menu canvas the sheet keeps its paper, the page's pins and the light sheet.
TEST_F(OptionsMenuTest, TheMenuSheetKeepsItsPaperAndPins)
{
    OptionsMenu& options = OnRow(0);
    g_MenuManager->Render();
    ANM2& sheet = options.GetSprite();
    ASSERT_EQ(sheet.GetLayerCount(), 11u);
    // These are the layers that the options of a paused run hide, so here they must be visible.
    for (int layer : {0, 6, 7, 8, 9, 10})
    {
        SCOPED_TRACE(layer);
        EXPECT_TRUE(sheet.GetLayer(layer)->Visible);
        EXPECT_NE(sheet.GetLayer(layer)->SpritesheetPath.find("optionsmenu.png"), std::string::npos);
    }
}

TEST_F(OptionsMenuTest, ChangesAreSavedWhenTheScreenIsLeftAndReadBack)
{
    OnRow(kMusicRow);
    Values().SetMusicVolume(0.5f);
    // Two steps of 0.1 bring the volume from 0.5 to 0.3, the value expected in the file.
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_LEFT);
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_GAME);

    // A second options object reads the file, so the value checked comes from disk and not from
    // the one still in memory.
    Options reloaded(m_manager->GetMusic(), m_manager->GetSFXManager());
    reloaded.Load((m_fixture.m_save.Path() + "/options.ini").c_str());
    EXPECT_NEAR(reloaded.MusicVolume, 0.3f, 1e-4f);
}

} // namespace
