/*
 * Sends log output to a file opened through the save-data service. Open replaces the current file,
 * Write flushes after each piece and drops data while no file is open, and CloseAndReadBack
 * returns the contents in an array the caller frees with delete[].
 */
#include "Filesys/SaveFolderLogSink.h"

#include <cstring>
#include <new>

#include "Filesys/File.h"
#include "Filesys/SaveDataManager.h"

namespace ZIRK::Filesys {

namespace {

char* CopyString(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

} // namespace

bool SaveFolderLogSink::Open(const char* path)
{
    Close();
    m_file = m_service.OpenWrite(path);
    return m_file != nullptr;
}

void SaveFolderLogSink::Write(const char* data, uint32_t length)
{
    if (m_file == nullptr)
        return;
    m_file->Write(data, 1, length);
    m_file->Flush();
}

char* SaveFolderLogSink::CloseAndReadBack(uint32_t& length)
{
    length = 0;
    if (m_file == nullptr)
        return nullptr;
    // Copied because Close deletes the File the path came from.
    char* path = m_file->GetPath() != nullptr ? CopyString(m_file->GetPath()) : nullptr;
    Close();
    File* reopened = path != nullptr ? m_service.OpenRead(path) : nullptr;
    delete[] path;
    if (reopened == nullptr)
        return nullptr;
    length = reopened->GetLength();
    reopened->Seek(0, 0);
    char* data = new (std::nothrow) char[length + 1];
    // length ends as the count really read, or 0 when the allocation failed.
    length = data != nullptr ? reopened->Read(data, 1, length) : 0;
    delete reopened;
    return data;
}

void SaveFolderLogSink::Close()
{
    delete m_file;
    m_file = nullptr;
}

} // namespace ZIRK::Filesys
