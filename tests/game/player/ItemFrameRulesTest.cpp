/*
 * Puts single items, trinkets, timed effects and forms on a player and checks what their rules do.
 * Where a rule has a period the case picks m_host.Frame and calls StepEffects; StepFrame is used
 * where an effect's cooldown has to fall, and the ladder rule is called directly. Several rules
 * that depend on chance are stepped many times on one frame, first where nothing may happen and
 * then where they are due. The results are read from the room's entities and cells and from the
 * player's colours, effects and counters.
 */
#include <gtest/gtest.h>

#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityList.h"
#include "player/ItemFrameRules.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kItemFrameRulesItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="36" name="Poop Maker" maxcharges="1" />
  <passive id="60" name="Ladder" />
  <passive id="65" name="Bomb Rain" />
  <passive id="77" name="Slow Music" />
  <passive id="160" name="Sky Strike" />
  <passive id="299" name="Speed Ramp" cache="speed" cooldown="300" />
  <active id="326" name="Charge Shield" maxcharges="4" />
  <active id="439" name="Spider Keeper" maxcharges="2" />
  <passive id="440" name="Charged Shot" />
  <passive id="423" name="Ring Laser" />
  <passive id="447" name="Shooting Mark" />
  <passive id="546" name="Freeze Touch" />
  <passive id="550" name="Landing Marks" />
  <trinket id="16" name="Target Mark" />
  <trinket id="25" name="Loose Poop" />
  <trinket id="69" name="Dark Body" />
  <trinket id="70" name="Spider Nest" />
  <trinket id="125" name="Laser Chain" />
</items>)";

const Vector2 kFrameRulesStand(320.0f, 280.0f);

// One world at a time: a table whose cases need fresh players builds one per case.
class ItemFrameRulesTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRandom(0x1234u); }

    static void AddTimedEffect(Entity_Player& player, int32_t id, int32_t cooldown)
    {
        // The effect gets the cooldown the case asks for instead of one from the item table, so a
        // case can start right at the frame it is about. The kind is passive even for 326, an
        // active item in the table.
        TemporaryEffect effect;
        effect.Kind = ItemConfig::ITEM_PASSIVE;
        effect.ID = id;
        effect.Cooldown = cooldown;
        player.GetEffects().AddEffect(effect, false);
    }

    // The game's room entered at the current game frame, so its frames count from there.
    static void EnterRoom(ItemRulesWorld& world, RoomConfig::Room& layout, RoomDescriptor& descriptor)
    {
        // The descriptor points at the layout, and the room is given both, so the caller keeps the
        // two alive while it goes on stepping.
        layout.Type = 1;
        layout.Shape = 1;
        layout.Doors = 0x0F;
        descriptor.Data = &layout;
        descriptor.AllowedDoors = 0x0F;
        ASSERT_TRUE(world.GetFloor().GetRoom().Init(&layout, &descriptor));
    }

    ItemRulesRunHost m_host;
    ItemCallbackLog m_callbacks;
};

class ItemFramePlayerTest : public ItemFrameRulesTest
{
protected:
    // The base call has to stay, as it sets the random seed for the chance rules below.
    void SetUp() override
    {
        ItemFrameRulesTest::SetUp();
        Player().Position = kFrameRulesStand;
    }

    RulesPlayer& Player() { return m_world.Player(); }
    Room& GetRoom() { return m_world.GetFloor().GetRoom(); }
    size_t Count(int32_t type, int32_t variant) { return m_world.Count(type, variant); }

    ItemRulesWorld m_world{kItemFrameRulesItems};
};

