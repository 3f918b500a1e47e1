/*
 * Moves one track through its animation and answers which frames and events are current. Position
 * is the time in ticks, and each layer and null track keeps an index into its own frame list that
 * follows it. Playing walks these indices forward only; seeking sets them back to 0 and walks
 * again. Triggers passed are gathered as bits in two masks, one for the latest step and one since
 * the last restart. Playback speed, layer states and names come from the owning sprite.
 */
#include "animation/Animation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "System/Log.h"
#include "animation/ANM2.h"

namespace {

// A whole tick of a position; values beyond the int range are held at its ends and NaN is 0.
int32_t WholeTick(double position)
{
    if (std::isnan(position))
        return 0;
    return static_cast<int32_t>(std::clamp(std::floor(position), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

int32_t LastTick(int32_t frameNum)
{
    return frameNum > INT32_MIN ? frameNum - 1 : INT32_MIN;
}

// Walks index forward to the frame that covers position. EndFrame is exclusive: with ends 3, 5 and
// 9, position 3 lands on index 1 and position 5 on index 2. Past the end the last frame stays, and
// an index of -1 is left alone.
template <typename Frame>
void AdvanceTrackFrame(int32_t& index, const Frame* frames, uint32_t frameCount, double position)
{
    while (index >= 0 && static_cast<uint32_t>(index) + 1 < frameCount && position >= frames[index].EndFrame)
        ++index;
}

} // namespace

Animation::Animation(ANM2* owner) : Owner(owner)
{
    // The frame arrays have no initial values of their own; this fills them with -1.
    SetAnimationData(nullptr);
}

void Animation::CopyStateFrom(const Animation& other)
{
    Data = other.Data;
    std::copy(std::begin(other.LayerFrame), std::end(other.LayerFrame), std::begin(LayerFrame));
    std::copy(std::begin(other.NullFrame), std::end(other.NullFrame), std::begin(NullFrame));
    Position = other.Position;
    Playing = other.Playing;
    EventsThisFrame = other.EventsThisFrame;
    EventsSinceStart = other.EventsSinceStart;
}

void Animation::SwapState(Animation& other)
{
    // Owner stays out of the exchange, because each track must go on reading the speed, layers and
    // names of the sprite it sits in.
    std::swap(Data, other.Data);
    std::swap(LayerFrame, other.LayerFrame);
    std::swap(NullFrame, other.NullFrame);
    std::swap(Position, other.Position);
    std::swap(Playing, other.Playing);
    std::swap(EventsThisFrame, other.EventsThisFrame);
    std::swap(EventsSinceStart, other.EventsSinceStart);
}

void Animation::SetAnimationData(const AnimationData* data)
{
    Data = data;
    std::fill(std::begin(LayerFrame), std::end(LayerFrame), -1);
    std::fill(std::begin(NullFrame), std::end(NullFrame), -1);
    // One tick before the start, so that advancing from here also fires the triggers of tick 0.
    Position = -1.0f;
    Playing = false;
    EventsThisFrame = 0;
    EventsSinceStart = 0;
}

uint32_t Animation::LayerTrackCount() const
{
    // Tracks beyond the fixed size of LayerFrame are ignored; the loops over layer tracks rely on
    // this limit.
    return Data != nullptr ? std::min(Data->LayerAnimationCount, AnmLimits::kLayerTracks) : 0;
}

uint32_t Animation::NullTrackCount() const
{
    return Data != nullptr ? std::min(Data->NullAnimationCount, AnmLimits::kNullTracks) : 0;
}

// Playing is left as it is, which lets Update use this to loop. The masks are cleared before the
// triggers of tick 0 fire, so WasEventTriggered covers only the current pass of a loop.
void Animation::Restart()
{
    Position = 0.0f;
    EventsThisFrame = 0;
    EventsSinceStart = 0;
    UpdateTriggers();
    std::fill(LayerFrame, LayerFrame + LayerTrackCount(), 0);
    std::fill(NullFrame, NullFrame + NullTrackCount(), 0);
}

void Animation::UpdateTriggers()
{
    // Only a trigger exactly on the position fires; at 2.5 there is none.
    FireTriggers(Position, Position);
}

void Animation::FireTriggers(double first, double last)
{
    if (Data == nullptr)
    {
        Log(LOG_ASSERT, "AnimationData is NULL\n");
        return;
    }
    for (uint32_t i = 0; i < Data->TriggerCount; ++i)
    {
        const AnmTrigger& trigger = Data->Triggers[i];
        const double tick = static_cast<float>(trigger.AtFrame);
        if (tick < first || tick > last)
            continue;
        // The mask keeps the shift below 32, so ids wrap around: id 33 sets bit 1.
        const uint32_t bit = 1u << (static_cast<uint32_t>(trigger.EventId) & 31u);
        EventsThisFrame |= bit;
        EventsSinceStart |= bit;
    }
}

void Animation::AdvanceLayerFrame(uint32_t trackIndex, double position)
{
    if (trackIndex >= LayerTrackCount())
    {
        Log(LOG_ASSERT, "id out of bounds\n");
        return;
    }
    const AnmLayerAnimation& track = Data->LayerAnimations[trackIndex];
    AdvanceTrackFrame(LayerFrame[trackIndex], track.Frames, track.FrameCount, position);
}

void Animation::AdvanceNullFrame(uint32_t trackIndex, double position)
{
    if (trackIndex >= NullTrackCount())
    {
        Log(LOG_ASSERT, "id out of bounds\n");
        return;
    }
    const AnmNullAnimation& track = Data->NullAnimations[trackIndex];
    AdvanceTrackFrame(NullFrame[trackIndex], track.Frames, track.FrameCount, position);
}

// Moves forward to a whole tick. A tick behind the position is reported, and neither the position
// nor the tracks step back for it.
void Animation::AdvancePosition(int32_t tick)
{
    const int32_t current = WholeTick(Position);
    if (tick < current)
        Log(LOG_ASSERT, "Animation::AdvancePosition cannot go backward (new: %d, cur: %d)\n", tick, current);
    EventsThisFrame = 0;
    // Every whole tick passed fires its triggers once, also when one step passes several.
    if (static_cast<double>(tick) > Position)
    {
        // From position 2.7 to tick 5 this fires ticks 3, 4 and 5. Tick 2 was passed earlier and
        // must not fire again, so the old position is needed here before it is overwritten.
        FireTriggers(std::floor(static_cast<double>(Position)) + 1.0, tick);
        Position = static_cast<float>(tick);
    }
    for (uint32_t i = 0; i < LayerTrackCount(); ++i)
        AdvanceLayerFrame(i, tick);
    for (uint32_t i = 0; i < NullTrackCount(); ++i)
        AdvanceNullFrame(i, tick);
}

void Animation::SeatTracks(double position)
{
    for (uint32_t i = 0; i < LayerTrackCount(); ++i)
    {
        // The walk only goes forward, so starting from the first frame is what makes seeking
        // backward possible.
        LayerFrame[i] = 0;
        AdvanceLayerFrame(i, position);
    }
    for (uint32_t i = 0; i < NullTrackCount(); ++i)
    {
        NullFrame[i] = 0;
        AdvanceNullFrame(i, position);
    }
}

// Unlike AdvancePosition, a seek fires only the triggers of the tick it lands on, not those it
// jumps over. EventsSinceStart keeps the earlier ones.
void Animation::SetFrame(float tick)
{
    if (Data == nullptr)
    {
        Log(LOG_ASSERT, "AnimationData is NULL\n");
        return;
    }
    EventsThisFrame = 0;
    // With a FrameNum of 10, tick 50 is held at position 10.
    Position = std::min(static_cast<float>(Data->FrameNum), tick);
    UpdateTriggers();
    // Tracks are seated by the unclamped tick.
    SeatTracks(tick);
}

// Reseats one layer by itself. Position and the other tracks stay, and later advances carry the
// layer on from this frame.
void Animation::SetLayerFrame(int32_t layerId, int32_t tick)
{
    if (layerId < 0 || static_cast<size_t>(layerId) >= Owner->LayerStates.size() || layerId >= static_cast<int32_t>(AnmLimits::kLayers))
    {
        Log(LOG_ASSERT, "LayerId out of bounds\n");
        return;
    }
    const int32_t trackIndex = Data != nullptr ? Data->LayerIndexById[layerId] : -1;
    if (trackIndex < 0)
    {
        Log(LOG_ASSERT, "id out of bounds\n");
        return;
    }
    LayerFrame[trackIndex] = 0;
    AdvanceLayerFrame(static_cast<uint32_t>(trackIndex), tick);
}

void Animation::Update()
{
    if (Data == nullptr || !Playing)
        return;
    const double next = static_cast<double>(Position) + Owner->PlaybackSpeed;
    const int32_t tick = WholeTick(next);
    if (tick < Data->FrameNum)
    {
        AdvancePosition(tick);
        // AdvancePosition leaves whole ticks, so the fraction is put back afterwards; without it a
        // speed of 0.5 would never get past the next tick. Setting it earlier would hide the ticks
        // passed from the triggers.
        Position = static_cast<float>(next);
    }
    else if (Data->Loop)
    {
        // The overshoot is dropped: 9.5 plus 1 in a 10-tick loop restarts at 0, not at 0.5.
        Restart();
    }
    else
    {
        // A one-shot stops on its last tick, 9 of 10, so its last frames stay current.
        AdvancePosition(LastTick(Data->FrameNum));
        Playing = false;
    }
}

const AnmLayerFrame* Animation::GetLayerFrame(int32_t layerId) const
{
    if (Data == nullptr)
    {
        Log(LOG_ASSERT, "AnimationData is NULL\n");
        return nullptr;
    }
    if (layerId < 0 || static_cast<size_t>(layerId) >= Owner->LayerStates.size() || layerId >= static_cast<int32_t>(AnmLimits::kLayers))
    {
        Log(LOG_ASSERT, "LayerId out of bounds\n");
        return nullptr;
    }
    const int32_t trackIndex = Data->LayerIndexById[layerId];
    if (trackIndex < 0 || static_cast<uint32_t>(trackIndex) >= LayerTrackCount())
        return nullptr;
    const AnmLayerAnimation& track = Data->LayerAnimations[trackIndex];
    const int32_t frame = LayerFrame[trackIndex];
    // Covers both the -1 of a track that was not started and a track without frames.
    if (frame < 0 || static_cast<uint32_t>(frame) >= track.FrameCount)
        return nullptr;
    return &track.Frames[frame];
}

const AnmFrame* Animation::GetNullFrame(int32_t nullId) const
{
    if (Data == nullptr)
    {
        Log(LOG_ASSERT, "AnimationData is NULL\n");
        return nullptr;
    }
    for (uint32_t i = 0; i < NullTrackCount(); ++i)
    {
        const AnmNullAnimation& track = Data->NullAnimations[i];
        const int32_t frame = NullFrame[i];
        // A matching track without a current frame is passed over, so a later track of the same
        // null can still answer.
        if (track.NullId == nullId && frame >= 0 && static_cast<uint32_t>(frame) < track.FrameCount)
            return &track.Frames[frame];
    }
    return nullptr;
}

const AnmFrame* Animation::GetNullFrame(std::string_view nullName) const
{
    for (uint32_t i = 0; i < Owner->NullNameCount; ++i)
    {
        if (Owner->NullNames[i] == nullName)
            return GetNullFrame(static_cast<int32_t>(i));
    }
    return nullptr;
}

int32_t Animation::EventIndex(std::string_view eventName) const
{
    // The event masks have 32 bits, so later names cannot be told apart and count as unknown.
    const uint32_t count = std::min<uint32_t>(Owner->EventNameCount, 32);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (Owner->EventNames[i] == eventName)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool Animation::IsEventTriggered(std::string_view eventName) const
{
    const int32_t index = EventIndex(eventName);
    // The index is checked first, because shifting by -1 is undefined.
    return index >= 0 && (EventsThisFrame & (1u << index)) != 0;
}

bool Animation::WasEventTriggered(std::string_view eventName) const
{
    const int32_t index = EventIndex(eventName);
    return index >= 0 && (EventsSinceStart & (1u << index)) != 0;
}

std::string_view Animation::GetName() const
{
    return Data != nullptr ? std::string_view(Data->Name) : std::string_view();
}

bool Animation::IsLooping() const
{
    return Data != nullptr && Data->Loop;
}
