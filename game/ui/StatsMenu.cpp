/*
 * Shows the slot's statistics page and, on top of it, a browser for the achievements. Each Update
 * recounts the progress and then hands input to the page or to the open browser, never to both. In
 * the browser a large card and a row of small icons move together: input starts a card animation,
 * the animation's end picks the next step, and the row slides by one place meanwhile. m_current is
 * an index into m_secretIds, not an achievement id, and changes when a turn has finished.
 */
#include "ui/StatsMenu.h"

#include <algorithm>
#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/ContentXmlDocument.h"
#include "mods/ModManager.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"
#include "ui/MenuInput.h"
#include "ui/MenuSprites.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

constexpr const char* kSpritePath = "gfx/ui/main menu/StatsMenu.anm2";
constexpr const char* kCardPath = "gfx/ui/achievement/achievements.anm2";
constexpr const char* kIconsPath = "gfx/ui/main menu/SecretsMenuComponents.anm2";
constexpr const char* kLockedPicture = "gfx/ui/achievement/Achievement_Locked.png";
constexpr int kCursorLayer = 4;
constexpr int kDigitLayer = 7;
constexpr int kSecretsEntryLayer = 8;
constexpr int kPictureLayer = 3;
constexpr int kLeftArrow = 9;
// The arrows share m_icons with the row, so they are loaded and ticked with it, but they are
// placed separately and do not slide.
constexpr int kRightArrow = 10;
constexpr int kEntryCount = 4;
// The shown counters: co-players that left, floors ended, and the best win streak.
constexpr int32_t kCounterA = 10;
constexpr int32_t kCounterB = 1;
constexpr int32_t kBestStreakCounter = 23;
constexpr float kIconsHidden = 275.0f;
constexpr float kIconsShown = 240.0f;
// Equals the spacing of the icons in RenderSecrets, so a full slide moves the row by exactly one
// place.
constexpr float kSlideLimit = 35.0f;
const Color kCountInk(0.8f, 0.8f, 0.8f, 1.0f);
const Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const Color kGreyInk(0.211765f, 0.184314f, 0.176471f, 0.4f);
constexpr const char* kEntryLabels[kEntryCount] = {"Collection", "Endings", "Secrets", "Bestiary"};

} // namespace

void StatsMenu::Init(const Vector2& origin)
{
    LoadSprites();
    m_origin = origin;
    Reset();
}

// Goes through Reset because freshly loaded sprites need their animations started; the cursor
// returns to the top and an open browser closes.
void StatsMenu::ReloadGraphics()
{
    LoadSprites();
    Reset();
}

void StatsMenu::LoadSprites()
{
    m_sprite.Load(kSpritePath);
    m_card.Load(kCardPath);
    for (int icon = 0; icon < kIconCount; ++icon)
        m_icons[icon].Load(kIconsPath);
    // Gives the row icons a valid animation until SetIcons chooses the real ones; Reset starts
    // those of the arrows.
    for (int icon = 0; icon < kRowIcons; ++icon)
        m_icons[icon].Play("Icon1Unlocked", true);
}

void StatsMenu::UnloadImages()
{
    m_sprite.Reset();
    m_card.Reset();
    for (ANM2& icon : m_icons)
        icon.Reset();
}

// Needs the sprites loaded, as it starts animations on them. The counters show 0 until the next
// Update counts them.
void StatsMenu::Reset()
{
    m_sprite.Play("Idle", true);
    MenuSprites::ShowLayer(m_card, 0, false);
    m_icons[kLeftArrow].Play("CursorLeft", true);
    m_icons[kRightArrow].Play("CursorRight", true);
    // Each achievement gets an icon style from 1 to 3, which SetIcons puts into the animation
    // name. It is drawn here and not per frame, so an icon keeps its look while scrolling.
    for (int& variant : m_variant)
        variant = static_cast<int>(Random() % 3) + 1;
    m_achievementCount = m_collectionCount = 0;
    m_counterA = m_counterB = 0;
    m_cursor = 0;
    m_secretsOpen = false;
    m_slide = 0.0f;
    m_holdFrames = 0;
    m_iconsY = kIconsHidden;
    ReadAchievements(g_ModManager.ResolveResourcePath("achievements.xml").c_str());
}

