#pragma once

// The floor map of the HUD. Not built yet: it loads nothing.
class Minimap
{
public:
    void Init() {}
    void LoadResources() {}
    // Not built yet: nothing to animate.
    void Update() {}
};
