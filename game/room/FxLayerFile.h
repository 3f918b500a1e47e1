#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ContentXmlDocument;

// What "fxlayers.xml" says: the backdrop's effect layers, each with the images it may take by
// room shape, and the groups of light rays with the stages they show on. Counts are held to
// fixed limits: the layers of one room are drawn every frame.
class FxLayerFile
{
public:
    static constexpr size_t kMaxLayers = 64;
    static constexpr size_t kMaxCandidates = 16;
    static constexpr int32_t kMaxInstances = 8;
    static constexpr size_t kMaxRayGroups = 32;
    static constexpr size_t kMaxRays = 16;

    struct Candidate
    {
        std::string Path;
        int32_t ShapeClass = 1;
    };
    struct Layer
    {
        // Used when no candidate fits the room's shape.
        std::string FallbackPath;
        std::vector<Candidate> Candidates;
        int32_t NumLayers = 1;
        float XMin = 0.0f;
        float XMax = 0.0f;
        float YMin = 0.0f;
        float YMax = 0.0f;
        // "behind", "background" or "foreground"; any other text is never drawn.
        std::string Pass;
        // The stage coded as the floors count it: 2v, or 2v - 1 past 8; 0 when absent.
        int32_t Stage = 0;
        // Bit t keeps the layer on stage type t.
        int32_t AltStages = 1;
        bool OnlyDefaultBackdrop = false;
        // 0 drifting, 1 following the focus point by the parallax factor.
        uint8_t Mode = 0;
        float Parallax = 0.0f;
    };
    struct Ray
    {
        std::string Path;
        float Opacity = 0.5f;
        float AnimationSpeed = 0.1f;
    };
    struct RayGroup
    {
        float XMin = -100.0f;
        float XMax = 100.0f;
        float TopParallax = 0.1f;
        float BottomParallax = 0.3f;
        float RayLength = 100.0f;
        float RaySpacing = 15.0f;
        // 1 keeps the ray bottoms under their tops.
        float Perspective = 1.0f;
        // Comma-separated stage numbers, "a" for the second stage type.
        std::string Stages;
        std::vector<Ray> Rays;
    };

    // False, leaving nothing read, when the file cannot be opened; a file that does not parse
    // keeps what was read before the error.
    bool Load(const char* path);
    // The same from text in memory; name only names it in messages.
    void LoadText(const char* name, const std::string& text);

    const std::vector<Layer>& GetLayers() const { return m_layers; }
    const std::vector<RayGroup>& GetRayGroups() const { return m_rayGroups; }

    // The floors' stage of a file's stage number.
    static int32_t CodeStage(int32_t value);
    // Whether any entry of a "stages" list matches the stage and stage type.
    static bool StagesMatch(const std::string& stages, int32_t stage, int32_t stageType);
    // 1, 4, 6, 8 or 13: the class a room shape's images are chosen by.
    static int32_t ShapeClass(int32_t shape);

private:
    void Read(const ContentXmlDocument& document);
    void ReadLayers(const ContentXmlDocument& document);
    void ReadRayGroups(const ContentXmlDocument& document);

    std::vector<Layer> m_layers;
    std::vector<RayGroup> m_rayGroups;
};
