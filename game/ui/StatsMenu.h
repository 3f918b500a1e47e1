#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// Five progress numbers of the save slot and four entries: the collection, the endings, the
// secrets and the bestiary. The secrets open a card of one achievement over the page, with a
// row of icons that slides through every achievement of "achievements.xml".
class StatsMenu
{
public:
    static constexpr int kAchievementCount = 404;
    static constexpr int kIconCount = 11;
    static constexpr int kRowIcons = 9;

    enum Entry : int
    {
        ENTRY_COLLECTION = 0,
        ENTRY_ENDINGS = 1,
        ENTRY_SECRETS = 2,
        ENTRY_BESTIARY = 3,
    };

    void Init(const ZIRK::Math::Vector2& origin);
    void ReloadGraphics();
    void UnloadImages();
    void Reset();
    void Update();
    void Render();
    // Reads the achievements' names and pictures; false when the file cannot be opened.
    bool ReadAchievements(const char* path);

    int GetCursor() const { return m_cursor; }
    bool IsSecretsOpen() const { return m_secretsOpen; }
    int GetAchievementCount() const { return m_achievementCount; }
    int GetCollectionCount() const { return m_collectionCount; }
    int GetCurrent() const { return m_current; }
    int GetSecretCount() const { return m_secretCount; }
    int GetSecretId(int index) const { return index >= 0 && index < m_secretCount ? m_secretIds[index] : -1; }
    float GetIconsY() const { return m_iconsY; }
    float GetSlide() const { return m_slide; }
    const ANM2& GetSprite() const { return m_sprite; }
    // One icon of the row; slot 4 is the centre.
    const ANM2& GetIcon(int slot) const { return m_icons[slot]; }
    // The playback speed of the card and icons after frames of holding left or right.
    static float HoldSpeed(int holdFrames);

private:
    struct AchievementInfo
    {
        int32_t Id = -1;
        std::string Gfx;
    };

    void LoadSprites();
    void CountProgress();
    void UpdatePage();
    void OpenSecrets();
    void UpdateSecrets();
    void TickSecrets();
    void HandleSecretsInput();
    void TurnCard();
    void SlideIcons();
    void SetIconAlpha(int icon, float alpha);
    void SetIcons();
    void ShowPicture(int index);
    bool Unlocked(int id) const;
    int WrapIndex(int index) const;
    void DrawNumber(uint32_t n, float x, float y);
    void RenderSecrets(const ZIRK::Math::Vector2& base);

    int m_achievementCount = 0;
    int m_collectionCount = 0;
    uint32_t m_counterA = 0;
    uint32_t m_counterB = 0;
    int m_cursor = 0;
    ZIRK::Math::Vector2 m_origin;
    ANM2 m_sprite;
    bool m_secretsOpen = false;
    float m_iconsY = 275.0f;
    float m_slide = 0.0f;
    int m_current = 0;
    int m_variant[kAchievementCount] = {};
    ANM2 m_card;
    ANM2 m_icons[kIconCount];
    AchievementInfo m_infos[kAchievementCount];
    int m_secretIds[kAchievementCount] = {};
    int m_secretCount = 0;
    int m_holdFrames = 0;
    float m_slideSpeed = 1.0f;
    bool m_opening = false;
};
