#include <gtest/gtest.h>

#include <filesystem>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "PlayerHoldingsWorld.h"
#include "RequireContent.h"

namespace {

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
</items>)";
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="1" anm2path="costume_001.anm2" type="passive" priority="2" />
  <costume id="5" anm2path="costume_005.anm2" type="passive" priority="2" />
  <costume id="9" anm2path="costume_009.anm2" type="passive" priority="1" />
  <costume id="185" anm2path="costume_185.anm2" type="passive" priority="1" isFlying="true" />
  <costume id="5" anm2path="costume_null_05.anm2" type="none" priority="3" />
  <costume id="20" anm2path="costume_001.anm2" type="passive" priority="1" overwriteColor="true" skinColor="1" />
  <costume id="7" anm2path="costume_null_07.anm2" type="none" priority="3" hasSkinAlt="true" skinColor="0" />
</costumes>)";

constexpr int32_t kHeadSlot = 4;
constexpr int32_t kBodySlot = 1;

class PlayerCostumesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/characters/costume_009.anm2"),
                          "costume sprites");
    }

    RecordingPlayer& Player() { return m_world.Player(); }
    const ItemConfig::Item* Collectible(int32_t id) { return m_world.Items().GetCollectible(id); }
    // The item whose costume draws a slot; null for none.
    const ItemConfig::Item* DrawnBy(int32_t slot)
    {
        const int32_t index = Player().CostumeLayerMap[slot].CostumeIndex;
        return index >= 0 ? Player().Costumes[static_cast<size_t>(index)].Item : nullptr;
    }

    PlayerHoldingsWorld m_world{kPlayerCostumesItems, kCostumes};
};

TEST_F(PlayerCostumesTest, AHeadAndBodyCostumeIsTwoEntriesAndAddingTwiceKeepsOneSet)
{
    Player().AddCostume(Collectible(1), false);
    EXPECT_EQ(Player().Costumes.size(), 1u) << "head only: one entry";
    Player().AddCostume(Collectible(9), false);
    EXPECT_EQ(Player().Costumes.size(), 3u) << "head and body: two entries";
    CapturedLog log;
    Player().AddCostume(Collectible(9), false);
    EXPECT_EQ(Player().Costumes.size(), 3u);
    EXPECT_TRUE(log.Contains("Adding costume for 9 (Cloak) which was added before and never removed.\n"));
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(9));
    EXPECT_FALSE(Player().CostumeLayerMap[kHeadSlot].BodyLayer);
    EXPECT_TRUE(Player().CostumeLayerMap[kBodySlot].BodyLayer);
    Player().RemoveCostume(Collectible(9));
    EXPECT_EQ(Player().Costumes.size(), 1u);
    EXPECT_EQ(Player().CostumeLayerMap[kBodySlot].CostumeIndex, -1);
}

TEST_F(PlayerCostumesTest, TheLaterOfEqualPrioritiesDrawsTheSlotAndAHigherOneKeepsIt)
{
    Player().AddCostume(Collectible(1), false);
    Player().AddCostume(Collectible(5), false);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(5));
    Player().AddCostume(Collectible(9), false);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(5)) << "a lower priority does not take the head";
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(9));
    EXPECT_EQ(Player().CostumeLayerMap[kHeadSlot].Priority, 2);
}

TEST_F(PlayerCostumesTest, WhileFlyingOnlyFlyingCostumesDrawTheBody)
{
    Player().Stats.CanFly = true;
    Player().AddCostume(Collectible(9), false);
    EXPECT_EQ(DrawnBy(kBodySlot), nullptr);
    EXPECT_EQ(DrawnBy(kHeadSlot), Collectible(9)) << "the head still shows";
    Player().AddCostume(Collectible(185), false);
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(185));
    Player().Stats.CanFly = false;
    Player().RebuildCostumeLayers();
    EXPECT_EQ(DrawnBy(kBodySlot), Collectible(185)) << "the later of equal priorities";
}

