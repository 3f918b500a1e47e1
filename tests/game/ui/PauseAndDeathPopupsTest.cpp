#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "Filesys/BufferedStream.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PngDecoder.h"
#include "BuildDir.h"
#include "MenuFixture.h"
#include "animation/AnmCache.h"
#include "animation/AnmLayerFrame.h"
#include "app/GameOverlayHost.h"
#include "app/ManagerMenuHost.h"
#include "entity/EntityConfig.h"
#include "player/Entity_Player.h"
#include "save/PersistentGameData.h"
#include "save/Leaderboard.h"
#include "save/ScoreSheet.h"
#include "ui/DeathScreen.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/OptionsMenu.h"
#include "ui/PauseScreen.h"
#include "ui/RunOverlayHost.h"
#include "ui/YesNoPrompt.h"

namespace {

// A device id no input device has.
constexpr int kMissingDevice = 7;
constexpr int kFrameBudget = 200;

// A run of the built game behind the pause and death screens, driven key by key.
class PauseAndDeathPopupsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program installs both before any run: the menus come first. The run's game takes
        // the place of the one the manager made.
        ManagerMenuHost::Install();
        GameOverlayHost::Install();
        delete g_Game;
        g_Game = new Game();
        g_Game->Load();
        Seeds seeds;
        seeds.InitFromStartSeed(42);
        ASSERT_TRUE(g_Game->StartNewRun(0, 0, 0, seeds));
    }
    void TearDown() override
    {
        if (g_Game != nullptr)
            g_Game->GetPlayerManager().RemoveAllPlayers();
        MenuTest::TearDown();
    }

    static PauseScreen& Pause() { return g_Game->GetPauseScreen(); }
    static Entity_Player& Player() { return *g_Game->GetPlayer(0); }

    // One input frame of the pause screen with the key down, one with it up.
    void Tap(int key)
    {
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
        ZIRK::Input::g_InputManager.Update();
        Pause().Update();
        ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
        ZIRK::Input::g_InputManager.Update();
        Pause().Update();
    }
    // Input and logic frames of the open screen until done holds.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < kFrameBudget && !done(); ++frame)
        {
            ZIRK::Input::g_InputManager.Update();
            Pause().Update();
            Pause().Animate();
        }
        return done();
    }
    void OpenAndSettle()
    {
        Pause().Open();
        ASSERT_TRUE(RunUntil([] { return Pause().Sprite.IsPlaying("Idle"); }));
    }
    // The options screen of the open pause screen, its cursor on the first row.
    OptionsMenu& EnterOptions()
    {
        OpenAndSettle();
        Tap(GLFW_KEY_UP);
        Tap(GLFW_KEY_ENTER);
        EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPTIONS);
        return *static_cast<GameOverlayHost*>(g_RunOverlayHost)->GetPauseOptions();
    }
    static std::string Lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    static std::string Drawn(const std::function<void()>& render)
    {
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        render();
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    }
};

TEST_F(PauseAndDeathPopupsTest, OptionsTakeThePaperAndBackReturnsToTheChoices)
{
    OpenAndSettle();
    Tap(GLFW_KEY_UP);
    ASSERT_EQ(Pause().Cursor, PauseScreen::CURSOR_OPTIONS);
    Tap(GLFW_KEY_ENTER);
    EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPTIONS);
    EXPECT_EQ(Drawn([] { Pause().Render(); }).find("pause state"), std::string::npos)
        << "the paper is not drawn under the options";
    Tap(GLFW_KEY_ESCAPE);
    EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPEN);
    EXPECT_NE(Drawn([] { Pause().Render(); }).find("pause state 1"), std::string::npos);
}

