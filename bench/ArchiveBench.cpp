// Archive read throughput per encoding, against reading the same bytes from a loose file
// and against zlib inflating the same bytes from one whole stream into one buffer.
// Counters "vs_loose" and "vs_zlib": the fastest read of the entry divided by the fastest
// of that reference, all timed in turn in the same iterations (on a shared machine the
// fastest run is the least disturbed one); "ratio" is the one that encoding is held to
// (zlib for the compressing encodings, the loose read for the others).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveLzwDecoder.h"
#include "Filesys/ArchiveScrambler.h"
#include "Filesys/ArchiveWriter.h"
#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"

namespace {

namespace AF = ZIRK::Filesys::ArchiveFormat;
using ZIRK::Filesys::g_FileManager;

constexpr uint32_t kDataSize = 1u << 20;
constexpr uint8_t kMethods[] = {AF::METHOD_LZW, AF::METHOD_DEFLATE, AF::METHOD_XOR, AF::METHOD_SCRAMBLE};

std::vector<uint8_t> MakeData()
{
    static const char* const kWords[] = {"room ", "door ", "key ", "stone ", "lamp ", "\n", "floor ", "gate "};
    std::vector<uint8_t> data;
    uint32_t state = 12345;
    // Three quarters text-like, one quarter noise: both decoder paths matter.
    while (data.size() < kDataSize * 3 / 4)
    {
        state = state * 1103515245u + 12345u;
        for (const char* c = kWords[(state >> 16) % 8]; *c != '\0'; ++c)
            data.push_back(static_cast<uint8_t>(*c));
    }
    while (data.size() < kDataSize)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data.push_back(static_cast<uint8_t>(state >> 24));
    }
    return data;
}

std::string EntryName(uint8_t method)
{
    return "bench" + std::to_string(method) + ".bin";
}

