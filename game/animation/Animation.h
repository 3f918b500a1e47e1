#pragma once

#include <cstdint>
#include <string_view>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "animation/AnimationData.h"
#include "animation/AnmLimits.h"

class ANM2;
struct AnmLayerState;

// The playback state of one track of a sprite: the current animation, the tick position
// and the frame of every layer and null track. Time advances in ticks, one Update per
// logic step, by the owner's playback speed.
class Animation
{
public:
    explicit Animation(ANM2* owner);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Takes every member of other except the owner.
    void CopyStateFrom(const Animation& other);
    // Exchanges every member except the owners.
    void SwapState(Animation& other);

    void SetAnimationData(const AnimationData* data);
    void Restart();
    void UpdateTriggers();
    void AdvanceLayerFrame(uint32_t trackIndex, double position);
    void AdvanceNullFrame(uint32_t trackIndex, double position);
    void AdvancePosition(int32_t tick);
    void SetFrame(float tick);
    void SetLayerFrame(int32_t layerId, int32_t tick);
    void Update();

    const AnmLayerFrame* GetLayerFrame(int32_t layerId) const;
    const AnmFrame* GetNullFrame(int32_t nullId) const;
    const AnmFrame* GetNullFrame(std::string_view nullName) const;
    bool IsEventTriggered(std::string_view eventName) const;
    bool WasEventTriggered(std::string_view eventName) const;
    std::string_view GetName() const;
    bool IsLooping() const;

    // Queues one quad for every layer track of the current animation, the first lowest. The
    // clamps are the screen pixels cut from the left and top, and from the right and bottom.
    void Render(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& topLeftClamp,
                const ZIRK::Math::Vector2& bottomRightClamp);
    void RenderLayer(const ZIRK::Math::Vector2& position, uint32_t trackIndex, const ZIRK::Math::Vector2& topLeftClamp,
                     const ZIRK::Math::Vector2& bottomRightClamp);
    // The colour of the lowest layer whose texel under point reaches the alpha threshold,
    // for the sprite drawn at renderPosition; (0, 0, 0, 0) when none.
    ZIRK::Graphics::Color GetTexel(const ZIRK::Math::Vector2& point, const ZIRK::Math::Vector2& renderPosition,
                                   float threshold) const;

    ANM2* Owner;
    const AnimationData* Data = nullptr;
    int32_t LayerFrame[AnmLimits::kLayerTracks];
    int32_t NullFrame[AnmLimits::kNullTracks];
    float Position = -1.0f;
    bool Playing = false;
    uint32_t EventsThisFrame = 0;
    uint32_t EventsSinceStart = 0;

private:
    uint32_t LayerTrackCount() const;
    uint32_t NullTrackCount() const;
    void SeatTracks(double position);
    // Fires the triggers of every whole tick from first to last.
    void FireTriggers(double first, double last);
    int32_t EventIndex(std::string_view eventName) const;
    // The current frame of a layer track and the sprite's state of its layer; false when the
    // track has no current frame or names no layer of the sprite.
    bool FindTrackLayer(uint32_t trackIndex, const AnmLayerFrame*& frame, AnmLayerState*& state) const;
    bool SampleLayer(const ZIRK::Math::Vector2& point, const ZIRK::Math::Vector2& position, const AnmLayerFrame& frame,
                     const AnmLayerState& state, float threshold, ZIRK::Graphics::Color& colour) const;
    // The drawing position moved by the game's screen shake.
    static ZIRK::Math::Vector2 ShakenPosition(const ZIRK::Math::Vector2& position);
};
