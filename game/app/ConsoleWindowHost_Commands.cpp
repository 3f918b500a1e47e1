/*
 * Carries out the console's commands on the running game and answers its questions about items,
 * rooms, entities and seeds. Names and counts come from the item tables of g_Manager, while
 * actions go to the first player, the level or the room reached through g_Game. Either global may
 * be null, so methods test the ones they use before acting. Floor changes take effect at once
 * through StartFloorAgain, whereas run restarts and cutscenes are only requested from the manager.
 */
#include "app/ConsoleWindowHost.h"

#include <climits>

#include "Math/Random.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "app/Challenge.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "console/Console.h"
#include "core/RoomType.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "cutscene/CutscenePlayer.h"
#include "grid/GridEntity.h"
#include "items/ItemConfig.h"
#include "level/Level.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/StageID.h"

namespace {

// The bound of the costume roll: the remainder of a division by it gives ids from 0 to 552.
constexpr int32_t kFirstCostumeRoll = 553;
// Enough rolls to find a passive item in any table that has a few.
constexpr int32_t kMaxCostumeRolls = 10000;
// Special rooms are looked up in this slot when the stage type is StageTypeAlternative, and in
// slot 0 otherwise. EnterSpecialRoom and GetRooms must choose alike, or the list would show
// variants that cannot be entered.
constexpr StageID kWaveRoomsSlot = 18;
// The collectible that holds a second active item.
constexpr int32_t kSecondActiveHolder = 534;
constexpr int32_t kSoundFrameDelay = 2;
constexpr int32_t kAnyShape = 13;

// Null until the manager exists, so each caller tests the result before using a table.
const ItemConfig* Items()
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

// Null when there is no game as well as when the game has no such player. A non-null result
// therefore also proves that g_Game is set.
Entity_Player* FirstPlayer()
{
    return g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
}

// The bounds are tested before the entry is read, and a table may have null entries inside its
// bounds. With a table of 5 entries, ids 0 to 4 are looked up, while -1, 5 and a null entry all
// give an empty string.
template <typename Record>
std::string NameIn(const ItemConfig::Table<Record>& table, int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= table.size() || table[static_cast<size_t>(id)] == nullptr)
        return std::string();
    return table[static_cast<size_t>(id)]->Name;
}

// Counts null entries too, so the result is a limit for ids and not a number of records.
template <typename Record>
int32_t CountOf(const ItemConfig::Table<Record>& table)
{
    return static_cast<int32_t>(table.size());
}

// Takes the charge from the item's own record, so an active item arrives ready for use. An id
// without a record gives nothing, and the caller is not told.
void GiveWithFullCharge(Entity_Player& player, int32_t id)
{
    const ItemConfig::Item* item = Items() != nullptr ? Items()->GetCollectible(id) : nullptr;
    if (item != nullptr)
        player.AddCollectible(id, item->MaxCharges, true);
}

// Turns a failed layout lookup into false, which the console gets as its answer. It uses g_Game
// unchecked; both callers have tested it before they look up the layout.
bool EnterLayout(RoomConfig::Room* layout)
{
    if (layout == nullptr)
        return false;
    g_Game->GetLevel().EnterCustomRoom(layout);
    return true;
}

} // namespace

int32_t ConsoleWindowHost::GetCollectibleCount() const
{
    return Items() != nullptr ? CountOf(Items()->GetCollectibles()) : 0;
}

std::string ConsoleWindowHost::GetCollectibleName(int32_t id) const
{
    return Items() != nullptr ? NameIn(Items()->GetCollectibles(), id) : std::string();
}

// True for ITEM_ACTIVE alone: items of any other type, and ids without a record, count as not
// active.
bool ConsoleWindowHost::IsActiveCollectible(int32_t id) const
{
    const ItemConfig::Item* item = Items() != nullptr ? Items()->GetCollectible(id) : nullptr;
    return item != nullptr && item->Type == ItemConfig::ITEM_ACTIVE;
}

