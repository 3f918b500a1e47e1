#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "core/LuaCallbacks.h"

namespace {

constexpr int32_t kMaxRepeats = 10000;
constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kFramesPerMinute = 1800;
constexpr size_t kBytesPerKilobyte = 1024;

// Words at every single space: two spaces give an empty word, a trailing space none.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    if (line.empty())
        return words;
    size_t from = 0;
    for (size_t at = line.find(' '); at != std::string_view::npos; at = line.find(' ', from))
    {
        words.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    if (from < line.size())
        words.push_back(line.substr(from));
    return words;
}

// A decimal integer at the start of the text; 0 when it does not start with one.
int32_t ReadNumber(std::string_view text)
{
    const std::string copy(text);
    return static_cast<int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

std::string JoinWords(const std::vector<std::string_view>& words, size_t from)
{
    std::string joined;
    for (size_t i = from; i < words.size(); ++i)
    {
        if (i > from)
            joined += ' ';
        joined += words[i];
    }
    return joined;
}

} // namespace

void Console::RememberCommand()
{
    if (m_historyCursor > 0 && m_historyCursor <= m_history.size() && m_history[m_historyCursor - 1] == m_input)
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_historyCursor - 1));
    m_history.push_front(m_input);
    m_historyCursor = 0;
}

void Console::ExecuteCommand(bool silent)
{
    const std::string line = m_input;
    const std::vector<std::string_view> words = SplitWords(line);
    if (!silent)
    {
        if (words.empty())
            return;
        RememberCommand();
        BreakLine();
        PrintColor(kEchoColor, ">%s\n", line.c_str());
    }
    m_input.clear();
    m_inputRows.clear();
    m_cursor = 0;
    if (!words.empty() && !RunBuiltin(words))
    {
        std::string answer;
        const std::string command(words[0]);
        const std::string parameters = JoinWords(words, 1);
        if (LuaCallbacks::ExecuteConCommand(command.c_str(), parameters.c_str(), answer) && !answer.empty())
            AddOutput(answer, kDefaultColor, kDefaultLifetime);
    }
    if (!silent)
        m_scroll = GetBottomPosition();
}

// Not built yet: the commands that act on the floor, the room, the items and the run (goto, gridspawn, stage, giveitem, remove, costumetest, achievement, restart, listcollectibles,
// seed, clearseeds, challenge, combo, cutscene, restock, clearcache, macro, playsfx, reseed, eggs,
// luamod, reloadshaders) are not claimed, so such lines go to the mods.
bool Console::RunBuiltin(const std::vector<std::string_view>& words)
{
    const std::string_view command = words[0];
    const size_t count = words.size();
    if ((command == "spawn" || command == "pawn") && count > 1)
    {
        SpawnCommand(words);
        return true;
    }
    if (command == "debug" && count == 2)
    {
        const int32_t flag = ReadNumber(words[1]);
        if (flag >= 1 && flag <= kDebugFlagCount)
            AddOutput(m_host->ToggleDebugFlag(flag - 1) ? "Enabled debug flag.\n" : "Disabled debug flag.\n",
                      kDefaultColor, kDefaultLifetime);
        return true;
    }
    if (command == "time")
    {
        const int32_t frames = m_host->GetFrameCount();
        Print("Total time: %02d:%02d.%02d\n", frames / kFramesPerMinute,
              frames / kFramesPerSecond - 60 * (frames / kFramesPerMinute), (frames % kFramesPerSecond) * 100 / kFramesPerSecond);
        return true;
    }
    if (command == "repeat" && count == 2)
    {
        RepeatCommand(words[1]);
        return true;
    }
    if (command == "curse" && count >= 2)
        return true;
    if (command == "copy" && count == 2)
    {
        CopyHistory(words[1]);
        return true;
    }
    if (command == "luarun" && count == 2)
    {
        m_host->RunLuaFile(std::string(words[1]));
        return true;
    }
    if ((command == "lua" || command == "l") && count >= 2)
    {
        const std::string result = m_host->RunLua(JoinWords(words, 1));
        if (!result.empty())
            PrintErrorLine(result);
        return true;
    }
    if (command == "luamem")
    {
        const size_t bytes = m_host->GetLuaMemory();
        Print("Lua mem usage: %d KB and %d bytes\n", static_cast<int32_t>(bytes / kBytesPerKilobyte),
              static_cast<int32_t>(bytes % kBytesPerKilobyte));
        return true;
    }
    if (command == "clear")
    {
        Clear();
        return true;
    }
    return false;
}

void Console::SpawnCommand(const std::vector<std::string_view>& words)
{
    int32_t pieces[4] = {0, 0, 0, -1};
    std::string_view rest = words[1];
    for (int32_t& piece : pieces)
    {
        if (rest.empty())
            break;
        const size_t dot = rest.find('.');
        piece = ReadNumber(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    bool spawned = m_host->SpawnEntity(pieces[0], pieces[1], pieces[2], pieces[3]);
    if (!spawned)
    {
        std::string query = JoinWords(words, 1);
        for (char& character : query)
            character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        spawned = m_host->SpawnEntityNamed(query);
    }
    AddOutput(spawned ? "Spawned entity.\n" : "Error spawning entity.\n", kDefaultColor, kDefaultLifetime);
}

void Console::RepeatCommand(std::string_view countWord)
{
    const int32_t wanted = ReadNumber(countWord);
    if (wanted <= 0)
        return;
    const int32_t count = std::min(wanted, kMaxRepeats);
    const auto found = std::find_if(m_history.begin() + std::min<size_t>(1, m_history.size()), m_history.end(),
                                    [](const std::string& entry) { return entry.find("repeat") == std::string::npos; });
    if (found == m_history.end())
    {
        AddOutput("Nothing to repeat.\n", kDefaultColor, kDefaultLifetime);
        return;
    }
    const std::string command = *found;
    Print(">%s (x%d)\n", command.c_str(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        m_input = command;
        ExecuteCommand(true);
    }
    m_input.clear();
}

void Console::CopyHistory(std::string_view countWord)
{
    const int64_t wanted = ReadNumber(countWord);
    const int64_t newestIndex = static_cast<int64_t>(m_history.size()) - 1;
    std::string text;
    for (int64_t i = std::min(wanted, newestIndex); i >= 1; --i)
    {
        text += m_history[static_cast<size_t>(i)];
        text += '\n';
    }
    m_host->SetClipboardText(text);
    AddOutput("Copied.\n", kDefaultColor, kDefaultLifetime);
}
