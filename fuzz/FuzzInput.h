#pragma once
// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerTestOneInput and feeds the bytes
// to one reader of outside data. A reader may reject the input with the error it documents
// (ContentError, StorageError, ...): that is the sound answer to hostile data. Anything else (a
// crash, a sanitizer report, another exception escaping) is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzsupport {

// The bytes as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the bytes to this process's scratch file (for readers that take a path) and returns it.
std::string WriteScratch(const std::uint8_t* data, std::size_t size, const std::string& name);

// The repository's content folder (compiled in): readers that check references find real files.
std::filesystem::path ContentFolder();

// Once per process: log lines are dropped (a fuzzer makes millions), the content root is the real
// content and every component type is registered.
void SetUpOnce();

}  // namespace fuzzsupport
