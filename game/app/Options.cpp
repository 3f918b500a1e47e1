/*
 * Loads, applies and saves the user's options and a separate set of graphics switches. Loading
 * first sets defaults, then parses the text into a scratch copy and applies it as a whole through
 * the setters, so the stored values and the window, audio, input and language settings change
 * together. A missing or unusable file is replaced by one with the defaults. The setters keep what
 * the user asked for even where the session has to differ, as with vertical sync, and saving
 * writes those wishes back.
 */
#include "app/Options.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "Filesys/File.h"
#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "System/FieldTable.h"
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
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Vertical sync paces 60 frames a second on displays within this fraction of a multiple of 60 Hz.
constexpr float kSyncTolerance = 0.04f;

using OptionField = Field<OptionValues>;
using Outside = OptionField::Outside;

// As a lower bound this shuts out zero and negative values while still admitting the tiniest
// positive float, which a bound of 0.0 would not do.
constexpr double kSmallestPositive = std::numeric_limits<float>::denorm_min();

// Every key of the options file, in the order it is written; a file with none of them was not
// written by this program. Brightness and contrast are read but never written.
constexpr OptionField kFields[] = {
    {"Language", &OptionValues::Language},
    {"MusicVolume", &OptionValues::MusicVolume, 0.3, 0.0, 1.0},
    {"SFXVolume", &OptionValues::SFXVolume, 0.3, 0.0, 1.0},
    {"MapOpacity", &OptionValues::MapOpacity, 0.3, 0.0, 1.0},
    {"Fullscreen", &OptionValues::Fullscreen, 0},
    {"Filter", &OptionValues::Filter, 0},
    {"Exposure", &OptionValues::Exposure, 1.0, kSmallestPositive, kUnbounded, Outside::Refuse},
    {"Brightness", &OptionValues::Brightness, 0.0, -kUnbounded, kUnbounded, Outside::Clamp, false},
    {"Gamma", &OptionValues::Gamma, 1.2, kSmallestPositive, kUnbounded, Outside::Refuse},
    {"Contrast", &OptionValues::Contrast, 1.0, -kUnbounded, kUnbounded, Outside::Clamp, false},
    {"ControllerHotplug", &OptionValues::ControllerHotplug, 1},
    {"PopUps", &OptionValues::PopUps, 1},
    {"CameraStyle", &OptionValues::CameraStyle, 1},
    {"ShowRecentItems", &OptionValues::ShowRecentItems, 0},
    {"HudOffset", &OptionValues::HudOffset, 0.0, 0.0, 1.0},
    {"TryImportSave", &OptionValues::TryImportSave, 0},
    {"FoundHUD", &OptionValues::FoundHUD, 0},
    {"EnableMods", &OptionValues::EnableMods, 1},
    {"RumbleEnabled", &OptionValues::RumbleEnabled, 1},
    {"ChargeBars", &OptionValues::ChargeBars, 0},
    {"MaxScale", &OptionValues::MaxScale, 99},
    {"MaxRenderScale", &OptionValues::MaxRenderScale, 2},
    {"VSync", &OptionValues::VSync, 1},
    {"PauseOnFocusLost", &OptionValues::PauseOnFocusLost, 1},
    {"CloudSaves", &OptionValues::CloudSaves, 1},
    {"MouseControl", &OptionValues::MouseControl, 0},
    {"BossHpOnBottom", &OptionValues::BossHpOnBottom, 1},
    {"AnnouncerVoiceMode", &OptionValues::AnnouncerVoiceMode, 0},
    {"ConsoleFont", &OptionValues::ConsoleFont, 0},
    {"FadedConsoleDisplay", &OptionValues::FadedConsoleDisplay, 0},
    {"SaveCommandHistory", &OptionValues::SaveCommandHistory, 1},
    // Larger windows than this are not restored from the file.
    {"WindowWidth", &OptionValues::WindowWidth, 960, 1, 16384, Outside::Refuse},
    {"WindowHeight", &OptionValues::WindowHeight, 540, 1, 16384, Outside::Refuse},
    // A window lost off-screen comes back.
    {"WindowPosX", &OptionValues::WindowPosX, OptionValues::kDefaultWindowPosX, Options::kMinWindowPos,
     Options::kMaxWindowPos, Outside::Refuse},
    {"WindowPosY", &OptionValues::WindowPosY, OptionValues::kDefaultWindowPosY, Options::kMinWindowPos,
     Options::kMaxWindowPos, Outside::Refuse},
    // Far above what any script needs, so only a runaway one meets it; read but never written,
    // so the file shows it only where the user put it.
    {"LuaMemoryLimit", &OptionValues::LuaMemoryLimit, 256, 1, 4096, Outside::Refuse, false},
};

constexpr FieldTable<OptionValues> kTable{kFields};

enum class ReadResult { Read, Missing, Unreadable };

// Takes ownership of the stream and frees it on every return. A null stream means Missing; one
// longer than maxSize or cut short while reading is Unreadable. An empty file is a successful read
// with empty text, which Load relies on.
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

// The table's defaults, with the window's own size.
OptionValues DefaultValues()
{
    OptionValues values;
    kTable.Reset(values);
    values.WindowWidth = g_GraphicsManager.GetWidth();
    values.WindowHeight = g_GraphicsManager.GetHeight();
    return values;
}

// Accepts the empty code, which stands for no language folder. Dots and slashes are refused, so a
// code from the options file cannot lead out of the resource folders; 15 characters pass and 16 do
// not.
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
    kTable.Reset(*this);
    PushVolumes();
}

