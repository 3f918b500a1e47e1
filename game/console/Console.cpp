/*
 * Holds the console's output as a deque with the newest line in front, and wraps, trims and
 * scrolls it. Printed text passes through AddOutput, which extends the front line and opens a new
 * one at each line break, or hands the text to a capture string while a command's answer is
 * collected. Scroll positions count from the newest line, so adding lines has to move them, and
 * wrapping has to be current before they are clamped.
 */
#include "console/Console.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "console/ConsoleHost.h"

namespace {

constexpr const char* kBanner = "Harrowdeep+ Console\n";
constexpr int32_t kMarginWidth = 20;
constexpr int32_t kSmallFontRowHeight = 12;
constexpr int32_t kLargeFontRowHeight = 15;
constexpr int32_t kRowsBesideOutput = 7;
constexpr size_t kFormatBufferSize = 4096;

// One buffer for every formatted print; longer text is cut at its end.
char g_formatBuffer[kFormatBufferSize];

bool IsRowBreak(char character)
{
    // The character functions need a value in the unsigned char range; a plain char above 127 may
    // be negative.
    const auto value = static_cast<unsigned char>(character);
    return std::isspace(value) != 0 || std::ispunct(value) != 0;
}

} // namespace

void Console::Init()
{
    m_state = kStateClosed;
    m_stateTimer = 0;
    m_scroll = {};
    m_height = -1.0f;
    m_repeatKey = -1;
    m_repeatCount = 0;
    // Must come before Clear, or the banner would go to the capture string instead of the output.
    m_capture = nullptr;
    Clear();
    m_input.clear();
    m_inputRows.clear();
    m_cursor = 0;
    m_blinkTimer = 0;
    m_history.clear();
    LoadHistory();
    m_historyCursor = 0;
}

void Console::Clear()
{
    m_output.clear();
    m_scroll = {};
    // The banner ends in a line break, so the output then holds two lines, the banner and an empty
    // one for the next print.
    AddOutput(kBanner, kDefaultColor, 0);
}

int32_t Console::GetRowHeight() const
{
    return m_host != nullptr && m_host->GetConsoleFont() == 1 ? kSmallFontRowHeight : kLargeFontRowHeight;
}

// Goes through the text once, adding widths, and starts a new row when the next character no
// longer fits. The list begins with 0 even for empty text or without a host, so there is at least
// one row. Offsets are 16-bit, which the line length limit respects.
void Console::WrapText(std::string_view text, std::vector<uint16_t>& rowStarts) const
{
    rowStarts.assign(1, 0);
    if (m_host == nullptr)
        return;
    const int32_t available = m_host->GetScreenWidth() - kMarginWidth;
    size_t rowStart = 0;
    size_t lastBreak = std::string_view::npos;
    int32_t width = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        width += m_host->GetCharacterWidth(text[i]);
        // The second test gives each row at least one character, however narrow the screen.
        if (width > available && i > rowStart)
        {
            // Breaks after the last space or punctuation mark of this row, or right before the
            // character that didn't fit. With unit widths and room for 5, "go west" overflows at
            // the s, so the next row starts at 3.
            const size_t next = lastBreak != std::string_view::npos && lastBreak >= rowStart ? lastBreak + 1 : i;
            rowStarts.push_back(static_cast<uint16_t>(next));
            rowStart = next;
            lastBreak = std::string_view::npos;
            width = 0;
            // The characters after the break, up to the current one, move to the new row and are
            // measured again: "wes" makes 3.
            for (size_t k = rowStart; k <= i && k < text.size(); ++k)
                width += m_host->GetCharacterWidth(text[k]);
        }
        if (IsRowBreak(text[i]))
            lastBreak = i;
    }
}

void Console::RewrapInput()
{
    std::vector<uint16_t> rows;
    WrapText(m_input, rows);
    // Drops the first start, which is 0 and which WrapText guarantees is there.
    m_inputRows.assign(rows.begin() + 1, rows.end());
}

void Console::Relayout()
{
    for (ConsoleLine& line : m_output)
        WrapText(line.Text, line.RowStarts);
    RewrapInput();
    ClampScroll();
}

void Console::StartNewLine()
{
    ConsoleLine line;
    line.Lifetime = kDefaultLifetime;
    line.Color = kDefaultColor;
    m_output.push_front(std::move(line));
}

void Console::AppendToNewestLine(std::string_view text, uint32_t color, int32_t lifetime)
{
    // A bare line break keeps the colour of the text it ends.
    if (text.empty())
        return;
    ConsoleLine& line = m_output.front();
    // The inner minimum keeps the unsigned subtraction from wrapping; a full line has room 0 and
    // takes no more text.
    const size_t room = kMaxLineLength - std::min(kMaxLineLength, line.Text.size());
    line.Text.append(text.substr(0, room));
    // Colour and lifetime belong to the whole line, so the latest text sets them for what was
    // there before.
    line.Color = color;
    line.Lifetime = lifetime;
    WrapText(line.Text, line.RowStarts);
}

