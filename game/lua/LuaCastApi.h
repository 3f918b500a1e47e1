#pragma once

#include "lua/bind/ClassBuilder.h"

class Entity;
class GridEntity;

// The casts that narrow an entity or a grid object to the Lua class of its game class: nil
// when the object is of another class. Each comes in a pair, the one in the const table
// giving read-only views.
namespace LuaCastApi {

void AddEntityCasts(LuaBind::ClassBuilder<Entity>& entity);
void AddGridCasts(LuaBind::ClassBuilder<GridEntity>& grid);

} // namespace LuaCastApi
