#include "app/Options.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "System/KeyValueReader.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "mods/ModManager.h"

using ZIRK::Graphics::g_GraphicsManager;

namespace {

constexpr const char* kConfigFile = "config.ini";
// A language code names a resource folder: short, and letters, digits, '-' and '_' only.
constexpr size_t kMaxLanguageLength = 15;
// Larger windows than this are not restored from the file.
constexpr int kMaxWindowSide = 16384;
// Vertical sync paces 60 frames a second on displays within this fraction of a multiple of 60 Hz.
constexpr float kSyncTolerance = 0.04f;

// Every key the file may hold; a file with none of them was not written by this program.
constexpr const char* kKeys[] = {
    "Language", "MusicVolume", "SFXVolume", "MapOpacity", "Fullscreen", "Filter", "Exposure", "Brightness",
    "Gamma", "Contrast", "ControllerHotplug", "PopUps", "CameraStyle", "ShowRecentItems", "HudOffset",
    "TryImportSave", "BossHpOnBottom", "FoundHUD", "EnableMods", "RumbleEnabled", "ChargeBars", "MaxScale",
    "MaxRenderScale", "VSync", "PauseOnFocusLost", "SteamCloud", "MouseControl", "AnnouncerVoiceMode",
    "ConsoleFont", "FadedConsoleDisplay", "SaveCommandHistory", "WindowWidth", "WindowHeight", "WindowPosX",
    "WindowPosY",
};

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadWholeStream(ZIRK::Filesys::StreamBase* stream, uint32_t maxSize, std::string& text)
{
    if (stream == nullptr)
        return ReadResult::Missing;
    std::unique_ptr<ZIRK::Filesys::StreamBase> owned(stream);
    const uint32_t length = owned->GetLength();
    if (length > maxSize)
        return ReadResult::Unreadable;
    text.resize(length);
    owned->Seek(0, 0);
    if (length > 0 && owned->Read(text.data(), 1, length) != length)
        return ReadResult::Unreadable;
    return ReadResult::Read;
}

bool HasAnyOption(const KeyValueReader& values)
{
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [&](const char* key) { return !values.GetString(key).empty(); });
}