// For "a\nb", a joins the newest line, a new line opens and b goes there. Text without a final
// break leaves its line open, and the next print continues it.
void Console::AddOutput(std::string_view text, uint32_t color, int32_t lifetime)
{
    if (m_capture != nullptr)
    {
        m_capture->append(text);
        return;
    }
    // Taken before the output changes, because the bottom depends on whether the newest line is
    // empty.
    bool wasAtBottom = m_scroll == GetBottomPosition();
    int32_t added = 0;
    if (m_output.empty())
    {
        StartNewLine();
        ++added;
        wasAtBottom = true;
    }
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from))
    {
        AppendToNewestLine(text.substr(from, at - from), color, lifetime);
        // Trims to 1023 so that the new line brings the total to 1024 at most.
        while (m_output.size() > kMaxOutputLines - 1)
            m_output.pop_back();
        StartNewLine();
        ++added;
        from = at + 1;
    }
    if (from < text.size())
        AppendToNewestLine(text.substr(from), color, lifetime);
    ScrollAfterAdding(wasAtBottom, added);
}

void Console::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_formatBuffer, sizeof(g_formatBuffer), format, args);
    va_end(args);
    AddOutput(g_formatBuffer, kDefaultColor, kDefaultLifetime);
}

void Console::PrintColor(uint32_t color, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_formatBuffer, sizeof(g_formatBuffer), format, args);
    va_end(args);
    AddOutput(g_formatBuffer, color, kDefaultLifetime);
}

void Console::BreakLine()
{
    // Captured text never reaches the output lines, so there is nothing to break then.
    if (m_capture != nullptr || m_output.empty() || m_output.front().Text.empty())
        return;
    const bool wasAtBottom = m_scroll == GetBottomPosition();
    while (m_output.size() > kMaxOutputLines - 1)
        m_output.pop_back();
    StartNewLine();
    ScrollAfterAdding(wasAtBottom, 1);
}

void Console::PrintErrorLine(std::string_view text)
{
    BreakLine();
    AddOutput(text, kErrorColor, kDefaultLifetime);
    // The break adds no text to the error line, which therefore keeps its error colour.
    AddOutput("\n", kDefaultColor, kDefaultLifetime);
}

Console::ScrollPosition Console::GetBottomPosition() const
{
    // An empty newest line just waits for the next print, so the view rests on the line before it.
    if (m_output.size() > 1 && m_output.front().Text.empty())
        return {1, 0};
    return {};
}

// Adds up rows from the oldest line until they fill the view. With 11 rows in view and oldest
// lines of 4, 4 and 5 rows, the third needs to show only 3, so its row 2 is at the bottom. Output
// too short to fill the view cannot scroll.
Console::ScrollPosition Console::GetTopPosition() const
{
    const int32_t rowHeight = GetRowHeight();
    const int32_t screenHeight = m_host != nullptr ? m_host->GetScreenHeight() : 0;
    const int32_t viewRows = screenHeight / rowHeight - kRowsBesideOutput;
    int32_t covered = 0;
    for (int32_t line = static_cast<int32_t>(m_output.size()) - 1; line >= 0; --line)
    {
        const int32_t rows = m_output[static_cast<size_t>(line)].GetRowCount();
        if (covered + rows >= viewRows)
            return {line, std::max(0, rows - (viewRows - covered))};
        covered += rows;
    }
    return GetBottomPosition();
}

bool Console::IsOlder(ScrollPosition a, ScrollPosition b) const
{
    // Both numbers grow towards older text, as row 0 is a line's last row.
    return a.Line > b.Line || (a.Line == b.Line && a.Row > b.Row);
}

void Console::ClampScroll()
{
    const ScrollPosition bottom = GetBottomPosition();
    ScrollPosition top = GetTopPosition();
    // When the newest line is empty, the top can come out newer than the bottom; the range then
    // shrinks to the bottom alone.
    if (IsOlder(bottom, top))
        top = bottom;
    if (IsOlder(bottom, m_scroll))
        m_scroll = bottom;
    else if (IsOlder(m_scroll, top))
        m_scroll = top;
    // The top's row can exceed its line's rows when the view has no room, so the row is limited
    // last.
    if (m_scroll.Line < static_cast<int32_t>(m_output.size()))
        m_scroll.Row = std::min(m_scroll.Row, m_output[static_cast<size_t>(m_scroll.Line)].GetRowCount() - 1);
}

void Console::ScrollAfterAdding(bool wasAtBottom, int32_t linesAdded)
{
    if (wasAtBottom)
    {
        m_scroll = GetBottomPosition();
        return;
    }
    m_scroll.Line += linesAdded;
    ClampScroll();
}

// Positive counts move to older rows, negative ones to newer. Overshooting is allowed in the loops
// and corrected at the end.
void Console::ScrollRows(int32_t rows)
{
    for (; rows > 0; --rows)
    {
        ++m_scroll.Row;
        if (m_scroll.Line < static_cast<int32_t>(m_output.size()) &&
            m_scroll.Row >= m_output[static_cast<size_t>(m_scroll.Line)].GetRowCount())
        {
            ++m_scroll.Line;
            m_scroll.Row = 0;
        }
    }
    for (; rows < 0; ++rows)
    {
        if (m_scroll.Row > 0)
            --m_scroll.Row;
        else if (m_scroll.Line > 0)
        {
            --m_scroll.Line;
            // Moving down into a newer line enters at its first row, which has the highest number.
            m_scroll.Row = m_output[static_cast<size_t>(m_scroll.Line)].GetRowCount() - 1;
        }
    }
    ClampScroll();
}

std::string Console::RunCommandText(std::string_view text)
{
    std::string result;
    m_capture = &result;
    // Overwrites the typed line, as the command is run from there.
    m_input.assign(text);
    ExecuteCommand(true);
    // The capture points to a local string, so it must be cleared before returning.
    m_capture = nullptr;
    // Removes one final line break; any before it stay in the answer.
    if (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}
