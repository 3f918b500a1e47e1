#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ContentXmlDocument;
class EntityConfig;

// One playable character. The tables these operations read and fill live in the entity
// configuration store (GetEntityConfig).
struct PlayerConfig
{
    // Records of the base file, one per character id.
    static constexpr int32_t kBaseCount = 18;
    static constexpr size_t kHairCapacity = 128;
    // A baby id past this is refused rather than padding the table up to it.
    static constexpr int32_t kMaxBabyId = 4095;

    // False when the file cannot be opened (the tables stay as they were).
    static bool Load(const char* path, bool append);
    static bool LoadBabies(const char* path);
    // The same readers over a document already parsed, into the given store.
    static void Read(EntityConfig& store, const ContentXmlDocument& document, bool append);
    static void ReadBabies(EntityConfig& store, const ContentXmlDocument& document, const char* path);
    // A default record, after "PlayerID out of bounds\n", for an id outside the table.
    static const PlayerConfig& GetPlayer(int32_t id);
    // The hair sprite n modulo the list's size; empty, after "Player9 has no hair!\n", when
    // the list is empty.
    static const std::string& GetHairGraphics(int32_t n);

    int32_t Id = -1;
    std::string Name;
    std::string Skin;
    std::string NameImage;
    std::string Portrait;
    std::string BigPortrait;
    std::string CostumeSuffix;
    int32_t Costume = -1;
    int32_t Hp = 0;
    int32_t Armor = 0;
    int32_t Black = 0;
    int32_t Coins = 0;
    int32_t Bombs = 0;
    int32_t Keys = 0;
    int32_t Card = 0;
    int32_t Pill = 0;
    bool CanShoot = true;
    std::vector<int32_t> Items;
    int32_t Trinket = 0;
    int32_t SkinColor = 0;
};
