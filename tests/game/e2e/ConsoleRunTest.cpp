/*
 * Exercises the in-game console on a live run from two sides: typed keys in one test, direct
 * ConsoleWindowHost calls in the other. Both enter a run first, because the checks read the room,
 * player and floor through g_Game. The typed path also needs an enabled mod before the console key
 * has any effect. Results are read back from the game's own state, such as entity counts, the
 * inventory and the pending run request, and for typed lines from the console's history as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "animation/AnmCache.h"
#include "app/ConsoleWindowHost.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "app/SaveDataPaths.h"
#include "console/Console.h"
#include "entity/EntityList.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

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
    // Latin letters and digits have X keysyms equal to their character codes ('a' and XK_a are
    // both 0x61), so a plain cast is enough for the lower-case lines typed here. Return then
    // submits the line.
    void TypeLine(const std::string& line)
    {
        for (char character : line)
            TapAndWait(character == ' ' ? XK_space : static_cast<KeySym>(character));
        TapAndWait(XK_Return);
    }

    // Dead entities can still be in the update list, so they are left out of the count.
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
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Console& console = g_Game->GetConsole();
    TapAndWait(XK_grave);
    EXPECT_FALSE(console.IsOpenOrOpening()) << "no mod is enabled yet";

    // A mod folder appears, as when the mods menu is left with a new mod.
    const std::filesystem::path mod = std::filesystem::path(ModDataPath) / "console";
    // The folder has to exist first, since ofstream creates no directories. The unnamed stream
    // closes at the end of its statement, so the metadata is on disk before ScanMods runs.
    std::filesystem::create_directories(mod);
    std::ofstream(mod / "metadata.xml") << "<metadata><name>Console</name><version>1</version></metadata>";
    g_ModManager.ClearMods();
    g_ModManager.ScanMods();
    ASSERT_TRUE(g_ModManager.AnyModEnabled());

    TapAndWait(XK_grave);
    // Opening can take several frames, so up to 40 are allowed; the loop stops as soon as the
    // console is fully open.
    for (int frame = 0; frame < 40 && !console.IsOpen(); ++frame)
        RunFrame();
    ASSERT_TRUE(console.IsOpen());

    // The room may already hold some of this type, so the check is for one more than before.
    const int gnatsBefore = CountOfType(kGnat);
    TypeLine("spawn 10");
    EXPECT_EQ(console.GetHistory().front(), "spawn 10");
    EXPECT_EQ(console.GetOutput()[1].Text, "Spawned entity.");
    EXPECT_EQ(CountOfType(kGnat), gnatsBefore + 1);

    // Not holding the item beforehand is what lets the later check credit the typed command.
    ASSERT_FALSE(g_Game->GetPlayer(0)->Inventory.HasCollectible(kBrassLantern));
    TypeLine("giveitem brass lantern");
    EXPECT_EQ(console.GetHistory().front(), "giveitem brass lantern");
    EXPECT_TRUE(g_Game->GetPlayer(0)->Inventory.HasCollectible(kBrassLantern));

    // The key that closes the console is not also read as the pause key.
    TapAndWait(XK_Escape);
    for (int frame = 0; frame < 40 && console.IsOpenOrOpening(); ++frame)
        RunFrame();
    EXPECT_FALSE(console.IsOpenOrOpening());
    EXPECT_FALSE(g_Game->GetPauseScreen().IsOpen());
    g_ModManager.ClearMods();
}

TEST_F(ConsoleRunTest, RunCommandsReachTheManagerTheFloorAndTheCaches)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    ConsoleWindowHost host;
    // Held by reference, so each check below sees what the latest host call wrote. No frame runs
    // between those calls and their checks.
    const ::Manager::RunStartRequest& request = g_Manager->GetRunStartRequest();

    host.RestartRun(3);
    EXPECT_EQ(request.pending, 1);
    EXPECT_EQ(request.playerType, 3);

    // Challenge 1 of the bundled list is played as character 8.
    EXPECT_FALSE(host.StartChallenge(0));
    // Valid ids end one below the count, so the count itself is refused just as 0 is.
    EXPECT_FALSE(host.StartChallenge(g_Manager->GetChallengeCount()));
    EXPECT_EQ(request.challenge, 0) << "a refused id leaves the request alone";
    ASSERT_TRUE(host.StartChallenge(1));
    EXPECT_EQ(request.challenge, 1);
    EXPECT_EQ(request.playerType, 8);
    EXPECT_EQ(request.difficulty, 0);

    // Seed 0 is the "none" mark and never counts as found. A run started from the command line
    // keeps the progress read-only.
    g_Manager->GetPersistentGameData().SetReadOnly(false);
    host.UnlockEasterEggs();
    EXPECT_EQ(g_Manager->GetPersistentGameData().CountSpecialSeeds(), 76);

    Level& level = g_Game->GetLevel();
    // Copied out before the reseed, which replaces the value it is compared with.
    const uint32_t stageSeed = g_Game->GetSeeds().GetStageSeed(level.GetStage());
    host.Reseed();
    EXPECT_NE(g_Game->GetSeeds().GetStageSeed(level.GetStage()), stageSeed);
    ASSERT_NE(g_Game->GetRoom(), nullptr);
    EXPECT_EQ(g_Game->GetRoom()->GetDescriptor()->GridIndex, level.GetStartingRoomIndex());
    RunFrame();

    // A pill comes in the colour the run deals to its effect.
    host.GivePill(2);
    const Entity_Player::PocketItem pill = g_Game->GetPlayer(0)->Pocket.GetPocketItem(0);
    EXPECT_FALSE(pill.IsCard);
    EXPECT_EQ(g_Game->GetItemPool().GetPillEffect(pill.Id), 2);

    const std::string playerFile = g_Game->GetPlayer(0)->GetSprite().GetFilename();
    const size_t entries = g_AnmCache.GetEntryCount();
    host.ClearAnimationCache();
    EXPECT_LT(g_AnmCache.GetEntryCount(), entries) << "the preloaded files nobody shows go";
    EXPECT_NE(g_AnmCache.FindEntry(playerFile), nullptr) << "the player's own file stays";
    // A few more frames are run with the reduced cache, so the game has to keep going on the
    // entries that stayed.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
}

} // namespace
