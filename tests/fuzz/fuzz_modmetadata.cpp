#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/InstalledMods.h"

// Any user-content metadata document, and the folder name it would install to.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    ModMetadata metadata;
    if (ParseModMetadata(text.data(), "metadata.xml", metadata))
        IsPlainFolderName(metadata.directory + "_" + metadata.id);
    return 0;
}
