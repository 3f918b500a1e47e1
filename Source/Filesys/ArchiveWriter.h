#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZIRK::Filesys {

// Builds packed archives: the content tools pack resource folders with it, and
// tests make their fixtures with it. Everything it writes, ArchivedFile reads back.
class ArchiveWriter
{
public:
    // path is the name the entry is found by (its hashes fold case and "\\").
    void AddEntry(const std::string& path, const void* data, uint32_t length);
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }

    // The whole archive in one encoding (any value of ArchiveFormat::Method, or any
    // other byte for the scrambler). False (logged) when the entries do not fit the format.
    bool Build(uint8_t method, std::vector<uint8_t>& out) const;
    bool WriteFile(const char* path, uint8_t method) const;

    // One entry's data as the archive stores them; hash2 keys the keystream and the scrambler.
    static void EncodeEntry(uint8_t method, uint32_t hash2, const uint8_t* data, uint32_t length,
                            std::vector<uint8_t>& out);
    // LZW data in chunks of chunkLength decoded bytes (1..1024). The packer writes whole
    // blocks; shorter chunks are as valid and start their strings anywhere in a reader's ring.
    static void EncodeLzwInChunks(const uint8_t* data, uint32_t length, uint32_t chunkLength,
                                  std::vector<uint8_t>& out);

private:
    struct Entry
    {
        std::string path;
        std::vector<uint8_t> data;
    };

    std::vector<Entry> m_entries;
};

} // namespace ZIRK::Filesys