TEST_F(ItemFrameRulesTest, TimedEffectsDropFromAboveOnTheirFifthFrames)
{
    struct Case
    {
        const char* Label;
        int32_t Effect;
        int32_t Type;
        int32_t Variant;
    };
    for (const Case& c : {Case{"bomb rain", 65, EntBomb, 3}, Case{"sky strike", 160, EntEffect, 19}})
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kItemFrameRulesItems};
        world.Player().Position = kFrameRulesStand;
        // StepFrame lowers the cooldown before the rules look at it, so the first value they see
        // is 11.
        AddTimedEffect(world.Player(), c.Effect, 12);
        // Cooldowns 11 down to 6: one drop, at 10.
        for (int32_t i = 0; i < 6; ++i)
            world.Player().StepFrame();
        EXPECT_EQ(world.Count(c.Type, c.Variant), 1u);
        // 5 drops again; at 0 the effect is gone before its rule asks.
        for (int32_t i = 0; i < 10; ++i)
            world.Player().StepFrame();
        EXPECT_EQ(world.Count(c.Type, c.Variant), 2u);
    }
}

TEST_F(ItemFramePlayerTest, TheShootingMarkFollowsEveryFourHundredFiftyShots)
{
    Player().AddCollectible(447, 0, true);
    struct Case
    {
        int32_t Shots;
        size_t MarksSoFar;
    };
    // Marks pile up in the room, so the second column is a running total. 450 and 451 each add one
    // and 452 does not, while the early counts 0 and 1 add none: the first round has to be
    // complete before a mark is laid.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{449, 0}, Case{450, 1}, Case{451, 2}, Case{452, 2},
                          Case{900, 3}})
    {
        Player().Weapons.ShootCounterC = c.Shots;
        Player().StepEffects();
        EXPECT_EQ(Count(EntEffect, 105), c.MarksSoFar) << c.Shots << " shots";
    }
    // 1350 is three times 450 and would be due, so only the shooting cooldown can be holding the
    // mark back.
    Player().Weapons.ShootCounterC = 1350;
    Player().Weapons.ShootingCooldown = 1;
    Player().StepEffects();
    EXPECT_EQ(Count(EntEffect, 105), 3u) << "not while the shooting cools down";
}

TEST_F(ItemFramePlayerTest, TheChargedShotArmsOnceItsFrameComes)
{
    Player().AddCollectible(440, 0, true);
    Player().Weapons.WeaponTypes[1] = true;
    struct Case
    {
        const char* Label;
        int32_t Frame;
        int32_t ChargeTimer;
        bool Arms;
    };
    for (const Case& c : {Case{"before its frame", 99, 0, false}, Case{"charging", 100, 1, false},
                          Case{"on its frame", 100, 0, true}})
    {
        // Each row starts unarmed, whatever the one before it did. The -1 is a marker: if it is
        // still there, the bar was not touched.
        Player().Weapons.ChargeLocked = false;
        Player().Weapons.ChargeBarMax = -1;
        Player().Weapons.NextChargeFrame = 100;
        Player().Weapons.ChargeTimer = c.ChargeTimer;
        m_host.Frame = c.Frame;
        Player().StepEffects();
        EXPECT_EQ(Player().Weapons.ChargeLocked, c.Arms) << c.Label;
        if (c.Arms)
        {
            EXPECT_EQ(Player().Weapons.ChargeBarValue, 0);
            EXPECT_TRUE(Player().Weapons.ChargeBarMax == 30 || Player().Weapons.ChargeBarMax == 60 || Player().Weapons.ChargeBarMax == 90)
                << Player().Weapons.ChargeBarMax;
        }
        else
        {
            EXPECT_EQ(Player().Weapons.ChargeBarMax, -1) << c.Label;
        }
    }
}

