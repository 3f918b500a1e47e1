#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "cutscene/PartBase.h"

// One numbered cutscene: its parts in file order and how it fades out.
struct CutsceneEntry
{
    int id = 0;
    std::string name;
    std::vector<std::unique_ptr<Cutscene::PartBase>> parts;
    bool fadeOut = false;
    ZIRK::Graphics::Color fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    // -1 before the first part starts.
    int currentPart = -1;
    // Rises by 0.05 an update while skipping or after the last part, up to 1 and beyond.
    float fade = 0.0f;
    bool skip = false;
    bool hasVideo = false;

    bool AllPartsDone() const { return currentPart >= static_cast<int>(parts.size()); }
};