// Fills m_infos by id and then lists the known ids. A file that cannot be opened gives false and
// leaves the old table; a file without the root element leaves it too, but gives true.
bool StatsMenu::ReadAchievements(const char* path)
{
    ContentXmlDocument document;
    if (path == nullptr || !document.Open(path))
        return false;
    XmlNode root = document.Root("achievements");
    if (!root)
        return true;
    const std::string gfxRoot = root.String("gfxroot");
    for (XmlNode node = root.FirstChild("achievement"); node; node = node.Next("achievement"))
    {
        const int32_t id = node.Int("id", -1);
        // A node without an id reads as -1 and is skipped along with ids beyond the table.
        if (id < 0 || id >= kAchievementCount)
            continue;
        m_infos[id].Id = id;
        m_infos[id].Gfx = gfxRoot + node.String("gfx");
    }
    m_secretCount = 0;
    // Walking the table puts the ids in ascending order whatever the order in the file, and an id
    // given twice is listed once. Ids 5, 1 and 2 become 1, 2, 5 with a count of 3.
    for (int id = 0; id < kAchievementCount; ++id)
        if (m_infos[id].Id == id)
            m_secretIds[m_secretCount++] = id;
    return true;
}

bool StatsMenu::Unlocked(int id) const
{
    return g_MenuHost->GetPersistentGameData().IsAchievementUnlocked(id);
}

void StatsMenu::CountProgress()
{
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    m_collectionCount = static_cast<int>(std::count_if(std::begin(data.GetRecord().Collectibles),
                                                       std::end(data.GetRecord().Collectibles),
                                                       [](uint8_t seen) { return seen != 0; }));
    // Counts listed achievements alone, so the total cannot exceed m_secretCount, and 0 means that
    // OpenSecrets would find nothing to open.
    m_achievementCount = 0;
    for (int index = 0; index < m_secretCount; ++index)
        if (Unlocked(m_secretIds[index]))
            ++m_achievementCount;
    m_counterA = data.GetEventCounter(kCounterA);
    m_counterB = data.GetEventCounter(kCounterB);
}

void StatsMenu::Update()
{
    if (MenuInput::EvenFrame() && m_sprite.Loaded)
        m_sprite.Update();
    // Comes before the input, which relies on a current count to decide whether the Secrets entry
    // can be reached.
    CountProgress();
    m_sprite.SetLayerFrame(kSecretsEntryLayer, m_achievementCount < 1 ? 1 : 0);
    if (m_secretsOpen)
        UpdateSecrets();
    else
        UpdatePage();
    // Set after the input, so a move is visible in the same frame.
    m_sprite.SetLayerFrame(kCursorLayer, m_cursor);
}

void StatsMenu::UpdatePage()
{
    MenuFrame& menus = *g_MenuFrame;
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        if (m_cursor == ENTRY_COLLECTION)
            menus.SetScreen(MENU_COLLECTION);
        else if (m_cursor == ENTRY_ENDINGS)
            menus.SetScreen(MENU_CUTSCENE);
        else if (m_cursor == ENTRY_BESTIARY)
            menus.SetScreen(MENU_BESTIARY);
        else
            OpenSecrets();
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_UP))
    {
        const int from = m_cursor;
        // Adding 3 modulo 4 is a step back without a negative value: from 0 it leads to 3.
        m_cursor = (m_cursor + kEntryCount - 1) % kEntryCount;
        // With no achievement unlocked, Secrets is stepped over: up from Bestiary leads to
        // Endings, and down from Endings to Bestiary.
        if (from == ENTRY_BESTIARY && m_achievementCount == 0)
            m_cursor = ENTRY_ENDINGS;
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN))
    {
        m_cursor = (m_cursor + 1) % kEntryCount;
        if (m_cursor == ENTRY_SECRETS && m_achievementCount == 0)
            m_cursor = ENTRY_BESTIARY;
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_GAME);
    // Catches a cursor already resting on Secrets when the count drops to 0.
    if (m_cursor == ENTRY_SECRETS && m_achievementCount == 0)
        m_cursor = ENTRY_COLLECTION;
}