TEST_F(ItemFramePlayerTest, TheSpiderNestThrowsOnItsRoomsPeriod)
{
    // The room has no record, so it never counts as cleared.
    Player().Inventory.AddTrinket(70);
    const int32_t offset = static_cast<int32_t>(GetRoom().RoomSpawnSeed() % 1800);
    struct Case
    {
        const char* Label;
        int32_t Frame;
        int32_t Spiders;
    };
    // The rule is due when frame plus offset reaches 3600, twice 1800. With an offset of 500, due
    // is 3100 and the sum is 3600. The offset is below 1800, so due is never less than 1801.
    const int32_t due = 3600 - offset;
    for (const Case& c : {Case{"off the period", due + 1, 0}, Case{"on the long period", due, 1}})
    {
        const int32_t before = Player().NumBlueSpiders;
        m_host.Frame = c.Frame;
        Player().StepEffects();
        EXPECT_EQ(Player().NumBlueSpiders - before, c.Spiders) << c.Label;
    }
    Player().AddCollectible(439, 0, true);
    const int32_t before = Player().NumBlueSpiders;
    // The same frame fires again, since the rule goes by the frame alone; the difference is
    // therefore taken from a new count.
    m_host.Frame = due;
    Player().StepEffects();
    EXPECT_EQ(Player().NumBlueSpiders - before, 2) << "the spider keeper doubles them";
}

TEST_F(ItemFramePlayerTest, TheChargeShieldRechargesAndDrainsOnItsClock)
{
    Player().AddCollectible(326, 0, true);
    Player().Actives.ActiveCharge = 0;
    struct Case
    {
        const char* Label;
        int32_t Frame;
        int32_t Charge;
    };
    // Recharging goes by the game frame: 31 adds nothing, while 60 and 90, both multiples of 30,
    // add one charge each.
    for (const Case& c : {Case{"off the clock", 31, 0}, Case{"on the clock", 60, 1}, Case{"on the next", 90, 2}})
    {
        m_host.Frame = c.Frame;
        Player().StepEffects();
        EXPECT_EQ(Player().Actives.ActiveCharge, c.Charge) << c.Label;
    }
    ASSERT_FALSE(Player().GetTimedColors().empty()) << "a shield below full glows";
    EXPECT_EQ(Player().GetTimedColors().back().Priority, 255);
    EXPECT_EQ(Player().GetTimedColors().back().Duration, 1);

    // The running shield drains one charge at its end and starts again.
    AddTimedEffect(Player(), 326, 1);
    // Frame 120 is a multiple of 30 too and would add a charge, so going from 2 to 1 shows both
    // the drain and the missing rise.
    m_host.Frame = 120;
    Player().StepEffects();
    EXPECT_EQ(Player().Actives.ActiveCharge, 1) << "drained, and no rise while the shield runs";
    const TemporaryEffect* shield = Player().GetEffects().GetCollectibleEffect(326);
    ASSERT_NE(shield, nullptr);
    EXPECT_NE(shield->Cooldown, 1);

    // With nothing left to drain it hurts.
    Player().GetEffects().RemoveCollectibleEffect(326);
    // The restarted shield has been taken off so that a new one with a single frame left can take
    // its place. Charge 0 leaves nothing to drain, and frame 121 is off the clock, so no charge
    // can come in to pay for it.
    Player().Actives.ActiveCharge = 0;
    AddTimedEffect(Player(), 326, 1);
    const int32_t health = ItemRulesWorld::Health(Player());
    m_host.Frame = 121;
    Player().StepEffects();
    EXPECT_LT(ItemRulesWorld::Health(Player()), health);
}

TEST_F(ItemFrameRulesTest, MusicEffectsTintTheRainbowThenBlink)
{
    struct Case
    {
        int32_t Cooldown;
        bool Tints;
        int32_t Priority;
        int32_t Duration;
    };
    // The tint appears on 40 and 32, which are multiples of 8, and not on 41 or 31. At 30 and 29
    // the blinking has taken over, with a higher priority and a shorter duration.
    for (const Case& c : {Case{41, false, 0, 0}, Case{40, true, 0, 4}, Case{32, true, 0, 4}, Case{31, false, 0, 0},
                          Case{30, true, 1, 2}, Case{29, true, 1, 2}})
    {
        SCOPED_TRACE(c.Cooldown);
        ItemRulesWorld world{kItemFrameRulesItems};
        AddTimedEffect(world.Player(), 77, c.Cooldown);
        world.Player().StepEffects();
        const auto& colors = world.Player().GetTimedColors();
        ASSERT_EQ(!colors.empty(), c.Tints);
        if (!c.Tints)
            continue;
        EXPECT_EQ(colors.back().Priority, c.Priority);
        EXPECT_EQ(colors.back().Duration, c.Duration);
        if (c.Cooldown == 30)
        {
            EXPECT_FLOAT_EQ(colors.back().Color.Tint[3], 0.0f) << "even frames hide the player";
        }
        if (c.Cooldown == 29)
        {
            EXPECT_EQ(colors.back().Color, world.Player().ComputeColor());
        }
    }
}

