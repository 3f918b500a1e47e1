/*
 * Draws the pictures of several menu widgets in code, packs them as cells into named sheets, and
 * describes the actors that show those cells in layered, timed animations. Functions returning a
 * Canvas do the drawing; the Add functions put the results on sheets, place the cells in tracks
 * and hand the finished ActorSpec to the ContentSet. An actor keeps pointers to its sheets, and
 * its tracks refer by number to the layer and null lists set on the same actor, so those have to
 * change together. AddMenu3Sprites is the entry point.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "CharacterLooks.h"
#include "MenuArt.h"
#include "Sprites.h"

using namespace MenuArt;

// The yes/no prompt, the framed popup, the special seeds paper, the continue card and the
// win-streak face.
namespace {

constexpr Rgba kGold{226, 178, 60, 255};
constexpr Rgba kGreen{92, 138, 76, 255};
constexpr Rgba kWhite{250, 246, 236, 255};
// Sections of the seeds paper: each its own height; the last (index 4) is the short filler.
constexpr int kSectionHeights[] = {40, 56, 32, 48, 16};
// CardPortrait indexes CharacterLooks() with 0 to 17, so that list needs at least this many
// entries.
constexpr int kCharacterPortraits = 18;
// DifficultyMark picks its colour by index from an array of this length without a check, so the
// count and that array have to grow together.
constexpr int kDifficultyMarks = 4;

// Works on its own copy of the path, so the caller's string stays as written:
// "gfx/ui/Prompt_YesNo.anm2" comes back as "gfx/ui/prompt_yesno.anm2".
std::string Lower(std::string path)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

// Makes one layer per number, named layer0, layer1 and so on; the number is the position of the
// layer's sheet in actor.sheets. {0, 0, 1, 0} gives four layers, with layer2 alone on the second
// sheet. The position in this list is the id a LayerTrack uses.
std::vector<LayerSpec> SheetLayers(std::initializer_list<int> sheets)
{
    std::vector<LayerSpec> layers;
    int index = 0;
    for (int sheet : sheets)
        layers.push_back({"layer" + std::to_string(index++), sheet});
    return layers;
}

// A cross for "no" and a tick for "yes", each on a tag; the highlight frames ring one of them.
Canvas Answers(int width)
{
    // Each answer is centred in its half of the width. For width 200, half is 100: the tags start
    // at x 30 and 130, the cross runs from x 44 to 56 and the 12-pixel tick starts at 144.
    // AddPrompt steps its ring by the same half, so both have to use one formula.
    Canvas canvas(width, 24);
    const int half = width / 2;
    for (int side = 0; side < 2; ++side)
    {
        const Canvas tag = Tag(40, 20, Shade(kPaper, 0.94f));
        tag.CopyInto(canvas, side * half + half / 2 - 20, 2);
    }
    // The marks are drawn after the tags, which would otherwise cover them.
    canvas.DrawLine({static_cast<float>(half / 2 - 6), 7}, {static_cast<float>(half / 2 + 6), 17}, kMarker);
    canvas.DrawLine({static_cast<float>(half / 2 + 6), 7}, {static_cast<float>(half / 2 - 6), 17}, kMarker);
    const Canvas tick = Tick(12, kGreen);
    tick.CopyInto(canvas, half + half / 2 - 6, 6);
    return canvas;
}

// Builds one prompt actor around the origin: its own sheet holds the paper, the answers and the
// ring, while the picture comes from a sheet shared between prompts. The three animations have the
// same layers and differ in name, looping and length.
void AddPrompt(ContentSet& content, const std::string& path, int width, int height, const Cell& picture,
               const Sheet& pictureSheet)
{
    // Swaps the last five characters for ".png", so path has to end in a five-character extension
    // such as ".anm2".
    Sheet& sheet = content.AddSheet(Lower(path.substr(0, path.size() - 5) + ".png"), 512, 256);
    // Adding the width to the seed gives the two prompts different torn edges: 301 for the wide
    // one, 261 for the small one.
    const Cell paper = sheet.Add(Paper(width, height, 61u + static_cast<uint32_t>(width), false));
    const Cell answers = sheet.Add(Answers(width - 40));
    // Eight pixels narrower than one answer's half and two taller than the 24-pixel answers. At
    // width 240 that is 92 by 26, and the offsets of 24 and -1 below centre it on the half.
    const Cell ring = sheet.Add(Ring((width - 40) / 2 - 8, 26, kMarker));
    const float left = -static_cast<float>(width) / 2.0f;
    const float top = -static_cast<float>(height) / 2.0f;
    const float answersY = static_cast<float>(height) / 2.0f - 34.0f;
    const float half = static_cast<float>(width - 40) / 2.0f;
    // Track numbers follow SheetLayers({0, 0, 1, 0}): paper, ring, picture, answers. The ring's
    // frames are passed in by value, so each animation gets its own copy to stretch later.
    const auto layers = [&](std::vector<Frame> highlight) {
        std::vector<LayerTrack> tracks{LayerTrack{0, {Place(paper, left, top)}},
                                       LayerTrack{1, std::move(highlight)},
                                       LayerTrack{2, {Place(picture, -picture.width / 2.0f, top + 34.0f)}},
                                       LayerTrack{3, {Place(answers, left + 20.0f, answersY)}}};
        return tracks;
    };
    // Frame 0 rings the cross and frame 1 the tick, one tick of time each. In the six-tick
    // animations AddMenuActor lengthens the second frame to five ticks, so the frame index keeps
    // its meaning.
    const std::vector<Frame> highlight = {Place(ring, left + 24.0f, answersY - 1.0f),
                                          Place(ring, left + 24.0f + half, answersY - 1.0f)};
    // Fourteen pixels below the paper's top edge, centred: y is -61 for a paper 150 high.
    const NullTrack text{0, {At(0, top + 14.0f, 1)}};
    AnimationSpec appear = Still("Appear", false, 6);
    appear.layers = layers(highlight);
    appear.nulls = {text};
    AnimationSpec idle = Still("Idle", true, 2);
    idle.layers = layers(highlight);
    idle.nulls = {text};
    AnimationSpec disappear = Still("Dissappear", false, 6);
    disappear.layers = layers(highlight);
    disappear.nulls = {text};
    ActorSpec actor;
    actor.path = Lower(path);
    actor.sheets = {&sheet, &pictureSheet};
    // The third layer points at the second sheet because the picture's cell was cut there; with
    // sheet 0 the same crop would show part of the paper sheet.
    actor.layers = SheetLayers({0, 0, 1, 0});
    actor.nulls = {"TextTop"};
    actor.defaultAnimation = "Idle";
    actor.animations = {appear, idle, disappear};
    AddMenuActor(content, std::move(actor));
}

// A small ladder of floors with a crown on top: another lap of the run.
Canvas VictoryRunPicture()
{
    Canvas canvas(96, 48);
    // Each step starts 12 pixels further right, 8 higher and 24 narrower: widths 80, 56 and 32.
    // The fourth would be 8, so the lower limit makes it 16.
    for (int step = 0; step < 4; ++step)
        canvas.FillRect(8 + step * 12, 40 - step * 8, 80 - step * 24 > 16 ? 80 - step * 24 : 16, 6,
                        Shade(kPaperEdge, 0.8f + 0.1f * static_cast<float>(step)));
    canvas.FillPolygon({{40, 10}, {44, 2}, {48, 8}, {52, 2}, {56, 10}}, kGold, false);
    canvas.Outline(kInk);
    return canvas;
}

// A circular arrow: the game must start again for the change to take.
Canvas RestartPicture()
{
    Canvas canvas(160, 96);
    // The order makes the shape: an ink disc, a smaller paper disc that leaves a band 8 pixels
    // wide, a paper rectangle that wipes out the upper right quarter, then the arrowhead at the
    // cut end.
    canvas.FillEllipse(80, 48, 30, 30, kInk);
    canvas.FillEllipse(80, 48, 22, 22, kPaper);
    canvas.FillRect(80, 16, 34, 32, kPaper);
    canvas.FillPolygon({{80, 8}, {96, 20}, {80, 32}}, kInk, false);
    canvas.Outline(kInk);
    return canvas;
}

// A gamepad whose cord is cut: the controller went away.
Canvas ControllerLostPicture()
{
    Canvas canvas(160, 96);
    canvas.FillEllipse(62, 56, 20, 16, kInk);
    canvas.FillEllipse(98, 56, 20, 16, kInk);
    canvas.FillRect(62, 42, 36, 26, kInk);
    canvas.FillRect(50, 54, 16, 4, kPaper);
    canvas.FillRect(56, 48, 4, 16, kPaper);
    canvas.FillEllipse(100, 50, 3, 3, kGold);
    canvas.FillEllipse(106, 58, 3, 3, kGold);
    // The lower piece of cord ends on the pad's top edge at y 42; the rows from 16 to 22 stay free
    // of cord, and the gold shape fills that gap.
    canvas.FillRect(78, 22, 4, 20, kInk);
    canvas.FillRect(78, 6, 4, 10, kInk);
    canvas.FillPolygon({{70, 16}, {90, 12}, {88, 18}, {72, 22}}, kGold, false);
    canvas.Outline(kInk);
    return canvas;
}

// A pad with an arrow pointing at it: press something on the controller to play with.
Canvas ControllerSelectPicture()
{
    Canvas canvas(160, 96);
    canvas.FillEllipse(62, 60, 20, 16, kInk);
    canvas.FillEllipse(98, 60, 20, 16, kInk);
    canvas.FillRect(62, 46, 36, 26, kInk);
    canvas.FillRect(50, 58, 16, 4, kPaper);
    canvas.FillRect(56, 52, 4, 16, kPaper);
    canvas.FillEllipse(100, 54, 3, 3, kGold);
    canvas.FillEllipse(106, 62, 3, 3, kGold);
    // The shaft reaches y 26 and the head starts at 24, so they join without a seam; the tip at y
    // 38 stops 8 pixels above the pad.
    canvas.FillRect(76, 8, 8, 18, kGold);
    canvas.FillPolygon({{68, 24}, {92, 24}, {80, 38}}, kGold, false);
    canvas.Outline(kInk);
    return canvas;
}

// A pad under a question mark: the game does not know how this controller is laid out.
Canvas UnrecognizedControllerPicture()
{
    Canvas canvas(160, 96);
    canvas.FillEllipse(62, 62, 20, 16, kInk);
    canvas.FillEllipse(98, 62, 20, 16, kInk);
    canvas.FillRect(62, 48, 36, 26, kInk);
    canvas.FillRect(50, 60, 16, 4, kPaper);
    canvas.FillRect(56, 54, 4, 16, kPaper);
    canvas.FillEllipse(100, 56, 3, 3, kGold);
    canvas.FillEllipse(106, 64, 3, 3, kGold);
    // Five bars build the question mark from top to dot. The dot starts at y 36, four rows below
    // the stem, and ends above the pad at 48.
    canvas.FillRect(72, 6, 16, 5, kGold);
    canvas.FillRect(84, 10, 5, 12, kGold);
    canvas.FillRect(77, 20, 10, 5, kGold);
    canvas.FillRect(77, 24, 5, 8, kGold);
    canvas.FillRect(77, 36, 5, 5, kGold);
    canvas.Outline(kInk);
    return canvas;
}

// The picture is drawn and stored once; both prompts place the same cell. The reference from
// AddSheet is still used after AddPrompt has added further sheets, so adding a sheet must not move
// earlier ones.
void AddPrompts(ContentSet& content)
{
    const Canvas victory = VictoryRunPicture();
    Sheet& pictureSheet = content.AddSheet(Lower("gfx/ui/Prompt_VictoryRun.png"), victory.Width(), victory.Height());
    const Cell picture = pictureSheet.Add(victory);
    AddPrompt(content, "gfx/ui/Prompt_YesNo.anm2", 240, 150, picture, pictureSheet);
    AddPrompt(content, "gfx/ui/Prompt_YesNo_Small.anm2", 200, 120, picture, pictureSheet);
}

void AddGenericPopup(ContentSet& content)
{
    // The four popup pictures are all 160 by 96, and each sits alone on a sheet of exactly that
    // size, so one crop fits any of them. The actor itself refers to the restart sheet; a new
    // picture has to keep this size.
    const Canvas restart = RestartPicture();
    Sheet& pictureSheet = content.AddSheet(Lower("gfx/ui/Popup_GameMustRestart.png"), restart.Width(), restart.Height());
    const Cell picture = pictureSheet.Add(restart);
    // Another picture for the same layer, placed as the first one is.
    const Canvas lost = ControllerLostPicture();
    content.AddSheet(Lower("gfx/ui/Popup_ControllerConnectionLost.png"), lost.Width(), lost.Height()).Add(lost);
    const Canvas unknown = UnrecognizedControllerPicture();
    content.AddSheet(Lower("gfx/ui/Popup_UnrecognizedController.png"), unknown.Width(), unknown.Height()).Add(unknown);
    const Canvas select = ControllerSelectPicture();
    content.AddSheet(Lower("gfx/ui/Popup_ControllerSelect.png"), select.Width(), select.Height()).Add(select);
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/GenericPopup.png"), 512, 256);
    const Cell frame = sheet.Add(Paper(200, 140, 71u, false));
    const Cell shade = sheet.Add(Tag(210, 150, WithAlpha(kInk, 60)));
    // Placed on the top-left of the menu page: the frame stands in its middle.
    const auto layers = [&] {
        // Three boxes share the centre (240, 135): the 210 by 150 shade from (135, 60), the 200 by
        // 140 frame from (140, 65) and the 160 by 96 picture from (160, 87). A change of size
        // needs a matching change of corner.
        return std::vector<LayerTrack>{LayerTrack{0, {Place(shade, 135, 60)}}, LayerTrack{1, {Place(frame, 140, 65)}},
                                       LayerTrack{2, {Place(picture, 160, 87)}}};
    };
    AnimationSpec appear = Still("Appear", false, 6);
    appear.layers = layers();
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = layers();
    AnimationSpec disappear = Still("Dissapear", false, 6);
    disappear.layers = layers();
    ActorSpec actor;
    actor.path = Lower("gfx/ui/GenericPopup.anm2");
    actor.sheets = {&sheet, &pictureSheet};
    actor.layers = SheetLayers({0, 0, 1});
    actor.defaultAnimation = "Idle";
    actor.animations = {appear, idle, disappear};
    AddMenuActor(content, std::move(actor));
}

// One frame per part, each its own animation with one tick per frame: the screen picks the
// frame and draws each part where it wants it.
AnimationSpec Parts(const std::string& name, const std::vector<Frame>& frames)
{
    // The root gets as many one-tick frames as there are parts, so root and layer have equal
    // length and tick n shows part n.
    AnimationSpec animation{name, false, {}};
    for (size_t i = 0; i < frames.size(); ++i)
        animation.root.push_back(At(0, 0, 1));
    animation.layers = {LayerTrack{0, frames}};
    return animation;
}

Canvas Checkmark(int variant)
{
    Canvas canvas(12, 12);
    // Variants 0 to 2 move the stroke's start and end by a pixel or two; the ends are (10, 1),
    // (11, 2) and (10, 3), inside the 12-pixel canvas. The third line thickens the short stroke.
    canvas.DrawLine({1, static_cast<float>(6 + variant % 2)}, {4, 10}, kInk);
    canvas.DrawLine({4, 10}, {static_cast<float>(10 + variant % 2), static_cast<float>(1 + variant)}, kInk);
    canvas.DrawLine({2, static_cast<float>(6 + variant % 2)}, {5, 10}, kInk);
    return canvas;
}

// A crossed-out trophy: the run will not count.
Canvas NoProgressMark(bool active)
{
    Canvas canvas(12, 12);
    // The inactive mark keeps the shape and swaps the red for see-through ink.
    const Rgba ink = active ? kMarker : WithAlpha(kInk, 90);
    canvas.FillRect(3, 2, 6, 5, ink);
    canvas.FillRect(5, 7, 2, 3, ink);
    canvas.FillRect(3, 10, 6, 1, ink);
    canvas.DrawLine({0, 11}, {11, 0}, ink);
    return canvas;
}

Canvas Pointer()
{
    Canvas canvas(12, 10);
    canvas.FillPolygon({{0, 0}, {12, 5}, {0, 10}}, kMarker, false);
    return canvas;
}

// Builds the paper from a top, five middle sections and a bottom that are meant to be chained: a
// null in each part gives the height at which the following content goes.
void AddSeedsMenu(ContentSet& content)
{
    constexpr int kWidth = 220;
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/SeedsMenu.png"), 512, 512);
    const Cell top = sheet.Add(Paper(kWidth, 70, 81u, false));
    std::vector<Frame> middles;
    std::vector<Frame> middleNulls;
    for (size_t i = 0; i < std::size(kSectionHeights); ++i)
    {
        // Drawn two pixels taller than the step stored in the null, so a section placed at that
        // step overlaps the one before: the first is 42 high and the next starts at 40. The seed
        // changes with the index, so the edges differ.
        const Cell section = sheet.Add(Paper(kWidth, kSectionHeights[i] + 2, 82u + static_cast<uint32_t>(i), true));
        middles.push_back(Place(section, 120, 0));
        middleNulls.push_back(At(0, static_cast<float>(kSectionHeights[i]), 1));
    }
    const Cell bottom = sheet.Add(Paper(kWidth, 40, 90u, false));
    std::vector<Frame> ticks;
    for (int variant = 0; variant < 3; ++variant)
        ticks.push_back(Place(sheet.Add(Checkmark(variant)), 0, 0));
    const std::vector<Frame> marks = {Place(sheet.Add(NoProgressMark(true)), 0, 0),
                                      Place(sheet.Add(NoProgressMark(false)), 0, 0)};
    AnimationSpec paperTop = Parts("PaperTop", {Place(top, 120, 0)});
    // The offset equals the top paper's height of 70, so the two numbers have to change together.
    paperTop.nulls = {NullTrack{0, {At(0, 70, 1)}}};
    AnimationSpec paperMiddle = Parts("PaperMiddle", middles);
    paperMiddle.nulls = {NullTrack{0, middleNulls}};
    AnimationSpec paperBottom = Parts("PaperBottom", {Place(bottom, 120, 0)});
    // Uses null 1, "ListEnd", where the top and middle parts use null 0, "NextSection"; the
    // numbers are positions in actor.nulls.
    paperBottom.nulls = {NullTrack{1, {At(0, 24, 1)}}};
    AnimationSpec cursor = Parts("Cursor", {Place(sheet.Add(Pointer()), 0, 0)});
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/SeedsMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = SheetLayers({0});
    actor.nulls = {"NextSection", "ListEnd"};
    actor.defaultAnimation = "PaperTop";
    actor.animations = {paperTop, paperMiddle, paperBottom, Parts("Checkmark", ticks), Parts("NoAchievement", marks),
                        cursor};
    // Goes straight to AddActor: within each animation the root, layer and null tracks already
    // have one tick per part, so there is nothing to stretch.
    content.AddActor(std::move(actor));
}

// The continue card's face of a player type: the character's shared look.
Canvas CardPortrait(int playerType)
{
    return CharacterFace(CharacterLooks()[static_cast<size_t>(playerType)], 40);
}

// Difficulty has to be 0 to 3. Marks 2 and 3 also get a white bar, so they differ from the first
// two by more than colour.
Canvas DifficultyMark(int difficulty)
{
    Canvas canvas(20, 20);
    const Rgba colours[] = {kGreen, kMarker, kGold, Shade(kMarker, 0.6f)};
    canvas.FillEllipse(10, 10, 8, 8, colours[difficulty]);
    if (difficulty >= 2)
        canvas.FillRect(6, 9, 8, 2, kWhite);
    canvas.Outline(kInk);
    return canvas;
}

// The "Character" animation works as a lookup table, with one portrait per tick, while the other
// three show the bare card. The same nulls go into all four.
void AddContinueWidget(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/ContinueProgress_Widget.png"), 512, 256);
    const Cell card = sheet.Add(Paper(150, 110, 95u, false));
    std::vector<Frame> portraits;
    // The portrait's left edge is at x -64 and the 20-pixel mark below ends at x 64, so both keep
    // the same distance from the sides of the card.
    for (int i = 0; i < kCharacterPortraits; ++i)
        portraits.push_back(Place(sheet.Add(CardPortrait(i)), -64, -48));
    std::vector<Frame> marks;
    for (int i = 0; i < kDifficultyMarks; ++i)
        marks.push_back(Place(sheet.Add(DifficultyMark(i)), 44, -48));
    const std::vector<NullTrack> nulls = {NullTrack{0, {At(0, 0, 1)}}, NullTrack{1, {At(20, -24, 1)}},
                                          NullTrack{2, {At(0, 16, 1)}}};
    const auto cardOnly = [&] { return std::vector<LayerTrack>{LayerTrack{1, {Place(card, -75, -55)}}}; };
    // Eighteen ticks, one per portrait. There are four marks, so AddMenuActor holds the last one
    // for 15 ticks; the card and the nulls are held for all 18.
    AnimationSpec character{"Character", false, {At(0, 0, kCharacterPortraits)}};
    // The card first, so the portrait and the mark lie on it.
    character.layers = {LayerTrack{1, {Place(card, -75, -55)}}, LayerTrack{0, portraits}, LayerTrack{2, marks}};
    character.nulls = nulls;
    AnimationSpec appear = Still("Appear", false, 6);
    appear.layers = cardOnly();
    appear.nulls = nulls;
    AnimationSpec idle = Still("Idle", true, 1);
    idle.layers = cardOnly();
    idle.nulls = nulls;
    AnimationSpec disappear = Still("Dissapear", false, 6);
    // Gone at the end, with the card's cell kept so the frame still crops inside the sheet.
    Frame gone = Place(card, -75, -55);
    gone.visible = false;
    // Five visible ticks and one hidden tick make the six of Still. If that length grows, the
    // extra ticks go to the hidden frame, because the last frame is the one stretched.
    disappear.layers = {LayerTrack{1, {Place(card, -75, -55, 5), gone}}};
    disappear.nulls = nulls;
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/ContinueProgress_Widget.anm2");
    actor.sheets = {&sheet};
    actor.layers = SheetLayers({0, 0, 0});
    actor.nulls = {"Guide", "Time", "Stage"};
    actor.defaultAnimation = "Idle";
    actor.animations = {appear, idle, disappear, character};
    AddMenuActor(content, std::move(actor));
}

// A face on a tag: smiling for wins in a row, frowning for losses in a row.
Canvas StreakFace(bool good)
{
    Canvas canvas(36, 30);
    const Canvas tag = Tag(36, 30, Shade(kPaper, 0.94f));
    tag.CopyInto(canvas, 0, 0);
    canvas.FillEllipse(12, 12, 2, 2.5f, kInk);
    canvas.FillEllipse(24, 12, 2, 2.5f, kInk);
    // y grows downwards, so a middle point at 22 with corners at 19 makes a smile; swapping the
    // two values makes the frown.
    const float mouth = good ? 22.0f : 19.0f;
    const float corners = good ? 19.0f : 22.0f;
    canvas.DrawLine({10, corners}, {18, mouth}, good ? kGreen : kMarker);
    canvas.DrawLine({18, mouth}, {26, corners}, good ? kGreen : kMarker);
    return canvas;
}

void AddWinStreakWidget(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(Lower("gfx/ui/main menu/WinStreakWidget.png"), 128, 64);
    const Cell good = sheet.Add(StreakFace(true));
    const Cell bad = sheet.Add(StreakFace(false));
    AnimationSpec goodFace = Still("Good", true, 1);
    goodFace.layers = {LayerTrack{0, {Place(good, 0, 0)}}};
    AnimationSpec badFace = Still("Bad", true, 1);
    badFace.layers = {LayerTrack{0, {Place(bad, 0, 0)}}};
    ActorSpec actor;
    actor.path = Lower("gfx/ui/main menu/WinStreakWidget.anm2");
    actor.sheets = {&sheet};
    actor.layers = SheetLayers({0});
    actor.defaultAnimation = "Good";
    actor.animations = {goodFace, badFace};
    AddMenuActor(content, std::move(actor));
}

} // namespace

// The calls share nothing but content: each builds its own sheets and actors.
void AddMenu3Sprites(ContentSet& content)
{
    AddPrompts(content);
    AddGenericPopup(content);
    AddSeedsMenu(content);
    AddContinueWidget(content);
    AddWinStreakWidget(content);
}
