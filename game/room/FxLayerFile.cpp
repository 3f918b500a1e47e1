/*
 * Turns the effect layer XML into bounded lists of layers and ray groups, and holds the rules that
 * match them to a stage and a room shape. Load and LoadText both end in Read, which empties the
 * lists and then fills them from the two roots. Attributes go through small helpers that supply
 * defaults and clamp numbers, so later code can rely on the ranges. Stage lists of ray groups stay
 * as text until StagesMatch is asked about them.
 */
#include "room/FxLayerFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "System/XmlAttribute.h"
#include "core/ContentXmlDocument.h"

namespace {

// Far beyond any screen; keeps drifts and offsets finite whatever the file says.
constexpr float kFloatLimit = 100000.0f;
// Bounding stage numbers also keeps their doubling in CodeStage and StagesMatch far from overflow.
constexpr int32_t kMaxStageValue = 1000;

// The value of the attribute's last occurrence: a repeated attribute overwrites the earlier.
const char* LastValue(const XmlNode& node, const char* name)
{
    // Null means the attribute is absent, which callers tell apart from an empty value.
    const char* value = nullptr;
    for (XmlAttribute attribute = node.FirstAttribute(); attribute; attribute = attribute.Next())
        if (attribute.Name() == name)
            value = attribute.Value();
    return value;
}

bool Has(const XmlNode& node, const char* name)
{
    return LastValue(node, name) != nullptr;
}

std::string ReadText(const XmlNode& node, const char* name)
{
    const char* value = LastValue(node, name);
    return value != nullptr ? std::string(value) : std::string();
}

int32_t ReadInt(const XmlNode& node, const char* name, int32_t fallback, int32_t min, int32_t max)
{
    const char* value = LastValue(node, name);
    if (value == nullptr)
        return fallback;
    // Text without a number reads as 0, not as the fallback, and is then clamped: with limits 0
    // and 8, "20" gives 8. The fallback itself is not clamped.
    return static_cast<int32_t>(std::clamp<long>(std::strtol(value, nullptr, 10), min, max));
}

float ReadFloat(const XmlNode& node, const char* name, float fallback)
{
    const char* value = LastValue(node, name);
    if (value == nullptr)
        return fallback;
    const float number = std::strtof(value, nullptr);
    // Infinities and NaN take the fallback, while finite values are clamped: "1e50" overflows to
    // infinity and falls back, "200000" becomes 100000.
    return std::isfinite(number) ? std::clamp(number, -kFloatLimit, kFloatLimit) : fallback;
}

void WarnLimit(const char* what, size_t limit)
{
    Log(LOG_WARN, "[warn] fxlayers: more than %zu %s, the rest are left out\n", limit, what);
}

} // namespace

bool FxLayerFile::Load(const char* path)
{
    // Cleared before opening, so a failed open does not leave the entries of an earlier file.
    m_layers.clear();
    m_rayGroups.clear();
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    Read(document);
    return true;
}

void FxLayerFile::LoadText(const char* name, const std::string& text)
{
    ContentXmlDocument document;
    document.Parse(name, text.data(), text.size());
    Read(document);
}

void FxLayerFile::Read(const ContentXmlDocument& document)
{
    m_layers.clear();
    m_rayGroups.clear();
    ReadLayers(document);
    ReadRayGroups(document);
}

int32_t FxLayerFile::CodeStage(int32_t value)
{
    // Stage numbers up to 4 give the even stage of their pair, later ones the odd: 4 gives 8, 5
    // gives 9, 6 gives 11.
    return 2 * value <= 8 ? 2 * value : 2 * value - 1;
}

int32_t FxLayerFile::ShapeClass(int32_t shape)
{
    if (shape >= 1 && shape <= 3)
        return 1;
    if (shape == 4 || shape == 5)
        return 4;
    if (shape == 6 || shape == 7)
        return 6;
    // Shapes outside 1 to 12, zero and negatives included, fall into class 13.
    return shape >= 8 && shape <= 12 ? 8 : 13;
}

bool FxLayerFile::StagesMatch(const std::string& stages, int32_t stage, int32_t stageType)
{
    size_t start = 0;
    // An entry v covers both 2v - 1 and 2v, so "1,3a" matches stages 1 and 2 on type 0, and 5 and
    // 6 on type 1. The last entry ends at the end of the text, which puts start past the size and
    // stops the loop; an empty list yields one empty entry that matches nothing.
    while (start <= stages.size())
    {
        size_t end = stages.find(',', start);
        if (end == std::string::npos)
            end = stages.size();
        std::string entry = stages.substr(start, end - start);
        // A trailing "b" is dropped and leaves the type at 0. As types here are only 0 or 1, no
        // entry matches a higher stage type.
        if (!entry.empty() && entry.back() == 'b')
            entry.pop_back();
        int32_t type = 0;
        if (!entry.empty() && entry.back() == 'a')
        {
            entry.pop_back();
            type = 1;
        }
        const long value = std::strtol(entry.c_str(), nullptr, 10);
        // The range is tested before the doubling, so a huge number cannot overflow; text that is
        // no number reads as 0 and is refused.
        if (!entry.empty() && value > 0 && value < kMaxStageValue && type == stageType &&
            (2 * value == stage || 2 * value - 1 == stage))
            return true;
        start = end + 1;
    }
    return false;
}

