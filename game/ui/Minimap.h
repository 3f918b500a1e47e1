#pragma once

// The floor map of the HUD. Least form: it loads nothing yet.
class Minimap
{
public:
    void Init() {}
    void LoadResources() {}
};
