#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "System/LeaderboardManager.h"
#include "animation/ANM2.h"
#include "save/Leaderboard.h"
#include "ui/GenericPopup.h"

// Today's daily run: its character, whether today's board already holds the player's entry,
// and three rows: the scored run (once a day), a practice run once it was played, and the
// board. The scored run is claimed by posting an empty score first: only the first post of
// the day changes the board, so a second try finds the entry and offers practice.
class DailyRunMenu
{
public:
    enum State : int
    {
        STATE_ASK = 0,
        STATE_WAITING = 1,
        STATE_NOT_PLAYED = 2,
        STATE_PLAYED = 3,
    };
    enum Row : int
    {
        ROW_SCORED = 0,
        ROW_PRACTICE = 1,
        ROW_BOARD = 2,
    };

    DailyRunMenu();
    ~DailyRunMenu();
    DailyRunMenu(const DailyRunMenu&) = delete;
    DailyRunMenu& operator=(const DailyRunMenu&) = delete;

    void Init(const ZIRK::Math::Vector2& position);
    void Reload();
    // The enter hook: the board is asked again.
    void Reset();
    void Update();
    void Render();
    void OnBoardFound(const ZIRK::System::LeaderboardInfo* info);
    void OnEntriesDownloaded(const ZIRK::System::LeaderboardEntry* entries, int32_t count);
    void OnScoreUploaded(bool success, bool changed, int32_t previousRank, int32_t newRank);

    // The time left until the next daily from a UTC time of day.
    static void TimeLeft(int hour, int minute, int second, int& hoursLeft, int& minutesLeft, int& secondsLeft);
    // The cursor after a step up (-1) or down (+1), skipping the rows that do not exist.
    static int StepCursor(int cursor, int step, int state, bool modsActive);
    // The row the cursor may rest on.
    static int AllowedRow(int cursor, int state, bool modsActive);

    int GetState() const { return m_state; }
    int GetCursor() const { return m_cursor; }
    const std::string& GetEntryName() const { return m_entryName; }
    int GetEntryScore() const { return m_entryScore; }
    bool HasConnectionFailed() const { return m_connectionFailed; }
    Leaderboard& GetBoard() { return m_board; }

private:
    void AskBoard();
    void HandleRows();
    void Confirm();
    void UpdateCountdown();
    void ShowRowMarks();
    bool IsCurrent() const;

    static void BoardFound(const ZIRK::System::LeaderboardInfo* info, void* self);
    static void EntriesDownloaded(const ZIRK::System::LeaderboardEntry* entries, int32_t count, void* self);
    static void ScoreUploaded(bool success, bool changed, int32_t previousRank, int32_t newRank, void* self);

    int m_state = STATE_ASK;
    int m_verticalHeldFrames = 0;
    int m_cursor = ROW_SCORED;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
    std::string m_entryName;
    int m_entryScore = 0;
    Leaderboard m_board;
    uint64_t m_boardHandle = 0;
    int m_hoursLeft = 0;
    int m_minutesLeft = 0;
    int m_secondsLeft = 0;
    bool m_connectionFailed = false;
    GenericPopup m_failurePopup;
};
