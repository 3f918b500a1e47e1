/*
 * Runs the console commands that give, remove and list items. RunItemCommand matches the first
 * word and returns false for what it does not know. Giving and removing share ItemCommand, which
 * first reads the argument as a kind letter with a number and otherwise hands the words to
 * ItemByName for a search by name. The host does the giving and must be set before a command runs,
 * as it is used here without a null test.
 */
#include <string>

#include "console/Console.h"
#include "console/ConsoleHost.h"
#include "console/ConsoleWords.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"

using ConsoleWords::ReadNumber;

namespace {

// Ids inside the collectible range that name no item.
constexpr int32_t kUnusedCollectibles[] = {43, 59, 61, 235, 263};

bool IsItemWord(std::string_view command)
{
    return command == "giveitem" || command == "iveitem" || command == "givetim" || command == "g" ||
           command == "remove" || command == "r";
}

// The number after the kind letter; -1, which fails every range test, when the second
// character is not a digit.
int32_t ItemNumber(std::string_view key)
{
    if (key.size() < 2 || key[1] < '0' || key[1] > '9')
        return -1;
    return ReadNumber(key.substr(1));
}

// The query must already be in lower case, as ItemByName makes it; only the name is lowered here.
bool Contains(const std::string& name, const std::string& query)
{
    return ConsoleWords::LowerCase(name).find(query) != std::string::npos;
}

} // namespace

bool Console::IsValidCollectibleID(int32_t id)
{
    // The merged item is the last collectible the game ships.
    if (id < 1 || id > CollectibleMerged)
        return false;
    for (int32_t unused : kUnusedCollectibles)
        if (id == unused)
            return false;
    return true;
}

bool Console::RunItemCommand(const std::vector<std::string_view>& words)
{
    const std::string_view command = words[0];
    const size_t count = words.size();
    // Without an argument an item word matches none of the branches, and the result is false.
    if (IsItemWord(command) && count >= 2)
        ItemCommand(words, command == "remove" || command == "r");
    else if (command == "costumetest")
    {
        // Unless exactly one argument is given, the count is random from 2 to 6: a random value of
        // 13 gives 13 % 5 + 2 = 5.
        const int32_t costumes =
            count == 2 ? ReadNumber(words[1]) : static_cast<int32_t>(m_host->NextRandom() % 5u) + 2;
        m_host->AddRandomCostumes(costumes);
        Print("%d random costumes added.\n", costumes);
    }
    else if (command == "listcollectibles")
        ListCollectibles();
    else if (command == "combo" && count == 2)
        ComboCommand(words[1]);
    else
        return false;
    return true;
}

void Console::ItemCommand(const std::vector<std::string_view>& words, bool remove)
{
    const std::string_view key = words[1];
    // A name such as "compass" begins with a kind letter too, but gives -1 here and so ends up in
    // the name search, as does a number out of range like c0.
    const int32_t number = ItemNumber(key);
    switch (key[0])
    {
    case '*':
        if (!remove)
            Say("What are you trying to do?\n");
        else
        {
            Say("Restoring players to zero collectibles/trinkets.\n");
            m_host->RemoveAllItems();
        }
        return;
    case 'c':
        if (number > 0 && number < m_host->GetCollectibleCount())
        {
            if (remove)
                m_host->RemoveCollectible(number);
            else if (!m_host->GetCollectibleName(number).empty())
                m_host->GiveCollectible(number);
            return;
        }
        break;
    case 't':
        if (number > 0 && number < m_host->GetTrinketCount())
        {
            if (remove)
                m_host->RemoveTrinket(number);
            else if (!m_host->GetTrinketName(number).empty())
                m_host->GiveTrinket(number);
            return;
        }
        break;
    case 'k':
        if (number > 0 && number < m_host->GetCardCount())
        {
            if (remove)
                Say("Removing cards has not been implemented.\n");
            else
                m_host->GiveCard(number);
            return;
        }
        break;
    case 'p':
        // Pill effects count from 0, unlike the other kinds, so p0 is valid.
        if (number >= 0 && number < m_host->GetPillEffectCount())
        {
            if (remove)
                Say("Removing pills has not been implemented.\n");
            else
                m_host->GivePill(number);
            return;
        }
        break;
    default: break;
    }
    ItemByName(words, remove);
}

// The first name that contains the query wins, lowest id first and collectibles before trinkets,
// so a short query can pick an unexpected item. Blue_Map becomes "blue map" before the search.
// Without a match nothing is said.
void Console::ItemByName(const std::vector<std::string_view>& words, bool remove)
{
    std::string query = ConsoleWords::LowerCase(ConsoleWords::Join(words, 1));
    for (char& character : query)
        if (character == '_')
            character = ' ';
    for (int32_t id = 1; id < m_host->GetCollectibleCount(); ++id)
    {
        const std::string name = m_host->GetCollectibleName(id);
        if (name.empty() || !Contains(name, query))
            continue;
        if (m_host->IsActiveCollectible(id))
            m_host->MakeRoomForActive();
        if (remove)
            m_host->RemoveCollectible(id);
        else
            m_host->GiveCollectible(id);
        return;
    }
    for (int32_t id = 1; id < m_host->GetTrinketCount(); ++id)
    {
        const std::string name = m_host->GetTrinketName(id);
        if (name.empty() || !Contains(name, query))
            continue;
        if (remove)
            m_host->RemoveTrinket(id);
        else
            m_host->GiveTrinket(id);
        return;
    }
}

void Console::ListCollectibles()
{
    bool first = true;
    for (int32_t id = 1; id < m_host->GetCollectibleCount(); ++id)
    {
        const int32_t held = m_host->GetHeldCollectibleCount(id);
        if (held <= 0)
            continue;
        // The comma goes before each entry but the first, giving a line like Belt:2,Compass:1.
        if (!first)
            Say(",");
        first = false;
        Print("%s:%d", m_host->GetCollectibleName(id).c_str(), held);
    }
    Say("\n");
}

void Console::ComboCommand(std::string_view argument)
{
    const std::vector<std::string_view> pieces = ConsoleWords::SplitPieces(argument, '.');
    // 0.8 means pool 0 with a count of 8, and 3 means pool 3 with a count of 1; an empty piece
    // takes the default.
    int32_t pool = !pieces.empty() && !pieces[0].empty() ? ReadNumber(pieces[0]) : 0;
    // The bomb beggar's pool is the last of the pools file.
    if (pool < 0 || pool > PoolBombBeggar)
        pool = 0;
    const int32_t count = pieces.size() > 1 && !pieces[1].empty() ? ReadNumber(pieces[1]) : 1;
    m_host->GiveFromPool(pool, count);
}
