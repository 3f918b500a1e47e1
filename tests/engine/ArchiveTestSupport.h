/*
 * Helpers for archive tests that make input data, pack it in memory, put it on disk and read it
 * back. PackArchive chains BuildArchive and WriteBytes and returns a path; Open goes through the
 * global file manager, and ReadAll drains the stream it gives. Generated data depends only on
 * length and seed, so a failure can be repeated.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Filesys/ArchiveWriter.h"
#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "TempDir.h"

namespace ArchiveTestSupport {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline std::vector<uint8_t> BuildArchive(uint8_t method, const Entries& entries)
{
    ZIRK::Filesys::ArchiveWriter writer;
    // The writer gets raw pointers into entries, which outlives it, so they stay valid through
    // Build.
    for (const auto& [path, data] : entries)
        writer.AddEntry(path, data.data(), static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> bytes;
    writer.Build(method, bytes);
    return bytes;
}

inline void WriteBytes(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

// Writes the archive below dir and returns its full path.
inline std::string PackArchive(const TempDir& dir, const std::string& name, uint8_t method, const Entries& entries)
{
    WriteBytes(dir, name, BuildArchive(method, entries));
    return dir / name;
}

// Bytes that repeat enough to compress, with some variety so dictionaries fill up.
inline std::string CompressibleBytes(uint32_t length, uint32_t seed = 1)
{
    static const char* const kWords[] = {"room ", "door ", "key ", "stone ", "lamp ", "\n", "floor ", "gate "};
    std::string text;
    uint32_t state = seed * 2654435761u + 1;
    while (text.size() < length)
    {
        state = state * 1103515245u + 12345u;
        text += kWords[(state >> 16) % 8];
        text += static_cast<char>('0' + (state >> 24) % 10);
    }
    // The last word and digit may overshoot length, so the excess is cut here.
    text.resize(length);
    return text;
}

// Bytes no compressor can shrink.
inline std::string NoiseBytes(uint32_t length, uint32_t seed = 7)
{
    std::string bytes(length, '\0');
    // The shifts below map zero to zero for good, so the low bit is forced on; seeds 6 and 7
    // therefore give the same bytes.
    uint32_t state = seed | 1;
    for (char& c : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

inline std::string ReadAll(ZIRK::Filesys::StreamBase& stream)
{
    std::string data(stream.GetLength(), '\0');
    const uint32_t read = stream.Read(data.data(), 1, static_cast<uint32_t>(data.size()));
    // Shrinking to the count Read reports makes a short read show up as a shorter string, not as
    // trailing zeros.
    data.resize(read);
    return data;
}

inline std::unique_ptr<ZIRK::Filesys::StreamBase> Open(const std::string& name)
{
    return std::unique_ptr<ZIRK::Filesys::StreamBase>(ZIRK::Filesys::g_FileManager.Open(name.c_str()));
}

} // namespace ArchiveTestSupport
