/*
 * Holds the overlay's resources and run state, and leads each logic step and each drawn frame
 * through the panels. Update and Render both store the frame they are given in m_frame before
 * anything else, because GetPlayer, GetNumPlayers and the panel methods read the run from there.
 * Update writes the heart records and counts the timers down; Render then draws from that state.
 * The HUD offset is turned into one factor k per frame and passed to the panels, which shift their
 * positions by it.
 */
#include "ui/HUD.h"

#include <algorithm>

#include "Graphics/DisplayValues.h"
#include "Graphics/ProceduralImageBase.h"
#include "app/Options.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "ui/Minimap.h"
#include "core/ResourcePaths.h"
#include "mods/ModManager.h"
#include "ui/HudDrawLog.h"

using ZIRK::Math::Vector2;

namespace {

// Loaded in this order; each may be missing, and the fallbacks of the texts cover that.
constexpr const char* kSmallFontPath = "font/MPlus_10r.fnt";
constexpr const char* kTitleFontPath = "font/MPlus_12b.fnt";
constexpr const char* kSmallFontKRPath = "font/KR_Font12.fnt";
constexpr const char* kTitleFontKRPath = "font/KR_Font14.fnt";
constexpr const char* kBannerFontKRPath = "font/KR_VeldFont14.fnt";
constexpr const char* kBannerFontPath = "font/KettlebyFont10.fnt";
constexpr const char* kBossBarImagePath = "gfx/ui/ui_bosshealthbar.png";

void LoadFont(ZIRK::Graphics::Font& font, const char* path)
{
    font.Load(g_ModManager.ResolveResourcePath(path).c_str());
}

// Timers rest at -1, not 0: one started at 8 passes through 7 to 0 and stops at -1 after nine
// calls, so a test for >= 0 still holds at 0.
void CountDown(int32_t& timer)
{
    if (timer >= 0)
        --timer;
}

// An option of 1 gives 0, 0.25 gives 0.75 and 0 gives 1. Without options the factor is 0, the same
// as for a full offset.
float HudOffsetFactor(const OptionValues* options)
{
    return options != nullptr ? 1.0f - std::clamp(options->HudOffset, 0.0f, 1.0f) : 0.0f;
}

} // namespace

HUD::HUD() = default;
HUD::~HUD() = default;

void HUD::Reset()
{
    ActiveItemId = 0;
    SecondActiveItemId = 0;
    TrinketIds[0] = TrinketIds[1] = 0;
    ChargeFlashTimer = -1;
    // Exactly -1 means no bar; ShowBossHealth compares with this value to notice a bar appearing.
    BossHealth = -1.0f;
    BossHitTimer = -1;
    BossAppearTimer = -1;
    BossBarAtBottom = false;
    for (int32_t i = 0; i < kMaxPlayers; ++i)
    {
        // A fresh record has index 0, so the index must be written again after the assignment;
        // otherwise all the records would follow the first player.
        Hearts[i] = PlayerHearts();
        Hearts[i].PlayerIndex = static_cast<int16_t>(i);
    }
    m_recentItemIcons.clear();
    Visible = true;
    std::fill(std::begin(StatDeltaTimers), std::end(StatDeltaTimers), 0);
    std::fill(std::begin(StatDeltas), std::end(StatDeltas), 0.0f);
    // The negative speed alone marks the whole array as unset, so the other entries may keep their
    // old numbers.
    PreviousStats[StatSpeed] = -1.0f;
}

void HUD::ResetTextState()
{
    m_streakSprite.Stop();
    m_fortunePaperSprite.Stop();
    ItemTextTitle.clear();
    ItemTextSubtitle.clear();
}

void HUD::LoadResources()
{
    // Repeated calls do nothing until UnloadResources clears the flag.
    if (m_resourcesLoaded)
        return;
    LoadFont(m_smallFont, kSmallFontPath);
    LoadFont(m_titleFont, kTitleFontPath);
    LoadFont(m_smallFontKR, kSmallFontKRPath);
    LoadFont(m_titleFontKR, kTitleFontKRPath);
    LoadFont(m_bannerFontKR, kBannerFontKRPath);
    LoadFont(m_bannerFont, kBannerFontPath);
    m_heartsSprite.Load("gfx/ui/ui_hearts.anm2", true);
    m_pickupsSprite.Load("gfx/ui/hudpickups.anm2", true);
    m_chargeBarSprite.Load("gfx/ui/ui_chargebar.anm2", true);
    m_statsSprite.Load("gfx/ui/hudstats.anm2", true);
    // The fourth value is alpha, which makes the statistics sprite half transparent.
    m_statsSprite.SetColor(ColorMod(1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f));
    m_bossHealthBarImage = ResourcePaths::LoadImage(kBossBarImagePath);
    m_streakSprite.Load("gfx/ui/ui_streak.anm2", true);
    m_fortunePaperSprite.Load("gfx/ui/ui_FortunePaper.anm2", true);
    m_babySelectSprite.Load("gfx/ui/babyselect.anm2", true);
    m_babySelectSprite.Play(m_babySelectSprite.GetDefaultAnimation(), true);
    m_cardsPillsSprite.Load("gfx/ui/ui_cardspills.anm2", true);
    m_cardFrontsSprite.Load("gfx/ui/ui_cardfronts.anm2", true);
    m_textSurface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        kTextSurfaceWidth, kTextSurfaceHeight, "HUD Item Text Surface", ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 0.0f));
    m_resourcesLoaded = true;
}

