#include "animation/AnmFileData.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "animation/AnmLimits.h"

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// Real files nest six elements deep; the parser recurses once per level.
constexpr int kMaxElementDepth = 256;
constexpr size_t kNumberTextSize = 64;

// Walks the markup the way the parser will and reports where elements nest too deeply.
const char* FindExcessiveNesting(const char* text)
{
    int depth = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p != '<')
            continue;
        const char* end = nullptr;
        if (std::strncmp(p, "<!--", 4) == 0)
            end = std::strstr(p + 4, "-->");
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            end = std::strstr(p + 9, "]]>");
        else if (p[1] == '?')
            end = std::strstr(p + 2, "?>");
        else if (p[1] == '!' || p[1] == '/')
        {
            // A closing tag at the top level stops the parser, so depth never goes below 0.
            if (p[1] == '/' && depth > 0)
                --depth;
            end = std::strchr(p + 1, '>');
        }
        else
        {
            // An element tag: quoted values may hold any character.
            const char* q = p + 1;
            while (*q != '\0' && *q != '>')
            {
                if (*q == '"' || *q == '\'')
                {
                    const char* close = std::strchr(q + 1, *q);
                    q = close != nullptr ? close : q + std::strlen(q);
                    if (*q == '\0')
                        break;
                }
                ++q;
            }
            const bool selfClosing = *q == '>' && q[-1] == '/';
            if (!selfClosing && ++depth > kMaxElementDepth)
                return p;
            end = *q == '\0' ? nullptr : q;
        }
        if (end == nullptr)
            return nullptr;
        p = end;
    }
    return nullptr;
}

const Node* Child(const Node* node, const char* name)
{
    return node != nullptr ? node->first_node(name) : nullptr;
}

bool IsElement(const Node* node)
{
    return node->type() == rapidxml::node_element;
}

const Node* FirstElement(const Node* node)
{
    const Node* child = node != nullptr ? node->first_node() : nullptr;
    while (child != nullptr && !IsElement(child))
        child = child->next_sibling();
    return child;
}

const Node* NextElement(const Node* node)
{
    const Node* next = node->next_sibling();
    while (next != nullptr && !IsElement(next))
        next = next->next_sibling();
    return next;
}

const Attribute* FindAttribute(const Node* node, const char* name)
{
    return node != nullptr ? node->first_attribute(name) : nullptr;
}

