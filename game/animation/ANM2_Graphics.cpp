#include <string>

#include "animation/ANM2.h"
#include "animation/AnmCache.h"
#include "animation/SpriteDrawState.h"
#include "core/ResourcePaths.h"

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
    g_AnmCache.AddRequestedImage(state.SpritesheetPath, state.Image);
    // Most sheets are never asked for a texel: their copy is made by the first query.
    state.Texels = g_AnmCache.FindImageTexels(state.Image);
}
