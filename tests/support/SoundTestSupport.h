#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BuildDir.h"
#include "LittleEndian.h"
#include "OrgSongData.h"
#include "Sound/Manager.h"
#include "WavFormat.h"

// OpenAL Soft writes what it mixes into a wave file here; its wave writer runs
// in real time like the null output, so tests play real sound and can read back
// what came out. OpenAL reads its settings once per process, before the first
// device opens, so every sound test of a process shares this folder.
class SoundTestOutput
{
public:
    static const SoundTestOutput& Get()
    {
        static const SoundTestOutput output;
        return output;
    }
    const std::string& WavePath() const { return m_wavePath; }

    ~SoundTestOutput()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    SoundTestOutput()
    {
        m_folder = (std::filesystem::temp_directory_path() / ("zirk-sound-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(m_folder);
        m_wavePath = m_folder + "/output.wav";
        const std::string config = m_folder + "/alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers=wave\n[wave]\nfile=" << m_wavePath << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }

    std::string m_folder;
    std::string m_wavePath;
};

// The sound manager on a real OpenAL device for one test.
class SoundTestDevice
{
public:
    SoundTestDevice()
    {
        SoundTestOutput::Get();
        ZIRK::Sound::g_SoundManager.Init();
    }
    ~SoundTestDevice() { ZIRK::Sound::g_SoundManager.Shutdown(); }
    SoundTestDevice(const SoundTestDevice&) = delete;
    SoundTestDevice& operator=(const SoundTestDevice&) = delete;

    struct Output
    {
        int rate = 0;
        // One value a frame: the channels averaged.
        std::vector<float> frames;
    };

    // Closes the device and reads what it played.
    static Output CloseAndReadOutput()
    {
        ZIRK::Sound::g_SoundManager.Shutdown();
        std::ifstream in(SoundTestOutput::Get().WavePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Output output;
        size_t position = 12;
        int channels = 0;
        int bits = 0;
        while (position + 8 <= bytes.size())
        {
            uint32_t size = 0;
            std::memcpy(&size, bytes.data() + position + 4, 4);
            const char* body = bytes.data() + position + 8;
            if (std::memcmp(bytes.data() + position, "fmt ", 4) == 0)
            {
                uint16_t channelCount = 0, bitCount = 0;
                uint32_t rate = 0;
                std::memcpy(&channelCount, body + 2, 2);
                std::memcpy(&rate, body + 4, 4);
                std::memcpy(&bitCount, body + 14, 2);
                channels = channelCount;
                output.rate = static_cast<int>(rate);
                bits = bitCount;
            }
            else if (std::memcmp(bytes.data() + position, "data", 4) == 0 && channels > 0)
            {
                const size_t available = std::min<size_t>(size, bytes.size() - position - 8);
                const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
                for (size_t frame = 0; frame + frameBytes <= available; frame += frameBytes)
                {
                    float sum = 0.0f;
                    for (int c = 0; c < channels; ++c)
                        sum += Sample(body + frame + static_cast<size_t>(c) * static_cast<size_t>(bits / 8), bits);
                    output.frames.push_back(sum / static_cast<float>(channels));
                }
            }
            position += 8 + size;
        }
        return output;
    }

private:
    static float Sample(const char* at, int bits)
    {
        if (bits == 32)
        {
            float value = 0.0f;
            std::memcpy(&value, at, 4);
            return value;
        }
        int16_t value = 0;
        std::memcpy(&value, at, 2);
        return value / 32768.0f;
    }
};

// Polls until the condition holds; false when it did not within the limit.
template <typename Condition>
bool WaitFor(Condition condition, int limitMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Builds RIFF/WAVE files, including ones whose sizes lie.
class WavBuilder
{
public:
    WavBuilder& Format(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t chunkSize = 16,
                       uint16_t extensionSize = 0)
    {
        std::string body = WavPcmFormat(channels, rate, bits);
        if (chunkSize > 16)
        {
            AppendU16(body, extensionSize);
            body.append(extensionSize, '\0');
        }
        body.resize(chunkSize, '\0');
        return Chunk("fmt ", body, chunkSize);
    }
    WavBuilder& Chunk(const char* id, const std::string& body, uint32_t claimedSize)
    {
        m_chunks.append(id, 4);
        AppendU32(m_chunks, claimedSize);
        m_chunks += body;
        return *this;
    }
    WavBuilder& Data(const std::string& body) { return Chunk("data", body, static_cast<uint32_t>(body.size())); }
    std::string Bytes(const char* riff = "RIFF", const char* wave = "WAVE") const
    {
        std::string file(riff, 4);
        AppendU32(file, static_cast<uint32_t>(4 + m_chunks.size()));
        file.append(wave, 4);
        return file + m_chunks;
    }

private:
    std::string m_chunks;
};

// 16-bit values of a sine, as little-endian bytes.
inline std::string SineBytes(int frames, int channels, double cyclesPerFrame, double amplitude = 12000.0)
{
    std::string bytes;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            AppendU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(
                                 std::lround(amplitude * std::sin(6.283185307179586 * cyclesPerFrame * i)))));
    return bytes;
}

// Tracker songs for the tests: they loop over their first eight steps unless told otherwise.
struct OrgBuilder : OrgSongData
{
    OrgBuilder() { loopEnd = 8; }
    std::string Bytes() const { return OrgSongBytes(*this); }
};

// The generated Ogg fixtures (tools/makesounds), copied into a test's folder.
inline std::string SoundFixture(const std::string& name)
{
    return BuildDir() + "/sound-fixtures/" + name;
}

// Copies a generated fixture into folder (whose spelling survives the file manager's lower-casing).
inline std::string CopySoundFixture(const std::string& folder, const std::string& name)
{
    std::filesystem::copy_file(SoundFixture(name), folder + name, std::filesystem::copy_options::overwrite_existing);
    return folder + name;
}
