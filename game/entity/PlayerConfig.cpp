#include "entity/PlayerConfig.h"

#include <cstdlib>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "entity/ContentXmlDocument.h"
#include "entity/EntityConfig.h"

namespace {

using Doc = ContentXmlDocument;
using Node = ContentXmlDocument::Node;

struct PlayerRoots
{
    std::string root;
    std::string portraitRoot;
    std::string nameImageRoot;
    std::string bigPortraitRoot;
};

std::string PrefixedAttribute(const Node* element, const char* name, const std::string& prefix)
{
    return Doc::HasAttribute(element, name) ? prefix + Doc::StringAttribute(element, name) : std::string();
}

std::vector<int32_t> ReadItems(const Node* element)
{
    std::vector<int32_t> items;
    const char* text = Doc::Attribute(element, "items");
    if (text == nullptr)
        return items;
    for (const std::string& piece : SplitString(text, ','))
        items.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
    return items;
}

PlayerConfig ReadPlayer(const Node* element, const PlayerRoots& roots)
{
    PlayerConfig record;
    record.Id = Doc::IntAttribute(element, "id", record.Id);
    record.Name = Doc::StringAttribute(element, "name");
    record.Skin = PrefixedAttribute(element, "skin", roots.root);
    record.NameImage = PrefixedAttribute(element, "nameimage", roots.nameImageRoot);
    record.Portrait = PrefixedAttribute(element, "portrait", roots.portraitRoot);
    record.BigPortrait = PrefixedAttribute(element, "bigportrait", roots.bigPortraitRoot);
    record.CostumeSuffix = Doc::StringAttribute(element, "costumeSuffix");
    record.Costume = Doc::IntAttribute(element, "costume", record.Costume);
    record.Hp = Doc::IntAttribute(element, "hp", record.Hp);
    record.Armor = Doc::IntAttribute(element, "armor", record.Armor);
    record.Black = Doc::IntAttribute(element, "black", record.Black);
    record.Coins = Doc::IntAttribute(element, "coins", record.Coins);
    record.Bombs = Doc::IntAttribute(element, "bombs", record.Bombs);
    record.Keys = Doc::IntAttribute(element, "keys", record.Keys);
    record.Card = Doc::IntAttribute(element, "card", record.Card);
    record.Pill = Doc::IntAttribute(element, "pill", record.Pill);
    record.CanShoot = Doc::BoolAttribute(element, "canShoot", record.CanShoot);
    record.Items = ReadItems(element);
    record.Trinket = Doc::IntAttribute(element, "trinket", record.Trinket);
    record.SkinColor = Doc::IntAttribute(element, "skinColor", record.SkinColor);
    return record;
}

void ReadHair(const Node* element, const std::string& root, std::vector<std::string>& hair)
{
    hair.clear();
    hair.reserve(PlayerConfig::kHairCapacity);
    for (const Node* child = Doc::FirstElement(element, "hair"); child != nullptr;
         child = Doc::NextElement(child, nullptr))
        hair.push_back(root + Doc::StringAttribute(child, "gfx"));
}

// Without an installed store the tables read as empty and nothing can be loaded.
const EntityConfig& ReadStore()
{
    static const EntityConfig empty;
    const EntityConfig* config = GetEntityConfig();
    return config != nullptr ? *config : empty;
}

} // namespace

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
    if (!append)
        store.Players.assign(kBaseCount, PlayerConfig());
    const Node* root = document.Root("players");
    if (root == nullptr)
        return;
    PlayerRoots roots;
    roots.root = Doc::StringAttribute(root, "root");
    roots.portraitRoot = Doc::StringAttribute(root, "portraitroot");
    roots.nameImageRoot = Doc::StringAttribute(root, "nameimageroot");
    roots.bigPortraitRoot = Doc::StringAttribute(root, "bigportraitroot");

    for (const Node* element = Doc::FirstElement(root, "player"); element != nullptr;
         element = Doc::NextElement(element, nullptr))
    {
        PlayerConfig record = ReadPlayer(element, roots);
        if (append)
        {
            record.Id = static_cast<int32_t>(store.Players.size());
            store.Players.push_back(record);
        }
        else if (record.Id >= 0 && record.Id < kBaseCount)
            store.Players[record.Id] = record;
        if (record.Id == kHairCharacter)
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

void PlayerConfig::ReadBabies(EntityConfig& store, const ContentXmlDocument& document, const char* path)
{
    const Node* root = document.Root("babies");
    if (root == nullptr)
        return;
    const std::string prefix = Doc::StringAttribute(root, "root");
    for (const Node* element = Doc::FirstElement(root, "baby"); element != nullptr;
         element = Doc::NextElement(element, "baby"))
    {
        BabyConfig record;
        record.Id = Doc::IntAttribute(element, "id", record.Id);
        record.Name = Doc::StringAttribute(element, "name");
        record.Skin = PrefixedAttribute(element, "skin", prefix);
        record.Achievement = Doc::IntAttribute(element, "achievement", record.Achievement);
        if (record.Id < 0)
            continue;
        if (record.Id > kMaxBabyId)
        {
            Log(LOG_ASSERT, "Baby id %d is out of range in %s\n", record.Id, path);
            continue;
        }
        while (static_cast<size_t>(record.Id) > store.Babies.size())
            store.Babies.push_back(BabyConfig());
        store.Babies.push_back(record);
    }
}

const PlayerConfig& PlayerConfig::GetPlayer(int32_t id)
{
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
    if (hair.empty())
    {
        Log(LOG_ASSERT, "Eden has no hair!\n");
        return none;
    }
    const int64_t count = static_cast<int64_t>(hair.size());
    return hair[static_cast<size_t>(((static_cast<int64_t>(n) % count) + count) % count)];
}