// In a run the options sheet stands on the centred menu page over a darkened game, without the
// menu page's decorations and the language row, on the sheet drawn for the dark.
TEST_F(PauseAndDeathPopupsTest, PauseOptionsDrawDarkOverTheGameOnTheCentredPage)
{
    OptionsMenu& options = EnterOptions();
    ASSERT_EQ(options.GetRowCount(), 13);
    EXPECT_STREQ(OptionsMenu::RowLabel(options.GetRow(0)), "ChangeController");
    const std::string drawn = Drawn([] { Pause().Render(); });
    char origin[64];
    std::snprintf(origin, sizeof(origin), "options shade, sheet at %.0f %.0f",
                  (ZIRK::Graphics::ScreenWidth - 480.0f) / 2.0f, (ZIRK::Graphics::ScreenHeight - 270.0f) / 2.0f);
    EXPECT_NE(drawn.find(origin), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("row ChangeController at 150 24"), std::string::npos);
    EXPECT_NE(drawn.find("label 'Change controller'"), std::string::npos) << "its caption, not its name";
    EXPECT_EQ(drawn.find("row Language"), std::string::npos);
    EXPECT_NE(drawn.find("options cursor 0 row ChangeController"), std::string::npos);

    ANM2& sheet = options.GetSprite();
    ASSERT_EQ(sheet.GetLayerCount(), 11u);
    for (int layer = 0; layer < 11; ++layer)
    {
        SCOPED_TRACE(layer);
        EXPECT_NE(Lower(sheet.GetLayer(layer)->SpritesheetPath).find("optionsmenudark.png"), std::string::npos);
        if (layer == 0 || layer >= 6)
        {
            EXPECT_FALSE(sheet.GetLayer(layer)->Visible) << "the paper and the page's pins are hidden";
        }
    }
}

// The list follows the cursor 18 points a row from row 3 to row 6 and stops at -90, moving a
// tenth of the way a frame.
TEST_F(PauseAndDeathPopupsTest, PauseOptionsScrollTheListAfterTheCursor)
{
    OptionsMenu& options = EnterOptions();
    Tap(GLFW_KEY_DOWN);
    Tap(GLFW_KEY_DOWN);
    EXPECT_FLOAT_EQ(options.GetTargetOffset().Y, 0.0f);
    Tap(GLFW_KEY_DOWN);
    ASSERT_EQ(options.GetCursor(), 3);
    EXPECT_FLOAT_EQ(options.GetTargetOffset().Y, -18.0f);
    EXPECT_NEAR(options.GetCurrentOffset().Y, -1.8f, 1e-4f) << "one frame's step";
    ASSERT_TRUE(RunUntil([&] { return !options.IsScrolling(); }));
    EXPECT_FLOAT_EQ(options.GetCurrentOffset().Y, -18.0f);

    const std::pair<int, float> rows[] = {{6, -72.0f}, {7, -90.0f}, {12, -90.0f}, {0, 0.0f}, {2, 0.0f}};
    for (const auto& [row, target] : rows)
    {
        SCOPED_TRACE(row);
        while (options.GetCursor() != row)
            Tap(GLFW_KEY_DOWN);
        EXPECT_FLOAT_EQ(options.GetTargetOffset().Y, target);
    }
    ASSERT_TRUE(RunUntil([&] { return !options.IsScrolling(); }));
    EXPECT_FLOAT_EQ(options.GetCurrentOffset().Y, 0.0f);
}

// Only the first player's device steers the options of a paused run.
TEST_F(PauseAndDeathPopupsTest, PauseOptionsAnswerOnlyTheFirstPlayersDevice)
{
    OptionsMenu& options = EnterOptions();
    auto* pad = new StandInDevice(41, true);
    ZIRK::Input::g_InputManager.AddDevice(pad);
    Player().ControllerIndex = 41;
    Tap(GLFW_KEY_DOWN);
    EXPECT_EQ(options.GetCursor(), 0) << "the keyboard is not the first player's";
    EXPECT_FALSE(Pause().ControllerPopupShown);
    Player().ControllerIndex = MenuInput::kKeyboard;
    Tap(GLFW_KEY_DOWN);
    EXPECT_EQ(options.GetCursor(), 1);
    ZIRK::Input::g_InputManager.RemoveDevice(pad);
}

