/*
 * Checks the value types scripts build for themselves, such as vectors, colours and sprites, by
 * running short Lua snippets and comparing the text they return. The vector, colour and generator
 * tests feed a table of cases to Expect and then try bad arguments with Raises, which turns an
 * error into a yes or no. One ScriptEngine serves a whole test, so a Lua global set in one Run can
 * be read in the next. The font and sprite tests also use the global file manager, which they
 * clear before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Filesys/FileManager.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "animation/ANM2.h"
#include "animation/AnmCache.h"

namespace {

struct Case
{
    const char* script;
    const char* result;
};

class LuaValueApiTest : public ::testing::Test
{
protected:
    void Expect(const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(m_script.Run(cases[i].script), cases[i].result) << cases[i].script;
    }
    // True when the script raised an error whose message holds text.
    bool Raises(const std::string& script, const std::string& text)
    {
        // pcall catches the error. When the script succeeds, ok is true and the expression stops
        // before message:find, so a nil message is not indexed. The final true makes find search
        // for plain text, so dots or brackets in text do not act as patterns. Both strings are
        // pasted into Lua source, so text must hold no single quote.
        return m_script.Run("local ok, message = pcall(function() " + script +
                            " end) return tostring(not ok and message:find('" + text + "', 1, true) ~= nil)") ==
               "true";
    }

    CapturedLog m_log;
    ScriptEngine m_script;
};

TEST_F(LuaValueApiTest, VectorOperations)
{
    // Floats print with a decimal part, so "2.00.0" is 2.0 followed by 0.0. Normalize turns 3 into
    // 3 / 5 = 0.6, printed as the nearest single-precision value. The == case is false: two
    // vectors with equal fields are still different objects to Lua. Rotated and FromAngle go
    // through math.floor(x + 0.5), which hides trigonometric rounding and gives an integer.
    const Case cases[] = {
        {"local v = Vector(3, 4) return v.X .. ',' .. v.Y", "3.0,4.0"},
        {"return (Vector(1, 2) + Vector(3, 5)).Y", "7.0"},
        {"return (Vector(1, 2) - Vector(3, 5)).X", "-2.0"},
        {"return (Vector(1, 2) * 3).Y", "6.0"},
        {"return (Vector(3, 4) / 2).X", "1.5"},
        {"return (-Vector(3, -4)).Y", "4.0"},
        {"return tostring((Vector(3, 4) / 0).X)", "inf"},
        {"return tostring(Vector(1, 2) == Vector(1, 2))", "false"},
        {"return Vector(3, 4):Length()", "5.0"},
        {"return Vector(3, 4):LengthSquared()", "25.0"},
        {"return Vector(1, 2):Dot(Vector(3, 4))", "11.0"},
        {"return Vector(1, 2):Cross(Vector(3, 4))", "-2.0"},
        {"return Vector(0, 0):Distance(Vector(3, 4))", "5.0"},
        {"return Vector(0, 0):DistanceSquared(Vector(3, 4))", "25.0"},
        {"local v = Vector(3, 4) v:Normalize() return v.X", "0.60000002384186"},
        {"local v = Vector(0, 0) v:Normalize() return v.X .. v.Y", "0.00.0"},
        {"return Vector(0, 0):Normalized():Length()", "0.0"},
        {"return Vector(3, 4):Resized(10).Y", "8.0"},
        {"return Vector(0, 0):Resized(10).X", "0.0"},
        {"local v = Vector(3, 4) v:Resize(2.5) return v.X", "1.5"},
        {"local v = Vector(0, 0) v:Lerp(Vector(10, 20), 0.25) return v.Y", "5.0"},
        {"local v = Vector(5, -5) v:Clamp(0, 0, 2, 2) return v.X .. v.Y", "2.00.0"},
        {"return Vector(5, -5):Clamped(0, 0, 2, 2).X", "2.0"},
        {"return math.floor(Vector(1, 0):Rotated(90).Y + 0.5)", "1"},
        {"return math.floor(Vector.FromAngle(180).X + 0.5)", "-1"},
        {"return Vector(0, 1):GetAngleDegrees()", "90.0"},
        {"return tostring(Vector.FromAngle ~= nil and Vector(0, 0).FromAngle == nil)", "true"},
    };
    Expect(cases, std::size(cases));
    // Lua falls back to the right operand's metamethod but keeps the operand order, so the number
    // arrives where a Vector is required.
    EXPECT_TRUE(Raises("return 2 * Vector(1, 1)", "Vector expected, got number")) << "the number goes right";
    EXPECT_TRUE(Raises("return Vector(1)", "number expected"));
    EXPECT_TRUE(Raises("return Vector(1, 1) + nil", "nil passed to reference"));
}

TEST_F(LuaValueApiTest, ColourConstructorScalesOffsetsAndMultiplyChangesTheLeftOperand)
{
    // Offsets enter the constructor as integers and are divided by 255, 51 giving 0.2, while
    // writing RO directly stores the number unscaled. The product 0.5 * 0.5 = 0.25 lands in a
    // itself: rawequal shows that p is a, and b keeps 0.5.
    const Case cases[] = {
        {"local c = Color(1, 1, 1, 1, 255, 0, 0) return c.RO .. ' ' .. c.GO .. ' ' .. c.BO", "1.0 0.0 0.0"},
        {"local c = Color(0.5, 0.25, 1, 0.75, 0, 51, 0) return c.R .. ' ' .. c.G .. ' ' .. c.A", "0.5 0.25 0.75"},
        {"local c = Color(1, 1, 1, 1, 0, 51, 0) return string.format('%.6f', c.GO)", "0.200000"},
        {"local c = Color(1, 1, 1, 1, 0, 0, 0) c.RO = 255 return c.RO", "255.0"},
        {"local a = Color(0.5, 1, 1, 1, 10, 0, 0) local b = Color(0.5, 1, 1, 1, 10, 0, 0) "
         "local p = a * b return tostring(rawequal(p, a)) .. ' ' .. a.R .. ' ' .. b.R",
         "true 0.25 0.5"},
        {"local a = Color(1, 1, 1, 1, 0, 0, 0) local b = Color(0, 0, 0, 0, 0, 0, 0) "
         "return Color.Lerp(a, b, 0.25).R",
         "0.75"},
        {"local c = Color(0, 0, 0, 0, 9, 9, 9) c:Reset() return c.R .. c.RO", "1.00.0"},
        {"return select('#', Color(1, 1, 1, 1, 0, 0, 0))", "1"},
        {"local z = ZColor(0.1, 0.5, 1, 0.25) z.Red = 0.75 return z.Red .. ' ' .. z.Green .. ' ' .. z.Alpha",
         "0.75 0.5 0.25"},
    };
    Expect(cases, std::size(cases));
    EXPECT_TRUE(Raises("return Color(1, 1, 1, 1, 0, 0)", "number expected"));
    EXPECT_TRUE(Raises("return Color(1, 1, 1, 1, 0.5, 0, 0)", "number has no integer representation"));
    EXPECT_TRUE(Raises("return ZColor(1, 1, 1)", "number expected"));
}

TEST_F(LuaValueApiTest, RandomGeneratorSeedsAndDraws)
{
    // RandomInt(0) gives 0 yet still advances the seed, and Next returns the seed it has just
    // stored. A generator seeded with 0 gives 0 from both draws, hence "00".
    const Case cases[] = {
        {"return RNG():GetSeed()", "2853650767"},
        {"local r = RNG() local s = r:GetSeed() return tostring(r:RandomInt(0) == 0 and r:GetSeed() ~= s)", "true"},
        {"local r = RNG() r:SetSeed(12345, 35) local n = r:Next() return tostring(n == r:GetSeed() and n ~= 12345)",
         "true"},
        {"local r = RNG() local f = r:RandomFloat() return tostring(f >= 0 and f < 1)", "true"},
        {"local r = RNG() r:SetSeed(0, 35) return r:Next() .. r:RandomInt(10)", "00"},
    };
    Expect(cases, std::size(cases));
    EXPECT_TRUE(m_log.Contains("RNG Seed is zero!"));
    // b is seeded with 99 both times, so only a changed shift index could make its draw differ
    // from a's.
    EXPECT_EQ(m_script.Run("local a, b = RNG(), RNG() a:SetSeed(99, 35) b:SetSeed(99, 35) b:SetSeed(99, 81) "
                           "return tostring(a:Next() == b:Next())"),
              "true")
        << "a shift index outside the table keeps the generator's own";
    EXPECT_TRUE(m_log.Contains("RNG: Invalid ShiftIdx"));
}

TEST_F(LuaValueApiTest, FontMeasuresAndDrawsOnlyWithRequiredArguments)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/font/terminus8.fnt"), "the bundled fonts");
    // The file manager is global; clearing it first keeps an earlier test's setup out of this one.
    ZIRK::Filesys::g_FileManager.Clear();
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    EXPECT_EQ(m_script.Run("local f = Font() return tostring(f:IsLoaded()) .. f:GetStringWidth('abc')"), "false0")
        << "an unloaded font measures nothing";
    // F is a Lua global, so the loaded font is still there for the Run calls below.
    EXPECT_EQ(m_script.Run("F = Font() return tostring(F:Load('font/terminus8.fnt'))"), "true");
    // GetCharacterWidth measures only the first character, so 'ab' is as wide as 'a'.
    EXPECT_EQ(m_script.Run("return tostring(F:GetStringWidth('abc') > F:GetStringWidth('a') and "
                           "F:GetLineHeight() > 0 and F:GetCharacterWidth('ab') == F:GetStringWidth('a'))"),
              "true");
    EXPECT_TRUE(Raises("F:DrawString('x', 1, 2, ZColor(1, 1, 1, 1))", "number expected"))
        << "the box width is required";
    EXPECT_EQ(m_script.Run("F:DrawString('x', 1, 2, ZColor(1, 1, 1, 1), 0) return 'drawn'"), "drawn");
    EXPECT_TRUE(Raises("F:DrawString('x', 1, 2, nil, 0)", "nil passed to reference"));
    EXPECT_TRUE(Raises("F:Load(nil)", "string expected"));
    ZIRK::Filesys::g_FileManager.Clear();
}

TEST_F(LuaValueApiTest, ASpriteCopyHoldsItsOwnCacheReference)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/effects/poof.anm2"), "the bundled sprites");
    ZIRK::Filesys::g_FileManager.Clear();
    ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
    const std::string path = "gfx/effects/poof.anm2";
    {
        ANM2 original;
        ASSERT_TRUE(original.Load(path, false));
        ASSERT_NE(g_AnmCache.FindEntry(path), nullptr);
        EXPECT_EQ(g_AnmCache.FindEntry(path)->RefCount, 1u);
        // Set stores a copy in Lua, which takes a reference of its own; when original is destroyed
        // at the end of this block, the copy still holds one.
        m_script.Set<ANM2>("Copy", original);
        EXPECT_EQ(g_AnmCache.FindEntry(path)->RefCount, 2u);
    }
    EXPECT_EQ(m_script.Run("Copy:Play(Copy:GetDefaultAnimation(), true) Copy:Update() "
                           "return tostring(Copy:IsLoaded()) .. ' ' .. Copy:GetFilename()"),
              "true " + path)
        << "the copy outlives its original";
    EXPECT_EQ(m_script.Run("local s = Sprite() s:Load('" + path + "', false) "
                           "return tostring(s:IsLoaded() and s:GetLayerCount() > 0)"),
              "true");
    // The local sprite s loaded above shares the path, so it too must be collected for the count
    // to reach 0. The entry itself stays in the cache without references, which is why FindEntry
    // still finds it.
    m_script.Run("Copy = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(g_AnmCache.FindEntry(path)->RefCount, 0u);
    EXPECT_NE(m_script.Run("local s = Sprite() s.Offset.X = 3"), "") << "Offset reads as a read-only view";
    EXPECT_EQ(m_script.Run("local s = Sprite() s.Offset = Vector(3, 4) s.Color = Color(0.5, 1, 1, 1, 0, 0, 0) "
                           "return s.Offset.Y .. ' ' .. s.Color.R"),
              "4.0 0.5");
    EXPECT_EQ(m_script.Run("local o = Sprite().Offset collectgarbage() collectgarbage() return o.X"), "0.0")
        << "a view keeps its Lua-owned sprite alive";
    g_AnmCache.Shutdown();
    ZIRK::Filesys::g_FileManager.Clear();
}

} // namespace
