/*
 * Checks the Continue entry of the game screen, its card and the request it hands to the Manager.
 * OpenSlot writes the slot's files, loads them and opens the menu; the tests then press keys and
 * step frames. Drawing is checked through text logs attached to the menu and the mod code, which
 * tell the one drawing of the card into its image from the repeated showing of that image. The mod
 * tests add a character of their own before the slot is opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "app/ModProgramHost.h"
#include "entity/EntityConfig.h"
#include "mods/ModDrawLog.h"
#include "mods/ModManager.h"
#include "save/GameState.h"
#include "ui/MenuDrawLog.h"
#include "Graphics/ProceduralImageBase.h"

namespace {

// A special seed the saved run was started with.
constexpr int32_t kSavedSeedEffect = 3;

// OpenSlot writes at most one run file for each of these, so a saved run and a rerun are not set
// up together.
enum class Left
{
    Nothing,
    SavedRun,
    Rerun,
};

// The game screen of slot 1 after the slot was left with a saved run, a rerun or neither.
class GameMenuContinueTest : public MenuTest
{
protected:
    // Loads the slot twice: first to have its progress to edit, then again after the files are
    // written, so that the menu opens on what is on disk. The player type goes into the state in
    // memory and reaches the slot only for SavedRun or Rerun.
    MenuManager& OpenSlot(Left left, int32_t playerType = 0)
    {
        m_manager->LoadPersistentGameData(1);
        PersistentGameData& progress = m_manager->GetPersistentGameData();
        // The slot that has earned reruns keeps one.
        progress.EditRecord().Achievements[337] = left == Left::Rerun ? 1 : 0;
        progress.Dirty = true;
        // The achievement has to be on disk before the second load of the slot.
        progress.Save(false);
        auto state = std::make_unique<GameState>();
        state->Difficulty = 1;
        state->Player.PlayerType = playerType;
        // A run saved with mods on is only continued with mods on.
        state->ModsEnabled = g_ModManager.AnyModEnabled() ? 1 : 0;
        state->RunSeeds.StartSeed = 0x12345678u;
        state->RunSeeds.Effects.set(kSavedSeedEffect);
        if (left == Left::SavedRun)
        {
            state->RunPath = ::Manager::GetSlotFileName(::Manager::SlotFile::GameState, 1, false);
            EXPECT_TRUE(state->Save());
        }
        if (left == Left::Rerun)
        {
            state->RerunPath = ::Manager::GetSlotFileName(::Manager::SlotFile::RerunState, 1, false);
            EXPECT_TRUE(state->SaveRerun());
        }
        EXPECT_TRUE(m_manager->LoadPersistentGameData(1));
        return Open(MENU_GAME);
    }
    // Frames until the screen hands the run to the Manager; false when it never does.
    bool RunRequested()
    {
        // The limit turns a request that never comes into a failed test instead of an endless
        // loop. The loop stops at the first frame with a request, so the caller can still look at
        // the fade as it was then.
        for (int frame = 0; frame < 200; ++frame)
        {
            Frames(1);
            if (m_manager->GetRunStartRequest().pending != 0)
                return true;
        }
        return false;
    }
};

TEST_F(GameMenuContinueTest, TheContinueEntryFollowsWhatTheSlotHolds)
{
    struct Case
    {
        const char* Name;
        Left Slot;
        int Look;
        bool Card;
        int Cursor;
        int UpFromNewRun;
        int DownFromNewRun;
    };
    // With nothing to continue, down from New Run passes over Continue to Challenges. A rerun
    // makes Continue reachable but leaves the cursor on New Run and shows no card.
    const Case cases[] = {
        {"nothing", Left::Nothing, 1, false, GameMenu::ENTRY_NEW_RUN, GameMenu::ENTRY_OPTIONS,
         GameMenu::ENTRY_CHALLENGES},
        {"a saved run", Left::SavedRun, 0, true, GameMenu::ENTRY_CONTINUE, GameMenu::ENTRY_OPTIONS,
         GameMenu::ENTRY_CONTINUE},
        {"a rerun", Left::Rerun, 2, false, GameMenu::ENTRY_NEW_RUN, GameMenu::ENTRY_OPTIONS, GameMenu::ENTRY_CONTINUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        MenuManager& menus = OpenSlot(c.Slot);
        EXPECT_EQ(GameMenu::ContinueState(), c.Look);
        EXPECT_EQ(menus.Game.GetCursor(), c.Cursor);
        Frames(20);
        EXPECT_EQ(menus.Game.IsCardShown(), c.Card) << "the card opens on a saved run only";
        // A saved run starts on Continue, which lies below New Run, so the cursor is first brought
        // to the same place in each case.
        while (menus.Game.GetCursor() != GameMenu::ENTRY_NEW_RUN)
            Press(GLFW_KEY_UP);
        Press(GLFW_KEY_UP);
        EXPECT_EQ(menus.Game.GetCursor(), c.UpFromNewRun);
        // The first press returns from Options to New Run, the second makes the move under test.
        Press(GLFW_KEY_DOWN);
        Press(GLFW_KEY_DOWN);
        EXPECT_EQ(menus.Game.GetCursor(), c.DownFromNewRun);
        Frames(20);
        // A rerun also ends on Continue here, so the cursor alone does not open the card.
        EXPECT_EQ(menus.Game.IsCardShown(), c.Card && c.DownFromNewRun == GameMenu::ENTRY_CONTINUE);
        m_fixture.Stop();
        // At most one of the two files exists; remove returns false for the other and does not
        // throw for it.
        std::filesystem::remove(::Manager::GetSlotFileName(::Manager::SlotFile::GameState, 1, false));
        std::filesystem::remove(::Manager::GetSlotFileName(::Manager::SlotFile::RerunState, 1, false));
        // The next case runs on the Manager that Start returns, so the fixture's pointer has to
        // follow it.
        m_manager = &m_fixture.Start();
    }
}

TEST_F(GameMenuContinueTest, ConfirmingContinueAsksForTheSavedRunOrTheRerunAfterTheFade)
{
    struct Case
    {
        const char* Name;
        Left Slot;
        bool ContinueRun;
        bool ContinueRerun;
    };
    const Case cases[] = {{"a saved run", Left::SavedRun, true, false}, {"a rerun", Left::Rerun, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        MenuManager& menus = OpenSlot(c.Slot);
        // A saved run opens with the cursor on Continue already; a rerun needs one step down from
        // New Run.
        if (menus.Game.GetCursor() != GameMenu::ENTRY_CONTINUE)
            Press(GLFW_KEY_DOWN);
        ASSERT_EQ(menus.Game.GetCursor(), GameMenu::ENTRY_CONTINUE);
        // The key is held for a single frame so that the checks below see the fade just begun,
        // with no request made yet.
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_PRESS);
        Frames(1);
        ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_RELEASE);
        EXPECT_TRUE(menus.FadingOut);
        EXPECT_EQ(menus.NextRunSeeds.GetStartSeed(), 0x12345678u) << "the next run takes the saved run's seeds";
        EXPECT_EQ(menus.NextRunSeeds.HasSeedEffect(kSavedSeedEffect), c.ContinueRun)
            << "a saved run keeps its special seeds; the rerun file has none";
        EXPECT_EQ(m_manager->GetRunStartRequest().pending, 0) << "nothing before the fade has covered the screen";
        ASSERT_TRUE(RunRequested());
        EXPECT_GE(menus.FadeOutAlpha, 1.0f);
        // The two flags exclude each other: a saved run sets only the first, a rerun only the
        // second.
        EXPECT_EQ(m_manager->GetRunStartRequest().continueRun != 0, c.ContinueRun);
        EXPECT_EQ(m_manager->GetRunStartRequest().continueRerun != 0, c.ContinueRerun);
        m_fixture.Stop();
        std::filesystem::remove(::Manager::GetSlotFileName(::Manager::SlotFile::GameState, 1, false));
        std::filesystem::remove(::Manager::GetSlotFileName(::Manager::SlotFile::RerunState, 1, false));
        m_manager = &m_fixture.Start();
    }
}

// A one-layer sprite with one single-frame animation named after a character.
std::string CharacterSprite(const std::string& name)
{
    // The root frame and the layer's frame share these attributes; the layer adds pivot, size and
    // crop.
    const std::string frame = "XPosition=\"0\" YPosition=\"0\" Delay=\"1\" Visible=\"true\" XScale=\"100\" "
                              "YScale=\"100\" Rotation=\"0\" Interpolated=\"false\"";
    return "<AnimatedActor><Content><Spritesheets><Spritesheet Id=\"0\" Path=\"sheet.png\"/></Spritesheets>"
           "<Layers><Layer Id=\"0\" Name=\"face\" SpritesheetId=\"0\"/></Layers><Nulls/><Events/></Content>"
           "<Animations DefaultAnimation=\"" + name + "\"><Animation Name=\"" + name +
           "\" FrameNum=\"1\" Loop=\"false\"><RootAnimation><Frame " + frame +
           "/></RootAnimation><LayerAnimations><LayerAnimation LayerId=\"0\" Visible=\"true\"><Frame " + frame +
           " XPivot=\"0\" YPivot=\"0\" Width=\"16\" Height=\"16\" XCrop=\"0\" YCrop=\"0\"/></LayerAnimation>"
           "</LayerAnimations><NullAnimations/><Triggers/></Animation></Animations></AnimatedActor>";
}

// The same slot with a mod that adds a character (type 18) and its portraits.
class GameMenuModCharacterTest : public GameMenuContinueTest
{
protected:
    void SetUp() override
    {
        GameMenuContinueTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so this one
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_mods.WriteFile("alpha/metadata.xml", "<metadata><name>Alpha</name><version>1</version></metadata>");
        // The name is the link to the sprites: their animation is called Wanderer too.
        m_mods.WriteFile("alpha/content/players.xml",
                         "<players><player name=\"Wanderer\" skin=\"skin.png\" hp=\"2\" /></players>");
        for (const char* file : {"charactermenu", "characterportraits", "death screen"})
            m_mods.WriteFile(std::string("alpha/content/gfx/") + file + ".anm2", CharacterSprite("Wanderer"));
        // ReloadMods is given no path, so the folder must be set here before it is called. The
        // copy is bounded by the size of the buffer.
        std::snprintf(ModDataPath, sizeof(ModDataPath), "%s", m_mods.Path().c_str());
        ModManager::InstallProgramHost(&m_host);
        g_ModManager.ReloadMods();
        ModDrawLog::Attach(&m_draws);
    }
    void TearDown() override
    {
        // The log and the host are members lent to the program by address, so both are taken back
        // before the fixture is destroyed. The menu stops before the mods it may show are cleared.
        ModDrawLog::Attach(nullptr);
        m_fixture.Stop();
        g_ModManager.ClearMods();
        ModManager::InstallProgramHost(nullptr);
        ModDataPath[0] = '\0';
        GameMenuContinueTest::TearDown();
    }

    ModProgramHost m_host;
    TempDir m_mods;
    ModDrawLog m_draws;
};

// The portrait goes into the card's image as the card opens, and not every frame.
TEST_F(GameMenuModCharacterTest, TheCardOfARunWithAModsCharacterDrawsItsPortraitFromTheMod)
{
    // Nineteen players are numbered 0 to 18, which makes the added one type 18.
    ASSERT_EQ(GetEntityConfig()->Players.size(), 19u);
    // Drops what was drawn earlier, so the portrait found below comes from opening the slot.
    m_draws.Text.clear();
    MenuManager& menus = OpenSlot(Left::SavedRun, 18);
    EXPECT_NE(m_draws.Text.find("player portrait Wanderer at 128"), std::string::npos) << m_draws.Text;
    m_draws.Text.clear();
    Frames(20);
    ASSERT_TRUE(menus.Game.IsCardShown());
    // Drawn by hand, so that the log is known to cover a drawing of the open card.
    menus.Game.Render();
    EXPECT_EQ(m_draws.Text.find("player portrait"), std::string::npos) << "the frames show the image";
}

// A saved run is continued only under the modding state it was saved in: leaving the mods
// screen after switching the mod off reads the slot's run again, which is then not offered;
// switching the mod back on offers it again. Leaving without a change reads nothing.
TEST_F(GameMenuModCharacterTest, LeavingTheModsScreenAfterAChangeReadsTheSlotsRunAgain)
{
    // The mod is on at this point, so OpenSlot stores the run as one saved with mods.
    MenuManager& menus = OpenSlot(Left::SavedRun);
    ASSERT_TRUE(m_manager->HasSavedRun());
    // With this option off the mods screen ignores Enter, and the visits below would change
    // nothing.
    m_manager->GetOptions().EnableMods = 1;
    // The first visit switches the only mod off, the second changes nothing and the run stays
    // away, the third switches the mod on and the run is back.
    const struct
    {
        int Presses;
        bool Offered;
    } visits[] = {{1, false}, {0, false}, {1, true}};
    for (const auto& visit : visits)
    {
        menus.SetScreen(MENU_MODS);
        for (int i = 0; i < visit.Presses; ++i)
            Press(GLFW_KEY_ENTER);
        // Opening the slot has logged loads of its own, so only the text after this mark tells
        // whether Escape caused another.
        const size_t mark = m_fixture.log.Text().size();
        Press(GLFW_KEY_ESCAPE);
        ASSERT_EQ(menus.GetScreen(), MENU_GAME);
        EXPECT_EQ(g_ModManager.AnyModEnabled(), visit.Offered);
        EXPECT_EQ(m_manager->HasSavedRun(), visit.Offered);
        EXPECT_EQ(m_fixture.log.Text().find("Loading GameState 1", mark) != std::string::npos, visit.Presses > 0);
    }
}

TEST_F(GameMenuModCharacterTest, TheCardOfARunWithTheGamesOwnCharacterDrawsNoModPortrait)
{
    // Type 17 is the last one below the mod's 18. The log is not cleared after opening, so the
    // check below covers the opening of the card as well as its drawing.
    MenuManager& menus = OpenSlot(Left::SavedRun, 17);
    Frames(20);
    ASSERT_TRUE(menus.Game.IsCardShown());
    menus.Game.Render();
    EXPECT_EQ(m_draws.Text.find("player portrait"), std::string::npos) << m_draws.Text;
}

// The card is drawn into its 256 x 256 image as it opens; each frame puts only the image on
// screen, at the guide of the card's frame.
TEST_F(GameMenuContinueTest, TheCardIsDrawnIntoItsImageAsItOpensAndShownEachFrame)
{
    MenuDrawLog draws;
    // Attached before the slot is opened, since the card is drawn during the opening.
    MenuDrawLog::Attach(&draws);
    MenuManager& menus = OpenSlot(Left::SavedRun);
    // The copy keeps the opening apart from the later frames: the card's text must be in the first
    // part and absent from the second.
    const std::string opening = draws.Text;
    draws.Text.clear();
    Frames(20);
    ASSERT_TRUE(menus.Game.IsCardShown());
    menus.Game.Render();
    menus.Game.Render();
    MenuDrawLog::Attach(nullptr);
    const ZIRK::Graphics::ProceduralImageHandle& image = menus.Game.GetContinueImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 256u);
    EXPECT_EQ(image->GetHeight(), 256u);
    EXPECT_STREQ(image->GetPath(), "Continue Img Surface");
    // The state was saved with player type 0 and no play time set.
    EXPECT_NE(opening.find("continue card player 0 time 00:00:00"), std::string::npos) << opening;
    EXPECT_EQ(draws.Text.find("continue card"), std::string::npos) << draws.Text;
    const size_t shown = draws.Text.find("continue image at ");
    ASSERT_NE(shown, std::string::npos) << draws.Text;
    // Searching one place past the first hit needs a second one, which the two Render calls
    // provide.
    EXPECT_NE(draws.Text.find("continue image at ", shown + 1), std::string::npos) << "every frame";
    EXPECT_NE(draws.Text.find("size 256 256"), std::string::npos) << draws.Text;
}

// A floor name wider than the card breaks at spaces into two lines, short words staying with
// the word before them.
TEST_F(GameMenuContinueTest, ALongFloorNameTakesTwoLines)
{
    // The font belongs to the menu manager, so a menu has to be open before it can be measured.
    Open(MENU_GAME);
    const ZIRK::Graphics::Font& font = g_MenuManager->Font12;
    ASSERT_TRUE(font.IsLoaded());
    // These widths are what the cases rest on: two names over the limit of 87 and one within it.
    // Another font that broke this would fail here and not in the comparisons below.
    ASSERT_GT(font.GetStringWidthUTF8("The Very Long Name Of A Floor"), 87);
    ASSERT_GT(font.GetStringWidthUTF8("Depths of the Lair II"), 87);
    ASSERT_LE(font.GetStringWidthUTF8("Cellar"), 87);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(GameMenu::StageLines("Cellar", font), Lines({"Cellar"}));
    EXPECT_EQ(GameMenu::StageLines("The Very Long Name Of A Floor", font), Lines({"The Very Long", "Name Of A Floor"}));
    // The short word "of" stays behind "Depths", and the rest moves to the second line.
    EXPECT_EQ(GameMenu::StageLines("Depths of the Lair II", font), Lines({"Depths of", "the Lair II"}));
    // Without a space there is nowhere to break, so the name stays in one piece.
    EXPECT_EQ(GameMenu::StageLines("Abcdefghijklmnopqrstuvwxyz", font), Lines({"Abcdefghijklmnopqrstuvwxyz"}));
}

TEST(GameMenuCardTest, PlayTimeIsShownInHoursMinutesAndSeconds)
{
    struct Case
    {
        int32_t Frames;
        const char* Text;
    };
    // Thirty frames make a second and a part of one is dropped, so 29 still shows zero. 327750
    // frames are 10925 seconds, or 3 hours, 2 minutes and 5 seconds. The hours run on past a day:
    // 3600000 frames show 33:20:00.
    const Case cases[] = {{0, "00:00:00"},      {29, "00:00:00"},      {30, "00:00:01"},     {107999, "00:59:59"},
                          {108000, "01:00:00"}, {327750, "03:02:05"}, {3600000, "33:20:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameMenu::PlayTimeText(c.Frames), c.Text) << c.Frames;
}

} // namespace
