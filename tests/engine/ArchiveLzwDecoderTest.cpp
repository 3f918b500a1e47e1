#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestSupport.h"
#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveLzwDecoder.h"
#include "Filesys/ArchiveWriter.h"

namespace {

using namespace ArchiveTestSupport;
namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::ArchiveLzwDecoder;
using Bytes = std::vector<uint8_t>;

// The chunk format decoded the plain way: bits taken one by one, every string rebuilt
// from its prefixes. Fast decoders must produce exactly its bytes, damaged input included.
class PlainLzwDecoder
{
public:
    PlainLzwDecoder()
    {
        for (uint32_t code = 0; code < AF::kLzwDictionarySize; ++code)
            m_entries[code] = Entry{-1, static_cast<uint8_t>(code), 1};
    }

    // The chunk's bytes, or none when it turns out wrong.
    Bytes Decode(const Bytes& chunk)
    {
        m_input = &chunk;
        m_bit = 0;
        Bytes out;
        if (!DecodeInto(out))
            out.clear();
        return out;
    }

private:
    struct Entry
    {
        int32_t prefix;
        uint8_t character;
        uint32_t length;
    };

    bool DecodeInto(Bytes& out)
    {
        uint32_t code = 0;
        if (!Read(m_width, code))
            return true;
        if (code >= m_next || !Emit(code, out))
            return false;
        uint32_t previous = code;
        while (HasInput())
        {
            if (m_next + 1 > AF::kLzwDictionarySize - 1)
            {
                m_next = AF::kLzwFirstCode;
                m_width = AF::kLzwResetWidth;
                if (!Read(AF::kLzwResetWidth, code))
                    break;
                if (!Emit(code, out))
                    return false;
                previous = code;
                if (!HasInput())
                    break;
            }
            while (m_next >= (1u << m_width) && m_width < AF::kLzwMaxWidth)
                ++m_width;
            if (!Read(m_width, code))
                break;
            if (code > m_next)
                return false;
            if (code == m_next)
            {
                Add(previous, First(previous));
                if (!Emit(code, out))
                    return false;
            }
            else
            {
                if (!Emit(code, out))
                    return false;
                Add(previous, First(code));
            }
            previous = code;
        }
        return true;
    }

    bool Read(uint32_t width, uint32_t& code)
    {
        const uint64_t bits = m_input->size() * 8;
        if (m_bit + width > bits)
        {
            m_bit = bits;
            return false;
        }
        code = 0;
        for (uint32_t i = 0; i < width; ++i, ++m_bit)
            code = code << 1 | (((*m_input)[m_bit / 8] >> (7 - m_bit % 8)) & 1);
        return true;
    }

    bool HasInput() const { return (m_bit + 7) / 8 < m_input->size(); }

    bool Emit(uint32_t code, Bytes& out)
    {
        const uint32_t length = m_entries[code].length;
        if (length > AF::kBlockSize - out.size())
            return false;
        out.resize(out.size() + length);
        int32_t link = static_cast<int32_t>(code);
        for (uint32_t i = 0; i < length; ++i, link = m_entries[link].prefix)
            out[out.size() - 1 - i] = m_entries[link].character;
        return true;
    }

    uint8_t First(uint32_t code) const
    {
        int32_t link = static_cast<int32_t>(code);
        while (m_entries[link].prefix >= 0)
            link = m_entries[link].prefix;
        return m_entries[link].character;
    }

    void Add(uint32_t prefix, uint8_t character)
    {
        if (m_next >= AF::kLzwDictionarySize)
            return;
        m_entries[m_next] = Entry{static_cast<int32_t>(prefix), character, m_entries[prefix].length + 1};
        ++m_next;
    }

    Entry m_entries[AF::kLzwDictionarySize];
    uint32_t m_next = AF::kLzwFirstCode;
    uint32_t m_width = AF::kLzwResetWidth;
    const Bytes* m_input = nullptr;
    uint64_t m_bit = 0;
};

// The chunks of an encoded stream, without their size words.
std::vector<Bytes> SplitChunks(const Bytes& stream)
{
    std::vector<Bytes> chunks;
    for (size_t at = 0; at + 4 <= stream.size();)
    {
        const uint32_t size = AF::ReadU32(stream.data() + at);
        chunks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + size));
        at += 4 + size;
    }
    return chunks;
}

std::vector<Bytes> EncodeChunks(const std::string& data, uint32_t chunkLength)
{
    Bytes stream;
    ZIRK::Filesys::ArchiveWriter::EncodeLzwInChunks(reinterpret_cast<const uint8_t*>(data.data()),
                                                     static_cast<uint32_t>(data.size()), chunkLength, stream);
    return SplitChunks(stream);
}

// Feeds the chunks to both decoders in turn; true when every chunk agrees.
bool DecodesLikeThePlainDecoder(const std::vector<Bytes>& chunks, std::string* decoded = nullptr)
{
    ArchiveLzwDecoder decoder;
    if (!decoder.Create())
        return false;
    PlainLzwDecoder plain;
    for (size_t index = 0; index < chunks.size(); ++index)
    {
        Bytes input = chunks[index];
        const size_t size = input.size();
        input.resize(size + ArchiveLzwDecoder::kInputSlack, 0xA5);
        Bytes out(AF::kBlockSize, 0);
        out.resize(decoder.DecodeChunk(input.data(), static_cast<uint32_t>(size), out.data()));
        const Bytes expected = plain.Decode(chunks[index]);
        if (out != expected)
        {
            ADD_FAILURE() << "chunk " << index << ": " << out.size() << " bytes, expected " << expected.size();
            return false;
        }
        if (decoded != nullptr)
            decoded->append(out.begin(), out.end());
    }
    return true;
}

