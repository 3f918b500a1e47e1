/*
 * Checks the casts that Lua scripts call on entities and grid objects: which cast gives an object,
 * which gives nil and which calls end in an error. Each test hands C++ pointers to a ScriptEngine
 * as Lua globals through Set, runs short chunks through Run and compares the text that comes back.
 * Results and error messages arrive the same way, so a refused call is recognised by a part of its
 * message. The last test also frees grid objects that a script still holds, so there the order of
 * keeping, freeing and using matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptEngine.h"
#include "kinds/EntityFactory.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace {

const char* const kCasts[] = {"ToPlayer", "ToEffect",  "ToNPC",   "ToPickup", "ToFamiliar",
                              "ToBomb",   "ToKnife",   "ToLaser", "ToTear",   "ToProjectile"};

struct CastRow
{
    // Serves only as a label in failure messages; the check itself rests on the cast name.
    const char* object;
    const char* cast; // the one cast that succeeds, or null
};

// Every object of the factory's pools (and a player) handed over as a plain Entity: only the
// cast to its own game class succeeds; the entity's Type plays no part.
TEST(LuaCastApiTest, OnlyTheCastToTheObjectsOwnClassSucceeds)
{
    ScriptEngine script;
    auto factory = std::make_unique<EntityFactory>();
    auto player = std::make_unique<Entity_Player>();
    const struct
    {
        Entity* entity;
        CastRow row;
    } objects[] = {
        {player.get(), {"player", "ToPlayer"}},
        {factory->GetEffects().Allocate(), {"effect", "ToEffect"}},
        {factory->GetNPCs().Allocate(), {"npc", "ToNPC"}},
        {factory->GetPickups().Allocate(), {"pickup", "ToPickup"}},
        {factory->GetFamiliars().Allocate(), {"familiar", "ToFamiliar"}},
        {factory->GetBombs().Allocate(), {"bomb", "ToBomb"}},
        {factory->GetKnives().Allocate(), {"knife", "ToKnife"}},
        {factory->GetLasers().Allocate(), {"laser", "ToLaser"}},
        {factory->GetTears().Allocate(), {"tear", "ToTear"}},
        {factory->GetProjectiles().Allocate(), {"projectile", "ToProjectile"}},
        {factory->GetSlots().Allocate(), {"slot", nullptr}},
        {factory->GetTexts().Allocate(), {"text", nullptr}},
        {factory->GetDummies().Allocate(), {"dummy", nullptr}},
    };
    for (const auto& object : objects)
    {
        // With one Type for all objects, a cast that decided by Type would answer alike for each
        // of them, and the rows, which expect different casts, would fail.
        object.entity->Type = 10;
        script.Set<Entity*>("E", object.entity);
        for (const char* cast : kCasts)
        {
            // The null test comes first because a std::string must not be compared with a null
            // pointer. For the slot, text and dummy rows it makes all ten casts expect nil. The
            // std::string compares characters; two equal literals need not share an address.
            const bool expected = object.row.cast != nullptr && std::string(cast) == object.row.cast;
            EXPECT_EQ(script.Run(std::string("return tostring(E:") + cast + "() ~= nil)"), expected ? "true" : "false")
                << object.row.object << " " << cast;
        }
    }
    script.Set<Entity*>("E", player.get());
    EXPECT_EQ(script.Run("local p = E:ToPlayer() return tostring(p:ToPlayer() ~= nil) .. tostring(p:ToNPC())"),
              "truenil")
        << "a value casts to its own class and reaches the others through Entity";
    // Two casts of one entity give two separate Lua values, so == is false; scripts have to
    // compare the hashes to learn that both stand for the same object.
    EXPECT_EQ(script.Run("local a, b = E:ToPlayer(), E:ToPlayer() "
                         "return tostring(a == b) .. tostring(GetPtrHash(a) == GetPtrHash(b))"),
              "falsetrue");
}

TEST(LuaCastApiTest, ArgumentsAndReadOnlyViews)
{
    ScriptEngine script;
    auto factory = std::make_unique<EntityFactory>();
    script.Set<Entity*>("E", factory->GetNPCs().Allocate());
    script.Set<const Entity*>("View", factory->GetNPCs().Allocate());
    // The dot form passes the argument in place of the object, so wrong objects can be tried. A
    // nil is accepted and answered with nil, while a call with no argument at all is an error, as
    // the check for "no value" shows.
    EXPECT_EQ(script.Run("return tostring(E.ToNPC(nil))"), "nil");
    EXPECT_NE(script.Run("return E.ToNPC(3)").find("Entity expected, got number"), std::string::npos);
    EXPECT_NE(script.Run("return E.ToNPC()").find("Entity expected, got no value"), std::string::npos);
    EXPECT_NE(script.Run("return E.ToNPC(Vector(0, 0))").find("Entity expected, got Vector"), std::string::npos);
    EXPECT_EQ(script.Run("return tostring(View:ToNPC() ~= nil)"), "true");
    // A successful assignment returns nothing and gives an empty text, so a text that isn't empty
    // means the write was refused.
    EXPECT_NE(script.Run("View:ToNPC().Position = Vector(1, 1)"), "") << "a view's cast is a view";
    EXPECT_NE(script.Run("return E.ToNPC(View)").find("cannot be const"), std::string::npos);
}

// Each grid type the factory builds, as a plain GridEntity: only the cast to the class the
// factory built it as succeeds. Types 1, 10, 11, 13, 15, 17, 18, 19 and 21 have no cast.
TEST(LuaCastApiTest, GridCastsFollowTheGridClass)
{
    ScriptEngine script;
    const char* const casts[] = {"ToDoor", "ToPit", "ToPoop", "ToRock", "ToPressurePlate", "ToSpikes", "ToTNT"};
    const struct
    {
        int type;
        const char* cast; // the one cast that succeeds, or null
    } rows[] = {
        {1, nullptr},     {2, "ToRock"},    {3, "ToRock"},   {4, "ToRock"},   {5, "ToRock"},
        {6, "ToRock"},    {7, "ToPit"},     {8, "ToSpikes"}, {9, "ToSpikes"}, {10, nullptr},
        {11, nullptr},    {12, "ToTNT"},    {13, nullptr},   {14, "ToPoop"},  {15, nullptr},
        {16, "ToDoor"},   {17, nullptr},    {18, nullptr},   {19, nullptr},   {20, "ToPressurePlate"},
        {21, nullptr},    {22, "ToRock"},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<GridEntity> grid(CreateGridEntity(static_cast<GridEntityType>(row.type), 20));
        // Ends the test at once on null, since the casts below need a real object.
        ASSERT_NE(grid, nullptr) << row.type;
        script.Set<GridEntity*>("G", grid.get());
        for (const char* cast : casts)
        {
            const bool expected = row.cast != nullptr && std::string(cast) == row.cast;
            EXPECT_EQ(script.Run(std::string("return tostring(G:") + cast + "() ~= nil)"), expected ? "true" : "false")
                << "type " << row.type << " " << cast;
        }
        // Drops the script's handle and collects it while the grid object still exists; the
        // unique_ptr frees the object at the end of this round.
        script.Run("G = nil collectgarbage()");
    }
    std::unique_ptr<GridEntity> rock(CreateGridEntity(static_cast<GridEntityType>(2), 20));
    script.Set<GridEntity*>("G", rock.get());
    script.Set<const GridEntity*>("View", rock.get());
    // The cast of a view still refers to the same object, so both hashes agree; the constness is
    // what carries over, as the refused call below shows.
    EXPECT_EQ(script.Run("local r = View:ToRock() return tostring(GetPtrHash(r) == GetPtrHash(View))"), "true");
    EXPECT_NE(script.Run("return G.ToRock(3)").find("GridEntity expected, got number"), std::string::npos);
    EXPECT_NE(script.Run("return G.ToRock(View:ToRock())").find("cannot be const"), std::string::npos)
        << "a view's cast is a view, refused where a mutable grid object is taken";
    EXPECT_EQ(script.Run("return tostring(G.ToRock(nil))"), "nil");
}

// A script keeps a grid object, a read-only view of it and a cast of it; once the room frees
// the object every use is refused, never read (under the address sanitizer a read of the freed
// object would end the test). A view made after the free reaches the new object.
TEST(LuaCastApiTest, AKeptGridObjectIsRefusedOnceTheRoomFreesIt)
{
    const struct
    {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing; room and index
        // come in as arguments, and the room change ignores the index.
        void (*apply)(Room& room, int index);
    } frees[] = {
        {"cell rebuilt",
         [](Room& room, int index) {
             room.SetGridPath(index, 0);
             // The result is checked because only a spawn that takes place replaces the rock the
             // script still holds.
             EXPECT_TRUE(room.SpawnGridEntity(index, GridEntityType::Poop, 0, 7, 0));
         }},
        {"room change", [](Room& room, int) { room.Reset(); }},
    };
    for (const auto& way : frees)
    {
        // A new engine and room for each way of freeing, so no global or grid object of the first
        // round reaches the second.
        ScriptEngine script;
        Room room;
        // Column 3 of row 3, counted row by row: in a grid 15 cells wide this would be 3 + 3 * 15
        // = 48.
        const int index = 3 + 3 * room.GetGridWidth();
        ASSERT_TRUE(room.SpawnGridEntity(index, GridEntityType::Rock, 0, 42, 0));
        script.Set<GridEntity*>("Kept", room.GetGridEntity(index));
        script.Set<const GridEntity*>("View", room.GetGridEntity(index));
        // Rock is a global on purpose: the cast has to outlive this chunk to be tried after the
        // free.
        EXPECT_EQ(script.Run("Rock = Kept:ToRock() return tostring(Rock:ToRock() ~= nil and View:ToRock() ~= nil)"),
                  "true");
        way.apply(room, index);
        const struct
        {
            const char* use;
            const char* error;
        } uses[] = {
            {"Kept:ToRock()", "GridEntity no longer exists"},
            {"View:ToPit()", "GridEntity no longer exists"},
            {"Rock:ToRock()", "GridEntityRock no longer exists"},
            {"Kept.ToPoop(Rock)", "GridEntityRock no longer exists"},
        };
        // The message names the class of the handle that was passed, not of the one the function
        // was looked up on: Kept.ToPoop(Rock) complains about GridEntityRock. Looking up a method
        // on a dead handle still works; the call is what fails.
        for (const auto& use : uses)
            EXPECT_NE(script.Run(std::string("return ") + use.use).find(use.error), std::string::npos)
                << way.how << ": " << use.use;
        room.SetGridPath(index, 0);
        ASSERT_TRUE(room.SpawnGridEntity(index, GridEntityType::Rock, 0, 42, 0));
        script.Set<GridEntity*>("Fresh", room.GetGridEntity(index));
        EXPECT_EQ(script.Run("return tostring(Fresh:ToRock() ~= nil)"), "true") << way.how;
        // The new rock may lie at the address of the old one, so a check by address alone could
        // take Kept for alive again. The old handle must stay refused even then.
        EXPECT_NE(script.Run("return Kept:ToRock()").find("no longer exists"), std::string::npos) << way.how;
    }
}

} // namespace
