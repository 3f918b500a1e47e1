/*
 * Holds the shared table of character looks and draws the pictures derived from it: faces, name
 * strips and enlarged boss portraits. CharacterFace places everything as a fraction of the
 * picture's size and calls DrawHair with the head's centre and radius, so the same look works at
 * different sizes. ScaledUp is the general enlarger that BossPortraitOf builds on.
 */
#include "CharacterLooks.h"

#include <algorithm>

#include "PixelText.h"
#include "Sprites.h"

namespace {

constexpr Rgba kPale{236, 208, 184, 255};
constexpr Rgba kTan{204, 160, 120, 255};
constexpr Rgba kDusk{150, 104, 80, 255};
constexpr Rgba kAsh{200, 200, 210, 255};
constexpr Rgba kWhite{250, 246, 236, 255};

// Every offset is a multiple of the head radius r. Style 0 falls through to the default and paints
// nothing.
void DrawHair(Canvas& canvas, const CharacterLook& look, float cx, float cy, float r)
{
    switch (look.hairStyle)
    {
    case 1:
        canvas.FillEllipse(cx, cy - r * 0.55f, r * 0.95f, r * 0.5f, look.hair);
        break;
    case 2:
        canvas.FillEllipse(cx, cy - r * 0.45f, r * 1.05f, r * 0.62f, look.hair);
        canvas.FillRect(static_cast<int>(cx - r * 1.05f), static_cast<int>(cy - r * 0.4f), static_cast<int>(r * 0.45f),
                        static_cast<int>(r * 1.3f), look.hair);
        canvas.FillRect(static_cast<int>(cx + r * 0.6f), static_cast<int>(cy - r * 0.4f), static_cast<int>(r * 0.45f),
                        static_cast<int>(r * 1.3f), look.hair);
        break;
    case 3:
        // Five spikes stand 0.38 r apart on bases 0.6 r wide, so neighbours overlap. Their tips
        // lean outwards, the outermost to 0.96 r from the centre, and the ellipse below joins the
        // bases.
        for (int spike = -2; spike <= 2; ++spike)
        {
            const float x = cx + spike * r * 0.38f;
            canvas.FillPolygon({{x - r * 0.3f, cy - r * 0.5f}, {x + spike * r * 0.1f, cy - r * 1.35f}, {x + r * 0.3f, cy - r * 0.5f}},
                               look.hair, false);
        }
        canvas.FillEllipse(cx, cy - r * 0.6f, r * 0.9f, r * 0.4f, look.hair);
        break;
    case 4:
        canvas.FillEllipse(cx, cy - r * 0.1f, r * 1.25f, r * 1.2f, look.hair);
        break;
    case 5:
        canvas.FillEllipse(cx, cy - r * 0.6f, r * 0.92f, r * 0.45f, look.hair);
        canvas.FillEllipse(cx, cy - r * 1.15f, r * 0.32f, r * 0.3f, look.hair);
        break;
    default:
        break;
    }
}

} // namespace

const std::vector<CharacterLook>& CharacterLooks()
{
    // Built on the first call and kept until the program ends, so references to it stay valid. The
    // order is part of the data: the position is the player type, and CharacterSkins.cpp writes it
    // into file names along with the stem.
    static const std::vector<CharacterLook> looks = {
        {"drifter", "Drifter", kPale, {120, 84, 52, 255}, {70, 110, 150, 255}, {40, 30, 50, 255}, 1},
        {"tinker", "Tinker", kTan, {200, 120, 40, 255}, {150, 110, 60, 255}, {40, 30, 50, 255}, 3},
        {"warden", "Warden", kPale, {60, 50, 44, 255}, {90, 100, 120, 255}, {40, 30, 50, 255}, 5},
        {"sable", "Sable", kDusk, {30, 26, 30, 255}, {60, 50, 70, 255}, {200, 40, 40, 255}, 2},
        {"moth", "Moth", kAsh, {230, 226, 214, 255}, {170, 160, 130, 255}, {60, 50, 40, 255}, 2},
        {"quill", "Quill", kTan, {40, 36, 34, 255}, {120, 60, 140, 255}, {40, 30, 50, 255}, 3},
        {"bramble", "Bramble", kPale, {70, 120, 50, 255}, {90, 70, 40, 255}, {40, 30, 50, 255}, 3},
        {"ferro", "Ferro", kDusk, {0, 0, 0, 0}, {130, 130, 140, 255}, {230, 200, 80, 255}, 0},
        {"lantern", "Lantern", kPale, {240, 210, 110, 255}, {220, 170, 60, 255}, {40, 30, 50, 255}, 1},
        {"hollow", "Hollow", kAsh, {100, 100, 110, 255}, {70, 70, 80, 255}, {20, 20, 24, 255}, 4},
        {"piper", "Piper", kTan, {170, 50, 40, 255}, {60, 120, 90, 255}, {40, 30, 50, 255}, 2},
        {"cinder", "Cinder", kPale, {220, 80, 30, 255}, {110, 40, 30, 255}, {40, 30, 50, 255}, 3},
        {"marrow", "Marrow", kWhite, {0, 0, 0, 0}, {210, 200, 180, 255}, {30, 30, 30, 255}, 0},
        {"juniper", "Juniper", kTan, {60, 90, 150, 255}, {80, 120, 180, 255}, {40, 30, 50, 255}, 5},
        {"rook", "Rook", kPale, {20, 20, 26, 255}, {40, 40, 50, 255}, {200, 180, 80, 255}, 4},
        {"thistle", "Thistle", kPale, {150, 90, 170, 255}, {120, 80, 130, 255}, {40, 30, 50, 255}, 2},
        {"wick", "Wick", kAsh, {250, 230, 140, 255}, {90, 80, 70, 255}, {40, 30, 50, 255}, 5},
        {"ember", "Ember", kDusk, {240, 120, 40, 255}, {150, 50, 40, 255}, {250, 220, 120, 255}, 1},
    };
    return looks;
}

