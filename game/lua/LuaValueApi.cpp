/*
 * Gives scripts the value types they build and change themselves: vectors, two kinds of colour,
 * fonts, sprites and random number generators. Each type has its own registration function, and
 * the adapters above those functions fit the C++ members to Lua's arguments, operators and
 * properties. Colours need the most care, since their constructor scales the offsets and their
 * multiplication changes the left operand. Sprites hand out their vectors and colour as parts of
 * themselves, so a kept part depends on its sprite.
 */
#include "lua/LuaValueApi.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"

namespace LuaValueApi {

namespace {

using ZIRK::Graphics::Font;
using ZIRK::Math::Vector2;

// The constructor's offsets come in 0..255 steps and are scaled by the float nearest 1/255.
constexpr float kOffsetStep = std::bit_cast<float>(0x3B808081u);

// The operator adapters take the vector first because Lua passes operands in the order they are
// written: v * 2 arrives as the vector and then the factor.
Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
Vector2 Subtract(const Vector2& a, const Vector2& b) { return a - b; }
Vector2 Multiply(const Vector2& a, float factor) { return a * factor; }
Vector2 Divide(const Vector2& a, float divisor) { return a / divisor; }
Vector2 Negate(const Vector2& a) { return a.Negate(); }
// Works on the script's own vector and returns nothing, whereas Clamped leaves its argument alone
// and returns a new one. Mind the order of the bounds: both minimums come before both maximums.
void Clamp(Vector2& v, float minX, float minY, float maxX, float maxY) { v.Clamp(minX, minY, maxX, maxY); }
Vector2 Clamped(const Vector2& v, float minX, float minY, float maxX, float maxY)
{
    return v.Clamped(minX, minY, maxX, maxY);
}

// The accessors fix the layout of the arrays: 0, 1, 2 and 3 are red, green, blue and alpha in
// Tint, and the first three of these in Offset, which has no alpha.
float TintR(const ColorMod& c) { return c.Tint[0]; }
float TintG(const ColorMod& c) { return c.Tint[1]; }
float TintB(const ColorMod& c) { return c.Tint[2]; }
float TintA(const ColorMod& c) { return c.Tint[3]; }
float OffsetR(const ColorMod& c) { return c.Offset[0]; }
float OffsetG(const ColorMod& c) { return c.Offset[1]; }
float OffsetB(const ColorMod& c) { return c.Offset[2]; }
void SetTintR(ColorMod& c, float v) { c.Tint[0] = v; }
void SetTintG(ColorMod& c, float v) { c.Tint[1] = v; }
void SetTintB(ColorMod& c, float v) { c.Tint[2] = v; }
void SetTintA(ColorMod& c, float v) { c.Tint[3] = v; }
// The offset setters store the value unscaled, unlike the constructor: assigning 1.0 to "RO"
// matches passing 255 to the constructor.
void SetOffsetR(ColorMod& c, float v) { c.Offset[0] = v; }
void SetOffsetG(ColorMod& c, float v) { c.Offset[1] = v; }
void SetOffsetB(ColorMod& c, float v) { c.Offset[2] = v; }

// Lua's argument checks raise from here, where no C++ object lives.
int NewColor(lua_State* L)
{
    // Arguments are read from stack slot 2 on, and slot 1 is left alone. The tint is used as
    // given, so 1 stays 1.0.
    const float tint[4] = {static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)),
                           static_cast<float>(luaL_checknumber(L, 4)), static_cast<float>(luaL_checknumber(L, 5))};
    // Offsets are read as integers and then scaled: 255 becomes about 1.0 and 51 about 0.2.
    // Nothing is clamped, so a negative offset stays negative, and -51 gives about -0.2.
    const float offset[3] = {static_cast<float>(static_cast<int32_t>(luaL_checkinteger(L, 6))) * kOffsetStep,
                             static_cast<float>(static_cast<int32_t>(luaL_checkinteger(L, 7))) * kOffsetStep,
                             static_cast<float>(static_cast<int32_t>(luaL_checkinteger(L, 8))) * kOffsetStep};
    // The colour is pushed only after all seven arguments have passed their checks, so a bad
    // argument raises its error before there is a colour to fill. It also ends up on top of the
    // stack, where the return count of 1 picks it up.
    ColorMod* color = LuaBind::PushCopy<ColorMod>(L);
    color->SetTint(tint[0], tint[1], tint[2], tint[3]);
    color->SetOffset(offset[0], offset[1], offset[2]);
    return 1;
}

