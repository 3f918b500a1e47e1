/*
 * Draws a complete figure sheet for each character look, plus one plain sheet for the challenge.
 * AddCharacterSkins walks the shared table and calls AddSkin, which creates the sheet and hands
 * AddFigureCells four drawing callbacks for body, head, glow and top. The callbacks take the
 * direction and pose they need and return a finished canvas, so the cell layout stays with
 * AddFigureCells and only the art lives here.
 */
#include <cstdio>
#include <string>

#include "CharacterLooks.h"
#include "FigureSheet.h"

// Each player type's skin for the playable figure, in the character's shared look: the same
// cells as the figure's own sheet, so the game dresses every layer with it.
namespace {

constexpr Rgba kBoot{70, 48, 40, 255};
constexpr Rgba kWhite{250, 246, 236, 255};

// Side views are laid out facing left and mirrored for RIGHT: in a cell 32 wide, x = 13 becomes
// 19. Other directions keep x as it is.
float Facing(FigureDirection direction, float x, int cellSize)
{
    return direction == RIGHT ? cellSize - x : x;
}

Canvas SkinBody(const CharacterLook& look, FigureDirection direction, int phase)
{
    Canvas canvas(kFigureBodySize, kFigureBodySize);
    // Phases 0 to 3 give a stride of -1, 0, 1, 0 and a lift of 0, -1, 0, -1, so the body rises one
    // pixel on the passing steps, when the feet are level. Smaller y is higher.
    const float lift = phase % 2 == 1 ? -1.0f : 0.0f;
    const float stride = phase == 0 ? -1.0f : (phase == 2 ? 1.0f : 0.0f);
    const bool sideways = direction == LEFT || direction == RIGHT;
    auto fx = [direction](float x) { return Facing(direction, x, kFigureBodySize); };
    if (sideways)
    {
        canvas.FillShadedEllipse(fx(12 - 2 * stride), 20.5f, 2.5f, 1.8f, kBoot);
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 20.5f, 2.5f, 1.8f, kBoot);
    }
    else
    {
        canvas.FillShadedEllipse(9, 20.5f + stride, 2.2f, 1.8f, kBoot);
        canvas.FillShadedEllipse(15, 20.5f - stride, 2.2f, 1.8f, kBoot);
    }
    const float half = sideways ? 4.5f : 6.0f;
    canvas.FillPolygon({{12 - half + 1, 9 + lift}, {12 + half - 1, 9 + lift}, {12 + half, 19 + lift}, {12 - half, 19 + lift}},
                       look.cloth, true);
    canvas.FillShadedEllipse(12, 11.5f + lift, half, 3.5f, look.cloth);
    if (sideways)
        canvas.FillShadedEllipse(fx(12 + 2 * stride), 14 + lift, 1.8f, 1.8f, look.skin);
    else
    {
        // The hands swing against the feet: at stride -1 the left boot is a pixel up and the left
        // hand a pixel down.
        canvas.FillShadedEllipse(12 - half, 14 + lift - stride, 1.8f, 1.8f, look.skin);
        canvas.FillShadedEllipse(12 + half, 14 + lift + stride, 1.8f, 1.8f, look.skin);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

void SkinHair(Canvas& canvas, const CharacterLook& look, FigureDirection direction)
{
    auto fx = [direction](float x) { return Facing(direction, x, kFigureHeadSize); };
    const bool back = direction == UP;
    switch (look.hairStyle)
    {
    case 1:
        // Seen from behind, the hair reaches further down, since there is no face to keep clear.
        canvas.FillEllipse(16, back ? 15 : 11, 11, back ? 8 : 5, look.hair);
        break;
    case 2:
        canvas.FillEllipse(16, 12, 12, 6, look.hair);
        canvas.FillRect(4, 12, 4, back ? 14 : 10, look.hair);
        canvas.FillRect(24, 12, 4, back ? 14 : 10, look.hair);
        if (back)
            canvas.FillEllipse(16, 20, 10, 7, look.hair);
        break;
    case 3:
        for (int spike = -2; spike <= 2; ++spike)
            canvas.FillPolygon({{16 + spike * 4.0f - 3, 11}, {16 + spike * 5.0f, 2}, {16 + spike * 4.0f + 3, 11}}, look.hair,
                               false);
        canvas.FillEllipse(16, back ? 15 : 11, 10, back ? 8 : 4, look.hair);
        break;
    case 4:
        canvas.FillShadedEllipse(16, 17, 13, 12, look.hair);
        break;
    case 5:
        canvas.FillEllipse(16, back ? 15 : 11, 10.5f, back ? 8 : 4.5f, look.hair);
        // In the left view the knot sits at x = 19, behind the face, and fx mirrors it for the
        // right view.
        canvas.FillShadedEllipse(fx(direction == DOWN ? 16 : 19), 5, 3.5f, 3, look.hair);
        break;
    default:
        break;
    }
}

Canvas SkinHead(const CharacterLook& look, FigureDirection direction, bool shooting)
{
    Canvas canvas(kFigureHeadSize, kFigureHeadSize);
    auto fx = [direction](float x) { return Facing(direction, x, kFigureHeadSize); };
    const bool sideways = direction == LEFT || direction == RIGHT;
    // The hood, 13 by 12, would cover the face of 8.5 by 8, so it must be painted before it. All
    // other hair lies on top of the head and comes after it.
    if (look.hairStyle == 4)
        SkinHair(canvas, look, direction);
    if (look.hairStyle == 4)
        canvas.FillShadedEllipse(direction == DOWN ? 16 : fx(13), 19, 8.5f, 8, look.skin);
    else
        canvas.FillShadedEllipse(16, 18, 11, 10, look.skin);
    if (look.hairStyle != 4)
        SkinHair(canvas, look, direction);
    // Shooting flattens the eyes to 40 percent of their height, from 2.8 to 1.12 for the whites,
    // while the mouth opens. The UP view gets neither eyes nor mouth.
    const float squint = shooting ? 0.4f : 1.0f;
    if (direction == DOWN)
    {
        for (const float x : {12.0f, 20.0f})
        {
            canvas.FillEllipse(x, 19, 2.2f, 2.8f * squint, kWhite);
            canvas.FillEllipse(x, 19.5f, 1.3f, 2.0f * squint, look.eyes);
        }
        canvas.FillEllipse(16, 24.5f, shooting ? 2.0f : 1.6f, shooting ? 1.5f : 0.6f, Palette::kInk);
    }
    else if (sideways)
    {
        canvas.FillEllipse(fx(10), 19, 1.8f, 2.8f * squint, kWhite);
        canvas.FillEllipse(fx(9.5f), 19.5f, 1.1f, 2.0f * squint, look.eyes);
    }
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas SkinGlow()
{
    Canvas canvas(kFigureHeadSize, kFigureBodySize / 2);
    // The two translucent ellipses add up where they overlap: alpha 70 under 110 blends to 150, so
    // the glow is strongest in the middle.
    canvas.FillEllipse(16, 6, 15, 5.5f, Rgba{255, 236, 170, 70});
    canvas.FillEllipse(16, 6, 10, 3.5f, Rgba{255, 244, 200, 110});
    return canvas;
}

// A tuft on the crown of the head (y = 8 is its top edge), in the hair's colour, or a cap in
// the clothes' colour on a bald head.
Canvas SkinTop(const CharacterLook& look, FigureDirection direction)
{
    Canvas canvas(kFigureHeadSize, kFigureHeadSize - static_cast<int>(kFigureHeadHeight));
    const float x = direction == LEFT ? 15.0f : (direction == RIGHT ? 17.0f : 16.0f);
    // Hair with alpha 0 marks a bald character, whose tuft takes the colour of the clothes
    // instead.
    const Rgba colour = look.hair.a > 0 ? look.hair : look.cloth;
    canvas.FillPolygon({{x - 3, 10}, {x + 3, 10}, {x + 1, 5}}, colour, true);
    canvas.Outline(Palette::kInk);
    return canvas;
}

void AddSkin(ContentSet& content, const std::string& path, const CharacterLook& look)
{
    Sheet& sheet = content.AddSheet(path, kFigureSheetWidth, kFigureSheetHeight);
    // The callbacks capture the look by value, so they don't depend on the caller's object.
    // SkinGlow needs no look, as the glow is the same for every character.
    AddFigureCells(sheet, FigureArt{[look](FigureDirection d, int phase) { return SkinBody(look, d, phase); },
                                    [look](FigureDirection d, bool shooting) { return SkinHead(look, d, shooting); },
                                    SkinGlow, [look](FigureDirection d) { return SkinTop(look, d); }});
}

} // namespace

void AddCharacterSkins(ContentSet& content)
{
    const std::vector<CharacterLook>& looks = CharacterLooks();
    for (size_t type = 0; type < looks.size(); ++type)
    {
        const CharacterLook& look = looks[type];
        char path[96];
        // The type is padded to three digits, so the first look gives character_000_drifter.png. A
        // longer result would be cut to fit the buffer.
        std::snprintf(path, sizeof(path), "gfx/characters/costumes/character_%03zu_%s.png", type, look.stem);
        AddSkin(content, path, look);
    }
    // The challenge that takes every look away: bald, pale and in plain grey.
    CharacterLook plain = looks.front();
    // Both hair settings matter: style 0 stops SkinHair from painting, and the empty colour makes
    // SkinTop fall back to the grey cloth. The eyes stay those of the first look.
    plain.hairStyle = 0;
    plain.hair = Rgba{};
    plain.skin = Rgba{236, 226, 218, 255};
    plain.cloth = Rgba{150, 150, 156, 255};
    AddSkin(content, "gfx/characters/costumes/challenge_plain.png", plain);
}
