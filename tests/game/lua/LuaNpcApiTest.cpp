/*
 * Checks how a script reads and changes an NPC, its links and the record that describes a volley
 * of projectiles. The fixture's own entities go to Lua as plain Entity pointers, and ToNPC turns
 * two of them into the globals N and M that the tests work on. What Lua writes is checked on the
 * C++ object; what Lua must not do is checked through pcall or through the error text that Run
 * returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptEngine.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Tear.h"

namespace {

class LuaNpcApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_script.Set<Entity*>("E", &m_npc);
        m_script.Set<Entity*>("Other", &m_other);
        m_script.Set<Entity*>("T", &m_tear);
        Run("N = E:ToNPC() M = Other:ToNPC()");
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    // Declared before the entities and so destroyed after them: the Lua globals outlive the
    // objects they refer to.
    ScriptEngine m_script;
    Entity_NPC m_npc;
    Entity_NPC m_other;
    Entity_Tear m_tear;
};

// Two records differ only in the ring's start angle, drawn when each is built.
TEST_F(LuaNpcApiTest, NewVolleyRecordsDifferOnlyInTheirAngle)
{
    // Joining the values as text also pins their Lua types: a float prints as 1.0 and an integer
    // as 30.
    EXPECT_EQ(Run("local a, b = ProjectileParams(), ProjectileParams() "
                  "return tostring(a.CircleAngle ~= b.CircleAngle) .. ' ' .. a.Scale .. ' ' .. a.HomingStrength .. ' ' .. "
                  "a.ChangeTimeout .. ' ' .. a.DotProductLimit .. ' ' .. tostring(a.GridCollision) .. ' ' .. "
                  "tostring(a.Variant == b.Variant and a.Spread == b.Spread and a.BulletFlags == b.BulletFlags)"),
              "true 1.0 1.0 30 -1000.0 true true");
    // Bit 40 lies beyond 32 bits, so the value 1099511627776 comes back whole only if the flags
    // keep their full width in both directions.
    EXPECT_EQ(Run("local p = ProjectileParams() p.Variant = 3 p.BulletFlags = 1 << 40 return p.Variant .. ' ' .. "
                  "p.BulletFlags"),
              "3 1099511627776");
}

TEST_F(LuaNpcApiTest, FieldsAndAccessorsReachTheNpc)
{
    Run("N.State = 4 N.StateFrame = 9 N.I1 = 2 N.I2 = -3 N.V1 = Vector(1, 2) N.GroupIdx = 5 "
        "N.ProjectileCooldown = 7 N.ProjectileDelay = 8 N.Scale = 1.5 N.EntityRef = M");
    EXPECT_EQ(m_npc.State, 4);
    EXPECT_EQ(m_npc.StateFrame, 9);
    EXPECT_EQ(m_npc.I1, 2);
    EXPECT_EQ(m_npc.I2, -3);
    EXPECT_EQ(m_npc.V1, ZIRK::Math::Vector2(1.0f, 2.0f));
    EXPECT_EQ(m_npc.GroupIdx, 5);
    EXPECT_EQ(m_npc.ProjectileCooldown, 7);
    EXPECT_EQ(m_npc.ProjectileDelay, 8);
    EXPECT_EQ(m_npc.GetScale(), 1.5f);
    EXPECT_EQ(Run("return N:GetSprite().Scale.X"), "1.5") << "the scale reaches the sprite";
    EXPECT_EQ(m_npc.GetEntityRef(), &m_other);
    // Assigning nil is how a script clears the link; the C++ side then sees a null pointer.
    Run("N.EntityRef = nil");
    EXPECT_EQ(m_npc.GetEntityRef(), nullptr);
    EXPECT_EQ(Run("return tostring(N:IsChampion()) .. N:GetChampionColorIdx() .. tostring(N:IsBoss())"),
              "false" + std::to_string(m_npc.GetChampionColorIdx()) + "false");
}

// The NPC's links read as NPCs and are changed only through Parent and Child.
TEST_F(LuaNpcApiTest, ParentAndChildReadAsNpcs)
{
    EXPECT_EQ(Run("return tostring(N.ParentNPC) .. tostring(N.ChildNPC)"), "nilnil");
    // The hashes show that both names lead to the same entity. The -1 is the GroupIdx of M, which
    // the test leaves untouched.
    EXPECT_EQ(Run("N.Parent = M N.Child = M "
                  "return tostring(GetPtrHash(N.ParentNPC) == GetPtrHash(M)) .. tostring(N.ChildNPC.GroupIdx)"),
              "true-1");
    // The outer parentheses cut pcall's results down to the first, dropping the error message that
    // would follow the false.
    EXPECT_EQ(Run("return (pcall(function() N.ParentNPC = nil end))"), "false") << "read-only";
    // Unlinks the two entities before the fixture destroys them.
    Run("N.Parent = nil N.Child = nil");
}

// On an NPC the name is a property; a friendly NPC never takes true.
TEST_F(LuaNpcApiTest, CanShutDoorsIsAPropertyOfNpcs)
{
    EXPECT_EQ(Run("N.CanShutDoors = false return type(N.CanShutDoors) .. tostring(N.CanShutDoors)"), "booleanfalse");
    EXPECT_EQ(Run("N.CanShutDoors = true return tostring(N.CanShutDoors)"), "true");
    // Bit 29 is the flag that makes M friendly. The assignment raises no error, yet the property
    // still reads false, whereas N, without the flag, took true just above.
    EXPECT_EQ(Run("M:AddEntityFlags(1 << 29) M.CanShutDoors = true return tostring(M.CanShutDoors)"), "false");
    EXPECT_EQ(Run("return type(T.CanShutDoors)"), "function") << "other entities keep the method";
}

TEST_F(LuaNpcApiTest, ClassFunctionsAreNotOnObjects)
{
    // The function is found through the class table, where a script calls it with a dot. Looked up
    // on an object it is nil, so the colon call below fails as an attempt to call nil.
    EXPECT_EQ(Run("return type(EntityNPC.ThrowSpider) .. ' ' .. type(N.ThrowSpider)"), "function nil");
    EXPECT_NE(Run("N:ThrowSpider(Vector(0, 0), nil, Vector(0, 0), false, 0)").find("attempt to call"),
              std::string::npos);
    // This method is found on the object, so the call gets as far as its arguments and fails on
    // the final nil, which cannot stand for a record taken by reference.
    EXPECT_NE(Run("N:FireProjectiles(Vector(0, 0), Vector(1, 0), 0, nil)").find("nil passed to reference"),
              std::string::npos);
}

} // namespace
