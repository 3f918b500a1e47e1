#pragma once

#include <string>

#include "Graphics/Font.h"
#include "animation/ANM2.h"

// A framed picture over the menu page. Its owner opens and closes it by playing "Appear",
// "Idle" and "Dissapear" on Sprite and advances the sprite itself.
class GenericPopup
{
public:
    static constexpr int kPictureLayer = 2;

    void Load();
    // The font of the language: "jp" and "kr" have their own, any other code the plain one.
    void LoadFont();
    void SetImage(const std::string& path);
    // Advances the sprite and follows "Appear" with "Idle".
    void Update();
    bool IsVisible() const { return Sprite.IsPlaying(""); }
    void Render();

    static const char* FontPath(const std::string& language);

    ANM2 Sprite;
    ZIRK::Graphics::Font Font;
};
