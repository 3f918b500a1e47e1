#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../entity/EntityWorld.h"
#include "BuildDir.h"
#include "CapturedLog.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "lua/LuaContainerApi.h"
#include "room/RoomConfig.h"
#include "weapons/Entity_Tear.h"

namespace {

using Layout = RoomConfig::Room;

class LuaContainerApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_layout.Spawns.reserve(8);
        m_layout.Spawns.resize(3);
        m_layout.SpawnCount = 3;
        m_layout.Spawns[0].Entries.resize(2);
        m_layout.Spawns[0].EntryCount = 2;
        m_script.Set<const Layout*>("Layout", &m_layout);
        m_script.Set<const Layout*>("Empty", &m_empty);
    }

    // What GetPtrHash answers for an object at address.
    std::string HashOf(const void* address)
    {
        const uint64_t hash =
            (reinterpret_cast<uintptr_t>(address) ^ m_script.Engine().GetPointerHashKey()) & 0x7FFFFFFFFFFFFFFFull;
        return std::to_string(static_cast<int64_t>(hash));
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    CapturedLog m_log;
    ScriptEngine m_script;
    Layout m_layout;
    Layout m_empty;
};

TEST_F(LuaContainerApiTest, ProxiesCountAndIndexFromZero)
{
    EXPECT_EQ(Run("local s = Layout.Spawns return s.Size .. ' ' .. #s"), "3 3");
    EXPECT_EQ(Run("local s = Empty.Spawns return s.Size .. ' ' .. #s"), "0 0");
    EXPECT_EQ(Run("return #Layout.Spawns:Get(0).Entries .. #Layout.Spawns:Get(1).Entries"), "20");
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(0))"), HashOf(&m_layout.Spawns[0]));
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(2))"), HashOf(&m_layout.Spawns[2]));
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(4294967296))"), HashOf(&m_layout.Spawns[0]))
        << "only the low 32 bits of the index count";
    EXPECT_FALSE(m_log.Contains("Bad Index!"));
    for (const char* index : {"3", "-1", "4294967295"})
        EXPECT_EQ(Run(std::string("return tostring(Layout.Spawns:Get(") + index + "))"), "nil") << index;
    EXPECT_EQ(Run("return tostring(Empty.Spawns:Get(0))"), "nil");
    EXPECT_TRUE(m_log.Contains("[ASSERT] - Bad Index!"));
    EXPECT_NE(Run("return Layout.Spawns:Get(1.5)").find("number has no integer representation"), std::string::npos);
    EXPECT_NE(Run("return Layout.Spawns:Get('x')").find("number expected"), std::string::npos);
    EXPECT_NE(Run("Layout.Spawns.Size = 1").find("no member named 'Size'"), std::string::npos);
}

TEST_F(LuaContainerApiTest, AProxyKeepsTheCountOfItsMoment)
{
    Run("Kept = Layout.Spawns");
    m_layout.Spawns.emplace_back();
    m_layout.SpawnCount = 4;
    EXPECT_EQ(Run("return Kept.Size .. ' ' .. Layout.Spawns.Size"), "3 4");
}

TEST_F(LuaContainerApiTest, AProxyLivesNoLongerThanItsOwner)
{
    auto tear = std::make_unique<Entity_Tear>();
    const int32_t values[2] = {5, 6};
    m_script.Set<Entity*>("Owner", tear.get());
    lua_State* L = m_script.State();
    lua_getglobal(L, "Owner");
    LuaContainerApi::PushProxy<int32_t>(L, 2, values, -1);
    lua_setglobal(L, "Values");
    lua_pop(L, 1);
    EXPECT_EQ(Run("return #Values"), "2");
    tear.reset();
    EXPECT_NE(Run("return #Values").find("no longer exists"), std::string::npos);
    EXPECT_NE(Run("return Values:Get(0)").find("no longer exists"), std::string::npos);

    m_script.Set<Layout>("Copy", m_layout);
    EXPECT_EQ(Run("Kept = Copy.Spawns Copy = nil collectgarbage() collectgarbage() "
                  "return Kept.Size .. ' ' .. #Kept:Get(0).Entries"),
              "3 2")
        << "a proxy keeps a Lua-owned owner alive";
}

TEST_F(LuaContainerApiTest, EntityListsReadTheRoomsEntities)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/entities2.xml"), "the bundled content");
    EntityWorld world;
    Entity* first = world.Spawn(11);
    Entity* second = world.Spawn(11);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    world.Step(1);
    const EntityList::EL& list = world.List().GetUpdateList();
    m_script.Set<const EntityList::EL*>("List", &list);
    EXPECT_EQ(Run("return List.Size .. ' ' .. #List"), std::to_string(list.Count) + " " + std::to_string(list.Count));
    EXPECT_EQ(Run("return GetPtrHash(List:Get(0))"), HashOf(list.Data[0]));
    EXPECT_EQ(Run("local e = List:Get(0) e.Velocity = Vector(1, 2) return 'moved'"), "moved")
        << "the entities of a read-only list are the game's own";
    EXPECT_EQ(list.Data[0]->Velocity, ZIRK::Math::Vector2(1.0f, 2.0f));
    for (const char* index : {"List.Size", "-1", "2048"})
        EXPECT_EQ(Run(std::string("return tostring(List:Get(") + index + "))"), "nil") << index;
}

} // namespace
