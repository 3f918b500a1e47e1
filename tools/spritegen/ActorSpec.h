#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Sheet.h"

// The description of one animation file. The same records drive the sheets
// (through their cells) and the written file, so frames and pixels agree.

// One frame of a root, layer or null track, in the file's units: scales in
// percent, colours 0..255, rotation in degrees. Crop, size and pivot are only
// written for layer frames.
struct Frame
{
    float x = 0, y = 0;
    Cell crop{};
    float xPivot = 0, yPivot = 0;
    float xScale = 100, yScale = 100;
    int delay = 1;
    bool visible = true;
    float tint[4] = {255, 255, 255, 255};
    float offset[3] = {0, 0, 0};
    float rotation = 0;
    bool interpolated = false;
};

struct LayerTrack
{
    LayerTrack(int layer, std::vector<Frame> trackFrames) : layerId(layer), frames(std::move(trackFrames)) {}

    int layerId = 0;
    std::vector<Frame> frames;
    bool visible = true;
};

struct NullTrack
{
    NullTrack(int null, std::vector<Frame> trackFrames) : nullId(null), frames(std::move(trackFrames)) {}

    int nullId = 0;
    std::vector<Frame> frames;
    bool visible = true;
};

struct Trigger
{
    int eventId = 0;
    int atFrame = 0;
};

struct AnimationSpec
{
    AnimationSpec(std::string animationName, bool loops, std::vector<Frame> rootFrames)
        : name(std::move(animationName)), loop(loops), root(std::move(rootFrames))
    {
    }

    std::string name;
    bool loop = false;
    std::vector<Frame> root;
    std::vector<LayerTrack> layers;
    std::vector<NullTrack> nulls;
    std::vector<Trigger> triggers;
};

struct LayerSpec
{
    std::string name;
    int sheetId = 0;
};

struct ActorSpec
{
    // Resource path of the animation file, relative to the resource root.
    std::string path;
    std::vector<const Sheet*> sheets;
    std::vector<LayerSpec> layers;
    std::vector<std::string> nulls;
    std::vector<std::string> events;
    std::string defaultAnimation;
    std::vector<AnimationSpec> animations;
};

// A layer frame showing cell with its pivot at (xPivot, yPivot) inside the cell.
inline Frame Show(const Cell& cell, float xPivot, float yPivot, int delay)
{
    Frame frame;
    frame.crop = cell;
    frame.xPivot = xPivot;
    frame.yPivot = yPivot;
    frame.delay = delay;
    return frame;
}

// A root or null frame at (x, y).
inline Frame At(float x, float y, int delay)
{
    Frame frame;
    frame.x = x;
    frame.y = y;
    frame.delay = delay;
    return frame;
}
