/*
 * Follows a part's subtitle cues by frame number and draws the current one. RestartSubtitles
 * rewinds and sees to the font, AdvanceSubtitles moves the index, and RenderSubtitle draws what
 * GetShownSubtitle returns. The index only moves forward between restarts, so the cues need to be
 * in time order.
 */
#include "cutscene/PartBase.h"

#include <cmath>

#include "Graphics/Color.h"
#include "Graphics/DisplayValues.h"

namespace Cutscene {

namespace {

constexpr const char* kSubtitleFonts[] = {"font/MPlus_12b.fnt", "font/KR_Font14.fnt", "font/Upheaval.fnt"};
constexpr float kLineHeight = 18.0f;

} // namespace

void PartBase::RestartSubtitles()
{
    if (m_subtitles.empty())
        return;
    m_subtitleIndex = 0;
    m_subtitleFrame = 0;
    for (const char* path : kSubtitleFonts)
    {
        // A font that is already loaded ends the loop at once; otherwise the first path that loads
        // wins.
        if (m_subtitleFont.IsLoaded() || m_subtitleFont.Load(path))
            break;
    }
}

void PartBase::AdvanceSubtitles(int frame)
{
    m_subtitleFrame = frame;
    // A cue that ends at frame 60 is still current at 60 and is passed at 61.
    while (m_subtitleIndex < static_cast<int>(m_subtitles.size()) && m_subtitles[m_subtitleIndex].endFrame < frame)
        ++m_subtitleIndex;
}

const Subtitle* PartBase::GetShownSubtitle() const
{
    if (m_subtitleIndex >= static_cast<int>(m_subtitles.size()))
        return nullptr;
    const Subtitle& cue = m_subtitles[m_subtitleIndex];
    // In a gap the index already points to the next cue, whose start lies ahead, so nothing shows.
    return cue.startFrame <= m_subtitleFrame && m_subtitleFrame <= cue.endFrame ? &cue : nullptr;
}

// White lines with a one-pixel black outline, the last line 18 pixels above the bottom.
void PartBase::RenderSubtitle()
{
    const Subtitle* cue = GetShownSubtitle();
    if (cue == nullptr || !m_subtitleFont.IsLoaded())
        return;
    const ZIRK::Graphics::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const ZIRK::Graphics::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // For a height of 270, one line starts at 234 and the first of two at 216.
    float y = ZIRK::Graphics::ScreenHeight - kLineHeight - kLineHeight * static_cast<float>(cue->lineCount);
    for (int line = 0; line < cue->lineCount; ++line)
    {
        const char16_t* text = cue->lines[line].c_str();
        // Both halves are rounded down so that the text starts on a whole pixel.
        const float x = std::floor(ZIRK::Graphics::ScreenWidth / 2.0f) -
                        std::floor(static_cast<float>(m_subtitleFont.GetStringWidthUtf16(text)) / 2.0f);
        for (int j = -1; j <= 1; ++j)
        {
            for (int i = -1; i <= 1; ++i)
            {
                if (i != 0 || j != 0)
                    m_subtitleFont.DrawStringUtf16(text, x + static_cast<float>(i), y + static_cast<float>(j), black,
                                                   0, false);
            }
            m_subtitleFont.DrawStringUtf16(text, x, y, white, 0, false);
        }
        y += kLineHeight;
    }
}

} // namespace Cutscene
