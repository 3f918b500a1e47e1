#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GameState;

// The save slot's run-state file: a whole GameState, so that a run can be continued in the
// room it was left in. Written whole and checked whole; files of the older versions 51 to 65
// are read too.
class RunStateFile
{
public:
    enum class LoadResult : uint8_t
    {
        Missing,
        // The file was damaged or of an unknown version; a copy of it is kept as "<path>.bad"
        // and the file stays until the next save replaces it.
        Refused,
        Loaded,
    };

    static constexpr uint32_t kVersion = 66;

    // The whole file; sets the state's ChecksumValue. The game writes the current version;
    // an older one gives the layout that version had (for the reader's checks).
    static std::vector<uint8_t> Write(GameState& state, uint32_t version = kVersion);
    // Fills state from a whole file; false, with a logged message, for a file that is not
    // complete, not of a known version or not matching its checksum. What was read until then
    // stays in state for the caller to clear. currentFrame stands in for an item history
    // entry's missing time. fileName names the file in the messages.
    static bool Read(const uint8_t* data, size_t size, GameState& state, const char* fileName, int32_t currentFrame);

    // Replaces the file at path in one step (a temporary file, flushed, renamed over it).
    static bool Save(const std::string& path, GameState& state);
    // Reads the file at path; for a refused file a copy is kept and state is cleared.
    static LoadResult Load(const std::string& path, GameState& state, int32_t currentFrame);
    static void Delete(const std::string& path);
    // The bytes of the file at path: false when it is missing, unreadable or far too large.
    static bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, bool& missing);
    // Keeps the bytes of a file that failed to load as "<path>.bad", replacing an older copy.
    static void KeepAsBad(const std::string& path, const std::vector<uint8_t>& bytes);
};
