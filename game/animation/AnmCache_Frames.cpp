// Load-time baking of animations: interpolated frames become one frame per tick, and every
// layer and null track is cut at the root track's frame changes and combined with it, so
// playback only steps through frames.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Math/Angles.h"
#include "System/Log.h"
#include "System/TextHelpers.h"
#include "animation/AnmCache.h"
#include "animation/AnmFileData.h"
#include "animation/AnmLimits.h"

namespace {

constexpr size_t kMaxPathBuffer = 260;

int32_t ClampTick(int64_t tick)
{
    return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
}

template <typename Frame>
Frame BlendFrames(const Frame& current, const Frame& next, float amount)
{
    // Starting from a copy keeps what is not blended, such as Visible, as it is in current.
    // XPosition 10 and 20 with amount 0.25 give 12.5.
    Frame blended = current;
    blended.XPosition = current.XPosition + (next.XPosition - current.XPosition) * amount;
    blended.YPosition = current.YPosition + (next.YPosition - current.YPosition) * amount;
    blended.XScale = current.XScale + (next.XScale - current.XScale) * amount;
    blended.YScale = current.YScale + (next.YScale - current.YScale) * amount;
    blended.Color = ColorMod::Lerp(current.Color, next.Color, amount);
    blended.Rotation = LerpAngle(current.Rotation, next.Rotation, amount);
    blended.Delay = 1;
    return blended;
}

// frames holds count slots and room for capacity (at most the frame limit) results; scratch
// holds count slots.
template <typename Frame>
void ExpandFrames(Frame* frames, uint32_t& count, Frame* scratch, uint32_t capacity)
{
    count = std::min(count, AnmLimits::kFrames);
    // Results are written over frames from the front, which would overwrite frames still to be
    // read, so they are read from the copy.
    std::copy(frames, frames + count, scratch);
    uint32_t written = 0;
    int64_t tick = 0;
    bool overflow = false;
    for (uint32_t i = 0; i < count && !overflow; ++i)
    {
        const Frame& current = scratch[i];
        // The last frame has no successor to blend towards and is held for its whole Delay, even
        // when marked Interpolated.
        const bool blends = i + 1 < count && current.Interpolated;
        const int32_t steps = blends ? current.Delay : 1;
        // A Delay of 4 gives blends at 0, 0.25, 0.5 and 0.75; the next frame follows in its own
        // round. An interpolated Delay of 0 makes no steps and the frame vanishes.
        const float stepAmount = blends && steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
        float amount = 0.0f;
        for (int32_t step = 0; step < steps; ++step)
        {
            if (written == capacity)
            {
                overflow = true;
                break;
            }
            Frame& out = frames[written++];
            out = blends ? BlendFrames(current, scratch[i + 1], amount) : current;
            out.StartFrame = ClampTick(tick);
            // An interpolated frame of Delay 4 followed by a last one of Delay 10 gives spans 0-1,
            // 1-2, 2-3, 3-4 and 4-14.
            tick += blends ? 1 : current.Delay;
            out.EndFrame = ClampTick(tick);
            amount += stepAmount;
        }
    }
    count = written;
    if (overflow)
        Log(LOG_ASSERT, "too many frames after interpolation\n");
}

template <typename Frame>
void CombineFrame(Frame& frame, const AnmFrame& root, bool scalePositions)
{
    // Root X 100 and scale 2 with frame X 10 give 120 when positions scale and 110 when not; the
    // frame's own scale is multiplied by the root's either way.
    frame.XPosition = root.XPosition + (scalePositions ? root.XScale * frame.XPosition : frame.XPosition);
    frame.YPosition = root.YPosition + (scalePositions ? root.YScale * frame.YPosition : frame.YPosition);
    frame.Visible = frame.Visible && root.Visible;
    frame.XScale *= root.XScale;
    frame.YScale *= root.YScale;
    frame.Color.Combine(root.Color);
    frame.Rotation += root.Rotation;
}

// A track without root frames is combined with this identity frame, lasting for ever.
AnmFrame IdentityRootFrame()
{
    AnmFrame frame;
    frame.Delay = INT32_MAX;
    frame.EndFrame = INT32_MAX;
    return frame;
}

// Cuts every frame at the ticks where the root track moves on and combines each piece with
// the root frame current during it. Frames without ticks vanish. Returns the piece count;
// overflow is set when pieces beyond the frame limit were dropped.
template <typename Frame>
uint32_t CombineWithRoot(const Frame* frames, uint32_t count, const AnmFrame* root, uint32_t rootCount,
                         Frame* out, uint32_t capacity, bool scalePositions, bool& overflow)
{
    static const AnmFrame kIdentity = IdentityRootFrame();
    if (rootCount == 0)
    {
        root = &kIdentity;
        rootCount = 1;
    }
    overflow = false;
    uint32_t written = 0;
    uint32_t rootIndex = 0;
    int64_t tick = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        Frame piece = frames[i];
        piece.StartFrame = ClampTick(tick);
        // A negative Delay counts as zero, so the piece loop is not entered and tick never runs
        // back.
        const int64_t end = tick + std::max<int32_t>(piece.Delay, 0);
        while (tick < end)
        {
            const bool rootMoves = rootIndex + 1 < rootCount;
            // Puts the cut at least one tick on, even when the root frame's EndFrame is not past
            // tick; otherwise a root frame of zero length would hold the loop in place.
            const int64_t rootEnd = std::max<int64_t>(tick + 1, root[rootIndex].EndFrame);
            // A frame over 0-10 with root frames ending at 4 and 20 is cut into 0-4 under the
            // first and 4-10 under the second. The last root frame holds on past its own end.
            const int64_t cut = rootMoves ? std::min(rootEnd, end) : end;
            if (written == capacity)
            {
                overflow = true;
                return written;
            }
            Frame& combined = out[written++];
            // Each piece starts from the uncombined frame, as combining the root into an already
            // combined one would apply it twice. Delay keeps the value of the whole frame; the
            // piece's span is in StartFrame and EndFrame.
            combined = piece;
            CombineFrame(combined, root[rootIndex], scalePositions);
            combined.EndFrame = ClampTick(cut);
            piece.StartFrame = ClampTick(cut);
            while (rootIndex + 1 < rootCount && cut >= root[rootIndex].EndFrame)
                ++rootIndex;
            tick = cut;
        }
    }
    return written;
}

