/*
 * Shows the HUD's streak banner and fortune paper. ShowStreakText and ShowText draw their lines
 * once into a shared text surface, between BeginTextSurface and EndTextSurface, and start an
 * animation. After that UpdateTextOverlays advances the sprites, and RenderTextOverlays lays the
 * finished surface over the one that is playing, moved and scaled by its null frame. As there is a
 * single surface, starting one overlay stops the other.
 */
#include "ui/HUD.h"

#include <cstring>

#include "Graphics/BlendMode.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/UtfConversion.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/SoundIds.h"
#include "ui/HudDrawLog.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Font;
using ZIRK::Graphics::g_GraphicsManager;

namespace {

// Measured from the top for the "Text" animation and from the bottom for the others.
constexpr float kStreakTopY = 48.0f;
constexpr float kStreakTextDrop = 9.0f;
constexpr float kPaperY = 64.0f;
constexpr float kPaperTextDrop = 16.0f;
constexpr float kLineSpacing = 21.0f;
// A layer index counted from 0, which is why the sprite needs at least two layers before it is
// used.
constexpr int32_t kAlternateLayer = 1;

// Zero-filled and one unit longer than the text limit, so a line cut at the limit still ends in a
// zero.
struct Utf16Line
{
    char16_t Units[HUD::kTextUnits + 1] = {};
};

Utf16Line ToUtf16(const std::string& text)
{
    Utf16Line line;
    ZIRK::Graphics::Utf8ToUtf16(text.c_str(), static_cast<uint32_t>(text.size()), line.Units, HUD::kTextUnits);
    return line;
}

// A text cut at the line's capacity.
Utf16Line CopyUtf16(const char16_t* text)
{
    Utf16Line line;
    // A null text gives an empty line.
    for (uint32_t i = 0; text != nullptr && i < HUD::kTextUnits && text[i] != 0; ++i)
        line.Units[i] = text[i];
    return line;
}

// Restarts name from its first frame when the sprite has it; else the old one keeps going.
bool Restart(ANM2& sprite, const char* name)
{
    if (sprite.GetAnimationData(name) == nullptr)
        return false;
    sprite.Play(name, true);
    return true;
}

float CentredX(const Font* font, const char16_t* text)
{
    const int width = font != nullptr ? font->GetStringWidthUtf16(text) : 0;
    // Halves are whole pixels, so a text 101 wide starts 50 left of the middle. A text wider than
    // the surface gets a negative start and loses both ends.
    return static_cast<float>(static_cast<int>(HUD::kTextSurfaceWidth) / 2 - width / 2);
}

void DrawLine(Font* font, const char16_t* text, float y, const Color& colour)
{
    const float x = CentredX(font, text);
    HudDrawLog::Write("text line at %.0f,%.0f colour %.2f", x, y, colour.R);
    if (font != nullptr)
        font->DrawStringUtf16(text, x, y, 1.0f, 1.0f, colour, 0, false);
}

} // namespace

Font* HUD::TitleFont()
{
    if (m_titleFont.IsLoaded())
        return &m_titleFont;
    if (m_titleFontKR.IsLoaded())
        return &m_titleFontKR;
    return m_frame.LargeFont;
}

// The alternate banner uses title-sized or banner fonts in place of the small ones; which banner
// font is used depends on whether the KR title font is loaded.
Font* HUD::SubtitleFont(bool alternate)
{
    if (alternate)
    {
        if (m_titleFont.IsLoaded())
            return &m_titleFont;
        return m_titleFontKR.IsLoaded() ? &m_bannerFontKR : &m_bannerFont;
    }
    if (m_smallFont.IsLoaded())
        return &m_smallFont;
    if (m_smallFontKR.IsLoaded())
        return &m_smallFontKR;
    return m_frame.SmallFont;
}

void HUD::ShowItemText(const std::string& title, const std::string& subtitle, bool sticky, bool alternate)
{
    const Utf16Line title16 = ToUtf16(title);
    const Utf16Line subtitle16 = ToUtf16(subtitle);
    ShowStreakText(title16.Units, subtitle16.Units, sticky, alternate);
    // The full strings are remembered, even where the drawn lines were cut at the surface's limit.
    ItemTextTitle = title;
    ItemTextSubtitle = subtitle;
}

void HUD::ShowStreakText(const char16_t* title, const char16_t* subtitle, bool sticky, bool alternate)
{
    // The paper would otherwise go on playing with the banner's text, as both show the same
    // surface.
    m_fortunePaperSprite.Stop();
    // A sticky text enters with "TextIn" and is then held by UpdateTextOverlays until
    // HideStreakText; the other kind plays through by itself.
    Restart(m_streakSprite, sticky ? "TextIn" : "Text");
    if (m_streakSprite.GetLayerCount() < 2)
        Log(LOG_ERROR, "%s: No layer with Id %d\n", m_streakSprite.GetFilename().c_str(), kAlternateLayer);
    else
        m_streakSprite.GetLayer(kAlternateLayer)->Visible = alternate;
    const Utf16Line titleLine = CopyUtf16(title);
    const Utf16Line subtitleLine = CopyUtf16(subtitle);
    BeginTextSurface();
    const bool ownTitleFont = m_titleFont.IsLoaded() || m_titleFontKR.IsLoaded();
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    DrawLine(TitleFont(), titleLine.Units, ownTitleFont ? 2.0f : 0.0f, white);
    // The alternate layer gets black text set ten pixels lower, 28 instead of 18.
    DrawLine(SubtitleFont(alternate), subtitleLine.Units, alternate ? 28.0f : 18.0f,
             alternate ? Color(0.0f, 0.0f, 0.0f, 1.0f) : white);
    EndTextSurface();
}

