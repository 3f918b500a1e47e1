/*
 * Keeps the typed commands between sessions as one text file, one entry to a line, newest first.
 * Saving writes m_history in order; loading appends to it up to the limit, so the oldest lines are
 * the ones dropped. Both go through the host and do nothing without one.
 */
#include <string_view>

#include "console/Console.h"
#include "console/ConsoleHost.h"

namespace {

// The newest entries kept when the file is read; more are read and dropped.
constexpr size_t kLoadedEntries = 64;
// A longer line is cut here.
constexpr size_t kMaxEntryLength = 1023;

bool IsTrailingSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n' || character == '\v' ||
           character == '\f';
}

} // namespace

void Console::SaveHistory()
{
    if (m_host == nullptr || !m_host->AnyModEnabled() || !m_host->IsHistorySaved())
        return;
    if (m_history.empty())
    {
        m_host->DeleteHistoryFile();
        return;
    }
    std::string text;
    for (const std::string& entry : m_history)
    {
        text += entry;
        text += "\r\n";
    }
    m_host->WriteHistoryFile(text);
}

void Console::LoadHistory()
{
    if (m_host == nullptr)
        return;
    // Loading with saving switched off or no mod enabled erases an earlier file, whereas
    // SaveHistory leaves it alone in that case.
    if (!m_host->AnyModEnabled() || !m_host->IsHistorySaved())
    {
        m_host->DeleteHistoryFile();
        return;
    }
    std::string text;
    if (!m_host->ReadHistoryFile(text))
        return;
    const std::string_view all = text;
    size_t from = 0;
    while (from < all.size() && m_history.size() < kLoadedEntries)
    {
        size_t end = all.find('\n', from);
        if (end == std::string_view::npos)
            end = all.size();
        // The cut comes before the trim, so trailing spaces count towards the 1023 characters.
        std::string_view line = all.substr(from, end - from).substr(0, kMaxEntryLength);
        while (!line.empty() && IsTrailingSpace(line.back()))
            line.remove_suffix(1);
        if (!line.empty())
            m_history.emplace_back(line);
        from = end + 1;
    }
}
