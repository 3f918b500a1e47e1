#pragma once

#include <tuple>
#include <type_traits>

#include "lua/bind/Calls.h"

namespace LuaBind {

// A getter or method that hands out a part of its object (a field, a sprite, a generator) as
// a view that lives no longer than the object: Get maps the object to a pointer to the part,
// and a pointer to const gives a read-only view.
template <auto Get>
int PartView(lua_State* L)
{
    using SelfRef = std::tuple_element_t<0, typename FnTraits<decltype(Get)>::Args>;
    using Self = std::remove_reference_t<SelfRef>;
    CallError error;
    Self* self = nullptr;
    if (!ReadSelf(L, self, error))
        return RaiseCallError(L, error);
    auto* part = Get(*self);
    using Part = std::remove_pointer_t<decltype(part)>;
    using Plain = std::remove_const_t<Part>;
    PushPart(L, const_cast<Plain*>(part), &InfoOf<Plain>(), std::is_const_v<Part>, 1);
    return 1;
}

} // namespace LuaBind
