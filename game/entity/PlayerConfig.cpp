/*
 * Reads the player and baby tables from XML into the entity store and serves lookups from it. Load
 * and LoadBabies find the store and open the file, then leave the parsing to Read and ReadBabies,
 * which work on whichever store they are given. A Load without append discards all players,
 * appended ones included, so it has to run before the appending loads. The lookups return
 * references into the store's vectors, which a later load can invalidate, or a static fallback
 * when there is nothing to return.
 */
#include "entity/PlayerConfig.h"

#include <cstdlib>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"

namespace {


// Prefixes from the document's root element, shared by all its players. They are joined to file
// names as they are, so each must bring its own trailing slash.
struct PlayerRoots
{
    std::string root;
    std::string portraitRoot;
    std::string nameImageRoot;
    std::string bigPortraitRoot;
};

// An absent attribute gives an empty string and not the bare prefix, which would look like a path.
std::string PrefixedAttribute(const XmlNode& element, const char* name, const std::string& prefix)
{
    return element.Has(name) ? prefix + element.String(name) : std::string();
}

std::vector<int32_t> ReadItems(const XmlNode& element)
{
    std::vector<int32_t> items;
    const char* text = element.Attribute("items");
    if (text == nullptr)
        return items;
    // strtol skips leading blanks and stops at the first non-digit, so "3, 7" gives 3 and 7. A
    // piece without a number becomes item 0 and is not dropped.
    for (const std::string& piece : SplitString(text, ','))
        items.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
    return items;
}

PlayerConfig ReadPlayer(const XmlNode& element, const PlayerRoots& roots)
{
    PlayerConfig record;
    // The reads with a second argument pass the field's own initial value as the default, so
    // defaults are declared only in PlayerConfig.
    record.Id = element.Int("id", record.Id);
    record.Name = element.String("name");
    record.Skin = PrefixedAttribute(element, "skin", roots.root);
    record.NameImage = PrefixedAttribute(element, "nameimage", roots.nameImageRoot);
    record.Portrait = PrefixedAttribute(element, "portrait", roots.portraitRoot);
    record.BigPortrait = PrefixedAttribute(element, "bigportrait", roots.bigPortraitRoot);
    record.CostumeSuffix = element.String("costumeSuffix");
    record.Costume = element.Int("costume", record.Costume);
    record.Hp = element.Int("hp", record.Hp);
    record.Armor = element.Int("armor", record.Armor);
    record.Black = element.Int("black", record.Black);
    record.Coins = element.Int("coins", record.Coins);
    record.Bombs = element.Int("bombs", record.Bombs);
    record.Keys = element.Int("keys", record.Keys);
    record.Card = element.Int("card", record.Card);
    record.Pill = element.Int("pill", record.Pill);
    record.CanShoot = element.Bool("canShoot", record.CanShoot);
    record.Items = ReadItems(element);
    record.Trinket = element.Int("trinket", record.Trinket);
    record.SkinColor = element.Int("skinColor", record.SkinColor);
    return record;
}

void ReadHair(const XmlNode& element, const std::string& root, std::vector<std::string>& hair)
{
    // The list is replaced and not extended, so the last matching player read decides the hair.
    hair.clear();
    hair.reserve(PlayerConfig::kHairCapacity);
    for (XmlNode child = element.FirstChild("hair"); child;
         child = child.Next())
        hair.push_back(root + child.String("gfx"));
}

// Without an installed store the tables read as empty and nothing can be loaded.
const EntityConfig& ReadStore()
{
    static const EntityConfig empty;
    const EntityConfig* config = GetEntityConfig();
    return config != nullptr ? *config : empty;
}

} // namespace

// True means that a store exists and the file opened; a document without a players element also
// returns true.
bool PlayerConfig::Load(const char* path, bool append)
{
    EntityConfig* config = GetEntityConfig();
    ContentXmlDocument document;
    if (config == nullptr || !document.Open(path))
        return false;
    Read(*config, document, append);
    return true;
}