template <typename Item>
Item* CopyArray(const Item* items, uint32_t count)
{
    if (count == 0)
        return nullptr;
    // Allocated with new[], to match the delete[] in AnmCacheEntry::FreeTracks, and exactly count
    // long, however large the work buffer behind items is.
    Item* copy = new Item[count];
    std::copy(items, items + count, copy);
    return copy;
}

// The most frames expansion can make of a track: one per tick of each interpolated frame but
// the last, one for every other frame; never more than the frame limit.
template <typename Frame>
uint32_t ExpandedBound(const std::vector<Frame>& frames)
{
    const size_t count = std::min<size_t>(frames.size(), AnmLimits::kFrames);
    uint64_t bound = 0;
    // Delays of 4 interpolated, 10 plain and 5 interpolated at the end give 4 + 1 + 1 = 6. The
    // loop stops once the sum reaches the frame limit.
    for (size_t i = 0; i < count && bound < AnmLimits::kFrames; ++i)
        bound += i + 1 < count && frames[i].Interpolated ? static_cast<uint64_t>(std::max<int32_t>(frames[i].Delay, 0)) : 1;
    return static_cast<uint32_t>(std::min<uint64_t>(bound, AnmLimits::kFrames));
}

template <typename Frame>
Frame* Slots(std::vector<Frame>& buffer, size_t count)
{
    // Buffers only grow, so they are reused from track to track without new allocations once large
    // enough. What lies past the current count is left over from earlier tracks.
    if (buffer.size() < count)
        buffer.resize(count);
    return buffer.data();
}

// Expands a track into work; the expanded count is returned, and spare is left large
// enough to take the track's combination with a root of rootCount frames.
template <typename Frame>
uint32_t ExpandTrack(const std::vector<Frame>& source, std::vector<Frame>& work, std::vector<Frame>& spare,
                     uint32_t rootCount)
{
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(source.size(), AnmLimits::kFrames));
    const uint32_t bound = ExpandedBound(source);
    // Interpolated frames without ticks can make bound smaller than count, yet the unexpanded
    // frames must fit as well.
    Frame* frames = Slots(work, std::max(count, bound));
    // Spare first holds the source frames during expansion and then takes CombineWithRoot's
    // output, which may need the larger size.
    Frame* scratch = Slots(spare, std::max<size_t>(count, std::min<size_t>(bound + static_cast<size_t>(rootCount), AnmLimits::kFrames)));
    std::copy(source.begin(), source.begin() + count, frames);
    ExpandFrames(frames, count, scratch, bound);
    return count;
}

uint32_t CombinedCapacity(uint32_t expanded, uint32_t rootCount)
{
    // Each cut by the root moves it on by at least one frame and adds one piece, so 6 expanded
    // frames and 3 root frames cannot give more than 9 pieces.
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(expanded) + rootCount, AnmLimits::kFrames));
}

// Bakes one layer or null track: expanded to a frame per tick, cut at the root's frame changes
// and combined with the root. Returns whether the frames had to be cut at the frame limit.
template <typename Frame, typename Baked>
bool BakeTrack(const AnmFileData::Track<Frame>& track, const AnmFrame* root, uint32_t rootCount, bool scalePositions,
               std::vector<Frame>& work, std::vector<Frame>& spare, Baked& target)
{
    const uint32_t expanded = ExpandTrack(track.Frames, work, spare, rootCount);
    bool overflow = false;
    const uint32_t count = CombineWithRoot(work.data(), expanded, root, rootCount, spare.data(),
                                           CombinedCapacity(expanded, rootCount), scalePositions, overflow);
    target.Visible = track.Visible;
    target.Frames = CopyArray(spare.data(), count);
    target.FrameCount = count;
    return overflow;
}

} // namespace

