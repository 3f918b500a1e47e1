#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "Filesys/File.h"
#include "Graphics/DecodedImage.h"
#include "Graphics/PngDecoder.h"
#include "RequireContent.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using rapidxml::xml_node;
using ZIRK::Graphics::DecodedImage;

const std::string kTool = BuildDir() + "/tools/spritegen/spritegen";
const std::string kPaleFormsFolder = "gfx/bosses/latebosses/mirageforms/";

const char* const kFrameAttributes[] = {"XPosition", "YPosition", "XScale", "YScale", "Delay",
                                        "Visible",   "Rotation",  "Interpolated"};
const char* const kLayerFrameAttributes[] = {"XPivot", "YPivot", "XCrop", "YCrop", "Width", "Height"};

bool RunTool(const std::string& arguments)
{
    const std::string command = "'" + kTool + "' " + arguments;
    return std::system(command.c_str()) == 0;
}

std::vector<std::string> ListedPaths()
{
    std::vector<std::string> paths;
    FILE* pipe = popen(("'" + kTool + "' --list").c_str(), "r");
    if (pipe == nullptr)
        return paths;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
            path.pop_back();
        paths.push_back(path);
    }
    pclose(pipe);
    return paths;
}

std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            paths.push_back(entry.path().lexically_relative(root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<const xml_node<>*> Children(const xml_node<>* parent)
{
    std::vector<const xml_node<>*> children;
    for (const xml_node<>* child = parent ? parent->first_node() : nullptr; child; child = child->next_sibling())
        children.push_back(child);
    return children;
}

std::string Text(const xml_node<>* node, const char* attribute)
{
    const auto* found = node->first_attribute(attribute);
    return found ? std::string(found->value(), found->value_size()) : std::string();
}

int Int(const xml_node<>* node, const char* attribute)
{
    return std::atoi(Text(node, attribute).c_str());
}

float Real(const xml_node<>* node, const char* attribute)
{
    return static_cast<float>(std::atof(Text(node, attribute).c_str()));
}

// One parsed animation file; the text stays alive as long as the document.
struct Anm2File
{
    std::string path; // relative to the resource root
    std::vector<char> text;
    rapidxml::xml_document<> document;

    const xml_node<>* Root() const { return document.first_node("AnimatedActor"); }
    const xml_node<>* Content(const char* list) const
    {
        const auto* content = Root() ? Root()->first_node("Content") : nullptr;
        return content ? content->first_node(list) : nullptr;
    }
    std::vector<const xml_node<>*> Animations() const
    {
        const auto* animations = Root() ? Root()->first_node("Animations") : nullptr;
        std::vector<const xml_node<>*> list;
        for (const auto* a = animations ? animations->first_node("Animation") : nullptr; a; a = a->next_sibling())
            list.push_back(a);
        return list;
    }
    // A spritesheet's resource path: the written path resolved against this file's folder.
    std::string SheetPath(int id) const
    {
        const auto sheets = Children(Content("Spritesheets"));
        return (fs::path(path).parent_path() / Text(sheets.at(id), "Path")).lexically_normal().string();
    }
};

// The read-only checks look at the files the build drew into its resource tree with this tool;
// only the first test draws them again, into a folder of its own, and compares. Drawing the
// whole set takes seconds, many times that on a loaded machine, so it is done once per run.
class SpriteGenTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kTool))
            return;
        s_listed = ListedPaths();
        s_built = !s_listed.empty() && std::all_of(s_listed.begin(), s_listed.end(), [](const std::string& path) {
            return fs::exists(Root() + path);
        });
    }
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(fs::exists(kTool), "spritegen is not built");
        ASSERT_TRUE(s_built) << "the build's resource tree lacks files spritegen lists";
    }

    static std::string Root() { return BuildDir() + "/resources/"; }
    // The files the tool makes with this extension, as it lists them.
    static std::vector<std::string> Made(const std::string& extension)
    {
        std::vector<std::string> made;
        for (const std::string& path : s_listed)
            if (fs::path(path).extension() == extension)
                made.push_back(path);
        return made;
    }
    static std::string ReadMade(const std::string& path)
    {
        std::ifstream in(Root() + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<std::unique_ptr<Anm2File>> ParseAll()
    {
        std::vector<std::unique_ptr<Anm2File>> files;
        for (const std::string& path : Made(".anm2"))
        {
            auto file = std::make_unique<Anm2File>();
            file->path = path;
            const std::string text = ReadMade(path);
            file->text.assign(text.begin(), text.end());
            file->text.push_back('\0');
            try
            {
                file->document.parse<rapidxml::parse_default>(file->text.data());
            }
            catch (const rapidxml::parse_error& error)
            {
                ADD_FAILURE() << path << ": " << error.what();
                continue;
            }
            files.push_back(std::move(file));
        }
        return files;
    }

    static bool Decode(const std::string& path, DecodedImage& image)
    {
        ZIRK::Filesys::File file;
        return file.OpenRead((Root() + path).c_str()) &&
               ZIRK::Graphics::PngDecoder::Decode(file, path.c_str(), ZIRK::Graphics::PremultiplyMode::Off, image);
    }

    static std::vector<std::string> s_listed;
    static bool s_built;
};

std::vector<std::string> SpriteGenTest::s_listed;
bool SpriteGenTest::s_built = false;

TEST_F(SpriteGenTest, WritesExactlyTheListedLowerCaseFilesAndTheSameBytesOnEveryRun)
{
    const std::vector<std::string>& listed = s_listed;
    for (const std::string& path : listed)
    {
        std::string lower = path;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(path, lower);
    }

    TempDir again;
    ASSERT_TRUE(RunTool("'" + again.Path() + "'"));
    EXPECT_EQ(FilesBelow(again.Path()), listed);
    for (const std::string& path : listed)
        EXPECT_TRUE(ReadMade(path) == again.ReadFile(path)) << path << " differs from the build's run";

    EXPECT_FALSE(RunTool("2> /dev/null")) << "a missing resource root is refused";
}

TEST_F(SpriteGenTest, AnimationFilesHoldEveryRequiredElementWithConsistentIds)
{
    const auto files = ParseAll();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files)
    {
        SCOPED_TRACE(file->path);
        ASSERT_NE(file->Root(), nullptr);
        struct List
        {
            const char* name;
            size_t limit;
        };
        std::map<std::string, size_t> counts;
        for (const List& list : {List{"Spritesheets", 64}, List{"Layers", 64}, List{"Nulls", 64}, List{"Events", 16}})
        {
            const auto* node = file->Content(list.name);
            ASSERT_NE(node, nullptr) << list.name;
            const auto entries = Children(node);
            EXPECT_LE(entries.size(), list.limit) << list.name;
            for (size_t i = 0; i < entries.size(); ++i)
                EXPECT_EQ(Int(entries[i], "Id"), static_cast<int>(i)) << list.name;
            counts[list.name] = entries.size();
        }
        ASSERT_GE(counts["Layers"], 1u);
        for (const auto* layer : Children(file->Content("Layers")))
        {
            EXPECT_LT(Int(layer, "SpritesheetId"), static_cast<int>(counts["Spritesheets"]));
            EXPECT_FALSE(Text(layer, "Name").empty());
        }

        const auto animations = file->Animations();
        ASSERT_FALSE(animations.empty());
        EXPECT_LE(animations.size(), 64u);
        std::set<std::string> names;
        for (const auto* animation : animations)
        {
            const std::string name = Text(animation, "Name");
            SCOPED_TRACE(name);
            EXPECT_TRUE(names.insert(name).second) << "animation names are unique";
            const int length = Int(animation, "FrameNum");
            EXPECT_GT(length, 0);
            EXPECT_NE(animation->first_attribute("Loop"), nullptr);
            for (const char* part : {"RootAnimation", "LayerAnimations", "NullAnimations", "Triggers"})
                ASSERT_NE(animation->first_node(part), nullptr) << part;

            // Every track spans the whole animation; every frame carries every attribute.
            auto checkTrack = [length](const xml_node<>* track, bool layerFrames) {
                const auto frames = Children(track);
                ASSERT_FALSE(frames.empty());
                int total = 0;
                for (const auto* frame : frames)
                {
                    for (const char* attribute : kFrameAttributes)
                        EXPECT_NE(frame->first_attribute(attribute), nullptr) << attribute;
                    if (layerFrames)
                    {
                        for (const char* attribute : kLayerFrameAttributes)
                            EXPECT_NE(frame->first_attribute(attribute), nullptr) << attribute;
                    }
                    EXPECT_GT(Int(frame, "Delay"), 0);
                    total += Int(frame, "Delay");
                }
                EXPECT_EQ(total, length);
            };
            checkTrack(animation->first_node("RootAnimation"), false);
            std::set<int> layersSeen;
            for (const auto* track : Children(animation->first_node("LayerAnimations")))
            {
                const int id = Int(track, "LayerId");
                EXPECT_TRUE(id >= 0 && id < static_cast<int>(counts["Layers"])) << id;
                EXPECT_TRUE(layersSeen.insert(id).second) << "one track per layer";
                checkTrack(track, true);
            }
            EXPECT_LE(layersSeen.size(), 64u);
            for (const auto* track : Children(animation->first_node("NullAnimations")))
            {
                const int id = Int(track, "NullId");
                EXPECT_TRUE(id >= 0 && id < static_cast<int>(counts["Nulls"])) << id;
                checkTrack(track, false);
            }
            const auto triggers = Children(animation->first_node("Triggers"));
            EXPECT_LE(triggers.size(), 128u);
            for (const auto* trigger : triggers)
            {
                EXPECT_TRUE(Int(trigger, "EventId") >= 0 && Int(trigger, "EventId") < static_cast<int>(counts["Events"]));
                EXPECT_TRUE(Int(trigger, "AtFrame") >= 0 && Int(trigger, "AtFrame") < length);
            }
        }
        const std::string defaultName = Text(file->Root()->first_node("Animations"), "DefaultAnimation");
        EXPECT_EQ(names.count(defaultName), 1u) << "default animation " << defaultName;
    }
}

