#include <algorithm>
#include <cctype>
#include <string>

#include "MenuArt.h"
#include "Sprites.h"

using namespace MenuArt;

namespace {

constexpr const char* kFolder = "gfx/ui/main menu/";

// Resource files are looked up in lower case.
std::string MenuPath(const char* name)
{
    std::string path = std::string(kFolder) + name;
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

std::vector<LayerSpec> Layers(int count, int sheet)
{
    std::vector<LayerSpec> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back({"layer" + std::to_string(i), sheet});
    return layers;
}

// One frame per row, each at its own place.
std::vector<Frame> Rows(const Cell& cell, float x, float y0, float step, int count, float slant = 0)
{
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(Place(cell, x + slant * i, y0 + step * i));
    return frames;
}

// A hill of dark rooms under a stairwell: the title picture, with a lamp that flickers.
void AddTitle(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("titlemenu.png"), 512, 300);
    Canvas picture = Paper(480, 270, 3u, false);
    for (int step = 0; step < 9; ++step)
    {
        const int x = 150 + step * 20;
        picture.FillRect(x, 150 + step * 10, 200 - step * 20 + 20, 10, Shade(kPaper, 0.9f - step * 0.06f));
    }
    picture.FillPolygon({{170, 240}, {310, 240}, {290, 150}, {190, 150}}, Rgba{40, 30, 34, 255}, true);
    picture.FillRect(60, 40, 360, 4, kInk);
    picture.FillRect(60, 96, 360, 2, kInk);
    const Cell backdrop = sheet.Add(picture);
    Canvas lampOn(20, 28);
    lampOn.FillEllipse(10, 12, 8, 10, Rgba{246, 196, 80, 255});
    lampOn.FillRect(8, 20, 4, 8, kInk);
    Canvas lampDim(20, 28);
    lampDim.FillEllipse(10, 12, 6, 8, Rgba{214, 150, 60, 255});
    lampDim.FillRect(8, 20, 4, 8, kInk);
    const Cell on = sheet.Add(lampOn);
    const Cell dim = sheet.Add(lampDim);

    AnimationSpec idle = Still("Idle", true, 20);
    idle.layers = {LayerTrack{0, {Place(backdrop, 0, 0, 20)}},
                   LayerTrack{1, {Place(on, 230, 118, 12), Place(dim, 230, 118, 8)}}};
    ActorSpec actor;
    actor.path = MenuPath("TitleMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(2, 0);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// Three slot cards, the Delete and Import buttons and the confirmation paper with its yes/no
// marker.
void AddSaveSelect(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("saveselectmenu.png"), 512, 512);
    const Cell backdrop = sheet.Add(Paper(460, 250, 5u, true));
    const Cell card = sheet.Add(Tag(110, 120, Shade(kPaper, 1.03f)));
    const Cell cardLifted = sheet.Add(Ring(116, 126, kMarker));
    const Cell heading = sheet.Add(Tag(200, 6, kInk));
    const Cell button = sheet.Add(Tag(70, 20, Shade(kPaper, 0.9f)));
    const Cell buttonRing = sheet.Add(Ring(76, 26, kMarker));
    // The buttons' own sprites show their layer only, so a chosen button is drawn darker.
    const Cell buttonChosen = sheet.Add(Tag(70, 20, Shade(kPaper, 0.7f)));
    const Cell confirm = sheet.Add(Paper(200, 90, 9u, false));
    const Cell choice = sheet.Add(Ring(50, 22, kMarker));
    const Cell underline = sheet.Add(Tag(420, 3, kFaint));

    const float cardX[] = {40, 185, 330};
    constexpr float kCardY = 60;
    const auto slotLayers = [&](int lifted) {
        std::vector<LayerTrack> tracks = {LayerTrack{0, {Place(backdrop, 10, 10)}}};
        for (int slot = 0; slot < 3; ++slot)
        {
            std::vector<Frame> frames = {Place(card, cardX[slot], kCardY - (slot == lifted ? 4 : 0))};
            tracks.push_back(LayerTrack{slot + 1, frames});
        }
        tracks.push_back(LayerTrack{4, {Place(heading, 140, 36)}});
        tracks.push_back(LayerTrack{5, {Place(button, 205, 210)}});
        tracks.push_back(LayerTrack{9, {Place(underline, 30, 196)}});
        tracks.push_back(LayerTrack{10, {Place(button, 295, 210)}});
        if (lifted >= 0)
            tracks.push_back(LayerTrack{6, {Place(cardLifted, cardX[lifted] - 3, kCardY - 7)}});
        return tracks;
    };
    const auto slotNulls = [&](int lifted) {
        std::vector<NullTrack> nulls;
        for (int slot = 0; slot < 3; ++slot)
            nulls.push_back(NullTrack{slot, {At(cardX[slot] + 55, kCardY + 60 - (slot == lifted ? 4 : 0), 1)}});
        return nulls;
    };
    std::vector<AnimationSpec> animations;
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = slotLayers(-1);
    idle.nulls = slotNulls(-1);
    animations.push_back(idle);
    for (int slot = 0; slot < 3; ++slot)
    {
        const std::string number = std::to_string(slot + 1);
        AnimationSpec select = Still("File" + number + "Select", true, 1);
        select.layers = slotLayers(slot);
        select.nulls = slotNulls(slot);
        AnimationSpec deselect = Still("File" + number + "Deselect", false, 4);
        deselect.layers = slotLayers(-1);
        deselect.nulls = slotNulls(-1);
        animations.push_back(select);
        animations.push_back(deselect);
    }
    const auto buttonAnimations = [&](const std::string& button, int layer, float x) {
        for (const bool chosen : {true, false})
        {
            AnimationSpec spec = Still(button + (chosen ? "Select" : "Deselect"), chosen, 4);
            spec.layers = slotLayers(-1);
            if (chosen)
            {
                spec.layers.push_back(LayerTrack{7, {Place(buttonRing, x - 3, 207)}});
                for (LayerTrack& track : spec.layers)
                    if (track.layerId == layer)
                        track.frames = {Place(buttonChosen, x, 210)};
            }
            animations.push_back(spec);
        }
    };
    buttonAnimations("Delete", 5, 205);
    buttonAnimations("Import", 10, 295);
    const auto confirmLayers = [&](float y) {
        return std::vector<LayerTrack>{LayerTrack{7, {Place(confirm, 140, y)}},
                                       LayerTrack{8, {Place(choice, 165, y + 55), Place(choice, 265, y + 55)}}};
    };
    AnimationSpec appear = Still("DeleteConfirmationAppear", false, 6);
    appear.layers = confirmLayers(90);
    AnimationSpec confirmIdle = Still("DeleteConfirmationIdle", true, 2);
    confirmIdle.layers = confirmLayers(90);
    AnimationSpec leave = Still("DeleteConfirmationDissapear", false, 6);
    leave.layers = confirmLayers(90);
    animations.insert(animations.end(), {appear, confirmIdle, leave});

    ActorSpec actor;
    actor.path = MenuPath("SaveSelectMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(11, 0);
    actor.nulls = {"Drawing1", "Drawing2", "Drawing3"};
    actor.defaultAnimation = "Idle";
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));
}

// The offer to take over the first edition's progress: a note with its yes/no marker, and the
// blank note on which the outcome of each slot is written once "ShowText" fires; the null
// "AlphaPosGuide" carries the written lines' alpha. Drawn about the screen's centre.
void AddImportPrompt(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("prompt_tessarydata.png"), 512, 256);
    const Cell note = sheet.Add(Paper(220, 120, 17u, false));
    const Cell blank = sheet.Add(Paper(220, 120, 19u, true));
    const Cell choice = sheet.Add(Ring(50, 22, kMarker));
    const auto guide = [](float alpha, int delay) {
        Frame frame = At(0, 0, delay);
        frame.tint[3] = alpha;
        return frame;
    };
    const auto still = [&](const char* name, bool loop, int length, const Cell& paper) {
        AnimationSpec spec = Still(name, loop, length);
        spec.layers = {LayerTrack{0, {Place(paper, -110, -60)}}};
        return spec;
    };
    AnimationSpec idle = still("Idle", true, 2, note);
    idle.layers.push_back(LayerTrack{1, {Place(choice, -75, 6), Place(choice, 25, 6)}});
    AnimationSpec showBlank = still("ShowBlank", true, 8, blank);
    showBlank.nulls = {NullTrack{0, {guide(255, 8)}}};
    showBlank.triggers = {{0, 3}};
    AnimationSpec disappearBlank = still("DisappearBlank", false, 8, blank);
    disappearBlank.nulls = {NullTrack{0, {guide(255, 4), guide(0, 4)}}};
    ActorSpec actor;
    actor.path = MenuPath("Prompt_TessaryData.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(2, 0);
    actor.nulls = {"AlphaPosGuide"};
    actor.events = {"ShowText"};
    actor.defaultAnimation = "Appear";
    actor.animations = {still("Appear", false, 6, note), idle, still("Disappear", false, 6, note), showBlank,
                        disappearBlank};
    AddMenuActor(content, std::move(actor));
}

// The six entries of the slot's menu, the continue state and the cursor.
void AddGameMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("gamemenu.png"), 512, 400);
    const Cell backdrop = sheet.Add(Paper(300, 250, 7u, true));
    const Cell cursor = sheet.Add(Ring(170, 24, kMarker));
    const Cell continueOpen = sheet.Add(Tag(8, 8, Rgba{90, 150, 80, 255}));
    const Cell continueShut = sheet.Add(Tag(8, 8, Rgba{150, 140, 130, 255}));
    const Cell continueRerun = sheet.Add(Tag(8, 8, Rgba{210, 160, 60, 255}));
    const Cell keyHint = sheet.Add(Tag(30, 12, Shade(kPaper, 0.85f)));
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = {LayerTrack{0, {Place(backdrop, 90, 10)}},
                   LayerTrack{2, {Place(continueOpen, 150, 88), Place(continueShut, 150, 88),
                                  Place(continueRerun, 150, 88)}},
                   LayerTrack{6, Rows(cursor, 155, 46, 32, 6)},
                   LayerTrack{9, {Place(keyHint, 340, 226)}}};
    idle.nulls = {NullTrack{0, {At(355, 232, 1)}}};
    ActorSpec actor;
    actor.path = MenuPath("GameMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(10, 0);
    actor.nulls = {"DailyGlyph"};
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// A tall sheet: one row, lock and tick per challenge, and the cursor.
void AddChallengeMenu(ContentSet& content)
{
    constexpr int kRows = 35;
    Sheet& sheet = content.AddSheet(MenuPath("challengemenu.png"), 512, 1024);
    // The camera shows the sheet from 189 points above the origin with the first rows chosen,
    // and down to 719 below it with the last, so the rows run from -120 to 628.
    constexpr float kFirstRow = -120;
    const Cell backdrop = sheet.Add(Paper(400, 840, 11u, true));
    const Cell row = sheet.Add(Tag(300, 3, kFaint));
    const Cell lock = sheet.Add(Padlock(14));
    const Cell tick = sheet.Add(Tick(14, kMarker));
    const Cell cursor = sheet.Add(Ring(320, 20, kMarker));
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = {LayerTrack{0, {Place(backdrop, 40, -180)}},
                   LayerTrack{2, Rows(cursor, 80, kFirstRow - 1, 22, kRows)},
                   LayerTrack{13, Rows(lock, 370, kFirstRow, 22, kRows)},
                   LayerTrack{14, Rows(row, 90, kFirstRow + 16, 22, kRows)},
                   LayerTrack{15, Rows(tick, 350, kFirstRow, 22, kRows)}};
    ActorSpec actor;
    actor.path = MenuPath("ChallengeMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(16, 0);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// The head of the custom list, five paper pieces, the bottom and the cursor.
void AddCustomChallengeMenu(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("challengemenucustom.png"), 512, 256);
    const Cell head = sheet.Add(Paper(220, 40, 13u, false));
    std::vector<Cell> pieces;
    for (uint32_t i = 0; i < 5; ++i)
        pieces.push_back(sheet.Add(Paper(220, 34, 20u + i, true)));
    const Cell bottom = sheet.Add(Paper(220, 20, 31u, false));
    const Cell cursor = sheet.Add(Tick(12, kMarker));
    std::vector<AnimationSpec> animations;
    const auto single = [&](const std::string& name, const Cell& cell, float x, float y) {
        AnimationSpec spec = Still(name, true, 1);
        spec.layers = {LayerTrack{0, {Place(cell, x, y)}}};
        animations.push_back(spec);
    };
    single("Main", head, -110, -8);
    for (int i = 0; i < 5; ++i)
        single("Piece" + std::to_string(i + 1), pieces[i], -110, -2);
    single("Bottom", bottom, -110, 30);
    single("Cursor", cursor, -6, 4);
    ActorSpec actor;
    actor.path = MenuPath("ChallengeMenuCustom.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(1, 0);
    actor.defaultAnimation = "Main";
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));
}

// The dark sheet's copy of a drawing: ink turns the paper's colour, so that the marks read over
// a darkened game; the red marker stays.
Canvas InkLightened(const Canvas& drawing)
{
    Canvas light(drawing.Width(), drawing.Height());
    for (int y = 0; y < drawing.Height(); ++y)
        for (int x = 0; x < drawing.Width(); ++x)
        {
            const Rgba pixel = drawing.Get(x, y);
            const bool ink = std::max({pixel.r, pixel.g, pixel.b}) < 100;
            light.Blend(x, y, ink ? WithAlpha(kPaper, pixel.a) : pixel);
        }
    return light;
}

// A pin that holds the paper to the menu page.
Canvas Pin()
{
    Canvas pin(12, 12);
    pin.FillShadedEllipse(6, 6, 4.5f, 4.5f, kMarker);
    pin.FillEllipse(4.5f, 4.5f, 1.2f, 1.2f, Shade(kPaper, 1.05f));
    pin.Outline(kInk);
    return pin;
}

// The options paper: a place per row, a slider of eleven steps, an on/off mark and the row's
// highlight, the pins and the clip of the menu page, and the gamma digits. A second sheet holds
// the same cells in light ink for a paused run.
void AddOptionsMenu(ContentSet& content)
{
    constexpr int kRows = 14;
    Sheet& sheet = content.AddSheet(MenuPath("optionsmenu.png"), 512, 512);
    Sheet& dark = content.AddSheet(MenuPath("optionsmenudark.png"), 512, 512);
    const auto add = [&](const Canvas& drawing) {
        dark.Add(InkLightened(drawing));
        return sheet.Add(drawing);
    };
    // The list scrolls up by at most 90 points, so the paper ends within 360.
    const Cell backdrop = add(Paper(360, 350, 17u, true));
    std::vector<Cell> slider;
    for (int step = 0; step <= 10; ++step)
    {
        Canvas bar(90, 8);
        bar.FillRect(0, 3, 90, 2, kInk);
        bar.FillRect(step * 8, 0, 8, 8, kMarker);
        slider.push_back(add(bar));
    }
    const Cell on = add(Tick(12, kMarker));
    const Cell off = add(Tag(10, 10, Shade(kPaper, 0.8f)));
    const Cell highlight = add(Ring(230, 18, kMarker));
    const Cell pin = add(Pin());
    Canvas clipDrawing(40, 14);
    clipDrawing.FillRect(2, 3, 36, 8, Shade(kPaperEdge, 0.8f));
    clipDrawing.FillRect(6, 5, 28, 4, kPaperEdge);
    clipDrawing.Outline(kInk);
    const Cell clip = add(clipDrawing);
    std::vector<AnimationSpec> animations;
    AnimationSpec paper = Still("Paper13", false, kRows);
    paper.layers = {LayerTrack{0, {Place(backdrop, 60, 4, kRows)}},  LayerTrack{6, {Place(pin, 64, 8, kRows)}},
                    LayerTrack{7, {Place(pin, 404, 8, kRows)}},        LayerTrack{8, {Place(pin, 64, 338, kRows)}},
                    LayerTrack{9, {Place(pin, 404, 338, kRows)}},      LayerTrack{10, {Place(clip, 220, 0, kRows)}}};
    // A row's place is the left edge of its value: the game writes the label 70 points to its
    // left and the gamma number ending 58 points to its right.
    std::vector<Frame> places;
    for (int i = 0; i < kRows; ++i)
        places.push_back(At(150, 24 + 18 * static_cast<float>(i), 1));
    paper.nulls = {NullTrack{0, places}};
    animations.push_back(paper);
    std::vector<Frame> sliderFrames;
    for (const Cell& cell : slider)
        sliderFrames.push_back(Place(cell, 30, 2));
    for (const char* label : {"Controls", "ChangeController", "SFX", "Music", "MapOpacity", "PenOpacity", "Fullscreen",
                              "Filter", "Gamma", "Popups", "Language", "ActiveCam", "ExtraHUD", "HUDOffset",
                              "FoundHUD", "Rumble", "ChargeBars"})
    {
        AnimationSpec row = Still(label, false, 1);
        row.layers = {LayerTrack{3, sliderFrames}, LayerTrack{4, {Place(on, 130, 0), Place(off, 131, 1)}},
                      LayerTrack{5, {Place(highlight, -80, -3)}}};
        const std::string name = label;
        if (name == "SFX" || name == "Music" || name == "MapOpacity" || name == "PenOpacity")
            row.layers.erase(row.layers.begin() + 1);
        else if (name == "HUDOffset")
            row.layers[0] = LayerTrack{3, sliderFrames};
        else
            row.layers.erase(row.layers.begin());
        if (name == "Controls" || name == "ChangeController" || name == "Gamma")
            row.layers = {LayerTrack{5, {Place(highlight, -80, -3)}}};
        animations.push_back(row);
    }
    ActorSpec actor;
    actor.path = MenuPath("OptionsMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(11, 0);
    actor.nulls = {"OptionPositions"};
    actor.defaultAnimation = "Paper13";
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));

    Sheet& digits = content.AddSheet(MenuPath("gammamenu.png"), 128, 16);
    std::vector<Frame> counter;
    for (int value = 0; value < 12; ++value)
    {
        counter.push_back(Place(digits.Add(Digit(value == 10 ? 8 : value, 8, 12, kInk)), 0, 2));
        // Frame 10 is the blank between a number and its sign.
        counter.back().visible = value != 10;
    }
    AnimationSpec counterSpec = Still("Counter", false, 12);
    counterSpec.layers = {LayerTrack{0, counter}};
    ActorSpec gamma;
    gamma.path = MenuPath("GammaMenu.anm2");
    gamma.sheets = {&digits};
    gamma.layers = Layers(1, 0);
    gamma.defaultAnimation = "Counter";
    gamma.animations = {counterSpec};
    AddMenuActor(content, std::move(gamma));
}

