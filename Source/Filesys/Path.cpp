/*
 * Builds the normalised paths that files are opened by, and translates numeric lock operations
 * into flock calls. JoinPath glues prefix and path, turns backslashes into slashes and, while
 * lower-casing is on, folds what follows a kept head. That head is the longest registered root the
 * string starts with or, failing that, the deepest leading folder found on disk.
 */
#include "Filesys/Path.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>

namespace ZIRK::Filesys {

bool g_LowerCasePaths = true;

namespace {

constexpr int kMaxPreservedRoots = 4;
constexpr size_t kMaxRootLength = 1024;
char g_preservedRoots[kMaxPreservedRoots][kMaxRootLength];
int g_preservedRootCount = 0;

// Roots may nest: with "/Home" and "/Home/Mods" registered, "/Home/Mods/A.txt" keeps 10
// characters, whichever was added first.
size_t PreservedLength(const char* joined)
{
    size_t longest = 0;
    for (int i = 0; i < g_preservedRootCount; ++i)
    {
        const size_t length = std::strlen(g_preservedRoots[i]);
        if (length > longest && std::strncmp(joined, g_preservedRoots[i], length) == 0)
            longest = length;
    }
    return longest;
}

bool IsFolder(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// An absolute path keeps the spelling of its longest leading folder that exists as
// spelled (a build folder, a checkout under "~/Games/My Stuff"); only the part below it
// is a resource name to fold.
size_t ExistingFolderLength(char* joined)
{
    if (joined[0] != '/')
        return 0;
    // Cuts the string in place at each slash, from the last one back. For "/Games/My
    // Stuff/Data/A.TXT" with only "/Games/My Stuff" on disk, the first cut fails, the second
    // succeeds and 16 is returned, slash included.
    for (char* slash = std::strrchr(joined, '/'); slash != joined; )
    {
        *slash = '\0';
        const bool exists = IsFolder(joined);
        *slash = '/';
        if (exists)
            return static_cast<size_t>(slash - joined) + 1;
        char* previous = slash - 1;
        // Stops at joined[0] at the latest, which is known to be a slash.
        while (*previous != '/')
            --previous;
        slash = previous;
    }
    return 1;
}

} // namespace

void AddCasePreservingRoot(const char* root)
{
    if (root == nullptr || g_preservedRootCount == kMaxPreservedRoots || std::strlen(root) >= kMaxRootLength)
        return;
    char* normalised = g_preservedRoots[g_preservedRootCount++];
    std::strcpy(normalised, root);
    for (char* p = normalised; *p != '\0'; ++p)
        if (*p == '\\')
            *p = '/';
}

void ClearCasePreservingRoots()
{
    g_preservedRootCount = 0;
}

char* JoinPath(const char* path, const char* prefix)
{
    if (path == nullptr)
        return nullptr;
    if (prefix == nullptr)
        prefix = "";
    const size_t prefixLength = std::strlen(prefix);
    const size_t pathLength = std::strlen(path);
    char* joined = new char[prefixLength + pathLength + 1];
    std::memcpy(joined, prefix, prefixLength);
    std::memcpy(joined + prefixLength, path, pathLength + 1);
    for (char* p = joined; *p != '\0'; ++p)
        if (*p == '\\')
            *p = '/';
    if (!g_LowerCasePaths)
        return joined;
    size_t kept = PreservedLength(joined);
    // A matching root spares the disk lookups and holds even if its folder does not exist yet.
    if (kept == 0)
        kept = ExistingFolderLength(joined);
    // tolower is undefined for negative values, hence the unsigned char.
    for (char* p = joined + kept; *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return joined;
}

int FileLock(int descriptor, int operation)
{
    int flockOperation = 0;
    switch (operation)
    {
    case 1: flockOperation = LOCK_SH; break;
    case 2: flockOperation = LOCK_EX; break;
    case 5: flockOperation = LOCK_SH | LOCK_NB; break;
    case 6: flockOperation = LOCK_EX | LOCK_NB; break;
    case 8:
    case 12: flockOperation = LOCK_UN; break;
    default: errno = EINVAL; return -1;
    }
    // Any lock held through this descriptor is dropped first, so if the second call fails the old
    // lock is gone as well.
    if (flockOperation != LOCK_UN)
        flock(descriptor, LOCK_UN);
    return flock(descriptor, flockOperation) == 0 ? 0 : -1;
}

} // namespace ZIRK::Filesys