TEST_F(ItemFrameRulesTest, TheWaitingUseFlashesGreyEveryTenGameFrames)
{
    struct Case
    {
        int32_t Frame;
        int32_t Timer;
        bool Flashes;
    };
    // The flash needs both conditions: frame 11 is not a tenth frame, and on frame 20 the timer
    // has already run out.
    for (const Case& c : {Case{10, 5, true}, Case{11, 5, false}, Case{20, 0, false}})
    {
        ItemRulesWorld world{kItemFrameRulesItems};
        world.Player().Actives.ItemState = 130;
        world.Player().Actives.ActiveItemTimer = c.Timer;
        m_host.Frame = c.Frame;
        world.Player().StepEffects();
        const auto& colors = world.Player().GetTimedColors();
        ASSERT_EQ(!colors.empty(), c.Flashes) << "frame " << c.Frame;
        if (c.Flashes)
        {
            EXPECT_EQ(colors.back().Duration, 5);
            EXPECT_EQ(colors.back().Color, ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f));
        }
    }
}

TEST_F(ItemFramePlayerTest, TheTargetTrinketMarksACellCentreEveryEighteenHundredFrames)
{
    Player().Inventory.AddTrinket(16);
    for (int32_t frame : {1799, 1801})
    {
        m_host.Frame = frame;
        Player().StepEffects();
    }
    EXPECT_EQ(Count(EntEffect, 29), 0u);
    m_host.Frame = 1800;
    Player().StepEffects();
    const EntityList::EL marks = m_world.List().QueryType(EntEffect, 29, -1, false, false);
    ASSERT_EQ(marks.Count, 1u);
    const Entity* mark = marks.Get(0);
    // Turning the point into a cell index and back gives the same point only if it already was the
    // centre of a cell.
    EXPECT_EQ(mark->TargetPosition, GetRoom().GetGridPosition(GetRoom().GetGridIndex(mark->TargetPosition)));
    EXPECT_GE(mark->TargetPosition.X, GetRoom().GetTopLeftPos().X + 20.0f);
    EXPECT_LE(mark->TargetPosition.Y, GetRoom().GetBottomRightPos().Y);
}

