#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Music;
class SFXManager;

// The settings the user can change. Their keys, defaults and accepted values are declared
// once, in the table the options file is read and written with.
struct OptionValues
{
    static constexpr int kDefaultWindowPosX = 8;
    static constexpr int kDefaultWindowPosY = 32;

    std::string FilePath;
    std::string Language;
    float MusicVolume{};
    float SFXVolume{};
    float MapOpacity{};
    uint8_t Fullscreen{};
    uint8_t Filter{};
    float Gamma{};
    float Exposure{};
    float Brightness{};
    float Contrast{};
    uint8_t ControllerHotplug{};
    uint8_t PopUps{};
    uint8_t FoundHUD{};
    int CameraStyle{};
    uint8_t ShowRecentItems{};
    float HudOffset{};
    uint8_t TryImportSave{};
    uint8_t EnableMods{};
    uint8_t RumbleEnabled{};
    uint8_t ChargeBars{};
    uint8_t VSync{};
    uint8_t CloudSaves{};
    uint8_t PauseOnFocusLost{};
    uint8_t MouseControl{};
    int MaxScale{};
    int MaxRenderScale{};
    int WindowWidth{};
    int WindowHeight{};
    int WindowPosX{};
    int WindowPosY{};
    int ConsoleFont{};
    uint8_t FadedConsoleDisplay{};
    uint8_t SaveCommandHistory{};
    uint8_t BossHpOnBottom{};
    int AnnouncerVoiceMode{};
    // MiB the scripts may hold together; "--lua-memory-limit=" overrides it for one start.
    int LuaMemoryLimit{};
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
    // Reads and checks every option of an options file's text (a missing or unusable one at its
    // default), then applies them; false (and nothing applied) when the text holds none of them.
    bool ApplyText(std::string_view text);

    // "kr" is the same as no language; any other code selects "resources.<code>/".
    void SetLanguage(const char* code);
    std::string GetLanguage() const { return Language; }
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
    // Takes values over and passes them on to the music, effects, input and window.
    void ApplyValues(const OptionValues& values);
    void ApplyWindowPosition();
    std::string Format() const;

    Music& m_music;
    SFXManager& m_sfx;
};

// The fractional part of value; its whole part goes to whole.
float FractionalPart(float value, float* whole);