TEST_F(SpriteGenTest, EveryLayerFrameShowsPixelsInsideItsDecodedSheet)
{
    const auto files = ParseAll();
    std::set<std::string> sheetsUsed;
    for (const auto& file : files)
    {
        SCOPED_TRACE(file->path);
        std::map<int, int> sheetOfLayer;
        for (const auto* layer : Children(file->Content("Layers")))
            sheetOfLayer[Int(layer, "Id")] = Int(layer, "SpritesheetId");
        for (const auto* animation : file->Animations())
            for (const auto* track : Children(animation->first_node("LayerAnimations")))
            {
                const std::string sheet = file->SheetPath(sheetOfLayer.at(Int(track, "LayerId")));
                sheetsUsed.insert(sheet);
                DecodedImage image;
                ASSERT_TRUE(Decode(sheet, image)) << sheet;
                ASSERT_EQ(image.GetPixelFormat(), DecodedImage::FORMAT_RGBA) << sheet;
                for (const auto* frame : Children(track))
                {
                    SCOPED_TRACE(testing::Message() << Text(animation, "Name") << " on " << sheet);
                    const float x = Real(frame, "XCrop"), y = Real(frame, "YCrop");
                    const float width = Real(frame, "Width"), height = Real(frame, "Height");
                    ASSERT_TRUE(x >= 0 && y >= 0 && width > 0 && height > 0);
                    ASSERT_LE(x + width, static_cast<float>(image.GetWidth()));
                    ASSERT_LE(y + height, static_cast<float>(image.GetHeight()));
                    const float pivotX = Real(frame, "XPivot"), pivotY = Real(frame, "YPivot");
                    EXPECT_TRUE(pivotX >= 0 && pivotX <= width && pivotY >= 0 && pivotY <= height);
                    if (Text(frame, "Visible") != "true")
                        continue;
                    bool drawn = false;
                    for (uint32_t py = static_cast<uint32_t>(y); py < y + height && !drawn; ++py)
                        for (uint32_t px = static_cast<uint32_t>(x); px < x + width && !drawn; ++px)
                            drawn = image.GetTexel(px, py)[3] != 0;
                    EXPECT_TRUE(drawn) << "a visible frame crops an empty area at " << x << "," << y;
                }
            }
    }
    // The achievement popup swaps its paper and picture sheets in while it runs, and the
    // secrets view swaps the locked card's picture in.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/ui/achievements/achievement_") || sheet == "gfx/ui/achievement/paper_plus.png" ||
            sheet == "gfx/ui/achievement/achievement_locked.png")
            sheetsUsed.insert(sheet);
    // The plain plate, the pale flesh hole and the pale flesh props swap their sheets in.
    for (const char* sheet : {"gfx/grid/grid_pressureplate_silver.png", "gfx/grid/door_11_fleshhole_blue.png",
                              "gfx/grid/props_07_flesh_blue.png"})
        sheetsUsed.insert(sheet);
    // The rings of one boss arena swap in a sheet of another colour.
    sheetsUsed.insert("gfx/effect_radial_ring_alt.png");
    // The shards of a bone tear swap in the broken bone's sheet.
    sheetsUsed.insert("gfx/tears_brokenbone.png");
    // The ceiling drops of the deeper floors swap in their liquid's sheet.
    for (const char* sheet : {"gfx/effects/effect_blooddroplets.png", "gfx/effects/effect_dankdroplets.png"})
        sheetsUsed.insert(sheet);
    // The ground breaks of the darker floors, the orange linked hole and the dig spot on bricks
    // swap in their own sheets.
    for (const char* sheet : {"gfx/effects/effect_062_groundbreakbackdrop04.png",
                              "gfx/effects/effect_062_groundbreakbackdrop07.png", "gfx/effects/fleshhole_orange.png",
                              "gfx/effects/dirtpatch_backdrop16.png"})
        sheetsUsed.insert(sheet);
    // The scorch on bricks, the purple specks, the barren rug, the red gas, the linked boss's
    // beam glow and shooters, the state costumes and the plain challenge's skin swap in their
    // own sheets.
    for (const char* sheet : {"gfx/effects/effect_017_bombradius_backdrop16.png",
                              "gfx/effects/effect_088_purpleball.png", "gfx/effects/carpet_barren.png",
                              "gfx/effects/effect_fart_red.png", "gfx/effects/effect_018_type265lasereffects.png",
                              "gfx/monsters/classic/monster_176_type265link.png",
                              "gfx/characters/costumes/challenge_plain.png"})
        sheetsUsed.insert(sheet);
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/characters/costumes/purityglow_") ||
            sheet.starts_with("gfx/characters/costumes/costume_412_") ||
            sheet.starts_with("gfx/characters/costumes/costume_413_"))
            sheetsUsed.insert(sheet);
    // Rocks, pits and poop piles swap a stage's or a colour's sheet in at run time, and
    // bridges are drawn as plain images.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/grid/rocks_") || sheet.starts_with("gfx/grid/grid_pit_") ||
            sheet.starts_with("gfx/grid/grid_bridge") || sheet.starts_with("gfx/grid/grid_poop_"))
            sheetsUsed.insert(sheet);
    // A door swaps in the sheet of the wall it stands in, cut like its own.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/grid/door_"))
            sheetsUsed.insert(sheet);
    // The HUD draws the boss bar and the lost map's mark as plain images.
    for (const char* sheet : {"gfx/ui/ui_bosshealthbar.png", "gfx/ui/minimap_questionmark.png"})
        sheetsUsed.insert(sheet);
    // The menus swap the save slots' drawings, the pause screen's marks and the lost-controller
    // picture in, and draw the empty page, the overlay and the daily run's failure notice as
    // plain images.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/ui/main menu/savedrawings/") || sheet == "gfx/ui/completion_widget_pause.png" ||
            sheet == "gfx/ui/main menu/emptyscreen.png" || sheet == "gfx/ui/main menu/menuoverlay.png" ||
            sheet == "gfx/ui/popup_dailyrunconnectionfailure.png" ||
            sheet == "gfx/ui/popup_controllerconnectionlost.png")
            sheetsUsed.insert(sheet);
    // The controller notices' pictures and the paused run's dark options sheet are swapped in too.
    for (const char* sheet : {"gfx/ui/popup_controllerselect.png", "gfx/ui/popup_unrecognizedcontroller.png",
                              "gfx/ui/main menu/optionsmenudark.png"})
        sheetsUsed.insert(sheet);
    // The reviving worm swaps its second skin in when it comes back.
    sheetsUsed.insert("gfx/bosses/harrowdeep/boss_type62_2.png");
    // The versus screen swaps in the portrait and name sheets of the room's boss and of the
    // player type, and the floor's two spots.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/ui/boss/portrait_") || sheet.starts_with("gfx/ui/boss/bossname_") ||
            sheet.starts_with("gfx/ui/boss/playerspot_") || sheet.starts_with("gfx/ui/boss/bossspot_") ||
            sheet.starts_with("gfx/ui/portraits/") || sheet.starts_with("gfx/ui/names/"))
            sheetsUsed.insert(sheet);
    // A co-op baby, and each player type, swaps its skin in for the player figure's sheet.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/characters/babies/") || sheet.starts_with("gfx/characters/costumes/character_"))
            sheetsUsed.insert(sheet);
    // The costumes that take the wearer's skin swap in the sheet of its colour.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/characters/costumes/skincostumes_"))
            sheetsUsed.insert(sheet);
    // The splitting jumper swaps in its darker sheets as it is hurt.
    for (const char* sheet : {"gfx/bosses/splitjumper_b.png", "gfx/bosses/splitjumper_c.png"})
        sheetsUsed.insert(sheet);
    // The backdrop's effect layers, its clouds, the light rays, the pictures shown while a run
    // loads and the pause screen's held-items heading are plain images.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with("gfx/backdrop/fx/") || sheet == "gfx/backdrop/pooclouds.png" ||
            sheet.starts_with("gfx/rays/") || sheet.starts_with("gfx/ui/loadimages/") ||
            sheet == "gfx/ui/menu_mystuff.png")
            sheetsUsed.insert(sheet);
    // The jars and the moving box draw their HUD icon from a sheet of their states.
    for (const char* sheet : {"gfx/characters/costumes/costume_tessary_90_thejar.png",
                              "gfx/characters/costumes/costume_434_jarofflies.png",
                              "gfx/characters/costumes/costume_523_movingbox.png"})
        sheetsUsed.insert(sheet);
    // The form-changing boss swaps the pale counterparts of its forms' sheets in.
    for (const std::string& sheet : Made(".png"))
        if (sheet.starts_with(kPaleFormsFolder))
            sheetsUsed.insert(sheet);
    // Item icons are swapped into the shared pickup animation at run time, so no file of
    // their own names them.
    std::vector<std::string> sheets = Made(".png");
    std::erase_if(sheets, [](const std::string& path) { return path.starts_with("gfx/items/"); });
    EXPECT_EQ(std::vector<std::string>(sheetsUsed.begin(), sheetsUsed.end()), sheets)
        << "every sheet is used and every used sheet exists";
}

