/*
 * Declares a data source over an owned byte array, so the caller may free its own bytes once the
 * constructor returns; size and position are plain counters that read and seek work on.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Video/TheoraDataSource.h"

// A clip's bytes held in memory (copied), for tests and for data already loaded.
class TheoraMemoryDataSource : public TheoraDataSource
{
public:
    TheoraMemoryDataSource(const uint8_t* data, size_t size, const std::string& name);
    ~TheoraMemoryDataSource() override;
    // The destructor frees m_data, so a member-wise copy would free the same array twice.
    TheoraMemoryDataSource(const TheoraMemoryDataSource&) = delete;
    TheoraMemoryDataSource& operator=(const TheoraMemoryDataSource&) = delete;

    int read(void* buffer, int n) override;
    std::string repr() override { return m_name; }
    void seek(uint64_t position) override;
    uint64_t size() override { return m_size; }
    uint64_t tell() override { return m_position; }

private:
    uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_position = 0;
    std::string m_name;
};
