#include <string>

#include "PixelText.h"
#include "Sprites.h"

namespace {

constexpr Rgba kNight{30, 22, 44, 255};
constexpr Rgba kBand{120, 30, 40, 255};
constexpr Rgba kFlash{250, 236, 200, 255};
constexpr Rgba kBossSkin{170, 60, 70, 255};
constexpr Rgba kBossEye{255, 230, 90, 255};
constexpr int kFrames = 40;

// The backdrop: a dark panel crossed by a red band, with the big "VS" over it.
Canvas Backdrop()
{
    Canvas canvas(240, 120);
    canvas.FillRect(0, 0, 240, 120, kNight);
    canvas.FillPolygon({{0, 70}, {240, 40}, {240, 70}, {0, 100}}, kBand, true);
    return canvas;
}

Canvas Versus()
{
    Canvas canvas(48, 24);
    PixelText::DrawCentred(canvas, 24, 12, "X", kFlash, 4);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A hulking boss silhouette with glowing eyes, big enough to read as a foe.
Canvas BossPortrait()
{
    Canvas canvas(64, 64);
    canvas.FillShadedEllipse(32, 36, 24, 22, kBossSkin);
    canvas.FillPolygon({{14, 22}, {20, 4}, {26, 20}}, Shade(kBossSkin, 0.7f), false);
    canvas.FillPolygon({{38, 20}, {44, 4}, {50, 22}}, Shade(kBossSkin, 0.7f), false);
    canvas.FillEllipse(24, 32, 4, 3, kBossEye);
    canvas.FillEllipse(40, 32, 4, 3, kBossEye);
    canvas.FillRect(22, 46, 20, 3, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The player's stand-in until the character's own portrait replaces the layer.
Canvas PlayerPortrait()
{
    Canvas canvas(64, 64);
    canvas.FillShadedEllipse(32, 44, 16, 16, Shade(kFlash, 0.8f));
    canvas.FillShadedEllipse(32, 24, 12, 12, kFlash);
    canvas.FillEllipse(27, 23, 2, 3, Palette::kInk);
    canvas.FillEllipse(37, 23, 2, 3, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas Spot(Rgba colour)
{
    Canvas canvas(64, 16);
    canvas.FillShadedEllipse(32, 8, 30, 6, colour);
    return canvas;
}

Canvas NameBar(std::string_view text)
{
    Canvas canvas(64, 16);
    canvas.FillRect(0, 3, 64, 10, Shade(kBand, 0.8f));
    PixelText::DrawCentred(canvas, 32, 8, text, kFlash, 1);
    return canvas;
}

// A layer shown for the whole scene at (x, y), sliding in from dx over the first frames.
LayerTrack Slide(int layer, const Cell& cell, float pivotX, float pivotY, float x, float y, float dx)
{
    Frame start = Show(cell, pivotX, pivotY, 6);
    start.x = x + dx;
    start.y = y;
    start.interpolated = true;
    Frame rest = Show(cell, pivotX, pivotY, kFrames - 6);
    rest.x = x;
    rest.y = y;
    return LayerTrack{layer, {start, rest}};
}

} // namespace

void AddVersusScreen(ContentSet& content)
{
    Sheet& backdrop = content.AddSheet("gfx/ui/boss/versus_backdrop.png", 256, 160);
    const Cell panel = backdrop.Add(Backdrop());
    const Cell vs = backdrop.Add(Versus());
    Sheet& bossSpot = content.AddSheet("gfx/ui/boss/bossspot.png", 64, 16);
    const Cell bossSpotCell = bossSpot.Add(Spot(Shade(kBand, 0.6f)));
    Sheet& playerSpot = content.AddSheet("gfx/ui/boss/playerspot.png", 64, 16);
    const Cell playerSpotCell = playerSpot.Add(Spot(Shade(kNight, 1.6f)));
    Sheet& boss = content.AddSheet("gfx/ui/boss/portrait_burrowking.png", 64, 64);
    const Cell bossCell = boss.Add(BossPortrait());
    Sheet& second = content.AddSheet("gfx/ui/boss/portrait_second.png", 64, 64);
    const Cell secondCell = second.Add(BossPortrait());
    Sheet& player = content.AddSheet("gfx/ui/boss/playerportrait.png", 64, 64);
    const Cell playerCell = player.Add(PlayerPortrait());
    Sheet& playerName = content.AddSheet("gfx/ui/boss/playername.png", 64, 16);
    const Cell playerNameCell = playerName.Add(NameBar(""));
    Sheet& bossName = content.AddSheet("gfx/ui/boss/bossname_burrowking.png", 64, 16);
    const Cell bossNameCell = bossName.Add(NameBar("B-XX"));

    ActorSpec actor;
    actor.path = "gfx/ui/boss/versusscreen.anm2";
    actor.sheets = {&backdrop, &bossSpot, &playerSpot, &boss, &player, &playerName, &bossName, &second};
    actor.layers = {{"backdrop", 0}, {"versus", 0},   {"bossspot", 1},   {"playerspot", 2}, {"boss", 3},
                    {"player", 4},   {"playername", 5}, {"bossname", 6}, {"flash", 0},      {"secondboss", 7}};
    actor.defaultAnimation = "Scene";
    for (const char* name : {"Scene", "DoubleTrouble"})
    {
        const bool two = std::string(name) == "DoubleTrouble";
        AnimationSpec scene{name, false, {At(0, 0, kFrames)}};
        scene.layers = {
            Slide(0, panel, 120, 60, 0, 0, 0),
            Slide(1, vs, 24, 12, 0, -10, 0),
            Slide(2, bossSpotCell, 32, 8, 70, 40, 0),
            Slide(3, playerSpotCell, 32, 8, -70, 40, 0),
            Slide(4, bossCell, 32, 56, two ? 50 : 70, 40, 120),
            Slide(5, playerCell, 32, 56, -70, 40, -120),
            Slide(6, playerNameCell, 32, 8, -70, 50, -120),
            Slide(7, bossNameCell, 32, 8, 70, 50, 120),
            Slide(9, secondCell, 32, 56, 95, 36, two ? 120 : 400),
        };
        actor.animations.push_back(scene);
    }
    content.AddActor(std::move(actor));
}
