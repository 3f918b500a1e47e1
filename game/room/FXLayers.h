#pragma once

#include <cstdint>
#include <string>

// The backdrop's effect layers: tiled images drifting or following the player over and
// under the room, light rays from above, and the clouds some blasts leave.
// Not built yet: the layers file is not read, so no room has layers; every pass draws nothing.
class FXLayers
{
public:
    // The layers of the file for the floor's stage and stage type.
    void Load(const std::string& path, int32_t stage, int32_t stageType);
    // Drops the room's layers.
    void Clear() { m_loaded = false; }
    // Whether the room has layers; without them no update or pass does anything.
    bool IsLoaded() const { return m_loaded; }
    // Not built yet: one frame of the layers' drift; no room has layers to move.
    void Update() {}

    // The passes of the room's drawing: beneath the floor, over the floor under the entities,
    // and over everything.
    void RenderBehind() const {}
    void RenderBackground() const {}
    void RenderForeground() const {}
    // The boss room overlay of the ninth floor.
    void RenderVeins() const {}

private:
    bool m_loaded = false;
};
