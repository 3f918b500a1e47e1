/*
 * Starts up and shuts down the application object and loads its content. The constructor registers
 * the entity configuration and sound effects for the rest of the program; Init then runs one
 * ordered sequence of options, mods, translations, surfaces, game, content and input devices.
 * Content paths pass through the mod manager before a loader sees them, and LoadContent serves
 * both Init and ReloadContent. Translations are converted once to UTF-16 and kept in a map, which
 * Translate searches and ReloadLanguageData refills.
 */
#include "app/Manager.h"

#include <memory>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/UtfConversion.h"
#include "Platform/RemoteStorage.h"
#include "Sound/SoundSourceBase.h"
#include "System/KeyValueReader.h"
#include "System/Log.h"
#include "app/Game.h"
#include "app/SaveDataPaths.h"
#include "core/WindowLayout.h"
#include "entity/PlayerConfig.h"
#include "mods/ModManager.h"

// Neither the constructor nor the destructor sets this pointer. ManagerMenuHost dereferences it
// unchecked, so it must be set before the menus call in.
Manager* g_Manager = nullptr;

namespace {

constexpr const char* kTranslationFile = "translationstrings.ini";
// Far above any real translation table.
constexpr uint32_t kMaxTranslationFileSize = 4u * 1024u * 1024u;

// The string is returned by value, so the c_str() handed to a loader lives only until the end of
// that statement; a loader that needs the path later has to copy it.
std::string ResolveContentPath(const char* name)
{
    return g_ModManager.ResolveResourcePath(name);
}

// The size is checked before anything is allocated. text is meaningful only on true: a short read
// returns false with text already resized.
bool ReadResource(const char* name, uint32_t maxSize, std::string& text)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(name));
    if (!stream)
        return false;
    const uint32_t length = stream->GetLength();
    if (length > maxSize)
    {
        Log(LOG_ERROR, "%s is too large to read (%u bytes)\n", name, length);
        return false;
    }
    text.resize(length);
    stream->Seek(0, 0);
    // An empty file is a success and skips the read.
    return length == 0 || stream->Read(text.data(), 1, length) == length;
}

} // namespace

// m_options takes references to m_music and m_sfx, which the class declares before it and so are
// constructed first; keep that order. The effects also hold the address of m_frameCounter.
Manager::Manager() : m_options(m_music, m_sfx)
{
    SetEntityConfig(&m_entityConfig);
    SetSoundEffects(&m_sfx);
    m_sfx.SetFrameCounter(&m_frameCounter);
    m_sfx.SetStartRequest(&PlaySound);
}

Manager::~Manager()
{
    // Takes the same function and pointer pair that Init registered, so that no later attach calls
    // into a destroyed object.
    ZIRK::Input::g_InputManager.RemoveDeviceAddedCallback(&Manager::OnDeviceAttached, this);
    // The global is cleared only while it still points here, so a configuration registered by
    // someone else stays in place.
    if (::GetEntityConfig() == &m_entityConfig)
        SetEntityConfig(nullptr);
    if (GetSoundEffects() == &m_sfx)
        SetSoundEffects(nullptr);
    ReleaseSurfaces();
    m_translations.clear();
    g_ModManager.ClearMods();
    g_ModManager.ReleaseModGraphics();
    for (ZIRK::Graphics::Font& font : m_fonts)
        font.Unload();
}

void Manager::Init()
{
    // A new manager may show the unrecognised-controller notice again.
    m_popupDismissed = 0;
    m_loadingDifficulty = 0;
    m_windowFocused = 1;

    // The options are read first because later steps depend on them: UseCloudSaves tests
    // CloudSaves, CreateSurfaces tests the filter and colour correction switches, and the cursor
    // needs MouseControl.
    m_options.LoadConfig();
    const std::string optionsPath = std::string(SaveDataPath) + "options.ini";
    m_options.Load(optionsPath.c_str());
    if (!UseCloudSaves())
        Log(LOG_WARN, "[warn] Cloud saving is either not available or disabled in Options.ini.\n");

    // The scan comes before the first ResolveResourcePath call below, which asks the mod manager
    // for the path.
    g_ModManager.ScanMods();
    g_ModManager.LoadShaders();
    LoadTranslationStrings();
    PresentFirstFrame();
    CreateSurfaces();

    m_state = STATE_NONE;
    m_previousState = STATE_NONE;
    m_currentSaveSlot = 0;
    m_frameCounter = 0;
    m_quickRestartCount = 0;

    g_Game = new Game();
    g_Game->Load();
    // Zeroed again, so the count starts at 0 whatever ran during the load.
    m_frameCounter = 0;
    m_activeControllerIndex = 0;

    if (m_options.MouseControl)
    {
        m_cursor.Load(g_ModManager.ResolveResourcePath("gfx/ui/cursor.anm2"));
        m_cursor.Play("Idle", false);
    }
    m_cursorTimer = 0;

    if (!ZIRK::Graphics::g_WaterSurfaceShader.IsLinked())
        m_options.EnableWaterSurface = 0;
    LoadContent();

    ClearRequests();
    m_globalKeysEnabled = 1;
    m_layoutChanged = 0;
    m_saveOnLeave = 0;

    m_keyConfigs.SetFolder(SaveDataPath);
    m_keyConfigs.Load();
    m_buttonGlyphs.Load(g_ModManager.ResolveResourcePath("gfx/ui/Buttons.anm2"));
    m_buttonGlyphs.Play("XboxOne", false);
    // The callback covers gamepads attached from now on, and the loop below those already present.
    // With two devices, positions 0 and 1 give indices and position 2 gives a negative one, which
    // ends the loop.
    ZIRK::Input::g_InputManager.AddDeviceAddedCallback(&Manager::OnDeviceAttached, this);
    for (int position = 0;; ++position)
    {
        const int device = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
        if (device < 0)
            break;
        m_keyConfigs.GetForDevice(device);
    }

    // Has to follow LoadContent: LoadChallenges without append rebuilds its table, so records the
    // mods had added earlier would be lost.
    g_ModManager.ReloadContent();
}