// "ChangeController" asks for another device with its own picture; the next device to show
// input becomes the first player's, and a lost controller shows the lost picture again.
TEST_F(PauseAndDeathPopupsTest, ChangeControllerAsksForADeviceWithItsOwnPicture)
{
    EnterOptions();
    Tap(GLFW_KEY_ENTER);
    ASSERT_TRUE(Pause().ControllerPopupShown);
    const auto picture = [] { return Lower(Pause().ControllerPopup.GetLayer(2)->SpritesheetPath); };
    EXPECT_NE(picture().find("popup_controllerselect.png"), std::string::npos);
    EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPTIONS);
    ASSERT_TRUE(RunUntil([] { return Pause().ControllerPopup.IsPlaying("Idle"); }));

    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_PRESS);
    ZIRK::Input::g_InputManager.Update();
    Pause().Update();
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_EQ(Player().ControllerIndex, MenuInput::kKeyboard);
    ASSERT_TRUE(RunUntil([] { return !Pause().ControllerPopupShown; }));
    EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPTIONS);

    Player().ControllerIndex = kMissingDevice;
    Tap(GLFW_KEY_DOWN);
    ASSERT_TRUE(Pause().ControllerPopupShown);
    EXPECT_NE(picture().find("popup_controllerconnectionlost.png"), std::string::npos);
}

// Giving up a daily run asks first: "no" returns to the choices with the cursor kept, "yes"
// ends the run as a death.
TEST_F(PauseAndDeathPopupsTest, QuittingADailyRunNeedsTheYesAnswer)
{
    g_Game->GetDailyChallenge().SetDate(20270301);
    for (bool yes : {false, true})
    {
        SCOPED_TRACE(yes ? "yes" : "no");
        OpenAndSettle();
        Tap(GLFW_KEY_DOWN);
        ASSERT_EQ(Pause().Cursor, PauseScreen::CURSOR_EXIT);
        Tap(GLFW_KEY_ENTER);
        ASSERT_EQ(Pause().State, PauseScreen::PAUSE_CONFIRM_QUIT);
        const YesNoPrompt& prompt = *Pause().QuitPrompt;
        ASSERT_NE(prompt.GetTitle(0), nullptr);
        EXPECT_EQ(std::u16string(prompt.GetTitle(0)), u"Sure you wanna");
        EXPECT_EQ(std::u16string(prompt.GetLine(1)), u"to continue.");
        ASSERT_TRUE(RunUntil([&] { return prompt.Sprite.IsPlaying("Idle"); }));
        if (yes)
            Tap(GLFW_KEY_RIGHT);
        Tap(GLFW_KEY_ENTER);
        ASSERT_TRUE(RunUntil([] { return Pause().State != PauseScreen::PAUSE_CONFIRM_QUIT; }));
        EXPECT_EQ(Pause().State, PauseScreen::PAUSE_OPEN);
        EXPECT_EQ(Pause().Cursor, PauseScreen::CURSOR_EXIT);
        EXPECT_EQ(g_Game->GetLeaderboard().IsActive(), yes) << "the ended daily run shows its score";
        Pause().Reset();
    }
}

