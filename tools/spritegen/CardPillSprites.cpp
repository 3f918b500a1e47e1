/*
 * Draws cards, runes and pills from simple shapes and registers them as animated actors with their
 * sheets. Each drawing function returns a canvas, Sheet::Add turns it into a cell, and StillFrames
 * lines the cells up as the frames of one animation, so a frame's position is the index of the
 * drawing it shows. AddCardsAndPills builds the main actor from two sheets, one for the full
 * drawings and one for the HUD, and then has AddCardFronts build a second actor with one animation
 * per card.
 */
#include <string>
#include <utility>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCardWidth = 12;
constexpr int kCardHeight = 16;
constexpr int kRuneWidth = 12;
constexpr int kRuneHeight = 14;
constexpr int kPillWidth = 10;
constexpr int kPillHeight = 6;
constexpr int kGlintSize = 9;
// The card fronts: the tarot and playing cards before the runes, the special cards after.
constexpr int kCardFronts = 44;
// Fronts 0 to 21 get the parchment face, 22 to 30 the paper one and 31 to 43 the arcane one. The
// total of 44 matches the ids 1 to 54 in AddCardFronts without its ten runes.
constexpr int kTarotFronts = 22;
constexpr int kPlayingFronts = 9;
constexpr int kRuneLooks = 3;
constexpr int kPillColours = 13;

constexpr Rgba kParchment{236, 222, 180, 255};
constexpr Rgba kPaper{244, 244, 240, 255};
constexpr Rgba kArcane{150, 112, 204, 255};
constexpr Rgba kRed{200, 40, 48, 255};
constexpr Rgba kStone{132, 128, 136, 255};
constexpr Rgba kGlint{255, 250, 220, 255};
constexpr Rgba kBands[] = {{60, 90, 170, 255}, {170, 60, 60, 255}, {60, 140, 70, 255}, {190, 150, 40, 255}};
// Indexed by pill colour, then by half: 0 is the left end, 1 the right. A pair of equal colours
// gives a plain capsule.
constexpr Rgba kPillHalves[kPillColours][2] = {
    {{240, 240, 240, 255}, {60, 110, 220, 255}}, {{240, 240, 240, 255}, {220, 60, 60, 255}},
    {{60, 110, 220, 255}, {60, 110, 220, 255}},  {{240, 140, 40, 255}, {240, 140, 40, 255}},
    {{240, 240, 240, 255}, {240, 240, 240, 255}}, {{220, 60, 60, 255}, {60, 60, 60, 255}},
    {{250, 210, 60, 255}, {250, 210, 60, 255}},  {{240, 140, 40, 255}, {240, 240, 240, 255}},
    {{250, 210, 60, 255}, {60, 110, 220, 255}},  {{60, 160, 80, 255}, {240, 240, 240, 255}},
    {{200, 120, 200, 255}, {200, 120, 200, 255}}, {{60, 60, 60, 255}, {250, 210, 60, 255}},
    {{140, 90, 50, 255}, {240, 240, 240, 255}},
};

