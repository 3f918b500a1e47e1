/*
 * Runs the sample mod from its own folder against a headless game and checks its effect on spawns,
 * input, the room, weapons and drawing. Set-up redirects HOME, copies the mod into the profile and
 * opens an engine that is published through g_LuaEngine; each test then loads main.lua and steps
 * an EntityWorld. Much of what the mod did is read back through console commands it answers, so
 * the counts in the expected text follow from the steps and spawns made before. Tear-down puts the
 * process-wide directory and HOME back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../entity/EntityWorld.h"
#include "BuildDir.h"
#include "CapturedLog.h"
#include "RequireContent.h"
#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Math/RNG.h"
#include "TempDir.h"
#include "TestDataDir.h"
#include "app/SaveDataPaths.h"
#include "core/LuaCallbacks.h"
#include "lua/LuaEngine.h"
#include "grid/GridEntity.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

// The sample mod installed into the modding folder of a profile in a temporary HOME, run by an
// engine that opened with the bundled start-up scripts, against a headless game.
class SampleModTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip comes before any global state is touched. GoogleTest still calls TearDown
        // afterwards, which then finds m_oldDirectory empty.
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/scripts/main.lua"),
                          "the bundled start-up scripts");
        // The value is copied because setenv may invalidate the pointer from getenv. The optional
        // keeps an unset HOME apart from an empty one, so that TearDown can restore either.
        const char* home = std::getenv("HOME");
        m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::create_directories(m_home / "work");
        std::filesystem::current_path(m_home / "work");
        setenv("HOME", (m_home / "profile").c_str(), 1);
        std::filesystem::create_directories(m_home / "profile");
        // HOME has to point at the temporary profile before this call, and ModDataPath is read
        // just after it; in another order the mod could be copied into the real profile.
        InitSaveDataPaths();
        m_modFolder = std::string(ModDataPath) + "sample/";
        std::filesystem::copy(TestDataDir() + "/../../mods/sample", m_modFolder,
                              std::filesystem::copy_options::recursive);
        // The start-up scripts are loose files of the working folder, as the game runs.
        std::filesystem::current_path(BuildDir());
        m_engine.Open(false);
        g_LuaEngine = &m_engine;
    }
    void TearDown() override
    {
        // An empty path means SetUp skipped before changing anything, so there is nothing to
        // restore.
        if (m_oldDirectory.empty())
            return;
        // The shared pointer is cleared before the engine closes, so that it never refers to a
        // closed engine.
        g_LuaEngine = nullptr;
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
        if (m_savedHome)
            setenv("HOME", m_savedHome->c_str(), 1);
        else
            unsetenv("HOME");
        ZIRK::Filesys::ClearCasePreservingRoots();
    }

    // Asks the mod for its counts through its own console command, which also checks that the
    // command was taken.
    std::string Report()
    {
        std::string answer;
        EXPECT_TRUE(LuaCallbacks::ExecuteConCommand("samplecount", "", answer));
        return answer;
    }

    CapturedLog m_log;
    TempDir m_home;
    std::optional<std::string> m_savedHome;
    std::filesystem::path m_oldDirectory;
    std::string m_modFolder;
    LuaEngine m_engine;
};

TEST_F(SampleModTest, TheModHooksTheRunningGame)
{
    ASSERT_TRUE(m_engine.RunScript((m_modFolder + "main.lua").c_str())) << m_log.Text();
    EntityWorld world;

    // These five steps and the two further down make frames=7 in the report.
    world.Step(5);
    Entity* spawned = world.Spawn(10);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Type, 11) << "the mod turns the gnat into a crawler";
    // An entity that is asked for as type 11 keeps its variant and is not counted, so replaced
    // stays at 1 for the gnat alone.
    Entity* untouched = world.Spawn(11, 1);
    ASSERT_NE(untouched, nullptr);
    EXPECT_EQ(untouched->Variant, 1);

    // True means the mod took over the reward, which accounts for rewards=1.
    EXPECT_TRUE(LuaCallbacks::PreRoomRewardSpawn(RNG(), ZIRK::Math::Vector2(320.0f, 280.0f)));
    // An empty optional means that no mod answered, which differs from an answer of false. The mod
    // answers for action 11 when the query is 'pressed'; changing either the hook or the action
    // leaves the query unanswered.
    EXPECT_EQ(LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionPressed, 11), std::optional<bool>(true));
    EXPECT_EQ(LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, 11), std::nullopt)
        << "the mod asked only for pressed queries";
    EXPECT_EQ(LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionPressed, 12), std::nullopt);

    world.Step(2);
    EXPECT_EQ(Report(), "frames=7 replaced=1 rewards=1\n");
    std::string ignored;
    EXPECT_FALSE(LuaCallbacks::ExecuteConCommand("othercommand", "", ignored));
}

TEST_F(SampleModTest, TheModFollowsACrawlerAndDraws)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/font/terminus8.fnt") &&
                          std::filesystem::exists(BuildDir() + "/resources/gfx/effects/poof.anm2"),
                      "the bundled font and sprites");
    ASSERT_TRUE(m_engine.RunScript((m_modFolder + "main.lua").c_str())) << m_log.Text();
    EntityWorld world;
    Entity* crawler = world.Spawn(11, 0, ZIRK::Math::Vector2(200.0f, 200.0f));
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(crawler->GetSpriteScale(), ZIRK::Math::Vector2(1.25f, 1.25f)) << "the mod writes the entity's fields";
    // The crawler is followed for these three frames and then removed. The two later steps let the
    // mod notice the loss without raising followed above 3, and the two PostRender calls give
    // drawn=2.
    world.Step(3);
    crawler->Remove();
    world.Step(2);
    LuaCallbacks::PostRender();
    LuaCallbacks::PostRender();
    std::string answer;
    ASSERT_TRUE(LuaCallbacks::ExecuteConCommand("sampletrack", "", answer));
    // The width depends on the font, so the exact comparison stops before it and the checks below
    // ask just that it is present and does not begin with a zero.
    EXPECT_EQ(answer.substr(0, answer.find(" width=")),
              "followed=3 lost=true mark=tracked drawn=2 font=true sprite=true");
    EXPECT_NE(answer.find(" width="), std::string::npos);
    EXPECT_EQ(answer.find(" width=0"), std::string::npos) << "the loaded font measures the name";
    EXPECT_FALSE(m_log.Contains("Error in")) << m_log.Text();
}

// The mod reads the room, sets a rock and takes it away, and tunes each tear and laser as it
// starts.
TEST_F(SampleModTest, TheModWorksTheRoomAndTunesWeapons)
{
    ASSERT_TRUE(m_engine.RunScript((m_modFolder + "main.lua").c_str())) << m_log.Text();
    EntityWorld world;
    Room& room = *world.GetGame().GetRoom();
    // The mod's cell: the first of the second row inside the walls that is free.
    ASSERT_TRUE(room.SpawnGridEntity(room.GetGridWidth() * 2 + 1, GridEntityType::Rock, 0, 1, 0));
    // The rock placed above takes the first inner cell of the row, which pushes the mod on to the
    // next one. In a grid 15 cells wide, for example, cell 31 is taken and the mod should use 32.
    const int cell = room.GetGridWidth() * 2 + 2;
    ASSERT_EQ(room.GetGridEntity(cell), nullptr);
    world.Step(1);
    ASSERT_NE(room.GetGridEntity(cell), nullptr) << m_log.Text();
    EXPECT_EQ(room.GetGridEntity(cell)->GetType(), GridEntityType::Rock);
    // Kept while the rock still stands, because the mod reports the collision it saw then and the
    // cell is empty by the time the report is compared.
    const int rockCollision = static_cast<int>(room.GetGridCollision(cell));
    EXPECT_NE(rockCollision, static_cast<int>(GridCollisionClass::None)) << "the rock blocks its cell";
    world.Step(3);
    EXPECT_EQ(room.GetGridEntity(cell), nullptr) << "the mod removed its rock";

    auto* tear = dynamic_cast<Entity_Tear*>(world.Spawn(2, 0, ZIRK::Math::Vector2(200.0f, 200.0f)));
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(tear->Scale, 1.5f);
    EXPECT_EQ(tear->KnockbackMultiplier, 3.0f);
    auto* laser = dynamic_cast<Entity_Laser*>(world.Spawn(7, 1, ZIRK::Math::Vector2(200.0f, 200.0f)));
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->OneHit);
    EXPECT_EQ(laser->GetMaxDistance(), 120.0f);

    std::string answer;
    ASSERT_TRUE(LuaCallbacks::ExecuteConCommand("sampleroom", "", answer));
    // The expected text is built from the room's own values, so it holds for whatever shape and
    // size the world starts with. The single tear and laser spawned above give the last two
    // counts.
    EXPECT_EQ(answer, "shape=" + std::to_string(room.GetRoomShape()) + " grid=" + std::to_string(room.GetGridWidth()) +
                          "x" + std::to_string(room.GetGridHeight()) + "/" + std::to_string(room.GetGridSize()) +
                          " cell=" + std::to_string(cell) + " placed=true collision=" + std::to_string(rockCollision) + " removed=true tears=1 lasers=1\n");
    EXPECT_FALSE(m_log.Contains("Error in")) << m_log.Text();
}

TEST_F(SampleModTest, ReloadingTheModStartsItsCountsOver)
{
    ASSERT_TRUE(m_engine.RunScript((m_modFolder + "main.lua").c_str()));
    EntityWorld world;
    world.Step(3);
    // Closing and reopening drops the Lua state with the three frames counted so far, while the
    // world lives on. The mod, loaded again, therefore reports 1 after one more step and not 4.
    m_engine.Close();
    m_engine.Open(false);
    ASSERT_TRUE(m_engine.RunScript((m_modFolder + "main.lua").c_str()));
    world.Step(1);
    EXPECT_EQ(Report(), "frames=1\n");
    EXPECT_FALSE(m_log.Contains("Error in"));
}

} // namespace
