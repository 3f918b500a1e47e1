#pragma once

#include "mods/ModHost.h"

// The mod manager's host in the running program: the options, the persistent data, the
// scripting engine and the Manager's and the Game's loaders.
class ModProgramHost : public ModHost
{
public:
    bool AreModsAllowed() const override;
    bool IsModsOffAchievementUnlocked() const override;
    bool RunScript(const std::string& path) override;
    void ResetScripting() override;
    void ReloadGameContent() override;
    void UnloadStages() override;
    void RefreshCharacterMenu() override;
    void LoadContentFile(ModContentFile file, const std::string& path, ModEntry& mod) override;
    void LoadCurses(const std::string& path) override;
};