// A card face: its kind's paper, a coloured band and pips that count up, so neighbours differ.
Canvas CardDrawing(int front)
{
    const bool playing = front >= kTarotFronts && front < kTarotFronts + kPlayingFronts;
    const Rgba face = front < kTarotFronts ? kParchment : (playing ? kPaper : kArcane);
    Canvas canvas(kCardWidth, kCardHeight);
    canvas.FillRect(0, 0, kCardWidth, kCardHeight, face);
    canvas.FillRect(2, 2, kCardWidth - 4, 3, playing ? kRed : kBands[front % 4]);
    // One to six pips, two to a row, at x 3 and 7 from y 7 down. Front 22 gets 22 % 6 + 1 = 5
    // pips, the last alone at (3, 11), and they are red because it is an even playing card.
    const int pips = front % 6 + 1;
    for (int pip = 0; pip < pips; ++pip)
        canvas.FillRect(3 + (pip % 2) * 4, 7 + (pip / 2) * 2, 2, 1, playing && front % 2 == 0 ? kRed : Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A rounded stone with one of three carved signs.
Canvas RuneDrawing(int look)
{
    Canvas canvas(kRuneWidth, kRuneHeight);
    canvas.FillShadedEllipse(5.5f, 6.5f, 5.0f, 6.0f, kStone);
    const Rgba carve = Shade(kStone, 0.45f);
    canvas.DrawLine({5.5f, 2.5f}, {5.5f, 10.5f}, carve);
    // The signs build up: look 0 is the bare stem, look 1 adds the upper stroke and look 2 has
    // both.
    if (look >= 1)
        canvas.DrawLine({5.5f, 4.5f}, {8.5f, 2.5f}, carve);
    if (look >= 2)
        canvas.DrawLine({5.5f, 7.5f}, {2.5f, 9.5f}, carve);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A capsule of two coloured halves.
Canvas PillDrawing(int colour)
{
    Canvas canvas(kPillWidth, kPillHeight);
    canvas.FillShadedEllipse(3.0f, 2.5f, 3.0f, 2.5f, kPillHalves[colour][0]);
    // The rectangles square off the inner ends of the two ellipses. All the paint stays within
    // columns 0 to 8 and rows 0 to 4, which leaves the last column and row free for the outline.
    canvas.FillRect(3, 0, 2, kPillHeight - 1, kPillHalves[colour][0]);
    canvas.FillShadedEllipse(6.0f, 2.5f, 3.0f, 2.5f, kPillHalves[colour][1]);
    canvas.FillRect(5, 0, 2, kPillHeight - 1, kPillHalves[colour][1]);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas GlintDrawing()
{
    Canvas canvas(kGlintSize, kGlintSize);
    // The centre is 4.5, the middle of pixel 4, so the star is symmetric: four tips 4 pixels out
    // and four inner corners 1 pixel out on both axes.
    const float c = kGlintSize * 0.5f;
    canvas.FillPolygon({{c, c - 4}, {c + 1, c - 1}, {c + 4, c}, {c + 1, c + 1}, {c, c + 4}, {c - 1, c + 1},
                        {c - 4, c}, {c - 1, c - 1}},
                       kGlint, false);
    return canvas;
}

// A card's back as the HUD shows it: one band colour per row of the pocket's card kinds.
Canvas CardBackDrawing(int row, int width, int height)
{
    Canvas canvas(width, height);
    canvas.FillRect(0, 0, width, height, kParchment);
    canvas.FillRect(1, 1, width - 2, height - 2, kBands[row % 4]);
    // The mark's lower edge stays put while its top rises with row % 3, making it 2, 3 or 4 pixels
    // tall. With four bands and three heights a pair repeats only after 12 rows, so rows 0 to 8,
    // as used below, all look different.
    canvas.FillRect(width / 2 - 1, height / 2 - 1 - row % 3, 2, 2 + row % 3, kGlint);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// One frame per drawing, standing on the hands: the pivot is the drawing's bottom middle.
AnimationSpec StillFrames(const std::string& name, const std::vector<Cell>& cells, int layer = 0)
{
    AnimationSpec animation{name, false, {At(0, 0, static_cast<int>(cells.size()))}};
    LayerTrack track{layer, {}};
    for (const Cell& cell : cells)
        track.frames.push_back(
            Show(cell, static_cast<float>(cell.width) * 0.5f, static_cast<float>(cell.height), 1));
    animation.layers = {track};
    return animation;
}

// Halves a drawing's cell for the pocket's second slot: every other pixel of the large one.
Canvas Shrunk(const Canvas& large)
{
    // Rounding up keeps the last column and row of an odd size: 9 pixels become 5, read from 0, 2,
    // 4, 6 and 8.
    Canvas small((large.Width() + 1) / 2, (large.Height() + 1) / 2);
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            small.Blend(x, y, large.Get(x * 2, y * 2));
    return small;
}

// The pocket slots' looks on the HUD: card backs by kind row, the special "pickup" cards,
// runes and pills, each large for the first slot and small for the second.
void AddPocketAnimations(ActorSpec& actor, Sheet& hudSheet)
{
    constexpr int kCardRows = 7;
    constexpr int kPickupRows = 2;
    // Must stay the position of "hud" in the actor's layers, the entry that goes with the HUD
    // sheet these cells are added to.
    constexpr int kHudLayer = 2;
    std::vector<Cell> cards, smallCards, pickups, smallPickups, smallRunes, smallPills;
    for (int row = 0; row < kCardRows; ++row)
    {
        const Canvas back = CardBackDrawing(row, kCardWidth, kCardHeight);
        cards.push_back(hudSheet.Add(back));
        smallCards.push_back(hudSheet.Add(Shrunk(back)));
    }
    for (int row = 0; row < kPickupRows; ++row)
    {
        // Continues the row count at 7 and 8, so these backs differ from the seven above.
        const Canvas back = CardBackDrawing(row + kCardRows, kCardWidth, kCardHeight);
        pickups.push_back(hudSheet.Add(back));
        smallPickups.push_back(hudSheet.Add(Shrunk(back)));
    }
    for (int look = 0; look < kRuneLooks; ++look)
        smallRunes.push_back(hudSheet.Add(Shrunk(RuneDrawing(look))));
    for (int colour = 0; colour < kPillColours; ++colour)
        smallPills.push_back(hudSheet.Add(Shrunk(PillDrawing(colour))));
    actor.animations.push_back(StillFrames("Cards", cards, kHudLayer));
    actor.animations.push_back(StillFrames("CardsSmall", smallCards, kHudLayer));
    actor.animations.push_back(StillFrames("RunesSmall", smallRunes, kHudLayer));
    actor.animations.push_back(StillFrames("Pickups", pickups, kHudLayer));
    actor.animations.push_back(StillFrames("PickupsSmall", smallPickups, kHudLayer));
    actor.animations.push_back(StillFrames("PillsSmall", smallPills, kHudLayer));
}

// The first pocket slot shows a card's own front: one animation per card, named as the
// card's "hud" attribute in the pocket items' file.
void AddCardFronts(ContentSet& content)
{
    constexpr int kFirstRune = 32;
    constexpr int kFirstSpecial = 42;
    constexpr int kLastSpecial = 54;
    Sheet& sheet = content.AddSheet("gfx/ui/ui_cardfronts.png", 128, 128);
    ActorSpec actor;
    actor.path = "gfx/ui/ui_cardfronts.anm2";
    actor.sheets = {&sheet};
    actor.layers = {{"card", 0}};
    actor.defaultAnimation = "Card1";
    int front = 0;
    for (int id = 1; id <= kLastSpecial; ++id)
    {
        const bool rune = id >= kFirstRune && id < kFirstSpecial;
        // Only cards advance front, so the numbering closes over the runes: id 31 is front 30, ids
        // 32 to 41 cycle through the three rune looks, and id 42 goes on with front 31.
        const Canvas drawing = rune ? RuneDrawing((id - kFirstRune) % kRuneLooks) : CardDrawing(front++);
        actor.animations.push_back(StillFrames("Card" + std::to_string(id), {sheet.Add(drawing)}));
    }
    content.AddActor(std::move(actor));
}

} // namespace

void AddCardsAndPills(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/ui/ui_cardspills.png", 128, 128);
    std::vector<Cell> fronts;
    for (int front = 0; front < kCardFronts; ++front)
        fronts.push_back(sheet.Add(CardDrawing(front)));
    std::vector<Cell> runes;
    for (int look = 0; look < kRuneLooks; ++look)
        runes.push_back(sheet.Add(RuneDrawing(look)));
    std::vector<Cell> pills;
    for (int colour = 0; colour < kPillColours; ++colour)
        pills.push_back(sheet.Add(PillDrawing(colour)));
    const Cell glint = sheet.Add(GlintDrawing());

    ActorSpec actor;
    actor.path = "gfx/ui/ui_cardspills.anm2";
    Sheet& hudSheet = content.AddSheet("gfx/ui/ui_cardspills_hud.png", 128, 64);
    // The first sheet's address is used after a second AddSheet call, so this relies on AddSheet
    // leaving earlier sheets where they are.
    actor.sheets = {&sheet, &hudSheet};
    actor.layers = {{"item", 0}, {"sparkle", 0}, {"hud", 1}};
    actor.defaultAnimation = "Sparkle";
    // The 12 matches the track below: three spots, each shown once bright and once dim, make six
    // frames of 2.
    AnimationSpec sparkle{"Sparkle", true, {At(0, 0, 12)}};
    LayerTrack glints{1, {}};
    const float spots[][2] = {{-9, -18}, {8, -10}, {-6, -4}};
    for (const auto& spot : spots)
    {
        Frame shown = Show(glint, kGlintSize * 0.5f, kGlintSize * 0.5f, 2);
        shown.x = spot[0];
        shown.y = spot[1];
        Frame dim = shown;
        dim.tint[3] = 80;
        glints.frames.push_back(shown);
        glints.frames.push_back(dim);
    }
    sparkle.layers = {glints};
    // This assignment replaces the whole list, so the pocket animations have to be appended after
    // it, and before the actor is moved away.
    actor.animations = {sparkle, StillFrames("CardFronts", fronts), StillFrames("Runes", runes),
                        StillFrames("Pills", pills)};
    AddPocketAnimations(actor, hudSheet);
    content.AddActor(std::move(actor));
    AddCardFronts(content);
}
