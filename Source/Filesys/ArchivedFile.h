#pragma once

#include <cstdint>
#include <memory>

#include "Filesys/ArchiveEntry.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveLzwDecoder.h"
#include "Filesys/ArchiveScrambler.h"
#include "Filesys/StreamBase.h"

struct z_stream_s;

namespace ZIRK::Filesys {

class ArchiveKeystream;

// A read-only stream over one archive entry, decoded block by block as it is read.
// Every stream owns its decoder state, so different streams may be read on
// different threads at once; one stream is used by one thread at a time.
class ArchivedFile : public StreamBase
{
public:
    explicit ArchivedFile(const ArchiveEntry* entry);
    ArchivedFile(const ArchivedFile&) = delete;
    ArchivedFile& operator=(const ArchivedFile&) = delete;
    ~ArchivedFile() override;

    // False when the entry's archive could not be opened; such a stream reads nothing.
    bool IsOpen() const { return m_archive != nullptr || m_descriptor >= 0; }
    // Decodes the whole entry from its start and compares it with the stored checksum.
    bool VerifyChecksum();

    uint32_t GetLength() override { return m_entry.length; }
    uint32_t Tell() override { return m_position; }
    int Seek(int32_t offset, int whence) override;
    bool IsEOF() override { return m_end; }
    uint32_t Read(void* dst, uint32_t size, uint32_t count) override;
    // Reads through the first "\n" or the end of the data, at most kLineScratchSize bytes.
    uint32_t ReadLine(char* buffer) override;
    uint32_t Write(const void* src, uint32_t size, uint32_t count) override;

private:
    bool CreateDecoder();
    void OpenArchive(const char* path);
    bool OpenArchiveOnDisk(const char* path);
    void Rewind();
    void ResetDecoder();
    // Copies (or, with a null dst, skips) up to wanted decoded bytes.
    uint32_t Consume(uint8_t* dst, uint32_t wanted);

    void Refill();
    // Decodes the next data into out, which holds room bytes (at least one block); returns
    // the bytes decoded. The output buffer stays empty.
    uint32_t RefillInto(uint8_t* out, uint32_t room);
    // Reads on from m_archiveAt; fewer bytes only at the archive's end.
    uint32_t ReadArchive(uint8_t* into, uint32_t bytes);
    bool ReadArchiveWord(uint32_t& word);
    bool ReadChunk(uint8_t* into, uint32_t size);
    // The next size bytes of chunk data, in place in the read-ahead buffer or copied into the
    // input buffer, with the LZW decoder's slack readable past them; null at the data's end.
    const uint8_t* TakeChunk(uint32_t size);
    uint32_t RefillLzw(uint8_t* out);
    uint32_t RefillLzwInto(uint8_t* out, uint32_t room);
    uint32_t RefillDeflate(uint8_t* out, uint32_t blocks);
    uint32_t RefillStored(uint8_t* out, uint32_t blocks);
    bool CheckDeflateChunkSize(uint32_t size);
    // The next chunk's size word, or the one held back from the last run.
    bool ReadChunkWord(uint32_t& word);
    uint32_t RefillXor(uint8_t* out, uint32_t bytes);
    uint32_t RefillScrambled(uint8_t* out, uint32_t bytes);
    // Takes the rest of the entry's whole words from the archive's mapping ahead of a large
    // read; false when the archive lies inside another one or cannot be mapped.
    bool MapScrambledAhead();
    // Reads the rest of the entry, or as much as a large buffer holds, ahead of a large read;
    // false when it is not worth it or no buffer is free.
    bool ReadScrambledAhead(uint32_t wanted);
    uint32_t DescrambleReadAhead(uint8_t* out, uint32_t bytes);
    void ReturnLargeBuffer();

    ArchiveEntry m_entry;
    uint8_t m_method = 0;
    StreamBase* m_archive = nullptr;
    // The archive's file when it lies on disk (-1 inside another archive), and where in
    // it the next archive read starts. The stream closes it when it opened it itself.
    int m_descriptor = -1;
    bool m_ownsDescriptor = false;
    uint64_t m_archiveAt = 0;

    ArchiveLzwDecoder m_lzw;

    z_stream_s* m_inflater = nullptr;
    std::unique_ptr<ArchiveKeystream> m_keystream;
    std::unique_ptr<uint8_t[]> m_deflateInput;
    bool m_stored = false;
    bool m_holdsWord = false;
    uint32_t m_heldWord = 0;

    ArchiveScrambler m_scrambler;
    // Scrambled bytes ahead of the reader: in the archive's mapping, held while they last,
    // or read into a large buffer borrowed while they last.
    const uint8_t* m_large = nullptr;
    std::shared_ptr<const uint8_t> m_mapping;
    int m_largeSlot = -1;
    uint32_t m_largeIndex = 0;
    uint32_t m_largeFill = 0;

    // Archive bytes read ahead for the chunked encodings (LZW, deflate).
    std::unique_ptr<uint8_t[]> m_readAhead;
    uint32_t m_readAheadIndex = 0;
    uint32_t m_readAheadFill = 0;

    uint32_t m_position = 0;
    uint32_t m_readIndex = 0;
    uint32_t m_fill = 0;
    bool m_end = false;
    uint8_t m_input[ArchiveFormat::kInputBufferSize + ArchiveLzwDecoder::kInputSlack] = {};
    uint8_t m_output[ArchiveFormat::kBlockSize] = {};
};

} // namespace ZIRK::Filesys