// Decoding the screens' pictures is most of what loading them costs, and most games never show
// them: they are loaded when first shown, and again after each Load.
TEST_F(PauseAndDeathPopupsTest, ThePausePicturesAreLoadedWhenTheScreenFirstShows)
{
    const auto sheetsLoaded = [] {
        for (const ANM2* sprite : {&Pause().Sprite, &Pause().StatsSprite, &Pause().DiarySprite})
            for (const AnmLayerState& layer : sprite->LayerStates)
                if (!layer.GraphicsLoaded)
                    return false;
        return true;
    };
    EXPECT_TRUE(Pause().Sprite.Loaded) << "the animations are there at Load";
    EXPECT_FALSE(Pause().Sprite.LayerStates.empty());
    EXPECT_FALSE(sheetsLoaded());
    EXPECT_EQ(Pause().SeedFont, nullptr);
    ASSERT_NE(Pause().QuitPrompt, nullptr);
    EXPECT_FALSE(Pause().QuitPrompt->Sprite.Loaded) << "nor by the run's start";

    Pause().Open();
    EXPECT_TRUE(sheetsLoaded());
    EXPECT_TRUE(Pause().QuitPrompt->Sprite.Loaded);
    ASSERT_NE(Pause().SeedFont, nullptr);
    EXPECT_TRUE(Pause().SeedFont->IsLoaded());

    // A language change loads the screen again; drawing the open paper brings the pictures back.
    Pause().Load();
    EXPECT_FALSE(sheetsLoaded());
    Pause().State = PauseScreen::PAUSE_OPEN;
    EXPECT_NE(Drawn([] { Pause().Render(); }).find("pause state 1"), std::string::npos);
    EXPECT_TRUE(sheetsLoaded());
    ASSERT_NE(Pause().SeedFont, nullptr);
    EXPECT_TRUE(Pause().SeedFont->IsLoaded());
}

TEST_F(PauseAndDeathPopupsTest, TheScoreSheetsPictureIsLoadedWhenTheBoardIsFirstDrawn)
{
    Leaderboard& board = g_Game->GetLeaderboard();
    EXPECT_FALSE(g_AnmCache.HasImage("gfx/ui/scoremenu.png"));
    board.ShowScore(20260101, ScoreSheet(), false);
    ASSERT_TRUE(board.IsActive());
    EXPECT_FALSE(g_AnmCache.HasImage("gfx/ui/scoremenu.png")) << "not before it is drawn";
    const std::string drawn = Drawn([&] { board.Render(); });
    EXPECT_TRUE(g_AnmCache.HasImage("gfx/ui/scoremenu.png"));
    EXPECT_NE(drawn.find("score Stage bonus:"), std::string::npos) << "its lines are drawn";
    board.Hide();
}

TEST_F(PauseAndDeathPopupsTest, TheCompletionMarksOfTheCharacterShowOnThePaper)
{
    Player().PlayerType = 2;
    PersistentGameData& data = m_manager->GetPersistentGameData();
    data.EditRecord().Counters[PersistentGameData::GetCompletionCounterIndex(27, 2)] = 2;
    data.EditRecord().Counters[PersistentGameData::GetCompletionCounterIndex(173, 2)] = 1;
    OpenAndSettle();
    EXPECT_EQ(Pause().MarkCount, 2);
    EXPECT_NE(Drawn([] { Pause().Render(); }).find("pause marks 2 at"), std::string::npos);

    // A character with no marks shows none.
    Pause().Reset();
    Player().PlayerType = 3;
    OpenAndSettle();
    EXPECT_EQ(Pause().MarkCount, 0);
    EXPECT_EQ(Drawn([] { Pause().Render(); }).find("pause marks"), std::string::npos);
}

