#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "BuildDir.h"
#include "Graphics/PC/Manager.h"
#include "Input/InputDeviceBase.h"
#include "Input/Manager.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "ZIRK.h"
#include "app/Game.h"
#include "app/GameStartup.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "InProcessGameTest.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int kJoin = 19;
constexpr int kConfirm = 14;
constexpr int kRight = 1;
constexpr int kFrameBudget = 600;

// The actions the test holds on the stand-in pad, read by its poll as a pad's buttons are.
std::atomic<uint32_t> g_heldActions{0};

// A second controller plugged in while the run goes on; it holds what the test asks.
class StandInPad : public ZIRK::Input::InputDeviceBase
{
public:
    static constexpr int kIndex = 41;
    StandInPad() : InputDeviceBase(kIndex)
    {
        static const ZIRK::Input::ActionDefault kLastAction[] = {
            {ZIRK::Input::kActionCount - 1, ZIRK::Input::kButtonNone}};
        SetDefaultList(kLastAction, 1);
        Init();
    }
    const char* GetName() const override { return "stand-in pad"; }
    bool Poll() override
    {
        const uint32_t held = g_heldActions.load();
        for (int action = 0; action < ZIRK::Input::kActionCount; ++action)
            if ((held >> action) & 1u)
                SetActionValue(action, 1.0f);
        return true;
    }
};

class CoopJoinRunTest : public InProcessGameTest
{
protected:
    void TearDown() override
    {
        g_heldActions = 0;
        InProcessGameTest::TearDown();
    }
    static PlayerManager& Players() { return g_Game->GetPlayerManager(); }
    // Holds the action until done says so, then lets go; false when the budget ran out.
    template <typename Done>
    static bool HoldUntil(int action, Done done)
    {
        for (int frame = 0; frame < kFrameBudget; ++frame)
        {
            g_heldActions = (frame % 8 < 4) ? (1u << action) : 0u;
            RunFrame();
            if (done())
            {
                g_heldActions = 0;
                RunFrame();
                return true;
            }
        }
        g_heldActions = 0;
        return false;
    }
};

// A pad plugged in during the run asks to join, picks a baby and confirms; the baby stands in
// the room beside the main player, walks by its own pad, and leaves again when its pad asks.
TEST_F(CoopJoinRunTest, ASecondPadJoinsAsABabyThatWalksAndLeaves)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* main = g_Game->GetPlayer(0);
    main->Health.Clear();
    main->Health.MaxHearts = 6;
    main->Health.Hearts = 6;
    ZIRK::Input::g_InputManager.AddDevice(new StandInPad());
    RunFrame();

    ASSERT_TRUE(HoldUntil(kJoin, [] { return Players().GetPendingJoins() > 0 || Players().GetNumPlayers() > 1; }))
        << "the join request was not seen";
    if (Players().GetNumPlayers() == 1)
    {
        ASSERT_TRUE(HoldUntil(kConfirm, [] { return Players().GetNumPlayers() > 1; })) << "the pick was not confirmed";
    }
    ASSERT_EQ(Players().GetNumPlayers(), 2);
    Entity_Player* baby = Players().GetPlayer(1);
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(baby->Variant, 1);
    EXPECT_EQ(baby->ControllerIndex, StandInPad::kIndex);
    EXPECT_TRUE(baby->IsInList());
    EXPECT_EQ(main->Health.MaxHearts, 4) << "the baby took a container of the main player's";
    EXPECT_EQ(baby->Health.MaxHearts, 2);

    // Its arrival plays out, then its own pad walks it while the main player stands.
    for (int frame = 0; frame < 60; ++frame)
        RunFrame();
    const Vector2 mainAt = main->Position;
    const float babyX = baby->Position.X;
    for (int frame = 0; frame < 40; ++frame)
    {
        g_heldActions = 1u << kRight;
        RunFrame();
    }
    g_heldActions = 0;
    EXPECT_GT(baby->Position.X, babyX + 10.0f) << "the baby walks by its pad";
    EXPECT_LT((main->Position - mainAt).Length(), 1.0f) << "the main player stays";

    ASSERT_TRUE(HoldUntil(kJoin, [] { return Players().GetNumPlayers() == 1; })) << "the baby did not leave";
    EXPECT_EQ(Players().GetPlayer(0), main);
}

} // namespace