void FxLayerFile::ReadLayers(const ContentXmlDocument& document)
{
    const XmlNode root = document.Root("fxLayers");
    const std::string gfxRoot = ReadText(root, "gfxroot");
    for (XmlNode fx = root.FirstChild("fx"); fx; fx = fx.Next())
    {
        // Tested at the start of a further element, so a file with exactly the limit gives no
        // warning.
        if (m_layers.size() == kMaxLayers)
        {
            WarnLimit("layers", kMaxLayers);
            break;
        }
        Layer layer;
        // Without a path attribute the path stays empty instead of becoming the bare root folder.
        if (Has(fx, "path"))
            layer.FallbackPath = gfxRoot + ReadText(fx, "path");
        // Held to kMaxInstances, the size of the instance array each loaded layer has in FXLayers.
        layer.NumLayers = ReadInt(fx, "numLayers", 1, 0, kMaxInstances);
        layer.XMin = ReadFloat(fx, "xMin", 0.0f);
        layer.XMax = ReadFloat(fx, "xMax", 0.0f);
        layer.YMin = ReadFloat(fx, "yMin", 0.0f);
        layer.YMax = ReadFloat(fx, "yMax", 0.0f);
        layer.Pass = ReadText(fx, "layer");
        if (Has(fx, "stage"))
            layer.Stage = CodeStage(ReadInt(fx, "stage", 0, -kMaxStageValue, kMaxStageValue));
        // The default of 1 sets only bit 0, so the layer shows on stage type 0 alone; 3 would keep
        // it on types 0 and 1.
        layer.AltStages = ReadInt(fx, "altStages", 1, INT_MIN, INT_MAX);
        // The attribute's presence alone selects the following mode, even with a value of 0.
        if (Has(fx, "parallax"))
        {
            layer.Mode = 1;
            layer.Parallax = ReadFloat(fx, "parallax", 0.0f);
        }
        // Has comes first so that StringToBool is not handed a null pointer.
        layer.OnlyDefaultBackdrop = Has(fx, "onlyDefaultBackdrop") && StringToBool(LastValue(fx, "onlyDefaultBackdrop"));
        for (XmlNode gfx = fx.FirstChild("gfx"); gfx; gfx = gfx.Next())
        {
            if (layer.Candidates.size() == kMaxCandidates)
            {
                WarnLimit("images of a layer", kMaxCandidates);
                break;
            }
            Candidate candidate;
            if (Has(gfx, "path"))
                candidate.Path = gfxRoot + ReadText(gfx, "path");
            candidate.ShapeClass = ReadInt(gfx, "roomshape", 1, INT_MIN, INT_MAX);
            layer.Candidates.push_back(candidate);
        }
        m_layers.push_back(std::move(layer));
    }
}

void FxLayerFile::ReadRayGroups(const ContentXmlDocument& document)
{
    const XmlNode root = document.Root("fxRays");
    for (XmlNode node = root.FirstChild("rayGroup"); node; node = node.Next())
    {
        if (m_rayGroups.size() == kMaxRayGroups)
        {
            WarnLimit("ray groups", kMaxRayGroups);
            break;
        }
        RayGroup group;
        // The group's own initial values serve as fallbacks, so the defaults are kept in one
        // place, the struct.
        group.XMin = ReadFloat(node, "xMin", group.XMin);
        group.XMax = ReadFloat(node, "xMax", group.XMax);
        group.TopParallax = ReadFloat(node, "topParallax", group.TopParallax);
        group.BottomParallax = ReadFloat(node, "bottomParallax", group.BottomParallax);
        group.RayLength = ReadFloat(node, "rayLength", group.RayLength);
        group.RaySpacing = ReadFloat(node, "raySpacing", group.RaySpacing);
        group.Perspective = ReadFloat(node, "perspective", group.Perspective);
        group.Stages = ReadText(node, "stages");
        for (XmlNode rayNode = node.FirstChild("fxRay"); rayNode; rayNode = rayNode.Next())
        {
            // Only the surplus rays are dropped; the group is still stored with those already
            // read.
            if (group.Rays.size() == kMaxRays)
            {
                WarnLimit("rays of a group", kMaxRays);
                break;
            }
            Ray ray;
            // Ray images take a fixed folder, unlike layer images, whose root comes from the file.
            if (Has(rayNode, "path"))
                ray.Path = "gfx/" + ReadText(rayNode, "path");
            ray.Opacity = ReadFloat(rayNode, "opacity", ray.Opacity);
            ray.AnimationSpeed = ReadFloat(rayNode, "animationSpeed", ray.AnimationSpeed);
            group.Rays.push_back(ray);
        }
        m_rayGroups.push_back(std::move(group));
    }
}
