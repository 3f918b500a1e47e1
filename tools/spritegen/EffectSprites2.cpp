/*
 * Draws a range of room effects from simple shapes and describes each as an actor with its
 * animations. The drawing functions return a canvas, Sheet::Add turns it into a cell, and
 * CellAnimation, Falling or Scuttle lays cells out in time before the finished actor is handed to
 * the content. Most cells go to one sheet that AddEffectFamilies creates and passes to the
 * helpers. Effects with alternative looks get sheets of their own, filled in step with each other
 * so that one set of cells fits them all.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "EffectSpriteKit.h"
#include "Sprites.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kBone{232, 226, 204, 255};
constexpr Rgba kDirt{112, 82, 54, 255};
constexpr Rgba kBrick{138, 74, 58, 255};
constexpr Rgba kStone{126, 124, 132, 255};
constexpr Rgba kHide{96, 70, 84, 255};
constexpr Rgba kFlesh{176, 70, 86, 255};
constexpr Rgba kOrangeFlesh{214, 122, 52, 255};
constexpr Rgba kBombBody{44, 44, 52, 255};
constexpr Rgba kMarker{226, 44, 44, 255};
constexpr Rgba kLight{255, 246, 196, 255};
constexpr Rgba kGhost{214, 232, 255, 255};
constexpr Rgba kShadow{0, 0, 0, 110};

// A sole seen from above, heel at the bottom, with four toes.
Canvas FootDrawing()
{
    Canvas canvas(64, 56);
    canvas.FillShadedEllipse(32, 34, 22, 18, kHide);
    for (int toe = 0; toe < 4; ++toe)
        canvas.FillShadedEllipse(14 + toe * 12, 12, 5, 6, kHide);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// An open or closed hand of grey flesh reaching down.
Canvas HandDrawing(bool closed)
{
    Canvas canvas(48, 48);
    canvas.FillShadedEllipse(24, 30, 13, 11, kHide);
    for (int finger = 0; finger < 4; ++finger)
    {
        // The centres are 13, 20.5, 28 and 35.5. For the open hand the cast drops the fraction, so
        // the bars start at 11, 18, 26 and 33.
        const float x = 13 + finger * 7.5f;
        if (closed)
            canvas.FillShadedEllipse(x, 22, 4, 4, kHide);
        else
            canvas.FillRect(static_cast<int>(x) - 2, 6, 5, 16, kHide);
    }
    // The thumb moves three pixels inwards when the hand closes.
    canvas.FillShadedEllipse(closed ? 38 : 41, 32, 4, 7, kHide);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Size 1 gives an ellipse 56 by 18 pixels in the 64 by 24 cell; above about 1.14 it would be wider
// than the cell.
Canvas ShadowDrawing(float size)
{
    Canvas canvas(64, 24);
    canvas.FillEllipse(32, 12, 28 * size, 9 * size, kShadow);
    return canvas;
}

// A crosshair ring; lit is the bright blink.
Canvas MarkerDrawing(bool lit)
{
    Canvas canvas(40, 28);
    const Rgba colour = lit ? Rgba{255, 150, 120, 255} : kMarker;
    canvas.FillEllipse(20, 14, 17, 11, WithAlpha(colour, 220));
    canvas.FillEllipse(20, 14, 14, 8, Rgba{0, 0, 0, 0});
    Canvas inner(40, 28);
    inner.FillEllipse(20, 14, 14, 8, Rgba{0, 0, 0, 0});
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const float dx = (x + 0.5f - 20) / 14.0f;
            const float dy = (y + 0.5f - 14) / 8.0f;
            if (dx * dx + dy * dy < 1.0f && canvas.Get(x, y).a != 0)
                canvas.Blend(x, y, Rgba{0, 0, 0, 0});
        }
    // Both bars are two pixels thick and start one pixel before the middle, so they cross exactly
    // at (20, 14), the pivot AddMarkerSprites uses.
    canvas.FillRect(19, 2, 2, 24, WithAlpha(colour, 220));
    canvas.FillRect(4, 13, 32, 2, WithAlpha(colour, 220));
    return canvas;
}

// squash scales the body's height about its centre and leaves the fuse alone. At 1 the body ends
// at 16 + 9 = 25, the pivot height in AddMarkerSprites, so the round bomb rests on its position.
Canvas BombDrawing(float squash)
{
    Canvas canvas(28, 28);
    canvas.FillShadedEllipse(14, 16, 9, 9 * squash, kBombBody);
    canvas.FillRect(13, 3, 3, 5, Rgba{140, 110, 70, 255});
    canvas.FillEllipse(14, 3, 2, 2, Rgba{255, 200, 60, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

// Cracks spreading from the centre; step 0 to 7, fading at the end.
Canvas CrackDrawing(int step, Rgba ground)
{
    Canvas canvas(40, 32);
    // A fixed seed keeps the cracks in the same directions at every step, so they lengthen instead
    // of jumping.
    Scatter scatter(62);
    // Opaque up to step 4, then 195, 135 and 75 for steps 5 to 7.
    const uint8_t alpha = static_cast<uint8_t>(step < 5 ? 255 : 255 - (step - 4) * 60);
    // Grows from 4 to 18 pixels at step 4 and then holds, so the last steps fade without
    // spreading.
    const float reach = 4.0f + std::min(step, 4) * 3.5f;
    canvas.FillEllipse(20, 16, reach * 0.6f, reach * 0.4f, WithAlpha(Shade(ground, 0.5f), alpha));
    for (int i = 0; i < 6; ++i)
    {
        const float angle = scatter.Next(0, 2 * kPi);
        const Point tip{20 + std::cos(angle) * reach, 16 + std::sin(angle) * reach * 0.7f};
        canvas.DrawLine({20, 16}, tip, WithAlpha(Palette::kInk, alpha));
    }
    // The rubble takes its random numbers after the six crack angles. Drawn before them, it would
    // give steps 1 to 4 other cracks than the steps without rubble.
    if (step >= 1 && step <= 4)
        for (int i = 0; i < 3; ++i)
            canvas.FillShadedEllipse(scatter.Next(8, 32), scatter.Next(6, 26), 2, 2, WithAlpha(ground, alpha));
    return canvas;
}

Canvas DustDrawing(int step)
{
    Canvas canvas(48, 48);
    // Falls from 230 to 55 at step 5. Step 7 would come to -15 and wrap to an almost opaque 241,
    // so more steps need a smaller decrement.
    const uint8_t alpha = static_cast<uint8_t>(230 - step * 35);
    for (int i = 0; i < 6; ++i)
    {
        // Six puffs 60 degrees apart, with the whole ring turned by 0.2 radians per step.
        const float angle = i * kPi / 3 + step * 0.2f;
        const float spread = 4.0f + step * 3.0f;
        canvas.FillShadedEllipse(24 + std::cos(angle) * spread, 24 + std::sin(angle) * spread, 6 + step, 5 + step,
                                 WithAlpha(Rgba{150, 128, 104, 255}, alpha));
    }
    return canvas;
}

// A column of light standing on the floor; strength 0..1.
Canvas BeamDrawing(float strength)
{
    Canvas canvas(48, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 48; ++x)
        {
            // Distance from the beam's axis, taken at the pixel's centre and scaled so that 1 is
            // the edge, 20 pixels out. Columns 4 to 43 are painted.
            const float across = std::fabs(x + 0.5f - 24) / 20.0f;
            // Beyond the edge the falloff below would turn negative, which cannot be cast to a
            // byte.
            if (across >= 1.0f)
                continue;
            // Brightest on the axis and towards the floor: at strength 1 the middle columns go
            // from alpha 114 in the top row to 203 in the bottom one.
            const float alpha = (1.0f - across * across) * strength * (0.45f + 0.35f * y / 160.0f);
            canvas.Blend(x, y, WithAlpha(kLight, static_cast<uint8_t>(alpha * 255)));
        }
    // The pool of light is centred at height 152, the pivot AddExitSprites gives the beam, so the
    // actor's position is where the beam meets the floor.
    canvas.FillEllipse(24, 152, 22 * strength + 1, 6 * strength + 1, WithAlpha(kLight, static_cast<uint8_t>(200 * strength)));
    return canvas;
}

// A stone plate with a sign of what it does: 0 arrows round, 1 a coin, 2 coins, 3 a pedestal,
// 4 a stair, 5 a star.
Canvas ButtonDrawing(int sign)
{
    Canvas canvas(48, 40);
    canvas.FillShadedEllipse(24, 22, 20, 15, kStone);
    canvas.FillShadedEllipse(24, 20, 16, 11, Shade(kStone, 1.15f));
    const Rgba mark = Shade(kStone, 0.45f);
    switch (sign)
    {
    case 0:
        canvas.FillEllipse(24, 20, 8, 6, mark);
        // Painting the plate's own top colour over the dark ellipse leaves a ring; the shade has
        // to match the 1.15 used for the plate.
        canvas.FillEllipse(24, 20, 5, 3, Shade(kStone, 1.15f));
        canvas.FillPolygon({{30, 14}, {35, 19}, {28, 20}}, mark, false);
        break;
    case 1:
        canvas.FillShadedEllipse(24, 20, 6, 6, Rgba{220, 180, 60, 255});
        break;
    case 2:
        canvas.FillShadedEllipse(20, 20, 5, 5, Rgba{220, 180, 60, 255});
        canvas.FillShadedEllipse(29, 20, 5, 5, Rgba{220, 180, 60, 255});
        break;
    case 3:
        canvas.FillRect(18, 22, 12, 5, mark);
        canvas.FillShadedEllipse(24, 16, 4, 5, Rgba{120, 170, 230, 255});
        break;
    case 4:
        // The bars start at x 16, 21 and 26 with widths 16, 11 and 6, so all end at 32 and only
        // their left ends step down.
        for (int step = 0; step < 3; ++step)
            canvas.FillRect(16 + step * 5, 14 + step * 4, 16 - step * 5, 3, mark);
        break;
    // Sign 5 lands here, as would any number without a case of its own.
    default:
        canvas.FillPolygon({{24, 10}, {27, 18}, {35, 18}, {29, 23}, {31, 31}, {24, 26}, {17, 31}, {19, 23}, {13, 18},
                            {21, 18}},
                           mark, false);
        break;
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A hole of flesh, open by open 0..1.
Canvas FleshHoleDrawing(Rgba flesh, float open)
{
    Canvas canvas(48, 40);
    canvas.FillShadedEllipse(24, 20, 20, 15, flesh);
    // At 0 the flesh stays whole, which is the closed first cell of the opening.
    if (open > 0.0f)
        canvas.FillEllipse(24, 21, 15 * open, 10 * open, Rgba{20, 6, 10, 255});
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas GlowDrawing(float strength)
{
    Canvas canvas(40, 40);
    // All four discs carry the same alpha, 50 at full strength and 12 at a quarter, and shrink by
    // 4 pixels of radius from one to the next.
    for (int ring = 0; ring < 4; ++ring)
        canvas.FillEllipse(20, 20, 18 - ring * 4, 16 - ring * 4,
                           WithAlpha(Rgba{255, 255, 240, 255}, static_cast<uint8_t>(50 * strength)));
    return canvas;
}

// A soft speck of light that fades out from its middle.
Canvas MoteDrawing(Rgba colour)
{
    Canvas canvas(12, 12);
    // The widest and faintest disc goes first, so the smaller ones, with alpha 150 and 230, lie on
    // top of it. A fourth ring would come to 310 and overflow the byte.
    for (int ring = 0; ring < 3; ++ring)
        canvas.FillEllipse(6, 6, 5 - ring * 1.5f, 5 - ring * 1.5f, WithAlpha(colour, static_cast<uint8_t>(70 + ring * 80)));
    return canvas;
}

// 0 a mound, 1 a dug hole, 2 a hole with bones.
Canvas DirtDrawing(int look, Rgba ground)
{
    Canvas canvas(40, 32);
    canvas.FillShadedEllipse(20, 17, 17, 11, ground);
    if (look == 0)
        canvas.FillShadedEllipse(20, 14, 9, 6, Shade(ground, 1.2f));
    else
        canvas.FillEllipse(20, 17, 10, 6, Shade(ground, 0.35f));
    if (look == 2)
    {
        canvas.FillRect(13, 16, 12, 2, kBone);
        canvas.FillShadedEllipse(27, 17, 3, 3, kBone);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas GhostDrawing(int step)
{
    Canvas canvas(32, 40);
    // Goes from 220 to 40 over the 16 steps that AddExitSprites draws.
    const uint8_t alpha = static_cast<uint8_t>(220 - step * 12);
    canvas.FillShadedEllipse(16, 16, 10, 11, WithAlpha(kGhost, alpha));
    canvas.FillPolygon({{6, 16}, {26, 16}, {26, 36}, {21, 32}, {16, 36}, {11, 32}, {6, 36}}, WithAlpha(kGhost, alpha), false);
    canvas.FillEllipse(12, 15, 2, 3, WithAlpha(Palette::kInk, alpha));
    canvas.FillEllipse(20, 15, 2, 3, WithAlpha(Palette::kInk, alpha));
    return canvas;
}

// A small creature seen from above: body, head, and legs or wings that move with step.
Canvas CritterDrawing(Rgba body, float length, float width, int step, bool wings, bool legs)
{
    Canvas canvas(20, 16);
    // Wings and legs come before the body, so the body covers where they join.
    if (wings)
    {
        const float spread = step == 0 ? 4.0f : 2.5f;
        canvas.FillEllipse(10 - spread, 6, 3, 2, WithAlpha(Rgba{230, 236, 255, 255}, 190));
        canvas.FillEllipse(10 + spread, 6, 3, 2, WithAlpha(Rgba{230, 236, 255, 255}, 190));
    }
    if (legs)
        for (int leg = 0; leg < 3; ++leg)
        {
            const int x = 6 + leg * 4;
            // Step 0 stretches the middle leg and step 1 the outer two. A lifted leg gains one
            // pixel at both ends, from rows 4 to 11 to rows 3 to 12, so both sides of the body
            // move.
            const int lift = (leg + step) % 2;
            canvas.FillRect(x, 4 - lift, 1, 8 + lift * 2, Palette::kInk);
        }
    canvas.FillShadedEllipse(10, 8, length, width, body);
    // length and width are half extents, so the head sits on the body's right end and the creature
    // faces right.
    canvas.FillShadedEllipse(10 + length, 8, width * 0.8f, width * 0.8f, Shade(body, 0.7f));
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A grey sack with a little face and two stubby wings; the item sits on top of it.
Canvas CarrierDrawing(int step)
{
    Canvas canvas(32, 32);
    // The wings sit at height 9 in step 0 and at 11 otherwise, which makes the two cells a flap.
    const float flap = step == 0 ? 5.0f : 3.0f;
    canvas.FillEllipse(16 - 10, 14 - flap, 5, 3, WithAlpha(Rgba{240, 240, 250, 255}, 210));
    canvas.FillEllipse(16 + 10, 14 - flap, 5, 3, WithAlpha(Rgba{240, 240, 250, 255}, 210));
    canvas.FillShadedEllipse(16, 18, 9, 9, Rgba{170, 160, 150, 255});
    canvas.FillEllipse(13, 17, 1.5f, 2, Palette::kInk);
    canvas.FillEllipse(19, 17, 1.5f, 2, Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

// A start with one layer on one sheet. The second number of a layer is an index into sheets, so
// callers that add sheets or layers replace those lists and keep the indexes in line.
ActorSpec Actor(const std::string& path, const Sheet& sheet, const std::string& defaultAnimation)
{
    ActorSpec actor;
    actor.path = path;
    actor.sheets = {&sheet};
    actor.layers = {{"effect", 0}};
    actor.defaultAnimation = defaultAnimation;
    return actor;
}

// Layer 0 showing cell while it falls from height to the floor over frames, one frame each.
AnimationSpec Falling(const std::string& name, const Cell& cell, float xPivot, float yPivot, int frames, float height,
                      bool down)
{
    // The shadow track, for layer 1, is returned empty and first in the list. The caller must
    // either fill it, as the stomp does, or erase it, as the hand does.
    AnimationSpec animation{name, false, {At(0, 0, frames)}};
    LayerTrack body{0, {}};
    LayerTrack shadow{1, {}};
    for (int i = 0; i < frames; ++i)
    {
        // Runs from 1/frames to exactly 1, so the last frame of a fall is on the floor and the
        // last frame of a rise is at full height.
        const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
        const float fall = down ? t : 1.0f - t;
        Frame frame = Show(cell, xPivot, yPivot, 1);
        // Squaring makes a fall speed up and a rise slow down. A fall from 320 over 34 frames
        // starts near -319.7 and ends at 0; a rise over 10 frames starts at -320 * (1 - 0.81) =
        // -60.8 and ends at -320.
        frame.y = -height * (1.0f - fall * fall);
        body.frames.push_back(frame);
    }
    animation.layers = {shadow, body};
    return animation;
}

void AddStompSprites(ContentSet& content, Sheet& sheet)
{
    const Cell foot = sheet.Add(FootDrawing());
    const Cell shadow = sheet.Add(ShadowDrawing(1.0f));
    ActorSpec stomp = Actor("gfx/effects/stomp.anm2", sheet, "JumpDown");
    // Falling builds its shadow track for layer 1, so the actor needs this second layer; both take
    // their cells from sheet 0.
    stomp.layers = {{"effect", 0}, {"shadow", 0}};
    AnimationSpec down = Falling("JumpDown", foot, 32, 50, 34, 320, true);
    AnimationSpec up = Falling("JumpUp", foot, 32, 50, 10, 320, false);
    // Index 0 is the shadow and 1 the foot, in the order Falling returns them. One still frame
    // lasts as long as the foot's frames together, 34 or 10.
    for (AnimationSpec* animation : {&down, &up})
        animation->layers[0].frames = {Show(shadow, 32, 12, static_cast<int>(animation->layers[1].frames.size()))};
    stomp.animations = {down, up};
    content.AddActor(std::move(stomp));

    const Cell open = sheet.Add(HandDrawing(false));
    const Cell closed = sheet.Add(HandDrawing(true));
    ActorSpec hand = Actor("gfx/effects/grabbinghand.anm2", sheet, "Grab");
    hand.events = {"Land"};
    AnimationSpec grab{"Grab", false, {At(0, 0, 40)}};
    LayerTrack track{0, {}};
    for (int i = 0; i < 40; ++i)
    {
        // The open hand comes down at an even pace, from -120 at frame 0 through -60 at 13 to 0 at
        // 26. From frame 27 the closed hand stays on the floor for the remaining 13 frames.
        Frame frame = Show(i < 27 ? open : closed, 24, 44, 1);
        frame.y = i < 27 ? -120.0f * (1.0f - static_cast<float>(i) / 26.0f) : 0.0f;
        track.frames.push_back(frame);
    }
    grab.layers = {track};
    AnimationSpec reach = Falling("JumpDown", open, 24, 44, 20, 200, true);
    // This actor has a single layer, so the empty shadow track for layer 1 has to go.
    reach.layers.erase(reach.layers.begin());
    // Fires event 0, "Land", on frame 19, the last of the 20 and the one where the hand is at
    // height 0.
    reach.triggers = {{0, 19}};
    AnimationSpec rise = Falling("JumpUp", closed, 24, 44, 12, 200, false);
    rise.layers.erase(rise.layers.begin());
    hand.animations = {grab, reach, rise};
    content.AddActor(std::move(hand));
}

void AddMarkerSprites(ContentSet& content, Sheet& sheet)
{
    ActorSpec marker = Actor("gfx/effects/targetmarker.anm2", sheet, "Blink");
    // A braced list is evaluated from left to right, so the unlit cell is added and shown first.
    // With a delay of 1 the marker changes on each frame.
    marker.animations = {CellAnimation("Blink", {sheet.Add(MarkerDrawing(false)), sheet.Add(MarkerDrawing(true))}, true,
                                       1, 20, 14)};
    content.AddActor(std::move(marker));

    const Cell round = sheet.Add(BombDrawing(1.0f));
    const Cell squashed = sheet.Add(BombDrawing(0.75f));
    ActorSpec bomb = Actor("gfx/effects/fallingbomb.anm2", sheet, "Falling");
    // The squashed bomb appears in "Falling" alone; "Flying" loops the round cell.
    bomb.animations = {CellAnimation("Falling", {round, squashed}, false, 1, 14, 25),
                       CellAnimation("Flying", {round}, true, 1, 14, 25)};
    content.AddActor(std::move(bomb));
}

// The ground break's sheets for the darker and the fleshy floors repeat its cells in its order.
void AddGroundSprites(ContentSet& content, Sheet& sheet)
{
    Sheet& cracks = content.AddSheet("gfx/effects/effect_062_groundbreak.png", 320, 64);
    Sheet& darkCracks = content.AddSheet("gfx/effects/effect_062_groundbreakbackdrop04.png", 320, 64);
    Sheet& redCracks = content.AddSheet("gfx/effects/effect_062_groundbreakbackdrop07.png", 320, 64);
    std::vector<Cell> steps;
    for (int step = 0; step < 8; ++step)
    {
        // Cells are kept from the first sheet alone and have to fit the other two as well. All
        // three must therefore receive canvases of the same size in the same order; an extra cell
        // on one of them would shift its picture under the shared frames.
        steps.push_back(cracks.Add(CrackDrawing(step, kDirt)));
        darkCracks.Add(CrackDrawing(step, Shade(kStone, 0.7f)));
        redCracks.Add(CrackDrawing(step, kFlesh));
    }
    ActorSpec ground = Actor("gfx/effects/groundbreak.anm2", cracks, "Break");
    ground.sheets = {&cracks, &darkCracks, &redCracks};
    ground.animations = {CellAnimation("Break", steps, false, 2, 20, 16)};
    content.AddActor(std::move(ground));

    std::vector<Cell> dust;
    for (int step = 0; step < 6; ++step)
        dust.push_back(sheet.Add(DustDrawing(step)));
    ActorSpec blast = Actor("gfx/effects/wallblast.anm2", sheet, "Blast");
    blast.animations = {CellAnimation("Blast", dust, false, 2, 24, 24)};
    content.AddActor(std::move(blast));
}

void AddExitSprites(ContentSet& content, Sheet& sheet)
{
    std::vector<Cell> beam;
    // Starting at 1 gives strengths from 1/6 to 1, so the first cell already shows some light.
    for (int step = 1; step <= 6; ++step)
        beam.push_back(sheet.Add(BeamDrawing(step / 6.0f)));
    ActorSpec light = Actor("gfx/effects/lightbeam.anm2", sheet, "Disappear");
    // Both animations use the same six cells; the second runs through them backwards.
    light.animations = {CellAnimation("Appear", beam, false, 2, 24, 152),
                        CellAnimation("Disappear", {beam.rbegin(), beam.rend()}, false, 2, 24, 152)};
    content.AddActor(std::move(light));

    ActorSpec button = Actor("gfx/effects/floorbutton.anm2", sheet, "1");
    // Animation names count from 1 while signs count from 0, so "1" shows the round arrow and "6"
    // the star.
    for (int sign = 0; sign < 6; ++sign)
        button.animations.push_back(CellAnimation(std::to_string(sign + 1), {sheet.Add(ButtonDrawing(sign))}, true, 1, 24, 22));
    content.AddActor(std::move(button));

    // The orange hole's and the brick floor's sheets repeat their cells in their order.
    Sheet& holeSheet = content.AddSheet("gfx/effects/fleshhole.png", 320, 48);
    Sheet& orangeSheet = content.AddSheet("gfx/effects/fleshhole_orange.png", 320, 48);
    std::vector<Cell> opening;
    for (int step = 0; step < 6; ++step)
    {
        // Dividing by 5 makes the six steps run from exactly 0 to exactly 1, so the first cell is
        // closed and the last fully open. Both sheets must be filled in the same order, since the
        // frames use the first one's cells.
        opening.push_back(holeSheet.Add(FleshHoleDrawing(kFlesh, step / 5.0f)));
        orangeSheet.Add(FleshHoleDrawing(kOrangeFlesh, step / 5.0f));
    }
    const std::vector<Cell> closing(opening.rbegin(), opening.rend());
    ActorSpec hole = Actor("gfx/effects/fleshhole.anm2", holeSheet, "Appear");
    hole.sheets = {&holeSheet, &orangeSheet};
    // "Appear" holds the closed cell for 8 frames and "Opened" loops the fully open one.
    // "Disappear" is the closing again at 60 percent.
    hole.animations = {CellAnimation("Appear", {opening.front()}, false, 8, 24, 20),
                       CellAnimation("Open Animation", opening, false, 2, 24, 20),
                       CellAnimation("Opened", {opening.back()}, true, 1, 24, 20),
                       CellAnimation("Close Animation", closing, false, 2, 24, 20),
                       CellAnimation("Disappear", closing, false, 2, 24, 20, 60.0f)};
    content.AddActor(std::move(hole));

    std::vector<Cell> glow;
    for (int step = 1; step <= 4; ++step)
        glow.push_back(sheet.Add(GlowDrawing(step / 4.0f)));
    ActorSpec poopGlow = Actor("gfx/effects/poopglow.anm2", sheet, "Appear");
    // The indexes in "Idle" rely on four glow cells. Its loop runs from full strength back into
    // full strength, so the glow is full for 8 frames and dimmer for 4.
    poopGlow.animations = {CellAnimation("Appear", glow, false, 2, 20, 20),
                           CellAnimation("Idle", {glow[3], glow[2], glow[3]}, true, 4, 20, 20),
                           CellAnimation("Disappear", {glow.rbegin(), glow.rend()}, false, 2, 20, 20)};
    content.AddActor(std::move(poopGlow));

    Sheet& dirtSheet = content.AddSheet("gfx/effects/dirtpatch.png", 128, 32);
    Sheet& brickSheet = content.AddSheet("gfx/effects/dirtpatch_backdrop16.png", 128, 32);
    std::vector<Cell> dirt;
    for (int look = 0; look < 3; ++look)
    {
        // The order of looks fixes which cell the three animations below pick, and the brick sheet
        // has to follow it cell by cell.
        dirt.push_back(dirtSheet.Add(DirtDrawing(look, kDirt)));
        brickSheet.Add(DirtDrawing(look, kBrick));
    }
    ActorSpec dig = Actor("gfx/effects/dirtpatch.anm2", dirtSheet, "Idle");
    dig.sheets = {&dirtSheet, &brickSheet};
    dig.animations = {CellAnimation("Idle", {dirt[0]}, true, 1, 20, 17),
                      CellAnimation("DugUp", {dirt[1]}, true, 1, 20, 17),
                      CellAnimation("DugUpBones", {dirt[2]}, true, 1, 20, 17)};
    content.AddActor(std::move(dig));

    std::vector<Cell> ghost;
    for (int step = 0; step < 16; ++step)
        ghost.push_back(sheet.Add(GhostDrawing(step)));
    ActorSpec lost = Actor("gfx/effects/lostghost.anm2", sheet, "LostDeath");
    AnimationSpec rising = CellAnimation("LostDeath", ghost, false, 2, 16, 36);
    // CellAnimation leaves the frames at one height, so the climb is added here: 3 pixels per
    // cell, up to -45 on the sixteenth, while the cells fade.
    for (size_t i = 0; i < rising.layers[0].frames.size(); ++i)
        rising.layers[0].frames[i].y = -3.0f * static_cast<float>(i);
    lost.animations = {rising};
    content.AddActor(std::move(lost));
}

// Every call adds two new cells to the sheet, even for a look drawn before. They alternate every 3
// frames, a loop of 6, pivoted on the body's centre.
AnimationSpec Scuttle(const std::string& name, Sheet& sheet, Rgba body, float length, float width, bool wings,
                      bool legs)
{
    return CellAnimation(name,
                         {sheet.Add(CritterDrawing(body, length, width, 0, wings, legs)),
                          sheet.Add(CritterDrawing(body, length, width, 1, wings, legs))},
                         true, 3, 10, 8);
}

void AddCritterSprites(ContentSet& content, Sheet& sheet, const Shadows& shadows)
{
    const Rgba beetle{58, 44, 32, 255};
    const Rgba fly{40, 40, 46, 255};
    ActorSpec insect = Actor("gfx/effects/insect.anm2", sheet, "Scuttle");
    insect.animations = {Scuttle("Scuttle", sheet, beetle, 4, 3, false, true)};
    content.AddActor(std::move(insect));

    ActorSpec ambient = Actor("gfx/effects/ambientfly.anm2", sheet, "Fly");
    ambient.animations = {Scuttle("Fly", sheet, fly, 2.5f, 2, true, false),
                          Scuttle("White", sheet, Rgba{236, 236, 240, 255}, 2.5f, 2, true, false)};
    content.AddActor(std::move(ambient));

    ActorSpec worm = Actor("gfx/effects/worm.anm2", sheet, "WormHori");
    worm.animations = {Scuttle("WormHori", sheet, Rgba{206, 120, 130, 255}, 6, 1.5f, false, false),
                       Scuttle("MaggotHori", sheet, Rgba{236, 230, 210, 255}, 4, 2, false, false),
                       Scuttle("LeechHori", sheet, Rgba{52, 40, 48, 255}, 5, 2.5f, false, false)};
    content.AddActor(std::move(worm));

    ActorSpec walker = Actor("gfx/effects/walkingfly.anm2", sheet, "WalkHori");
    // The shadow layer points at index 1, so the shared shadow sheet must stay second in this
    // list.
    walker.sheets = {&sheet, shadows.sheet};
    walker.layers = {{"body", 0}, {"shadow", 1}};
    for (const auto& [name, wings, legs] : {std::tuple{"WalkHori", false, true}, std::tuple{"FlyHori", true, false}})
    {
        AnimationSpec animation = Scuttle(name, sheet, fly, 3, 2.5f, wings, legs);
        // The shadow lasts 6 frames to match Scuttle's two cells of 3; a change of that delay has
        // to be made here too.
        animation.layers.push_back(LayerTrack{1, {Show(shadows.tiny, shadows.tiny.width * 0.5f,
                                                      shadows.tiny.height * 0.5f, 6)}});
        walker.animations.push_back(animation);
    }
    content.AddActor(std::move(walker));

    ActorSpec crawler = Actor("gfx/effects/wallcrawler.anm2", sheet, "Scuttle");
    crawler.animations = {Scuttle("Scuttle", sheet, Rgba{90, 30, 26, 255}, 4, 3.5f, false, true)};
    content.AddActor(std::move(crawler));

    ActorSpec gnat = Actor("gfx/effects/gnat.anm2", sheet, "Idle");
    gnat.animations = {Scuttle("Idle", sheet, fly, 1.5f, 1, true, false)};
    content.AddActor(std::move(gnat));
}

void AddCarrierSprites(ContentSet& content, Sheet& sheet)
{
    ActorSpec carrier = Actor("gfx/effects/itemcarrier.anm2", sheet, "Float");
    carrier.nulls = {"CarryPos"};
    // Both animations share these two cells and differ in name alone.
    const std::vector<Cell> flaps = {sheet.Add(CarrierDrawing(0)), sheet.Add(CarrierDrawing(1))};
    for (const char* name : {"Float", "Carry"})
    {
        AnimationSpec animation = CellAnimation(name, flaps, true, 4, 16, 28);
        // The carrying point is 26 pixels above the pivot at 28, so at height 2 of the cell, clear
        // of the sack's top at 9. It lasts 8 frames, like the two flaps of 4.
        animation.nulls = {NullTrack{0, {At(0, -26, 8)}}};
        carrier.animations.push_back(animation);
    }
    content.AddActor(std::move(carrier));
}

// The motes that drift through hidden rooms and dark floors (blue, or red on the burning floor),
// and the flakes of ash that fall through some floors.
void AddMoteSprites(ContentSet& content, Sheet& sheet)
{
    ActorSpec mote = Actor("gfx/effects/mote.anm2", sheet, "Blue");
    mote.animations = {CellAnimation("Blue", {sheet.Add(MoteDrawing(Rgba{150, 190, 255, 255}))}, true, 1, 6, 6),
                       CellAnimation("Red", {sheet.Add(MoteDrawing(Rgba{255, 120, 110, 255}))}, true, 1, 6, 6)};
    content.AddActor(std::move(mote));

    ActorSpec ash = Actor("gfx/effects/ash.anm2", sheet, "Idle");
    // The same 12 pixel mote as above, scaled to 60 percent, so about 7 pixels across.
    ash.animations = {CellAnimation("Idle", {sheet.Add(MoteDrawing(Rgba{206, 200, 192, 255}))}, true, 1, 6, 6, 60.0f)};
    content.AddActor(std::move(ash));
}

} // namespace

void AddEffectFamilies(ContentSet& content, const Shadows& shadows)
{
    // The helpers hold this reference while some of them add further sheets to the content, so it
    // has to stay valid through those calls. No helper uses another's cells, so their order
    // affects just the order in which cells and actors are added.
    Sheet& sheet = content.AddSheet("gfx/effects/effect_families.png", 512, 512);
    AddStompSprites(content, sheet);
    AddMarkerSprites(content, sheet);
    AddGroundSprites(content, sheet);
    AddExitSprites(content, sheet);
    AddMoteSprites(content, sheet);
    AddCritterSprites(content, sheet, shadows);
    AddCarrierSprites(content, sheet);
}