// The card opens on the first unlocked achievement; with none nothing happens.
void StatsMenu::OpenSecrets()
{
    int first = 0;
    while (first < m_secretCount && !Unlocked(m_secretIds[first]))
        ++first;
    if (first == m_secretCount)
        return;
    m_current = first;
    g_MenuHost->GetPersistentGameData().MirrorAchievementsToOnlineServices();
    m_secretsOpen = true;
    // Keeps the row still during the first "Appear", which is the same animation that otherwise
    // ends a turn to the left.
    m_opening = true;
    m_card.Play("Appear", true);
    ShowPicture(m_current);
    m_slide = 0.0f;
    // Icons 0 and 8 are spares beyond the visible ends, 1 and 7. They start transparent and fade
    // in when a slide brings them into view.
    SetIconAlpha(0, 0.0f);
    SetIconAlpha(8, 0.0f);
    SetIconAlpha(1, 1.0f);
    SetIconAlpha(7, 1.0f);
}

// Maps any index into the list, including negative ones, whose remainder is negative in C++: -1
// with 5 entries gives (-1 + 5) % 5 = 4. The test for 0 avoids a division by zero.
int StatsMenu::WrapIndex(int index) const
{
    if (m_secretCount == 0)
        return 0;
    return ((index % m_secretCount) + m_secretCount) % m_secretCount;
}

void StatsMenu::ShowPicture(int index)
{
    const int id = GetSecretId(WrapIndex(index));
    if (id < 0)
        return;
    // A locked achievement shows the common locked picture, so its own is not given away.
    m_card.ReplaceSpritesheet(kPictureLayer, Unlocked(id) ? m_infos[id].Gfx : kLockedPicture);
    m_card.LoadGraphics();
}

void StatsMenu::SetIconAlpha(int icon, float alpha)
{
    // Starts from a fresh colour, so nothing but the alpha differs from the default.
    m_icons[icon].Color = ColorMod();
    m_icons[icon].Color.Tint[3] = alpha;
}

// Speeds up the browser while a direction is held: 1 up to 180 updates, 2 at 210, 3 at 240 and at
// most 4 from 270 on.
float StatsMenu::HoldSpeed(int holdFrames)
{
    if (holdFrames <= 180)
        return 1.0f;
    return std::min(static_cast<float>(holdFrames - 180) / 30.0f + 1.0f, 4.0f);
}

void StatsMenu::UpdateSecrets()
{
    TickSecrets();
    HandleSecretsInput();
    if (!m_secretsOpen)
        return;
    TurnCard();
    // Steps of 2 raise the row from 275 to 239 in 18 updates after the browser opens.
    if (m_iconsY > kIconsShown)
        m_iconsY -= 2.0f;
    SlideIcons();
    SetIcons();
}

void StatsMenu::TickSecrets()
{
    const float speed = HoldSpeed(m_holdFrames);
    // From the 61st held update on, the animations tick on every update instead of every second
    // one, so the slide doubles its speed to keep pace with the card.
    m_slideSpeed = m_holdFrames > 60 ? 2.0f * speed : speed;
    if (!MenuInput::EvenFrame() && m_holdFrames <= 60)
        return;
    m_card.SetPlaybackSpeed(speed);
    m_card.Update();
    for (ANM2& icon : m_icons)
    {
        icon.SetPlaybackSpeed(speed);
        icon.Update();
    }
}

