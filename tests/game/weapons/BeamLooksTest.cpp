/*
 * Checks which animations a player's costumes show while a beam is charged, released and held, and
 * where the shots appear on the head. A generated costume sheet and two small catalogues feed a
 * headless room. Most tests then call the weapon step by step: steps with shooting true build up
 * charge, and one with false releases it. The results are read from the worn costume's sprite, the
 * weapon state and the entities found in the room. The last two tests call the offset lookup and
 * the spawning methods directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Math/Random.h"
#include "FloorWorld.h"
#include "animation/AnmCache.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// This must equal the anm2root of the costume catalogue joined to its anm2path, since the
// generated sheet is put in the cache under this name.
constexpr const char* kCostumeSprite = "gfx/characters/beamlooks_test.anm2";
// These ids must match the catalogues below. 118 is both an item and its costume, 222 is an item
// without a costume, and 11 is a costume of type none, which is looked up as a null item.
constexpr int32_t kBeamItem = 118;
constexpr int32_t kSwirlItem = 222;
constexpr int32_t kHeadCostume = 11;

constexpr const char* kItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="118" name="Beam Charm" />
  <passive id="222" name="Swirl Charm" />
</items>)";
constexpr const char* kCostumes = R"(<costumes anm2root="gfx/characters/">
  <costume id="118" anm2path="beamlooks_test.anm2" type="passive" priority="2" />
  <costume id="11" anm2path="beamlooks_test.anm2" type="none" priority="1" />
</costumes>)";

// One animation of the test costume: a head layer and the nulls placed in it (by null id).
struct CostumeAnimation
{
    const char* Name;
    int Frames;
    std::vector<std::pair<int, Vector2>> Nulls;
};

// A head costume with the beam's looks. Every animation has the mouth at (3.25, -13); the left
// eye shows only looking right, the back spot only looking left.
std::string CostumeDocument()
{
    const Vector2 mouth(3.25f, -13.0f);
    // The charging animations have 19 frames, numbers 0 to 18, so a frame worked out as 18 x
    // charge / full charge fits even at a full charge.
    const std::vector<CostumeAnimation> animations = {
        {"HeadDown", 1, {{1, mouth}}},
        {"HeadRight", 1, {{1, mouth}, {0, Vector2(6.5f, -13.0f)}}},
        {"HeadLeft", 1, {{1, mouth}, {2, Vector2(-6.5f, -6.5f)}}},
        {"HeadRightCharge", 19, {{1, mouth}}},
        {"HeadRightChargeFull", 4, {{1, mouth}}},
        {"HeadRightShoot", 4, {{1, mouth}}},
        {"HeadDownCharge", 19, {{1, mouth}}},
        {"HeadDownChargeFull", 4, {{1, mouth}}},
    };
    std::string text =
        R"(<AnimatedActor><Content><Spritesheets><Spritesheet Id="0" Path="costumes.png"/></Spritesheets>)"
        R"(<Layers><Layer Id="0" Name="head" SpritesheetId="0"/></Layers>)"
        R"(<Nulls><Null Id="0" Name="LeftEye"/><Null Id="1" Name="Mouth"/><Null Id="2" Name="Collectible55"/>)"
        R"(</Nulls><Events/></Content><Animations DefaultAnimation="HeadDown">)";
    for (const CostumeAnimation& a : animations)
    {
        // A single key frame is held for the whole length of the animation. The root, the layer
        // and the nulls share this timing, so a null keeps its place whichever frame is showing.
        const std::string timing = " Delay=\"" + std::to_string(a.Frames) +
                                   R"(" Visible="true" XScale="100" YScale="100" Rotation="0" Interpolated="false")";
        text += "<Animation Name=\"" + std::string(a.Name) + "\" FrameNum=\"" + std::to_string(a.Frames) +
                R"(" Loop="false"><RootAnimation><Frame XPosition="0" YPosition="0")" + timing +
                R"(/></RootAnimation><LayerAnimations><LayerAnimation LayerId="0" Visible="true">)"
                R"(<Frame XPosition="0" YPosition="0" XPivot="8" YPivot="8" Width="16" Height="16" XCrop="0")"
                R"( YCrop="0")" +
                timing + "/></LayerAnimation></LayerAnimations><NullAnimations>";
        // Only nulls given for this animation are written, though the sheet declares all three;
        // that is how a look can lack an eye or a back spot.
        for (const auto& [id, at] : a.Nulls)
            text += "<NullAnimation NullId=\"" + std::to_string(id) + "\" Visible=\"true\"><Frame XPosition=\"" +
                    std::to_string(at.X) + "\" YPosition=\"" + std::to_string(at.Y) + "\"" + timing +
                    "/></NullAnimation>";
        text += "</NullAnimations><Triggers/></Animation>";
    }
    return text + "</Animations></AnimatedActor>";
}

// The first player of a headless room, wearing costumes of the test catalogue, charging and
// releasing the thick beam aimed right.
class BeamLooksTest : public ::testing::Test
{
protected:
    BeamLooksTest()
    {
        // A fixed seed makes random draws the same for each test.
        SeedRandom(7);
        std::string text = CostumeDocument();
        g_AnmCache.ParseAnm2Text(text.data(), kCostumeSprite, kCostumeSprite, 0);
        m_items.ReadItems("beam-items", kItems, std::strlen(kItems), nullptr);
        m_items.ReadCostumes("beam-costumes", kCostumes, std::strlen(kCostumes), nullptr);
        Entity_Player& player = m_world.Player;
        player.SetItemConfig(&m_items);
        // Clearing first leaves the blood beam as the only weapon, so a step cannot fire anything
        // else.
        player.Weapons.ClearWeaponTypes();
        player.Weapons.WeaponTypes[WeaponTypeBloodBeam] = true;
        // Sets the full charge: each shooting step adds one, so ten steps fill it.
        player.Stats.MaxFireDelay = 10;
        player.LastDirection = Vector2(1, 0);
        m_world.SetFrameCount(20);
    }

    Entity_Player& Player() { return m_world.Player; }
    // One call of the weapon's update. With shooting false it is a release, and what that does
    // depends on the charge gathered so far and on whether a beam is still held.
    void Step(bool shooting, const Vector2& aim = Vector2(1, 0)) { Player().Weapons.FireWeapon(aim, shooting); }
    // The costume entry of the item, null item or not.
    PlayerCostumes::Entry* Worn(int32_t id, bool nullItem)
    {
        // Null items and collectibles are looked up separately, so an id alone does not tell which
        // costume is meant. The entry is matched by item pointer, and the result is null when the
        // player does not wear it.
        const ItemConfig::Item* item = nullItem ? m_items.GetNullItem(id) : m_items.GetCollectible(id);
        for (PlayerCostumes::Entry& entry : Player().Costumes.Entries)
            if (entry.Item == item)
                return &entry;
        return nullptr;
    }
    std::vector<Entity*> InRoom(int32_t type, int32_t variant)
    {
        // A negative variant accepts any variant. Entities that no longer exist are skipped even
        // if they are still in the room's list.
        std::vector<Entity*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == type && (variant < 0 || entity->Variant == variant))
                found.push_back(entity);
        return found;
    }

    // The catalogue outlives the world whose player reads it.
    ItemConfig m_items;
    FloorWorld m_world;
};

TEST_F(BeamLooksTest, TheChargingLookRunsThroughEighteenFramesThenTheFullLookPlays)
{
    Player().Costumes.AddNull(kHeadCostume);
    PlayerCostumes::Entry* head = Worn(kHeadCostume, true);
    ASSERT_NE(head, nullptr);
    // The charge before the step picks the frame: 18 x charge / 10, rounded down.
    const int32_t frames[] = {0, 1, 3, 5, 7, 9, 10, 12, 14, 16};
    for (int32_t charge = 0; charge < 10; ++charge)
    {
        SCOPED_TRACE(charge);
        // Checked before the step because the look is chosen from the charge as it stood then; the
        // same step raises it afterwards.
        ASSERT_EQ(Player().Weapons.WeaponCharge, charge);
        Step(true);
        EXPECT_EQ(head->Sprite.MainAnimation.GetName(), "HeadRightCharge");
        EXPECT_EQ(head->Sprite.GetFrame(), frames[charge]);
        EXPECT_TRUE(head->Played);
    }
    // The eleventh step is the first to start with a charge of 10, which swaps the charging look
    // for the full one.
    Step(true);
    EXPECT_EQ(head->Sprite.MainAnimation.GetName(), "HeadRightChargeFull") << "a full charge plays the full look";
    EXPECT_EQ(head->Sprite.GetFrame(), 0);
    EXPECT_EQ(Player().Costumes.AnimTimer, 0) << "a costume shows it, so no fallback is asked";

    // Releasing at full charge fires, so the shot look and exactly one laser are expected
    // together.
    Step(false);
    EXPECT_EQ(head->Sprite.MainAnimation.GetName(), "HeadRightShoot") << "the release plays the shot look";
    EXPECT_EQ(Player().Weapons.HeadAnimName, "HeadRight");
    EXPECT_EQ(InRoom(EntLaser, -1).size(), 1u);
}

TEST_F(BeamLooksTest, TheLooksGoToTheBeamItemsCostumeOnlyWhileTheItemIsHeld)
{
    // Only the item's costume is put on, not the item itself: the inventory still counts none of
    // it, and that count decides which costume is asked.
    Player().Costumes.Add(m_items.GetCollectible(kBeamItem), false);
    PlayerCostumes::Entry* worn = Worn(kBeamItem, false);
    ASSERT_NE(worn, nullptr);
    // This step still charges the weapon although no costume shows it, which is why the next one
    // starts at 1 and picks frame 1.
    Step(true, Vector2(0, 1));
    EXPECT_FALSE(worn->Played) << "without the item the head costume is asked, and none is worn";

    Player().Inventory.CollectibleNum[kBeamItem] = 1;
    Step(true, Vector2(0, 1));
    EXPECT_TRUE(worn->Played);
    EXPECT_EQ(worn->Sprite.MainAnimation.GetName(), "HeadDownCharge");
    EXPECT_EQ(worn->Sprite.GetFrame(), 1) << "18 x 1 / 10";
}

TEST_F(BeamLooksTest, LettingGoShortStopsTheLooksOnlyWhenNoBeamIsHeld)
{
    Player().Costumes.AddNull(kHeadCostume);
    PlayerCostumes::Entry* head = Worn(kHeadCostume, true);
    ASSERT_NE(head, nullptr);
    for (int32_t i = 0; i < 5; ++i)
        Step(true);
    ASSERT_TRUE(head->Played);
    // Five steps are half a charge, so this release fires nothing, drops the charge to 0 and stops
    // the looks.
    Step(false);
    EXPECT_FALSE(head->Played);
    EXPECT_EQ(Player().Weapons.WeaponCharge, 0);

    for (int32_t i = 0; i < 10; ++i)
        Step(true);
    // After ten steps the charge is full, so this release leaves a beam that the player tracks in
    // WeaponEntity.
    Step(false);
    Entity* beam = Player().Weapons.WeaponEntity.Get();
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(head->Played) << "the shot look";
    Step(false);
    EXPECT_TRUE(head->Played) << "a beam still held keeps them";
    // Once the beam has gone the player holds nothing.
    Entity::SetTracked(Player().Weapons.WeaponEntity, nullptr);
    Step(false);
    EXPECT_FALSE(head->Played);
}

TEST_F(BeamLooksTest, TheSwirlItemLetsAFullChargeGoAsOneSwirlAtTheMouth)
{
    Player().Costumes.AddNull(kHeadCostume);
    // Holding the item changes what a full charge releases: one effect of variant 71 in place of
    // the laser. The charge is still spent.
    Player().Inventory.CollectibleNum[kSwirlItem] = 1;
    Player().LastDirection = Vector2(0, 1);
    // Uneven values in several channels, so that a default colour could not match by chance.
    const ColorMod colour(0.5f, 1.0f, 0.25f, 1.0f, 0.0f, 0.1f, 0.0f);
    Player().Stats.LaserColor = colour;
    for (int32_t i = 0; i < 10; ++i)
        Step(true, Vector2(0, 1));
    Step(false, Vector2(0, 1));
    EXPECT_TRUE(InRoom(EntLaser, -1).empty()) << "no beam, no extra directions";
    EXPECT_EQ(Player().Weapons.WeaponCharge, 0);
    const std::vector<Entity*> swirls = InRoom(EntEffect, 71);
    ASSERT_EQ(swirls.size(), 1u);
    auto* swirl = dynamic_cast<Entity_Effect*>(swirls[0]);
    ASSERT_NE(swirl, nullptr);
    EXPECT_EQ(swirl->Position, Player().Position);
    // The mouth null at (3.25, -13) divided by 0.65 gives (5, -20). The offset is kept apart from
    // Position, which stays the player's own.
    EXPECT_NEAR(swirl->PositionOffset.X, 5.0f, 0.001f) << "the mouth, in world units";
    EXPECT_NEAR(swirl->PositionOffset.Y, -20.0f, 0.001f);
    // The aim (0, 1) points down the screen, an angle of 90 degrees.
    EXPECT_FLOAT_EQ(swirl->Rotation, 90.0f);
    EXPECT_EQ(swirl->GetColor(), colour);
    EXPECT_EQ(swirl->GetSpawnerEntity(), nullptr);
}

TEST_F(BeamLooksTest, EachLaserSpotIsItsNullLookedUpInTheHeadAnimationItAsksFor)
{
    Player().Costumes.AddNull(kHeadCostume);
    // The head is set to look down while the laser asked for goes right. The left eye exists only
    // in HeadRight, so finding it shows that the lookup follows the laser's direction and not the
    // animation playing.
    Player().Costumes.PlayHeadAnimation("HeadDown", -1, false);
    // The nulls in world units: the left eye (10, -20) looking right, the mouth (5, -20) in the
    // animation playing, the back spot (-10, -10) looking left, against the laser's direction.
    // The spots the costume lacks are the player's own head's: its right eye (5, -30) and
    // forehead (5, -40) looking right, its pulling spot (0, -20) on the head it shows.
    struct Case
    {
        int32_t id;
        Vector2 offset;
    };
    // Ids 3 and 4 both give the mouth, while -1 and 7 name no spot and give a zero offset. For id
    // 5 a laser going right is looked up in HeadLeft, where (-6.5, -6.5) becomes (-10, -10).
    const Case cases[] = {
        {-1, Vector2()},       {0, Vector2(10, -20)}, {1, Vector2(5, -30)}, {2, Vector2(5, -40)},
        {3, Vector2(5, -20)},  {4, Vector2(5, -20)},  {5, Vector2(-10, -10)},
        {6, Vector2(0, -20)},  {7, Vector2()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const Vector2 offset = Player().Weapons.GetLaserOffset(c.id, Vector2(1, 0));
        EXPECT_NEAR(offset.X, c.offset.X, 0.001f);
        EXPECT_NEAR(offset.Y, c.offset.Y, 0.001f);
    }
}

TEST_F(BeamLooksTest, TheLaserBlastCarriesThePlayersTearFlagsAndTheVoidRingItsDropChance)
{
    // Bit 40 lies above the low 32 bits, so the comparisons below would fail if the flags were
    // narrowed on the way. The ull suffix is needed for the same reason, as such a shift does not
    // fit an int.
    const uint64_t flags = (1ull << 3) | (1ull << 40);
    Player().Stats.TearFlags = flags;
    auto* blast = dynamic_cast<Entity_Effect*>(Player().Weapons.SpawnLaserBlast(Vector2(300, 280), Vector2(6, 0), Vector2()));
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->Variant, 113);
    EXPECT_EQ(blast->Orb.TearFlags, flags);
    EXPECT_EQ(blast->GetLifeSpan(), 36);

    Entity_Laser* ring = Player().Weapons.SpawnVoidRing(30);
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->BlackHpDropChance, 0.05f);
    // The ring keeps the player's flags and adds bit 25 to them, whereas the blast above carries
    // them unchanged.
    EXPECT_EQ(ring->TearFlags, flags | (1ull << 25));
}

} // namespace
