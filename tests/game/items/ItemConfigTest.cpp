/*
 * Checks how ItemConfig turns XML into its tables of collectibles, trinkets, cards, pill effects
 * and null items. The helpers wrap a fragment in its root element and pass it to the reader as
 * text, so almost no test touches the disk. Game files fill fixed slots by id, whereas mod files
 * are appended behind them and their ids are translated through ModIdMaps. Costumes are read after
 * the items they attach to. A CapturedLog stands in the tests that also check the messages for bad
 * input.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "items/ItemConfig.h"

namespace {

// Without maps the text is read as the game's own file, which clears earlier entries; with maps it
// is read as a mod file, which appends. The root can be replaced to test other headers, but it
// must still open an items element because the closing tag is fixed.
void ReadItems(ItemConfig& config, const std::string& body, ItemConfig::ModIdMaps* maps = nullptr,
               const std::string& root = "<items version=\"1\" gfxroot=\"gfx/items/\">")
{
    const std::string text = root + body + "</items>";
    config.ReadItems("items.xml", text.data(), text.size(), maps);
}

// The maps must be the ones filled by the matching ReadItems call, as they tell which table slot a
// mod's costume id refers to.
void ReadCostumes(ItemConfig& config, const std::string& body, ItemConfig::ModIdMaps* maps = nullptr)
{
    const std::string text = "<costumes anm2root=\"gfx/characters/\">" + body + "</costumes>";
    config.ReadCostumes("costumes2.xml", text.data(), text.size(), maps);
}

// Pocket items need no id map: the flag alone decides between storing by id and appending.
void ReadPocket(ItemConfig& config, const std::string& body, bool fromMod = false)
{
    const std::string text = "<pocketitems>" + body + "</pocketitems>";
    config.ReadPocketItems("pocketitems.xml", text.data(), text.size(), fromMod);
}

TEST(ItemConfigTest, ResetSizesTheTablesAndMakesTheNullItems)
{
    ItemConfig config;
    // 553 slots hold ids 0 to 552, so 552 is the highest valid id. An empty slot and an id outside
    // the table both give null, as the last three checks show.
    EXPECT_EQ(config.GetCollectibles().size(), 553u);
    EXPECT_EQ(config.GetTrinkets().size(), 129u);
    EXPECT_EQ(config.GetCards().size(), 55u);
    EXPECT_EQ(config.GetPillEffects().size(), 47u);
    ASSERT_EQ(config.GetNullItems().size(), 45u);
    const ItemConfig::Item* last = config.GetNullItem(44);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsNull());
    EXPECT_EQ(last->ID, 44);
    EXPECT_EQ(last->AchievementID, 0);
    EXPECT_EQ(config.GetCollectible(1), nullptr);
    EXPECT_EQ(config.GetCollectible(-1), nullptr);
    EXPECT_EQ(config.GetCollectible(553), nullptr);
}

TEST(ItemConfigTest, CacheAttributeWords)
{
    struct Case
    {
        const char* cache;
        uint32_t flags;
        bool logsInvalid;
    };
    // The words map to single bits that are combined. "damage" is 0x1, so "damage range luck" is
    // 0x400 + 0x8 + 0x1 = 0x409. The eight words in the last row give the eight other bits, 0x3F6.
    // An unknown word is logged and skipped, and the known ones still count.
    const Case cases[] = {
        {"damage range luck", 0x409, false},
        {"all", 0xFFFFFFFFu, false},
        {"damage bogus", 0x1, true},
        {"firedelay shotspeed speed tearflag tearcolor flying weapon familiars", 0x3F6, false},
    };
    for (const Case& c : cases)
    {
        CapturedLog log;
        ItemConfig config;
        ReadItems(config, std::string("<passive id=\"3\" cache=\"") + c.cache + "\" />");
        ASSERT_NE(config.GetCollectible(3), nullptr) << c.cache;
        EXPECT_EQ(config.GetCollectible(3)->CacheFlags, c.flags) << c.cache;
        EXPECT_EQ(log.Contains("invalid cacheflag entry: bogus\n"), c.logsInvalid) << c.cache;
    }
}

TEST(ItemConfigTest, ElementNamesGiveTheKindAndTheGfxFolder)
{
    CapturedLog log;
    ItemConfig config;
    ReadItems(config, "<passive id=\"1\" gfx=\"a.png\" name=\"Brass Bell\" description=\"Rings\" maxhearts=\"2\" "
                      "hearts=\"2\" soulhearts=\"4\" blackhearts=\"2\" bombs=\"1\" keys=\"2\" coins=\"3\" "
                      "special=\"True\" devilprice=\"2\" achievement=\"12\" />"
                      "<active id=\"2\" gfx=\"b.png\" maxcharges=\"6\" discharged=\"1\" cooldown=\"30\" />"
                      "<familiar id=\"3\" cache=\"damage\" />"
                      "<trinket id=\"4\" gfx=\"c.png\" />"
                      "<passive id=\"5\" name=\"kept\" /><weapon id=\"5\" name=\"dropped\" />");
    const ItemConfig::Item* passive = config.GetCollectible(1);
    ASSERT_NE(passive, nullptr);
    EXPECT_EQ(passive->Type, 1);
    EXPECT_EQ(passive->GfxFileName, "gfx/items/collectibles/a.png");
    EXPECT_EQ(passive->Name, "Brass Bell");
    EXPECT_EQ(passive->Description, "Rings");
    EXPECT_EQ(passive->AddMaxHearts, 2);
    EXPECT_EQ(passive->AddHearts, 2);
    EXPECT_EQ(passive->AddSoulHearts, 4);
    EXPECT_EQ(passive->AddBlackHearts, 2);
    // Packs three counts into one number: 1 bomb + 2 keys * 10 + 3 coins * 100 = 321, so a mix-up
    // between the attributes would show.
    EXPECT_EQ(passive->AddBombs + passive->AddKeys * 10 + passive->AddCoins * 100, 321);
    EXPECT_TRUE(passive->Special);
    EXPECT_EQ(passive->DevilPrice, 2);
    EXPECT_EQ(passive->AchievementID, 12);

    const ItemConfig::Item* active = config.GetCollectible(2);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Type, 3);
    EXPECT_EQ(active->MaxCharges, 6);
    EXPECT_EQ(active->MaxCooldown, 30);
    EXPECT_TRUE(active->Discharged);
    // The defaults for attributes that are left out: -1 for the achievement and 1 for the devil
    // price.
    EXPECT_EQ(active->AchievementID, -1);
    EXPECT_EQ(active->DevilPrice, 1);

    ASSERT_NE(config.GetCollectible(3), nullptr);
    EXPECT_EQ(config.GetCollectible(3)->Type, 4);
    // 0x1 comes from the cache word "damage"; the familiar element adds 0x200 by itself.
    EXPECT_EQ(config.GetCollectible(3)->CacheFlags, 0x201u);

    // Trinkets have their own id space, so a trinket with id 4 leaves collectible slot 4 empty.
    EXPECT_EQ(config.GetCollectible(4), nullptr);
    ASSERT_NE(config.GetTrinket(4), nullptr);
    EXPECT_TRUE(config.GetTrinket(4)->IsTrinket());
    EXPECT_EQ(config.GetTrinket(4)->GfxFileName, "gfx/items/trinkets/c.png");

    ASSERT_NE(config.GetCollectible(5), nullptr);
    // The unknown weapon element has the same id 5, so the surviving name shows that it was
    // dropped without touching the slot.
    EXPECT_EQ(config.GetCollectible(5)->Name, "kept");
    EXPECT_TRUE(log.Contains("ItemConfig: unknown item type: weapon\n"));
}

TEST(ItemConfigTest, BadFilesAreLoggedAndReadingGoesOn)
{
    {
        CapturedLog log;
        ItemConfig config;
        // A wrong version is only reported; the item is still read.
        ReadItems(config, "<passive id=\"1\" />", nullptr, "<items version=\"2\">");
        EXPECT_TRUE(log.Contains("Invalid version 2 for items.xml\n"));
        EXPECT_NE(config.GetCollectible(1), nullptr);
    }
    {
        CapturedLog log;
        ItemConfig config;
        const std::string text = "<things />";
        config.ReadItems("items.xml", text.data(), text.size(), nullptr);
        EXPECT_TRUE(log.Contains("Could not find root node 'items' in items.xml\n"));
    }
    {
        CapturedLog log;
        ItemConfig config;
        // The passive tag is never closed, which makes the text malformed. Only the start of the
        // message is compared, because the rest is the parser's own wording.
        const std::string text = "<items version=\"1\"><passive id=\"1\" </items>";
        config.ReadItems("items.xml", text.data(), text.size(), nullptr);
        EXPECT_TRUE(log.Contains("[err] Error when parsing xml file items.xml with the following error: "));
    }
}

TEST(ItemConfigTest, IdsOutsideTheTablesAreRefused)
{
    CapturedLog log;
    ItemConfig config;
    // 553 and 129 are each one past the end of their table. The valid 552 comes last to show that
    // refused ids do not stop the reading, and the sizes show that a game file never grows the
    // tables.
    ReadItems(config, "<passive id=\"553\" /><passive id=\"-1\" /><trinket id=\"129\" /><passive id=\"552\" />");
    EXPECT_EQ(config.GetCollectibles().size(), 553u);
    EXPECT_EQ(config.GetTrinkets().size(), 129u);
    EXPECT_NE(config.GetCollectible(552), nullptr);
    EXPECT_TRUE(log.Contains("collectible id 553 out of range"));
    EXPECT_TRUE(log.Contains("collectible id -1 out of range"));
    EXPECT_TRUE(log.Contains("trinket id 129 out of range"));
}

TEST(ItemConfigTest, NameIndexKeepsTheLaterOfTwoNames)
{
    ItemConfig config;
    // The index covers collectibles only, so the trinket's name is not found and gives -1.
    ReadItems(config, "<passive id=\"7\" name=\"Twin\" /><passive id=\"9\" name=\"Twin\" /><trinket id=\"2\" "
                      "name=\"Charm\" />");
    EXPECT_EQ(config.FindCollectibleByName("Twin"), 9);
    EXPECT_EQ(config.FindCollectibleByName("Charm"), -1);
}

TEST(ItemConfigTest, GameItemsFileClearsEarlierItemsCardsAndPills)
{
    ItemConfig config;
    ReadItems(config, "<passive id=\"7\" name=\"Old\" />");
    ReadPocket(config, "<card id=\"3\" /><pilleffect id=\"4\" />");
    // This second read without maps empties the item, card and pill tables and the name index
    // before it stores id 8. The null items are there again afterwards.
    ReadItems(config, "<passive id=\"8\" />");
    EXPECT_EQ(config.GetCollectible(7), nullptr);
    EXPECT_EQ(config.GetCard(3), nullptr);
    EXPECT_EQ(config.GetPillEffect(4), nullptr);
    EXPECT_EQ(config.FindCollectibleByName("Old"), -1);
    EXPECT_NE(config.GetNullItem(3), nullptr);
}

TEST(ItemConfigTest, CostumesAttachToTheirItems)
{
    CapturedLog log;
    ItemConfig config;
    ReadItems(config, "<passive id=\"1\" /><passive id=\"2\" /><active id=\"40\" /><active id=\"41\" />"
                      "<passive id=\"122\" /><trinket id=\"3\" />");
    // Nine entries, of which six are taken. Collectible 99 and trinket 9 were never read, and the
    // last entry has no type, so these three are skipped.
    ReadCostumes(config, "<costume id=\"1\" type=\"passive\" anm2path=\"wings.anm2\" priority=\"4\" isFlying=\"true\" "
                         "hasOverlay=\"true\" hasSkinAlt=\"1\" skinColor=\"2\" overwriteColor=\"true\" />"
                         "<costume id=\"40\" type=\"active\" anm2path=\"a.anm2\" />"
                         "<costume id=\"41\" type=\"active\" anm2path=\"b.anm2\" />"
                         "<costume id=\"122\" type=\"passive\" anm2path=\"c.anm2\" />"
                         "<costume id=\"3\" type=\"trinket\" anm2path=\"t.anm2\" />"
                         "<costume id=\"99\" type=\"passive\" /><costume id=\"9\" type=\"trinket\" />"
                         "<costume id=\"6\" type=\"none\" anm2path=\"n.anm2\" /><costume id=\"2\" />");
    const ItemConfig::Item& wings = *config.GetCollectible(1);
    EXPECT_EQ(wings.Costume.ID, 1);
    EXPECT_EQ(wings.Costume.Anm2Path, "gfx/characters/wings.anm2");
    EXPECT_EQ(wings.Costume.Priority, 4);
    EXPECT_TRUE(wings.Costume.IsFlying);
    EXPECT_TRUE(wings.Costume.HasOverlay);
    EXPECT_TRUE(wings.Costume.HasSkinAlt);
    EXPECT_EQ(wings.Costume.SkinColor, 2);
    EXPECT_TRUE(wings.Costume.OverwriteColor);
    EXPECT_TRUE(ItemConfig::ShouldAddCostumeOnPickup(wings));

    // The entry for id 2 names no type, so the item keeps the costume id -1, meaning none,
    // although the item itself exists.
    EXPECT_EQ(config.GetCollectible(2)->Costume.ID, -1);
    EXPECT_FALSE(ItemConfig::ShouldAddCostumeOnPickup(*config.GetCollectible(2)));
    // As a rule passive items put their costume on at pickup and active ones do not. Ids 40 and
    // 122 are exceptions, one in each direction.
    EXPECT_TRUE(ItemConfig::ShouldAddCostumeOnPickup(*config.GetCollectible(40)));
    EXPECT_FALSE(ItemConfig::ShouldAddCostumeOnPickup(*config.GetCollectible(41)));
    EXPECT_FALSE(ItemConfig::ShouldAddCostumeOnPickup(*config.GetCollectible(122)));
    EXPECT_EQ(config.GetTrinket(3)->Costume.Anm2Path, "gfx/characters/t.anm2");
    // Type "none" addresses the null items, which exist without any items file.
    EXPECT_EQ(config.GetNullItem(6)->Costume.ID, 6);
    EXPECT_EQ(config.GetNullItem(6)->Costume.Anm2Path, "gfx/characters/n.anm2");
    // Id 99 lies within the table but its slot is empty, so this message also covers a missing
    // item.
    EXPECT_TRUE(log.Contains("Costume ID out of bounds.\n"));
    EXPECT_TRUE(log.Contains("Trinket ID out of bounds.\n"));
    // The list holds what the items took, in reading order: the skipped entries are not in it.
    std::vector<std::pair<int32_t, std::string>> listed;
    for (const ItemConfig::Costume& costume : config.GetCostumes())
        listed.emplace_back(costume.ID, costume.Anm2Path);
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "gfx/characters/wings.anm2"}, {40, "gfx/characters/a.anm2"}, {41, "gfx/characters/b.anm2"},
        {122, "gfx/characters/c.anm2"},   {3, "gfx/characters/t.anm2"},  {6, "gfx/characters/n.anm2"}};
    EXPECT_EQ(listed, expected);
    config.Clear();
    config.Reset();
    EXPECT_TRUE(config.GetCostumes().empty()) << "a content reload starts the list again";
}

TEST(ItemConfigTest, ModItemsAreAppendedAndTheirCostumesFoundThroughTheIdMap)
{
    ItemConfig config;
    ReadItems(config, "<passive id=\"5\" name=\"Base\" />");
    ItemConfig::ModIdMaps maps;
    // A mod numbers its items from its own ids. Collectibles 1 and 2 land in slots 553 and 554,
    // the first ones behind the game's, and trinket 1 lands in slot 129. The maps record each
    // move, with trinkets kept apart from collectibles.
    ReadItems(config, "<passive id=\"1\" name=\"Mod One\" /><active id=\"2\" /><trinket id=\"1\" />", &maps);
    ASSERT_EQ(config.GetCollectibles().size(), 555u);
    EXPECT_EQ(config.GetCollectible(553)->Name, "Mod One");
    EXPECT_EQ(config.GetCollectible(553)->ID, 553);
    EXPECT_EQ(config.GetCollectible(554)->Type, 3);
    EXPECT_EQ(config.GetTrinkets().size(), 130u);
    EXPECT_EQ(maps.Collectibles.at(1), 553);
    EXPECT_EQ(maps.Collectibles.at(2), 554);
    EXPECT_EQ(maps.Trinkets.at(1), 129);
    EXPECT_EQ(config.FindCollectibleByName("Mod One"), 553);
    EXPECT_NE(config.GetCollectible(5), nullptr);

    ReadCostumes(config, "<costume id=\"2\" type=\"active\" anm2path=\"m.anm2\" />"
                         "<costume id=\"1\" type=\"trinket\" anm2path=\"t.anm2\" />"
                         "<costume id=\"0\" type=\"none\" anm2path=\"n.anm2\" />",
                 &maps);
    // The costume was written for id 2; the map turns that into 554, and the costume takes the new
    // id as well.
    EXPECT_EQ(config.GetCollectible(554)->Costume.ID, 554);
    EXPECT_EQ(config.GetCollectible(554)->Costume.Anm2Path, "gfx/characters/m.anm2");
    EXPECT_EQ(config.GetTrinket(129)->Costume.ID, 129);
    // A mod's null costume goes into a new null item, whatever id it was given. Id 0 becomes slot
    // 45, and the game's null item 0 keeps its empty path.
    ASSERT_EQ(config.GetNullItems().size(), 46u);
    EXPECT_EQ(config.GetNullItem(45)->Costume.ID, 45);
    EXPECT_EQ(config.GetNullItem(0)->Costume.Anm2Path, "");
}

TEST(ItemConfigTest, CardTypeComesFromTheId)
{
    // The low ids form runs, tested at their edges: up to 22 is type 1, 23 to 31 type 2, 32 to 35
    // type 3, 36 to 40 type 4. From 41 on the type changes from id to id. 55, the first id a mod
    // card can get, is type 2.
    const std::pair<int32_t, int16_t> cases[] = {
        {0, 1},  {22, 1}, {23, 2}, {31, 2},  {32, 3},  {35, 3}, {36, 4}, {40, 4}, {41, 7}, {42, 8}, {43, 10},
        {44, 2}, {45, 9}, {46, 2}, {47, 12}, {48, 2},  {49, 6}, {50, 5}, {51, 11}, {52, 8}, {54, 8}, {55, 2},
    };
    for (const auto& [id, type] : cases)
        EXPECT_EQ(ItemConfig::CardTypeForId(id), type) << id;
}

TEST(ItemConfigTest, PocketItems)
{
    CapturedLog log;
    ItemConfig config;
    // Mixes good entries with two negative ids and an unknown tag, each of which is logged and
    // skipped. "false" and "0" both switch the wave mode off.
    ReadPocket(config, "<card id=\"44\" name=\"Odd\" hud=\"Hud44\" description=\"d\" wavemode=\"false\" "
                       "achievement=\"7\" /><rune id=\"33\" /><card id=\"-2\" /><pilleffect id=\"3\" name=\"P\" "
                       "description=\"x\" hud=\"y\" wavemode=\"0\" /><pilleffect id=\"-1\" /><coin id=\"1\" />");
    const ItemConfig::Card* card = config.GetCard(44);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardType, 2);
    EXPECT_EQ(card->HudAnim, "Hud44");
    EXPECT_FALSE(card->WaveModeAllowed);
    EXPECT_EQ(card->AchievementID, 7);
    // Runes share the card table. The type comes from id 33, not from the element's name.
    EXPECT_EQ(config.GetCard(33)->CardType, 3);
    EXPECT_TRUE(config.GetCard(33)->WaveModeAllowed);
    ASSERT_NE(config.GetPillEffect(3), nullptr);
    EXPECT_FALSE(config.GetPillEffect(3)->WaveModeAllowed);
    EXPECT_EQ(config.GetPillEffect(3)->AchievementID, -1);
    EXPECT_TRUE(log.Contains("[warn] pocketitems.xml: Card ID -2 out of range!\n"));
    EXPECT_TRUE(log.Contains("[warn] pocketitems.xml: Pill Effect ID -1 out of range!\n"));
    EXPECT_TRUE(log.Contains("[warn] pocketitems.xml: Unknown item tag coin\n"));

    // As a mod file, the ids 3 and 9 are ignored: the card goes to slot 55 and the pill effect to
    // slot 47, both at the end of their tables. Card slot 3 stays empty.
    ReadPocket(config, "<card id=\"3\" /><pilleffect id=\"9\" />", true);
    ASSERT_EQ(config.GetCards().size(), 56u);
    EXPECT_EQ(config.GetCard(55)->ID, 55);
    EXPECT_EQ(config.GetCard(55)->CardType, 2);
    EXPECT_EQ(config.GetCard(3), nullptr);
    ASSERT_EQ(config.GetPillEffects().size(), 48u);
    EXPECT_EQ(config.GetPillEffect(47)->ID, 47);
}

TEST(ItemConfigTest, MissingCostumesFileIsReported)
{
    CapturedLog log;
    ZIRK::Filesys::g_FileManager.Clear();
    ItemConfig config;
    EXPECT_FALSE(config.LoadCostumes("/nonexistent/costumes2.xml", nullptr));
    EXPECT_TRUE(log.Contains("[warn] could not open /nonexistent/costumes2.xml.\n"));
    EXPECT_FALSE(config.LoadItems("/nonexistent/items.xml", nullptr));
}

} // namespace
