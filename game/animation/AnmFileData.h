#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation/AnmFrame.h"
#include "animation/AnmLayerFrame.h"
#include "animation/AnmTrigger.h"

// The content of one animation file as authored: frames neither expanded nor combined
// with the root track, spritesheet paths as written. Both file readers fill it and only
// keep records that fit the fixed limits, with every track and trigger id in range.
class AnmFileData
{
public:
    struct LayerRecord
    {
        int32_t Id = 0;
        // -1 when the file named no valid spritesheet.
        int32_t SpritesheetId = -1;
        std::string Name;
    };

    template <typename Frame>
    struct Track
    {
        int32_t Id = 0;
        bool Visible = true;
        std::vector<Frame> Frames;
    };

    struct AnimationRecord
    {
        std::string Name;
        int32_t FrameNum = 0;
        bool Loop = false;
        std::vector<AnmFrame> RootFrames;
        std::vector<Track<AnmLayerFrame>> LayerTracks;
        std::vector<Track<AnmFrame>> NullTracks;
        std::vector<AnmTrigger> Triggers;
    };

    // Reads an anm2 document held in text (zero-terminated, modified in place). Problems are
    // logged with path and skipped; a parse error is reported with resolvedPath and what was
    // read before it is kept.
    void ReadXml(char* text, const std::string& path, const std::string& resolvedPath);

    std::vector<std::string> SpritesheetPaths;
    std::vector<LayerRecord> Layers;
    std::vector<std::string> NullNames;
    std::vector<std::string> EventNames;
    std::string DefaultAnimation;
    std::vector<AnimationRecord> Animations;
};