// Nothing is drawn between begin and present; the window just gets a frame before the long loads
// in Init.
void Manager::PresentFirstFrame()
{
    ZIRK::Graphics::Manager& graphics = ZIRK::Graphics::g_GraphicsManager;
    graphics.ResetRenderTarget();
    graphics.BeginFrame();
    graphics.Present();
}

// A surface that exists is left as it is, so after a change of the render-target size
// ReleaseSurfaces must run first. Switching an option off does not drop its surface here either.
void Manager::CreateSurfaces()
{
    using ZIRK::Graphics::g_ImageManager;
    const ZIRK::Graphics::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!m_filterSurface && m_options.EnableFilter)
    {
        Log(LOG_INFO, "HQX4 size: %dx%d\n", RenderTargetWidth, RenderTargetHeight);
        m_filterSurface = g_ImageManager.CreateProceduralImage(RenderTargetWidth, RenderTargetHeight,
                                                               "HQX4 Surface (Manager)", white);
        // When creation fails the handle stays empty, and the next call tries again.
        if (m_filterSurface)
        {
            m_filterSurface->SetAttributeFormat(ZIRK::Graphics::HQ4XAttributes);
            m_filterSurface->SetWrap(0, 0);
        }
    }
    if (!m_colorCorrectionSurface && m_options.EnableColorCorrection)
    {
        m_colorCorrectionSurface = g_ImageManager.CreateProceduralImage(RenderTargetWidth, RenderTargetHeight,
                                                                        "Color Correction Surface", white);
        if (m_colorCorrectionSurface)
            m_colorCorrectionSurface->SetAttributeFormat(ZIRK::Graphics::ColorCorrectionAttributes);
    }
    if (!m_renderSurface)
        m_renderSurface = g_ImageManager.CreateProceduralImage(RenderTargetWidth, RenderTargetHeight,
                                                               "Render Surface (Manager)", white);
}

void Manager::ReleaseSurfaces()
{
    // Emptying the handles is also what makes CreateSurfaces build new ones.
    m_filterSurface = ZIRK::Graphics::ProceduralImageHandle();
    m_colorCorrectionSurface = ZIRK::Graphics::ProceduralImageHandle();
    m_renderSurface = ZIRK::Graphics::ProceduralImageHandle();
}

// user is the Manager that Init passed at registration; the cast is valid for nothing else.
void Manager::OnDeviceAttached(int deviceIndex, void* user)
{
    static_cast<Manager*>(user)->m_keyConfigs.GetForDevice(deviceIndex);
}

// Only the pending flags are reset. The details of a request, such as the cutscene id, keep their
// old values and mean nothing until the flag is set again.
void Manager::ClearRequests()
{
    m_menuPending = 0;
    m_runStart.pending = 0;
    m_cutscenePending = 0;
    m_nightmarePending = 0;
}

void Manager::LoadContent()
{
    m_music.LoadXml(ResolveContentPath("music.xml").c_str(), false);
    m_cutscenePlayer.LoadXml(ResolveContentPath("cutscenes.xml").c_str());
    m_achievementPopup.LoadSprites();
    m_achievementPopup.LoadXml(ResolveContentPath("achievements.xml").c_str());
    m_sfx.LoadXml(ResolveContentPath("sounds.xml").c_str(), false);
    m_nightmareScene.Reset();
    m_nightmareScene.LoadXml(ResolveContentPath("nightmares.xml").c_str());
    LoadEntityContent();
    LoadItemContent();
    LoadChallenges(ResolveContentPath("challenges.xml").c_str(), false);
    LoadFonts();
}

