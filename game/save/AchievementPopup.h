#pragma once

#include <cstdint>
#include <string>

#include "animation/ANM2.h"

// A sheet of paper with an achievement's picture that drops in over the screen; achievements
// unlocked in a row wait in a queue and show one after another.
class AchievementPopup
{
public:
    static constexpr int32_t kAchievementCount = 404;

    enum State : int32_t
    {
        STATE_IDLE = 0,
        STATE_APPEARING = 1,
        STATE_SHOWING = 2,
        STATE_DISAPPEARING = 3,
    };

    struct AchievementInfo
    {
        int32_t Id = 0;
        std::string Text;
        std::string Gfx;
    };

    void LoadSprites();
    // False only when the file cannot be opened.
    bool LoadXml(const char* path);
    // Each achievement unlocks once, so the queue never holds more than every id.
    void Queue(int32_t id);
    void Update();
    bool IsShowing() const { return m_state != STATE_IDLE; }
    State GetState() const { return m_state; }
    int32_t GetCurrent() const { return m_current; }
    int32_t GetQueuedCount() const { return m_queued; }
    const AchievementInfo& GetInfo(int32_t id) const { return m_infos[id >= 0 && id < kAchievementCount ? id : 0]; }

    // The paper being shown; the Manager draws it over every state.
    ANM2 sprite;
    // Set while a cutscene plays over the popups: nothing shows or advances.
    uint8_t suppressed = 0;

private:
    void ShowNext();
    bool ConfirmPressed() const;
    bool AnimationDone(const char* name) const;

    int32_t m_queue[kAchievementCount] = {};
    int32_t m_head = 0;
    int32_t m_queued = 0;
    int32_t m_current = 0;
    int32_t m_timer = 0;
    State m_state = STATE_IDLE;
    AchievementInfo m_infos[kAchievementCount];
};
