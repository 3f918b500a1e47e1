/*
 * Drives a sprite's two tracks by name, index or tick. The paired main and overlay calls share the
 * OnTrack helpers, so both tracks follow the same rules. Choosing an animation resets its track to
 * a stopped state before the first tick; Restart and the Playing flag then set it going, and
 * Update moves both tracks one step. Event and current null frame queries look at the main track
 * alone.
 */
#include <cmath>
#include <climits>

#include "System/Log.h"
#include "animation/ANM2.h"

namespace {

// Rounding down and truncating differ only for negative fractions: -0.5 gives -1 floored and 0
// truncated, while 3.7 gives 3 either way.
int32_t WholeTickOrNone(const Animation& track, bool truncate)
{
    if (track.Data == nullptr)
        return -1;
    const float position = truncate ? std::trunc(track.Position) : std::floor(track.Position);
    // NaN fails this test too. The upper bound is exclusive because 2147483648 does not fit an
    // int32_t, and casting such a value is undefined.
    if (!(position >= -2147483648.0f && position < 2147483648.0f))
        return -1;
    return static_cast<int32_t>(position);
}

} // namespace

void ANM2::Update()
{
    if (!Loaded)
        return;
    MainAnimation.Update();
    OverlayAnimation.Update();
}

bool ANM2::KeepsRunning(const Animation& track, std::string_view name)
{
    // A looping animation counts only while it plays, so a stopped one starts over; a one-shot
    // counts even when stopped, so running it again takes force.
    return track.Data != nullptr && track.Data->Name == name && (!track.Data->Loop || track.Playing);
}

void ANM2::StartOnTrack(Animation& track, const AnimationData* data)
{
    // Taking the data clears the position and Playing, so the restart and the flag have to follow
    // it.
    track.SetAnimationData(data);
    track.Restart();
    track.Playing = true;
}

bool ANM2::SetAnimationOnTrack(Animation& track, std::string_view name)
{
    const AnimationData* data = GetAnimationData(name);
    // An unknown name leaves the track untouched: whatever was running goes on.
    if (data == nullptr)
    {
        Log(LOG_WARN, "[warn] no animation named %.*s\n", static_cast<int>(name.size()), name.data());
        return false;
    }
    track.SetAnimationData(data);
    return true;
}

void ANM2::PlayOnTrack(Animation& track, std::string_view name, bool force)
{
    if (!force && KeepsRunning(track, name))
        return;
    if (SetAnimationOnTrack(track, name))
    {
        track.Restart();
        track.Playing = true;
    }
}

void ANM2::Play(std::string_view name, bool force)
{
    PlayOnTrack(MainAnimation, name, force);
}

void ANM2::PlayRandom(uint32_t seed)
{
    // The modulo below would divide by zero without animations.
    if (AnimationCount == 0)
    {
        Log(LOG_WARN, "[warn] PlayRandom: no animations\n");
        return;
    }
    // Seed 7 with 3 animations picks index 1. If that animation is already running, it is not
    // restarted.
    PlayByIndex(seed % AnimationCount);
}

void ANM2::PlayByIndex(uint32_t index)
{
    if (index >= AnimationCount)
    {
        Log(LOG_WARN, "[warn] Animation index out of range!\n");
        return;
    }
    const AnimationData* data = &Animations[index];
    if (!KeepsRunning(MainAnimation, data->Name))
        StartOnTrack(MainAnimation, data);
}

// Leaves the track stopped at position -1 with no current frames, until SetFrame or a forced Play
// gives it a tick.
bool ANM2::SetAnimation(std::string_view name)
{
    return SetAnimationOnTrack(MainAnimation, name);
}

bool ANM2::IsPlayingOnTrack(const Animation& track, std::string_view name)
{
    // An empty name asks about whichever animation the track holds.
    return track.Data != nullptr && track.Playing && (name.empty() || name == track.Data->Name);
}

bool ANM2::IsFinishedOnTrack(const Animation& track, std::string_view name)
{
    // Without an animation only the empty name is finished. Past this check just the Playing flag
    // decides, so a track that was stopped or never started counts as finished too.
    if (track.Data == nullptr)
        return name.empty();
    if (track.Playing)
        return false;
    return name.empty() || name == track.Data->Name;
}

bool ANM2::IsPlaying(std::string_view name) const
{
    return IsPlayingOnTrack(MainAnimation, name);
}

bool ANM2::IsFinished(std::string_view name) const
{
    return IsFinishedOnTrack(MainAnimation, name);
}

