#pragma once

// The render switches of "config.ini" that the run itself reads, from the Manager's options;
// on while there is no Manager. Every reader outside the Manager goes through these.
bool IsInterpolationEnabled();
bool IsBloomEnabled();
bool IsLightingEnabled();
bool IsShockwaveEnabled();
bool IsCausticsEnabled();
bool IsWaterSurfaceEnabled();
