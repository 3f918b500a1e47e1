#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleLine.h"

class ConsoleHost;

// The in-run text console: a panel that slides down from the top, an input line with a cursor,
// a scrollable list of coloured output lines, a command history kept across sessions and a faded
// display of recent output while the panel is closed. It is there only while a mod is enabled.
class Console
{
public:
    static constexpr int32_t kStateClosed = 0;
    static constexpr int32_t kStateOpening = 1;
    static constexpr int32_t kStateOpen = 2;
    static constexpr int32_t kStateOpenStill = 3;
    static constexpr int32_t kStateClosing = 4;
    static constexpr size_t kMaxOutputLines = 1024;
    static constexpr int32_t kSuggestionCount = 6;
    static constexpr int32_t kDefaultLifetime = 150;
    static constexpr uint32_t kDefaultColor = 0xFFD3D3D3u;
    static constexpr uint32_t kEchoColor = 0xFF808080u;
    static constexpr uint32_t kErrorColor = 0xFFF08080u;
    static constexpr uint32_t kInputColor = 0xADFF2Fu;
    static constexpr uint32_t kSuggestionColor = 0x8A2BE2u;
    static constexpr int32_t kDebugFlagCount = 11;

    // The output line at the bottom of the view (0 = newest) and the wrapped row within it
    // (0 = its last row).
    struct ScrollPosition
    {
        int32_t Line = 0;
        int32_t Row = 0;
        bool operator==(const ScrollPosition&) const = default;
    };

    // Without a host of its own the console uses the one the program installed at start.
    explicit Console(ConsoleHost* host = nullptr) : m_host(host != nullptr ? host : s_programHost) {}
    static void InstallProgramHost(ConsoleHost* host) { s_programHost = host; }