struct Crop
{
    uint32_t x, y, width, height;
};
constexpr int kEveryLayer = -1;

// The crops of every visible frame on every layer drawn from the layer's sheet (or on every
// layer): swapping one layer's sheet moves the cells of all of them.
std::vector<Crop> VisibleCrops(const Anm2File& file, int layer)
{
    std::set<int> sharing;
    const auto layers = Children(file.Content("Layers"));
    for (const auto* each : layers)
        if (layer == kEveryLayer || Int(each, "SpritesheetId") == Int(layers.at(layer), "SpritesheetId"))
            sharing.insert(Int(each, "Id"));
    std::vector<Crop> crops;
    for (const auto* animation : file.Animations())
        for (const auto* track : Children(animation->first_node("LayerAnimations")))
        {
            if (sharing.count(Int(track, "LayerId")) == 0)
                continue;
            for (const auto* frame : Children(track))
                if (Text(frame, "Visible") == "true")
                    crops.push_back(Crop{static_cast<uint32_t>(Real(frame, "XCrop")),
                                         static_cast<uint32_t>(Real(frame, "YCrop")),
                                         static_cast<uint32_t>(Real(frame, "Width")),
                                         static_cast<uint32_t>(Real(frame, "Height"))});
        }
    return crops;
}

// The sheet is as large as the one it stands in for and shows a pixel inside every crop.
void ExpectDrawnAtEveryCrop(const DecodedImage& image, const DecodedImage& own, const std::vector<Crop>& crops)
{
    ASSERT_EQ(image.GetWidth(), own.GetWidth());
    ASSERT_EQ(image.GetHeight(), own.GetHeight());
    for (const Crop& crop : crops)
    {
        bool drawn = false;
        for (uint32_t py = crop.y; py < crop.y + crop.height && !drawn; ++py)
            for (uint32_t px = crop.x; px < crop.x + crop.width && !drawn; ++px)
                drawn = image.GetTexel(px, py)[3] != 0;
        EXPECT_TRUE(drawn) << "nothing drawn at " << crop.x << "," << crop.y;
    }
}

