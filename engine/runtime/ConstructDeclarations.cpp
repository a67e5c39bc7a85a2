/*
 * Keeps one process-wide table from a component's exact type to a readable name, with a counter
 * that moves on every Note so that callers can cache an answer.
 */
#include "engine/runtime/ConstructDeclarations.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, std::string>& Table() {
    static std::unordered_map<std::type_index, std::string> table;
    return table;
}
std::uint64_t g_version = 0;
}  // namespace

std::uint64_t ConstructDeclarations::Version() {
    return g_version;
}

void ConstructDeclarations::Note(std::type_index type, std::string name) {
    // A content name replaces the demangled one; never the other way round.
    ++g_version;
    // An existing entry is left alone here, so "Shelter" then replaces "game::Shelter", but not
    // the reverse.
    auto [it, added] = Table().try_emplace(type, name);
    if (!added && name.find("::") == std::string::npos) it->second = std::move(name);
}

const std::string* ConstructDeclarations::Find(std::type_index type) {
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

std::string ConstructDeclarations::Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : name;
    // The demangler allocates its result with malloc; free accepts the null of a failure.
    std::free(readable);
    return out;
}

}  // namespace engine
