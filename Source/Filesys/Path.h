#pragma once

namespace ZIRK::Filesys {

// While on (the default), every path joined by JoinPath is lower-cased.
extern bool g_LowerCasePaths;

// Windows folders are case-insensitive, Linux ones are not: a path that
// starts with a root registered here (the user's save and modding folders)
// keeps that root's spelling and only the rest is lower-cased.
void AddCasePreservingRoot(const char* root);
void ClearCasePreservingRoots();

// Returns a new string (free with delete[]): prefix + path with "\\" turned
// into "/", lower-cased while the switch is on. Outside the registered roots, an
// absolute path keeps the spelling of its longest leading folder found on disk. Null for a null path; a null
// prefix counts as empty.
char* JoinPath(const char* path, const char* prefix);

// BSD flock semantics: 1 shared, 2 exclusive, +4 non-blocking, 8 unlock.
// 0 on success, else -1 with errno set.
int FileLock(int descriptor, int operation);

} // namespace ZIRK::Filesys
