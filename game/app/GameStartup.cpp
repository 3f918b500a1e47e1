/*
 * Brings the program up and down and reads the command line that steers its first request.
 * InitGame opens the script engine, sets up files, shaders and window callbacks, loads archives
 * and animations, then creates the Manager and asks it for a saved run, a debug run or the intro,
 * in that order of preference. The parsers are free of shared state and can be called repeatedly,
 * as the memory limit's is. ShutdownGame saves first, then tears down in an order that keeps the
 * world alive until the scripts are closed.
 */
#include "app/GameStartup.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Math/Random.h"
#include "Platform/Clock.h"
#include "Platform/OnlineClient.h"
#include "System/Log.h"
#include "System/TrophyManager.h"
#include "app/GameOverlayHost.h"
#include "app/ConsoleWindowHost.h"
#include "app/ModProgramHost.h"
#include "mods/ModManager.h"
#include "app/Game.h"
#include "app/InstalledMods.h"
#include "app/Manager.h"
#include "app/Version.h"
#include "app/WindowCallbacks.h"
#include "animation/AnmCache.h"
#include "lua/LuaEngine.h"
#include "ui/MenuHost.h"
#include "ui/MenuManager.h"
#include "ui/RunOverlayHost.h"

namespace {

constexpr int kIntroCutscene = 1;
constexpr int kStatsVersion = 1000;
constexpr const char* kStatsVersionName = "version";

// The packed archives, in the order their entries take precedence. No checksum lists are
// shipped: the archives are built from the loose tree at build time.
constexpr const char* kArchives[] = {
    "resources/packed/animations.a", "resources/packed/config.a", "resources/packed/fonts.a",
    "resources/packed/graphics.a",   "resources/packed/music.a",  "resources/packed/rooms.a",
    "resources/packed/sfx.a",        "resources/packed/videos.a", "packed/harrowdeep.a",
    "packed/harrowdeep_kr.a",        "packed/harrowdeep_jp.a",    "packed/harrowdeepp.a",
    "packed/harrowdeepp_kr.a",       "packed/harrowdeepp_jp.a",   "secret.a",
};

// The value after an option's "=", up to a further "=".
std::string OptionValue(const char* argument)
{
    // The search for "=" is not tested for null, so callers must first match a prefix that ends in
    // "=". From "--load-room=a=b" the value is "a".
    const char* value = std::strchr(argument, '=') + 1;
    const char* end = std::strchr(value, '=');
    return end != nullptr ? std::string(value, end) : std::string(value);
}

int DecimalValue(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Out-of-range numbers are clamped to the int limits, which matters where long is wider than
    // int. Text without leading digits gives 0, and "12abc" gives 12.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void LogPhaseTime(const char* phase, uint32_t start)
{
    Log(LOG_INFO, "%s: %ld milliseconds\n", phase, static_cast<long>(ZIRK::Platform::GetMilliseconds() - start));
}

// The build packs only part of the content, so an absent archive is no fault: its files are
// read loose. One line says so instead of a failure line per archive.
void LoadArchives()
{
    const uint32_t start = ZIRK::Platform::GetMilliseconds();
    int absent = 0;
    for (const char* archive : kArchives)
    {
        if (!ZIRK::Filesys::g_FileManager.Exists(archive))
        {
            ++absent;
            continue;
        }
        ZIRK::Filesys::g_FileManager.LoadArchive(archive, nullptr, 0);
    }
    if (absent > 0)
        Log(LOG_INFO, "%d of the %d packed archives are not in this build; their files are read loose\n", absent,
            static_cast<int>(std::size(kArchives)));
    LogPhaseTime("load archives", start);
}

void PreloadAnimations()
{
    const uint32_t start = ZIRK::Platform::GetMilliseconds();
    g_AnmCache.PreloadBinary("animations.b");
    LogPhaseTime("preload anm2", start);
}

// These hosts have static lifetime because InitGame hands out their addresses, which must stay
// valid while the console and the mod manager may use them.
ConsoleWindowHost g_consoleWindowHost;
ModProgramHost g_modProgramHost;

void ShowScriptOutput(const char* text, uint32_t color, int32_t lifetime)
{
    // The console belongs to the game, so script output that arrives before a game exists is
    // dropped here.
    if (g_Game != nullptr)
        g_Game->GetConsole().AddOutput(text, color, lifetime);
}

} // namespace

CommandLineRun ParseCommandLineRun(int argc, const char* const* argv)
{
    CommandLineRun run;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // The "=" is part of the prefix, so "--set-stage-type=2" does not match here and reaches
        // its own test below.
        if (StartsWith(argument, "--set-stage="))
            run.stage = DecimalValue(OptionValue(argument));
        else if (StartsWith(argument, "--set-stage-type="))
            run.stageType = DecimalValue(OptionValue(argument));
        else if (StartsWith(argument, "--load-room="))
            run.roomFile = OptionValue(argument);
        else
            continue;
        // One recognised option is enough to ask for a run; fields not given keep their defaults,
        // so "--set-stage=3" alone means stage 3, type 0 and no room file.
        run.requested = true;
    }
    return run;
}

