#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Graphics/Font.h"
#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "ui/HudFrame.h"

class Entity_Player;

// The in-run overlay: the players' hearts, the first player's pickups, items and statistics,
// the boss bar, the minimap and two text overlays (the streak banner and the fortune paper).
// Text is rendered into one surface when it is shown, so each frame draws it as one quad.
class HUD
{
public:
    static constexpr int32_t kMaxPlayers = 4;
    static constexpr int32_t kHeartSlots = 12;
    static constexpr int32_t kStatCount = 8;
    // UTF-16 code units kept of one overlay line.
    static constexpr uint32_t kTextUnits = 100;
    static constexpr uint32_t kTextSurfaceWidth = 400;
    static constexpr uint32_t kTextSurfaceHeight = 128;

    struct HeartSlot
    {
        bool Visible = false;
        // Animation names of the hearts sprite; they point at string literals.
        const char* Animation = "";
        bool HasOverlay = false;
        const char* OverlayAnimation = "";
        // Also marks a filled slot while the slots are built.
        bool Golden = false;
    };

    struct PlayerHearts
    {
        int16_t PlayerIndex = 0;
        // The low-health pulse, 0..255.
        int16_t Flash = 0;
        HeartSlot Slots[kHeartSlots];
    };

    // Speed, range, tears (whole frames), shot speed, damage, luck, devil and angel chance.
    enum StatId : int32_t
    {
        StatSpeed,
        StatRange,
        StatTears,
        StatShotSpeed,
        StatDamage,
        StatLuck,
        StatDevilChance,
        StatAngelChance,
    };

    HUD();
    ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // Clears the run state (HUD.cpp).
    void Reset();
    // Forgets the texts it was showing.
    void ResetTextState();
    void LoadResources();
    void UnloadResources();
    bool AreResourcesLoaded() const { return m_resourcesLoaded; }
    // One logic step and one frame's drawing, with the run as the game hands it down.
    void Update(const HudFrame& frame);
    void Render(const HudFrame& frame);

    // Text overlays (HUD_Text.cpp). Texts are cut at kTextUnits UTF-16 units.
    void ShowItemText(const std::string& title, const std::string& subtitle, bool sticky = false,
                      bool alternate = false);
    void ShowStreakText(const char16_t* title, const char16_t* subtitle, bool sticky, bool alternate);
    // Lets a banner that is entering or staying leave.
    void HideStreakText();
    void ShowText(const std::string& line1, const std::string& line2, const std::string& line3);
    void RenderTextOverlays();
    ANM2& GetStreakSprite() { return m_streakSprite; }
    ANM2& GetFortunePaperSprite() { return m_fortunePaperSprite; }

    // Hearts (HUD_Hearts.cpp).
    static void FillHeartSlots(HeartSlot* slots, int32_t count, const Entity_Player& player);
    void UpdatePlayerHearts(PlayerHearts& record);
    void RenderPlayerHearts(const PlayerHearts& record, ANM2& sprite, const ZIRK::Math::Vector2& position);
    // Where player i's hearts sit for a HUD offset k (1 − the option).
    static ZIRK::Math::Vector2 HeartsAnchor(int32_t playerIndex, float k);

    // The bosses' share of health left, -1 for none (HUD_Counters.cpp).
    void ShowBossHealth(float fraction);

    // The pickup display comes into view (show state 1) unless it is being hidden (2).
    void WakePickupDisplay()
    {
        if (PickupShowState != 2)
        {
            PickupShowState = 1;
            PickupShowTimer = 2;
        }
    }
    // Kept out of view while the screen fades.
    void HidePickupDisplay()
    {
        PickupShowState = 2;
        PickupShowTimer = 2;
    }

