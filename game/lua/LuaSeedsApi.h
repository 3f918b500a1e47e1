#pragma once

namespace LuaBind {
class Namespace;
}

// The run's seeds as scripts see them: the class "Seeds", its methods and static functions.
namespace LuaSeedsApi {

void Register(LuaBind::Namespace& global);

} // namespace LuaSeedsApi
