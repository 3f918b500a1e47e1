/*
 * Draws dung piles in several colours and patterns and registers one sheet per look, plus a single
 * actor built on the first. For each look, DrawPile renders five damage states at full size and
 * then three smaller versions of the undamaged pile for the appearance. The sheets are filled in
 * the same order, so the cells kept from the first look fit the rest.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

constexpr int kCell = 32;
constexpr int kStates = 5;
constexpr int kAppearFrames = 3;

enum class Pattern
{
    Plain,
    Corn,
    Gold,
    Rainbow,
};

struct PileLook
{
    const char* sheet;
    Rgba colour;
    Pattern pattern;
    // Sets the placement of tiers and spots. Looks with equal seeds, such as the first brown and
    // the first red one, get the same shape in different colours.
    uint32_t seed;
};

// The pile file's own sheet first; the others share its layout.
const PileLook kLooks[] = {
    {"gfx/grid/grid_poop_1.png", {110, 72, 40, 255}, Pattern::Plain, 1},
    {"gfx/grid/grid_poop_2.png", {98, 64, 36, 255}, Pattern::Plain, 2},
    {"gfx/grid/grid_poop_3.png", {120, 80, 46, 255}, Pattern::Plain, 3},
    {"gfx/grid/grid_poop_red_1.png", {170, 30, 40, 255}, Pattern::Plain, 1},
    {"gfx/grid/grid_poop_red_2.png", {150, 24, 34, 255}, Pattern::Plain, 2},
    {"gfx/grid/grid_poop_red_3.png", {186, 40, 46, 255}, Pattern::Plain, 3},
    {"gfx/grid/grid_poop_corn.png", {110, 72, 40, 255}, Pattern::Corn, 4},
    {"gfx/grid/grid_poop_gold.png", {230, 180, 40, 255}, Pattern::Gold, 5},
    {"gfx/grid/grid_poop_rainbow.png", {200, 120, 200, 255}, Pattern::Rainbow, 6},
    {"gfx/grid/grid_poop_black.png", {30, 28, 30, 255}, Pattern::Plain, 7},
    {"gfx/grid/grid_poop_white_1.png", {226, 234, 240, 255}, Pattern::Plain, 8},
    {"gfx/grid/grid_poop_white_2.png", {214, 226, 236, 255}, Pattern::Plain, 9},
    {"gfx/grid/grid_poop_white_3.png", {236, 240, 246, 255}, Pattern::Plain, 10},
};

// Higher tiers are lighter: tier 3 uses a factor of 1.36. The rainbow ignores the look's own
// colour and repeats its three bands, so tier 3 is red again like tier 0.
Rgba TierColour(const PileLook& look, int tier)
{
    if (look.pattern != Pattern::Rainbow)
        return Shade(look.colour, 1.0f + 0.12f * tier);
    const Rgba bands[3] = {{230, 70, 70, 255}, {80, 200, 90, 255}, {90, 120, 230, 255}};
    return bands[tier % 3];
}

// A swirled pile of up to three tiers; damage takes tiers away until a flat smear is left.
Canvas Pile(const PileLook& look, int state, float grow)
{
    Canvas canvas(kCell, kCell);
    // States stay below 31, so each pair of seed and state gets its own sequence. The appearance
    // steps pass state 0 and thus keep the sideways offsets of the full pile they grow into.
    Scatter scatter(look.seed * 31 + state);
    // States 0 to 4 give 3, 2, 1, 0 and 0 tiers on top of the base. The clamp keeps the last state
    // from going negative.
    const int tiers = 3 - std::min(state, 3);
    canvas.FillShadedEllipse(16, 25, 11 * grow, 4 * grow, TierColour(look, 0));
    for (int tier = 1; tier <= tiers; ++tier)
    {
        const float width = (11.0f - 2.6f * tier) * grow;
        canvas.FillShadedEllipse(16 + scatter.Next(-1, 1), 25 - 5.0f * tier * grow, width, 4 * grow,
                                 TierColour(look, tier));
    }
    // States 3 and 4 both have only the base left, so these splashes are what sets the last one
    // apart.
    if (state >= kStates - 1)
    {
        for (int i = 0; i < 3; ++i)
            canvas.FillEllipse(scatter.Next(8, 24), scatter.Next(22, 28), 2, 1, Shade(look.colour, 0.8f));
    }
    if (look.pattern == Pattern::Corn)
    {
        for (int i = 0; i < 4; ++i)
            canvas.FillEllipse(scatter.Next(10, 22), scatter.Next(14, 26), 1.2f, 1.0f, Rgba{240, 210, 60, 255});
    }
    if (look.pattern == Pattern::Gold)
        canvas.FillEllipse(13, 18, 1.2f, 1.2f, Rgba{255, 255, 220, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

Frame Tile(const Cell& cell, int delay)
{
    // The vertical position is 22, six pixels below the middle and nearer to the base of the pile,
    // which is centred on row 25.
    return Show(cell, kCell * 0.5f, kCell * 0.5f + 6, delay);
}

struct PileCells
{
    std::vector<Cell> states, appear;
};

PileCells DrawPile(Sheet& sheet, const PileLook& look)
{
    PileCells cells;
    for (int state = 0; state < kStates; ++state)
        cells.states.push_back(sheet.Add(Pile(look, state, 1.0f)));
    // Steps 1 to 3 give scales of 0.35, 0.6 and 0.85. Full size is left out because state 0
    // already supplies it.
    for (int step = 1; step <= kAppearFrames; ++step)
        cells.appear.push_back(sheet.Add(Pile(look, 0, 0.25f * step + 0.1f)));
    return cells;
}

} // namespace

void AddGridPoop(ContentSet& content)
{
    PileCells cells;
    const Sheet* own = nullptr;
    for (const PileLook& look : kLooks)
    {
        // Five states and three growth steps fill the area of eight cells exactly, so one more
        // drawing needs a larger sheet.
        Sheet& sheet = content.AddSheet(look.sheet, 256, 32);
        const PileCells drawn = DrawPile(sheet, look);
        if (own == nullptr)
        {
            own = &sheet;
            cells = drawn;
        }
    }
    ActorSpec actor;
    actor.path = "gfx/grid/grid_poop.anm2";
    actor.sheets = {own};
    actor.layers = {{"poop", 0}};
    actor.defaultAnimation = "State1";
    for (int state = 0; state < kStates; ++state)
    {
        // Names count from 1 while the states count from 0, so state 4 becomes "State5".
        AnimationSpec still{"State" + std::to_string(state + 1), false, {At(0, 0, 1)}};
        still.layers = {LayerTrack{0, {Tile(cells.states[state], 1)}}};
        actor.animations.push_back(still);
    }
    std::vector<Frame> growing;
    for (const Cell& cell : cells.appear)
        growing.push_back(Tile(cell, 3));
    // The undamaged state closes the growth without a cell of its own. That makes four frames of
    // delay 3, hence the length of 12 below.
    growing.push_back(Tile(cells.states[0], 3));
    AnimationSpec appear{"Appear", false, {At(0, 0, 3 * (kAppearFrames + 1))}};
    appear.layers = {LayerTrack{0, growing}};
    actor.animations.push_back(appear);
    content.AddActor(std::move(actor));
}
