/*
 * Builds the completion rows for the line being typed. UpdateAutocomplete splits the input and
 * works out which word is being typed, CollectSuggestions picks a source by the command word, and
 * the collectors filter fixed tables or the host's live data. They append to one string in which
 * each entry ends in '#', and LayOutSuggestions breaks that string into rows that fit the screen.
 * An empty typed word matches by prefix, so a command followed by a space usually lists its whole
 * choice.
 */
#include <cstdio>
#include <string>

#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "console/ConsoleWords.h"
#include "room/StageID.h"

using ConsoleWords::LowerCase;
using ConsoleWords::StartsWith;

namespace {

// Entries are offered in table order. The table feeds the completion alone: short forms such as
// "m" or "l" run without being listed here.
constexpr const char* kCommands[] = {
    "spawn",     "goto",     "stage",       "gridspawn", "debug",    "giveitem",     "remove",
    "costumetest", "achievement", "time",   "restart",   "listcollectibles", "repeat", "clearseeds",
    "seed",      "challenge", "combo",      "cutscene",  "clearcache", "macro",      "playsfx",
    "prof",      "profstop", "curse",       "reseed",    "eggs",     "copy",         "luarun",
    "luamem",    "luamod",   "reloadshaders", "lua",     "clear",
};

constexpr const char* kRoomTypes[] = {
    "shop",    "error",    "treasure", "boss",    "miniboss", "horseman",    "secret",   "supersecret",
    "arcade",  "curse",    "challenge", "library", "sacrifice", "angel",      "devil",    "itemdungeon",
    "bossrush", "vemors",  "barren",   "chest",   "dice",     "blackmarket",
};

constexpr const char* kGridEntities[] = {
    "1000:Rock",          "1001:Rock Bomb",      "1002:Alt Rock",    "1300:TNT",         "1498:White Poop",
    "1497:Black Poop",    "1496:Golden Poop",    "1495:Chunky Poop", "1494:Rainbow Poop", "1490:Red Poop",
    "1500:Brown Poop",    "1900:Block",          "1930:Spikes",      "1931:On/Off Spikes", "1940:Spider Web",
    "3000:Pit",           "4000:Lock",           "4500:Pressure Plate", "4500.1:Reward Plate", "9000:Trap Door",
    "9100:Staircase",     "10000:Gravity",
};

// The number before the colon is what DebugCommand reads, counted from 1.
constexpr const char* kDebugFlags[] = {
    "1:Entity Positions", "2:Grid",     "3:Infinite HP",          "4:High Damage",
    "5: Show Room Info",  "6:Textual Map", "7:Show Damage Values", "8:Infinite Item Charges",
    "9:High Luck",        "10:Quick Kill", "11:Grid Info",
};

constexpr const char* kCurses[] = {"0:None", "1:Darkness", "2:Labyrinth", "4:Lost",
                                   "8:Unknown", "16:Cursed", "32:Maze", "64:Blind"};

// CollectPools uses the typed number as an index into this table, so the entry numbered n must
// stay at position n.
constexpr const char* kItemPools[] = {
    "0:Treasure", "1:Shop",   "2:Boss",          "3:Devil",      "4:Angel",      "5:Secret",
    "6:Library",  "7:Challenge", "8:Golden_Chest", "9:Red_Chest", "10:Beggar",   "11:Demon_Beggar",
    "12:Curse",   "13:Key_Master", "14:Boss_Rush", "15:Dungeon",
};

constexpr int32_t kLastStage = 12;
constexpr int32_t kLastWaveStage = 7;
// Added to wave stage numbers that start at 1, so the name slots asked for run from 19 to 25.
constexpr StageID kFirstWaveSlot = 18;
constexpr int32_t kLastCutscene = 23;
// From this many matching rooms on, neighbours with the same name are shown once.
constexpr size_t kRoomsBeforeNamesFold = 8;

// An index past the end gives an empty view, so callers can ask for a word that is not typed yet;
// as a prefix it then matches everything.
std::string_view WordAt(const std::vector<std::string_view>& words, size_t index)
{
    return index < words.size() ? words[index] : std::string_view();
}

// The text before the colon, or all of it.
std::string_view KeyOf(std::string_view entry)
{
    // Without a colon, find gives npos and substr keeps the whole entry, which lets the plain
    // command and room tables share AddMatching.
    return entry.substr(0, entry.find(':'));
}

// The '#' ends the entry for LayOutSuggestions. A space could not do this, since entries such as
// "1001:Rock Bomb" contain spaces.
void Add(std::string& out, std::string_view entry)
{
    out += entry;
    out += '#';
}

// Only the key before the colon is compared, with case: "10" in the grid table offers 1000, 1001,
// 1002 and 10000, while "Rock" offers nothing.
template <size_t N>
void AddMatching(const char* const (&table)[N], std::string_view typed, std::string& out)
{
    for (const char* entry : table)
        if (StartsWith(KeyOf(entry), typed))
            Add(out, entry);
}

// The query must already be in lower case, as only the name is lowered here. An empty query is
// found in every name.
bool NameContains(const std::string& name, const std::string& lowerQuery)
{
    return LowerCase(name).find(lowerQuery) != std::string::npos;
}

std::string Format(const char* format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    // Three numbers of at most 11 characters, two dots and the closing zero need 36 bytes. Numbers
    // the format does not use are ignored by snprintf.
    char text[48];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

bool IsItemWord(std::string_view command)
{
    return command == "giveitem" || command == "iveitem" || command == "givetim" || command == "g" ||
           command == "remove" || command == "r";
}

} // namespace

void Console::UpdateAutocomplete()
{
    for (std::string& row : Suggestions)
        row.clear();
    // The words are views into m_input, which must not change until the suggestions are collected.
    const std::vector<std::string_view> words = ConsoleWords::Split(m_input);
    // Counts the word being typed even before its first letter: "goto" gives 1, "goto " gives 2,
    // and an empty line gives 1, which lists the commands. The empty test comes first because
    // back() needs a character.
    const size_t typedWords = words.size() + (m_input.empty() || m_input.back() == ' ' ? 1 : 0);
    LayOutSuggestions(CollectSuggestions(words, typedWords));
}

std::string Console::CollectSuggestions(const std::vector<std::string_view>& words, size_t typedWords) const
{
    std::string out;
    const std::string_view command = WordAt(words, 0);
    const std::string_view second = WordAt(words, 1);
    if (typedWords == 1)
        AddMatching(kCommands, command, out);
    else if (command == "spawn")
        CollectEntities(words, out);
    else if (IsItemWord(command))
        CollectItems(words, out);
    else if (typedWords != 2)
        return out;
    else if (command == "goto" || command == "oto" || command == "goo")
    {
        // One finished word here means that the line ends in a space, so the two kinds of target
        // are offered first: "s" for a special room and "d" for a default one.
        if (words.size() == 1)
        {
            Add(out, "s");
            Add(out, "d");
        }
        else
            CollectRooms(second, out);
    }
    else if (command == "stage")
        CollectStages(second, out);
    else if (command == "gridspawn")
        AddMatching(kGridEntities, second, out);
    else if (command == "debug")
        AddMatching(kDebugFlags, second, out);
    else if (command == "curse")
        AddMatching(kCurses, second, out);
    else if (command == "cutscene")
        CollectCutscenes(second, out);
    else if (command == "combo")
        CollectPools(words, out);
    return out;
}

void Console::CollectEntities(const std::vector<std::string_view>& words, std::string& out) const
{
    const std::string_view typed = WordAt(words, 1);
    // The name query takes in all words after the command, so a name with spaces can be found,
    // while keys are compared with the first of them alone.
    const std::string query = LowerCase(ConsoleWords::Join(words, 1));
    // A dot in a single typed word switches to colour variants: after "10." an entity 10.0 with a
    // ColorCount of 2 gives 10.0.0, 10.0.1 and 10.0.2. The third number is then the colour index,
    // not the stored subtype.
    const bool colours = words.size() == 2 && ConsoleWords::SplitPieces(typed, '.').size() >= 2;
    for (const ConsoleHost::EntityEntry& entity : m_host->GetEntities())
    {
        std::vector<std::string> keys;
        if (colours)
            for (int32_t k = 0; k <= entity.ColorCount; ++k)
                keys.push_back(Format("%d.%d.%d", entity.Type, entity.Variant, k));
        else if (entity.SubType == 0)
            keys.push_back(Format("%d.%d", entity.Type, entity.Variant));
        else
            keys.push_back(Format("%d.%d.%d", entity.Type, entity.Variant, entity.SubType));
        for (const std::string& key : keys)
            if (StartsWith(key, typed) || NameContains(entity.Name, query))
                Add(out, key + ":" + entity.Name);
    }
}

void Console::CollectRooms(std::string_view target, std::string& out) const
{
    // The number of pieces tells how far the target has got: "s.bo" completes the type to boss or
    // bossrush, and "s.boss." goes on to that type's rooms.
    const std::vector<std::string_view> pieces = ConsoleWords::SplitPieces(target, '.');
    const std::string_view kind = WordAt(pieces, 0);
    if (pieces.size() == 2 && kind == "s")
        AddMatching(kRoomTypes, pieces[1], out);
    else if (pieces.size() == 2 && kind == "d")
    {
        const std::vector<ConsoleHost::RoomEntry> rooms = m_host->GetRooms(std::string());
        // rooms[0] below needs at least one room.
        if (rooms.empty())
            return;
        uint32_t lowest = rooms[0].Variant;
        uint32_t highest = rooms[0].Variant;
        for (const ConsoleHost::RoomEntry& room : rooms)
        {
            lowest = std::min(lowest, room.Variant);
            highest = std::max(highest, room.Variant);
        }
        // Default rooms are summed up as one range, such as "1..850", which digits typed after
        // "d." do not narrow.
        Add(out, std::to_string(lowest) + ".." + std::to_string(highest));
    }
    else if (pieces.size() == 3 && kind == "s")
    {
        const std::string query = LowerCase(pieces[2]);
        std::vector<ConsoleHost::RoomEntry> kept;
        for (const ConsoleHost::RoomEntry& room : m_host->GetRooms(std::string(pieces[1])))
            if (StartsWith(std::to_string(room.Variant), pieces[2]) || NameContains(room.Name, query))
                kept.push_back(room);
        const bool fold = kept.size() >= kRoomsBeforeNamesFold;
        const std::string* previousName = nullptr;
        for (const ConsoleHost::RoomEntry& room : kept)
        {
            // Only neighbours in the host's order fold: of eight rooms named A, A, A, B, B, B, B,
            // A the first, fourth and last are shown. Rooms without a name are always listed.
            const bool repeated = fold && previousName != nullptr && !room.Name.empty() && room.Name == *previousName;
            // Set for skipped rooms too, so a whole run folds into its first room. The pointer
            // stays valid because kept no longer changes.
            previousName = &room.Name;
            if (!repeated)
                Add(out, std::to_string(room.Variant) + (room.Name.empty() ? "" : ":" + room.Name));
        }
    }
}

void Console::CollectStages(std::string_view typed, std::string& out) const
{
    if (m_host->IsWaveMode())
    {
        for (int32_t n = 1; n <= kLastWaveStage; ++n)
            if (StartsWith(std::to_string(n), typed))
                Add(out, std::to_string(n) + ":" + m_host->GetStageName(n + kFirstWaveSlot));
        return;
    }
    for (int32_t n = 1; n <= kLastStage; ++n)
    {
        const std::string number = std::to_string(n);
        // Stage types 0, 1 and 2 by their letters; floors from 10 on have no third type.
        const std::string keys[] = {number, number + "a", n < 10 ? number + "b" : std::string()};
        // The position of a key in the list is its stage type, so the keys must keep this order.
        // Typing "1" offers 1, 1a, 1b and then 10 to 12, each plain and with "a".
        int32_t stageType = 0;
        for (const std::string& key : keys)
        {
            if (!key.empty() && StartsWith(key, typed))
                Add(out, key + ":" + m_host->GetStageName(GetStageID(n, stageType)));
            ++stageType;
        }
    }
}

void Console::CollectItems(const std::vector<std::string_view>& words, std::string& out) const
{
    const std::string_view typed = WordAt(words, 1);
    const std::string query = LowerCase(ConsoleWords::Join(words, 1));
    // Lists ids as kind letter plus number, so "c1" matches c1, c10 and c100. Ids without a
    // configuration have an empty name and are skipped.
    const auto addNamed = [&](char kind, int32_t count, auto nameOf, bool byName) {
        for (int32_t id = 0; id < count; ++id)
        {
            const std::string name = nameOf(id);
            if (name.empty())
                continue;
            const std::string key = kind + std::to_string(id);
            if (StartsWith(key, typed) || (byName && NameContains(name, query)))
                Add(out, key + ":" + name);
        }
    };
    addNamed('c', m_host->GetCollectibleCount(), [&](int32_t id) { return m_host->GetCollectibleName(id); }, true);
    addNamed('t', m_host->GetTrinketCount(), [&](int32_t id) { return m_host->GetTrinketName(id); }, true);
    // Pills and cards match by key alone, so a typed name finds collectibles and trinkets.
    addNamed('p', m_host->GetPillEffectCount(), [&](int32_t id) { return m_host->GetPillEffectName(id); }, false);
    addNamed('k', m_host->GetCardCount(), [&](int32_t id) { return m_host->GetCardName(id); }, false);
}

void Console::CollectCutscenes(std::string_view typed, std::string& out) const
{
    for (int32_t id = 1; id <= kLastCutscene; ++id)
        if (StartsWith(std::to_string(id), typed))
            Add(out, std::to_string(id) + ":" + m_host->GetCutsceneName(id));
}

void Console::CollectPools(const std::vector<std::string_view>& words, std::string& out) const
{
    if (words.size() == 1)
    {
        for (const char* pool : kItemPools)
            Add(out, pool);
        return;
    }
    const std::string_view typed = words[1];
    // ReadNumber turns a word without digits into 0, which would offer pool 0 for any letter, so
    // the first character must be a digit. The empty test has to come before typed[0].
    if (typed.find('.') != std::string_view::npos || typed.empty() || typed[0] < '0' || typed[0] > '9')
        return;
    const int32_t pool = ConsoleWords::ReadNumber(typed);
    // The number is taken as complete, not as a prefix: "1" offers 1:Shop but not pools 10 to 15.
    if (pool >= 0 && pool < static_cast<int32_t>(std::size(kItemPools)))
        Add(out, kItemPools[pool]);
}

int32_t Console::MeasureText(std::string_view text) const
{
    int32_t width = 0;
    for (char character : text)
        width += m_host->GetCharacterWidth(character);
    return width;
}

// Fills the rows from left to right and expects them empty, as UpdateAutocomplete leaves them.
// With a screen width of 400 the limit is 380: a row of 370 pixels cannot take an entry of 20,
// which moves to the next row. Entries left when the rows run out are dropped.
void Console::LayOutSuggestions(const std::string& entries)
{
    const int32_t limit = m_host->GetScreenWidth() - 20;
    size_t row = 0;
    size_t from = 0;
    while (from < entries.size() && row < Suggestions.size())
    {
        const size_t end = entries.find('#', from);
        const std::string entry = entries.substr(from, end - from) + "#";
        if (MeasureText(Suggestions[row]) + MeasureText(entry) <= limit)
        {
            Suggestions[row] += entry;
            from = end + 1;
            continue;
        }
        // from stays where it is, so the same entry is tried again on the next row. The row count
        // in the loop condition also ends the loop for an entry wider than any row.
        ++row;
    }
    // The marks become spaces only after the split, which needs them to find where entries end.
    for (std::string& text : Suggestions)
        for (char& character : text)
            if (character == '#')
                character = ' ';
}
