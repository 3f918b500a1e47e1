#pragma once

#include <memory>
#include <string>

#include "Graphics/BlendMode.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/AnmLayerInfo.h"
#include "animation/ColorMod.h"
#include "animation/SpritesheetTexels.h"

// A sprite's own state of one layer of its file.
struct AnmLayerState
{
    explicit AnmLayerState(const AnmLayerInfo* info = nullptr)
        : Info(info), SpritesheetPath(info != nullptr ? info->SpritesheetPath : std::string())
    {
    }

    // The state of a new layer of info, reusing this state's path buffer.
    void Reset(const AnmLayerInfo* info)
    {
        std::string path = std::move(SpritesheetPath);
        *this = AnmLayerState();
        Info = info;
        if (info != nullptr)
            path.assign(info->SpritesheetPath);
        else
            path.clear();
        SpritesheetPath = std::move(path);
    }

    // The state a copied sprite starts with: its own hold on the image, while the colour
    // and the blend mode start from their initial values.
    AnmLayerState CopyForNewSprite() const
    {
        AnmLayerState copy = *this;
        copy.Color.Reset();
        copy.BlendMode = ZIRK::Graphics::BlendMode();
        return copy;
    }

    // The spritesheet the file gives the layer, whatever replaced it since; empty without one.
    const std::string& GetFileSpritesheetPath() const
    {
        static const std::string none;
        return Info != nullptr ? Info->SpritesheetPath : none;
    }

    const AnmLayerInfo* Info = nullptr;
    std::string SpritesheetPath;
    ZIRK::Graphics::ImageHandle Image;
    // The copy of Image's texels that texel queries read; null until a query of the sheet made it.
    std::shared_ptr<const SpritesheetTexels> Texels;
    bool GraphicsLoaded = false;
    bool FlipX = false;
    bool FlipY = false;
    ZIRK::Math::Vector2 Scale{1.0f, 1.0f};
    float Rotation = 0.0f;
    ZIRK::Math::Vector2 Offset{0.0f, 0.0f};
    ColorMod Color;
    bool Visible = true;
    // Alpha blending under the premultiplication in effect when the state is made.
    ZIRK::Graphics::BlendMode BlendMode;
};
