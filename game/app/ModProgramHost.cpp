/*
 * Lets the mod manager reach the running program by passing each request on to the Manager, the
 * Game, the scripting engine or the menus. Those are globals that may not exist yet, so every
 * method checks for null first and then does nothing or returns a fixed answer.
 */
#include "app/ModProgramHost.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "entity/PlayerConfig.h"
#include "lua/LuaEngine.h"
#include "mods/ModEntry.h"
#include "ui/MenuFrame.h"

// Without a Manager there are no options to forbid mods, so they count as allowed; the achievement
// query below answers false in the same case.
bool ModProgramHost::AreModsAllowed() const
{
    return g_Manager == nullptr || g_Manager->GetOptions().EnableMods != 0;
}

bool ModProgramHost::IsModsOffAchievementUnlocked() const
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().IsAchievementUnlocked(AchievementFirstWin);
}

bool ModProgramHost::RunScript(const std::string& path)
{
    return g_LuaEngine != nullptr && g_LuaEngine->RunScript(path.c_str());
}

void ModProgramHost::ResetScripting()
{
    if (g_LuaEngine == nullptr)
        return;
    // The debug mode is read before Close and handed to Open, so a reset keeps the mode the engine
    // was running in.
    const bool debugMode = g_LuaEngine->IsDebugMode();
    g_LuaEngine->Close();
    g_LuaEngine->Open(debugMode);
}

void ModProgramHost::ReloadGameContent()
{
    if (g_Manager != nullptr)
        g_Manager->ReloadContent();
}

void ModProgramHost::UnloadStages()
{
    if (g_Game == nullptr)
        return;
    RoomConfig& rooms = g_Game->GetRoomConfig();
    // Walks every stage id and unloads just the stages that are loaded.
    for (StageID stage = 0; stage < kStageIDCount; ++stage)
        if (rooms.GetStage(stage)->Loaded)
            rooms.UnloadStage(stage);
}

void ModProgramHost::RefreshCharacterMenu()
{
    if (g_MenuFrame != nullptr)
        g_MenuFrame->ResetCharacterScreen();
}

void ModProgramHost::LoadContentFile(ModContentFile file, const std::string& path, ModEntry& mod)
{
    if (g_Manager == nullptr)
        return;
    Manager& manager = *g_Manager;
    const char* name = path.c_str();
    // Items and costumes get the mod's own id maps, so entries of different mods can be told
    // apart; the other loaders get only the path, most with an extra flag.
    switch (file)
    {
    case ModContentFile::Entities: manager.GetEntityConfig().Load(name, true); break;
    case ModContentFile::Items: manager.GetItemConfig().LoadItems(name, &mod.IdMaps); break;
    case ModContentFile::PocketItems: manager.GetItemConfig().LoadPocketItems(name, true); break;
    case ModContentFile::Costumes: manager.GetItemConfig().LoadCostumes(name, &mod.IdMaps); break;
    case ModContentFile::Challenges: manager.LoadChallenges(name, true); break;
    case ModContentFile::Players: PlayerConfig::Load(name, true); break;
    case ModContentFile::Sounds: manager.GetSFXManager().LoadXml(name, true); break;
    case ModContentFile::Music: manager.GetMusic().LoadXml(name, true); break;
    case ModContentFile::Nightmares: manager.GetNightmareScene().LoadXml(name); break;
    }
}

void ModProgramHost::LoadCurses(const std::string& path)
{
    if (g_Game != nullptr)
        g_Game->GetRoomConfig().LoadCurses(path.c_str(), true);
}
