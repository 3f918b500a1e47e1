/*
 * Handles the achievement, seed and macro commands of the console. The first two pass their
 * argument to the host and print a message for its answer. A macro is expanded into command lines
 * that RunTyped puts into the input and executes one after another, by the same call PressEnter
 * makes for typed text, so the order of the steps matters. Whatever stood in the input is
 * overwritten.
 */
#include <initializer_list>
#include <string>

#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "console/ConsoleWords.h"
#include "core/ids/AchievementIds.h"

namespace {

struct Macro
{
    const char* Name;
    // The arrays behind these lists live as long as kMacros because its own initializer creates
    // them; a Macro assigned a braced list later would be left with a dangling one.
    std::initializer_list<const char*> Steps;
};

// Shortcuts for testing: each step runs as if typed.
const Macro kMacros[] = {
    {"fc", {"debug 3", "debug 8", "debug 9", "giveitem Test Item D", "giveitem Bar", "giveitem Pad"}},
    {"ms", {"goto s.boss.5000"}},
    {"mss", {"goto s.boss.5000", "giveitem Test Item D", "giveitem Test Item C", "debug 3", "debug 4"}},
    {"ug", {"stage 11a", "goto s.boss.6000"}},
    {"ugg",
     {"stage 11a", "goto s.boss.6000", "giveitem Test Item A", "giveitem Test Item A", "giveitem Test Item B",
      "giveitem Test Item B", "giveitem Test Item C", "giveitem Pentagram", "giveitem A Dollar", "giveitem Test Item E",
      "debug 3"}},
    {"stage6boss", {"stage 6", "g Bible", "g k5", "debug 3", "debug 4"}},
    {"stage8boss", {"stage 8", "g Bible", "g k5", "debug 3", "debug 4"}},
    {"bigchest",
     {"stage 10a", "g Test Item F", "g Test Item G", "debug 3", "debug 4", "g Test Item C", "g Test Item D",
      "giveitem Belt", "repeat 5", "giveitem Test Item H", "debug 10", "g k5"}},
    {"stage9boss", {"stage 9", "g k5", "combo 0.8", "combo 2.8", "combo 1.3", "combo 4.3"}},
    {"hud",
     {"giveitem Test Item I", "repeat 2", "giveitem Test Item J", "giveitem Test Item K", "repeat 12",
      "giveitem Compass", "giveitem Blue Map", "giveitem Treasure Map", "giveitem Test Item L", "giveitem p2",
      "giveitem p3", "giveitem Purse", "giveitem Paper Clip", "giveitem Test Item M", "giveitem Test Item N"}},
    {"qk",
     {"giveitem Belt", "repeat 5", "giveitem Test Item H", "giveitem Treasure Map", "giveitem Blue Map",
      "giveitem Compass", "giveitem Black Candle", "giveitem X-Ray", "giveitem Test Item O", "debug 8",
      "giveitem Dollar", "giveitem Test Item E", "giveitem Skeleton Key", "debug 3", "debug 10"}},
};

// A missing word becomes an empty string, so the command is still sent, only without its number.
std::string WordAt(const std::vector<std::string_view>& words, size_t index)
{
    return index < words.size() ? std::string(words[index]) : std::string();
}

} // namespace

void Console::AchievementCommand(const std::vector<std::string_view>& words)
{
    if (words.size() != 2)
        return;
    if (words[1] == "*")
    {
        m_host->UnlockAllAchievements();
        Say("All achievements unlocked!\n");
        return;
    }
    const int32_t id = ConsoleWords::ReadNumber(words[1]);
    if (id < 0 || id > AchievementLast)
        Say("Invalid achievement ID.\n");
    else
        Say(m_host->UnlockAchievement(id) ? "Achievement unlocked.\n" : "Achievement is already unlocked, doing nothing.\n");
}

void Console::SeedCommand(const std::vector<std::string_view>& words)
{
    if (words.size() == 1)
    {
        Say(m_host->GetStartSeedText() + "\n");
        return;
    }
    std::string text(words[1]);
    // A seed typed in two groups is joined again with one space; words after the third are
    // ignored.
    if (words.size() > 2)
        text += " " + std::string(words[2]);
    switch (m_host->ApplySeed(text))
    {
    case ConsoleHost::SeedAnswer::Invalid: Say("Invalid seed.\n"); break;
    case ConsoleHost::SeedAnswer::Restarted: break;
    case ConsoleHost::SeedAnswer::Added: Say("Added special seed.\n"); break;
    case ConsoleHost::SeedAnswer::Removed: Say("Removed special seed.\n"); break;
    case ConsoleHost::SeedAnswer::Conflict: Say("Special seed conflicts with the current stack.\n"); break;
    }
}

void Console::RunTyped(const std::string& line)
{
    m_input = line;
    m_cursor = m_input.size();
    ExecuteCommand(false);
}

// There must be a name at index 1. The views must not point into m_input, since RunTyped replaces
// it while word 3 is still to be read. For "sg 3 12" the lines run are "stage 3" and "goto
// s.boss.12".
void Console::MacroCommand(const std::vector<std::string_view>& words)
{
    const std::string name(words[1]);
    if (name == "g")
        return RunTyped("goto d." + WordAt(words, 2));
    if (name == "gb")
        return RunTyped("goto s.boss." + WordAt(words, 2));
    if (name == "sg")
    {
        RunTyped("stage " + WordAt(words, 2));
        return RunTyped("goto s.boss." + WordAt(words, 3));
    }
    for (const Macro& macro : kMacros)
    {
        if (name != macro.Name)
            continue;
        for (const char* step : macro.Steps)
            RunTyped(step);
        // Leaves the start of a goto command in the input for the user to finish. It comes after
        // the steps because each of them overwrites m_input, and the changed text needs new row
        // starts.
        if (name == "fc")
        {
            m_input = "goto ";
            m_cursor = m_input.size();
            RewrapInput();
        }
        return;
    }
}