TEST_F(PauseAndDeathPopupsTest, ClosingThePauseScreenTakesTheWindowsFocusBack)
{
    m_manager->SetWindowFocused(false);
    OpenAndSettle();
    EXPECT_FALSE(m_manager->IsWindowFocused());
    Tap(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(m_manager->IsWindowFocused());
}

TEST_F(PauseAndDeathPopupsTest, ThePaperShowsTheRunsItemsTheFirstPlayerStillHolds)
{
    ItemHistory& history = g_Game->GetItemHistory();
    for (int32_t id = 1; id <= 4; ++id)
    {
        ItemHistoryEntry entry;
        entry.ItemID = id;
        history.Add(entry);
    }
    for (int32_t id : {1, 2, 3})
        Player().AddCollectible(id);
    OpenAndSettle();
    const std::string drawn = Drawn([] { Pause().Render(); });
    for (const char* line : {"pause item 1 at", "pause item 2 at", "pause item 3 at"})
        EXPECT_NE(drawn.find(line), std::string::npos) << line << "\n" << drawn;
    EXPECT_EQ(drawn.find("pause item 4 at"), std::string::npos) << "an item the player gave up";
}

// The first player's device is gone: the notice holds the screen until a device no other player
// uses shows input, which becomes the first player's.
TEST_F(PauseAndDeathPopupsTest, ALostControllerHoldsThePauseScreenUntilADeviceTakesOver)
{
    OpenAndSettle();
    Player().ControllerIndex = kMissingDevice;
    Tap(GLFW_KEY_DOWN);
    EXPECT_TRUE(Pause().ControllerPopupShown);
    EXPECT_EQ(Pause().Cursor, PauseScreen::CURSOR_RESUME) << "the screen's own input waits";
    EXPECT_NE(Drawn([] { Pause().Render(); }).find("pause controller lost"), std::string::npos);
    ASSERT_TRUE(RunUntil([] { return Pause().ControllerPopup.IsPlaying("Idle"); }));
    EXPECT_EQ(Player().ControllerIndex, kMissingDevice) << "no device has shown input yet";

    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_PRESS);
    ZIRK::Input::g_InputManager.Update();
    Pause().Update();
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_EQ(Player().ControllerIndex, MenuInput::kKeyboard);
    ASSERT_TRUE(RunUntil([] { return !Pause().ControllerPopupShown; }));
    Tap(GLFW_KEY_DOWN);
    EXPECT_EQ(Pause().Cursor, PauseScreen::CURSOR_EXIT) << "the screen answers again";
}

TEST_F(PauseAndDeathPopupsTest, ALostControllerShowsOnTheDeathScreenInPlaceOfTheKeyHints)
{
    DeathScreen& death = g_Game->GetDeathScreen();
    g_Game->End(1);
    ASSERT_TRUE(death.IsShown());
    death.Update();
    EXPECT_FALSE(death.ControllerPopupShown) << "the keyboard is there";
    EXPECT_EQ(Drawn([&] { death.Render(); }).find("death controller lost"), std::string::npos);

    Player().ControllerIndex = kMissingDevice;
    death.Update();
    EXPECT_TRUE(death.ControllerPopupShown);
    EXPECT_NE(Drawn([&] { death.Render(); }).find("death controller lost"), std::string::npos);
    for (int frame = 0; frame < kFrameBudget && !death.ControllerPopup.IsPlaying("Idle"); ++frame)
        death.Update();
    ASSERT_TRUE(death.ControllerPopup.IsPlaying("Idle"));

    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_PRESS);
    ZIRK::Input::g_InputManager.Update();
    death.Update();
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_A, GLFW_RELEASE);
    ZIRK::Input::g_InputManager.Update();
    EXPECT_EQ(Player().ControllerIndex, MenuInput::kKeyboard);
    for (int frame = 0; frame < kFrameBudget && death.ControllerPopupShown; ++frame)
        death.Update();
    EXPECT_FALSE(death.ControllerPopupShown);
    EXPECT_EQ(Drawn([&] { death.Render(); }).find("death controller lost"), std::string::npos);
}