TEST_F(PlayerCostumesTest, ACollectiblesCostumeStaysWhileACopyIsHeld)
{
    Player().AddCollectible(1, 0, true);
    Player().AddCollectible(1, 0, true);
    ASSERT_EQ(Player().Costumes.size(), 1u);
    Player().RemoveCollectible(1);
    EXPECT_EQ(Player().Costumes.size(), 1u);
    Player().TryRemoveCollectibleCostume(1, true);
    EXPECT_EQ(Player().Costumes.size(), 1u) << "kept while held";
    Player().RemoveCollectible(1);
    EXPECT_TRUE(Player().Costumes.empty());
}

TEST_F(PlayerCostumesTest, TemporaryEffectsWearTheirCostumeOnceAndTakeItOffAtTheEnd)
{
    Player().GetEffects().AddCollectibleEffect(9, true);
    Player().GetEffects().AddCollectibleEffect(9, true);
    EXPECT_EQ(Player().Costumes.size(), 2u);
    Player().GetEffects().RemoveCollectibleEffect(9);
    EXPECT_EQ(Player().Costumes.size(), 2u) << "one count left: the effect still runs";
    Player().GetEffects().RemoveCollectibleEffect(9);
    EXPECT_TRUE(Player().Costumes.empty());
}

TEST_F(PlayerCostumesTest, AFormWearsItsNullItemsCostume)
{
    Player().AddCollectible(133, 0, true);
    Player().AddCollectible(134, 0, true);
    EXPECT_TRUE(Player().Costumes.empty());
    Player().AddCollectible(145, 0, true);
    ASSERT_FALSE(Player().Costumes.empty());
    const ItemConfig::Item* worn = Player().Costumes.front().Item;
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->IsNull());
    EXPECT_EQ(worn->ID, 5);
}

TEST_F(PlayerCostumesTest, ACoopBabyWearsNoCostume)
{
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->AddCostume(Collectible(9), false);
    EXPECT_TRUE(baby->Costumes.empty());
}

TEST_F(PlayerCostumesTest, SheetVariantsAreTriedBesideTheSheetAndFallBackToIt)
{
    bool skin = false;
    bool player = false;
    EXPECT_EQ(Player().GetCostumeSpritePath("gfx/characters/costumes.png", 1, &skin, &player),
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
        EXPECT_EQ(Player().GetCostumeSpritePath(c.Path, c.Colour, &skin, &player), c.Expected) << c.Colour;
        EXPECT_EQ(skin, c.Found) << c.Colour;
        EXPECT_FALSE(player) << "the first character has no folder of its own";
    }
}

TEST_F(PlayerCostumesTest, ACostumeThatRecoloursTheHeadGivesTheSkinCostumeItsColourSheet)
{
    const ItemConfig::Item* mark = m_world.Items().GetNullItem(7);
    ASSERT_NE(mark, nullptr);
    Player().AddCostume(mark, false);
    const auto sheetOfMark = [&]() -> std::string {
        for (auto& entry : Player().Costumes)
            if (entry.Item == mark)
                return entry.Sprite.GetLayer(0)->SpritesheetPath;
        return "";
    };
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes.png") << "the default skin";
    Player().AddCostume(Collectible(20), false);
    EXPECT_EQ(DrawnBy(kHeadSlot), mark) << "the higher priority draws the head";
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes_black.png")
        << "the recolouring costume decides the head colour without drawing it";
    Player().RemoveCostume(Collectible(20));
    EXPECT_EQ(sheetOfMark(), "gfx/characters/costumes/skincostumes.png") << "back to the default skin";
}

TEST_F(PlayerCostumesTest, AnimationsPlayOnTheItemsSlotsOrAskForTheFallback)
{
    Player().AddCostume(Collectible(9), false);
    Player().PlayCostumeAnimation(9, true, "WalkLeft", -1, true);
    EXPECT_TRUE(Player().Costumes[static_cast<size_t>(Player().CostumeLayerMap[kBodySlot].CostumeIndex)].Played);
    EXPECT_EQ(Player().CostumeAnimTimer, 0);
    Player().PlayCostumeAnimation(1, false, "HeadLeft", -1, true);
    EXPECT_EQ(Player().CostumeAnimTimer, 3) << "no slot of that item: the player's own head animates";
}

} // namespace
