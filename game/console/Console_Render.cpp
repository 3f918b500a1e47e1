/*
 * Advances the console's slide and timers and draws it from its lower edge up: suggestions, input
 * rows, then output. UpdateTimers moves the state on through UpdateHeight, and Render only reads
 * it. A y coordinate is handed along and moves up by one row height per row, so RenderInput takes
 * it by reference and RenderOutput starts where the input ended. Below full height, recent output
 * can also show faded near the bottom of the screen.
 */
#include <algorithm>

#include "console/Console.h"
#include "console/ConsoleHost.h"

namespace {

constexpr float kTextLeft = 10.0f;
// One less than kTextLeft, because RenderCursor draws the coloured core at x + 1, which then
// starts at 10 with the text.
constexpr int32_t kCursorOffset = 9;
constexpr int32_t kBlinkPeriod = 30;
constexpr int32_t kBlinkVisible = 15;
constexpr int32_t kFadedRowsAboveBottom = 8;
constexpr float kFadeLifetime = 90.0f;
constexpr float kFadedAlpha = 0.5f;
constexpr float kRowFadeStep = 0.1f;
constexpr int32_t kMaxFadedRows = 10;
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

} // namespace

void Console::UpdateHeight(int32_t timer)
{
    const float fullHeight = static_cast<float>(m_host->GetScreenHeight() - 1);
    const float t = static_cast<float>(timer) / static_cast<float>(kSlideSteps);
    if (m_state == kStateOpening)
        m_state = kStateOpen;
    // Fast at first and slow at the end: halfway through the steps t is 0.5 and the height 0.75 of
    // full. Past the last step the curve would fall again, hence the fixed full height.
    if (m_state == kStateOpen)
        m_height = timer > kSlideSteps ? fullHeight : std::min((1.0f - (1.0f - t) * (1.0f - t)) * fullHeight, fullHeight);
    else if (m_state == kStateOpenStill)
        m_state = kStateOpen;
    else if (m_state == kStateClosing)
    {
        // Halfway, the height is a quarter of full. It reaches exactly 0 when timer equals
        // kSlideSteps, and the state must become closed there, as the square grows again beyond.
        m_height = (1.0f - t) * (1.0f - t) * fullHeight;
        if (m_height <= 0.0f)
            m_state = kStateClosed;
    }
}

bool Console::UpdateTimers()
{
    for (ConsoleLine& line : m_output)
    {
        // Output runs from newest to oldest, so the lines after the first expired one are taken as
        // expired too.
        if (line.Lifetime == 0)
            break;
        --line.Lifetime;
    }
    if (m_host == nullptr || m_state == kStateClosed)
        return false;
    UpdateHeight(m_stateTimer);
    if (m_state == kStateClosed)
        return true;
    ++m_stateTimer;
    m_blinkTimer = (m_blinkTimer + 1) % kBlinkPeriod;
    return true;
}

void Console::Render()
{
    if (m_host == nullptr)
        return;
    const float fullHeight = static_cast<float>(m_host->GetScreenHeight() - 1);
    const float rowHeight = static_cast<float>(GetRowHeight());
    if (m_host->AnyModEnabled() && m_host->IsFadedDisplayOn() && m_height != fullHeight)
    {
        const float alpha = std::clamp(1.0f - m_height / fullHeight, 0.0f, 1.0f);
        RenderOutput(fullHeight - 3.0f - kFadedRowsAboveBottom * rowHeight, alpha, true);
    }
    if (m_state == kStateClosed)
        return;
    const float width = static_cast<float>(m_host->GetScreenWidth());
    m_host->FillRectangle(0.0f, 0.0f, width, m_height, kBlack, 0.5f);
    m_host->FillRectangle(0.0f, m_height - 2.0f, width, m_height, kWhite, 0.8f);
    float y = m_height - rowHeight - 3.0f;
    // Each extra input row takes the place of one suggestion, dropped from the end of the list.
    // The signed cast lets k start below 0, which skips the loop when no room is left.
    for (int32_t k = kSuggestionCount - 1 - static_cast<int32_t>(m_inputRows.size()); k >= 0; --k)
    {
        m_host->DrawText(Suggestions[static_cast<size_t>(k)], kTextLeft, y, 0xFF000000u | kSuggestionColor, 1.0f);
        y -= rowHeight;
    }
    RenderInput(y);
    RenderOutput(y, 1.0f, false);
}