TEST_F(ItemFramePlayerTest, FreezeTouchHoldsTheEnemiesAtHand)
{
    Player().AddCollectible(546, 0, true);
    Entity* near = m_world.GetFloor().Spawn(NpcHeadWalker, 0, kFrameRulesStand + Vector2(30.0f, 0.0f), Vector2(), nullptr, 0, 7);
    Entity* far = m_world.GetFloor().Spawn(NpcHeadWalker, 0, kFrameRulesStand + Vector2(120.0f, 0.0f), Vector2(), nullptr, 0, 8);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // The floor has to update once with the new enemies in it, and that update can move them.
    // Collision and pushing are therefore turned off, and all positions are set again before the
    // rule runs. The reach lies somewhere between 30 and 120.
    for (Entity* enemy : {near, far})
    {
        enemy->SetGridCollisionClass(EntityGridCollisionClass::None);
        enemy->AddEntityFlags(EntityFlag::NoCollisionPush);
    }
    m_world.GetFloor().Update();
    near->Position = kFrameRulesStand + Vector2(30.0f, 0.0f);
    far->Position = kFrameRulesStand + Vector2(120.0f, 0.0f);
    Player().Position = kFrameRulesStand;
    Player().StepEffects();
    EXPECT_TRUE(near->HasEntityFlags(EntityFlag::Frozen));
    EXPECT_FALSE(far->HasEntityFlags(EntityFlag::Frozen));
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheRingLaserStaysOneAndGoesWithItsItem)
{
    Player().AddCollectible(423, 0, true);
    Player().StepEffects();
    Entity* laser = Player().ItemLaser.Get();
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->Type, EntLaser);
    EXPECT_EQ(laser->Variant, 8);
    EXPECT_EQ(laser->SubType, 3);
    EXPECT_EQ(laser->GetParent(), &Player());
    EXPECT_GT(laser->CollisionDamage, 0.0f);
    // Overwriting the damage makes the next step prove that it is set anew; with the value left in
    // place, a step that did nothing would look the same.
    laser->CollisionDamage = 0.0f;
    Player().StepEffects();
    EXPECT_EQ(Player().ItemLaser.Get(), laser) << "no second laser";
    EXPECT_GT(laser->CollisionDamage, 0.0f) << "its damage follows the player's every frame";
    Player().RemoveCollectible(423);
    Player().StepEffects();
    EXPECT_TRUE(laser->IsDead() || !laser->Exists());
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, LandingMarksFallNearTheHolderUpToTwoAtOnce)
{
    RoomConfig::Room layout;
    RoomDescriptor descriptor;
    EnterRoom(m_world, layout, descriptor);
    Player().AddCollectible(550, 0, true);
    // The room was entered before the frame count jumps to 1000, so its opening wait is long over.
    // The 400 steps contain 40 tenth frames; one in five of them would give about eight marks, so
    // ending at two shows the limit.
    m_host.Frame = 1000;
    for (int32_t frame = 0; frame < 400; ++frame)
    {
        ++m_host.Frame;
        Player().StepEffects();
    }
    const EntityList::EL marks = m_world.List().QueryType(EntEffect, 29, -1, false, false);
    ASSERT_EQ(marks.Count, 2u) << "one in five of the tenth frames, until two lie in the room";
    for (const Entity* mark : marks)
    {
        EXPECT_LE(mark->Position.Distance(kFrameRulesStand), 40.0f);
        EXPECT_FLOAT_EQ(mark->CollisionDamage, 100.0f);
    }
}

TEST_F(ItemFrameRulesTest, TheLandingMarksWaitForTheRoomAndSkipWhileTheItemIsLent)
{
    struct Case
    {
        const char* Label;
        int32_t Frame;
        bool Lent;
        bool Marks;
    };
    // Fifty draws on one tenth frame: a one-in-five chance shows unless the rule holds back.
    for (const Case& c : {Case{"the room's 30th frame", 30, false, false}, Case{"the room's 40th frame", 40, false, true},
                          Case{"lent as an effect", 1000, true, false}})
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kItemFrameRulesItems};
        RoomConfig::Room layout;
        RoomDescriptor descriptor;
        // The frame goes back to 0 before the room is entered, because the previous row left it at
        // a later value and the room counts its frames from the entry. With that, 30 and 40 are
        // the room's own frames as well.
        m_host.Frame = 0;
        EnterRoom(world, layout, descriptor);
        world.Player().AddCollectible(550, 0, true);
        // The lent item is present as an effect besides being owned, and that alone stops the
        // marks on a frame that would otherwise be due.
        if (c.Lent)
            AddTimedEffect(world.Player(), 550, 0);
        m_host.Frame = c.Frame;
        // Missing fifty times at one in five has a chance of 0.8 to the power of 50, about 1 in
        // 70,000, so no mark at all means that the rule did not draw.
        for (int32_t draw = 0; draw < 50; ++draw)
            world.Player().StepEffects();
        EXPECT_EQ(world.Count(EntEffect, 29) > 0, c.Marks);
    }
}

