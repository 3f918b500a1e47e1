// Reads the input as an Ogg video the way a cutscene does: the container and packet
// reader, the Theora and Vorbis decoders and the colour conversion, frame by frame to
// its end, with every due frame taken.

#include <cstddef>
#include <cstdint>

#include "Video/TheoraMemoryDataSource.h"
#include "Video/TheoraVideoClip.h"
#include "Video/TheoraVideoManager.h"

namespace {

// Ten seconds at fifteen frames a second keeps each run quick.
constexpr int kMaxUpdates = 150;
constexpr float kStep = 1.0f / 15.0f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TheoraVideoManager manager;
    manager.setDefaultNumPrecachedFrames(4);
    TheoraVideoClip* clip = manager.createVideoClip(new TheoraMemoryDataSource(data, size, "fuzz.ogv"));
    if (clip == nullptr)
        return 0;
    for (int i = 0; i < kMaxUpdates && !clip->isDone(); ++i)
    {
        manager.update(kStep);
        if (clip->getTimer()->isPaused() && clip->getNumReadyFrames() > 1)
            clip->getTimer()->play();
        if (clip->getNextFrame() != nullptr)
            clip->popFrame();
    }
    manager.destroyVideoClip(clip);
    return 0;
}