// Reports failure through the return value and the error object, and leaves raising to the caller.
// The left operand is fetched as mutable because it receives the result, the right one as const.
bool CombineInPlace(lua_State* L, LuaBind::CallError& error)
{
    ColorMod* left = nullptr;
    const ColorMod* right = nullptr;
    // The left operand is checked first, and if it fails the right one is not looked at, so the
    // error describes the left. Neither colour has changed when this returns false.
    if (!LuaBind::GetObject<ColorMod>(L, 1, left, false, error) ||
        !LuaBind::GetObject<const ColorMod>(L, 2, right, false, error))
        return false;
    left->Combine(*right);
    return true;
}

// The left operand changes and is itself the result, not a new colour.
int MultiplyColor(lua_State* L)
{
    LuaBind::CallError error;
    if (!CombineInPlace(L, error))
        return LuaBind::RaiseCallError(L, error);
    // Cuts the stack down to the left operand, so the value returned is the very object that was
    // combined: a stack of a, b becomes a.
    lua_settop(L, 1);
    return 1;
}

void LoadSprite(ANM2& sprite, const std::string& path, bool loadGraphics) { sprite.Load(path, loadGraphics); }
bool IsSpriteLoaded(const ANM2& sprite) { return sprite.Loaded; }
// Scripts count in whole frames while the sprite takes a float, so frame 7 is passed on as 7.0. A
// script cannot reach a position between two frames this way.
void SetSpriteFrame(ANM2& sprite, std::string_view name, int32_t frame)
{
    sprite.SetFrame(name, static_cast<float>(frame));
}
void SetSpriteOverlayFrame(ANM2& sprite, std::string_view name, int32_t frame)
{
    sprite.SetOverlayFrame(name, static_cast<float>(frame));
}
// Not on read-only views, though it changes nothing.
int32_t GetOverlayFrame(ANM2& sprite) { return sprite.GetOverlayFrame(); }
// The two vectors arrive by value, and the colour returned is the plain four-channel type that
// scripts know as "ZColor", not the tint and offset type called "Color".
ZIRK::Graphics::Color GetTexel(const ANM2& sprite, Vector2 point, Vector2 renderPosition, float threshold)
{
    return sprite.GetTexel(point, renderPosition, threshold);
}
// These three return the addresses of the sprite's own fields for PartView. Returning by value
// would break that, since the view would have no lasting object to refer to.
const Vector2* SpriteOffset(const ANM2& sprite) { return &sprite.Offset; }
const Vector2* SpriteScale(const ANM2& sprite) { return &sprite.Scale; }
const ColorMod* SpriteColor(const ANM2& sprite) { return &sprite.Color; }
// Assignment copies the value into the sprite, so changing the source vector or colour afterwards
// does not move or tint the sprite.
void SetSpriteOffset(ANM2& sprite, const Vector2& offset) { sprite.Offset = offset; }
void SetSpriteScale(ANM2& sprite, const Vector2& scale) { sprite.Scale = scale; }
void SetSpriteColor(ANM2& sprite, const ColorMod& color) { sprite.Color = color; }

// Measures only the first byte of the string: "AB" gives the width of A. An empty string passes
// its terminating zero.
int GetCharacterWidth(const Font& font, const char* character)
{
    return font.GetCharacterWidth(character[0]);
}
// The font takes a 16-bit character, so higher bits are dropped: 65601 (0x10041) becomes 65, the
// letter A.
void SetMissingCharacter(Font& font, uint32_t character)
{
    font.SetMissingCharacter(static_cast<char16_t>(character));
}

} // namespace