// Each built-in character has its face on the page; two share the faces of others, so the faces
// after the first shared one move down one.
TEST_F(PauseAndDeathPopupsTest, TheDeathPageShowsTheFaceOfEachCharacter)
{
    const int faces[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 3, 12, 13, 14, 15, 15};
    constexpr int kFaceLayer = 4;
    DeathScreen& death = g_Game->GetDeathScreen();
    ANM2 reference;
    ASSERT_TRUE(reference.Load("gfx/ui/Death Screen.anm2"));
    reference.Play("Diary", true);
    for (int type = 0; type < static_cast<int>(std::size(faces)); ++type)
    {
        SCOPED_TRACE(type);
        Player().PlayerType = type;
        const std::string shown = Drawn([&] { death.Show(); });
        EXPECT_NE(shown.find(" character " + std::to_string(faces[type]) + " paper"), std::string::npos) << shown;
        reference.SetLayerFrame(kFaceLayer, faces[type]);
        const AnmLayerFrame* expected = reference.MainAnimation.GetLayerFrame(kFaceLayer);
        const AnmLayerFrame* drawn = death.Sprite.MainAnimation.GetLayerFrame(kFaceLayer);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->XCrop, expected->XCrop);
        EXPECT_EQ(drawn->YCrop, expected->YCrop);
    }
}