std::string AttributeText(const Node* node, const char* name)
{
    const Attribute* attribute = FindAttribute(node, name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// The attribute's value, zero-terminated and cut to a number's length. False when absent.
bool CopyNumberText(const Node* node, const char* name, char (&buffer)[kNumberTextSize])
{
    const Attribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr)
        return false;
    const size_t length = attribute->value_size() < kNumberTextSize - 1 ? attribute->value_size() : kNumberTextSize - 1;
    std::memcpy(buffer, attribute->value(), length);
    buffer[length] = '\0';
    return true;
}

// atoi without its undefined overflow.
int32_t IntAttribute(const Node* node, const char* name, int32_t fallback)
{
    char text[kNumberTextSize];
    if (!CopyNumberText(node, name, text))
        return fallback;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// atof, with values beyond the float range held at its ends.
double RealAttribute(const Node* node, const char* name, double fallback)
{
    char text[kNumberTextSize];
    return CopyNumberText(node, name, text) ? std::strtod(text, nullptr) : fallback;
}

float ToFloat(double value)
{
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

bool BoolAttribute(const Node* node, const char* name, bool fallback)
{
    char text[kNumberTextSize];
    return CopyNumberText(node, name, text) ? StringToBool(text) : fallback;
}

template <typename Frame>
void ReadCommonFrameAttributes(const Node* node, Frame& frame)
{
    frame.XPosition = ToFloat(RealAttribute(node, "XPosition", 0.0));
    frame.YPosition = ToFloat(RealAttribute(node, "YPosition", 0.0));
    frame.Delay = IntAttribute(node, "Delay", 0);
    frame.Visible = BoolAttribute(node, "Visible", false);
    frame.XScale = ToFloat(RealAttribute(node, "XScale", 0.0) / 100.0);
    frame.YScale = ToFloat(RealAttribute(node, "YScale", 0.0) / 100.0);
    frame.Color.SetTint(ToFloat(RealAttribute(node, "RedTint", 255.0) / 255.0),
                        ToFloat(RealAttribute(node, "GreenTint", 255.0) / 255.0),
                        ToFloat(RealAttribute(node, "BlueTint", 255.0) / 255.0),
                        ToFloat(RealAttribute(node, "AlphaTint", 255.0) / 255.0));
    frame.Color.SetOffset(ToFloat(RealAttribute(node, "RedOffset", 0.0) / 255.0),
                          ToFloat(RealAttribute(node, "GreenOffset", 0.0) / 255.0),
                          ToFloat(RealAttribute(node, "BlueOffset", 0.0) / 255.0));
    frame.Rotation = ToFloat(RealAttribute(node, "Rotation", 0.0));
    frame.Interpolated = BoolAttribute(node, "Interpolated", false);
}

AnmFrame ReadFrame(const Node* node)
{
    AnmFrame frame;
    ReadCommonFrameAttributes(node, frame);
    return frame;
}

AnmLayerFrame ReadLayerFrame(const Node* node)
{
    AnmLayerFrame frame;
    ReadCommonFrameAttributes(node, frame);
    frame.XPivot = ToFloat(RealAttribute(node, "XPivot", 0.0));
    frame.YPivot = ToFloat(RealAttribute(node, "YPivot", 0.0));
    frame.Width = ToFloat(RealAttribute(node, "Width", 0.0));
    frame.Height = ToFloat(RealAttribute(node, "Height", 0.0));
    frame.XCrop = ToFloat(RealAttribute(node, "XCrop", 0.0));
    frame.YCrop = ToFloat(RealAttribute(node, "YCrop", 0.0));
    return frame;
}

// An id that must equal the element's position and stay below the table's size.
bool IsPositionalId(int32_t id, uint32_t position, uint32_t limit)
{
    return id >= 0 && static_cast<uint32_t>(id) < limit && static_cast<uint32_t>(id) == position;
}

bool IsIndexOf(int32_t id, size_t count)
{
    return id >= 0 && static_cast<size_t>(id) < count;
}

template <typename Record>
Record& SlotAt(std::vector<Record>& records, int32_t id)
{
    if (records.size() <= static_cast<size_t>(id))
        records.resize(static_cast<size_t>(id) + 1);
    return records[static_cast<size_t>(id)];
}

// Reads an Id/Name list; a wrong id is logged with message and its element skipped.
void ReadNameList(const Node* list, uint32_t limit, const char* message, const std::string& path,
                  std::vector<std::string>& names)
{
    uint32_t position = 0;
    for (const Node* item = FirstElement(list); item != nullptr; item = NextElement(item), ++position)
    {
        const int32_t id = IntAttribute(item, "Id", 0);
        if (!IsPositionalId(id, position, limit))
        {
            Log(LOG_ASSERT, message, path.c_str(), id);
            continue;
        }
        SlotAt(names, id) = AttributeText(item, "Name");
    }
}

template <typename Frame, typename ReadOne>
void ReadFrameList(const Node* list, std::vector<Frame>& frames, const char* overflowMessage,
                   const std::string& path, ReadOne readOne)
{
    for (const Node* item = FirstElement(list); item != nullptr; item = NextElement(item))
    {
        if (frames.size() == AnmLimits::kFrames)
        {
            Log(LOG_ASSERT, overflowMessage, path.c_str());
            return;
        }
        frames.push_back(readOne(item));
    }
}

} // namespace

void AnmFileData::ReadXml(char* text, const std::string& path, const std::string& resolvedPath)
{
    rapidxml::xml_document<char> document;
    if (const char* tooDeep = FindExcessiveNesting(text))
    {
        Log(LOG_ASSERT, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n",
            resolvedPath.c_str(), "elements nested too deeply", static_cast<int>(tooDeep - text));
    }
    else
    {
        try
        {
            document.parse<rapidxml::parse_default>(text);
        }
        catch (const rapidxml::parse_error& error)
        {
            Log(LOG_ASSERT, "[err] Error when parsing xml file %s with the following error: %s, at position: %d\n",
                resolvedPath.c_str(), error.what(), static_cast<int>(error.where<char>() - text));
        }
    }

    const Node* root = document.first_node("AnimatedActor");
    const Node* content = Child(root, "Content");

    uint32_t position = 0;
    for (const Node* sheet = FirstElement(Child(content, "Spritesheets")); sheet != nullptr;
         sheet = NextElement(sheet), ++position)
    {
        const int32_t id = IntAttribute(sheet, "Id", 0);
        if (!IsPositionalId(id, position, AnmLimits::kSpritesheets))
        {
            Log(LOG_ASSERT, "%s: invalid spritesheet id %d\n", path.c_str(), id);
            continue;
        }
        SlotAt(SpritesheetPaths, id) = AttributeText(sheet, "Path");
    }

    position = 0;
    for (const Node* layer = FirstElement(Child(content, "Layers")); layer != nullptr;
         layer = NextElement(layer), ++position)
    {
        const int32_t id = IntAttribute(layer, "Id", 0);
        if (!IsPositionalId(id, position, AnmLimits::kLayers))
        {
            Log(LOG_ASSERT, "%s: invalid layer id %d\n", path.c_str(), id);
            continue;
        }
        LayerRecord& record = SlotAt(Layers, id);
        record.Name = AttributeText(layer, "Name");
        const int32_t sheetId = IntAttribute(layer, "SpritesheetId", 0);
        if (IsIndexOf(sheetId, SpritesheetPaths.size()))
            record.SpritesheetId = sheetId;
        else
            Log(LOG_ASSERT, "%s: invalid spritesheet id %d\n", path.c_str(), sheetId);
    }
    for (size_t i = 0; i < Layers.size(); ++i)
        Layers[i].Id = static_cast<int32_t>(i);
    if (Layers.empty())
        Log(LOG_ASSERT, "%s: no layers\n", path.c_str());

    ReadNameList(Child(content, "Nulls"), AnmLimits::kNulls, "%s: invalid Null ID %d\n", path, NullNames);
    ReadNameList(Child(content, "Events"), AnmLimits::kEvents, "%s: invalid Event ID %d\n", path, EventNames);

    const Node* animations = Child(root, "Animations");
    DefaultAnimation = AttributeText(animations, "DefaultAnimation");
    // The first Animation element starts the list; whatever follows it counts as an animation.
    for (const Node* node = Child(animations, "Animation"); node != nullptr && Animations.size() < AnmLimits::kAnimations;
         node = NextElement(node))
    {
        AnimationRecord& animation = Animations.emplace_back();
        animation.Name = AttributeText(node, "Name");
        animation.FrameNum = IntAttribute(node, "FrameNum", 0);
        animation.Loop = BoolAttribute(node, "Loop", false);
        ReadFrameList(Child(node, "RootAnimation"), animation.RootFrames, "%s: too many root frames\n", path, ReadFrame);

        for (const Node* track = FirstElement(Child(node, "LayerAnimations")); track != nullptr; track = NextElement(track))
        {
            if (animation.LayerTracks.size() == AnmLimits::kLayerTracks)
            {
                Log(LOG_ASSERT, "%s: too many animation layers\n", path.c_str());
                break;
            }
            const int32_t layerId = IntAttribute(track, "LayerId", 0);
            if (!IsIndexOf(layerId, Layers.size()))
            {
                Log(LOG_ASSERT, "%s: invalid layer id %d\n", path.c_str(), layerId);
                continue;
            }
            Track<AnmLayerFrame>& layerTrack = animation.LayerTracks.emplace_back();
            layerTrack.Id = layerId;
            layerTrack.Visible = BoolAttribute(track, "Visible", true);
            ReadFrameList(track, layerTrack.Frames, "%s: too many animation frames\n", path, ReadLayerFrame);
        }

        for (const Node* track = FirstElement(Child(node, "NullAnimations")); track != nullptr; track = NextElement(track))
        {
            if (animation.NullTracks.size() == AnmLimits::kNullTracks)
            {
                Log(LOG_ASSERT, "%s: too many null layers\n", path.c_str());
                break;
            }
            const int32_t nullId = IntAttribute(track, "NullId", 0);
            if (!IsIndexOf(nullId, NullNames.size()))
            {
                Log(LOG_ASSERT, "%s: invalid Null ID %d\n", path.c_str(), nullId);
                continue;
            }
            Track<AnmFrame>& nullTrack = animation.NullTracks.emplace_back();
            nullTrack.Id = nullId;
            nullTrack.Visible = BoolAttribute(track, "Visible", true);
            ReadFrameList(track, nullTrack.Frames, "%s: too many null frames\n", path, ReadFrame);
        }

        for (const Node* trigger = FirstElement(Child(node, "Triggers")); trigger != nullptr; trigger = NextElement(trigger))
        {
            if (animation.Triggers.size() == AnmLimits::kTriggers)
            {
                Log(LOG_ASSERT, "%s: too many triggers\n", path.c_str());
                break;
            }
            const int32_t eventId = IntAttribute(trigger, "EventId", 0);
            if (!IsIndexOf(eventId, EventNames.size()))
            {
                Log(LOG_ASSERT, "%s: invalid Event ID %d\n", path.c_str(), eventId);
                continue;
            }
            animation.Triggers.push_back(AnmTrigger{eventId, IntAttribute(trigger, "AtFrame", 0)});
        }
    }
}
