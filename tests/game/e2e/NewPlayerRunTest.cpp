#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "RgbaPngFile.h"
#include "System/Log.h"
#include "app/Game.h"
#include "console/Console.h"
#include "ui/HUD.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "core/ids/PickupIds.h"
#include "level/Level.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomTransition.h"

// Last: the X headers define names the game's headers use.
#include "GameWindow.h"
#include "MenuDrivenGameTest.h"
#include <X11/Xutil.h>

// What a new player meets, from a cold start: the title, a save slot, the character wheel, the
// first floor with its shop (a ware bought), its boss (the versus screen) and death (the death
// screen). The window's pictures are kept in "new-player/" of the build folder.
namespace {

using ZIRK::Math::Vector2;

constexpr int kFrameBudget = 3000;
constexpr int kWalker = 10;

class NewPlayerRunTest : public MenuDrivenGameTest
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server: the tests run under xvfb-run";
        // A server of the test's own, so that no other test's window covers this one's pixels.
        const std::string display = GameWindow::StartOwnServer(m_server);
        ASSERT_FALSE(display.empty());
        m_oldDisplay = std::getenv("DISPLAY");
        setenv("DISPLAY", display.c_str(), 1);
        std::filesystem::create_directories(Artefacts());
        MenuDrivenGameTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            g_LogFile.Open((m_dir / "log.txt").c_str(), LogFile::kAllLevels, false);
    }
    void TearDown() override
    {
        MenuDrivenGameTest::TearDown();
        setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    static std::string Artefacts() { return BuildDir() + "/new-player/"; }

    // What the window shows, read from the X server as a screenshot tool reads it.
    bool SaveWindowPicture(const std::string& name)
    {
        RunFrame();
        XSync(m_display, False);
        const GameWindow::Picture picture = GameWindow::CaptureWindow(
            m_display, glfwGetX11Window(ZIRK::Graphics::g_GraphicsManager.GetWindow()));
        return picture.Width > 0 &&
               WriteRgbaPng(Artefacts() + name + ".png", picture.Width, picture.Height, picture.Rgba.data());
    }

    std::string Log() const { return m_dir.ReadFile("log.txt"); }

    static int32_t RoomIndexOfType(int32_t type)
    {
        Level& level = g_Game->GetLevel();
        for (int32_t slot = 0; slot < level.GetRoomCount(); ++slot)
        {
            const RoomDescriptor* room = level.GetRoomInSlot(slot);
            if (room != nullptr && room->Data != nullptr && room->Data->Type == type)
                return room->SafeGridIndex;
        }
        return -1;
    }

    static std::vector<Entity_Pickup*> Wares()
    {
        std::vector<Entity_Pickup*> wares;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (auto* pickup = dynamic_cast<Entity_Pickup*>(entity); pickup != nullptr && pickup->Price > 0)
                wares.push_back(pickup);
        return wares;
    }

    static std::string PickupList()
    {
        std::string list = "room type " + std::to_string(g_Game->GetRoom()->GetType()) + ":";
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            list += " " + std::to_string(entity->Type) + "." + std::to_string(entity->Variant) + "." +
                    std::to_string(entity->SubType) +
                    (dynamic_cast<Entity_Pickup*>(entity) ? "$" + std::to_string(dynamic_cast<Entity_Pickup*>(entity)->Price) : "");
        return list;
    }

    pid_t m_server = 0;
    std::string m_oldDisplay;
};

// The lines of the log that tell of content the game asked for and did not find.
std::vector<std::string> MissingContentLines(const std::string& log)
{
    const char* const kMarks[] = {"Failed to load image", "has no samples", "AnmCache failed to load",
                                  "Could not open", "config for entity", "could not load player config",
                                  "no animation named"};
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos)
                lines.push_back(line);
    return lines;
}

