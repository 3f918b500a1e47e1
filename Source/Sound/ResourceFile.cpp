/*
 * Opens sound files through the global file manager; a null or empty path gives null.
 */
#include "Sound/ResourceFile.h"

#include "Filesys/FileManager.h"

namespace ZIRK::Sound {

ZIRK::Filesys::StreamBase* OpenResourceFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    return ZIRK::Filesys::g_FileManager.Open(path);
}

} // namespace ZIRK::Sound
