/*
 * Runs a typed line: ExecuteCommand splits it, tries the built-in groups in turn and hands a line
 * that none of them takes to the mods. A line run by the user enters the history before it
 * executes, so a command finds itself at the front of m_history; RepeatCommand and CopyHistory
 * rely on this and start at the entry behind it. RepeatCommand comes back into ExecuteCommand in
 * silent mode, which leaves history, echo and scroll position alone.
 */
#include <algorithm>
#include <cstdlib>

#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "console/ConsoleWords.h"
#include "core/LuaCallbacks.h"

using ConsoleWords::Join;
using ConsoleWords::ReadNumber;

namespace {

constexpr int32_t kMaxRepeats = 10000;
constexpr int32_t kFramesPerSecond = 30;
// 60 times kFramesPerSecond; the two must change together.
constexpr int32_t kFramesPerMinute = 1800;
constexpr size_t kBytesPerKilobyte = 1024;

} // namespace

// The cursor counts from 1, and 0 means that no entry is recalled. A recalled entry run unchanged
// moves to the front instead of appearing twice; an edited one stays and the new text is added. It
// reads m_input, so it must run before the input is cleared.
void Console::RememberCommand()
{
    if (m_historyCursor > 0 && m_historyCursor <= m_history.size() && m_history[m_historyCursor - 1] == m_input)
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_historyCursor - 1));
    m_history.push_front(m_input);
    m_historyCursor = 0;
}

void Console::ExecuteCommand(bool silent)
{
    // The words are views into this copy, since m_input is cleared below and rewritten by
    // RepeatCommand while they are still in use.
    const std::string line = m_input;
    const std::vector<std::string_view> words = ConsoleWords::Split(line);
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
        // The callback takes C strings, so the word, a view without a terminating zero, is copied
        // first.
        const std::string command(words[0]);
        const std::string parameters = Join(words, 1);
        if (LuaCallbacks::ExecuteConCommand(command.c_str(), parameters.c_str(), answer) && !answer.empty())
            AddOutput(answer, kDefaultColor, kDefaultLifetime);
    }
    // Done after the command, so that its output is counted in the bottom position.
    if (!silent)
        m_scroll = GetBottomPosition();
}

void Console::Say(std::string_view text)
{
    AddOutput(text, kDefaultColor, kDefaultLifetime);
}

// The rows in the order they are tried: a row whose word count does not fit lets the line go
// on to the next rows, and finally to the mods.
bool Console::RunBuiltin(const std::vector<std::string_view>& words)
{
    // Evaluation stops at the first group that returns true, so a group may return true only for a
    // line it has taken.
    return RunWorldCommand(words) || RunItemCommand(words) || RunProgramCommand(words) || RunScriptCommand(words);
}

bool Console::RunWorldCommand(const std::vector<std::string_view>& words)
{
    const std::string_view command = words[0];
    const size_t count = words.size();
    // Word counts decide too: "stage 5 " still has two words and runs, while "stage 5 x" has three
    // and goes on to the mods.
    if ((command == "spawn" || command == "pawn") && count > 1)
        SpawnCommand(words);
    else if (command == "goto" && count == 2)
        GotoCommand(words[1]);
    else if (command == "gridspawn" && count >= 2)
        GridSpawnCommand(words);
    else if (command == "stage" && count == 2)
        StageCommand(words[1]);
    else if (command == "debug" && count == 2)
        DebugCommand(words[1]);
    else
        return false;
    return true;
}

bool Console::RunProgramCommand(const std::vector<std::string_view>& words)
{
    const std::string_view command = words[0];
    const size_t count = words.size();
    if (command == "achievement")
        AchievementCommand(words);
    else if (command == "time")
        TimeCommand();
    else if (command == "restart")
        m_host->RestartRun(count == 2 && !words[1].empty() ? ReadNumber(words[1]) : -1);
    else if (command == "repeat" && count == 2)
        RepeatCommand(words[1]);
    else if (command == "seed")
        SeedCommand(words);
    else if (command == "clearseeds")
        m_host->ClearSpecialSeeds();
    else if (command == "challenge")
    {
        // The tests run from left to right, so StartChallenge is asked only when there is a word
        // to read; a refusal by the host gives the same message.
        if (count != 2 || words[1].empty() || !m_host->StartChallenge(ReadNumber(words[1])))
            Say("Invalid challenge ID.\n");
    }
    else if (command == "cutscene" && count == 2)
        m_host->PlayCutscene(ReadNumber(words[1]));
    else if (command == "restock")
    {
        m_host->RestockShop();
        Say("Shop is fully restocked.\n");
    }
    else if (command == "clearcache")
        m_host->ClearAnimationCache();
    else if ((command == "macro" || command == "m") && count >= 2)
        MacroCommand(words);
    else if (command == "playsfx" && count >= 2)
        m_host->PlaySound(ReadNumber(words[1]), count >= 3 ? std::strtof(std::string(words[2]).c_str(), nullptr) : 1.0f);
    else if (command == "curse" && count >= 2)
        return true;
    else if (command == "reseed")
    {
        m_host->Reseed();
        Say("Changed stage.\n");
    }
    else if (command == "eggs")
    {
        m_host->UnlockEasterEggs();
        Say("All easter eggs unlocked in main menu.\n");
        Say("On the easter eggs menu press Q+E+Tab\n");
        Say("or LB+RB+X to remove one from the list.\n");
    }
    else if (command == "copy" && count == 2)
        CopyHistory(words[1]);
    else
        return false;
    return true;
}