void Console::RenderInput(float& y)
{
    const float rowHeight = static_cast<float>(GetRowHeight());
    const std::string_view input = m_input;
    for (int32_t row = static_cast<int32_t>(m_inputRows.size()); row >= 0; --row)
    {
        // m_inputRows holds the starts of the rows after the first. With one start at 40 and 55
        // characters, row 0 is 0 to 40 and row 1 is 40 to 55; a cursor at 40 shows on row 1, not
        // at the end of row 0.
        const size_t start = row == 0 ? 0 : m_inputRows[static_cast<size_t>(row - 1)];
        const size_t end = static_cast<size_t>(row) < m_inputRows.size() ? m_inputRows[static_cast<size_t>(row)] : input.size();
        const std::string_view text = input.substr(start, end - start);
        m_host->DrawText(text, kTextLeft, y, 0xFF000000u | kInputColor, 1.0f);
        const bool lastRow = static_cast<size_t>(row) == m_inputRows.size();
        if (m_cursor >= start && (m_cursor < end || (lastRow && m_cursor == end)) && m_blinkTimer < kBlinkVisible)
        {
            int32_t x = kCursorOffset;
            for (size_t i = start; i < m_cursor; ++i)
                x += m_host->GetCharacterWidth(input[i]);
            RenderCursor(static_cast<float>(x), y);
        }
        y -= rowHeight;
    }
}

void Console::RenderCursor(float x, float y)
{
    const float rowHeight = static_cast<float>(GetRowHeight());
    m_host->FillRectangle(x, y, x + 3.0f, y + rowHeight, kBlack, 1.0f);
    m_host->FillRectangle(x + 1.0f, y + 1.0f, x + 2.0f, y + rowHeight - 1.0f, kInputColor, 1.0f);
}

void Console::RenderOutput(float y, float alpha, bool faded)
{
    const float rowHeight = static_cast<float>(GetRowHeight());
    int32_t rowsDrawn = 0;
    int32_t firstRow = m_scroll.Row;
    for (size_t lineIndex = static_cast<size_t>(std::max(0, m_scroll.Line)); lineIndex < m_output.size(); ++lineIndex)
    {
        const ConsoleLine& line = m_output[lineIndex];
        // A lifetime of 45 at alpha 1 gives 0.5 * 0.5 = 0.25; the fourth row drawn then gets 0.7
        // of that.
        const float lineAlpha = faded ? std::min(static_cast<float>(line.Lifetime) / kFadeLifetime, 1.0f) * alpha * kFadedAlpha : 1.0f;
        // Rows count from the line's last one, as drawing goes upwards; the scrolled row offset
        // applies to the first line alone.
        for (int32_t fromLast = firstRow; fromLast < line.GetRowCount(); ++fromLast)
        {
            if (y + rowHeight <= 0.0f || (faded && rowsDrawn >= kMaxFadedRows))
                return;
            const int32_t row = line.GetRowCount() - 1 - fromLast;
            const size_t start = line.RowStarts[static_cast<size_t>(row)];
            const size_t end = row + 1 < line.GetRowCount() ? line.RowStarts[static_cast<size_t>(row + 1)] : line.Text.size();
            const float rowFactor = 1.0f - kRowFadeStep * static_cast<float>(rowsDrawn);
            const float rowAlpha = faded ? lineAlpha * rowFactor : 1.0f;
            if (rowAlpha > 0.0f)
                m_host->DrawText(std::string_view(line.Text).substr(start, end - start), kTextLeft, y, line.Color, rowAlpha);
            y -= rowHeight;
            ++rowsDrawn;
        }
        firstRow = 0;
    }
}