// A turn can start just from "Idle", so holding a direction chains whole turns and does not cut
// one short. m_holdFrames grows even during a turn and drives the speed.
void StatsMenu::HandleSecretsInput()
{
    if (MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        if (!m_card.IsFinished("Dissapear"))
            m_card.Play("Dissapear", true);
        m_secretsOpen = false;
        m_iconsY = kIconsHidden;
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_LEFT))
    {
        ++m_holdFrames;
        if (m_card.IsPlaying("Idle"))
            m_card.Play("Dissapear", true);
    }
    else if (MenuInput::Pressed(MenuInput::ACTION_RIGHT))
    {
        ++m_holdFrames;
        if (m_card.IsPlaying("Idle"))
            m_card.Play("Dissapear2", true);
    }
    else
        m_holdFrames = 0;
}

// Gone to one side, the card comes back with its neighbour's picture; once back, the row settles.
void StatsMenu::TurnCard()
{
    if (m_card.IsFinished("Dissapear"))
    {
        m_card.Play("Appear", true);
        ShowPicture(m_current - 1);
    }
    else if (m_card.IsFinished("Dissapear2"))
    {
        m_card.Play("Appear2", true);
        ShowPicture(m_current + 1);
    }
    else if (m_card.IsFinished("Appear") || m_card.IsFinished("Appear2"))
    {
        m_opening = false;
        // The slide is still 0 after the opening appearance, so the index stays; after a turn it
        // is not, and the index moves by one. This must be read before "Idle" replaces the
        // animation that tells the direction.
        if (m_slide != 0.0f)
            m_current = WrapIndex(m_current + (m_card.IsFinished("Appear") ? -1 : 1));
        m_card.Play("Idle", true);
        // Resetting the slide together with the index change keeps the picture steady: each icon
        // jumps back one place and takes over its neighbour's achievement.
        m_slide = 0.0f;
        SetIconAlpha(0, 0.0f);
        SetIconAlpha(8, 0.0f);
        SetIconAlpha(1, 1.0f);
        SetIconAlpha(7, 1.0f);
    }
}

// The card's first appearance shows the current achievement: the row stays.
void StatsMenu::SlideIcons()
{
    if (m_opening)
        return;
    const bool right = m_card.IsPlaying("Dissapear2") || m_card.IsPlaying("Appear2");
    const bool left = m_card.IsPlaying("Dissapear") || m_card.IsPlaying("Appear");
    if (right && m_slide > -kSlideLimit)
    {
        // The smaller of the remaining way and the step is taken, so the slide stops exactly at
        // -35. Halfway, at -17.5, icon 1 has faded to 0.5 and icon 8 has risen to 0.5.
        m_slide -= std::min(m_slide + kSlideLimit, 2.0f * m_slideSpeed);
        SetIconAlpha(1, m_slide / kSlideLimit + 1.0f);
        SetIconAlpha(8, m_slide / -kSlideLimit);
    }
    else if (left && m_slide < kSlideLimit)
    {
        m_slide += std::min(kSlideLimit - m_slide, 2.0f * m_slideSpeed);
        SetIconAlpha(0, m_slide / kSlideLimit);
        SetIconAlpha(7, 1.0f - m_slide / kSlideLimit);
    }
}

// Only the centre icon animates; the others stay on their first frame.
void StatsMenu::SetIcons()
{
    char name[32];
    for (int j = 0; j < kRowIcons; ++j)
    {
        // Icon 4 is the centre, so the row spans m_current - 4 to m_current + 4. A short list
        // repeats itself: with 3 entries and m_current 0, icon 0 shows index 2.
        const int id = GetSecretId(WrapIndex(m_current + j - 4));
        if (id < 0)
            continue;
        const char* state = Unlocked(id) ? "Unlocked" : "Locked";
        if (m_slide == 0.0f && j == 4)
        {
            std::snprintf(name, sizeof(name), "Icon%d%sSelected", m_variant[id], state);
            m_icons[j].Play(name, false);
            continue;
        }
        std::snprintf(name, sizeof(name), "Icon%d%s", m_variant[id], state);
        m_icons[j].SetAnimation(name);
        m_icons[j].SetFrame(0.0f);
    }
}