bool Console::RunScriptCommand(const std::vector<std::string_view>& words)
{
    const std::string_view command = words[0];
    const size_t count = words.size();
    if (command == "luarun" && count == 2)
        m_host->RunLuaFile(std::string(words[1]));
    else if ((command == "lua" || command == "l") && count >= 2)
    {
        // Join puts back the spaces that Split cut at, so doubled spaces inside the code survive.
        // An error and a returned value are printed in the same way.
        const std::string result = m_host->RunLua(Join(words, 1));
        if (!result.empty())
            PrintErrorLine(result);
    }
    else if (command == "luamod" && count >= 2)
        Say(m_host->RunModMain(ConsoleWords::LowerCase(Join(words, 1))) ? "Success!\n" : "Failed to run mod!\n");
    else if (command == "luamem")
    {
        // 2500 bytes print as 2 KB and 452 bytes.
        const size_t bytes = m_host->GetLuaMemory();
        Print("Lua mem usage: %d KB and %d bytes\n", static_cast<int32_t>(bytes / kBytesPerKilobyte),
              static_cast<int32_t>(bytes % kBytesPerKilobyte));
    }
    else if (command == "reloadshaders")
        m_host->ReloadShaders();
    else if (command == "clear")
        Clear();
    else
        return false;
    return true;
}

void Console::DebugCommand(std::string_view flagWord)
{
    // "debug 3" toggles index 2. A word that is not a number reads as 0 and, like any number out
    // of range, is ignored without a message.
    const int32_t flag = ReadNumber(flagWord);
    if (flag >= 1 && flag <= kDebugFlagCount)
        Say(m_host->ToggleDebugFlag(flag - 1) ? "Enabled debug flag.\n" : "Disabled debug flag.\n");
}

void Console::TimeCommand()
{
    // 4000 frames print as 02:13.33: 2 full minutes, 133 seconds less 120, and 10 left-over frames
    // of 30 as 33 hundredths.
    const int32_t frames = m_host->GetFrameCount();
    Print("Total time: %02d:%02d.%02d\n", frames / kFramesPerMinute, frames / kFramesPerSecond - 60 * (frames / kFramesPerMinute),
          (frames % kFramesPerSecond) * 100 / kFramesPerSecond);
}

void Console::RepeatCommand(std::string_view countWord)
{
    const int32_t wanted = ReadNumber(countWord);
    if (wanted <= 0)
        return;
    const int32_t count = std::min(wanted, kMaxRepeats);
    // Entry 0 is the repeat line itself, so the search starts at 1, or at the end when the history
    // is empty. Entries that contain "repeat" anywhere are passed over, which keeps a repeat from
    // starting another one.
    const auto found = std::find_if(m_history.begin() + std::min<size_t>(1, m_history.size()), m_history.end(),
                                    [](const std::string& entry) { return entry.find("repeat") == std::string::npos; });
    if (found == m_history.end())
    {
        Say("Nothing to repeat.\n");
        return;
    }
    const std::string command = *found;
    Print(">%s (x%d)\n", command.c_str(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        // ExecuteCommand clears m_input, so the line is set again for each round.
        m_input = command;
        ExecuteCommand(true);
    }
    m_input.clear();
}

void Console::CopyHistory(std::string_view countWord)
{
    const int64_t wanted = ReadNumber(countWord);
    // Signed, so an empty history gives -1 and the loop does not run.
    const int64_t newestIndex = static_cast<int64_t>(m_history.size()) - 1;
    std::string text;
    // Goes from older to newer and stops before entry 0, the copy command itself: "copy 2" with
    // five entries takes index 2, then 1.
    for (int64_t i = std::min(wanted, newestIndex); i >= 1; --i)
    {
        text += m_history[static_cast<size_t>(i)];
        text += '\n';
    }
    m_host->SetClipboardText(text);
    Say("Copied.\n");
}
