/*
 * Packs small images into one square texture and copies their texels in and out. An image calls
 * Place for a spot, Upload to fill it and Release when it leaves. Packing and counting need no GL
 * context; the texture is made at the first Upload and can be dropped without losing the places.
 * The define below puts stb_rect_pack's code into this source, so no other source may define it
 * too.
 */
#define STB_RECT_PACK_IMPLEMENTATION
#include "Graphics/PC/AtlasPage.h"

#include <epoxy/gl.h>

#include "Graphics/DisplayValues.h"
#include "Graphics/ManagerBase.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

AtlasPage::AtlasPage(uint32_t side) : m_side(side < kSide ? side : kSide)
{
    StartPacking();
}

AtlasPage::~AtlasPage()
{
    DropTexture();
}

void AtlasPage::StartPacking()
{
    // With as many nodes as texels across, the packer neither runs out of nodes nor rounds widths.
    // m_nodes has kSide of them, which is why m_side is capped.
    stbrp_init_target(&m_packer, static_cast<int>(m_side), static_cast<int>(m_side), m_nodes,
                      static_cast<int>(m_side));
}

bool AtlasPage::Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y)
{
    // The packer would place an empty rectangle without using room, and the count would still
    // rise. On a 2048 page, 2048 x 1 can fit, while 2049 x 1 stops here.
    if (width == 0 || height == 0 || width > m_side || height > m_side)
        return false;
    stbrp_rect rect = {};
    rect.w = static_cast<stbrp_coord>(width);
    rect.h = static_cast<stbrp_coord>(height);
    if (stbrp_pack_rects(&m_packer, &rect, 1) == 0 || !rect.was_packed)
        return false;
    x = static_cast<uint32_t>(rect.x);
    y = static_cast<uint32_t>(rect.y);
    ++m_images;
    return true;
}

void AtlasPage::Release()
{
    if (m_images == 0)
    {
        Log(LOG_ASSERT, "An atlas page released more images than it held\n");
        return;
    }
    // Room left by one image is not reused while others remain: of three images, releasing two
    // frees nothing for Place, and the third starts the page afresh.
    if (--m_images == 0)
        StartPacking();
}

bool AtlasPage::Upload(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* texels)
{
    if (!HasGLContext || (m_texture == 0 && !CreateTexture()))
        return false;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, texels);
    GetGraphicsManager().ForgetBoundTextures();
    return true;
}

bool AtlasPage::Read(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t* out) const
{
    if (!HasGLContext || m_texture == 0 || out == nullptr)
        return false;
    // A framebuffer of its own, so whatever target is bound for drawing stays bound.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
    {
        // Rows are width x 4 bytes, a multiple of 4, so they reach out without gaps.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, out);
    }
    else
        Log(LOG_ERROR, "A shared texture page cannot be read back\n");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

bool AtlasPage::CreateTexture()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < static_cast<GLint>(m_side))
        return false;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Images share a page only while they are drawn nearest-filtered and clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_side), static_cast<GLsizei>(m_side), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    GetGraphicsManager().ForgetBoundTextures();
    return true;
}

void AtlasPage::DropTexture()
{
    if (m_texture != 0 && HasGLContext)
    {
        glDeleteTextures(1, &m_texture);
        GetGraphicsManager().ForgetBoundTextures();
    }
    // Without a context the name is just forgotten. The packer and m_images stay as they are, so
    // images keep their places but must be uploaded again.
    m_texture = 0;
}

} // namespace ZIRK::Graphics
