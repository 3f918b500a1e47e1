#pragma once

#include <string>
#include <vector>

#include "Graphics/Font.h"
#include "cutscene/PartBase.h"

namespace Cutscene {

// A text card standing in for a scene not made yet: the cutscene's name over its text on
// a pulsing grey. It never finishes, so only a skip ends it.
class TemporaryPart : public PartBase
{
public:
    TemporaryPart(const std::string& name, const std::string& text);

    void Load() override;
    void Render(const ZIRK::Math::Vector2& position) override;
    bool IsFinished() const override { return false; }

    // The text broken into lines no wider than width pixels of the text font.
    std::vector<std::string> WrapText(float width) const;
    // The grey of the card at a manager frame: 0.4 rising to 0.5 and back over 60 frames.
    static float PulseGrey(int frame);

private:
    ZIRK::Graphics::Font m_titleFont;
    ZIRK::Graphics::Font m_textFont;
    std::string m_name;
    std::string m_text;
    // The wrapped text, made again only when the screen's width changes.
    std::vector<std::string> m_lines;
    float m_wrapWidth = -1.0f;
};

} // namespace Cutscene
