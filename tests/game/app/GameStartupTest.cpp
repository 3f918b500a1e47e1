/*
 * Checks the command-line readers first, as plain functions over an argument array, then the check
 * of the online statistics' version, then whole starts and shutdowns of the game. The statistics
 * test registers an in-memory store with the platform layer, so the version check can be run
 * repeatedly and its resets and stores counted. The start tests go through InitGame, which fills
 * the globals such as g_Manager and g_Game, then Manager::Update, which carries out what the start
 * asked for, and end with ShutdownGame, which empties those globals again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "Platform/OnlineClient.h"
#include "app/GameStartup.h"
#include "lua/LuaEngine.h"
#include "ui/MenuHost.h"
#include "ui/RunOverlayHost.h"

namespace {

CommandLineRun Parse(std::vector<const char*> arguments)
{
    // Slot 0 of an argument array is the program's name, so the options under test begin at index
    // 1. Parse({}) therefore passes a count of 1, not 0.
    arguments.insert(arguments.begin(), "harrowdeep");
    return ParseCommandLineRun(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, StageOptionsRequestARunInsteadOfTheIntro)
{
    CommandLineRun run = Parse({"--set-stage=4"});
    EXPECT_TRUE(run.requested);
    EXPECT_EQ(run.stage, 4);
    EXPECT_EQ(run.stageType, 0);
    EXPECT_EQ(run.roomFile, "");

    // The stage type comes before the stage here, so the order of the two options does not matter.
    // Of the two stages the later one counts, and "7=9" is cut at its own '=' to leave 7.
    run = Parse({"--set-stage-type=2", "--set-stage=6", "--set-stage=7=9"});
    EXPECT_EQ(run.stage, 7) << "later arguments win; the value stops at a further '='";
    EXPECT_EQ(run.stageType, 2);

    run = Parse({"--load-room=rooms/my room.xml", "--set-stage="});
    EXPECT_EQ(run.roomFile, "rooms/my room.xml");
    EXPECT_EQ(run.stage, 0) << "nothing after '=' gives 0";

    // Each argument is parsed alone, so one that wrongly requested a run could not hide behind
    // another. An option name without '=' requests nothing, nor does a name without its leading
    // dashes.
    for (const char* ignored : {"--set-stage", "--luadebug", "set-stage=3", "--set-stage-type"})
        EXPECT_FALSE(Parse({ignored}).requested) << ignored;
    EXPECT_FALSE(Parse({}).requested);
}

TEST(CommandLineTest, LuaDebugMustBeAWholeArgument)
{
    const char* exact[] = {"harrowdeep", "--luadebug"};
    const char* longer[] = {"harrowdeep", "--luadebugx", "-luadebug"};
    EXPECT_TRUE(HasLuaDebugOption(2, exact));
    EXPECT_FALSE(HasLuaDebugOption(3, longer));
    // The count is 1 although the array holds two entries, so "--luadebug" lies past the end of
    // what the function may look at.
    EXPECT_FALSE(HasLuaDebugOption(1, exact));
}

TEST(CommandLineTest, LuaMemoryLimitTakesMebibytesWithinItsRange)
{
    struct Case
    {
        std::vector<const char*> Arguments;
        // In bytes, while the option counts mebibytes: 64 becomes 64 * 1048576 = 67108864. Without
        // a valid option the limit is 268435456, which is 256 MiB. The largest accepted value,
        // 4096, gives 2^32, so the table needs a size_t wider than 32 bits.
        size_t Limit;
    };
    const Case cases[] = {
        {{}, 268435456},
        {{"--lua-memory-limit=64"}, 67108864},
        {{"--lua-memory-limit=1"}, 1048576},
        {{"--lua-memory-limit=4096"}, 4294967296},
        {{"--lua-memory-limit=0"}, 268435456},
        {{"--lua-memory-limit=4097"}, 268435456},
        {{"--lua-memory-limit=lots"}, 268435456},
        {{"--lua-memory-limit=8", "--lua-memory-limit=16"}, 16777216},
    };
    for (const Case& c : cases)
    {
        // The row is const and its last argument labels a failure below, so the program name goes
        // into a copy.
        std::vector<const char*> arguments = c.Arguments;
        arguments.insert(arguments.begin(), "harrowdeep");
        EXPECT_EQ(ParseLuaMemoryLimit(static_cast<int>(arguments.size()), arguments.data()), c.Limit)
            << (c.Arguments.empty() ? "none" : c.Arguments.back());
    }
}

// The third parameter replaces the built-in 256 MiB as the fallback. Here it is 512 << 20 =
// 536870912: it stands when the option is absent or out of range, and a valid 32 still overrides
// it with 33554432.
TEST(CommandLineTest, WithoutAValidLuaMemoryLimitTheOptionsLimitStands)
{
    const char* none[] = {"harrowdeep"};
    const char* refused[] = {"harrowdeep", "--lua-memory-limit=0"};
    const char* given[] = {"harrowdeep", "--lua-memory-limit=32"};
    EXPECT_EQ(ParseLuaMemoryLimit(1, none, size_t{512} << 20), 536870912u);
    EXPECT_EQ(ParseLuaMemoryLimit(2, refused, size_t{512} << 20), 536870912u);
    EXPECT_EQ(ParseLuaMemoryLimit(2, given, size_t{512} << 20), 33554432u);
}

TEST(CommandLineTest, TheFrameCountToQuitAfterIsAPositiveNumberAndTheLastOneWins)
{
    struct Case
    {
        std::vector<const char*> Arguments;
        // 0 stands for no valid count. Zero, negative numbers and words are all refused, and a
        // refused value does not erase an earlier valid one: 30 followed by 0 stays 30, while 30
        // followed by 90 gives 90.
        int Frames;
    };
    const Case cases[] = {
        {{}, 0},
        {{"--quit-after-frames=600"}, 600},
        {{"--quit-after-frames=1"}, 1},
        {{"--quit-after-frames=0"}, 0},
        {{"--quit-after-frames=-5"}, 0},
        {{"--quit-after-frames=soon"}, 0},
        {{"--quit-after-frames=30", "--quit-after-frames=90"}, 90},
        {{"--quit-after-frames=30", "--quit-after-frames=0"}, 30},
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> arguments = c.Arguments;
        arguments.insert(arguments.begin(), "harrowdeep");
        EXPECT_EQ(ParseQuitAfterFrames(static_cast<int>(arguments.size()), arguments.data()), c.Frames)
            << (c.Arguments.empty() ? "none" : c.Arguments.back());
    }
}

// Statistics held in memory in place of the online client's.
class MemoryStatistics : public ZIRK::Platform::UserStatistics
{
public:
    // A missing name returns false and leaves the value untouched, which is how the version check
    // meets statistics that cannot be read.
    bool GetStat(const char* name, int& value) override
    {
        const auto found = stats.find(name);
        if (found == stats.end())
            return false;
        value = found->second;
        return true;
    }
    bool SetStat(const char* name, int value) override
    {
        stats[name] = value;
        return true;
    }
    // The flag is ignored: every stored number goes either way. The call is counted so that a test
    // can tell a reset through this interface from the map being emptied directly.
    bool ResetAllStats(bool) override
    {
        stats.clear();
        ++resets;
        return true;
    }
    // Nothing needs writing out, since SetStat has already changed the map; the count alone shows
    // that the caller asked for a store.
    bool StoreStats() override
    {
        ++stores;
        return true;
    }

    std::map<std::string, int> stats;
    int resets = 0;
    int stores = 0;
};

TEST(StatsVersionTest, AnotherVersionIsClearedAndStampedOnce)
{
    CapturedLog log;
    MemoryStatistics statistics;
    ZIRK::Platform::SetUserStatistics(&statistics);
    // 999 differs from the current version 1000, so the check resets everything, writes the new
    // version and stores once. "kills" must be gone afterwards, leaving the version as the single
    // entry.
    statistics.stats = {{"version", 999}, {"kills", 12}};
    CheckOnlineStatsVersion();
    EXPECT_EQ(statistics.resets, 1);
    EXPECT_EQ(statistics.stores, 1);
    EXPECT_EQ(statistics.stats, (std::map<std::string, int>{{"version", 1000}}));
    EXPECT_TRUE(log.Contains("Upgrading from an unsupported version. Deleting all online stats.\n"));

    CheckOnlineStatsVersion();
    // Emptying the map directly bypasses ResetAllStats, so the count stays at 1. The next check
    // finds no version to read and must not take that for an old one.
    statistics.stats.clear();
    CheckOnlineStatsVersion();
    EXPECT_EQ(statistics.resets, 1) << "the current version, or none readable, is left alone";
    // The store is a local of this test, so it is unregistered before it goes out of scope. The
    // last call then shows that the check copes with no statistics being registered.
    ZIRK::Platform::SetUserStatistics(nullptr);
    CheckOnlineStatsVersion();
}

class GameStartupTest : public ::testing::Test
{
protected:
    // A failed ASSERT here returns from this helper only, not from the calling test, which would
    // carry on with its next line. The helper has to return void for ASSERT to compile.
    void Start(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "harrowdeep");
        ASSERT_TRUE(InitGame(static_cast<int>(arguments.size()), arguments.data()));
        ASSERT_NE(g_Manager, nullptr);
    }

    ManagerFixture m_fixture;
};

TEST_F(GameStartupTest, IntroThenTitleMenuAndOrderedShutdown)
{
    Start({});
    EXPECT_NE(g_LuaEngine, nullptr);
    EXPECT_NE(g_Game, nullptr);
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - Ballads of Vemor: Harrowdeep+ v1.06.J168\n"));
    EXPECT_TRUE(m_fixture.log.Contains("[INFO] - load archives: "));
    // The options file already exists after the start; 11 characters cover "[Options]" and its
    // line end.
    EXPECT_EQ(m_fixture.m_save.ReadFile("options.ini").substr(0, 11), "[Options]\r\n");

    // The intro plays first (none is bundled yet), then the title menu opens.
    g_Manager->Update();
    EXPECT_EQ(g_Manager->GetState(), Manager::STATE_MENU);
    ASSERT_NE(g_MenuManager, nullptr);
    EXPECT_EQ(g_MenuManager->GetScreen(), Manager::kTitleScreen);

    // Changed in memory only. The shutdown has to write it out, which the last check finds in
    // options.ini as 0.7500.
    g_Manager->GetOptions().MapOpacity = 0.75f;
    // The scripts close while the world they point into still stands.
    ASSERT_EQ(g_LuaEngine->ExecuteString("Kept = setmetatable({}, {__gc = function() "
                                         "print('closed with the game: ' .. tostring(Game() ~= nil)) end})"),
              "");
    // The global Kept holds the table, so its finaliser waits until the Lua state closes. It logs
    // true only if Game() still returns something then, which fixes the order: the scripts close
    // first, the game goes after them.
    ShutdownGame();
    EXPECT_TRUE(m_fixture.log.Contains("[script] closed with the game: true\n")) << m_fixture.log.Text();
    EXPECT_EQ(g_Manager, nullptr);
    EXPECT_EQ(g_Game, nullptr);
    EXPECT_EQ(g_MenuManager, nullptr);
    EXPECT_EQ(g_MenuHost, nullptr);
    EXPECT_EQ(g_RunOverlayHost, nullptr);
    EXPECT_EQ(g_LuaEngine, nullptr);
    EXPECT_NE(m_fixture.m_save.ReadFile("options.ini").find("MapOpacity=0.7500\r\n"), std::string::npos);
}

TEST_F(GameStartupTest, CommandLineRunStartsAtTheFirstUpdate)
{
    Start({"--set-stage-type=2", "--set-stage=6", "--load-room=rooms/test.xml"});
    g_Manager->Update();
    EXPECT_EQ(g_Manager->GetState(), Manager::STATE_GAME);
    // Read before ShutdownGame, which leaves no manager to hold the request.
    const Manager::RunStartRequest& request = g_Manager->GetRunStartRequest();
    EXPECT_EQ(request.debugRun, 1);
    EXPECT_EQ(request.debugStage, 6);
    EXPECT_EQ(request.debugStageType, 2);
    EXPECT_EQ(request.debugRoomFile, "rooms/test.xml");
    ShutdownGame();
}

} // namespace
