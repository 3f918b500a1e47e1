#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "level/LevelGenerator.h"
#include "level/RoomDescriptor.h"
#include "room/RoomLayout.h"
#include "room/RoomTransition.h"

namespace {

constexpr uint32_t kCompassIcon = 4;

class GameFloorActionsTest : public ::testing::Test
{
protected:
    Game& TheGame() { return m_world.GetGame(); }

    // A shop at grid index 47 on the floor, which the compass marks with its icon.
    int32_t PlaceShop()
    {
        m_shop.Type = 2;
        m_shop.Shape = 1;
        LevelGenerator::Room place;
        place.X = 8;
        place.Y = 3;
        EXPECT_TRUE(TheGame().GetLevel().PlaceRoom(place, &m_shop, 9u));
        return 8 + 3 * 13;
    }
    uint32_t ShopIcon(int32_t shopIndex) { return TheGame().GetLevel().GetRoomByIdx(shopIndex).DisplayFlags & kCompassIcon; }

    PlayWorld m_world;
    RoomLayout m_shop;
};

// The changes wait until the game carries them out, then land in the order asked: the compass
// shown and then taken back leaves no icon, taken back and then shown leaves it.
TEST_F(GameFloorActionsTest, FloorChangesLandInTheOrderAsked)
{
    const int32_t shopIndex = PlaceShop();
    for (const bool takenBackLast : {true, false})
    {
        SCOPED_TRACE(takenBackLast ? "shown, then taken back" : "taken back, then shown");
        TheGame().GetLevel().RemoveCompassEffect();
        if (takenBackLast)
            FloorChanges().ApplyCompassEffect(false);
        FloorChanges().RemoveCompassEffect();
        if (!takenBackLast)
            FloorChanges().ApplyCompassEffect(false);
        EXPECT_EQ(ShopIcon(shopIndex), 0u) << "asked, not yet carried out";
        TheGame().CarryOutFloorChanges();
        EXPECT_EQ(ShopIcon(shopIndex), takenBackLast ? 0u : kCompassIcon);
        EXPECT_EQ(TheGame().GetFloorChanges().Count(), 0);
    }
}

// A curse or a transition holds within the asking call, for the rest of the step to read; without
// a game nothing is done.
TEST_F(GameFloorActionsTest, AnActionLandsWithinTheCall)
{
    Level& level = TheGame().GetLevel();
    g_Game = nullptr;
    FloorActions().AddCurse(CursePillLost);
    FloorActions().StartRoomTransition(0, -1, 3);
    g_Game = &TheGame();
    EXPECT_EQ(level.GetCurses() & CursePillLost, 0u);
    EXPECT_EQ(TheGame().GetRoomTransition().State, RoomTransition::STATE_IDLE);

    FloorActions().AddCurse(CursePillLost);
    EXPECT_EQ(level.GetCurses() & CursePillLost, static_cast<uint32_t>(CursePillLost));
    FloorActions().RemoveCurse(CursePillLost);
    EXPECT_EQ(level.GetCurses() & CursePillLost, 0u);
    m_world.Player.Velocity = ZIRK::Math::Vector2(3.0f, 1.0f);
    FloorActions().StartRoomTransition(0, -1, 3);
    EXPECT_NE(TheGame().GetRoomTransition().State, RoomTransition::STATE_IDLE);
    EXPECT_EQ(m_world.Player.Velocity, ZIRK::Math::Vector2()) << "the player stops before moving on in the step";
}

// The seed forgotten just before the floor is left is the one the rewind snapshot keeps.
TEST_F(GameFloorActionsTest, AnActionCarriesOutTheChangesAskedBeforeIt)
{
    TheGame().GetSeeds().InitFromStartSeed(12345);
    const int32_t stage = TheGame().GetLevel().GetStage();
    const uint32_t before = TheGame().GetSeeds().GetStageSeed(stage);
    FloorChanges().ForgetStageSeed(stage);
    FloorActions().StartStageTransition(true, 0);
    EXPECT_TRUE(TheGame().GetStageTransition().IsActive()) << "started within the call";
    EXPECT_EQ(TheGame().GetFloorChanges().Count(), 0);
    const uint32_t forgotten = TheGame().GetSeeds().GetStageSeed(stage);
    EXPECT_NE(forgotten, before);
    EXPECT_EQ(TheGame().GetRerunState().RunSeeds.StageSeeds[static_cast<size_t>(stage)], forgotten);
}

// The compass lent for one room is taken back by the room-exit hooks before the snapshot is
// taken, whether the players leave the floor or only the room.
TEST_F(GameFloorActionsTest, TheLentCompassIsGoneFromTheRewindSnapshot)
{
    const int32_t shopIndex = PlaceShop();
    Level& level = TheGame().GetLevel();
    int32_t slot = 0;
    while (slot < level.GetRoomCount() && level.GetRoomInSlot(slot) != &level.GetRoomByIdx(shopIndex))
        ++slot;
    ASSERT_LT(slot, level.GetRoomCount());
    for (const bool leaveFloor : {true, false})
    {
        SCOPED_TRACE(leaveFloor ? "the floor" : "the room");
        level.ApplyCompassEffect(false);
        m_world.Player.GetEffects().AddCollectibleEffect(CollectibleFloorCompass);
        ASSERT_EQ(ShopIcon(shopIndex), kCompassIcon);
        if (leaveFloor)
            FloorActions().StartStageTransition(false, 0);
        else
            TheGame().ChangeRoom(shopIndex);
        const RoomDescriptor& kept = TheGame().GetRerunState().Floor.Rooms[static_cast<size_t>(slot)];
        EXPECT_EQ(kept.DisplayFlags & kCompassIcon, 0u);
        m_world.Player.GetEffects().ClearEffects();
    }
}

} // namespace