void HUD::HideStreakText()
{
    // Acts on sticky texts only; a "Text" banner is left to run out.
    if (m_streakSprite.IsPlaying("TextIn") || m_streakSprite.IsPlaying("TextStay"))
        Restart(m_streakSprite, "TextOut");
}

void HUD::ShowText(const std::string& line1, const std::string& line2, const std::string& line3)
{
    m_streakSprite.Stop();
    // The second line decides first: without it the paper is the one-line one.
    const char* animation = line2.empty() ? "Text" : (line3.empty() ? "Text2" : "Text3");
    Restart(m_fortunePaperSprite, animation);
    const Utf16Line lines[] = {ToUtf16(line1), ToUtf16(line2), ToUtf16(line3)};
    BeginTextSurface();
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // The lines go at y 0, 21 and 42. Empty ones are passed along too and simply add no glyphs.
    for (int i = 0; i < 3; ++i)
        DrawLine(TitleFont(), lines[i].Units, kLineSpacing * static_cast<float>(i), white);
    EndTextSurface();
}

// Must be paired with EndTextSurface, which restores the target pushed here.
void HUD::BeginTextSurface()
{
    HudDrawLog::Write("text surface begin");
    // Draws still queued belong to the old target, so they have to go out before the switch.
    ZIRK::Graphics::FlushQueuedDraws();
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(m_textSurface.Get(), false);
    g_GraphicsManager.BeginFrame();
    // These factors expect colour already multiplied by alpha, and they gather alpha in the
    // surface so it can later be blended over the screen.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA,
                                      BlendMode::FACTOR_ONE, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
}

void HUD::EndTextSurface()
{
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
    HudDrawLog::Write("text surface end");
}

void HUD::UpdateTextOverlays()
{
    // A sprite without layers was not loaded; the filename is not asked, as it is copied.
    if (m_streakSprite.GetLayerCount() > 0)
    {
        m_streakSprite.Update();
        // Checked after the update, so the held animation follows in the same step in which the
        // entrance ends.
        if (m_streakSprite.IsFinished("TextIn"))
            m_streakSprite.Play("TextStay", true);
    }
    if (m_fortunePaperSprite.GetLayerCount() == 0)
        return;
    m_fortunePaperSprite.Update();
    if (!m_fortunePaperSprite.IsPlaying(""))
        return;
    if (m_fortunePaperSprite.IsEventTriggered("SlideIn"))
        Run::PlaySound(SoundPaperSlide, 0.5f, 2, false, 1.5f);
    else if (m_fortunePaperSprite.IsEventTriggered("SlideOut"))
        Run::PlaySound(SoundPaperSlide, 0.5f, 2, false, 1.0f);
}

void HUD::DrawTextSurfaceAt(ANM2& sprite, float anchorY, float textDrop)
{
    const float w = ZIRK::Graphics::ScreenWidth;
    // The sprite goes first so that the text lies on top of it.
    sprite.Render(ZIRK::Math::Vector2(w / 2.0f, anchorY));
    float nx = 0.0f;
    float ny = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    // Without a null frame the text keeps its plain place and full size.
    if (const AnmFrame* null = sprite.GetCurrentNullFrame(0))
    {
        nx = null->XPosition;
        ny = null->YPosition;
        sx = null->XScale;
        sy = null->YScale;
    }
    const ZIRK::Math::Vector2 shake = m_frame.ScreenShake;
    const float width = sx * static_cast<float>(kTextSurfaceWidth);
    const float height = sy * static_cast<float>(kTextSurfaceHeight);
    // Half of the scaled width is taken off, so the text stays centred while it shrinks or grows.
    // The y below has no such term, so scaling works downwards from the top edge.
    const float x = shake.X + nx + w / 2.0f - width / 2.0f;
    const float y = shake.Y + ny + anchorY - textDrop;
    // Asked here because building the arguments copies the file name, which would be wasted work
    // without a log.
    if (HudDrawLog::IsAttached())
        HudDrawLog::Write("overlay %s frame %d at %.0f,%.0f text %.1f,%.1f %.0fx%.0f", sprite.GetFilename().c_str(),
                          sprite.GetFrame(), w / 2.0f, anchorY, x, y, width, height);
    if (m_textSurface)
        m_textSurface->RenderDest(ZIRK::Graphics::Quad(ZIRK::Math::Vector2(x, y), ZIRK::Math::Vector2(width, height)),
                                  Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void HUD::RenderTextOverlays()
{
    if (m_streakSprite.IsPlaying(""))
    {
        // On a screen 270 high, a sticky banner is anchored at 222 and a passing one at 48.
        const float anchorY = m_streakSprite.IsPlaying("Text") ? kStreakTopY : ZIRK::Graphics::ScreenHeight - kStreakTopY;
        DrawTextSurfaceAt(m_streakSprite, anchorY, kStreakTextDrop);
    }
    else if (m_fortunePaperSprite.IsPlaying(""))
        DrawTextSurfaceAt(m_fortunePaperSprite, kPaperY, kPaperTextDrop);
}
