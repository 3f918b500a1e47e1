#pragma once

#include "Filesys/StreamBase.h"

namespace ZIRK::Filesys {

// A stream with a path and a mode: 0 read, 1 write, 2 closed.
class FileStream : public StreamBase
{
public:
    enum Mode : int { MODE_READ = 0, MODE_WRITE = 1, MODE_CLOSED = 2 };

    ~FileStream() override;
    virtual bool OpenRead(const char* path);
    virtual bool OpenWrite(const char* path);
    virtual void CloseHandle() {}
    virtual bool IsOpen() const { return m_mode != MODE_CLOSED; }
    virtual void Close();
    virtual const char* GetPath() const { return m_path; }

protected:
    void SetPath(char* ownedPath);

    int m_mode = MODE_CLOSED;
    char* m_path = nullptr;
};

} // namespace ZIRK::Filesys