// A number the file may hold as anything, even "nan": only finite values are taken.
float ReadFloat(const KeyValueReader& values, const char* key, float defaultValue)
{
    const float value = values.GetFloat(key, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

float ReadFraction(const KeyValueReader& values, const char* key, float defaultValue)
{
    return std::clamp(ReadFloat(values, key, defaultValue), 0.0f, 1.0f);
}

float ReadPositive(const KeyValueReader& values, const char* key, float defaultValue)
{
    const float value = ReadFloat(values, key, defaultValue);
    return value > 0.0f ? value : defaultValue;
}

uint8_t ReadFlag(const KeyValueReader& values, const char* key, uint8_t defaultValue)
{
    return values.GetBool(key, defaultValue != 0) ? 1 : 0;
}

int ReadWindowSide(const KeyValueReader& values, const char* key, int current)
{
    const int value = values.GetInt(key, current);
    return value >= 1 && value <= kMaxWindowSide ? value : current;
}

bool IsValidLanguageCode(const char* code)
{
    const size_t length = std::strlen(code);
    if (length > kMaxLanguageLength)
        return false;
    return std::all_of(code, code + length, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

void SetCursorHidden(bool hidden)
{
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    if (window != nullptr)
        glfwSetInputMode(window, GLFW_CURSOR, hidden ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
}

} // namespace

Options::Options(Music& music, SFXManager& sfx) : m_music(music), m_sfx(sfx)
{
    PushVolumes();
}

void Options::SetDefaults()
{
    static_cast<OptionValues&>(*this) = OptionValues();
    SetLanguage("");
    WindowWidth = g_GraphicsManager.GetWidth();
    WindowHeight = g_GraphicsManager.GetHeight();
    PushVolumes();
}

void Options::PushVolumes()
{
    m_music.SetVolumeOption(MusicVolume);
    m_sfx.SetVolumeOption(SFXVolume);
}

void Options::LoadConfig()
{
    uint8_t* switches[] = {&EnableColorCorrection, &EnableCaustics, &EnableShockwave, &EnableLighting, &EnableFilter,
                           &EnablePixelation, &EnableBloom, &EnableWaterSurface, &EnableInterpolation};
    for (uint8_t* on : switches)
        *on = 1;

    const std::string path = g_ModManager.ResolveResourcePath(kConfigFile);
    std::string text;
    if (ReadWholeStream(ZIRK::Filesys::g_FileManager.Open(path.c_str()), kMaxFileSize, text) != ReadResult::Read)
        return;
    const KeyValueReader values(text);
    const char* keys[] = {"EnableColorCorrection", "EnableCaustics", "EnableShockwave", "EnableLighting", "EnableFilter",
                          "EnablePixelation", "EnableBloom", "EnableWaterSurface", "EnableInterpolation"};
    for (size_t i = 0; i < std::size(keys); ++i)
        *switches[i] = ReadFlag(values, keys[i], 1);
}

void Options::Load(const char* path)
{
    SetDefaults();
    FilePath = path != nullptr ? path : "";

    std::string text;
    const ReadResult result =
        ReadWholeStream(ZIRK::Filesys::g_SaveDataManager.OpenRead(FilePath.c_str()), kMaxFileSize, text);
    if (result == ReadResult::Missing)
    {
        Log(LOG_INFO, "No options at %s, writing the defaults\n", FilePath.c_str());
        Save();
        return;
    }
    if (result == ReadResult::Unreadable || (!ApplyText(text) && !text.empty()))
    {
        Log(LOG_WARN, "%s holds no options; it is kept as .bad and the defaults are used\n", FilePath.c_str());
        ZIRK::Filesys::g_SaveDataManager.KeepBadFile(FilePath.c_str());
        Save();
    }
}

bool Options::ApplyText(std::string_view text)
{
    const KeyValueReader values(text);
    if (!HasAnyOption(values))
        return false;
    ApplyValues(values);
    return true;
}

void Options::ApplyValues(const KeyValueReader& values)
{
    SetLanguage(values.GetString("Language").c_str());
    SetMusicVolume(ReadFraction(values, "MusicVolume", MusicVolume));
    SFXVolume = ReadFraction(values, "SFXVolume", SFXVolume);
    m_sfx.SetVolumeOption(SFXVolume);
    m_sfx.UpdateVolumes();
    MapOpacity = ReadFraction(values, "MapOpacity", MapOpacity);
    Filter = ReadFlag(values, "Filter", Filter);
    Exposure = ReadPositive(values, "Exposure", Exposure);
    Brightness = ReadFloat(values, "Brightness", Brightness);
    Gamma = ReadPositive(values, "Gamma", Gamma);
    Contrast = ReadFloat(values, "Contrast", Contrast);
    ControllerHotplug = ReadFlag(values, "ControllerHotplug", ControllerHotplug);
    if (!ControllerHotplug)
        ZIRK::Input::g_InputManager.StopDetection();
    PopUps = ReadFlag(values, "PopUps", PopUps);
    CameraStyle = values.GetInt("CameraStyle", CameraStyle);
    ShowRecentItems = ReadFlag(values, "ShowRecentItems", ShowRecentItems);
    HudOffset = ReadFraction(values, "HudOffset", HudOffset);
    TryImportSave = ReadFlag(values, "TryImportSave", TryImportSave);
    BossHpOnBottom = ReadFlag(values, "BossHpOnBottom", BossHpOnBottom);
    FoundHUD = ReadFlag(values, "FoundHUD", FoundHUD);
    EnableMods = ReadFlag(values, "EnableMods", EnableMods);
    RumbleEnabled = ReadFlag(values, "RumbleEnabled", RumbleEnabled);
    ChargeBars = ReadFlag(values, "ChargeBars", ChargeBars);
    MaxScale = values.GetInt("MaxScale", MaxScale);
    MaxRenderScale = values.GetInt("MaxRenderScale", MaxRenderScale);
    SetVSync(ReadFlag(values, "VSync", VSync));
    PauseOnFocusLost = ReadFlag(values, "PauseOnFocusLost", PauseOnFocusLost);
    SteamCloud = ReadFlag(values, "SteamCloud", SteamCloud);
    SetMouseControl(ReadFlag(values, "MouseControl", MouseControl));
    AnnouncerVoiceMode = values.GetInt("AnnouncerVoiceMode", AnnouncerVoiceMode);
    ConsoleFont = values.GetInt("ConsoleFont", ConsoleFont);
    FadedConsoleDisplay = ReadFlag(values, "FadedConsoleDisplay", FadedConsoleDisplay);
    SaveCommandHistory = ReadFlag(values, "SaveCommandHistory", SaveCommandHistory);
    WindowWidth = ReadWindowSide(values, "WindowWidth", g_GraphicsManager.GetWidth());
    WindowHeight = ReadWindowSide(values, "WindowHeight", g_GraphicsManager.GetHeight());
    WindowPosX = values.GetInt("WindowPosX", 0);
    WindowPosY = values.GetInt("WindowPosY", 0);
    ApplyWindowPosition();
    SetFullscreen(ReadFlag(values, "Fullscreen", Fullscreen));
}

void Options::ApplyWindowPosition()
{
    // A window lost off-screen comes back.
    if (WindowPosX < kMinWindowPos || WindowPosX > kMaxWindowPos)
        WindowPosX = kDefaultWindowPosX;
    if (WindowPosY < kMinWindowPos || WindowPosY > kMaxWindowPos)
        WindowPosY = kDefaultWindowPosY;
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    if (window != nullptr && !g_GraphicsManager.IsFullscreen())
        glfwSetWindowPos(window, WindowPosX, WindowPosY);
}

std::string Options::Format() const
{
    std::string text;
    char line[256];
    auto add = [&](const char* format, auto value) {
        std::snprintf(line, sizeof(line), format, value);
        text += line;
    };
    text += "[Options]\r\n";
    add("Language=%s\r\n", Language.c_str());
    add("MusicVolume=%.4f\r\n", static_cast<double>(GetMusicVolume()));
    add("SFXVolume=%.4f\r\n", static_cast<double>(SFXVolume));
    add("MapOpacity=%.4f\r\n", static_cast<double>(MapOpacity));
    add("Fullscreen=%d\r\n", Fullscreen);
    add("Filter=%d\r\n", Filter);
    add("Exposure=%.4f\r\n", static_cast<double>(Exposure));
    add("Gamma=%.4f\r\n", static_cast<double>(Gamma));
    add("ControllerHotplug=%d\r\n", ControllerHotplug);
    add("PopUps=%d\r\n", PopUps);
    add("CameraStyle=%d\r\n", CameraStyle);
    add("ShowRecentItems=%d\r\n", ShowRecentItems);
    add("HudOffset=%.4f\r\n", static_cast<double>(HudOffset));
    add("TryImportSave=%d\r\n", TryImportSave);
    add("FoundHUD=%d\r\n", FoundHUD);
    add("EnableMods=%d\r\n", EnableMods);
    add("RumbleEnabled=%d\r\n", RumbleEnabled);
    add("ChargeBars=%d\r\n", ChargeBars);
    add("MaxScale=%d\r\n", MaxScale);
    add("MaxRenderScale=%d\r\n", MaxRenderScale);
    add("VSync=%d\r\n", VSync);
    add("PauseOnFocusLost=%d\r\n", PauseOnFocusLost);
    add("SteamCloud=%d\r\n", SteamCloud);
    add("MouseControl=%d\r\n", MouseControl);
    add("BossHpOnBottom=%d\r\n", BossHpOnBottom);
    add("AnnouncerVoiceMode=%d\r\n", AnnouncerVoiceMode);
    add("ConsoleFont=%d\r\n", ConsoleFont);
    add("FadedConsoleDisplay=%d\r\n", FadedConsoleDisplay);
    add("SaveCommandHistory=%d\r\n", SaveCommandHistory);
    add("WindowWidth=%d\r\n", WindowWidth);
    add("WindowHeight=%d\r\n", WindowHeight);
    add("WindowPosX=%d\r\n", WindowPosX);
    add("WindowPosY=%d\r\n\r\n", WindowPosY);
    return text;
}

bool Options::Save()
{
    const std::string text = Format();
    if (FilePath.empty() || !ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(
                                FilePath.c_str(), text.data(), static_cast<uint32_t>(text.size())))
    {
        Log(LOG_INFO, "[warn] could not opn %s for writing. options will not be saved.\n", FilePath.c_str());
        return false;
    }
    return true;
}

void Options::SetLanguage(const char* code)
{
    if (code == nullptr || std::strcmp(code, "kr") == 0)
        code = "";
    if (!IsValidLanguageCode(code))
    {
        Log(LOG_WARN, "Ignoring the language code \"%s\": it is not a plain folder name\n", code);
        code = "";
    }
    Language = code;
    if (Language.empty())
    {
        ZIRK::Filesys::g_FileManager.SetLanguageRoot(nullptr);
        return;
    }
    const std::string root = "resources." + Language;
    ZIRK::Filesys::g_FileManager.SetLanguageRoot(root.c_str());
}

void Options::SetFullscreen(bool fullscreen)
{
    Fullscreen = fullscreen ? 1 : 0;
    g_GraphicsManager.SetFullscreen(fullscreen);
    if (fullscreen)
        return;
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    const bool windowed = window != nullptr && !g_GraphicsManager.IsFullscreen();
    if (windowed && (WindowWidth != g_GraphicsManager.GetWidth() || WindowHeight != g_GraphicsManager.GetHeight()))
        glfwSetWindowSize(window, WindowWidth, WindowHeight);
    if (windowed)
        glfwSetWindowPos(window, WindowPosX, WindowPosY);
    SetCursorHidden(MouseControl != 0);
}

bool Options::IsRefreshRateSyncable(int hz)
{
    const float fraction = FractionalPart(static_cast<float>(hz) / 60.0f, nullptr);
    return std::min(fraction, 1.0f - fraction) <= kSyncTolerance;
}

void Options::SetVSync(bool on)
{
    VSync = on ? 1 : 0;
    bool effective = on;
    if (on)
    {
        const int hz = g_GraphicsManager.GetRefreshRate();
        if (!IsRefreshRateSyncable(hz))
        {
            Log(LOG_INFO, "Display Hz: %d, Target: 60.. disabling vsync for this session.\n", hz);
            effective = false;
        }
    }
    if (effective != g_GraphicsManager.GetVerticalSync())
        g_GraphicsManager.SetSwapInterval(effective);
}

void Options::SetMouseControl(bool on)
{
    MouseControl = on ? 1 : 0;
    SetCursorHidden(on);
}

void Options::SetMusicVolume(float volume)
{
    MusicVolume = volume;
    m_music.SetVolumeOption(volume);
    if (volume > 0.0f)
        m_music.Enable();
    else
        m_music.Disable();
    m_music.UpdateVolume();
}

float Options::GetMusicVolume() const
{
    return m_music.IsEnabled() ? MusicVolume : 0.0f;
}

float FractionalPart(float value, float* whole)
{
    float integral = 0.0f;
    const float fraction = std::modf(value, &integral);
    if (whole != nullptr)
        *whole = integral;
    return fraction;
}
