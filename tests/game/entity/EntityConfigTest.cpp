/*
 * Exercises the configuration store with small XML files written to a temporary folder and, at the
 * end, with the bundled resources. The fixture installs its own EntityConfig as the global one,
 * because the static PlayerConfig functions reach their tables through it. Entity files fill
 * records found by type, variant and subtype; boss colours and preloading work on records already
 * present, so those tests load entities first. Many failures show only in the log, which is why
 * CapturedLog is checked beside the return values.
 */
#include <gtest/gtest.h>

#include <string>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "Sound/SoundSourceBase.h"
#include "TempDir.h"
#include "animation/AnmCache.h"
#include "app/Manager.h"
#include "entity/EntityConfig.h"

namespace {

class EntityConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file manager is global and some tests set a resource root on it, so it is cleared
        // both before and after each test.
        ZIRK::Filesys::g_FileManager.Clear();
        SetEntityConfig(&m_config);
    }
    void TearDown() override
    {
        // m_config is destroyed after this, so the global pointer must not go on naming it.
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        m_dir.WriteFile(name, text);
        // Callers take c_str() of this temporary; that holds because the string lives until the
        // end of the full call expression.
        return m_dir / name;
    }
    bool LoadEntities(const std::string& body, bool append = false, const std::string& name = "entities2.xml")
    {
        // The wrapper gives version 5, as version 4 is reported as invalid, and the root that is
        // put before each anm2path. With append the records are added as mod content and do not
        // overwrite.
        return m_config.Load(Write(name, "<entities anm2root=\"gfx/\" version=\"5\">" + body + "</entities>").c_str(),
                             append);
    }

    TempDir m_dir;
    EntityConfig m_config;
};

