#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Math/Random.h"
#include "FloorWorld.h"
#include "animation/AnmCache.h"
#include "core/ids/WeaponIds.h"
#include "items/ItemConfig.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kCostumeSprite = "gfx/characters/tearlooks_test.anm2";
constexpr int32_t kChargeItem = 69;
constexpr int32_t kStreamItem = 316;

constexpr const char* kItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="69" name="Charge Charm" />
  <passive id="316" name="Stream Charm" />
</items>)";
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="69" anm2path="tearlooks_test.anm2" type="passive" priority="2" />
  <costume id="316" anm2path="tearlooks_test.anm2" type="passive" priority="1" />
</costumes>)";

// A head costume with the charging looks of the two items, each animation as long as given.
std::string CostumeDocument()
{
    const std::vector<std::pair<const char*, int>> animations = {
        {"HeadRight", 1},         {"HeadRightCharge", 19},   {"HeadRightChargeFull", 4},
        {"HeadRightCharging", 4}, {"HeadRightCharged", 4},   {"HeadDownCharge", 19},
        {"HeadDownChargeFull", 4}, {"HeadDownCharging", 4}, {"HeadDownCharged", 4},
    };
    std::string text =
        R"(<AnimatedActor><Content><Spritesheets><Spritesheet Id="0" Path="costumes.png"/></Spritesheets>)"
        R"(<Layers><Layer Id="0" Name="head" SpritesheetId="0"/></Layers><Nulls/><Events/></Content>)"
        R"(<Animations DefaultAnimation="HeadRight">)";
    for (const auto& [name, frames] : animations)
    {
        const std::string timing = " Delay=\"" + std::to_string(frames) +
                                   R"(" Visible="true" XScale="100" YScale="100" Rotation="0" Interpolated="false")";
        text += "<Animation Name=\"" + std::string(name) + "\" FrameNum=\"" + std::to_string(frames) +
                R"(" Loop="false"><RootAnimation><Frame XPosition="0" YPosition="0")" + timing +
                R"(/></RootAnimation><LayerAnimations><LayerAnimation LayerId="0" Visible="true">)"
                R"(<Frame XPosition="0" YPosition="0" XPivot="8" YPivot="8" Width="16" Height="16" XCrop="0")"
                R"( YCrop="0")" +
                timing + "/></LayerAnimation></LayerAnimations><NullAnimations/><Triggers/></Animation>";
    }
    return text + "</Animations></AnimatedActor>";
}

// The first player of a headless room with the tears weapon and a fire delay of 10, wearing
// the charge items' costumes, charging aimed right.
class TearChargeLooksTest : public ::testing::Test
{
protected:
    TearChargeLooksTest()
    {
        SeedRandom(3);
        std::string text = CostumeDocument();
        g_AnmCache.ParseAnm2Text(text.data(), kCostumeSprite, kCostumeSprite, 0);
        m_items.ReadItems("tear-items", kItems, std::strlen(kItems), nullptr);
        m_items.ReadCostumes("tear-costumes", kCostumes, std::strlen(kCostumes), nullptr);
        Entity_Player& player = m_world.Player;
        player.SetItemConfig(&m_items);
        player.Weapons.ClearWeaponTypes();
        player.Weapons.WeaponTypes[WeaponTypeTears] = true;
        player.Stats.MaxFireDelay = 10;
        player.LastDirection = Vector2(1, 0);
        m_world.SetFrameCount(20);
    }

    Entity_Player& Player() { return m_world.Player; }
    PlayerCostumes::Entry* Wear(int32_t id)
    {
        Player().Inventory.CollectibleNum[id] = 1;
        Player().Costumes.Add(m_items.GetCollectible(id), false);
        for (PlayerCostumes::Entry& entry : Player().Costumes.Entries)
            if (entry.Item == m_items.GetCollectible(id))
                return &entry;
        return nullptr;
    }
    void Step(bool shooting, const Vector2& aim = Vector2(1, 0)) { Player().Weapons.FireWeapon(aim, shooting); }

    // The catalogue outlives the world whose player reads it.
    ItemConfig m_items;
    FloorWorld m_world;
};

TEST_F(TearChargeLooksTest, TheChargeItemsLookRunsThroughEighteenFramesThenTheFullLookPlays)
{
    PlayerCostumes::Entry* worn = Wear(kChargeItem);
    ASSERT_NE(worn, nullptr);
    // The charge before the step picks the frame: 18 x charge / 10, rounded down.
    const int32_t frames[] = {0, 1, 3, 5, 7, 9, 10, 12, 14, 16};
    for (int32_t charge = 0; charge < 10; ++charge)
    {
        SCOPED_TRACE(charge);
        ASSERT_EQ(Player().Weapons.WeaponCharge, charge);
        Step(true);
        EXPECT_EQ(worn->Sprite.MainAnimation.GetName(), "HeadRightCharge");
        EXPECT_EQ(worn->Sprite.GetFrame(), frames[charge]);
        EXPECT_EQ(Player().Weapons.HeadFrameDelay, 1);
    }
    Step(true);
    EXPECT_EQ(worn->Sprite.MainAnimation.GetName(), "HeadRightChargeFull") << "a full charge plays the full look";
    EXPECT_EQ(worn->Sprite.GetFrame(), 0);
    EXPECT_EQ(Player().Weapons.WeaponCharge, 10) << "the charge stops at the fire delay";
}

TEST_F(TearChargeLooksTest, TheStreamItemShowsItsChargingLookUntilTwiceTheDelayThenItsChargedLook)
{
    PlayerCostumes::Entry* worn = Wear(kStreamItem);
    ASSERT_NE(worn, nullptr);
    for (int32_t charge = 0; charge < 20; ++charge)
    {
        SCOPED_TRACE(charge);
        Step(true, Vector2(0.3f, 0.9f));
        EXPECT_EQ(worn->Sprite.MainAnimation.GetName(), "HeadDownCharging") << "the aim snapped to its axis";
        EXPECT_EQ(worn->Sprite.GetFrame(), 0);
    }
    ASSERT_EQ(Player().Weapons.WeaponCharge, 20);
    Step(true, Vector2(0.3f, 0.9f));
    EXPECT_EQ(worn->Sprite.MainAnimation.GetName(), "HeadDownCharged");
}

} // namespace