// Codes written most significant bit first, each at its own width.
Bytes PackCodes(const std::vector<std::pair<uint32_t, uint32_t>>& codes)
{
    Bytes bytes;
    uint32_t bits = 0;
    for (const auto& [code, width] : codes)
    {
        for (uint32_t i = width; i > 0; --i, ++bits)
        {
            if (bits % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>(((code >> (i - 1)) & 1) << (7 - bits % 8));
        }
    }
    return bytes;
}

std::string Periodic(uint32_t period, uint32_t length)
{
    std::string text(length, '\0');
    for (uint32_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % period);
    return text;
}

// Data that widen the codes to twelve bits and fill the dictionary many times, with
// strings that repeat their own first byte, strings ending right at a chunk's end, and
// strings last seen so far back that they are rebuilt instead of copied.
TEST(ArchiveLzwDecoderTest, WellFormedStreamsDecodeLikeThePlainDecoder)
{
    const struct
    {
        const char* name;
        std::string data;
        uint32_t chunkLength;
    } cases[] = {
        {"text", CompressibleBytes(300000, 1), AF::kBlockSize},
        {"noise", NoiseBytes(100000, 2), AF::kBlockSize},
        {"one byte repeated", std::string(50000, 'z'), AF::kBlockSize},
        {"periods 2 to 40", Periodic(2, 9000) + Periodic(17, 9000) + Periodic(40, 9000), AF::kBlockSize},
        {"text, noise past the kept output, the text again",
         CompressibleBytes(20000, 3) + NoiseBytes(300000, 4) + CompressibleBytes(20000, 3), AF::kBlockSize},
        // Few, long strings in between, so the dictionary still holds the text's strings.
        {"text, a long run of one byte, the text again",
         CompressibleBytes(3000, 9) + std::string(200000, 'z') + CompressibleBytes(3000, 9), AF::kBlockSize},
        {"short chunks", CompressibleBytes(200000, 5) + Periodic(9, 50000), 333},
        {"one byte chunks", CompressibleBytes(3000, 6), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string decoded;
        EXPECT_TRUE(DecodesLikeThePlainDecoder(EncodeChunks(c.data, c.chunkLength), &decoded));
        EXPECT_TRUE(decoded == c.data);
    }
}

// Damage of every kind still decodes to the plain decoder's bytes, chunk by chunk:
// wrong codes, strings too long for the block, input cut short, and the dictionary
// state those leave behind for the chunks after them.
TEST(ArchiveLzwDecoderTest, DamagedStreamsDecodeLikeThePlainDecoder)
{
    using Damage = std::function<void(Bytes&, uint32_t&)>;
    const struct
    {
        const char* name;
        Damage damage;
    } damages[] = {
        {"one bit flipped", [](Bytes& c, uint32_t& r) { c[r % c.size()] ^= static_cast<uint8_t>(1u << (r >> 8) % 8); }},
        {"a byte set to all ones", [](Bytes& c, uint32_t& r) { c[r % c.size()] = 0xFF; }},
        {"the end cut off", [](Bytes& c, uint32_t& r) { c.resize(r % c.size()); }},
        {"the start cut off", [](Bytes& c, uint32_t& r) { c.erase(c.begin(), c.begin() + r % c.size()); }},
        {"bytes shuffled", [](Bytes& c, uint32_t& r) { std::swap(c[r % c.size()], c[(r >> 11) % c.size()]); }},
    };
    const std::string data = Periodic(3, 4000) + CompressibleBytes(150000, 7) + NoiseBytes(20000, 8) +
                             CompressibleBytes(100000, 7);
    const std::vector<Bytes> clean = EncodeChunks(data, AF::kBlockSize);
    for (const auto& d : damages)
    {
        SCOPED_TRACE(d.name);
        uint32_t random = 0x2545F491u;
        for (uint32_t trial = 0; trial < 20; ++trial)
        {
            std::vector<Bytes> chunks = clean;
            for (Bytes& chunk : chunks)
            {
                random = random * 1664525u + 1013904223u;
                if (chunk.empty() || random % 8 != 0)
                    continue;
                uint32_t where = random >> 3;
                d.damage(chunk, where);
            }
            ASSERT_TRUE(DecodesLikeThePlainDecoder(chunks)) << "trial " << trial;
        }
    }
}

// A string too long for the rest of the block fails its chunk. If the code named the
// string being added (the previous one and its own first byte), that string has been
// added all the same, so the next chunk may use it; any other code adds nothing.
TEST(ArchiveLzwDecoderTest, StringTooLongForTheBlockLeavesTheDictionaryAsThePlainDecoderDoes)
{
    // 'a', then codes 256 to 298 each naming the string being added: 'a' repeated
    // 2 to 44 times, 990 bytes in all.
    std::vector<std::pair<uint32_t, uint32_t>> ramp = {{'a', 8}};
    for (uint32_t code = 256; code < 299; ++code)
        ramp.emplace_back(code, 9);
    const struct
    {
        const char* name;
        uint32_t lastCode;
        size_t nextChunkBytes;
    } cases[] = {
        {"the string being added (45 bytes)", 299, 45},
        {"a string already there (44 bytes)", 298, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto codes = ramp;
        codes.emplace_back(c.lastCode, 9);
        std::string decoded;
        ASSERT_TRUE(DecodesLikeThePlainDecoder({PackCodes(codes), PackCodes({{299, 9}})}, &decoded));
        EXPECT_EQ(decoded, std::string(c.nextChunkBytes, 'a'));
    }
}

} // namespace