TEST_F(NewPlayerRunTest, FromTheTitleThroughAShopAndABossToTheDeathScreen)
{
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    Settle();
    EXPECT_TRUE(SaveWindowPicture("01-title"));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    Settle();
    EXPECT_TRUE(SaveWindowPicture("02-save-slot"));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    Settle();
    ASSERT_TRUE(TapUntil(XK_Return, MENU_CHARACTER));
    Settle();
    EXPECT_TRUE(SaveWindowPicture("03-character-wheel"));
    Tap(XK_Return);
    for (int frame = 0; frame < kFrameBudget && g_Manager->GetState() != ::Manager::STATE_GAME; ++frame)
        RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForControls());
    Entity_Player* player = g_Game->GetPlayer(0);
    EXPECT_TRUE(SaveWindowPicture("04-first-room"));
    Tap(XK_Escape);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("04-pause"));
    Tap(XK_Escape);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    g_Game->GetHUD().ShowItemText("Brass Lantern", "Shoots faster", false, false);
    for (int frame = 0; frame < 24; ++frame)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("04-item-banner"));
    g_Game->GetHUD().ShowItemText("Cellar", "Curse of Gloom", false, true);
    for (int frame = 0; frame < 24; ++frame)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("04-floor-banner"));
    g_Game->GetHUD().HideStreakText();

    // The shop: every ware shows its price and stays put; one is bought with enough coins.
    const int32_t shop = RoomIndexOfType(ROOM_SHOP);
    ASSERT_GE(shop, 0) << "the first floor has a shop";
    g_Game->ChangeRoom(shop);
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    std::vector<Entity_Pickup*> wares = Wares();
    EXPECT_TRUE(SaveWindowPicture("05-shop"));
    ASSERT_FALSE(wares.empty()) << PickupList();
    for (const Entity_Pickup* ware : wares)
        EXPECT_TRUE(ware->PriceSprite.Loaded) << "ware " << ware->Variant << "." << ware->SubType << " has its tag";
    // Not a heart or a battery: a player whose hearts are full, or who holds nothing to charge,
    // cannot take one.
    const auto takeable = std::find_if(wares.begin(), wares.end(), [](const Entity_Pickup* w) {
        return w->Variant != PickupHeart && w->Variant != PickupBattery;
    });
    ASSERT_NE(takeable, wares.end()) << PickupList();
    Entity_Pickup* ware = *takeable;
    const Vector2 spot = ware->Position;
    const int32_t price = ware->Price;
    player->Position = spot + Vector2(0.0f, 2.0f);
    for (int frame = 0; frame < 20; ++frame)
        RunFrame();
    EXPECT_TRUE(ware->Exists()) << "without coins the ware stays";
    EXPECT_LT((ware->Position - spot).Length(), 1.0f) << "a touched ware keeps its spot";
    player->Position = spot + Vector2(0.0f, 60.0f);
    player->AddCoins(price);
    for (int frame = 0; frame < 20; ++frame)
        RunFrame();
    // The logic steps by the wall clock: on a busy machine a purchase may take many frames.
    for (int frame = 0; frame < kFrameBudget && ware->Exists(); ++frame)
    {
        player->Position = spot + Vector2(0.0f, 2.0f);
        RunFrame();
    }
    EXPECT_FALSE(ware->Exists()) << "the ware was bought: " << PickupList();
    EXPECT_EQ(player->GetNumCoins(), 0) << "for its price";
    EXPECT_TRUE(SaveWindowPicture("06-shop-bought"));

    // The boss: its room is entered through a transition, which shows the versus screen.
    const int32_t boss = RoomIndexOfType(ROOM_BOSS);
    ASSERT_GE(boss, 0);
    g_Game->StartRoomTransition(boss, 0, 1);
    RoomTransition& transition = g_Game->GetRoomTransition();
    int frame = 0;
    for (; frame < kFrameBudget && !transition.ShowVersus; ++frame)
        RunFrame();
    ASSERT_TRUE(transition.ShowVersus) << "after " << frame << " frames";
    for (int wait = 0; wait < 40; ++wait)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("07-versus"));
    for (frame = 0; frame < kFrameBudget && transition.State != RoomTransition::STATE_IDLE; ++frame)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("08-boss-room"));

    // Death at the hands of a monster, then the death screen.
    Entity* monster = nullptr;
    for (frame = 0; frame < kFrameBudget && !g_Game->GetDeathScreen().IsShown(); ++frame)
    {
        if (!player->IsDead() && (monster == nullptr || monster->IsDead()))
            monster = g_Game->Spawn(kWalker, 0, player->Position + Vector2(8.0f, 0.0f), Vector2(), nullptr, 0, 77);
        else if (monster != nullptr && !monster->IsDead())
            monster->Position = player->Position + Vector2(8.0f, 0.0f);
        RunFrame();
    }
    ASSERT_TRUE(g_Game->GetDeathScreen().IsShown());
    for (int wait = 0; wait < 20; ++wait)
        RunFrame();
    EXPECT_TRUE(SaveWindowPicture("09-death-screen"));
    // A short tap of the key of Back, let go before the next frame, leaves for the menus.
    SendKey(XK_Escape, true);
    SendKey(XK_Escape, false);
    for (int wait = 0; wait < 4; ++wait)
        RunFrame();
    EXPECT_GT(g_Game->GetFadeoutLevel(), 0.0f) << "the tap was seen";
    EXPECT_EQ(g_Game->GetFadeoutTarget(), FadeoutTarget::MenuScreen3);

    const std::vector<std::string> missing = MissingContentLines(Log());
    std::string joined;
    for (const std::string& line : missing)
        joined += line + "\n";
    EXPECT_TRUE(missing.empty()) << joined;
}

