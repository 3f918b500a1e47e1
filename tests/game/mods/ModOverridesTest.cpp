/*
 * Checks how files of enabled mods replace or extend the game's own: pictures, stage rooms, item
 * pools, items and challenges. The first tests scan a temporary folder with a mod manager of their
 * own and ask it for paths, rooms or pools. The ModContentTest cases start the whole program with
 * the global manager, and the last test scans a copy of the example mods. Throughout, mods count
 * in the order of their names, and a disable.it file takes a mod out. The global file manager, mod
 * path and host outlive a test, so the tests that use them put them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../app/ManagerTestSupport.h"
#include "../room/RoomFixtures.h"
#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "TempDir.h"
#include "TestDataDir.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/ModProgramHost.h"
#include "app/SaveDataPaths.h"
#include "core/ResourcePaths.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "mods/ModManager.h"
#include "room/RoomConfig.h"

namespace {

using namespace room_fixtures;

// The name given here, and not the folder, decides the mod's place in the order.
std::string NamedMetadata(const std::string& name)
{
    return "<metadata><name>" + name + "</name><version>1</version></metadata>";
}

// Builds a stage file whose rooms have consecutive variants: Rooms(4, 100) gives 100, 101, 102 and
// 103. A count of 0 gives a well-formed file without rooms.
std::string Rooms(int count, int firstVariant)
{
    std::vector<CompiledRoom> rooms;
    for (int i = 0; i < count; ++i)
        rooms.push_back(MakeRoom(Plan().Type(1).Variant(firstVariant + i)));
    return StageFile(rooms);
}

// Tests here use their own ModManager in place of the global one. The file manager is still
// global, so it is cleared before and after each test, which also drops a resource root that
// points into a deleted temporary folder.
class ModOverridesTest : public ::testing::Test
{
protected:
    void SetUp() override { ZIRK::Filesys::g_FileManager.Clear(); }
    void TearDown() override
    {
        m_manager.ClearMods();
        ZIRK::Filesys::g_FileManager.Clear();
    }

    void AddMod(const std::string& folder, const std::string& name)
    {
        m_mods.WriteFile(folder + "/metadata.xml", NamedMetadata(name));
    }

    CapturedLog m_log;
    TempDir m_mods;
    ModManager m_manager;
};

TEST_F(ModOverridesTest, TheFirstEnabledModByNameServesAPicture)
{
    // The folder names sort the other way round from the mod names, so an order taken from the
    // folders would fail.
    AddMod("zed", "A first");
    AddMod("alpha", "B second");
    // This name would come first, so the mod would serve the shared picture if disabling it had no
    // effect.
    AddMod("off", "0 disabled");
    m_mods.WriteFile("off/disable.it", "");
    // The content of the picture does not matter, as only the resolved path is compared.
    for (const char* folder : {"zed", "alpha", "off"})
        m_mods.WriteFile(std::string(folder) + "/resources/gfx/shared.png", folder);
    m_mods.WriteFile("alpha/resources/gfx/only.png", "alpha");
    m_mods.WriteFile("off/resources/gfx/hidden.png", "off");

    EXPECT_EQ(m_manager.ResolveResourcePath("gfx/shared.png"), "gfx/shared.png") << "no mod scanned yet";
    m_manager.ScanMods(m_mods.Path(), true);
    EXPECT_EQ(m_manager.ResolveResourcePath("gfx/shared.png"), m_mods.Path() + "zed/resources/gfx/shared.png");
    EXPECT_EQ(m_manager.ResolveResourcePath("gfx/only.png"), m_mods.Path() + "alpha/resources/gfx/only.png");
    // A path that no enabled mod serves comes back unchanged, so the caller can go on to the
    // game's own file.
    EXPECT_EQ(m_manager.ResolveResourcePath("gfx/hidden.png"), "gfx/hidden.png");
    EXPECT_EQ(m_manager.ResolveResourcePath("gfx/none.png"), "gfx/none.png");
}

// Rooms follow the game's in mod order; a damaged file leaves only its own mod out, while a
// file that is no stage room file at all ends the mods' rooms of the stage.
TEST_F(ModOverridesTest, ModStageFilesAppendRoomsInModOrderUntilOneIsNoStageFile)
{
    TempDir resources;
    resources.WriteFile("stages.xml", "<stages root=\"rooms/\"><stage id=\"1\" name=\"one\" path=\"one.xml\"/></stages>");
    resources.WriteFile("rooms/one.stb", Rooms(4, 100));
    ZIRK::Filesys::g_FileManager.SetResourceRoot(resources.Path().c_str());
    AddMod("first", "First");
    m_mods.WriteFile("first/content/rooms/one.stb", Rooms(3, 200));
    AddMod("second", "Second");
    std::string damaged = Rooms(2, 300);
    // Five bytes are cut from the end, so the header is intact but the data for the last room runs
    // out.
    m_mods.WriteFile("second/content/rooms/one.stb", damaged.substr(0, damaged.size() - 5));
    // The name sorts between Second and Third, so an empty file in the middle has to let the later
    // mods through.
    AddMod("zero", "Second zero");
    m_mods.WriteFile("zero/content/rooms/one.stb", Rooms(0, 0));
    AddMod("third", "Third");
    m_mods.WriteFile("third/content/rooms/one.stb", Rooms(5, 400));
    // The name falls after Third and before Zed, so one mod is read before the wrong file and one
    // would follow it.
    AddMod("tag", "Thorn wrong");
    // Only the first four bytes change; the room behind them is well formed, so the header alone
    // is the reason for the refusal.
    m_mods.WriteFile("tag/content/rooms/one.stb", "STB0" + Rooms(1, 500).substr(4));
    AddMod("fourth", "Zed");
    m_mods.WriteFile("fourth/content/rooms/one.stb", Rooms(6, 600));
    m_manager.ScanMods(m_mods.Path(), true);

    RoomConfig config;
    // The loader lambda captures nothing, so it reaches this fixture's manager through a static
    // pointer, which is set again on each run because the fixture is new.
    static ModManager* s_manager = nullptr;
    s_manager = &m_manager;
    config.SetAddedRoomsLoader([](RoomConfig& rooms, StageID stageID) { s_manager->LoadStageRooms(rooms, stageID); });
    ASSERT_TRUE(config.LoadStages("stages.xml"));
    ASSERT_TRUE(config.LoadStage(1));
    const RoomStage& slot = *config.GetStage(1);
    // 4 rooms of the game, 3 of First and 5 of Third. Second, Second zero, Thorn wrong and Zed add
    // none.
    ASSERT_EQ(slot.RoomCount, 12u);
    std::vector<int> variants;
    for (const RoomLayout& layout : slot.Rooms)
        variants.push_back(layout.Variant);
    EXPECT_EQ(variants, (std::vector<int>{100, 101, 102, 103, 200, 201, 202, 400, 401, 402, 403, 404}));
    EXPECT_TRUE(m_log.Contains("[ModManager] load stage 1: one\n")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("reallocate 3 rooms.")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("reallocate 5 rooms.")) << m_log.Text();
    // An empty file must not cause the room list to be resized.
    EXPECT_FALSE(m_log.Contains("reallocate 0 rooms.")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("bad room config header in " + m_mods.Path() + "tag/content/rooms/one.stb"))
        << m_log.Text();
    EXPECT_FALSE(m_log.Contains("reallocate 6 rooms.")) << "no mod after it adds rooms";

    // This store has no loader set, which shows that the mods' rooms come in only through that
    // hook and not through the stage file reader.
    RoomConfig alone;
    ASSERT_TRUE(alone.LoadStages("stages.xml"));
    ASSERT_TRUE(alone.LoadStage(1));
    EXPECT_EQ(alone.GetStage(1)->RoomCount, 4u) << "a store without the mods' loader keeps its own rooms";
}

TEST_F(ModOverridesTest, ARunsItemPoolsTakeTheEnabledModsPoolsAfterTheGamesInModOrder)
{
    const std::string items = "<items version=\"1\"><passive id=\"1\" /><passive id=\"2\" /><passive id=\"3\" />"
                              "<passive id=\"4\" /></items>";
    ItemConfig config;
    // The item store knows the four ids that the pool files name, so an id missing from the result
    // is missing because of the mod order or disabling.
    config.ReadItems("items.xml", items.data(), items.size(), nullptr);
    TempDir resources;
    resources.WriteFile("itempools.xml", "<ItemPools><Pool Name=\"treasure\"><Item Id=\"1\" /></Pool></ItemPools>");
    AddMod("late", "B late");
    m_mods.WriteFile("late/content/itempools.xml", "<ItemPools><Pool Name=\"treasure\"><Item Id=\"3\" /></Pool></ItemPools>");
    AddMod("early", "A early");
    m_mods.WriteFile("early/content/itempools.xml",
                     "<ItemPools><Pool Name=\"treasure\"><Item Id=\"2\" /></Pool></ItemPools>");
    AddMod("off", "0 off");
    // The disabled mod's item 4 would otherwise come straight after the game's item 1.
    m_mods.WriteFile("off/disable.it", "");
    m_mods.WriteFile("off/content/itempools.xml", "<ItemPools><Pool Name=\"treasure\"><Item Id=\"4\" /></Pool></ItemPools>");
    m_manager.ScanMods(m_mods.Path(), true);

    ItemPool pools;
    pools.SetConfig(&config);
    // Init reads the game's file first and then calls the function, which lets the manager append
    // the pools of the scanned mods.
    pools.Init(7, (resources.Path() + "itempools.xml").c_str(),
               [this](ItemPool& added) { m_manager.LoadItemPools(added); });
    std::vector<int32_t> treasure;
    for (const ItemPool::PoolItem& item : pools.GetPool(0)->Items)
        treasure.push_back(item.ID);
    // Item 2 is from A early and item 3 from B late, though B late was written first.
    EXPECT_EQ(treasure, (std::vector<int32_t>{1, 2, 3}));
}

// Ids in a mod's file are local to that mod. Both mods use passive id 1 here, and their id maps
// have to lead to two different items in the shared store.
TEST(ModContentTest, ItemFilesAppendWithEachModsIdMaps)
{
    ManagerFixture fixture;
    ModProgramHost host;
    ModManager::InstallProgramHost(&host);
    TempDir mods;
    std::snprintf(ModDataPath, sizeof(ModDataPath), "%s", mods.Path().c_str());
    // Beta is written first, but entry 0 must still be Alpha.
    mods.WriteFile("beta/metadata.xml", NamedMetadata("Beta"));
    mods.WriteFile("beta/content/items.xml",
                   "<items version=\"1\"><passive id=\"1\" name=\"Beta Charm\" /><trinket id=\"3\" name=\"Beta Pin\" /></items>");
    mods.WriteFile("alpha/metadata.xml", NamedMetadata("Alpha"));
    mods.WriteFile("alpha/content/items.xml",
                   "<items version=\"1\"><passive id=\"1\" name=\"Alpha Charm\" /><active id=\"2\" name=\"Alpha Rod\" /></items>");
    mods.WriteFile("alpha/content/challenges.xml", "<challenges version=\"1\"><challenge name=\"Alpha Trial\" /></challenges>");
    mods.WriteFile("alpha/main.lua", "");

    Manager& manager = fixture.Start();
    const ItemConfig& items = manager.GetItemConfig();
    const auto& entries = g_ModManager.GetMods();
    ASSERT_EQ(entries.size(), 2u);
    const ModEntry& alpha = *entries[0];
    const ModEntry& beta = *entries[1];
    ASSERT_EQ(alpha.Name, "Alpha");
    // The first global number is read from the map and not fixed, so the test does not depend on
    // how many items the game has.
    const int32_t alphaCharm = alpha.IdMaps.Collectibles.at(1);
    EXPECT_EQ(alpha.IdMaps.Collectibles.at(2), alphaCharm + 1);
    // Alpha takes two numbers, for its ids 1 and 2, so Beta's id 1 gets the one after them.
    EXPECT_EQ(beta.IdMaps.Collectibles.at(1), alphaCharm + 2) << "the second mod's items follow the first's";
    EXPECT_EQ(items.GetCollectible(alphaCharm)->Name, "Alpha Charm");
    EXPECT_EQ(items.GetCollectible(alphaCharm + 2)->Name, "Beta Charm");
    EXPECT_EQ(items.GetTrinket(beta.IdMaps.Trinkets.at(3))->Name, "Beta Pin");
    // The added challenge is the last in the list.
    EXPECT_EQ(manager.GetChallenge(manager.GetChallengeCount() - 1).name, "Alpha Trial");
    // The manager is global while the host and the folder are local, so the mods, the host pointer
    // and the path are cleared before these go out of scope.
    g_ModManager.ClearMods();
    ModManager::InstallProgramHost(nullptr);
    ModDataPath[0] = '\0';
}

// A mod that brings an item pool and a stage room file: the run's treasure pool draws the mod's
// heavy entry, and the first stage's rooms hold the mod's room after the game's own.
TEST(ModContentTest, AModsItemPoolAndStageRoomReachTheRun)
{
    ManagerFixture fixture;
    // This test needs the real stages, rooms and items for a run, so the built resources are
    // linked into the working folder before the program starts.
    std::filesystem::create_directory_symlink(BuildDir() + "/resources", fixture.m_work / "resources");
    ModProgramHost host;
    ModManager::InstallProgramHost(&host);
    TempDir mods;
    std::snprintf(ModDataPath, sizeof(ModDataPath), "%s", mods.Path().c_str());
    mods.WriteFile("pools/metadata.xml", NamedMetadata("Pools"));
    mods.WriteFile("pools/content/rooms/01.rootcellar.stb", Rooms(1, 9999));
    Manager& manager = fixture.Start();
    int32_t item = 0;
    // Takes the first passive item the game has, so the test does not rely on a particular id. If
    // none is found, item stays 0 and the assertion below stops the test.
    for (int32_t id = 1; id < 600 && item == 0; ++id)
    {
        const ItemConfig::Item* config = manager.GetItemConfig().GetCollectible(id);
        if (config != nullptr && config->Type == ItemConfig::ITEM_PASSIVE)
            item = id;
    }
    ASSERT_NE(item, 0);
    // The pools are read at each run start, so the file may come after the program started.
    mods.WriteFile("pools/content/itempools.xml", "<ItemPools><Pool Name=\"treasure\"><Item Id=\"" +
                                                      std::to_string(item) +
                                                      "\" Weight=\"100000000\" /></Pool></ItemPools>");
    Seeds seeds;
    seeds.InitFromStartSeed(20261216);
    ASSERT_TRUE(g_Game->StartNewRun(0, 0, 0, seeds));
    // The huge weight makes this entry outweigh the rest of the treasure pool, so the draw for
    // this seed gives the mod's item.
    EXPECT_EQ(g_Game->GetItemPool().GetCollectible(0, false, 777), item);
    const RoomConfig::Room* room = g_Game->GetRoomConfig().GetRoomByStageTypeAndVariant(1, 1, 9999);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->StageID, 1);
    const RoomStage& stage = *g_Game->GetRoomConfig().GetStage(1);
    // The addresses are compared, so this must be the very room the lookup returned, stored last
    // in the stage.
    EXPECT_EQ(&stage.Rooms.back(), room) << "after the game's own rooms";
    // The run ends before the program stops, and the mods are cleared only after that.
    g_Game->Exit(false);
    fixture.Stop();
    g_ModManager.ClearMods();
    ModManager::InstallProgramHost(nullptr);
    ModDataPath[0] = '\0';
}

} // namespace

namespace {

// The example mods are loaded like a player's would be, so a broken file among them fails here.
// The lantern mod both replaces an existing item picture and brings an item with its own.
TEST(ShippedModsTest, TheExampleModsScanAndTheLanternModRepaintsAndAddsALantern)
{
    CapturedLog log;
    ZIRK::Filesys::g_FileManager.Clear();
    TempDir mods;
    // Scanning a copy keeps the test from touching the mods in the source tree.
    std::filesystem::copy(TestDataDir() + "/../../mods", mods.Path(),
                          std::filesystem::copy_options::recursive);
    ModManager manager;
    manager.ScanMods(mods.Path(), true);
    ASSERT_EQ(manager.GetMods().size(), 2u);
    EXPECT_EQ(manager.GetMods()[0]->Name, "Lantern Mod");
    EXPECT_EQ(manager.GetMods()[1]->Name, "Sample Mod");
    EXPECT_EQ(manager.ResolveResourcePath("gfx/items/collectibles/collectible_001.png"),
              mods.Path() + "lantern/resources/gfx/items/collectibles/collectible_001.png");
    const std::vector<std::string> itemFiles = manager.FindContentFiles("items.xml");
    // Just one of the two mods has an items file, so the list must hold that path alone.
    ASSERT_EQ(itemFiles, std::vector<std::string>{mods.Path() + "lantern/content/items.xml"});

    ItemConfig items;
    items.Reset();
    ItemConfig::ModIdMaps maps;
    ASSERT_TRUE(items.LoadItems(itemFiles[0].c_str(), &maps));
    // The lantern has id 1 in its own file; the map gives its number in the item store.
    const ItemConfig::Item* lantern = items.GetCollectible(maps.Collectibles.at(1));
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->Name, "Glass Lantern");
    // The new item's picture is found by the same lookup as a replaced one, so it too resolves
    // into the mod's folder.
    EXPECT_EQ(manager.ResolveResourcePath(lantern->GfxFileName), mods.Path() + "lantern/resources/" + lantern->GfxFileName);
    EXPECT_FALSE(log.Contains("[err]")) << log.Text();
    manager.ClearMods();
}

} // namespace
