/*
 * Checks the read-only lists that scripts get for C++ arrays: their Size and # counts, zero-based
 * Get, refused writes and the lifetime of what they hand out. The fixture builds a small room
 * layout, publishes it as Lua globals and compares the text of Lua chunks with the C++ data, using
 * HashOf to prove that an element is the very object in the array. VectorViewTest adds lists held
 * in growable containers. Three kinds of lifetime are told apart: a proxy tied to its owner, a
 * view that follows its list, and an element copied out of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "BuildDir.h"
#include "CapturedLog.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "items/ItemConfig.h"
#include "lua/LuaContainerApi.h"
#include "room/RoomConfig.h"
#include "weapons/Entity_Tear.h"
#include "weapons/HomingLaser.h"

namespace {

using Layout = RoomConfig::Room;
using ZIRK::Math::Vector2;

// Layout has three spawns, the first with two entries and the others with none; Empty has no
// spawns. The members are destroyed in reverse order, so the layouts go while the script still
// holds handles to them, then the script, and the log last.
class LuaContainerApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Room for eight keeps the array in place when a test adds a fourth spawn, so a proxy made
        // earlier still points at live elements.
        m_layout.Spawns.reserve(8);
        m_layout.Spawns.resize(3);
        // The count is a field of its own beside the vector, so a test that changes the vector has
        // to set both.
        m_layout.SpawnCount = 3;
        m_layout.Spawns[0].Entries.resize(2);
        m_layout.Spawns[0].EntryCount = 2;
        m_script.Set<const Layout*>("Layout", &m_layout);
        m_script.Set<const Layout*>("Empty", &m_empty);
    }

    // What GetPtrHash answers for an object at address.
    std::string HashOf(const void* address)
    {
        // Repeats the engine's calculation: the address is mixed with the engine's key by
        // exclusive or, then the top bit is cleared. The result fits a signed 64-bit Lua integer
        // without turning negative, so its decimal text equals what Lua prints.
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
    // The text is two counts side by side, 2 entries and 0 entries, not the number twenty.
    EXPECT_EQ(Run("return #Layout.Spawns:Get(0).Entries .. #Layout.Spawns:Get(1).Entries"), "20");
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(0))"), HashOf(&m_layout.Spawns[0]));
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(2))"), HashOf(&m_layout.Spawns[2]));
    // 4294967296 is 2 to the power 32, whose low 32 bits are 0, so this reads the first spawn.
    EXPECT_EQ(Run("return GetPtrHash(Layout.Spawns:Get(4294967296))"), HashOf(&m_layout.Spawns[0]))
        << "only the low 32 bits of the index count";
    // Has to stand before the loop below: the valid reads so far, the wrapped one included, must
    // not have logged anything.
    EXPECT_FALSE(m_log.Contains("Bad Index!"));
    // 3 is the first index past the end. The low 32 bits of -1 are 4294967295, so the other two
    // ask for the same index.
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
    // Kept answers with the 3 it was made with, while reading Layout.Spawns again makes a new
    // proxy that sees 4.
    EXPECT_EQ(Run("return Kept.Size .. ' ' .. Layout.Spawns.Size"), "3 4");
}

TEST_F(LuaContainerApiTest, AProxyLivesNoLongerThanItsOwner)
{
    auto tear = std::make_unique<Entity_Tear>();
    const int32_t values[2] = {5, 6};
    m_script.Set<Entity*>("Owner", tear.get());
    lua_State* L = m_script.State();
    lua_getglobal(L, "Owner");
    // Wraps the two values as a proxy owned by the value at stack index -1, the tear that
    // lua_getglobal has just pushed. lua_setglobal then takes the proxy off the stack and lua_pop
    // the owner.
    LuaContainerApi::PushProxy<int32_t>(L, 2, values, -1);
    lua_setglobal(L, "Values");
    lua_pop(L, 1);
    EXPECT_EQ(Run("return #Values"), "2");
    // Only the owner goes; the values array still exists. The refusals below therefore come from
    // the owner's end, not from the state of the elements.
    tear.reset();
    EXPECT_NE(Run("return #Values").find("no longer exists"), std::string::npos);
    EXPECT_NE(Run("return Values:Get(0)").find("no longer exists"), std::string::npos);

    // Set by value, so Lua holds its own copy of the layout. Once Copy is nil, the proxy is the
    // one thing left that can keep it. Two collections are run because Lua releases an object with
    // a finalizer only in a cycle after the finalizer has run.
    m_script.Set<Layout>("Copy", m_layout);
    EXPECT_EQ(Run("Kept = Copy.Spawns Copy = nil collectgarbage() collectgarbage() "
                  "return Kept.Size .. ' ' .. #Kept:Get(0).Entries"),
              "3 2")
        << "a proxy keeps a Lua-owned owner alive";
}

// A layout the game frees takes its proxies and the spawns and entries read through them
// along: each is refused, never read (under the address sanitizer a read of the freed
// arrays would end the test).
TEST_F(LuaContainerApiTest, ViewsOfAFreedLayoutAreRefused)
{
    auto layout = std::make_unique<Layout>(m_layout);
    m_script.Set<const Layout*>("Gone", layout.get());
    // Builds a chain of handles, layout to spawns to spawn to entries, and keeps each link in a
    // global so that it can be tried by itself after the free.
    Run("Spawns = Gone.Spawns Spawn = Spawns:Get(0) Entries = Spawn.Entries");
    EXPECT_EQ(Run("return #Spawns .. ' ' .. #Entries"), "3 2");
    layout.reset();
    for (const char* use : {"Gone.Spawns", "#Spawns", "Spawns:Get(0)", "Spawn.Entries", "#Entries", "Entries:Get(0)"})
        EXPECT_NE(Run(std::string("return ") + use).find("no longer exists"), std::string::npos) << use;
}

// The views of the game's growable arrays, each with the size it is given.
class VectorViewTest : public LuaContainerApiTest
{
protected:
    void SetUp() override
    {
        // The base version has to be called by name, since this override replaces it and the
        // Layout globals would otherwise not be set.
        LuaContainerApiTest::SetUp();
        // Slot 0 stays empty on purpose: a list can hold a null record, and reading it must give
        // nil although the index is in range.
        m_cards.push_back(nullptr);
        m_cards.push_back(std::make_unique<ItemConfig::Card>());
        for (int i = 0; i < 3; ++i)
            m_items.push_back(std::make_unique<ItemConfig::Item>());
        m_costumes.resize(1);
        m_points.Append(Vector2(1.0f, 2.0f));
        m_points.Append(Vector2(3.0f, 4.0f));
        m_script.Set<const ItemConfig::Table<ItemConfig::Card>*>("Cards", &m_cards);
        m_script.Set<const ItemConfig::Table<ItemConfig::PillEffect>*>("Pills", &m_pills);
        m_script.Set<const ItemConfig::Table<ItemConfig::Item>*>("Items", &m_items);
        m_script.Set<const std::vector<ItemConfig::Costume>*>("Costumes", &m_costumes);
        m_script.Set<const HomingLaser::SampleList*>("Points", &m_points);
    }

    ItemConfig::Table<ItemConfig::Card> m_cards;
    ItemConfig::Table<ItemConfig::PillEffect> m_pills;
    ItemConfig::Table<ItemConfig::Item> m_items;
    std::vector<ItemConfig::Costume> m_costumes;
    // A laser's sample points.
    HomingLaser::SampleList m_points;
};

TEST_F(VectorViewTest, EveryViewCountsAndRefusesIndicesPastItsEnd)
{
    const struct
    {
        const char* list;
        const char* size;
    } rows[] = {{"Cards", "2"}, {"Pills", "0"}, {"Items", "3"}, {"Costumes", "1"}, {"Points", "2"}};
    for (const auto& row : rows)
    {
        const std::string list = row.list;
        EXPECT_EQ(Run("return " + list + ".Size .. ' ' .. #" + list), std::string(row.size) + " " + row.size) << list;
        // The size itself is the first index past the end. For Pills it is 0, so an empty list
        // refuses even its first index.
        for (const std::string& index : {std::string(row.size), std::string("-1"), std::string("4294967295")})
            EXPECT_EQ(Run("return tostring(" + list + ":Get(" + index + "))"), "nil") << list << " " << index;
        EXPECT_NE(Run(list + ".Size = 1").find("no member named 'Size'"), std::string::npos) << list;
        EXPECT_NE(Run("return " + list + ":Get(0.5)").find("number has no integer representation"),
                  std::string::npos)
            << list;
    }
    EXPECT_TRUE(m_log.Contains("[ASSERT] - Bad Index!"));
    // Pills is left out because it is empty, and Cards because its slot 0 is null; the check below
    // covers Cards.
    for (const char* list : {"Items", "Costumes", "Points"})
        EXPECT_EQ(Run(std::string("return type(") + list + ":Get(0))"), "userdata") << list;
    EXPECT_EQ(Run("return tostring(Cards:Get(0)) .. ' ' .. type(Cards:Get(1))"), "nil userdata")
        << "an empty slot of a record list gives nil";
}

TEST_F(VectorViewTest, ElementsAreReadOnlyAndOutliveChangesOfTheirList)
{
    EXPECT_EQ(Run("local p = Points:Get(1) return p.X .. ' ' .. p.Y"), "3.0 4.0");
    EXPECT_EQ(Run("return Points:Get(4294967296).X"), "1.0") << "only the low 32 bits of the index count";
    EXPECT_NE(Run("Points:Get(0).X = 5").find("no member named 'X'"), std::string::npos);
    EXPECT_NE(Run("Points:Get(0):Normalize()"), "") << "a mutating call on an element is refused";
    Run("Kept = Points:Get(0)");
    // Clearing and then adding a hundred points overwrites or moves the old storage. Kept can
    // still give 1.0 only if Get copied the point, while Points was set as a pointer to the list
    // and so shows the new contents.
    m_points.Clear();
    for (int i = 0; i < 100; ++i)
        m_points.Append(Vector2(7.0f, 7.0f));
    EXPECT_EQ(Run("return Kept.X"), "1.0") << "a kept element holds its own value";
    EXPECT_EQ(Run("return #Points .. ' ' .. Points:Get(99).X"), "100 7.0") << "the view follows its list";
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
    // The expected size is read from the list rather than taken as 2, so the test doesn't depend
    // on what else is in the room.
    EXPECT_EQ(Run("return List.Size .. ' ' .. #List"), std::to_string(list.Count) + " " + std::to_string(list.Count));
    EXPECT_EQ(Run("return GetPtrHash(List:Get(0))"), HashOf(list.Data[0]));
    // The const covers the list, not the entities it points to, so a script may change an entity
    // it read from there. The C++ side then confirms the new velocity.
    EXPECT_EQ(Run("local e = List:Get(0) e.Velocity = Vector(1, 2) return 'moved'"), "moved")
        << "the entities of a read-only list are the game's own";
    EXPECT_EQ(list.Data[0]->Velocity, ZIRK::Math::Vector2(1.0f, 2.0f));
    // The first entry is Lua code that is evaluated inside the call, which makes it the first
    // index past the end whatever the count is.
    for (const char* index : {"List.Size", "-1", "2048"})
        EXPECT_EQ(Run(std::string("return tostring(List:Get(") + index + "))"), "nil") << index;
}

} // namespace