int32_t ConsoleWindowHost::GetTrinketCount() const
{
    return Items() != nullptr ? CountOf(Items()->GetTrinkets()) : 0;
}

std::string ConsoleWindowHost::GetTrinketName(int32_t id) const
{
    return Items() != nullptr ? NameIn(Items()->GetTrinkets(), id) : std::string();
}

int32_t ConsoleWindowHost::GetCardCount() const
{
    return Items() != nullptr ? CountOf(Items()->GetCards()) : 0;
}

std::string ConsoleWindowHost::GetCardName(int32_t id) const
{
    return Items() != nullptr ? NameIn(Items()->GetCards(), id) : std::string();
}

int32_t ConsoleWindowHost::GetPillEffectCount() const
{
    return Items() != nullptr ? CountOf(Items()->GetPillEffects()) : 0;
}

std::string ConsoleWindowHost::GetPillEffectName(int32_t id) const
{
    return Items() != nullptr ? NameIn(Items()->GetPillEffects(), id) : std::string();
}

void ConsoleWindowHost::GiveCollectible(int32_t id)
{
    if (Entity_Player* player = FirstPlayer())
        GiveWithFullCharge(*player, id);
}

void ConsoleWindowHost::RemoveCollectible(int32_t id)
{
    if (Entity_Player* player = FirstPlayer())
        player->RemoveCollectible(id);
}

void ConsoleWindowHost::GiveTrinket(int32_t id)
{
    if (Entity_Player* player = FirstPlayer())
        player->Inventory.AddTrinket(id);
}

void ConsoleWindowHost::RemoveTrinket(int32_t id)
{
    Entity_Player* player = FirstPlayer();
    if (player != nullptr && player->Inventory.HasTrinket(id))
        player->Inventory.TryRemoveTrinket(id);
}

void ConsoleWindowHost::GiveCard(int32_t id)
{
    if (Entity_Player* player = FirstPlayer())
        player->Pocket.AddCard(*player, id);
}

// The pill comes in the colour the run deals to the effect; an effect no colour has yet takes
// one, as a pill of that effect found in the run would.
void ConsoleWindowHost::GivePill(int32_t effect)
{
    // Both are tested because the colour comes from the game's item pool and the pill goes to the
    // player.
    Entity_Player* player = FirstPlayer();
    if (player == nullptr || g_Game == nullptr)
        return;
    player->Pocket.AddPill(*player, g_Game->GetItemPool().ForceAddPillEffect(effect));
}

// Removes the player's first active item only when a new one would have no free place. An empty
// first slot needs nothing, and neither does an empty second slot when the player has the
// collectible that provides it.
void ConsoleWindowHost::MakeRoomForActive()
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr || player->GetActiveItem() == 0)
        return;
    // Slot 1 counts as free only together with the holder; a player without it has an empty slot 1
    // as well, but cannot use it.
    if (player->Inventory.HasCollectible(kSecondActiveHolder) && player->GetActiveItem(1) == 0)
        return;
    player->RemoveCollectible(player->GetActiveItem());
}

// Walks over all ids for each player instead of over the inventory, so removing an item cannot
// disturb the loop. Ids start at 1 because 0 stands for no item.
void ConsoleWindowHost::RemoveAllItems()
{
    if (g_Game == nullptr)
        return;
    for (int32_t i = 0; i < g_Game->GetNumPlayers(); ++i)
    {
        Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i));
        if (player == nullptr)
            continue;
        for (int32_t id = 1; id < GetCollectibleCount(); ++id)
            if (Console::IsValidCollectibleID(id) && player->Inventory.HasCollectible(id))
                player->RemoveCollectible(id);
        for (int32_t id = 1; id < GetTrinketCount(); ++id)
            if (player->Inventory.HasTrinket(id))
                player->Inventory.TryRemoveTrinket(id);
    }
}

int32_t ConsoleWindowHost::GetHeldCollectibleCount(int32_t id) const
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->GetCollectibleNum(id) : 0;
}

