#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ScriptEngine.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

// A script leaves a stain under a monster and asks the room which door slots its layout allows.
TEST(LuaCharacterHelpersApiTest, ScriptsMakeSplatsAndAskForDoorSlots)
{
    RoutineWorld world(4);
    ScriptEngine script;
    Entity_NPC* npc = world.SpawnAwake(77, 0, Vector2(220, 260));
    ASSERT_NE(npc, nullptr);
    script.Set<Entity*>("N", npc);
    script.Set<Room*>("R", &world.GetRoom());
    EXPECT_EQ(script.Run("local s = N:ToNPC():MakeSplat(2.5) return s.Type .. ' ' .. s.Variant .. ' ' .. s.Position.X"),
              "1000 7 220.0");
    EXPECT_EQ(script.Run("return tostring(R:IsDoorSlotAllowed(8)) .. tostring(R:IsDoorSlotAllowed(-1))"), "falsefalse");
}

} // namespace
