/*
 * Takes one run through a full round trip: begun from the menus, left through the pause screen,
 * then continued from the game screen. Menus and walking are driven by key presses, while the
 * item, the player's starting spot and the familiar's count are set directly. Before leaving, the
 * test notes the room, the seed and the familiar's count, and it compares them once the game state
 * is back. Every stage waits on a condition within a frame budget, because each step relies on the
 * state the one before it reached.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "entity/EntityList.h"
#include "familiars/Entity_Familiar.h"
#include "grid/GridEntity_Door.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "ui/MenuManager.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "GameScreenshot.h"
#include "MenuDrivenGameTest.h"

namespace {

// The budget applies to each wait separately, not to the test as a whole.
constexpr int kFrameBudget = 3000;
// The item whose familiar follows the player; its familiar's variant.
constexpr int32_t kFamiliarItem = 8;
constexpr int32_t kFamiliarVariant = 1;

// The game started without any option and driven by key presses only: a run is begun from the
// menus, left to them through the pause screen and continued from the game screen.
class MenuContinueTest : public MenuDrivenGameTest
{
protected:
    // The condition is asked before the first frame, so one that already holds plays none, and
    // again after the loop, so one met on the last frame still counts. It may be asked twice
    // without a frame between, so it must not change anything.
    static bool RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < kFrameBudget && !done(); ++frame)
            RunFrame();
        return done();
    }
    static Entity_Player* Player() { return g_Game->GetPlayer(0); }
    // Null when no such familiar exists, so the test asserts a count of one before using the
    // result.
    static Entity_Familiar* TheFamiliar()
    {
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->QueryType(EntFamiliar, kFamiliarVariant, -1, false, false))
            if (entity->Exists())
                return Entity_Familiar::FromEntity(entity);
        return nullptr;
    }
    static int Familiars()
    {
        int count = 0;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->QueryType(EntFamiliar, kFamiliarVariant, -1, false, false))
            count += entity->Exists() ? 1 : 0;
        return count;
    }
    // From the middle of the start room, the key towards its first open door is held until
    // the room has changed and the change has settled.
    void WalkIntoTheNextRoom()
    {
        // Indexed by door slot, so the order matters: slot 0 is walked into with A, 1 with W, 2
        // with D and 3 with S.
        constexpr KeySym kKeys[] = {XK_a, XK_w, XK_d, XK_s};
        ASSERT_TRUE(RunUntil([] { return Player()->AreControlsEnabled(); }));
        Player()->Position = ZIRK::Math::Vector2(320.0f, 280.0f);
        int slot = 0;
        for (; slot < 4; ++slot)
        {
            const GridEntity_Door* door = g_Game->GetRoom()->GetDoor(slot);
            if (door != nullptr && door->TargetRoomIndex >= 0 && door->IsOpen())
                break;
        }
        ASSERT_LT(slot, 4) << "the start room has an open door";
        Level& level = g_Game->GetLevel();
        const int32_t start = level.GetCurrentRoomIndex();
        for (int frame = 0; frame < kFrameBudget && level.GetCurrentRoomIndex() == start; ++frame)
        {
            if (frame % 10 == 0)
                SendKey(kKeys[slot], true);
            RunFrame();
        }
        // Let go before the assertion, so the key is released even when the room never changed.
        SendKey(kKeys[slot], false);
        ASSERT_NE(level.GetCurrentRoomIndex(), start);
        // The room index can change while the transition is still running, so its end is awaited
        // separately.
        ASSERT_TRUE(RunUntil([] { return g_Game->GetRoomTransition().State == RoomTransition::STATE_IDLE; }));
        for (int settle = 0; settle < 30; ++settle)
            RunFrame();
    }
};

TEST_F(MenuContinueTest, ARunLeftToTheMenusIsContinuedFromTheGameScreenInTheRoomItWasLeftIn)
{
    ASSERT_NE(g_Manager, nullptr);
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    EXPECT_EQ(g_MenuManager->Game.GetCursor(), GameMenu::ENTRY_NEW_RUN) << "a fresh slot has nothing to continue";
    ASSERT_TRUE(TapUntil(XK_Return, MENU_CHARACTER));
    // A single tap, because the goal is the game state and not a menu screen that TapUntil could
    // recognise.
    Tap(XK_Return);
    ASSERT_TRUE(RunUntil([] { return g_Manager->GetState() == ::Manager::STATE_GAME; }));

    Player()->AddCollectible(kFamiliarItem);
    WalkIntoTheNextRoom();
    ASSERT_EQ(Familiars(), 1);
    // A mark to recognise later: a familiar made anew from the item alone would not be expected to
    // carry it.
    TheFamiliar()->RoomClearCount = 3;
    const int32_t room = g_Game->GetLevel().GetCurrentRoomIndex();
    const uint32_t seed = g_Game->GetSeeds().StartSeed;
    EXPECT_TRUE(SaveScreenshot(BuildDir() + "/continue-left.ppm"));

    // Pause, down to the exit, confirm: the run fades out into the game screen.
    Tap(XK_Escape);
    ASSERT_TRUE(g_Game->GetPauseScreen().IsOpen());
    Tap(XK_Down);
    Tap(XK_Return);
    // The state alone is not enough, since the lines below use the menu manager.
    ASSERT_TRUE(RunUntil([] { return g_Manager->GetState() == ::Manager::STATE_MENU && g_MenuManager != nullptr; }));
    EXPECT_TRUE(g_Manager->HasSavedRun()) << "the run was saved as it was left";
    EXPECT_EQ(g_MenuManager->GetScreen(), MENU_GAME);
    EXPECT_EQ(g_MenuManager->Game.GetCursor(), GameMenu::ENTRY_CONTINUE);
    EXPECT_EQ(GameMenu::ContinueState(), GameMenu::kContinueSaved);
    ASSERT_TRUE(RunUntil([] { return !g_MenuManager->FadingIn && !g_MenuManager->Scrolling; }));
    // The prefix comes first in the file name, giving "continue-menu.ppm".
    EXPECT_TRUE(SaveMenuScreenshot("menu", "continue-"));

    // The cursor already stands on the continue entry, so confirming is enough.
    Tap(XK_Return);
    ASSERT_TRUE(RunUntil([] { return g_Manager->GetState() == ::Manager::STATE_GAME; }));
    EXPECT_EQ(g_MenuManager, nullptr);
    EXPECT_EQ(g_Game->GetLevel().GetCurrentRoomIndex(), room);
    EXPECT_EQ(g_Game->GetSeeds().StartSeed, seed);
    EXPECT_TRUE(Player()->Inventory.HasCollectible(kFamiliarItem));
    // Counting catches a familiar both restored from the save and created again by its item. It is
    // fatal because the next line uses the familiar without a null check.
    ASSERT_EQ(Familiars(), 1) << "the familiar is back, once";
    EXPECT_EQ(TheFamiliar()->RoomClearCount, 3) << "with what it had counted";
    ASSERT_TRUE(RunUntil([] { return Player()->AreControlsEnabled(); }));
    EXPECT_TRUE(SaveScreenshot(BuildDir() + "/continue-continued.ppm"));
}

} // namespace
