/*
 * Supplies the drawing and animation helpers that the menu sprite generators share. The drawing
 * functions return a fresh Canvas whose shapes are worked out from the requested size, and
 * Lettering adds text from a small built-in pixel font. Place and Still make the frames and
 * animations that callers put into an ActorSpec. AddMenuActor is the last step: it evens out the
 * track lengths of each animation before the actor goes to the ContentSet, so callers may mix
 * one-frame tracks with long ones.
 */
#include "MenuArt.h"

#include <algorithm>
#include <cctype>

#include "Sprites.h"

namespace MenuArt {

// Walks the four sides clockwise with a point every 8 pixels, set in by 1 to 4 pixels, and fills
// the closed shape. The tear depends on the seed, so papers that should look different need
// different seeds.
Canvas Paper(int width, int height, uint32_t seed, bool ruled)
{
    Canvas canvas(width, height);
    Scatter scatter(seed);
    std::vector<Point> outline;
    for (int x = 2; x <= width - 2; x += 8)
        outline.push_back({static_cast<float>(x), scatter.Next(1, 4)});
    for (int y = 2; y <= height - 2; y += 8)
        outline.push_back({width - scatter.Next(1, 4), static_cast<float>(y)});
    // This side runs right to left and the next one bottom to top; in the other direction the
    // outline would cross itself.
    for (int x = width - 2; x >= 2; x -= 8)
        outline.push_back({static_cast<float>(x), height - scatter.Next(1, 4)});
    for (int y = height - 2; y >= 2; y -= 8)
        outline.push_back({scatter.Next(1, 4), static_cast<float>(y)});
    canvas.FillPolygon(outline, kPaper, false);
    if (ruled)
    {
        // Lines start at y 18 and stop 8 pixels above the bottom. A height of 42 gets lines at 18
        // and 32, while a height of 18 gets none.
        for (int y = 18; y < height - 8; y += 14)
            canvas.DrawLine({10, static_cast<float>(y)}, {width - 10.0f, static_cast<float>(y)}, Shade(kPaper, 0.94f));
    }
    canvas.Outline(kPaperEdge);
    return canvas;
}

Canvas Ring(int width, int height, Rgba colour)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width - 2);
    const float h = static_cast<float>(height - 2);
    // The corners are off by up to a pixel, which gives the uneven look. For 92 by 26 they are (1,
    // 2), (90, 1), (90.5, 24) and (1.5, 24.5).
    const Point corners[] = {{1, 2}, {w, 1}, {w + 0.5f, h}, {1.5f, h + 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % 4];
        canvas.DrawLine(a, b, colour);
        // A second pass shifted by 0.8 thickens the line and still ends inside the canvas, which
        // is why w and h stop two pixels short of it.
        canvas.DrawLine({a.x + 0.8f, a.y + 0.8f}, {b.x + 0.8f, b.y + 0.8f}, colour);
    }
    return canvas;
}

Canvas Tag(int width, int height, Rgba fill)
{
    Canvas canvas(width, height);
    // Leaves a one-pixel border free for the rim.
    canvas.FillRect(1, 1, width - 2, height - 2, fill);
    canvas.Outline(kInk);
    return canvas;
}

Canvas Digit(int value, int width, int height, Rgba colour)
{
    // Segments a..g: top, upper right, lower right, bottom, lower left, upper left, middle.
    constexpr uint8_t kSegments[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x00, 0x40};
    Canvas canvas(width, height);
    // Clamping keeps the table index valid: a negative value draws 0, and anything above 11 draws
    // the minus sign.
    const uint8_t bits = kSegments[std::clamp(value, 0, 11)];
    const int w = width - 1;
    const int mid = height / 2;
    const int bottom = height - 2;
    const auto bar = [&](int bit, int x, int y, int bw, int bh) {
        if (bits & (1 << bit))
            canvas.FillRect(x, y, bw, bh, colour);
    };
    // Upper and lower side bars share row mid, so a full side has no gap. At height 12, mid is 6
    // and bottom is 10: the upper bars cover rows 0 to 6 and the lower ones rows 6 to 11.
    bar(0, 1, 0, w - 1, 2);
    bar(1, w - 1, 0, 2, mid + 1);
    bar(2, w - 1, mid, 2, bottom - mid + 2);
    bar(3, 1, bottom, w - 1, 2);
    bar(4, 0, mid, 2, bottom - mid + 2);
    bar(5, 0, 0, 2, mid + 1);
    bar(6, 1, mid - 1, w - 1, 2);
    return canvas;
}

