#pragma once

#include <set>
#include <string>
#include <vector>

#include "console/ConsoleHost.h"

// A console host of fixed size with 10-pixel characters, scripted keys and a history file in
// memory, recording what the console draws and what its commands ask of the game.
class FakeConsoleHost : public ConsoleHost
{
public:
    struct DrawnText
    {
        std::string Text;
        float X = 0.0f;
        float Y = 0.0f;
        uint32_t Color = 0;
        float Alpha = 0.0f;
    };

    bool AnyModEnabled() const override { return ModEnabled; }
    int32_t GetScreenWidth() const override { return Width; }
    int32_t GetScreenHeight() const override { return Height; }
    int32_t GetConsoleFont() const override { return Font; }
    void SetConsoleFont(int32_t font) override { Font = font; }
    bool IsFadedDisplayOn() const override { return FadedDisplay; }
    bool IsHistorySaved() const override { return HistorySaved; }
    int32_t GetCharacterWidth(char) const override { return 10; }
    bool IsKeyHeld(int32_t key) const override { return Held.count(key) != 0; }
    bool IsKeyTriggered(int32_t key) const override { return Triggered.count(key) != 0; }
    void ReleaseKey(int32_t key) override { Held.erase(key); }
    bool IsOpenRequested() override { return OpenRequest; }
    void SetGlobalKeysEnabled(bool enabled) override { GlobalKeys = enabled; }
    void InstallCharacterInput(Console&) override { ++CharacterInstalls; }
    std::string GetClipboardText() override { return Clipboard; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    bool ReadHistoryFile(std::string& text) override
    {
        if (!HistoryFileExists)
            return false;
        text = HistoryFile;
        return true;
    }
    void WriteHistoryFile(const std::string& text) override
    {
        HistoryFile = text;
        HistoryFileExists = true;
    }
    void DeleteHistoryFile() override
    {
        HistoryFile.clear();
        HistoryFileExists = false;
    }
    int32_t GetFrameCount() const override { return FrameCount; }
    bool ToggleDebugFlag(int32_t index) override
    {
        ToggledFlags.push_back(index);
        DebugFlags ^= 1u << index;
        return (DebugFlags >> index & 1u) != 0;
    }
    std::string RunLua(const std::string& code) override
    {
        LuaCode.push_back(code);
        return LuaAnswer;
    }
    void RunLuaFile(const std::string& path) override { LuaFiles.push_back(path); }
    size_t GetLuaMemory() const override { return LuaMemory; }
    bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) override
    {
        Spawns.push_back({type, variant, subtype, champion});
        return type != 0;
    }
    bool SpawnEntityNamed(const std::string& query) override
    {
        NameQueries.push_back(query);
        return query.find("gaper") != std::string::npos;
    }
    void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) override
    {
        Rectangles.push_back({left, top, right, bottom, static_cast<float>(rgb), alpha});
    }
    void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) override
    {
        Texts.push_back({std::string(text), x, y, argb, alpha});
    }

    // Presses a key for one frame: triggered and held.
    void Press(int32_t key)
    {
        Triggered.insert(key);
        Held.insert(key);
    }
    void NextFrame() { Triggered.clear(); }

    bool ModEnabled = true;
    int32_t Width = 200;
    int32_t Height = 150;
    int32_t Font = 0;
    bool FadedDisplay = true;
    bool HistorySaved = true;
    std::set<int32_t> Held;
    std::set<int32_t> Triggered;
    bool OpenRequest = false;
    bool GlobalKeys = true;
    int32_t CharacterInstalls = 0;
    std::string Clipboard;
    std::string HistoryFile;
    bool HistoryFileExists = false;
    int32_t FrameCount = 0;
    uint32_t DebugFlags = 0;
    std::vector<int32_t> ToggledFlags;
    std::vector<std::string> LuaCode;
    std::string LuaAnswer;
    std::vector<std::string> LuaFiles;
    size_t LuaMemory = 0;
    std::vector<std::vector<int32_t>> Spawns;
    std::vector<std::string> NameQueries;
    std::vector<std::vector<float>> Rectangles;
    std::vector<DrawnText> Texts;
};
