#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class KeyValueReader;
class Music;
class SFXManager;

// The settings the user can change, at their defaults.
struct OptionValues
{
    static constexpr int kDefaultWindowPosX = 8;
    static constexpr int kDefaultWindowPosY = 32;

    std::string FilePath;
    std::string Language;
    float MusicVolume = 0.3f;
    float SFXVolume = 0.3f;
    float MapOpacity = 0.3f;
    uint8_t Fullscreen = 0;
    uint8_t Filter = 0;
    float Gamma = 1.2f;
    float Exposure = 1.0f;
    float Brightness = 0.0f;
    float Contrast = 1.0f;
    uint8_t ControllerHotplug = 1;
    uint8_t PopUps = 1;
    uint8_t FoundHUD = 0;
    int CameraStyle = 1;
    uint8_t ShowRecentItems = 0;
    float HudOffset = 0.0f;
    uint8_t TryImportSave = 0;
    uint8_t EnableMods = 1;
    uint8_t RumbleEnabled = 1;
    uint8_t ChargeBars = 0;
    uint8_t VSync = 1;
    uint8_t SteamCloud = 1;
    uint8_t PauseOnFocusLost = 1;
    uint8_t MouseControl = 0;
    int MaxScale = 99;
    int MaxRenderScale = 2;
    int WindowWidth = 960;
    int WindowHeight = 540;
    int WindowPosX = kDefaultWindowPosX;
    int WindowPosY = kDefaultWindowPosY;
    int ConsoleFont = 0;
    uint8_t FadedConsoleDisplay = 0;
    uint8_t SaveCommandHistory = 1;
    uint8_t BossHpOnBottom = 1;
    int AnnouncerVoiceMode = 0;
};

// The user's settings, read from "options.ini" in the save folder at start-up and written
// back at shutdown, plus the render switches of the resource "config.ini".
class Options : public OptionValues
{
public:
    static constexpr int kMinWindowPos = 8;
    static constexpr int kMaxWindowPos = 65535;
    // A longer options file is not one this program wrote.
    static constexpr uint32_t kMaxFileSize = 64 * 1024;

    // The music's mute flag and volumes follow MusicVolume; the effects follow SFXVolume.
    Options(Music& music, SFXManager& sfx);

    // Every option to its default (the window size: the window's current one); the config
    // switches are left alone. A new object already holds the defaults.
    void SetDefaults();
    // The nine switches from "config.ini" (through the mods' override); all on without it.
    void LoadConfig();
    // Reads path (the save folder's "options.ini"), applying each option; a missing file is
    // written with the defaults, an unreadable one is kept as ".bad" and replaced.
    void Load(const char* path);
    // Writes the options to the path Load was given; false when nothing could be written.
    bool Save();
    // Applies the options of an options file's text, in the file's order of keys; false
    // (and nothing applied) when the text holds none of them.
    bool ApplyText(std::string_view text);

    // "kr" is the same as no language; any other code selects "resources.<code>/".
    void SetLanguage(const char* code);
    void SetFullscreen(bool fullscreen);
    // Vertical sync only where the display runs at a multiple of 60 Hz (within 4 %).
    void SetVSync(bool on);
    void SetMouseControl(bool on);
    void SetMusicVolume(float volume);
    // The volume while music is on, else 0.
    float GetMusicVolume() const;

    // Whether vertical sync can pace a display of this refresh rate at 60 frames a second.
    static bool IsRefreshRateSyncable(int hz);

    // The render switches of "config.ini".
    uint8_t EnableInterpolation = 1;
    uint8_t EnableColorCorrection = 1;
    uint8_t EnableLighting = 1;
    uint8_t EnableShockwave = 1;
    uint8_t EnableCaustics = 1;
    uint8_t EnableFilter = 1;
    uint8_t EnablePixelation = 1;
    uint8_t EnableBloom = 1;
    uint8_t EnableWaterSurface = 1;

private:
    // The music and the effects keep their own copy of their volume option.
    void PushVolumes();
    void ApplyValues(const KeyValueReader& values);
    void ApplyWindowPosition();
    std::string Format() const;

    Music& m_music;
    SFXManager& m_sfx;
};

// The fractional part of value; its whole part goes to whole.
float FractionalPart(float value, float* whole);