// One folder with the loose file and one archive per encoding, loaded once.
class BenchFiles
{
public:
    BenchFiles()
        : m_folder("/tmp/zirkbench-archive-" + std::to_string(getpid()) + "/")
    {
        std::filesystem::create_directories(m_folder);
        const std::vector<uint8_t> data = MakeData();
        std::ofstream(m_folder + "loose.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        m_dataSize = static_cast<uLong>(data.size());
        uLongf packedSize = compressBound(m_dataSize);
        m_zlibStream.resize(packedSize);
        compress2(m_zlibStream.data(), &packedSize, data.data(), m_dataSize, Z_BEST_COMPRESSION);
        m_zlibStream.resize(packedSize);
        for (uint8_t method : kMethods)
        {
            ZIRK::Filesys::ArchiveWriter writer;
            writer.AddEntry(EntryName(method), data.data(), static_cast<uint32_t>(data.size()));
            writer.WriteFile(ArchivePath(method).c_str(), method);
        }
    }
    ~BenchFiles()
    {
        g_FileManager.Clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string LoosePath() const { return m_folder + "loose.bin"; }

    // Loads the encoding's archive into the file manager unless its entry is there: another
    // benchmark of the same run may have cleared the file manager since.
    void Mount(uint8_t method) const
    {
        if (!g_FileManager.Exists(EntryName(method).c_str()))
            g_FileManager.LoadArchive(ArchivePath(method).c_str(), nullptr, 0);
    }

    // Seconds zlib takes to inflate the same data in one call.
    double TimeZlibInflate(std::vector<uint8_t>& out) const
    {
        out.resize(m_dataSize);
        uLongf size = m_dataSize;
        const auto start = std::chrono::steady_clock::now();
        uncompress(out.data(), &size, m_zlibStream.data(), static_cast<uLong>(m_zlibStream.size()));
        benchmark::DoNotOptimize(out.data());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::string ArchivePath(uint8_t method) const { return m_folder + "packed" + std::to_string(method) + ".a"; }

    std::string m_folder;
    std::vector<uint8_t> m_zlibStream;
    uLong m_dataSize = 0;
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

// Opens name through the file manager and reads it whole; returns the seconds taken and adds
// the bytes read to total.
double TimeWholeRead(const std::string& name, std::vector<uint8_t>& buffer, uint64_t& total)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(g_FileManager.Open(name.c_str()));
    while (stream != nullptr)
    {
        const uint32_t read = stream->Read(buffer.data(), 1, static_cast<uint32_t>(buffer.size()));
        if (read == 0)
            break;
        total += read;
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ArchiveRead(benchmark::State& state)
{
    const uint8_t method = static_cast<uint8_t>(state.range(0));
    const std::string loose = Files().LoosePath();
    const std::string entry = EntryName(method);
    std::vector<uint8_t> buffer(64 * 1024);
    std::vector<uint8_t> inflated;
    double archiveSeconds = 1e9;
    double looseSeconds = 1e9;
    double zlibSeconds = 1e9;
    Files().Mount(method);
    uint64_t archiveBytes = 0;
    uint64_t looseBytes = 0;
    for (auto _ : state)
    {
        const double archive = TimeWholeRead(entry, buffer, archiveBytes);
        looseSeconds = std::min(looseSeconds, TimeWholeRead(loose, buffer, looseBytes));
        zlibSeconds = std::min(zlibSeconds, Files().TimeZlibInflate(inflated));
        archiveSeconds = std::min(archiveSeconds, archive);
        state.SetIterationTime(archive);
    }
    // A read that finds no entry is quick and measures nothing.
    const uint64_t wanted = static_cast<uint64_t>(state.iterations()) * kDataSize;
    if (archiveBytes != wanted || looseBytes != wanted)
    {
        state.SkipWithError("a read did not give the whole entry");
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
    state.counters["vs_loose"] = archiveSeconds / looseSeconds;
    state.counters["vs_zlib"] = archiveSeconds / zlibSeconds;
    const bool compresses = method == AF::METHOD_LZW || method == AF::METHOD_DEFLATE;
    state.counters["ratio"] = compresses ? state.counters["vs_zlib"] : state.counters["vs_loose"];
    static const char* const kNames[] = {"", "lzw", "deflate", "scramble", "", "xor"};
    state.SetLabel(kNames[method]);
}

BENCHMARK(BM_ArchiveRead)
    ->Arg(AF::METHOD_LZW)
    ->Arg(AF::METHOD_DEFLATE)
    ->Arg(AF::METHOD_XOR)
    ->Arg(AF::METHOD_SCRAMBLE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The descrambler alone on a 64 KiB buffer already in cache, per path (0 word by word,
// 1 AVX2, 2 AVX-512): the share of a scrambled read that is not the file read.
void BM_Descramble(benchmark::State& state)
{
    using ZIRK::Filesys::ArchiveScrambler;
    const auto path = static_cast<ArchiveScrambler::Path>(state.range(0));
    if (!ArchiveScrambler::Supports(path))
    {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    std::vector<uint8_t> buffer(64 * 1024, 0x5A);
    ArchiveScrambler scrambler;
    scrambler.Reset(1);
    for (auto _ : state)
    {
        scrambler.Descramble(buffer.data(), static_cast<uint32_t>(buffer.size()), path);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

BENCHMARK(BM_Descramble)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The LZW chunks of the read benchmark's entry, each with the slack the decoder reads past it.
std::vector<std::vector<uint8_t>> LzwChunks()
{
    const std::vector<uint8_t> data = MakeData();
    ZIRK::Filesys::ArchiveWriter writer;
    writer.AddEntry("lzw.bin", data.data(), static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> archive;
    writer.Build(AF::METHOD_LZW, archive);
    const uint32_t table = AF::ReadU32(archive.data() + AF::kTableOffsetOffset);
    uint32_t at = AF::ReadU32(archive.data() + table + 8);
    std::vector<std::vector<uint8_t>> chunks;
    for (uint32_t decoded = 0; decoded < kDataSize && at + 4 <= table;)
    {
        const uint32_t size = AF::ReadU32(archive.data() + at);
        chunks.emplace_back(archive.begin() + at + 4, archive.begin() + at + 4 + size);
        chunks.back().resize(size + ZIRK::Filesys::ArchiveLzwDecoder::kInputSlack);
        at += 4 + size;
        decoded += AF::kBlockSize;
    }
    return chunks;
}

// The LZW decoder alone on the read benchmark's entry, its chunks already in memory: the
// share of an LZW read that is not the archive read.
void BM_LzwDecode(benchmark::State& state)
{
    static const std::vector<std::vector<uint8_t>> chunks = LzwChunks();
    ZIRK::Filesys::ArchiveLzwDecoder decoder;
    if (!decoder.Create())
    {
        state.SkipWithError("no memory for the decoder");
        return;
    }
    std::vector<uint8_t> out(AF::kBlockSize);
    const auto decodeAll = [&] {
        decoder.Reset();
        uint64_t total = 0;
        for (const std::vector<uint8_t>& chunk : chunks)
        {
            const uint32_t size = static_cast<uint32_t>(chunk.size()) - ZIRK::Filesys::ArchiveLzwDecoder::kInputSlack;
            total += decoder.DecodeChunk(chunk.data(), size, out.data());
        }
        return total;
    };
    if (decodeAll() != kDataSize)
    {
        state.SkipWithError("the chunks do not decode to the entry");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAll());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

BENCHMARK(BM_LzwDecode)->Unit(benchmark::kMicrosecond);

} // namespace
