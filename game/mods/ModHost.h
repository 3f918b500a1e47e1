#pragma once

#include <string>

struct ModEntry;

// The data files a mod's "content/" folder may add, in the order they are read.
enum class ModContentFile
{
    Entities,
    Items,
    PocketItems,
    Costumes,
    Challenges,
    Players,
    Sounds,
    Music,
    Nightmares,
};

// What the mod manager needs of the program around it: the option and the achievement that
// decide whether mods take part, the scripting engine, and the loaders mods add to. The app
// installs the real one; without one mods add nothing and run no script.
class ModHost
{
public:
    virtual ~ModHost() = default;

    virtual bool AreModsAllowed() const = 0;
    // Achievement 4 counts as unlocked: enabled mods then do not mark a run as modified.
    virtual bool IsModsOffAchievementUnlocked() const = 0;
    virtual bool RunScript(const std::string& path) = 0;
    // Closes the scripting engine and opens it again, dropping everything mods registered.
    virtual void ResetScripting() = 0;
    // The game's own content files, read again without any mod's.
    virtual void ReloadGameContent() = 0;
    // The character wheel holds one slot per character, so mods adding or removing some
    // change it; nothing while the menus are not shown.
    virtual void RefreshCharacterMenu() = 0;
    // Every loaded stage slot unloaded, so the next use reads it with the mods' rooms.
    virtual void UnloadStages() = 0;
    // Hands a mod's content file to its loader in its adding mode.
    virtual void LoadContentFile(ModContentFile file, const std::string& path, ModEntry& mod) = 0;
    virtual void LoadCurses(const std::string& path) = 0;
};
