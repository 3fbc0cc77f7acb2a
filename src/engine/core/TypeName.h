#pragma once
// TypeNameOf<T>(): the plain, unqualified name of a type ("CoDelegator"), read from the compiler's own
// spelling of the function signature so that no type needs to repeat its name.

#include <string>
#include <string_view>

namespace engine {

namespace detail {
std::string PlainTypeName(std::string_view prettyFunction);
}

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = detail::PlainTypeName(__PRETTY_FUNCTION__);
    return name;
}

}  // namespace engine