// The device list paper and the key configuration sheet with their highlights.
void AddControlPages(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("controlsmenu.png"), 1024, 1024);
    const Cell listPaper = sheet.Add(Paper(300, 200, 23u, true));
    const Cell listRing = sheet.Add(Ring(200, 18, kMarker));
    AnimationSpec listIdle = Still("Idle", true, 1);
    listIdle.layers = {LayerTrack{0, {Place(listPaper, 90, 30)}}, LayerTrack{2, {Place(listRing, 255, 56)}}};
    ActorSpec list;
    list.path = MenuPath("ControllerSelectMenu.anm2");
    list.sheets = {&sheet};
    list.layers = Layers(3, 0);
    list.defaultAnimation = "Idle";
    list.animations = {listIdle};
    AddMenuActor(content, std::move(list));

    const Cell keyPaper = sheet.Add(Paper(440, 480, 29u, true));
    const Cell keyRing = sheet.Add(Ring(100, 18, kMarker));
    std::vector<AnimationSpec> animations;
    // The game anchors the highlight at the right end of a binding's column, 56 points above
    // the row's text: the ring stands left of and below that anchor.
    for (const char* name : {"Idle", "IdleUD"})
    {
        const float left = std::string(name) == "Idle" ? -175 : -180;
        AnimationSpec spec = Still(name, true, 1);
        spec.layers = {LayerTrack{0, {Place(keyPaper, 20, 30)}}, LayerTrack{6, {Place(keyRing, left, 56)}}};
        animations.push_back(spec);
    }
    ActorSpec keys;
    keys.path = MenuPath("KeyConfigMenu.anm2");
    keys.sheets = {&sheet};
    keys.layers = Layers(7, 0);
    keys.defaultAnimation = "Idle";
    keys.animations = animations;
    AddMenuActor(content, std::move(keys));
}

