/*
 * Draws a screen-sized text card: a title and centred, wrapped lines over a quad whose grey
 * follows the frame counter. Load must run before the first Render, since wrapping and centring
 * both measure strings with the loaded fonts. Render keeps the wrapped lines between calls and
 * works out the rest of the layout anew.
 */
#include "cutscene/TemporaryPart.h"

#include "Graphics/Color.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "core/Run.h"
#include "cutscene/SceneRunFacts.h"
#include "mods/ModManager.h"

namespace Cutscene {

namespace {

// Taken off the screen width as a whole, so a centred line that fits keeps at least 20 pixels free
// on each side.
constexpr float kTextMargin = 40.0f;
constexpr float kLineSpacing = 16.0f;
constexpr float kTitleGap = 64.0f;

std::string ResolveFont(const char* path)
{
    return g_ModManager.ResolveResourcePath(path);
}

} // namespace

TemporaryPart::TemporaryPart(const std::string& name, const std::string& text) : m_name(name), m_text(text)
{
}

void TemporaryPart::Load()
{
    m_titleFont.Load(ResolveFont("font/KettlebyFont20Bold.fnt").c_str());
    m_textFont.Load(ResolveFont("font/terminus.fnt").c_str());
}

float TemporaryPart::PulseGrey(int frame)
{
    // Frame 30 gives 30 / 300 + 0.4 = 0.5; frame 45 folds back to 15, giving 0.45.
    const int t = frame % 60;
    return static_cast<float>(t < 31 ? t : 60 - t) / 300.0f + 0.4f;
}

std::vector<std::string> TemporaryPart::WrapText(float width) const
{
    if (static_cast<float>(m_textFont.GetStringWidth(m_text.c_str())) <= width)
        return {m_text};
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start <= m_text.size())
    {
        size_t end = m_text.find(' ', start);
        const bool last = end == std::string::npos;
        // Each word but the last keeps its space, which counts towards the measured width.
        const std::string word = m_text.substr(start, last ? std::string::npos : end - start) + (last ? "" : " ");
        // A single word wider than the limit gets a line of its own; the empty check keeps a blank
        // line from being pushed before it.
        if (!line.empty() && static_cast<float>(m_textFont.GetStringWidth((line + word).c_str())) > width)
        {
            lines.push_back(line);
            line.clear();
        }
        line += word;
        if (last)
            break;
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void TemporaryPart::Render(const ZIRK::Math::Vector2& position)
{
    using ZIRK::Graphics::Color;
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    const float grey = PulseGrey(Run::ManagerFrameCount());
    const Color card(grey, grey, grey, 1.0f);
    const ZIRK::Graphics::Quad quad(position, {position.X + width, position.Y},
                                    {position.X, position.Y + height}, {position.X + width, position.Y + height});
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(quad, card, card, card, card);

    if (width != m_wrapWidth)
    {
        m_lines = WrapText(width - kTextMargin);
        m_wrapWidth = width;
    }
    const std::vector<std::string>& lines = m_lines;
    // Eight pixels per line, half the spacing, centre the text block: at height 270 with 3 lines
    // and no offset, the title is at 47 and the text spans 111 to 159.
    const float titleY = height / 2.0f - 8.0f * static_cast<float>(lines.size()) - kTitleGap + position.Y;
    const float titleX = (width - static_cast<float>(m_titleFont.GetStringWidth(m_name.c_str()))) / 2.0f;
    m_titleFont.DrawString(m_name.c_str(), titleX, titleY, Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
    float y = titleY + kTitleGap;
    const Color text(250.0f / 255.0f, 250.0f / 255.0f, 210.0f / 255.0f, 1.0f);
    for (const std::string& line : lines)
    {
        const float x = (width - static_cast<float>(m_textFont.GetStringWidth(line.c_str()))) / 2.0f + position.X;
        m_textFont.DrawString(line.c_str(), x, y, text, 0, false);
        y += kLineSpacing;
    }
}

} // namespace Cutscene
