#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"

class ContentXmlDocument;
class Entity_Player;

// Moves the player from the current room to another: the old room is drawn into one surface,
// the floor switches rooms half-way, the new room into a second surface, and for a few frames
// the two slide or fade over the screen. A room with a live boss shows the versus screen.
class RoomTransition
{
public:
    enum eState : int32_t
    {
        STATE_IDLE = 0,
        STATE_STARTING = 1,
        STATE_FIRST_HALF = 2,
        STATE_SECOND_HALF = 3,
        STATE_FINISHING = 4,
    };
    static constexpr int32_t kPortraitCount = 74;

    struct BossPortrait
    {
        int32_t ID = 0;
        std::string Name;
        std::string NameImage;
        std::string Portrait;
        float OffsetX = 0.0f;
        float OffsetY = 0.0f;
    };

    RoomTransition();
    RoomTransition(const RoomTransition&) = delete;
    RoomTransition& operator=(const RoomTransition&) = delete;

    // Makes both surfaces anew at the render surfaces' size.
    void CreateSurfaces();
    // False once the render size changed since the surfaces were made.
    bool SurfacesFitRenderSize() const;
    // False when the file cannot be opened.
    bool LoadBossPortraits(const char* path);
    // The portraits of a parsed file; records with an id outside 1..72 are dropped.
    void ReadBossPortraits(const ContentXmlDocument& document);
    // Begins a transition; a new start restarts whatever ran.
    void Start(int32_t roomIndex, int32_t direction, int32_t type);
    void Update();
    // Switches the floor to the target room half-way through.
    void change_room();
    void Render();
    // The floor sent the player elsewhere than the door led: the slide becomes a plain one.
    void MarkRedirected();
    // While the versus screen shows, the skip action ends it on the next step.
    void HandleSkipInput();
    // The opacity the minimap's labels take while a fade runs.
    float GetFadeAlpha() const;
    bool IsTeleport() const;
    bool IsFade() const;
    // An empty record for an id outside 0..72.
    const BossPortrait& GetBossPortrait(int32_t id) const;

    int32_t State = STATE_IDLE;
    int32_t Frame = 0;
    int32_t Duration = 0;
    float Progress = 0.0f;
    int32_t Direction = -1;
    int32_t TargetRoomIndex = 0;
    int32_t Type = 0;
    ZIRK::Graphics::ProceduralImageHandle OldRoomSurface;
    ZIRK::Graphics::ProceduralImageHandle NewRoomSurface;
    ANM2 VersusSprite;
    ZIRK::Math::Vector2 ScrollGap;
    bool ShowVersus = false;

private:
    void UpdateStarting(Entity_Player* player);
    void UpdateFirstHalf();
    void UpdateSecondHalf(Entity_Player* player);
    void UpdateFinishing(Entity_Player* player);
    // True once the player plays no extra animation. One that never ends (a looping one, or
    // a lost controller, whose update stops before the animation bookkeeping) is cut after a while.
    bool PlayerAnimationEnded(Entity_Player* player);
    // The slide from the current room's cell to the target's, in points.
    ZIRK::Math::Vector2 SlideDistance() const;
    // The item the type hands over at the end is held up; false for a type without one.
    bool HoldUpReward(Entity_Player* player) const;
    // An exit-point change sets the player down on the floor's exit point in the new room.
    void PlaceOnExitPoint(Entity_Player* player);
    void ShowVersusScreen(int32_t bossId, int32_t secondBossId);
    void DrawRoomInto(const ZIRK::Graphics::ProceduralImageHandle& surface);
    void RenderFade(float width, float height);
    void RenderSlide(float width, float height);

    std::array<BossPortrait, kPortraitCount> m_bossPortraits;
    int32_t m_animationWaitFrames = 0;
};
