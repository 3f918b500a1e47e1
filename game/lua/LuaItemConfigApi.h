#pragma once

namespace LuaBind {
class Namespace;
}

// The item configuration as scripts see it: the records of namespace "ItemConfig" (items,
// cards, pill effects, costumes) and the configuration "Config" that hands them out, always
// as read-only views.
namespace LuaItemConfigApi {

void RegisterRecords(LuaBind::Namespace& global);
void RegisterConfig(LuaBind::Namespace& global);

} // namespace LuaItemConfigApi
