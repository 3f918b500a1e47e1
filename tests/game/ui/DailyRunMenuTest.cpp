/*
 * Tests the daily run screen and its leaderboard against local online services that keep their
 * boards as files under the save folder's cloud directory. A request is answered only when the
 * online callbacks run, so the tests step frames and deliver answers in turn, and a state is worth
 * checking only after enough of both. The same Leaderboard class serves as the score screen after
 * a run and as the browser of a day's boards. Rendering is checked through the text of MenuDrawLog
 * and once through the glyph vertices. The last tests compare board files byte for byte with the
 * stored fuzz corpus.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Graphics/Batch.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ImageManager.h"
#include "MenuFixture.h"
#include "core/ResourcePaths.h"
#include "Platform/OnlineClient.h"
#include "Platform/RemoteStorage.h"
#include "System/LeaderboardManager.h"
#include "save/DailyChallenge.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuHost.h"
#include "TestDataDir.h"

namespace {

using ZIRK::Platform::RunOnlineClientCallbacks;

// The menus with the local online services on the slot's save folder.
class DailyRunMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the services start.
        if (IsSkipped())
            return;
        ASSERT_TRUE(ZIRK::Platform::StartOnlineClient((m_fixture.m_save.Path() + "/").c_str()));
        // The leaderboards are set up only once the online client is running.
        ASSERT_TRUE(ZIRK::System::g_LeaderboardManager.Init());
    }
    void TearDown() override
    {
        // The switch outlives a single test, and one test turns it off, so it is put back for the
        // next.
        ZIRK::Platform::SetRemoteStorageAvailable(true);
        ZIRK::Platform::StopOnlineClient();
        MenuTest::TearDown();
    }
    // Frames with the online answers delivered after each, as the main loop does.
    void Online(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame comes before the answers, so the menu acts on an answer in the following
            // frame.
            m_manager->Update();
            RunOnlineClientCallbacks();
        }
    }
    void Tap(int key)
    {
        Press(key);
        // Four frames cover a chain of requests, where the answer to one leads to the next.
        Online(4);
    }
    std::string Drawn(MenuManager& menus)
    {
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        // The log is local, so it must be detached before the function returns.
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    }
    MenuManager& OpenDaily()
    {
        MenuManager& menus = Open(MENU_GAME);
        Press(GLFW_KEY_TAB);
        EXPECT_EQ(menus.GetScreen(), MENU_DAILY);
        // Lets the board's answer arrive, so that callers find the screen past its waiting state.
        Online(4);
        return menus;
    }
    // Taken from the host and not from the clock, so it is the same day that the menu uses for its
    // boards.
    uint32_t Today() const { return g_MenuHost->GetDailyChallenge().GetDate(); }
};

// Up and down skip the rows that do not exist: the scored run before today's entry (and
// without mods), practice only after it.
TEST_F(DailyRunMenuTest, CursorStepsOverMissingRows)
{
    // The rows are 0 for the scored run, 1 for practice and 2 for the board. With today's entry
    // made, a step down from 2 wraps to 0, which is missing, and goes on to 1. With mods and no
    // entry only the board is left, so the cursor stays on 2.
    constexpr int kNotPlayed = DailyRunMenu::STATE_NOT_PLAYED;
    constexpr int kPlayed = DailyRunMenu::STATE_PLAYED;
    const struct
    {
        int Cursor;
        int Step;
        int State;
        bool Mods;
        int To;
    } cases[] = {
        {0, 1, kNotPlayed, false, 2}, {2, 1, kNotPlayed, false, 0}, {2, -1, kNotPlayed, false, 0},
        {0, -1, kNotPlayed, false, 2}, {1, 1, kPlayed, false, 2},    {2, 1, kPlayed, false, 1},
        {1, -1, kPlayed, false, 2},    {2, -1, kPlayed, false, 1},    {2, 1, kNotPlayed, true, 2},
        {2, -1, kNotPlayed, true, 2},  {2, 1, kPlayed, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyRunMenu::StepCursor(c.Cursor, c.Step, c.State, c.Mods), c.To)
            << c.Cursor << " step " << c.Step << " state " << c.State << " mods " << c.Mods;
    // AllowedRow corrects a cursor that no step has moved. It goes one row on at a time: with mods
    // and no entry, 0 gives 1 and 1 gives 2, so row 0 needs two calls to reach the board.
    const struct
    {
        int Cursor;
        int State;
        bool Mods;
        int To;
    } rows[] = {{0, kPlayed, false, 1}, {0, kNotPlayed, true, 1}, {1, kNotPlayed, false, 0},
                {1, kNotPlayed, true, 2}, {0, kNotPlayed, false, 0}, {1, kPlayed, false, 1}};
    for (const auto& r : rows)
        EXPECT_EQ(DailyRunMenu::AllowedRow(r.Cursor, r.State, r.Mods), r.To) << r.Cursor << " state " << r.State;
}

// Each field is taken from 23:59:59 on its own, without borrowing: 10:30:15 leaves 13:29:44.
// Midnight itself therefore shows 23:59:59 and the last second of the day shows zero.
TEST_F(DailyRunMenuTest, CountdownRunsToTheNextUtcMidnight)
{
    const struct
    {
        int H, M, S, Hours, Minutes, Seconds;
    } cases[] = {{0, 0, 0, 23, 59, 59}, {23, 59, 59, 0, 0, 0}, {10, 30, 15, 13, 29, 44}};
    for (const auto& c : cases)
    {
        // Starts at -1, a value no countdown gives, so an output left unwritten is noticed.
        int hours = -1;
        int minutes = -1;
        int seconds = -1;
        DailyRunMenu::TimeLeft(c.H, c.M, c.S, hours, minutes, seconds);
        EXPECT_EQ(hours, c.Hours);
        EXPECT_EQ(minutes, c.Minutes);
        EXPECT_EQ(seconds, c.Seconds);
    }
}

// The first try claims today's entry and starts the run; a second try finds the entry and
// offers practice only.
TEST_F(DailyRunMenuTest, TheScoredRunIsOfferedOnceADay)
{
    MenuManager& menus = OpenDaily();
    ASSERT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_NOT_PLAYED);
    EXPECT_EQ(menus.Daily.GetCursor(), DailyRunMenu::ROW_SCORED);
    // Generated again from the date alone, to show that the screen draws the character belonging
    // to that day.
    DailyChallenge today;
    today.Generate(Today());
    EXPECT_NE(Drawn(menus).find("daily state 2 cursor 0 entry '' 0 character " + std::to_string(today.GetPlayerType())),
              std::string::npos);
    Tap(GLFW_KEY_ENTER);
    EXPECT_TRUE(menus.FadingOut) << "the empty post made today's entry";
    // The file is named after the board, which is the date followed by "_scores+".
    EXPECT_TRUE(std::filesystem::exists(m_fixture.m_save.Path() + "/cloud/leaderboard_" + std::to_string(Today()) +
                                        "_scores+.dat"));

    // The menus open anew, as after the run.
    MenuManager& again = OpenDaily();
    ASSERT_EQ(again.Daily.GetState(), DailyRunMenu::STATE_PLAYED);
    EXPECT_EQ(again.Daily.GetCursor(), DailyRunMenu::ROW_PRACTICE);
    // The claim was posted without a score, so the entry reads 0 until a finished run fills it.
    EXPECT_EQ(again.Daily.GetEntryScore(), 0);
    EXPECT_FALSE(again.Daily.GetEntryName().empty());
    Tap(GLFW_KEY_UP);
    EXPECT_EQ(again.Daily.GetCursor(), DailyRunMenu::ROW_BOARD) << "up from practice skips the scored row";
    Tap(GLFW_KEY_UP);
    EXPECT_EQ(again.Daily.GetCursor(), DailyRunMenu::ROW_PRACTICE);
}

// A refused claim (the entry was made elsewhere meanwhile) asks the board again.
TEST_F(DailyRunMenuTest, AClaimThatChangesNothingAsksAgainAndEndsOnPractice)
{
    MenuManager& menus = OpenDaily();
    ASSERT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_NOT_PLAYED);
    ZIRK::System::LeaderboardManager& boards = ZIRK::System::g_LeaderboardManager;
    uint64_t board = 0;
    // Asks for the day's board by the name the screen uses, so both work on the same one. A null
    // answer turns into handle 0, which the assertion below catches.
    boards.FindOrCreateLeaderboard((std::to_string(Today()) + "_scores+").c_str(), 1,
                                   [](const ZIRK::System::LeaderboardInfo* info, void* out) {
                                       *static_cast<uint64_t*>(out) = info != nullptr ? info->Handle : 0;
                                   },
                                   &board);
    // The handle is written by the callback, so it is not valid before this call.
    RunOnlineClientCallbacks();
    ASSERT_NE(board, 0u);
    // The screen has already read the day as not played. This entry makes that knowledge out of
    // date, and the claim below then finds a board it cannot change.
    boards.UploadScore(board, 5, nullptr, nullptr, nullptr);
    RunOnlineClientCallbacks();
    Tap(GLFW_KEY_ENTER);
    EXPECT_FALSE(menus.FadingOut);
    Online(4);
    EXPECT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_PLAYED);
    EXPECT_EQ(menus.Daily.GetEntryScore(), 5);
}

// An answer for a screen that was left is dropped; entering again asks anew.
TEST_F(DailyRunMenuTest, AnAnswerAfterLeavingIsDropped)
{
    MenuManager& menus = Open(MENU_GAME);
    Press(GLFW_KEY_TAB);
    // Press steps the menu but delivers no answers, so the request is still open here.
    ASSERT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_WAITING);
    menus.SetScreen(MENU_GAME);
    // The answer now arrives while the game screen is shown, and the daily state must not move.
    Online(4);
    EXPECT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_WAITING);
    Press(GLFW_KEY_TAB);
    Online(4);
    EXPECT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_NOT_PLAYED);
}

TEST_F(DailyRunMenuTest, WithoutTheServiceAPopupShowsAndLeadsBack)
{
    // Has to be off before the screen opens, as opening it makes the request.
    ZIRK::Platform::SetRemoteStorageAvailable(false);
    MenuManager& menus = OpenDaily();
    EXPECT_TRUE(menus.Daily.HasConnectionFailed());
    EXPECT_EQ(menus.GetScreen(), MENU_DAILY);
    Tap(GLFW_KEY_ENTER);
    // Gives the popup and the way back time to finish.
    Online(30);
    EXPECT_EQ(menus.GetScreen(), MENU_GAME);
}

TEST_F(DailyRunMenuTest, LeaderboardTextsAndDays)
{
    // Times are counted in thirtieths of a second: 108000 is one hour and 61 * 30 is 61 seconds
    // more.
    EXPECT_EQ(Leaderboard::TimeText(108000 + 61 * 30), "1:01:01");
    EXPECT_EQ(Leaderboard::TimeText(0), "0:00:00");
    // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 112, while 21 and 22
    // follow the digit.
    const struct
    {
        int Rank;
        const char* Text;
    } ranks[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
                 {13, "13th"}, {21, "21st"}, {22, "22nd"}, {111, "111th"}, {112, "112th"}, {123, "123rd"}};
    for (const auto& r : ranks)
        EXPECT_EQ(Leaderboard::RankText(r.Rank), r.Text);
    // Dates are numbers of the form year, month, day, so they cannot simply be subtracted:
    // 20250101 - 20241231 is 8870, though the days are neighbours.
    EXPECT_EQ(Leaderboard::DaysBetween(20241231, 20250101), 1);
    EXPECT_EQ(Leaderboard::DaysBetween(20240101, 20250101), 366);
    EXPECT_EQ(Leaderboard::DaysBetween(20250101, 20260101), 365);
    // 2024 is a leap year, so the day before the first of March is the 29th of February.
    EXPECT_EQ(Leaderboard::AddDays(20240301, -1), 20240229u);
    EXPECT_EQ(Leaderboard::AddDays(20251231, 1), 20260101u);
    // The time fills the low 24 bits and the stage decides the byte above them, so the stage
    // outweighs any time when scores are compared.
    EXPECT_EQ(Leaderboard::TimeScore(3, 4500), (124 << 24) | 4500);
}

// The end of a daily run posts the score and the time; the board then shows them.
TEST_F(DailyRunMenuTest, AFinishedRunsScoreIsKeptAndShown)
{
    Open(MENU_GAME);
    ScoreSheet sheet;
    sheet.FinalScore = 4321;
    sheet.StageBonus = 900;
    sheet.DeepestStage = 3;
    sheet.DeepestStageTime = 108000 + 61 * 30;
    Leaderboard board;
    board.Load();
    // The last argument says whether the result is posted; practice runs pass false.
    board.ShowScore(20260310, sheet, true);
    Online(6);
    EXPECT_TRUE(board.IsScoreUploaded());
    EXPECT_TRUE(board.IsTimeUploaded());
    EXPECT_EQ(board.GetScoreRank(), 1);
    EXPECT_EQ(board.GetTimeRank(), 1);
    // The texts appear with the animation, so it has to run on before they can be found in the
    // log.
    for (int frame = 0; frame < 60; ++frame)
    {
        board.UpdateAnimation();
        m_manager->Update();
    }
    MenuDrawLog log;
    MenuDrawLog::Attach(&log);
    board.Render();
    MenuDrawLog::Attach(nullptr);
    EXPECT_NE(log.Text.find("score Stage bonus: 900\n"), std::string::npos) << log.Text;
    EXPECT_NE(log.Text.find("score TOTAL 4321\nscore TIME (Lv 3) 1:01:01\nscore ranks 1st 1st\n"), std::string::npos)
        << log.Text;

    // A second object with nothing in memory, so the score it shows must have come from the stored
    // board.
    Leaderboard browse;
    browse.Load();
    browse.ShowBoard(20260310);
    Online(6);
    ASSERT_EQ(browse.GetEntries().size(), 1u);
    EXPECT_EQ(browse.GetEntries()[0].Score, 4321);
    log.Text.clear();
    MenuDrawLog::Attach(&log);
    // Begins a new frame, so that the quads counted below are those of this rendering and not of
    // the score screen drawn before.
    ZIRK::Graphics::g_GraphicsManager.Present();
    ZIRK::Graphics::g_GraphicsManager.BeginFrame();
    browse.Render();
    MenuDrawLog::Attach(nullptr);
    EXPECT_NE(log.Text.find(" 4321 ff362f2d\n"), std::string::npos) << log.Text;
    const std::string font = ResourcePaths::Resolve("font/KettlebyFont12.fnt");
    // The font's image page lies beside its .fnt file and is looked up by that path. Its batch
    // holds the glyphs drawn with the font.
    const ZIRK::Graphics::ImageHandle page =
        ZIRK::Graphics::g_ImageManager.FindImage((font.substr(0, font.rfind('/')) + "/kettlebyfont12_0.png").c_str());
    ASSERT_TRUE(page);
    // The row's glyphs: the rank from x 110, the name, then the score right-aligned on 370
    // ("4321" is 32 wide; its last glyph ends 2 short of its advance).
    ASSERT_EQ(page->GetOpaqueBatchCount(), 1u);
    const ZIRK::Graphics::Batch& batch = *page->GetOpaqueBatch(0);
    // A glyph is one quad of four vertices.
    const uint32_t quads = batch.Vertices.GetCount() / 4;
    ASSERT_EQ(quads, 15u);
    // The x of a glyph quad's corner: 0 top left, 3 bottom right.
    const auto cornerX = [&batch](uint32_t quad, uint32_t vertex) {
        // The x coordinate is the first float of a vertex.
        return reinterpret_cast<const float*>(batch.Vertices.At(quad * 4 + vertex))[0];
    };
    EXPECT_FLOAT_EQ(cornerX(0, 0), 110.0f);
    // The last four quads are the digits of "4321": 370 - 32 puts the first of them at 338, and
    // 370 - 2 ends the last at 368.
    EXPECT_FLOAT_EQ(cornerX(quads - 4, 0), 338.0f);
    EXPECT_FLOAT_EQ(cornerX(quads - 1, 3), 368.0f);
}

// The score screen stays itself while it appears, loads and shows the ranks; confirm plays its
// disappearance, and only once that has ended does the day's board appear.
TEST_F(DailyRunMenuTest, TheScoreScreenGivesWayToTheBoardOnlyOnceItHasDisappeared)
{
    Open(MENU_GAME);
    ScoreSheet sheet;
    sheet.FinalScore = 50;
    Leaderboard board;
    board.Load();
    board.ShowScore(20260313, sheet, true);
    // One frame as the main loop runs it, with the board's animation stepped by hand because this
    // board does not belong to the menus.
    auto frame = [&] {
        board.UpdateAnimation();
        m_manager->Update();
        RunOnlineClientCallbacks();
    };
    int shownAt = -1;
    // Goes on well past the appearance, to show that the score screen does not give way without a
    // key press.
    for (int i = 0; i < 120; ++i)
    {
        frame();
        ASSERT_EQ(board.GetMode(), Leaderboard::MODE_SCORE) << "frame " << i;
        if (shownAt < 0 && board.GetState() == Leaderboard::STATE_SHOWING)
            shownAt = i;
    }
    EXPECT_EQ(shownAt, 13) << "the appearance, then the uploads";

    // The event becomes visible to HandleInput only after the input manager's Update. The release
    // follows so that the key does not count as held in later frames.
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_PRESS);
    ZIRK::Input::g_InputManager.Update();
    board.HandleInput();
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_RELEASE);
    ASSERT_EQ(board.GetState(), Leaderboard::STATE_DISAPPEARING);
    int frames = 0;
    // The limit ends the loop if the mode never changes; the checks below then fail.
    while (board.GetMode() == Leaderboard::MODE_SCORE && frames < 120)
    {
        frame();
        ++frames;
    }
    EXPECT_EQ(board.GetMode(), Leaderboard::MODE_BROWSE);
    EXPECT_EQ(board.GetState(), Leaderboard::STATE_APPEARING);
    EXPECT_EQ(frames, 12) << "the disappearance runs on every second frame";
}

TEST_F(DailyRunMenuTest, ARunThatStayedOnTheFirstFloorPostsNoTime)
{
    Open(MENU_GAME);
    ScoreSheet sheet;
    sheet.FinalScore = 10;
    // The sheet's stage fields are left at their defaults, which stand for a run that never got
    // past the first floor.
    Leaderboard board;
    board.Load();
    board.ShowScore(20260311, sheet, true);
    Online(6);
    // Uploaded here means that the step is finished, although nothing was sent. A rank of -1 tells
    // this case from a real one.
    EXPECT_TRUE(board.IsTimeUploaded());
    EXPECT_EQ(board.GetTimeRank(), -1);
    EXPECT_FALSE(std::filesystem::exists(m_fixture.m_save.Path() + "/cloud/leaderboard_20260311_times+.dat"));
}

// A practice run's end posts nothing.
TEST_F(DailyRunMenuTest, APracticeRunPostsNothing)
{
    Open(MENU_GAME);
    ScoreSheet sheet;
    sheet.FinalScore = 77;
    Leaderboard board;
    board.Load();
    // With false as the last argument the rank keeps its initial 0 and no board file is made.
    board.ShowScore(20260312, sheet, false);
    Online(6);
    EXPECT_EQ(board.GetScoreRank(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_fixture.m_save.Path() + "/cloud/leaderboard_20260312_scores+.dat"));
}

// The board's row opens the browse view: no entry yet, then the friends' list; Q switches to
// the time board, E cycles the ranges; back closes it and stays on the daily screen.
TEST_F(DailyRunMenuTest, TheBoardRowBrowsesTodaysBoards)
{
    MenuManager& menus = OpenDaily();
    // Without today's entry there is no practice row, so one step down leads from the scored run
    // to the board.
    Tap(GLFW_KEY_DOWN);
    ASSERT_EQ(menus.Daily.GetCursor(), DailyRunMenu::ROW_BOARD);
    Tap(GLFW_KEY_ENTER);
    Leaderboard& board = menus.Daily.GetBoard();
    ASSERT_TRUE(board.IsActive());
    EXPECT_EQ(board.GetMode(), Leaderboard::MODE_BROWSE);
    EXPECT_EQ(board.GetRange(), Leaderboard::RANGE_FRIENDS) << "nothing around the player: the friends follow";
    // The ranges cycle from friends to global to around the player. Around is kept when chosen by
    // key, even though it gave way to the friends when the board opened.
    Tap(GLFW_KEY_E);
    EXPECT_EQ(board.GetRange(), Leaderboard::RANGE_GLOBAL);
    Tap(GLFW_KEY_E);
    EXPECT_EQ(board.GetRange(), Leaderboard::RANGE_AROUND);
    Tap(GLFW_KEY_Q);
    EXPECT_EQ(board.GetKind(), Leaderboard::KIND_TIME);
    const uint32_t today = board.GetShownDate();
    // Nine steps are two more than the limit, so the last two must change nothing.
    for (int day = 0; day < 9; ++day)
        Tap(GLFW_KEY_LEFT);
    EXPECT_EQ(Leaderboard::DaysBetween(board.GetShownDate(), today), 7) << "a week back at most";
    Tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(Leaderboard::DaysBetween(board.GetShownDate(), today), 6);
    Tap(GLFW_KEY_ESCAPE);
    // The board plays its disappearance before it counts as closed.
    Online(30);
    EXPECT_FALSE(board.IsActive());
    EXPECT_EQ(menus.GetScreen(), MENU_DAILY);
}

// A board file that lost bytes is refused: the day counts as not played, the claim is not
// posted over it, and its bytes stay as they were with a copy beside them.
TEST_F(DailyRunMenuTest, ADamagedBoardFileIsRefusedAndKept)
{
    MenuManager& menus = Open(MENU_GAME);
    // The date is needed for the file name before the daily screen has been opened, so it is
    // brought up to date here.
    g_MenuHost->UpdateDailyDate();
    const std::string file = m_fixture.m_save.Path() + "/cloud/leaderboard_" + std::to_string(Today()) + "_scores+.dat";
    // An entry is a 12-byte header followed by details in words of four bytes, 256 bytes at most.
    // The lengths 3, 18 and 272 break one of these rules each. The first string is given its
    // length because it contains zero bytes.
    const struct
    {
        const char* Why;
        std::string Bytes;
    } cases[] = {{"shorter than its header", std::string("\x05\x00\x00", 3)},
                 {"details of a broken word", std::string(12 + 6, '\x01')},
                 {"longer than any entry", std::string(12 + 256 + 4, '\x02')}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Why);
        // Removed so that a copy left by the previous case cannot pass for this one's.
        std::filesystem::remove(file + ".bad");
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the screen reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Bytes;
        // Leaves the daily screen, as only entering it again makes it ask for the board anew.
        menus.SetScreen(MENU_GAME);
        Press(GLFW_KEY_TAB);
        Online(4);
        ASSERT_EQ(menus.Daily.GetState(), DailyRunMenu::STATE_NOT_PLAYED);
        Tap(GLFW_KEY_ENTER);
        EXPECT_FALSE(menus.FadingOut) << "no scored run on a board that cannot be read";
        std::ifstream kept(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.Bytes);
        std::ifstream copy(file + ".bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), c.Bytes);
    }
}

// A fuzz seed of tests/fuzz/corpus/<target>/<name>: compared with the bytes made here, or
// written anew from them under ZIRK_WRITE_GOLDEN=1.
void CheckFuzzSeed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::string folder = TestDataDir() + "/../fuzz/corpus/" + target + "/";
    // Written before the comparison, so a golden run also checks that the file could be stored.
    if (std::getenv("ZIRK_WRITE_GOLDEN") != nullptr)
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << bytes;
    // A missing file reads as empty and so fails against any seed that has bytes.
    std::ifstream stored(folder + name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), bytes) << folder + name;
}

// Gives the whole file, or an empty string if it cannot be opened.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The leaderboard target's seeds are boards the screen itself posted, and the forms they take
// from older builds and damage, each read by the screen as it lists them: a run, a run that
// reached the ending, an entry of an older build, one with fewer details, and a damaged file.
TEST_F(DailyRunMenuTest, TheLeaderboardFuzzSeedsAreBoardsTheScreenPosted)
{
    Open(MENU_GAME);
    const std::string file = m_fixture.m_save.Path() + "/cloud/leaderboard_20260310_scores+.dat";
    // Posts one run to an empty board and returns the file it made. The old file goes first, or
    // the second post would meet an entry with the same score.
    auto posted = [&](int32_t ending) {
        std::filesystem::remove(file);
        ScoreSheet sheet;
        sheet.FinalScore = 4321;
        sheet.StageBonus = 900;
        sheet.Ending = ending;
        Leaderboard board;
        board.Load();
        board.ShowScore(20260310, sheet, true);
        Online(6);
        return FileText(file);
    };
    const std::string run = posted(0);
    // The header's 12 bytes and fifteen details of four bytes.
    ASSERT_EQ(run.size(), 12u + 60u);
    std::string older = run;
    // Byte 68 is the first byte of detail 14, the last one. Lowering it makes the entry count as
    // one of an older build.
    --older[12 + 14 * 4];
    // An entry of an older build keeps its colour but has its alpha lowered from ff to 7f. Cutting
    // the details to 16 bytes leaves four of them, without detail 14, and has the same effect. One
    // byte too many breaks the last word, so the damaged file lists no entry.
    const struct
    {
        const char* Name;
        std::string Bytes;
        int Entries;
        uint32_t Colour;
    } seeds[] = {{"run.dat", run, 1, 0xff362f2du},
                 {"run-ending.dat", posted(1), 1, 0xff7a1818u},
                 {"older-build.dat", older, 1, 0x7f362f2du},
                 {"fewer-details.dat", run.substr(0, 12 + 16), 1, 0x7f362f2du},
                 {"damaged.dat", run + '\x01', 0, 0u}};
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.Name);
        CheckFuzzSeed("leaderboard", seed.Name, seed.Bytes);
        // Replaces the board on disk, so the screen reads exactly the bytes kept in the corpus.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << seed.Bytes;
        Leaderboard browse;
        browse.Load();
        browse.ShowBoard(20260310);
        Online(6);
        ASSERT_EQ(static_cast<int>(browse.GetEntries().size()), seed.Entries);
        if (seed.Entries > 0)
        {
            EXPECT_EQ(browse.GetEntries()[0].Score, 4321);
            EXPECT_EQ(Leaderboard::RowColour(browse.GetEntries()[0]), seed.Colour);
        }
    }
}

// The user-content target's seeds are entries the online service wrote for a board with a
// shared file attached: with the details the target asks for, and with the most it keeps.
TEST_F(DailyRunMenuTest, TheUserContentFuzzSeedsAreEntriesTheServiceWrote)
{
    ZIRK::System::LeaderboardManager& boards = ZIRK::System::g_LeaderboardManager;
    uint64_t board = 0;
    boards.FindOrCreateLeaderboard("seeds", 1,
                                   [](const ZIRK::System::LeaderboardInfo* info, void* out) {
                                       *static_cast<uint64_t*>(out) = info != nullptr ? info->Handle : 0;
                                   },
                                   &board);
    RunOnlineClientCallbacks();
    ASSERT_NE(board, 0u);
    const std::string file = m_fixture.m_save.Path() + "/cloud/leaderboard_seeds.dat";
    // 64 words are 256 bytes, enough for the largest entry below.
    int32_t details[64];
    for (int32_t i = 0; i < 64; ++i)
        details[i] = i * 37 - 500;
    const struct
    {
        const char* Name;
        int32_t DetailsBytes;
    } seeds[] = {{"entry-64.dat", 64}, {"entry-largest.dat", 256}};
    for (const auto& seed : seeds)
    {
        SCOPED_TRACE(seed.Name);
        // Both rounds post the same score, so the second must not find the entry of the first.
        std::filesystem::remove(file);
        // Set before the upload, as it decides how many bytes of the details are stored: 64 takes
        // the first sixteen words, 256 all of them.
        boards.SetDetailsBytes(seed.DetailsBytes);
        ASSERT_TRUE(boards.UploadScoreWithDetails(board, 1234, details, 0x1234, nullptr,
                                                  [](bool, void*) {}, nullptr));
        // The upload also attaches a shared file, so the answers are delivered in two rounds
        // before the board file is read.
        RunOnlineClientCallbacks();
        RunOnlineClientCallbacks();
        const std::string bytes = FileText(file);
        EXPECT_EQ(bytes.size(), static_cast<size_t>(12 + seed.DetailsBytes));
        CheckFuzzSeed("usercontent", seed.Name, bytes);
        ZIRK::System::LeaderboardEntry read;
        boards.DownloadEntries(board, 1, 1,
                               [](const ZIRK::System::LeaderboardEntry* entries, int32_t count, void* out) {
                                   // With any other count the result stays untouched, and the
                                   // score check below fails.
                                   if (count == 1)
                                       *static_cast<ZIRK::System::LeaderboardEntry*>(out) = entries[0];
                               },
                               &read);
        RunOnlineClientCallbacks();
        EXPECT_EQ(read.Score, 1234);
        EXPECT_EQ(read.Ugc, 0x1234u) << "the shared file's handle";
        EXPECT_EQ(read.DetailsSize, seed.DetailsBytes);
    }
}

} // namespace
