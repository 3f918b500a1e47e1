#pragma once

#include <cstdint>

class Entity_Player;

// Carries the player from one floor to the next: waits for the exit animation, fades to black
// over 50 logic frames, changes the floor at the end of the fade (the between-floor scene takes
// over from there), fades back in over 50 frames and hands control back once the player has
// arrived.
class StageTransition
{
public:
    enum eState : int32_t
    {
        STATE_IDLE = 0,
        STATE_WAITING = 1,
        STATE_FADING_OUT = 2,
        STATE_FADING_IN = 3,
        STATE_ARRIVING = 4,
    };
    enum eKind : int32_t
    {
        KIND_NORMAL = 0,
        KIND_ITEM_POSE = 1,
        KIND_TO_STAGE_11 = 2,
        KIND_TO_STAGE_12 = 3,
    };

    // What an update asks of the run around it.
    enum class Event : int32_t
    {
        None,
        // The fade-out began: looping sounds stop.
        FadeoutStarted,
        // The last frame of the fade-out: the floor changes and the between-floor scene is asked for.
        ChangeFloor,
        // The fade-in began: the new floor is entered.
        EnterFloor,
        // The fade-in ended: the floor's name is shown.
        FadedIn,
        // Waiting for the player's entry animation: the book overlay goes on.
        Arriving,
    };

    StageTransition() = default;
    StageTransition(const StageTransition&) = delete;
    StageTransition& operator=(const StageTransition&) = delete;

    // player: the first player, who is stopped and loses control until the end.
    void Start(Entity_Player* player, bool sameStage, int32_t kind);
    // Once per logic step while active.
    Event Update();
    // The black quad of the fades; nothing in the other states.
    void Render() const;
    // The run is left: back to idle at once.
    void Stop();
    // The floor starts at its last boss room instead: the player is let go at once.
    void EndAtBossRoom();

    bool IsActive() const { return m_state != STATE_IDLE; }
    int32_t GetState() const { return m_state; }
    uint32_t GetFrame() const { return m_frame; }
    bool IsSameStage() const { return m_sameStage != 0; }
    int32_t GetKind() const { return m_kind; }
    // The opacity of the black over the screen: rising while fading out, falling while fading
    // in, 0 otherwise.
    float GetFadeAlpha() const;

private:
    static constexpr uint32_t kFadeFrames = 50;
    static constexpr uint32_t kWaitFrames = 20;
    static constexpr uint32_t kItemPoseWaitFrames = 5;

    Event UpdateWaiting();
    Event UpdateFadingOut();
    Event UpdateFadingIn();
    Event UpdateArriving();
    void ShowPlayerArriving();

    int32_t m_state = STATE_IDLE;
    uint32_t m_frame = 0;
    Entity_Player* m_player = nullptr;
    uint8_t m_sameStage = 0;
    int32_t m_kind = KIND_NORMAL;
};
