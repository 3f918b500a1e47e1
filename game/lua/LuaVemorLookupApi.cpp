/*
 * Finds content ids for scripts by walking the game's tables and comparing names. Each lookup
 * fetches its table from the entity config, the manager or the game, and gives its failure value
 * when that owner is missing or nothing matches. The failure value is -1, except for entity types,
 * where it is 0. Some ids are fields of the entry and others are the entry's place in its table.
 */
#include "lua/LuaVemorLookupApi.h"

#include <cstdint>
#include <string_view>

#include "app/Challenge.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "entity/EntityConfig.h"
#include "entity/PlayerConfig.h"
#include "items/ItemConfig.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "room/RoomConfig.h"

namespace LuaVemorLookupApi {

namespace {

// Names compare whole and byte for byte; where two entries share a name, the table's walk
// order decides which one answers.

const EntityConfig::Entity* FirstEntityNamed(std::string_view name)
{
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return nullptr;
    // Records are walked forwards, so the first match in the container's order wins.
    for (const auto& [key, record] : config->GetRecords())
        if (record.Name == name)
            return &record;
    return nullptr;
}

int32_t GetEntityTypeByName(std::string_view name)
{
    // Type and variant lookups share FirstEntityNamed, so for one name both answers come from the
    // same record and can be used as a pair.
    const EntityConfig::Entity* record = FirstEntityNamed(name);
    return record != nullptr ? record->Type : 0;
}

int32_t GetEntityVariantByName(std::string_view name)
{
    const EntityConfig::Entity* record = FirstEntityNamed(name);
    // 0 is passed on like any variant, so scripts must test for -1 and not for 0.
    return record != nullptr ? record->Variant : -1;
}

int32_t GetPlayerTypeByName(std::string_view name)
{
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return -1;
    const auto& players = config->Players;
    // Walks backwards, so of two characters with the same name the later one answers, with its
    // stored Id and not its index.
    for (size_t i = players.size(); i-- > 0;)
        if (players[i].Name == name)
            return players[i].Id;
    return -1;
}

int32_t GetChallengeIdByName(std::string_view name)
{
    if (g_Manager == nullptr)
        return -1;
    // Walks forwards, unlike the player lookup, so the first duplicate wins. The index itself is
    // the id.
    for (int32_t i = 0; i < g_Manager->GetChallengeCount(); ++i)
        if (g_Manager->GetChallenge(i).name == name)
            return i;
    return -1;
}

int32_t GetCostumeIdByPath(std::string_view path)
{
    if (g_Manager == nullptr)
        return -1;
    const auto& costumes = g_Manager->GetItemConfig().GetCostumes();
    // The path must match exactly; other letter case or another slash style finds nothing.
    for (size_t i = costumes.size(); i-- > 0;)
        if (costumes[i].Anm2Path == path)
            return costumes[i].ID;
    return -1;
}

// A curse's id is its place in the curse table; the first place holds no curse.
int32_t GetCurseIdByName(std::string_view name)
{
    if (g_Game == nullptr)
        return -1;
    const RoomConfig& rooms = g_Game->GetRoomConfig();
    // Stops before place 0. A count of 4 tries 3, 2 and 1; a count of 0 or 1 tries nothing.
    for (size_t i = rooms.GetCurseCount(); i-- > 1;)
        if (rooms.GetCurseName(static_cast<int32_t>(i)) == name)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t GetMusicIdByName(std::string_view name)
{
    if (g_Manager == nullptr)
        return -1;
    const Music& music = g_Manager->GetMusic();
    // The track's stored id is returned, which may differ from its position i.
    for (int32_t i = music.GetTrackCount(); i-- > 0;)
        if (music.GetTrack(i).name == name)
            return music.GetTrack(i).id;
    return -1;
}

int32_t GetSoundIdByName(std::string_view name)
{
    if (g_Manager == nullptr)
        return -1;
    const SFXManager& sounds = g_Manager->GetSFXManager();
    for (int32_t i = sounds.GetEntryCount(); i-- > 0;)
    {
        const SoundEntry* entry = sounds.GetEntry(i);
        // Slots can be empty, so the pointer is tested before the name is read.
        if (entry != nullptr && entry->name == name)
            return entry->id;
    }
    return -1;
}

} // namespace

// Adds to the same "Vemor" table that LuaVemorApi fills, so names must be unique across both.
void Register(LuaBind::Namespace& global)
{
    global.Begin("Vemor")
        .AddFunction<&GetEntityTypeByName>("GetEntityTypeByName")
        .AddFunction<&GetEntityVariantByName>("GetEntityVariantByName")
        .AddFunction<&GetPlayerTypeByName>("GetPlayerTypeByName")
        .AddFunction<&GetChallengeIdByName>("GetChallengeIdByName")
        .AddFunction<&GetCostumeIdByPath>("GetCostumeIdByPath")
        .AddFunction<&GetCurseIdByName>("GetCurseIdByName")
        .AddFunction<&GetMusicIdByName>("GetMusicIdByName")
        .AddFunction<&GetSoundIdByName>("GetSoundIdByName");
}

} // namespace LuaVemorLookupApi