// A pale form sheet stands in for its boss's or monster's sheet on every layer, so it keeps the
// original's size and outline and only washes the colours out.
TEST_F(SpriteGenTest, EveryPaleFormSheetKeepsItsOriginalsShapeAndIsLighter)
{
    std::vector<std::string> pale = Made(".png");
    std::erase_if(pale, [](const std::string& path) { return !path.starts_with(kPaleFormsFolder); });
    EXPECT_GE(pale.size(), 100u);
    for (const char* form : {"segmentedcrawler", "lanedasher", "wallface", "angel/floater", "trailworm", "spatchaser"})
        EXPECT_NE(std::find(pale.begin(), pale.end(), kPaleFormsFolder + form + ".png"), pale.end()) << form;
    for (const std::string& sheet : pale)
    {
        SCOPED_TRACE(sheet);
        const std::string name = sheet.substr(kPaleFormsFolder.size());
        const std::string original =
            fs::exists(Root() + "gfx/bosses/" + name) ? "gfx/bosses/" + name : "gfx/monsters/" + name;
        DecodedImage own, washed;
        ASSERT_TRUE(Decode(original, own));
        ASSERT_TRUE(Decode(sheet, washed));
        ASSERT_EQ(washed.GetWidth(), own.GetWidth());
        ASSERT_EQ(washed.GetHeight(), own.GetHeight());
        ASSERT_EQ(own.GetPixelFormat(), DecodedImage::FORMAT_RGBA);
        ASSERT_EQ(washed.GetPixelFormat(), DecodedImage::FORMAT_RGBA);
        uint64_t ownLight = 0, washedLight = 0;
        int outlineDiffers = 0;
        for (uint32_t y = 0; y < own.GetHeight(); ++y)
            for (uint32_t x = 0; x < own.GetWidth(); ++x)
            {
                const uint8_t* a = own.GetTexel(x, y);
                const uint8_t* b = washed.GetTexel(x, y);
                outlineDiffers += (a[3] == 0) != (b[3] == 0) ? 1 : 0;
                if (a[3] == 0)
                    continue;
                ownLight += a[0] + a[1] + a[2];
                washedLight += b[0] + b[1] + b[2];
            }
        EXPECT_EQ(outlineDiffers, 0);
        EXPECT_GT(washedLight, ownLight);
    }
}

