#include <gtest/gtest.h>

#include <string>

#include "Input/Manager.h"
#include "HeldWorldRoom.h"
#include "InstalledServices.h"
#include "PickupWorld.h"
#include "ScriptedInputPlatform.h"
#include "core/RoomType.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "player/PlayerStats.h"

namespace {

using ZIRK::Math::Vector2;

// The run as the endings read it: the floor's stage type, the mode and whether it is a daily run.
class EndingRunHost : public PickupRunHost
{
public:
    using PickupRunHost::PickupRunHost;

    int32_t StageType() const override { return StageTypeNumber; }
    int32_t Difficulty() const override { return DifficultyNumber; }
    bool IsDailyRun() const override { return Daily; }

    int32_t StageTypeNumber = 0;
    int32_t DifficultyNumber = 0;
    bool Daily = false;
};

// A room that answers its type and layout variant, and nothing else.
class LayoutRoom : public RoomServices
{
public:
    int32_t RoomType() const override { return Type; }
    int32_t RoomLayoutVariant() const override { return Variant; }

    int32_t Type = 0;
    int32_t Variant = 0;
};

// The floor and the run as the endings reach them, with what they were told written down.
// Every other answer is the neutral one, as the endings see them outside a game.
class EndingWorld : public FloorServices,
                    public FloorActionServices,
                    public RunStateServices,
                    public RunRecordServices,
                    public PoolServices,
                    public FeedbackServices
{
public:
    EndingWorld() = default;
    EndingWorld(const EndingWorld&) = delete;
    EndingWorld& operator=(const EndingWorld&) = delete;

    int32_t CurrentRoomIndex() const override { return RoomIndex; }
    int32_t DailyEndStage() const override { return DailyEnd; }
    bool DailyAltPath() const override { return DailyAlt; }
    void EndRun(int32_t ending) override { Calls += "end " + std::to_string(ending) + " "; }
    void FinishChallenge() override { Calls += "finish "; }
    void StartStageTransition(bool sameStage, int32_t) override { Calls += sameStage ? "same " : "next "; }
    void SetHeartPicked() override { Calls += "heart "; }

    LayoutRoom* Room = nullptr;
    int32_t RoomIndex = 0;
    int32_t DailyEnd = 0;
    bool DailyAlt = false;
    std::string Calls;

private:
    HeldWorldRoom m_world{[this]() -> RoomServices* { return Room; }};
    InstalledServices<FloorServices> m_floor{*this, Floor()};
    InstalledServices<FloorActionServices> m_floorActions{*this, FloorActions()};
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
    InstalledServices<RunRecordServices> m_records{*this, Records()};
    InstalledServices<PoolServices> m_pools{*this, Pools()};
    InstalledServices<FeedbackServices> m_feedback{*this, Feedback()};
};

class PickupEndingsTest : public ::testing::Test
{
protected:
    PickupEndingsTest() { Run::Install(&m_host); }
    ~PickupEndingsTest() override { Run::Install(&m_world.Host()); }

