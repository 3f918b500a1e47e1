#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptEngine.h"
#include "app/EntityFactory.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"

namespace {

const char* const kCasts[] = {"ToPlayer", "ToEffect",  "ToNPC",   "ToPickup", "ToFamiliar",
                              "ToBomb",   "ToKnife",   "ToLaser", "ToTear",   "ToProjectile"};

struct CastRow
{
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
        object.entity->Type = 10;
        script.Set<Entity*>("E", object.entity);
        for (const char* cast : kCasts)
        {
            const bool expected = object.row.cast != nullptr && std::string(cast) == object.row.cast;
            EXPECT_EQ(script.Run(std::string("return tostring(E:") + cast + "() ~= nil)"), expected ? "true" : "false")
                << object.row.object << " " << cast;
        }
    }
    script.Set<Entity*>("E", player.get());
    EXPECT_EQ(script.Run("local p = E:ToPlayer() return tostring(p:ToPlayer() ~= nil) .. tostring(p:ToNPC())"),
              "truenil")
        << "a value casts to its own class and reaches the others through Entity";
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
    EXPECT_EQ(script.Run("return tostring(E.ToNPC(nil))"), "nil");
    EXPECT_NE(script.Run("return E.ToNPC(3)").find("Entity expected, got number"), std::string::npos);
    EXPECT_NE(script.Run("return E.ToNPC()").find("Entity expected, got no value"), std::string::npos);
    EXPECT_NE(script.Run("return E.ToNPC(Vector(0, 0))").find("Entity expected, got Vector"), std::string::npos);
    EXPECT_EQ(script.Run("return tostring(View:ToNPC() ~= nil)"), "true");
    EXPECT_NE(script.Run("View:ToNPC().Position = Vector(1, 1)"), "") << "a view's cast is a view";
    EXPECT_NE(script.Run("return E.ToNPC(View)").find("cannot be const"), std::string::npos);
}

TEST(LuaCastApiTest, GridCastsFollowTheGridClass)
{
    ScriptEngine script;
    const struct
    {
        GridEntityType type;
        const char* door;
        const char* poop;
    } rows[] = {
        {GridEntityType::Door, "true", "false"},
        {GridEntityType::Poop, "false", "true"},
        {GridEntityType::Wall, "false", "false"},
        {GridEntityType::Rock, "false", "false"},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<GridEntity> grid(CreateGridEntity(row.type, 20));
        ASSERT_NE(grid, nullptr);
        script.Set<GridEntity*>("G", grid.get());
        EXPECT_EQ(script.Run("return tostring(G:ToDoor() ~= nil)"), row.door) << static_cast<int>(row.type);
        EXPECT_EQ(script.Run("return tostring(G:ToPoop() ~= nil)"), row.poop) << static_cast<int>(row.type);
    }
}

} // namespace