SaveSlotRequest ParseSaveSlotRequest(int argc, const char* const* argv)
{
    constexpr int kSlotCount = 3;
    SaveSlotRequest request;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--continue") == 0)
            request.continueRun = true;
        if (!StartsWith(argv[i], "--save-slot="))
            continue;
        const int slot = DecimalValue(OptionValue(argv[i]));
        // A bad number leaves the slot as it was, so "--save-slot=2 --save-slot=9" still loads
        // slot 2.
        if (slot >= 1 && slot <= kSlotCount)
            request.slot = slot;
        else
            Log(LOG_ERROR, "%s is not a save slot from 1 to %d; ignored\n", argv[i], kSlotCount);
    }
    // The default is filled in after the loop, so "--continue" may stand before or after
    // "--save-slot=".
    if (request.continueRun && request.slot == 0)
        request.slot = 1;
    return request;
}

namespace {

// A saved run is continued only when the slot holds one; otherwise the program starts as asked
// without it.
bool StartFromSaveSlot(const SaveSlotRequest& request)
{
    // The slot is loaded before the manager is asked about a saved run. It stays loaded even when
    // this method returns false, so a new run then goes on with that slot's progress.
    if (request.slot != 0)
        g_Manager->LoadPersistentGameData(request.slot);
    if (!request.continueRun)
        return false;
    if (!g_Manager->HasSavedRun())
    {
        Log(LOG_ERROR, "Save slot %d holds no run to continue\n", request.slot);
        std::fprintf(stderr, "Save slot %d holds no run to continue.\n", request.slot);
        return false;
    }
    // A rerun has its own request, so it is tested before the plain continue.
    if (g_Manager->HasRerunState())
        g_Manager->RequestContinueRerun();
    else
        g_Manager->RequestContinue();
    return true;
}

} // namespace

size_t ParseLuaMemoryLimit(int argc, const char* const* argv, size_t fallback)
{
    constexpr int kMaxMebibytes = 4096;
    size_t limit = fallback;
    for (int i = 1; i < argc; ++i)
    {
        if (!StartsWith(argv[i], "--lua-memory-limit="))
            continue;
        const int mebibytes = DecimalValue(OptionValue(argv[i]));
        // The cast comes before the shift because the largest value, 4096 MiB, is 4294967296 bytes
        // and would overflow a 32-bit int. A limit of 256 becomes 268435456 bytes.
        if (mebibytes >= 1 && mebibytes <= kMaxMebibytes)
            limit = static_cast<size_t>(mebibytes) << 20;
        else
            Log(LOG_ERROR, "%s is not a memory limit between 1 and %d MiB; ignored\n", argv[i], kMaxMebibytes);
    }
    return limit;
}

int ParseQuitAfterFrames(int argc, const char* const* argv)
{
    int frames = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (!StartsWith(argv[i], "--quit-after-frames="))
            continue;
        const int count = DecimalValue(OptionValue(argv[i]));
        // Zero is refused because it already means that no limit was asked for; a refused value
        // leaves an earlier valid one standing.
        if (count >= 1)
            frames = count;
        else
            Log(LOG_ERROR, "%s is not a positive frame count; ignored\n", argv[i]);
    }
    return frames;
}

bool HasLuaDebugOption(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--luadebug") == 0)
            return true;
    return false;
}

