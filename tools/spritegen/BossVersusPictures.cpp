/*
 * Adds a boss's versus pictures, each on a sheet of its own that it fills.
 */
#include "BossVersusPictures.h"

#include "CharacterLooks.h"
#include "ContentSet.h"
#include "Sprites.h"

namespace {

constexpr int kNameWidth = 200;
constexpr int kNameHeight = 20;

} // namespace

// Adds the name strip as well, so a caller needs only one of these two functions for a boss.
void AddBossVersusPictures(ContentSet& content, const std::string& stem, const std::string& name,
                           const Canvas& drawing, Rgba nameInk)
{
    content.AddSheet("gfx/ui/boss/portrait_" + stem + ".png", kBossPortraitWidth, kBossPortraitHeight)
        .Add(BossPortraitOf(drawing));
    AddBossNamePicture(content, stem, name, nameInk);
}

void AddBossNamePicture(ContentSet& content, const std::string& stem, const std::string& name, Rgba nameInk)
{
    // The sheet and the picture take the same size.
    content.AddSheet("gfx/ui/boss/bossname_" + stem + ".png", kNameWidth, kNameHeight)
        .Add(NamePicture(name, kNameWidth, kNameHeight, nameInk, WithAlpha(Palette::kInk, 200)));
}
