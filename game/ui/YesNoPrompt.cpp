/*
 * Runs a modal question whose life follows its sprite's animations: "Appear", then "Idle", then
 * "Dissappear". Load comes first, because the picture code depends on whether the sprite was read;
 * then the texts or the picture are set and Show starts the opening. Update takes input if asked,
 * steps the sprite and clears Showing when the closing animation ends. Answer is already set when
 * closing begins, so Showing tells when the prompt is done. Render hangs the text rows on a null
 * of the sprite.
 */
#include "ui/YesNoPrompt.h"

#include "Graphics/DisplayValues.h"
#include "Graphics/UtfConversion.h"
#include "System/Log.h"
#include "mods/ModManager.h"
#include "ui/MenuInput.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/Prompt_YesNo.anm2";
constexpr const char* kSmallSpritePath = "gfx/ui/Prompt_YesNo_Small.anm2";
constexpr const char* kVictoryRunPicture = "gfx/ui/Prompt_VictoryRun.png";
constexpr const char* kTitleFontPath = "font/KettlebyFont16Bold.fnt";
constexpr const char* kBodyFontPath = "font/KettlebyFont12.fnt";
constexpr const char* kJpFontPath = "font/MPlus_12b.fnt";
constexpr const char* kKrFontPath = "font/KR_VeldFont14.fnt";
// This name starts the closing animation and also detects its end, so it must match the sprite
// file letter for letter.
constexpr const char* kDisappear = "Dissappear";
// Line advances in points at the text null's scale.
constexpr float kTitleAdvance = 17.0f;
constexpr float kTitleGap = 12.0f;
constexpr float kBodyAdvance = 13.0f;
constexpr uint32_t kMaxUnits = 512;
const ZIRK::Graphics::Color kInk(54.0f / 255.0f, 47.0f / 255.0f, 45.0f / 255.0f, 1.0f);

// Null and empty text differ: null marks the row absent, while "" leaves it present, so Render
// still advances past it. The text is copied, so the caller's string need not outlive the call.
void StoreLine(const char* text, std::u16string& line, bool& present)
{
    present = text != nullptr;
    line.clear();
    if (text == nullptr)
        return;
    char16_t units[kMaxUnits] = {};
    ZIRK::Graphics::Utf8ToUtf16(text, static_cast<uint32_t>(std::char_traits<char>::length(text)), units, kMaxUnits);
    line = units;
}

void LoadFont(ZIRK::Graphics::Font& font, const char* path)
{
    font.Load(g_ModManager.ResolveResourcePath(path).c_str());
}

} // namespace

void YesNoPrompt::Load(bool small)
{
    m_spriteFound = Sprite.Load(small ? kSmallSpritePath : kSpritePath);
    LoadFont(m_titleFont, kTitleFontPath);
    LoadFont(m_bodyFont, kBodyFontPath);
    LoadFont(m_jpFont, kJpFontPath);
    LoadFont(m_krFont, kKrFontPath);
    Selection = 0;
    Answer = kAnswerNone;
}

void YesNoPrompt::Show()
{
    Answer = kAnswerNone;
    Selection = 0;
    Showing = true;
    Sprite.Play("Appear", true);
}

void YesNoPrompt::SetTexts(const char* title1, const char* title2, const char* line1, const char* line2,
                           const char* line3)
{
    StoreLine(title1, m_titles[0], m_hasTitle[0]);
    StoreLine(title2, m_titles[1], m_hasTitle[1]);
    const char* lines[kBodyLines] = {line1, line2, line3};
    for (int i = 0; i < kBodyLines; ++i)
        StoreLine(lines[i], m_lines[i], m_hasLine[i]);
    SetPictureVisible(false);
}

// The titles stay as they are; only the body rows are dropped. A later SetTexts hides the layer
// again but leaves the replaced sheet on it.
void YesNoPrompt::SetVictoryRunPicture()
{
    for (int i = 0; i < kBodyLines; ++i)
        StoreLine(nullptr, m_lines[i], m_hasLine[i]);
    // A sprite file that could not be read has said so already.
    if (!m_spriteFound)
        return;
    if (Sprite.GetLayer(kPictureLayer) == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", Sprite.GetFilename().c_str(), kPictureLayer);
        return;
    }
    Sprite.ReplaceSpritesheet(kPictureLayer, kVictoryRunPicture);
    Sprite.LoadGraphics();
    SetPictureVisible(true);
}

