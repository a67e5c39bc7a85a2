#pragma once
// Writes a whole text file or nothing: a temporary file next to it, renamed over the target, so a
// crash or a full disk never leaves half a file.
#include <string>

namespace engine {

// Throws std::runtime_error "cannot write <what> <file>: <reason>".
void WriteWholeFile(const std::string& file, const std::string& text, const std::string& what);

}  // namespace engine