    PlayerHearts Hearts[kMaxPlayers];
    int32_t ActiveItemId = 0;
    int32_t SecondActiveItemId = 0;
    int32_t TrinketIds[2] = {};
    // -1 while idle; the player sets it when a charge completes.
    int32_t ChargeFlashTimer = -1;
    // -1 when no boss bar is shown, else the bosses' share of health left.
    float BossHealth = -1.0f;
    int32_t BossHitTimer = -1;
    int32_t BossAppearTimer = -1;
    bool BossBarAtBottom = false;
    // Cleared while a room transition runs; nothing is drawn then.
    bool Visible = true;
    float CurrentStats[kStatCount] = {};
    // Unset while its speed is negative.
    float PreviousStats[kStatCount] = {-1.0f};
    float StatDeltas[kStatCount] = {};
    int32_t StatDeltaTimers[kStatCount] = {};
    // The pickup display: 0 idle, 1 showing, 2 hidden; the timer counts its animation.
    int32_t PickupShowState = 0;
    int32_t PickupShowTimer = 0;
    // The streak's lines as last shown, in UTF-8.
    std::string ItemTextTitle;
    std::string ItemTextSubtitle;

private:
    // HUD_Text.cpp
    ZIRK::Graphics::Font* TitleFont();
    ZIRK::Graphics::Font* SubtitleFont(bool alternate);
    void BeginTextSurface();
    void EndTextSurface();
    void UpdateTextOverlays();
    void DrawTextSurfaceAt(ANM2& sprite, float anchorY, float textDrop);

    // HUD_Items.cpp
    void UpdateItemIcons(const Entity_Player& player);
    void UpdateStats(const Entity_Player& player);
    void ReadStats(const Entity_Player& player, float* stats) const;
    void RenderRecentItems(float k);
    void RenderActiveItems(const Entity_Player& player, float k);
    void RenderChargeBar(const ZIRK::Math::Vector2& position, int32_t charge, int32_t maxCharge, int32_t battery,
                         float subFraction, float alpha, bool flash);
    void RenderStats(float top, float k);

    // HUD_Counters.cpp
    float RenderPickups(const Entity_Player& player, float k);
    void RenderTrinkets(float k);
    void RenderGoalMark(const ZIRK::Math::Vector2& at);
    void RenderBossBar(float k);

    void RenderHearts(float k);
    // HUD_Pockets.cpp: the first player's cards and pills; a pill's id is its colour.
    void RenderPocketItems(const Entity_Player& player, float k);
    void RenderPocketIcon(int32_t id, bool isCard, const ZIRK::Math::Vector2& at, bool large);
    void RenderPocketName(int32_t id, bool isCard, const ZIRK::Math::Vector2& slot);
    const char* PocketItemName(int32_t id, bool isCard) const;
    const char* GarbledPocketName(const char* name);
    // The player at index (the first for one out of range), null without players.
    Entity_Player* GetPlayer(int32_t index) const;
    int32_t GetNumPlayers() const;

    ZIRK::Graphics::Font m_titleFont;
    ZIRK::Graphics::Font m_smallFont;
    ZIRK::Graphics::Font m_titleFontKR;
    ZIRK::Graphics::Font m_bannerFontKR;
    ZIRK::Graphics::Font m_smallFontKR;
    ZIRK::Graphics::Font m_bannerFont;
    ANM2 m_chargeBarSprite;
    ANM2 m_heartsSprite;
    ANM2 m_pickupsSprite;
    ANM2 m_streakSprite;
    ANM2 m_fortunePaperSprite;
    ANM2 m_statsSprite;
    ANM2 m_babySelectSprite;
    ANM2 m_cardsPillsSprite;
    ANM2 m_cardFrontsSprite;
    ZIRK::Graphics::ImageHandle m_bossHealthBarImage;
    ZIRK::Graphics::ProceduralImageHandle m_textSurface;
    ZIRK::Graphics::ImageHandle m_activeItemIcon;
    ZIRK::Graphics::ImageHandle m_secondActiveItemIcon;
    ZIRK::Graphics::ImageHandle m_trinketIcons[2];
    std::map<int32_t, ZIRK::Graphics::ImageHandle> m_recentItemIcons;
    bool m_resourcesLoaded = false;
    // The last pocket name garbled by its special seed, and the text it came from.
    const char* m_garbledSource = nullptr;
    std::string m_garbledName;
    // The run as the last step or frame handed it down.
    HudFrame m_frame;
};
