/*
 * Holds the state the menu screens share and works out where the camera should stand. Each screen
 * has an entry in ScreenPositions, copied from the table at construction; the scroll setters move
 * an entry and set Scrolling, and CameraTarget adds the window margins to the current one.
 */
#include "ui/MenuFrame.h"

#include "Graphics/DisplayValues.h"
#include "System/Log.h"
#include "app/Options.h"
#include "ui/MenuHost.h"

MenuFrame* g_MenuFrame = nullptr;

namespace {

constexpr int kRunMusic = 95;

// Where the camera stands to show each screen, by screen id.
constexpr float kScreenPositions[MENU_SCREEN_COUNT][2] = {
    {0, 0},       {0, 0},     {0, -270},     {0, -540},     {-480, -540}, {0, -810},
    {-960, -810}, {480, -405}, {0, -1080},   {480, -1080},  {-480, -1080}, {-480, -1620},
    {-480, -1917}, {-480, -270}, {480, -1400}, {950, -290},  {1440, -290},
};

} // namespace

MenuFrame::~MenuFrame()
{
    // Clears the pointer only if it still names this frame, so a newer frame stays reachable.
    if (g_MenuFrame == this)
        g_MenuFrame = nullptr;
}

MenuFrame::MenuFrame()
{
    // Set in the base constructor, hence before the members of a derived class are built.
    g_MenuFrame = this;
    for (int screen = 0; screen < MENU_SCREEN_COUNT; ++screen)
        ScreenPositions[screen] = ZIRK::Math::Vector2(kScreenPositions[screen][0], kScreenPositions[screen][1]);
}

ZIRK::Math::Vector2 MenuFrame::Margins()
{
    return ZIRK::Math::Vector2((ZIRK::Graphics::ScreenWidth - kPageWidth) * 0.5f,
                               (ZIRK::Graphics::ScreenHeight - kPageHeight) * 0.5f);
}

ZIRK::Math::Vector2 MenuFrame::CameraTarget() const
{
    return ScreenPositions[m_currentScreen] + Margins();
}

void MenuFrame::StartRun(const ZIRK::Graphics::Color& color)
{
    FadeColor = color;
    FadingOut = true;
    if (g_MenuHost != nullptr)
    {
        g_MenuHost->AnyControllerConnected();
        g_MenuHost->CrossfadeMusic(kRunMusic);
    }
    // A zero seed is only logged; the loading image is still requested with it.
    if (NextRunSeeds.GetStartSeed() == 0)
        Log(LOG_ERROR, "Error: Game Start Seed was not set.\n");
    if (g_MenuHost != nullptr)
        g_MenuHost->LoadLoadingImage(NextRunSeeds.GetStartSeed());
}

void MenuFrame::SetNextRunSeedText(const char* text)
{
    NextRunSeeds.InitFromStartSeed(Seeds::String2Seed(text == nullptr ? "" : text));
}

void MenuFrame::SetCameraEntryY(int screen, float y)
{
    ScreenPositions[screen].Y = y;
    Scrolling = true;
}

void MenuFrame::SetOptionsScroll(int row)
{
    float y = -1080.0f;
    // Rows 0 to 2 stay at the top. Row 3 gives -1080 - (54 - 36) = -1098, row 6 gives -1152, and
    // later rows rest at -1170.
    if (row > 6)
        y = -1170.0f;
    else if (row >= 3)
        y = -1080.0f - static_cast<float>(18 * row - 36);
    SetCameraEntryY(MENU_OPTIONS, y);
}

void MenuFrame::SetKeyConfigScroll(int row, int rowHeight, int lastRow)
{
    int y = -1890;
    // With a height of 21 and a last row of 12, row 3 gives -1911, row 12 gives -2100, and rows
    // beyond it stop at -1890 - 252 = -2142.
    if (row > lastRow)
        y = -1890 - rowHeight * lastRow;
    else if (row >= 3)
        y = -1890 - (row - 2) * rowHeight;
    SetCameraEntryY(MENU_KEYCONFIG, static_cast<float>(y));
}

void MenuFrame::SetCharacterScroll(int page)
{
    ScreenPositions[MENU_CHARACTER].X = page == 1 ? -480.0f : 0.0f;
    Scrolling = true;
}

ZIRK::Graphics::Font& MenuFrame::LanguageFont()
{
    const std::string language = g_MenuHost != nullptr ? g_MenuHost->GetOptions().GetLanguage() : std::string();
    // A language font that is not loaded falls through to Font12.
    if (language == "jp" && FontJp12.IsLoaded())
        return FontJp12;
    if (language == "kr" && FontKr14.IsLoaded())
        return FontKr14;
    return Font12;
}