// Names that start with two underscores are Lua metamethods and make the operators +, -, *, / and
// unary minus work on vectors. The adapters for them return new vectors, so a + b leaves both
// operands as they were.
void RegisterVector(LuaBind::Namespace& global)
{
    global.BeginClass<Vector2>("Vector")
        .AddConstructor<float, float>()
        .AddData<&Vector2::X>("X", true)
        .AddData<&Vector2::Y>("Y", true)
        .AddFunction<&Vector2::Normalize>("Normalize")
        .AddFunction<&Vector2::Normalized>("Normalized")
        .AddFunction<&Vector2::Dot>("Dot")
        .AddFunction<&Vector2::Cross>("Cross")
        .AddFunction<&Vector2::Lerp>("Lerp")
        .AddFunction<&Vector2::Distance>("Distance")
        .AddFunction<&Vector2::DistanceSquared>("DistanceSquared")
        .AddFunction<&Vector2::Rotated>("Rotated")
        .AddStaticFunction<&Vector2::FromAngle>("FromAngle")
        .AddFunction<&Vector2::GetAngleDegrees>("GetAngleDegrees")
        .AddFunction<&Vector2::Resize>("Resize")
        .AddFunction<&Vector2::Resized>("Resized")
        .AddFunction<&Clamp>("Clamp")
        .AddFunction<&Clamped>("Clamped")
        .AddFunction<&Vector2::Length>("Length")
        .AddFunction<&Vector2::LengthSquared>("LengthSquared")
        .AddFunction<&Add>("__add")
        .AddFunction<&Subtract>("__sub")
        .AddFunction<&Multiply>("__mul")
        .AddFunction<&Divide>("__div")
        .AddFunction<&Negate>("__unm");
}

// The one-letter C++ fields appear to scripts as full words, so a script reads Red where C++ reads
// R. GetTexel of a sprite returns this type.
void RegisterZColor(LuaBind::Namespace& global)
{
    using ZIRK::Graphics::Color;
    global.BeginClass<Color>("ZColor")
        .AddConstructor<float, float, float, float>()
        .AddData<&Color::R>("Red", true)
        .AddData<&Color::G>("Green", true)
        .AddData<&Color::B>("Blue", true)
        .AddData<&Color::A>("Alpha", true);
}

// The constructor takes no arguments, so the font file is chosen by a later Load. Two adapters are
// needed: one to take a string where the font wants a single character, one to narrow a character
// code.
void RegisterFont(LuaBind::Namespace& global)
{
    global.BeginClass<Font>("Font")
        .AddConstructor<>()
        .AddFunction<&Font::Load>("Load")
        .AddFunction<&Font::Unload>("Unload")
        .AddFunction<&Font::IsLoaded>("IsLoaded")
        .AddFunction<&Font::DrawString>("DrawString")
        .AddFunction<&Font::DrawStringUTF8>("DrawStringUTF8")
        .AddFunction<&Font::DrawStringScaled>("DrawStringScaled")
        .AddFunction<&Font::DrawStringScaledUTF8>("DrawStringScaledUTF8")
        .AddFunction<&Font::GetStringWidth>("GetStringWidth")
        .AddFunction<&Font::GetStringWidthUTF8>("GetStringWidthUTF8")
        .AddFunction<&GetCharacterWidth>("GetCharacterWidth")
        .AddFunction<&Font::GetLineHeight>("GetLineHeight")
        .AddFunction<&Font::GetBaselineHeight>("GetBaselineHeight")
        .AddFunction<&SetMissingCharacter>("SetMissingCharacter");
}

// The constructor and "__mul" are raw Lua functions: the first scales its offsets before storing
// them, and the second must return its left operand itself, which an adapter returning a value
// could not do. The seven properties cover four tint channels and three offsets.
void RegisterColor(LuaBind::Namespace& global)
{
    global.BeginClass<ColorMod>("Color")
        .AddCConstructor(&NewColor)
        .AddProperty<&TintR, &SetTintR>("R")
        .AddProperty<&TintG, &SetTintG>("G")
        .AddProperty<&TintB, &SetTintB>("B")
        .AddProperty<&TintA, &SetTintA>("A")
        .AddProperty<&OffsetR, &SetOffsetR>("RO")
        .AddProperty<&OffsetG, &SetOffsetG>("GO")
        .AddProperty<&OffsetB, &SetOffsetB>("BO")
        .AddFunction<&ColorMod::Reset>("Reset")
        .AddFunction<&ColorMod::SetTint>("SetTint")
        .AddFunction<&ColorMod::SetColorize>("SetColorize")
        .AddFunction<&ColorMod::SetOffset>("SetOffset")
        .AddStaticFunction<&ColorMod::Lerp>("Lerp")
        .AddCFunction("__mul", &MultiplyColor, nullptr);
}

