/*
 * Turns an ActorSpec into the text of an anm2 XML document, built in memory and returned as one
 * string. Write drives a Document whose elements come out in call order: first the content tables,
 * then the animations that refer to them by id. The helpers in between gather values in an
 * Attributes object, which formats and escapes them, and each helper passes its nesting depth by
 * hand. The same delays that are written per frame are summed by FrameCount to give each animation
 * its FrameNum.
 */
#include "Anm2Writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace {

// Builds a new string character by character, so the ampersands it inserts are not escaped a
// second time. Characters outside the five cases, line breaks included, pass through unchanged.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string Number(float value)
{
    // %g keeps six significant digits and drops trailing zeros: 24.0f becomes 24 and 5.5f stays
    // 5.5, while values from about a million up switch to exponent form. Even with sign and
    // exponent the result is far shorter than the buffer.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Collects the attributes of one element.
class Attributes
{
public:
    Attributes& Add(const char* name, const std::string& value)
    {
        m_text += ' ';
        m_text += name;
        m_text += "=\"" + Escaped(value) + '"';
        return *this;
    }
    Attributes& Add(const char* name, float value) { return Add(name, Number(value)); }
    // A size_t argument would be ambiguous between the float, int and bool overloads, which is why
    // callers cast their loop indices to int.
    Attributes& Add(const char* name, int value) { return Add(name, std::to_string(value)); }
    // The explicit std::string matters: a bare const char* converts to bool in preference to
    // std::string, so this overload would call itself without end.
    Attributes& Add(const char* name, bool value) { return Add(name, std::string(value ? "true" : "false")); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Nothing here tracks open elements. The caller must pair each Open with a Close of the same name
// and depth, and depth must not be negative because Indent casts it to size_t.
class Document
{
public:
    void Empty(int depth, const char* name, const Attributes& attributes = {})
    {
        Indent(depth);
        m_text += '<' + std::string(name) + attributes.Text() + "/>\n";
    }
    void Open(int depth, const char* name, const Attributes& attributes = {})
    {
        Indent(depth);
        m_text += '<' + std::string(name) + attributes.Text() + ">\n";
    }
    void Close(int depth, const char* name)
    {
        Indent(depth);
        m_text += "</" + std::string(name) + ">\n";
    }
    std::string& Text() { return m_text; }

private:
    void Indent(int depth) { m_text.append(static_cast<size_t>(depth) * 2, ' '); }

    std::string m_text;
};

// Pivot, crop and size are written just for frames that show a piece of a spritesheet. Root and
// null frames carry no picture, so their callers pass false and those six attributes are left out.
Attributes FrameAttributes(const Frame& frame, bool layerFrame)
{
    Attributes a;
    a.Add("XPosition", frame.x).Add("YPosition", frame.y);
    if (layerFrame)
    {
        a.Add("XPivot", frame.xPivot).Add("YPivot", frame.yPivot);
        a.Add("XCrop", frame.crop.x).Add("YCrop", frame.crop.y);
        a.Add("Width", frame.crop.width).Add("Height", frame.crop.height);
    }
    a.Add("XScale", frame.xScale).Add("YScale", frame.yScale);
    a.Add("Delay", frame.delay).Add("Visible", frame.visible);
    a.Add("RedTint", frame.tint[0]).Add("GreenTint", frame.tint[1]);
    a.Add("BlueTint", frame.tint[2]).Add("AlphaTint", frame.tint[3]);
    a.Add("RedOffset", frame.offset[0]).Add("GreenOffset", frame.offset[1]).Add("BlueOffset", frame.offset[2]);
    a.Add("Rotation", frame.rotation).Add("Interpolated", frame.interpolated);
    return a;
}

// A list element whose children are named entries with ids equal to their positions.
void WriteNamedList(Document& doc, const char* listName, const char* entryName, const std::vector<std::string>& names)
{
    if (names.empty())
    {
        doc.Empty(2, listName);
        return;
    }
    doc.Open(2, listName);
    // Other parts refer to these positions, so reordering the vector changes what existing ids
    // mean: with DropSound as the first event, a trigger's eventId 0 stands for it.
    for (size_t i = 0; i < names.size(); ++i)
        doc.Empty(3, entryName, Attributes().Add("Id", static_cast<int>(i)).Add("Name", names[i]));
    doc.Close(2, listName);
}

void WriteContent(Document& doc, const ActorSpec& actor)
{
    const std::filesystem::path folder = std::filesystem::path(actor.path).parent_path();
    doc.Open(1, "Content");
    doc.Open(2, "Spritesheets");
    for (size_t i = 0; i < actor.sheets.size(); ++i)
    {
        // The result comes from comparing path text, without touching the disk. For an actor in
        // gfx/weapons, the sheet gfx/weapons/conebeam.png becomes conebeam.png, and one in
        // gfx/effects would start with "..". Each sheet pointer must still be valid here.
        const std::string relative = std::filesystem::path(actor.sheets[i]->Path()).lexically_relative(folder).string();
        doc.Empty(3, "Spritesheet", Attributes().Add("Id", static_cast<int>(i)).Add("Path", relative));
    }
    doc.Close(2, "Spritesheets");
    doc.Open(2, "Layers");
    for (size_t i = 0; i < actor.layers.size(); ++i)
        doc.Empty(3, "Layer",
                  Attributes()
                      .Add("Id", static_cast<int>(i))
                      .Add("Name", actor.layers[i].name)
                      .Add("SpritesheetId", actor.layers[i].sheetId));
    doc.Close(2, "Layers");
    WriteNamedList(doc, "Nulls", "Null", actor.nulls);
    WriteNamedList(doc, "Events", "Event", actor.events);
    doc.Close(1, "Content");
}

// Serves layer and null tracks alike: the member pointer picks layerId or nullId, and idName gives
// the attribute it is written under. Ids are written as stored and are not checked against the
// content tables.
template <typename Track>
void WriteTracks(Document& doc, const char* listName, const char* trackName, const char* idName,
                 const std::vector<Track>& tracks, int Track::*id, bool layerFrames)
{
    if (tracks.empty())
    {
        doc.Empty(3, listName);
        return;
    }
    doc.Open(3, listName);
    for (const Track& track : tracks)
    {
        doc.Open(4, trackName, Attributes().Add(idName, track.*id).Add("Visible", track.visible));
        for (const Frame& frame : track.frames)
            doc.Empty(5, "Frame", FrameAttributes(frame, layerFrames));
        doc.Close(4, trackName);
    }
    doc.Close(3, listName);
}

void WriteAnimation(Document& doc, const AnimationSpec& animation)
{
    doc.Open(2, "Animation",
             Attributes().Add("Name", animation.name).Add("FrameNum", Anm2Writer::FrameCount(animation)).Add("Loop", animation.loop));
    doc.Open(3, "RootAnimation");
    for (const Frame& frame : animation.root)
        doc.Empty(4, "Frame", FrameAttributes(frame, false));
    doc.Close(3, "RootAnimation");
    WriteTracks(doc, "LayerAnimations", "LayerAnimation", "LayerId", animation.layers, &LayerTrack::layerId, true);
    WriteTracks(doc, "NullAnimations", "NullAnimation", "NullId", animation.nulls, &NullTrack::nullId, false);
    if (animation.triggers.empty())
        doc.Empty(3, "Triggers");
    else
    {
        doc.Open(3, "Triggers");
        for (const Trigger& trigger : animation.triggers)
            doc.Empty(4, "Trigger", Attributes().Add("EventId", trigger.eventId).Add("AtFrame", trigger.atFrame));
        doc.Close(3, "Triggers");
    }
    doc.Close(2, "Animation");
}

template <typename Track>
int LongestTrack(const std::vector<Track>& tracks)
{
    // A track lasts as long as the sum of its frame delays, and an empty list gives 0.
    int longest = 0;
    for (const Track& track : tracks)
        longest = std::max(longest, std::accumulate(track.frames.begin(), track.frames.end(), 0,
                                                    [](int sum, const Frame& f) { return sum + f.delay; }));
    return longest;
}

} // namespace

int Anm2Writer::FrameCount(const AnimationSpec& animation)
{
    const int root = std::accumulate(animation.root.begin(), animation.root.end(), 0,
                                     [](int sum, const Frame& f) { return sum + f.delay; });
    // Tracks run side by side, so the longest decides: a root of 4 ticks beside a layer of 3 + 3
    // gives 6. Triggers do not count, so one placed past the last frame does not lengthen the
    // animation.
    return std::max({root, LongestTrack(animation.layers), LongestTrack(animation.nulls)});
}

std::string Anm2Writer::Write(const ActorSpec& actor)
{
    Document doc;
    // This assignment replaces the whole text, so it has to come before the first Open.
    doc.Text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    doc.Open(0, "AnimatedActor");
    WriteContent(doc, actor);
    doc.Open(1, "Animations", Attributes().Add("DefaultAnimation", actor.defaultAnimation));
    for (const AnimationSpec& animation : actor.animations)
        WriteAnimation(doc, animation);
    doc.Close(1, "Animations");
    doc.Close(0, "AnimatedActor");
    return doc.Text();
}
