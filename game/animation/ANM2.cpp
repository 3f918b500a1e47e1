/*
 * Holds one sprite's share of an animation file: which file it is, the layers and playback of this
 * sprite, and pointers to animation, null and event data filled in through g_AnmCache. Load and
 * copying take a cache reference under Filename, and m_holdsReference records whether there is one
 * to give back in Reset, Load or the destructor. Name, flag and pointers therefore have to change
 * together. Layer states and their path strings are reused from file to file to spare allocations.
 */
#include "animation/ANM2.h"

#include <algorithm>
#include <utility>

#include "System/Log.h"
#include "animation/AnmCache.h"

namespace {

constexpr size_t kReservedNameLength = 64;
constexpr size_t kLayerCapacity = 4;

} // namespace

ANM2::ANM2() : MainAnimation(this), OverlayAnimation(this)
{
    // Pooled entities load one file after another into the same sprite: names of any usual
    // length then fit without allocating.
    Filename.reserve(kReservedNameLength);
    DefaultAnimation.reserve(kReservedNameLength);
    Reset();
}

// Both animations are bound to the new sprite and then take over the other's playback state. The
// animation tables are shared by pointer, so the copy needs a cache reference of its own.
ANM2::ANM2(const ANM2& other)
    : Loaded(other.Loaded), Filename(other.Filename), DefaultAnimation(other.DefaultAnimation), MainAnimation(this), OverlayAnimation(this),
      OverlayRenderPriority(other.OverlayRenderPriority), Animations(other.Animations),
      AnimationCount(other.AnimationCount), NullNames(other.NullNames), NullNameCount(other.NullNameCount),
      EventNames(other.EventNames), EventNameCount(other.EventNameCount), Scale(other.Scale),
      Rotation(other.Rotation), Color(other.Color), FlipX(other.FlipX), FlipY(other.FlipY),
      PlaybackSpeed(other.PlaybackSpeed), ShadowLayerId(other.ShadowLayerId)
{
    MainAnimation.CopyStateFrom(other.MainAnimation);
    OverlayAnimation.CopyStateFrom(other.OverlayAnimation);
    LayerStates.reserve(other.LayerStates.size());
    for (const AnmLayerState& state : other.LayerStates)
        LayerStates.push_back(state.CopyForNewSprite());
    if (Loaded)
        m_holdsReference = g_AnmCache.AddReference(Filename);
}

// The parameter is already a copy. After the swap it carries the old contents, and its destructor
// gives back the old cache reference; self-assignment needs no special case.
ANM2& ANM2::operator=(ANM2 other)
{
    Swap(other);
    return *this;
}

ANM2::~ANM2()
{
    Reset();
}

void ANM2::Swap(ANM2& other)
{
    std::swap(Filename, other.Filename);
    std::swap(DefaultAnimation, other.DefaultAnimation);
    // The animations were built with a pointer to their sprite, so their state is exchanged
    // through SwapState and not by swapping the objects.
    MainAnimation.SwapState(other.MainAnimation);
    OverlayAnimation.SwapState(other.OverlayAnimation);
    std::swap(Animations, other.Animations);
    std::swap(AnimationCount, other.AnimationCount);
    std::swap(LayerStates, other.LayerStates);
    std::swap(m_pathBuffers, other.m_pathBuffers);
    std::swap(NullNames, other.NullNames);
    std::swap(NullNameCount, other.NullNameCount);
    std::swap(EventNames, other.EventNames);
    std::swap(EventNameCount, other.EventNameCount);
    std::swap(Scale, other.Scale);
    std::swap(Rotation, other.Rotation);
    std::swap(Color, other.Color);
    std::swap(FlipX, other.FlipX);
    std::swap(FlipY, other.FlipY);
    std::swap(PlaybackSpeed, other.PlaybackSpeed);
    std::swap(Loaded, other.Loaded);
    std::swap(ShadowLayerId, other.ShadowLayerId);
    // Travels with Filename, so that each reference is given back under the name it was taken for.
    std::swap(m_holdsReference, other.m_holdsReference);
}

void ANM2::Reset()
{
    // Must come before Filename is cleared, since the name is the key. Clearing the flag below
    // keeps a later Reset or the destructor from giving the reference back twice.
    if (!Filename.empty() && m_holdsReference)
        g_AnmCache.RemoveReference(Filename);
    m_holdsReference = false;
    Filename.clear();
    DefaultAnimation.clear();
    DropFileData();
    Offset = ZIRK::Math::Vector2(0.0f, 0.0f);
    Scale = ZIRK::Math::Vector2(1.0f, 1.0f);
    Rotation = 0.0f;
    Color.Reset();
    FlipX = false;
    FlipY = false;
    PlaybackSpeed = 1.0f;
    Loaded = false;
    OverlayRenderPriority = false;
    ShadowLayerId = -1;
}

