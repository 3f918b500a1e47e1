#pragma once

#include <cstddef>
#include <cstdint>

// The running checksum of the save files. Its owner picks the mode and the start value.
class SaveChecksum
{
public:
    enum Mode : uint8_t
    {
        MODE_WORD_FOLD = 0, // little-endian words folded onto the value rotated right by one
        MODE_TABLE_CRC = 1, // a table CRC whose table the stored files depend on
    };

    SaveChecksum(uint8_t mode, uint32_t startValue);

    void Update(const void* data, size_t length);
    // Folds a partial last word (zero-filled) in word-fold mode; returns the value.
    uint32_t Finish();

    uint32_t GetValue() const { return m_value; }
    uint8_t GetMode() const { return m_mode; }

private:
    void UpdateTableCrc(const uint8_t* bytes, size_t length);
    void UpdateWordFold(const uint8_t* bytes, size_t length);
    void FoldPendingWord();

    uint8_t m_pending[4] = {};
    uint8_t m_pendingCount = 0;
    uint8_t m_mode;
    uint32_t m_value;
};

// Start value of the save-file checksums; the save writers use the same one.
constexpr uint32_t kSaveChecksumStart = 0x5A17C0DEu;