// A baby's skin stands in for the figure's sheet on every layer, so it must be as large and
// show something wherever the figure shows a frame.
// The corner tags are drawn over the room on the death page: the paper inside the outline
// is whole, so no word leaves a hole that shows the room through it.
TEST_F(SpriteGenTest, EachCornerTagIsSolidPaperUnderItsWord)
{
    const auto files = ParseAll();
    const auto widget = std::find_if(files.begin(), files.end(),
                                     [](const auto& file) { return file->path == "gfx/ui/backselectwidget.anm2"; });
    ASSERT_NE(widget, files.end());
    const std::string sheet = (*widget)->SheetPath(0);
    DecodedImage image;
    ASSERT_TRUE(Decode(sheet, image)) << sheet;
    std::set<std::string> found;
    constexpr uint32_t kEdge = 5;
    for (const auto* animation : (*widget)->Animations())
    {
        const std::string name = Text(animation, "Name");
        found.insert(name);
        for (const auto* track : Children(animation->first_node("LayerAnimations")))
            for (const auto* frame : Children(track))
            {
                const uint32_t x = static_cast<uint32_t>(Real(frame, "XCrop"));
                const uint32_t y = static_cast<uint32_t>(Real(frame, "YCrop"));
                const uint32_t width = static_cast<uint32_t>(Real(frame, "Width"));
                const uint32_t height = static_cast<uint32_t>(Real(frame, "Height"));
                int holes = 0;
                for (uint32_t py = y + kEdge; py + kEdge < y + height; ++py)
                    for (uint32_t px = x + kEdge; px + kEdge < x + width; ++px)
                        holes += image.GetTexel(px, py)[3] != 255 ? 1 : 0;
                EXPECT_EQ(holes, 0) << name;
            }
    }
    EXPECT_EQ(found, (std::set<std::string>{"Back", "Select", "Exit", "Restart"}));
}

