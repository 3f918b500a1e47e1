/*
 * Builds anm2 documents as text and carries them, as text or as bundle bytes, into the global
 * animation cache that the tests then inspect. The string builders nest inside one another: frames
 * go into tracks, tracks into an animation, and animations together with a content block into a
 * document. The fixture either parses that text straight into the cache, or reads it into
 * standalone file data, writes the data as a bundle and lets the cache read the bytes back. The
 * cache and the file manager's roots are process-wide, so the fixture resets them on both sides of
 * a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Filesys/FileManager.h"
#include "CapturedLog.h"
#include "TestDataDir.h"
#include "animation/AnmBundleWriter.h"
#include "animation/AnmCache.h"
#include "animation/AnmFileData.h"

// Small anm2 documents written in the tests. Attributes given to a frame come first, so
// they win over the defaults that follow them (the reader takes the first of a name).
namespace anm2 {

// An override is written beside its default, not in place of it: Frame("Delay=\"4\"") holds Delay
// twice, 4 and then 1, and reads as 4. Scales are percentages, so the default 100 leaves the size
// unchanged.
inline std::string Frame(const std::string& attributes = "")
{
    return "<Frame " + attributes +
           " XPosition=\"0\" YPosition=\"0\" Delay=\"1\" Visible=\"true\" XScale=\"100\" YScale=\"100\""
           " Rotation=\"0\" Interpolated=\"false\"/>";
}

// Layer frames need the pivot, size and crop that root and null frames lack, so the two builders
// are not interchangeable. Overrides work as in Frame.
inline std::string LayerFrame(const std::string& attributes = "")
{
    return "<Frame " + attributes +
           " XPosition=\"0\" YPosition=\"0\" XPivot=\"0\" YPivot=\"0\" Width=\"16\" Height=\"16\" XCrop=\"0\""
           " YCrop=\"0\" Delay=\"1\" Visible=\"true\" XScale=\"100\" YScale=\"100\" Rotation=\"0\" Interpolated=\"false\"/>";
}

// A count of zero or less gives an empty string. Limit tests use it to go one element past a
// table's size.
inline std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Ids are the positions in the lists, counted from 0, so Content(2, {}, {}) declares layers 0 and
// 1 and no null or event. Each layer points at spritesheet 0, the single one declared. Names go in
// unescaped and must not contain quotes or markup.
inline std::string Content(int layers, const std::vector<std::string>& nulls, const std::vector<std::string>& events)
{
    std::string text = "<Content><Spritesheets><Spritesheet Id=\"0\" Path=\"sheet.png\"/></Spritesheets><Layers>";
    for (int i = 0; i < layers; ++i)
        text += "<Layer Id=\"" + std::to_string(i) + "\" Name=\"layer" + std::to_string(i) + "\" SpritesheetId=\"0\"/>";
    text += "</Layers><Nulls>";
    for (size_t i = 0; i < nulls.size(); ++i)
        text += "<Null Id=\"" + std::to_string(i) + "\" Name=\"" + nulls[i] + "\"/>";
    text += "</Nulls><Events>";
    for (size_t i = 0; i < events.size(); ++i)
        text += "<Event Id=\"" + std::to_string(i) + "\" Name=\"" + events[i] + "\"/>";
    return text + "</Events></Content>";
}

// The id is not checked against the content block, so a test can name a layer that was never
// declared.
inline std::string LayerTrack(int layerId, const std::string& frames, const std::string& attributes = "")
{
    return "<LayerAnimation LayerId=\"" + std::to_string(layerId) + "\" " + attributes + ">" + frames + "</LayerAnimation>";
}

inline std::string NullTrack(int nullId, const std::string& frames)
{
    return "<NullAnimation NullId=\"" + std::to_string(nullId) + "\">" + frames + "</NullAnimation>";
}

inline std::string Trigger(int eventId, int atFrame)
{
    return "<Trigger EventId=\"" + std::to_string(eventId) + "\" AtFrame=\"" + std::to_string(atFrame) + "\"/>";
}

// Takes finished elements, not values: root holds Frame texts, the other three hold tracks and
// triggers. An empty argument still leaves its container element in place. frameNum is written as
// given and is not derived from the frame delays, so the caller keeps the two in step.
inline std::string AnimationXml(const std::string& name, int frameNum, bool loop, const std::string& root,
                                const std::string& layerTracks, const std::string& nullTracks = "",
                                const std::string& triggers = "")
{
    return "<Animation Name=\"" + name + "\" FrameNum=\"" + std::to_string(frameNum) + "\" Loop=\"" +
           (loop ? "true" : "false") + "\"><RootAnimation>" + root + "</RootAnimation><LayerAnimations>" + layerTracks +
           "</LayerAnimations><NullAnimations>" + nullTracks + "</NullAnimations><Triggers>" + triggers +
           "</Triggers></Animation>";
}

// The default animation's attribute is written even when no name is given, and then it is empty.
// The name is not checked against the animations.
inline std::string Document(const std::string& content, const std::string& animations, const std::string& defaultName = "")
{
    return "<AnimatedActor>" + content + "<Animations DefaultAnimation=\"" + defaultName + "\">" + animations +
           "</Animations></AnimatedActor>";
}

} // namespace anm2

// The text of a file kept under tests/data/animation/.
inline std::string FixtureText(const std::string& name)
{
    // A file that can't be opened gives the same empty string as an empty file, so the caller's
    // own checks have to notice it.
    std::string text;
    std::FILE* file = std::fopen((TestDataDir() + "/animation/" + name).c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[4096];
    // Appends exactly the number of bytes read, because the buffer has no terminator and the last
    // block is usually shorter than 4096. The loop ends at the first read that returns nothing,
    // whether from the end of the file or an error.
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        text.append(buffer, read);
    std::fclose(file);
    return text;
}

// Every value of an entry that playback and drawing read, in exact form, to compare two loads.
inline std::string DescribeEntry(const AnmCacheEntry& entry)
{
    // Floats are printed with %a, which is hexadecimal and loses no bits, so two loads compare
    // equal only when their values match exactly; even 0 and -0 differ. The reference count and
    // the FromBundle flag are left out, which lets entries that arrived by different routes
    // compare equal.
    std::string text;
    char line[512];
    const auto add = [&](const char* format, auto... values) {
        // Output beyond 511 characters is cut by snprintf instead of overrunning the buffer.
        // Arguments pass through varargs, so strings must come in as c_str() and booleans print as
        // integers.
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    const auto addColor = [&](const ColorMod& color) {
        for (float value : color.Tint)
            add(" %a", value);
        for (float value : color.Colorize)
            add(" %a", value);
        for (float value : color.Offset)
            add(" %a", value);
    };
    for (const AnmLayerInfo& layer : entry.Layers)
        add("layer %d %d %s %s\n", layer.Id, layer.SpritesheetId, layer.Name.c_str(), layer.SpritesheetPath.c_str());
    for (const std::string& name : entry.NullNames)
        add("null %s\n", name.c_str());
    for (const std::string& name : entry.EventNames)
        add("event %s\n", name.c_str());
    add("default %s\n", entry.DefaultAnimation.c_str());
    for (const AnimationData& animation : entry.Animations)
    {
        add("animation %s %d %d %d\n", animation.Name.c_str(), animation.FrameNum, animation.Loop, animation.Index);
        for (uint32_t t = 0; t < animation.LayerAnimationCount; ++t)
        {
            const AnmLayerAnimation& track = animation.LayerAnimations[t];
            add(" layer track %d %d\n", track.LayerId, track.Visible);
            for (uint32_t f = 0; f < track.FrameCount; ++f)
            {
                const AnmLayerFrame& fr = track.Frames[f];
                add("  %a %a %a %a %a %a %a %a %a %a %d %d %a %d %d %d", fr.XCrop, fr.YCrop, fr.Width, fr.Height,
                    fr.XPosition, fr.YPosition, fr.XScale, fr.YScale, fr.XPivot, fr.YPivot, fr.Delay, fr.Visible,
                    fr.Rotation, fr.Interpolated, fr.StartFrame, fr.EndFrame);
                addColor(fr.Color);
                text += "\n";
            }
        }
        for (uint32_t t = 0; t < animation.NullAnimationCount; ++t)
        {
            const AnmNullAnimation& track = animation.NullAnimations[t];
            add(" null track %d %d\n", track.NullId, track.Visible);
            for (uint32_t f = 0; f < track.FrameCount; ++f)
            {
                const AnmFrame& fr = track.Frames[f];
                add("  %a %a %a %a %d %d %a %d %d %d", fr.XPosition, fr.YPosition, fr.XScale, fr.YScale, fr.Delay,
                    fr.Visible, fr.Rotation, fr.Interpolated, fr.StartFrame, fr.EndFrame);
                addColor(fr.Color);
                text += "\n";
            }
        }
        for (uint32_t t = 0; t < animation.TriggerCount; ++t)
            add(" trigger %d %d\n", animation.Triggers[t].EventId, animation.Triggers[t].AtFrame);
        // The whole index table is printed, including the -1 of layers without a track, so a
        // difference in which track a layer resolves to shows up as well.
        for (int32_t index : animation.LayerIndexById)
            add(" %d", index);
        text += "\n";
    }
    return text;
}

// Every animation test starts and ends with an empty cache and its own log.
class AnimationTest : public ::testing::Test
{
protected:
    // A derived fixture that sets a root of its own must call this first, since it clears both
    // roots.
    void SetUp() override
    {
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.SetLanguageRoot(nullptr);
        ZIRK::Filesys::g_FileManager.SetResourceRoot(nullptr);
    }
    void TearDown() override
    {
        g_AnmCache.Shutdown();
        ZIRK::Filesys::g_FileManager.SetLanguageRoot(nullptr);
        ZIRK::Filesys::g_FileManager.SetResourceRoot(nullptr);
    }

    // Parses anm2 text into the cache entry of path, as if read from that file.
    static void ParseText(const std::string& path, std::string text)
    {
        // The parser is given a writable buffer, which is why the text is taken by value: the
        // caller's string stays intact. The path serves both as the cache key and as the name in
        // log messages.
        g_AnmCache.ParseAnm2Text(text.data(), path, path, 0);
    }

    // Reads without touching the cache, so the result can be put into a bundle while the cache
    // still knows nothing of the file.
    static AnmFileData ReadText(const std::string& path, std::string text)
    {
        AnmFileData data;
        data.ReadXml(text.data(), path, path);
        return data;
    }

    // The stream has to be rewound after the write, or the cache would begin reading at its end.
    // Ownership then moves to the cache, which goes back to the stream later when it bakes a
    // record.
    static void ReadBundleBytes(const std::string& bytes, const std::string& path = "animations.b")
    {
        auto stream = std::make_unique<ZIRK::Filesys::BufferedStream>();
        stream->Open(static_cast<uint32_t>(bytes.size()));
        stream->Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
        stream->Seek(0, 0);
        g_AnmCache.ReadBundle(std::move(stream), path);
    }

    // Members follow the order of the brace initialisers used in the tests: path, data, then
    // source. Leaving out the source gives a value-initialised stamp, for tests in which no loose
    // file is compared with the record.
    struct BundleFile
    {
        std::string path;
        AnmFileData data;
        AnmBundleFormat::SourceStamp source{};
    };

    // The bundle of files, each under the key of its path.
    static std::string WriteBundle(const std::vector<BundleFile>& files)
    {
        ZIRK::Filesys::BufferedStream stream;
        stream.Open(1 << 20);
        AnmBundleWriter writer(stream);
        // The count comes before the records, so it is written first and must equal the number of
        // files that follow. EXPECT is used because the ASSERT macros can't be used in a function
        // that returns a value.
        EXPECT_TRUE(writer.WriteFileCount(static_cast<uint32_t>(files.size())));
        for (const BundleFile& file : files)
            EXPECT_TRUE(writer.WriteFile(ZIRK::Filesys::HashPathDjb2(file.path.c_str()), file.path, file.data, file.source));
        // The length is passed explicitly because the bytes are binary and may contain zeros. The
        // copy is made before the local stream goes away.
        return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetLength());
    }

    // Counts matches that don't overlap, as each search resumes behind the last match: "aa" is
    // found once in "aaa". The text must not be empty, since the search could not advance.
    int CountInLog(const std::string& text) const
    {
        const std::string log = m_log.Text();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }
    bool LogHas(const std::string& text) const { return m_log.Contains(text); }
    std::string LogText() const { return m_log.Text(); }

    // Text gathers here for the whole test. Shutting the cache down between cases does not empty
    // it, so a later case also sees the messages of earlier ones.
    CapturedLog m_log;
};