// Lets go of the pointers into the file's data and of the layers, but leaves Filename and the
// cache reference alone.
void ANM2::DropFileData()
{
    MainAnimation.SetAnimationData(nullptr);
    OverlayAnimation.SetAnimationData(nullptr);
    Animations = nullptr;
    AnimationCount = 0;
    NullNames = nullptr;
    NullNameCount = 0;
    EventNames = nullptr;
    EventNameCount = 0;
    TrimLayers(0);
}

// Cuts the layers down to count and saves the path strings of the removed ones for SetLayers.
// Going from 4 layers to 2 stores the strings of layers 2 and 3; they must be moved out before
// resize destroys them.
void ANM2::TrimLayers(size_t count)
{
    for (size_t i = count; i < LayerStates.size(); ++i)
        m_pathBuffers.push_back(std::move(LayerStates[i].SpritesheetPath));
    if (count < LayerStates.size())
        LayerStates.resize(count);
}

// Resets the layers that stay and adds the missing ones: from 2 to 5, layers 0 and 1 are reused
// and 2 to 4 are new. Growing can move the storage, so pointers from GetLayer do not outlast this
// call. The states are given pointers into layers, which has to live as long as they use them.
void ANM2::SetLayers(const std::vector<AnmLayerInfo>& layers)
{
    TrimLayers(layers.size());
    for (size_t i = 0; i < LayerStates.size(); ++i)
        LayerStates[i].Reset(&layers[i]);
    // A sprite that changes files (a pool slot taking another kind) keeps its layers' storage,
    // sized once for the usual files, so that the change allocates nothing.
    LayerStates.reserve(std::max(layers.size(), kLayerCapacity));
    for (size_t i = LayerStates.size(); i < layers.size(); ++i)
    {
        AnmLayerState& state = LayerStates.emplace_back();
        if (!m_pathBuffers.empty())
        {
            state.SpritesheetPath = std::move(m_pathBuffers.back());
            m_pathBuffers.pop_back();
        }
        else
            state.SpritesheetPath.reserve(kReservedNameLength);
        state.Reset(&layers[i]);
    }
}

bool ANM2::Load(const std::string& path, bool loadGraphics)
{
    // Gives back the old reference while Filename still holds the old name.
    if (!Filename.empty() && m_holdsReference)
        g_AnmCache.RemoveReference(Filename);
    Filename = path;
    const bool loaded = g_AnmCache.Load(path, *this);
    m_holdsReference = g_AnmCache.AddReference(path);
    // The old file's reference is gone, so nothing of it may stay in use.
    if (!loaded)
        DropFileData();
    if (loadGraphics)
        LoadGraphics();
    // Neither animation has data after a load; the caller has to choose one again.
    MainAnimation.SetAnimationData(nullptr);
    OverlayAnimation.SetAnimationData(nullptr);
    Loaded = true;
    const AnmLayerState* shadow = GetLayerByName("shadow");
    ShadowLayerId = shadow != nullptr && shadow->Info != nullptr ? shadow->Info->Id : -1;
    return loaded;
}

void ANM2::Reload()
{
    if (Filename.empty())
        return;
    // Filename stays the same, so the cache reference is left as it is.
    g_AnmCache.Load(Filename, *this);
    LoadGraphics();
}

// Returns the first animation with exactly this name, or null. The pointer leads into the shared
// table and must not be kept past a change of file.
const AnimationData* ANM2::GetAnimationData(std::string_view name) const
{
    for (uint32_t i = 0; i < AnimationCount; ++i)
    {
        if (Animations[i].Name == name)
            return &Animations[i];
    }
    return nullptr;
}

// The id serves directly as the index into LayerStates, so layers have to be stored in id order.
// An id out of range is logged and gives null.
AnmLayerState* ANM2::GetLayer(int32_t layerId)
{
    if (layerId < 0 || static_cast<size_t>(layerId) >= LayerStates.size())
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", Filename.c_str(), layerId);
        return nullptr;
    }
    return &LayerStates[static_cast<size_t>(layerId)];
}

AnmLayerState* ANM2::GetLayerByName(std::string_view name)
{
    for (AnmLayerState& state : LayerStates)
    {
        // A layer without Info counts as having an empty name.
        const std::string_view layerName = state.Info != nullptr ? std::string_view(state.Info->Name) : std::string_view();
        if (layerName == name)
            return &state;
    }
    return nullptr;
}

void ANM2::ReplaceSpritesheet(int32_t layerId, const std::string& path)
{
    if (layerId < 0 || static_cast<size_t>(layerId) >= LayerStates.size())
        return;
    AnmLayerState& state = LayerStates[static_cast<size_t>(layerId)];
    state.SpritesheetPath = path;
    // Only the path changes here; the cleared flag marks the layer's graphics as still to be
    // loaded.
    state.GraphicsLoaded = false;
}