// The frames array must have room for AnmLimits::kFrames entries whatever count is, since
// expansion may write up to that many; scratch needs only count slots.
void AnmCache::InterpolateFrames(AnmFrame* frames, uint32_t& count, AnmFrame* scratch)
{
    ExpandFrames(frames, count, scratch, AnmLimits::kFrames);
}

void AnmCache::InterpolateLayerFrames(AnmLayerFrame* frames, uint32_t& count, AnmLayerFrame* scratch)
{
    ExpandFrames(frames, count, scratch, AnmLimits::kFrames);
}

// Layers and animations are appended, so the entry has to come in with both lists empty. The root
// track of each animation is expanded first, as its layer and null tracks are cut by it.
void AnmCache::FillEntry(AnmCacheEntry& entry, const AnmFileData& data, const std::string& filePath, RootRule rule,
                         size_t pathBufferSize, uint32_t key, AnmFrameScratch& scratch)
{
    const bool scalePositions = rule == RootRule::ScalePositions;
    const auto reportOverflow = [&]() {
        if (scalePositions)
            Log(LOG_ASSERT, "%s: too many frames after interpolation/root frame adjustment\n", filePath.c_str());
        else
            Log(LOG_ASSERT, "%x: too many frames after interpolation/root frame adjustment\n", key);
    };

    char resolved[kMaxPathBuffer];
    const size_t bufferSize = std::min(pathBufferSize, kMaxPathBuffer);
    for (const AnmFileData::LayerRecord& layer : data.Layers)
    {
        AnmLayerInfo& info = entry.Layers.emplace_back();
        info.Id = layer.Id;
        info.SpritesheetId = layer.SpritesheetId;
        info.Name = layer.Name;
        // A negative sheet id or one past the list leaves SpritesheetPath unset, as does an empty
        // path.
        const bool hasSheet = layer.SpritesheetId >= 0 && static_cast<size_t>(layer.SpritesheetId) < data.SpritesheetPaths.size();
        const std::string* sheet = hasSheet ? &data.SpritesheetPaths[static_cast<size_t>(layer.SpritesheetId)] : nullptr;
        if (sheet != nullptr && !sheet->empty())
        {
            ResolveRelativePath(filePath.c_str(), sheet->c_str(), resolved, bufferSize);
            info.SpritesheetPath = resolved;
        }
    }
    entry.NullNames = data.NullNames;
    entry.EventNames = data.EventNames;
    entry.DefaultAnimation = data.DefaultAnimation;

    entry.Animations.reserve(data.Animations.size());
    for (size_t index = 0; index < data.Animations.size(); ++index)
    {
        const AnmFileData::AnimationRecord& record = data.Animations[index];
        AnimationData animation;
        animation.Name = record.Name;
        animation.FrameNum = record.FrameNum;
        animation.Loop = record.Loop;
        animation.Index = static_cast<int32_t>(index);

        // The root is not combined with anything, so it asks for no extra room. Its copy in
        // scratch.Spare is finished with here, which lets the null tracks use that buffer again,
        // while scratch.Root is left alone until the next animation.
        const uint32_t rootCount = ExpandTrack(record.RootFrames, scratch.Root, scratch.Spare, 0);
        const AnmFrame* root = scratch.Root.data();

        animation.LayerAnimationCount = static_cast<uint32_t>(std::min<size_t>(record.LayerTracks.size(), AnmLimits::kLayerTracks));
        animation.LayerAnimations = animation.LayerAnimationCount > 0 ? new AnmLayerAnimation[animation.LayerAnimationCount] : nullptr;
        for (uint32_t i = 0; i < animation.LayerAnimationCount; ++i)
        {
            const AnmFileData::Track<AnmLayerFrame>& track = record.LayerTracks[i];
            animation.LayerAnimations[i].LayerId = track.Id;
            if (BakeTrack(track, root, rootCount, scalePositions, scratch.Layer, scratch.LayerSpare, animation.LayerAnimations[i]))
                reportOverflow();
        }

        animation.NullAnimationCount = static_cast<uint32_t>(std::min<size_t>(record.NullTracks.size(), AnmLimits::kNullTracks));
        animation.NullAnimations = animation.NullAnimationCount > 0 ? new AnmNullAnimation[animation.NullAnimationCount] : nullptr;
        for (uint32_t i = 0; i < animation.NullAnimationCount; ++i)
        {
            const AnmFileData::Track<AnmFrame>& track = record.NullTracks[i];
            animation.NullAnimations[i].NullId = track.Id;
            if (BakeTrack(track, root, rootCount, scalePositions, scratch.Null, scratch.Spare, animation.NullAnimations[i]))
                reportOverflow();
        }

        animation.TriggerCount = static_cast<uint32_t>(std::min<size_t>(record.Triggers.size(), AnmLimits::kTriggers));
        // Triggers take no part in expansion or combining and are copied unchanged; an empty list
        // gives a null pointer.
        animation.Triggers = CopyArray(record.Triggers.data(), animation.TriggerCount);
        animation.RebuildLayerIndex();
        entry.Animations.push_back(animation);
    }
}
