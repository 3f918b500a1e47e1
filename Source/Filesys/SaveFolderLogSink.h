#pragma once

#include "System/LogSink.h"

namespace ZIRK::Filesys {

class File;
class SaveDataManagerBase;

// The log's file, opened through the save-data service that owns this sink.
class SaveFolderLogSink : public System::LogSink
{
public:
    explicit SaveFolderLogSink(SaveDataManagerBase& service) : m_service(service) {}
    SaveFolderLogSink(const SaveFolderLogSink&) = delete;
    SaveFolderLogSink& operator=(const SaveFolderLogSink&) = delete;

    bool Open(const char* path) override;
    void Write(const char* data, uint32_t length) override;
    // Reopens the file by its path for reading, so it reads what reached the disk.
    char* CloseAndReadBack(uint32_t& length) override;
    void Close() override;

private:
    SaveDataManagerBase& m_service;
    File* m_file = nullptr;
};

} // namespace ZIRK::Filesys
