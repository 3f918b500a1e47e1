#pragma once

// The render switches of "config.ini" that the run itself reads. They hold their defaults
// (on) until the Manager's configuration sets them; every reader goes through these.
bool IsInterpolationEnabled();
void SetInterpolationEnabled(bool on);
bool IsBloomEnabled();
void SetBloomEnabled(bool on);
