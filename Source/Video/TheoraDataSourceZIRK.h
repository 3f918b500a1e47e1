#pragma once

#include <string>

#include "Video/TheoraDataSource.h"

namespace ZIRK::Filesys {
class StreamBase;
}

namespace ZIRK::System {

// Reads a video through the engine's files, so a video may lie in a packed archive.
class TheoraDataSourceZIRK : public TheoraDataSource
{
public:
    explicit TheoraDataSourceZIRK(const char* path);
    ~TheoraDataSourceZIRK() override;
    TheoraDataSourceZIRK(const TheoraDataSourceZIRK&) = delete;
    TheoraDataSourceZIRK& operator=(const TheoraDataSourceZIRK&) = delete;

    int read(void* buffer, int n) override;
    std::string repr() override { return m_name; }
    void seek(uint64_t position) override;
    uint64_t size() override;
    uint64_t tell() override;

private:
    std::string m_name;
    Filesys::StreamBase* m_stream;
};

} // namespace ZIRK::System
