/*
 * Reads a whole resource file into a string and parses it as XML.
 */
#include "audio/AudioListFile.h"

#include <memory>
#include <string>

#include "Filesys/StreamBase.h"
#include "Sound/ResourceFile.h"

bool AudioListFile::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Sound::OpenResourceFile(path));
    if (!file)
        return false;
    const uint32_t length = file->GetLength();
    std::string text(length, '\0');
    // If fewer bytes arrive, the string shrinks so no padding zeros are parsed.
    text.resize(file->Read(text.data(), 1, length));
    file.reset();
    m_document.Parse(text, path);
    return true;
}
