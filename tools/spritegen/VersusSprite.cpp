#include <cstdio>
#include <string>

#include "CharacterLooks.h"
#include "PixelText.h"
#include "Sprites.h"

// The boss versus screen: a full-screen panel, the player on the left and the boss on the
// right, each standing on the floor's spot with a name plate below. The game swaps in the
// player type's portrait and name, the boss's portrait and name, and the floor's two spots.
namespace {

constexpr Rgba kNight{30, 22, 44, 255};
constexpr Rgba kBand{120, 30, 40, 255};
constexpr Rgba kFlash{250, 236, 200, 255};
constexpr Rgba kBossSkin{170, 60, 70, 255};
constexpr Rgba kBossEye{255, 230, 90, 255};
constexpr int kFrames = 40;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 270;
constexpr int kPortraitSize = 128;
constexpr int kSpotWidth = 128;
constexpr int kSpotHeight = 32;
constexpr int kNameWidth = 200;
constexpr int kNameHeight = 20;
constexpr int kStageCount = 27;
// The point of a boss portrait that the boss records' pivots are measured against: its feet.
constexpr float kBossPivotX = 96;
constexpr float kBossPivotY = 132;
// Where the two sides stand, from the screen's centre.
constexpr float kSideX = 120;
constexpr float kFeetY = 78;
constexpr float kNameY = 104;

struct BossName
{
    const char* stem;
    const char* name;
};

constexpr BossName kBosses[] = {
    {"burrowking", "Burrow King"},
    {"headlessfloater", "Dashing Floater"},
    {"headshedder", "Head Shedder"},
    {"segmentedcrawler", "Segmented Crawler"},
    {"pooledcrawler", "Pooled Crawler"},
    {"loosecrawler", "Loose Crawler"},
    {"laserhopper", "Laser Hopper"},
    {"wanderingattacker", "Wandering Attacker"},
    {"chaser", "Chaser"},
    {"bomber", "Bomber"},
    {"laneshooter", "Lane Shooter"},
    {"splittingblob", "Splitting Blob"},
    {"swarmkeeper", "Swarm Keeper"},
    {"teleportingtwin", "Teleporting Twin"},
    {"splitterlarge", "Large Bouncing Splitter"},
    {"doorwatcher", "Door Watcher"},
    {"chainedglutton", "Chained Glutton"},
    {"shrinkingglutton", "Shrinking Glutton"},
    {"tailboundglutton", "Tail-Bound Glutton"},
    {"burrowingworm", "Burrowing Worm"},
    {"revivingworm", "Reviving Worm"},
    {"beatingheart", "Beating Heart"},
    {"neckedbrute", "Necked Brute"},
};

// The floors' ground colours, by stage id: each spot is a patch of its floor.
Rgba StageGround(int stage)
{
    constexpr Rgba kGrounds[] = {{110, 100, 90, 255}, {120, 90, 60, 255},  {80, 110, 70, 255},  {150, 80, 50, 255},
                                 {70, 100, 120, 255}, {190, 180, 160, 255}, {60, 90, 100, 255}, {130, 60, 40, 255},
                                 {90, 80, 100, 255},  {60, 60, 70, 255},   {150, 60, 70, 255},  {130, 40, 50, 255},
                                 {170, 160, 140, 255}, {150, 150, 160, 255}, {100, 60, 50, 255}, {220, 210, 180, 255},
                                 {90, 70, 70, 255},   {210, 180, 90, 255}};
    return kGrounds[stage % static_cast<int>(std::size(kGrounds))];
}

// The backdrop: a dark panel the size of the screen crossed by a red band.
Canvas Backdrop()
{
    Canvas canvas(kScreenWidth, kScreenHeight);
    canvas.FillRect(0, 0, kScreenWidth, kScreenHeight, kNight);
    canvas.FillPolygon({{0, 150}, {480, 90}, {480, 150}, {0, 210}}, kBand, true);
    return canvas;
}

Canvas Versus()
{
    Canvas canvas(64, 40);
    PixelText::DrawCentred(canvas, 32, 20, "VS", kFlash, 6);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// The burrowing boss: a hulking silhouette with glowing eyes.
Canvas BurrowerPortrait()
{
    Canvas canvas(64, 64);
    canvas.FillShadedEllipse(32, 36, 24, 22, kBossSkin);
    canvas.FillPolygon({{14, 22}, {20, 4}, {26, 20}}, Shade(kBossSkin, 0.7f), false);
    canvas.FillPolygon({{38, 20}, {44, 4}, {50, 22}}, Shade(kBossSkin, 0.7f), false);
    canvas.FillEllipse(24, 32, 4, 3, kBossEye);
    canvas.FillEllipse(40, 32, 4, 3, kBossEye);
    canvas.FillRect(22, 46, 20, 3, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return BossPortraitOf(canvas);
}

Canvas Spot(Rgba colour)
{
    Canvas canvas(kSpotWidth, kSpotHeight);
    canvas.FillShadedEllipse(kSpotWidth * 0.5f, kSpotHeight * 0.5f, kSpotWidth * 0.48f, kSpotHeight * 0.4f, colour);
    return canvas;
}

Canvas Name(const std::string& text)
{
    return NamePicture(text, kNameWidth, kNameHeight, kFlash, WithAlpha(Palette::kInk, 200));
}

std::string Numbered(const char* stem, int stage)
{
    char name[48];
    std::snprintf(name, sizeof(name), "gfx/ui/boss/%s_%02d.png", stem, stage);
    return name;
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

// Every picture the game swaps into the screen: one sheet each, the picture at its origin.
void AddSwappedPictures(ContentSet& content)
{
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        content.AddSheet(Numbered("playerspot", stage), kSpotWidth, kSpotHeight).Add(Spot(StageGround(stage)));
        content.AddSheet(Numbered("bossspot", stage), kSpotWidth, kSpotHeight).Add(Spot(Shade(StageGround(stage), 0.7f)));
    }
    for (const BossName& boss : kBosses)
        content.AddSheet(std::string("gfx/ui/boss/bossname_") + boss.stem + ".png", kNameWidth, kNameHeight)
            .Add(Name(boss.name));
    content.AddSheet("gfx/ui/boss/portrait_burrowking.png", kBossPortraitWidth, kBossPortraitHeight)
        .Add(BurrowerPortrait());
    for (const CharacterLook& look : CharacterLooks())
    {
        content.AddSheet(std::string("gfx/ui/portraits/portrait_") + look.stem + ".png", kPortraitSize, kPortraitSize)
            .Add(CharacterFace(look, kPortraitSize));
        content.AddSheet(std::string("gfx/ui/names/name_") + look.stem + ".png", kNameWidth, kNameHeight)
            .Add(Name(look.name));
    }
}

} // namespace

void AddVersusScreen(ContentSet& content)
{
    AddSwappedPictures(content);
    Sheet& backdrop = content.AddSheet("gfx/ui/boss/versus_backdrop.png", 512, 512);
    const Cell panel = backdrop.Add(Backdrop());
    const Cell vs = backdrop.Add(Versus());
    // The scene's own pictures, shown until the game swaps in the run's: the first floor's
    // spots, the first player type and the burrowing boss.
    const Cell spot{0, 0, kSpotWidth, kSpotHeight};
    const Cell portrait{0, 0, kPortraitSize, kPortraitSize};
    const Cell bossPortrait{0, 0, kBossPortraitWidth, kBossPortraitHeight};
    const Cell name{0, 0, kNameWidth, kNameHeight};
    Sheet& bossSpot = content.AddSheet("gfx/ui/boss/bossspot.png", kSpotWidth, kSpotHeight);
    bossSpot.Add(Spot(Shade(StageGround(1), 0.7f)));
    Sheet& playerSpot = content.AddSheet("gfx/ui/boss/playerspot.png", kSpotWidth, kSpotHeight);
    playerSpot.Add(Spot(StageGround(1)));
    Sheet& player = content.AddSheet("gfx/ui/boss/playerportrait.png", kPortraitSize, kPortraitSize);
    player.Add(CharacterFace(CharacterLooks().front(), kPortraitSize));
    Sheet& playerName = content.AddSheet("gfx/ui/boss/playername.png", kNameWidth, kNameHeight);
    playerName.Add(Name(CharacterLooks().front().name));
    Sheet& boss = content.AddSheet("gfx/ui/boss/portrait_second.png", kBossPortraitWidth, kBossPortraitHeight);
    boss.Add(BurrowerPortrait());
    Sheet& bossName = content.AddSheet("gfx/ui/boss/bossname.png", kNameWidth, kNameHeight);
    bossName.Add(Name(kBosses[0].name));

    ActorSpec actor;
    actor.path = "gfx/ui/boss/versusscreen.anm2";
    actor.sheets = {&backdrop, &bossSpot, &playerSpot, &boss, &player, &playerName, &bossName, &boss};
    actor.layers = {{"backdrop", 0}, {"versus", 0},   {"bossspot", 1},   {"playerspot", 2}, {"boss", 3},
                    {"player", 4},   {"playername", 5}, {"bossname", 6}, {"flash", 0},      {"secondboss", 7}};
    actor.defaultAnimation = "Scene";
    const float half = kPortraitSize * 0.5f;
    for (const char* sceneName : {"Scene", "DoubleTrouble"})
    {
        const bool two = std::string(sceneName) == "DoubleTrouble";
        AnimationSpec scene{sceneName, false, {At(0, 0, kFrames)}};
        const float bossX = two ? kSideX - 40 : kSideX;
        scene.layers = {
            Slide(0, panel, kScreenWidth * 0.5f, kScreenHeight * 0.5f, 0, 0, 0),
            Slide(1, vs, 32, 20, 0, -20, 0),
            Slide(2, spot, kSpotWidth * 0.5f, kSpotHeight * 0.5f, kSideX, kFeetY, 0),
            Slide(3, spot, kSpotWidth * 0.5f, kSpotHeight * 0.5f, -kSideX, kFeetY, 0),
            Slide(4, bossPortrait, kBossPivotX, kBossPivotY, bossX, kFeetY, 240),
            Slide(5, portrait, half, kPortraitSize - 4.0f, -kSideX, kFeetY, -240),
            Slide(6, name, kNameWidth * 0.5f, kNameHeight * 0.5f, -kSideX, kNameY, -240),
            Slide(7, name, kNameWidth * 0.5f, kNameHeight * 0.5f, kSideX, kNameY, 240),
            Slide(9, bossPortrait, kBossPivotX, kBossPivotY, kSideX + 50, kFeetY - 10, 240),
        };
        // The second boss shows only when two come at once.
        for (Frame& frame : scene.layers.back().frames)
            frame.visible = two;
        actor.animations.push_back(scene);
    }
    content.AddActor(std::move(actor));
}
