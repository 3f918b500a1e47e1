#pragma once

#include <vector>

#include "Graphics/Font.h"
#include "Math/Vector2.h"
#include "cutscene/Subtitle.h"

namespace Cutscene {

// One part of a cutscene: an animation, a video or a text card, played in file order.
class PartBase
{
public:
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 270;

    PartBase() = default;
    virtual ~PartBase() = default;
    PartBase(const PartBase&) = delete;
    PartBase& operator=(const PartBase&) = delete;

    virtual void Load() {}
    virtual void Unload() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void Render(const ZIRK::Math::Vector2& position) = 0;
    virtual bool IsFinished() const = 0;
    virtual void Pause() {}
    virtual void Resume() {}
    virtual int GetWidth() const { return kDefaultWidth; }
    virtual int GetHeight() const { return kDefaultHeight; }

    // Handed to the layout: true fits the part into the window with bars, false fills it.
    bool GetLetterbox() const { return m_letterbox; }
    void SetLetterbox(bool letterbox) { m_letterbox = letterbox; }

    void SetSubtitles(std::vector<Subtitle> subtitles) { m_subtitles = std::move(subtitles); }
    int GetSubtitleCount() const { return static_cast<int>(m_subtitles.size()); }
    // The cue to show at the current frame, or null.
    const Subtitle* GetShownSubtitle() const;

protected:
    // From the start of the part: the first cue, frame 0, and the font loaded once.
    void RestartSubtitles();
    // Moves to frame, past every cue that ended before it.
    void AdvanceSubtitles(int frame);
    void RenderSubtitle();

private:
    bool m_letterbox = false;
    ZIRK::Graphics::Font m_subtitleFont;
    std::vector<Subtitle> m_subtitles;
    int m_subtitleIndex = 0;
    int m_subtitleFrame = 0;
};

} // namespace Cutscene
