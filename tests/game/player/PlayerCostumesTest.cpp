/*
 * Checks which worn costume draws each slot of the player, how costume sprites follow the player's
 * colour, scale and animation, and which sheet file a skin colour selects. A costume comes in
 * through Costumes.Add, called directly or reached through held items, effects and completed sets.
 * It becomes one or two Entries, and LayerMap names for a slot the entry and the layer that draw
 * it. The tests read that through DrawnBy and SlotEntry, and run frames with Step. The mod folder
 * list is shared beyond the fixture, so TearDown empties it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "PlayerHoldingsWorld.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "core/ResourcePaths.h"
#include "Input/Manager.h"
#include "animation/AnmLayerState.h"

namespace {

using ZIRK::Math::Vector2;

// Costume 1 draws the head only; 9 draws head and body; 185 has flying wings on the body.
constexpr const char* kPlayerCostumesItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="1" name="Head Charm" />
  <passive id="5" name="Equal Charm" />
  <passive id="9" name="Cloak" />
  <passive id="185" name="Wings" />
  <passive id="20" name="Dark Hood" />
  <passive id="133" name="Form Part A" />
  <passive id="134" name="Form Part B" />
  <passive id="145" name="Form Part C" />
  <passive id="210" name="Still Weight" />
  <passive id="93" name="Side Glance" />
</items>)";
// An id is unique only together with its type: 5 appears once as a passive and once as a null
// item, with different sheets and priorities.
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="1" anm2path="costume_001.anm2" type="passive" priority="2" />
  <costume id="5" anm2path="costume_005.anm2" type="passive" priority="2" />
  <costume id="9" anm2path="costume_009.anm2" type="passive" priority="1" />
  <costume id="185" anm2path="costume_185.anm2" type="passive" priority="1" isFlying="true" />
  <costume id="5" anm2path="costume_null_05.anm2" type="none" priority="3" />
  <costume id="20" anm2path="costume_null_08.anm2" type="passive" priority="1" overwriteColor="true" skinColor="1" />
  <costume id="7" anm2path="costume_null_07.anm2" type="none" priority="3" hasSkinAlt="true" skinColor="0" />
  <costume id="4" anm2path="costume_null_04.anm2" type="none" priority="1" />
  <costume id="93" anm2path="costume_093.anm2" type="passive" priority="4" />
</costumes>)";

// Worn things draw the spare slots over the head and the body; the skin marks draw the head
// and body slots themselves.
constexpr int32_t kHeadSlot = 5;
constexpr int32_t kBodySlot = 2;
constexpr int32_t kOwnHeadSlot = 4;

class PlayerCostumesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/characters/costume_009.anm2"),
                          "costume sprites");
    }
    // Runs even when a test stops at a failed assertion, so its mod folders do not reach the next
    // test.
    void TearDown() override { ResourcePaths::SetModResourceFolders({}); }

    RecordingPlayer& Player() { return m_world.Player(); }
    const ItemConfig::Item* Collectible(int32_t id) { return m_world.Items().GetCollectible(id); }
    // The item whose costume draws a slot; null for none.
    const ItemConfig::Item* DrawnBy(int32_t slot)
    {
        const int32_t index = Player().Costumes.LayerMap[slot].CostumeIndex;
        return index >= 0 ? Player().Costumes.Entries[static_cast<size_t>(index)].Item : nullptr;
    }

    // One logic frame of the player with the keyboard as its controller; a direction held.
    void Step(int action = -1)
    {
        const int device = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        Player().ControllerIndex = device;
        // Writes all four actions each time, so a direction held in the step before is released.
        // The default of -1 matches none of them and leaves the player standing.
        for (int a = 0; a < 4; ++a)
            ZIRK::Input::g_InputManager.SetActionValue(a, device, a == action ? 1.0f : 0.0f);
        Player().Update();
    }
    // Unlike DrawnBy this does not check for -1, so a costume must already draw the slot. The
    // reference points into Entries; fetch it again after a costume is added or removed.
    PlayerCostumes::Entry& SlotEntry(int32_t slot)
    {
        return Player().Costumes.Entries[static_cast<size_t>(Player().Costumes.LayerMap[slot].CostumeIndex)];
    }

    // Built with the fixture object, before SetUp runs, and anew for each test, so costumes and
    // held items do not carry over.
    PlayerHoldingsWorld m_world{kPlayerCostumesItems, kCostumes};
};

TEST_F(PlayerCostumesTest, CostumesTakeTheBodysColourAndScalesAndWalkWithIt)
{
    Player().Costumes.Add(Collectible(9), false);
    // Scale and colour change after the costume is on, so it has to follow the player and not just
    // copy the values it finds when it is added.
    Player().SizeScaleB = Vector2(1.5f, 1.5f);
    Player().SetColor(ColorMod::FromRGB(0.25f, 1.0f, 1.0f), 30, 1, false, false);
    Step();
    PlayerCostumes::Entry& head = SlotEntry(kHeadSlot);
    PlayerCostumes::Entry& body = SlotEntry(kBodySlot);
    EXPECT_FLOAT_EQ(head.Sprite.Color.Tint[0], Player().GetSprite().Color.Tint[0]);
    EXPECT_FLOAT_EQ(body.Sprite.Color.Tint[0], 0.25f) << "the body's tint";
    EXPECT_EQ(head.Sprite.Scale, Player().GetSprite().Scale);
    const AnmLayerState* headLayer = head.Sprite.GetLayer(Player().Costumes.LayerMap[kHeadSlot].LayerIndex);
    ASSERT_NE(headLayer, nullptr);
    // The 1.5 belongs on the layer while the costume sprite's own scale stays equal to the
    // player's. A factor on both would be applied twice.
    EXPECT_FLOAT_EQ(headLayer->Scale.X, 1.5f) << "the head slot's own layer scale";
    EXPECT_EQ(std::string(body.Sprite.MainAnimation.GetName()), "WalkDown") << "standing still";
    EXPECT_FALSE(body.Sprite.MainAnimation.Playing) << "held at its first frame";

    // The test puts no costume on or off here, so the head and body references taken above still
    // name the same entries.
    for (int i = 0; i < 5; ++i)
        Step(1);
    EXPECT_EQ(std::string(Player().GetSprite().MainAnimation.GetName()), "WalkRight");
    EXPECT_EQ(std::string(body.Sprite.MainAnimation.GetName()), "WalkRight") << "the body costume walks along";
    EXPECT_TRUE(body.Sprite.MainAnimation.Playing);
    EXPECT_FLOAT_EQ(body.Sprite.PlaybackSpeed, Player().GetSprite().PlaybackSpeed);
    EXPECT_EQ(std::string(head.Sprite.MainAnimation.GetName()), "HeadRight") << "the head costume turns with the head";
}

TEST_F(PlayerCostumesTest, AFlyingCostumeKeepsItsOwnAnimationWhileTheOthersWalk)
{
    Player().Stats.CanFly = true;
    Player().Costumes.Add(Collectible(185), false);
    PlayerCostumes::Entry& wings = SlotEntry(kBodySlot);
    ASSERT_TRUE(wings.IsFlying);
    for (int i = 0; i < 5; ++i)
        Step(1);
    // The player has held right for five frames, which turns an ordinary body costume to
    // WalkRight, as the test before shows.
    EXPECT_EQ(std::string(wings.Sprite.MainAnimation.GetName()), "WalkDown") << "wings do not walk";
}

TEST_F(PlayerCostumesTest, AHeavyPlayerWearsTheHeavyCostumeUntilItMoves)
{
    const ItemConfig::Item* heavy = m_world.Items().GetNullItem(4);
    ASSERT_NE(heavy, nullptr);
    // Searches the entries and not the slots, so the answer does not depend on whether another
    // costume draws over this one.
    const auto wearsHeavy = [&] {
        for (const auto& entry : Player().Costumes.Entries)
            if (entry.Item == heavy)
                return true;
        return false;
    };
    // Item 210 has no costume line of its own, and the count is written directly. What is worn
    // later is null item 4's costume, brought on by standing still.
    Player().Inventory.CollectibleNum[210] = 1;
    // Runs 61 still frames, one short of the limit; the single Step after the first check is the
    // 62nd.
    for (int frame = 0; frame < 61; ++frame)
        Step();
    EXPECT_FALSE(wearsHeavy()) << "not before the 62nd still frame";
    Step();
    EXPECT_FLOAT_EQ(Player().Mass, 1000.0f);
    EXPECT_TRUE(wearsHeavy());
    Step(1);
    EXPECT_FALSE(wearsHeavy()) << "light again on the first move";
}

TEST_F(PlayerCostumesTest, TheSideGlanceEffectTurnsItsCostumeLeftOrRightOnly)
{
    Player().GetEffects().AddCollectibleEffect(93, true);
    // Stops the test if the effect wore nothing, since SlotEntry below would then index with -1.
    ASSERT_NE(DrawnBy(kHeadSlot), nullptr);
    struct Case
    {
        int Action;
        const char* Head;
    };
    // Left and up look left; right, down and standing still look right.
    for (const Case& c : {Case{0, "HeadLeft"}, Case{2, "HeadLeft"}, Case{1, "HeadRight"}, Case{3, "HeadRight"},
                          Case{-1, "HeadRight"}})
    {
        SCOPED_TRACE(c.Action);
        Step(c.Action);
        const PlayerCostumes::Entry& glance = SlotEntry(kHeadSlot);
        EXPECT_EQ(std::string(glance.Sprite.MainAnimation.GetName()), c.Head);
        EXPECT_TRUE(glance.Played) << "the effect's walk holds the costume";
    }
}

TEST_F(PlayerCostumesTest, AHeadAndBodyCostumeIsTwoEntriesAndAddingTwiceKeepsOneSet)
{
    Player().Costumes.Add(Collectible(1), false);
    EXPECT_EQ(Player().Costumes.Entries.size(), 1u) << "head only: one entry";
    Player().Costumes.Add(Collectible(9), false);
    EXPECT_EQ(Player().Costumes.Entries.size(), 3u) << "head and body: two entries";
    // Capturing starts after the first Add of item 9, so the message must come from the second
    // one.
    CapturedLog log;
    Player().Costumes.Add(Collectible(9), false);
    EXPECT_EQ(Player().Costumes.Entries.size(), 3u);
    EXPECT_TRUE(log.Contains("Adding costume for 9 (Cloak) which was added before and never removed.\n"));
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(9));
    EXPECT_FALSE(Player().Costumes.LayerMap[kHeadSlot].BodyLayer);
    EXPECT_TRUE(Player().Costumes.LayerMap[kBodySlot].BodyLayer);
    Player().Costumes.Remove(Collectible(9));
    // Both entries of item 9 go at once: three less two leaves the head charm, and the body slot
    // falls back to -1.
    EXPECT_EQ(Player().Costumes.Entries.size(), 1u);
    EXPECT_EQ(Player().Costumes.LayerMap[kBodySlot].CostumeIndex, -1);
}

TEST_F(PlayerCostumesTest, ACostumeIsWornWhileRoomForTwoEntriesIsLeft)
{
    // Room is kept for two entries even for a head-only costume.
    constexpr int32_t kFull = PlayerCostumes::kCapacity;
    // Tests both sides of the limit. With two entries free the head-only charm is added; with one
    // free it is refused, although one entry would hold it.
    for (const auto& [worn, added] : {std::pair{kFull - 2, true}, std::pair{kFull - 1, false}})
    {
        Player().Costumes.Clear();
        Player().Costumes.Entries.resize(static_cast<size_t>(worn));
        Player().Costumes.Add(Collectible(1), false);
        // An accepted costume is the last entry. After a refusal the last one is still a filler
        // made by resize, whose item is not the charm.
        EXPECT_EQ(Player().Costumes.Entries.back().Item == Collectible(1), added) << worn;
    }
}

TEST_F(PlayerCostumesTest, TheLaterOfEqualPrioritiesDrawsTheSlotAndAHigherOneKeepsIt)
{
    // Items 1 and 5 both have priority 2, so the one added later takes the head. Item 9 has
    // priority 1 and loses the head to them, but gets the body, which neither of the others draws.
    Player().Costumes.Add(Collectible(1), false);
    Player().Costumes.Add(Collectible(5), false);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(5));
    Player().Costumes.Add(Collectible(9), false);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(5)) << "a lower priority does not take the head";
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(9));
    EXPECT_EQ(Player().Costumes.LayerMap[kHeadSlot].Priority, 2);
}

TEST_F(PlayerCostumesTest, WhileFlyingOnlyFlyingCostumesDrawTheBody)
{
    Player().Stats.CanFly = true;
    Player().Costumes.Add(Collectible(9), false);
    // Item 9 has a body layer but no isFlying mark, so the slot stays empty instead of falling to
    // the best costume left.
    EXPECT_EQ(DrawnBy(kBodySlot), nullptr);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(9)) << "the head still shows";
    Player().Costumes.Add(Collectible(185), false);
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(185));
    Player().Stats.CanFly = false;
    // The flag was changed by hand, so the map is rebuilt before it is read. Item 9 may draw the
    // body again now, but 185 has the same priority of 1 and was added later.
    Player().Costumes.RebuildLayers();
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(185)) << "the later of equal priorities";
}

TEST_F(PlayerCostumesTest, ACollectiblesCostumeStaysWhileACopyIsHeld)
{
    Player().AddCollectible(1, 0, true);
    Player().AddCollectible(1, 0, true);
    // Costume 1 draws the head only and so makes one entry; two copies of the item share it.
    ASSERT_EQ(Player().Costumes.Entries.size(), 1u);
    Player().RemoveCollectible(1);
    EXPECT_EQ(Player().Costumes.Entries.size(), 1u);
    // One copy is still held at this point, so even a direct request to take the costume off
    // changes nothing. Only the removal of the last copy does.
    Player().Costumes.TryRemoveCollectible(1, true);
    EXPECT_EQ(Player().Costumes.Entries.size(), 1u) << "kept while held";
    Player().RemoveCollectible(1);
    EXPECT_TRUE(Player().Costumes.Entries.empty());
}

TEST_F(PlayerCostumesTest, TemporaryEffectsWearTheirCostumeOnceAndTakeItOffAtTheEnd)
{
    Player().GetEffects().AddCollectibleEffect(9, true);
    Player().GetEffects().AddCollectibleEffect(9, true);
    // Two entries are a single costume here, one for the head and one for the body. The second
    // effect raises the count without adding another pair.
    EXPECT_EQ(Player().Costumes.Entries.size(), 2u);
    Player().GetEffects().RemoveCollectibleEffect(9);
    EXPECT_EQ(Player().Costumes.Entries.size(), 2u) << "one count left: the effect still runs";
    Player().GetEffects().RemoveCollectibleEffect(9);
    EXPECT_TRUE(Player().Costumes.Entries.empty());
}

TEST_F(PlayerCostumesTest, AFormWearsItsNullItemsCostume)
{
    Player().AddCollectible(133, 0, true);
    Player().AddCollectible(134, 0, true);
    // None of the three parts has a costume line, so nothing shows until the third completes the
    // set.
    EXPECT_TRUE(Player().Costumes.Entries.empty());
    Player().AddCollectible(145, 0, true);
    ASSERT_FALSE(Player().Costumes.Entries.empty());
    const ItemConfig::Item* worn = Player().Costumes.Entries.front().Item;
    ASSERT_NE(worn, nullptr);
    // Passive 5 has the same number and a costume of its own, so the id alone would not prove
    // which one is worn.
    EXPECT_TRUE(worn->IsNull());
    EXPECT_EQ(worn->ID, 5);
}

TEST_F(PlayerCostumesTest, ACoopBabyWearsNoCostume)
{
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->Costumes.Add(Collectible(9), false);
    EXPECT_TRUE(baby->Costumes.Entries.empty());
}

TEST_F(PlayerCostumesTest, SheetVariantsAreTriedBesideTheSheetAndFallBackToIt)
{
    bool skin = false;
    bool player = false;
    // No variant exists for this path, so it comes back unchanged and neither flag is raised,
    // although a colour was asked for.
    EXPECT_EQ(Player().Costumes.GetSpritePath("gfx/characters/costumes.png", 1, &skin, &player),
              "gfx/characters/costumes.png");
    EXPECT_FALSE(skin);
    EXPECT_FALSE(player);
}

TEST_F(PlayerCostumesTest, ASkinColourPicksTheSheetOfItsSuffixWhereOneWasDrawn)
{
    const std::string sheet = "gfx/characters/costumes/skincostumes.png";
    struct Case
    {
        std::string Path;
        int32_t Colour;
        std::string Expected;
        bool Found;
    };
    // The suffix goes in front of the extension: colour 1 turns skincostumes.png into
    // skincostumes_black.png. Colour 9, beyond the named ones, gets the white sheet like 0, while
    // -1 asks for no variant and keeps the path. The found flag is true only where a variant took
    // the sheet's place.
    const Case cases[] = {
        {sheet, 0, "gfx/characters/costumes/skincostumes_white.png", true},
        {sheet, 1, "gfx/characters/costumes/skincostumes_black.png", true},
        {sheet, 2, "gfx/characters/costumes/skincostumes_blue.png", true},
        {sheet, 3, "gfx/characters/costumes/skincostumes_red.png", true},
        {sheet, 4, "gfx/characters/costumes/skincostumes_green.png", true},
        {sheet, 5, "gfx/characters/costumes/skincostumes_grey.png", true},
        {sheet, 9, "gfx/characters/costumes/skincostumes_white.png", true},
        {sheet, -1, sheet, false},
        {"gfx/characters/costumes.png", 1, "gfx/characters/costumes.png", false},
    };
    for (const Case& c : cases)
    {
        bool skin = false;
        bool player = false;
        EXPECT_EQ(Player().Costumes.GetSpritePath(c.Path, c.Colour, &skin, &player), c.Expected) << c.Colour;
        EXPECT_EQ(skin, c.Found) << c.Colour;
        EXPECT_FALSE(player) << "the first character has no folder of its own";
    }
}

TEST_F(PlayerCostumesTest, AnEnabledModsSheetStandsInForTheSkinColoursSheet)
{
    TempDir mods;
    // The content is not an image: the lookup only has to find the file, not load it.
    mods.WriteFile("first/resources/gfx/characters/costumes/skincostumes_black.png", "mod");
    mods.WriteFile("first/resources/gfx/characters/costumes/modcape_green.png", "mod");
    // The first folder holds no files, so the search has to go on to the second.
    ResourcePaths::SetModResourceFolders({mods / "empty/resources/", mods / "first/resources/"});
    struct Case
    {
        std::string Path;
        int32_t Colour;
        std::string Expected;
        bool Found;
    };
    // The mod has a black sheet, which wins over the game's own; it has no blue one, so the game's
    // is used. The cape exists only in green, so red finds nothing and returns the plain path.
    const Case cases[] = {
        {"gfx/characters/costumes/skincostumes.png", 1, mods / "first/resources/gfx/characters/costumes/skincostumes_black.png", true},
        {"gfx/characters/costumes/skincostumes.png", 2, "gfx/characters/costumes/skincostumes_blue.png", true},
        {"gfx/characters/costumes/modcape.png", 4, mods / "first/resources/gfx/characters/costumes/modcape_green.png", true},
        {"gfx/characters/costumes/modcape.png", 3, "gfx/characters/costumes/modcape.png", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Path + " " + std::to_string(c.Colour));
        bool skin = false;
        EXPECT_EQ(Player().Costumes.GetSpritePath(c.Path, c.Colour, &skin, nullptr), c.Expected);
        EXPECT_EQ(skin, c.Found);
    }

    // The third case is asked again without mods, so the answer must follow the present folder
    // list and not an earlier result.
    ResourcePaths::SetModResourceFolders({});
    bool skin = false;
    EXPECT_EQ(Player().Costumes.GetSpritePath("gfx/characters/costumes/modcape.png", 4, &skin, nullptr),
              "gfx/characters/costumes/modcape.png")
        << "without the mod only the game's own sheets are found";
    EXPECT_FALSE(skin);
}

TEST_F(PlayerCostumesTest, ANullTheWalkLacksIsFoundOnTheHeadPlayedOverIt)
{
    ANM2& sprite = Player().GetSprite();
    sprite.Play("WalkDown", true);
    // With the overlay gone only the walk is searched, and a zero vector is the answer for a null
    // that is not found.
    sprite.RemoveOverlay();
    EXPECT_EQ(Player().Costumes.GetNullPos("Mouth", false, Vector2()), Vector2()) << "the walk carries no mouth";
    sprite.PlayOverlay("HeadDown", true);
    const Vector2 facingDown = Player().Costumes.GetNullPos("Mouth", false, Vector2(0, 1));
    // Without this check the comparison below could pass by comparing two misses.
    ASSERT_NE(facingDown, Vector2());
    EXPECT_EQ(Player().Costumes.GetNullPos("Mouth", false, Vector2()), facingDown);
}

TEST_F(PlayerCostumesTest, ACostumeThatRecoloursTheHeadGivesTheSkinCostumeItsColourSheet)
{
    const ItemConfig::Item* mark = m_world.Items().GetNullItem(7);
    ASSERT_NE(mark, nullptr);
    Player().Costumes.Add(mark, false);
    // Looks the entry up anew at each call, because adding or removing a costume may move the
    // entries.
    const auto sheetOfMark = [&]() -> std::string {
        for (auto& entry : Player().Costumes.Entries)
            if (entry.Item == mark)
                return entry.Sprite.GetLayer(0)->SpritesheetPath;
        return "";
    };
    // The mark's line has skinColor 0, yet the plain sheet is expected here and not the white one.
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes.png") << "the default skin";
    // Item 20 carries overwriteColor with skinColor 1, the black suffix. Its priority of 1 loses
    // the head slot to the mark's 3, but its colour must still reach the mark's sheet.
    Player().Costumes.Add(Collectible(20), false);
    EXPECT_EQ(DrawnBy(kOwnHeadSlot), mark) << "the higher priority draws the head";
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes_black.png")
        << "the recolouring costume decides the head colour without drawing it";
    Player().Costumes.Remove(Collectible(20));
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes.png") << "back to the default skin";
}

TEST_F(PlayerCostumesTest, AnimationsPlayOnTheItemsSlotsOrAskForTheFallback)
{
    Player().Costumes.Add(Collectible(9), false);
    Player().Costumes.PlayAnimation(9, true, "WalkLeft", -1, true);
    EXPECT_TRUE(SlotEntry(kBodySlot).Played);
    EXPECT_EQ(Player().Costumes.AnimTimer, 0);
    // Item 1 was not put on in this test, so no slot matches and the timer rises from 0 to 3. A
    // match, as with item 9 above, leaves it at 0.
    Player().Costumes.PlayAnimation(1, false, "HeadLeft", -1, true);
    EXPECT_EQ(Player().Costumes.AnimTimer, 3) << "no slot of that item: the player's own head animates";
}

} // namespace
