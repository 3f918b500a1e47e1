/*
 * Picks a base folder, creates the save and mod folders below it and tells the save data manager
 * whether saving is possible. InitSaveDataPaths must run first: it fills the two path buffers that
 * RemoveUnfinishedSaveWrites and the note file read. Failures are shown in a message box at once
 * and also stored, so LogSaveDataPathReports can write them to the log later.
 */
#include "app/SaveDataPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "Platform/Dialogs.h"
#include "Platform/Files.h"
#include "System/Log.h"

char SaveDataPath[kSaveDataPathSize];
char ModDataPath[kSaveDataPathSize];

namespace {

// Folder names end in a slash, as do the bases, because AppendFolder joins the levels without
// adding one.
constexpr const char* kSaveFolderName = "Ballads of Vemor Harrowdeep+/";
constexpr const char* kModFolderName = "Ballads of Vemor Harrowdeep+ Mods/";
constexpr const char* kErrorTitle = "Error";
// Enough for one InitSaveDataPaths call, which reports at most once each for the base, save and
// mod folders.
constexpr int kMaxReports = 3;
// Every file the game writes into the save folder through a temporary file: only their
// leftovers are removed at start, so a user's own "*.tmp" file stays.
constexpr const char* kOwnSaveFiles[] = {
    "options.ini",
    "inputconfigs.dat",
    "persistentgamedata#.dat",
    "persistentgamedata#.dat.bad",
    "########.persistentgamedata#.dat",
    "gamestate#.dat",
    "rerunstate#.dat",
    "cloud/userstats.txt",
    "cloud/hdp_persistentgamedata#.dat",
    "cloud/hdp_gamestate#.dat",
    "cloud/rerunstate#.dat",
    "cloud/leaderboard_*.dat",
    "cloud/ugc_*.dat",
};

// The 64 extra bytes hold the words around a path.
char g_reports[kMaxReports][kSaveDataPathSize + 64];
int g_reportCount = 0;

void Report(const char* text)
{
    ZIRK::Platform::ShowMessageBox(text, kErrorTitle);
    // Once the store is full, a report is still shown but no longer kept for the log.
    if (g_reportCount < kMaxReports)
        std::snprintf(g_reports[g_reportCount++], sizeof(g_reports[0]), "%s", text);
}

bool IsUsableFolder(const char* path)
{
    const ZIRK::Platform::FileAttributes attributes = ZIRK::Platform::GetFileAttributes(path);
    return attributes.exists && attributes.isDirectory && !attributes.isReadOnly;
}

// Formats a candidate into base; false when it does not fit or is not a usable folder.
bool TryBase(char* base, const char* format, const char* first, const char* second)
{
    const int length = std::snprintf(base, kSaveDataPathSize, format, first, second);
    // snprintf returns the length the whole text needs, so a result of kSaveDataPathSize or more
    // means that the path was cut.
    return length > 0 && static_cast<size_t>(length) < kSaveDataPathSize && IsUsableFolder(base);
}

// Tries the platform's profile folder, USERPROFILE, HOMEDRIVE with HOMEPATH, and last the working
// directory; the first usable one wins. If even the last fails, base still holds "./" and the
// caller goes on with it.
void ChooseBaseFolder(char* base)
{
    char profile[kSaveDataPathSize];
    if (ZIRK::Platform::GetUserProfileDirectory(profile, sizeof(profile)) && TryBase(base, "%s/%s", profile, ""))
        return;
    const char* userProfile = std::getenv("USERPROFILE");
    if (userProfile != nullptr && TryBase(base, "%s/%s", userProfile, ""))
        return;
    const char* homeDrive = std::getenv("HOMEDRIVE");
    const char* homePath = std::getenv("HOMEPATH");
    if (homeDrive != nullptr && homePath != nullptr && TryBase(base, "%s%s/", homeDrive, homePath))
        return;
    if (!TryBase(base, "%s%s", "./", ""))
        Report("Failed to obtain writable save data directory!");
}

// Appends one folder level to path and creates it. False when the path would not fit.
bool AppendFolder(char* path, const char* folder)
{
    const size_t used = std::strlen(path);
    const size_t length = std::strlen(folder);
    // Equal is already too long, since the closing null needs a byte as well; the copy below
    // brings it along. A level that does not fit leaves path unchanged.
    if (used + length >= kSaveDataPathSize)
        return false;
    std::memcpy(path + used, folder, length + 1);
    // The result is not looked at here; SettleFolder tests the finished path instead.
    ZIRK::Platform::CreateDirectory(path);
    return true;
}

// base + "Documents/My Games/" + folder, created level by level; true when usable.
bool SettleFolder(char* path, const char* base, const char* folder, const char* failureFormat)
{
    std::snprintf(path, kSaveDataPathSize, "%s", base);
    const bool fits = AppendFolder(path, "Documents/") && AppendFolder(path, "My Games/") && AppendFolder(path, folder);
    if (fits && IsUsableFolder(path))
        return true;
    // On failure path keeps the levels joined so far, and the message names them. failureFormat
    // must hold exactly one %s.
    char message[kSaveDataPathSize + 64];
    std::snprintf(message, sizeof(message), failureFormat, path);
    Report(message);
    return false;
}

void WriteSaveDataPathNote()
{
    // A relative name, so the note lands in the working directory. If it cannot be opened, it is
    // skipped without a report.
    FILE* note = std::fopen("savedatapath.txt", "w");
    if (note == nullptr)
        return;
    std::fputs("This file is purely informational. Changing it will have no effect on saving or loading data.\n\n", note);
    std::fprintf(note, "Save Data Path: %s\n", SaveDataPath);
    std::fprintf(note, "Modding Data Path: %s\n", ModDataPath);
    std::fclose(note);
}

} // namespace

void InitSaveDataPaths()
{
    std::memset(SaveDataPath, 0, sizeof(SaveDataPath));
    std::memset(ModDataPath, 0, sizeof(ModDataPath));
    g_reportCount = 0;

    char base[kSaveDataPathSize] = {};
    ChooseBaseFolder(base);

    // Only the save folder decides whether saving is allowed; an unusable mod folder is just
    // reported.
    const bool saveUsable = SettleFolder(SaveDataPath, base, kSaveFolderName, "Save data path %s is not a writable directory!");
    SettleFolder(ModDataPath, base, kModFolderName, "Modding data path %s is not a writable directory!");
    ZIRK::Filesys::g_SaveDataManager.SetWritable(saveUsable);

    // Cleared first, so a repeated call does not keep the roots of earlier paths.
    ZIRK::Filesys::ClearCasePreservingRoots();
    ZIRK::Filesys::AddCasePreservingRoot(SaveDataPath);
    ZIRK::Filesys::AddCasePreservingRoot(ModDataPath);
    WriteSaveDataPathNote();
}

// The reports stay stored, so a second call logs them again.
void LogSaveDataPathReports()
{
    for (int i = 0; i < g_reportCount; ++i)
        Log(LOG_ERROR, "%s: %s\n", kErrorTitle, g_reports[i]);
}

void RemoveUnfinishedSaveWrites()
{
    // An empty path means that InitSaveDataPaths has not filled it yet, and there is then no
    // folder to search.
    if (SaveDataPath[0] != '\0' && ZIRK::Filesys::g_SaveDataManager.IsWritable())
        ZIRK::Filesys::g_SaveDataManager.RemoveStaleTemporaryFiles(SaveDataPath, kOwnSaveFiles, std::size(kOwnSaveFiles));
}