Canvas Padlock(int size)
{
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    canvas.FillEllipse(s * 0.5f, s * 0.38f, s * 0.28f, s * 0.3f, kInk);
    canvas.FillEllipse(s * 0.5f, s * 0.38f, s * 0.16f, s * 0.2f, Rgba{0, 0, 0, 0});
    // Drawn after the shackle to cover its lower part: at size 40 the shackle reaches down to
    // about y 27 and the body starts at 19.
    canvas.FillRect(size / 6, size / 2 - 1, size * 2 / 3, size / 2, Rgba{150, 120, 60, 255});
    canvas.FillRect(size / 2 - 1, size * 2 / 3, 2, size / 6, kInk);
    canvas.Outline(kInk);
    return canvas;
}

Canvas Tick(int size, Rgba colour)
{
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    // Three passes, at d 0, 0.7 and 1.4, thicken the stroke downwards. At size 10 the lowest point
    // is 8 + 1.4 = 9.4, still inside the canvas.
    for (float d = 0; d < 2.0f; d += 0.7f)
    {
        canvas.DrawLine({s * 0.15f, s * 0.55f + d}, {s * 0.4f, s * 0.8f + d}, colour);
        canvas.DrawLine({s * 0.4f, s * 0.8f + d}, {s * 0.85f, s * 0.15f + d}, colour);
    }
    return canvas;
}

Frame Place(const Cell& cell, float x, float y, int delay)
{
    // The two zeros put the frame's own origin on the cell's corner, so x and y say where that
    // corner lands.
    Frame frame = Show(cell, 0, 0, delay);
    frame.x = x;
    frame.y = y;
    return frame;
}

namespace {

int Length(const std::vector<Frame>& frames)
{
    int total = 0;
    for (const Frame& frame : frames)
        total += frame.delay;
    return total;
}

// Gives the missing ticks to the last frame, so earlier frames keep their index and timing. An
// empty track stays empty. length must not be below the current sum, or the last delay would
// shrink.
void Stretch(std::vector<Frame>& frames, int length)
{
    if (!frames.empty())
        frames.back().delay += length - Length(frames);
}

} // namespace

void AddMenuActor(ContentSet& content, ActorSpec actor)
{
    for (AnimationSpec& animation : actor.animations)
    {
        // The longest track has to be known before any is changed. With a root of 6 ticks and a
        // highlight of 1 + 1, the length is 6 and the highlight becomes 1 + 5.
        int length = Length(animation.root);
        for (const LayerTrack& track : animation.layers)
            length = std::max(length, Length(track.frames));
        for (const NullTrack& track : animation.nulls)
            length = std::max(length, Length(track.frames));
        Stretch(animation.root, length);
        for (LayerTrack& track : animation.layers)
            Stretch(track.frames, length);
        for (NullTrack& track : animation.nulls)
            Stretch(track.frames, length);
    }
    content.AddActor(std::move(actor));
}

AnimationSpec Still(const std::string& name, bool loop, int length)
{
    // The single root frame also sets a minimum: AddMenuActor stretches shorter tracks up to this
    // length.
    return AnimationSpec{name, loop, {At(0, 0, length)}};
}

} // namespace MenuArt

namespace MenuArt {

namespace {

// Capitals, digits and a few signs on a 5 x 7 grid, one string of five marks per row.
struct LetterShape
{
    char letter;
    // Each string needs five marks, since Lettering reads columns 0 to 4 without checking for the
    // end.
    const char* rows[7];
};

const LetterShape kLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

constexpr int kLetterWidth = 5;
constexpr int kLetterHeight = 7;

// Small letters find the capital's shape. The table holds A to Z and the space; for any other
// character the result is null.
const LetterShape* FindLetter(char letter)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const LetterShape& shape : kLetters)
        if (shape.letter == upper)
            return &shape;
    return nullptr;
}

} // namespace

Canvas Lettering(const std::string& text, int scale, Rgba colour)
{
    const int advance = (kLetterWidth + 1) * scale;
    // The gap after the last letter is dropped: two letters at scale 2 take 2 * 12 - 2 = 22
    // pixels. Empty text would give a negative width, so it is raised to 1.
    Canvas canvas(std::max(1, static_cast<int>(text.size()) * advance - scale), kLetterHeight * scale);
    int x = 0;
    for (const char letter : text)
    {
        if (const LetterShape* shape = FindLetter(letter))
            for (int row = 0; row < kLetterHeight; ++row)
                for (int column = 0; column < kLetterWidth; ++column)
                    if (shape->rows[row][column] == '#')
                        canvas.FillRect(x + column * scale, row * scale, scale, scale, colour);
        // Outside the lookup on purpose: a character with no shape still takes its place and
        // leaves a blank.
        x += advance;
    }
    return canvas;
}

} // namespace MenuArt
