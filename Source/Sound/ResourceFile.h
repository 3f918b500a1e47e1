#pragma once

namespace ZIRK::Filesys { class StreamBase; }

namespace ZIRK::Sound {

// Every sound, song and sound list is opened here, through the file manager's
// lookup (language root, resource root, archives). A new stream the caller
// deletes, or null when the file is missing.
ZIRK::Filesys::StreamBase* OpenResourceFile(const char* path);

} // namespace ZIRK::Sound
