/*
 * Checks what the anm2 text reader makes of a document: converted frame values, resolved paths,
 * skipped ids, cut tables and reported errors. A test builds its text with the shared builders,
 * parses it into the global cache under a path, and compares the resulting entry and the captured
 * log with what it expects. Bad input is expected to cost only the offending element, so most
 * tests look at both the message and what survived. Entries belong to the cache, so a reference to
 * one must not be used after the cache is shut down or the same path is parsed again.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationTestSupport.h"
#include "animation/AnmLimits.h"

namespace {

using namespace anm2;

class Anm2ReaderTest : public AnimationTest
{
protected:
    // Looks the entry up again by path, which also proves that it was stored under that key. If it
    // is missing, the failure is recorded and a static empty entry is returned, so the caller's
    // checks run on without a null reference.
    const AnmCacheEntry& Parse(const std::string& path, const std::string& text)
    {
        ParseText(path, text);
        const AnmCacheEntry* entry = g_AnmCache.FindEntry(path);
        EXPECT_NE(entry, nullptr);
        static const AnmCacheEntry kEmpty;
        return entry != nullptr ? *entry : kEmpty;
    }

    // A one-layer file whose single animation holds the given tracks.
    static std::string OneAnimation(const std::string& root, const std::string& layerTracks,
                                    const std::string& nullTracks = "", const std::string& triggers = "")
    {
        // Id 0 is the only one declared for layers, nulls and events, so a track or trigger with
        // another id is an unknown one. The animation is one frame long and does not loop.
        return Document(Content(1, {"n0"}, {"e0"}), AnimationXml("a", 1, false, root, layerTracks, nullTracks, triggers));
    }
};

TEST_F(Anm2ReaderTest, ConvertsAttributesOfTheFrames)
{
    const AnmCacheEntry& entry = Parse(
        "gfx/monsters/x.anm2",
        OneAnimation(Frame(),
                     LayerTrack(0, LayerFrame("XScale=\"150\" YScale=\"25\" RedTint=\"127.5\" BlueOffset=\"51\" XCrop=\"3\""
                                              " YCrop=\"4\" Width=\"5\" Height=\"6\" XPivot=\"7\" YPivot=\"8\" Rotation=\"45\""
                                              " Visible=\"false\"")) +
                         LayerTrack(0, LayerFrame())));
    ASSERT_EQ(entry.Animations.size(), 1u);
    const AnimationData& animation = entry.Animations[0];
    ASSERT_EQ(animation.LayerAnimationCount, 2u);
    const AnmLayerFrame& frame = animation.LayerAnimations[0].Frames[0];
    EXPECT_FLOAT_EQ(frame.XScale, 1.5f);
    EXPECT_FLOAT_EQ(frame.YScale, 0.25f);
    EXPECT_FLOAT_EQ(frame.Color.Tint[0], 0.5f);
    // Green was not given, and a missing tint reads as 1, which leaves the colour as it is.
    // Reading it as 0 would turn every frame without tints black.
    EXPECT_FLOAT_EQ(frame.Color.Tint[1], 1.0f);
    EXPECT_FLOAT_EQ(frame.Color.Offset[2], 0.2f);
    EXPECT_EQ(frame.Color.Colorize[3], 0.0f);
    EXPECT_FLOAT_EQ(frame.XCrop, 3);
    EXPECT_FLOAT_EQ(frame.YCrop, 4);
    EXPECT_FLOAT_EQ(frame.Width, 5);
    EXPECT_FLOAT_EQ(frame.Height, 6);
    EXPECT_FLOAT_EQ(frame.XPivot, 7);
    EXPECT_FLOAT_EQ(frame.YPivot, 8);
    EXPECT_FLOAT_EQ(frame.Rotation, 45);
    EXPECT_FALSE(frame.Visible);

    const AnmLayerFrame& plain = animation.LayerAnimations[1].Frames[0];
    EXPECT_EQ(plain.Color, ColorMod());
    // The later track of the same layer is the one the layer index names.
    EXPECT_EQ(animation.LayerIndexById[0], 1);
    // The table has slots beyond the declared layers, and -1 marks a layer that has no track.
    EXPECT_EQ(animation.LayerIndexById[1], -1);
}

TEST_F(Anm2ReaderTest, BooleansAcceptOnlyTheirWordsOrNonZeroNumbers)
{
    // The words are matched with their exact case, so "TRUE" is not one of them and, not being a
    // number, counts as false. Any number but zero is true, including negative ones such as -3.
    const struct
    {
        const char* text;
        bool loops;
    } cases[] = {{"true", true}, {"True", true}, {"1", true}, {"-3", true}, {"TRUE", false}, {"yes", false}, {"0", false}, {"", false}};
    for (const auto& c : cases)
    {
        const std::string text = Document(Content(1, {}, {}), "<Animation Name=\"a\" Loop=\"" + std::string(c.text) +
                                                                   "\"><RootAnimation/><LayerAnimations/><NullAnimations/>"
                                                                   "<Triggers/></Animation>");
        const AnmCacheEntry& entry = Parse("bool.anm2", text);
        // All the cases parse the same path without emptying the cache in between, so a size of 1
        // also shows that a new parse replaces the animations instead of appending to them.
        ASSERT_EQ(entry.Animations.size(), 1u);
        EXPECT_EQ(entry.Animations[0].Loop, c.loops) << c.text;
        EXPECT_EQ(entry.Animations[0].FrameNum, 0) << "a missing FrameNum is a length of 0";
    }
}

TEST_F(Anm2ReaderTest, ReadsContentAndResolvesSpritesheetPaths)
{
    // The two layers use the sheets in crossed order, layer 0 with sheet 1 and layer 1 with sheet
    // 0, so taking the sheet at the layer's own position would fail. Paths are relative to the
    // anm2 file's folder: from gfx/monsters/, "../shared/a.png" steps up to gfx/ and gives
    // gfx/shared/a.png.
    const std::string text = Document(
        "<Content><Spritesheets><Spritesheet Id=\"0\" Path=\"../shared/a.png\"/><Spritesheet Id=\"1\" Path=\"b.png\"/>"
        "</Spritesheets><Layers><Layer Id=\"0\" Name=\"body\" SpritesheetId=\"1\"/><Layer Id=\"1\" Name=\"shadow\" "
        "SpritesheetId=\"0\"/></Layers><Nulls><Null Id=\"0\" Name=\"guide\"/></Nulls><Events><Event Id=\"0\" "
        "Name=\"Shoot\"/></Events></Content>",
        AnimationXml("Idle", 1, true, Frame(), "") + "<Other Name=\"Second\" FrameNum=\"2\"/>", "Idle");
    const AnmCacheEntry& entry = Parse("gfx/monsters/x.anm2", text);
    ASSERT_EQ(entry.Layers.size(), 2u);
    EXPECT_EQ(entry.Layers[0].Name, "body");
    EXPECT_EQ(entry.Layers[0].SpritesheetPath, "gfx/monsters/b.png");
    EXPECT_EQ(entry.Layers[1].SpritesheetPath, "gfx/shared/a.png");
    EXPECT_EQ(entry.Layers[1].Id, 1);
    ASSERT_EQ(entry.NullNames.size(), 1u);
    EXPECT_EQ(entry.NullNames[0], "guide");
    ASSERT_EQ(entry.EventNames.size(), 1u);
    EXPECT_EQ(entry.DefaultAnimation, "Idle");
    EXPECT_FALSE(entry.FromBundle);
    // Whatever follows the first Animation element is an animation, whatever its name.
    ASSERT_EQ(entry.Animations.size(), 2u);
    EXPECT_EQ(entry.Animations[1].Name, "Second");
    EXPECT_EQ(entry.Animations[1].FrameNum, 2);
    EXPECT_EQ(entry.Animations[1].Index, 1);
    // A well-formed document must log nothing at all, not even for the oddly named element.
    EXPECT_EQ(LogText(), "");
}

// The two counts are what must remain in the entry once the bad element has been dropped. The name
// appears only in failure output.
struct BadFileCase
{
    const char* name;
    std::string text;
    const char* message;
    size_t layers;
    size_t events;
};

TEST_F(Anm2ReaderTest, WrongIdsAreLoggedAndSkipped)
{
    const std::string animations = AnimationXml("a", 1, false, Frame(), LayerTrack(0, LayerFrame()));
    std::string events17;
    for (int i = 0; i < 17; ++i)
        events17 += "<Event Id=\"" + std::to_string(i) + "\" Name=\"e" + std::to_string(i) + "\"/>";
    // An invalid id drops its own element and reading goes on. Layers 0 and 2 leave one layer, and
    // 17 events leave the 16 with ids 0 to 15. A layer that names an unknown spritesheet is
    // different: the id is reported, yet the layer itself stays, so the count is still 1. A
    // document without layers is reported but still gets an entry, as Parse requires one.
    const BadFileCase cases[] = {
        {"layer ids 0, 2",
         Document("<Content><Spritesheets><Spritesheet Id=\"0\" Path=\"a.png\"/></Spritesheets><Layers><Layer Id=\"0\" "
                  "SpritesheetId=\"0\"/><Layer Id=\"2\" SpritesheetId=\"0\"/></Layers></Content>",
                  animations),
         "bad.anm2: invalid layer id 2\n", 1, 0},
        {"17 events",
         Document("<Content><Spritesheets/><Layers><Layer Id=\"0\" SpritesheetId=\"0\"/></Layers><Events>" + events17 +
                      "</Events></Content>",
                  animations),
         "bad.anm2: invalid Event ID 16\n", 1, 16},
        {"layer sheet out of range",
         Document("<Content><Spritesheets><Spritesheet Id=\"0\" Path=\"a.png\"/></Spritesheets><Layers><Layer Id=\"0\" "
                  "SpritesheetId=\"4\"/></Layers></Content>",
                  animations),
         "bad.anm2: invalid spritesheet id 4\n", 1, 0},
        {"sheet id beyond the table",
         Document("<Content><Spritesheets><Spritesheet Id=\"64\" Path=\"a.png\"/></Spritesheets><Layers><Layer Id=\"0\" "
                  "SpritesheetId=\"0\"/></Layers></Content>",
                  animations),
         "bad.anm2: invalid spritesheet id 64\n", 1, 0},
        {"negative null id",
         Document("<Content><Layers><Layer Id=\"0\"/></Layers><Nulls><Null Id=\"-1\" Name=\"x\"/></Nulls></Content>", animations),
         "bad.anm2: invalid Null ID -1\n", 1, 0},
        {"no layers", Document("<Content><Layers/></Content>", ""), "bad.anm2: no layers\n", 0, 0},
        {"no content at all", "<AnimatedActor/>", "bad.anm2: no layers\n", 0, 0},
    };
    for (const BadFileCase& c : cases)
    {
        // Empties the cache so that an entry from the previous case can't pass for this one's.
        g_AnmCache.Shutdown();
        const AnmCacheEntry& entry = Parse("bad.anm2", c.text);
        EXPECT_TRUE(LogHas(c.message)) << c.name << "\n" << LogText();
        EXPECT_EQ(entry.Layers.size(), c.layers) << c.name;
        EXPECT_EQ(entry.EventNames.size(), c.events) << c.name;
    }
}

TEST_F(Anm2ReaderTest, TracksAndTriggersOfUnknownIdsAreSkipped)
{
    // The unknown ids come before the valid ones, so the test also shows that skipped elements
    // leave no gap in the arrays.
    const AnmCacheEntry& entry = Parse(
        "ids.anm2", OneAnimation(Frame(), LayerTrack(1, LayerFrame()) + LayerTrack(-5, LayerFrame()) + LayerTrack(0, LayerFrame()),
                                 NullTrack(1, Frame()) + NullTrack(0, Frame()), Trigger(3, 0) + Trigger(0, 2)));
    // at() throws on a missing animation, which fails the test cleanly where an index would read
    // out of bounds.
    const AnimationData& animation = entry.Animations.at(0);
    ASSERT_EQ(animation.LayerAnimationCount, 1u);
    EXPECT_EQ(animation.LayerAnimations[0].LayerId, 0);
    // The valid track was third in the text but is stored first. The index must follow the stored
    // position, 0, and not the position in the text, 2.
    EXPECT_EQ(animation.LayerIndexById[0], 0);
    ASSERT_EQ(animation.NullAnimationCount, 1u);
    EXPECT_EQ(animation.NullAnimations[0].NullId, 0);
    ASSERT_EQ(animation.TriggerCount, 1u);
    // The refused trigger was at frame 0, so a 2 here proves that the right one was kept.
    EXPECT_EQ(animation.Triggers[0].AtFrame, 2);
    EXPECT_TRUE(LogHas("ids.anm2: invalid layer id 1\n"));
    EXPECT_TRUE(LogHas("ids.anm2: invalid layer id -5\n"));
    EXPECT_TRUE(LogHas("ids.anm2: invalid Null ID 1\n"));
    EXPECT_TRUE(LogHas("ids.anm2: invalid Event ID 3\n"));
}

TEST_F(Anm2ReaderTest, CountsBeyondTheTablesAreCut)
{
    // Each text goes exactly one past its limit: 5001 frames for 5000, 65 tracks for 64, 129
    // triggers for 128. Tracks may repeat a layer or null id, so repeating id 0 meets the limit
    // and no id check.
    const struct
    {
        const char* message;
        std::string text;
    } cases[] = {
        {"lim.anm2: too many root frames\n", OneAnimation(Repeat(Frame(), 5001), "")},
        {"lim.anm2: too many animation layers\n", OneAnimation(Frame(), Repeat(LayerTrack(0, LayerFrame()), 65))},
        {"lim.anm2: too many animation frames\n", OneAnimation(Frame(), LayerTrack(0, Repeat(LayerFrame(), 5001)))},
        {"lim.anm2: too many null layers\n", OneAnimation(Frame(), "", Repeat(NullTrack(0, Frame()), 65))},
        {"lim.anm2: too many null frames\n", OneAnimation(Frame(), "", NullTrack(0, Repeat(Frame(), 5001)))},
        {"lim.anm2: too many triggers\n", OneAnimation(Frame(), "", "", Repeat(Trigger(0, 0), 129))},
    };
    for (const auto& c : cases)
    {
        g_AnmCache.Shutdown();
        const AnmCacheEntry& entry = Parse("lim.anm2", c.text);
        // One element too many must give exactly one line.
        EXPECT_EQ(CountInLog(c.message), 1) << c.message;
        const AnimationData& animation = entry.Animations.at(0);
        // The same bounds are checked for every case, so they are upper limits; a case that
        // overflows one table has few or no elements in the others.
        EXPECT_LE(animation.LayerAnimationCount, 64u);
        EXPECT_LE(animation.NullAnimationCount, 64u);
        EXPECT_LE(animation.TriggerCount, 128u);
        for (uint32_t i = 0; i < animation.LayerAnimationCount; ++i)
            EXPECT_LE(animation.LayerAnimations[i].FrameCount, 5000u);
    }

    g_AnmCache.Shutdown();
    // The animations all share one name and 64 of them are still kept, so duplicates are not
    // merged and the table limit alone decides.
    const AnmCacheEntry& many = Parse("many.anm2", Document(Content(1, {}, {}), Repeat(AnimationXml("a", 1, false, Frame(), ""), 65)));
    EXPECT_EQ(many.Animations.size(), 64u);
}

TEST_F(Anm2ReaderTest, ParseErrorsAreReportedWithTheirPosition)
{
    // The unfinished tag stands behind a complete document, so everything useful has been read
    // before the parser fails. The error is found at the end of the input, so the expected
    // position equals the text's size.
    std::string text = Document(Content(1, {}, {}), AnimationXml("a", 1, false, Frame(), "")) + "<Broken";
    // Key and file name differ on purpose: the error message has to carry the second, while the
    // entry is found under the first.
    g_AnmCache.ParseAnm2Text(text.data(), "err.anm2", "mods/x/err.anm2", 0);
    EXPECT_TRUE(LogHas("[err] Error when parsing xml file mods/x/err.anm2 with the following error: "));
    EXPECT_TRUE(LogHas(", at position: " + std::to_string(text.size()) + "\n")) << LogText();
    // What came before the error is kept.
    const AnmCacheEntry* entry = g_AnmCache.FindEntry("err.anm2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Animations.size(), 1u);
}

TEST_F(Anm2ReaderTest, DeeplyNestedDocumentIsRefused)
{
    // The attribute value contains "/>", which must not be taken for the end of an empty element,
    // so these really are 100000 open levels. The reader has to stop at a depth limit of its own
    // before such input can exhaust the stack.
    std::string text = Repeat("<a x=\"/>\">", 100000);
    g_AnmCache.ParseAnm2Text(text.data(), "deep.anm2", "deep.anm2", 0);
    EXPECT_TRUE(LogHas("deep.anm2 with the following error: elements nested too deeply"));
    EXPECT_TRUE(LogHas("deep.anm2: no layers\n"));
}

TEST_F(Anm2ReaderTest, MissingFrameAttributesReadAsZero)
{
    // The root frame is given a delay, but the layer frame has no attributes at all, so its delay
    // reads as 0 and it covers no tick.
    const AnmCacheEntry& entry = Parse("sparse.anm2", OneAnimation("<Frame Delay=\"2\"/>", LayerTrack(0, "<Frame/>")));
    const AnimationData& animation = entry.Animations.at(0);
    ASSERT_EQ(animation.LayerAnimationCount, 1u);
    // The track itself stays, with zero frames, so code that walks tracks can't assume that a
    // first frame exists.
    EXPECT_EQ(animation.LayerAnimations[0].FrameCount, 0u) << "a frame without ticks vanishes";
}

} // namespace
