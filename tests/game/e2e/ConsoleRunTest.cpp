#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "console/Console.h"
#include "entity/EntityList.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

// Last: the X headers define names the game's headers use.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "InProcessGameTest.h"

namespace {

constexpr int kGnat = 10;
constexpr int kBrassLantern = 1;

class ConsoleRunTest : public InProcessGameTest
{
protected:
    void WaitForControls()
    {
        g_Manager->GetOptions().PauseOnFocusLost = 0;
        RunFrame();
        ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
        for (int wait = 0; wait < 2000 && !g_Game->GetPlayer(0)->AreControlsEnabled(); ++wait)
        {
            RunFrame();
            usleep(5000);
        }
        ASSERT_TRUE(g_Game->GetPlayer(0)->AreControlsEnabled());
    }

    // A key pressed and let go, one frame each, as a user types.
    void Tap(KeySym key)
    {
        SendKey(key, true);
        RunFrame();
        SendKey(key, false);
        RunFrame();
    }

    void TypeLine(const std::string& line)
    {
        for (char character : line)
            Tap(character == ' ' ? XK_space : static_cast<KeySym>(character));
        Tap(XK_Return);
    }

    static int CountOfType(int type)
    {
        int count = 0;
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            count += entity->Type == type && !entity->IsDead() ? 1 : 0;
        return count;
    }
};

TEST_F(ConsoleRunTest, TypedSpawnAndGiveItemLinesAddAMonsterAndAnItem)
{
    ASSERT_NO_FATAL_FAILURE(WaitForControls());
    Console& console = g_Game->GetConsole();
    Tap(XK_grave);
    EXPECT_FALSE(console.IsOpenOrOpening()) << "no mod is enabled yet";

    // A mod folder appears, as when the mods menu is left with a new mod.
    const std::filesystem::path mod = std::filesystem::path(ModDataPath) / "console";
    std::filesystem::create_directories(mod);
    std::ofstream(mod / "metadata.xml") << "<metadata><name>Console</name><version>1</version></metadata>";
    g_ModManager.ClearMods();
    g_ModManager.ScanMods();
    ASSERT_TRUE(g_ModManager.AnyModEnabled());

    Tap(XK_grave);
    for (int frame = 0; frame < 40 && !console.IsOpen(); ++frame)
        RunFrame();
    ASSERT_TRUE(console.IsOpen());

    const int gnatsBefore = CountOfType(kGnat);
    TypeLine("spawn 10");
    EXPECT_EQ(console.GetHistory().front(), "spawn 10");
    EXPECT_EQ(console.GetOutput()[1].Text, "Spawned entity.");
    EXPECT_EQ(CountOfType(kGnat), gnatsBefore + 1);

    ASSERT_FALSE(g_Game->GetPlayer(0)->HasCollectible(kBrassLantern));
    TypeLine("giveitem brass lantern");
    EXPECT_EQ(console.GetHistory().front(), "giveitem brass lantern");
    EXPECT_TRUE(g_Game->GetPlayer(0)->HasCollectible(kBrassLantern));
    g_ModManager.ClearMods();
}

} // namespace