TEST_F(SpriteGenTest, EveryBabyAndPlayerTypeSkinDrawsEveryVisibleFrameOfThePlayerFigure)
{
    const auto files = ParseAll();
    const auto figure = std::find_if(files.begin(), files.end(),
                                     [](const auto& file) { return file->path == "gfx/characters/wanderer.anm2"; });
    ASSERT_NE(figure, files.end());
    DecodedImage own;
    ASSERT_TRUE(Decode("gfx/characters/player_figure.png", own));
    const std::vector<Crop> crops = VisibleCrops(**figure, kEveryLayer);
    ASSERT_FALSE(crops.empty());
    std::vector<std::string> skins = Made(".png");
    std::erase_if(skins, [](const std::string& path) {
        return !path.starts_with("gfx/characters/babies/") && !path.starts_with("gfx/characters/costumes/character_") &&
               path != "gfx/characters/costumes/challenge_plain.png";
    });
    EXPECT_EQ(skins.size(), 64u + 18u + 1u) << "the babies' and the player types' skins and the plain challenge's";
    for (const std::string& skin : skins)
    {
        SCOPED_TRACE(skin);
        DecodedImage image;
        ASSERT_TRUE(Decode(skin, image));
        ExpectDrawnAtEveryCrop(image, own, crops);
    }
}

