// Sound decoding and synthesis speed, as real-time factors, and the cost of one
// pass of the sound update with three streams playing. The sounds are the ones
// makesounds writes into the build folder.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Filesys/File.h"
#include "Filesys/Path.h"
#include "Sound/Manager.h"
#include "Sound/OggDecoder.h"
#include "Sound/OrgSong.h"
#include "Sound/SoundSourceBase.h"

namespace {

// The build folder's generated content, found from this program's own place (bench/ below it).
std::string ContentPath(const char* name)
{
    char self[PATH_MAX] = {};
    // readlink writes no terminating zero, so the returned length decides how much of the buffer
    // is used. A failure returns -1 and gives an empty path, which leads to "/resources/" plus the
    // name.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    // Two cuts remove the program name and its folder: /b/bench/prog becomes /b/bench, then /b,
    // and the result starts with /b/resources/.
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/resources/" + name;
}

void BM_OggDecode(benchmark::State& state)
{
    ZIRK::Filesys::g_LowerCasePaths = false;
    ZIRK::Sound::OggDecoder decoder;
    if (!decoder.Open(ContentPath("music/descent.ogg").c_str()))
    {
        state.SkipWithError("music/descent.ogg is missing: build the sound_content target");
        return;
    }
    std::vector<int16_t> block(32768);
    const int channels = decoder.GetChannels();
    int64_t frames = 0;
    for (auto _ : state)
    {
        // Rounds the request down to whole frames: two channels use all 32768 samples, six would
        // use 32766. The result is counted in frames, hence the factor of channels times 2 bytes
        // below.
        const int got = decoder.Decode(block.data(), static_cast<int>(block.size()) / channels * channels);
        // At the end of the music, or on an error, the decoder starts over. That iteration adds no
        // frames, but its time still counts.
        if (got <= 0)
            decoder.Rewind();
        frames += got > 0 ? got : 0;
    }
    state.SetBytesProcessed(frames * channels * 2);
    // Seconds of sound per second of running: 441,000 frames at 44,100 Hz are 10 seconds, and
    // decoding them in half a second gives 20.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(frames) / decoder.GetSampleRate(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecode);

void BM_OrgSynthesis(benchmark::State& state)
{
    ZIRK::Filesys::File file;
    if (!file.OpenRead(ContentPath("music/tune.org").c_str()))
    {
        state.SkipWithError("music/tune.org is missing: build the sound_content target");
        return;
    }
    ZIRK::Sound::OrgSong song;
    song.Read(file);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        song.Step(true, true);
        // The size is asked for after each step, so the total stays right even if steps differ in
        // length.
        bytes += song.GetBytesPerStep();
    }
    state.SetBytesProcessed(bytes);
    // Four bytes for each frame turn the byte total into seconds of sound: at 44,100 Hz, 882,000
    // bytes would be 5 seconds.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(bytes) / (4.0 * ZIRK::Sound::OrgSong::kSampleRate),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrgSynthesis);

void BM_SoundUpdateThreeStreams(benchmark::State& state)
{
    // Has to come before Init, so that OpenAL finds the null driver and needs no sound hardware.
    // The final 0 leaves a driver already chosen in the environment alone.
    setenv("ALSOFT_DRIVERS", "null", 0);
    ZIRK::Filesys::g_LowerCasePaths = false;
    ZIRK::Sound::g_SoundManager.Init();
    std::vector<ZIRK::Sound::SoundHandle> streams;
    for (const char* name : {"music/descent.ogg", "music/descent_intro.ogg", "music/tune.org"})
    {
        streams.push_back(ZIRK::Sound::g_SoundManager.LoadStream(ContentPath(name).c_str()));
        if (!streams.back())
        {
            // Leaving by break instead of return still reaches the cleanup below; after the skip
            // the timed loop runs no iterations.
            state.SkipWithError("the generated music is missing: build the sound_content target");
            break;
        }
        // Looping keeps the streams playing however many iterations are run.
        streams.back()->SetLooping(true);
        streams.back()->Play();
    }
    for (auto _ : state)
        ZIRK::Sound::g_SoundManager.Update();
    // The handles are dropped while the manager that issued them is still running.
    streams.clear();
    ZIRK::Sound::g_SoundManager.Shutdown();
}
BENCHMARK(BM_SoundUpdateThreeStreams);

} // namespace
