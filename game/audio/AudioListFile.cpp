#include "audio/AudioListFile.h"

#include <memory>

#include "Filesys/StreamBase.h"
#include "Sound/ResourceFile.h"
#include "System/Log.h"

bool AudioListFile::Load(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> file(ZIRK::Sound::OpenResourceFile(path));
    if (!file)
        return false;
    const uint32_t length = file->GetLength();
    m_text.assign(static_cast<size_t>(length) + 1, '\0');
    m_text.resize(file->Read(m_text.data(), 1, length) + 1);
    m_text.back() = '\0';
    file.reset();

    m_document.clear();
    try
    {
        m_document.parse<rapidxml::parse_default>(m_text.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        Log(LOG_ASSERT, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n", path,
            error.what(), static_cast<int>(error.where<char>() - m_text.data()));
    }
    return true;
}
