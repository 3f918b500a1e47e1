#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whole files of the save folder as bytes, for the readers that check a file whole before
// taking anything from it.
namespace SaveFileBytes {

// The bytes of the file at path: false when it is missing (missing set), unreadable or larger
// than maxSize (by default far too large to be a save).
bool Read(const std::string& path, std::vector<uint8_t>& bytes, bool& missing, size_t maxSize = 64 * 1024 * 1024);
// Keeps the bytes of a file that failed to load as "<path>.bad", replacing an older copy; with
// no bytes (the file was too large to read) the file itself is copied.
void KeepAsBad(const std::string& path, const std::vector<uint8_t>& bytes);
// Replaces the file at path in one step (a temporary file, flushed, renamed over it).
bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
void Remove(const std::string& path);

} // namespace SaveFileBytes
