#pragma once

namespace LuaBind {
class Namespace;
}

// The small value types and drawing helpers as scripts see them: "Vector", "ZColor", "Font",
// "Color", "Sprite" and "RNG", each registered with its constructor and members.
namespace LuaValueApi {

void RegisterVector(LuaBind::Namespace& global);
void RegisterZColor(LuaBind::Namespace& global);
void RegisterFont(LuaBind::Namespace& global);
void RegisterColor(LuaBind::Namespace& global);
void RegisterSprite(LuaBind::Namespace& global);
void RegisterRNG(LuaBind::Namespace& global);

} // namespace LuaValueApi