    // At run data load: everything emptied, the banner shown and the history read again.
    void Init();
    void Clear();
    void AddOutput(std::string_view text, uint32_t color, int32_t lifetime);
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintColor(uint32_t color, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintErrorLine(std::string_view text);
    // Runs one command line and answers everything it printed.
    std::string RunCommandText(std::string_view text);
    void ExecuteCommand(bool silent);
    // The six rows under the input: what may be typed next.
    void UpdateAutocomplete();
    // 1..552 but the ids the item table leaves free.
    static bool IsValidCollectibleID(int32_t id);

    void Open();
    void Close();
    // Frame input, every frame.
    void Update();
    // Once per update step; true while the console holds the run still.
    bool UpdateTimers();
    void Render();
    // Every output line and the typed line wrapped again for the screen's width now, the
    // scroll position kept inside the new rows.
    void Relayout();
    void SaveHistory();
    void LoadHistory();
    // A typed character from the window.
    void OnCharacter(uint32_t codepoint);

    bool IsOpen() const { return m_state == kStateOpen || m_state == kStateOpenStill; }
    bool IsOpenOrOpening() const { return m_state != kStateClosed && m_state != kStateClosing; }
    int32_t GetState() const { return m_state; }
    float GetHeight() const { return m_height; }
    const std::deque<ConsoleLine>& GetOutput() const { return m_output; }
    const std::deque<std::string>& GetHistory() const { return m_history; }
    const std::string& GetInput() const { return m_input; }
    size_t GetCursor() const { return m_cursor; }
    ScrollPosition GetScroll() const { return m_scroll; }
    ScrollPosition GetBottomPosition() const;
    ScrollPosition GetTopPosition() const;
    int32_t GetRowHeight() const;
    // Rows of the typed line after the first.
    const std::vector<uint16_t>& GetInputRows() const { return m_inputRows; }

    std::array<std::string, kSuggestionCount> Suggestions;

private:
    static constexpr size_t kMaxLineLength = 65535;
    static constexpr int32_t kSlideSteps = 14;

    // Row starts of text wrapped to the screen width minus the margins.
    void WrapText(std::string_view text, std::vector<uint16_t>& rowStarts) const;
    void RewrapInput();
    void AppendToNewestLine(std::string_view text, uint32_t color, int32_t lifetime);
    void StartNewLine();
    // Starts a new output line unless the newest one is empty.
    void BreakLine();
    void ScrollAfterAdding(bool wasAtBottom, int32_t linesAdded);
    void ClampScroll();
    void ScrollRows(int32_t rows);
    bool IsOlder(ScrollPosition a, ScrollPosition b) const;

    void ReleaseStuckControl();
    bool IsKeyRepeated(int32_t key);
    void HandleOpenInput();
    void HandleEditKeys();
    void HandleControlKeys();
    void RecallOlder();
    void RecallNewer();
    void PressEnter();
    void Paste();
    void InsertAtCursor(std::string_view text);
    void ChangeFont(int32_t font);

    // Completion: the matching entries, each followed by '#', then laid out into the rows.
    std::string CollectSuggestions(const std::vector<std::string_view>& words, size_t typedWords) const;
    void CollectEntities(const std::vector<std::string_view>& words, std::string& out) const;
    void CollectRooms(std::string_view target, std::string& out) const;
    void CollectStages(std::string_view typed, std::string& out) const;
    void CollectItems(const std::vector<std::string_view>& words, std::string& out) const;
    void CollectCutscenes(std::string_view typed, std::string& out) const;
    void CollectPools(const std::vector<std::string_view>& words, std::string& out) const;
    void LayOutSuggestions(const std::string& entries);
    int32_t MeasureText(std::string_view text) const;

    void UpdateHeight(int32_t timer);
    void RenderOutput(float y, float alpha, bool faded);
    void RenderInput(float& y);
    void RenderCursor(float x, float y);

    void RememberCommand();
    void Say(std::string_view text);
    bool RunBuiltin(const std::vector<std::string_view>& words);
    bool RunWorldCommand(const std::vector<std::string_view>& words);
    bool RunItemCommand(const std::vector<std::string_view>& words);
    bool RunProgramCommand(const std::vector<std::string_view>& words);
    bool RunScriptCommand(const std::vector<std::string_view>& words);
    void SpawnCommand(const std::vector<std::string_view>& words);
    void GotoCommand(std::string_view target);
    void GridSpawnCommand(const std::vector<std::string_view>& words);
    void StageCommand(std::string_view stageWord);
    void DebugCommand(std::string_view flagWord);
    void ItemCommand(const std::vector<std::string_view>& words, bool remove);
    void ItemByName(const std::vector<std::string_view>& words, bool remove);
    void ListCollectibles();
    void ComboCommand(std::string_view argument);
    void AchievementCommand(const std::vector<std::string_view>& words);
    void TimeCommand();
    void SeedCommand(const std::vector<std::string_view>& words);
    void MacroCommand(const std::vector<std::string_view>& words);
    // Runs a line as if the player typed it.
    void RunTyped(const std::string& line);
    void RepeatCommand(std::string_view countWord);
    void CopyHistory(std::string_view countWord);

    static inline ConsoleHost* s_programHost = nullptr;

    ConsoleHost* m_host = nullptr;
    int32_t m_state = kStateClosed;
    int32_t m_stateTimer = 0;
    ScrollPosition m_scroll;
    float m_height = -1.0f;
    int32_t m_repeatKey = -1;
    int32_t m_repeatCount = 0;
    std::string m_input;
    std::vector<uint16_t> m_inputRows;
    std::deque<ConsoleLine> m_output;
    std::deque<std::string> m_history;
    // The entry Up recalls next: 0 is the newest.
    size_t m_historyCursor = 0;
    std::string* m_capture = nullptr;
    size_t m_cursor = 0;
    int32_t m_blinkTimer = 0;
    bool m_controlWasHeld = false;
    bool m_altWasHeld = false;
    bool m_characterInputInstalled = false;
};
