#pragma once

#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Math/Vector2.h"

class TheoraVideoClip;

// A video on screen: opens a clip through the engine's files, uploads each new frame into
// a texture of the clip's size and draws it. It stands with the cutscenes because it needs
// both the video player and the images, which sit side by side on the engine's floor.
class VideoClip
{
public:
    VideoClip() = default;
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    // False (nothing created) for a missing, empty or unreadable video.
    bool Open(const char* path);
    void Close();
    // Uploads the frame that fell due, if any, and draws the texture at the position;
    // between new frames the last one stays on screen.
    void Draw(const ZIRK::Math::Vector2& position);

    TheoraVideoClip* GetClip() const { return m_clip; }
    const ZIRK::Graphics::ProceduralImageHandle& GetImage() const { return m_image; }
    bool IsStarted() const { return m_started != 0; }

protected:
    void SetStarted() { m_started = 1; }

private:
    void Forget();
    void MakeImage();
    void UploadFrame(const unsigned char* rgb);

    TheoraVideoClip* m_clip = nullptr;
    ZIRK::Graphics::ProceduralImageHandle m_image;
    uint8_t m_started = 0;
};
