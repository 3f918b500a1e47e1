#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "ScriptEngine.h"

// Values shown alike by Lua (the script's Show) and by C++ (the helpers below), so a member read
// from a script compares with the game's own value as text.
namespace PropertyCases {

inline const char* const kShow =
    "function Show(v) "
    "  if math.type(v) == 'integer' then return tostring(v) end "
    "  if math.type(v) == 'float' then return string.format('%.3f', v) end "
    "  if type(v) == 'userdata' then return string.format('(%.3f,%.3f)', v.X, v.Y) end "
    "  return tostring(v) "
    "end";

inline std::string Int(int64_t value) { return std::to_string(value); }
inline std::string Bool(bool value) { return value ? "true" : "false"; }
inline std::string Str(const std::string& value) { return value; }
inline std::string Num(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}
inline std::string Vec(const ZIRK::Math::Vector2& value) { return "(" + Num(value.X) + "," + Num(value.Y) + ")"; }

// One property of an object a script holds in a global: writing the literal from the script
// is seen by the game, and a change the game makes is what the script reads next.
struct Case
{
    std::string object;
    std::string name;
    std::string literal;
    std::function<std::string()> game;
    std::function<void()> change;
};

inline void Check(ScriptEngine& script, const std::vector<Case>& cases)
{
    script.Run(kShow);
    for (const Case& c : cases)
    {
        const std::string member = c.object + "." + c.name;
        const std::string written = script.Run(member + " = " + c.literal);
        EXPECT_EQ(written, "") << member;
        EXPECT_EQ(c.game(), script.Run("return Show(" + c.literal + ")")) << member << " written";
        c.change();
        EXPECT_EQ(script.Run("return Show(" + member + ")"), c.game()) << member << " read";
    }
}

// A getter called from a script answers what the game's own operation answers.
struct Getter
{
    std::string call;
    std::function<std::string()> game;
};

inline void Check(ScriptEngine& script, const std::vector<Getter>& getters)
{
    script.Run(kShow);
    for (const Getter& g : getters)
        EXPECT_EQ(script.Run("return Show(" + g.call + ")"), g.game()) << g.call;
}

} // namespace PropertyCases