void YesNoPrompt::SetPictureVisible(bool visible)
{
    if (!m_spriteFound)
        return;
    if (AnmLayerState* picture = Sprite.GetLayer(kPictureLayer))
        picture->Visible = visible;
}

// One toggle a frame, whichever horizontal action fired; answers count only once it has opened.
void YesNoPrompt::HandleInput()
{
    if (MenuInput::Triggered(MenuInput::ACTION_LEFT) || MenuInput::Triggered(MenuInput::ACTION_RIGHT))
        Selection = 1 - Selection;
    // Runs after the toggle, so left and confirm in one frame from "no" first make Selection 1 and
    // then answer yes. Leaving "Idle" below keeps a second confirm from changing the answer.
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) && Sprite.IsPlaying("Idle"))
    {
        Answer = Selection == 1 ? kAnswerYes : kAnswerNo;
        Sprite.Play(kDisappear, true);
    }
}

// Input is handled before the sprite moves on, so a confirm on the call that ends "Appear" is
// ignored; the first one accepted comes on the next call.
void YesNoPrompt::Update(bool handleInput)
{
    if (handleInput)
        HandleInput();
    if (!Sprite.Loaded)
        return;
    Sprite.Update();
    if (Sprite.IsFinished("Appear"))
        Sprite.Play("Idle", true);
    if (Sprite.IsFinished(kDisappear))
        Showing = false;
    // Frame 0 highlights "no" and frame 1 "yes". It is set after the animation step so that this
    // frame's selection has the last word.
    if (Sprite.MainAnimation.Data != nullptr)
        Sprite.SetLayerFrame(kHighlightLayer, Selection);
}

bool YesNoPrompt::IsVisible() const
{
    return Sprite.IsPlaying("");
}

// The Japanese font wins over the Korean one, and either replaces both the title and the body
// font, so rows then differ only in their advance.
ZIRK::Graphics::Font& YesNoPrompt::TitleFont()
{
    if (m_jpFont.IsLoaded())
        return m_jpFont;
    return m_krFont.IsLoaded() ? m_krFont : m_titleFont;
}

ZIRK::Graphics::Font& YesNoPrompt::BodyFont()
{
    if (m_jpFont.IsLoaded())
        return m_jpFont;
    return m_krFont.IsLoaded() ? m_krFont : m_bodyFont;
}

void YesNoPrompt::Render()
{
    if (!IsVisible())
        return;
    const float width = ZIRK::Graphics::ScreenWidth;
    const float height = ZIRK::Graphics::ScreenHeight;
    Sprite.Render(ZIRK::Math::Vector2(width / 2.0f, height / 2.0f));
    const AnmFrame* top = Sprite.GetCurrentNullFrame("TextTop");
    if (top == nullptr)
        return;
    const float sx = top->XScale;
    const float sy = top->YScale;
    // Offsets count from the screen centre. With a null at -40, scale 1 and all rows present,
    // titles land at -40 and -23, and body lines at 6, 19 and 32.
    float y = top->YPosition;
    const auto draw = [&](ZIRK::Graphics::Font& font, const std::u16string& text) {
        // Centres by hand: half the scaled text width is taken off, so a string 100 wide at scale
        // 1 starts 50 left of the null.
        const float x = width / 2.0f + top->XPosition - static_cast<float>(font.GetStringWidthUtf16(text.c_str())) * 0.5f * sx;
        font.DrawStringUtf16(text.c_str(), x, height / 2.0f + y, sx, sy, kInk, 0, false);
        PromptDrawLog::Write("prompt line at %.0f", y);
    };
    for (int i = 0; i < kTitleLines; ++i)
        if (m_hasTitle[i])
        {
            draw(TitleFont(), m_titles[i]);
            y += kTitleAdvance * sy;
        }
    y += kTitleGap * sy;
    for (int i = 0; i < kBodyLines; ++i)
        if (m_hasLine[i])
        {
            draw(BodyFont(), m_lines[i]);
            y += kBodyAdvance * sy;
        }
}
