#pragma once

// The user's settings. Least form: the two volumes the audio managers read.
class Options
{
public:
    float MusicVolume = 0.3f;
    float SFXVolume = 0.3f;
};