TEST_F(ItemFramePlayerTest, TheKnifeFormKeepsOneKnifeBesideThePlayer)
{
    Player().Inventory.PlayerFormCounters[6] = 3;
    Player().Stats.Damage = 4.5f;
    Player().StepEffects();
    Entity* knife = Player().FormKnife.Get();
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->Type, EntKnife);
    EXPECT_EQ(knife->SubType, 3);
    EXPECT_EQ(knife->GetParent(), &Player());
    EXPECT_FLOAT_EQ(knife->CollisionDamage, 4.5f);
    EXPECT_EQ(knife->PositionOffset, Vector2(0.0f, -10.0f));
    // The second step must find the knife through FormKnife and not add another, which both the
    // pointer and the count confirm.
    Player().StepEffects();
    EXPECT_EQ(Player().FormKnife.Get(), knife);
    EXPECT_EQ(Count(EntKnife, 0), 1u);
}

TEST_F(ItemFramePlayerTest, TheLadderItemKeepsOneHiddenLadder)
{
    ItemFrameRules::KeepLadder(Player());
    EXPECT_EQ(Player().LadderEntity.Get(), nullptr) << "nothing without the item";
    Player().AddCollectible(60, 0, true);
    ItemFrameRules::KeepLadder(Player());
    Entity* ladder = Player().LadderEntity.Get();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->Type, EntEffect);
    EXPECT_EQ(ladder->Variant, 8);
    EXPECT_FALSE(ladder->IsVisible()) << "no gap ahead to bridge";
    ItemFrameRules::KeepLadder(Player());
    EXPECT_EQ(Player().LadderEntity.Get(), ladder);
    EXPECT_EQ(Count(EntEffect, 8), 1u);

    // A ladder taken out of the room empties the slot, and the next step makes another.
    ladder->Remove();
    // KeepLadder makes a new ladder only when the slot is empty, so the list is updated first to
    // carry the removal through.
    m_world.List().Update();
    EXPECT_EQ(Player().LadderEntity.Get(), nullptr);
    ItemFrameRules::KeepLadder(Player());
    EXPECT_NE(Player().LadderEntity.Get(), nullptr);
    EXPECT_EQ(Count(EntEffect, 8), 1u);
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheDarkTrinketHidesThePlayerAndConfusesTheRoom)
{
    Player().Inventory.AddTrinket(69);
    Entity* enemy = m_world.GetFloor().Spawn(NpcHeadWalker, 0, kFrameRulesStand + Vector2(80.0f, 0.0f), Vector2(), nullptr, 0, 7);
    ASSERT_NE(enemy, nullptr);
    m_world.GetFloor().Update();
    m_host.Frame = 301;
    for (int32_t draw = 0; draw < 50; ++draw)
        Player().StepEffects();
    EXPECT_FALSE(Player().GetEffects().HasTrinketEffect(69)) << "only on its three hundredth frames";
    m_host.Frame = 300;
    // The loop stops on the first hit, so the effect read afterwards is fresh and its cooldown is
    // the one just drawn: 90 to 210 in steps of 30.
    for (int32_t draw = 0; draw < 50 && !Player().GetEffects().HasTrinketEffect(69); ++draw)
        Player().StepEffects();
    const TemporaryEffect* dark = Player().GetEffects().GetTrinketEffect(69);
    ASSERT_NE(dark, nullptr) << "one in five of fifty draws";
    EXPECT_TRUE(dark->Cooldown == 90 || dark->Cooldown == 120 || dark->Cooldown == 150 || dark->Cooldown == 180 ||
                dark->Cooldown == 210)
        << dark->Cooldown;
    EXPECT_TRUE(enemy->HasEntityFlags(EntityFlag::Confused));
    Player().StepEffects();
    EXPECT_FLOAT_EQ(Player().GetSprite().Color.Tint[0], 0.02f) << "the body goes dark while it lasts";
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheLoosePoopTrinketLaysOnItsNineHundredthFrames)
{
    Player().Inventory.AddTrinket(25);
    Room& room = GetRoom();
    const int32_t cell = room.GetGridIndex(kFrameRulesStand);
    m_host.Frame = 901;
    for (int32_t draw = 0; draw < 50; ++draw)
        Player().StepEffects();
    EXPECT_EQ(room.GridTypeInCell(cell), GridEntityType::Null) << "off its frames";
    m_host.Frame = 900;
    // The cell is the one under the player. The frame stays at 900, so every pass is another draw
    // on a due frame until one lays the poop.
    for (int32_t draw = 0; draw < 50 && room.GridTypeInCell(cell) == GridEntityType::Null; ++draw)
        Player().StepEffects();
    EXPECT_EQ(room.GridTypeInCell(cell), GridEntityType::Poop) << "on an even draw of fifty";
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheCollisionSizeFollowsTheDrawnBodyBetweenItsBounds)
{
    const float radius = Player().GetConfig()->CollisionRadius;
    struct Case
    {
        float Scale;
        float Size;
    };
    // The size follows the scale only between 0.3 and 1 times the radius. With a radius of 10,
    // scales 1 and 2 both give 10, and 0.2 gives 3 instead of 2.
    for (const Case& c : {Case{1.0f, radius}, Case{2.0f, radius}, Case{0.2f, 0.3f * radius}})
    {
        Player().SetSpriteScale(Vector2(c.Scale, c.Scale));
        Player().StepEffects();
        EXPECT_FLOAT_EQ(Player().Size, c.Size) << "sprite scale " << c.Scale;
    }
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheLaserChainLinksTheFamiliarsInTurnBackToThePlayer)
{
    Player().Inventory.AddTrinket(125);
    for (float x : {100.0f, 200.0f})
        ASSERT_NE(m_world.GetFloor().Spawn(EntFamiliar, 1, kFrameRulesStand + Vector2(x, 0.0f), Vector2(), &Player(), 0, 5), nullptr);
    struct Case
    {
        int32_t Frame;
        size_t Lasers;
        int32_t OrbitIndex;
    };
    // Two familiars link every ten frames: the last to the first, then the first to the player.
    for (const Case& c : {Case{9, 0, -1}, Case{10, 1, 0}, Case{11, 1, 0}, Case{20, 2, 1}})
    {
        // Both columns carry over from row to row: frame 11 adds no laser and leaves OrbitIndex at
        // 0, and frame 20 moves it on to 1 with the second laser.
        m_host.Frame = c.Frame;
        Player().StepEffects();
        EXPECT_EQ(Count(EntLaser, 2), c.Lasers) << "frame " << c.Frame;
        EXPECT_EQ(Player().OrbitIndex, c.OrbitIndex) << "frame " << c.Frame;
    }
}

} // namespace

namespace {

TEST_F(ItemFramePlayerTest, TheBookFormUsesItsBookOnItsEighteenHundredthFrames)
{
    Player().Inventory.PlayerFormCounters[9] = 3;
    Room& room = GetRoom();
    const int32_t cell = room.GetGridIndex(kFrameRulesStand);
    m_host.Frame = 1801;
    for (int32_t draw = 0; draw < 100; ++draw)
        Player().StepEffects();
    EXPECT_EQ(room.GridTypeInCell(cell), GridEntityType::Null) << "off its frames";
    m_host.Frame = 1800;
    // At one in fifteen, a hundred draws all miss about once in a thousand tries, so the seed set
    // in SetUp is part of what keeps this loop dependable.
    for (int32_t draw = 0; draw < 100 && room.GridTypeInCell(cell) == GridEntityType::Null; ++draw)
        Player().StepEffects();
    EXPECT_EQ(room.GridTypeInCell(cell), GridEntityType::Poop) << "one in fifteen of a hundred draws uses the book";
    // The poop is the sign of the use; the slot was empty before and has to be empty after.
    EXPECT_EQ(Player().GetActiveItem(0), 0) << "the use keeps no item in the slot";
}

} // namespace
