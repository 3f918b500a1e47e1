/*
 * Plays a video by copying decoded frames into a texture. Open creates the clip and then an image
 * of its size; each Draw takes at most one due frame, uploads it and renders the image. Clip and
 * image are released together, on closing, on destruction and before another video is opened.
 */
#include "cutscene/VideoClip.h"

#include <epoxy/gl.h>

#include "Graphics/Color.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "System/Log.h"
#include "Video/TheoraDataSourceZIRK.h"
#include "Video/TheoraVideoClip.h"
#include "Video/TheoraVideoFrame.h"
#include "Video/TheoraVideoManager.h"

using ZIRK::Graphics::g_GraphicsManager;

namespace {

// Smooth scaling of the picture when the layout stretches it.
constexpr int kLinearFilter = 1;

} // namespace

VideoClip::~VideoClip()
{
    Close();
}

void VideoClip::Forget()
{
    if (m_clip != nullptr)
        g_TheoraVideoManager.destroyVideoClip(m_clip);
    m_clip = nullptr;
    m_started = 0;
    m_image = ZIRK::Graphics::ProceduralImageHandle();
}

bool VideoClip::Open(const char* path)
{
    // Released first, so a failed open leaves no clip or image of the previous video.
    Forget();
    auto* source = new ZIRK::System::TheoraDataSourceZIRK(path);
    // The source has not been handed to the video manager yet, so it must be deleted here.
    if (source->size() == 0)
    {
        delete source;
        return false;
    }
    m_clip = g_TheoraVideoManager.createVideoClip(source, TH_RGB, 0, false);
    if (m_clip == nullptr)
        return false;
    MakeImage();
    return true;
}

void VideoClip::MakeImage()
{
    m_image = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        static_cast<uint32_t>(m_clip->getWidth()), static_cast<uint32_t>(m_clip->getHeight()), "video",
        ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Open still succeeds without an image: frames are then taken off the queue, but nothing is
    // uploaded or drawn.
    if (!m_image)
        return;
    m_image->SetFilter(kLinearFilter, kLinearFilter);
    // The current target is remembered and put back below; otherwise later drawing would land in
    // the video's image.
    ZIRK::Graphics::ImageBase* previous = nullptr;
    bool screenProjection = false;
    g_GraphicsManager.GetRenderTarget(previous, screenProjection);
    g_GraphicsManager.SetRenderTarget(m_image.Get(), false);
    g_GraphicsManager.BeginFrame();
    if (previous != nullptr)
        g_GraphicsManager.SetRenderTarget(previous, screenProjection);
    else
        g_GraphicsManager.ResetRenderTarget();
}

void VideoClip::Close()
{
    Forget();
}

void VideoClip::Draw(const ZIRK::Math::Vector2& position)
{
    if (m_clip != nullptr)
    {
        if (TheoraVideoFrame* frame = m_clip->getNextFrame())
        {
            // The buffer belongs to the frame, so the upload must come before popFrame gives the
            // frame back to the decoder.
            UploadFrame(frame->getBuffer());
            m_clip->popFrame();
        }
    }
    if (m_image)
        m_image->RenderAt(position, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void VideoClip::UploadFrame(const unsigned char* rgb)
{
    if (!m_image || !ZIRK::Graphics::HasGLContext)
        return;
    // The upload goes to whatever texture is bound, so the picture's own is bound first; the
    // manager's record of bound textures is stale after that.
    const int texture = m_image->GetTextureId();
    if (texture == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    g_GraphicsManager.ForgetBoundTextures();
    // The alignment is global GL state, so it is restored after the upload. At 4, a row of 426
    // pixels (1278 bytes) would be read as 1280 and the picture would skew.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows of three-byte pixels are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_clip->getWidth(), m_clip->getHeight(), GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