// Offset, Scale and Color pair a getter that gives a view of the field with a setter that copies a
// whole value in, while plain numbers and flags are bound as data. GetDefaultAnimation is listed
// under two names, so scripts may use either, and both entries must stay in step.
void RegisterSprite(LuaBind::Namespace& global)
{
    using LuaBind::PartView;
    using LuaBind::Thunk;
    global.BeginClass<ANM2>("Sprite")
        .AddConstructor<>()
        .AddFunction<&LoadSprite>("Load")
        .AddFunction<&ANM2::Reload>("Reload")
        .AddFunction<&ANM2::LoadGraphics>("LoadGraphics")
        .AddFunction<&IsSpriteLoaded>("IsLoaded")
        .AddFunction<&ANM2::GetFilename>("GetFilename")
        .AddFunction<&ANM2::Reset>("Reset")
        .AddFunction<&ANM2::Update>("Update")
        .AddFunction<&ANM2::Render>("Render")
        .AddFunction<&ANM2::RenderLayer>("RenderLayer")
        .AddFunction<&ANM2::ReplaceSpritesheet>("ReplaceSpritesheet")
        .AddFunction<&ANM2::Play>("Play")
        .AddFunction<&ANM2::PlayRandom>("PlayRandom")
        .AddFunction<&ANM2::SetAnimation>("SetAnimation")
        .AddFunction<&SetSpriteFrame>("SetFrame")
        .AddFunction<&ANM2::SetLastFrame>("SetLastFrame")
        .AddFunction<&ANM2::GetFrame>("GetFrame")
        .AddFunction<&ANM2::SetLayerFrame>("SetLayerFrame")
        .AddFunction<&ANM2::Stop>("Stop")
        .AddFunction<&ANM2::IsPlaying>("IsPlaying")
        .AddFunction<&ANM2::IsFinished>("IsFinished")
        .AddFunction<&ANM2::PlayOverlay>("PlayOverlay")
        .AddFunction<&ANM2::SetOverlayAnimation>("SetOverlayAnimation")
        .AddFunction<&SetSpriteOverlayFrame>("SetOverlayFrame")
        .AddFunction<&GetOverlayFrame>("GetOverlayFrame")
        .AddFunction<&ANM2::SetOverlayRenderPriority>("SetOverlayRenderPriority")
        .AddFunction<&ANM2::RemoveOverlay>("RemoveOverlay")
        .AddFunction<&ANM2::IsOverlayPlaying>("IsOverlayPlaying")
        .AddFunction<&ANM2::IsOverlayFinished>("IsOverlayFinished")
        .AddFunction<&ANM2::IsEventTriggered>("IsEventTriggered")
        .AddFunction<&ANM2::WasEventTriggered>("WasEventTriggered")
        .AddFunction<&ANM2::GetLayerCount>("GetLayerCount")
        .AddFunction<&ANM2::GetDefaultAnimation>("GetDefaultAnimation")
        .AddFunction<&ANM2::GetDefaultAnimation>("GetDefaultAnimationName")
        .AddFunction<&GetTexel>("GetTexel")
        .AddCProperty("Offset", &PartView<&SpriteOffset>, &Thunk<&SetSpriteOffset, true>)
        .AddCProperty("Scale", &PartView<&SpriteScale>, &Thunk<&SetSpriteScale, true>)
        .AddData<&ANM2::Rotation>("Rotation", true)
        .AddCProperty("Color", &PartView<&SpriteColor>, &Thunk<&SetSpriteColor, true>)
        .AddData<&ANM2::FlipX>("FlipX", true)
        .AddData<&ANM2::FlipY>("FlipY", true)
        .AddData<&ANM2::PlaybackSpeed>("PlaybackSpeed", true);
}

// A generator is created without arguments and seeded afterwards. Scripts reach SetSeedChecked
// under the plain name "SetSeed", so the string and the C++ name must not be assumed to match.
void RegisterRNG(LuaBind::Namespace& global)
{
    global.BeginClass<RNG>("RNG")
        .AddConstructor<>()
        .AddFunction<&RNG::GetSeed>("GetSeed")
        .AddFunction<&RNG::SetSeedChecked>("SetSeed")
        .AddFunction<&RNG::Next>("Next")
        .AddFunction<&RNG::RandomInt>("RandomInt")
        .AddFunction<&RNG::RandomFloat>("RandomFloat");
}

} // namespace LuaValueApi