void StatsMenu::Render()
{
    const Vector2 base = m_origin + g_MenuFrame->CameraOffset;
    if (m_sprite.Loaded)
    {
        // The digit layer belongs to the same sprite but is drawn by DrawNumber alone; left
        // visible, it would add a stray digit to the page.
        MenuSprites::ShowLayer(m_sprite, kDigitLayer, false);
        m_sprite.Render(base);
    }
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    DrawNumber(m_counterA, base.X + 40.0f, base.Y + 5.0f);
    DrawNumber(static_cast<uint32_t>(m_collectionCount), base.X + 40.0f, base.Y + 27.0f);
    DrawNumber(m_counterB, base.X + 40.0f, base.Y + 49.0f);
    DrawNumber(static_cast<uint32_t>(m_achievementCount), base.X + 40.0f, base.Y + 71.0f);
    DrawNumber(data.GetEventCounter(kBestStreakCounter), base.X + 40.0f, base.Y + 93.0f);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font16Bold;
    for (int entry = 0; entry < kEntryCount && font.IsLoaded(); ++entry)
    {
        const bool greyed = entry == ENTRY_SECRETS && m_achievementCount == 0;
        font.DrawString(kEntryLabels[entry], base.X + 280.0f, base.Y + 48.0f + 36.0f * static_cast<float>(entry),
                        greyed ? kGreyInk : kInk, 0, false);
    }
    // Drawn last, so its shade covers the page and its labels.
    if (m_secretsOpen)
        RenderSecrets(base);
}

// Right to left, each digit a step further left and a little higher.
void StatsMenu::DrawNumber(uint32_t n, float x, float y)
{
    MenuSprites::ShowLayer(m_sprite, kDigitLayer, true);
    const bool logged = g_MenuFrame->GetScreen() == MENU_STATS;
    // Testing at the end makes 0 appear as one digit. For 120 at 40, 5 the 0 is drawn there, the 2
    // at 29, 3.5 and the 1 at 18, 2.
    do
    {
        m_sprite.SetLayerFrame(kDigitLayer, static_cast<int>(n % 10));
        m_sprite.RenderLayer(kDigitLayer, Vector2(x, y));
        if (logged)
            MenuDrawLog::Write("stats digit %u at %.1f %.1f", n % 10, x, y);
        x -= 11.0f;
        y -= 1.5f;
        n /= 10;
    } while (n != 0);
    MenuSprites::ShowLayer(m_sprite, kDigitLayer, false);
}

void StatsMenu::RenderSecrets(const Vector2& base)
{
    const Color shade(0.0f, 0.0f, 0.0f, 0.5f);
    // Given in screen coordinates and not relative to base, so the shade fills the screen wherever
    // the camera is.
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(
        ZIRK::Graphics::Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight), shade, shade,
        shade, shade);
    if (m_card.Loaded)
        m_card.Render(base + Vector2(240.0f, 135.0f));
    char count[32];
    // The position in the list, counted from 1, not the number unlocked; it changes when a turn
    // has ended.
    std::snprintf(count, sizeof(count), "%d/%d", m_current + 1, m_secretCount);
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    if (font.IsLoaded())
        font.DrawString(count, base.X + 240.0f - static_cast<float>(font.GetStringWidth(count)) / 2.0f,
                        base.Y + 30.0f, kCountInk, 0, false);
    MenuDrawLog::Write("secrets %s card %d slide %.1f icons y %.0f", count, GetSecretId(m_current), m_slide, m_iconsY);
    // At rest, icon 4 stands at 100 + 35 * 4 = 240, in line with the card's centre.
    for (int j = 0; j < kRowIcons; ++j)
        if (m_icons[j].Loaded)
            m_icons[j].Render(Vector2(base.X + 100.0f + 35.0f * static_cast<float>(j) + m_slide, base.Y + m_iconsY));
    if (m_icons[kLeftArrow].Loaded)
        m_icons[kLeftArrow].Render(Vector2(base.X + 95.0f, base.Y + m_iconsY));
    if (m_icons[kRightArrow].Loaded)
        m_icons[kRightArrow].Render(Vector2(base.X + 380.0f, base.Y + m_iconsY));
}