// Changes looks only: the items behind the costumes are not given. The old costumes are cleared
// first, so a count of 0 just strips the player. The same item may be rolled more than once, and
// each roll counts towards the total.
void ConsoleWindowHost::AddRandomCostumes(int32_t count)
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr || Items() == nullptr)
        return;
    player->Costumes.Clear();
    int32_t added = 0;
    // Ends at the wanted number or at the roll limit, whichever comes first. Without the limit, a
    // table with no passive item in range would keep the loop running for ever.
    for (int32_t roll = 0; added < count && roll < kMaxCostumeRolls; ++roll)
    {
        // A random value of 1000 gives id 447, since 1000 - 553 = 447.
        const ItemConfig::Item* item = Items()->GetCollectible(static_cast<int32_t>(Random() % kFirstCostumeRoll));
        if (item == nullptr || item->Type != ItemConfig::ITEM_PASSIVE)
            continue;
        player->Costumes.Add(item, false);
        ++added;
    }
}

uint32_t ConsoleWindowHost::NextRandom()
{
    return Random();
}

// Each draw gets a fresh random number. A drawn id without an item record gives nothing and is not
// drawn again, so the player can end up with fewer than count items.
void ConsoleWindowHost::GiveFromPool(int32_t pool, int32_t count)
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr)
        return;
    // g_Game needs no test of its own here, because FirstPlayer returns null without it.
    for (int32_t i = 0; i < count; ++i)
        GiveWithFullCharge(*player, g_Game->GetItemPool().GetCollectible(pool, true, Random()));
}

// Special rooms are not kept under the current stage but in one of two shared slots, chosen by the
// stage type. False means there is no game or no layout with this type and variant.
bool ConsoleWindowHost::EnterSpecialRoom(const std::string& typeName, int32_t variant)
{
    if (g_Game == nullptr)
        return false;
    const StageID slot = g_Game->GetLevel().GetStageType() == StageTypeAlternative ? kWaveRoomsSlot : 0;
    const RoomType type = RoomTypeFromName(typeName.c_str());
    return EnterLayout(g_Game->GetRoomConfig().GetRoomByStageTypeAndVariant(slot, static_cast<int32_t>(type), variant));
}

// Unlike special rooms, default rooms belong to a stage, so the slot is worked out from the
// current stage and its type.
bool ConsoleWindowHost::EnterDefaultRoom(int32_t variant)
{
    if (g_Game == nullptr)
        return false;
    const Level& level = g_Game->GetLevel();
    const StageID slot = GetStageID(level.GetStage(), level.GetStageType());
    return EnterLayout(g_Game->GetRoomConfig().GetRoomByStageTypeAndVariant(slot, ROOM_DEFAULT, variant));
}

// Clears the tile if the caller named one, spawns there, then finishes the new grid entity with
// PostInit. The index chosen for a negative argument is kept in the same variable, so the steps
// after it work on that tile.
void ConsoleWindowHost::SpawnGridEntity(int32_t type, int32_t variant, int32_t index)
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (room == nullptr)
        return;
    if (index < 0)
        index = room->GetRandomTileIndex(Random());
    else if (room->GetGridEntity(index) != nullptr)
        room->RemoveGridEntity(index, 0, false);
    room->SpawnGridEntity(index, static_cast<GridEntityType>(type), static_cast<uint16_t>(variant), Random(), 0);
    // The new grid entity is fetched back from the tile, and the null test covers a spawn that
    // left nothing there.
    if (GridEntity* spawned = room->GetGridEntity(index))
        spawned->PostInit();
}

bool ConsoleWindowHost::IsWaveMode() const
{
    return g_Game != nullptr && g_Game->IsWaveMode();
}

// The stage must be set before the floor is started again, because Level::Init builds whatever
// stage is set at that moment.
void ConsoleWindowHost::ChangeStage(int32_t stage, int32_t stageType)
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetStage(stage, stageType);
    StartFloorAgain();
}

// Forgetting the seed of the current stage is what makes the new floor differ; with the seed still
// stored, the rebuild would start from the same one.
void ConsoleWindowHost::Reseed()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetSeeds().ForgetStageSeed(g_Game->GetLevel().GetStage());
    StartFloorAgain();
}