TEST_F(EntityConfigTest, LookupsFallBackFromSubtypeToVariantToType)
{
    ASSERT_TRUE(LoadEntities(R"(<entity id="10" variant="0" name="base" /><entity id="10" variant="2" name="two" />
                                <entity id="12" variant="1" name="only one" />)"));
    struct Case
    {
        int32_t type, variant, subtype;
        const char* name;
    };
    // The fallback goes to subtype 0 and then to variant 0: 10.2.5 finds variant 2, while 10.3.5
    // ends at the base record. It does not move up to another variant, so 12.0.0 finds nothing
    // although 12.1 exists.
    const Case cases[] = {
        {10, 2, 5, "two"}, {10, 3, 5, "base"}, {10, 0, 7, "base"}, {10, 2, 0, "two"},
        {12, 0, 0, nullptr}, {12, 1, 3, "only one"}, {13, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        const EntityConfig::Entity* record = m_config.GetEntity(c.type, c.variant, c.subtype);
        if (c.name == nullptr)
            EXPECT_EQ(record, nullptr) << c.type << "." << c.variant << "." << c.subtype;
        else
        {
            ASSERT_NE(record, nullptr) << c.type << "." << c.variant << "." << c.subtype;
            EXPECT_EQ(record->Name, c.name);
        }
    }
}

TEST_F(EntityConfigTest, AttributesAndChildrenFillTheRecord)
{
    // The unknown attribute is passed over without failing the load, and a second gibs element
    // does not replace the first. The words true and True are accepted for boss and bestiary, the
    // digit 1 for reroll.
    ASSERT_TRUE(LoadEntities(R"(
        <entity id="20" variant="1" subtype="2" name="Mole" shadowSize="35" collisionDamage="1.5" boss="true"
                bossID="4" champion="1" collisionRadius="13" collisionRadiusXMulti="2" collisionRadiusYMulti="0.5"
                collisionMass="30" numGridCollisionPoints="10" friction="0.85" baseHP="100" stageHP="12.5"
                shutdoors="0" portrait="3" anm2path="bosses/mole.anm2" gridCollision="ground" reroll="1"
                bestiary="True" bestiaryTransform="4,-8,0.75" bestiaryAnim="Idle" bestiaryOverlay="Eyes" unknown="x">
            <gibs amount="7" blood="1" bone="yes" gut="1" rock="1" />
            <gibs amount="99" />
            <preload id="1000" variant="4" subtype="1" path="gfx/dust.png" />
            <preload-snd id="30" />
            <preload-snd id="31" />
        </entity>
        <entity id="21" champion="true" bestiaryTransform="1,2" shadowSize="7.9" />)"));
    const EntityConfig::Entity* mole = m_config.GetEntity(20, 1, 2);
    ASSERT_NE(mole, nullptr);
    EXPECT_EQ(mole->Name, "Mole");
    // Shadow sizes are written in hundredths: 35 is stored as 0.35.
    EXPECT_FLOAT_EQ(mole->ShadowSize, 0.35f);
    EXPECT_FLOAT_EQ(mole->CollisionDamage, 1.5f);
    EXPECT_TRUE(mole->Boss);
    EXPECT_EQ(mole->BossId, 4);
    EXPECT_TRUE(mole->Champion);
    EXPECT_FLOAT_EQ(mole->CollisionRadius, 13.0f);
    EXPECT_FLOAT_EQ(mole->CollisionRadiusXMulti, 2.0f);
    EXPECT_FLOAT_EQ(mole->CollisionRadiusYMulti, 0.5f);
    EXPECT_FLOAT_EQ(mole->CollisionMass, 30.0f);
    EXPECT_EQ(mole->NumGridCollisionPoints, 10);
    EXPECT_FLOAT_EQ(mole->Friction, 0.85f);
    EXPECT_FLOAT_EQ(mole->BaseHP, 100.0f);
    EXPECT_FLOAT_EQ(mole->StageHP, 12.5f);
    EXPECT_FALSE(mole->ShutDoors);
    EXPECT_EQ(mole->Portrait, 3);
    // The stored path is the anm2root of the file followed by the attribute.
    EXPECT_EQ(mole->Anm2Path, "gfx/bosses/mole.anm2");
    EXPECT_EQ(mole->GridCollision, "ground");
    EXPECT_TRUE(mole->Reroll);
    EXPECT_TRUE(mole->Bestiary);
    EXPECT_FLOAT_EQ(mole->BestiaryOffsetX, 4.0f);
    EXPECT_FLOAT_EQ(mole->BestiaryOffsetY, -8.0f);
    EXPECT_FLOAT_EQ(mole->BestiaryScale, 0.75f);
    EXPECT_EQ(mole->BestiaryAnim, "Idle");
    EXPECT_EQ(mole->BestiaryOverlay, "Eyes");
    EXPECT_EQ(mole->GibAmount, 7);
    // The bits add up to 133. The word yes is not taken for true, so bone adds no bit.
    EXPECT_EQ(mole->GibFlags, 1u | 4u | 128u) << "blood, gut and rock";
    // Sounds go into a list of their own, so the one entity preload stands alone here.
    ASSERT_EQ(mole->Preloads.size(), 1u);
    EXPECT_EQ(mole->Preloads[0].Type, 1000);
    EXPECT_EQ(mole->Preloads[0].Variant, 4);
    EXPECT_EQ(mole->Preloads[0].SubType, 1);
    EXPECT_EQ(mole->Preloads[0].Path, "gfx/dust.png");
    EXPECT_EQ(mole->PreloadSounds, (std::vector<int32_t>{30, 31}));

    const EntityConfig::Entity* plain = m_config.GetEntity(21, 0, 0);
    ASSERT_NE(plain, nullptr);
    // The word true works for boss but not here, so this element has no champion although the
    // attribute is present.
    EXPECT_FALSE(plain->Champion) << "only the text 1";
    // The fraction is lost before the division: 7.9 becomes 7, and 7 / 100 is 0.07.
    EXPECT_FLOAT_EQ(plain->ShadowSize, 0.07f) << "an integer number of hundredths";
    // The transform counts only with all three numbers. With "1,2" nothing is applied, so the X
    // offset stays 0 and does not become 1.
    EXPECT_FLOAT_EQ(plain->BestiaryScale, 1.0f);
    EXPECT_FLOAT_EQ(plain->BestiaryOffsetX, 0.0f);
    // From here on the element names none of the attributes, so these are the defaults a record
    // starts with.
    EXPECT_TRUE(plain->ShutDoors);
    EXPECT_FLOAT_EQ(plain->CollisionRadius, 1.0f);
    // -1 marks a record without a portrait, which keeps 0 usable as a number.
    EXPECT_EQ(plain->Portrait, -1);
    EXPECT_TRUE(plain->Anm2Path.empty());
}

TEST_F(EntityConfigTest, ModRecordsMoveToTheNextFreeKey)
{
    ASSERT_TRUE(LoadEntities(R"(<entity id="20" name="a" /><entity id="21" name="b" /><entity id="5" name="c" />
                                <entity id="999" name="d" /><entity id="1001" name="e" />)"));
    // A second base load replaces the records it names and keeps the others, so 21 is still "b"
    // further down.
    ASSERT_TRUE(LoadEntities(R"(<entity id="20" name="base again" />)"));
    EXPECT_EQ(m_config.GetEntity(20, 0, 0)->Name, "base again") << "the base file overwrites";
    // With append a taken key is not overwritten. Type 20 steps past 21 to 22, while types 5 and
    // 1000 keep their type and take the next free variant. The first record of type 1000 finds its
    // key free and stays at variant 0.
    ASSERT_TRUE(LoadEntities(R"(<entity id="20" name="mod a" /><entity id="5" name="mod c" />
                                <entity id="999" name="mod d" /><entity id="1000" name="mod effect" />
                                <entity id="1000" name="mod effect 2" />)",
                             true, "mod.xml"));
    EXPECT_EQ(m_config.GetEntity(20, 0, 0)->Name, "base again");
    EXPECT_EQ(m_config.GetEntity(21, 0, 0)->Name, "b");
    EXPECT_EQ(m_config.GetEntity(22, 0, 0)->Name, "mod a");
    EXPECT_EQ(m_config.GetEntity(5, 0, 0)->Name, "c");
    EXPECT_EQ(m_config.GetEntity(5, 1, 0)->Name, "mod c");
    // The record with id 999 is read before any of type 1000 exists, so 1000 is passed over as a
    // rule and not because it is taken.
    EXPECT_EQ(m_config.GetEntity(1002, 0, 0)->Name, "mod d") << "past 1000 and the taken 1001";
    EXPECT_EQ(m_config.GetEntity(1000, 0, 0)->Name, "mod effect");
    EXPECT_EQ(m_config.GetEntity(1000, 1, 0)->Name, "mod effect 2");
    const EntityConfig::Entity* moved = m_config.GetEntity(22, 0, 0);
    // The Type in the record is changed along with the key, so whoever holds the record sees 22
    // and not the 20 from the file.
    EXPECT_EQ(moved->Type, 22);
}

TEST_F(EntityConfigTest, RerollCandidatesExcludeBosses)
{
    // A given gridCollision decides: 10 is ground, and 13 is not, in spite of its 4 points.
    // Without one the number of points decides, which makes 11 ground and 12 not. Record 14 drops
    // out as a boss and 15 because it has no reroll attribute.
    ASSERT_TRUE(LoadEntities(R"(<entity id="10" reroll="1" gridCollision="ground" baseHP="3" />
                                <entity id="11" reroll="1" numGridCollisionPoints="4" />
                                <entity id="12" reroll="1" />
                                <entity id="13" reroll="1" gridCollision="walls" numGridCollisionPoints="4" />
                                <entity id="14" reroll="1" boss="1" gridCollision="ground" />
                                <entity id="15" gridCollision="ground" />)"));
    ASSERT_EQ(m_config.GetGroundRerolls().size(), 2u);
    // The lists keep the order of the file.
    EXPECT_EQ(m_config.GetGroundRerolls()[0].Type, 10);
    EXPECT_FLOAT_EQ(m_config.GetGroundRerolls()[0].BaseHP, 3.0f);
    EXPECT_EQ(m_config.GetGroundRerolls()[1].Type, 11);
    ASSERT_EQ(m_config.GetNonGroundRerolls().size(), 2u);
    EXPECT_EQ(m_config.GetNonGroundRerolls()[0].Type, 12);
    EXPECT_EQ(m_config.GetNonGroundRerolls()[1].Type, 13);
}

TEST_F(EntityConfigTest, BadFilesAreReportedAndLeaveTheStoreUsable)
{
    ASSERT_TRUE(LoadEntities(R"(<entity id="10" name="kept" />)"));
    {
        CapturedLog log;
        // Load returns true even for a broken file and reports the trouble only in the log. It
        // returns false for a file that is missing, as further down, so callers cannot take true
        // as proof that records were read.
        EXPECT_TRUE(m_config.Load(Write("broken.xml", "<entities version=\"5\"><entity id=\"11\" </entities>").c_str(),
                                  true));
        // The path and the position depend on the run, so the message is checked in pieces.
        const std::string text = log.Text();
        EXPECT_NE(text.find("[err] Error when parsing xml file "), std::string::npos);
        EXPECT_NE(text.find("broken.xml with the following error: "), std::string::npos);
        EXPECT_NE(text.find(", at position: "), std::string::npos);
    }
    EXPECT_EQ(m_config.GetEntity(10, 0, 0)->Name, "kept");
    EXPECT_EQ(m_config.GetEntity(11, 0, 0), nullptr);
    {
        CapturedLog log;
        EXPECT_TRUE(m_config.Load(Write("other.xml", "<monsters />").c_str(), false));
        EXPECT_TRUE(log.Contains("Could not find root node 'entities' in "));
        EXPECT_TRUE(LoadEntities("<entity id=\"12\" />", false, "old.xml"));
    }
    {
        CapturedLog log;
        EXPECT_TRUE(m_config.Load(Write("v4.xml", "<entities version=\"4\"><entity id=\"13\" /></entities>").c_str(),
                                  false));
        EXPECT_TRUE(log.Contains("Invalid version 4 for "));
        EXPECT_NE(m_config.GetEntity(13, 0, 0), nullptr) << "read all the same";
    }
    EXPECT_FALSE(m_config.Load((m_dir / "missing.xml").c_str(), false));
    // Record 10 has outlived several loads with append off: a base load does not empty the store
    // first.
    EXPECT_NE(m_config.GetEntity(10, 0, 0), nullptr);

    std::string deep = "<entities version=\"5\">";
    // 5000 elements are opened and none is closed. The loader has to stop at a depth limit,
    // because work that recurses once per level could exhaust the stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    CapturedLog log;
    EXPECT_TRUE(m_config.Load(Write("deep.xml", deep).c_str(), false));
    EXPECT_TRUE(log.Contains("nested too deeply"));
}

TEST_F(EntityConfigTest, PreloadingMarksTheRecordAndTheRecordsItNames)
{
    ASSERT_TRUE(LoadEntities(R"(<entity id="20"><preload id="1000" variant="4" /><preload id="30" /></entity>
                                <entity id="1000" variant="0" /><entity id="30"><preload id="20" /></entity>
                                <entity id="40" />)"));
    // Record 20 names 30, and 30 names 20 again. A record therefore has to be marked before the
    // ones it names are followed, or the walk would never end.
    m_config.PreloadSounds(m_config.GetEntity(20, 0, 0));
    EXPECT_TRUE(m_config.GetEntity(20, 0, 0)->Preloaded);
    EXPECT_TRUE(m_config.GetEntity(1000, 0, 0)->Preloaded) << "variant 4 falls back to variant 0";
    EXPECT_TRUE(m_config.GetEntity(30, 0, 0)->Preloaded) << "records naming each other end the walk";
    EXPECT_FALSE(m_config.GetEntity(40, 0, 0)->Preloaded);
    m_config.ResetPreloadFlags();
    EXPECT_FALSE(m_config.GetEntity(20, 0, 0)->Preloaded);
    // GetEntity returns null for an unknown key, so its result can be passed on unchecked only
    // because null is accepted here.
    m_config.PreloadSounds(nullptr);
}

TEST_F(EntityConfigTest, PreloadingLoadsTheSpritesheetsImagesAndSoundsARecordNames)
{
    // The images come from the bundled resources, while the two XML files lie in the temporary
    // folder.
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    Manager manager;
    // Points at a local object, so it has to be reset before the test returns.
    g_Manager = &manager;
    // The Manager brings a store of its own; this test reads the fixture's.
    SetEntityConfig(&m_config);
    ASSERT_TRUE(manager.GetSFXManager().LoadXml(Write("sounds.xml", R"(<sounds><sound id="5" name="Known" /></sounds>)").c_str(), false));
    // Taken after the sounds file has been read, so the differences below come from the preloading
    // alone.
    const int loaded = manager.GetSFXManager().GetLoadCount();
    ASSERT_TRUE(LoadEntities(R"(<entity id="20" anm2path="monsters/fly.anm2">
                                    <preload path="gfx/shadow.png" /><preload path="gfx/missing.png" />
                                    <preload-snd id="5" /><preload-snd id="7" /><preload-snd id="0" />
                                </entity>)"));
    CapturedLog log;
    m_config.PreloadSounds(m_config.GetEntity(20, 0, 0));

    // The record itself names only the last of these. The other two are the sheets of its anm2
    // file, which shows that preloading opens that file and follows it.
    for (const char* sheet : {"gfx/monsters/fly.png", "gfx/shared/shadow.png", "gfx/shadow.png"})
        EXPECT_TRUE(g_AnmCache.HasImage(sheet)) << sheet;
    EXPECT_FALSE(g_AnmCache.HasImage("gfx/missing.png")) << "a failed load keeps nothing";
    EXPECT_TRUE(log.Contains("Preload sound 7.\n"));
    EXPECT_FALSE(log.Contains("Preload sound 5.\n")) << "read with the sounds file already";
    EXPECT_FALSE(log.Contains("Preload sound 0.\n"));
    // Sound 7 is the one new load, although the sounds file does not list it: 5 was there before
    // and 0 is skipped.
    EXPECT_EQ(manager.GetSFXManager().GetLoadCount(), loaded + 1);

    // The record's Preloaded mark stops the second call, so nothing is loaded or counted again.
    m_config.PreloadSounds(m_config.GetEntity(20, 0, 0));
    EXPECT_EQ(manager.GetSFXManager().GetLoadCount(), loaded + 1) << "once per record";
    g_AnmCache.PurgeUnusedImages();
    EXPECT_FALSE(g_AnmCache.HasImage("gfx/shadow.png")) << "only the cache held it";
    // The image cache is global like the manager pointer, so both are reset here and do not carry
    // over into the next test.
    g_AnmCache.Shutdown();
    g_Manager = nullptr;
}

TEST_F(EntityConfigTest, BossColoursPatchExactRecordsInIndexOrder)
{
    ASSERT_TRUE(LoadEntities(R"(<entity id="20" boss="1" /><entity id="21" boss="1" />)"));
    CapturedLog log;
    // The colours are written as 2, 1, 1 and must come out as 1, 1, 2. A missing scale counts as
    // 1.0, which tells the two entries of index 1 apart: the plain one came first.
    ASSERT_TRUE(m_config.LoadBossColors(Write("bosscolors.xml", R"(<bosscolors version="0">
        <boss id="20" variant="0">
            <color idx="2" scale="1.2" hp="1.5" /><color idx="1" /><color idx="1" scale="0.5" />
        </boss>
        <boss id="20" variant="3"><color idx="9" /></boss>
        <boss id="21"><color idx="9" /></boss>
    </bosscolors>)").c_str()));
    const auto& colors = m_config.GetEntity(20, 0, 0)->BossColors;
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0].Index, 1);
    EXPECT_FLOAT_EQ(colors[0].Scale, 1.0f);
    EXPECT_FLOAT_EQ(colors[1].Scale, 0.5f) << "equal indexes keep file order";
    EXPECT_EQ(colors[2].Index, 2);
    EXPECT_FLOAT_EQ(colors[2].Scale, 1.2f);
    EXPECT_FLOAT_EQ(colors[2].HitPointFactor, 1.5f);
    // A lookup of 20.3 would fall back to variant 0, but patching does not: the colours of an
    // unknown variant are reported and dropped, and do not land on the base record.
    EXPECT_TRUE(log.Contains("Cannot patch boss colors for Entity 20.3\n"));
    // Record 21 has variant 0, yet a boss element without the attribute is not read as meaning 0.
    EXPECT_TRUE(m_config.GetEntity(21, 0, 0)->BossColors.empty()) << "no variant: not applied";
    EXPECT_FALSE(m_config.LoadBossColors((m_dir / "none.xml").c_str()));
}

TEST_F(EntityConfigTest, PlayersFillTheBaseTableOrAppend)
{
    std::string players = R"(<players root="gfx/c/" portraitroot="p/" nameimageroot="n/" bigportraitroot="b/">)";
    // This writes nineteen players, 0 to 18, one more than the base table holds; the element added
    // below repeats id 9.
    for (int id = 0; id <= 18; ++id)
        players += "<player id=\"" + std::to_string(id) + "\" name=\"P" + std::to_string(id) + "\" />";
    players += R"(<player id="9" name="Nine" skin="nine.png" portrait="nine.png" nameimage="nine.png"
                         bigportrait="nine.png" costume="4" hp="3" armor="1" black="2" coins="5" bombs="1" keys="2"
                         card="7" pill="8" canShoot="false" items="12,,40" trinket="6" skinColor="2">
                     <hair gfx="h0.png" /><other gfx="h1.png" />
                 </player></players>)";
    ASSERT_TRUE(PlayerConfig::Load(Write("players.xml", players).c_str(), false));
    // The base table has 18 places, so id 18 is dropped.
    ASSERT_EQ(m_config.Players.size(), 18u);
    EXPECT_EQ(PlayerConfig::GetPlayer(17).Name, "P17");
    const PlayerConfig& nine = PlayerConfig::GetPlayer(9);
    // A later element with the same id replaces the earlier one, so "P9" is gone.
    EXPECT_EQ(nine.Name, "Nine");
    EXPECT_EQ(nine.Skin, "gfx/c/nine.png");
    EXPECT_EQ(nine.Portrait, "p/nine.png");
    EXPECT_EQ(nine.NameImage, "n/nine.png");
    EXPECT_EQ(nine.BigPortrait, "b/nine.png");
    EXPECT_EQ(nine.Costume, 4);
    EXPECT_EQ(nine.Black, 2);
    EXPECT_EQ(nine.Pill, 8);
    EXPECT_FALSE(nine.CanShoot);
    // The empty place between the two commas is kept as 0 and not left out.
    EXPECT_EQ(nine.Items, (std::vector<int32_t>{12, 0, 40}));
    EXPECT_EQ(nine.SkinColor, 2);
    // Each child element adds its gfx, whatever its tag is called, with the players' root in
    // front.
    EXPECT_EQ(m_config.HairGraphics, (std::vector<std::string>{"gfx/c/h0.png", "gfx/c/h1.png"}));
    EXPECT_TRUE(PlayerConfig::GetPlayer(0).CanShoot);
    EXPECT_EQ(PlayerConfig::GetPlayer(0).Costume, -1);

    ASSERT_TRUE(PlayerConfig::Load(Write("mod.xml", "<players><player id=\"3\" name=\"Extra\" /></players>").c_str(),
                                   true));
    ASSERT_EQ(m_config.Players.size(), 19u);
    // Appending ignores the id in the file: the entry goes to the end, and its Id becomes its
    // index, 18. Player 3 of the base table stays as it was.
    EXPECT_EQ(PlayerConfig::GetPlayer(18).Name, "Extra");
    EXPECT_EQ(PlayerConfig::GetPlayer(18).Id, 18);
    EXPECT_EQ(PlayerConfig::GetPlayer(3).Name, "P3");

    CapturedLog log;
    // An id outside the table gives a record with Id -1 and a log line, so callers can read the
    // result without a null check.
    EXPECT_EQ(PlayerConfig::GetPlayer(19).Id, -1);
    EXPECT_EQ(PlayerConfig::GetPlayer(-1).Id, -1);
    EXPECT_TRUE(log.Contains("PlayerID out of bounds\n"));
    EXPECT_FALSE(PlayerConfig::Load((m_dir / "none.xml").c_str(), false));
    // A load that fails leaves the table as it was, the appended player included.
    EXPECT_EQ(m_config.Players.size(), 19u);
}

TEST_F(EntityConfigTest, HairWrapsAroundAndMayBeMissing)
{
    {
        CapturedLog log;
        // With no hair there is nothing to wrap around, and a remainder by 0 is undefined, so the
        // empty list needs an answer of its own.
        EXPECT_EQ(PlayerConfig::GetHairGraphics(3), "");
        EXPECT_TRUE(log.Contains("Player9 has no hair!\n"));
    }
    for (int i = 0; i < 64; ++i)
        m_config.HairGraphics.push_back("hair" + std::to_string(i));
    // 130 - 2 * 64 = 2. For -1 the remainder in C++ is -1 as well, so negative numbers need an
    // extra step to reach the last entry, 63.
    EXPECT_EQ(PlayerConfig::GetHairGraphics(130), "hair2");
    EXPECT_EQ(PlayerConfig::GetHairGraphics(-1), "hair63");
}

TEST_F(EntityConfigTest, BabiesSitAtTheirIds)
{
    CapturedLog log;
    ASSERT_TRUE(PlayerConfig::LoadBabies(Write("babies.xml", R"(<babies root="gfx/b/">
        <baby id="0" name="Zero" skin="zero.png" achievement="5" />
        <baby id="-1" name="Skipped" />
        <baby id="2" name="Two" />
        <baby id="99999999" name="Far" />
    </babies>)").c_str()));
    // The list reaches up to the highest accepted id, 2, which makes three places. The gap at 1 is
    // filled by a record with Id -1, and the baby with id -1 is skipped.
    ASSERT_EQ(m_config.Babies.size(), 3u);
    EXPECT_EQ(m_config.Babies[0].Name, "Zero");
    EXPECT_EQ(m_config.Babies[0].Skin, "gfx/b/zero.png");
    EXPECT_EQ(m_config.Babies[0].Achievement, 5);
    EXPECT_EQ(m_config.Babies[1].Id, -1);
    EXPECT_EQ(m_config.Babies[2].Name, "Two");
    // The list grows to fit an id, so a stray number like this one would ask for a hundred million
    // records if it were not refused.
    EXPECT_TRUE(log.Contains("Baby id 99999999 is out of range"));
}

TEST_F(EntityConfigTest, TheBundledContentLoadsCleanly)
{
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    CapturedLog log;
    // Bare names are found below the resource root set above.
    ASSERT_TRUE(m_config.Load("entities2.xml", false));
    // Has to follow the entities, since colours are added only to records that exist.
    ASSERT_TRUE(m_config.LoadBossColors("bosscolors.xml"));
    ASSERT_TRUE(PlayerConfig::Load("players.xml", false));
    ASSERT_TRUE(PlayerConfig::LoadBabies("babies.xml"));
    // The whole log is printed on failure, so the offending line can be seen.
    EXPECT_EQ(log.Text().find("[err]"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("Could not"), std::string::npos) << log.Text();
    // Pairs of type and variant. Because lookups fall back to variant 0, the rows 5.20 and 1000.15
    // would pass on a base record too.
    const int32_t kinds[][2] = {{1, 0}, {2, 0},  {3, 0},  {4, 0},    {5, 20},   {6, 0},
                                {7, 0}, {8, 0},  {9, 0},  {10, 0},   {1000, 15}, {9001, 0}};
    for (const auto& [type, variant] : kinds)
        EXPECT_NE(m_config.GetEntity(type, variant, 0), nullptr) << type << "." << variant;
    EXPECT_EQ(m_config.GetEntity(20, 0, 0)->BossColors.size(), 2u);
    EXPECT_EQ(m_config.Players.size(), 18u);
    EXPECT_FALSE(m_config.HairGraphics.empty());
    EXPECT_FALSE(m_config.Babies.empty());
}

} // namespace
