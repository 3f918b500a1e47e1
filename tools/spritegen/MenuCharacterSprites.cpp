/*
 * Generates the sheets and actors for choosing a character, entering seeds, showing completion
 * marks and picturing save files. The Add functions draw canvases, store them as cells and place
 * those cells in tracks, and AddMenuActor evens out the track lengths. Two tables run in parallel
 * over the wheel entries, one with animation names and one with player types, and the entry index
 * ties card, portrait and character look together. Several actors draw from one sheet, and some
 * crops are reused on another sheet, so cell sizes and the order of adding matter.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "CharacterLooks.h"
#include "MenuArt.h"
#include "Sprites.h"

using namespace MenuArt;

namespace {

constexpr const char* kFolder = "gfx/ui/main menu/";
constexpr int kEntries = 16;
// An entry is known by its position, not by the number in its name: index 5 is "06_Player4" and
// has player type 4 in kEntryPlayerTypes. Both tables have to stay in step. A missing name would
// be a null pointer, from which no std::string can be built.
constexpr const char* kEntryNames[kEntries] = {
    "00_Random",   "01_Vemor",    "02_Vezozorod", "03_Player2",  "04_Player3",  "06_Player4",
    "05_Player5",  "07_Player6",  "08_Player7",   "09_Player8",  "10_Player9",  "11_Player10",
    "12_Player13", "13_Player14", "15_Player15",  "16_Player16",
};
constexpr Rgba kRandomGrey{120, 120, 120, 255};
constexpr Rgba kLockedGrey{150, 142, 138, 255};
// The player type each wheel entry starts (entry 0 spins the wheel).
constexpr int kEntryPlayerTypes[kEntries] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};

// Resource files are looked up in lower case.
std::string MenuPath(const std::string& name)
{
    // The whole path is lowered, folder included, so callers may pass names such as
    // "CharacterMenu.anm2" as they are.
    std::string path = kFolder + name;
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

// Names count layers layer0 upwards and puts them on the same sheet. The count has to cover the
// highest layer id in the actor's tracks, plus one.
std::vector<LayerSpec> Layers(int count, int sheet)
{
    std::vector<LayerSpec> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back({"layer" + std::to_string(i), sheet});
    return layers;
}

// A round figure with a question mark: the random entry and the locked look.
Canvas Figure(int size, Rgba body)
{
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    // The body goes first so that the larger head overlaps its top.
    canvas.FillShadedEllipse(s * 0.5f, s * 0.78f, s * 0.22f, s * 0.18f, Shade(body, 0.85f));
    canvas.FillShadedEllipse(s * 0.5f, s * 0.42f, s * 0.34f, s * 0.32f, body);
    // Three bars form the question mark in whole pixels. At size 64 they are 12 by 5 at (25, 19),
    // 5 by 10 at (35, 19) and 6 by 6 at (28, 28); below size 12 the thin sides would round to 0.
    canvas.FillRect(size * 4 / 10, size * 3 / 10, size / 5, size / 12, kInk);
    canvas.FillRect(size * 11 / 20, size * 3 / 10, size / 12, size / 6, kInk);
    canvas.FillRect(size * 9 / 20, size * 9 / 20, size / 10, size / 10, kInk);
    canvas.Outline(kInk);
    return canvas;
}

// An entry's character in its own look, or the question figure of the random entry.
Canvas EntryFigure(int entry, int size)
{
    // The check has to come before the cast, because -1 as size_t would be a huge index.
    if (kEntryPlayerTypes[entry] < 0)
        return Figure(size, kRandomGrey);
    return CharacterFace(CharacterLooks()[static_cast<size_t>(kEntryPlayerTypes[entry])], size);
}

// The card of each entry, the locked card, and the overlays of the hard and wave modes.
void AddCharacterCard(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("charactermenu.png"), 1024, 512);
    const Cell paper = sheet.Add(Paper(140, 96, 47u, true));
    const Cell frame = sheet.Add(Ring(120, 56, kInk));
    const Cell pip = sheet.Add(Tag(10, 6, kMarker));
    const Cell lockedCard = sheet.Add(Padlock(40));
    // Sized to a whole 480 by 270 page, so the "BloodStain" animation places it at (0, 0).
    Canvas stain(480, 270);
    Scatter scatter(53u);
    for (int i = 0; i < 40; ++i)
        stain.FillEllipse(scatter.Next(0, 480), scatter.Next(0, 270), scatter.Next(2, 14), scatter.Next(2, 10),
                          Rgba{140, 20, 20, 150});
    const Cell stainCell = sheet.Add(stain);
    Canvas wave(480, 60);
    for (int x = 0; x < 480; ++x)
    {
        // Makes a zigzag 32 columns wide: top goes down from 20 for 16 columns, then back up from
        // 30. At x 8 it is 25, at x 16 it is 30 and at x 24 it is 25 again. Each column is filled
        // down to row 60.
        const int top = 20 + static_cast<int>(10.0f * ((x / 16) % 2 == 0 ? (x % 16) / 16.0f : 1 - (x % 16) / 16.0f));
        wave.FillRect(x, top, 1, 60 - top, Rgba{40, 70, 130, 120});
    }
    const Cell waveCell = sheet.Add(wave);
    std::vector<Cell> figures;
    for (int i = 0; i < kEntries; ++i)
        figures.push_back(sheet.Add(EntryFigure(i, 64)));

    std::vector<AnimationSpec> animations;
    for (int i = 0; i < kEntries; ++i)
    {
        // Layer ids are shared by the whole actor: 0 paper, 1 stain, 2 wave, 3 ring, 4 figure, 5
        // to 15 pips and 16 padlock. A card leaves out 1 and 2, which have animations of their
        // own. Seventeen ids in total match Layers(17, 0).
        AnimationSpec card = Still(kEntryNames[i], true, 1);
        Frame figure = Place(figures[i], 221, 133);
        // 64 pixels at 60 percent are about 38, so a left edge at 221 centres the figure on x 240,
        // like the paper and the ring.
        figure.xScale = figure.yScale = 60;
        card.layers = {LayerTrack{0, {Place(paper, 170, 124)}}, LayerTrack{3, {Place(frame, 180, 130)}},
                       LayerTrack{4, {figure}}};
        // Eleven pips in a row, 10 pixels wide with a gap of 1: the first starts at x 184 and the
        // last at 184 + 110 = 294.
        for (int layer = 5; layer <= 15; ++layer)
            card.layers.push_back(LayerTrack{layer, {Place(pip, 184 + 11 * (layer - 5), 196)}});
        card.layers.push_back(LayerTrack{16, {Place(lockedCard, 220, 138)}});
        animations.push_back(card);
    }
    AnimationSpec blood = Still("BloodStain", true, 1);
    blood.layers = {LayerTrack{1, {Place(stainCell, 0, 0)}}};
    AnimationSpec waveSpec = Still("Wave", true, 1);
    // The 60-pixel wave starts at y 210 and so ends at the page's bottom edge, 270.
    waveSpec.layers = {LayerTrack{2, {Place(waveCell, 0, 210)}}};
    animations.push_back(blood);
    animations.push_back(waveSpec);
    ActorSpec actor;
    actor.path = MenuPath("CharacterMenu.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(17, 0);
    // Index 1 is the first entry with a character; index 0 is the random one.
    actor.defaultAnimation = kEntryNames[1];
    actor.animations = animations;
    AddMenuActor(content, std::move(actor));

    Sheet& portraitSheet = content.AddSheet(MenuPath("characterportraits.png"), 512, 128);
    const Cell lockedFigure = portraitSheet.Add(Figure(32, kLockedGrey));
    std::vector<AnimationSpec> portraits;
    for (int i = 0; i < kEntries; ++i)
    {
        const Cell figure = portraitSheet.Add(EntryFigure(i, 32));
        AnimationSpec spec = Still(kEntryNames[i], false, 2);
        // Frame 0 is the open look and frame 1 the locked one, which is the same cell for all
        // entries. The origin (16, 32) is the bottom middle of the 32-pixel figure, not its corner
        // as with Place.
        Frame open = Show(figure, 16, 32, 1);
        Frame locked = Show(lockedFigure, 16, 32, 1);
        spec.layers = {LayerTrack{0, {open, locked}}};
        portraits.push_back(spec);
    }
    ActorSpec portraitActor;
    portraitActor.path = MenuPath("CharacterPortraits.anm2");
    portraitActor.sheets = {&portraitSheet};
    portraitActor.layers = Layers(1, 0);
    portraitActor.defaultAnimation = kEntryNames[1];
    portraitActor.animations = portraits;
    AddMenuActor(content, std::move(portraitActor));
}

// The difficulty mark, the seed tag, the seed entry page and the unlock paper.
// A nest, empty or holding eggs for the chosen special seeds, with a tag for their count, a red
// cross for a seed that keeps the run from counting, and the key hint beside the button's place.
void AddSeedSelectionWidget(ContentSet& content, Sheet& sheet)
{
    // The cells go on the caller's sheet, so this sheet has to keep room for them beside the other
    // widgets.
    Canvas nestDrawing(44, 20);
    nestDrawing.FillEllipse(22, 12, 21, 8, Rgba{132, 98, 64, 255});
    nestDrawing.FillEllipse(22, 9, 16, 4, Rgba{92, 66, 44, 255});
    nestDrawing.Outline(kInk);
    Canvas eggsDrawing(30, 14);
    for (int egg = 0; egg < 3; ++egg)
        eggsDrawing.FillShadedEllipse(6.0f + 9.0f * static_cast<float>(egg), 7, 4, 5.5f, Shade(kPaper, 1.04f));
    eggsDrawing.Outline(kInk);
    Canvas crossDrawing(12, 12);
    // Each diagonal is drawn twice, one pixel apart, for a thicker cross.
    crossDrawing.DrawLine({1, 1}, {10, 10}, kMarker);
    crossDrawing.DrawLine({2, 1}, {11, 10}, kMarker);
    crossDrawing.DrawLine({10, 1}, {1, 10}, kMarker);
    crossDrawing.DrawLine({11, 1}, {2, 10}, kMarker);
    const Cell nest = sheet.Add(nestDrawing);
    const Cell eggs = sheet.Add(eggsDrawing);
    const Cell countTag = sheet.Add(Tag(18, 14, Shade(kPaper, 0.96f)));
    const Cell cross = sheet.Add(crossDrawing);
    const Cell keyHint = sheet.Add(Tag(24, 12, Shade(kPaper, 0.85f)));
    // The two animations differ by the egg track alone. It is added last because later tracks lie
    // over earlier ones, so the eggs rest on the nest although their layer id is 1.
    const auto layers = [&](bool full) {
        std::vector<LayerTrack> tracks = {LayerTrack{0, {Place(nest, -66, -22)}}, LayerTrack{2, {Place(countTag, -22, -13)}},
                                          LayerTrack{3, {Place(cross, -38, -30)}}, LayerTrack{4, {Place(keyHint, -58, -40)}}};
        if (full)
            tracks.push_back(LayerTrack{1, {Place(eggs, -59, -24)}});
        return tracks;
    };
    AnimationSpec withEggs = Still("Eggs", true, 1);
    withEggs.layers = layers(true);
    // This point is the middle of the key hint: the 24 by 12 tag starts at (-58, -40), which gives
    // (-46, -34). Both animations need the same value, or the icon would jump.
    withEggs.nulls = {NullTrack{0, {At(-46, -34, 1)}}};
    AnimationSpec noEggs = Still("NoEggs", true, 1);
    noEggs.layers = layers(false);
    noEggs.nulls = {NullTrack{0, {At(-46, -34, 1)}}};
    ActorSpec actor;
    actor.path = MenuPath("SeedSelectionWidget.anm2");
    actor.sheets = {&sheet};
    actor.layers = Layers(5, 0);
    actor.nulls = {"ButtonIcon"};
    actor.defaultAnimation = "NoEggs";
    actor.animations = {withEggs, noEggs};
    AddMenuActor(content, std::move(actor));
}

// Five actors share this one sheet through pointers. Cells are still being added after the first
// actors were handed over, so the sheet is complete only when the function returns.
void AddCharacterWidgets(ContentSet& content)
{
    Sheet& sheet = content.AddSheet(MenuPath("characterwidgets.png"), 512, 512);
    const Rgba kinds[] = {{120, 170, 100, 255}, {190, 60, 50, 255}, {60, 90, 170, 255}, {120, 40, 110, 255}};
    std::vector<Frame> marks;
    // One frame per difficulty, in the order of kinds; half of the 40-pixel size as offset centres
    // the mark on the origin.
    for (const Rgba& kind : kinds)
        marks.push_back(Place(sheet.Add(Tag(40, 40, kind)), -20, -20));
    std::vector<AnimationSpec> difficulty;
    for (const char* name : {"Unlocked", "KT+"})
    {
        AnimationSpec spec = Still(name, false, 4);
        spec.layers = {LayerTrack{0, marks}};
        difficulty.push_back(spec);
    }
    ActorSpec difficultyActor;
    difficultyActor.path = MenuPath("DifficultyWidget.anm2");
    difficultyActor.sheets = {&sheet};
    difficultyActor.layers = Layers(1, 0);
    difficultyActor.defaultAnimation = "Unlocked";
    difficultyActor.animations = difficulty;
    AddMenuActor(content, std::move(difficultyActor));

    const Cell tag = sheet.Add(Paper(110, 30, 59u, false));
    const Cell prompt = sheet.Add(Tag(40, 4, kFaint));
    const Cell keyHint = sheet.Add(Tag(24, 12, Shade(kPaper, 0.85f)));
    AnimationSpec seedIdle = Still("Idle", true, 1);
    // The hint is 12 high at y 9, which centres it on the 30-pixel paper.
    seedIdle.layers = {LayerTrack{0, {Place(tag, 0, 0)}}, LayerTrack{1, {Place(prompt, 10, 20)}},
                       LayerTrack{2, {Place(keyHint, 60, 9)}}};
    ActorSpec seedWidget;
    seedWidget.path = MenuPath("SeedWidget.anm2");
    seedWidget.sheets = {&sheet};
    seedWidget.layers = Layers(3, 0);
    seedWidget.defaultAnimation = "Idle";
    seedWidget.animations = {seedIdle};
    AddMenuActor(content, std::move(seedWidget));

    AddSeedSelectionWidget(content, sheet);

    const Cell entryPaper = sheet.Add(Paper(200, 110, 61u, true));
    AnimationSpec entryIdle = Still("Idle", true, 1);
    entryIdle.layers = {LayerTrack{0, {Place(entryPaper, 140, 20)}}};
    ActorSpec seedEntry;
    seedEntry.path = MenuPath("SeedEntry.anm2");
    seedEntry.sheets = {&sheet};
    seedEntry.layers = Layers(1, 0);
    seedEntry.defaultAnimation = "Idle";
    seedEntry.animations = {entryIdle};
    AddMenuActor(content, std::move(seedEntry));

    const Cell unlockPaper = sheet.Add(Paper(220, 80, 67u, false));
    std::vector<AnimationSpec> paper;
    for (const char* name : {"Appear", "Idle", "Dissappear"})
    {
        // The name becomes a std::string so that == compares text; with two plain pointers it
        // would compare addresses. As a result "Idle" loops and the other two play once.
        AnimationSpec spec = Still(name, std::string(name) == "Idle", 6);
        spec.layers = {LayerTrack{0, {Place(unlockPaper, -110, -45, 6)}}};
        paper.push_back(spec);
    }
    ActorSpec paperActor;
    paperActor.path = MenuPath("SeedUnlockPaper.anm2");
    paperActor.sheets = {&sheet};
    paperActor.layers = Layers(1, 0);
    paperActor.defaultAnimation = "Idle";
    paperActor.animations = paper;
    AddMenuActor(content, std::move(paperActor));
}

// Ten marks in two rows of five: none, normal and hard.
void AddCompletionWidget(ContentSet& content)
{
    // The path is written out in lower case because it lies outside kFolder and does not pass
    // through MenuPath.
    Sheet& sheet = content.AddSheet("gfx/ui/completion_widget.png", 64, 16);
    const Cell none = sheet.Add(Tag(10, 10, Shade(kPaper, 0.85f)));
    const Cell normal = sheet.Add(Tick(10, kInk));
    const Cell hard = sheet.Add(Tick(10, kMarker));
    Sheet& pause = content.AddSheet("gfx/ui/completion_widget_pause.png", 64, 16);
    // The same three sizes in the same order as on the first sheet, so the actor's crops also fit
    // here. The returned cells are not needed, but the order is.
    pause.Add(Tag(10, 10, Shade(kInk, 1.4f)));
    pause.Add(Tick(10, kPaper));
    pause.Add(Tick(10, kMarker));
    AnimationSpec idle = Still("Idle", true, 1);
    for (int layer = 0; layer < 10; ++layer)
    {
        // Layer 7, for example, lands in column 2 of row 1, at (24, 12).
        const float x = static_cast<float>(12 * (layer % 5));
        const float y = static_cast<float>(12 * (layer / 5));
        // The frame index is the state: 0 none, 1 normal, 2 hard. The one-tick root is stretched
        // to three ticks to match.
        idle.layers.push_back(LayerTrack{layer, {Place(none, x, y), Place(normal, x, y), Place(hard, x, y)}});
    }
    ActorSpec actor;
    actor.path = "gfx/ui/completion_widget.anm2";
    actor.sheets = {&sheet};
    actor.layers = Layers(10, 0);
    actor.defaultAnimation = "Idle";
    actor.animations = {idle};
    AddMenuActor(content, std::move(actor));
}

// A small scene per stage of progress; every picture has the same size, so a drawing layer
// can change its sheet and keep its crop.
void AddSaveDrawings(ContentSet& content)
{
    constexpr int kWidth = 80;
    constexpr int kHeight = 64;
    // The order matters twice: the first name supplies the actor's default picture, and the
    // position seeds the drawing, so a name inserted in the middle changes the pictures after it.
    const char* names[] = {"CorruptData.png",        "Achievement339.png",     "17_Achievement235.png",
                           "15_Achievement84.png",   "14_Achievement69.png",   "16_KillVaduViruz.png",
                           "07_Achievement41.png",   "13_Ending6Skull.png",    "12_PhotoOutline.png",
                           "12_Photo1Piece.png",     "11_Photo2Pieces.png",    "10_Photo3Pieces.png",
                           "09_Photo4Pieces.png",    "08_PhotoFull.png",       "12_Negative1Piece.png",
                           "11_Negative2Pieces.png", "10_Negative3Pieces.png", "09_Negative4Pieces.png",
                           "08_NegativeFull.png",    "06_Player4.png",         "05_Fetus.png",
                           "04_Achievement33.png",   "03_Heart.png",           "02_Stage6BossKill.png",
                           "01_Backdrop01.png",      "2SaveFilesToGo.png",     "Complete1.png",
                           "Complete2.png",          "Complete3.png"};
    const Sheet* first = nullptr;
    const Sheet* negativeSheet = nullptr;
    Cell cell;
    int index = 0;
    for (const char* name : names)
    {
        // Each sheet is exactly one picture in size, so the picture has one possible place on it.
        Sheet& sheet = content.AddSheet(MenuPath(std::string("SaveDrawings/") + name), kWidth, kHeight);
        Canvas picture(kWidth, kHeight);
        const std::string text = name;
        const bool negative = text.find("Negative") != std::string::npos;
        Scatter scatter(71u + static_cast<uint32_t>(index));
        // The sums stay within a byte: at most 210, 170 and 150. A braced list is evaluated left
        // to right, so the draws go to red, green and blue in that order.
        const Rgba tone{static_cast<uint8_t>(90 + scatter.Next(0, 120)), static_cast<uint8_t>(70 + scatter.Next(0, 100)),
                        static_cast<uint8_t>(60 + scatter.Next(0, 90)), 255};
        if (negative)
            picture.FillRect(44, 6, 30, 22, Rgba{30, 30, 40, 220});
        else if (text == "CorruptData.png")
        {
            for (int i = 0; i < 12; ++i)
                picture.DrawLine({scatter.Next(0, kWidth), scatter.Next(0, kHeight)},
                                 {scatter.Next(0, kWidth), scatter.Next(0, kHeight)}, kMarker);
        }
        else
        {
            picture.FillPolygon({{4, 60}, {20, 20 + scatter.Next(0, 20)}, {40, 40}, {60, 14 + scatter.Next(0, 20)},
                                 {76, 60}},
                                tone, true);
            picture.FillShadedEllipse(scatter.Next(20, 60), scatter.Next(14, 30), 8, 8, Shade(tone, 1.3f));
        }
        picture.Outline(kInk);
        const Cell added = sheet.Add(picture);
        // Keeps one cell for all drawings, plus pointers to two sheets: the first overall and the
        // first negative. The pointers are used after the loop, so later AddSheet calls must not
        // move earlier sheets.
        if (first == nullptr)
        {
            first = &sheet;
            cell = added;
        }
        if (negative && negativeSheet == nullptr)
            negativeSheet = &sheet;
        ++index;
    }
    Sheet& hearts = content.AddSheet(MenuPath("SaveDrawings/hearts.png"), 16, 16);
    Canvas heart(8, 8);
    heart.FillEllipse(2.5f, 3, 2.5f, 2.5f, kMarker);
    heart.FillEllipse(5.5f, 3, 2.5f, 2.5f, kMarker);
    heart.FillPolygon({{0, 4}, {8, 4}, {4, 8}}, kMarker, false);
    const Cell heartCell = hearts.Add(heart);

    const auto layers = [&](int delay) {
        // Both layers use the same crop, but layer 1 reads it from the negative sheet.
        std::vector<LayerTrack> tracks = {LayerTrack{0, {Place(cell, -40, -32, delay)}},
                                          LayerTrack{1, {Place(cell, -40, -32, delay)}}};
        // Eleven hearts at steps of 7 pixels, from x -36 to 34, take layer ids 2 to 12, after the
        // picture and the negative.
        for (int i = 0; i < 11; ++i)
            tracks.push_back(LayerTrack{2 + i, {Place(heartCell, -36 + 7 * i, 22, delay)}});
        return tracks;
    };
    AnimationSpec idle = Still("Idle", false, 1);
    idle.layers = layers(1);
    // The root moves up 2 pixels for the second half, so the whole drawing bobs; 8 + 8 ticks match
    // the 16 given to the layers.
    AnimationSpec animated{"Animated", true, {At(0, 0, 8), At(0, -2, 8)}};
    animated.layers = layers(16);
    ActorSpec actor;
    actor.path = MenuPath("SaveSelectMenu_Drawing.anm2");
    // The positions here are what the layers refer to: 0 picture, 1 negative, 2 hearts.
    actor.sheets = {first, negativeSheet, &hearts};
    actor.layers = {{"picture", 0}, {"negative", 1}};
    for (int i = 0; i < 11; ++i)
        actor.layers.push_back({"heart" + std::to_string(i), 2});
    actor.defaultAnimation = "Idle";
    actor.animations = {idle, animated};
    AddMenuActor(content, std::move(actor));
}

} // namespace

// Entry point for this group. The four calls do not use each other's sheets, so their order
// affects no crop.
void AddMenuCharacterSprites(ContentSet& content)
{
    AddCharacterCard(content);
    AddCharacterWidgets(content);
    AddCompletionWidget(content);
    AddSaveDrawings(content);
}
