/*
 * Compares the members that classes have in a fresh Lua state with a text table, and the methods
 * on read-only views with lists kept in the code. ReadTable supplies the expected side, while
 * RegisteredMembers goes from a class path to its metatable and the ordered name list stored
 * there. The fixture opens an engine in a temporary directory and publishes three objects as
 * globals for the classes that have no static table to look up. Lookups start from the table's
 * paths, so the counts in the first test matter: an empty table would leave the comparison loop
 * nothing to check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "TempDir.h"
#include "TestDataDir.h"
#include "app/Game.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "level/RoomDescriptor.h"
#include "lua/LuaEngine.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/ClassTables.h"
#include "lua/bind/Stack.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/ShockwaveParams.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

// The API's own table (tests/data/lua/api-table.txt): every class scripts can reach, in
// registration order, with its members in registration order. The live registration is read
// back from a fresh Lua state and compared with it class by class.
namespace {

struct TableClass
{
    std::string path;
    std::vector<std::string> members;
};

// A class line starts at the margin; its members follow on indented lines.
std::vector<TableClass> ReadTable()
{
    // A file that cannot be opened gives an empty list rather than an error here; the class count
    // in TheTableHoldsEveryClassAndMember turns that into a failure.
    std::ifstream file(TestDataDir() + "/lua/api-table.txt");
    std::vector<TableClass> classes;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        // Only a space counts as indentation, so a line starting with a tab would be taken for a
        // class. Just the first word of a class line is kept.
        if (line[0] != ' ')
        {
            TableClass cls;
            words >> cls.path;
            classes.push_back(cls);
            continue;
        }
        std::string word;
        // One line may hold several members. The check for an empty list keeps back() valid if
        // indented lines come before the first class.
        while (!classes.empty() && words >> word)
            classes.back().members.push_back(word);
    }
    return classes;
}

// Classes that register every member but not yet in the table's order: compared as sets.
const char* const kOrderPending[] = {"EntityPlayer"};

// The three classes whose global names became functions are reached through an object.
const char* const kObjectOnly[] = {"Game", "SFXManager", "MusicManager"};

// The methods a class offers on its read-only views (its const table), sorted.
template <class T>
std::vector<std::string> ReadOnlyViewMethods(lua_State* L)
{
    // Stays empty when there is no const table or no methods table in it, the same result as for a
    // class that offers no methods.
    std::vector<std::string> names;
    LuaBind::ClassTables::PushTable(L, &LuaBind::InfoOf<T>(), true);
    if (lua_istable(L, -1) && lua_rawgetp(L, -1, LuaBind::ClassTables::MethodsKey()) == LUA_TTABLE)
    {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0)
        {
            // Dropping only the value leaves the key on top, where lua_next needs it for the next
            // step. The loop relies on string keys, since lua_tostring would convert a number in
            // place and upset the traversal.
            lua_pop(L, 1);
            names.emplace_back(lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // lua_next visits keys in no set order, so the names must be sorted before they can be
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// What the room, grid and weapon classes offer on read-only views: the members their lists
// mark as also callable there, and nothing else.
struct ReadOnlyViewRow
{
    // Serves only as the label in a failure message; the class that is read is fixed by the
    // template argument in read.
    const char* path;
    std::vector<std::string> (*read)(lua_State*);
    std::vector<std::string> members;
};

// An empty list is a claim too: the class must offer no method at all on its read-only view. Names
// may stand in any order, because the test sorts a copy before comparing.
const ReadOnlyViewRow kReadOnlyViews[] = {
    {"GridEntityDesc", &ReadOnlyViewMethods<GridEntity::Desc>, {}},
    {"GridEntity", &ReadOnlyViewMethods<GridEntity>,
     {"ToDoor", "ToPit", "ToPoop", "ToRock", "ToPressurePlate", "ToSpikes", "ToTNT"}},
    {"GridEntityDoor", &ReadOnlyViewMethods<GridEntity_Door>,
     {"IsOpen", "IsKeyFamiliarTarget", "IsLocked", "IsBusted", "IsRoomType", "IsTargetRoomArcade"}},
    {"GridEntityPoop", &ReadOnlyViewMethods<GridEntity_Poop>, {}},
    {"GridEntityPit", &ReadOnlyViewMethods<GridEntity_Pit>, {}},
    {"GridEntityRock", &ReadOnlyViewMethods<GridEntity_Rock>, {"GetSprite", "GetRubbleAnim", "GetBigRockFrame"}},
    {"GridEntityTNT", &ReadOnlyViewMethods<GridEntity_TNT>, {}},
    {"GridEntityPressurePlate", &ReadOnlyViewMethods<GridEntity_PressurePlate>, {}},
    {"GridEntitySpikes", &ReadOnlyViewMethods<GridEntity_Spikes>, {}},
    {"ShockwaveParams", &ReadOnlyViewMethods<ShockwaveParams>, {}},
    {"RoomConfig.Entry", &ReadOnlyViewMethods<RoomConfig::Entry>, {}},
    {"RoomConfig.Spawn", &ReadOnlyViewMethods<RoomConfig::Spawn>, {"PickEntry"}},
    {"RoomConfig.Room", &ReadOnlyViewMethods<RoomConfig::Room>, {}},
    {"RoomDescriptor", &ReadOnlyViewMethods<RoomDescriptor>, {}},
    {"Room", &ReadOnlyViewMethods<Room>,
     {"GetBackdropType", "GetGridCollision", "GetGridCollisionAtPos", "GetDoorSlotPosition", "IsDoorSlotAllowed",
      "GetType", "GetDecorationSeed", "GetSpawnSeed", "GetAwardSeed", "GetRoomShape", "GetRoomConfigStage",
      "GetGridPath", "GetGridPathFromPos", "CheckLine", "GetLaserTarget", "GetGridEntity", "GetGridEntityFromPos",
      "GetGridWidth", "GetGridHeight", "GetGridSize", "IsClear", "FindFreePickupSpawnPosition",
      "FindFreeTilePosition", "GetGridIndex", "GetClampedGridIndex", "GetGridPosition", "GetClampedPosition",
      "IsPositionInRoom", "ScreenWrapPosition", "IsLShapedRoom", "GetLRoomAreaDesc", "GetLRoomTileDesc",
      "GetTopLeftPos", "GetBottomRightPos", "GetCenterPos", "GetBossID", "GetSecondBossID", "IsSacrificeDone",
      "IsAmbushDone", "IsAmbushActive", "GetRedHeartDamage", "GetBrokenWatchState", "IsFirstVisit",
      "GetRenderSurfaceTopLeft", "GetRenderScrollOffset", "HasWaterPits", "GetShopLevel", "GetDungeonRockIdx",
      "GetTintedRockIdx", "HasTriggerPressurePlates", "IsCurrentRoomLastBoss", "IsFirstEnemyDead",
      "GetMirageDistance", "WorldToScreenPosition"}},
    {"EntityTear", &ReadOnlyViewMethods<Entity_Tear>, {}},
    {"EntityProjectile", &ReadOnlyViewMethods<Entity_Projectile>, {}},
    {"EntityBomb", &ReadOnlyViewMethods<Entity_Bomb>, {}},
    {"EntityLaser", &ReadOnlyViewMethods<Entity_Laser>, {"GetRenderZ", "GetEndPoint", "IsSampleLaser", "IsCircleLaser"}},
    {"EntityKnife", &ReadOnlyViewMethods<Entity_Knife>,
     {"GetRenderZ", "IsFlying", "GetKnifeDistance", "GetKnifeVelocity"}},
};

class ApiTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so the old one is kept here and put
        // back in TearDown.
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        m_engine.Open(false);
        L = m_engine.GetState();
        // PushClassHolder looks for the class name with Object added, so Game is found as
        // GameObject. These global names and kObjectOnly must change together.
        LuaBind::Stack<Game*>::Push(L, &m_game);
        lua_setglobal(L, "GameObject");
        LuaBind::Stack<SFXManager*>::Push(L, &m_sounds);
        lua_setglobal(L, "SFXManagerObject");
        LuaBind::Stack<Music*>::Push(L, &m_music);
        lua_setglobal(L, "MusicManagerObject");
    }
    void TearDown() override
    {
        // The engine is closed while m_game, m_sounds and m_music still exist, because the globals
        // set in SetUp were made from their addresses.
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }

    // The path's static table, or the object that stands for the class; false when missing.
    bool PushClassHolder(const std::string& path)
    {
        for (const char* name : kObjectOnly)
            if (path == name)
                return lua_getglobal(L, (path + "Object").c_str()) == LUA_TUSERDATA;
        lua_pushglobaltable(L);
        std::istringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '.'))
        {
            // Checked before each step because lua_getfield on a nil would raise a Lua error with
            // no protected call around it. The value left on the stack is cleared by
            // RegisteredMembers.
            if (!lua_istable(L, -1))
                return false;
            lua_getfield(L, -1, part.c_str());
            // Drops the parent so that one value remains: for RoomConfig.Room it is the global
            // table, then RoomConfig, then Room.
            lua_remove(L, -2);
        }
        return lua_istable(L, -1);
    }

    // Gives an empty list when the class, its metatable or the order list is missing, so a lost
    // class shows up as a mismatch against its expected members.
    std::vector<std::string> RegisteredMembers(const std::string& path)
    {
        std::vector<std::string> names;
        const int top = lua_gettop(L);
        // The C call lua_getmetatable returns the real metatable even where a __metatable field
        // hides it from scripts.
        if (PushClassHolder(path) && lua_getmetatable(L, -1) != 0 &&
            lua_rawgetp(L, -1, LuaBind::MemberOrderKey()) == LUA_TTABLE)
        {
            // Reading indices 1 to count keeps the stored order, which a lua_next traversal would
            // not promise.
            const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
            for (lua_Integer i = 1; i <= count; ++i)
            {
                lua_rawgeti(L, -1, i);
                names.emplace_back(lua_tostring(L, -1));
                lua_pop(L, 1);
            }
        }
        // The chained lookups can stop at different depths and leave different numbers of values;
        // going back to the saved top clears them in every case.
        lua_settop(L, top);
        return names;
    }

    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
    lua_State* L = nullptr;
    Game m_game;
    SFXManager m_sounds;
    Music m_music;
};

TEST_F(ApiTableTest, TheTableHoldsEveryClassAndMember)
{
    const std::vector<TableClass> table = ReadTable();
    // Must stop the test on a mismatch, since front() and back() below are undefined on an empty
    // list.
    ASSERT_EQ(table.size(), 64u) << "classes in the table";
    size_t members = 0;
    for (const TableClass& cls : table)
        members += cls.members.size();
    EXPECT_EQ(members, 1290u) << "class members in the table";
    EXPECT_EQ(table.front().path, "EntityPtr");
    EXPECT_EQ(table.back().path, "MusicManager");
}

TEST_F(ApiTableTest, EveryClassRegistersTheTablesMembersInItsOrder)
{
    for (const TableClass& cls : ReadTable())
    {
        std::vector<std::string> registered = RegisteredMembers(cls.path);
        std::vector<std::string> expected = cls.members;
        if (std::find(std::begin(kOrderPending), std::end(kOrderPending), cls.path) != std::end(kOrderPending))
        {
            // A pending class has to be out of order still, so an entry cannot linger on the list
            // once it matches. With B, A registered and A, B expected, this check passes and the
            // sorted lists then compare equal.
            EXPECT_NE(registered, expected) << cls.path << " is in order now: take it off the pending list";
            std::sort(registered.begin(), registered.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(registered, expected) << cls.path;
    }
}

// Guards the reader itself: real names must come back for both kinds of lookup, and an unknown
// path must give nothing instead of raising an error.
TEST_F(ApiTableTest, TheReadingTellsAMissingOrMovedMember)
{
    // The comparison itself: a class reached by path and one reached through its object.
    const std::vector<std::string> knife = RegisteredMembers("EntityKnife");
    ASSERT_GE(knife.size(), 2u);
    EXPECT_EQ(knife[0], "GetRenderZ");
    EXPECT_EQ(RegisteredMembers("Game").front(), "Update");
    EXPECT_TRUE(RegisteredMembers("NoSuchClass").empty());
}

TEST_F(ApiTableTest, ReadOnlyViewsOfferTheListedMembersOnly)
{
    for (const ReadOnlyViewRow& row : kReadOnlyViews)
    {
        // ReadOnlyViewMethods returns sorted names, so the expected side is sorted as well. A
        // method too many fails the comparison just as a missing one does.
        std::vector<std::string> expected = row.members;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(row.read(L), expected) << row.path;
    }
}

} // namespace
