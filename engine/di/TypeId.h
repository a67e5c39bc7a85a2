#pragma once
// Compile-time type keys for the container: one address per type (no RTTI, no string hashing on
// the resolve path) and a readable name for error messages.
#include <string_view>
#include <type_traits>

namespace engine::di {

struct TypeInfo {
    std::string_view name;
};

// A type's key: equal for the same type in every translation unit of the program.
using TypeId = const TypeInfo*;

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // Both compilers spell the template argument inside the function's signature text:
    // GCC "... [with T = Foo; ...]" and Clang "... [T = Foo]".
    std::string_view text = __PRETTY_FUNCTION__;
    std::size_t start = text.find("T = ") + 4;
    std::size_t end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}

template <class T>
struct TypeTag {
    static constexpr TypeInfo info{RawTypeName<T>()};
};
}  // namespace detail

// Keys ignore const, volatile and references: Resolve<const Foo&> asks for Foo.
template <class T>
constexpr TypeId TypeIdOf() {
    return &detail::TypeTag<std::remove_cvref_t<T>>::info;
}

template <class T>
constexpr std::string_view TypeNameOf() {
    return TypeIdOf<T>()->name;
}

}  // namespace engine::di
