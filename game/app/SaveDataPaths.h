#pragma once

#include <cstddef>

// The per-user folders, absolute and ending in "/"; file names are appended with "%s%s".
constexpr size_t kSaveDataPathSize = 1024;
extern char SaveDataPath[kSaveDataPathSize];
extern char ModDataPath[kSaveDataPathSize];

// Settles and creates the save-data and modding folders under the first usable base folder
// (the profile directory, then USERPROFILE, then HOMEDRIVE + HOMEPATH, then "./"), reports
// folders that are not writable, and writes "savedatapath.txt" in the working directory for
// the user's information. A save folder that is not writable leaves the save-data service
// refusing every file, so later writes fail where they happen.
void InitSaveDataPaths();

// The folder reports are shown before the log is open; this logs them once it is.
void LogSaveDataPathReports();

// Removes what interrupted writes left in a writable save folder (its temporary files),
// logging each; call once the log is open.
void RemoveUnfinishedSaveWrites();
