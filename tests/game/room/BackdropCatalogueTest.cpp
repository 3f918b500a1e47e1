/*
 * Checks how backdrop entries are read from XML text into a catalogue that is looked up by id.
 * Most tests pass a small document through ReadCatalogue and then ask Get for an entry, while one
 * asks Load for a path that does not exist. Values that cannot be used are expected to end as an
 * empty entry, a zero or a false, not as an error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ContentXmlDocument.h"
#include "room/BackdropCatalogue.h"

namespace {

// Nothing here checks whether parsing succeeded: a broken document or a wrong root simply comes
// back as a catalogue without those entries, which the last tests rely on.
BackdropCatalogue ReadCatalogue(const std::string& text)
{
    ContentXmlDocument document;
    document.Parse("backdrops.xml", text.data(), text.size());
    BackdropCatalogue catalogue;
    catalogue.Read(document, "backdrops.xml");
    return catalogue;
}

// The child element is called any here and b in the other tests, so its name does not matter. The
// unknown attribute must not disturb the fields around it.
TEST(BackdropCatalogueTest, ReadsEveryFieldWithThePathPrefixAsWritten)
{
    const BackdropCatalogue catalogue = ReadCatalogue(
        R"(<backdrops gfxroot="gfx/bd"><any id="6" gfx="a.png" watergfx="w.png" lfloorgfx="l.png"
              nfloorgfx="n.png" walls="2" wallvariants="3" floors="2" floorvariants="3" unknown="9"/></backdrops>)");
    const BackdropConfig& entry = catalogue.Get(6);
    EXPECT_EQ(entry.Id, 6);
    // No separator is added after the prefix.
    EXPECT_EQ(entry.Gfx, "gfx/bda.png");
    EXPECT_EQ(entry.WaterGfx, "gfx/bdw.png");
    EXPECT_EQ(entry.LFloorGfx, "gfx/bdl.png");
    EXPECT_EQ(entry.NFloorGfx, "gfx/bdn.png");
    EXPECT_EQ(entry.Walls, 2);
    EXPECT_EQ(entry.WallVariants, 3);
    EXPECT_EQ(entry.Floors, 2);
    EXPECT_EQ(entry.FloorVariants, 3);
    EXPECT_FALSE(entry.FullImage);
}

// Ids 0, 30 and -3 are dropped and 29 is still kept. An entry without an id must leave no trace in
// slot 0 either.
TEST(BackdropCatalogueTest, DropsIdsOutsideTheSlotsAndKeepsTheLaterDuplicate)
{
    const BackdropCatalogue catalogue = ReadCatalogue(
        R"(<backdrops gfxroot="r/">
             <b id="0" gfx="zero.png"/><b id="30" gfx="thirty.png"/><b id="-3" gfx="neg.png"/>
             <b gfx="noid.png"/><b id="29" gfx="last.png"/>
             <b id="4" gfx="first.png"/><b id="4" gfx="second.png"/></backdrops>)");
    EXPECT_EQ(catalogue.Get(4).Gfx, "r/second.png");
    EXPECT_EQ(catalogue.Get(29).Gfx, "r/last.png");
    EXPECT_TRUE(catalogue.Get(0).Gfx.empty());
    EXPECT_TRUE(catalogue.Get(30).Gfx.empty());
    // Get is itself asked for ids that have no slot and must answer with an empty entry.
    EXPECT_TRUE(catalogue.Get(-3).Gfx.empty());
}

// A number counts as true when it is not zero, so 2 is true. Of the words, true and True are
// accepted, but TRUE is not.
TEST(BackdropCatalogueTest, ReadsTheFullImageSwitchAsTheGameReadsBooleans)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", false}, {"yes", false},
                 {"2", true},    {"0", false},   {"", false}};
    for (const auto& c : cases)
    {
        const BackdropCatalogue catalogue = ReadCatalogue(std::string("<backdrops gfxroot=\"\"><b id=\"3\" fullimage=\"") +
                                                          c.text + "\"/></backdrops>");
        EXPECT_EQ(catalogue.Get(3).FullImage, c.expected) << c.text;
    }
}

// Leading digits count and the rest is ignored: 2x gives 2, while many and x2 do not start with a
// digit and give 0.
TEST(BackdropCatalogueTest, ReadsNumbersThatAreNoNumbersAsZero)
{
    const BackdropCatalogue catalogue = ReadCatalogue(
        R"(<backdrops gfxroot=""><b id="5" walls="many" floors="2x" floorvariants="x2"/></backdrops>)");
    EXPECT_EQ(catalogue.Get(5).Walls, 0);
    EXPECT_EQ(catalogue.Get(5).Floors, 2);
    EXPECT_EQ(catalogue.Get(5).FloorVariants, 0);
}

// Walls times variants may fill at most six blocks, or the walls become 0: 2 x 3 = 6 fits, 2 x 4 =
// 8 does not. Id 1 needs one block more, so 1 x 5 + 1 = 6 fits and 1 x 6 + 1 = 7 does not. A
// negative count also ends as 0.
TEST(BackdropCatalogueTest, TakesAwayWallsThatReachPastThePicturesBlocks)
{
    const struct
    {
        int id;
        const char* walls;
        const char* variants;
        int expectedWalls;
    } cases[] = {
        {2, "2", "3", 2}, {2, "3", "2", 3}, {2, "7", "1", 0}, {2, "2", "4", 0}, {2, "-1", "2", 0},
        // The first backdrop's boss walls take the block after the variants.
        {1, "1", "5", 1}, {1, "1", "6", 0},
    };
    for (const auto& c : cases)
    {
        const BackdropCatalogue catalogue = ReadCatalogue("<backdrops gfxroot=\"\"><b id=\"" + std::to_string(c.id) +
                                                          "\" walls=\"" + c.walls + "\" wallvariants=\"" +
                                                          c.variants + "\"/></backdrops>");
        EXPECT_EQ(catalogue.Get(c.id).Walls, c.expectedWalls) << c.id << " " << c.walls << "x" << c.variants;
    }
}

TEST(BackdropCatalogueTest, WithoutTheRootOrTheFileTheCatalogueStaysEmpty)
{
    const BackdropCatalogue wrongRoot = ReadCatalogue(R"(<backdrop gfxroot="r/"><b id="2" gfx="a.png"/></backdrop>)");
    EXPECT_TRUE(wrongRoot.Get(2).Gfx.empty());

    BackdropCatalogue missing;
    EXPECT_FALSE(missing.Load("no/such/backdrops.xml"));
    // Id 0 marks a slot that was never filled, since no entry with that id is stored.
    EXPECT_EQ(missing.Get(2).Id, 0);
}

// Only completed top-level elements survive a parse fault, and the root is not completed.
TEST(BackdropCatalogueTest, AFileThatBreaksOffInsideTheRootReadsNoEntry)
{
    const BackdropCatalogue catalogue =
        ReadCatalogue(R"(<backdrops gfxroot="r/"><b id="2" gfx="a.png"/><b id="3" gfx="b.png" <</backdrops>)");
    // Entry 2 is well formed in itself and is still lost along with the broken one.
    EXPECT_EQ(catalogue.Get(2).Id, 0);
    EXPECT_EQ(catalogue.Get(3).Id, 0);
}

} // namespace