void PlayerConfig::Read(EntityConfig& store, const ContentXmlDocument& document, bool append)
{
    // Every base slot exists from here on, even for ids the file leaves out. This comes before the
    // root check, so a document without players leaves default records and not the old ones.
    if (!append)
        store.Players.assign(kBaseCount, PlayerConfig());
    const XmlNode root = document.Root("players");
    if (!root)
        return;
    PlayerRoots roots;
    roots.root = root.String("root");
    roots.portraitRoot = root.String("portraitroot");
    roots.nameImageRoot = root.String("nameimageroot");
    roots.bigPortraitRoot = root.String("bigportraitroot");

    for (XmlNode element = root.FirstChild("player"); element;
         element = element.Next())
    {
        PlayerConfig record = ReadPlayer(element, roots);
        if (append)
        {
            // The file's id is overwritten with the index the record is about to get, so GetPlayer
            // finds it by its Id: with 30 players stored, the next one becomes 30.
            record.Id = static_cast<int32_t>(store.Players.size());
            store.Players.push_back(record);
        }
        else if (record.Id >= 0 && record.Id < kBaseCount)
            store.Players[record.Id] = record;
        // For an appended player this compares the new id and not the one in the file.
        if (record.Id == PlayerTypeRandomStats)
            ReadHair(element, roots.root, store.HairGraphics);
    }
}

bool PlayerConfig::LoadBabies(const char* path)
{
    EntityConfig* config = GetEntityConfig();
    ContentXmlDocument document;
    if (config == nullptr || !document.Open(path))
        return false;
    ReadBabies(*config, document, path);
    return true;
}

// Adds to the babies already stored and clears nothing.
void PlayerConfig::ReadBabies(EntityConfig& store, const ContentXmlDocument& document, const char* path)
{
    const XmlNode root = document.Root("babies");
    if (!root)
        return;
    const std::string prefix = root.String("root");
    for (XmlNode element = root.FirstChild("baby"); element;
         element = element.Next("baby"))
    {
        BabyConfig record;
        record.Id = element.Int("id", record.Id);
        record.Name = element.String("name");
        record.Skin = PrefixedAttribute(element, "skin", prefix);
        record.Achievement = element.Int("achievement", record.Achievement);
        if (record.Id < 0)
            continue;
        // This limit also bounds the padding loop below, where one huge id would otherwise fill
        // memory with blank records.
        if (record.Id > kMaxBabyId)
        {
            Log(LOG_ASSERT, "Baby id %d is out of range in %s\n", record.Id, path);
            continue;
        }
        // Blank records fill gaps so that a baby's index equals its id: with 3 stored and id 5
        // next, blanks go to 3 and 4 and the record to 5. This relies on ids arriving in rising
        // order.
        while (static_cast<size_t>(record.Id) > store.Babies.size())
            store.Babies.push_back(BabyConfig());
        store.Babies.push_back(record);
    }
}

const PlayerConfig& PlayerConfig::GetPlayer(int32_t id)
{
    // Static, so the returned reference outlives the call.
    static const PlayerConfig fallback;
    const std::vector<PlayerConfig>& players = ReadStore().Players;
    if (id < 0 || static_cast<size_t>(id) >= players.size())
    {
        Log(LOG_ASSERT, "PlayerID out of bounds\n");
        return fallback;
    }
    return players[id];
}

const std::string& PlayerConfig::GetHairGraphics(int32_t n)
{
    static const std::string none;
    const std::vector<std::string>& hair = ReadStore().HairGraphics;
    // Besides having nothing to return, an empty list would make the modulo below divide by zero.
    if (hair.empty())
    {
        Log(LOG_ASSERT, "Player9 has no hair!\n");
        return none;
    }
    const int64_t count = static_cast<int64_t>(hair.size());
    // The second modulo brings negative numbers into range: with 4 entries, -1 gives -1, then 3,
    // and picks the last; 6 picks entry 2. The 64-bit arithmetic keeps the addition from
    // overflowing for a large n.
    return hair[static_cast<size_t>(((static_cast<int64_t>(n) % count) + count) % count)];
}