// The death page stands at the screen's centre moved by (16, 16); the run's items run downhill
// in rows of eight from there, the seed's halves stand in the page's seed box, the two tags
// sit in the lower corners with the keys' names.
TEST_F(PauseAndDeathPopupsTest, TheDeathPageDrawsEachElementWhereItsPlaceIs)
{
    ItemHistory& history = g_Game->GetItemHistory();
    for (int32_t id = 1; id <= 10; ++id)
    {
        ItemHistoryEntry entry;
        entry.ItemID = id;
        history.Add(entry);
    }
    DeathScreen& death = g_Game->GetDeathScreen();
    g_Game->End(1);
    ASSERT_TRUE(death.IsShown());
    ASSERT_EQ(ZIRK::Graphics::ScreenWidth, 480.0f);
    ASSERT_EQ(ZIRK::Graphics::ScreenHeight, 270.0f);
    const std::string drawn = Drawn([&] { death.Render(); });
    const AnmFrame* seedBox = death.Sprite.GetCurrentNullFrame("SeedPos");
    ASSERT_NE(seedBox, nullptr);
    const std::string seed = g_Game->GetSeeds().GetStartSeedString();
    char seedLines[2][96];
    std::snprintf(seedLines[0], sizeof(seedLines[0]), "death text '%s' at %.0f %.0f", seed.substr(0, 4).c_str(),
                  240.0f + seedBox->XPosition - 4.0f, 135.0f + seedBox->YPosition + 2.0f);
    std::snprintf(seedLines[1], sizeof(seedLines[1]), "death text '%s' at %.0f %.0f", seed.substr(5).c_str(),
                  240.0f + seedBox->XPosition - 4.0f, 135.0f + seedBox->YPosition + 17.0f);
    const char* const expected[] = {
        "death sheet at 256 151",
        // Eight to a row, 16 apart and 2.5 lower each; the ninth starts 132 back and 4 up.
        "death item 1 at 256.0 151.0",
        "death item 2 at 272.0 153.5",
        "death item 8 at 368.0 168.5",
        "death item 9 at 252.0 167.0",
        "death item 10 at 268.0 169.5",
        seedLines[0],
        seedLines[1],
        "death exit at 10 215 restart at 400 195",
        "death text 'Esc' at 20 242",
        "death text 'Space' ends at 465 242",
    };
    for (const char* line : expected)
        EXPECT_NE(drawn.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << drawn;
    // The two tags carry their own words, and the key names sit on them.
    const struct
    {
        const ANM2* Widget;
        const char* Name;
        float Left, Top, KeyLeft, KeyRight;
    } tags[] = {{&death.ExitWidget, "Exit", 10.0f, 215.0f, 20.0f, 20.0f},
                {&death.RestartWidget, "Restart", 400.0f, 195.0f, 465.0f, 465.0f}};
    for (const auto& tag : tags)
    {
        ASSERT_TRUE(tag.Widget->IsPlaying(tag.Name)) << tag.Name;
        const AnmLayerFrame* frame = tag.Widget->MainAnimation.GetLayerFrame(0);
        ASSERT_NE(frame, nullptr) << tag.Name;
        const float left = tag.Left + frame->XPosition - frame->XPivot;
        const float top = tag.Top + frame->YPosition - frame->YPivot;
        EXPECT_LT(left, tag.KeyLeft - 4.0f) << tag.Name;
        EXPECT_GT(left + frame->Width, tag.KeyRight + 4.0f) << tag.Name;
        EXPECT_LT(top, 242.0f) << tag.Name;
        EXPECT_GT(top + frame->Height, 242.0f + 12.0f) << tag.Name << ": the key's line lies on the tag";
    }
}

// The page's portrait frame of one killer: the crop the reference sprite shows at that frame.
struct PortraitCrop
{
    int X = -1;
    int Y = -1;
};

PortraitCrop CropOfFrame(ANM2& reference, int layer, int frame)
{
    reference.SetLayerFrame(layer, frame);
    const AnmLayerFrame* shown = reference.MainAnimation.GetLayerFrame(layer);
    return shown != nullptr ? PortraitCrop{static_cast<int>(shown->XCrop), static_cast<int>(shown->YCrop)}
                            : PortraitCrop{};
}

constexpr int kMonsterPortraitLayer = 5;

// The texels of a built picture; false when it cannot be read.
bool ReadPicture(const std::string& path, ZIRK::Graphics::DecodedImage& image)
{
    std::ifstream in(BuildDir() + "/resources/" + path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZIRK::Filesys::BufferedStream stream;
    stream.Open(static_cast<uint32_t>(bytes.size()));
    stream.Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, 0);
    return !bytes.empty() &&
           ZIRK::Graphics::PngDecoder::Decode(stream, path.c_str(), ZIRK::Graphics::PremultiplyMode::Off, image) &&
           image.GetPixelFormat() != ZIRK::Graphics::DecodedImage::FORMAT_PALETTED;
}

// Texels inside a 32 x 32 portrait that stand out from its paper (the texel just inside the
// frame's ink): how much of a monster is drawn there.
int DrawnTexels(const ZIRK::Graphics::DecodedImage& image, const PortraitCrop& crop)
{
    constexpr int kInside = 30;
    constexpr int kStandsOut = 40;
    const uint8_t* paper = image.GetTexel(static_cast<uint32_t>(crop.X + 1), static_cast<uint32_t>(crop.Y + 1));
    int drawn = 0;
    for (int y = 2; y < kInside; ++y)
        for (int x = 2; x < kInside; ++x)
        {
            const uint8_t* texel = image.GetTexel(static_cast<uint32_t>(crop.X + x), static_cast<uint32_t>(crop.Y + y));
            const int difference = std::abs(texel[0] - paper[0]) + std::abs(texel[1] - paper[1]) +
                                   std::abs(texel[2] - paper[2]);
            drawn += difference > kStandsOut ? 1 : 0;
        }
    return drawn;
}

// An ordinary monster that kills the player is on the page with its own portrait, and a shot
// with the monster that fired it; neither shows the unknown mark.
TEST_F(PauseAndDeathPopupsTest, TheDeathPageShowsTheOrdinaryMonsterThatKilledThePlayer)
{
    const struct
    {
        int32_t Type, Variant, SpawnerType, SpawnerVariant;
        int Portrait;
    } cases[] = {
        {11, 0, 0, 0, 153},  // the crawler
        {11, 1, 0, 0, 153},  // its armoured kind shares its look
        {10, 0, 0, 0, 157},  // the headed walker
        {31, 0, 0, 0, 224},  // the shooting worm
        {9, 0, 12, 0, 158},  // a shot of the shaking spitter
    };
    DeathScreen& death = g_Game->GetDeathScreen();
    ANM2 reference;
    ASSERT_TRUE(reference.Load("gfx/ui/Death Screen.anm2"));
    reference.Play("Diary", true);
    const PortraitCrop unknown = CropOfFrame(reference, kMonsterPortraitLayer, DeathScreen::kNoPortrait);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Type << "." << c.Variant << " from " << c.SpawnerType);
        Player().LastDamageSource.Type = c.Type;
        Player().LastDamageSource.Variant = c.Variant;
        Player().LastDamageSource.SpawnerType = c.SpawnerType;
        Player().LastDamageSource.SpawnerVariant = c.SpawnerVariant;
        Player().LastDamageFlags = 0;
        const std::string shown = Drawn([&] { death.Show(); });
        EXPECT_NE(shown.find(" portrait " + std::to_string(c.Portrait) + " monster "), std::string::npos) << shown;
        const AnmLayerState* layer = death.Sprite.GetLayer(kMonsterPortraitLayer);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->Visible);
        const AnmLayerFrame* drawn = death.Sprite.MainAnimation.GetLayerFrame(kMonsterPortraitLayer);
        ASSERT_NE(drawn, nullptr);
        const PortraitCrop expected = CropOfFrame(reference, kMonsterPortraitLayer, c.Portrait);
        EXPECT_EQ(static_cast<int>(drawn->XCrop), expected.X);
        EXPECT_EQ(static_cast<int>(drawn->YCrop), expected.Y);
        EXPECT_FALSE(expected.X == unknown.X && expected.Y == unknown.Y) << "the unknown mark is drawn";
    }
}

