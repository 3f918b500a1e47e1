// Reads the input as a tracker song and synthesises its first steps, looping
// between its loop points as a stream does, and from step 0 as a sample render does.

#include <cstdint>

#include "FuzzSupport.h"
#include "Sound/OrgSong.h"

namespace {

// Enough steps to wrap short loops; about one stream block of sound keeps each run quick.
constexpr int kMaxSteps = 24;
constexpr uint64_t kMaxBytes = 64u << 10;

void Synthesise(ZIRK::Sound::OrgSong& song, bool wrap)
{
    uint64_t bytes = 0;
    for (int step = 0; step < kMaxSteps && bytes < kMaxBytes && song.Step(wrap, wrap); ++step)
        bytes += song.GetBytesPerStep();
    song.ReportClamping();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Steps of more than a second each would make every run slow, not find more.
    if (size >= 8 && (data[6] | data[7] << 8) > 1000)
        return 0;
    ZIRK::Sound::OrgSong song;
    ZIRK::Filesys::BufferedStream stream;
    LoadFuzzInput(stream, data, size);
    song.Read(stream);
    Synthesise(song, true);
    stream.Seek(0, 0);
    song.Read(stream);
    Synthesise(song, false);
    return 0;
}