// The floor made anew from its stage and seed, its first room stepped once, and every player
// entering it.
void ConsoleWindowHost::StartFloorAgain()
{
    Level& level = g_Game->GetLevel();
    // When the floor cannot be built, the room is not stepped and the players do not enter it.
    if (!level.Init())
    {
        Log(LOG_WARN, "The console could not start stage %d type %d\n", level.GetStage(), level.GetStageType());
        return;
    }
    if (Room* room = g_Game->GetRoom())
        room->Update();
    g_Game->GetPlayerManager().TriggerNewRoom();
}

// The whole shop at once, then one step of the room, so the new wares settle before they are drawn.
void ConsoleWindowHost::RestockShop()
{
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    if (room == nullptr)
        return;
    room->Shop().ShopRestockFull();
    room->Update();
}

// Restarts with the seeds of the current run. A playerType of 0 or more replaces the character in
// the stored start choice and carries its challenge and difficulty over, so those two survive a
// change of character.
void ConsoleWindowHost::RestartRun(int32_t playerType)
{
    if (g_Manager == nullptr || g_Game == nullptr)
        return;
    if (playerType >= 0)
    {
        const Manager::RunStartRequest& request = g_Manager->GetRunStartRequest();
        g_Manager->SetRunStartChoice(playerType, request.challenge, request.difficulty);
    }
    g_Manager->RequestRestart(false, false, g_Game->GetSeeds());
}

// Valid ids go from 1 to one less than the challenge count: with a count of 10, ids 1 to 9 start
// and 0 and 10 are refused. The character and difficulty come from the challenge itself and
// replace the earlier start choice.
bool ConsoleWindowHost::StartChallenge(int32_t id)
{
    if (g_Manager == nullptr || g_Game == nullptr || id <= 0 || id >= g_Manager->GetChallengeCount())
        return false;
    const Challenge& challenge = g_Manager->GetChallenge(id);
    g_Manager->SetRunStartChoice(challenge.playertype, id, challenge.difficulty);
    g_Manager->RequestRestart(false, false, g_Game->GetSeeds());
    return true;
}

std::string ConsoleWindowHost::GetStartSeedText() const
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStartSeedString() : std::string();
}

// Special seeds are tried first and act as a switch: one that can be added is added, one already
// active is removed, and one that is neither answers Conflict. Other text must be a valid start
// seed, and it leads to a restart.
ConsoleHost::SeedAnswer ConsoleWindowHost::ApplySeed(const std::string& text)
{
    if (g_Game == nullptr)
        return SeedAnswer::Invalid;
    Seeds& seeds = g_Game->GetSeeds();
    if (Seeds::IsSpecialSeed(text))
    {
        if (seeds.CanAddSeedEffectText(text))
            return seeds.AddSeedEffectText(text) ? SeedAnswer::Added : SeedAnswer::Conflict;
        if (seeds.HasSeedEffectText(text))
        {
            seeds.RemoveSeedEffectText(text);
            return SeedAnswer::Removed;
        }
        return SeedAnswer::Conflict;
    }
    if (!Seeds::IsStringValidSeed(text))
        return SeedAnswer::Invalid;
    // The new start seed goes into a copy, so the running game keeps its own seeds until the
    // restart takes place.
    Seeds restarted = seeds;
    restarted.SetStartSeed(text);
    if (g_Manager != nullptr)
        g_Manager->RequestRestart(false, false, restarted);
    return SeedAnswer::Restarted;
}

void ConsoleWindowHost::ClearSpecialSeeds()
{
    if (g_Game != nullptr)
        g_Game->GetSeeds().ClearSeedEffects();
}

bool ConsoleWindowHost::UnlockAchievement(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().UnlockAchievement(id);
}

