/*
 * Parses the console commands that spawn things or move to another room or floor. Arguments are
 * mostly numbers separated by dots, with defaults for missing pieces. The host does the work, and
 * where it reports success or failure that answer picks the message.
 */
#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "console/ConsoleWords.h"
#include "core/ids/RoomIds.h"
#include "room/StageID.h"

using ConsoleWords::ReadNumber;

void Console::SpawnCommand(const std::vector<std::string_view>& words)
{
    int32_t pieces[4] = {0, 0, 0, -1};
    const std::vector<std::string_view> given = ConsoleWords::SplitPieces(words[1], '.');
    for (size_t i = 0; i < given.size() && i < 4; ++i)
        pieces[i] = ReadNumber(given[i]);
    bool spawned = m_host->SpawnEntity(pieces[0], pieces[1], pieces[2], pieces[3]);
    // The numeric reading comes from the second word alone; when the host refuses it, all the
    // words after the command are tried as one lower-case name.
    if (!spawned)
        spawned = m_host->SpawnEntityNamed(ConsoleWords::LowerCase(ConsoleWords::Join(words, 1)));
    Say(spawned ? "Spawned entity.\n" : "Error spawning entity.\n");
}

void Console::GotoCommand(std::string_view target)
{
    if (target.size() < 2 || target[1] != '.')
        return;
    const std::vector<std::string_view> pieces = ConsoleWords::SplitPieces(target, '.');
    bool entered = false;
    if (target[0] == 's')
    {
        // s.boss.5000 passes "boss" and 5000, while s.boss passes "boss" and 0.
        const int32_t variant = pieces.size() > 2 && !pieces[2].empty() ? ReadNumber(pieces[2]) : 0;
        entered = m_host->EnterSpecialRoom(std::string(pieces[1]), variant);
    }
    else if (target[0] == 'd')
        entered = m_host->EnterDefaultRoom(ReadNumber(target.substr(2)));
    Say(entered ? "Changed room.\n" : "Error changing room.\n");
}

void Console::GridSpawnCommand(const std::vector<std::string_view>& words)
{
    const std::vector<std::string_view> pieces = ConsoleWords::SplitPieces(words[1], '.');
    const int32_t type = !pieces.empty() ? ReadNumber(pieces[0]) : 0;
    const int32_t variant = pieces.size() > 1 ? ReadNumber(pieces[1]) : 0;
    m_host->SpawnGridEntity(type, variant, words.size() > 2 ? ReadNumber(words[2]) : -1);
}

void Console::StageCommand(std::string_view stageWord)
{
    int32_t stageType = 0;
    if (m_host->IsWaveMode())
        stageType = StageTypeAlternative;
    else if (!stageWord.empty() && (stageWord.back() == 'a' || stageWord.back() == 'b'))
    {
        // 11a becomes stage 11 of type 1, and the letter has to go before ReadNumber sees the
        // word. In wave mode the type is fixed and no letter is looked for.
        stageType = stageWord.back() == 'a' ? 1 : 2;
        stageWord.remove_suffix(1);
    }
    const int32_t stage = ReadNumber(stageWord);
    // A floor the game does not have would be built from another floor's rooms.
    if (!IsFloorStage(stage, stageType))
    {
        Say("Error changing stage.\n");
        return;
    }
    m_host->ChangeStage(stage, stageType);
    Say("Changed stage.\n");
}