    // Opens the chest or lifts the trophy, as a touch does, and steps until something ends. The
    // player steps only while its controller is there: the keyboard of a scripted platform.
    void RunSequence(Entity_Pickup& pickup)
    {
        ScriptedInputPlatform platform;
        ZIRK::Input::g_InputManager.SetInputPlatform(&platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        pickup.EndSequenceState = 1;
        for (int frame = 0; frame < 600 && m_ending.Calls.empty(); ++frame)
            m_world.World().Step();
        ZIRK::Input::g_InputManager.Shutdown();
    }

    PickupWorld m_world;
    EndingRunHost m_host{m_world.Floor()};
    EndingWorld m_ending;
};

// The floor and the path decide where the big chest leads: an ending scene, the next floor
// on floor 10 for the right item or a long daily run, or the challenge finished where no
// ending belongs.
TEST_F(PickupEndingsTest, TheBigChestLeadsToItsFloorsEnding)
{
    const struct
    {
        int32_t Stage, StageType, RoomIndex, Difficulty;
        bool Daily;
        int32_t DailyEnd;
        bool DailyAlt;
        int32_t Held;
        const char* Calls;
    } cases[] = {
        {8, 0, 0, 0, false, 0, false, 0, "end 3 "},
        {9, 0, 0, 0, false, 0, false, 0, "end 10 "},
        {10, 0, 0, 0, false, 0, false, 0, "end 4 "},
        {10, 1, 0, 0, false, 0, false, 0, "end 5 "},
        {11, 0, 0, 0, false, 0, false, 0, "end 6 "},
        {11, 0, -7, 0, false, 0, false, 0, "end 8 "},
        {11, 1, 0, 0, false, 0, false, 0, "end 7 "},
        {7, 3, 0, 2, false, 0, false, 0, "end 9 "},
        {7, 3, 0, 3, false, 0, false, 0, "end 12 "},
        {12, 0, 0, 0, false, 0, false, 0, "end 11 "},
        {3, 0, 0, 0, false, 0, false, 0, "finish "},
        {10, 1, 0, 0, false, 0, false, 327, "next "},
        {10, 0, 0, 0, false, 0, false, 327, "end 4 "},
        {10, 0, 0, 0, false, 0, false, 328, "next "},
        {10, 0, 0, 0, true, 11, false, 0, "next "},
        {10, 0, 0, 0, true, 11, true, 0, "end 4 "},
        {10, 1, 0, 0, true, 11, true, 0, "next "},
        {10, 0, 0, 0, true, 10, false, 0, "end 4 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.Stage << "." << c.StageType << " held " << c.Held
                                        << " daily end " << c.DailyEnd);
        m_host.StageNumber = c.Stage;
        m_host.StageTypeNumber = c.StageType;
        m_host.DifficultyNumber = c.Difficulty;
        m_host.Daily = c.Daily;
        m_ending.RoomIndex = c.RoomIndex;
        m_ending.DailyEnd = c.DailyEnd;
        m_ending.DailyAlt = c.DailyAlt;
        m_ending.Calls.clear();
        if (c.Held != 0)
            m_world.First().AddCollectible(c.Held);
        Entity_Pickup* chest = m_world.Pickup(340, 0);
        ASSERT_NE(chest, nullptr);
        RunSequence(*chest);
        EXPECT_EQ(m_ending.Calls, c.Calls);
        EXPECT_TRUE(m_world.First().ControlsEnabled == false) << "the player stays in the chest";
        if (c.Held != 0)
            m_world.First().RemoveCollectible(c.Held);
        m_world.First().ControlsEnabled = true;
        chest->Remove();
        m_world.World().Step();
    }
}

// The trophy ends a daily run by its floor (the open arena's boss by its own ending) and
// finishes the challenge of any other run.
TEST_F(PickupEndingsTest, TheTrophyEndsADailyRunAndFinishesAnyOther)
{
    const struct
    {
        bool Daily;
        int32_t Stage;
        const char* Calls;
    } cases[] = {{false, 6, "finish "}, {true, 6, "end 2 "}, {true, 8, "end 3 "}, {true, 12, "end 11 "}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "daily " << c.Daily << " stage " << c.Stage);
        m_host.Daily = c.Daily;
        m_host.StageNumber = c.Stage;
        m_ending.Calls.clear();
        Entity_Pickup* trophy = m_world.Pickup(370, 0);
        ASSERT_NE(trophy, nullptr);
        RunSequence(*trophy);
        EXPECT_EQ(m_ending.Calls, c.Calls);
        EXPECT_FALSE(trophy->IsVisible()) << "the player holds it up";
        m_world.First().ControlsEnabled = true;
        trophy->Remove();
        m_world.World().Step();
    }
}

// Each heart handed over counts on the player who took it (the conception item's counter) and
// marks the floor; a heart left counts nothing.
TEST_F(PickupEndingsTest, TakenHeartsCountOnThePlayerAndMarkTheFloor)
{
    Entity_Player& first = m_world.First();
    first.AddCollectible(413);
    first.Look.StopExtraAnimation();
    first.Health.MaxHearts = 6;
    first.Health.Hearts = 6;
    first.Health.SoulHearts = 0;
    const int32_t before = first.Stats.ItemStateWords[1];

    Entity_Pickup* full = m_world.Pickup(10, 1);
    full->SetEntityCollisionClass(EntityCollisionClass::All);
    full->HandleCollision(&first, false);
    EXPECT_EQ(first.Stats.ItemStateWords[1], before) << "no room for red hearts";
    EXPECT_EQ(m_ending.Calls, "");

    Entity_Pickup* soul = m_world.Pickup(10, 3);
    soul->SetEntityCollisionClass(EntityCollisionClass::All);
    first.Look.StopExtraAnimation();
    soul->HandleCollision(&first, false);
    EXPECT_EQ(first.Stats.ItemStateWords[1], before + 1);
    EXPECT_EQ(m_ending.Calls, "heart ");

    first.Health.Hearts = 4;
    Entity_Pickup* red = m_world.Pickup(10, 1);
    red->SetEntityCollisionClass(EntityCollisionClass::All);
    first.Look.StopExtraAnimation();
    red->HandleCollision(&first, false);
    EXPECT_EQ(first.Stats.ItemStateWords[1], before + 2);
    EXPECT_EQ(m_ending.Calls, "heart heart ");
}

// A super secret room's layout picks its heart, by mode; the full-hearts trinket mends a half
// heart only where the layout did not choose one, or chose the wave half heart.
TEST_F(PickupEndingsTest, ASuperSecretLayoutPicksItsHeart)
{
    LayoutRoom room;
    room.Type = ROOM_SUPERSECRET;
    m_ending.Room = &room;
    const struct
    {
        int32_t Difficulty, Layout, Drawn;
        bool Trinket;
        int32_t Expected;
    } cases[] = {
        {0, 0, 3, false, 1}, {0, 1, 1, false, 4}, {0, 6, 1, false, 6}, {0, 24, 3, false, 3},
        {0, 2, 2, true, 1},  {2, 24, 1, false, 4}, {2, 25, 1, false, 2}, {3, 25, 1, true, 1},
        {2, 4, 1, false, 3}, {2, 5, 1, false, 6}, {2, 1, 3, false, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.Difficulty << " layout " << c.Layout);
        m_host.DifficultyNumber = c.Difficulty;
        room.Variant = c.Layout;
        if (c.Trinket)
            m_world.First().Inventory.AddTrinket(87);
        Entity_Pickup* heart = m_world.Pickup(10, c.Drawn);
        ASSERT_NE(heart, nullptr);
        EXPECT_EQ(heart->SubType, c.Expected);
        heart->Remove();
        if (c.Trinket)
            m_world.First().Inventory.TryRemoveTrinket(87);
    }
    m_ending.Room = nullptr;
}

} // namespace
