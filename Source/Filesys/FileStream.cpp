/*
 * Tracks a stream's path and mode without touching the disk: opening stores the string JoinPath
 * allocated, which SetPath owns and frees on replacement, Close or destruction.
 */
#include "Filesys/FileStream.h"

#include "Filesys/Path.h"

namespace ZIRK::Filesys {

FileStream::~FileStream()
{
    delete[] m_path;
}

bool FileStream::OpenRead(const char* path)
{
    SetPath(JoinPath(path, nullptr));
    m_mode = MODE_READ;
    return true;
}

bool FileStream::OpenWrite(const char* path)
{
    SetPath(JoinPath(path, nullptr));
    m_mode = MODE_WRITE;
    return true;
}

void FileStream::Close()
{
    SetPath(nullptr);
    m_mode = MODE_CLOSED;
}

void FileStream::SetPath(char* ownedPath)
{
    delete[] m_path;
    m_path = ownedPath;
}

} // namespace ZIRK::Filesys