// A sheet the game swaps in for a file's own must be as large and show something wherever the
// layers drawn from that sheet show a frame, or the swapped look draws holes.
TEST_F(SpriteGenTest, EverySwappedInSheetDrawsEveryVisibleFrameOfTheLayersItReplaces)
{
    struct Swap
    {
        const char* file;
        int layer;
        std::vector<const char*> sheets;
    };
    const Swap swaps[] = {
        {"gfx/effects/crater.anm2", 0, {"gfx/effects/effect_017_bombradius_backdrop16.png"}},
        {"gfx/effects/tearspeck.anm2", 0, {"gfx/effects/effect_088_purpleball.png"}},
        {"gfx/effects/carpet.anm2", 0, {"gfx/effects/carpet_barren.png"}},
        {"gfx/effects/fart.anm2", 0, {"gfx/effects/effect_fart_red.png"}},
        {"gfx/effects/impactglow.anm2", 0, {"gfx/effects/effect_018_type265lasereffects.png"}},
        {"gfx/grid/grid_rock.anm2", 0, {"gfx/grid/rocks_backdrop04.png", "gfx/grid/rocks_backdrop14.png"}},
        {"gfx/pickups/bed.anm2", 0, {"gfx/items/pick ups/vemorbed_barren.png"}},
        {"gfx/monsters/axislaser.anm2", 1, {"gfx/monsters/classic/monster_176_type265link.png"}},
        {"gfx/characters/costume_null_17.anm2",
         kEveryLayer,
         {"gfx/characters/costumes/purityglow_red.png", "gfx/characters/costumes/purityglow_blue.png",
          "gfx/characters/costumes/purityglow_yellow.png", "gfx/characters/costumes/purityglow_orange.png"}},
        {"gfx/characters/costume_412.anm2",
         kEveryLayer,
         {"gfx/characters/costumes/costume_412_collectible412_stage1.png",
          "gfx/characters/costumes/costume_412_collectible412_stage2.png",
          "gfx/characters/costumes/costume_412_collectible412_stage3.png"}},
        {"gfx/characters/costume_413.anm2",
         kEveryLayer,
         {"gfx/characters/costumes/costume_413_collectible413_stage1.png",
          "gfx/characters/costumes/costume_413_collectible413_stage2.png",
          "gfx/characters/costumes/costume_413_collectible413_stage3.png"}},
    };
    const auto files = ParseAll();
    for (const Swap& swap : swaps)
    {
        SCOPED_TRACE(swap.file);
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&swap](const auto& parsed) { return parsed->path == swap.file; });
        ASSERT_NE(file, files.end());
        const std::vector<Crop> crops = VisibleCrops(**file, swap.layer);
        ASSERT_FALSE(crops.empty());
        DecodedImage own;
        const auto layers = Children((*file)->Content("Layers"));
        ASSERT_TRUE(Decode((*file)->SheetPath(Int(layers.at(swap.layer == kEveryLayer ? 0 : swap.layer), "SpritesheetId")),
                           own));
        for (const char* sheet : swap.sheets)
        {
            SCOPED_TRACE(sheet);
            DecodedImage image;
            ASSERT_TRUE(Decode(sheet, image));
            ExpectDrawnAtEveryCrop(image, own, crops);
        }
    }
}

