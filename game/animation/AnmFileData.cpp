/*
 * Turns the XML text of an animation file into the plain records of AnmFileData. ReadXml walks the
 * document in dependency order: spritesheets, layers, nulls and events first, then the animations,
 * whose tracks and triggers refer to those tables by index and are checked against their sizes.
 * The helpers above it check ids, grow the tables and read frames, and a rejected element is
 * logged and skipped while its neighbours are still read. Nothing is cleared beforehand, so
 * ReadXml expects a freshly constructed object; a second call would append its animations to the
 * first ones.
 */
#include "animation/AnmFileData.h"

#include <cfloat>

#include "System/Log.h"
#include "System/XmlDocument.h"
#include "animation/AnmLimits.h"

namespace {

// Values beyond the float range are held at its ends.
float ToFloat(double value)
{
    // Casting a double outside float's range is undefined, so both ends are tested before the
    // cast. NaN fails both comparisons and stays NaN.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

// A template because AnmFrame and AnmLayerFrame share these field names but no base type.
// StartFrame and EndFrame are left at 0, as the file's frames are not laid out on a time line
// here.
template <typename Frame>
void ReadCommonFrameAttributes(const XmlNode& node, Frame& frame)
{
    frame.XPosition = ToFloat(node.Double("XPosition", 0.0));
    frame.YPosition = ToFloat(node.Double("YPosition", 0.0));
    frame.Delay = node.Int("Delay", 0);
    // The fallback is false although a default-constructed frame is visible, so a frame without
    // the attribute is hidden.
    frame.Visible = node.Bool("Visible", false);
    // Scales are written in percent: 150 becomes 1.5. A missing scale becomes 0, not the struct's
    // initial 1.
    frame.XScale = ToFloat(node.Double("XScale", 0.0) / 100.0);
    frame.YScale = ToFloat(node.Double("YScale", 0.0) / 100.0);
    // Colour channels are written on a 0 to 255 scale: a tint of 255, also the fallback, becomes
    // 1.0, and an offset of 51 becomes 0.2.
    frame.Color.SetTint(ToFloat(node.Double("RedTint", 255.0) / 255.0), ToFloat(node.Double("GreenTint", 255.0) / 255.0),
                        ToFloat(node.Double("BlueTint", 255.0) / 255.0),
                        ToFloat(node.Double("AlphaTint", 255.0) / 255.0));
    frame.Color.SetOffset(ToFloat(node.Double("RedOffset", 0.0) / 255.0),
                          ToFloat(node.Double("GreenOffset", 0.0) / 255.0),
                          ToFloat(node.Double("BlueOffset", 0.0) / 255.0));
    frame.Rotation = ToFloat(node.Double("Rotation", 0.0));
    frame.Interpolated = node.Bool("Interpolated", false);
}

AnmFrame ReadFrame(const XmlNode& node)
{
    AnmFrame frame;
    ReadCommonFrameAttributes(node, frame);
    return frame;
}

AnmLayerFrame ReadLayerFrame(const XmlNode& node)
{
    AnmLayerFrame frame;
    ReadCommonFrameAttributes(node, frame);
    frame.XPivot = ToFloat(node.Double("XPivot", 0.0));
    frame.YPivot = ToFloat(node.Double("YPivot", 0.0));
    frame.Width = ToFloat(node.Double("Width", 0.0));
    frame.Height = ToFloat(node.Double("Height", 0.0));
    frame.XCrop = ToFloat(node.Double("XCrop", 0.0));
    frame.YCrop = ToFloat(node.Double("YCrop", 0.0));
    return frame;
}

// An id that must equal the element's position and stay below the table's size.
bool IsPositionalId(int32_t id, uint32_t position, uint32_t limit)
{
    // The sign is tested first because a negative id would turn into a huge unsigned number in the
    // casts.
    return id >= 0 && static_cast<uint32_t>(id) < limit && static_cast<uint32_t>(id) == position;
}

// With an empty table even id 0 fails, which is also what a missing id attribute reads as.
bool IsIndexOf(int32_t id, size_t count)
{
    return id >= 0 && static_cast<size_t>(id) < count;
}

// The caller must have checked id, since a negative one would ask for an enormous table. Growing
// fills skipped positions with default records: with one record present, id 2 resizes to 3 and
// leaves slot 1 blank. The reference holds only until the table grows again.
template <typename Record>
Record& SlotAt(std::vector<Record>& records, int32_t id)
{
    if (records.size() <= static_cast<size_t>(id))
        records.resize(static_cast<size_t>(id) + 1);
    return records[static_cast<size_t>(id)];
}

// Reads an Id/Name list; a wrong id is logged with message and its element skipped.
void ReadNameList(const XmlNode& list, uint32_t limit, const char* message, const std::string& path,
                  std::vector<std::string>& names)
{
    uint32_t position = 0;
    // The position also advances past skipped elements, so one bad id does not reject those after
    // it: ids 0, 7, 2 keep slots 0 and 2.
    for (XmlNode item = list.FirstChild(); item; item = item.Next(), ++position)
    {
        const int32_t id = item.Int("Id", 0);
        if (!IsPositionalId(id, position, limit))
        {
            // message is a format string that must take a string and then an integer.
            Log(LOG_ASSERT, message, path.c_str(), id);
            continue;
        }
        SlotAt(names, id) = item.String("Name");
    }
}

template <typename Frame, typename ReadOne>
void ReadFrameList(const XmlNode& list, std::vector<Frame>& frames, const char* overflowMessage,
                   const std::string& path, ReadOne readOne)
{
    for (XmlNode item = list.FirstChild(); item; item = item.Next())
    {
        // Tested before the push, so exactly kFrames frames are kept. The next element logs once
        // and ends the list; the frames already read stay.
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
    XmlDocument document;
    document.ParseInPlace(text, resolvedPath.c_str());

    const XmlNode root = document.Root("AnimatedActor");
    const XmlNode content = root.FirstChild("Content");

    uint32_t position = 0;
    // Sheets come before layers because a layer's SpritesheetId is checked against the size this
    // table has reached.
    for (XmlNode sheet = content.FirstChild("Spritesheets").FirstChild(); sheet; sheet = sheet.Next(), ++position)
    {
        const int32_t id = sheet.Int("Id", 0);
        if (!IsPositionalId(id, position, AnmLimits::kSpritesheets))
        {
            Log(LOG_ASSERT, "%s: invalid spritesheet id %d\n", path.c_str(), id);
            continue;
        }
        SlotAt(SpritesheetPaths, id) = sheet.String("Path");
    }

    position = 0;
    for (XmlNode layer = content.FirstChild("Layers").FirstChild(); layer; layer = layer.Next(), ++position)
    {
        const int32_t id = layer.Int("Id", 0);
        if (!IsPositionalId(id, position, AnmLimits::kLayers))
        {
            Log(LOG_ASSERT, "%s: invalid layer id %d\n", path.c_str(), id);
            continue;
        }
        LayerRecord& record = SlotAt(Layers, id);
        record.Name = layer.String("Name");
        const int32_t sheetId = layer.Int("SpritesheetId", 0);
        // A wrong sheet id does not drop the layer. It stays with SpritesheetId -1, so tracks can
        // still refer to it.
        if (IsIndexOf(sheetId, SpritesheetPaths.size()))
            record.SpritesheetId = sheetId;
        else
            Log(LOG_ASSERT, "%s: invalid spritesheet id %d\n", path.c_str(), sheetId);
    }
    // Ids are assigned after the loop so that blank slots made by SlotAt get theirs too: with
    // layer 1 skipped between 0 and 2, slot 1 has Id 1, no name and no sheet.
    for (size_t i = 0; i < Layers.size(); ++i)
        Layers[i].Id = static_cast<int32_t>(i);
    // Reading goes on without layers. Layer tracks then all fail their id check, while root and
    // null tracks can still be read.
    if (Layers.empty())
        Log(LOG_ASSERT, "%s: no layers\n", path.c_str());

    // Both lists must be complete before the animations, as null tracks and triggers are checked
    // against their sizes.
    ReadNameList(content.FirstChild("Nulls"), AnmLimits::kNulls, "%s: invalid Null ID %d\n", path, NullNames);
    ReadNameList(content.FirstChild("Events"), AnmLimits::kEvents, "%s: invalid Event ID %d\n", path, EventNames);

    const XmlNode animations = root.FirstChild("Animations");
    DefaultAnimation = animations.String("DefaultAnimation");
    // The first Animation element starts the list; whatever follows it counts as an animation.
    for (XmlNode node = animations.FirstChild("Animation"); node && Animations.size() < AnmLimits::kAnimations;
         node = node.Next())
    {
        // The reference stays valid for the whole pass because Animations next grows at the start
        // of the following one.
        AnimationRecord& animation = Animations.emplace_back();
        animation.Name = node.String("Name");
        animation.FrameNum = node.Int("FrameNum", 0);
        animation.Loop = node.Bool("Loop", false);
        ReadFrameList(node.FirstChild("RootAnimation"), animation.RootFrames, "%s: too many root frames\n", path, ReadFrame);

        for (XmlNode track = node.FirstChild("LayerAnimations").FirstChild(); track; track = track.Next())
        {
            // Only accepted tracks count towards the limit; those skipped for a bad id take no
            // room.
            if (animation.LayerTracks.size() == AnmLimits::kLayerTracks)
            {
                Log(LOG_ASSERT, "%s: too many animation layers\n", path.c_str());
                break;
            }
            const int32_t layerId = track.Int("LayerId", 0);
            if (!IsIndexOf(layerId, Layers.size()))
            {
                Log(LOG_ASSERT, "%s: invalid layer id %d\n", path.c_str(), layerId);
                continue;
            }
            // Added only after the id check, so a stored Id can index Layers directly. Two tracks
            // naming the same layer are both kept, in file order.
            Track<AnmLayerFrame>& layerTrack = animation.LayerTracks.emplace_back();
            layerTrack.Id = layerId;
            // A track without the attribute is visible, the opposite of a frame without it.
            layerTrack.Visible = track.Bool("Visible", true);
            ReadFrameList(track, layerTrack.Frames, "%s: too many animation frames\n", path, ReadLayerFrame);
        }

        for (XmlNode track = node.FirstChild("NullAnimations").FirstChild(); track; track = track.Next())
        {
            if (animation.NullTracks.size() == AnmLimits::kNullTracks)
            {
                Log(LOG_ASSERT, "%s: too many null layers\n", path.c_str());
                break;
            }
            const int32_t nullId = track.Int("NullId", 0);
            if (!IsIndexOf(nullId, NullNames.size()))
            {
                Log(LOG_ASSERT, "%s: invalid Null ID %d\n", path.c_str(), nullId);
                continue;
            }
            // Same rule as for layer tracks: the Id stored here is an index into NullNames.
            Track<AnmFrame>& nullTrack = animation.NullTracks.emplace_back();
            nullTrack.Id = nullId;
            nullTrack.Visible = track.Bool("Visible", true);
            ReadFrameList(track, nullTrack.Frames, "%s: too many null frames\n", path, ReadFrame);
        }

        for (XmlNode trigger = node.FirstChild("Triggers").FirstChild(); trigger; trigger = trigger.Next())
        {
            if (animation.Triggers.size() == AnmLimits::kTriggers)
            {
                Log(LOG_ASSERT, "%s: too many triggers\n", path.c_str());
                break;
            }
            const int32_t eventId = trigger.Int("EventId", 0);
            if (!IsIndexOf(eventId, EventNames.size()))
            {
                Log(LOG_ASSERT, "%s: invalid Event ID %d\n", path.c_str(), eventId);
                continue;
            }
            // Triggers keep the order of the file and are not sorted by AtFrame, so readers of the
            // list cannot count on ascending ticks.
            animation.Triggers.push_back(AnmTrigger{eventId, trigger.Int("AtFrame", 0)});
        }
    }
}
