// Video decoding speed: one 640 x 360 frame decoded and converted to RGB, and a whole
// generated clip decoded as a real-time factor. The clips are encoded here, the way the
// content tool encodes the bundled videos.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Video/TheoraMemoryDataSource.h"
#include "Video/TheoraVideoClip.h"
#include "Video/TheoraVideoManager.h"
#include "VideoPictures.h"

namespace {

constexpr int kFrames = 60;
constexpr int kFramesPerSecond = 30;

// Two seconds of the brick shaft at 640 x 360 with its drone, made once.
const std::string& WideVideo()
{
    static const std::string bytes = [] {
        VideoSpec spec;
        spec.width = 640;
        spec.height = 360;
        spec.framesPerSecond = kFramesPerSecond;
        spec.channels = 2;
        spec.sampleRate = 44100;
        return EncodeDescentVideo(spec, kFrames);
    }();
    return bytes;
}

TheoraVideoClip* OpenWide(TheoraVideoManager& manager)
{
    const std::string& bytes = WideVideo();
    return manager.createVideoClip(
        new TheoraMemoryDataSource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "wide.ogv"), TH_RGB,
        kFrames);
}

// One frame a measured step: decode, colour conversion and the frame queue.
void BM_VideoFrameDecode(benchmark::State& state)
{
    TheoraVideoManager manager;
    TheoraVideoClip* clip = OpenWide(manager);
    if (clip == nullptr)
    {
        state.SkipWithError("the generated video did not open");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (clip->isDone() || clip->getNumReadyFrames() == kFrames)
        {
            state.PauseTiming();
            manager.destroyVideoClip(clip);
            clip = OpenWide(manager);
            state.ResumeTiming();
        }
        const int before = clip->getNumReadyFrames();
        clip->decodeAhead();
        frames += clip->getNumReadyFrames() - before;
        while (clip->getNumReadyFrames() > 0)
            clip->popFrame();
    }
    // Seconds per frame (shown with its unit prefix, "u" for microseconds).
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole clip through the manager's update, as the game plays it; the factor is
// seconds of video per second of decoding.
void BM_VideoRealTimeFactor(benchmark::State& state)
{
    double videoSeconds = 0.0;
    for (auto _ : state)
    {
        TheoraVideoManager manager;
        manager.setDefaultNumPrecachedFrames(16);
        TheoraVideoClip* clip = OpenWide(manager);
        if (clip == nullptr)
        {
            state.SkipWithError("the generated video did not open");
            return;
        }
        while (!clip->isDone())
        {
            manager.update(1.0f / kFramesPerSecond);
            if (clip->getTimer()->isPaused())
                clip->getTimer()->play();
            while (clip->getNextFrame() != nullptr)
                clip->popFrame();
        }
        videoSeconds += clip->getDuration();
        manager.destroyVideoClip(clip);
    }
    state.counters["realtime_factor"] = benchmark::Counter(videoSeconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_VideoFrameDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VideoRealTimeFactor)->Unit(benchmark::kMillisecond);