// Holds the animation still at tick, whereas the overload without a name leaves Playing alone, so
// a running animation goes on from there.
void ANM2::SetFrame(std::string_view name, float tick)
{
    if (!SetAnimation(name))
        return;
    MainAnimation.SetFrame(tick);
    MainAnimation.Playing = false;
}

void ANM2::SetFrame(float tick)
{
    if (MainAnimation.Data != nullptr)
        MainAnimation.SetFrame(tick);
}

void ANM2::SetLastFrame()
{
    // With a FrameNum of 10 this moves on to tick 9 and fires the triggers passed on the way. The
    // check keeps the subtraction from overflowing.
    if (MainAnimation.Data != nullptr)
        MainAnimation.AdvancePosition(MainAnimation.Data->FrameNum > INT32_MIN ? MainAnimation.Data->FrameNum - 1 : INT32_MIN);
}

int32_t ANM2::GetFrame() const
{
    return WholeTickOrNone(MainAnimation, false);
}

float ANM2::GetFramePosition() const
{
    return MainAnimation.Data != nullptr ? MainAnimation.Position : -1.0f;
}

void ANM2::SetLayerFrame(int32_t layerId, int32_t tick)
{
    if (MainAnimation.Data != nullptr)
        MainAnimation.SetLayerFrame(layerId, tick);
}

void ANM2::Stop()
{
    if (MainAnimation.Data != nullptr)
        MainAnimation.Playing = false;
}

void ANM2::PlayOverlay(std::string_view name, bool force)
{
    PlayOnTrack(OverlayAnimation, name, force);
}

bool ANM2::SetOverlayAnimation(std::string_view name)
{
    return SetAnimationOnTrack(OverlayAnimation, name);
}

bool ANM2::IsOverlayPlaying(std::string_view name) const
{
    return IsPlayingOnTrack(OverlayAnimation, name);
}

bool ANM2::IsOverlayFinished(std::string_view name) const
{
    return IsFinishedOnTrack(OverlayAnimation, name);
}

void ANM2::SetOverlayFrame(std::string_view name, float tick)
{
    // Choosing the animation has stopped the track, so the overlay stays on this tick.
    if (SetOverlayAnimation(name) && OverlayAnimation.Data != nullptr)
        OverlayAnimation.SetFrame(tick);
}

int32_t ANM2::GetOverlayFrame() const
{
    return WholeTickOrNone(OverlayAnimation, true);
}

void ANM2::RemoveOverlay()
{
    OverlayAnimation.SetAnimationData(nullptr);
}

bool ANM2::IsEventTriggered(std::string_view eventName) const
{
    return MainAnimation.Data != nullptr && MainAnimation.IsEventTriggered(eventName);
}

bool ANM2::WasEventTriggered(std::string_view eventName) const
{
    return MainAnimation.Data != nullptr && MainAnimation.WasEventTriggered(eventName);
}

const AnmFrame* ANM2::GetCurrentNullFrame(int32_t nullId) const
{
    return MainAnimation.Data != nullptr ? MainAnimation.GetNullFrame(nullId) : nullptr;
}

const AnmFrame* ANM2::GetCurrentNullFrame(std::string_view nullName) const
{
    return MainAnimation.Data != nullptr ? MainAnimation.GetNullFrame(nullName) : nullptr;
}

const AnmFrame* ANM2::GetNullFrame(std::string_view animationName, std::string_view nullName, int32_t frame) const
{
    const AnimationData* data = GetAnimationData(animationName);
    if (data == nullptr)
    {
        Log(LOG_WARN, "[warn] ANM2::GetNullFrame no animation named %.*s.\n", static_cast<int>(animationName.size()),
            animationName.data());
        return nullptr;
    }
    // Unlike the current-frame query, a repeated null name resolves to its last entry.
    int32_t nullId = -1;
    for (uint32_t i = 0; i < NullNameCount; ++i)
    {
        if (NullNames[i] == nullName)
            nullId = static_cast<int32_t>(i);
    }
    if (nullId < 0)
        return nullptr;
    for (uint32_t i = 0; i < data->NullAnimationCount; ++i)
    {
        const AnmNullAnimation& track = data->NullAnimations[i];
        if (track.NullId != nullId)
            continue;
        // frame is an index into the null's frame list, not a tick.
        if (frame >= 0 && static_cast<uint32_t>(frame) < track.FrameCount)
            return &track.Frames[frame];
        // Only the first track of this null is consulted.
        break;
    }
    Log(LOG_WARN, "[warn] ANM2::GetNullFrame frame number %d out of bounds.\n", frame);
    return nullptr;
}