// Every monster record has a portrait of its own on the built page rather than the unknown mark:
// records that share an animation share the picture, other looks have other pictures (an index
// past the page's last frame would repeat the last one).
TEST_F(PauseAndDeathPopupsTest, EveryMonsterRecordHasItsOwnPortraitOnTheBuiltPage)
{
    constexpr int32_t kFirstMonsterType = 10;
    constexpr int32_t kFirstEffectType = 1000;
    // The sparest look covers 177 of the 784 texels inside; a speck or an empty frame far less.
    constexpr int kLeastDrawnTexels = 80;
    const EntityConfig* config = g_RunOverlayHost->Entities();
    ASSERT_NE(config, nullptr);
    ANM2 reference;
    ASSERT_TRUE(reference.Load("gfx/ui/Death Screen.anm2"));
    reference.Play("Diary", true);
    const PortraitCrop unknown = CropOfFrame(reference, kMonsterPortraitLayer, DeathScreen::kNoPortrait);
    std::map<std::string, std::pair<int, int>> cropOfLook;
    int monsters = 0;
    for (const auto& [key, record] : config->GetRecords())
    {
        if (record.Type < kFirstMonsterType || record.Type >= kFirstEffectType)
            continue;
        SCOPED_TRACE(testing::Message() << record.Type << "." << record.Variant << " " << record.Anm2Path);
        ++monsters;
        ASSERT_GE(record.Portrait, 0);
        const PortraitCrop crop = CropOfFrame(reference, kMonsterPortraitLayer, record.Portrait);
        ASSERT_GE(crop.X, 0);
        EXPECT_FALSE(crop.X == unknown.X && crop.Y == unknown.Y);
        if (record.Boss)
            continue;
        const auto [look, added] = cropOfLook.emplace(record.Anm2Path, std::make_pair(crop.X, crop.Y));
        EXPECT_EQ(look->second, std::make_pair(crop.X, crop.Y)) << "one look, one portrait";
    }
    EXPECT_GT(monsters, 300);
    ZIRK::Graphics::DecodedImage picture;
    ASSERT_TRUE(ReadPicture("gfx/ui/death screen.png", picture));
    std::map<std::pair<int, int>, std::string> lookOfCrop;
    for (const auto& [look, crop] : cropOfLook)
    {
        EXPECT_TRUE(lookOfCrop.emplace(crop, look).second) << look << " and " << lookOfCrop[crop];
        EXPECT_GE(DrawnTexels(picture, PortraitCrop{crop.first, crop.second}), kLeastDrawnTexels) << look << ": the portrait is nearly empty";
    }
}

} // namespace
