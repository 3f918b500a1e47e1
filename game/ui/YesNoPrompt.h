#pragma once

#include <cstdint>
#include <string>

#include "Graphics/Font.h"
#include "animation/ANM2.h"
#include "core/DrawLog.h"

// The text rows a prompt draws, recorded while a test attaches a log.
using PromptDrawLog = DrawLog<struct PromptDrawLogTag>;

// A modal question with two answers, "no" (0) and "yes" (1), or a picture in place of the body
// lines. The owner shows it, updates it and reads Answer once it has closed.
class YesNoPrompt
{
public:
    static constexpr int32_t kAnswerNone = 0;
    static constexpr int32_t kAnswerYes = 1;
    static constexpr int32_t kAnswerNo = 2;
    static constexpr int kHighlightLayer = 1;
    static constexpr int kPictureLayer = 2;
    static constexpr int kTitleLines = 2;
    static constexpr int kBodyLines = 3;

    // The normal or the small sprite, and every font that can be found.
    void Load(bool small);
    // Opens with nothing answered and "no" highlighted.
    void Show();
    // Texts may be null; a null line takes no room. The picture is hidden.
    void SetTexts(const char* title1, const char* title2, const char* line1, const char* line2, const char* line3);
    // The picture of the victory lap in place of the body lines.
    void SetVictoryRunPicture();
    void HandleInput();
    void Update(bool handleInput = false);
    void Render();
    // Whether the sprite plays any animation: a closed prompt has finished "Dissappear".
    bool IsVisible() const;

    // A line given as null is absent; the getters answer null for it.
    const char16_t* GetTitle(int line) const { return m_hasTitle[line] ? m_titles[line].c_str() : nullptr; }
    const char16_t* GetLine(int line) const { return m_hasLine[line] ? m_lines[line].c_str() : nullptr; }

    // Set by the owner while the prompt holds the run; cleared once it has closed.
    bool Showing = false;
    int32_t Answer = kAnswerNone;
    int32_t Selection = 0;
    ANM2 Sprite;

private:
    void SetPictureVisible(bool visible);
    ZIRK::Graphics::Font& TitleFont();
    ZIRK::Graphics::Font& BodyFont();

    ZIRK::Graphics::Font m_bodyFont;
    // Whether the sprite file was read: the picture layer exists only then.
    bool m_spriteFound = false;
    ZIRK::Graphics::Font m_titleFont;
    ZIRK::Graphics::Font m_jpFont;
    ZIRK::Graphics::Font m_krFont;
    std::u16string m_titles[kTitleLines];
    std::u16string m_lines[kBodyLines];
    bool m_hasTitle[kTitleLines] = {};
    bool m_hasLine[kBodyLines] = {};
};
