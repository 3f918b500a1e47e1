#include "Graphics/ImageFiles.h"

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "Memory/MemoryManager.h"

namespace ZIRK::Graphics {

char* ResolveImagePath(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return ZIRK::Filesys::g_FileManager.ResolvePath(name);
}

uint8_t* ReadImageFile(const char* name, uint32_t& size)
{
    size = 0;
    if (name == nullptr)
        return nullptr;
    ZIRK::Filesys::StreamBase* stream = ZIRK::Filesys::g_FileManager.Open(name);
    if (stream == nullptr)
        return nullptr;
    const uint32_t length = stream->GetLength();
    uint8_t* data = length > 0 ? static_cast<uint8_t*>(ZIRK::Memory::g_MemoryManager.Allocate(length)) : nullptr;
    if (data != nullptr && stream->Read(data, 1, length) != length)
    {
        ZIRK::Memory::g_MemoryManager.Free(data);
        data = nullptr;
    }
    delete stream;
    if (data != nullptr)
        size = length;
    return data;
}

} // namespace ZIRK::Graphics