// Each floor's first room, reached through the console, kept as a window picture.
TEST_F(NewPlayerRunTest, EveryFloorIsPicturedFromTheWindow)
{
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_CHARACTER));
    Tap(XK_Return);
    for (int frame = 0; frame < kFrameBudget && g_Manager->GetState() != ::Manager::STATE_GAME; ++frame)
        RunFrame();
    ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
    g_Manager->GetOptions().PauseOnFocusLost = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForControls());
    for (int stage = 1; stage <= 12; ++stage)
    {
        g_Game->GetConsole().RunCommandText("stage " + std::to_string(stage));
        for (int frame = 0; frame < 150; ++frame)
            RunFrame();
        char name[32];
        std::snprintf(name, sizeof(name), "20-stage-%02d", stage);
        EXPECT_TRUE(SaveWindowPicture(name));
    }
}

// The menus a new player walks through, each kept as a window picture.
TEST_F(NewPlayerRunTest, EveryMenuPageIsPicturedFromTheWindow)
{
    ASSERT_TRUE(ReachMenus(kFrameBudget));
    Settle();
    ASSERT_TRUE(TapUntil(XK_Return, MENU_SAVE));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_GAME));
    Settle();
    EXPECT_TRUE(SaveWindowPicture("10-game-menu"));
    const auto openEntry = [&](int entry, int screen) {
        for (int tap = 0; tap < 8 && g_MenuManager->Game.GetCursor() != entry; ++tap)
            Tap(XK_Down);
        ASSERT_EQ(g_MenuManager->Game.GetCursor(), entry);
        ASSERT_TRUE(TapUntil(XK_Return, screen));
        Settle();
    };
    openEntry(GameMenu::ENTRY_CHALLENGES, MENU_CHALLENGE);
    EXPECT_TRUE(SaveWindowPicture("11-challenges"));
    ASSERT_TRUE(TapUntil(XK_Escape, MENU_GAME));
    Settle();
    openEntry(GameMenu::ENTRY_STATS, MENU_STATS);
    EXPECT_TRUE(SaveWindowPicture("12-stats"));
    ASSERT_TRUE(TapUntil(XK_Escape, MENU_GAME));
    Settle();
    openEntry(GameMenu::ENTRY_OPTIONS, MENU_OPTIONS);
    EXPECT_TRUE(SaveWindowPicture("13-options"));
    for (int row = 0; row < 13; ++row)
        Tap(XK_Down);
    Settle();
    EXPECT_TRUE(SaveWindowPicture("14-options-last-row"));
    for (int row = 0; row < 13; ++row)
        Tap(XK_Up);
    ASSERT_TRUE(TapUntil(XK_Return, MENU_CONTROLLER));
    Settle();
    EXPECT_TRUE(SaveWindowPicture("15-controllers"));
    ASSERT_TRUE(TapUntil(XK_Return, MENU_KEYCONFIG));
    Settle();
    Tap(XK_Down);
    Settle();
    EXPECT_TRUE(SaveWindowPicture("16-key-config"));
}

} // namespace
