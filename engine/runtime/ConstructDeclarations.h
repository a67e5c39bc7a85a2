#pragma once
// Component types that declare (or inherit) a `Construct`. Injection (engine/di) looks their
// registered Construct up by exact type; one that was never registered is a set-up error there,
// not a component silently left without its dependencies. Types are noted when they are
// registered for content and when code first adds one to a node.
#include <cstdint>
#include <string>
#include <typeindex>

namespace engine {

template <class T>
concept DeclaresConstruct = requires {
    &T::Construct;
};

class ConstructDeclarations {
public:
    static void Note(std::type_index type, std::string name);
    // The noted type's name (its content name when it has one), or null. The name stays where it
    // is for the life of the process.
    static const std::string* Find(std::type_index type);
    // Changes whenever a type is noted, so an answer of Find may be kept until then.
    static std::uint64_t Version();

    // Notes T once per process; cheap enough for every AddComponent.
    template <class T>
    static void NoteOnce() {
        if constexpr (DeclaresConstruct<T>) {
            static const bool noted = (Note(typeid(T), Demangle(typeid(T).name())), true);
            (void)noted;
        }
    }

private:
    static std::string Demangle(const char* name);
};

}  // namespace engine