Canvas CharacterFace(const CharacterLook& look, int size)
{
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    const float cx = s * 0.5f;
    const float cy = s * 0.42f;
    // With the head 1.05 r tall each way, the chin lies at 0.42 + 0.273, about 0.69 of the size.
    // The shoulders below run past the bottom edge and are cut off there.
    const float r = s * 0.26f;
    // Shoulders in the character's clothes, then the head.
    canvas.FillShadedEllipse(cx, s * 0.95f, s * 0.36f, s * 0.24f, look.cloth);
    // The hood is wider and taller than the head, so it goes down first and the face covers its
    // middle. Drawn afterwards like the other styles, it would hide the face.
    if (look.hairStyle == 4)
        DrawHair(canvas, look, cx, cy, r);
    canvas.FillShadedEllipse(cx, cy, r, r * 1.05f, look.skin);
    if (look.hairStyle != 4)
        DrawHair(canvas, look, cx, cy, r);
    for (const float x : {cx - r * 0.4f, cx + r * 0.4f})
    {
        canvas.FillEllipse(x, cy + r * 0.05f, r * 0.16f, r * 0.22f, kWhite);
        canvas.FillEllipse(x, cy + r * 0.1f, r * 0.1f, r * 0.15f, look.eyes);
    }
    // At size 32, r is 8.32 and the mouth's height works out as 0.67, which truncates to 0; the
    // minimum of 1 keeps it visible.
    canvas.FillRect(static_cast<int>(cx - r * 0.25f), static_cast<int>(cy + r * 0.55f), static_cast<int>(r * 0.5f),
                    std::max(1, static_cast<int>(r * 0.08f)), Palette::kInk);
    canvas.Outline(Palette::kInk);
    return canvas;
}

Canvas NamePicture(const std::string& name, int width, int height, Rgba ink, Rgba band)
{
    Canvas canvas(width, height);
    // A band with alpha 0 means no band; otherwise it leaves one empty row above and below.
    if (band.a > 0)
        canvas.FillRect(0, 1, width, height - 2, band);
    int scale = 2;
    // Drops to scale 1 when the doubled name would leave less than 4 pixels spare in the width. A
    // name too wide even then is still drawn at scale 1.
    while (scale > 1 && PixelText::Width(name, scale) > width - 4)
        --scale;
    PixelText::DrawCentred(canvas, width * 0.5f, height * 0.5f, name, ink, scale);
    return canvas;
}

Canvas ScaledUp(const Canvas& source, int factor)
{
    Canvas canvas(source.Width() * factor, source.Height() * factor);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
        {
            const Rgba pixel = source.Get(x, y);
            if (pixel.a > 0)
                canvas.FillRect(x * factor, y * factor, factor, factor, pixel);
        }
    return canvas;
}

Canvas BossPortraitOf(const Canvas& drawing)
{
    Canvas portrait(kBossPortraitWidth, kBossPortraitHeight);
    // Doubling moves the feet from (32, 60) to (64, 120), and the offset (32, 12) puts them at
    // (96, 132), the portrait's pivot. CopyInto cuts off whatever a larger drawing would put
    // outside.
    ScaledUp(drawing, 2).CopyInto(portrait, 32, 12);
    return portrait;
}
