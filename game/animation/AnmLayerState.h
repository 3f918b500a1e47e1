#pragma once

#include <string>

#include "Math/Vector2.h"
#include "animation/AnmLayerInfo.h"
#include "animation/ColorMod.h"

// A sprite's own state of one layer of its file.
struct AnmLayerState
{
    explicit AnmLayerState(const AnmLayerInfo* info = nullptr)
        : Info(info), SpritesheetPath(info != nullptr ? info->SpritesheetPath : std::string())
    {
    }

    // The state a copied sprite starts with: everything but the colour, which starts neutral.
    AnmLayerState CopyForNewSprite() const
    {
        AnmLayerState copy = *this;
        copy.Color.Reset();
        return copy;
    }

    const AnmLayerInfo* Info = nullptr;
    std::string SpritesheetPath;
    bool GraphicsLoaded = false;
    bool FlipX = false;
    bool FlipY = false;
    ZIRK::Math::Vector2 Scale{1.0f, 1.0f};
    float Rotation = 0.0f;
    ZIRK::Math::Vector2 Offset{0.0f, 0.0f};
    ColorMod Color;
    bool Visible = true;
};