void HUD::UnloadResources()
{
    for (ZIRK::Graphics::Font* font :
         {&m_titleFont, &m_smallFont, &m_titleFontKR, &m_bannerFontKR, &m_smallFontKR, &m_bannerFont})
        font->Unload();
    for (ANM2* sprite : {&m_chargeBarSprite, &m_heartsSprite, &m_pickupsSprite, &m_streakSprite, &m_fortunePaperSprite, &m_statsSprite,
                         &m_babySelectSprite, &m_cardsPillsSprite, &m_cardFrontsSprite})
        sprite->Reset();
    // Assigning an empty handle gives up this HUD's hold on the image.
    m_bossHealthBarImage = ZIRK::Graphics::ImageHandle();
    m_textSurface = ZIRK::Graphics::ProceduralImageHandle();
    m_activeItemIcon = ZIRK::Graphics::ImageHandle();
    m_secondActiveItemIcon = ZIRK::Graphics::ImageHandle();
    m_trinketIcons[0] = m_trinketIcons[1] = ZIRK::Graphics::ImageHandle();
    m_recentItemIcons.clear();
    m_garbledSource = nullptr;
    m_resourcesLoaded = false;
}

// The count is checked first, so the manager is not asked for a player while it has none. The
// index is passed on as it is.
Entity_Player* HUD::GetPlayer(int32_t index) const
{
    return m_frame.Players != nullptr && m_frame.Players->GetNumPlayers() > 0 ? m_frame.Players->GetPlayer(index) : nullptr;
}

int32_t HUD::GetNumPlayers() const
{
    return m_frame.Players != nullptr ? m_frame.Players->GetNumPlayers() : 0;
}

void HUD::Update(const HudFrame& frame)
{
    m_frame = frame;
    // Needs m_frame to be stored already. Players beyond the fourth have no heart record, hence
    // the cap.
    const int32_t players = std::min(GetNumPlayers(), kMaxPlayers);
    for (int32_t i = 0; i < players; ++i)
        UpdatePlayerHearts(Hearts[i]);
    CountDown(ChargeFlashTimer);
    CountDown(BossHitTimer);
    CountDown(BossAppearTimer);
    const Entity_Player* first = GetPlayer(0);
    if (first != nullptr)
        UpdateItemIcons(*first);
    // Runs without a player too, so a text overlay is not tied to one being present.
    UpdateTextOverlays();
    if (first != nullptr)
        UpdateStats(*first);
}

// Everything but the hearts is the first player's.
void HUD::Render(const HudFrame& frame)
{
    // Stored before the early returns, so m_frame is current even when nothing is drawn.
    m_frame = frame;
    if (!Visible || m_frame.NoHud)
        return;
    const Entity_Player* player = GetPlayer(0);
    if (player == nullptr)
        return;
    const float k = HudOffsetFactor(m_frame.Options);
    RenderRecentItems(k);
    if (m_frame.Map != nullptr)
        m_frame.Map->Render(m_frame);
    RenderActiveItems(*player, k);
    // Has to come before the statistics, whose top depends on the last row used. With k = 0 and no
    // status row that row is at 68, so the panel starts at 84.
    const float lastRow = RenderPickups(*player, k);
    RenderStats(lastRow + 16.0f, k);
    RenderTrinkets(k);
    RenderPocketItems(*player, k);
    RenderTextOverlays();
    RenderHearts(k);
    RenderBossBar(k);
}

ZIRK::Math::Vector2 HUD::HeartsAnchor(int32_t playerIndex, float k)
{
    // A negative coordinate counts from the right or bottom edge. For k from 0 to 1 no entry
    // changes sign: the second player's x runs from -135 to -111, so the tests below pick the same
    // edge for any offset.
    const Vector2 anchors[kMaxPlayers] = {{68.0f - 20.0f * k, 24.0f - 12.0f * k},
                                          {-135.0f + 24.0f * k, 24.0f - 12.0f * k},
                                          {80.0f - 22.0f * k, -33.0f + 6.0f * k},
                                          {-135.0f + 16.0f * k, -33.0f + 6.0f * k}};
    Vector2 anchor = anchors[std::clamp(playerIndex, 0, kMaxPlayers - 1)];
    if (anchor.X < 0.0f)
        anchor.X += ZIRK::Graphics::ScreenWidth;
    if (anchor.Y < 0.0f)
        anchor.Y += ZIRK::Graphics::ScreenHeight;
    return anchor;
}

void HUD::RenderHearts(float k)
{
    // The same cap as in Update, so only records filled there are drawn.
    const int32_t players = std::min(GetNumPlayers(), kMaxPlayers);
    for (int32_t i = 0; i < players; ++i)
        RenderPlayerHearts(Hearts[i], m_heartsSprite, HeartsAnchor(i, k));
}
