#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "mods/ModCharacterSprites.h"
#include "mods/ModEntry.h"
#include "mods/ModHost.h"
#include "room/StageID.h"

class ItemPool;
class RoomConfig;

// The mods of the per-user modding folder: which take part, their descriptions, the files they
// put in place of the game's own, the content and rooms they add, their main scripts and their
// post-effect shaders. Mods are kept sorted by display name, which is also the order in which
// they override and add.
class ModManager
{
public:
    using ModList = std::vector<std::unique_ptr<ModEntry>>;

    // Without a host of its own the manager uses the one the program installed at start.
    explicit ModManager(ModHost* host = nullptr) : m_host(host) {}
    static void InstallProgramHost(ModHost* host) { s_programHost = host; }
    ~ModManager() = default;
    ModManager(const ModManager&) = delete;
    ModManager& operator=(const ModManager&) = delete;

    // Adds the mods of the modding folder, enabled when the mods option is on. Callers
    // clear the list first.
    void ScanMods();
    // The same over any folder ending in "/".
    void ScanMods(const std::string& folder, bool modsAllowed);
    // The entry's "metadata.xml", written over the old one.
    static bool WriteMetadata(const ModEntry& mod);
    // Runs "main.lua" of the enabled mod whose Directory is directory; false when none has one.
    bool RunModMain(const std::string& directory);
    void ClearMods();
    // Closes and opens the scripting engine, scans the mods again and reloads every content.
    void ReloadMods();
    bool AnyModEnabled() const;
    // An enabled mod marks a run as modified unless achievement 4 counts as unlocked.
    bool AreModsActive() const;
    const ModList& GetMods() const { return m_mods; }
    // Where the mods menu changes a mod's Selected.
    ModList& GetMods() { return m_mods; }

    // The path of the first enabled mod's copy of a resource, else the path unchanged.
    std::string ResolveResourcePath(const std::string& path) const;
    // Every enabled mod's content files, graphics and main script, one mod after the other.
    void ReloadContent();
    // The enabled mods' copies of a content file, in the mods' order.
    std::vector<std::string> FindContentFiles(const char* name) const;
    // The enabled mods' curses, after the game's own.
    void LoadCurses();
    // The enabled mods' item pools, added in the mods' order to a run's pools after the game's own.
    void LoadItemPools(ItemPool& pools) const;
    // The enabled mods' room files of a stage, their rooms appended in the mods' order after the
    // stage's own; a file that is no stage room file ends the mods' rooms of that stage.
    void LoadStageRooms(RoomConfig& rooms, StageID stageID) const;

    // The sprites of a mod's "gfx/" content folder (prefix) for the player types and cards
    // mods add: each type or card whose name the sprites animate is drawn with them.
    void LoadModGraphics(const std::string& prefix);
    // Each draws a mod's sprite of the player type or card at the position, and nothing when
    // no mod has one for it.
    void RenderCharacterMenuSprite(int32_t playerType, const ZIRK::Math::Vector2& position);
    void RenderCharacterPortrait(int32_t playerType, const ZIRK::Math::Vector2& position, const ColorMod& color,
                                 float scale);
    void RenderDeathPortrait(int32_t playerType, const ZIRK::Math::Vector2& position);
    // The menu portrait of a mod's player type, on the saved run's card.
    void RenderPlayerPortrait(int32_t playerType, const ZIRK::Math::Vector2& position, const ColorMod& color,
                              float scale);
    void RenderCardFront(int32_t cardId, const ZIRK::Math::Vector2& position);
    // Frees every sprite LoadModGraphics kept. The Manager calls it when it goes, while the
    // images and animations the sprites hold still exist.
    void ReleaseModGraphics();

    // The enabled mods' "shaders.xml".
    void LoadShaders();
    void DeleteShaders();
    void ReloadShaders();
    // Screen-sized targets for the enabled mods' shaders that have none, and dropping them.
    void CreateShaderTargets();
    void ReleaseShaderTargets();
    // Around the run's drawing: the frame goes into the last shader's target, and each target
    // is then drawn through its shader into the one below, the first mod's first shader last.
    void BeginShaderPasses();
    void ApplyShaderPasses();

private:
    ModHost* Host() const { return m_host != nullptr ? m_host : s_programHost; }
    void LoadModContent(ModEntry& mod);
    void LoadModShaders(ModEntry& mod);
    // Tells the loaders below the program which folders the enabled mods add.
    void PublishFolders() const;
    void LoadCharacterSprites(const std::string& prefix);
    void LoadCardFronts(const std::string& prefix);
    ModCharacterSprites* CharacterSpritesOf(int32_t playerType) const;
    ANM2* CardFrontOf(int32_t cardId) const;

    static inline ModHost* s_programHost = nullptr;

    ModHost* m_host = nullptr;
    // Kept from load to shutdown: a reload adds records and maps the types and cards again.
    std::vector<std::unique_ptr<ModCharacterSprites>> m_characterSprites;
    std::map<int32_t, ModCharacterSprites*> m_characterSpritesByType;
    std::vector<std::unique_ptr<ANM2>> m_cardFronts;
    std::map<int32_t, ANM2*> m_cardFrontsById;
    ModList m_mods;
};

extern ModManager g_ModManager;
