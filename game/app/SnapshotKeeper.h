#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/ParkedTexels.h"

namespace ZIRK::Graphics {
class ProceduralImageBase;
}

// Keeps the hallucination snapshot deflated while no flash shows it. The surface is drawn into
// on one frame of a room and shown only in a hallucination's first frames, so its texture is
// let go in between. The copy is taken a band of rows a frame, so no frame pays for all of it.
class SnapshotKeeper
{
public:
    static constexpr uint32_t kRowsPerFrame = 48;

    // The snapshot is about to be drawn into: a copy of the old picture, taken or underway, goes.
    void Forget(ZIRK::Graphics::ProceduralImageBase* snapshot);
    // After the snapshot's frame: the copy begins with the next step.
    void Start(ZIRK::Graphics::ProceduralImageBase* snapshot);
    // Once a frame, before anything is drawn: the next band, the copy handed to the surface
    // once complete, or the texture let go again after a flash. showing: a flash draws the
    // snapshot this frame.
    void Step(ZIRK::Graphics::ProceduralImageBase* snapshot, bool showing);
    // The surfaces are made again: the one being copied is gone.
    void Cancel();
    bool IsCopying() const { return m_surface != nullptr; }

private:
    ZIRK::Graphics::ProceduralImageBase* m_surface = nullptr;
    ZIRK::Graphics::ParkedTexels m_copy;
    std::vector<uint8_t> m_band;
};
