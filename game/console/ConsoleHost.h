#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Console;

// What the console needs of the program around it: the window, the keyboard, the options it
// reads, the history file and drawing. The app gives the real ones; tests give a stand-in.
class ConsoleHost
{
public:
    virtual ~ConsoleHost() = default;

    virtual bool AnyModEnabled() const = 0;
    virtual int32_t GetScreenWidth() const = 0;
    virtual int32_t GetScreenHeight() const = 0;
    virtual int32_t GetConsoleFont() const = 0;
    virtual void SetConsoleFont(int32_t font) = 0;
    virtual bool IsFadedDisplayOn() const = 0;
    virtual bool IsHistorySaved() const = 0;
    // In pixels, in the console font the options choose.
    virtual int32_t GetCharacterWidth(char character) const = 0;

    // Window-library key codes.
    virtual bool IsKeyHeld(int32_t key) const = 0;
    virtual bool IsKeyTriggered(int32_t key) const = 0;
    // Tells the keyboard that a key went up although the window did not report it.
    virtual void ReleaseKey(int32_t key) = 0;
    // The mods' answer to the request to open the console, or the open key when none answers.
    virtual bool IsOpenRequested() = 0;
    virtual void SetGlobalKeysEnabled(bool enabled) = 0;
    // From then on the window's typed characters reach console.OnCharacter.
    virtual void InstallCharacterInput(Console& console) = 0;
    // Empty when the clipboard has no text.
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The history file in the save folder; false when it cannot be read.
    virtual bool ReadHistoryFile(std::string& text) = 0;
    virtual void WriteHistoryFile(const std::string& text) = 0;
    virtual void DeleteHistoryFile() = 0;

    // The game the commands act on.
    virtual int32_t GetFrameCount() const = 0;
    // Flips debug flag index + 1 (0..10) and answers whether it is now set.
    virtual bool ToggleDebugFlag(int32_t index) = 0;
    // An error text or the first value as text; empty when there is neither.
    virtual std::string RunLua(const std::string& code) = 0;
    virtual void RunLuaFile(const std::string& path) = 0;
    virtual size_t GetLuaMemory() const = 0;
    // Spawns near the room's middle; a champion of -1 leaves the monster plain. True when an
    // entity was made.
    virtual bool SpawnEntity(int32_t type, int32_t variant, int32_t subtype, int32_t champion) = 0;
    // Spawns the first entity whose lower-case name contains query.
    virtual bool SpawnEntityNamed(const std::string& query) = 0;

    virtual void FillRectangle(float left, float top, float right, float bottom, uint32_t rgb, float alpha) = 0;
    virtual void DrawText(std::string_view text, float x, float y, uint32_t argb, float alpha) = 0;
};