bool InitGame(int argc, const char* const* argv)
{
    GameOverlayHost::Install();
    g_LuaEngine = new LuaEngine();
    // The limits are set before the engine opens, so scripts run at start-up are already bounded.
    // The user's options cannot be read yet, so without a command line value the built-in default
    // applies.
    g_LuaEngine->SetLimits(LuaEngine::kDefaultInstructionBudget, ParseLuaMemoryLimit(argc, argv));
    g_LuaEngine->Open(HasLuaDebugOption(argc, argv));
    g_LuaEngine->SetOutputSink(&ShowScriptOutput);
    Console::InstallProgramHost(&g_consoleWindowHost);
    ModManager::InstallProgramHost(&g_modProgramHost);

    ZIRK::Filesys::g_FileManager.SetResourceRoot("resources/");
    ZIRK::Filesys::g_SaveDataManager.Init();
    Log(LOG_INFO, "%s", kVersionBanner);
    // The clock's milliseconds are added to the time in seconds, so two starts within the same
    // second can still get different seeds.
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)) + ZIRK::Platform::GetMilliseconds());
    ZIRK::Graphics::InitializeShaders();

    ZIRK::System::g_TrophyManager.SetStatsReceivedCallback(&CheckOnlineStatsVersion);
    // The statistics may have arrived before the callback was set, in which case it could miss
    // them; the check is then made directly.
    if (ZIRK::System::g_TrophyManager.HasReceivedStats())
        CheckOnlineStatsVersion();

    ZIRK::Graphics::g_GraphicsManager.SetResizeCallback(&OnWindowResize);
    ZIRK::Graphics::g_GraphicsManager.SetMoveCallback(&OnWindowMove);
    ZIRK::Graphics::g_GraphicsManager.SetFocusCallback(&OnWindowFocus);
    ZIRK::Graphics::g_GraphicsManager.SetKeyCallback(&OnWindowKey);
    ZIRK::Graphics::g_GraphicsManager.SetCursorCallback(&OnWindowCursor);
    ZIRK::Graphics::g_GraphicsManager.SetPremultipliedAlpha(true);

    LoadArchives();
    PreloadAnimations();

    g_Manager = new Manager();
    g_Manager->Init();
    // The options are read now; the start-up scripts ran within the default limit.
    const size_t optionsLimit = static_cast<size_t>(g_Manager->GetOptions().LuaMemoryLimit) << 20;
    // The options' limit is passed as the fallback, so a valid "--lua-memory-limit=" still wins
    // over it.
    g_LuaEngine->SetLimits(LuaEngine::kDefaultInstructionBudget, ParseLuaMemoryLimit(argc, argv, optionsLimit));
    g_Manager->UpdateDailyDate();
    UpdateInstalledMods();

    const CommandLineRun run = ParseCommandLineRun(argc, argv);
    // A continued run ends the choice here, so stage and room options are ignored beside it. When
    // there is no run to continue, they apply as usual.
    if (StartFromSaveSlot(ParseSaveSlotRequest(argc, argv)))
        return true;
    if (run.requested)
        g_Manager->RequestDebugRunStart(run.stage, run.stageType, run.roomFile);
    else
        g_Manager->RequestCutscene(kIntroCutscene, true);
    return true;
}

void ShutdownGame()
{
    if (g_Manager != nullptr)
    {
        // Saving goes through the manager and needs it alive, so it comes before any deletion.
        // Progress is written just when a slot is chosen, since slot 0 stands for none, and the
        // game is left through Exit if it is the current state.
        g_Manager->GetOptions().Save();
        if (g_Manager->GetCurrentSaveSlot() != 0)
            g_Manager->GetPersistentGameData().Save(true);
        if (g_Manager->GetState() == Manager::STATE_GAME && g_Game != nullptr)
            g_Game->Exit(true);
    }
    // The scripts go before the world they point into: collecting a tracked entity pointer or a
    // sprite copy then still finds its entity and the animation cache alive.
    if (g_LuaEngine != nullptr)
        g_LuaEngine->Close();
    delete g_MenuManager;
    // Each global is cleared right after its object is deleted, so code that tests it for null
    // during the rest of the teardown sees it as gone.
    g_MenuManager = nullptr;
    delete g_Game;
    g_Game = nullptr;
    delete g_Manager;
    g_Manager = nullptr;
    // The menus' and the overlays' hosts answer over the manager just deleted.
    g_MenuHost = nullptr;
    g_RunOverlayHost = nullptr;
    g_AnmCache.Shutdown();
    ZIRK::Graphics::ReleaseShaders();
    // The engine was closed above, but the object itself goes last, so whatever is torn down in
    // between can still find it.
    delete g_LuaEngine;
    g_LuaEngine = nullptr;
}

void CheckOnlineStatsVersion()
{
    ZIRK::Platform::UserStatistics* statistics = ZIRK::Platform::GetUserStatistics();
    int version = 0;
    // A failed read is treated like a matching version: nothing is reset unless a different number
    // was really obtained.
    if (statistics == nullptr || !statistics->GetStat(kStatsVersionName, version) || version == kStatsVersion)
        return;
    Log(LOG_INFO, "Upgrading from an unsupported version. Deleting all online stats.\n");
    // The reset comes before the stamp, which it would otherwise wipe, and the store comes last to
    // cover both. With the stamp in place, the next check returns early.
    statistics->ResetAllStats(true);
    statistics->SetStat(kStatsVersionName, kStatsVersion);
    statistics->StoreStats();
}
