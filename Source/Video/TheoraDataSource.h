#pragma once

#include <cstdint>
#include <string>

// Where a clip reads its bytes from; the clip owns it once created.
class TheoraDataSource
{
public:
    virtual ~TheoraDataSource() = default;
    // Bytes read into buffer, at most n; 0 at the end or on failure.
    virtual int read(void* buffer, int n) = 0;
    virtual std::string repr() = 0;
    virtual void seek(uint64_t position) = 0;
    virtual uint64_t size() = 0;
    virtual uint64_t tell() = 0;
};
