/*
 * Reads a file whole into memory, within a size limit, and hands its text to the XML parser; Parse
 * can also be called directly with text in hand.
 */
#include "core/ContentXmlDocument.h"

#include <memory>
#include <string_view>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"

bool ContentXmlDocument::Open(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(ZIRK::Filesys::g_FileManager.Open(path));
    if (!stream)
        return false;
    const uint32_t length = stream->GetLength();
    if (length > kMaxFileSize)
    {
        Log(LOG_ASSERT, "[err] %s is too large to read (%u bytes)\n", path, length);
        return false;
    }
    std::vector<char> text(length);
    const uint32_t read = length > 0 ? stream->Read(text.data(), 1, length) : 0;
    stream.reset();
    // Only the bytes actually read are parsed, so a short read leaves no padding from the zeroed
    // buffer in the text.
    Parse(path, text.data(), read);
    return true;
}

void ContentXmlDocument::Parse(const char* path, const char* text, size_t length)
{
    m_document.Parse(std::string_view(text, length), path != nullptr ? path : "");
}