void Manager::LoadFonts()
{
    m_fonts[FONT_KETTLEBY].Load(ResolveContentPath("font/KettlebyFont12.fnt").c_str());
    m_fonts[FONT_TERMINUS].Load(ResolveContentPath("font/terminus.fnt").c_str());
    m_fonts[FONT_TERMINUS_SMALL].Load(ResolveContentPath("font/terminus8.fnt").c_str());
    m_fonts[FONT_TEMPESTA].Load(ResolveContentPath("font/PFTempestaSevenCondensed.fnt").c_str());
    m_fonts[FONT_UPHEAVAL].Load(ResolveContentPath("font/Upheaval.fnt").c_str());
}

// PlayerConfig's loaders are static and are given no target; the players belong to m_entityConfig,
// which the constructor registered.
void Manager::LoadEntityContent()
{
    m_entityConfig.Load(ResolveContentPath("entities2.xml").c_str(), false);
    m_entityConfig.LoadBossColors(ResolveContentPath("bosscolors.xml").c_str());
    PlayerConfig::Load(ResolveContentPath("players.xml").c_str(), false);
    PlayerConfig::LoadBabies(ResolveContentPath("babies.xml").c_str());
}

// The game's own item files; the enabled mods' follow when the mod manager reloads its content.
void Manager::LoadItemContent()
{
    m_itemConfig.LoadItems(ResolveContentPath("items.xml").c_str(), nullptr);
    m_itemConfig.LoadCostumes(ResolveContentPath("costumes2.xml").c_str(), nullptr);
    m_itemConfig.LoadPocketItems(ResolveContentPath("pocketitems.xml").c_str(), false);
}

void Manager::ReloadContent()
{
    m_cutscenePlayer.Reset();
    m_nightmareScene.Reset();
    m_entityConfig.Reset();
    m_itemConfig.Clear();
    m_itemConfig.Reset();
    // The console's font stays loaded and is read again on top.
    for (FontId id : {FONT_KETTLEBY, FONT_TERMINUS_SMALL, FONT_TEMPESTA, FONT_UPHEAVAL})
        m_fonts[id].Unload();
    LoadContent();
}

// Loads two layers: the default language's file first, then the chosen language's on top. A key in
// both ends with the chosen text, and a key only in the default file keeps the default text. With
// no language set, one pass is enough.
void Manager::ReloadLanguageData()
{
    // A key the new language lacks shows the default language's text, never the old language's.
    m_translations.clear();
    // Held as a separate string, so the text given back to SetLanguage does not depend on what the
    // options store meanwhile.
    const std::string language = m_options.GetLanguage();
    if (!language.empty())
    {
        ZIRK::Filesys::g_FileManager.SetLanguageRoot(nullptr);
        LoadTranslationStrings();
        m_options.SetLanguage(language.c_str());
    }
    LoadTranslationStrings();
    m_achievementPopup.LoadSprites();
    m_entityConfig.Reset();
    LoadEntityContent();
}

// Adds to the map without clearing it, and a later value replaces an earlier one;
// ReloadLanguageData relies on this for its layers. A file that is missing or too large leaves the
// map unchanged.
void Manager::LoadTranslationStrings()
{
    std::string text;
    if (!ReadResource(kTranslationFile, kMaxTranslationFileSize, text))
        return;
    const KeyValueReader values(text);
    for (const auto& [key, value] : values.GetValues())
    {
        // UTF-16 never needs more units than UTF-8 has bytes.
        std::vector<char16_t> converted(value.size() + 1);
        // The capacity passed leaves out the last unit, which stays zero and ends the text. "né"
        // has 3 bytes, so the buffer has 4 units, of which 2 are used.
        if (!ZIRK::Graphics::Utf8ToUtf16(value.data(), static_cast<uint32_t>(value.size()), converted.data(),
                                         static_cast<uint32_t>(value.size())))
            Log(LOG_WARN, "Translation %s is not valid UTF-8; it is cut where it stops being valid\n", key.c_str());
        m_translations.insert_or_assign(key, std::u16string(converted.data()));
    }
}

// Never returns null: a null or unknown key gives an empty string. The pointer leads into the map,
// so it must not be kept across ReloadLanguageData, which clears the entries.
const char16_t* Manager::Translate(const char* key) const
{
    const auto found = key != nullptr ? m_translations.find(std::string_view(key)) : m_translations.end();
    return found != m_translations.end() ? found->second.c_str() : u"";
}

// Worked out at each call, so a changed option counts from the next call on.
bool Manager::UseCloudSaves() const
{
    return ZIRK::Platform::GetRemoteStorage() != nullptr && m_options.CloudSaves != 0;
}
