#pragma once

#include <memory>

#include "Filesys/StreamBase.h"

namespace ZIRK::Graphics {

// Where the file manager finds an image resource: a new string (delete[]) or null.
char* ResolveImagePath(const char* name);
// The image resource opened through the file manager, or null.
std::unique_ptr<ZIRK::Filesys::StreamBase> OpenImageFile(const char* name);

} // namespace ZIRK::Graphics
