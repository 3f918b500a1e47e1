/*
 * Passes image names to the file manager, turning a null name into a null result before the
 * manager is asked; the opened stream belongs to the caller.
 */
#include "Graphics/ImageFiles.h"

#include "Filesys/FileManager.h"

namespace ZIRK::Graphics {

char* ResolveImagePath(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return ZIRK::Filesys::g_FileManager.ResolvePath(name);
}

std::unique_ptr<ZIRK::Filesys::StreamBase> OpenImageFile(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return std::unique_ptr<ZIRK::Filesys::StreamBase>(ZIRK::Filesys::g_FileManager.Open(name));
}

} // namespace ZIRK::Graphics
