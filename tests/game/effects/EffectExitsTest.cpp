#include "EffectWorld.h"

namespace {

using ZIRK::Math::Vector2;

TEST_F(EffectTest, AFloorButtonActsOnceWhenThePlayerComesNearAndOnlyTheRestartOneRestartsTheFloor)
{
    const struct
    {
        int32_t SubType;
        Vector2 PlayerOffset;
        bool Pressed;
        bool Restarts;
    } rows[] = {
        {0, {74, 0}, true, false},  {1, {0, -74}, true, false}, {2, {40, 40}, true, false},
        {3, {75, 0}, false, false}, {5, {0, 75}, false, false}, {4, {10, 10}, true, true},
    };
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.SubType);
        Entity_Effect* button = SpawnEffect(76, Cell(6, 3), row.SubType);
        ASSERT_NE(button, nullptr);
        player.Position = Cell(6, 3) + row.PlayerOffset;
        player.Velocity = Vector2();
        m_world.Step(15);
        EXPECT_EQ(button->State, 0) << "not in its first 15 frames";
        m_world.Step(2);
        player.Position = Cell(6, 3) + row.PlayerOffset;
        m_world.Step(1);
        EXPECT_EQ(button->State, row.Pressed ? 1 : 0);
        EXPECT_EQ(GetGame().GetStageTransition().IsActive(), row.Restarts);
        if (row.Restarts)
        {
            EXPECT_TRUE(GetGame().GetStageTransition().IsSameStage());
        }
        button->Remove();
    }
}

TEST_F(EffectTest, TheBeamOfLightOpensWithTheClearedRoomAndCarriesThePlayerOn)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    Entity_Effect* beam = SpawnEffect(39, Cell(6, 3));
    ASSERT_NE(beam, nullptr);
    GetRoom().SetClear(false);
    for (int step = 0; step < 5; ++step)
        beam->Update();
    EXPECT_EQ(beam->State, 0) << "closed while the room is not clear";
    GetRoom().SetClear(true);
    player.Position = Cell(6, 3) + Vector2(24, 0);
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
        spot->State = row.First;
        spot->Update();
        if (row.Second != row.First)
        {
            spot->State = row.Second;
            spot->Update();
        }
        EXPECT_EQ(spot->DamageSource, row.Second) << "remembers its state";
        if (row.Debris)
        {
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
