#pragma once

#include <memory>
#include <string>

#include "Sound/OpenedFile.h"

namespace ZIRK::Sound {

// A file waiting to play after the current one.
struct QueuedFile
{
    std::string path;
    bool loop = false;
    std::unique_ptr<OpenedFile> opened;
};

} // namespace ZIRK::Sound