// What every screen shares: the empty page, the overlay, the shadow and the hint tags.
void AddMenuFrame(ContentSet& content)
{
    Sheet& empty = content.AddSheet(MenuPath("EmptyScreen.png"), 480, 270);
    empty.Add(Paper(480, 270, 37u, false));
    Sheet& overlay = content.AddSheet(MenuPath("MenuOverlay.png"), 240, 136);
    Canvas vignette(240, 136);
    for (int y = 0; y < 136; ++y)
    {
        for (int x = 0; x < 240; ++x)
        {
            const float dx = (x - 120.0f) / 120.0f;
            const float dy = (y - 68.0f) / 68.0f;
            const float d = std::min(1.0f, dx * dx + dy * dy);
            vignette.Blend(x, y, Rgba{40, 26, 20, static_cast<uint8_t>(70.0f * d * d)});
        }
    }
    overlay.Add(vignette);

    Sheet& sheet = content.AddSheet(MenuPath("menushadow.png"), 512, 160);
    Canvas shade(480, 148);
    for (int y = 0; y < 148; ++y)
        shade.FillRect(0, y, 480, 1, Rgba{30, 20, 16, static_cast<uint8_t>(y * 60 / 148)});
    const Cell shadowCell = sheet.Add(shade);
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = {LayerTrack{0, {Place(shadowCell, 0, 0)}}};
    ActorSpec shadow;
    shadow.path = MenuPath("MenuShadow.anm2");
    shadow.sheets = {&sheet};
    shadow.layers = Layers(1, 0);
    shadow.defaultAnimation = "Idle";
    shadow.animations = {idle};
    AddMenuActor(content, std::move(shadow));

    // Each tag names its action above the place where the game writes the key or shows the
    // button: 27 points down the Back and Exit tags, 47 down the Select and Restart tags. The
    // death page shows Exit and Restart where the menus show Back and Select.
    Sheet& hints = content.AddSheet("gfx/ui/backselectwidget.png", 192, 160);
    const auto tag = [&](const std::string& word, int width, int height, uint32_t seed, int y) {
        Canvas paper = Paper(width, height, seed, false);
        const Canvas letters = Lettering(word, 2, kInk);
        letters.BlendInto(paper, (width - letters.Width()) / 2, y);
        return hints.Add(paper);
    };
    const Cell backCell = tag("Back", 70, 44, 41u, 7);
    const Cell selectCell = tag("Select", 84, 64, 43u, 22);
    const Cell exitCell = tag("Exit", 70, 44, 47u, 7);
    const Cell restartCell = tag("Restart", 96, 64, 53u, 22);
    const auto still = [](const std::string& name, const Cell& cell, float x) {
        AnimationSpec spec = Still(name, true, 1);
        spec.layers = {LayerTrack{0, {Place(cell, x, 0)}}};
        return spec;
    };
    ActorSpec widget;
    widget.path = "gfx/ui/backselectwidget.anm2";
    widget.sheets = {&hints};
    widget.layers = Layers(1, 0);
    widget.defaultAnimation = "Back";
    widget.animations = {still("Back", backCell, 0), still("Select", selectCell, -14),
                         still("Exit", exitCell, 0), still("Restart", restartCell, -20)};
    AddMenuActor(content, std::move(widget));
}

} // namespace

void AddMenuPages(ContentSet& content)
{
    AddMenuFrame(content);
    AddTitle(content);
    AddSaveSelect(content);
    AddImportPrompt(content);
    AddGameMenu(content);
    AddChallengeMenu(content);
    AddCustomChallengeMenu(content);
    AddOptionsMenu(content);
    AddControlPages(content);
}
