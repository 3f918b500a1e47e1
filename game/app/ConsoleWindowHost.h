#pragma once

#include "console/ConsoleHost.h"

// The console's host in the running program: the window's keys, clipboard and characters, the
// options, the history file in the save folder, the game the commands act on, and drawing.
class ConsoleWindowHost : public ConsoleHost
{
public:
    bool AnyModEnabled() const override;
    int32_t GetScreenWidth() const override;
    int32_t GetScreenHeight() const override;
    int32_t GetConsoleFont() const override;
    void SetConsoleFont(int32_t font) override;
    bool IsFadedDisplayOn() const override;
    bool IsHistorySaved() const override;
    int32_t GetCharacterWidth(char character) const override;
    bool IsKeyHeld(int32_t key) const override;
    bool IsKeyTriggered(int32_t key) const override;
    void ReleaseKey(int32_t key) override;
    bool IsOpenRequested() override;
    void SetGlobalKeysEnabled(bool enabled) override;
    void InstallCharacterInput(Console& console) override;
    std::string GetClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool ReadHistoryFile(std::string& text) override;
    void WriteHistoryFile(const std::string& text) override;
    void DeleteHistoryFile() override;
    int32_t GetFrameCount() const override;
    bool ToggleDebugFlag(int32_t index) override;
    std::string RunLua(const std::string& code) override;
    void RunLuaFile(const std::string& path) override;
    size_t GetLuaMemory() const override;
    bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) override;
    bool SpawnEntityNamed(const std::string& query) override;
    void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) override;
    void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) override;
};