// Replaces all option values at once, FilePath included, which is why Load sets the path only
// after calling this. The window must already have its size, since that becomes the default width
// and height.
void Options::SetDefaults()
{
    static_cast<OptionValues&>(*this) = DefaultValues();
    SetLanguage("");
    PushVolumes();
}

// Hands over the volumes only. Unlike SetMusicVolume it neither enables nor disables the music.
void Options::PushVolumes()
{
    m_music.SetVolumeOption(MusicVolume);
    m_sfx.SetVolumeOption(SFXVolume);
}

void Options::LoadConfig()
{
    // This list and the key list further down are matched by index, so a switch added to one needs
    // its key at the same place in the other. All switches start on and stay on when the file
    // cannot be read; a key absent from the file also leaves its switch on.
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
        *switches[i] = values.GetBool(keys[i], true) ? 1 : 0;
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
    // Text without a single known key counts as damaged: the file is set aside before Save writes
    // a new one in its place. An empty file is let through, leaving the defaults in force and the
    // file untouched.
    if (result == ReadResult::Unreadable || (!ApplyText(text) && !text.empty()))
    {
        Log(LOG_WARN, "%s holds no options; it is kept as .bad and the defaults are used\n", FilePath.c_str());
        ZIRK::Filesys::g_SaveDataManager.KeepBadFile(FilePath.c_str());
        Save();
    }
}

// Returns false without changing anything when no known key is present. Otherwise it starts from
// the defaults and not from the current values, so a key missing from the text goes back to its
// default. FilePath is carried over because applying the copy would overwrite it.
bool Options::ApplyText(std::string_view text)
{
    const KeyValueReader values(text);
    if (!kTable.HasAnyKey(values))
        return false;
    OptionValues read = DefaultValues();
    read.FilePath = FilePath;
    kTable.Read(values, read);
    ApplyValues(read);
    return true;
}

// Stores everything first, then runs the setters, which read other options as they go:
// SetFullscreen needs the window's size and position and MouseControl. The position is applied
// before fullscreen, as ApplyWindowPosition does nothing once the window is fullscreen.
void Options::ApplyValues(const OptionValues& values)
{
    static_cast<OptionValues&>(*this) = values;
    SetLanguage(Language.c_str());
    SetMusicVolume(MusicVolume);
    m_sfx.SetVolumeOption(SFXVolume);
    m_sfx.UpdateVolumes();
    if (!ControllerHotplug)
        ZIRK::Input::g_InputManager.StopDetection();
    SetVSync(VSync != 0);
    SetMouseControl(MouseControl != 0);
    ApplyWindowPosition();
    SetFullscreen(Fullscreen != 0);
}

void Options::ApplyWindowPosition()
{
    GLFWwindow* window = g_GraphicsManager.GetWindow();
    if (window != nullptr && !g_GraphicsManager.IsFullscreen())
        glfwSetWindowPos(window, WindowPosX, WindowPosY);
}

// Works on a copy so that the live volume survives. Music muted with the key is written as volume
// 0, so the next load starts with it disabled as well.
std::string Options::Format() const
{
    OptionValues written = *this;
    written.MusicVolume = GetMusicVolume();
    return "[Options]\r\n" + kTable.Write(written) + "\r\n";
}

// With no path set nothing is written and the result is false, the same as for a failed write.
bool Options::Save()
{
    const std::string text = Format();
    if (FilePath.empty() || !ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(
                                FilePath.c_str(), text.data(), static_cast<uint32_t>(text.size())))
    {
        Log(LOG_WARN, "[warn] could not opn %s for writing. options will not be saved.\n", FilePath.c_str());
        return false;
    }
    return true;
}

// Null, empty and invalid codes all end as the empty language, which removes the language root. A
// code such as "de" sets the root to "resources.de".
void Options::SetLanguage(const char* code)
{
    if (code == nullptr)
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
    // Back in a window, the stored size is restored only where it differs from the current one.
    // The mode is asked again from the graphics manager, so a window that is still fullscreen is
    // neither resized nor moved.
    if (windowed && (WindowWidth != g_GraphicsManager.GetWidth() || WindowHeight != g_GraphicsManager.GetHeight()))
        glfwSetWindowSize(window, WindowWidth, WindowHeight);
    if (windowed)
        glfwSetWindowPos(window, WindowPosX, WindowPosY);
    SetCursorHidden(MouseControl != 0);
}

// Measures how far the rate is from the nearest multiple of 60, from either side. 59 Hz gives
// 0.983, which is 0.017 away and passes; 144 Hz gives 2.4, which is 0.4 away and fails.
bool Options::IsRefreshRateSyncable(int hz)
{
    const float fraction = FractionalPart(static_cast<float>(hz) / 60.0f, nullptr);
    return std::min(fraction, 1.0f - fraction) <= kSyncTolerance;
}

// VSync keeps the user's wish, and only the local value is turned off on an unsuitable display. A
// later save therefore still writes it as on, and another display can use it.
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

// A volume of 0 disables the music, and anything above enables it again, even if it had been muted
// with the key.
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

// Muting leaves MusicVolume alone, so a volume of 0.3 reads as 0 while muted and as 0.3 once the
// music is back.
float Options::GetMusicVolume() const
{
    return m_music.IsEnabled() ? MusicVolume : 0.0f;
}

// Both parts keep the sign of the value: -1.25 gives -0.25 with a whole part of -1. Pass null when
// the whole part is not needed.
float FractionalPart(float value, float* whole)
{
    float integral = 0.0f;
    const float fraction = std::modf(value, &integral);
    if (whole != nullptr)
        *whole = integral;
    return fraction;
}
