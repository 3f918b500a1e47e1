#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Sprites.h"

namespace {

// One segment of a vein, grown upwards from the middle of its bottom edge; the branches
// of the next segments attach at its tip.
constexpr int kWidth = 16;
constexpr int kHeight = 32;
constexpr float kPivotX = kWidth * 0.5f;
constexpr float kPivotY = kHeight - 1.0f;
constexpr int kPulseFrames = 4;
constexpr int kPulseDelay = 5;

// A tapering, gently bending stalk: thick and dark at its root, thin and bright at its tip,
// with a lighter core so it reads as a swollen vessel. brightness lifts the core as it pulses.
Canvas VeinDrawing(float rootWidth, float tipWidth, float bend, float brightness)
{
    Canvas canvas(kWidth, kHeight);
    const Rgba wall{92, 14, 22, 255};
    const Rgba core{static_cast<uint8_t>(std::min(255.0f, 170.0f * brightness)),
                    static_cast<uint8_t>(std::min(255.0f, 36.0f * brightness)), 44, 255};
    const int length = kHeight - 4;
    for (int step = 0; step <= length; ++step)
    {
        const float t = static_cast<float>(step) / static_cast<float>(length);
        const float x = kPivotX + bend * std::sin(t * 3.1415927f);
        const float y = kPivotY - static_cast<float>(step);
        const float half = (rootWidth + (tipWidth - rootWidth) * t) * 0.5f;
        canvas.FillEllipse(x, y, half, 1.0f, wall);
        canvas.FillEllipse(x - half * 0.2f, y, half * 0.45f, 0.8f, core);
    }
    canvas.Outline(Rgba{40, 4, 10, 200});
    return canvas;
}

// The three branch points at the tip of the segment: left, ahead and right, each turned
// outwards; the side branches sway a little as the vein pulses.
std::vector<NullTrack> BranchNulls(float sway)
{
    const float tipY = -(kHeight - 5.0f);
    std::vector<NullTrack> nulls;
    const float turns[3] = {-32.0f - sway, 0.0f, 32.0f + sway};
    const float sides[3] = {-2.5f, 0.0f, 2.5f};
    for (int id = 0; id < 3; ++id)
    {
        Frame frame = At(sides[id], tipY + std::abs(sides[id]), kPulseDelay);
        frame.rotation = turns[id];
        nulls.emplace_back(id, std::vector<Frame>{frame});
    }
    return nulls;
}

AnimationSpec VeinAnimation(const std::string& name, const std::vector<Cell>& cells, float sway)
{
    AnimationSpec animation{name, true, {At(0, 0, kPulseDelay * kPulseFrames)}};
    LayerTrack track{0, {}};
    for (const Cell& cell : cells)
        track.frames.push_back(Show(cell, kPivotX, kPivotY, kPulseDelay));
    animation.layers = {track};
    // Each null keeps one place per pulse frame, swaying out and back.
    animation.nulls.clear();
    for (int id = 0; id < 3; ++id)
        animation.nulls.emplace_back(id, std::vector<Frame>{});
    for (int i = 0; i < kPulseFrames; ++i)
    {
        const float phase = std::sin(static_cast<float>(i) / kPulseFrames * 6.2831853f);
        const std::vector<NullTrack> frame = BranchNulls(sway * phase);
        for (int id = 0; id < 3; ++id)
            animation.nulls[id].frames.push_back(frame[id].frames[0]);
    }
    return animation;
}

std::vector<Cell> PulseCells(Sheet& sheet, float rootWidth, float tipWidth, float bend)
{
    std::vector<Cell> cells;
    for (int i = 0; i < kPulseFrames; ++i)
    {
        const float glow = 1.0f + 0.25f * std::sin(static_cast<float>(i) / kPulseFrames * 6.2831853f);
        cells.push_back(sheet.Add(VeinDrawing(rootWidth, tipWidth, bend, glow)));
    }
    return cells;
}

} // namespace

void AddVeinSprites(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/veins.png", kWidth * kPulseFrames, kHeight * 2);
    const std::vector<Cell> thick = PulseCells(sheet, 7.0f, 3.0f, 1.5f);
    const std::vector<Cell> thin = PulseCells(sheet, 5.0f, 2.0f, -2.0f);

    ActorSpec veins;
    veins.path = "gfx/veins.anm2";
    veins.sheets = {&sheet};
    veins.layers = {{"vein", 0}};
    veins.nulls = {"branch0", "branch1", "branch2"};
    veins.defaultAnimation = "Vein1";
    veins.animations = {VeinAnimation("Vein1", thick, 4.0f), VeinAnimation("Vein2", thin, 6.0f)};
    content.AddActor(std::move(veins));
}