// The bundled set exercises what the readers handle: triggers, null tracks, interpolated
// frames, head-only animations for the overlay track, a shadow layer and a shared sheet
// reached through "..".
TEST_F(SpriteGenTest, ContentUsesEveryPartOfTheFormat)
{
    int triggers = 0, nullTracks = 0, interpolated = 0, partialAnimations = 0, shadowLayers = 0, sharedSheets = 0;
    for (const auto& file : ParseAll())
    {
        const size_t layerCount = Children(file->Content("Layers")).size();
        for (const auto* layer : Children(file->Content("Layers")))
            shadowLayers += Text(layer, "Name") == "shadow";
        for (const auto* sheet : Children(file->Content("Spritesheets")))
            sharedSheets += Text(sheet, "Path").rfind("../", 0) == 0;
        for (const auto* animation : file->Animations())
        {
            triggers += static_cast<int>(Children(animation->first_node("Triggers")).size());
            nullTracks += static_cast<int>(Children(animation->first_node("NullAnimations")).size());
            const auto tracks = Children(animation->first_node("LayerAnimations"));
            partialAnimations += tracks.size() < layerCount;
            for (const auto* track : tracks)
                for (const auto* frame : Children(track))
                    interpolated += Text(frame, "Interpolated") == "true";
        }
    }
    EXPECT_GT(triggers, 0);
    EXPECT_GT(nullTracks, 0);
    EXPECT_GT(interpolated, 0);
    EXPECT_GT(partialAnimations, 0);
    EXPECT_GT(shadowLayers, 0);
    EXPECT_GT(sharedSheets, 0);
}

} // namespace

TEST_F(SpriteGenTest, TheSecondFloorsMistIsAThinVeilThatStillShows)
{
    DecodedImage mist;
    ASSERT_TRUE(Decode("gfx/backdrop/fx/mist.png", mist));
    uint32_t thickest = 0;
    uint64_t sum = 0;
    for (uint32_t y = 0; y < mist.GetHeight(); ++y)
        for (uint32_t x = 0; x < mist.GetWidth(); ++x)
        {
            const uint32_t alpha = mist.GetTexel(x, y)[3];
            thickest = std::max(thickest, alpha);
            sum += alpha;
        }
    const double mean = static_cast<double>(sum) / (static_cast<double>(mist.GetWidth()) * mist.GetHeight());
    // Two layers drift over each other: where both are thickest, over a third of the walls,
    // floor and doors still reads through; on average the mist covers a few percent.
    EXPECT_LE(thickest, 100u);
    EXPECT_LE(mean, 16.0);
    EXPECT_GT(thickest, 16u) << "a veil too thin to see";
    EXPECT_GT(mean, 2.0);
}

// The stats page draws its five numbers from 40 points right of its origin leftwards, 11 apart
// and 1.5 higher per digit, rows 22 apart from y 5: every digit of up to five lands on the card,
// and the card on the page.
TEST_F(SpriteGenTest, TheStatsNumbersSitOnTheirCardInsideThePage)
{
    const auto files = ParseAll();
    const auto stats = std::find_if(files.begin(), files.end(),
                                    [](const auto& file) { return file->path == "gfx/ui/main menu/statsmenu.anm2"; });
    ASSERT_NE(stats, files.end());
    struct Box
    {
        float Left, Top, Right, Bottom;
        bool Holds(const Box& inner) const
        {
            return inner.Left >= Left && inner.Top >= Top && inner.Right <= Right && inner.Bottom <= Bottom;
        }
    };
    const auto boxOf = [](const xml_node<>* frame, float x, float y) {
        const float left = x + Real(frame, "XPosition") - Real(frame, "XPivot");
        const float top = y + Real(frame, "YPosition") - Real(frame, "YPivot");
        return Box{left, top, left + Real(frame, "Width"), top + Real(frame, "Height")};
    };
    std::map<int, std::vector<const xml_node<>*>> frames;
    for (const auto* animation : (*stats)->Animations())
        if (Text(animation, "Name") == "Idle")
            for (const auto* track : Children(animation->first_node("LayerAnimations")))
                frames[Int(track, "LayerId")] = Children(track);
    ASSERT_EQ(frames[0].size(), 1u);
    ASSERT_EQ(frames[1].size(), 1u);
    ASSERT_EQ(frames[7].size(), 10u) << "one frame per digit";
    const Box page = boxOf(frames[0][0], 0, 0);
    const Box card = boxOf(frames[1][0], 0, 0);
    EXPECT_TRUE(page.Holds(card));
    for (const auto* digit : frames[7])
        for (int row = 0; row < 5; ++row)
            for (int place = 0; place < 5; ++place)
            {
                const Box drawn = boxOf(digit, 40.0f - 11.0f * place, 5.0f + 22.0f * row - 1.5f * place);
                EXPECT_TRUE(card.Holds(drawn)) << "row " << row << " place " << place << " at " << drawn.Left
                                               << "," << drawn.Top;
            }
}
