/*
 * Swaps the menus' pictures and fonts for another language. UnloadImages lets go of the graphics
 * of three screens and purges the cache; ReloadForLanguage has the screens read their graphics
 * again and then sets the fonts, so that at most one of the jp and kr pairs is kept.
 */
#include "animation/AnmCache.h"
#include "app/Options.h"
#include "core/ResourcePaths.h"
#include "ui/MenuHost.h"
#include "ui/MenuManager.h"

namespace {

void LoadFont(ZIRK::Graphics::Font& font, const char* path)
{
    font.Load(ResourcePaths::Resolve(path).c_str());
}

} // namespace

// The pictures of the old language go before the new ones are read.
void MenuManager::UnloadImages()
{
    Title.UnloadGraphics();
    SaveSelect.UnloadGraphics();
    Stats.UnloadImages();
    // Must follow the unloads above, so that images they have released can count as unused.
    g_AnmCache.PurgeUnusedImages();
}

void MenuManager::ReloadForLanguage()
{
    Title.LoadGraphics();
    SaveSelect.LoadGraphics();
    Game.LoadGraphics();
    Character.ReloadGraphics();
    SpecialSeeds.ReloadGraphics();
    Challenge.LoadGraphics();
    Collection.ReloadGraphics();
    Stats.ReloadGraphics();
    Options.Reload();
    ControllerSelect.Reload();
    KeyConfig.Reload();
    Endings.Reload();
    Daily.Reload();
    Bestiary.ReloadGraphics();
    CustomChallenge.LoadGraphics();
    Mods.Reload();
    LoadLanguageFonts();
}

// Only the chosen language's fonts stay loaded.
void MenuManager::LoadLanguageFonts()
{
    const std::string language = g_MenuHost != nullptr ? g_MenuHost->GetOptions().GetLanguage() : std::string();
    // The unloads come before the loads: going from jp to kr frees the jp pair first, and the two
    // pairs are not held together.
    if (language != "jp")
    {
        FontJp10.Unload();
        FontJp12.Unload();
    }
    if (language != "kr")
    {
        FontKr12.Unload();
        FontKr14.Unload();
    }
    if (language == "jp")
    {
        LoadFont(FontJp10, "font/MPlus_10r.fnt");
        LoadFont(FontJp12, "font/MPlus_12b.fnt");
    }
    else if (language == "kr")
    {
        LoadFont(FontKr12, "font/KR_Font12.fnt");
        LoadFont(FontKr14, "font/KR_VeldFont14.fnt");
    }
}
