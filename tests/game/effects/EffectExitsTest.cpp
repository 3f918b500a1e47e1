/*
 * Runs effects that act on more than themselves, namely floor buttons, linked holes, a beam of
 * light and a dig spot. Much of the result is read from shared game state: the room's sacrifice
 * mark, another room's saved entities, the level's portals and the stage transition. That state
 * outlasts a single effect, so a test has to set it before the steps that depend on it. The
 * effects also need time: a button does nothing in its first 15 frames, and a dig spot changed at
 * once throws nothing.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "EffectWorld.h"
#include "entity/SavedEntity.h"
#include "items/ItemConfig.h"
#include "level/Level.h"
#include "room/RoomTransition.h"
#include "roomgrid/RoomGrid.h"

namespace {

using ZIRK::Math::Vector2;

// The three items the floor buttons use.
constexpr char kButtonItemsXml[] = R"(<items>
    <active id="105" name="Feather" maxcharges="1" />
    <active id="166" name="Bell" maxcharges="2" />
    <active id="284" name="Button" maxcharges="6" />
</items>)";

// A button of the subtype pressed with the player at the offset, in a room whose mark is clear.
TEST_F(EffectTest, AFloorButtonUsesItsItemsAndRerollsTheFloorOnceThePlayerComesNear)
{
    // Pads the item lists. The loop below looks for 105, 166 and 284, so a 0 matches none of them.
    constexpr int32_t kNoItem = 0;
    // The reach is measured on each axis by itself: 74 presses and 75 does not. The offset (-74,
    // 74) still presses although it is about 104.7 away in a straight line, so the area is a
    // square and not a circle.
    const struct
    {
        int32_t SubType;
        Vector2 PlayerOffset;
        bool Pressed;
        int32_t Items[3];
        bool PickupsRerolled;
        bool CollectiblesRerolled;
        bool Restarts;
    } rows[] = {
        {0, {74, 0}, true, {284, kNoItem, kNoItem}, false, false, false},
        {1, {0, -74}, true, {166, kNoItem, kNoItem}, false, false, false},
        {2, {40, 40}, true, {166, kNoItem, kNoItem}, true, false, false},
        {3, {-74, 74}, true, {105, kNoItem, kNoItem}, false, true, false},
        {5, {10, 10}, true, {284, 166, 105}, true, true, false},
        {3, {75, 0}, false, {kNoItem, kNoItem, kNoItem}, false, false, false},
        {5, {0, 75}, false, {kNoItem, kNoItem, kNoItem}, false, false, false},
        {4, {10, 10}, true, {kNoItem, kNoItem, kNoItem}, false, false, true},
    };
    ItemConfig catalogue;
    // The catalogue is declared before the player, so it outlives the object that is handed a
    // pointer to it.
    catalogue.ReadItems("button-items", kButtonItemsXml, std::strlen(kButtonItemsXml), nullptr);
    ASSERT_NE(catalogue.GetCollectible(284), nullptr);
    const ItemConfig* items = &catalogue;
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    player.SetItemConfig(items);
    // Rerolls are read from the saved entities of this room descriptor, not from entities spawned
    // in the current room.
    RoomDescriptor& elsewhere = *GetGame().GetLevel().GetRoomInSlot(5);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.SubType << " at " << row.PlayerOffset.X << ", " << row.PlayerOffset.Y);
        // A pressed row leaves the mark, the item effects and the darkness behind. With the mark
        // still set, the next button would not work at all.
        GetRoom().SetSacrificeDone(false);
        player.ClearTemporaryEffects();
        GetGame().Darken(0.0f, 0);
        elsewhere.SavedEntities.clear();
        SavedEntity ware;
        ware.Type = 5;
        ware.Variant = 20;
        ware.Price = 5;
        SavedEntity pedestal;
        pedestal.Type = 5;
        pedestal.Variant = 100;
        pedestal.SubType = 7;
        elsewhere.SavedEntities = {ware, pedestal};
        Entity_Effect* button = SpawnEffect(76, Cell(6, 3), row.SubType);
        ASSERT_NE(button, nullptr);
        player.Position = Cell(6, 3) + row.PlayerOffset;
        player.Velocity = Vector2();
        m_world.Step(15);
        EXPECT_EQ(button->State, 0) << "not in its first 15 frames";
        m_world.Step(2);
        // Put back at the tested offset, because the steps before may have moved the player and
        // the rows at 74 and 75 leave no slack.
        player.Position = Cell(6, 3) + row.PlayerOffset;
        m_world.Step(1);
        EXPECT_EQ(button->State, row.Pressed ? 1 : 0);
        EXPECT_EQ(GetRoom().IsSacrificeDone(), row.Pressed) << "the room keeps the mark";
        EXPECT_EQ(GetGame().GetTargetDarkness(), row.Pressed ? 1.0f : 0.0f);
        for (int32_t id : {105, 166, 284})
        {
            const bool used = std::find(std::begin(row.Items), std::end(row.Items), id) != std::end(row.Items);
            EXPECT_EQ(player.GetEffects().HasEffect(items->GetCollectible(id)), used) << "item " << id;
        }
        // The ware goes from variant 20 to 150 and the pedestal's subtype from 7 to 0. Subtype 2
        // changes just the first, subtype 3 just the second, and subtype 5 both.
        EXPECT_EQ(elsewhere.SavedEntities[0].Variant, row.PickupsRerolled ? 150 : 20) << "a ware of the floor";
        EXPECT_EQ(elsewhere.SavedEntities[1].SubType, row.CollectiblesRerolled ? 0 : 7) << "a pedestal of the floor";
        // The loop does not reset the stage transition, so the row that restarts the floor has to
        // stay last; a row after it would find the transition already active.
        EXPECT_EQ(GetGame().GetStageTransition().IsActive(), row.Restarts);
        if (row.Restarts)
        {
            EXPECT_TRUE(GetGame().GetStageTransition().IsSameStage());
        }
        button->Remove();
    }
    elsewhere.SavedEntities.clear();
}

TEST_F(EffectTest, NoFloorButtonWorksAgainInARoomWhoseButtonWasPressed)
{
    ItemConfig catalogue;
    catalogue.ReadItems("button-items", kButtonItemsXml, std::strlen(kButtonItemsXml), nullptr);
    ASSERT_NE(catalogue.GetCollectible(284), nullptr);
    HitRecordingPlayer player;
    AddPlayer(player, Cell(6, 3));
    player.SetItemConfig(&catalogue);
    GetRoom().SetSacrificeDone(false);
    // Both buttons stand under the player and become ready together. The one that is updated first
    // sets the mark, and the other then finds it. The sum of the states is checked so that the
    // order does not matter.
    Entity_Effect* first = SpawnEffect(76, Cell(6, 3), 1);
    Entity_Effect* second = SpawnEffect(76, Cell(6, 3), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The count has to exceed the 15 frames in which a button does nothing. The player is put back
    // before each step to stay within reach.
    for (int step = 0; step < 17; ++step)
    {
        player.Position = Cell(6, 3);
        m_world.Step(1);
    }
    EXPECT_EQ(first->State + second->State, 1) << "one of the two pressed, the other found the mark";
    EXPECT_TRUE(GetRoom().IsSacrificeDone());
    GetRoom().SetSacrificeDone(true);
    // This one has subtype 0, whose item is 284 and not the 166 of the first two. The mark
    // therefore blocks a button of another kind as well.
    Entity_Effect* third = SpawnEffect(76, Cell(6, 3), 0);
    ASSERT_NE(third, nullptr);
    player.ClearTemporaryEffects();
    for (int step = 0; step < 20; ++step)
    {
        player.Position = Cell(6, 3);
        m_world.Step(1);
    }
    EXPECT_EQ(third->State, 0);
    EXPECT_FALSE(player.GetEffects().HasEffect(catalogue.GetCollectible(284)));
}

// Two holes placed as the floor's portals in this room: walking into one comes out of the other.
TEST_F(EffectTest, ALinkedHoleWhoseOtherEndIsInTheRoomMovesThePlayerThereWithoutARoomChange)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    const Vector2 entry = Cell(2, 3);
    const Vector2 exit = Cell(10, 3);
    Entity_Effect* first = SpawnEffect(82, entry, 0);
    Entity_Effect* second = SpawnEffect(82, exit, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_world.Step(5);
    EXPECT_EQ(first->State, 0) << "no portal is placed: the hole stays closed";
    Level& level = GetGame().GetLevel();
    const RoomGrid& grid = *CurrentStepFacts().Grid;
    // The portal number matches the subtype of the hole: 0 for the entry and 1 for the exit. A
    // portal is stored as a grid index, so the positions are converted first.
    level.SetPortal(0, grid.GetGridIndex(entry));
    level.SetPortal(1, grid.GetGridIndex(exit));
    for (int step = 0; step < 60 && first->State != 2; ++step)
    {
        // Kept away from both holes, as a hole opens once the player stands clear of it.
        player.Position = Cell(6, 0);
        m_world.Step(1);
    }
    ASSERT_EQ(first->State, 2) << "open once linked and the player stands away";
    // State 2 is an open hole, 3 lasts while the player's animation runs, and 4 is reached when
    // the trip is over. The player is placed at the entry in state 2 alone; doing so later would
    // undo the move to the exit.
    for (int step = 0; step < 200 && first->State != 4; ++step)
    {
        if (first->State == 2)
            player.Position = entry + Vector2(5, 0);
        // The player's own step is not run here: its trapdoor animation ends at once.
        if (first->State == 3)
            player.Look.StopExtraAnimation();
        m_world.Step(1);
    }
    EXPECT_EQ(first->State, 4);
    EXPECT_EQ(second->State, 4) << "the other end received the player";
    EXPECT_NEAR(player.Position.Distance(exit), 0.0f, 6.0f);
    // The trip has to give back full collision and the controls, or the player would arrive unable
    // to act.
    EXPECT_EQ(player.GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_TRUE(player.ControlsEnabled);
    EXPECT_EQ(GetGame().GetRoomTransition().State, RoomTransition::STATE_IDLE) << "the other end is in this room";
}

TEST_F(EffectTest, TheBeamOfLightOpensWithTheClearedRoomAndCarriesThePlayerOn)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    Entity_Effect* beam = SpawnEffect(39, Cell(6, 3));
    ASSERT_NE(beam, nullptr);
    GetRoom().SetClear(false);
    // The beam is updated directly and the world is not stepped, so the player stays exactly where
    // the test puts it.
    for (int step = 0; step < 5; ++step)
        beam->Update();
    EXPECT_EQ(beam->State, 0) << "closed while the room is not clear";
    GetRoom().SetClear(true);
    player.Position = Cell(6, 3) + Vector2(24, 0);
    // State counts the open frames, one for each Update. After 60 of them it is 60 and nothing has
    // started; the Update after that begins the transition.
    for (int step = 0; step < 60; ++step)
        beam->Update();
    EXPECT_EQ(beam->State, 60);
    EXPECT_FALSE(GetGame().GetStageTransition().IsActive()) << "it waits past 60 frames open";
    beam->Update();
    EXPECT_TRUE(GetGame().GetStageTransition().IsActive());
    EXPECT_FALSE(GetGame().GetStageTransition().IsSameStage());
    EXPECT_TRUE(GetGame().GetStateFlag(19));
    EXPECT_FLOAT_EQ(beam->DepthOffset, 1.0f) << "drawn just in front of the player";
}

TEST_F(EffectTest, ADigSpotThrowsDebrisOnlyWhenFirstDugAfterItsSecondFrame)
{
    const struct
    {
        int32_t First;
        int32_t Second;
        int WaitFrames;
        bool Debris;
        int32_t Ghosts;
    } rows[] = {
        {2, 2, 3, true, 1},   // dug with bones: debris, then the ghost
        {1, 1, 3, true, 0},   // dug: debris only
        {1, 2, 3, true, 0},   // bones found after the first dig: only the look changes
        {2, 2, 0, false, 0},  // changed at once: neither
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.First << " then " << row.Second << " after " << row.WaitFrames);
        Entity_Effect* spot = SpawnEffect(116, Cell(6, 3));
        ASSERT_NE(spot, nullptr);
        m_world.Step(row.WaitFrames);
        const int32_t clouds = Count(59);
        const int32_t rubble = Count(4);
        const int32_t ghosts = Count(117);
        // The test writes State itself to stand for the dig, and the next Update notices the
        // change.
        spot->State = row.First;
        spot->Update();
        // The counts below cover both changes. In the row 1 then 2 the upper limits also show that
        // the second change adds no full second load of debris.
        if (row.Second != row.First)
        {
            spot->State = row.Second;
            spot->Update();
        }
        // DamageSource holds the last state the spot has seen. It is brought up to date even when
        // the change came too early for debris.
        EXPECT_EQ(spot->DamageSource, row.Second) << "remembers its state";
        if (row.Debris)
        {
            // The amounts vary from dig to dig, so ranges are checked: 2 to 4 clouds and 3 to 6
            // pieces of rubble.
            EXPECT_GE(Count(59) - clouds, 2);
            EXPECT_LE(Count(59) - clouds, 4);
            EXPECT_GE(Count(4) - rubble, 3);
            EXPECT_LE(Count(4) - rubble, 6);
        }
        else
        {
            EXPECT_EQ(Count(59), clouds);
            EXPECT_EQ(Count(4), rubble);
        }
        EXPECT_EQ(Count(117) - ghosts, row.Ghosts);
        if (row.Ghosts != 0)
        {
            EXPECT_NE(spot->GetChild(), nullptr);
        }
        spot->Remove();
    }
}

} // namespace
