#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Font.h"
#include "System/LeaderboardManager.h"
#include "animation/ANM2.h"
#include "save/DailyChallenge.h"
#include "save/ScoreSheet.h"

// The overlay of daily-run results. In score mode it ends a daily run: it shows the score sheet
// and posts the score and the time to the day's two boards. In browse mode it lists a day's
// board: score or time board, global, friends or around the player, paged, and up to a week back.
class Leaderboard
{
public:
    enum Mode : int
    {
        MODE_SCORE = 0,
        MODE_BROWSE = 1,
    };
    enum State : int
    {
        STATE_HIDDEN = 0,
        STATE_APPEARING = 1,
        STATE_LOADING = 2,
        STATE_SHOWING = 3,
        STATE_DISAPPEARING = 4,
    };
    enum Kind : int
    {
        KIND_SCORE = 0,
        KIND_TIME = 1,
    };
    enum Range : int
    {
        RANGE_GLOBAL = 0,
        RANGE_FRIENDS = 1,
        RANGE_AROUND = 2,
    };
    static constexpr int kDetailsBytes = 60;
    static constexpr int kDetailsWords = kDetailsBytes / 4;
    static constexpr int kPageEntries = 10;

    Leaderboard() = default;
    ~Leaderboard();
    Leaderboard(const Leaderboard&) = delete;
    Leaderboard& operator=(const Leaderboard&) = delete;

    void Load();
    void ShowScore(uint32_t date, const ScoreSheet& sheet, bool upload);
    void ShowBoard(uint32_t date);
    void RequestBoard(int kind, int range);
    void Download(int kind, int range);
    void HandleInput();
    void UpdateAnimation();
    void Render();
    bool CanGoToPreviousDay() const;
    bool CanGoToNextDay() const;
    int GetLastFirstEntry() const;
    bool IsActive() const { return m_state != STATE_HIDDEN; }
    // Gone at once, its requests forgotten (the run it belonged to is over).
    void Hide();

    // The time board ranks deeper stages first and, within a stage, shorter times.
    static int32_t TimeScore(int32_t bestStage, int32_t bestTime);
    // Frames at 30 a second as "h:mm:ss".
    static std::string TimeText(int32_t frames);
    // "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
    static std::string RankText(int rank);
    // Days from one YYYYMMDD date to a later one.
    static int DaysBetween(uint32_t from, uint32_t to);
    static uint32_t AddDays(uint32_t date, int days);
    // The score sheet's words sent with an upload: the ten parts, the best stage, its type and
    // time, the ending and the program's version.
    static void PackDetails(const ScoreSheet& sheet, int32_t (&words)[kDetailsWords]);
    // The row's colour word (alpha, red, green, blue) from an entry's details.
    static uint32_t RowColour(const ZIRK::System::LeaderboardEntry& entry);

    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    int GetKind() const { return m_kind; }
    int GetRange() const { return m_range; }
    int GetFirstEntry() const { return m_firstEntry; }
    uint32_t GetShownDate() const { return m_shownDate; }
    int GetScoreRank() const { return m_scoreRank; }
    int GetTimeRank() const { return m_timeRank; }
    bool IsScoreUploaded() const { return m_scoreUploaded; }
    bool IsTimeUploaded() const { return m_timeUploaded; }
    const std::vector<ZIRK::System::LeaderboardEntry>& GetEntries() const { return m_entries; }
    const DailyChallenge& GetDaily() const { return m_daily; }

private:
    ANM2& ModeSprite() { return m_mode == MODE_SCORE ? m_scoreSprite : m_browseSprite; }
    void StartShowing(int mode, uint32_t date);
    void ForgetBoards();
    void StartLoading();
    void StepDay(int days);
    void HandleBrowseInput();
    void HandleScoreInput();
    void Close(const char* animation);
    bool LeaveRun();
    void UploadTo(int kind);
    void OnBoardFound(int kind, const ZIRK::System::LeaderboardInfo* info);
    void OnUploaded(int kind, bool success, int32_t newRank);
    void OnDownloaded(const ZIRK::System::LeaderboardEntry* entries, int32_t count);
    void RenderScore(const ZIRK::Math::Vector2& base);
    void RenderBrowse(const ZIRK::Math::Vector2& base);
    void RenderRow(const ZIRK::System::LeaderboardEntry& entry, float y);
    bool FontLoaded() const;

    static void ScoreBoardFound(const ZIRK::System::LeaderboardInfo* info, void* self);
    static void TimeBoardFound(const ZIRK::System::LeaderboardInfo* info, void* self);
    static void ScoreUploaded(bool success, bool changed, int32_t previousRank, int32_t newRank, void* self);
    static void TimeUploaded(bool success, bool changed, int32_t previousRank, int32_t newRank, void* self);
    static void ScoresDownloaded(const ZIRK::System::LeaderboardEntry* entries, int32_t count, void* self);

    uint32_t m_shownDate = 0;
    uint32_t m_openDate = 0;
    DailyChallenge m_daily;
    ScoreSheet m_sheet;
    bool m_scoreUploaded = false;
    bool m_timeUploaded = false;
    int m_scoreRank = 0;
    int m_timeRank = 0;
    bool m_firstDownload = false;
    bool m_closing = false;
    int m_firstEntry = -1;
    int m_mode = MODE_SCORE;
    int m_state = STATE_HIDDEN;
    int m_kind = KIND_SCORE;
    int m_range = RANGE_AROUND;
    bool m_boardKnown[2] = {};
    ZIRK::System::LeaderboardInfo m_boards[2];
    std::vector<ZIRK::System::LeaderboardEntry> m_entries;
    bool m_downloaded = false;
    // Opened at the end of a run (score mode): closing it leaves the run.
    bool m_inRun = false;
    ANM2 m_scoreSprite;
    ANM2 m_browseSprite;
    // Made at Load: a font's glyph map is large, and the run's owner may stand on the stack.
    std::unique_ptr<ZIRK::Graphics::Font> m_font;
};
