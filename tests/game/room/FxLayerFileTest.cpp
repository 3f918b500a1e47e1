/*
 * Reads effect layer descriptions from XML text and checks the decoded result, first for the small
 * static decoders and then for whole files. LoadText fills a list of layers from the fxLayers
 * section and a list of ray groups from the fxRays section, which sit side by side at the top of
 * the text. One FxLayerFile is loaded several times in a row, so the tests also rely on each load
 * replacing what the previous one left.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "room/FxLayerFile.h"

namespace {

TEST(FxLayerFileTest, StagesShapesAndStageListsDecode)
{
    // Codes 1, 2 and 4 double to 2, 4 and 8, while 5 and 6 give 2 * n - 1, that is 9 and 11.
    const int stageCases[][2] = {{0, 0}, {1, 2}, {2, 4}, {4, 8}, {5, 9}, {6, 11}};
    for (const auto& c : stageCases)
        EXPECT_EQ(FxLayerFile::CodeStage(c[0]), c[1]) << c[0];
    // Shapes fall into classes named by their lowest member: 1 to 3, 4 and 5, 6 and 7, and from 8
    // up to 12. Shapes 0 and 13 both give 13.
    const int shapeCases[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 6}, {7, 6},
                                 {8, 8}, {10, 8}, {12, 8}, {0, 13}, {13, 13}};
    for (const auto& c : shapeCases)
        EXPECT_EQ(FxLayerFile::ShapeClass(c[0]), c[1]) << c[0];
    struct Case
    {
        const char* Stages;
        int Stage, Type;
        bool Match;
    };
    // A number n in the list covers stages 2n - 1 and 2n, so "3" matches 5 and 6 but "4" not 9.
    // Without a letter it takes type 0 only; "a" stands for type 1, and "b" also lets type 0
    // through. Empty or unreadable items match nothing and do not stop later ones, so "x,,4" still
    // matches stage 7.
    const Case listCases[] = {
        {"3", 5, 0, true},    {"3", 6, 0, true},     {"3", 6, 1, false}, {"3a", 6, 1, true}, {"3a", 6, 0, false},
        {"1b", 1, 0, true},   {"1ab", 2, 1, true},   {"2,3a", 5, 1, true}, {"2,3a", 4, 0, true}, {"3", 5, 2, false},
        {"", 1, 0, false},    {"x,,4", 7, 0, true},  {"4", 9, 0, false}, {"-1", 0, 0, false},
    };
    for (const Case& c : listCases)
        EXPECT_EQ(FxLayerFile::StagesMatch(c.Stages, c.Stage, c.Type), c.Match)
            << "\"" << c.Stages << "\" on stage " << c.Stage << " type " << c.Type;
}

TEST(FxLayerFileTest, ReadsLayersImagesAndRaysWithTheirDefaults)
{
    FxLayerFile file;
    file.LoadText("fxlayers.xml", R"(<fxLayers gfxroot="gfx/fx/">
        <fx />
        <fx path="a.png" numLayers="3" xMin="-1" xMax="2" yMin="0.5" yMax="4" layer="behind" stage="5"
            altStages="6" parallax="0" onlyDefaultBackdrop="true" numLayers="2">
          <gfx path="big.png" roomshape="8" /><other path="plain.png" /></fx>
        <gfx path="walked.png" /></fxLayers>
        <fxRays><rayGroup stages="1,1a"><fxRay path="r.png" opacity="0.25" animationSpeed="0.5" /><fxRay /></rayGroup>
        <rayGroup xMin="-5" xMax="5" topParallax="1" bottomParallax="2" rayLength="3" raySpacing="4"
            perspective="0.5" /></fxRays>)");
    const auto& layers = file.GetLayers();
    ASSERT_EQ(layers.size(), 3u) << "a sibling of any name after the first fx counts";
    // An absent path stays empty and does not turn into the bare gfxroot.
    EXPECT_EQ(layers[0].FallbackPath, "");
    EXPECT_EQ(layers[0].NumLayers, 1);
    EXPECT_EQ(layers[0].Stage, 0);
    EXPECT_EQ(layers[0].AltStages, 1);
    EXPECT_EQ(layers[0].Mode, 0);
    EXPECT_FALSE(layers[0].OnlyDefaultBackdrop);
    const FxLayerFile::Layer& full = layers[1];
    EXPECT_EQ(full.FallbackPath, "gfx/fx/a.png");
    EXPECT_EQ(full.NumLayers, 2) << "a repeated attribute overwrites";
    EXPECT_FLOAT_EQ(full.XMin, -1.0f);
    EXPECT_FLOAT_EQ(full.XMax, 2.0f);
    EXPECT_FLOAT_EQ(full.YMin, 0.5f);
    EXPECT_FLOAT_EQ(full.YMax, 4.0f);
    EXPECT_EQ(full.Pass, "behind");
    // The stage attribute goes through the stage code, 5 to 9, while altStages is kept as written.
    EXPECT_EQ(full.Stage, 9);
    EXPECT_EQ(full.AltStages, 6);
    EXPECT_EQ(full.Mode, 1) << "a parallax of 0 still follows";
    EXPECT_TRUE(full.OnlyDefaultBackdrop);
    ASSERT_EQ(full.Candidates.size(), 2u);
    EXPECT_EQ(full.Candidates[0].Path, "gfx/fx/big.png");
    EXPECT_EQ(full.Candidates[0].ShapeClass, 8);
    // A child element of another name is still a candidate, and without a roomshape it falls into
    // class 1.
    EXPECT_EQ(full.Candidates[1].Path, "gfx/fx/plain.png");
    EXPECT_EQ(full.Candidates[1].ShapeClass, 1);

    const auto& groups = file.GetRayGroups();
    ASSERT_EQ(groups.size(), 2u);
    // The first group sets only its stages, so these are the defaults; the second overrides them.
    EXPECT_FLOAT_EQ(groups[0].XMin, -100.0f);
    EXPECT_FLOAT_EQ(groups[0].XMax, 100.0f);
    EXPECT_FLOAT_EQ(groups[0].TopParallax, 0.1f);
    EXPECT_FLOAT_EQ(groups[0].BottomParallax, 0.3f);
    EXPECT_FLOAT_EQ(groups[0].RayLength, 100.0f);
    EXPECT_FLOAT_EQ(groups[0].RaySpacing, 15.0f);
    EXPECT_FLOAT_EQ(groups[0].Perspective, 1.0f);
    ASSERT_EQ(groups[0].Rays.size(), 2u);
    EXPECT_EQ(groups[0].Rays[0].Path, "gfx/r.png") << "the rays take no gfxroot";
    EXPECT_FLOAT_EQ(groups[0].Rays[0].Opacity, 0.25f);
    EXPECT_FLOAT_EQ(groups[0].Rays[0].AnimationSpeed, 0.5f);
    EXPECT_EQ(groups[0].Rays[1].Path, "");
    EXPECT_FLOAT_EQ(groups[0].Rays[1].Opacity, 0.5f);
    EXPECT_FLOAT_EQ(groups[0].Rays[1].AnimationSpeed, 0.1f);
    EXPECT_EQ(groups[1].Stages, "");
    EXPECT_FLOAT_EQ(groups[1].Perspective, 0.5f);
    EXPECT_FLOAT_EQ(groups[1].RayLength, 3.0f);
    EXPECT_TRUE(groups[1].Rays.empty());
}

// Counts and numbers out of reason are held to the limits, a broken file keeps what came
// before the break, and a missing section reads as empty.
TEST(FxLayerFileTest, BadInputIsHeldToItsLimits)
{
    CapturedLog log;
    FxLayerFile file;
    file.LoadText("fxlayers.xml", R"(<fxLayers><fx numLayers="100000" xMin="nan" xMax="1e30" />
        <fx numLayers="-4" stage="2147483647" /></fxLayers>)");
    ASSERT_EQ(file.GetLayers().size(), 2u);
    // Both ends are held: 100000 layers become 8 and -4 becomes 0. A bound that is not a number
    // reads as 0, and 1e30 is cut to 100000.
    EXPECT_EQ(file.GetLayers()[0].NumLayers, 8);
    EXPECT_FLOAT_EQ(file.GetLayers()[0].XMin, 0.0f);
    EXPECT_FLOAT_EQ(file.GetLayers()[0].XMax, 100000.0f);
    EXPECT_EQ(file.GetLayers()[1].NumLayers, 0);
    // 1999 is 2 * 1000 - 1, the same rule that turns 5 into 9; doubling the raw attribute would
    // overflow an int.
    EXPECT_EQ(file.GetLayers()[1].Stage, 1999);
    EXPECT_TRUE(file.GetRayGroups().empty());

    std::string many = "<fxLayers>";
    // Six layers over the limit of 64, and below four rays over the limit of 16 per group; the
    // surplus is dropped and the rest of the file is still read.
    for (int i = 0; i < 70; ++i)
        many += "<fx />";
    many += "</fxLayers><fxRays><rayGroup stages=\"1\">";
    for (int i = 0; i < 20; ++i)
        many += "<fxRay />";
    many += "</rayGroup></fxRays>";
    file.LoadText("fxlayers.xml", many);
    EXPECT_EQ(file.GetLayers().size(), 64u);
    ASSERT_EQ(file.GetRayGroups().size(), 1u);
    EXPECT_EQ(file.GetRayGroups()[0].Rays.size(), 16u);
    EXPECT_TRUE(log.Contains("more than 64 layers"));

    // The rayGroup tag is never closed, so parsing breaks inside the second section, after the
    // layers are complete.
    file.LoadText("fxlayers.xml", R"(<fxLayers><fx layer="kept" /></fxLayers><fxRays><rayGroup stages="1" </fxRays>)");
    ASSERT_EQ(file.GetLayers().size(), 1u) << "the section finished before the break";
    EXPECT_EQ(file.GetLayers()[0].Pass, "kept");
    EXPECT_TRUE(file.GetRayGroups().empty());
    EXPECT_TRUE(log.Contains("Error when parsing xml file fxlayers.xml"));
    // A file that cannot be loaded returns false and also clears the layer kept from the previous
    // load, so no stale data remains.
    EXPECT_FALSE(file.Load("no/such/fxlayers.xml"));
    EXPECT_TRUE(file.GetLayers().empty());
}

} // namespace
