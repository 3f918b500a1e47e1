/*
 * Loads a popup sprite and a font for the chosen language, swaps in the owner's picture and draws
 * the popup centred on the screen. Load must come before SetImage, which needs the sprite's
 * picture layer.
 */
#include "ui/GenericPopup.h"

#include "Graphics/DisplayValues.h"
#include "System/Log.h"
#include "app/Options.h"
#include "mods/ModManager.h"
#include "ui/MenuFrame.h"
#include "ui/MenuHost.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/GenericPopup.anm2";

} // namespace

void GenericPopup::Load()
{
    Sprite.Load(kSpritePath);
    LoadFont();
}

const char* GenericPopup::FontPath(const std::string& language)
{
    if (language == "jp")
        return "font/MPlus_12b.fnt";
    if (language == "kr")
        return "font/KR_Font14.fnt";
    return "font/KettlebyFont12.fnt";
}

void GenericPopup::LoadFont()
{
    // With no host yet, the language is empty and FontPath falls through to the plain font.
    const std::string language = g_MenuHost != nullptr ? g_MenuHost->GetOptions().Language : std::string();
    Font.Load(g_ModManager.ResolveResourcePath(FontPath(language)).c_str());
}

void GenericPopup::SetImage(const std::string& path)
{
    if (Sprite.GetLayer(kPictureLayer) == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", Sprite.GetFilename().c_str(), kPictureLayer);
        return;
    }
    Sprite.ReplaceSpritesheet(kPictureLayer, path);
    // The new sheet path is set first, then the graphics are loaded from it.
    Sprite.LoadGraphics();
}

void GenericPopup::Update()
{
    if (!Sprite.Loaded)
        return;
    Sprite.Update();
    if (Sprite.IsFinished("Appear"))
        Sprite.Play("Idle", true);
}

void GenericPopup::Render()
{
    if (!IsVisible())
        return;
    // Half the spare width goes on each side: a screen 40 wider than the page puts the popup 20
    // in.
    const float x = (ZIRK::Graphics::ScreenWidth - MenuFrame::kPageWidth) / 2.0f;
    const float y = (ZIRK::Graphics::ScreenHeight - MenuFrame::kPageHeight) / 2.0f;
    Sprite.Render(ZIRK::Math::Vector2(x, y));
}