// Pop-ups are switched off in the live options while the loop runs, so the player is not shown one
// for each achievement. The old value must be put back on every path out, so an early return added
// to the loop would leave them off.
void ConsoleWindowHost::UnlockAllAchievements()
{
    if (g_Manager == nullptr)
        return;
    Options& options = g_Manager->GetOptions();
    const uint8_t popUps = options.PopUps;
    options.PopUps = 0;
    // AchievementLast is itself a valid id, so the loop includes it.
    for (int32_t id = 0; id <= AchievementLast; ++id)
        g_Manager->GetPersistentGameData().UnlockAchievement(id);
    options.PopUps = popUps;
}

void ConsoleWindowHost::UnlockEasterEggs()
{
    if (g_Manager == nullptr)
        return;
    // Here the limit is a count, so the last id is one less than it.
    for (int32_t id = 0; id < PersistentGameData::kSpecialSeedCount; ++id)
        g_Manager->GetPersistentGameData().AddSpecialSeed(id);
}

void ConsoleWindowHost::PlayCutscene(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->RequestCutscene(id, false);
}

// The purge runs after the clear, so it works on what the emptied cache leaves behind.
void ConsoleWindowHost::ClearAnimationCache()
{
    g_AnmCache.Clear();
    g_AnmCache.PurgeUnusedImages();
}

// The leading :: in the call is needed: inside the class the plain name would find this method and
// not the global function.
void ConsoleWindowHost::PlaySound(int32_t id, float pitch)
{
    ::PlaySound(id, 1.0f, kSoundFrameDelay, false, pitch);
}

bool ConsoleWindowHost::RunModMain(const std::string& directory)
{
    return g_ModManager.RunModMain(directory);
}

void ConsoleWindowHost::ReloadShaders()
{
    g_ModManager.ReloadShaders();
}

// Copies the entity records into the console's own type, so the list stays usable without the
// configuration. The last field is the number of boss colours.
std::vector<ConsoleHost::EntityEntry> ConsoleWindowHost::GetEntities() const
{
    std::vector<EntityEntry> entities;
    if (g_Manager == nullptr)
        return entities;
    for (const auto& [key, record] : g_Manager->GetEntityConfig().GetRecords())
    {
        // Card pickups with a subtype are left out, so cards appear only by their record of
        // subtype 0; the single cards are listed through GetCardName.
        if (record.Type == EntPickup && record.Variant == PickupCard && record.SubType != 0)
            continue;
        entities.push_back({record.Type, record.Variant, record.SubType, record.Name,
                            static_cast<int32_t>(record.BossColors.size())});
    }
    return entities;
}

// Picks slot and type just as EnterDefaultRoom does for an empty name and as EnterSpecialRoom does
// for a given one, so a listed variant can be passed to the matching method.
std::vector<ConsoleHost::RoomEntry> ConsoleWindowHost::GetRooms(const std::string& typeName) const
{
    std::vector<RoomEntry> rooms;
    if (g_Game == nullptr)
        return rooms;
    const Level& level = g_Game->GetLevel();
    StageID slot = GetStageID(level.GetStage(), level.GetStageType());
    int32_t type = ROOM_DEFAULT;
    if (!typeName.empty())
    {
        slot = level.GetStageType() == StageTypeAlternative ? kWaveRoomsSlot : 0;
        type = static_cast<int32_t>(RoomTypeFromName(typeName.c_str()));
    }
    for (const RoomConfig::Room* layout :
         g_Game->GetRoomConfig().GetRooms(slot, type, kAnyShape, 0, INT32_MAX, 0, INT32_MAX, 0, -1))
        rooms.push_back({static_cast<uint32_t>(layout->Variant), layout->Name});
    return rooms;
}

std::string ConsoleWindowHost::GetStageName(int32_t stageSlot) const
{
    return g_Game != nullptr ? g_Game->GetRoomConfig().GetStageName(stageSlot) : std::string();
}

// The id is checked against the player's limit before the entry is read; outside it the name is
// empty.
std::string ConsoleWindowHost::GetCutsceneName(int32_t id) const
{
    if (g_Manager == nullptr || id < 0 || id >= CutscenePlayer::kMaxCutscenes)
        return std::string();
    return g_Manager->GetCutscenePlayer().GetEntry(id).name;
}
