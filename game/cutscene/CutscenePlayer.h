#pragma once

#include "Graphics/Color.h"

// Not built yet: the cutscene player; no cutscene is known, so none ever plays.
class CutscenePlayer
{
public:
    static constexpr int kDefaultPartWidth = 480;
    static constexpr int kDefaultPartHeight = 270;

    bool LoadXml(const char*) { return false; }
    void Reset() {}
    void Start(int) {}
    void Update() {}
    void Render() {}

    bool IsPlaying() const { return false; }
    bool IsPlayingVideo() const { return false; }
    void GetPartSize(int& width, int& height) const
    {
        width = kDefaultPartWidth;
        height = kDefaultPartHeight;
    }
    bool GetPartLetterbox() const { return false; }
    // The colour the cutscene fades out to: opaque black.
    ZIRK::Graphics::Color GetFadeColor() const { return ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f); }
    void SetRenderOffset(float, float) {}
};
