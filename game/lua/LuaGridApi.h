#pragma once

namespace LuaBind {
class Namespace;
}

// The grid objects as scripts see them: their saved description "GridEntityDesc", the base
// "GridEntity" with its casts and the seven kinds. Sprites, generators and descriptions held
// in fields read as copies; GetSaveState and the rock's GetSprite reach the object's own.
namespace LuaGridApi {

void RegisterDesc(LuaBind::Namespace& global);
void RegisterGridEntity(LuaBind::Namespace& global);
void RegisterKinds(LuaBind::Namespace& global);

} // namespace LuaGridApi
