#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// Where the file manager finds an image resource: a new string (delete[]) or null.
char* ResolveImagePath(const char* name);
// A whole image resource read through the file manager into storage from the
// memory manager (the caller frees it), or null when it cannot be read.
uint8_t* ReadImageFile(const char* name, uint32_t& size);

} // namespace ZIRK::Graphics
