#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "animation/ANM2.h"
#include "animation/AnmCache.h"
#include "animation/SpriteDrawState.h"
#include "animation/SpritesheetTexels.h"
#include "core/ResourcePaths.h"

namespace {

bool IsWholeTexelCount(float value)
{
    return value >= 0.0f && value < 65536.0f && std::floor(value) == value;
}

bool HasSameCrop(const AnmLayerFrame& a, const AnmLayerFrame& b)
{
    return a.XCrop == b.XCrop && a.YCrop == b.YCrop && a.Width == b.Width && a.Height == b.Height;
}

// One texel beside the drawn ones stays, so a filtered sample at the drawn edge still finds
// every texel it blends.
float ClearBefore(uint32_t firstDrawn)
{
    return static_cast<float>(std::max(firstDrawn, 1u) - 1u);
}

float ClearAfter(uint32_t lastDrawnEnd, uint32_t size)
{
    return static_cast<float>(size - std::min(lastDrawnEnd + 1u, size));
}

// A crop off the whole texels or with nothing drawn keeps no margins.
void MeasureFrame(AnmLayerFrame& frame, const SpritesheetTexels& texels)
{
    if (!IsWholeTexelCount(frame.XCrop) || !IsWholeTexelCount(frame.YCrop) || !IsWholeTexelCount(frame.Width) ||
        !IsWholeTexelCount(frame.Height))
        return;
    const auto width = static_cast<uint32_t>(frame.Width);
    const auto height = static_cast<uint32_t>(frame.Height);
    SpritesheetTexels::Bounds drawn;
    if (!texels.FindDrawnBounds(static_cast<uint32_t>(frame.XCrop), static_cast<uint32_t>(frame.YCrop), width, height,
                                drawn))
        return;
    frame.ClearLeft = ClearBefore(drawn.Left);
    frame.ClearTop = ClearBefore(drawn.Top);
    frame.ClearRight = ClearAfter(drawn.Right, width);
    frame.ClearBottom = ClearAfter(drawn.Bottom, height);
}

void CopyMargins(const AnmLayerFrame& from, AnmLayerFrame& to)
{
    to.ClearLeft = from.ClearLeft;
    to.ClearTop = from.ClearTop;
    to.ClearRight = from.ClearRight;
    to.ClearBottom = from.ClearBottom;
}

void MeasureTrack(AnmLayerAnimation& track, const SpritesheetTexels& texels)
{
    for (uint32_t i = 0; i < track.FrameCount; ++i)
    {
        // Baked frames repeat their crop tick after tick.
        if (i > 0 && HasSameCrop(track.Frames[i - 1], track.Frames[i]))
            CopyMargins(track.Frames[i - 1], track.Frames[i]);
        else
            MeasureFrame(track.Frames[i], texels);
    }
}

} // namespace

void ANM2::LoadGraphics()
{
    for (AnmLayerState& state : LayerStates)
    {
        if (!state.GraphicsLoaded)
            LoadLayerGraphics(state);
    }
}

void ANM2::LoadLayerGraphics(AnmLayerState& state)
{
    if (state.Image)
    {
        const char* previousPath = state.Image->GetPath();
        const std::string path = previousPath != nullptr ? previousPath : "";
        state.Image = ZIRK::Graphics::ImageHandle();
        state.Texels.reset();
        g_AnmCache.PurgeImage(path);
    }
    // Sprites spawn every frame: a sheet the cache already holds is taken without resolving
    // its path or asking the image manager again.
    state.Image = g_AnmCache.FindRequestedImage(state.SpritesheetPath);
    if (!state.Image)
        state.Image = ResourcePaths::LoadImage(state.SpritesheetPath.c_str(), ZIRK::Graphics::TexturedAttributes);
    state.GraphicsLoaded = state.Image && state.Image->IsLoaded();
    if (state.GraphicsLoaded)
        SpriteDrawState::UseColorOffsetLayout(*state.Image);
    state.DrawsFileSheet =
        state.GraphicsLoaded && state.Info != nullptr && state.SpritesheetPath == state.Info->SpritesheetPath;
    if (state.DrawsFileSheet)
        MeasureClearMargins(static_cast<int32_t>(&state - LayerStates.data()), *state.Image);
    g_AnmCache.AddRequestedImage(state.SpritesheetPath, state.Image);
    // Most sheets are never asked for a texel: their copy is made by the first query.
    state.Texels = g_AnmCache.FindImageTexels(state.Image);
}

void ANM2::MeasureClearMargins(int32_t layerId, ZIRK::Graphics::ImageBase& sheet)
{
    // The copy of the texels is made only when a track needs it, and let go after.
    std::optional<SpritesheetTexels> texels;
    for (uint32_t a = 0; a < AnimationCount; ++a)
    {
        const AnimationData& animation = Animations[a];
        for (uint32_t t = 0; t < animation.LayerAnimationCount; ++t)
        {
            AnmLayerAnimation& track = animation.LayerAnimations[t];
            if (track.LayerId != layerId || track.ClearMarginsMeasured)
                continue;
            track.ClearMarginsMeasured = true;
            // A paletted sheet holds indices, not colours: its frames keep their margins.
            if (sheet.IsPaletted())
                continue;
            if (!texels)
                texels.emplace(sheet);
            MeasureTrack(track, *texels);
        }
    }
}
